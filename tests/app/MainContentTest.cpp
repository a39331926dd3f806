// The main window's content: the scale of its panels, the progress bar of
// long operations, the bubble, and what its skin reader puts into the image
// depot (colour menu items, library and picker icons) and into the stored
// colour assignments.
#include "MainWindowFixture.h"

#include "widgets/ColoredMenuItem.h"
#include "app/MainContentComponent.h"
#include "updater/dialog/QuorvelBotDialog.h"
#include "app/PausedCommContent.h"
#include "grid/ControlUnitContent.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "widgets/QvlLookAndFeel.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/QVLResizableComponent.h"
#include "editor/ModifierDialog.h"
#include "footctl/PPSwitchEditor.h"
#include "footctl/PkSwitchEditor.h"
#include "grid/QuickBuildPanel.h"
#include "library/BrowserChooserDlg.h"
#include "library/PresetCabBundleImport.h"
#include "manager/TarqonManageDialog.h"
#include "perform/PerformCtrlsPanel.h"
#include "perform/SceneManagerPanel.h"
#include "perform/SongSetListDlg.h"
#include "perform/TunerContent.h"
#include "app/PreferencesDialog.h"
#include "footctl/PkConfigDlg.h"
#include "footctl/PkCsMidiDlg.h"
#include "footctl/PkLayoutLinksDlg.h"
#include "irnam/capture/IrCaptureDialog.h"
#include "editor/BlockLibrarySaveDlg.h"
#include "library/PresetCabBundleExport.h"
#include "perform/SequencerDialog.h"
#include "widgets/PickerWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace maincontenttest
{
using apptest::MainWindowFixture;

namespace
{
juce::Rectangle<int> scaled (juce::Rectangle<int> r, double scale)
{
    return { juce::roundToInt (r.getX() * scale), juce::roundToInt (r.getY() * scale),
             juce::roundToInt (r.getWidth() * scale), juce::roundToInt (r.getHeight() * scale) };
}

const juce::Rectangle<int> progressBarNominal { 160, 908, 960, 20 };

// Paints what a test gives it.
class IconSheet final : public juce::Component
{
public:
    explicit IconSheet (std::function<void (juce::Graphics&)> painter) : paintWith (std::move (painter)) {}
    void paint (juce::Graphics& g) override { paintWith (g); }

private:
    std::function<void (juce::Graphics&)> paintWith;
};
}

TEST_F (MainWindowFixture, TheWindowShowsTheContentAndItsPanelsScaleWithIt)
{
    makeUnit();
    startApplication();
    auto* content = window().getContent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (window().getContentComponent(), content);

    // The window's border counts in its nominal width, so at its nominal
    // size the panels are drawn slightly smaller than their design size
    // (with a border of 4, 1280 / 1288; this window has a corner resizer and
    // a border of 1).
    const int border = window().getBorderThickness().getLeft();
    ASSERT_GT (border, 0);
    ASSERT_EQ (window().getNominalWidth(), 1280 + 2 * border);
    EXPECT_EQ (content->getWidth(), 1280);
    const double nominalScale = 1280.0 / (1280.0 + 2 * border);
    EXPECT_DOUBLE_EQ (content->getWindowScale(), nominalScale);
    auto* panel = content->getPausedPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_DOUBLE_EQ (panel->scaleFactor, nominalScale);
    EXPECT_EQ (panel->skinBounds, juce::Rectangle<int> (0, 0, 1280, 932));
    EXPECT_EQ (content->getProgressBar()->getBounds(), scaled (progressBarNominal, nominalScale));
    EXPECT_DOUBLE_EQ (app->get().getQvlLookAndFeel().getInterfaceScale(), nominalScale);

    // One and a half times the window's nominal width.
    content->setSize ((1280 + 2 * border) * 3 / 2, 1398);
    EXPECT_DOUBLE_EQ (panel->scaleFactor, 1.5);
    EXPECT_EQ (panel->getTransform(), juce::AffineTransform::scale (1.5f));
    auto* strip = content->getControlStrip();
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 0, 1280, 147));
    EXPECT_EQ (strip->getTransform(), juce::AffineTransform::scale (1.5f));
    EXPECT_EQ (content->getProgressBar()->getBounds(), juce::Rectangle<int> (240, 1362, 1440, 30));
    EXPECT_DOUBLE_EQ (app->get().getQvlLookAndFeel().getInterfaceScale(), 1.5);

    content->setSize (1280, 932);
    EXPECT_DOUBLE_EQ (panel->scaleFactor, nominalScale);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().isConnected(); }, 10000));
    auto shot = testsupport::takeSnapshot (window(), "main-window-content");
    const int top = window().getTitleBarHeight() + border;
    // The routing grid's field between its cells.
    EXPECT_TRUE (shot.hasColourAt (640, top + 466, juce::Colour (0xff1e1f23), 2));
    // The control strip across the top: its menu row and its panel.
    EXPECT_TRUE (shot.hasColourAt (600, top + 12, juce::Colour (0xff1e1f23), 2));
    EXPECT_TRUE (shot.hasColourAt (814, top + 60, juce::Colour (0xff2a2b30), 2));
    // The title bar above it is the skin's.
    EXPECT_TRUE (shot.lacksColourAt (640, 10, juce::Colour (0xff2a2a2a), 2));
}

TEST_F (MainWindowFixture, AContentWithoutABorderScalesByItsOwnWidthAndTheBubbleKeepsItsDefaults)
{
    // The application made but not started: no skin is loaded, so every
    // skin value keeps its default.
    makeApplication();
    MainContentComponent content (nullptr);
    content.setSize (1920, 1398);
    EXPECT_DOUBLE_EQ (content.getWindowScale(), 1.5);
    EXPECT_DOUBLE_EQ (content.getPausedPanel()->scaleFactor, 1.5);

    testsupport::WidgetWindow host (content);
    content.showBubbleMessage ("Communications paused", -1);
    const auto& shown = content.getLastBubble();
    EXPECT_EQ (shown.text, "Communications paused");
    EXPECT_FLOAT_EQ (shown.fontHeight, 12.0f * 1.5f);
    EXPECT_EQ (shown.textColour, juce::Colour (0xff000000));
    EXPECT_EQ (shown.backgroundColour, juce::Colour (0xffffffff));
    EXPECT_EQ (shown.timeMs, 2000);
    EXPECT_TRUE (content.getBubble().isVisible());
    EXPECT_EQ (content.getBubble().findColour (juce::BubbleComponent::backgroundColourId),
               juce::Colour (0xffffffff));
    // It points at the top centre.
    EXPECT_NEAR (content.getBubble().getBounds().getCentreX(), 960, 40);
    EXPECT_LT (content.getBubble().getY(), 100);
}

namespace
{
// Each panel exists, carries the scale and shows it as its transform; hidden
// too when asked.
void expectPanelsAtScale (std::initializer_list<QVLResizableComponent*> panels, double scale, bool hidden)
{
    for (auto* panel : panels)
    {
        ASSERT_NE (panel, nullptr);
        EXPECT_DOUBLE_EQ (panel->scaleFactor, scale);
        auto* component = dynamic_cast<juce::Component*> (panel);
        ASSERT_NE (component, nullptr);
        if (hidden)
        {
            EXPECT_FALSE (component->isVisible());
        }
        EXPECT_EQ (component->getTransform(), juce::AffineTransform::scale ((float) scale));
    }
}
}

TEST_F (MainWindowFixture, PanelsAskedForBeforeTheFirstPaintAreMadeAtTheirPlacesAndAtTheWindowsScale)
{
    makeApplication();
    MainContentComponent content (nullptr);
    const int childrenAtFirst = content.getNumChildComponents();
    content.setSize (1920, 1398);

    // The first getter that hands one out makes them all, at the scale of
    // the moment; the late dialogs wait for their own getters.
    auto* scenes = content.getSceneManagerPanel();
    ASSERT_NE (scenes, nullptr);
    EXPECT_EQ (content.getNumChildComponents(), childrenAtFirst + 7);
    expectPanelsAtScale ({ content.getQuickBuildPanel(), scenes, content.getPkSwitchEditor(), content.getPPSwitchEditor(),
                           content.getPerformCtrlsPanel(), content.getManageDialog(), content.getSongSetListDlg() },
                         1.5, false);
    EXPECT_NE (content.getTarqonChangeWindow(), nullptr);
    EXPECT_NE (content.getLevelingWindow(), nullptr);
    EXPECT_NE (content.getMetersWindow(), nullptr);

    // Each lies among the children where the fixed order puts it, so the
    // panels over it still cover it and it covers those below.
    const auto index = [&content] (juce::Component* c) { return content.getIndexOfChildComponent (c); };
    const juce::Array<juce::Component*> runs[] = {
        { content.getQuickBuildPanel(), scenes, content.getPkSwitchEditor(), content.getPPSwitchEditor(),
          content.getPerformCtrlsPanel() },
        { content.getTuner(), content.getManageDialog(), content.getBrowserChooser() },
        { content.getBundleImport(), content.getSongSetListDlg(), content.getModifierDialog() },
    };
    for (const auto& run : runs)
        for (int i = 1; i < run.size(); ++i)
        {
            ASSERT_GE (index (run[i - 1]), 0);
            EXPECT_EQ (index (run[i - 1]) + 1, index (run[i])) << "child " << i << " of a run";
        }
}

TEST_F (MainWindowFixture, TheFirstPaintMakesThePanelsNobodyAskedFor)
{
    makeApplication();
    MainContentComponent content (nullptr);
    const int childrenAtFirst = content.getNumChildComponents();

    testsupport::WidgetWindow host (content);
    // The deferred panels and the late dialogs.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return content.getNumChildComponents() == childrenAtFirst + 11; }, 10000));
    // Made hidden, as the rest of the content's dialogs and pages.
    EXPECT_FALSE (content.getQuickBuildPanel()->isVisible());
    EXPECT_FALSE (content.getPerformCtrlsPanel()->isVisible());
    EXPECT_FALSE (content.getSceneManagerPanel()->isVisible());
    EXPECT_FALSE (content.getSongSetListDlg()->isVisible());
    EXPECT_FALSE (content.getPicker()->isVisible());
    EXPECT_FALSE (content.getPkCsMidiDlg()->isVisible());
    EXPECT_EQ (content.getNumChildComponents(), childrenAtFirst + 11);
}

TEST_F (MainWindowFixture, AskingWhetherQuickBuildOrThePerformanceViewIsShownMakesNoPanel)
{
    makeApplication();
    MainContentComponent content (nullptr);
    const int childrenAtFirst = content.getNumChildComponents();

    // The block editor's and the commands' questions, asked on every tick
    // and command update, before the first paint made the deferred panels.
    EXPECT_FALSE (content.isQuickBuildShown());
    EXPECT_FALSE (content.isPerformViewShown());
    EXPECT_EQ (content.getNumChildComponents(), childrenAtFirst);

    // Once made and shown, both say so.
    content.getQuickBuildPanel()->setVisible (true);
    content.getPerformCtrlsPanel()->setVisible (true);
    EXPECT_TRUE (content.isQuickBuildShown());
    EXPECT_TRUE (content.isPerformViewShown());
}

TEST_F (MainWindowFixture, TheLateDialogsAreMadeTogetherWhenOneIsFirstAskedFor)
{
    makeApplication();
    MainContentComponent content (nullptr);
    const int childrenAtFirst = content.getNumChildComponents();
    content.setSize (1920, 1398);

    // Any of the four getters makes all four, and only them, at the scale
    // of the moment; the deferred panels wait for their own getters.
    auto* picker = content.getPicker();
    ASSERT_NE (picker, nullptr);
    EXPECT_EQ (content.getNumChildComponents(), childrenAtFirst + 4);
    EXPECT_EQ (content.getPicker(), picker);
    expectPanelsAtScale ({ picker, content.getBlockLibrarySaveDlg(), content.getPkCsMidiDlg(), content.getPkLayoutLinksDlg() },
                         1.5, true);
    EXPECT_EQ (content.getNumChildComponents(), childrenAtFirst + 4);

    // Each lies among the children where the fixed order puts it: the name
    // dialog below the IR capture dialog, the two switch dialogs below the
    // bundle export dialog, and the picker above every other dialog.
    const auto index = [&content] (juce::Component* c) { return content.getIndexOfChildComponent (c); };
    const juce::Array<juce::Component*> runs[] = {
        { content.getSequencerDialog(), content.getBlockLibrarySaveDlg(), content.getIrCaptureDialog() },
        { content.getPkConfigDlg(), content.getPkCsMidiDlg(), content.getPkLayoutLinksDlg(), content.getBundleExport() },
        { content.getModifierDialog(), picker },
    };
    for (const auto& run : runs)
        for (int i = 1; i < run.size(); ++i)
        {
            ASSERT_GE (index (run[i - 1]), 0);
            EXPECT_EQ (index (run[i - 1]) + 1, index (run[i])) << "child " << i << " of a run";
        }
    for (auto* dialog : { static_cast<juce::Component*> (content.getTuner()), static_cast<juce::Component*> (content.getPreferences()),
                          static_cast<juce::Component*> (content.getBundleImport()) })
        EXPECT_LT (index (dialog), index (picker));
}

TEST_F (MainWindowFixture, TheBubbleTakesTheSkinsStyleAndTime)
{
    makeUnit();
    startApplication();
    auto& content = *window().getContent();
    const double scale = content.getWindowScale();

    content.showBubbleMessage ("First", -1);
    EXPECT_EQ (content.getLastBubble().timeMs, 3000);
    EXPECT_FLOAT_EQ (content.getLastBubble().fontHeight, (float) (15.0 * scale));
    EXPECT_EQ (content.getLastBubble().textColour, juce::Colour (0xffe4e4e4));
    EXPECT_EQ (content.getLastBubble().backgroundColour, juce::Colour (0xff34363c));

    content.showBubbleMessage ("Second", 500);
    EXPECT_EQ (content.getLastBubble().timeMs, 500);

    content.showPauseRefusedBubble();
    EXPECT_EQ (content.getLastBubble().text, "Communications can only be paused from the Tarqon-Edit home screen.");
    EXPECT_EQ (content.getLastBubble().timeMs, 3000);
    ASSERT_TRUE (content.getBubble().isVisible());

    auto shot = testsupport::takeSnapshot (content.getBubble(), "main-content-bubble", juce::Colour (0xff2a2a2a));
    EXPECT_GT (shot.countPixels (shot.image.getBounds(), juce::Colour (0xff34363c), 3), 100);
    EXPECT_GT (shot.countPixels (shot.image.getBounds(), juce::Colour (0xffe4e4e4), 40), 20);
}

TEST_F (MainWindowFixture, TheProgressBarShowsWhileASlowedPresetNameRefreshRuns)
{
    auto& unit = makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
    auto* bar = window().getContent()->getProgressBar();
    ASSERT_FALSE (bar->isVisible());

    unit.setReplyDelay (1500);
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    // Past the operation's status delay of 125 ms.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (50);
        return bar->isVisible() && bar->getStatusText().isNotEmpty();
    }, 5000));
    EXPECT_EQ (bar->getBounds(), scaled (progressBarNominal, window().getContent()->getWindowScale()));
    // The general text first, then the operation's own once it reports:
    // "Initializing..." as every job begins, then the name it reads (a slow
    // machine, as under the thread sanitizer, can show the first of them).
    EXPECT_TRUE (bar->getStatusText() == "Please wait... Communicating" || bar->getStatusText() == "Initializing..."
                 || bar->getStatusText().startsWith ("Reading preset name"))
        << bar->getStatusText();
    auto shot = testsupport::takeSnapshot (*bar, "progress-bar-refreshing");
    EXPECT_TRUE (shot.hasColourAt (2, bar->getHeight() / 2, juce::Colour (0xff2c2c2c), 24));

    unit.setReplyDelay (0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! bar->isVisible(); }));
}

TEST_F (MainWindowFixture, TheSkinsColourItemsAndPickerIconsGoToTheImageDepot)
{
    startApplication();
    auto* depot = app->get().getImageDepot();
    ASSERT_NE (depot, nullptr);

    EXPECT_EQ (depot->getColourMenuWidth(), 140);
    EXPECT_EQ (depot->getColourMenuHeight(), 26);
    const auto& items = depot->getColourMenuItems();
    ASSERT_EQ (items.size(), 7);
    juce::StringArray names;
    for (auto* item : items)
        names.add (dynamic_cast<ColoredMenuItem&> (*item).getText());
    EXPECT_EQ (names, juce::StringArray ({ "None", "Red", "Orange", "Yellow", "Green", "Blue", "Violet" }));

    auto& none = dynamic_cast<ColoredMenuItem&> (*items[0]);
    EXPECT_EQ (none.getColour(), juce::Colour (0x00000000));
    auto& red = dynamic_cast<ColoredMenuItem&> (*items[1]);
    EXPECT_EQ (red.getColour(), juce::Colour (0xff611215));
    EXPECT_EQ (red.getTextColour(), juce::Colour (0xffffffff));
    EXPECT_FLOAT_EQ (red.getFontHeight(), 14.0f);

    // The library menu's and the pickers' icons.
    EXPECT_NE (depot->getMenuIcon (ImageDepot::MenuIcon::block), nullptr);
    EXPECT_NE (depot->getMenuIcon (ImageDepot::MenuIcon::channel), nullptr);
    EXPECT_EQ (depot->getCabIconWidth(), 18);
    for (auto kind : { ImageDepot::CabKind::standard, ImageDepot::CabKind::hyvona, ImageDepot::CabKind::plenara })
        EXPECT_NE (depot->getCabIcon (kind), nullptr);
    EXPECT_EQ (depot->getCabBadge (ImageDepot::CabKind::standard).imageName, "");
    EXPECT_EQ (depot->getCabBadge (ImageDepot::CabKind::hyvona).imageName, "H");
    EXPECT_EQ (depot->getCabBadge (ImageDepot::CabKind::hyvona).colour, 0xff4fa3ffu);
    EXPECT_EQ (depot->getCabBadge (ImageDepot::CabKind::plenara).text, "Plenara");
    const auto placeholder = app->get().getSkinManager()->getImage (SkinManager::hashName ("missing_image_release.png"));
    EXPECT_EQ (depot->getNamIconSize(), 16);
    EXPECT_EQ (depot->getNamIconSpacing(), 4);
    for (auto kind : { ImageDepot::NamKind::amp, ImageDepot::NamKind::cab, ImageDepot::NamKind::pedal,
                       ImageDepot::NamKind::other })
    {
        EXPECT_EQ (depot->getNamIcon (kind).getBounds(), juce::Rectangle<int> (0, 0, 16, 16));
        EXPECT_NE (depot->getNamIcon (kind), placeholder);
    }

    // A sheet of the icons at twice their size, as the menus draw them.
    IconSheet sheet ([depot] (juce::Graphics& g) {
        g.fillAll (juce::Colour (0xff2a2b30));
        float x = 4.0f;
        auto drawable = [&] (juce::Drawable* d) {
            d->drawWithin (g, { x, 4.0f, 32.0f, 32.0f }, juce::RectanglePlacement::centred, 1.0f);
            x += 40.0f;
        };
        drawable (depot->getMenuIcon (ImageDepot::MenuIcon::block));
        drawable (depot->getMenuIcon (ImageDepot::MenuIcon::channel));
        for (auto kind : { ImageDepot::CabKind::standard, ImageDepot::CabKind::hyvona, ImageDepot::CabKind::plenara })
            drawable (depot->getCabIcon (kind));
        for (auto kind : { ImageDepot::NamKind::amp, ImageDepot::NamKind::cab, ImageDepot::NamKind::pedal,
                           ImageDepot::NamKind::other })
        {
            g.drawImageWithin (depot->getNamIcon (kind), (int) x, 4, 32, 32, juce::RectanglePlacement::centred);
            x += 40.0f;
        }
    });
    sheet.setSize (364, 40);
    auto shot = testsupport::takeSnapshot (sheet, "picker-and-library-icons");
    // The block icon's accent slot, the Hyvona cones, the amp icon's amber.
    EXPECT_GT (shot.countPixels ({ 4, 4, 32, 32 }, juce::Colour (0xff4fa3ff), 10), 40);
    EXPECT_GT (shot.countPixels ({ 124, 4, 32, 32 }, juce::Colour (0xff4fa3ff), 10), 40);
    EXPECT_GT (shot.countPixels ({ 204, 4, 32, 32 }, juce::Colour (0xfff0a030), 10), 100);
    // The frames in the secondary grey.
    EXPECT_GT (shot.countPixels ({ 84, 4, 32, 32 }, juce::Colour (0xff8c8c8c), 20), 40);
}

TEST_F (MainWindowFixture, AColourItemPaintsItsSwatchAndNameAtItsPlace)
{
    startApplication();
    const auto& items = app->get().getImageDepot()->getColourMenuItems();
    auto& red = dynamic_cast<ColoredMenuItem&> (*items[1]);
    auto& none = dynamic_cast<ColoredMenuItem&> (*items[0]);

    red.setBounds (0, 0, 140, 26);
    auto shot = testsupport::takeSnapshot (red, "colour-item-red");
    EXPECT_TRUE (shot.hasColourAt (3, 3, juce::Colour (0xff611215), 1));
    EXPECT_TRUE (shot.hasColourAt (136, 22, juce::Colour (0xff611215), 1));
    // White text in the middle, none at the ends.
    EXPECT_GT (shot.countPixels ({ 50, 4, 40, 18 }, juce::Colours::white, 30), 5);
    EXPECT_EQ (shot.countPixels ({ 0, 0, 40, 26 }, juce::Colours::white, 30), 0);

    // "None" leaves its swatch transparent: only its text is painted.
    none.setBounds (0, 0, 140, 26);
    auto clear = testsupport::takeSnapshot (none, "colour-item-none");
    EXPECT_EQ (clear.pixelAt (3, 3).getAlpha(), 0);
    EXPECT_GT (clear.countPainted ({ 50, 4, 40, 18 }), 5);

    // The text is placed by the item's bounds in its parent: an item that
    // sits lower shows its text lower too.
    red.setBounds (0, 0, 140, 52);
    auto tall = testsupport::takeSnapshot (red, "colour-item-red-tall");
    red.setBounds (0, 26, 140, 52);
    auto lowered = testsupport::takeSnapshot (red, "colour-item-red-lowered");
    EXPECT_GT (tall.countPixels ({ 40, 14, 60, 24 }, juce::Colours::white, 30), 5);
    EXPECT_EQ (lowered.countPixels ({ 40, 14, 60, 24 }, juce::Colours::white, 30), 0);
    EXPECT_GT (lowered.countPixels ({ 40, 40, 60, 12 }, juce::Colours::white, 30), 5);
}

TEST_F (MainWindowFixture, StoredColoursOfAReplacedColourMoveToTheNewOneAtStartUp)
{
    makeApplication();
    auto& index = settings()->colourAssignments;
    // Presets and cabinets coloured with the skin's earlier red and blue; a
    // name under a colour the skin never had stays where it is.
    index.addName (0, "Clean Machine", (juce::int32) 0xffff0000u);
    index.addName (0, "Lead Boost", (juce::int32) 0xffff0000u);
    index.addName (0, "Ambient Wash", (juce::int32) 0xff123456u);
    index.addName (11, "4x12 Vintage", (juce::int32) 0xff0000ffu);
    saveSettings();
    index.clear();

    startApplication();
    EXPECT_EQ ((juce::uint32) settings()->colourAssignments.findIdByName (0, "Clean Machine"), 0xff611215u);
    EXPECT_EQ ((juce::uint32) settings()->colourAssignments.findIdByName (0, "Lead Boost"), 0xff611215u);
    EXPECT_EQ ((juce::uint32) settings()->colourAssignments.findIdByName (0, "Ambient Wash"), 0xff123456u);
    EXPECT_EQ ((juce::uint32) settings()->colourAssignments.findIdByName (11, "4x12 Vintage"), 0xff1a4376u);

    // Written back with the settings when the program ends.
    const auto file = settings()->getColourAssignmentFile();
    app->get().shutdown();
    app.reset();
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    NameIdIndex stored;
    ASSERT_TRUE (stored.readFrom (bytes));
    EXPECT_EQ ((juce::uint32) stored.findIdByName (0, "Clean Machine"), 0xff611215u);
    EXPECT_EQ ((juce::uint32) stored.findIdByName (11, "4x12 Vintage"), 0xff1a4376u);
}

TEST_F (MainWindowFixture, AFirmwareLaunchOpensTheUpdaterLaterWithTheFile)
{
    startApplication();
    auto& content = *window().getContent();
    content.launchFirmwareUpdater ("/tmp/firmware.syx");
    EXPECT_EQ (content.getFirmwareFilePath(), "/tmp/firmware.syx");
    // Later, from the message loop, never inside the caller.
    EXPECT_FALSE (content.hasUpdaterDialog());

    bool seen = false;
    std::function<void()> poll;
    poll = [&] {
        if (content.getUpdaterWindow() == nullptr)
            return juce::Timer::callAfterDelay (5, poll);
        seen = true;
        // The dialog took the path (a file that does not exist opens nothing).
        EXPECT_TRUE (content.getFirmwareFilePath().isEmpty());
        EXPECT_EQ (content.getUpdaterDialog()->getFilePath(), "");
        content.closeUpdaterDialog();
    };
    juce::Timer::callAfterDelay (5, poll);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return seen && ! content.hasUpdaterDialog(); }));
    EXPECT_FALSE (promptShownContaining ("Quorvel-Bot"));
}
} // namespace maincontenttest
