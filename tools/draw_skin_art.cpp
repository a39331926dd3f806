// Generator of the skin's block pictures, drag cursors and placeholder image.
// Run by hand when the art changes; its output is committed under
// resources/app (it is not part of the build):
//
//   draw_skin_art <resources/app folder> <bold condensed .ttf>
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
//   dialog/logo.png, dialog/icon_<sign>[_small].png,
//   dialog/button_<up|down>.png                         the generic dialog's art
//   library/menu_<block|channel>.svg                    library menu icons (16 x 16)
//   picker/cab_<kind>.svg, picker/nam_<kind>.png         picker icons (16 x 16)
//   picker/<glyph>.svg                                  the list picker's glyphs (16 x 16;
//                                                       jump_current 18 x 18, dropdown_arrow 10 x 6)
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

//==============================================================================
// Title bar: the window buttons, the pause, preferences and normal-size
// buttons, and the connection icons (titlebar/...).
namespace titlebar
{
constexpr int buttonWidth = 30;
constexpr int buttonHeight = 24;
constexpr int iconSize = 20;

const juce::Colour glyphNormal (0xff8c8c8cu);
const juce::Colour glyphOver (0xffe4e4e4u);
const juce::Colour wellOver (0xff34363cu);
const juce::Colour wellDown (0xff4a4d55u);
const juce::Colour accent (0xff4fa3ffu);
const juce::Colour engaged (0xfff0a030u);
const juce::Colour warning (0xffe05050u);
const juce::Colour off (0xff5a5d66u);

enum class State { up, over, down };

using Glyph = std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)>;

// One button picture: a rounded well behind the glyph when the pointer is
// over it or it is pressed (the close button's well is the warning red).
juce::Image button (const Glyph& glyph, State state, juce::Colour glyphColour, bool closeWell)
{
    juce::Image image (juce::Image::ARGB, buttonWidth, buttonHeight, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    if (state != State::up)
    {
        auto well = closeWell ? warning : (state == State::over ? wellOver : wellDown);
        if (closeWell && state == State::down)
            well = warning.darker (0.3f);
        g.setColour (well);
        g.fillRoundedRectangle (bounds.reduced (1.0f), 4.0f);
    }

    auto colour = glyphColour;
    if (state != State::up && glyphColour == glyphNormal)
        colour = glyphOver;
    if (closeWell && state != State::up)
        colour = juce::Colours::white;
    glyph (g, bounds.withSizeKeepingCentre (12.0f, 12.0f), colour);
    return image;
}

void strokeGlyph (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness = 1.6f)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void closeGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    juce::Path p;
    p.addLineSegment ({ r.getTopLeft(), r.getBottomRight() }, 0.0f);
    p.addLineSegment ({ r.getTopRight(), r.getBottomLeft() }, 0.0f);
    strokeGlyph (g, p, colour);
}

void maximizeGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    juce::Path p;
    p.addRectangle (r.reduced (1.0f));
    strokeGlyph (g, p, colour, 1.4f);
}

// The maximised window's button: two overlapping frames.
void restoreGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    juce::Path p;
    p.addRectangle (r.getX() + 1.0f, r.getY() + 4.0f, 7.0f, 7.0f);
    p.startNewSubPath (r.getX() + 4.0f, r.getY() + 4.0f);
    p.lineTo (r.getX() + 4.0f, r.getY() + 1.0f);
    p.lineTo (r.getRight() - 1.0f, r.getY() + 1.0f);
    p.lineTo (r.getRight() - 1.0f, r.getY() + 8.0f);
    p.lineTo (r.getX() + 8.0f, r.getY() + 8.0f);
    strokeGlyph (g, p, colour, 1.4f);
}

void minimizeGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    juce::Path p;
    p.addLineSegment ({ r.getX() + 1.0f, r.getCentreY() + 3.0f, r.getRight() - 1.0f, r.getCentreY() + 3.0f }, 0.0f);
    strokeGlyph (g, p, colour);
}

void pauseGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (r.getX() + 2.0f, r.getY(), 3.0f, r.getHeight(), 1.0f);
    g.fillRoundedRectangle (r.getRight() - 5.0f, r.getY(), 3.0f, r.getHeight(), 1.0f);
}

// While paused the button offers to resume: a play triangle.
void resumeGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    juce::Path p;
    p.addTriangle (r.getX() + 2.0f, r.getY(), r.getRight() - 1.0f, r.getCentreY(), r.getX() + 2.0f, r.getBottom());
    g.setColour (colour);
    g.fillPath (p);
}

void settingsGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    // Teeth, ring and hole in one path filled even-odd, so that the hole
    // stays transparent; the teeth only touch the ring.
    const auto centre = r.getCentre();
    juce::Path gear;
    gear.setUsingNonZeroWinding (false);
    for (int i = 0; i < 8; ++i)
    {
        juce::Path tooth;
        tooth.addRectangle (-1.5f, -6.5f, 3.0f, 2.0f);
        tooth.applyTransform (juce::AffineTransform::rotation ((float) i * juce::MathConstants<float>::pi / 4.0f)
                                  .translated (centre));
        gear.addPath (tooth);
    }
    gear.addEllipse (centre.x - 4.5f, centre.y - 4.5f, 9.0f, 9.0f);
    gear.addEllipse (centre.x - 1.8f, centre.y - 1.8f, 3.6f, 3.6f);
    g.setColour (colour);
    g.fillPath (gear);
}

// Normal size: a frame with a diagonal pointing inwards.
void normalSizeGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    juce::Path p;
    p.addRectangle (r.reduced (1.0f));
    p.startNewSubPath (r.getX() + 3.5f, r.getY() + 3.5f);
    p.lineTo (r.getCentreX() + 1.0f, r.getCentreY() + 1.0f);
    p.startNewSubPath (r.getCentreX() + 1.0f, r.getY() + 4.5f);
    p.lineTo (r.getCentreX() + 1.0f, r.getCentreY() + 1.0f);
    p.lineTo (r.getX() + 4.5f, r.getCentreY() + 1.0f);
    strokeGlyph (g, p, colour, 1.3f);
}

// The connection icon: a ring with a filled centre (connected, accent) or
// with a cross (disconnected).
juce::Image connectionIcon (bool connected)
{
    juce::Image image (juce::Image::ARGB, iconSize, iconSize, true);
    juce::Graphics g (image);
    const auto ring = image.getBounds().toFloat().reduced (3.0f);
    g.setColour (connected ? accent : off);
    g.drawEllipse (ring, 2.0f);
    if (connected)
    {
        g.fillEllipse (ring.reduced (3.5f));
    }
    else
    {
        juce::Path cross;
        const auto c = ring.reduced (4.0f);
        cross.addLineSegment ({ c.getTopLeft(), c.getBottomRight() }, 0.0f);
        cross.addLineSegment ({ c.getTopRight(), c.getBottomLeft() }, 0.0f);
        strokeGlyph (g, cross, warning, 1.8f);
    }
    return image;
}

bool writeButtonSet (const juce::File& root, const juce::String& stem, const Glyph& glyph,
                     juce::Colour colour, bool closeWell)
{
    bool ok = true;
    const std::pair<State, const char*> states[] = { { State::up, "up" }, { State::over, "over" }, { State::down, "down" } };
    for (const auto& [state, suffix] : states)
        ok &= writePng (root.getChildFile ("titlebar/" + stem + "_" + suffix + ".png"),
                        button (glyph, state, colour, closeWell));
    return ok;
}

bool writeAll (const juce::File& root)
{
    bool ok = true;
    ok &= writeButtonSet (root, "close", closeGlyph, glyphNormal, true);
    ok &= writeButtonSet (root, "maximize", maximizeGlyph, glyphNormal, false);
    ok &= writeButtonSet (root, "maximize_on", restoreGlyph, glyphNormal, false);
    ok &= writeButtonSet (root, "minimize", minimizeGlyph, glyphNormal, false);
    ok &= writeButtonSet (root, "pause", pauseGlyph, glyphNormal, false);
    ok &= writeButtonSet (root, "pause_on", resumeGlyph, engaged, false);
    ok &= writeButtonSet (root, "settings", settingsGlyph, glyphNormal, false);
    ok &= writeButtonSet (root, "normalsize", normalSizeGlyph, glyphNormal, false);
    ok &= writePng (root.getChildFile ("titlebar/connected.png"), connectionIcon (true));
    ok &= writePng (root.getChildFile ("titlebar/disconnected.png"), connectionIcon (false));
    return ok;
}
}

//==============================================================================
// Indicator LEDs: a lit amber lamp with a soft glow and a highlight, and the
// same lamp unlit (leds/...).
namespace leds
{
constexpr int size = 14;

juce::Image lamp (bool lit)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();
    const auto body = bounds.reduced (2.0f);
    const juce::Colour engaged (0xfff0a030u);
    const juce::Colour off (0xff5a5d66u);
    const juce::Colour rim (0xff1e1f23u);

    if (lit)
    {
        // The glow fades out towards the image's edge.
        g.setGradientFill (juce::ColourGradient (engaged.withAlpha (0.55f), bounds.getCentre(),
                                                 engaged.withAlpha (0.0f), { bounds.getCentreX(), 0.0f }, true));
        g.fillEllipse (bounds);
    }

    const auto face = lit ? engaged : off.darker (0.35f);
    g.setGradientFill (juce::ColourGradient (face.brighter (lit ? 0.45f : 0.25f), body.getX(), body.getY(),
                                             face.darker (lit ? 0.15f : 0.3f), body.getRight(), body.getBottom(),
                                             false));
    g.fillEllipse (body);
    g.setColour (rim);
    g.drawEllipse (body, 1.0f);

    // A small reflection in the top left.
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.6f : 0.18f));
    g.fillEllipse (body.getX() + 2.0f, body.getY() + 1.8f, 3.0f, 2.2f);
    return image;
}

bool writeAll (const juce::File& root)
{
    bool ok = true;
    ok &= writePng (root.getChildFile ("leds/led_on.png"), lamp (true));
    ok &= writePng (root.getChildFile ("leds/led_off.png"), lamp (false));
    return ok;
}
}

//==============================================================================
// Rotary knobs: a fixed base with a scale of ticks over the sweep (-135 to
// +135 degrees), a cap that the knob rotates, whose pointer stands straight
// up at angle 0, and the Global Mix toggle beside a mix knob (knobs/...).
// Each drawing spans its whole view box (an unfilled frame where the shapes
// do not reach), so that the knob can rotate the cap about its centre and
// stretch the base exactly into its rectangles.
namespace knobs
{
constexpr float baseSize = 56.0f;
constexpr float topSize = 40.0f;
constexpr float mixSize = 22.0f;

juce::String svgFile (float size, const juce::String& body)
{
    const auto n = number (size);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n + "\" viewBox=\"0 0 " + n
           + " " + n + "\">\n"
           "  <rect x=\"0\" y=\"0\" width=\"" + n + "\" height=\"" + n + "\" fill=\"none\"/>\n"
           + body + "</svg>\n";
}

juce::String pathElement (const juce::Path& path, const juce::String& fill)
{
    return "  <path fill=\"" + fill + "\" d=\"" + toSvgPathData (path) + "\"/>\n";
}

juce::Path strokedArc (float cx, float cy, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    juce::Path stroke;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroke, arc);
    return stroke;
}

// The base: a dark well, a track ring over the sweep and eleven ticks.
juce::String base()
{
    const auto c = baseSize * 0.5f;
    const auto sweep = 0.75f * juce::MathConstants<float>::pi;

    juce::Path ticks;
    for (int i = 0; i <= 10; ++i)
    {
        const auto a = -sweep + 2.0f * sweep * static_cast<float> (i) / 10.0f;
        const auto inner = (i == 0 || i == 5 || i == 10) ? 22.5f : 23.5f;
        juce::Path tick;
        tick.startNewSubPath (c + inner * std::sin (a), c - inner * std::cos (a));
        tick.lineTo (c + 26.5f * std::sin (a), c - 26.5f * std::cos (a));
        juce::Path stroke;
        juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (stroke, tick);
        ticks.addPath (stroke);
    }

    juce::String body;
    body << "  <circle cx=\"" << number (c) << "\" cy=\"" << number (c) << "\" r=\"" << number (c)
         << "\" fill=\"#1e1f23\"/>\n";
    body << pathElement (strokedArc (c, c, 21.0f, -sweep, sweep, 2.0f), "#34363c");
    body << pathElement (ticks, "#5a5d66");
    return svgFile (baseSize, body);
}

// The cap: a shaded disc with a rim and an accent pointer towards 12 o'clock.
juce::String top()
{
    const auto c = topSize * 0.5f;
    juce::Path pointer;
    pointer.addRoundedRectangle (c - 1.5f, 4.0f, 3.0f, 11.0f, 1.5f);

    juce::String body;
    body << "  <defs>\n"
            "    <linearGradient id=\"cap\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\""
         << number (topSize) << "\">\n"
            "      <stop offset=\"0\" stop-color=\"#5a5d66\"/>\n"
            "      <stop offset=\"1\" stop-color=\"#2a2b30\"/>\n"
            "    </linearGradient>\n"
            "  </defs>\n";
    body << "  <circle cx=\"" << number (c) << "\" cy=\"" << number (c) << "\" r=\"" << number (c)
         << "\" fill=\"#16171a\"/>\n";
    body << "  <circle cx=\"" << number (c) << "\" cy=\"" << number (c) << "\" r=\"" << number (c - 1.5f)
         << "\" fill=\"url(#cap)\"/>\n";
    body << "  <circle cx=\"" << number (c) << "\" cy=\"" << number (c) << "\" r=\"" << number (c - 6.0f)
         << "\" fill=\"#34363c\"/>\n";
    body << pathElement (pointer, "#4fa3ff");
    return svgFile (topSize, body);
}

// The Global Mix toggle: a globe on a rounded well; engaged, the well turns
// amber and the globe dark.
juce::String globalMix (bool down)
{
    const auto c = mixSize * 0.5f;
    juce::Path globe;
    const auto r = 6.0f;
    globe.addEllipse (c - r, c - r, 2.0f * r, 2.0f * r);
    globe.addEllipse (c - r * 0.45f, c - r, r * 0.9f, 2.0f * r);
    globe.startNewSubPath (c - r, c);
    globe.lineTo (c + r, c);
    juce::Path stroke;
    juce::PathStrokeType (1.3f).createStrokedPath (stroke, globe);

    juce::String body;
    body << "  <rect x=\"0\" y=\"0\" width=\"" << number (mixSize) << "\" height=\"" << number (mixSize)
         << "\" rx=\"4\" ry=\"4\" fill=\"" << (down ? "#f0a030" : "#34363c") << "\"/>\n";
    if (! down)
        body << "  <rect x=\"0.5\" y=\"0.5\" width=\"" << number (mixSize - 1.0f) << "\" height=\""
             << number (mixSize - 1.0f) << "\" rx=\"3.5\" ry=\"3.5\" fill=\"none\" stroke=\"#4a4d55\"/>\n";
    body << pathElement (stroke, down ? "#1e1f23" : "#8c8c8c");
    return svgFile (mixSize, body);
}

bool writeAll (const juce::File& root)
{
    bool ok = true;
    ok &= writeText (root.getChildFile ("knobs/knob_base.svg"), base());
    ok &= writeText (root.getChildFile ("knobs/knob_top.svg"), top());
    ok &= writeText (root.getChildFile ("knobs/globalmix_up.svg"), globalMix (false));
    ok &= writeText (root.getChildFile ("knobs/globalmix_down.svg"), globalMix (true));
    return ok;
}
}

//==============================================================================
// Faders of the parameter controls: the slot the head runs in and the head
// itself, for vertical and horizontal sliders (sliders/...). Drawables, so
// that a slider stretches its slot to any travel without blur. The head is
// a dark cap with grip ridges and an accent line where it points.
namespace sliders
{
const char* const slotFill = "#141518";
const char* const slotEdge = "#4a4d55";
const char* const capTop = "#5a5d66";
const char* const capBottom = "#34363c";
const char* const capEdge = "#1e1f23";
const char* const ridge = "#8c8c8c";
const char* const pointer = "#4fa3ff";

juce::String document (int width, int height, const juce::String& body)
{
    const auto w = juce::String (width), h = juce::String (height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 "
           + w + " " + h + "\">\n"
           "  <rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"none\"/>\n"
           + body + "</svg>\n";
}

juce::String rect (float x, float y, float w, float h, float radius, const juce::String& fill,
                   const juce::String& extra = {})
{
    return "  <rect x=\"" + number (x) + "\" y=\"" + number (y) + "\" width=\"" + number (w) + "\" height=\""
           + number (h) + "\" rx=\"" + number (radius) + "\" fill=\"" + fill + "\"" + extra + "/>\n";
}

// The groove: a dark rounded channel with a lighter rim, across the middle of
// the picture's short side.
juce::String slot (bool vertical)
{
    const float length = 220.0f, across = 12.0f, groove = 6.0f;
    const auto offset = (across - groove) / 2.0f;
    const auto body = vertical ? rect (offset, 1.0f, groove, length - 2.0f, 3.0f, slotFill,
                                       " stroke=\"" + juce::String (slotEdge) + "\" stroke-width=\"1\"")
                               : rect (1.0f, offset, length - 2.0f, groove, 3.0f, slotFill,
                                       " stroke=\"" + juce::String (slotEdge) + "\" stroke-width=\"1\"");
    return vertical ? document ((int) across, (int) length, body) : document ((int) length, (int) across, body);
}

// The head: a cap shaded from its top (or left) edge, two ridges on each
// side of the accent line that marks the value.
juce::String fader (bool vertical)
{
    const float longSide = 40.0f, shortSide = 22.0f;
    const auto w = vertical ? longSide : shortSide;
    const auto h = vertical ? shortSide : longSide;

    juce::String body;
    body << "  <defs>\n"
         << "    <linearGradient id=\"cap\" x1=\"0\" y1=\"0\" x2=\"" << (vertical ? "0" : "1") << "\" y2=\""
         << (vertical ? "1" : "0") << "\">\n"
         << "      <stop offset=\"0\" stop-color=\"" << capTop << "\"/>\n"
         << "      <stop offset=\"1\" stop-color=\"" << capBottom << "\"/>\n"
         << "    </linearGradient>\n"
         << "  </defs>\n";
    body << rect (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, "url(#cap)",
                  " stroke=\"" + juce::String (capEdge) + "\" stroke-width=\"1\"");

    // Ridges at 4 and 7 pixels from the middle, the pointer line across it.
    const auto middle = shortSide / 2.0f;
    for (const auto distance : { -7.0f, -4.0f, 4.0f, 7.0f })
    {
        const auto at = middle + distance - 0.5f;
        body << (vertical ? rect (5.0f, at, longSide - 10.0f, 1.0f, 0.0f, ridge, " fill-opacity=\"0.55\"")
                          : rect (at, 5.0f, 1.0f, longSide - 10.0f, 0.0f, ridge, " fill-opacity=\"0.55\""));
    }
    body << (vertical ? rect (2.0f, middle - 1.0f, longSide - 4.0f, 2.0f, 0.0f, pointer)
                      : rect (middle - 1.0f, 2.0f, 2.0f, longSide - 4.0f, 0.0f, pointer));

    return document ((int) w, (int) h, body);
}

bool writeAll (const juce::File& root)
{
    bool ok = true;
    ok &= writeText (root.getChildFile ("sliders/slot_v.svg"), slot (true));
    ok &= writeText (root.getChildFile ("sliders/fader_v.svg"), fader (true));
    ok &= writeText (root.getChildFile ("sliders/slot_h.svg"), slot (false));
    ok &= writeText (root.getChildFile ("sliders/fader_h.svg"), fader (false));
    return ok;
}
}


//==============================================================================
// The main window's own art: the generic dialog's logo, icons and button
// (dialog/...), the block library menu icons (library/...) and the
// cabinet and NAM model icons of the pickers (picker/...).
namespace mainart
{
const juce::Colour panel (0xff2a2b30u);
const juce::Colour field (0xff34363cu);
const juce::Colour line (0xff4a4d55u);
const juce::Colour text (0xffe4e4e4u);
const juce::Colour secondary (0xff8c8c8cu);
const juce::Colour accent (0xff4fa3ffu);
const juce::Colour engaged (0xfff0a030u);
const juce::Colour warning (0xffe05050u);

juce::String svgOfSize (int width, int height, const juce::String& body)
{
    const auto w = juce::String (width), h = juce::String (height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w
           + " " + h + "\">\n" + body + "</svg>\n";
}

juce::String svgPath (const juce::Path& path, juce::Colour fill)
{
    return "  <path fill=\"#" + fill.toDisplayString (false) + "\" d=\"" + toSvgPathData (path) + "\"/>\n";
}

// The editor's mark: a ring around a stylised delay-line wave, with the
// product name beside it.
juce::Image logo (const juce::Font& font)
{
    constexpr int width = 320, height = 76;
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);

    const juce::Rectangle<float> mark (10.0f, 12.0f, 52.0f, 52.0f);
    g.setGradientFill (juce::ColourGradient (accent.brighter (0.2f), mark.getX(), mark.getY(), accent.darker (0.5f),
                                             mark.getRight(), mark.getBottom(), false));
    g.fillEllipse (mark);
    g.setColour (panel);
    g.fillEllipse (mark.reduced (5.0f));

    juce::Path wave;
    const auto inner = mark.reduced (12.0f);
    wave.startNewSubPath (inner.getX(), inner.getCentreY());
    for (int i = 1; i <= 28; ++i)
    {
        const auto t = (float) i / 28.0f;
        const auto amplitude = (1.0f - t) * inner.getHeight() * 0.45f;
        wave.lineTo (inner.getX() + t * inner.getWidth(),
                     inner.getCentreY() - amplitude * std::sin (t * juce::MathConstants<float>::twoPi * 2.0f));
    }
    g.setColour (engaged);
    g.strokePath (wave, juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto name = textOutline (font, "TARQON-EDIT", 34.0f, 0.0f, 0.0f, 200.0f);
    auto nameBounds = name.getBounds();
    auto placedName = name;
    placedName.applyTransform (juce::AffineTransform::translation (76.0f - nameBounds.getX(), 20.0f - nameBounds.getY()));
    g.setColour (text);
    g.fillPath (placedName);

    const auto numeral = textOutline (font, "III", 34.0f, 0.0f, 0.0f, 60.0f);
    auto placedNumeral = numeral;
    placedNumeral.applyTransform (juce::AffineTransform::translation (
        placedName.getBounds().getRight() + 8.0f - numeral.getBounds().getX(), 20.0f - numeral.getBounds().getY()));
    g.setColour (accent);
    g.fillPath (placedNumeral);

    const auto tagline = textOutline (font, "EDITOR AND LIBRARIAN", 12.0f, 0.0f, 0.0f, 220.0f);
    auto placedTagline = tagline;
    placedTagline.applyTransform (
        juce::AffineTransform::translation (77.0f - tagline.getBounds().getX(), 52.0f - tagline.getBounds().getY()));
    g.setColour (secondary);
    g.fillPath (placedTagline);
    return image;
}

enum class Sign { stop, question, warning };

// A message icon: a red octagon with a bar, a blue disc with a question
// mark, an amber triangle with an exclamation mark.
juce::Image messageIcon (Sign sign, int size, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto s = (float) size;
    const auto area = image.getBounds().toFloat().reduced (s * 0.06f);

    juce::Path shape;
    juce::Colour colour;
    switch (sign)
    {
        case Sign::stop:
        {
            colour = warning;
            for (int i = 0; i < 8; ++i)
            {
                const auto angle = juce::MathConstants<float>::pi / 8.0f + (float) i * juce::MathConstants<float>::pi / 4.0f;
                const juce::Point<float> p (area.getCentreX() + std::cos (angle) * area.getWidth() * 0.5f,
                                            area.getCentreY() + std::sin (angle) * area.getHeight() * 0.5f);
                if (i == 0)
                    shape.startNewSubPath (p);
                else
                    shape.lineTo (p);
            }
            shape.closeSubPath();
            break;
        }
        case Sign::question:
            colour = accent;
            shape.addEllipse (area);
            break;
        case Sign::warning:
            colour = engaged;
            shape.addTriangle (area.getCentreX(), area.getY() + s * 0.02f, area.getRight(), area.getBottom() - s * 0.04f,
                               area.getX(), area.getBottom() - s * 0.04f);
            shape = shape.createPathWithRoundedCorners (s * 0.08f);
            break;
    }

    g.setGradientFill (juce::ColourGradient (colour.brighter (0.25f), 0.0f, 0.0f, colour.darker (0.35f), 0.0f, s, false));
    g.fillPath (shape);

    g.setColour (juce::Colours::white);
    if (sign == Sign::stop)
        g.fillRoundedRectangle (juce::Rectangle<float> (s * 0.26f, s * 0.43f, s * 0.48f, s * 0.14f), s * 0.03f);
    else
        g.fillPath (textOutline (font, sign == Sign::question ? "?" : "!", s * 0.62f, s * 0.5f,
                                 sign == Sign::warning ? s * 0.6f : s * 0.5f, s * 0.6f));
    return image;
}

// The dialog's button: a rounded well with a rim, pressed in the accent.
juce::Image dialogButton (bool down)
{
    juce::Image image (juce::Image::ARGB, 110, 30, true);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat().reduced (1.0f);
    const auto face = down ? accent.darker (0.35f) : field;
    g.setGradientFill (juce::ColourGradient (face.brighter (0.12f), 0.0f, area.getY(), face.darker (0.12f), 0.0f,
                                             area.getBottom(), false));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (down ? accent : line);
    g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.0f);
    return image;
}

juce::String hex (juce::Colour colour)
{
    return "#" + colour.toDisplayString (false);
}

juce::String svgNumber (float v)
{
    return number (v);
}

juce::String roundedFrame (float x, float y, float w, float h, float radius, juce::Colour colour, float thickness)
{
    return "  <rect x=\"" + svgNumber (x) + "\" y=\"" + svgNumber (y) + "\" width=\"" + svgNumber (w) + "\" height=\""
           + svgNumber (h) + "\" rx=\"" + svgNumber (radius) + "\" fill=\"none\" stroke=\"" + hex (colour)
           + "\" stroke-width=\"" + svgNumber (thickness) + "\"/>\n";
}

juce::String disc (float cx, float cy, float r, juce::Colour colour)
{
    return "  <circle cx=\"" + svgNumber (cx) + "\" cy=\"" + svgNumber (cy) + "\" r=\"" + svgNumber (r) + "\" fill=\""
           + hex (colour) + "\"/>\n";
}

// Library menu: a block (a frame holding a filled slot) and a channel (a
// frame holding an H-like pair of bars).
juce::String libraryIcon (bool channel)
{
    juce::Path inside;
    if (channel)
    {
        inside.addRectangle (4.5f, 5.5f, 2.0f, 5.0f);
        inside.addRectangle (9.5f, 5.5f, 2.0f, 5.0f);
        inside.addRectangle (4.5f, 7.3f, 7.0f, 1.4f);
    }
    else
    {
        inside.addRoundedRectangle (4.5f, 5.5f, 7.0f, 5.0f, 1.0f);
    }
    return svgOfSize (16, 16, roundedFrame (1.5f, 2.5f, 13.0f, 11.0f, 2.0f, secondary, 1.4f)
                                  + svgPath (inside, channel ? engaged : accent));
}

// Cabinet kinds: a speaker cabinet outline with one, two or four cones.
juce::String cabIcon (int cones, juce::Colour colour)
{
    juce::String body = roundedFrame (1.5f, 1.5f, 13.0f, 13.0f, 1.5f, secondary, 1.2f);
    if (cones == 1)
    {
        body << disc (8.0f, 8.0f, 4.0f, colour);
    }
    else if (cones == 2)
    {
        body << disc (8.0f, 5.2f, 2.6f, colour) << disc (8.0f, 10.8f, 2.6f, colour);
    }
    else
    {
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                body << disc (5.5f + (float) column * 5.0f, 5.5f + (float) row * 5.0f, 2.2f, colour);
    }
    return svgOfSize (16, 16, body);
}

// Model kinds of the NAM picker, drawn at 16 x 16.
juce::Image namIcon (int kind)
{
    juce::Image image (juce::Image::ARGB, 16, 16, true);
    juce::Graphics g (image);
    switch (kind)
    {
        case 0: // amp: a head with two knobs
            g.setColour (engaged);
            g.fillRoundedRectangle (1.0f, 4.0f, 14.0f, 9.0f, 1.5f);
            g.setColour (panel);
            g.fillEllipse (3.5f, 7.0f, 3.0f, 3.0f);
            g.fillEllipse (9.5f, 7.0f, 3.0f, 3.0f);
            break;
        case 1: // cab: a box with a cone
            g.setColour (accent);
            g.fillRoundedRectangle (1.5f, 1.5f, 13.0f, 13.0f, 1.5f);
            g.setColour (panel);
            g.fillEllipse (4.0f, 4.0f, 8.0f, 8.0f);
            g.setColour (accent);
            g.fillEllipse (6.5f, 6.5f, 3.0f, 3.0f);
            break;
        case 2: // pedal: a stomp box with a footswitch
            g.setColour (juce::Colour (0xff4fb04fu));
            g.fillRoundedRectangle (3.0f, 1.0f, 10.0f, 14.0f, 1.5f);
            g.setColour (panel);
            g.fillEllipse (6.0f, 9.5f, 4.0f, 4.0f);
            g.fillRect (5.0f, 3.0f, 6.0f, 3.0f);
            break;
        default: // other: a waveform in a circle
        {
            g.setColour (secondary);
            g.drawEllipse (1.5f, 1.5f, 13.0f, 13.0f, 1.4f);
            juce::Path wave;
            wave.startNewSubPath (4.0f, 8.0f);
            wave.quadraticTo (6.0f, 3.0f, 8.0f, 8.0f);
            wave.quadraticTo (10.0f, 13.0f, 12.0f, 8.0f);
            g.setColour (text);
            g.strokePath (wave, juce::PathStrokeType (1.4f));
            break;
        }
    }
    return image;
}

bool writeAll (const juce::File& root, const juce::Font& font)
{
    bool ok = true;
    ok &= writePng (root.getChildFile ("dialog/logo.png"), logo (font));
    const std::pair<Sign, const char*> signs[] = { { Sign::stop, "stop" }, { Sign::question, "question" },
                                                   { Sign::warning, "warning" } };
    for (const auto& [sign, stem] : signs)
    {
        ok &= writePng (root.getChildFile ("dialog/icon_" + juce::String (stem) + ".png"), messageIcon (sign, 48, font));
        ok &= writePng (root.getChildFile ("dialog/icon_" + juce::String (stem) + "_small.png"),
                        messageIcon (sign, 24, font));
    }
    ok &= writePng (root.getChildFile ("dialog/button_up.png"), dialogButton (false));
    ok &= writePng (root.getChildFile ("dialog/button_down.png"), dialogButton (true));

    ok &= writeText (root.getChildFile ("library/menu_block.svg"), libraryIcon (false));
    ok &= writeText (root.getChildFile ("library/menu_channel.svg"), libraryIcon (true));

    ok &= writeText (root.getChildFile ("picker/cab_standard.svg"), cabIcon (1, secondary));
    ok &= writeText (root.getChildFile ("picker/cab_hyvona.svg"), cabIcon (2, accent));
    ok &= writeText (root.getChildFile ("picker/cab_plenara.svg"), cabIcon (4, engaged));

    const char* namStems[] = { "amp", "cab", "pedal", "other" };
    for (int kind = 0; kind < 4; ++kind)
        ok &= writePng (root.getChildFile ("picker/nam_" + juce::String (namStems[kind]) + ".png"), namIcon (kind));
    return ok;
}
}

// The list picker's glyphs: outlines stroked at 16 x 16 (the jump-to-current
// crosshair at 18 x 18), written as filled SVG paths.
namespace pickerart
{
using mainart::svgOfSize;
using mainart::svgPath;

const juce::Colour glyph (0xffe4e4e4u);
const juce::Colour glyphOn (0xff1e1f23u);
const juce::Colour muted (0xff8c8c8cu);
const juce::Colour well (0xff5a5d66u);

juce::Path stroked (const juce::Path& path, float thickness)
{
    juce::Path out;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (out, path, {}, 6.0f);
    return out;
}

juce::Path segment (float x1, float y1, float x2, float y2)
{
    juce::Path p;
    p.startNewSubPath (x1, y1);
    p.lineTo (x2, y2);
    return p;
}

// A magnifier: a ring with a handle to the lower right.
juce::String searchIcon()
{
    juce::Path ring;
    ring.addEllipse (2.0f, 2.0f, 9.0f, 9.0f);
    auto body = stroked (ring, 1.6f);
    body.addPath (stroked (segment (10.2f, 10.2f, 14.0f, 14.0f), 2.0f));
    return svgOfSize (16, 16, svgPath (body, muted));
}

// A grey disc with a light cross: empties the search field.
juce::String clearIcon()
{
    juce::Path disc;
    disc.addEllipse (1.0f, 1.0f, 14.0f, 14.0f);
    auto cross = stroked (segment (5.5f, 5.5f, 10.5f, 10.5f), 1.6f);
    cross.addPath (stroked (segment (10.5f, 5.5f, 5.5f, 10.5f), 1.6f));
    return svgOfSize (16, 16, svgPath (disc, well) + svgPath (cross, glyph));
}

// Three quarters of a ring with an arrow head: reload the list.
juce::String refreshIcon()
{
    juce::Path arc;
    arc.addCentredArc (8.0f, 8.5f, 5.2f, 5.2f, 0.0f, 0.35f, juce::MathConstants<float>::twoPi - 0.45f, true);
    auto body = stroked (arc, 1.7f);
    juce::Path head;
    head.addTriangle (6.6f, 0.9f, 11.2f, 3.3f, 6.6f, 5.9f);
    body.addPath (head);
    return svgOfSize (16, 16, svgPath (body, glyph));
}

// A pushpin seen from the side: head, collar and needle.
juce::String pushpinIcon (juce::Colour colour)
{
    juce::Path pin;
    pin.addRoundedRectangle (5.0f, 1.5f, 6.0f, 2.2f, 0.8f);
    pin.addRectangle (6.2f, 3.7f, 3.6f, 4.6f);
    pin.addRoundedRectangle (3.2f, 8.3f, 9.6f, 2.0f, 0.8f);
    pin.addPath (stroked (segment (8.0f, 10.3f, 8.0f, 14.8f), 1.3f));
    return svgOfSize (16, 16, svgPath (pin, colour));
}

// A cross: close the picker.
juce::String closeIcon()
{
    auto cross = stroked (segment (3.5f, 3.5f, 12.5f, 12.5f), 1.8f);
    cross.addPath (stroked (segment (12.5f, 3.5f, 3.5f, 12.5f), 1.8f));
    return svgOfSize (16, 16, svgPath (cross, glyph));
}

// Three rows, each a box and a line, the first two ticked: several items
// selected at once.
juce::String multiSelectIcon (juce::Colour colour)
{
    juce::Path rows;
    for (int row = 0; row < 3; ++row)
    {
        const auto y = 2.0f + (float) row * 4.6f;
        juce::Path box;
        box.addRectangle (1.6f, y, 3.2f, 3.2f);
        rows.addPath (stroked (box, 1.1f));
        rows.addPath (stroked (segment (7.0f, y + 1.6f, 14.4f, y + 1.6f), 1.4f));
    }
    return svgOfSize (16, 16, svgPath (rows, colour));
}

// A crosshair: jump to the current item.
juce::String jumpToCurrentIcon()
{
    juce::Path ring;
    ring.addEllipse (3.5f, 3.5f, 11.0f, 11.0f);
    auto body = stroked (ring, 1.5f);
    body.addPath (stroked (segment (9.0f, 0.8f, 9.0f, 5.0f), 1.5f));
    body.addPath (stroked (segment (9.0f, 13.0f, 9.0f, 17.2f), 1.5f));
    body.addPath (stroked (segment (0.8f, 9.0f, 5.0f, 9.0f), 1.5f));
    body.addPath (stroked (segment (13.0f, 9.0f, 17.2f, 9.0f), 1.5f));
    body.addEllipse (7.4f, 7.4f, 3.2f, 3.2f);
    return svgOfSize (18, 18, svgPath (body, glyph));
}

// A small downward triangle: the drop-downs' value labels draw it on their right.
juce::String dropDownArrow()
{
    juce::Path arrow;
    arrow.addTriangle (0.5f, 0.5f, 9.5f, 0.5f, 5.0f, 5.5f);
    return svgOfSize (10, 6, svgPath (arrow, muted));
}

bool writeAll (const juce::File& root)
{
    bool ok = true;
    ok &= writeText (root.getChildFile ("picker/dropdown_arrow.svg"), dropDownArrow());
    ok &= writeText (root.getChildFile ("picker/search.svg"), searchIcon());
    ok &= writeText (root.getChildFile ("picker/clear.svg"), clearIcon());
    ok &= writeText (root.getChildFile ("picker/refresh.svg"), refreshIcon());
    ok &= writeText (root.getChildFile ("picker/pushpin.svg"), pushpinIcon (glyph));
    ok &= writeText (root.getChildFile ("picker/pushpin_on.svg"), pushpinIcon (glyphOn));
    ok &= writeText (root.getChildFile ("picker/close.svg"), closeIcon());
    ok &= writeText (root.getChildFile ("picker/multiselect.svg"), multiSelectIcon (glyph));
    ok &= writeText (root.getChildFile ("picker/multiselect_on.svg"), multiSelectIcon (glyphOn));
    ok &= writeText (root.getChildFile ("picker/jump_current.svg"), jumpToCurrentIcon());
    return ok;
}
}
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
    ok &= mainart::writeAll (root, font);
    ok &= pickerart::writeAll (root);

    std::cout << icons;

    if (! ok)
    {
        std::cerr << "draw_skin_art: some files could not be written\n";
        return 1;
    }
    return 0;
}
