#include "app/MainAppWindow.h"
#include "controls/UnitPlace.h"
#include "perform/SequencerDialog.h"

#include "footctl/PkConfigDlg.h"
#include "footctl/PkDevicesDlg.h"
#include "footctl/PkCsMidiDlg.h"
#include "footctl/PkLayoutLinksDlg.h"
#include "manager/TarqonManageDialog.h"

#include "footctl/PPSwitchEditor.h"
#include "footctl/PkSwitchEditor.h"
#include "perform/PerformCtrlsPanel.h"
#include "perform/SongSetListDlg.h"
#include "perform/TunerContent.h"

#include "app/DeviceEnumerator.h"
#include "app/GenericDialog.h"
#include "base/GlobalConfiguration.h"
#include "app/MainContentComponent.h"
#include "perform/MetersWindow.h"
#include "online/TarqonChangeWindow.h"
#include "perform/PresetLevelingWindow.h"
#include "library/PresetCabBundleImport.h"
#include "irnam/capture/IrCaptureDialog.h"
#include "editor/ModifierDialog.h"
#include "grid/AmpInfoPopup.h"
#include "grid/K3ControlUnitContent.h"
#include "grid/QuickBuildPanel.h"
#include "perform/SceneManagerPanel.h"
#include "app/PausedCommContent.h"
#include "app/PreferencesDialog.h"
#include "app/Tier3Application.h"
#include "app/Tier3CommandTarget.h"
#include "editor/K3EffectEditorContent.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceLock.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/MidiProcessing.h"
#include "grid/GridUnitContent.h"
#include "online/QVLAutoUpdate.h"
#include "online/QVLAutoUpdateThread.h"
#include "platform/Launcher.h"
#include "platform/ProgramClock.h"
#include "updater/catalogue/FirmwareFeed.h"
#include "updater/dialog/QuorvelBotDialog.h"
#include "updater/catalogue/QVLFirmwareUpdate.h"
#include "platform/StartupTrace.h"
#include "platform/UserPrompts.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "device/engine/NamedOperations.h"
#include "device/engine/PresetStateMachine.h"
#include "platform/WebAccess.h"
#include "platform/WorkerStop.h"
#include "widgets/QvlLookAndFeel.h"
#include "platform/TickMark.h"

#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<MainAppWindow::Observer*> windowObserver { nullptr };

// What the name of every port of the unit contains.
constexpr const char* unitPortName = "Tarqon III";

// The firmware each model needs at least: {model, major, minor}.
struct RequiredFirmware
{
    int model;
    uint32_t major;
    uint32_t minor;
};
constexpr RequiredFirmware requiredFirmware[] = { { 16, 3, 2 } };
}

//==============================================================================
// Reads the firmware feed for one model on a worker; the record is read once
// the thread has ended.
class MainAppWindow::FirmwareFeedFetch final : public juce::Thread
{
public:
    // The connection time-out of the catalogue's fetch.
    static constexpr int timeoutMs = 10000;

    explicit FirmwareFeedFetch (uint16_t modelToRead) : juce::Thread ("Firmware Update Check"), model (modelToRead) {}
    // The fetch is cancelled (it ends at once), then the thread is waited for.
    ~FirmwareFeedFetch() override
    {
        workerstop::stop (*this, workerstop::defaultWaitMs, [this] { fetchCancel.cancel(); });
    }

    void run() override { read = parseFirmwareFeed (model, record, timeoutMs, &fetchCancel); }

    WebAccess::FetchCancel fetchCancel;
    const uint16_t model;
    FirmwareReleaseInfo record;
    std::atomic<bool> read { false };
};

void MainAppWindow::setObserver (Observer* observer) noexcept
{
    windowObserver.store (observer);
}

MainAppWindow::Observer* MainAppWindow::getObserver() noexcept
{
    return windowObserver.load();
}

MainAppWindow::MainAppWindow (bool showWhenMade)
    : juce::DocumentWindow ("Tarqon-Edit III", juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons, true)
{
    auto* app = Tier3Application::getInstance();
    if (app != nullptr)
    {
        deviceManager = app->getDeviceManager();
        settings = app->getConfiguration();
        transport = app->getMidiProcessing();
        textStore = app->getTextStore();
        skinManager = app->getSkinManager();
        deviceLock = app->getDeviceLock();
        lookAndFeel = &app->getQvlLookAndFeel();
        commandTarget = app->getCommandTarget();
    }

    if (lookAndFeel != nullptr && lookAndFeel->getTitleHeight() > 0)
        setTitleBarHeight (lookAndFeel->getTitleHeight());
    attachTitlebarButtons();

    setBackgroundColour (juce::Colour (0xff000000));
    setResizable (true, true);

    const auto border = getBorderThickness();
    nominalWidth = contentWidth + border.getLeftAndRight();
    nominalHeight = contentHeight + border.getTopAndBottom() + getTitleBarHeight();

    constrainer.setFixedAspectRatio (juce::jmax (0.0, (double) nominalWidth / (double) nominalHeight));
    constrainer.setMinimumOnscreenAmounts (0x10000, 16, 24, 16);
    constrainer.setMinimumSize (juce::jmax (0, nominalWidth / 4), juce::jmax (0, nominalHeight / 4));
    setConstrainer (&constrainer);
    limitMaximumToDisplay();
    centreWithSize (nominalWidth, nominalHeight);

    // The command target answers every command; the command manager learns
    // them all, with their default keys, before the content is made.
    if (app != nullptr && commandTarget != nullptr)
    {
        app->getCommandManager().setFirstCommandTarget (commandTarget);
        app->getCommandManager().registerAllCommandsForTarget (commandTarget);
    }

    {
        const StartupTrace::Section section ("mainwindow.content");
        content = new MainContentComponent (this);
    }
    setContentOwned (content, false);
    if (commandTarget != nullptr)
    {
        commandTarget->setMainWindow (this);
        commandTarget->attachMainContent (content);
    }

    if (app != nullptr)
        addKeyListener (app->getCommandManager().getKeyMappings());

    if (settings != nullptr && settings->mainWindowState.isNotEmpty())
        restoreWindowStateFromString (settings->mainWindowState);

    if (deviceManager != nullptr)
    {
        deviceManager->clearRecentPresets();
        if (settings != nullptr)
            deviceManager->loadRecentPresets (settings->presetMru);
        deviceManager->addChangeListener (this);
    }

    // The status icon shows the state from the start.
    if (lookAndFeel != nullptr)
        setIcon (lookAndFeel->getDisconnectedImage());

    openDeviceListForSeveralUnits();

    if (showWhenMade)
        show();
}

void MainAppWindow::show()
{
    {
        const StartupTrace::Section section ("mainwindow.setVisible");
        setVisible (true);
    }
    if (! isTimerRunning())
        startTimer (tickIntervalMs);
}

MainAppWindow::~MainAppWindow()
{
    stopTimer();
    // The ends still holding a pass are done with the window.
    pausePass = {};
    portHandlingPass = {};
    updaterPass = {};
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);

    // The update checks go before the content: the fetches end first, then
    // the firmware checker, the release information, the dialog options, the
    // editor updater (its dialog closes with it) and the background check.
    firmwareFeedFetch.reset();
    editorFeedFetch.reset();
    firmwareChecker.reset();
    releaseInfo.reset();
    updaterDialogOptions.content.reset();
    if (editorUpdater != nullptr)
        editorUpdater->removeChangeListener (this);
    editorUpdater.reset();
    updateCheckThread.reset();
    detachTitlebarButtons();

    if (commandTarget != nullptr)
    {
        commandTarget->attachMainContent (nullptr);
        commandTarget->setMainWindow (nullptr);
        if (auto* app = Tier3Application::getInstance())
            if (app->getCommandManager().getFirstCommandTarget (commandPauseCommunications) == commandTarget)
                app->getCommandManager().setFirstCommandTarget (nullptr);
    }

    // The window is hidden before its content goes: a child removed from a
    // shown window asks the display whether the window is minimised, repaints
    // its parent and moves the mouse, a round trip to the display for each
    // of the content's thousands of components.
    setVisible (false);
    clearContentComponent();
    content = nullptr;
}

//==============================================================================
void MainAppWindow::openDeviceListForSeveralUnits()
{
    auto* deviceList = content != nullptr ? content->getDeviceList() : nullptr;
    if (deviceList == nullptr || transport == nullptr)
        return;

    juce::Array<MidiPortEntry> inputs;
    transport->getInputList (inputs);
    int units = 0;
    for (const auto& input : inputs)
        if (input.name.contains (unitPortName))
            ++units;

    if (units > 1 && ! deviceList->isVisible())
        performCommand (commandShowAvailableDevices);
}

//==============================================================================
void MainAppWindow::attachTitlebarButtons()
{
    if (lookAndFeel == nullptr)
        return;
    for (auto* button : { lookAndFeel->getNetbookButton(), lookAndFeel->getSettingsButton(), lookAndFeel->getPauseButton() })
    {
        if (button == nullptr)
            continue;
        button->addListener (this);
        // The look-and-feel keeps the buttons; the window only shows them.
        juce::Component::addAndMakeVisible (button);
    }
}

void MainAppWindow::detachTitlebarButtons()
{
    if (lookAndFeel == nullptr)
        return;
    for (auto* button : { lookAndFeel->getNetbookButton(), lookAndFeel->getSettingsButton(), lookAndFeel->getPauseButton() })
    {
        if (button == nullptr)
            continue;
        button->removeListener (this);
        removeChildComponent (button);
    }
}

void MainAppWindow::resized()
{
    if (lookAndFeel != nullptr)
        if (auto* button = lookAndFeel->getNetbookButton())
            if (button->getParentComponent() == this)
                button->setTopLeftPosition (getWidth() + lookAndFeel->getNetbookX(), button->getY());

    juce::DocumentWindow::resized();
}

void MainAppWindow::closeButtonPressed()
{
    // The application's quit, whose question then speaks of the window's close.
    const juce::ScopedValueSetter<ConnectionEnd> by (quitEnd, ConnectionEnd::closeWindow);
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}

void MainAppWindow::maximiseButtonPressed()
{
    performCommand (commandFullScreen);
}

void MainAppWindow::buttonClicked (juce::Button* button)
{
    if (lookAndFeel == nullptr || button == nullptr)
        return;
    if (button == lookAndFeel->getSettingsButton())
        performCommand (commandPreferences);
    else if (button == lookAndFeel->getNetbookButton())
        performCommand (commandNormalSize);
    else if (button == lookAndFeel->getPauseButton())
        performCommand (commandPauseCommunications);
}

void MainAppWindow::performCommand (int commandId)
{
    if (commandTarget != nullptr)
        commandTarget->performFromMenu (commandId);
}

//==============================================================================
void MainAppWindow::limitMaximumToDisplay()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    if (display == nullptr)
        display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return;
    const auto area = display->userArea;
    constrainer.setMaximumSize (juce::jmax (area.getWidth(), constrainer.getMinimumWidth()),
                                juce::jmax (area.getHeight(), constrainer.getMinimumHeight()));
}

void MainAppWindow::restoreNormalSize()
{
    limitMaximumToDisplay();
    setSize (nominalWidth, nominalHeight);
}

void MainAppWindow::fillDisplay()
{
    limitMaximumToDisplay();
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        setBounds (display->userArea);
}

double MainAppWindow::getUiScale() const
{
    // Against the content's own nominal width, so that the nominal window
    // size is scale 1 exactly.
    if (auto* content = getContentComponent())
        return (double) content->getWidth() / (double) contentWidth;
    return 1.0;
}

void MainAppWindow::setTooltipsEnabled (bool on)
{
    if (auto* app = Tier3Application::getInstance())
        app->setTooltipsEnabled (on);
}

juce::Component* MainAppWindow::getOpenDialog() const
{
    return content != nullptr ? content->getOpenDialog() : nullptr;
}

void MainAppWindow::showBubbleMessage (const juce::String& text, int timeMs)
{
    if (content != nullptr)
        content->showBubbleMessage (text, timeMs);
}

PickerWindow* MainAppWindow::getPicker() const
{
    return content != nullptr ? content->getPicker() : nullptr;
}

K3EffectEditorContent* MainAppWindow::getEffectEditor() const
{
    return content != nullptr ? content->getEffectEditor() : nullptr;
}

GridUnitContent* MainAppWindow::getGrid() const
{
    return content != nullptr ? content->getGrid() : nullptr;
}

PkSwitchEditor* MainAppWindow::getPkSwitchEditor() const
{
    return content != nullptr ? content->getPkSwitchEditor() : nullptr;
}

PPSwitchEditor* MainAppWindow::getPPSwitchEditor() const
{
    return content != nullptr ? content->getPPSwitchEditor() : nullptr;
}

SequencerDialog* MainAppWindow::getSequencerDialog() const
{
    return content != nullptr ? content->getSequencerDialog() : nullptr;
}

QuickBuildPanel* MainAppWindow::getQuickBuildPanel() const
{
    return content != nullptr ? content->getQuickBuildPanel() : nullptr;
}

bool MainAppWindow::isQuickBuildShown() const
{
    return content != nullptr && content->isQuickBuildShown();
}

SceneManagerPanel* MainAppWindow::getSceneManagerPanel() const
{
    return content != nullptr ? content->getSceneManagerPanel() : nullptr;
}

AmpInfoPopup* MainAppWindow::getAmpInfoPopup() const
{
    return content != nullptr ? content->getAmpInfoPopup() : nullptr;
}

ModifierDialog* MainAppWindow::getModifierDialog() const
{
    return content != nullptr ? content->getModifierDialog() : nullptr;
}

BlockLibrarySaveDlg* MainAppWindow::getBlockLibrarySaveDlg() const
{
    return content != nullptr ? content->getBlockLibrarySaveDlg() : nullptr;
}

PresetCabBundleExport* MainAppWindow::getBundleExport() const
{
    return content != nullptr ? content->getBundleExport() : nullptr;
}

int MainAppWindow::getPreferenceChange (const juce::ChangeBroadcaster* source) const
{
    return content != nullptr ? content->getPreferenceChange (source) : 0;
}

bool MainAppWindow::isDialogOpen() const
{
    return getOpenDialog() != nullptr;
}

void MainAppWindow::closeAllPanels()
{
    if (commandTarget != nullptr)
        commandTarget->closeReleaseNotes();
    if (content == nullptr)
        return;
    content->closeDialogs (true, true);
    content->closeToolWindows();
}

bool MainAppWindow::isPausePanelShown() const
{
    auto* panel = content != nullptr ? content->getPausedPanel() : nullptr;
    return panel != nullptr && panel->isVisible();
}

//==============================================================================
void MainAppWindow::queueDeferredAction (int code)
{
    actionQueue.addIfNotAlreadyThere (code);
}

int MainAppWindow::getBroadcastState() const
{
    const juce::ScopedLock sl (windowLock);
    return broadcastState;
}

void MainAppWindow::broadcastPauseChange()
{
    {
        const juce::ScopedLock sl (windowLock);
        broadcastState = 1;
    }
    sendChangeMessage();
}

void MainAppWindow::setPauseShown (bool paused)
{
    if (auto* panel = content != nullptr ? content->getPausedPanel() : nullptr)
        panel->showPanel (paused);
    if (lookAndFeel != nullptr)
        if (auto* button = lookAndFeel->getPauseButton())
            button->setToggleState (paused, juce::dontSendNotification);
}

//==============================================================================
void MainAppWindow::timerCallback()
{
    ++timerCallbacks;
    // A box that a tick waits for runs a modal loop, in which the timer
    // fires again: that callback must not run a second tick inside the first.
    if (insideTick)
        return;
    const juce::ScopedValueSetter<bool> inside (insideTick, true);
    const tickmark::Scope marked ("main window");
    ++ticksRun;

    // The program-wide clock reads the system's millisecond timer at every
    // use; a gap is a jump of the wall clock (as after sleep). It is measured
    // from the end of the previous tick: the time a box opened by a tick
    // waited for its answer is no gap.
    const auto now = ProgramClock::reading();
    const auto wallClock = ProgramClock::wallClockReading();
    const bool clockGap = lastWallClock != 0 && wallClock - lastWallClock > clockGapMs;
    struct EndOfTick
    {
        int64_t& last;
        ~EndOfTick() { last = ProgramClock::wallClockReading(); }
    } const endOfTick { lastWallClock };

    // While the firmware updater is open it shares the transport: no page
    // asks for values, and a clock gap does not take the ports from it.
    const bool updaterOpen = content != nullptr && content->hasUpdaterDialog();
    // The updater has gone: its end is done.
    if (updaterPass && ! updaterOpen)
        updaterPass.spend();

    if (transport != nullptr && deviceManager != nullptr)
    {
        if (deviceManager->takePendingEvent())
        {
            // Synchronous delivery also drops a pending asynchronous one.
            deviceManager->sendSynchronousChangeMessage();
        }

        if (clockGap && ! portHandlingSuspended && ! updaterOpen)
            releasePortsAfterClockGap();

        bool paused = false;
        if (portHandlingSuspended)
        {
            setConnected (false);
        }
        else
        {
            paused = transport->isCommunicationPaused();
            if (transport->isInputOpen() && transport->isOutputOpen() && transport->isThreadRunning())
            {
                setConnected (transport->arePortsOpen());
            }
            else if (isPausePanelShown())
            {
                // The ports went while paused: the pause ends with them.
                setPauseShown (false);
                broadcastPauseChange();
                if (paused)
                    resumeCommunication();
            }
            else
            {
                setConnected (false);
                if (ProgramClock::elapsed (lastReopenAttempt, now) > retryInterval)
                    reopenPorts();
            }
        }

        tickPanels();

        if (pauseToggleRequested)
        {
            if (isDialogOpen())
            {
                pauseToggleRequested = false;
                pausePass.spend();
                content->showPauseRefusedBubble();
            }
            else if (! paused && pauseMustWait())
            {
                // Writes still run (kept running, or an operation part-way
                // that nobody stopped): a later tick pauses once they end.
            }
            else
            {
                pauseToggleRequested = false;
                const bool target = ! paused;
                // A pause is taken only on the pass its request got.
                if ((! target || pausePass) && setDeviceLockForPause (target))
                {
                    if (target)
                        applyPause (pausePass);
                    else
                        resumeCommunication();
                    setPauseShown (target);
                    broadcastPauseChange();
                }
                pausePass.spend();
            }
        }
    }

    if (settings != nullptr)
    {
        const bool paused = transport != nullptr && transport->isCommunicationPaused();
        if (paused || updaterOpen || settings->isBusy())
            settings->clearRefreshIntervals();
        else
            settings->applyRefreshRate();
    }

    // A check whose feed came in shows its prompts once the tick has
    // returned.
    postUpdateFindings();

    if (pendingAction == 0 && ! actionQueue.isEmpty() && ! closing)
    {
        pendingAction = actionQueue.removeAndReturn (0);
        runDeferredAction (pendingAction);
    }
    // A firmware check that opened the updater ends when the updater closes.
    if (pendingAction == firmwareUpdateCheck && updaterLaunched && ! isFirmwareUpdaterOpen())
    {
        pendingAction = 0;
        updaterLaunched = false;
    }
}

void MainAppWindow::tickPanels()
{
    if (deviceManager != nullptr)
        deviceManager->tickGuarded (! connected);

    // Each panel the content builds adds its refresh here: while connected
    // every existing panel refreshes from the cached device state, while
    // disconnected only the panels' communication ticks run.
    if (content == nullptr)
        return;
    if (auto* import = content->getBundleImport(); import != nullptr && import->isVisible())
        import->updateSelectionCount();
    if (auto* grid = content->getGrid())
    {
        grid->resetForDisconnect (connected);
        if (connected)
            grid->syncWithDevice();
    }
    if (auto* strip = content->getControlStrip())
    {
        if (connected)
            strip->refreshFromDevice();
        else
            strip->processReplies();
    }
    if (auto* popup = content->getAmpInfoPopup())
    {
        if (connected)
            popup->refreshFromDevice();
        else
            popup->processReplies();
    }
    if (auto* irCapture = content->getIrCaptureDialog(); irCapture != nullptr && irCapture->isVisible())
        irCapture->refresh();
    if (auto* quickBuild = content->getQuickBuildPanel())
        if (connected)
            quickBuild->refreshFromDevice();
    if (auto* sceneManager = content->getSceneManagerPanel())
    {
        if (connected)
            sceneManager->refresh();
        else
            sceneManager->processReplies();
    }
    if (auto* performView = content->getPerformCtrlsPanel())
    {
        if (connected)
            performView->refresh();
        else
            performView->processReplies();
    }
    if (auto* pkEditor = content->getPkSwitchEditor())
    {
        if (connected)
            pkEditor->refreshFromDevice();
        else
            pkEditor->processReplies();
    }
    if (auto* ppEditor = content->getPPSwitchEditor())
    {
        if (connected)
            ppEditor->refreshFromDevice();
        else
            ppEditor->processReplies();
    }
    for (auto* dialog : { static_cast<PkDialogFrame*> (content->getPkDevicesDlg()),
                          static_cast<PkDialogFrame*> (content->getPkConfigDlg()),
                          static_cast<PkDialogFrame*> (content->getPkCsMidiDlg()),
                          static_cast<PkDialogFrame*> (content->getPkLayoutLinksDlg()) })
        if (dialog != nullptr)
        {
            if (connected)
                dialog->refresh();
            else
                dialog->processReplies();
        }
    if (auto* editor = content->getEffectEditor())
    {
        editor->setConnected (connected);
        if (connected)
            editor->updateGlobalBlockLink();
        else
            editor->processReplies();
    }
    if (auto* modifiers = content->getModifierDialog())
    {
        if (connected)
            modifiers->refresh();
        else
            modifiers->processReplies();
    }
    if (auto* sequencer = content->getSequencerDialog())
    {
        if (connected)
            sequencer->refresh();
        else
            sequencer->processReplies();
    }
    if (auto* tuner = content->getTuner())
    {
        if (connected)
            tuner->refresh();
        else
            tuner->processReplies();
    }
    if (auto* songs = content->getSongSetListDlg())
    {
        if (connected)
        {
            songs->refreshFromDevice();
        }
        else
        {
            songs->connectionLost();
            songs->processReplies();
        }
    }
    if (auto* manager = content->getManageDialog())
    {
        if (connected)
            manager->tick();
        else
            manager->processReplies();
    }
    // The leveling panel follows the preset on every tick, shown or not;
    // the meters read the unit only while connected.
    if (auto* leveling = content->getLevelingWindow())
        leveling->getPanel().refresh();
    if (auto* meters = content->getMetersWindow())
    {
        if (connected)
            meters->getPanel().pollLevels();
        meters->getPanel().processReplies();
    }
}

void MainAppWindow::runDeferredAction (int code)
{
    switch (code)
    {
        case queryParamDefinitions:
            // Stays pending until the device manager reports the query's end.
            if (deviceManager == nullptr || ! deviceManager->queueQueryAllParamDefinitions())
                pendingAction = 0;
            break;

        case editorUpdateCheck:
            checkEditorUpdate();
            break;

        case firmwareUpdateCheck:
            checkFirmwareUpdates (false);
            break;

        case factoryPresetCheck:
            checkFirmwareUpdates (true);
            break;

        case backgroundUpdateCheck:
            startUpdateCheckThread();
            break;

        default:
            pendingAction = 0;
            break;
    }
}

//==============================================================================
void MainAppWindow::setConnected (bool nowConnected)
{
    // The preferences show the ports' state on every call.
    if (auto* preferences = content != nullptr ? content->getPreferences() : nullptr)
        preferences->refreshConnectionState();

    // The connection is seen up: no end agreed before reaches a later loss.
    if (nowConnected)
        connectionEndAgreed = false;

    if (nowConnected == connected)
    {
        // A change the views could not follow while the editor's update
        // window showed is applied once it has gone.
        if (connectionViewsPending && ! isEditorUpdaterShowing())
        {
            connectionViewsPending = false;
            applyConnectionToViews (connected);
        }
        return;
    }

    // The unit went away under writes nobody chose to stop: each is ended,
    // and what it left unwritten is said once.
    if (! nowConnected)
        tellWritesEndedByDisconnect();
    connectionEndAgreed = false;

    // The window's flag and the device manager's always change together, so
    // that a unit coming back is queried and taken again.
    if (deviceManager != nullptr)
    {
        deviceManager->setConnected (nowConnected);
        if (nowConnected)
            deviceManager->queueVersionQuery();
    }
    connected = nowConnected;

    // While the editor's update is on screen the views keep what they show:
    // they follow on a later tick, after the update window has gone.
    if (isEditorUpdaterShowing())
    {
        connectionViewsPending = true;
        return;
    }
    connectionViewsPending = false;
    applyConnectionToViews (nowConnected);
}

void MainAppWindow::applyConnectionToViews (bool nowConnected)
{
    if (auto* manager = content != nullptr ? content->getManageDialog() : nullptr)
        manager->connectionChanged (nowConnected);
    if (! nowConnected && content != nullptr)
    {
        content->closeDialogs (false, false);
        content->closeSidePanels (true);
    }

    if (lookAndFeel != nullptr)
    {
        lookAndFeel->setConnected (nowConnected);
        setIcon (nowConnected ? lookAndFeel->getConnectedImage() : lookAndFeel->getDisconnectedImage());
    }
    repaint (getTitleBarArea());

    // Each panel the content builds follows the connection here.
    if (auto* panel = content != nullptr ? content->getPausedPanel() : nullptr)
        panel->connectionChanged (nowConnected);
    if (auto* strip = content != nullptr ? content->getControlStrip() : nullptr)
        strip->setConnected (nowConnected);
    if (auto* meters = content != nullptr ? content->getMetersWindow() : nullptr)
        meters->setConnected (nowConnected);
    if (auto* exchange = content != nullptr ? content->getTarqonChangeWindow() : nullptr)
        exchange->setConnected (nowConnected);
    // An updater that is not sending or receiving closes with the unit.
    if (! nowConnected && content != nullptr && content->hasUpdaterDialog() && ! content->isUpdaterBusy())
        content->closeUpdaterDialog();
}

//==============================================================================
void MainAppWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (deviceManager != nullptr && source == deviceManager)
    {
        handleDeviceEvent (deviceManager->getEvent (nullptr, nullptr));
        return;
    }
    if (editorUpdater == nullptr || source != editorUpdater.get())
        return;

    switch (editorUpdater->getState())
    {
        case QVLAutoUpdate::stateFinished:
        {
            // Only the file whose size and SHA-256 matched the feed is handed
            // here; it is opened by the desktop, never through a shell.
            const auto installer = editorUpdater->getDownloadedFile();
            if (installer.existsAsFile() && Launcher::get().openFile (installer))
                closeButtonPressed();
            else
                UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Software Update", "Download error.");
            break;
        }
        case QVLAutoUpdate::stateCancelled:
            UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Software Update", "Update canceled.");
            break;
        case QVLAutoUpdate::stateError:
            UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Software Update", "Download error.");
            break;
        default:
            break;
    }
}

//==============================================================================
juce::String MainAppWindow::getManualInstallText (bool firmware)
{
    return juce::String (firmware ? "The available firmware update must be installed manually."
                                  : "The available update must be installed manually.")
           + "\n\nPlease contact the support team at " + supportPageUrl + " to download the latest version.";
}

juce::String MainAppWindow::getFactoryPresetsText (int major, int minor)
{
    return juce::String::formatted ("Factory Presets for firmware %d.%02d or greater are available for the installed firmware.\n\n",
                                    major, minor)
           + "Click GET PRESETS to go to the web page for instructions on downloading and installing.\n\n"
           + "Click IGNORE to not be prompted for this factory preset version.\n\n"
           + "Click CANCEL to close dialog.";
}

bool MainAppWindow::isUpdateFetchRunning() const
{
    return editorFeedFetch != nullptr || firmwareFeedFetch != nullptr;
}

bool MainAppWindow::isFirmwareUpdaterOpen() const
{
    // The content opens the updater on its next message: a launch asked for
    // counts as open already.
    return content != nullptr && (content->hasUpdaterDialog() || content->isUpdatePending());
}

bool MainAppWindow::isEditorUpdaterShowing() const
{
    return editorUpdater != nullptr && editorUpdater->isUpdaterShowing();
}

void MainAppWindow::checkEditorUpdate()
{
    // The feed is fetched on a worker; the action stays pending, and the
    // tick offers the update once the worker has ended.
    if (editorFeedFetch != nullptr)
        return;
    editorFeedFetch = std::make_unique<K3AutoUpdateThread>();
    editorFeedFetch->startCheck (0, settings, 1, 15, 3, -1, 0, {});
}

void MainAppWindow::startUpdateCheckThread()
{
    if (updateCheckThread != nullptr)
        return;
    int major = -1, minor = 0;
    FirmwareVersion firmware;
    if (deviceManager != nullptr && deviceManager->getFirmwareInfo (firmware, false))
    {
        major = (int) (firmware.major & ~IdentificationMessage::betaBit);
        minor = (int) firmware.minor;
    }
    updateCheckThread = std::make_unique<K3AutoUpdateThread>();
    updateCheckThread->startCheck (0, settings, 1, 15, 3, major, minor, {});
}

void MainAppWindow::postUpdateFindings()
{
    const auto ended = [] (const auto& thread) { return thread != nullptr && ! thread->isThreadRunning(); };
    if (updateFindingsPosted || closing
        || ! (ended (updateCheckThread) || ended (editorFeedFetch) || ended (firmwareFeedFetch)))
        return;
    updateFindingsPosted = true;
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainAppWindow> (this)] {
        if (safe == nullptr)
            return;
        safe->updateFindingsPosted = false;
        safe->collectUpdateCheckThread();
        if (safe != nullptr)
            safe->collectUpdateFetches();
    });
}

bool MainAppWindow::isUpdateCheckResultWaiting() const
{
    return updateCheckThread != nullptr && ! updateCheckThread->isThreadRunning();
}

void MainAppWindow::collectUpdateCheckThread()
{
    // While quitting a finding is not offered: the next start checks again.
    if (closing || updateCheckThread == nullptr || updateCheckThread->isThreadRunning())
        return;
    const std::unique_ptr<K3AutoUpdateThread> ended (std::move (updateCheckThread));
    // Silent unless a newer editor exists: a feed that could not be read is
    // no finding of the background check. The offer is made once per run,
    // not again after each reconnection.
    if (ended->getResultCode() == QVLAutoUpdateThread::resultNewer && ! editorUpdateOffered)
        finishEditorUpdateCheck (ended->getReading(), false);
    else if (pendingAction == backgroundUpdateCheck)
        pendingAction = 0;
}

void MainAppWindow::collectUpdateFetches()
{
    if (closing)
        return;
    if (editorFeedFetch != nullptr && ! editorFeedFetch->isThreadRunning())
    {
        const std::unique_ptr<K3AutoUpdateThread> ended (std::move (editorFeedFetch));
        finishEditorUpdateCheck (ended->getReading(), true);
    }
    if (firmwareFeedFetch != nullptr && ! firmwareFeedFetch->isThreadRunning())
    {
        const std::unique_ptr<FirmwareFeedFetch> ended (std::move (firmwareFeedFetch));
        finishFirmwareCheck (ended->read.load(), ended->record, fetchForFactoryPresets);
    }
}

void MainAppWindow::finishEditorUpdateCheck (const updatefeed::Reading& reading, bool askedByUser)
{
    if (editorUpdater != nullptr)
        editorUpdater->removeChangeListener (this);
    editorUpdater = std::make_unique<K3AutoUpdate> (skinManager, 0, 1, 15, 3, settings);
    editorUpdater->addChangeListener (this);

    if (! editorUpdater->parseUpdateFeed (reading))
    {
        // A feed that could not be read is no "no update".
        if (askedByUser)
            UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Software Update", checkFailedText);
    }
    else
    {
        const auto offer = editorUpdater->offerUpdate();
        if (offer != QVLAutoUpdate::offerNone)
            editorUpdateOffered = true;
        switch (offer)
        {
            case QVLAutoUpdate::offerInstall:
                updaterDialogOptions.dialogTitle = "Tarqon-Edit Update";
                updaterDialogOptions.dialogBackgroundColour = juce::Colour (0xffd3d3d3);
                updaterDialogOptions.content.setNonOwned (editorUpdater.get());
                updaterDialogOptions.componentToCentreAround = this;
                updaterDialogOptions.escapeKeyTriggersCloseButton = true;
                updaterDialogOptions.useNativeTitleBar = true;
                updaterDialogOptions.resizable = false;
                updaterDialogOptions.launchAsync();
                if (! editorUpdater->startDownload())
                    editorUpdater->closeDialog();
                break;
            case QVLAutoUpdate::offerManual:
                UserPrompts::get().showMessage (UserPrompts::Icon::info, "Software Update", getManualInstallText (false));
                break;
            case QVLAutoUpdate::offerNone:
                UserPrompts::get().showMessage (UserPrompts::Icon::info, "Software Update", "No update available.");
                break;
            default:
                break;
        }
    }

    if (pendingAction == editorUpdateCheck || pendingAction == backgroundUpdateCheck)
        pendingAction = 0;
}

void MainAppWindow::checkFirmwareUpdates (bool forFactoryPresets)
{
    if (firmwareFeedFetch != nullptr)
        return;
    // Ctrl held when the check starts, or when it ends, forgets the skipped
    // factory-preset version.
    ctrlHeldAtCheck = forFactoryPresets && juce::ModifierKeys::currentModifiers.isCtrlDown();
    fetchForFactoryPresets = forFactoryPresets;

    FirmwareVersion firmware;
    if (deviceManager == nullptr || ! deviceManager->getFirmwareInfo (firmware, false))
    {
        // Without the unit's version there is nothing to compare with, and
        // nothing to try again later: the user is told to connect it.
        // Asked for by a deferred action, inside the tick: told once it has
        // returned.
        UserPrompts::postMessage (UserPrompts::Icon::warning, forFactoryPresets ? "Factory Presets Update" : "Firmware Update",
                                  noUnitForCheckText);
        if (pendingAction == firmwareUpdateCheck || pendingAction == factoryPresetCheck)
            pendingAction = 0;
        return;
    }
    juce::String deviceName, versionText;
    formatDeviceVersion (firmware, deviceName, versionText, nullptr);

    firmwareChecker = std::make_unique<QVLFirmwareUpdate> (nullptr, firmware.model, firmware.major, firmware.minor,
                                                           versionText, nullptr);
    firmwareFeedFetch = std::make_unique<FirmwareFeedFetch> (firmware.model);
    firmwareFeedFetch->startThread();
}

void MainAppWindow::finishFirmwareCheck (bool read, const FirmwareReleaseInfo& record, bool forFactoryPresets)
{
    auto& prompts = UserPrompts::get();
    int answer = 0;
    const bool checked = read && firmwareChecker != nullptr;
    if (checked)
    {
        releaseInfo = std::make_unique<FirmwareReleaseInfo>();
        firmwareChecker->release = record;
        answer = firmwareChecker->compareWithInstalled (releaseInfo.get());
        // An end-of-life release that is not newer offers nothing.
        if (answer == 2)
            answer = 0;
        uint32_t major = 0, revision = 0;
        firmwareChecker->getReleaseVersion (firmwareVersionText, major, revision);
    }

    if (! forFactoryPresets)
    {
        if (! checked)
            prompts.showMessage (UserPrompts::Icon::warning, "Firmware Update", checkFailedText);
        else if (answer == 1)
        {
            const auto text = "Firmware update " + firmwareVersionText + " is available.\n"
                              + "Click OK to open QuorvelBot and update the device.";
            // Opening the updater: it checks the unit it begins with itself.
            const auto bound = PromptPlace::unitIndependent();
            if (prompts.askOkCancel (UserPrompts::Icon::info, "Firmware Update", text) && content != nullptr)
            {
                updaterLaunched = true;
                content->launchFirmwareUpdater ({});
            }
        }
        else if (answer == 3)
            prompts.showMessage (UserPrompts::Icon::info, "Firmware Update", getManualInstallText (true));
        else
            prompts.showMessage (UserPrompts::Icon::info, "Firmware Update", "No firmware updates available.");

        if (! updaterLaunched && pendingAction == firmwareUpdateCheck)
            pendingAction = 0;
        return;
    }

    bool prompted = false;
    if (! checked)
    {
        prompts.showMessage (UserPrompts::Icon::warning, "Firmware Update", checkFailedText);
        prompted = true;
    }
    else if (record.factoryPresets.available && Launcher::isOpenableUrl (record.factoryPresets.url) && settings != nullptr)
    {
        // The page comes from the feed: only an http or https page is one.
        if (ctrlHeldAtCheck || juce::ModifierKeys::currentModifiers.isCtrlDown())
        {
            settings->presetsVersionMajor = 0;
            settings->presetsVersionMinor = 0;
        }
        const int p = (int) record.factoryPresets.version.major;
        const int q = (int) record.factoryPresets.version.revision;
        FirmwareVersion firmware;
        if (deviceManager != nullptr && deviceManager->getFirmwareInfo (firmware, false))
        {
            const int unitMajor = (int) (firmware.major & ~IdentificationMessage::betaBit);
            const int unitMinor = (int) firmware.minor;
            const bool unitHasIt = unitMajor > p || (unitMajor == p && unitMinor >= q);
            const bool skippedLower = settings->presetsVersionMajor < p
                                      || (settings->presetsVersionMajor == p && settings->presetsVersionMinor < q);
            if (unitHasIt && skippedLower)
            {
                prompted = true;
                // A web page or a setting: the answer needs no unit.
                const auto bound = PromptPlace::unitIndependent();
                const int choice = prompts.askYesNoCancel (UserPrompts::Icon::info, "Factory Presets Update",
                                                           getFactoryPresetsText (p, q), "Get Presets", "Ignore", "Cancel");
                if (choice == 1)
                    Launcher::get().openUrl (record.factoryPresets.url);
                if (choice == 1 || choice == 2)
                {
                    settings->presetsVersionMajor = p;
                    settings->presetsVersionMinor = q;
                }
            }
        }
    }
    if (! prompted)
        prompts.showMessage (UserPrompts::Icon::info, "Firmware Update", "No factory preset updates available.");
    if (pendingAction == factoryPresetCheck)
        pendingAction = 0;
}

void MainAppWindow::handleDeviceEvent (int32_t event)
{
    // The tick delivers these events: what they tell is shown once it has
    // returned.
    const auto productName = juce::String ("Tarqon-Edit III");

    if (event == 2)
    {
        // Another program of the maker holds the unit: let the user pick
        // other ports, and do not try these again by themselves.
        forgetPortsAndClose();
        performCommand (commandPreferences);
        UserPrompts::postMessage (UserPrompts::Icon::info, productName, deviceInUseText (productName));
    }
    else if (event == 4)
    {
        if (checkFirmwareCompatibility())
        {
            pendingAction = 0;
            actionQueue.clear();
            if (settings != nullptr && settings->checkForUpdate && ! editorUpdateOffered)
                queueDeferredAction (backgroundUpdateCheck);
            deviceManager->startInitialization();
            if (auto* observer = windowObserver.load())
                observer->unitAccepted();
        }
        else
        {
            forgetPortsAndClose();
        }
    }
    else if (event == 16)
    {
        if (pendingAction == queryParamDefinitions)
            pendingAction = 0;
    }
}

juce::String MainAppWindow::getEditorVersionText()
{
    return "Tarqon-Edit III" + juce::String::formatted (" version %d.%.2d.%.2d", 1, 15, 3);
}

bool MainAppWindow::checkFirmwareCompatibility()
{
    const auto versionText = getEditorVersionText();
    if (deviceManager == nullptr)
        return false;

    FirmwareVersion firmware;
    if (! deviceManager->getFirmwareInfo (firmware, false))
    {
        UserPrompts::postMessage (UserPrompts::Icon::warning, "Unknown device",
                                  "The version information could not be queried.");
        return false;
    }

    const RequiredFirmware* required = nullptr;
    for (const auto& row : requiredFirmware)
        if (row.model == (int) firmware.model)
            required = &row;

    if (required == nullptr)
    {
        UserPrompts::postMessage (UserPrompts::Icon::warning, "Incompatible Firmware Version",
                                  "The connected device is not compatible with " + versionText);
        return false;
    }

    // The beta flag is no part of the version: a beta of an older release
    // is that older release.
    const auto major = firmware.major & ~IdentificationMessage::betaBit;
    if (major > required->major || (major == required->major && firmware.minor >= required->minor))
        return true;

    FirmwareVersion requiredVersion;
    requiredVersion.model = firmware.model;
    requiredVersion.major = required->major;
    requiredVersion.minor = required->minor;
    requiredVersion.version = (float) required->major + (float) required->minor / 100.0f;
    juce::String deviceName, requiredText;
    formatDeviceVersion (requiredVersion, deviceName, requiredText, nullptr);

    UserPrompts::postMessage (UserPrompts::Icon::warning, "Incompatible Firmware Version",
                              versionText + " requires " + deviceName + " firmware version " + requiredText
                                  + " or later.\nPlease update the connected device.");
    return false;
}

//==============================================================================
bool MainAppWindow::canQuit()
{
    return canQuit (quitEnd);
}

bool MainAppWindow::canQuit (ConnectionEnd end)
{
    // A second close while the quit's questions (or its settings warning)
    // are open shows nothing more: the first quit's answers decide.
    if (insideCanQuit || askingToEnd)
        return false;
    const juce::ScopedValueSetter<bool> inside (insideCanQuit, true);

    // Whatever may refuse the quit is asked before anything is changed: a
    // refusal leaves the program exactly as it was.
    if (! confirmQuit (end))
        return false;

    // The person chose to stop what still writes to the unit: each is
    // stopped now, and what it leaves unfinished is logged.
    ConnectionPass pass (*this, end);
    stopRunningWrites (pass);

    // Panels that tell the unit something as they close (the tuner's mode,
    // the foot-controller page's EZ mode) close while the transport still
    // sends, and their messages reach the unit before it pauses.
    closePanelsThatTellTheUnit();

    if (settings != nullptr)
        settings->clearRefreshIntervals();
    pauseForQuit (pass);
    closeAllPanels();
    // The block editor's pickers (its page's drop-downs, the header's type
    // and library lists, the cabinet picker) close without remembering
    // their state, then its page and value bubble go.
    if (auto* editor = content != nullptr ? content->getEffectEditor() : nullptr)
    {
        editor->closeCabPicker (true, true, false);
        editor->closeOpenPopups();
    }
    closing = true;
    timerCallback();
    detachTitlebarButtons();

    if (settings != nullptr)
    {
        settings->mainWindowState = getWindowStateAsString();
        if (deviceManager != nullptr)
            deviceManager->saveRecentPresets (settings->presetMru);
        // Written while a box can still be shown: a folder that cannot be
        // written would otherwise lose the session's settings without a
        // word. The program ends either way.
        if (! settings->save())
            UserPrompts::get().showMessage (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                            getSettingsNotSavedText (settings->getLastSaveError()));
    }
    return true;
}

bool MainAppWindow::confirmQuit (ConnectionEnd end)
{
    auto* manager = content != nullptr ? content->getManageDialog() : nullptr;

    // Whatever writes to the unit would be cut half-way, the memory
    // manager's save among them.
    juce::StringArray agreed;
    if (! confirmStoppingWrites (agreed, end))
        return false;

    // The manager asks about its unsaved changes or the reading it runs;
    // Cancel keeps it open. A save of its changes was asked about above and
    // is stopped with the other writes.
    if (manager != nullptr && manager->isVisible() && manager->getRunningWriteName().isEmpty()
        && ! manager->requestClose())
        return false;

    // The questions waited for a person while the program ran on: a write
    // that began meanwhile is asked about too.
    return confirmStoppingWrites (agreed, end);
}

juce::String MainAppWindow::getSettingsNotSavedText (const juce::String& reason)
{
    return "The settings could not be saved, so the changes made to them in this session will be missing at the "
           "next start.\n\n"
           + reason;
}

void MainAppWindow::closePanelsThatTellTheUnit()
{
    if (content == nullptr)
        return;

    juce::Array<K3ComponentComm*> closed;
    if (auto* pkEditor = content->getPkSwitchEditor(); pkEditor != nullptr && pkEditor->isVisible())
    {
        pkEditor->deactivate();
        closed.add (pkEditor);
    }
    if (auto* tuner = content->getTuner(); tuner != nullptr && tuner->isVisible())
    {
        tuner->closeTuner();
        closed.add (tuner);
    }

    // Only a transport that sends can deliver them; a paused one holds
    // every request until the quit purges it.
    if (closed.isEmpty() || transport == nullptr || ! transport->isThreadRunning() || ! transport->arePortsOpen()
        || transport->isCommunicationPaused())
        return;

    // Real time, whatever clock the program reads for its time-outs: a unit
    // that does not answer holds the quit for this long at most.
    const auto start = juce::Time::getMillisecondCounter();
    const auto unsettled = [&closed] {
        for (auto* panel : closed)
            if (panel->hasUnsettledRequests())
                return true;
        return false;
    };
    while (unsettled() && juce::Time::getMillisecondCounter() - start < leaveMessagesWaitMs)
        juce::Thread::sleep (1);
}

//==============================================================================
juce::String MainAppWindow::getAboutTitle()
{
    return "About " + juce::String ("Tarqon-Edit III");
}

juce::String MainAppWindow::getAboutLinkText()
{
    // The address as people type it: no scheme, no final slash.
    auto address = juce::String (productPageUrl).fromFirstOccurrenceOf ("://", false, false);
    if (address.endsWithChar ('/'))
        address = address.dropLastCharacters (1);
    return "For updates please visit " + address;
}

juce::String MainAppWindow::getAboutMessage (juce::int64 wallClockMs)
{
    const auto year = juce::Time (wallClockMs).getYear();
    return juce::String::formatted ("Version %d.%0.2d.%0.2d", 1, 15, 3) + "\n\n"
           + juce::String::charToString ((juce::juce_wchar) 169) + " " + juce::String (firstCopyrightYear) + "-"
           + juce::String (year) + " Quorvel Audio. All rights reserved.";
}

void MainAppWindow::showAboutBox()
{
    showGenericDialog (this, getAboutTitle(), getAboutMessage (ProgramClock::wallClockReading()), getAboutLinkText(),
                       productPageUrl, {});
}
