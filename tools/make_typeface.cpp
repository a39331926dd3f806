// Build-time tool: turns a TrueType/OpenType font into the serialised custom
// typeface format (".stf", a GZIP stream of glyph outlines) that the skin
// loads.
//
// Usage: make_typeface <source font> <output .stf> <typeface name>
//                      [--bold] [--italic] [--arrow=CODE]...
//
// The typeface keeps the Latin-1 characters and a few common punctuation
// marks and symbols of the source. Each --arrow=CODE puts a small
// down-pointing arrow (the glyph of the skin's menu and drop-down arrows) at
// that character code in place of the source's glyph.
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace
{
std::vector<juce::juce_wchar> charactersToCopy()
{
    std::vector<juce::juce_wchar> chars;

    for (juce::juce_wchar c = 0x20; c <= 0x7e; ++c)
        chars.push_back (c);
    for (juce::juce_wchar c = 0xa0; c <= 0xff; ++c)
        chars.push_back (c);

    const juce::juce_wchar extras[] = {
        0x2013, 0x2014, 0x2018, 0x2019, 0x201a, 0x201c, 0x201d, 0x201e, 0x2022, 0x2026,
        0x2030, 0x2039, 0x203a, 0x20ac, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212,
        0x25b2, 0x25b6, 0x25bc, 0x25c0, 0x2713,
    };
    for (auto c : extras)
        chars.push_back (c);

    return chars;
}

// A down-pointing triangle sitting on the x-height band, in the typeface's
// units (height 1.0, baseline at 0, y growing downwards).
juce::Path makeDownArrow()
{
    juce::Path p;
    p.startNewSubPath (0.07f, -0.44f);
    p.lineTo (0.51f, -0.44f);
    p.lineTo (0.29f, -0.15f);
    p.closeSubPath();
    return p;
}

constexpr float downArrowAdvance = 0.58f;

int fail (const juce::String& message)
{
    std::cerr << "make_typeface: " << message << std::endl;
    return 1;
}
}

int main (int argc, char** argv)
{
    if (argc < 4)
        return fail ("usage: make_typeface <source font> <output .stf> <name> [--bold] [--italic] [--arrow=CODE]...");

    const juce::File source (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    const juce::String name (argv[3]);

    bool bold = false, italic = false;
    std::vector<juce::juce_wchar> arrows;

    for (int i = 4; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--bold")
            bold = true;
        else if (arg == "--italic")
            italic = true;
        else if (arg.startsWith ("--arrow=") && arg.fromFirstOccurrenceOf ("=", false, false).containsOnly ("0123456789"))
            arrows.push_back ((juce::juce_wchar) arg.fromFirstOccurrenceOf ("=", false, false).getIntValue());
        else
            return fail ("unknown option " + arg);
    }

    juce::MemoryBlock fontData;
    if (! source.loadFileAsData (fontData) || fontData.getSize() == 0)
        return fail ("cannot read " + source.getFullPathName());

    juce::Typeface::Ptr sourceFace = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());
    juce::Path probe;
    if (sourceFace == nullptr || ! sourceFace->getOutlineForGlyph ('A', probe) || probe.isEmpty())
        return fail ("not a usable font: " + source.getFullPathName());

    juce::CustomTypeface target;
    target.setCharacteristics (name, sourceFace->getAscent(), bold, italic, ' ');

    std::vector<juce::juce_wchar> copied;

    for (auto c : charactersToCopy())
    {
        if (std::find (arrows.begin(), arrows.end(), c) != arrows.end())
            continue;

        juce::Path outline;
        if (! sourceFace->getOutlineForGlyph ((int) c, outline))
            continue;

        target.addGlyph (c, outline, sourceFace->getStringWidth (juce::String::charToString (c)));
        copied.push_back (c);
    }

    for (auto c : arrows)
        target.addGlyph (c, makeDownArrow(), downArrowAdvance);

    // Kerning between the copied glyphs, as the source font spaces them.
    for (auto first : copied)
    {
        const auto firstText = juce::String::charToString (first);
        const auto firstWidth = sourceFace->getStringWidth (firstText);

        for (auto second : copied)
        {
            const auto secondText = juce::String::charToString (second);
            const auto pairWidth = sourceFace->getStringWidth (firstText + secondText);
            const auto kerning = pairWidth - firstWidth - sourceFace->getStringWidth (secondText);

            if (std::abs (kerning) > 1.0e-5f)
                target.addKerningPair (first, second, kerning);
        }
    }

    output.getParentDirectory().createDirectory();
    juce::TemporaryFile temp (output);
    {
        juce::FileOutputStream out (temp.getFile());
        if (out.failedToOpen() || ! target.writeToStream (out))
            return fail ("cannot write " + output.getFullPathName());
        out.flush();
        if (out.getStatus().failed())
            return fail ("cannot write " + output.getFullPathName());
    }

    if (! temp.overwriteTargetFileWithTemporary())
        return fail ("cannot replace " + output.getFullPathName());

    sourceFace = nullptr;
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
