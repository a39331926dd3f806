#include <gtest/gtest.h>

#include "widgets/ModifierGlyph.h"
#include "base/XmlText.h"
#include "support/Snapshot.h"

namespace
{
ModifierGlyphProperties readFromXml (const juce::String& attributes, ModifierGlyphProperties record = {})
{
    auto xml = parseXmlText ("<Widget name=\"modifier\" " + attributes + "/>");
    EXPECT_NE (xml, nullptr) << attributes;
    readModifierGlyphProperties (xml.get(), record);
    return record;
}

juce::Image paintGlyph (const ModifierGlyphProperties& glyph, bool on)
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    paintControlField (g, glyph, on);
    return image;
}

// The painted width of one row: the sum of its pixels' coverage.
float rowCoverage (const juce::Image& image, int y)
{
    float sum = 0.0f;
    for (int x = 0; x < image.getWidth(); ++x)
        sum += image.getPixelAt (x, y).getFloatAlpha();
    return sum;
}

float centreWidth (const juce::Image& image)
{
    return (rowCoverage (image, 19) + rowCoverage (image, 20)) / 2.0f;
}

int paintedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                ++count;
    return count;
}

ModifierGlyphProperties circle()
{
    ModifierGlyphProperties glyph;
    glyph.bounds = { 10.0f, 10.0f, 20.0f, 20.0f };
    glyph.onColor = juce::Colour (0xfff0a030);
    glyph.offColor = juce::Colour (0xff5a5d66);
    return glyph;
}
}

TEST (ModifierGlyphReader, ReadsEveryFieldAndKeepsBoundsWithoutThem)
{
    const auto r = readFromXml ("bounds=\"1.5,2,6,6\" onColor=\"fff0a030\" onFill=\"1\" onLineThickness=\"2\" "
                                "offColor=\"ff5a5d66\" offFill=\"0\" offLineThickness=\"1.5\"");
    EXPECT_EQ (r.bounds, juce::Rectangle<float> (1.5f, 2.0f, 6.0f, 6.0f));
    EXPECT_EQ (r.onColor.getARGB(), 0xfff0a030u);
    EXPECT_TRUE (r.onFill);
    EXPECT_EQ (r.onLineThickness, 2.0f);
    EXPECT_EQ (r.offColor.getARGB(), 0xff5a5d66u);
    EXPECT_FALSE (r.offFill);
    EXPECT_EQ (r.offLineThickness, 1.5f);

    ModifierGlyphProperties before;
    before.bounds = { 3.0f, 4.0f, 5.0f, 6.0f };
    before.onColor = juce::Colour (0xff123456);
    before.onFill = true;
    const auto kept = readFromXml ("offFill=\"yes\"", before);
    EXPECT_EQ (kept.bounds, juce::Rectangle<float> (3.0f, 4.0f, 5.0f, 6.0f)) << "no bounds: kept";
    EXPECT_EQ (kept.onColor.getARGB(), 0u) << "an absent colour reads as 0";
    EXPECT_FALSE (kept.onFill);
    EXPECT_TRUE (kept.offFill);

    EXPECT_EQ (readFromXml ("bounds=\"\"", before).bounds, before.bounds);

    auto untouched = before;
    readModifierGlyphProperties (nullptr, untouched);
    EXPECT_EQ (untouched.onColor, before.onColor);
    EXPECT_TRUE (untouched.onFill);
}

TEST (ModifierGlyphPainting, AFilledOnLookCoversTheOffRing)
{
    auto glyph = circle();
    glyph.onFill = true;

    glyph.offFill = true;   // no ring: the bare fill
    const auto bare = paintGlyph (glyph, true);
    glyph.offFill = false;
    glyph.offLineThickness = 1.5f;
    const auto ringed = paintGlyph (glyph, true);
    const auto offLook = paintGlyph (glyph, false);

    EXPECT_NEAR (centreWidth (bare), 20.0f, 0.2f);
    EXPECT_NEAR (centreWidth (ringed) - centreWidth (bare), 1.5f, 0.2f);
    EXPECT_TRUE (testsupport::coloursMatch (ringed.getPixelAt (20, 20), glyph.onColor, 2));
    EXPECT_TRUE (testsupport::coloursMatch (ringed.getPixelAt (10, 20), glyph.onColor, 6)) << "the ring is in the on colour";

    // The off look is that ring alone, in the off colour.
    EXPECT_EQ (offLook.getPixelAt (20, 20).getAlpha(), 0);
    EXPECT_TRUE (testsupport::coloursMatch (offLook.getPixelAt (10, 20).withAlpha (1.0f), glyph.offColor, 2));
    EXPECT_GT (offLook.getPixelAt (9, 20).getAlpha(), 0);
    EXPECT_GT (offLook.getPixelAt (30, 20).getAlpha(), 0);
    EXPECT_EQ (offLook.getPixelAt (12, 20).getAlpha(), 0);
    EXPECT_EQ (ringed.getPixelAt (8, 20).getAlpha(), 0) << "nothing beyond the ring";
}

TEST (ModifierGlyphPainting, LooksOfEachCombination)
{
    auto glyph = circle();

    glyph.onFill = false;
    glyph.onLineThickness = 0.0f;
    EXPECT_EQ (paintedPixels (paintGlyph (glyph, true)), 0) << "a ring of thickness 0 draws nothing";

    glyph.onLineThickness = 2.0f;
    const auto ring = paintGlyph (glyph, true);
    EXPECT_EQ (ring.getPixelAt (20, 20).getAlpha(), 0);
    EXPECT_TRUE (testsupport::coloursMatch (ring.getPixelAt (10, 20), glyph.onColor, 2));

    glyph.offFill = true;
    const auto filledOff = paintGlyph (glyph, false);
    EXPECT_TRUE (testsupport::coloursMatch (filledOff.getPixelAt (20, 20), glyph.offColor, 2));
    EXPECT_NEAR (centreWidth (filledOff), 20.0f, 0.2f);

    glyph.offFill = false;
    glyph.offLineThickness = 0.0f;
    EXPECT_EQ (paintedPixels (paintGlyph (glyph, false)), 0);
}
