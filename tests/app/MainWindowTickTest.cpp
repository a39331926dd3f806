// The main window's tick: pausing communication, the pages' refresh
// intervals, boxes shown inside a tick, recent presets and window state, and
// what quitting closes.
#include "ConnectedUnitFixture.h"
#include "controls/UnitPlace.h"

#include "controls/K3DropDownCtrl.h"
#include "controls/ParamValueBubble.h"
#include "device/link/IdentificationMessages.h"
#include "editor/K3EffectEditorContent.h"
#include "platform/TickMark.h"
#include "device/link/DeviceLock.h"
#include "support/LateAnswerPrompts.h"
#include "support/LockHoldingHelper.h"
#include "widgets/QvlLookAndFeel.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace mainwindowticktest
{
using apptest::ConnectedUnitFixture;
using apptest::MainWindowFixture;

namespace
{
using Intervals = std::array<juce::int32, Tier3GlobalConfiguration::numRefreshIntervals>;
}

TEST_F (MainWindowFixture, PausingReleasesTheDeviceLockAndResumingTakesItAgain)
{
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    // The start-up operations done: nothing keeps the application busy.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle() && ! settings()->isBusy(); }, 20000));
    auto* lock = app->get().getDeviceLock();
    ASSERT_TRUE (lock->isHeld());

    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 10000));
    EXPECT_TRUE (testsupport::pumpUntil ([&] {
        return ! lock->isHeld() && settings()->refreshIntervals == Intervals {} && window().getBroadcastState() == 1;
    }));
    EXPECT_FALSE (lock->isHeld());
    EXPECT_EQ (settings()->refreshIntervals, Intervals {});
    EXPECT_EQ (window().getBroadcastState(), 1);
    // The transport still counts the ports as open: the window stays connected.
    EXPECT_TRUE (window().isConnected());
    auto* pauseButton = app->get().getQvlLookAndFeel().getPauseButton();
    ASSERT_NE (pauseButton, nullptr);
    EXPECT_TRUE (pauseButton->getToggleState());

    // Another program could take the unit now: this process no longer holds it.
    DeviceLock other;
    EXPECT_TRUE (acquireDeviceLock (other, 16, portName, portName, false));
    releaseDeviceLock (other);

    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isCommunicationPaused(); }, 10000));
    EXPECT_TRUE (lock->isHeld());
    EXPECT_FALSE (pauseButton->getToggleState());
    const Intervals normal { 750, 500, 100, 33, 33, 600, 100, 500 };
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return settings()->refreshIntervals == normal; }));
    EXPECT_EQ (settings()->refreshIntervals, normal);
}

// Resuming while another program took the unit during the pause: the tick
// does not wait on the in-use box; it is shown once the tick has returned,
// the window's ticks run on while it is open, and communication stays paused.
TEST_F (MainWindowFixture, ResumingWhileAnotherProgramHoldsTheUnitShowsTheInUseBoxAfterTheTick)
{
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle() && ! settings()->isBusy(); }, 20000));
    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 10000));
    ASSERT_FALSE (app->get().getDeviceLock()->isHeld());

    const auto signals = root().getChildFile ("lock-helper");
    signals.createDirectory();
    testsupport::LockHoldingHelper helper (portName, signals);
    ASSERT_TRUE (helper.waitUntilHeld());

    int ticksWhileOpen = -1;
    prompts.runWhileNextShown ([&] {
        const int before = window().getNumTicksRun();
        testsupport::pumpUntil ([&] { return window().getNumTicksRun() >= before + 3; }, 10000);
        ticksWhileOpen = window().getNumTicksRun() - before;
    });
    // (A box opened inside the tick fails the test where it opens.)
    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining ("in use by another"); }, 10000))
        << promptTexts().joinIntoString ("|");
    EXPECT_EQ (prompts.getShown().back().text, deviceInUseText ("Tarqon-Edit III"));
    EXPECT_GE (ticksWhileOpen, 3);
    EXPECT_TRUE (transport()->isCommunicationPaused());
    EXPECT_FALSE (app->get().getDeviceLock()->isHeld());
}

TEST_F (MainWindowFixture, RefreshIntervalsFollowTheRateAndAreZeroWhileBusy)
{
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    // Idle: no progress-showing operation counts as busy any more, and the
    // end of the last has reached the pages (the end of Initialization
    // queues the NAM model refresh).
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle() && ! settings()->isBusy(); }, 20000));

    settings()->refreshRate = 1;
    runTicks (2);
    EXPECT_EQ (settings()->refreshIntervals, (Intervals { 750, 500, 100, 33, 33, 600, 100, 500 }));

    const Intervals slow { 750, 500, 300, 99, 99, 1800, 300, 1500 };
    settings()->refreshRate = 3;
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return settings()->refreshIntervals == slow; }));
    EXPECT_EQ (settings()->refreshIntervals, slow);

    settings()->changeBusyCount (false);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return settings()->refreshIntervals == Intervals {}; }));
    EXPECT_EQ (settings()->refreshIntervals, Intervals {});

    settings()->changeBusyCount (true);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return settings()->refreshIntervals == slow; }));
    EXPECT_EQ (settings()->refreshIntervals, slow);
}

namespace
{
juce::StringArray promptsInsideTicks;

void recordPromptInsideTick (const juce::String& tickName, const juce::String& prompt)
{
    promptsInsideTicks.add (tickName + ": " + prompt);
}

// Asks a question from inside the window's tick, as a page whose device
// event asked at once would: once, at the first event after it is armed.
class AskingDeviceListener final : public juce::ChangeListener
{
public:
    bool armed = false;
    int asked = 0;

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        if (! armed)
            return;
        armed = false;
        ++asked;
        // (Bound to nothing of the unit: the tick's mark is what is shown here.)
        const auto bound = PromptPlace::unitIndependent();
        UserPrompts::get().askOkCancel (UserPrompts::Icon::question, "Tarqon-Edit III", "Asked inside the tick?");
    }
};
} // namespace

// A question opened inside the window's tick: the tick's re-entry guard keeps
// the timer's callbacks meanwhile from running a tick inside it (so nothing
// is handled until the box is answered), and the check every prompt makes
// reports it, naming the tick. The tests fail on such a report.
TEST_F (MainWindowFixture, AQuestionOpenedInsideTheTickIsReportedAndTheTickIsNotRunAgainFromItsLoop)
{
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 20000));

    int callbacksDuringBox = 0;
    int ticksDuringBox = -1;
    int questionsAsked = 0;
    const auto loopWhileShown = [&] {
        ++questionsAsked;
        const int callbacksBefore = window().getNumTimerCallbacks();
        const int ticksBefore = window().getNumTicksRun();
        testsupport::pumpUntil ([&] { return window().getNumTimerCallbacks() >= callbacksBefore + 5; });
        callbacksDuringBox = window().getNumTimerCallbacks() - callbacksBefore;
        ticksDuringBox = window().getNumTicksRun() - ticksBefore;
    };

    // The question goes through the scripted prompts (which make the check)
    // and runs a nested loop while it is "open", as a real box does.
    ScriptedUserPrompts scripted;
    testsupport::LateAnswerPrompts late (scripted);
    late.whileAsking = loopWhileShown;
    const ScopedUserPrompts scoped (late);

    AskingDeviceListener listener;
    manager()->addChangeListener (&listener);
    promptsInsideTicks.clear();
    const auto previous = tickmark::setReporter (&recordPromptInsideTick);
    listener.armed = true;
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    const bool asked = testsupport::pumpUntil ([&] { return listener.asked > 0; }, 20000);
    tickmark::setReporter (previous);
    manager()->removeChangeListener (&listener);
    ASSERT_TRUE (asked);

    ASSERT_EQ (promptsInsideTicks.size(), 1) << promptsInsideTicks.joinIntoString ("|");
    EXPECT_TRUE (promptsInsideTicks[0].startsWith ("main window: ")) << promptsInsideTicks[0];
    EXPECT_TRUE (promptsInsideTicks[0].contains ("Asked inside the tick?")) << promptsInsideTicks[0];
    EXPECT_EQ (questionsAsked, 1);
    EXPECT_GE (callbacksDuringBox, 5);
    EXPECT_EQ (ticksDuringBox, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 20000));
}

TEST_F (MainWindowFixture, RecentPresetsAndWindowStateComeBackAndAreWrittenOnQuit)
{
    makeUnit();
    makeApplication();
    settings()->presetMru = "12,57,3,";
    settings()->mainWindowState = "140 90 1282 964";
    saveSettings();
    startApplication();

    // 12 the most recent; the empty piece after the last comma is no preset 0.
    juce::String listed;
    manager()->saveRecentPresets (listed);
    EXPECT_EQ (listed, "12,57,3,");
    EXPECT_EQ (window().getBounds(), juce::Rectangle<int> (140, 90, 1282, 964));

    settings()->presetMru.clear();
    settings()->mainWindowState.clear();
    ASSERT_TRUE (window().canQuit());
    EXPECT_EQ (settings()->presetMru, "12,57,3,");
    EXPECT_EQ (settings()->mainWindowState, window().getWindowStateAsString());
    EXPECT_TRUE (settings()->mainWindowState.startsWith ("140 90 1282 964"));
}

TEST_F (MainWindowFixture, TheWindowHasTheNominalSizeAndAFixedAspectRatio)
{
    makeUnit();
    auto& w = startApplication();
    const auto& lookAndFeel = app->get().getQvlLookAndFeel();

    EXPECT_EQ (w.getTitleBarHeight(), lookAndFeel.getTitleHeight());
    EXPECT_GT (lookAndFeel.getTitleHeight(), 0);
    const auto border = w.getBorderThickness();
    EXPECT_EQ (w.getNominalWidth(), 1280 + border.getLeftAndRight());
    EXPECT_EQ (w.getNominalHeight(), 932 + border.getTopAndBottom() + lookAndFeel.getTitleHeight());
    EXPECT_EQ (w.getWidth(), w.getNominalWidth());
    EXPECT_EQ (w.getHeight(), w.getNominalHeight());
    ASSERT_NE (w.getContentComponent(), nullptr);
    EXPECT_EQ (w.getContentComponent()->getWidth(), 1280);
    EXPECT_EQ (w.getContentComponent()->getHeight(), 932);
    EXPECT_DOUBLE_EQ (w.getUiScale(), 1.0);

    // The normal-size button stays at its offset from the right edge.
    auto* netbook = lookAndFeel.getNetbookButton();
    ASSERT_NE (netbook, nullptr);
    EXPECT_EQ (netbook->getParentComponent(), &w);
    EXPECT_EQ (netbook->getX(), w.getWidth() + lookAndFeel.getNetbookX());
    w.setSize (w.getNominalWidth() / 2, w.getNominalHeight() / 2);
    EXPECT_EQ (netbook->getX(), w.getWidth() + lookAndFeel.getNetbookX());
    const double ratio = (double) w.getWidth() / (double) w.getHeight();
    EXPECT_NEAR (ratio, (double) w.getNominalWidth() / (double) w.getNominalHeight(), 0.01);

    // The normal-size button brings the nominal size back.
    netbook->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return w.getWidth() == w.getNominalWidth(); }));
    EXPECT_EQ (w.getHeight(), w.getNominalHeight());
}

TEST_F (MainWindowFixture, TheWholeWindowShowsTheSkinnedTitleBar)
{
    makeUnit();
    auto& w = startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    runTicks (2);
    const auto& laf = app->get().getQvlLookAndFeel();
    ASSERT_TRUE (laf.isConnected());

    const auto file = testsupport::writeSnapshot (w, "main-window-connected");
    const auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid());
    const auto border = w.getBorderThickness().getLeft();
    const int titleHeight = w.getTitleBarHeight();

    // The title gradient, active or not, at the middle of the bar.
    const auto expected = [&] (bool active, float y) {
        juce::Colour top (laf.getTitleGradientTop()), bottom (laf.getTitleGradientBottom());
        if (! active)
        {
            top = top.contrasting (0.15f);
            bottom = bottom.contrasting (0.15f);
        }
        return top.interpolatedWith (bottom, y / (float) titleHeight);
    };
    const auto sample = image.getPixelAt (w.getWidth() / 2, border + titleHeight / 2);
    const auto want = expected (w.isActiveWindow(), (float) titleHeight / 2);
    EXPECT_NEAR (sample.getRed(), want.getRed(), 3);
    EXPECT_NEAR (sample.getGreen(), want.getGreen(), 3);
    EXPECT_NEAR (sample.getBlue(), want.getBlue(), 3);

    // The connected icon: its filled centre is the accent blue.
    const auto icon = laf.getConnectedImage();
    const auto iconCentre = image.getPixelAt (border + laf.getIconPosition().x + icon.getWidth() / 2,
                                              border + laf.getIconPosition().y + icon.getHeight() / 2);
    EXPECT_GT (iconCentre.getBlue(), iconCentre.getRed() + 60);

    // The status text after the icon, in the light status colour (drawn at
    // reduced opacity while another window of the display is active).
    int textPixels = 0;
    const float textThreshold = sample.getBrightness() + 0.25f;
    for (int y = border; y < border + titleHeight; ++y)
        for (int x = border + laf.getIconPosition().x + icon.getWidth(); x < 130; ++x)
            textPixels += image.getPixelAt (x, y).getBrightness() > textThreshold ? 1 : 0;
    EXPECT_GT (textPixels, 30);

    // The window buttons: the close button's cross sits at its place from the right.
    auto* close = w.getCloseButton();
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getWidth(), 30);
    EXPECT_EQ (close->getRight(), w.getWidth() - 2 * border + laf.getCloseSet().positionX + 30);
    const auto closeCentre = image.getPixelAt (close->getBounds().getCentreX(), close->getBounds().getCentreY());
    EXPECT_GT (closeCentre.getBrightness(), 0.4f);
    EXPECT_NE (closeCentre.getARGB(), sample.getARGB());

    // The page below the title bar: the routing grid's field between its cells.
    EXPECT_EQ (image.getPixelAt (w.getWidth() / 2, w.getHeight() / 2).getARGB(), 0xff1e1f23u);
}

TEST_F (MainWindowFixture, EveryComponentShowsTheWaitCursorWhileAnOperationAsksForIt)
{
    // The unit does not answer the version query: "Query device version"
    // stays running, with its wait cursor, until its time-outs run out.
    makeUnit().setSilentFunction (IdentificationMessage::firmwareVersionFunction, true);
    auto& w = startApplication();
    juce::DialogWindow dialog ("Some dialog", juce::Colours::black, true, false);
    auto* inDialog = new juce::Component();
    inDialog->setSize (100, 100);
    dialog.setContentOwned (inDialog, true);

    auto& laf = app->get().getQvlLookAndFeel();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return laf.isBusy(); }, 10000));
    for (auto* component : { static_cast<juce::Component*> (&w), w.getContentComponent(), inDialog })
        EXPECT_EQ (component->getLookAndFeel().getMouseCursorFor (*component), juce::MouseCursor::WaitCursor);

    for (int i = 0; i < 30 && laf.isBusy(); ++i)
    {
        clock.advance (3500);
        runTicks (3);
    }
    EXPECT_FALSE (laf.isBusy());
    EXPECT_EQ (inDialog->getLookAndFeel().getMouseCursorFor (*inDialog), juce::MouseCursor::NormalCursor);
}

TEST_F (ConnectedUnitFixture, QuittingClosesTheBlockEditorsPickerAndClearsItsPage)
{
    connectIdle();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    auto& content = *window().getContent();
    auto& editor = *content.getEffectEditor();

    // Amp 1's cell clicked: its page is drawn.
    constexpr uint16_t amp1 = 58;
    juce::Array<GridCell> cells;
    manager()->getGridBlocks (cells);
    int index = -1;
    for (int i = 0; i < cells.size(); ++i)
        if (cells[i].blockId == amp1)
            index = i;
    ASSERT_GE (index, 0);
    auto* cell = content.getGrid()->getCell (index % 6, index / 6);
    ASSERT_NE (cell, nullptr);
    input->click (*cell, cell->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pollUntil ([&] {
        return editor.getEffectId() == amp1 && editor.isPageDrawn() && ! editor.getControls().isEmpty();
    }));

    // The amp type list open in the window's picker (a short list opens
    // there while Shift is held).
    auto* type = editor.getTypeDropDown();
    ASSERT_TRUE (type != nullptr && type->isShowing() && type->getValueLabel() != nullptr);
    input->click (*type->getValueLabel(), type->getValueLabel()->getLocalBounds().getCentre().toFloat());
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const bool opened = testsupport::pumpUntil ([&] { return type->isPickerOpen(); });
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    ASSERT_TRUE (opened);
    ASSERT_TRUE (content.getPicker()->isVisible());

    // The window's close button: the application asks to quit, and nothing
    // of the editor stays open behind it.
    auto* close = window().getCloseButton();
    ASSERT_NE (close, nullptr);
    input->click (*close, close->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return quitRequests == 1; }));
    EXPECT_FALSE (content.getPicker()->isVisible());
    EXPECT_FALSE (type->isPickerOpen());
    EXPECT_FALSE (editor.isCabPickerOpen());
    EXPECT_TRUE (editor.getControls().isEmpty());
    EXPECT_FALSE (editor.getValueBubble() != nullptr && editor.getValueBubble()->isVisible());
}
} // namespace mainwindowticktest
