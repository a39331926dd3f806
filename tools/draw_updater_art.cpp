// Generator of the firmware updater window's pictures. Run by hand when the
// art changes; its output is committed under resources/updater (it is not
// part of the build):
//
//   draw_updater_art <resources/updater folder> <Roboto regular .ttf> <Roboto bold .ttf>
//
// It writes, at twice the size the window shows them (the window scales
// them down, smoothly):
//   bg-quorvelbot-panel.png              the window's dark panel (850 x 538, at its own size)
//   logo-quorvel-audio-366-glow.png      the maker's word mark with its glow (366 x 116)
//   quorvel-bot-26-w-shadow.png          the robot mascot with its shadow (424 x 474)
//   quorvel-bot-26-eye-glow-even.png     the mascot's lit eyes (120 x 56)
//   logo-quorvel-bot-text.png            the "QUORVEL-BOT" word mark (416 x 104)
// and the vector art whose text is set in the archive's typeface, as
// outlines:
//   svg/balloon-need-help.svg            the help balloon behind the links (184 x 146)
//   svg/bb-*.svg                         the four link texts, drawn in #75addb (the
//                                        links' hover colour replaces exactly that one)
#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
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

juce::Font loadFont (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return {};
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()));
}

// The outline of a text set in the font, its left baseline at the origin.
juce::Path textPath (const juce::String& text, const juce::Font& font, float tracking = 0.0f)
{
    juce::GlyphArrangement glyphs;
    auto f = font;
    f.setExtraKerningFactor (tracking);
    glyphs.addLineOfText (f, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

// SVG path data of a JUCE path.
juce::String svgPathData (const juce::Path& path)
{
    juce::String d;
    const auto n = [] (float v) { return juce::String (v, 2); };
    for (juce::Path::Iterator i (path); i.next();)
    {
        switch (i.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: d << "M" << n (i.x1) << " " << n (i.y1); break;
            case juce::Path::Iterator::lineTo: d << "L" << n (i.x1) << " " << n (i.y1); break;
            case juce::Path::Iterator::quadraticTo:
                d << "Q" << n (i.x1) << " " << n (i.y1) << " " << n (i.x2) << " " << n (i.y2);
                break;
            case juce::Path::Iterator::cubicTo:
                d << "C" << n (i.x1) << " " << n (i.y1) << " " << n (i.x2) << " " << n (i.y2) << " " << n (i.x3)
                  << " " << n (i.y3);
                break;
            case juce::Path::Iterator::closePath: d << "Z"; break;
        }
    }
    return d;
}

juce::String svgDocument (float width, float height, const juce::String& body)
{
    juce::String s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\">\n"
      << body << "</svg>\n";
    return s;
}

// A link text: the outline fills the picture's whole box, which the window
// stretches to the link's bounds.
juce::String linkText (const juce::String& text, const juce::Font& font)
{
    auto path = textPath (text, font.withHeight (24.0f));
    const auto box = path.getBounds();
    path.applyTransform (juce::AffineTransform::translation (-box.getX(), -box.getY()));
    return svgDocument (std::ceil (box.getWidth()), std::ceil (box.getHeight()),
                        "  <path fill=\"#75addb\" d=\"" + svgPathData (path) + "\"/>\n");
}

// The balloon: a rounded box with a tail down toward the mascot, and its
// heading; the links are laid over its lower part.
juce::String balloon (const juce::Font& bold)
{
    constexpr float w = 184.0f, h = 146.0f, bodyH = 128.0f, r = 12.0f;
    juce::Path box;
    box.addRoundedRectangle (1.0f, 1.0f, w - 2.0f, bodyH - 2.0f, r);
    juce::Path tail;
    tail.startNewSubPath (100.0f, bodyH - 2.0f);
    tail.lineTo (118.0f, h - 1.0f);
    tail.lineTo (122.0f, bodyH - 2.0f);
    tail.closeSubPath();

    auto heading = textPath ("NEED HELP?", bold.withHeight (17.0f), 0.06f);
    const auto hb = heading.getBounds();
    heading.applyTransform (juce::AffineTransform::translation ((w - hb.getWidth()) / 2.0f - hb.getX(), 14.0f - hb.getY()));

    juce::String body;
    body << "  <path fill=\"#262626\" stroke=\"#3a3a3a\" stroke-width=\"1\" d=\"" << svgPathData (box) << "\"/>\n"
         << "  <path fill=\"#262626\" d=\"" << svgPathData (tail) << "\"/>\n"
         << "  <path fill=\"none\" stroke=\"#3a3a3a\" stroke-width=\"1\" d=\"M100 127.5 L118 145 L122 127.5\"/>\n"
         << "  <path fill=\"#d2d2d2\" d=\"" << svgPathData (heading) << "\"/>\n"
         << "  <rect x=\"40\" y=\"34\" width=\"104\" height=\"1\" fill=\"#3a3a3a\"/>\n";
    return svgDocument (w, h, body);
}

//==============================================================================
juce::Image panelBackground()
{
    juce::Image image (juce::Image::ARGB, 850, 538, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff1d1d1d));

    // The left column behind the logo, links and mascot: a little darker,
    // lit from the top.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff202226), 0.0f, 0.0f, juce::Colour (0xff141414), 0.0f,
                                             538.0f, false));
    g.fillRect (0, 0, 229, 538);
    g.setColour (juce::Colour (0xff2d2d2d));
    g.fillRect (229, 0, 1, 538);

    // Thin rules between the three steps and above the footer.
    g.setColour (juce::Colour (0xff2a2a2a));
    for (int y : { 254, 368, 500 })
        g.fillRect (244, y, 590, 1);
    return image;
}

juce::Image glowing (const juce::Image& art, juce::Colour colour, float radius)
{
    juce::Image out (juce::Image::ARGB, art.getWidth(), art.getHeight(), true);
    juce::Graphics g (out);
    juce::GlowEffect glow;
    glow.setGlowProperties (radius, colour);
    glow.applyEffect (const_cast<juce::Image&> (art), g, 1.0f, 1.0f);
    return out;
}

juce::Image makerLogo (const juce::Font& regular, const juce::Font& bold)
{
    constexpr int w = 366, h = 116;
    juce::Image art (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (art);
        // The emblem: a ring with a short stroke through its lower right.
        const juce::Rectangle<float> ring (18.0f, 22.0f, 72.0f, 72.0f);
        g.setColour (juce::Colour (0xffe6e6e6));
        g.drawEllipse (ring.reduced (5.0f), 9.0f);
        juce::Path stroke;
        stroke.startNewSubPath (62.0f, 66.0f);
        stroke.lineTo (86.0f, 92.0f);
        g.strokePath (stroke, juce::PathStrokeType (10.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

        g.setColour (juce::Colour (0xfff0f0f0));
        g.fillPath (textPath ("QUORVEL", bold.withHeight (50.0f), 0.04f), juce::AffineTransform::translation (106.0f, 66.0f));
        g.setColour (juce::Colour (0xfff47125));
        g.fillPath (textPath ("AUDIO SYSTEMS", regular.withHeight (21.0f), 0.28f),
                    juce::AffineTransform::translation (108.0f, 94.0f));
    }
    return glowing (art, juce::Colour (0x3033ffff), 7.0f);
}

// The mascot at twice its size: a rounded head with a visor, two dark eyes
// (the eye-glow picture lights them), antenna, neck and shoulders, over a
// soft floor shadow. The eyes sit at (154..274, 78..134) of this picture.
juce::Image mascot()
{
    constexpr int w = 424, h = 474;
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);

    // Floor shadow.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x90000000), 212.0f, 440.0f, juce::Colour (0x00000000),
                                             212.0f + 170.0f, 440.0f, true));
    g.fillEllipse (42.0f, 410.0f, 340.0f, 60.0f);

    const juce::Colour shell (0xffd2d2d2), shellDark (0xff8c8c8c), visor (0xff0c0c0c), trim (0xff94471a);

    // Antenna.
    g.setColour (shellDark);
    g.fillRect (208.0f, 4.0f, 8.0f, 30.0f);
    g.setColour (juce::Colour (0xfff47125));
    g.fillEllipse (200.0f, 0.0f, 24.0f, 24.0f);

    // Body and shoulders.
    g.setGradientFill (juce::ColourGradient (shell, 0.0f, 250.0f, shellDark, 0.0f, 430.0f, false));
    g.fillRoundedRectangle (86.0f, 250.0f, 252.0f, 180.0f, 40.0f);
    g.setColour (juce::Colour (0xff2d2d2d));
    g.drawRoundedRectangle (86.0f, 250.0f, 252.0f, 180.0f, 40.0f, 3.0f);
    // A chest panel with three lights.
    g.setColour (visor);
    g.fillRoundedRectangle (146.0f, 300.0f, 132.0f, 70.0f, 12.0f);
    const juce::Colour lights[] = { juce::Colour (0xff2a8362), juce::Colour (0xff33ffff), juce::Colour (0xfff47125) };
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (lights[i]);
        g.fillEllipse (168.0f + (float) i * 34.0f, 324.0f, 20.0f, 20.0f);
    }
    // Arms.
    g.setGradientFill (juce::ColourGradient (shell, 0.0f, 270.0f, shellDark, 0.0f, 400.0f, false));
    g.fillRoundedRectangle (44.0f, 272.0f, 36.0f, 120.0f, 18.0f);
    g.fillRoundedRectangle (344.0f, 272.0f, 36.0f, 120.0f, 18.0f);

    // Neck.
    g.setColour (shellDark);
    g.fillRect (182.0f, 214.0f, 60.0f, 40.0f);
    g.setColour (trim);
    g.fillRect (182.0f, 232.0f, 60.0f, 6.0f);

    // Head with ears.
    g.setColour (shellDark);
    g.fillRoundedRectangle (64.0f, 84.0f, 28.0f, 68.0f, 10.0f);
    g.fillRoundedRectangle (332.0f, 84.0f, 28.0f, 68.0f, 10.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeeeeee), 0.0f, 30.0f, shellDark, 0.0f, 220.0f, false));
    g.fillRoundedRectangle (84.0f, 30.0f, 256.0f, 190.0f, 56.0f);
    g.setColour (juce::Colour (0xff2d2d2d));
    g.drawRoundedRectangle (84.0f, 30.0f, 256.0f, 190.0f, 56.0f, 3.0f);

    // Visor and the two dark eyes in it.
    g.setColour (visor);
    g.fillRoundedRectangle (128.0f, 66.0f, 168.0f, 80.0f, 30.0f);
    g.setColour (juce::Colour (0xff1f3a44));
    g.fillEllipse (164.0f, 84.0f, 36.0f, 44.0f);
    g.fillEllipse (228.0f, 84.0f, 36.0f, 44.0f);

    // Mouth grille.
    g.setColour (juce::Colour (0xff5a5d66));
    for (int i = 0; i < 5; ++i)
        g.fillRoundedRectangle (172.0f + (float) i * 17.0f, 170.0f, 10.0f, 22.0f, 4.0f);
    return image;
}

// The lit eyes, laid over the mascot's dark ones (120 x 56).
juce::Image eyeGlow()
{
    juce::Image art (juce::Image::ARGB, 120, 56, true);
    {
        juce::Graphics g (art);
        for (float x : { 10.0f, 74.0f })
        {
            g.setGradientFill (juce::ColourGradient (juce::Colours::white, x + 18.0f, 26.0f, juce::Colour (0xff33ffff),
                                                     x + 18.0f, 50.0f, true));
            g.fillEllipse (x, 6.0f, 36.0f, 44.0f);
        }
    }
    return glowing (art, juce::Colour (0xaa33ffff), 8.0f);
}

juce::Image botWordMark (const juce::Font& bold)
{
    constexpr int w = 416, h = 104;
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    auto path = textPath ("QUORVEL-BOT", bold.withHeight (64.0f), 0.05f);
    const auto b = path.getBounds();
    const auto scale = juce::jmin (1.0f, (float) (w - 16) / b.getWidth());
    path.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                             .scaled (scale)
                             .translated ((w - b.getWidth() * scale) / 2.0f, (h - b.getHeight() * scale) / 2.0f));
    g.setColour (juce::Colour (0x80000000));
    g.fillPath (path, juce::AffineTransform::translation (0.0f, 3.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffffff), 0.0f, 10.0f, juce::Colour (0xffbfbfbf), 0.0f,
                                             94.0f, false));
    g.fillPath (path);
    return image;
}
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc != 4)
    {
        std::cerr << "usage: draw_updater_art <resources/updater folder> <regular .ttf> <bold .ttf>\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto root = cwd.getChildFile (argv[1]);
    const auto regular = loadFont (cwd.getChildFile (argv[2]));
    const auto bold = loadFont (cwd.getChildFile (argv[3]));

    bool ok = true;
    ok &= writePng (root.getChildFile ("bg-quorvelbot-panel.png"), panelBackground());
    ok &= writePng (root.getChildFile ("logo-quorvel-audio-366-glow.png"), makerLogo (regular, bold));
    ok &= writePng (root.getChildFile ("quorvel-bot-26-w-shadow.png"), mascot());
    ok &= writePng (root.getChildFile ("quorvel-bot-26-eye-glow-even.png"), eyeGlow());
    ok &= writePng (root.getChildFile ("logo-quorvel-bot-text.png"), botWordMark (bold));

    ok &= writeText (root.getChildFile ("svg/balloon-need-help.svg"), balloon (bold));
    ok &= writeText (root.getChildFile ("svg/bb-read-this-manual.svg"), linkText ("Read this manual.", regular));
    ok &= writeText (root.getChildFile ("svg/bb-watch-this-video.svg"), linkText ("Watch this video.", regular));
    ok &= writeText (root.getChildFile ("svg/bb-try-our-forum.svg"), linkText ("Try our forum.", regular));
    ok &= writeText (root.getChildFile ("svg/bb-contact-support.svg"), linkText ("Contact support.", regular));

    if (! ok)
        std::cerr << "draw_updater_art: could not write every file\n";
    return ok ? 0 : 1;
}
