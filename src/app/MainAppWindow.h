#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "device/engine/RunningWrites.h"
#include "device/link/PortPass.h"
#include "widgets/PanelHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class K3DeviceManager;
class MainContentComponent;
class K3GlobalConfiguration;
class MidiProcessing;
class TextStore;
class K3SkinManager;
class DeviceLock;
class QvlLookAndFeel;
class Tier3CommandTarget;
class K3AutoUpdate;
class K3AutoUpdateThread;
class QVLFirmwareUpdate;
struct FirmwareReleaseInfo;
namespace updatefeed { struct Reading; }

// The one top-level window of the application and the main loop of the
// program. Its 33 ms timer keeps the MIDI ports open and the connected state
// current, delivers the device manager's events, runs one step of the
// operation engine and lets the panels refresh, decides the pages' refresh
// intervals, acts on a pause of communication and runs deferred actions.
// It also checks the unit's firmware against the editor, answers whether the
// program may quit, and keeps the window state and the recent presets.
//
// The title bar is JUCE's own, drawn by the application's look-and-feel,
// which also owns the pause, preferences and normal-size buttons the window
// shows in it.
//
// Everything runs on the message thread.
class MainAppWindow : public juce::DocumentWindow,
                      public juce::Button::Listener,
                      public juce::Timer,
                      public juce::ChangeBroadcaster,
                      public juce::ChangeListener,
                      public PanelHost
{
public:
    // Nominal content size, the page layouts' grid.
    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 932;
    static constexpr int tickIntervalMs = 33;
    static constexpr uint32_t retryIntervalMs = 1000;
    static constexpr uint32_t retryIntervalAfterReleaseMs = 5000;
    static constexpr int64_t clockGapMs = 10000;

    // Deferred action codes: PanelHost::DeferredAction.

    // Commands the window's buttons and the window itself perform.
    enum Command
    {
        commandPreferences = 1400,
        commandFullScreen = 1401,
        commandNormalSize = 1402,
        commandPauseCommunications = 1404,
        commandShowAvailableDevices = 1312
    };

    // Shown at once unless told otherwise; then show() shows it.
    explicit MainAppWindow (bool showWhenMade = true);
    ~MainAppWindow() override;

    // Makes the window visible and starts its tick.
    void show();

    // The quit check and what is saved before quitting: false (with nothing
    // changed) when the user keeps a write to the unit running (see
    // findRunningWrites) or keeps the manager's unsaved changes; otherwise
    // stops the writes the user chose to stop (logging what each left
    // unfinished), closes the panels that tell the unit something on closing
    // and waits a short while for their messages, then stops communication,
    // closes the other panels, runs one last tick, stores
    // "MAIN_WINDOW_STATE" and "PRESET_MRU" and writes the settings, warning
    // when they could not be written.
    bool canQuit();
    // How long the quit waits at most for the closing panels' messages.
    static constexpr uint32_t leaveMessagesWaitMs = 1000;

    // Appends a deferred action unless it is already queued.
    void queueDeferredAction (int code) override;
    // The next tick pauses or resumes communication. A pause asks first
    // about the writes under way (askBeforeEndingConnection); Stop stops
    // them, Keep Running keeps them, and either way the pause stays asked
    // for and comes once the writes still running have ended (an operation
    // of the engine part-way is waited for unless it is one the person
    // stopped).
    void requestPauseToggle();
    // Port handling stops for the device list's scan (its pass, from
    // takePortsForDeviceList, is held until handling resumes) and resumes
    // when the list is done.
    void resumePortHandling();
    // 1 once the pause state changed; read under the window's lock.
    int getBroadcastState() const override;

    void setConnected (bool connected);
    // Close one port and open it again by its configured name, after asking
    // about the writes under way; false when kept (nothing touched) or when
    // the port did not open.
    bool reopenInputPort();
    bool reopenOutputPort();
    // Both ports back to the settings' defaults, after one question about
    // the writes under way: on Keep Running both stay on the ports open
    // (and the settings name them), on Stop both change.
    bool resetPorts();
    // Hands the ports to the device list: asks about the writes under way,
    // then stops port handling and closes both ports. False (nothing
    // touched) when the person keeps the writes running.
    // The pass is held until resumePortHandling; the scan is lent it.
    const PortPass* takePortsForDeviceList();

    //==========================================================================
    // The one gate for ending the connection. Every path that closes,
    // reopens or pauses the ports asks here first and gets a pass for its
    // end; the transport's close, stop and pause take that pass.
    enum class ConnectionEnd
    {
        quit,
        closeWindow,
        showAvailableDevices,
        pause,
        inputPortChange,
        outputPortChange,
        clockGap,
        firmwareUpdater,
        portsReset,
        unitRefused,
        numEnds
    };
    static constexpr ConnectionEnd connectionEnds[] = { ConnectionEnd::quit,
                                                        ConnectionEnd::closeWindow,
                                                        ConnectionEnd::showAvailableDevices,
                                                        ConnectionEnd::pause,
                                                        ConnectionEnd::inputPortChange,
                                                        ConnectionEnd::outputPortChange,
                                                        ConnectionEnd::clockGap,
                                                        ConnectionEnd::firmwareUpdater,
                                                        ConnectionEnd::portsReset,
                                                        ConnectionEnd::unitRefused };
    static_assert (std::size (connectionEnds) == static_cast<size_t> (ConnectionEnd::numEnds),
                   "every way of ending the connection has its row in connectionEnds");
    // The end's name for the log and for test messages.
    static const char* getConnectionEndName (ConnectionEnd end);
    // What the log says ended a write ("quitting", "pausing communication" ...).
    static juce::String getEndedByText (ConnectionEnd end);
    // The question's button that stops the writes ("Stop and Quit" ...).
    static juce::String getStopButtonText (ConnectionEnd end);
    static constexpr const char* keepRunningText = "Keep Running";
    // What ends the writes when the unit goes away, and the message's head.
    static constexpr const char* disconnectEndedByText = ::unitGoneEndedByText;
    static constexpr const char* writesCutByDisconnectText = "The unit was disconnected while it was being written to.";
    // The gate's agreement to one end of the connection. Only the gate makes
    // one; every port helper of the window that closes, reopens, suspends or
    // pauses the ports asks for it, so no end can touch the ports without
    // having passed the gate. It carries that end's agreement alone (and
    // the names of the writes stopped for it) and is spent when its end is
    // done: a disconnection that end left behind is not told as a lost
    // unit, nothing later is. Move-only; an empty pass is a refusal.
    class ConnectionPass
    {
    public:
        ConnectionPass() = default;
        ConnectionPass (ConnectionPass&& other) noexcept { *this = std::move (other); }
        ConnectionPass& operator= (ConnectionPass&& other) noexcept;
        ConnectionPass (const ConnectionPass&) = delete;
        ConnectionPass& operator= (const ConnectionPass&) = delete;
        ~ConnectionPass() { spend(); }

        explicit operator bool() const noexcept { return window != nullptr; }
        ConnectionEnd getEnd() const noexcept { return end; }
        // What the transport's closing, stopping and pausing calls take,
        // for this end alone (lent to whoever holds the ports for it).
        const PortPass& getPortPass() const noexcept { return port; }
        // The writes the person chose to stop for this end.
        const juce::StringArray& getStoppedWrites() const noexcept { return stopped; }
        // The end is done.
        void spend();

    private:
        friend class MainAppWindow;
        ConnectionPass (MainAppWindow& owner, ConnectionEnd forEnd)
            : window (&owner), end (forEnd), port (issuePortPass())
        {
        }
        MainAppWindow* window = nullptr;
        ConnectionEnd end = ConnectionEnd::quit;
        PortPass port;
        juce::StringArray stopped;
    };

    // Asks about every write under way (findRunningWrites): a pass when
    // there is none, or when the person chose to stop them (each is stopped
    // then, and has queued its clean-ups while the ports are still the
    // unit's, and what it left unwritten is logged); an empty pass when
    // they keep running, and then nothing is touched. A second ending asked
    // for while the question is open is refused. Never from inside a tick.
    ConnectionPass askBeforeEndingConnection (ConnectionEnd end);
    // The firmware updater takes the ports as its own: the window holds the
    // end's pass until the updater has gone, and its port choice is lent it.
    const PortPass& holdPassForUpdater (ConnectionPass pass);
    // Closes every dialog, the device list and the preferences included,
    // and the tool windows.
    void closeAllPanels();
    // The content's first open dialog; nullptr without one (or content).
    juce::Component* getOpenDialog() const override;
    bool isDialogOpen() const;
    double getUiScale() const;
    void setTooltipsEnabled (bool on);
    void restoreNormalSize();
    void fillDisplay();

    // Whether the identified unit runs firmware this editor supports; shows
    // why when it does not.
    bool checkFirmwareCompatibility();

    // The editor's version text for the firmware messages.
    static juce::String getEditorVersionText();

    // The About box: the editor's version, copyright and the link to the
    // product page; returns when it is closed.
    void showAboutBox();
    // The product page the About box links to, and the first year of the
    // copyright line.
    static constexpr const char* productPageUrl = "https://quorvel.example.com/tarqon-edit-iii/";
    static constexpr int firstCopyrightYear = 2019;
    // The About box's title and message for the wall-clock time (ms since
    // 1970) at which it is shown.
    static juce::String getAboutTitle();
    static juce::String getAboutMessage (juce::int64 wallClockMs);
    static juce::String getAboutLinkText();
    // The maker's support page, named by the update messages.
    static constexpr const char* supportPageUrl = "https://quorvel.example.com/support/";

    //==========================================================================
    // Update checks. Each fetches its feed on a worker while its action stays
    // pending; the tick finishes it (prompts and messages) once the worker
    // has ended.

    // Action 2, and the background check's newer editor: offers the update
    // and runs its download in the update dialog.
    void checkEditorUpdate();
    // Action 5: the background check, silent unless a newer editor exists.
    void startUpdateCheckThread();
    // Actions 3 (firmware) and 4 (factory presets).
    void checkFirmwareUpdates (bool forFactoryPresets);

    // Shown under the check's title when a check the user asked for could
    // not read its feed.
    static constexpr const char* checkFailedText = "Unable to check for updates. Please try again later.";
    static constexpr const char* noUnitForCheckText = "No unit is connected. Connect the unit to check for its firmware updates.";
    static juce::String getManualInstallText (bool firmware);
    static juce::String getFactoryPresetsText (int major, int minor);

    // For tests: the editor updater (null before the first check), and
    // whether a feed is being fetched for a pending check.
    K3AutoUpdate* getEditorUpdater() const noexcept { return editorUpdater.get(); }
    bool isUpdateFetchRunning() const;
    bool isUpdateCheckThreadRunning() const noexcept { return updateCheckThread != nullptr; }
    // The background check has ended and its finding waits for the tick.
    bool isUpdateCheckResultWaiting() const;
    bool isFirmwareUpdaterLaunched() const noexcept { return updaterLaunched; }

    MainContentComponent* getContent() const noexcept { return content; }

    // The rest of the panels' host (PanelHost): the content's, through it;
    // nullptr, 0 or nothing without a content.
    void showBubbleMessage (const juce::String& text, int timeMs) override;
    PickerWindow* getPicker() const override;
    K3EffectEditorContent* getEffectEditor() const override;
    GridUnitContent* getGrid() const override;
    QuickBuildPanel* getQuickBuildPanel() const override;
    bool isQuickBuildShown() const override;
    SceneManagerPanel* getSceneManagerPanel() const override;
    AmpInfoPopup* getAmpInfoPopup() const override;
    PkSwitchEditor* getPkSwitchEditor() const override;
    PPSwitchEditor* getPPSwitchEditor() const override;
    SequencerDialog* getSequencerDialog() const override;
    ModifierDialog* getModifierDialog() const override;
    BlockLibrarySaveDlg* getBlockLibrarySaveDlg() const override;
    PresetCabBundleExport* getBundleExport() const override;
    int getPreferenceChange (const juce::ChangeBroadcaster* source) const override;
    juce::ChangeBroadcaster* getWindowBroadcaster() override { return this; }
    // Whether the paused-communication panel is showing.
    bool isPausePanelShown() const;

    //==========================================================================
    // State, for the panels (and tests).
    bool isConnected() const noexcept override { return connected; }
    int getPendingAction() const noexcept { return pendingAction; }
    const juce::Array<int>& getActionQueue() const noexcept { return actionQueue; }
    uint32_t getLastReopenAttempt() const noexcept { return lastReopenAttempt; }
    uint32_t getRetryInterval() const noexcept { return retryInterval; }
    int getNominalWidth() const noexcept { return nominalWidth; }
    int getNominalHeight() const noexcept { return nominalHeight; }
    bool isPauseToggleRequested() const noexcept { return pauseToggleRequested; }
    // Timer callbacks that arrived, and ticks that ran (a callback that
    // arrives while a tick waits for a box returns at once).
    int getNumTimerCallbacks() const noexcept { return timerCallbacks; }
    int getNumTicksRun() const noexcept { return ticksRun; }

    // Sees milestones of the window (the simulated build measures start-up
    // with it). Not owned; nullptr removes it.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        // The window's content was painted for the first time.
        virtual void windowPainted() {}
        // A unit passed the firmware check and its initialisation was queued.
        virtual void unitAccepted() {}
    };
    static void setObserver (Observer* observer) noexcept;
    static Observer* getObserver() noexcept;

    //==========================================================================
    void resized() override;
    void closeButtonPressed() override;
    void maximiseButtonPressed() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    // Performs a command through the command target, as a menu would.
    void performCommand (int commandId);

    void tickPanels();
    // Opens the device list when more than one MIDI input carries the
    // unit's name.
    void openDeviceListForSeveralUnits();
    // The port code behind the gate (MainAppWindowPorts.cpp): these touch
    // the ports without asking; their callers have asked, or nothing can be
    // under way (no connection, or the unit was refused).
    void reopenPorts();
    void releasePorts (const ConnectionPass& pass);
    void forgetPortsAndClose();
    // Closes one port and opens it again by its configured name.
    bool reopenPort (const ConnectionPass& pass, bool input);
    // Puts the name of the port still open back in the settings (a port
    // change that was not made).
    void keepOpenPortInSettings (bool input);
    // Pauses the transport (resuming needs no pass).
    void applyPause (const ConnectionPass& pass);
    void resumeCommunication();
    // The quit's stop of communication: paused, queued reads withdrawn.
    void pauseForQuit (const ConnectionPass& pass);
    // Stops port handling, holding the pass, until resumePortHandling.
    void suspendPortHandling (ConnectionPass pass);
    ConnectionPass portHandlingPass;
    ConnectionPass updaterPass;
    // The pass of a pause asked for and not taken yet.
    ConnectionPass pausePass;
    // A pass spent: its end is done.
    void passSpent (ConnectionEnd end);
    // The transport's part of a pass: made here only.
    static PortPass issuePortPass() { return PortPass (PortPass::Issued {}); }
    // Whether an operation of the engine still runs that the pause waits
    // for (every write still running, and the head operation part-way,
    // but for those stopped for the pause).
    bool pauseMustWait() const;
    // A clock gap (sleep) inside the tick: the ports are released at once
    // when nothing writes, else the question is posted and the ports are
    // released only on Stop.
    void releasePortsAfterClockGap();
    bool clockGapQuestionPosted = false;
    // Stops every write under way, logging what each left unwritten; the
    // names of those stopped go into the pass.
    void stopRunningWrites (ConnectionPass& pass);
    // The connection went without the gate (the unit unplugged): ends the
    // engine's writes, the songs' job and the enrolled writers, and posts
    // one message saying what each left unwritten. Nothing when the person
    // chose the end at the gate.
    void tellWritesEndedByDisconnect();
    bool connectionEndAgreed = false;
    // Set while the gate's question is open.
    bool askingToEnd = false;
    // Set while the quit's questions are open: a second close waits for them.
    bool insideCanQuit = false;
    // What the next quit is, for its question's words.
    ConnectionEnd quitEnd = ConnectionEnd::quit;
    bool canQuit (ConnectionEnd end);
    void runDeferredAction (int code);
    bool setDeviceLockForPause (bool paused);
    void broadcastPauseChange();
    void setPauseShown (bool paused);
    void handleDeviceEvent (int32_t event);
    // Tick step 3: the background check's end.
    void collectUpdateCheckThread();
    // The ends of the fetches of the checks the user asked for.
    void collectUpdateFetches();
    // From the tick: when a check's worker has ended, posts the two above
    // (once), whose offers and answers wait on the user.
    void postUpdateFindings();
    void finishEditorUpdateCheck (const updatefeed::Reading& reading, bool askedByUser);
    void finishFirmwareCheck (bool read, const FirmwareReleaseInfo& record, bool forFactoryPresets);
    // Whether the firmware updater is open, or about to open.
    bool isFirmwareUpdaterOpen() const;
    bool isEditorUpdaterShowing() const;
    void limitMaximumToDisplay();
    // The questions of the quit, before anything changes: false when refused.
    bool confirmQuit (ConnectionEnd end);
public:
    // The kinds of write the gate asks about (RunningWrites.h).
    using RunningWriteKind = ::RunningWriteKind;
    static constexpr const auto& runningWriteKinds = ::runningWriteKinds;
    static const char* getRunningWriteKindName (RunningWriteKind kind) { return ::getRunningWriteKindName (kind); }
    using RunningWrite = ::RunningWrite;
    // Every write to the unit under way: each operation of the engine that
    // its table marks as writing and that is queued or running, the memory
    // manager's save or amp-channel work, a song or set list job that
    // writes (its dialog shown or not), the firmware updater's send or
    // backup, and every writer enrolled in the RunningWriteRegister.
    std::vector<RunningWrite> findRunningWrites() const;
    // The question asked about the writes an end of the connection would cut.
    static juce::String getRunningWritesQuestion (const juce::StringArray& names, ConnectionEnd end = ConnectionEnd::quit);
    // The text the quit logs for an operation of the engine it stopped.
    static juce::String getStoppedOperationText (const juce::String& name);
    // The warning shown when the settings could not be saved at quit.
    static juce::String getSettingsNotSavedText (const juce::String& reason);
private:
    // Asks about the writes under way that were not asked about yet
    // (named in `agreed`, which takes the new names): false when the person
    // keeps them running.
    bool confirmStoppingWrites (juce::StringArray& agreed, ConnectionEnd end);
    // Closes the tuner and the foot-controller page, then waits (at most
    // leaveMessagesWaitMs) until what they sent on closing was answered or
    // failed.
    void closePanelsThatTellTheUnit();
    void attachTitlebarButtons();
    void detachTitlebarButtons();

    int pendingAction = 0;
    juce::Array<int> actionQueue;

    K3DeviceManager* deviceManager = nullptr;
    K3GlobalConfiguration* settings = nullptr;
    MidiProcessing* transport = nullptr;
    TextStore* textStore = nullptr;
    K3SkinManager* skinManager = nullptr;
    DeviceLock* deviceLock = nullptr;
    QvlLookAndFeel* lookAndFeel = nullptr;
    Tier3CommandTarget* commandTarget = nullptr;
    // Owned through the window's content slot.
    MainContentComponent* content = nullptr;

    int nominalWidth = 0;
    int nominalHeight = 0;
    juce::ComponentBoundsConstrainer constrainer;

    bool connected = false;
    // A change of the connection that the views have not followed yet (it
    // came while the editor's update window showed).
    bool connectionViewsPending = false;
    void applyConnectionToViews (bool nowConnected);
    uint32_t lastReopenAttempt = 0;
    uint32_t retryInterval = retryIntervalMs;
    int64_t lastWallClock = 0;
    bool pauseToggleRequested = false;
    bool portHandlingSuspended = false;

    int broadcastState = 0;
    juce::CriticalSection windowLock;

    // The update checks' members, deleted in this order after the window
    // lock (see the destructor).
    class FirmwareFeedFetch;
    std::unique_ptr<QVLFirmwareUpdate> firmwareChecker;
    std::unique_ptr<FirmwareReleaseInfo> releaseInfo;
    juce::String firmwareVersionText;
    juce::DialogWindow::LaunchOptions updaterDialogOptions;
    std::unique_ptr<K3AutoUpdate> editorUpdater;
    std::unique_ptr<K3AutoUpdateThread> updateCheckThread;
    // The fetches of the checks the user asked for (actions 2, 3 and 4).
    std::unique_ptr<K3AutoUpdateThread> editorFeedFetch;
    std::unique_ptr<FirmwareFeedFetch> firmwareFeedFetch;
    bool fetchForFactoryPresets = false;
    bool ctrlHeldAtCheck = false;
    bool updaterLaunched = false;
    // The editor's update was offered in this run: the background check
    // after a reconnection does not offer it again.
    bool editorUpdateOffered = false;

    bool insideTick = false;
    bool updateFindingsPosted = false;
    // Set by the quit check: its last tick and any after it show no prompt
    // and start nothing (a box would wait for an answer nobody gives).
    bool closing = false;
    int timerCallbacks = 0;
    int ticksRun = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAppWindow)
};
