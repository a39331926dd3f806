#include <gtest/gtest.h>

#include "platform/EmbeddedArchives.h"
#include "skin/SkinManager.h"
#include "skin/SkinTestSupport.h"
#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/look/UpdaterLookFixture.h"
#include "updater/look/UpdaterSkin.h"

namespace updaterskintest
{
namespace
{
juce::MemoryBlock customTypefaceBytes()
{
    juce::CustomTypeface typeface;
    typeface.setCharacteristics ("Test Face", 0.8f, false, false, L' ');
    juce::MemoryOutputStream out;
    typeface.writeToStream (out);
    return out.getMemoryBlock();
}

juce::MemoryBlock componentsText()
{
    return skintest::textBytes (skintest::skinText ("skinEngineVersion=\"2.0\" skin=\"u.zip\"", "<FontsSkin/>"));
}
}

TEST (UpdaterSkin, TheUpdaterArchiveLoadsWithItsTypefacesAndDrawables)
{
    SkinManager skin;
    const auto result = loadEmbeddedUpdaterSkin (skin);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    ASSERT_TRUE (skin.isLoaded());

    for (const auto* name : { "Fonts/Roboto-Regular.ttf", "Fonts/Roboto-Medium.ttf", "Fonts/Roboto-Bold.ttf" })
        EXPECT_NE (skin.findTypeface (name), nullptr) << name;
    EXPECT_NE (skin.getDrawable ("svg/chevron-down.svg", false), nullptr);
    EXPECT_NE (skin.getDrawable ("svg/titlebar-close.svg", false), nullptr);
    EXPECT_EQ (skin.getDrawable ("README.txt", false), nullptr) << "other entries are skipped";

    auto* root = skin.getRootElement();
    ASSERT_NE (root, nullptr);
    for (const auto* section : { "FontsSkin", "ControlsSkin", "TitlebarSkin", "PopupMenuSkin" })
        EXPECT_NE (root->getChildByName (section), nullptr) << section;

    // Everything the look-and-feel reads is there.
    QuorvelBotLookAndFeel look (&skin);
    look.readSkinSections();
    EXPECT_NE (look.getRegularTypeface(), nullptr);
    EXPECT_NE (look.getMediumTypeface(), nullptr);
    EXPECT_NE (look.getBoldTypeface(), nullptr);
    EXPECT_EQ (look.getRegularTypeface()->getStyle(), "Regular");
    EXPECT_EQ (look.getMediumTypeface()->getStyle(), "Medium");
    EXPECT_EQ (look.getBoldTypeface()->getStyle(), "Bold");
    EXPECT_NE (look.getChevronNormal(), nullptr);
    EXPECT_NE (look.getCloseButtonImage(), nullptr);
    EXPECT_EQ (look.getTitleBarColour(), juce::Colour (0xff161616));
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId).getAlpha(), 0xfe);

    // The chevron is drawn in the colour the look-and-feel replaces.
    juce::Image art (juce::Image::ARGB, 22, 12, true);
    {
        juce::Graphics g (art);
        skin.getDrawable ("svg/chevron-down.svg", false)->drawWithin (g, art.getBounds().toFloat(),
                                                                      juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    int chevronPixels = 0;
    for (int y = 0; y < art.getHeight(); ++y)
        for (int x = 0; x < art.getWidth(); ++x)
            if (art.getPixelAt (x, y) == juce::Colour (0xff1d1d1d))
                ++chevronPixels;
    EXPECT_GT (chevronPixels, 4);
}

TEST (UpdaterSkin, EntriesLoadByKind)
{
    skintest::MemoryArchive archive ({
        { "__components.xml", componentsText() },
        { "images/panel.png", skintest::pngBytes (juce::Colours::red) },
        { "svg/icon.svg", updaterlooktest::squareSvg ("00ff00") },
        { "fonts/face.stf", customTypefaceBytes() },
        { "notes.txt", skintest::textBytes ("not a resource") },
    });
    SkinManager skin;
    const auto result = loadUpdaterSkin (skin, *archive.zip);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

    const auto image = skin.getImage (SkinManager::hashName ("images/panel.png"));
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::red);
    EXPECT_NE (skin.getDrawable ("svg/icon.svg", false), nullptr);
    EXPECT_NE (skin.findTypeface ("fonts/face.stf"), nullptr);
    EXPECT_EQ (skin.getNumDrawables(), 1);
    EXPECT_EQ (skin.getNumTypefaces(), 1);
    EXPECT_EQ (skin.getNumImages(), 1);
}

TEST (UpdaterSkin, BrokenArchivesAreRefused)
{
    struct Case
    {
        const char* what;
        std::vector<skintest::Entry> entries;
        const char* error;
    };
    const Case cases[] = {
        { "no entries", {}, "Not a valid Skin file" },
        { "no skin document", { { "svg/icon.svg", updaterlooktest::squareSvg ("00ff00") } }, "Not a valid Skin file" },
        { "wrong engine version",
          { { "__components.xml", skintest::textBytes (skintest::skinText ("skinEngineVersion=\"1.0\" skin=\"u.zip\"")) } },
          "Wrong Skin Engine Version" },
    };
    for (const auto& c : cases)
    {
        skintest::MemoryArchive archive (c.entries);
        SkinManager skin;
        const auto result = loadUpdaterSkin (skin, *archive.zip);
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_TRUE (result.getErrorMessage().startsWith (c.error)) << c.what << ": " << result.getErrorMessage();
        EXPECT_FALSE (skin.isLoaded()) << c.what;
    }
}
}
