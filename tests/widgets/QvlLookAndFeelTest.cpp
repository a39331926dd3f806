// The look-and-feel on small test skins: what each section's attributes
// become, and what the drawing operations draw with them.
#include <gtest/gtest.h>

#include "widgets/TMMenuBarModel.h"
#include "platform/EmbeddedArchives.h"
#include "widgets/QvlLookAndFeel.h"
#include "skin/SkinManager.h"
#include "skin/SkinTestSupport.h"
#include "support/TestSupport.h"

namespace
{
constexpr const char* fontName = "Fonts/Roboto-Regular.ttf";

// A skin document with the given sections, a few 4 x 4 images and one
// typeface (the editor's own Roboto).
class LookAndFeelSkin
{
public:
    explicit LookAndFeelSkin (const juce::String& sections)
    {
        juce::MemoryBlock font;
        if (auto app = EmbeddedArchives::openAppArchive())
            EmbeddedArchives::readEntry (*app, fontName, font);

        archive = std::make_unique<skintest::MemoryArchive> (std::vector<skintest::Entry> {
            { "red.png", skintest::pngBytes (juce::Colours::red) },
            { "green.png", skintest::pngBytes (juce::Colours::green, 6, 5) },
            { "blue.png", skintest::pngBytes (juce::Colours::blue) },
            { "missing_image_release.png", skintest::pngBytes (juce::Colours::magenta, 3, 3) },
            { fontName, font } });

        const auto text = skintest::skinText ("skinEngineVersion=\"2.0\" skin=\"resources.zip\"", sections);
        EXPECT_TRUE (skin.loadFromXmlText (text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), 2.0).wasOk());
        EXPECT_TRUE (skin.loadSkinResources (*archive->zip).wasOk());
    }

    std::unique_ptr<skintest::MemoryArchive> archive;
    SkinManager skin;
};

uint32_t argb (juce::Colour c) { return c.getARGB(); }

juce::Image render (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, uint32_t colour)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getARGB() == colour ? 1 : 0;
    return n;
}
}

TEST (QvlLookAndFeel, StartsWithItsDefaults)
{
    QvlLookAndFeel laf;
    EXPECT_EQ (laf.getTitleHeight(), 26);
    EXPECT_EQ (laf.getMainMenuBar().textColour, 0xff909090u);
    EXPECT_EQ (laf.getManagerMenuBar().textColour, 0xff000000u);
    EXPECT_EQ (laf.getMainMenuBar().selectedTextColour, 0xffffcc00u);
    EXPECT_EQ (laf.getManagerMenuBar().selectedTextColour, 0xffffcc00u);
    EXPECT_EQ (laf.getPauseButton(), nullptr);
    EXPECT_FALSE (laf.isConnected());
    EXPECT_FALSE (laf.isBusy());
    EXPECT_FALSE (laf.getGenericDialogProperties().loaded);
}

TEST (QvlLookAndFeel, PopupMenuAttributesReachTheirColourIds)
{
    LookAndFeelSkin s ("<PopupMenuSkin menuBackgroundColor=\"FF101010\" menuBorderColor=\"0xFF202020\" "
                       "fontHeaderColor=\"FF303030\" fontColor=\"FF404040\" itemHighlightedColor=\"FF505050\" "
                       "fontHighlightedColor=\"FF606060\" font=\"" + juce::String (fontName) + "\" fontSize=\"17\"/>");
    QvlLookAndFeel laf;
    laf.applySkin (&s.skin);

    EXPECT_EQ (argb (laf.findColour (juce::PopupMenu::backgroundColourId)), 0xff101010u);
    EXPECT_EQ (laf.getPopupBorderColour(), 0xff202020u);
    EXPECT_EQ (argb (laf.findColour (juce::PopupMenu::textColourId)), 0xff404040u);
    EXPECT_EQ (argb (laf.findColour (juce::PopupMenu::highlightedBackgroundColourId)), 0xff505050u);
    EXPECT_EQ (argb (laf.findColour (juce::PopupMenu::highlightedTextColourId)), 0xff606060u);
    // "headerTextColour" replaces "fontHeaderColor", also when absent.
    EXPECT_EQ (argb (laf.findColour (juce::PopupMenu::headerTextColourId)), 0u);
    EXPECT_EQ (laf.getPopupMenuFont().getTypefaceName(), s.skin.getTypeface (fontName)->getName());
    EXPECT_FLOAT_EQ (laf.getPopupMenuFont().getHeight(), 17.0f);
}

TEST (QvlLookAndFeel, WithoutAPopupSectionTheFrameworksValuesStay)
{
    LookAndFeelSkin s ("<MenuBarSkin/>");
    QvlLookAndFeel laf;
    juce::LookAndFeel_V3 framework;
    laf.applySkin (&s.skin);

    EXPECT_EQ (laf.findColour (juce::PopupMenu::backgroundColourId), framework.findColour (juce::PopupMenu::backgroundColourId));
    EXPECT_EQ (laf.findColour (juce::PopupMenu::textColourId), framework.findColour (juce::PopupMenu::textColourId));
    EXPECT_EQ (laf.getPopupMenuFont().getTypefaceName(), juce::Font().getTypefaceName());
}

TEST (QvlLookAndFeel, MenuBarSectionsFillTheirOwnRecords)
{
    LookAndFeelSkin s ("<MenuBarSkin topLevelTextColorSelected=\"FF111111\" itemHighlightedColor=\"FF222222\" "
                       "font=\"" + juce::String (fontName) + "\" fontSize=\"15\" positionX=\"3\" positionY=\"4\" width=\"300\" height=\"24\"/>"
                       "<TM-MenuBarSkin topLevelTextColor=\"FF333333\" fontSize=\"12\"/>");
    QvlLookAndFeel laf;
    laf.applySkin (&s.skin);

    const auto& main = laf.getMainMenuBar();
    EXPECT_EQ (main.textColour, 0u);   // absent in a present section: 0, not the default
    EXPECT_EQ (main.selectedTextColour, 0xff111111u);
    EXPECT_EQ (main.highlightColour, 0xff222222u);
    EXPECT_FLOAT_EQ (main.font.getHeight(), 15.0f);
    EXPECT_EQ (juce::Rectangle<int> (main.positionX, main.positionY, main.width, main.height), juce::Rectangle<int> (3, 4, 300, 24));

    const auto& manager = laf.getManagerMenuBar();
    EXPECT_EQ (manager.textColour, 0xff333333u);
    EXPECT_FLOAT_EQ (manager.font.getHeight(), 12.0f);

    // A bar on the manager's model takes the manager's font; others the main one.
    TMMenuBarModel managerModel;
    juce::MenuBarComponent managerBar (&managerModel), plainBar;
    EXPECT_FLOAT_EQ (laf.getMenuBarFont (managerBar, 0, "Browser").getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (laf.getMenuBarFont (plainBar, 0, "File").getHeight(), 15.0f);
    managerBar.setModel (nullptr);
}

TEST (QvlLookAndFeel, ADisabledMenuBarDrawsHalfAlphaTextAndNoHighlight)
{
    LookAndFeelSkin s ("<MenuBarSkin topLevelTextColor=\"FFFFFFFF\" topLevelTextColorSelected=\"FF00FF00\" "
                       "itemHighlightedColor=\"FF0000FF\" font=\"" + juce::String (fontName) + "\" fontSize=\"20\"/>");
    QvlLookAndFeel laf;
    laf.applySkin (&s.skin);
    juce::MenuBarComponent bar;

    const auto highlighted = render (60, 24, [&] (juce::Graphics& g) { laf.drawMenuBarItem (g, 60, 24, 0, "File", true, false, true, bar); });
    EXPECT_EQ (highlighted.getPixelAt (1, 1).getARGB(), 0xff0000ffu);
    EXPECT_GT (countPixels (highlighted, { 0, 0, 60, 24 }, 0xff00ff00u), 0);

    bar.setEnabled (false);
    const auto disabled = render (60, 24, [&] (juce::Graphics& g) { laf.drawMenuBarItem (g, 60, 24, 0, "File", true, true, true, bar); });
    EXPECT_EQ (disabled.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (countPixels (disabled, { 0, 0, 60, 24 }, 0xff0000ffu), 0);
    uint8_t strongest = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x)
            strongest = juce::jmax (strongest, disabled.getPixelAt (x, y).getAlpha());
    EXPECT_EQ (strongest, 128);
}

TEST (QvlLookAndFeel, TitleBarWidgetsAndWindowButtonSets)
{
    LookAndFeelSkin s ("<TitlebarSkin gradientTop=\"FF010203\" gradientBtm=\"FF040506\">"
                       "<Widget name=\"connectedIcon\" iconConnected=\"green.png\" iconDisconnected=\"red.png\" positionX=\"7\" positionY=\"5\" "
                       "font=\"" + juce::String (fontName) + "\" fontColor=\"FFABCDEF\" fontSize=\"13\"/>"
                       "<Widget name=\"pauseButton\" positionX=\"120\" positionY=\"2\" upImage=\"red.png\" toolTip=\"Pause\"/>"
                       "<Widget name=\"settingsButton\" positionX=\"150\" positionY=\"2\" upImage=\"blue.png\"/>"
                       "<Widget name=\"netbookButton\" positionX=\"-140\" positionY=\"2\" upImage=\"blue.png\"/>"
                       "<Widget name=\"closeButton\" positionX=\"-30\" positionY=\"3\" toolTip=\"Close\" overImage=\"red.png\"/>"
                       "<Widget name=\"maximizeButton\" positionX=\"-60\" upImage=\"blue.png\" upImageOn=\"green.png\"/>"
                       "<Widget name=\"minimizeButton\" positionX=\"-90\" upImage=\"red.png\" upImageOn=\"green.png\"/>"
                       "<Widget name=\"somethingElse\" upImage=\"red.png\"/>"
                       "</TitlebarSkin>");
    QvlLookAndFeel laf;
    laf.applySkin (&s.skin);

    EXPECT_EQ (laf.getTitleHeight(), 0);  // "height" absent in a present section
    EXPECT_EQ (laf.getTitleGradientTop(), 0xff010203u);
    EXPECT_EQ (laf.getTitleGradientBottom(), 0xff040506u);
    EXPECT_EQ (laf.getConnectedImage().getWidth(), 6);
    EXPECT_EQ (laf.getDisconnectedImage().getWidth(), 4);
    EXPECT_EQ (laf.getIconPosition(), juce::Point<int> (7, 5));
    EXPECT_EQ (laf.getStatusColour(), 0xffabcdefu);
    EXPECT_FLOAT_EQ (laf.getStatusSize(), 13.0f);

    auto* pause = laf.getPauseButton();
    ASSERT_NE (pause, nullptr);
    EXPECT_EQ (pause->getBounds(), juce::Rectangle<int> (120, 2, 4, 4));
    EXPECT_FALSE (pause->getClickingTogglesState());
    EXPECT_FALSE (pause->getWantsKeyboardFocus());
    EXPECT_EQ (pause->getTooltip(), "Pause");
    EXPECT_EQ (argb (pause->findColour (juce::DrawableButton::backgroundOnColourId)), 0u);
    ASSERT_NE (laf.getSettingsButton(), nullptr);
    ASSERT_NE (laf.getNetbookButton(), nullptr);
    EXPECT_EQ (laf.getNetbookX(), -140);
    EXPECT_FALSE (laf.getNetbookButton()->getWantsKeyboardFocus());

    // A set without "upImage" shows the placeholder as its normal picture.
    const auto& close = laf.getCloseSet();
    EXPECT_EQ (close.toolTip, "Close");
    EXPECT_EQ (close.positionX, -30);
    EXPECT_EQ (close.upImage->getImage().getWidth(), 3);
    EXPECT_EQ (close.overImage->getImage().getWidth(), 4);
    // Only the maximise set has pictures of its own for the on state.
    EXPECT_EQ (laf.getMaximizeSet().upImageOn->getImage().getWidth(), 6);
    EXPECT_FALSE (laf.getMinimizeSet().upImageOn->getImage().isValid());

    std::unique_ptr<juce::Button> closeButton (laf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    EXPECT_EQ (closeButton->getName(), "Close");
    juce::DocumentWindow window ("Any", juce::Colours::black, 0, false);
    std::unique_ptr<juce::Button> minimise (laf.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    laf.positionDocumentWindowButtons (window, 0, 0, 500, 30, minimise.get(), nullptr, closeButton.get(), false);
    EXPECT_EQ (closeButton->getBounds(), juce::Rectangle<int> (470, 3, 3, 3));
    EXPECT_EQ (minimise->getBounds(), juce::Rectangle<int> (410, 0, 4, 4));
}

TEST (QvlLookAndFeel, AnAbsentTitleBarSectionKeepsTheDefaultHeight)
{
    LookAndFeelSkin s ("<TooltipSkin/>");
    QvlLookAndFeel laf;
    laf.applySkin (&s.skin);
    EXPECT_EQ (laf.getTitleHeight(), 26);
    EXPECT_EQ (laf.getPauseButton(), nullptr);
}

TEST (QvlLookAndFeel, AlertTooltipScrollbarAndTableHeaderSections)
{
    LookAndFeelSkin s ("<AlertWindowSkin backgroundColor=\"FF111111\" fontColor=\"FF222222\" borderColor=\"FF333333\" "
                       "font=\"" + juce::String (fontName) + "\" fontSize=\"18\" msgFontSize=\"14\"/>"
                       "<TooltipSkin backgroundColor=\"FF444444\" outlineColor=\"FF555555\" textColor=\"FF666666\" font=\"NoSuchFace.ttf\"/>"
                       "<ScrollbarSkin backgroundColor=\"FF777777\" thumbColor=\"FF888888\"/>"
                       "<TableHeaderSkin gradientTop=\"FF999999\" gradientBtm=\"FFAAAAAA\" fontColor=\"FFBBBBBB\" fontSize=\"11\" "
                       "columnDividerColor=\"FFCCCCCC\" columnDividerWidth=\"2\"/>");
    QvlLookAndFeel laf;
    const auto fontBefore = laf.getTooltipFont();
    laf.applySkin (&s.skin);

    EXPECT_EQ (argb (laf.findColour (juce::AlertWindow::backgroundColourId)), 0xff111111u);
    EXPECT_EQ (argb (laf.findColour (juce::AlertWindow::textColourId)), 0xff222222u);
    EXPECT_EQ (argb (laf.findColour (juce::AlertWindow::outlineColourId)), 0xff333333u);
    EXPECT_FLOAT_EQ (laf.getAlertWindowFont().getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (laf.getAlertWindowMessageFont().getHeight(), 14.0f);

    EXPECT_EQ (argb (laf.findColour (juce::TooltipWindow::backgroundColourId)), 0xff444444u);
    EXPECT_EQ (argb (laf.findColour (juce::TooltipWindow::outlineColourId)), 0xff555555u);
    EXPECT_EQ (argb (laf.findColour (juce::TooltipWindow::textColourId)), 0xff666666u);
    // A typeface the skin lacks leaves the font as it was.
    EXPECT_EQ (laf.getTooltipFont(), fontBefore);

    EXPECT_EQ (argb (laf.findColour (juce::ScrollBar::backgroundColourId)), 0xff777777u);
    EXPECT_EQ (argb (laf.findColour (juce::ScrollBar::thumbColourId)), 0xff888888u);
    EXPECT_EQ (argb (laf.findColour (juce::ScrollBar::trackColourId)), 0u);

    EXPECT_EQ (laf.getHeaderGradientTop(), 0xff999999u);
    EXPECT_EQ (laf.getHeaderGradientBottom(), 0xffaaaaaau);
    EXPECT_EQ (laf.getHeaderTextColour(), 0xffbbbbbbu);
    EXPECT_FLOAT_EQ (laf.getHeaderFontSize(), 11.0f);
    EXPECT_EQ (laf.getDividerColour(), 0xffccccccu);
    EXPECT_EQ (laf.getDividerWidth(), 2);
}

TEST (QvlLookAndFeel, GenericDialogSettingsAreRead)
{
    LookAndFeelSkin s ("<GenericDialog imageLogo=\"green.png\" iconStop=\"red.png\" backgroundColor=\"FF121212\" yOffsetImage=\"9\" "
                       "textFontColor=\"FFEEEEEE\" textFontSize=\"16\">"
                       "<Widget name=\"okButton\" imageUp=\"green.png\" labelTextRect=\"1,2,30,14\" labelTextJustify=\"36\" labelFontColor=\"FF010101\"/>"
                       "</GenericDialog>");
    QvlLookAndFeel laf;
    laf.applySkin (&s.skin);
    const auto& d = laf.getGenericDialogProperties();
    EXPECT_TRUE (d.loaded);
    EXPECT_EQ (d.logoBounds, juce::Rectangle<int> (0, 0, 6, 5));
    EXPECT_EQ (d.stop.getWidth(), 4);
    EXPECT_FALSE (d.warning.isValid());
    EXPECT_EQ (d.backgroundColour, 0xff121212u);
    EXPECT_EQ (d.imageOffset, 9);
    EXPECT_EQ (d.button.bounds, juce::Rectangle<int> (0, 0, 6, 5));
    EXPECT_EQ (d.button.labelRect, juce::Rectangle<int> (1, 2, 30, 14));
    EXPECT_EQ (d.button.labelJustification, 36);
    EXPECT_EQ (d.button.labelColour, 0xff010101u);
}

TEST (QvlLookAndFeel, PopupItemsShowTheKeyAfterTheShortcutMarker)
{
    struct Case { const char* text; const char* shown; };
    const Case cases[] = {
        { "Undo shortcut: 'Ctrl+Z'", "Ctrl+Z" },
        { "shortcut: 'F5'", "F5" },
        { "Plain item", "Plain item" },
        { "Nothing between shortcut: '", "" },
        { "Only the end shortcut: 'x", "" },
        { "Two shortcut: 'A' shortcut: 'B'", "A' shortcut: 'B" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (QvlLookAndFeel::getPopupItemDisplayText (c.text), juce::String (c.shown)) << c.text;

    // The key column of a command item with a one-character key shows the
    // key alone as well.
    QvlLookAndFeel laf;
    const auto item = [&] (const juce::String& shortcut) {
        return render (240, 24, [&] (juce::Graphics& g) {
            laf.drawPopupMenuItem (g, { 0, 0, 240, 24 }, false, true, false, false, false, "Quick Build", shortcut,
                                   nullptr, nullptr);
        });
    };
    const auto marked = item ("shortcut: 'Q'");
    const auto plain = item ("Q");
    EXPECT_EQ (countPixels (marked, { 0, 0, 240, 24 }, 0), countPixels (plain, { 0, 0, 240, 24 }, 0));
    for (int x = 0; x < 240; ++x)
        for (int y = 0; y < 24; ++y)
            ASSERT_EQ (marked.getPixelAt (x, y).getARGB(), plain.getPixelAt (x, y).getARGB()) << x << "," << y;
    EXPECT_NE (countPixels (marked, { 120, 0, 120, 24 }, 0), 120 * 24);
}

TEST (QvlLookAndFeel, TooltipBoundsAreTheFrameworksUntilPaddingIsSet)
{
    QvlLookAndFeel laf;
    juce::LookAndFeel_V3 framework;
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    for (auto position : { juce::Point<int> (100, 100), juce::Point<int> (900, 700), juce::Point<int> (990, 10) })
        EXPECT_EQ (laf.getTooltipBounds ("Pause Communications", position, parent),
                   framework.getTooltipBounds ("Pause Communications", position, parent));

    const auto plain = laf.getTooltipBounds ("Tip", { 100, 100 }, parent);
    laf.setTooltipPadding (5, 3, 4);
    const auto padded = laf.getTooltipBounds ("Tip", { 100, 100 }, parent);
    // Grown by the padding; the pointer is above its centre, so it moves down
    // by offset + padding Y.
    EXPECT_EQ (padded, juce::Rectangle<int> (plain.getX() - 5, plain.getY() - 3 + 7, plain.getWidth() + 10, plain.getHeight() + 6));
}

TEST (QvlLookAndFeel, AnotherWindowsTitleIsDrawnCentredInNearWhite)
{
    LookAndFeelSkin s ("<TitlebarSkin gradientTop=\"FF202020\" gradientBtm=\"FF202020\" height=\"30\">"
                       "<Widget name=\"connectedIcon\" iconConnected=\"green.png\" iconDisconnected=\"red.png\" positionX=\"4\" positionY=\"4\" "
                       "font=\"" + juce::String (fontName) + "\" fontColor=\"FF00FF00\" fontSize=\"14\"/></TitlebarSkin>");
    QvlLookAndFeel laf;
    laf.applySkin (&s.skin);

    juce::DocumentWindow dialog ("Preferences", juce::Colours::black, 0, false);
    const auto other = render (300, 30, [&] (juce::Graphics& g) { laf.drawDocumentWindowTitleBar (dialog, g, 300, 30, 0, 300, nullptr, false); });
    EXPECT_GT (countPixels (other, { 100, 0, 100, 30 }, 0xfff5f5f5u), 10);
    EXPECT_EQ (countPixels (other, { 0, 0, 60, 30 }, 0xfff5f5f5u), 0);   // centred: nothing at the left

    // The main window shows its icon and the status, never its name.
    juce::DocumentWindow main (QvlLookAndFeel::mainWindowName, juce::Colours::black, 0, false);
    const auto icon = laf.getDisconnectedImage();
    const auto shown = render (300, 30, [&] (juce::Graphics& g) { laf.drawDocumentWindowTitleBar (main, g, 300, 30, 0, 300, &icon, false); });
    EXPECT_EQ (countPixels (shown, { 0, 0, 300, 30 }, 0xfff5f5f5u), 0);
    // The icon (red) at its place; the status text (green) after it. The
    // window is not active, so both are drawn at 0.6 opacity.
    const auto iconPixel = shown.getPixelAt (5, 5);
    EXPECT_GT (iconPixel.getRed(), 140);
    EXPECT_LT (iconPixel.getGreen(), 40);
    int statusPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 8; x < 120; ++x)
        {
            const auto p = shown.getPixelAt (x, y);
            statusPixels += p.getGreen() > 120 && p.getRed() < 40 ? 1 : 0;
        }
    EXPECT_GT (statusPixels, 10);
}

TEST (QvlLookAndFeel, ANarrowTableColumnHasNoTextButItsDivider)
{
    LookAndFeelSkin s ("<TableHeaderSkin font=\"" + juce::String (fontName) + "\" fontColor=\"FFFFFFFF\" fontSize=\"14\" "
                       "columnDividerColor=\"FFFF0000\" columnDividerWidth=\"1\"/>");
    QvlLookAndFeel laf;
    laf.applySkin (&s.skin);
    juce::TableHeaderComponent header;

    const auto narrow = render (8, 20, [&] (juce::Graphics& g) { laf.drawTableHeaderColumn (g, header, "Name", 1, 8, 20, false, false, 0); });
    EXPECT_EQ (countPixels (narrow, { 7, 0, 1, 20 }, 0xffff0000u), 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ (narrow.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;

    const auto wide = render (80, 20, [&] (juce::Graphics& g) { laf.drawTableHeaderColumn (g, header, "Name", 1, 80, 20, false, false, 0); });
    EXPECT_GT (countPixels (wide, { 4, 0, 70, 20 }, 0xffffffffu), 5);
}
