// Generator of the skin's block pictures, drag cursors and placeholder image.
// Run by hand when the art changes; its output is committed under
// resources/app (it is not part of the build):
//
//   draw_skin_art <resources/app folder> <bold condensed .ttf>
//
// Each part of the art lives in tools/art/<part>.inc: a new part is a file
// of its own, included below, and one call in main.
//
// It writes
//   blocks/bg/<category>.png, blocks/bg/bypassed.png   cell backgrounds (110 x 82)
//   blocks/svg/<block>.svg, blocks/svg/bypassed.svg     vector overlays (55 x 41)
//   blocks/menu/<block>.png                             menu icons (24 x 24)
//   cursors/<kind>.png                                  drag cursors (32 x 32)
//   missing_image_release.png                           the placeholder image
//   titlebar/<button>_<up|over|down>.png                title-bar buttons (30 x 24)
//   titlebar/connected.png, titlebar/disconnected.png   connection icons (20 x 20)
//   leds/led_on.png, leds/led_off.png                   indicator LEDs (14 x 14)
//   knobs/knob_base.svg, knobs/knob_top.svg             rotary knob base (56 x 56) and top (40 x 40)
//   knobs/globalmix_up.svg, knobs/globalmix_down.svg    the knobs' Global Mix button (22 x 22)
//   sliders/slot_v.svg, sliders/fader_v.svg             vertical fader slot (12 x 220) and head (40 x 22)
//   sliders/slot_h.svg, sliders/fader_h.svg             horizontal fader slot (220 x 12) and head (22 x 40)
//   sliders/ticks_v.svg                                 the faders' tick scale (24 x 242)
//   toggles/toggle_off.svg, toggles/toggle_on.svg       parameter toggle switch (52 x 28)
//   dialog/logo.png, dialog/icon_<sign>[_small].png,
//   dialog/button_<up|down>.png                         the generic dialog's art
//   library/menu_<block|channel>.svg                    library menu icons (16 x 16)
//   picker/cab_<kind>.svg, picker/nam_<kind>.png         picker icons (16 x 16)
//   grid/jack[_make|_break].svg                         the grid's jacks (16 x 15)
//   grid/selector_<column|row>.svg                      grid selector handles (40 x 12, 12 x 30)
//   strip/background.svg, strip/<connected|disconnected|info|logo>.svg,
//   strip/<up|down|picker>_<normal|over|down>.svg       the control strip's art (1280 x 147; 20, 16, 32;
//                                                       26 x 18, 26 x 32)
//   picker/<glyph>.svg                                  the list picker's glyphs (16 x 16;
//                                                       jump_current 18 x 18, dropdown_arrow 10 x 6)
//   cabinet/speaker_side.svg                            the speaker image control's picture (220 x 160)
//   bubble/value_bubble.svg                             the value bubble's background (96 x 48)
//   dropdown.png, dropdown_<over|down>.png,
//   png/icon-check.png, prefs/close_<up|over|down>.png  the preferences dialog's art (260 x 28; 20 x 20; 24 x 24)
//   modifier/close_<up|over|down>.png                 the modifier dialog's close button (20 x 20)
//   footswitch/ring_<colour>.svg                      the foot-controller switches' LED rings (40 x 40)
//   library/favourite.png,                            the browser pane's favourite mark (11 x 11)
//   library/search_clear_<up|over>.png                and its search clear button (16 x 16)
// and prints the "BlockIcons" and "MouseCursors" elements for the grid's
// skin section.
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <iostream>

namespace
{
struct Category
{
    const char* name;
    juce::uint32 top;
    juce::uint32 bottom;
};

const Category categories[] = {
    { "amp",        0xffd2452fu, 0xff8c2418u },
    { "drive",      0xffe07a26u, 0xff9a4a10u },
    { "cab",        0xffb08a52u, 0xff6e5430u },
    { "delay",      0xff3f7fd0u, 0xff214a8au },
    { "reverb",     0xff2fa7b8u, 0xff176873u },
    { "modulation", 0xff9a5ad0u, 0xff5c2f88u },
    { "voice",      0xffd05a9au, 0xff8a2f60u },
    { "filter",     0xff4fb04fu, 0xff2a6e2au },
    { "dynamics",   0xffd8b030u, 0xff8e7014u },
    { "routing",    0xff7d8790u, 0xff4a5259u },
    { "utility",    0xff34b39au, 0xff1c6d5eu },
    { "io",         0xff5a6270u, 0xff333944u },
};

struct Block
{
    const char* setName;   // the "name" of the skin's BlockIcon element
    const char* label;     // text of the overlay
    const char* category;  // background; empty for none
};

const Block blocks[] = {
    { "shunt", "", "" },
    { "Amp", "AMP", "amp" },                 { "Cab", "CAB", "cab" },
    { "Chorus", "CHO", "modulation" },       { "Compressor", "CMP", "dynamics" },
    { "Crossover", "XOV", "filter" },        { "Delay", "DLY", "delay" },
    { "Drive", "DRV", "drive" },             { "DynamicDist", "DYN", "drive" },
    { "Enhancer", "ENH", "filter" },         { "FeedbackSend", "SND", "routing" },
    { "FeedbackReturn", "RTN", "routing" },  { "Filter", "FIL", "filter" },
    { "Flanger", "FLG", "modulation" },      { "Formant", "FRM", "modulation" },
    { "GateExpander", "GTE", "dynamics" },   { "Global", "GLB", "utility" },
    { "GraphicEQ", "GEQ", "filter" },        { "IRPlayer", "IR", "cab" },
    { "MegaTap", "MGT", "delay" },           { "MidiBlock", "MIDI", "utility" },
    { "Looper", "LPR", "utility" },
    { "Input1", "IN 1", "io" },              { "Input2", "IN 2", "io" },
    { "Input3", "IN 3", "io" },              { "Input4", "IN 4", "io" },
    { "Output1", "OUT 1", "io" },            { "Output2", "OUT 2", "io" },
    { "Output3", "OUT 3", "io" },            { "Output4", "OUT 4", "io" },
    { "Mixer", "MIX", "routing" },           { "MultibandComp", "MBC", "dynamics" },
    { "MultiDelay", "MTD", "delay" },        { "Multiplexer", "MPX", "routing" },
    { "NAMPlayer", "NAM", "amp" },           { "ParametricEQ", "PEQ", "filter" },
    { "Perform", "PRF", "utility" },         { "Phaser", "PHA", "modulation" },
    { "Pitch", "PIT", "voice" },             { "PlexDelay", "PLX", "delay" },
    { "Resonator", "RES", "voice" },         { "Reverb", "REV", "reverb" },
    { "RingMod", "RNG", "voice" },           { "Rotary", "ROT", "modulation" },
    { "RTA", "RTA", "utility" },             { "Synth", "SYN", "voice" },
    { "TenTapDelay", "TTD", "delay" },       { "Vocoder", "VOC", "voice" },
    { "VolPan", "VOL", "routing" },          { "PanTrem", "TRM", "modulation" },
    { "Wah", "WAH", "filter" },              { "Sonalign", "SNA", "utility" },
    { "InputUSB", "USB", "io" },             { "Controllers", "CTRL", "utility" },
};

constexpr float cellW = 55.0f, cellH = 41.0f;

const Category* findCategory (const juce::String& name)
{
    for (const auto& c : categories)
        if (name == c.name)
            return &c;
    return nullptr;
}

juce::String number (float v)
{
    auto s = juce::String (v, 2);
    if (s.containsChar ('.'))
        s = s.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return s == "-0" ? juce::String ("0") : s;
}

juce::String toSvgPathData (const juce::Path& path)
{
    juce::String d;
    juce::Path::Iterator it (path);

    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: d << "M" << number (it.x1) << " " << number (it.y1); break;
            case juce::Path::Iterator::lineTo:          d << "L" << number (it.x1) << " " << number (it.y1); break;
            case juce::Path::Iterator::quadraticTo:
                d << "Q" << number (it.x1) << " " << number (it.y1) << " " << number (it.x2) << " " << number (it.y2);
                break;
            case juce::Path::Iterator::cubicTo:
                d << "C" << number (it.x1) << " " << number (it.y1) << " " << number (it.x2) << " " << number (it.y2)
                  << " " << number (it.x3) << " " << number (it.y3);
                break;
            case juce::Path::Iterator::closePath:       d << "Z"; break;
            default: break;
        }
    }
    return d;
}

// Text as an outline, centred on (cx, cy) and shrunk to fit maxWidth.
juce::Path textOutline (const juce::Font& baseFont, const juce::String& text, float height,
                        float cx, float cy, float maxWidth)
{
    auto font = baseFont.withHeight (height);
    if (font.getStringWidthFloat (text) > maxWidth)
        font = font.withHorizontalScale (maxWidth / font.getStringWidthFloat (text));

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);

    const auto bounds = path.getBounds();
    path.applyTransform (juce::AffineTransform::translation (cx - bounds.getCentreX(), cy - bounds.getCentreY()));
    return path;
}

bool writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    return file.replaceWithText (text, false, false, "\n");
}

bool writePng (const juce::File& file, const juce::Image& image)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return ! out.failedToOpen() && png.writeImageToStream (image, out);
}

juce::String svgDocument (const juce::String& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"55\" height=\"41\" viewBox=\"0 0 55 41\">\n"
           "  <rect x=\"0\" y=\"0\" width=\"55\" height=\"41\" fill=\"none\"/>\n"
           + body + "</svg>\n";
}

juce::String blockOverlay (const Block& block, const juce::Font& font)
{
    if (juce::String (block.label).isEmpty())
    {
        // The shunt: the signal line straight through the cell.
        return svgDocument ("  <rect x=\"0\" y=\"19.5\" width=\"55\" height=\"2\" fill=\"#a0a0a0\"/>\n");
    }

    const auto text = textOutline (font, block.label, 17.0f, cellW * 0.5f, cellH * 0.5f, cellW - 12.0f);
    const auto d = toSvgPathData (text);
    return svgDocument ("  <path transform=\"translate(0 1)\" fill=\"#000000\" fill-opacity=\"0.35\" d=\"" + d + "\"/>\n"
                        "  <path fill=\"#ffffff\" fill-opacity=\"0.94\" d=\"" + d + "\"/>\n");
}

// A small power symbol in the top right corner marks a bypassed block.
juce::String bypassedOverlay()
{
    juce::Path ring;
    ring.addCentredArc (47.5f, 8.0f, 3.6f, 3.6f, 0.0f, 0.75f, juce::MathConstants<float>::twoPi - 0.75f, true);
    juce::Path stroke;
    juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke, ring);
    stroke.addRoundedRectangle (46.8f, 3.2f, 1.4f, 4.6f, 0.7f);

    return svgDocument ("  <circle cx=\"47.5\" cy=\"8\" r=\"6\" fill=\"#1a1a1a\" fill-opacity=\"0.75\"/>\n"
                        "  <path fill=\"#ff6a5a\" d=\"" + toSvgPathData (stroke) + "\"/>\n");
}

juce::Image cellBackground (juce::Colour top, juce::Colour bottom)
{
    juce::Image image (juce::Image::ARGB, 110, 82, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> area (0.0f, 0.0f, 110.0f, 82.0f);

    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, 82.0f, false));
    g.fillRoundedRectangle (area, 8.0f);

    // A soft sheen on the upper half and a light top edge.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.16f), 0.0f, 0.0f,
                                             juce::Colours::white.withAlpha (0.0f), 0.0f, 41.0f, false));
    g.fillRoundedRectangle (area.withHeight (41.0f), 8.0f);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.drawRoundedRectangle (area.reduced (1.5f), 7.0f, 1.5f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawRoundedRectangle (area.reduced (0.5f), 8.0f, 1.0f);
    return image;
}

juce::Image menuIcon (const Category& category, const juce::String& letter, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, 24, 24, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> area (1.0f, 1.0f, 22.0f, 22.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (category.top), 0.0f, 1.0f,
                                             juce::Colour (category.bottom), 0.0f, 23.0f, false));
    g.fillRoundedRectangle (area, 4.5f);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawRoundedRectangle (area, 4.5f, 1.0f);
    g.setColour (juce::Colours::white);
    g.fillPath (textOutline (font, letter, 17.0f, 12.0f, 12.0f, 18.0f));
    return image;
}

// Black outlines first, then every piece filled white over them, so that
// overlapping pieces read as one shape.
void strokeAndFill (juce::Graphics& g, std::initializer_list<juce::Path> pieces)
{
    g.setColour (juce::Colours::black);
    for (const auto& piece : pieces)
        g.strokePath (piece, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered));
    g.setColour (juce::Colours::white);
    for (const auto& piece : pieces)
        g.fillPath (piece);
}

juce::Path rect (float x, float y, float w, float h)
{
    juce::Path p;
    p.addRectangle (x, y, w, h);
    return p;
}

juce::Path arrowHead (juce::Point<float> tip, float angle, float length, float width)
{
    juce::Path p;
    p.addTriangle (0.0f, 0.0f, -width * 0.5f, length, width * 0.5f, length);
    p.applyTransform (juce::AffineTransform::rotation (angle).translated (tip));
    return p;
}

juce::Path pointer()
{
    juce::Path p;
    p.startNewSubPath (2.0f, 2.0f);
    p.lineTo (2.0f, 20.0f);
    p.lineTo (6.5f, 15.5f);
    p.lineTo (9.5f, 22.5f);
    p.lineTo (12.5f, 21.0f);
    p.lineTo (9.5f, 14.5f);
    p.lineTo (15.5f, 14.5f);
    p.closeSubPath();
    return p;
}

juce::Image cursorImage (const juce::String& kind)
{
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    juce::Graphics g (image);
    const auto pi = juce::MathConstants<float>::pi;

    if (kind == "move")
    {
        strokeAndFill (g, { rect (14.0f, 7.0f, 4.0f, 18.0f), rect (7.0f, 14.0f, 18.0f, 4.0f),
                            arrowHead ({ 16.0f, 1.5f }, 0.0f, 7.0f, 9.0f),
                            arrowHead ({ 16.0f, 30.5f }, pi, 7.0f, 9.0f),
                            arrowHead ({ 1.5f, 16.0f }, -pi * 0.5f, 7.0f, 9.0f),
                            arrowHead ({ 30.5f, 16.0f }, pi * 0.5f, 7.0f, 9.0f) });
    }
    else if (kind == "copy")
    {
        strokeAndFill (g, { pointer() });
        g.setColour (juce::Colours::black);
        g.fillEllipse (16.0f, 16.0f, 14.0f, 14.0f);
        g.setColour (juce::Colour (0xff3fc34au));
        g.fillEllipse (17.0f, 17.0f, 12.0f, 12.0f);
        g.setColour (juce::Colours::white);
        g.fillRect (22.0f, 19.5f, 2.0f, 7.0f);
        g.fillRect (19.5f, 22.0f, 7.0f, 2.0f);
    }
    else if (kind == "swap")
    {
        strokeAndFill (g, { rect (8.0f, 9.0f, 18.0f, 3.0f), arrowHead ({ 31.0f, 10.5f }, pi * 0.5f, 7.0f, 10.0f),
                            rect (6.0f, 20.0f, 18.0f, 3.0f), arrowHead ({ 1.0f, 21.5f }, -pi * 0.5f, 7.0f, 10.0f) });
    }
    else // not allowed
    {
        const juce::Rectangle<float> ring (4.0f, 4.0f, 24.0f, 24.0f);
        g.setColour (juce::Colours::black);
        g.drawEllipse (ring, 6.0f);
        juce::Path slash;
        slash.startNewSubPath (8.5f, 23.5f);
        slash.lineTo (23.5f, 8.5f);
        g.strokePath (slash, juce::PathStrokeType (6.0f));
        g.setColour (juce::Colour (0xffe53935u));
        g.drawEllipse (ring, 3.5f);
        g.strokePath (slash, juce::PathStrokeType (3.5f));
    }
    return image;
}

juce::Image placeholderImage()
{
    juce::Image image (juce::Image::ARGB, 48, 48, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> area (1.0f, 1.0f, 46.0f, 46.0f);

    g.setColour (juce::Colour (0xff2b2b2bu));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (juce::Colour (0xff8a8a8au));
    g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.5f);

    // A picture frame with a mountain, crossed out.
    g.setColour (juce::Colour (0xff6a6a6au));
    g.drawRect (juce::Rectangle<float> (10.0f, 13.0f, 28.0f, 22.0f), 2.0f);
    juce::Path hill;
    hill.startNewSubPath (12.0f, 33.0f);
    hill.lineTo (20.0f, 23.0f);
    hill.lineTo (26.0f, 29.0f);
    hill.lineTo (30.0f, 25.0f);
    hill.lineTo (36.0f, 33.0f);
    hill.closeSubPath();
    g.fillPath (hill);
    g.fillEllipse (29.0f, 16.0f, 5.0f, 5.0f);

    g.setColour (juce::Colour (0xffff4081u));
    juce::Path cross;
    cross.startNewSubPath (8.0f, 8.0f);
    cross.lineTo (40.0f, 40.0f);
    cross.startNewSubPath (40.0f, 8.0f);
    cross.lineTo (8.0f, 40.0f);
    g.strokePath (cross, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

// The drawings of each part of the skin, one file each, so that a new part
// of the art is a file of its own and one call in main.
#include "art/titlebar.inc"
#include "art/leds.inc"
#include "art/knobs.inc"
#include "art/sliders.inc"
#include "art/mainart.inc"
#include "art/toggles.inc"
#include "art/pickerart.inc"
#include "art/speaker.inc"
#include "art/bubbleart.inc"
#include "art/prefsart.inc"
#include "art/gridart.inc"
#include "art/controlart.inc"
#include "art/stripart.inc"
#include "art/modifierart.inc"
#include "art/footswitchart.inc"
#include "art/browserart.inc"

juce::String fileStem (const juce::String& setName)
{
    return setName.toLowerCase();
}
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc != 3)
    {
        std::cerr << "usage: draw_skin_art <resources/app folder> <bold condensed .ttf>\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto root = cwd.getChildFile (argv[1]);
    juce::MemoryBlock fontData;
    if (! cwd.getChildFile (argv[2]).loadFileAsData (fontData))
    {
        std::cerr << "draw_skin_art: cannot read " << argv[2] << "\n";
        return 1;
    }
    const juce::Font font (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()));

    bool ok = true;

    for (const auto& category : categories)
        ok &= writePng (root.getChildFile ("blocks/bg/" + juce::String (category.name) + ".png"),
                        cellBackground (juce::Colour (category.top), juce::Colour (category.bottom)));
    ok &= writePng (root.getChildFile ("blocks/bg/bypassed.png"),
                    cellBackground (juce::Colour (0xff444444u), juce::Colour (0xff262626u)));
    ok &= writeText (root.getChildFile ("blocks/svg/bypassed.svg"), bypassedOverlay());

    juce::String icons;
    icons << "      <BlockIcons>\n";

    for (const auto& block : blocks)
    {
        const auto stem = fileStem (block.setName);
        ok &= writeText (root.getChildFile ("blocks/svg/" + stem + ".svg"), blockOverlay (block, font));

        juce::String bgNormal, bgBypassed, iconMenu;
        if (const auto* category = findCategory (block.category))
        {
            bgNormal = "blocks/bg/" + juce::String (category->name) + ".png";
            bgBypassed = "blocks/bg/bypassed.png";
            iconMenu = "blocks/menu/" + stem + ".png";
            ok &= writePng (root.getChildFile (iconMenu),
                            menuIcon (*category, juce::String (block.label).substring (0, 1), font));
        }

        icons << "        <BlockIcon name=\"" << block.setName << "\" bgNormal=\"" << bgNormal
              << "\" bgBypasssed=\"" << bgBypassed << "\" iconMenu=\"" << iconMenu
              << "\" svgNormal=\"blocks/svg/" << stem << ".svg\" svgBypassed=\""
              << (bgNormal.isEmpty() ? "" : "blocks/svg/bypassed.svg") << "\"/>\n";
    }
    icons << "      </BlockIcons>\n";

    struct CursorFile { const char* name; const char* file; int hotX; int hotY; };
    const CursorFile cursorFiles[] = {
        { "Move", "move", 16, 16 }, { "Copy", "copy", 2, 2 },
        { "Swap", "swap", 16, 16 }, { "NotAllowed", "notallowed", 16, 16 },
    };

    icons << "      <MouseCursors>\n";
    for (const auto& c : cursorFiles)
    {
        const auto name = "cursors/" + juce::String (c.file) + ".png";
        ok &= writePng (root.getChildFile (name), cursorImage (c.file));
        icons << "        <Cursor name=\"" << c.name << "\" image=\"" << name << "\" hotSpotX=\"" << c.hotX
              << "\" hotSpotY=\"" << c.hotY << "\"/>\n";
    }
    icons << "      </MouseCursors>\n";

    ok &= writePng (root.getChildFile ("missing_image_release.png"), placeholderImage());
    ok &= titlebar::writeAll (root);
    ok &= leds::writeAll (root);
    ok &= knobs::writeAll (root);
    ok &= sliders::writeAll (root);
    ok &= toggles::writeAll (root);
    ok &= speaker::writeAll (root);
    ok &= bubbleart::writeAll (root);
    ok &= pickerart::writeAll (root);
    ok &= prefsart::writeAll (root);
    ok &= gridart::writeAll (root);
    ok &= controlart::writeAll (root);
    ok &= stripart::writeAll (root);
    ok &= modifierart::writeAll (root);
    ok &= footswitchart::writeAll (root);
    ok &= browserart::writeAll (root);
    ok &= mainart::writeAll (root, font);

    std::cout << icons;

    if (! ok)
    {
        std::cerr << "draw_skin_art: some files could not be written\n";
        return 1;
    }
    return 0;
}
