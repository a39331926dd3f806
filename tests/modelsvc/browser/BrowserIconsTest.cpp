#include <gtest/gtest.h>

#include "base/XmlText.h"
#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/GearBadges.h"
#include "modelsvc/browser/TextBlock.h"
#include "support/Snapshot.h"

#include <cmath>
#include <iterator>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace browsericonstest
{
using namespace t3b;

int paintedPixels (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return n;
}

TEST (BrowserIcons, CacheKeysAndDocuments)
{
    EXPECT_EQ (iconCacheKey (Icon::star, juce::Colour (0x80ff0000), true), "icon6f80ff0000");
    EXPECT_EQ (iconCacheKey (Icon::chevronRight, juce::Colour (0xff0099cc), false), "icon0sff0099cc");
    EXPECT_EQ (iconCacheKey (Icon::headphones, juce::Colour (0x000000ff), false), "icon16sff");
    EXPECT_EQ (iconCacheKey (Icon::close, juce::Colour (0x00000000), true), "icon15f0");
    EXPECT_EQ (assetCacheKey ("logo", juce::Colour (0xff0099cc)), "asset:logo:ff0099cc");
    EXPECT_EQ (assetCacheKey ("gear-amp", juce::Colour (0x0000abcd)), "asset:gear-amp:abcd");

    EXPECT_EQ (colourHex (juce::Colour (0x800a0b0c)), "#0A0B0C");
    EXPECT_EQ (colourHex (juce::Colour (0xffffffff)), "#FFFFFF");

    const auto svg = iconSvg (Icon::video, juce::Colour (0x80abcdef), false);
    const auto xml = parseXmlText (svg);
    ASSERT_NE (xml, nullptr) << svg;
    EXPECT_EQ (xml->getTagName(), "svg");
    EXPECT_EQ (xml->getStringAttribute ("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 24 24");
    EXPECT_EQ (xml->getStringAttribute ("fill"), "none");
    EXPECT_EQ (xml->getStringAttribute ("stroke"), "#ABCDEF");
    EXPECT_EQ (xml->getStringAttribute ("stroke-width"), "2");
    EXPECT_EQ (xml->getStringAttribute ("stroke-linecap"), "round");
    EXPECT_EQ (xml->getStringAttribute ("stroke-linejoin"), "round");
    EXPECT_FALSE (svg.contains ("currentColor"));
    // The play triangle is filled with the colour whatever is asked.
    EXPECT_TRUE (svg.contains ("fill=\"#ABCDEF\" stroke=\"none\""));

    const auto small = parseXmlText (iconSvg (Icon::chevronDown, juce::Colours::red, true));
    ASSERT_NE (small, nullptr);
    EXPECT_EQ (small->getStringAttribute ("viewBox"), "0 0 12 12");
    EXPECT_EQ (small->getStringAttribute ("stroke-width"), "1.6");
    EXPECT_EQ (small->getStringAttribute ("fill"), "#FF0000");
    EXPECT_EQ (parseXmlText (iconSvg (Icon::arrowLeft, juce::Colours::red, false))->getStringAttribute ("viewBox"), "0 0 16 16");

    EXPECT_TRUE (iconSvg (Icon::none, juce::Colours::red, false).isEmpty());
    EXPECT_TRUE (assetSvg ("no-such-asset", juce::Colours::red).isEmpty());
    EXPECT_TRUE (assetSvg ("gear-pedal", juce::Colour (0xff123456)).contains ("#123456"));
    EXPECT_FALSE (assetSvg ("gear-pedal", juce::Colour (0xff123456)).contains ("currentColor"));
}

TEST (BrowserIcons, EveryIconAndAssetMakesADrawable)
{
    const std::pair<const char*, const char*> viewBoxes[] = {
        { "logo", "0 0 210 32" },          { "verified", "0 0 32 33" },    { "defaultAvatar", "0 0 454 458" },
        { "guitar", "0 0 23 23" },         { "gear-amp-cab", "0 0 56 56" }, { "gear-amp", "0 0 128 128" },
        { "gear-cabinet", "0 0 20 20" },   { "gear-pedal", "0 0 56 56" },   { "gear-outboard", "0 0 40 40" },
        { "gear-spaces", "0 0 20 20" },    { "gear-experimental", "0 0 20 20" },
    };
    ASSERT_EQ (assetNames().size(), 11);
    for (size_t i = 0; i < std::size (viewBoxes); ++i)
    {
        const auto& [name, viewBox] = viewBoxes[i];
        EXPECT_EQ (assetNames()[(int) i], name);
        const auto xml = parseXmlText (assetSvg (name, juce::Colours::white));
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_EQ (xml->getStringAttribute ("viewBox"), viewBox) << name;
        EXPECT_NE (cachedDrawable (assetCacheKey (name, juce::Colours::white), [&] { return assetSvg (name, juce::Colours::white); }),
                   nullptr) << name;

        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        drawAsset (g, name, { 0.0f, 0.0f, 40.0f, 40.0f }, juce::Colours::white);
        EXPECT_GT (paintedPixels (image), 20) << name;
    }

    for (int id = 0; id < numIcons; ++id)
    {
        juce::Image image (juce::Image::ARGB, 24, 24, true);
        juce::Graphics g (image);
        drawIcon (g, (Icon) id, juce::Colours::white, { 0.0f, 0.0f, 24.0f, 24.0f });
        const auto painted = paintedPixels (image);
        EXPECT_GT (painted, 20) << id;
        // A stroke icon leaves most of its square empty.
        EXPECT_LT (painted, 24 * 24 * 3 / 4) << id;
    }
}

TEST (BrowserIcons, HalfTransparentColourDrawsOpaque)
{
    juce::Image image (juce::Image::ARGB, 48, 48, true);
    {
        juce::Graphics g (image);
        drawIcon (g, Icon::close, juce::Colour (0x80ff0000), { 0.0f, 0.0f, 48.0f, 48.0f });
    }
    // The centre of the cross.
    EXPECT_TRUE (testsupport::coloursMatch (image.getPixelAt (24, 24), juce::Colour (0xffff0000), 2))
        << image.getPixelAt (24, 24).toDisplayString (true);
}

TEST (BrowserIcons, IdsOutsideTheSetDrawNothing)
{
    const auto entries = drawableCacheSize();
    const auto parses = drawableCacheParseCount();
    juce::Image image (juce::Image::ARGB, 24, 24, true);
    {
        juce::Graphics g (image);
        for (const auto id : { 17, 18, 100, -1 })
            drawIcon (g, (Icon) id, juce::Colours::white, { 0.0f, 0.0f, 24.0f, 24.0f });
        drawAsset (g, "unknown", { 0.0f, 0.0f, 24.0f, 24.0f }, juce::Colours::white);
    }
    EXPECT_EQ (paintedPixels (image), 0);
    EXPECT_EQ (drawableCacheSize(), entries);
    // The unknown asset's empty document was tried, and stored nothing.
    EXPECT_EQ (drawableCacheParseCount(), parses + 1);
}

TEST (BrowserIcons, ASecondDrawComesFromTheCache)
{
    juce::Image image (juce::Image::ARGB, 24, 24, true);
    juce::Graphics g (image);
    const juce::Colour colour (0xff13579b);

    drawIcon (g, Icon::gauge, colour, { 0.0f, 0.0f, 24.0f, 24.0f }, true);
    const auto entries = drawableCacheSize();
    const auto parses = drawableCacheParseCount();
    drawIcon (g, Icon::gauge, colour, { 0.0f, 0.0f, 12.0f, 12.0f }, true);
    EXPECT_EQ (drawableCacheSize(), entries);
    EXPECT_EQ (drawableCacheParseCount(), parses);

    // Another colour, or stroked instead of filled, is another entry.
    drawIcon (g, Icon::gauge, colour.withAlpha (0.5f), { 0.0f, 0.0f, 24.0f, 24.0f }, true);
    drawIcon (g, Icon::gauge, colour, { 0.0f, 0.0f, 24.0f, 24.0f }, false);
    EXPECT_EQ (drawableCacheSize(), entries + 2);
    EXPECT_EQ (drawableCacheParseCount(), parses + 2);

    drawAsset (g, "logo", { 0.0f, 0.0f, 24.0f, 24.0f }, colour);
    drawAsset (g, "logo", { 0.0f, 0.0f, 24.0f, 24.0f }, colour);
    EXPECT_EQ (drawableCacheParseCount(), parses + 3);
}

TEST (BrowserIcons, DocumentsThatAreNotXmlAreNotKept)
{
    const auto entries = drawableCacheSize();
    int made = 0;
    const auto broken = [&] { ++made; return juce::String ("<svg"); };
    EXPECT_EQ (cachedDrawable ("test:broken", broken), nullptr);
    EXPECT_EQ (cachedDrawable ("test:broken", broken), nullptr);
    EXPECT_EQ (made, 2);
    EXPECT_EQ (drawableCacheSize(), entries);

    // XML that is no drawing keeps an empty entry and is not made again.
    made = 0;
    const auto notSvg = [&] { ++made; return juce::String ("<note/>"); };
    cachedDrawable ("test:note", notSvg);
    cachedDrawable ("test:note", notSvg);
    EXPECT_EQ (made, 1);
    EXPECT_EQ (drawableCacheSize(), entries + 1);
}

TEST (BrowserTheme, FontIsSizedInPoints)
{
    const auto font = theme::font (16.0f);
    EXPECT_NEAR (font.getHeight(), 16.0f / font.getTypefacePtr()->getHeightToPointsFactor(), 0.01f);
    if (! juce::Font::findAllTypefaceNames().contains ("Arial"))
    {
        EXPECT_EQ (font.getTypefaceName(), "Roboto");
        EXPECT_EQ (theme::font (16.0f, true).getTypefaceStyle(), "Bold");
    }
    EXPECT_GT (textWidth (theme::font (16.0f, true), "Search"), textWidth (font, "Search"));
    EXPECT_EQ (textWidth (font, ""), 0);
    EXPECT_EQ (textWidth (font, "W"), (int) std::ceil (font.getStringWidthFloat ("W")));
}

//==============================================================================
// Everything the toolkit draws, on one page: the icons in two colours, the
// assets, a badge of every gear (and of an unknown one and an architecture)
// and a text block with a hovered link.
class ToolkitGallery final : public juce::Component
{
public:
    static constexpr int iconRowY = 16, secondIconRowY = 52, assetRowY = 96, logoX = 16, logoY = 96;
    static constexpr int badgeRowY = 168, textY = 204;
    static constexpr float badgeHeight = 22.0f;

    ToolkitGallery()
    {
        setSize (900, 270);
        text.setText ("Captured through a clean preamp. Details at https://example.test/rig (with photos) and "
                      "a demo at https://example.test/demo. More words follow to wrap the block onto three lines.",
                      theme::font (14.0f), juce::Colour (theme::textSecondary), 420.0f, 20.0f, 3, true);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (theme::panel));
        for (int id = 0; id < numIcons; ++id)
        {
            const auto x = 16.0f + (float) id * 36.0f;
            drawIcon (g, (Icon) id, juce::Colour (theme::textPrimary), { x, (float) iconRowY, 24.0f, 24.0f });
            drawIcon (g, (Icon) id, juce::Colour (theme::accent), { x, (float) secondIconRowY, 24.0f, 24.0f });
        }

        drawAsset (g, "logo", { (float) logoX, (float) logoY, 210.0f, 32.0f }, juce::Colours::white);
        float x = 244.0f;
        for (const auto& name : assetNames())
        {
            if (name == "logo")
                continue;
            const auto colour = findGearColour (name);
            drawAsset (g, name, { x, (float) assetRowY, 48.0f, 48.0f }, colour);
            x += 62.0f;
        }

        x = 16.0f;
        for (const auto& style : gearStyles())
            x += (float) drawGearBadge (g, x, (float) badgeRowY, style.id, 13.0f, badgeHeight) + 8.0f;
        x += (float) drawGearBadge (g, x, (float) badgeRowY, "mystery-gear", 13.0f, badgeHeight) + 8.0f;
        drawArchitectureBadge (g, x, (float) badgeRowY, "nam", 13.0f, badgeHeight);

        text.paint (g, { 16.0f, (float) textY }, 0);
        drawText (g, "Single line that is far too long for its box", theme::font (14.0f, true),
                  juce::Colour (theme::textPrimary), { 470, textY, 180, 20 }, juce::Justification::centredLeft);
    }

    static juce::Colour findGearColour (const juce::String& asset)
    {
        for (const auto& style : gearStyles())
            if (style.asset == asset)
                return juce::Colour (style.accent);
        return juce::Colour (theme::textPrimary);
    }

    TextBlock text;
};

TEST (BrowserGallery, EveryIconAssetBadgeAndALinkedTextBlock)
{
    ToolkitGallery gallery;
    const auto shot = testsupport::takeSnapshot (gallery, "browser-toolkit-gallery");

    // The word mark's three colours: the "T" bar, the "3" bar, the first "0".
    EXPECT_TRUE (shot.hasColourAt (ToolkitGallery::logoX + 12, ToolkitGallery::logoY + 6, juce::Colour (0xff0000ff)));
    EXPECT_TRUE (shot.hasColourAt (ToolkitGallery::logoX + 116, ToolkitGallery::logoY + 6, juce::Colour (0xffff0000)));
    EXPECT_TRUE (shot.hasColourAt (ToolkitGallery::logoX + 134, ToolkitGallery::logoY + 17, juce::Colour (0xffffff00)));

    // Each badge's fill just inside its left end.
    float x = 16.0f;
    for (const auto& style : gearStyles())
    {
        EXPECT_TRUE (shot.hasColourAt ((int) x + 3, ToolkitGallery::badgeRowY - 7, juce::Colour (style.fill))) << style.id;
        x += (float) badgeWidth (style.label, 13.0f) + 8.0f;
    }
    EXPECT_TRUE (shot.hasColourAt ((int) x + 3, ToolkitGallery::badgeRowY - 7, juce::Colour (badgeGreyFill)));

    // The hovered link in the hover colour, the other link in the accent.
    const auto& boxes = gallery.text.getLinkBoxes();
    ASSERT_GE (boxes.size(), 2u);
    int hoverPixels = 0, accentPixels = 0;
    for (const auto& box : boxes)
    {
        const auto area = juce::Rectangle<float> (box.x, box.y, box.width, box.height)
                              .translated (16.0f, (float) ToolkitGallery::textY)
                              .toNearestInt();
        (box.link == 0 ? hoverPixels : accentPixels) +=
            shot.countPixels (area, juce::Colour (box.link == 0 ? theme::accentHover : theme::accent));
    }
    EXPECT_GT (hoverPixels, 10);
    EXPECT_GT (accentPixels, 10);
    EXPECT_EQ (gallery.text.getLineCount(), 3);

    // A stroke icon in each colour.
    EXPECT_GT (shot.countPixels ({ 16, ToolkitGallery::iconRowY, numIcons * 36, 24 }, juce::Colour (theme::textPrimary)), 100);
    EXPECT_GT (shot.countPixels ({ 16, ToolkitGallery::secondIconRowY, numIcons * 36, 24 }, juce::Colour (theme::accent)), 100);
}
}
