#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/ReleaseNotesWindow.h"
#include "controls/BoundPrompts.h"
#include "widgets/PanelHost.h"
#include "base/SingletonHolder.h"
#include "device/link/IdentificationMessages.h"
#include "manager/TarqonManageDialogListener.h"

#include <array>
#include <cstdint>

class DeviceEnumerator;
class DeviceLock;
class K3BlockLibraryManager;
class K3DeviceManager;
class K3EffectManager;
class K3GlobalConfiguration;
class ListPicker;
class MainAppWindow;
class MainContentComponent;
class MidiProcessing;
class PresetBundleReader;
class PresetDumpReader;
class SnapshotList;
class TextStore;
enum class OperationId : int;

// The one command target of the application: every menu entry, keyboard
// shortcut and many buttons are its commands. The application's command
// manager registers them all when the main window is made and asks the
// target, whenever a menu is drawn or a key is pressed, for each command's
// text, enabled state, tick and default key (getCommandInfo). perform()
// carries a command out; panels reach it through performFromMenu() and the
// other invocation helpers, which run a command even while it is shown
// disabled.
//
// It also follows the device manager's events: it keeps the unit's identity
// from the last identification, greys out every command but "Pause
// Communications" while an operation that locks the editor runs, and resumes
// work that waited for a refresh of the unit's lists.
//
// The singleton container makes it after the device manager. Message thread
// only.
class Tier3CommandTarget : public juce::ApplicationCommandTarget,
                           public juce::ChangeListener,
                           public TarqonManageDialogListener,
                           public PanelCommands
{
public:
    // Takes the managers from the application's container (all null without
    // an application object).
    Tier3CommandTarget();
    ~Tier3CommandTarget() override;

    //==========================================================================
    // What the rules of getCommandInfo read, taken once per call.
    struct CommandState
    {
        bool modalOpen = false;
        bool managerVisible = false;
        bool sequencerVisible = false;
        bool performPanelVisible = false;
        bool portsOpen = true;
        bool paused = false;

        int editorEffect = 0;            // the block editor's effect (0: none)
        bool editorShowsControl = false; // the editor shows the Control block
        // The editor's name for each channel of its block (empty: none).
        std::array<juce::String, 6> editorChannelNames;
        // The editor's block-library selector names an entry.
        bool libraryEntrySelected = false;

        bool cellSelected = false;
        int row = 0, column = 0;
        bool cellHasConnections = false; // to the previous or the next column

        // From the block record of the selected cell or the editor's block.
        int effectId = 0;
        int blockType = 0;
        int currentChannel = 0;          // 0 = A
        int channelCount = 0;

        uint8_t model = 0;
        bool presetLoaded = false;
        int currentScene = 0;            // 0 without a loaded preset
        std::array<juce::String, 8> sceneNames;

        int blockClipboardType = 0;      // 0: empty
        int channelClipboardType = 0;
        bool canUndo = false, canRedo = false;
        bool snapshotsListed = false;
        bool blockLibraryExists = false;

        // Settings the browser ticks read.
        int irProcessingMode = 0, irOutputFormat = 0, wavImportFormat = 0;

        // The memory manager's browser pane, as the Browser menu shows it.
        int managerTab = 0;
        int browserRows = 0, browserSelectedRows = 0;
        bool browserFavouritesOnly = false;
        bool browserAutoAudition = false;
        bool browserCanAudition = false;
        int browserScratchpad = 0;
        int browserSortMode = 0;         // 0 while the pane is not as sorted

        bool blockKnown() const noexcept { return effectId != 0; }
        bool isShunt() const noexcept { return effectId >= 1024 && effectId <= 1087; }
    };

    // A rule's answer: texts (when it gives any), enabled and ticked.
    struct RuleOutcome
    {
        bool hasTexts = false;
        juce::String shortName, description, category;
        bool enabled = true;
        bool ticked = false;
    };

    // The rule of a command for the state (texts, enablement before the
    // gates, tick).
    static RuleOutcome applyRule (int commandId, const CommandState& state);
    // The enabled state after the gates (commands switched off, paused, ports
    // closed, a modal panel open), given the rule's answer and the
    // command's availability.
    static bool applyGates (int commandId, const CommandState& state, bool commandsAreEnabled, bool ruleEnabled,
                            bool available);

    // The state the rules read, as it is now.
    CommandState takeStateSnapshot() const;

    //==========================================================================
    // The main content and the panels it holds; nullptr clears the panels.
    void attachMainContent (MainContentComponent* content);
    void setMainWindow (MainAppWindow* window) noexcept { mainWindow = window; }
    MainAppWindow* getMainWindow() const noexcept { return mainWindow; }
    MainContentComponent* getMainContent() const noexcept { return mainContent; }
    // The shared list picker whose results this target follows (the content
    // hands it over); nullptr for none.
    void setPicker (ListPicker* listPicker);

    //==========================================================================
    // The command manager's side.
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    // Always true: a command that can do nothing does nothing.
    bool perform (const InvocationInfo& info) override;
    // Whether the connected unit offers the command at all: "Manage NAM" and
    // "TONE3000" need a unit that takes NAM models.
    virtual bool isCommandAvailable (int commandId);

    // The text replaced by the command's description (or short name when it
    // has none), followed by " [key]" for each key press the application's
    // command manager maps to it; empty without an application object.
    static void appendShortcutsToText (juce::ApplicationCommandTarget* target, int commandId, juce::String& text);
    // The same for this target (PanelCommands).
    void appendShortcutsToText (int commandId, juce::String& text) override { appendShortcutsToText (this, commandId, text); }

    // The application's command manager and its Insert and Library menus
    // (PanelCommands); nullptr without an application object.
    juce::ApplicationCommandManager* getCommandManager() override;
    std::unique_ptr<juce::PopupMenu> buildInsertMenu() override;
    std::unique_ptr<juce::PopupMenu> buildLibraryMenu() override;
    std::unique_ptr<juce::PopupMenu> buildBrowserMenu (bool cabTable) override;

    //==========================================================================
    // Invocations for panels and menus. Each passes the command to perform()
    // as a menu invocation; arguments travel in the id's high 16 bits.
    void performFromMenu (int commandId) override;
    void loadSnapshot (int index) override;
    void recallLibraryEntry (int libraryEntryId) override;
    // The block the Block commands act on: the editor's, else the grid's
    // selected one (0: none).
    int getBlockCommandsTarget() const { return getCurrentBlock(); }
    // cell 0..83, mode and flag 0..15 each.
    void invokeMoveBlock (int cell, int mode, int flag);
    // For the Global and Controllers blocks always, else only for a block of
    // the current grid; false otherwise.
    bool invokeSelectEffect (int effectId) override;
    // Inserts a block instance (37..209) or a shunt (the first shunt the grid
    // does not use replaces the id given) at the selected cell; false without
    // a main window, for any other id and when all 64 shunts are in use.
    bool insertBlock (int effectId) override;

    //==========================================================================
    // The memory manager's requests before it opens a tab: 0 preset names,
    // 1 and 2 cabinet names (the cab and full-resolution cab tabs), 3 the
    // block library, 4 the NAM models (the two values go along).
    void requestDeviceRefresh (int kind, int value1, int value2);
    void resetRequest() noexcept { pendingManagerTab = 0; }
    // The memory manager's reports: it closed (nothing waits for a refresh
    // any more), or the unit's lists of a kind must be read again.
    void manageDialogClosed() override { resetRequest(); }
    void unitMemoryChanged (int kind) override { requestDeviceRefresh (kind, 0, 0); }

    // The outcome of the device list dialog: 1 opened and scanning, 2 a unit
    // was chosen (its ports given), 3 closed without a choice.
    struct DeviceListChoice
    {
        juce::String inputName;
        int inputIndex = -1;
        juce::String outputName;
        int outputIndex = -1;
    };
    void applyDeviceListOutcome (int outcome, const DeviceListChoice& chosen);

    //==========================================================================
    // The device list dialog (the content's, attached with it).
    // 1312 "Show Available Devices...": suspends the window's port handling,
    // then restarts the dialog's scan with the settings' default port names.
    void showAvailableDevices();
    DeviceEnumerator* getDeviceList() const noexcept { return deviceList; }
    // Follows the dialog's outcomes (nullptr: none any more).
    void attachDeviceList (DeviceEnumerator* dialog);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==========================================================================
    // State, for the panels (and tests).
    bool areCommandsEnabled() const noexcept { return commandsEnabled; }
    int getPickerPurpose() const noexcept { return pickerPurpose; }
    void setPickerPurpose (int purpose) noexcept { pickerPurpose = purpose; }
    int getPendingManagerTab() const noexcept { return pendingManagerTab; }
    uint8_t getDroppedPresetModel() const noexcept { return droppedPresetModel; }
    int getNumDroppedPresets() const noexcept { return droppedPresets.size(); }

    // The unit's identity as the last identification left it.
    struct DeviceIdentity
    {
        FirmwareVersion firmware;
        bool connected = false;
        DeviceInfo info;
    };
    const DeviceIdentity& getDeviceIdentity() const noexcept { return deviceIdentity; }

    //==========================================================================
    // Preset files, snapshots, SysEx file information, logs and release notes
    // (Tier3CommandTargetFiles.cpp).

    // Opens a preset-related file by its kind: a parameter script, a preset
    // bundle or a SysEx file (a preset or a bank of presets of this model or
    // a convertible one; a firmware file goes to the firmware updater).
    // Every refusal says why in one warning box. rememberFolder stores the
    // file's folder as the import folder. True when the file was taken.
    bool openFile (const juce::String& path, bool rememberFolder) override;
    // Whether presets of the file model may go to a unit of the connected one.
    static bool isConvertibleModel (int connectedModel, int fileModel) noexcept;
    // The name of a device model, empty for an unknown id.
    static juce::String getDeviceModelName (int model);
    // The readers of the preset library (not owned; nullptr for none).
    void setPresetDumpReader (PresetDumpReader* reader) noexcept { presetDumpReader = reader; }
    void setPresetBundleReader (PresetBundleReader* reader) noexcept { presetBundleReader = reader; }
    // Closes the release-notes window (the main window does at quit).
    void closeReleaseNotes();
    const ReleaseNotesWindow& getReleaseNotes() const noexcept { return releaseNotes; }

    // The text of the box shown for a command that this version does not
    // carry out yet.
    static constexpr const char* comingSoonText = "Coming soon.";

    //==========================================================================
    // Presets, scenes, the preset list and the text exports
    // (Tier3CommandTargetPresets.cpp).

    // The box that refuses a scene swap on the unit's firmware; empty when the
    // model and version allow it (the beta bit of the major number ignored).
    static juce::String getSceneSwapRefusal (int model, uint32_t major, uint32_t minor);
    // The mask of every scene after the current one (0..7): bits current + 1
    // to 7, none for the last scene.
    static int scenesAfterMask (int currentScene) noexcept;
    // The preset list file: one line per name, the slot plus the offset
    // zero-padded to the digits of the count, two blanks, a tab, the trimmed
    // name, a line feed. Empty for no names.
    static juce::String formatPresetList (const juce::StringArray& names, int offset);
    // The line prefixes of cab banks: "F1.", "F2.", "L." by kind for the
    // factory list, "U" and the bank's place in the list from 1 for the user
    // list.
    static juce::StringArray getCabBankPrefixes (const juce::Array<int32_t>& kinds, bool factory);
    // One line per name: prefix, slot from 1 zero-padded to the digits of the
    // count, two blanks, the trimmed name ("<EMPTY>" for a blank one), " (*)"
    // for an IR class other than 0 (never for an empty slot), CR LF.
    static void appendCabBankLines (juce::String& text, const juce::String& prefix, const juce::StringArray& names,
                                    const juce::Array<int32_t>& classes);
    // The cab list file of kind 0 (user banks) or 1 (factory banks) from the
    // device manager's name cache: prefix, slot number, two blanks, the name,
    // " (*)" for an IR class other than 0, CR LF. Empty without a manager.
    static juce::String formatCabList (K3DeviceManager* manager, int kind);
    // Writes an export to a temporary sibling and moves it over the file; on
    // failure the old file stays and a warning box titled as the chooser
    // names the path. True when written.
    static bool writeTextExport (const juce::String& title, const juce::File& file, const juce::String& text);

    //==========================================================================
    // Commands of the routing grid's gestures (Tier3CommandTargetGrid.cpp).

    // 2001 "Move": queues Move Block with the grid position (bits 16..23),
    // the move kind (bits 28..31) and the distance (bits 24..27); false
    // when the move was refused (another one runs, or no distance).
    bool moveGridBlocks (int packedCommandId);
    // 1206 "Bypass/Engage" (2, false), 1214 "Bypass" (1, true), 1215
    // "Engage" (0, true): the bypass of the grid's selected block when the
    // connected model can bypass it.
    void setBypass (int state, bool allScenes);
    // 2512 "Block Information": the grid's cells switch between their
    // pictures and the block information, and back.
    void toggleBlockInformation();
    // 1500 "Move focus to Grid": keyboard-focus mode of the grid, unless a
    // modal panel of the main content is open.
    void moveFocusToGrid();

    //==========================================================================
    // Blocks: clipboard, placement, the block library, bypass, channels, row
    // and column moves, the editor's block and the quick build panel
    // (Tier3CommandTargetBlocks.cpp). Each does nothing (and says nothing)
    // without what it needs: the device manager, the grid, a selected cell,
    // a suitable block.

    // The block commands of perform(): the command in the low 16 bits, the
    // argument (an effect id, a library entry id) in the high 16 bits.
    void performBlockCommand (int commandId);

    // The memory manager's Browser commands (2200-2212, 2214-2222, 2224-2234,
    // 2497-2508): the pane's operations on the manager, the IR import
    // settings (Tier3CommandTargetBrowser.cpp). Those that act on what the
    // user sees do nothing while the manager is hidden; every one does
    // nothing without the manager.
    void performBrowserCommand (int commandId);
    // 1202 "Paste": the block clipboard into the Controllers block shown in
    // the editor, the selected block of the clipboard's type, or a new
    // instance of that type in the selected cell. Refusals are titled
    // "Block Paste".
    void pasteBlock();
    // 2002 "Insert" from the Library menu: the entry into the block of its
    // type (the Performance block for its type, the Controllers block shown
    // in the editor, the selected block) or into a new instance in the
    // selected cell. Nothing without a block library.
    void insertLibraryEntry (int entryId);
    // 1102 "Save All Blocks to Library": asks the unit for every block of
    // the preset; a preset needs a name for it.
    void saveAllBlocksToLibrary();
    // 1700 "Save" (mode 0), 1701 "Save As..." (mode 1): the editor page asks
    // the unit for its block and saves it when it arrives.
    void saveBlockToLibrary (int mode);
    // 2408..2413 "Channel A".."Channel F" (current scene) and 2490..2495
    // "Set to A".."Set to F" (every scene) on the current block.
    void selectChannel (int channel, bool allScenes);
    // The channel-copy menu (2414..2448): source onto destination channel.
    void copyChannel (int source, int destination);
    // The source and destination of a channel-copy command; false for an id
    // that copies nothing.
    static bool getChannelCopyPair (int commandId, int& source, int& destination) noexcept;
    // 1210..1213: every block of the selected cell's row or column moves by
    // one (kind 6 up, 7 down, 4 left, 5 right) once the user agreed to the
    // warning.
    void moveRowOrColumn (int kind);
    // 2004 "Select Effect", 2403 "Setup" (1), 2404 "Controllers" (2): the
    // editor shows the Global or Controllers block, the foot-controller and
    // performance blocks open their panels, any other block is selected in
    // the grid.
    void selectEffect (int effectId);
    // 2516..2525 "Top A".."Bottom E" (the preset's own performance
    // controls) and 2526..2535 (the global ones): the editor's focused
    // parameter control goes to slot 0..9.
    void assignPerformSlot (int slot, bool global);
    // 2405 "Quick Build": shows the panel with the unit's blocks, or hides
    // it and selects the grid's selected cell again.
    void toggleQuickBuild();
    // 2406 "PK Edit": the foot-controller layout page, opened with the grid
    // refreshed, or closed with the grid's block shown again.
    void toggleFootControllerEditor();
    void togglePerPresetFootswitchPanel();
    // 2407 "Scene Manager": shows the scene manager (leaving the Global,
    // Controllers and Performance blocks' pages first), or closes it and
    // selects the grid's selected cell again.
    void toggleSceneManager();
    // 2514: opens or closes the performance view.
    void togglePerformanceControls();

private:
    // The effect id the block editor shows (0: none), the grid's selected
    // block (0: none or empty) and the current block: the editor's, else the
    // grid's.
    int getEditorBlock() const;
    int getSelectedBlock() const;
    int getCurrentBlock() const;
    void cutBlock();
    // The end of Block Copy: a cut's block is deleted now that its copy is
    // on the clipboard (when it still holds its cell in the same preset).
    void finishCut();
    void copyBlock();
    void insertAtSelectedCell (int effectId);
    void selectNextChannel();
    void resetCurrentChannel();
    void channelClipboardCommand (int command);
    void softResetAmpChannel();
    // Insert Block of an instance of the type at the selected cell (position
    // 255 without one) after the two availability tests; false after telling
    // the user why not (the box titled as given, its text starting with the
    // lead).
    bool insertFreeInstance (int blockType, const juce::String& title, const juce::String& lead,
                             uint16_t& instance);
    // Undo and redo of the focused editing panel (Tier3CommandTargetUndo.cpp).

    // 2542 "Undo" / 2543 "Redo": one step back or forward in the history of
    // the main content's focused undo client; nothing without one.
    void undoOrRedo (bool redo);

private:
    // The preferences dialog (Tier3CommandTargetPreferences.cpp).
    void showPreferences();
    // "IR Capture...": closes the open panels and opens the IR capture dialog
    // (Tier3CommandTargetPreferences.cpp).
    void openIrCapture();
    // Closes the open modal panels, then opens the tuner for the unit's model.
    void showTuner();
    // "PK Sets/Songs": with firmware that keeps songs and set lists, closes
    // the open modal panels and opens the songs dialog; otherwise says why.
    void openSongsAndSetLists();
    // 2515: shows the preset leveling window, or closes it when it shows.
    void showLevelingPanel();
    // 2552: posts the command to the main content, which toggles the meters.
    void postMetersCommand();
    // The model browser opens when the main content handles 2551.
    void postModelBrowserCommand();

    void handleDeviceEvent (int32_t event);
    void handlePickerResult();
    void showComingSoon (int commandId);
    void saveDefinitionsAndVersion();
    // 1302 "Manage Presets": an edited preset is reverted once the user
    // agreed; then the memory manager opens on its presets tab.
    void managePresets();
    // The memory manager on a tab (presets; cabs with variant 0,
    // full-resolution cabs with 1; NAM models), once the open panels closed.
    void openPresetManager();
    void openCabManager (int variant);
    void openNamManager();
    void openManager (int tab);
    void showPresetPicker();
    void exportPresetList();
    void exportPresetSceneNames();
    void openTarqonChange();
    // True once the preset was stored in the slot.
    bool confirmSavePresetTo (int slot);
    // Drops what waited for a refresh that has ended without its end event.
    void dropRequestsOfEndedRefreshes();
    // The unit's current preset (number and name) as the engine knows it
    // now; empty while none is known. A question that acts on the current
    // preset compares it before and after the answer.
    juce::String currentPresetIdentity() const;
    // False, after saying so, when the current preset is no longer the one
    // the question was about.
    bool isStillTheSamePreset (BoundPrompt prompt, const juce::String& before, const juce::String& title) const;
    // Pastes the dump of droppedPresets into the unit's current preset,
    // asking first when it is edited; true when the paste was queued.
    bool importDroppedPreset (int index);
    void clearDroppedPresets();
    // A preset picker of ours that something other than its own result
    // closed (a dialog opening, the unit going) or that another list took
    // over: its purpose and dropped presets go, so that nothing reopens it
    // or acts on its pick later.
    void forgetPickerClosedElsewhere();

    // Preset files, snapshots, SysEx file information, logs and release notes
    // (Tier3CommandTargetFiles.cpp).
    void importPreset();
    void newFromTemplate();
    void exportPresetFile (int kind);
    void openSnapshotEntry (int index);
    void showSnapshotsFolder();
    void clearSnapshotList();
    void showDroppedPresetPicker();
    void showSysExFileInformation();
    void openBlockLibraryLog();
    void openPresetTranslatorLog();
    void showReleaseNotes();
    bool openSysExFile (const juce::File& file, int connectedModel, juce::String& message);
    void openChosenFile (const juce::String& title, juce::String& folderSetting, const juce::String& patterns,
                         bool rememberFolder);
    void openLogFile (const juce::String& folder, const juce::String& fileName, const juce::String& missingText);
    // The block editor: "Next Page" and "Previous Page" step its tabs,
    // wrapping at both ends.
    void stepEditorPage (bool forward);
    // Presets, scenes, the preset list and the text exports.
    void stepPreset (bool forward);
    void savePreset();
    void clearPreset();
    void unlinkAllGlobalBlocks();
    // With a device manager: asks the question (warning, OK and Cancel);
    // true on OK when the operation is neither queued nor running.
    bool confirmPresetOperation (BoundPrompt prompt, const juce::String& question, OperationId operation);
    void swapSceneWith (int scene);
    void copySceneTo (int mask);
    void copySceneToEnd();
    void bypassAllBlocks();
    void openPresetPicker (int purpose);
    void requestPresetListExport();
    void requestTarqonChange();
    void createPresetSceneList();
    void exportCabList (int kind);
    // The open picker's controls, off while the unit's lists are read.
    void setPickerControlsEnabled (bool enabled);
    // The states of the picker's option toggles into the settings; returns
    // whether the picker is pinned open.
    bool storePickerOptions();
    int expectedPresetCount() const;
    juce::File chooseExportFile (const juce::String& title, const juce::String& defaultName);
    void rememberExportFolder (const juce::File& file);
    bool presetExchangeRefreshed = false;

    MidiProcessing* midiProcessing = nullptr;
    K3BlockLibraryManager* blockLibrary = nullptr;
    TextStore* textStore = nullptr;
    K3EffectManager* effectManager = nullptr;
    SnapshotList* snapshotList = nullptr;
    K3DeviceManager* deviceManager = nullptr;
    K3GlobalConfiguration* configuration = nullptr;
    DeviceLock* deviceLockHolder = nullptr;
    MainAppWindow* mainWindow = nullptr;
    MainContentComponent* mainContent = nullptr;
    ListPicker* picker = nullptr;
    DeviceEnumerator* deviceList = nullptr;
    // When the source is the device list: reads its outcome and applies it.
    void handleDeviceListChange (juce::ChangeBroadcaster* source);

    bool commandsEnabled = true;
    int pickerPurpose = 0;
    // The picker's opening count once it showed our list.
    int pickerOpening = -1;
    int pendingManagerTab = 0;
    bool presetListExportPending = false;
    // The cut whose copy runs: its block, cell and preset (block 0: none).
    struct PendingCut
    {
        int block = 0;
        int row = 0;
        int column = 0;
        int preset = -1;
    };
    PendingCut pendingCut;
    bool presetExchangePending = false;
    juce::OwnedArray<juce::MemoryBlock> droppedPresets;
    uint8_t droppedPresetModel = 254;
    DeviceIdentity deviceIdentity;
    PresetDumpReader* presetDumpReader = nullptr;
    PresetBundleReader* presetBundleReader = nullptr;
    ReleaseNotesWindow releaseNotes;

    TARQON_DECLARE_SINGLETON (Tier3CommandTarget)

    // Runs a step that opens a chooser or a box after the device event that
    // led to it has been delivered: the window's tick (replies, engine
    // steps, the connection check) runs on while it is open.
    void postAfterEvent (std::function<void (Tier3CommandTarget&)> step);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Tier3CommandTarget)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tier3CommandTarget)
};
