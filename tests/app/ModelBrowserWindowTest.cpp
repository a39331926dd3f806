// The model browser's window on the running program: opened by the Tools
// menu's "TONE3000" command, placed next to the main window, scaled within
// its limits, hidden and shown again with its state, and installing models
// into the connected simulated unit through the main content's listener and
// the NAM model installer, against the simulated model service.

#include "ConnectedUnitFixture.h"
#include "../irnam/nam/NamTestFiles.h"

#include "app/MainContentTone3000Listener.h"
#include "device/engine/NamDevice.h"
#include "irnam/nam/NamModelRecord.h"
#include "modelsvc/browser/AssetPage.h"
#include "modelsvc/browser/ResultsPage.h"
#include "modelsvc/browser/Tone3000Window.h"
#include "modelsvc/client/ServiceConfig.h"
#include "modelsvc/client/TokenStore.h"
#include "platform/Launcher.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "sim/SimModelService.h"
#include "sim/SimNamStore.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"

namespace apptest::modelbrowserwindowtest
{
class ModelBrowserWindowTest : public ConnectedUnitFixture
{
protected:
    void SetUp() override
    {
        ConnectedUnitFixture::SetUp();
        launcherScope = std::make_unique<ScopedLauncher> (launcher);
        service = std::make_unique<SimModelService>();
        ASSERT_TRUE (service->getServer().isRunning());
        config = testsupport::simulatedServiceConfig (*service, root());
        pinned = std::make_unique<t3k::ScopedServiceConfig> (config);
        ASSERT_TRUE (t3k::TokenStore (config.getTokenStoreFile()).save ({ service->issueToken(), "refresh-token", 0 }));
    }

    void TearDown() override
    {
        standalone.reset();
        ConnectedUnitFixture::TearDown();
        pinned.reset();
        service.reset();
        launcherScope.reset();
    }

    MainContentComponent& content() { return *window().getContent(); }
    Tone3000Window* browserWindow() { return content().getTone3000Window(); }

    // The Tools menu's "TONE3000", as a person chooses it.
    bool openFromMenu()
    {
        target().performFromMenu (2551);
        return testsupport::pumpUntil ([&] { return browserWindow() != nullptr && browserWindow()->isVisible(); }, 10000);
    }

    // A browser window of its own, with the application's skin and
    // settings, at content scale 1.
    Tone3000Window& makeStandalone()
    {
        standalone = std::make_unique<Tone3000Window> ("Tarqon-Edit III", app->get().getSkinManager(), settings());
        return *standalone;
    }

    static juce::Rectangle<int> contentOf (Tone3000Window& w, juce::Rectangle<int> bounds)
    {
        return w.getContentComponentBorder().subtractedFrom (bounds);
    }

    juce::Rectangle<int> userArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    RecordingLauncher launcher;
    std::unique_ptr<ScopedLauncher> launcherScope;
    std::unique_ptr<SimModelService> service;
    t3k::ServiceConfig config;
    std::unique_ptr<t3k::ScopedServiceConfig> pinned;
    std::unique_ptr<Tone3000Window> standalone;
};

//==============================================================================
TEST_F (ModelBrowserWindowTest, ToolsTone3000OpensTheBrowserNextToTheMainWindowAndKeepsItThere)
{
    connectIdle();
    prompts.clearShown();
    ASSERT_TRUE (target().isCommandAvailable (2551));
    ASSERT_TRUE (openFromMenu());
    testsupport::pumpPending();
    EXPECT_FALSE (promptShownContaining ("Coming soon."));

    auto& w = *browserWindow();
    EXPECT_EQ (w.getName(), "TONE3000");
    EXPECT_TRUE (w.view.isVisible());
    EXPECT_TRUE (w.isPlaced());
    EXPECT_EQ (w.view.appName, "Tarqon-Edit III");
    ASSERT_NE (w.getOverlay(), nullptr);
    EXPECT_EQ (w.getOverlay()->getName(), "PickerWindow");
    EXPECT_EQ (w.view.listener, static_cast<Tone3000View::Listener*> (content().getTone3000Listener()));
    ASSERT_NE (w.getTitleBarButton(), nullptr);
    EXPECT_TRUE (w.getTitleBarButton()->isVisible());

    // 60 pixels right of and below the main window, clamped to the display.
    const auto main = window().getScreenBounds();
    const auto user = juce::Desktop::getInstance().getDisplays().getDisplayForRect (main)->userArea;
    auto expected = main.getPosition() + juce::Point<int> (60, 60);
    if (expected.x + w.getWidth() > user.getRight())
        expected.x = main.getX() - 60;
    expected.x = juce::jlimit (user.getX(), user.getX() + juce::jmax (0, user.getWidth() - w.getWidth()), expected.x);
    expected.y = juce::jlimit (user.getY(), user.getY() + juce::jmax (0, user.getHeight() - w.getHeight()), expected.y);
    EXPECT_EQ (w.getPosition(), expected);

    // Signed in from the stored tokens: the first search ran.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return w.view.searchStarted && ! w.view.searchLoading && w.view.searchPageNumber > 1; }, 15000));

    // A second open does not move it, and builds nothing new.
    w.setTopLeftPosition (user.getX() + 40, user.getY() + 50);
    auto* before = &w;
    w.setVisible (false);
    ASSERT_TRUE (openFromMenu());
    EXPECT_EQ (browserWindow(), before);
    EXPECT_EQ (w.getPosition(), juce::Point<int> (user.getX() + 40, user.getY() + 50));

    // The close button stores the state and hides; the page, its scroll and
    // the sign-in are there again on reopening.
    w.view.scrollArea->setViewPosition (0, 500);
    const int scrolled = w.view.scrollArea->getViewPositionY();
    ASSERT_GT (scrolled, 0);
    settings()->tone3000WindowState = {};
    w.closeButtonPressed();
    EXPECT_FALSE (w.isVisible());
    EXPECT_EQ (settings()->tone3000WindowState, w.getWindowStateAsString());
    EXPECT_TRUE (settings()->tone3000WindowState.isNotEmpty());
    ASSERT_TRUE (openFromMenu());
    EXPECT_EQ (w.view.page, Tone3000View::results);
    EXPECT_EQ (w.view.scrollArea->getViewPositionY(), scrolled);
    EXPECT_TRUE (w.view.signedIn);

    // Escape hides without storing.
    settings()->tone3000WindowState = {};
    w.view.grabKeyboardFocus();
    EXPECT_TRUE (w.view.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (w.isVisible());
    EXPECT_TRUE (settings()->tone3000WindowState.isEmpty());

    // The tool windows close with it.
    ASSERT_TRUE (openFromMenu());
    EXPECT_TRUE (content().closeToolWindows());
    EXPECT_FALSE (w.isVisible());
    EXPECT_FALSE (content().closeToolWindows());
}

TEST_F (ModelBrowserWindowTest, AStoredStateKeepsTheFirstOpenWhereItWas)
{
    makeUnit();
    makeApplication();
    settings()->tone3000WindowState = "300 200 980 730";
    settings()->tone3000AuditionGuidance = "never";
    saveSettings();
    startApplication();
    ASSERT_TRUE (openFromMenu());
    EXPECT_EQ (browserWindow()->getPosition(), juce::Point<int> (300, 200));
    EXPECT_EQ (browserWindow()->view.auditionGuidance, Tone3000View::never);
}

TEST_F (ModelBrowserWindowTest, PlaceNextToFlipsNearTheRightEdgeAndStaysInTheUserArea)
{
    startApplication();
    auto& w = makeStandalone();
    w.setSize (700, 520);
    const auto user = userArea();

    struct Case { const char* name; juce::Rectangle<int> main; juce::Point<int> expected; };
    const Case cases[] = {
        { "right and below", { user.getX() + 100, user.getY() + 100, 400, 300 }, { user.getX() + 160, user.getY() + 160 } },
        { "flipped left", { user.getRight() - 720, user.getY() + 100, 300, 300 }, { user.getRight() - 780, user.getY() + 160 } },
        { "flipped and clamped", { user.getRight() - 200, user.getY() + 100, 150, 300 }, { user.getRight() - 700, user.getY() + 160 } },
        { "clamped to the bottom", { user.getX() + 100, user.getBottom() - 200, 300, 150 }, { user.getX() + 160, user.getBottom() - 520 } },
        { "clamped to the left and top", { user.getX() - 150, user.getY() - 100, 300, 200 }, { user.getX(), user.getY() } },
    };
    for (const auto& c : cases)
    {
        juce::Component main;
        main.setBounds (c.main);
        main.addToDesktop (0);
        w.placeNextTo (&main);
        EXPECT_EQ (w.getPosition(), c.expected) << c.name;
        EXPECT_EQ (w.getWidth(), 700) << c.name;
        EXPECT_EQ (w.getHeight(), 520) << c.name;
    }
    const auto before = w.getBounds();
    w.placeNextTo (nullptr);
    EXPECT_EQ (w.getBounds(), before);
}

TEST_F (ModelBrowserWindowTest, TheConstrainerKeepsTheAspectBetweenHalfSizeAndTheLimits)
{
    startApplication();
    auto& w = makeStandalone();
    auto& c = *w.getScaleConstrainer();
    const auto border = w.getContentComponentBorder();
    const auto outer = [&] (int x, int y, int contentW, int contentH) {
        return juce::Rectangle<int> (x, y, contentW + border.getLeftAndRight(), contentH + border.getTopAndBottom());
    };
    const auto previous = outer (200, 150, 1280, 932);
    const juce::Rectangle<int> limits (0, 0, 1920, 1200);
    const juce::Rectangle<int> small (0, 0, 1000, 800);

    enum Edge { top = 1, left = 2, bottom = 4, right = 8 };
    struct Case
    {
        const char* name;
        juce::Rectangle<int> proposed;
        int edges;
        juce::Rectangle<int> limits;
        juce::Rectangle<int> expectedContent;   // position is the window's
    };
    const Case cases[] = {
        // 1280 * 1.125 = 1440 wide: 932 * 1.125 = 1048.5 rounds to 1049.
        { "right edge only", previous.withWidth (previous.getWidth() + 160), right, limits, { 200, 150, 1440, 1049 } },
        // 932 + 93.2 = 1025.2 high: scale 1.1, 1408 wide.
        { "bottom edge only", previous.withHeight (previous.getHeight() + 93), bottom, limits, { 200, 150, 1408, 1025 } },
        // The larger scale wins: 1118 / 932 from the height over 1.0625 from
        // the width; 1280 * 1118 / 932 = 1535.45.
        { "corner", previous.withWidth (previous.getWidth() + 80).withHeight (previous.getHeight() + 186), bottom | right, limits,
          { 200, 150, 1535, 1118 } },
        // Dragged left by 128: scale 1.1, the right edge stays.
        { "left edge", previous.withLeft (previous.getX() - 128), left, limits, { 200 + 1280 - 1408, 150, 1408, 1025 } },
        { "top edge", previous.withTop (previous.getY() - 93), top, limits, { 200, 150 + 932 - 1025, 1408, 1025 } },
        { "below half", previous.withWidth (300), right, limits, { 200, 150, 640, 466 } },
        { "limits smaller than the view", previous.withWidth (previous.getWidth() + 400).withHeight (previous.getHeight() + 400),
          bottom | right, small, { 200, 150, 0, 0 } },
    };
    for (const auto& k : cases)
    {
        auto bounds = k.proposed;
        c.checkBounds (bounds, previous, k.limits, (k.edges & top) != 0, (k.edges & left) != 0, (k.edges & bottom) != 0,
                       (k.edges & right) != 0);
        const auto got = contentOf (w, bounds);
        if (k.limits == small)
        {
            // The largest scale the limits take, at the view's aspect.
            const double scale = juce::jmin ((800.0 - border.getTopAndBottom()) / 932.0, (1000.0 - border.getLeftAndRight()) / 1280.0);
            EXPECT_EQ (got.getWidth(), juce::roundToInt (1280 * scale)) << k.name;
            EXPECT_EQ (got.getHeight(), juce::roundToInt (932 * scale)) << k.name;
            EXPECT_LE (bounds.getWidth(), 1000) << k.name;
            EXPECT_LE (bounds.getHeight(), 800) << k.name;
            continue;
        }
        EXPECT_EQ (got.getWidth(), k.expectedContent.getWidth()) << k.name;
        EXPECT_EQ (got.getHeight(), k.expectedContent.getHeight()) << k.name;
        EXPECT_EQ (bounds.getX(), k.expectedContent.getX()) << k.name;
        EXPECT_EQ (bounds.getY(), k.expectedContent.getY()) << k.name;
        if ((k.edges & left) != 0)
        {
            EXPECT_EQ (bounds.getRight(), previous.getRight()) << k.name;
        }
        if ((k.edges & top) != 0)
        {
            EXPECT_EQ (bounds.getBottom(), previous.getBottom()) << k.name;
        }
    }
}

TEST_F (ModelBrowserWindowTest, MaximiseNaturalSizeOverlayGripAndSnapshot)
{
    startApplication();
    auto& w = makeStandalone();
    w.setVisible (true);
    const auto user = juce::Desktop::getInstance().getDisplays().getDisplayForRect (w.getScreenBounds())->userArea;

    // Maximise: as large as the aspect allows at the user area's corner;
    // twice gives the same.
    w.maximiseButtonPressed();
    const auto maximised = w.getBounds();
    EXPECT_EQ (maximised.getPosition(), user.getPosition());
    EXPECT_TRUE (user.contains (maximised));
    const auto inside = contentOf (w, maximised);
    EXPECT_NEAR ((double) inside.getWidth() / inside.getHeight(), 1280.0 / 932.0, 0.01);
    EXPECT_TRUE (inside.getWidth() + w.getContentComponentBorder().getLeftAndRight() >= user.getWidth() - 2
                 || inside.getHeight() + w.getContentComponentBorder().getTopAndBottom() >= user.getHeight() - 2);
    w.maximiseButtonPressed();
    EXPECT_EQ (w.getBounds(), maximised);

    // The title bar's button: natural size, exactly 1280 x 932 of content.
    auto* button = w.getTitleBarButton();
    ASSERT_NE (button, nullptr);
    EXPECT_FALSE (button->getWantsKeyboardFocus());
    EXPECT_TRUE (w.getTitleBarArea().contains (button->getBounds())) << button->getBounds().toString();
    w.setTopLeftPosition (user.getX() + 20, user.getY() + 10);
    button->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return w.getContentComponent()->getWidth() == 1280; }));
    EXPECT_EQ (w.getContentComponent()->getHeight(), 932);
    EXPECT_EQ (w.getPosition(), juce::Point<int> (user.getX() + 20, user.getY() + 10));

    // Content of 1100 x 699: scale 0.75 from the height, 70-pixel bars at
    // the sides. The overlay and the grip follow the view.
    auto overlay = std::make_unique<juce::Component>();
    auto* shown = overlay.get();
    w.setOverlay (std::move (overlay));
    const auto border = w.getContentComponentBorder();
    w.setSize (1100 + border.getLeftAndRight(), 699 + border.getTopAndBottom());
    const auto expectedTransform = juce::AffineTransform::scale (0.75f).translated (70.0f, 0.0f);
    const auto sameTransform = [] (const juce::AffineTransform& a, const juce::AffineTransform& b) {
        return std::abs (a.mat00 - b.mat00) < 1e-4f && std::abs (a.mat01 - b.mat01) < 1e-4f && std::abs (a.mat02 - b.mat02) < 1e-3f
               && std::abs (a.mat10 - b.mat10) < 1e-4f && std::abs (a.mat11 - b.mat11) < 1e-4f && std::abs (a.mat12 - b.mat12) < 1e-3f;
    };
    EXPECT_TRUE (sameTransform (w.view.getTransform(), expectedTransform));
    EXPECT_TRUE (sameTransform (shown->getTransform(), expectedTransform));
    EXPECT_EQ (shown->getBounds(), juce::Rectangle<int> (0, 0, 1280, 932));
    const auto grip = w.getGrip()->getBounds();
    EXPECT_EQ (grip, juce::Rectangle<int> (border.getLeft() + 70 + 936, border.getTop() + 675, 24, 24));
    EXPECT_EQ (w.getBorderResizer()->getBounds(), w.getLocalBounds());

    // Replacing the overlay deletes the old one.
    juce::Component::SafePointer<juce::Component> old (shown);
    w.setOverlay (nullptr);
    EXPECT_EQ (old.getComponent(), nullptr);

    // Opened, it shows the first search's results.
    w.showNextTo (nullptr);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return w.view.searchStarted && ! w.view.searchLoading && w.view.searchPageNumber > 1; }, 15000));
    const auto shot = testsupport::takeSnapshot (w, "browser-window-scaled");
    // The bars are black; the title bar holds its button.
    EXPECT_TRUE (shot.hasColourAt (border.getLeft() + 20, border.getTop() + 300, juce::Colours::black, 2));
    EXPECT_TRUE (shot.hasColourAt (border.getLeft() + 1100 - 20, border.getTop() + 300, juce::Colours::black, 2));
    EXPECT_GT (shot.countPainted (button->getBounds()), 0);
    EXPECT_EQ (button->getX(), w.getTitleBarArea().getWidth() - 140);
}

TEST_F (ModelBrowserWindowTest, GuidanceSettingIsReadOnceAndStoredWhenItChanges)
{
    startApplication();
    struct Case { const char* text; Tone3000View::AUDITION_GUIDANCE expected; };
    const Case cases[] = {
        { "every", Tone3000View::every }, { "never", Tone3000View::never }, { "session", Tone3000View::session },
        { "", Tone3000View::session },    { "Every", Tone3000View::session }, { "nonsense", Tone3000View::session },
    };
    for (const auto& c : cases)
    {
        settings()->tone3000AuditionGuidance = c.text;
        auto& w = makeStandalone();
        EXPECT_EQ (w.view.auditionGuidance, c.expected) << c.text;
        // Reading stores nothing.
        EXPECT_EQ (settings()->tone3000AuditionGuidance, c.text);
    }

    settings()->tone3000AuditionGuidance = {};
    auto& w = makeStandalone();
    w.view.onAuditionGuidanceChanged (Tone3000View::every);
    EXPECT_EQ (settings()->tone3000AuditionGuidance, "every");
    w.view.onAuditionGuidanceChanged (Tone3000View::never);
    EXPECT_EQ (settings()->tone3000AuditionGuidance, "never");

    // Without settings nothing is read or stored.
    Tone3000Window bare ("Tarqon-Edit III", nullptr, nullptr);
    EXPECT_EQ (bare.view.auditionGuidance, Tone3000View::session);
    EXPECT_EQ (bare.getTitleBarButton(), nullptr);
    bare.view.onAuditionGuidanceChanged (Tone3000View::every);
    EXPECT_EQ (settings()->tone3000AuditionGuidance, "never");
}

//==============================================================================
TEST_F (ModelBrowserWindowTest, InstallSelectedPutsBothModelsInTheUnitsSlots)
{
    connectIdle();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    ASSERT_TRUE (manager()->supportsNamModels());
    manager()->refreshNamModels();
    waitIdle();

    ASSERT_TRUE (openFromMenu());
    auto& w = *browserWindow();
    w.fitToNaturalSize();
    auto& view = w.view;
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return view.searchStarted && ! view.searchLoading; }, 15000));

    // A tone with at least two models, opened as its row would open it.
    int toneId = 0;
    for (int id : service->getToneIds())
        if (service->getModelIds (id).size() >= 2 && id != service->getToneWithManyModels())
        {
            toneId = id;
            break;
        }
    ASSERT_NE (toneId, 0);
    t3k::Tone tone;
    tone.id = toneId;
    tone.format = "nam";
    view.openTone (tone);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return view.assetPage != nullptr && view.assetPage->modelsPanel != nullptr && view.assetPage->modelsPanel->rows.size() >= 2;
    }, 15000));
    auto& panel = *view.assetPage->modelsPanel;
    for (int i = 0; i < 2; ++i)
    {
        auto& box = panel.rows[(size_t) i]->selectBox;
        view.assetPage->pinModelsToolbar (0);
        view.scrollArea->setViewPosition (0, juce::jmax (0, view.assetPage->getLocalArea (&box, box.getLocalBounds()).getY() - 200));
        input->click (box, box.getLocalBounds().getCentre().toFloat());
    }
    ASSERT_TRUE (panel.rows[0]->isTicked() && panel.rows[1]->isTicked());
    // The service hands out the two models as valid A2 files, as the unit
    // takes them.
    juce::Array<juce::MemoryBlock> served;
    for (int i = 0; i < 2; ++i)
    {
        auto file = namtest::typicalFile();
        file.subModels[0].seed = 2 * i + 1;
        file.subModels[1].seed = 2 * i + 2;
        file.metadata->erase ("name");
        const auto text = namtest::toJson (file);
        served.add (juce::MemoryBlock (text.data(), text.size()));
        const auto& url = panel.rows[(size_t) i]->model.model_url;
        service->getServer().script ("GET", url.fromFirstOccurrenceOf ("127.0.0.1", false, false).fromFirstOccurrenceOf ("/", true, false),
                                     SimWebServer::Reply::bytes (200, served.getReference (i), "application/octet-stream"));
    }
    auto& install = panel.installSelectedButton;
    EXPECT_EQ (install.getButtonText(), "Install selected (2)");
    const auto names = juce::StringArray (panel.rows[0]->model.name, panel.rows[1]->model.name);
    input->click (install, install.getLocalBounds().getCentre().toFloat());

    // The downloads arrive; the installer checks them and offers the slots
    // in the browser's own picker.
    auto* picker = dynamic_cast<PickerWindow*> (w.getOverlay());
    ASSERT_NE (picker, nullptr);
    auto& installer = content().getTone3000Listener()->getInstaller();
    const bool offered = testsupport::pumpUntil ([&] { return installer.getState() == 3 && picker->isVisible(); }, 60000);
    ASSERT_TRUE (offered) << "busy " << view.busy << " state " << installer.getState() << " prompts "
                          << promptTexts().joinIntoString (" | ") << " install shown " << install.isShowing()
                          << " bounds " << install.getScreenBounds().toString() << " window " << w.getScreenBounds().toString();
    EXPECT_FALSE (view.busy);
    EXPECT_TRUE (picker->isShowing());
    EXPECT_EQ (picker->getTopLevelComponent(), &w);

    // Slots 005 and 006.
    clock.advance (PickerWindow::openGuardMs + 100);
    auto* list = picker->getList();
    auto* cell = list->getCell (4);
    ASSERT_NE (cell, nullptr);
    list->scrollToShowCell (cell);
    input->click (*cell, cell->getLocalBounds().getCentre().toFloat());
    for (int i = 0; i < 3; ++i)
        testsupport::pumpPending();
    prompts.answerOkCancel (true);
    auto* save = picker->getSaveButton();
    ASSERT_NE (save, nullptr);
    input->click (*save, save->getLocalBounds().getCentre().toFloat());

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return installer.getState() == 0 && manager()->isIdle()
                                                      && promptShownContaining ("2 Captures successfully installed."); }, 120000));
    for (int slot : { 4, 5 })
    {
        EXPECT_TRUE (onUnit ([&] (SimUnitState& s) {
            std::vector<uint32_t> words;
            return s.nam.read (0, slot, s.identity, words) && (words[7] & 0xFF000000u) == SimNamStore::formatMarker;
        })) << slot;
    }
    juce::Array<NamModelInfo> models;
    manager()->getNamModelList (models);
    ASSERT_GT (models.size(), 5);
    char expected[QVL_NAM::namTextSize] = {};
    toDeviceNamName (names[0], expected);
    EXPECT_EQ (getNamModelName (models.getReference (4)), juce::String (expected));
    toDeviceNamName (names[1], expected);
    EXPECT_EQ (getNamModelName (models.getReference (5)), juce::String (expected));
}
}
