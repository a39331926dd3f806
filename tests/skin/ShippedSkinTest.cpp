#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "support/TestSupport.h"
#include "SkinTestSupport.h"

namespace
{
// The editor's skin as the application loads it: "__components.xml" with
// engine version 2.0, then every resource of the archive.
class ShippedSkinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (skintest::loadShippedSkin (skin, &archive));
    }

    juce::XmlElement& section (const juce::String& tag)
    {
        auto* element = skin.getRootElement()->getChildByName (tag);
        if (element == nullptr)
            ADD_FAILURE() << "no section " << tag;
        static juce::XmlElement none ("none");
        return element != nullptr ? *element : none;
    }

    bool archiveHas (const juce::String& name) const { return archive->getEntry (name, false) != nullptr; }

    std::unique_ptr<juce::ZipFile> archive;
    SkinManager skin;
};

TEST_F (ShippedSkinTest, RootCarriesTheEngineVersionAndArchiveName)
{
    auto* root = skin.getRootElement();
    EXPECT_EQ (root->getTagName(), "SKIN");
    EXPECT_EQ (root->getStringAttribute ("skinEngineVersion"), "2.0");
    EXPECT_EQ (root->getStringAttribute ("skin"), "resources.zip");
    EXPECT_EQ (root->getStringAttribute ("version"), "3.00");
    EXPECT_TRUE (root->hasAttribute ("name"));
    EXPECT_TRUE (root->hasAttribute ("author"));
}

TEST_F (ShippedSkinTest, HoldsEverySectionInDocumentOrder)
{
    const juce::StringArray expected {
        "TitlebarSkin", "MenuBarSkin", "TM-MenuBarSkin", "PopupMenuSkin", "AlertWindowSkin", "TooltipSkin",
        "ScrollbarSkin", "TableHeaderSkin", "PauseModeBubbleMsgSkin", "ColorFilterMenu", "CabPickerIcons",
        "NamPickerIcons", "BlockLibraryMenu", "ParamValueBubble", "GenericDialog", "Tarqon-Manage-Dialog",
        "BrowserList", "BrowserDialog", "DeviceEnumerator", "CabEasySetupDialog", "SavePresetBundleDlg",
        "ModifierDialog", "LevelingPanel", "MetersPanel", "SequencerDialog", "IrCaptureDialog", "PkDevicesDlg",
        "PkConfigDlg", "PkCsMidiDlg", "PkLayoutLinksDlg", "TunerDialog", "BlockLibraryNameDialog",
        "PauseCommunicationMode", "AutoUpdateSkin", "ControlUnitSkin", "GridUnitSkin", "EffectEditorSkin",
        "QuickBuildPanel", "SceneManagerPanel", "PerformCtrlsPanel", "PerformCtrl", "PkSwitchEditor",
        "PkFootSwitch", "PPSwitchEditor", "PerPresetFootSwitch", "AmpInfoPopup", "GenericControls",
        "PickerWindow", "PickerWindowTarqonChange", "PreferencesDialog", "PreferencesGeneral",
        "PreferencesCabImport", "PreferencesWorkspace", "PreferencesCache", "PreferencesPrompts",
        "TarqonChangeDlg", "TarqonChangeDetailsComponent", "PresetCabBundleExport", "PresetCabBundleExportNAM",
        "PresetCabBundleImport", "SongSetListDlg", "SetListSongsPicker", "PageLayouts"
    };
    ASSERT_EQ (expected.size(), 63);

    juce::StringArray found;
    for (auto* child : skin.getRootElement()->getChildIterator())
        found.add (child->getTagName());

    EXPECT_EQ (found, expected);
}

TEST_F (ShippedSkinTest, EveryBlockPictureTheGridNamesIsInTheArchive)
{
    auto* icons = section ("GridUnitSkin").getChildByName ("BlockIcons");
    ASSERT_NE (icons, nullptr);

    int count = 0;
    for (auto* icon : icons->getChildWithTagNameIterator ("BlockIcon"))
    {
        ++count;
        const auto name = icon->getStringAttribute ("name");

        for (auto attribute : { "bgNormal", "bgBypasssed", "iconMenu" })
        {
            const auto file = icon->getStringAttribute (attribute);
            if (file.isEmpty())
                continue;
            EXPECT_TRUE (archiveHas (file)) << name << " " << attribute << " " << file;
            EXPECT_TRUE (skin.getImage (SkinManager::hashName (file)).isValid()) << file;
        }

        for (auto attribute : { "svgNormal", "svgBypassed" })
        {
            const auto file = icon->getStringAttribute (attribute);
            if (file.isEmpty())
                continue;
            auto* drawable = dynamic_cast<juce::DrawableComposite*> (skin.getDrawable (file, false));
            ASSERT_NE (drawable, nullptr) << name << " " << attribute << " " << file;
            // Overlays cover the whole cell, so that stretching them to a cell
            // keeps their proportions.
            EXPECT_EQ (drawable->getDrawableBounds(), juce::Rectangle<float> (0.0f, 0.0f, 55.0f, 41.0f)) << file;
        }
    }
    EXPECT_EQ (count, 54);
}

TEST_F (ShippedSkinTest, DragCursorsNameImagesOfTheArchive)
{
    auto* cursors = section ("GridUnitSkin").getChildByName ("MouseCursors");
    ASSERT_NE (cursors, nullptr);

    juce::StringArray names;
    for (auto* cursor : cursors->getChildWithTagNameIterator ("Cursor"))
    {
        names.add (cursor->getStringAttribute ("name"));
        const auto image = skin.getImage (SkinManager::hashName (cursor->getStringAttribute ("image")));
        ASSERT_TRUE (archiveHas (cursor->getStringAttribute ("image")));
        EXPECT_EQ (image.getWidth(), 32);
        EXPECT_TRUE (image.getBounds().contains (getSkinInt (*cursor, "hotSpotX"), getSkinInt (*cursor, "hotSpotY")));
    }
    EXPECT_EQ (names, juce::StringArray ({ "Move", "Copy", "Swap", "NotAllowed" }));
}

TEST_F (ShippedSkinTest, UnknownImageNameGivesThePlaceholder)
{
    const auto placeholder = skin.getImage (SkinManager::hashName ("missing_image_release.png"));
    ASSERT_TRUE (placeholder.isValid());
    EXPECT_EQ (skin.getImage (SkinManager::hashName ("no/such/image.png")), placeholder);
    EXPECT_NE (skin.getImage (SkinManager::hashName ("blocks/bg/amp.png")), placeholder);
}

TEST_F (ShippedSkinTest, EveryTypefaceTheSkinNamesLoads)
{
    for (auto name : { "_fdn_regular.stf", "_fdn_demi.stf", "_fdn_bold.stf", "_fdit_italic.stf", "_fdit_bold.stf",
                       "_lug.stf", "_luSym.stf", "_missing_font.stf", "Fonts/Roboto-Regular.ttf",
                       "Fonts/Roboto-Medium.ttf", "Fonts/Geo-Bold-Tuner9.ttf" })
    {
        auto typeface = skin.findTypeface (name);
        ASSERT_NE (typeface, nullptr) << name;

        juce::Path glyph;
        EXPECT_TRUE (typeface->getOutlineForGlyph ('A', glyph) && ! glyph.isEmpty()) << name;
        EXPECT_GT (typeface->getStringWidth ("Tarqon"), 0.0f) << name;
    }

    // Unknown names fall back to the fallback face.
    EXPECT_EQ (skin.getTypeface ("no-such-font.stf"), skin.findTypeface ("_missing_font.stf"));
}

TEST_F (ShippedSkinTest, GlyphLabelsFindTheirArrowsAtTheirCharacterCodes)
{
    // Character 201 is the menu arrow of the text faces; 214 the symbol
    // face's down arrow. Both point down: their lowest point is in the middle.
    auto expectDownArrow = [] (juce::Typeface& typeface, int code, const char* name)
    {
        juce::Path arrow;
        ASSERT_TRUE (typeface.getOutlineForGlyph (code, arrow)) << name << " " << code;
        const auto bounds = arrow.getBounds();
        ASSERT_FALSE (bounds.isEmpty()) << name << " " << code;
        EXPECT_TRUE (arrow.contains (bounds.getCentreX(), bounds.getBottom() - 0.02f)) << name << " " << code;
        EXPECT_FALSE (arrow.contains (bounds.getX() + 0.01f, bounds.getBottom() - 0.02f)) << name << " " << code;
    };

    for (auto name : { "_fdn_regular.stf", "_fdn_demi.stf", "_fdn_bold.stf", "_fdit_italic.stf", "_fdit_bold.stf",
                       "_lug.stf", "_luSym.stf" })
        expectDownArrow (*skin.findTypeface (name), 201, name);

    expectDownArrow (*skin.findTypeface ("_luSym.stf"), 214, "_luSym.stf");
}

//==============================================================================
// A small sheet that draws what the skin gives: block pictures (PNG
// background, SVG overlays) and text in the archive's typefaces.
class SkinSheet : public juce::Component
{
public:
    explicit SkinSheet (SkinManager& s) : skin (s) { setSize (420, 190); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1b1b1b));

        drawBlock (g, { 10, 10, 110, 82 }, "blocks/bg/amp.png", "blocks/svg/amp.svg", false);
        drawBlock (g, { 130, 10, 110, 82 }, "blocks/bg/delay.png", "blocks/svg/delay.svg", false);
        drawBlock (g, { 250, 10, 110, 82 }, "blocks/bg/bypassed.png", "blocks/svg/reverb.svg", true);

        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (skin.getTypeface ("Fonts/Roboto-Regular.ttf")).withHeight (20.0f));
        g.drawText ("Roboto Preset 01", ttfArea, juce::Justification::centredLeft);

        g.setColour (juce::Colour (parseSkinColour ("qvlAqua")));
        g.setFont (juce::Font (skin.getTypeface ("_fdn_demi.stf")).withHeight (20.0f));
        g.drawText (juce::String ("Scene 1 ") + juce::String::charToString (201), stfArea,
                    juce::Justification::centredLeft);

        g.setFont (juce::Font (skin.getTypeface ("_luSym.stf")).withHeight (20.0f));
        g.drawText (juce::String::charToString (214), symbolArea, juce::Justification::centredLeft);
    }

    void drawBlock (juce::Graphics& g, juce::Rectangle<int> area, const char* background, const char* overlay,
                    bool bypassed)
    {
        g.drawImage (skin.getImage (SkinManager::hashName (background)), area.toFloat(),
                     juce::RectanglePlacement::stretchToFit);
        if (auto* drawable = skin.getDrawable (overlay, false))
            drawable->drawWithin (g, area.toFloat(), juce::RectanglePlacement::stretchToFit, bypassed ? 0.5f : 1.0f);
        if (bypassed)
            if (auto* mark = skin.getDrawable ("blocks/svg/bypassed.svg", false))
                mark->drawWithin (g, area.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    const juce::Rectangle<int> ttfArea { 10, 105, 400, 30 };
    const juce::Rectangle<int> stfArea { 10, 145, 200, 30 };
    const juce::Rectangle<int> symbolArea { 220, 145, 40, 30 };

private:
    SkinManager& skin;
};

int countPixelsUnlike (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != background)
                ++count;
    return count;
}

TEST_F (ShippedSkinTest, SvgTtfAndStfDrawTextAndPictures)
{
    SkinSheet sheet (skin);
    const auto file = testsupport::writeSnapshot (sheet, "skin-resources");
    EXPECT_TRUE (file.existsAsFile());

    const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);
    const juce::Colour background (0xff1b1b1b);

    EXPECT_GT (countPixelsUnlike (image, sheet.ttfArea, background), 150);
    EXPECT_GT (countPixelsUnlike (image, sheet.stfArea, background), 150);
    EXPECT_GT (countPixelsUnlike (image, sheet.symbolArea, background), 20);

    // The amp block: its red background with the white label on top.
    EXPECT_GT (image.getPixelAt (15, 80).getRed(), 120);
    const auto labelArea = juce::Rectangle<int> (30, 35, 70, 30);
    int whitePixels = 0;
    for (int y = labelArea.getY(); y < labelArea.getBottom(); ++y)
        for (int x = labelArea.getX(); x < labelArea.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.9f)
                ++whitePixels;
    EXPECT_GT (whitePixels, 100);
}
}
