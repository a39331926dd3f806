#pragma once

#include "device/engine/RunningWrites.h"
#include "device/engine/DeviceStateRecords.h"
#include "device/engine/MostRecentPresetList.h"
#include "device/engine/NamDevice.h"
#include "device/engine/NamedOperations.h"
#include "device/engine/PresetStateMachine.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/ParamAddress.h"
#include "footctl/PkLayoutData.h"
#include "library/BlockData.h"
#include "model/ParamDefinition.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class MidiProcessing;
class SysExMultiMsgTimer;
class SysExRequest;
class EffectManager;
class K3BlockLibraryManager;
class BlockLibraryAccess;
class Tier3GlobalConfiguration;
class PresetTranslatorTier3;
class PresetConverter;
class DeviceLock;
class DeviceManagerThread;
class PresetBundleThread;
class PresetBundle;
class ProgressDisplay;
struct PkSwitchCategory;

// The device operation engine: one object for the whole run, created by the
// singleton container as its device layer (K3DeviceManager) and destroyed by
// it first at shut-down.
//
// It owns one state machine per named operation and runs them one step at a
// time from the main window's timer; it keeps the cache of the unit's state
// that the pages read, the clipboards of blocks, channels, layouts and
// switches, the worker threads (the polling thread for as long as a unit is
// connected), and it answers, through virtual operations that the device
// layer overrides, which features the connected firmware offers. It posts
// its events (each operation's begin and end, 1 for aborted operations, 2 for
// a unit in use by another program) as change messages.
//
// Everything runs on the message thread unless an operation says otherwise;
// values that worker threads also touch sit behind the manager's locks.
class Tier3DeviceManager : public juce::ChangeBroadcaster,
                           public QVL_NAM::NamDevice
{
public:
    // One model that the version probe tries.
    struct SupportedModel
    {
        int32_t modelId = 0;
        int32_t value1 = 0;
        int32_t value2 = 0;
        int32_t value3 = 0;
    };

    static constexpr int numEffectIds = 210;             // effect instance ids 0..209
    // The stop waits of the workers: longer than a request in flight (3000 ms
    // at most), which a worker told to exit still waits out.
    static constexpr int pollingThreadStopWaitMs = 5000;
    static constexpr int workerThreadStopWaitMs = 5000;
    static constexpr int bundleThreadStopWaitMs = 11000;
    static constexpr int maxRecentPresets = 10;

    Tier3DeviceManager();
    ~Tier3DeviceManager() override;

    //==============================================================================
    // Virtual operations, in slot order (the destructor is the first). The
    // generation layer answers as written here; the device layer overrides.

    // [1] Asks the unit to report a block's values again; nothing here.
    virtual void sendCommand86ForEffect (uint16_t effectId);
    // [2] Soft-resets an amp block's channel; the two further arguments are
    // passed on to supportsAmpChannelSoftReset. Nothing here.
    virtual void softResetAmpChannel (uint16_t effectId, int32_t first, int32_t second);
    // [3] [4]
    virtual bool supportsBlockSetCounters();
    virtual bool supportsObjectSetCounters();
    // [5] [6] Addresses of parameters that newer firmware offers.
    virtual bool getParamAddressSince1000 (uint16_t& effectId, uint16_t& paramId);
    virtual bool getParamAddressesSince0605 (uint16_t& firstEffectId, uint16_t& firstParamId,
                                             uint16_t& secondEffectId, uint16_t& secondParamId);
    // [7] Feature queries with a reason: false fills the reason for the user.
    virtual bool supportsLayoutViewLinks (juce::String& reason);
    // [8] [9] The foot-controller function tables of the unit's firmware.
    virtual bool getPkSwitchFunctionLabel (int category, int function, int labelIndex, juce::String& out);
    virtual const PkSwitchCategory* getPkSwitchCategory (int category);
    // [10] [11] [12]
    virtual bool supportsSceneManager (juce::String& reason);
    virtual bool supportsSceneSwap (juce::String& reason);
    virtual bool supportsPerformanceView (juce::String& reason);
    // [13] Whether cab slots carry a kind (true in both layers).
    virtual bool hasCabKinds();
    // [14] .. [18]
    virtual bool hasUser3CabBank();
    virtual bool supportsPlenaraIrs();
    virtual bool hasLargeLegacyCabBank();
    virtual bool supportsDeviceNameQuery();
    virtual bool supportsCabSlotClear();
    // [19] [20]
    virtual bool supportsPresetBundle (juce::String& reason);
    virtual bool supportsSetlistsSongs (juce::String& reason);
    // [21] [22]
    virtual bool isFirmwareAtLeast20();
    virtual bool usesHighResCabTransfer();
    // [24] [25] [26] [27] [28]
    virtual bool supportsAmpChannelSoftReset (int32_t first, int32_t second);
    virtual bool getGlobalFlagParamAddress (uint16_t& effectId, uint16_t& paramId);
    virtual bool usesFirmware31ValueScaling();
    virtual bool supportsMetronome();
    virtual bool getParamIdSince1204 (uint16_t& paramId);
    // [29] The shared-resource rule of amplifier and NAM player blocks.
    virtual bool canPlaceBlockInstance (int blockId, const juce::Array<GridCell>& grid);
    // [30] .. [41] The unit's cabinet banks (index 0..6). Here there are no
    // banks: queries answer false, 0, -1 or 255 (unknown kind).
    virtual bool hasUserCabNameLists();
    virtual bool getCabSlot (int bank, int index, juce::String& name, int32_t& value);
    // Whether the slot's name is held as the unit last gave it (a manager
    // without name lists holds every name it has).
    virtual bool isCabSlotNameCached (int /*bank*/, int /*index*/) const { return true; }
    virtual int listCabBank (int bank, juce::StringArray& names, juce::Array<int32_t>& values, juce::Array<int32_t>& itemIds);
    virtual bool getCabBankName (int bank, bool shortName, juce::String& out);
    virtual bool isWritableCabBank (int bank);
    virtual bool isRegularUserCabBank (int bank);
    virtual bool isScratchpadCabBank (int bank);
    virtual bool isPlenaraCabBank (int bank);
    virtual void listUserCabBanks (bool userBanks, bool plenaraBank, bool scratchpad, juce::Array<int32_t>& banks);
    virtual void setCabSlot (int bank, int index, const juce::String& name, int32_t value);
    virtual int findEmptyCabSlot (int bank, int firstIndex);
    virtual int32_t normalizeCabKind (int32_t rawKind);
    // [42] Builds the SysEx that writes an IR into a cab slot (device layer).
    virtual bool buildCabWrite (int bank, int slot, const juce::MemoryBlock& ir, bool updateCachedSlot,
                                juce::MemoryBlock& out) = 0;
    // [43] Replaces one record of the NAM model list.
    virtual bool setNamModelInfo (int index, const NamModelInfo& info);
    // [45] [46]
    virtual bool queueImportUserCab (int bankKind, int slot, const juce::MemoryBlock& ir);
    virtual bool queueExportUserCab (int bank, int slot);
    // [47] Makes a worker thread, not yet started (device layer).
    virtual std::unique_ptr<DeviceManagerThread> createWorkerThread (const FirmwareVersion& device,
                                                                     const juce::String& threadName) = 0;
    // Makes the preset-bundle thread, not yet started; none here: the bundle
    // steps then fail their operation with an alert.
    virtual std::unique_ptr<PresetBundleThread> createBundleThread (const FirmwareVersion& device);
    // [48] The reply dispatcher: handles at most one answered request.
    virtual void handleReply();
    // [49] Marks the effect instances that the unit offers (adds to the flags).
    virtual void markAvailableEffects();
    // [50] [51]
    virtual bool deviceInfoReceived (SysExRequest* request);
    virtual bool envelopeReplyReceived (SysExRequest* request);

    //==============================================================================
    // The NAM model interface.
    bool isConnected() override;
    bool supportsNamModels() override;
    int getNamModelSlotCount() override;
    int getModelId() override;
    void getNamModelList (juce::Array<NamModelInfo>& out) override;
    bool getNamModelInfo (int index, NamModelInfo& out) override;
    bool downloadSysEx (const juce::MemoryBlock& sysEx) override;
    bool refreshNamModels() override;
    bool isDownloading() override;
    bool lastDownloadCompleted() override;
    juce::String lastDownloadFailure() override;
    double getDownloadProgress() override;
    void setGlobalTransferFlag (bool on) override;
    bool hasNamScratchpad (int* unused) override;
    bool auditionNamModelRecord (const NamModelRecord& model, int* scratchpadArgument, int unused) override;
    bool auditionNamFile (const juce::String& path, int* conversionError, int unused) override;
    bool auditionNamSysEx (const juce::MemoryBlock& dump, int* scratchpadArgument, int unused) override;
    bool setAuditionModelInfo (const NamModelInfo& info) override;

    void resetNamModelList();
    void refillNamModelList();

    //==============================================================================
    // Lifecycle, queueing and connection.

    // The named operation's machine.
    PresetStateMachine& getOperation (OperationId id) noexcept;
    const PresetStateMachine& getOperation (OperationId id) const noexcept;
    // Whether the operation changes what the unit holds (its table row says so).
    bool operationWritesToUnit (const PresetStateMachine& operation) const noexcept;
    // Whether the operation puts what it read into a file, the block library
    // or a clipboard (its table row says so).
    bool operationWritesElsewhere (const PresetStateMachine& operation) const noexcept;

    // Raises the busy count when the operation counts as busy, starts it and
    // appends it to the run queue. Nothing for none. It does not check
    // whether the operation already runs: requesters do.
    void queueOperation (PresetStateMachine* operation);
    // Takes an operation off the run queue and lowers the busy count when it
    // counts as busy: what the tick does with a finished head, and the abort
    // pass with every entry it aborts.
    void removeFinishedOperation (PresetStateMachine* operation);
    // The head of the queue, stopped by stopOperation, winds down: true while
    // it is the one the tick deals with.
    bool windDownStoppedOperation();
    void endStoppedOperation (PresetStateMachine& operation);
    void stopBundleThread();
    void stopWorkerThread();
    // The operations queued or running, in request order (the first runs).
    const juce::Array<PresetStateMachine*>& getRunQueue() const noexcept { return runQueue; }
    // No operation queued or running and no event waiting for the listeners:
    // an end event not yet delivered may still queue the next operation.
    bool isIdle() const;

    // When the ports open: queues "Query device version" and resets the
    // identification state; while it runs, asks for a re-run instead.
    bool queueVersionQuery();
    bool isVersionQueryRerunRequested() const noexcept { return rerunVersionQuery; }
    // After the firmware was accepted: queues "Initialization" (false when it
    // already runs) and replaces the polling thread in either case.
    bool startInitialization();
    bool isInitialized() const noexcept { return initialized; }
    // Forgets the identification of the unit (the firmware bytes stay).
    void resetDeviceState();

    // Tells the polling, worker and bundle threads to exit, without waiting.
    void signalThreadsToStop();
    // Tells the polling, worker and bundle threads to exit, then stops each
    // that runs (5000, 5000 and 11000 ms at most). Deletes none of them.
    void stopThreads();
    // Switch the polling thread's state poll and record poll on or off.
    void setPollingEnabled (bool enabled);
    void setSecondaryPollingEnabled (bool enabled);

    // The head of the run queue once it runs and has passed its begin step.
    PresetStateMachine* getActiveOperation() const;
    bool isOperationActive() const;

    bool isEffectAvailable (uint16_t effectId) const noexcept;
    void clearAvailableEffects() noexcept;

    void addSupportedModel (const SupportedModel& model);
    void clearSupportedModels();
    int getNumSupportedModels() const noexcept { return supportedModels.size(); }

    // Zeroes the grid's block records and the three fixed block records.
    void clearGrid();

    // Deletes a request that has left the pending state; withdraws a pending
    // one from the transport first and deletes it only when the transport
    // let it go; otherwise leaves it alone.
    void deleteRequestSafely (SysExRequest* request);

    // Stops a running operation the person chose to stop (the gate for
    // ending the connection): it sends nothing more, its transfer is
    // cancelled and its request withdrawn, and it ends aborted, at once or
    // on a later tick once its request has let go. Message thread only.
    void stopOperation (PresetStateMachine& operation);

    //==============================================================================
    // Engine tick, replies and events.
    void tick (bool abort);
    void tickGuarded (bool abort);
    void executeStep (PresetStateMachine* operation);
    SysExRequest* sendRequest (const juce::MidiMessage& message, int32_t flags, int32_t timeoutMs);
    // Sends a message that puts the unit back (a busy mark off, a reset):
    // as an edit it cannot be cancelled, so no pause or quit withdraws it,
    // and a stopping transport still sends it.
    SysExRequest* sendCleanup (const juce::MidiMessage& message, int32_t timeoutMs);
    SysExRequest* queueRequest (SysExRequest* request);
    SysExRequest* requestPresetDump (int32_t locationA, int32_t locationB);
    SysExRequest* requestCabDump (int32_t slot);
    bool storePresetDump (SysExRequest* request);
    bool storeCabDump (SysExRequest* request);
    bool storeFirmwareVersion (SysExRequest* request);
    bool storeModelReply (SysExRequest* request);

    void postEvent (int32_t code, uint8_t param1, uint8_t param2);
    bool hasPendingEvent() const;
    bool takePendingEvent();
    int32_t getEvent (uint8_t* param1, uint8_t* param2) const;

    void setProgressBar (ProgressDisplay* bar);
    void setProgressText (const juce::String& text);
    void setProgress (double progress);
    void setProgressComplete();
    void setProgressVisible (bool visible);
    void setWaitCursor (bool on);

    //==============================================================================
    // Operation requests: each refuses while its operation runs.
    // Loads the preset. The edits of the preset shown are discarded: the
    // editor asks first (askToChangePreset in controls/PresetChangeQuestion),
    // so that the answer is bound to the preset it was asked about.
    void changePreset (int preset);
    // True when the user asked to be warned before edits are discarded and
    // the preset shown is edited.
    bool changeWouldDiscardEdits() const;
    void queueRevertPreset();
    void queueClearPreset();
    void queueSetPresetName (const juce::String& name);
    void queueSavePreset (int preset);
    bool queueFileOperation (int kind);
    bool queuePastePreset (int bank, int index, const juce::MemoryBlock* presetData);
    bool queueImportPresetBundle (const PresetBundle* bundle);
    // A copy of the bundle the last "Export Preset Bundle" read (or the last
    // import was given), taken under the manager's lock; an empty bundle
    // when there is none.
    void getPresetBundle (PresetBundle& out) const;
    void queueChangeScene (int scene);
    void queueSetSceneName (int scene, const juce::String& name);
    bool queueCopyScene (int sourceScene, int destinationMask);
    bool queueSwapScenes (int sceneA, int sceneB);
    bool queueSetTempo (int tempo);
    bool queueListPresetSceneNames();
    bool queueBatchSetBlockParameter (const juce::Array<int32_t>& presets, int number, const ParamAddress& address,
                                      float value);

    bool queueDeleteBlock (int position);
    bool queueDeleteBlocks (const juce::Array<int32_t>& positions);
    bool queueInsertBlock (int position, int blockId);
    bool queueInsertBlocks (const juce::Array<int32_t>& entries);
    bool queueBypassBlock (int blockId, int value, bool allScenes);
    bool queueSetChannel (int blockId, int channel, bool allScenes);
    bool queueCopyChannel (int blockId, int channelA, int channelB);
    bool queueMoveBlock (int position, int direction, int count);
    bool queueSwapBlocks (int blockId, int positionA, int positionB, int flag);
    bool queueResetBlock (int blockId);
    bool queueBlockConnect (const juce::Array<uint64_t>& connections);
    bool queueBlockCopy (int blockId);
    bool queueBlockPaste (int blockId, const BlockData* source, bool flag);
    bool queueChannelCopy (int blockId, int channel);
    bool queueChannelPaste (int blockId, int channel, const BlockData* source, bool flag);
    bool queueChannelCopyToAll (int blockId, int channel);
    bool queueUnlinkAllGlobalBlocks();

    bool queueLibraryLoad();
    bool queueLibraryQuery (int blockId);
    bool queueQueryAllParamDefinitions();
    // Reads the definition of one parameter with its value names ("Query
    // Param Definition", silent); false while that operation is queued or
    // running.
    bool queueQueryParamDefinition (uint16_t effectId, uint16_t paramId);
    bool queueRefreshPresetNames();
    bool queueRefreshCabinetNames (bool scratchpadOnly);
    bool queueDeviceNameQuery();
    bool queueDownload (const juce::MemoryBlock& sysEx);
    bool queueRefreshNamModels();

    bool queueClearLayout (int layout);
    bool queueCopyLayout (int layout);
    bool queuePasteLayout (int layout, const juce::Array<PkLayoutData>& layouts);
    bool queueClearSwitch (int layout, int switchIndex);
    bool queueCopySwitch (int layout, int switchIndex);
    bool queuePasteSwitch (int layout, int switchIndex, const PkSwitchData* switchData);
    bool queueSwapSwitches (int a, int b, int c, int d);
    bool queueClearPresetSwitch (int switchIndex);
    bool queueCopyPresetSwitch (int switchIndex);
    bool queuePastePresetSwitch (int switchIndex, const juce::Array<PkSwitchData>& switches);

    // Results of finished operations.
    void getLayoutClipboard (juce::Array<PkLayoutData>& out) const;
    void getSwitchClipboard (juce::Array<PkSwitchData>& out) const;
    bool getPresetDumpData (juce::MemoryBlock& out) const;
    bool getCabDumpData (juce::MemoryBlock& out) const;
    // The text of the last preset and scene name listing.
    const juce::String& getPresetSceneNames() const noexcept { return presetSceneNames; }
    int32_t getBlockClipboardType() const;
    bool hasBlockClipboard() const;
    int32_t getChannelClipboardType() const;
    bool hasChannelClipboard() const;
    void copyBlockList (juce::OwnedArray<BlockData>& out) const;
    void getChannelClipboardName (juce::String& out) const;

    // Whether a paste step skips the block: true when the operation pastes
    // and the block's insert failed; the block library then forgets the
    // entries chosen for the block (it was not inserted, so nothing of the
    // library lands in it).
    bool skipFailedInsertPaste (PresetStateMachine* operation, uint16_t blockId);

    // The block library's services, taken from the application at
    // construction; tests hand in their own. nullptr: no library.
    void setBlockLibraryAccess (BlockLibraryAccess* access) noexcept { blockLibraryAccess = access; }
    BlockLibraryAccess* getBlockLibraryAccess() const noexcept { return blockLibraryAccess; }

    //==============================================================================
    // Device state and grid queries.
    bool getCurrentPresetState (PresetState& out) const;
    bool getCurrentPresetNumber (int& out) const;
    bool getCurrentScene (int& out) const;
    bool getCurrentPresetName (juce::String& out) const;
    void getGridBlocks (juce::Array<GridCell>& out) const;
    bool getGridCell (int cell, BlockStatus& out) const;
    bool getBlockInfo (int blockId, BlockStatus& out) const;
    bool getBlockChannel (int blockId, int& out) const;

    // Whether a value the unit answered may be filed under the channel the
    // block's record names. The unit answers with the channel the block is
    // on then; the program learns that channel from the polled records,
    // which follow a switch only some time later. So a block's channel counts
    // as unsettled from the moment the program asks the unit to switch it
    // until records read after the switch finished have been taken over, and
    // every change of what the program knows of it (a switch asked, a switch
    // settled, a record naming another channel) moves the channel stamp.
    //
    // The stamp now, kept with a request when it is sent.
    uint32_t getChannelStamp() const;
    // The stamp of the block's last change (0: none yet).
    uint32_t getBlockChannelStamp (int blockId) const;
    // True when a value of the block answered to a request sent at the stamp
    // may go under the channel its record names now: no switch the program
    // asked for is unsettled, and nothing changed since the request.
    bool isBlockChannelSettled (int blockId, uint32_t stampAtRequest) const;

    int findGridCellOfBlock (int blockId) const;
    bool getCellConnections (int cell, juce::Array<int>& inputs, juce::Array<int>& outputs) const;
    bool findFreeBlockInstance (int blockType, uint16_t& out) const;
    bool findPlaceableBlockInstance (int blockType, uint16_t& out);
    void setConnected (bool on);
    // Counts the connections: a new one (a re-plug, another unit) is never
    // the one before. Read from any thread.
    uint32_t getConnectionSerial() const noexcept { return connectionSerial.load(); }
    void collectPolledState();
    void storeBlockRecord (const BlockStatus& record);
    bool getFirmwareInfo (FirmwareVersion& out, bool strip) const;
    bool getDeviceInfo (DeviceInfo& out) const;

    //==============================================================================
    // Recent presets.
    void clearRecentPresets();
    void loadRecentPresets (const juce::String& text);
    void saveRecentPresets (juce::String& out) const;
    // Adds the recent presets to the menu (MostRecentPresetList::buildMenu);
    // returns the number of items added.
    template <typename Menu>
    int buildRecentPresetsMenu (Menu& menu) const { return recentPresets.buildMenu (menu); }
    int getNumRecentPresets() const noexcept { return recentPresets.getEntries().size(); }

    //==============================================================================
    // Name caches, reply values and preset conversion.
    // The names stay positional: slot n holds preset n's name, "<EMPTY>" for
    // an empty one and unreadPresetName for a slot whose name could not be
    // read (never shown or taken as empty).
    void getPresetNames (juce::StringArray& names, bool includeEdited) const;
    static constexpr const char* unreadPresetName = "<NOT READ>";
    // The name a NAM slot gets in the model list when the unit refused or
    // did not answer its record.
    static constexpr const char* unknownNamModelName = "<UNKNOWN>";
    // Every slot of the unit named, none unread.
    static bool isCompletePresetNameList (const juce::StringArray& names, int expected);
    bool getCachedPresetName (int index, juce::String& out) const;
    void setCachedPresetName (int index, const juce::String& name);
    ParamDefinition::Ptr clearPresetNames();
    bool getCachedCabName (int bankKind, int slot, juce::String& out);
    ParamDefinition::Ptr clearCabBankNames();
    void takeCabNameList();
    void getDeviceName (juce::String& out) const;
    bool isEditorRefreshFlagSet() const;
    void storeParameterReply (const juce::MidiMessage& reply);
    void storeParameterIndexReply (const juce::MidiMessage& reply);
    void storeParameterValueReply (const juce::MidiMessage& reply);
    int readInsertAvailability (const juce::MidiMessage& reply);
    // The first refusal of the last Insert Block (0: none; 7 the unit lacks
    // CPU for the block, 2 no room for another block of the type); read
    // after its end event.
    int32_t getInsertResultCode() const noexcept { return insertErrorStatus; }
    void readInsertStatus (const juce::MidiMessage& reply);
    // Writes the parameter-definition cache when a definition changed.
    void saveDefinitionCacheIfChanged();
    bool convertPresetForDevice (juce::MemoryBlock& dump);
    bool rewritePresetDumpHeader (int bank, int index, juce::MemoryBlock& dump);
    // The models whose preset dumps a unit of the connected model takes after
    // conversion (besides its own).
    static bool acceptsDumpsOf (int connected, int model) noexcept;
    // The translator that converts presets of other models (not owned).
    // Without one, dumps of another model are refused.
    void setPresetConverter (PresetConverter* converter);

    //==============================================================================
    // Read access for the manager's users.
    MidiProcessing* getTransport() const noexcept { return transport; }
    SysExMultiMsgTimer* getTransferTimer() const noexcept { return transferTimer; }
    bool isFirmwareKnown() const noexcept { return firmwareKnown; }
    bool isModelKnown() const noexcept { return modelKnown; }
    bool isDeviceInfoKnown() const noexcept { return deviceInfoKnown; }
    bool hasPollingThread() const noexcept { return pollingThread != nullptr; }
    DeviceManagerThread* getPollingThread() const noexcept { return pollingThread.get(); }

protected:
    // Queues the operation of a request and hands it back for its work
    // fields; null, with nothing changed, while it is queued or running or
    // when the request is refused.
    PresetStateMachine* beginRequest (OperationId id, bool refused = false);

    // Configures the 62 operations (the constructor's last step).
    void setUpOperations();

    // The steps that hand their work to a worker thread or to the transport's
    // multi-message transfer: true when the step is one of them (it may have
    // finished the operation). idle: no request of the engine is in flight.
    bool executeWorkerStep (PresetStateMachine& operation, int32_t step, bool idle);
    // Starts the transfer of the operation's data (nothing for empty data).
    void startDataTransfer (const juce::MemoryBlock& data);
    // The bundle steps: the bundle thread imports presetBundle into the unit,
    // or exports the unit's preset into it. idle as above.
    void executeBundleStep (PresetStateMachine& operation, bool exportToFile, bool idle);
    // The box that ends a bundle job: why it failed and what it skipped or
    // left out, and how many values the unit did not take; empty for a job
    // done whole.
    static juce::String bundleOutcomeText (bool exportToFile, bool failed, const juce::StringArray& failures,
                                           const juce::StringArray& leftOut, int valuesNotWritten);

    MidiProcessing* transport = nullptr;
    K3BlockLibraryManager* blockLibrary = nullptr;
    BlockLibraryAccess* blockLibraryAccess = nullptr;
    EffectManager* effectManager = nullptr;
    Tier3GlobalConfiguration* settings = nullptr;
    PresetTranslatorTier3* translator = nullptr;
    DeviceLock* deviceLockHolder = nullptr;
    juce::OwnedArray<SupportedModel> supportedModels;
    int32_t probeIndex = 0;
    int32_t probeTries = 0;
    bool rerunVersionQuery = false;
    std::array<bool, numEffectIds> effectAvailable {};
    ProgressDisplay* progressBar = nullptr;
    SysExRequest* currentRequest = nullptr;
    std::deque<SysExRequest*> outstandingRequests;
    DeviceMessageCodec codec;

    bool eventPending = false;
    int32_t eventCode = 0;
    uint8_t eventParam1 = 0;
    uint8_t eventParam2 = 0;
    juce::CriticalSection eventLock;

    juce::String deviceName;
    bool firmwareKnown = false;
    FirmwareVersion firmwareVersion;
    bool modelKnown = false;
    uint8_t modelId = 0;
    bool deviceInfoKnown = false;
    DeviceInfo deviceInfo;

    // The cached state of the unit (taken over from the polling thread).
    bool presetStateValid = false;
    PresetState presetState;
    bool editorRefreshFlag = false;
    bool connected = false;
    std::atomic<uint32_t> connectionSerial { 0 };
    juce::CriticalSection stateLock;
    juce::CriticalSection globalFlagLock;
    juce::CriticalSection connectedLock;

    bool initialized = false;
    // The Scratchpad's names. Every writer (a worker's setCabSlot, the
    // refill from a worker) and every reader of an entry holds scratchpadLock,
    // so that a reader never meets an entry half replaced.
    juce::Array<CabNameEntry> cabNames;
    juce::CriticalSection scratchpadLock;

    juce::Array<NamModelInfo> namModelList;
    NamModelInfo auditionModelInfo;
    bool auditionModelValid = false;
    juce::CriticalSection namLock;

    std::array<BlockStatus, Grid::numCells> gridRecords {};
    BlockStatus controlRecord;
    BlockStatus footControllerRecord;
    BlockStatus performanceRecord;
    juce::CriticalSection gridLock;

    // Under the grid lock: what moved each block's channel stamp, and the
    // switches the program asked for that the records have not yet caught
    // up with.
    struct ChannelWatch
    {
        uint32_t lastChange = 0;
        bool switchPending = false;
        bool switchFinished = false;
        uint32_t recordPollsBegunAtFinish = 0;
        OperationId switchOperation = OperationId::setChannel;
    };
    std::map<int, ChannelWatch> channelWatches;
    uint32_t channelStamp = 0;
    // Under the grid lock: moves the block's stamp; with an operation, the
    // switch that operation asks for is pending from now on.
    void noteChannelChange (int blockId, const OperationId* switchOperation = nullptr);
    // The switches of a finished operation settle once records read after
    // now are taken over (at once without a polling worker).
    void finishChannelSwitches (OperationId operation);
    // The channel each block's record names (the grid's and the fixed ones).
    std::map<int, int> getRecordChannels() const;
    // After records were taken over: stamps the blocks whose channel they
    // changed, and settles the finished switches they were read after.
    void followRecordChannels (const std::map<int, int>& before, uint32_t recordRound);

    juce::MemoryBlock presetDumpData;
    juce::MemoryBlock cabDumpData;
    std::unique_ptr<PresetBundle> presetBundle;
    juce::String presetSceneNames;
    MostRecentPresetList recentPresets;
    BlockData blockClipboard;
    BlockData channelClipboard;
    juce::OwnedArray<BlockData> libraryBlocks;
    juce::Array<PkSwitchData> switchClipboard;
    juce::Array<PkLayoutData> layoutClipboard;

    int32_t insertErrorStatus = 0;
    bool insertAvailable = false;
    int32_t insertStatus = 0;
    juce::Array<uint16_t> failedInsertIds;
    uint32_t lastPollTime = 0;
    bool tickRunning = false;
    SysExMultiMsgTimer* transferTimer = nullptr;
    // What the running operation's transfer came to so far.
    enum class TransferOutcome
    {
        none,      // nothing was sent
        started,   // running, or ended in the transfer's state
        refused    // the data could not be loaded or started
    };
    TransferOutcome transferOutcome = TransferOutcome::none;
    // How the last transfer step ended: the transfer's state, or -1 when
    // nothing could be started.
    int32_t lastTransferEnd = -1;
    // Set by a step that failed its operation and already told the user
    // why: the tick then shows no time-out alert for that operation.
    bool failureAlertShown = false;

    std::unique_ptr<DeviceManagerThread> pollingThread;
    std::unique_ptr<DeviceManagerThread> workerThread;
    std::unique_ptr<PresetBundleThread> bundleThread;

    juce::CriticalSection nameLock;
    juce::CriticalSection translatorLock;
    PresetConverter* presetConverter = nullptr;   // guarded by translatorLock

    juce::Array<PresetStateMachine*> runQueue;
    std::array<PresetStateMachine, numNamedOperations> operations;

private:
    // The listing of preset and scene names in the register of running
    // writes, while it runs: it changes the unit's preset through the whole
    // list and puts the first one back at its end.
    RunningWriteRegister::Enrolment listingEnrolment;

    JUCE_DECLARE_NON_COPYABLE (Tier3DeviceManager)
};
