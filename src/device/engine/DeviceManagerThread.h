#pragma once

#include "device/engine/DeviceStateRecords.h"
#include "device/engine/NamDevice.h"
#include "device/engine/UnitRoundTrip.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/ParamAddress.h"
#include "footctl/PkLayoutData.h"
#include "library/BlockData.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <vector>
#include <cstdint>

class MidiProcessing;
class SysExRequest;
class EffectManager;
class K3BlockLibraryManager;
class Tier3DeviceManager;
class GlobalConfiguration;
class EffectLayoutManager;
class BlockLibraryLoader;
struct BlockDump;

// The operation engine's worker: a thread that runs one device job, chosen
// by an operation code and a 32-bit argument, to its end and then stops. A
// job is a sequence of blocking round trips with the unit, waited for in
// 20 ms slices, so that the message thread never blocks. The device manager
// also keeps one worker running operation 1 (the polling loop) while the
// unit is connected.
//
// Inputs are set and results read only while the thread is not running; the
// status text and the polled state are published under their own locks.
class DeviceManagerThread : public juce::Thread
{
public:
    // Operation codes of run().
    static constexpr int32_t pollCurrentPreset = 1;

    // Names the thread ("DeviceManagerThread" for an empty name), takes the
    // long-lived managers from the application, copies the unit's firmware
    // record and uses its model byte for the envelope commands.
    DeviceManagerThread (const FirmwareVersion& device, const juce::String& threadName);
    // The owner stops the thread before deleting it.
    ~DeviceManagerThread() override;

    //==============================================================================
    // Virtual operations, in slot order (the destructor is the first).

    // Runs the stored operation once, then the thread ends. The dispatch of
    // the engine's jobs is defined here and the device layer's worker runs
    // it; workers of other subsystems replace it with their own job.
    void run() override = 0;

    // Whether the definition readers read that parameter of a block type.
    virtual bool shouldReadParameter (int blockType, int paramId) = 0;
    // Reads the cabinet names of the user banks and of the Scratchpad.
    virtual void readAllCabNames (bool userBanks, bool scratchpad) = 0;
    // Reads the cabinet names of one bank into the cabinet name list.
    virtual void readCabNames (int bank) = 0;

    //==============================================================================
    // Control (message thread).

    // Refused (false, nothing changed) while the thread runs; otherwise
    // stores the operation and argument and starts the thread.
    bool startOperation (int32_t operationCode, int32_t operationArgument);
    int32_t getOperation() const noexcept { return operation; }
    int32_t getArgument() const noexcept { return argument; }

    // Empty, or while the thread runs a copy of its status text.
    void getStatusText (juce::String& out) const;

    // Whether the last job could not finish (stopped early, no transport, a
    // job this worker cannot run). Cleared by startOperation; read by the
    // owner once the thread has ended.
    bool hasFailed() const noexcept { return failed.load(); }
    // How many values the last job could not write to the unit (failed
    // writes, and those left unsent after a failure ended their group), and
    // what the user is to be told about a job that could not do its work
    // (empty when the failure needs no words of its own). Read by the owner
    // once the thread has ended.
    int getValuesNotWritten() const noexcept { return roundTrips.getValuesNotWritten(); }
    // "1 value could not be written to the unit: " or "N values ...", then
    // the outcome (what the unit now holds).
    static juce::String valuesNotWrittenText (int count, const juce::String& outcome);
    // How many requests of the job got no answer at all (the unit silent or
    // gone), as against answers that refused.
    int getRepliesMissed() const noexcept { return roundTrips.getRepliesMissed(); }
    // How many reads the job needed that the unit refused or left unanswered.
    int getReadsFailed() const noexcept { return roundTrips.getReadsFailed(); }
    juce::String getFailureText() const;

    //==============================================================================
    // Inputs and results: each does nothing while the thread runs.
    void getCabNames (juce::Array<CabNameEntry>& out) const;
    void getNamModels (juce::Array<NamModelInfo>& out) const;
    void getLayouts (juce::Array<PkLayoutData>& out) const;
    void setLayouts (const juce::Array<PkLayoutData>& in);
    void getSwitches (juce::Array<PkSwitchData>& out) const;
    void setSwitches (const juce::Array<PkSwitchData>& in);
    void getFirstBlock (BlockData& out) const;
    void getBlocks (juce::OwnedArray<BlockData>& out) const;
    void setBlock (const BlockData* block);
    void clearBlocks();
    void setConnectionList (const juce::Array<uint64_t>& list);
    void setPresetUpdateArgs (const juce::Array<int32_t>& presets, int32_t channel, const ParamAddress& parameter);
    // The block library that the library load reads into (null: the load
    // fails, having loaded nothing), and the 8192-byte image of the slot upload.
    void setBlockLibraryLoader (BlockLibraryLoader* loader);
    bool hasBlockLibraryLoader() const noexcept { return libraryLoader != nullptr; }
    void setTransferData (const juce::MemoryBlock& data);
    // The names read by the preset-name job.
    void getPresetNames (juce::StringArray& out) const;
    // The text result of the preset and scene listing, read once the thread ended.
    const juce::String& getTextResult() const noexcept { return textResult; }

    //==============================================================================
    // Polling (any thread, also while the polling loop runs).
    void setPollPaused (bool paused);
    void setSecondaryPollPaused (bool paused);
    bool isPollPaused() const;
    bool isSecondaryPollPaused() const;
    // Without waiting for the publish lock: false when it is busy; otherwise
    // copies the published state and answers whether it is valid.
    bool tryGetPolledState (PresetState& out) const;
    // Without waiting: false when busy; otherwise appends the published
    // block records and answers true. With round, also the number of the
    // record poll they come from (0 when none was published yet).
    bool tryGetPolledRecords (juce::Array<BlockStatus>& out, uint32_t* round = nullptr) const;
    // How many record polls have begun so far: records published with a
    // higher round number were read from the unit after this call.
    uint32_t getRecordPollsBegun() const noexcept { return recordPollsBegun.load(); }

protected:
    //==============================================================================
    // The jobs of run(), one per operation code, in code order. Each runs on
    // the worker thread, tests threadShouldExit() between requests, and calls
    // markFailed() when it cannot finish.
    void jobPollCurrentPreset();        // 1: polls the current preset until asked to exit
    void jobReadAllParamDefinitions();  // 2: reads every parameter definition
    void jobReadParamDefinition();      // 3: reads one definition (low: effect id, high: parameter id)
    void jobReadPresetNames();          // 4: reads the names of all presets
    void jobReadCabNames();             // 5: reads cabinet names (-1: user banks and Scratchpad, -2: Scratchpad, else a bank)
    void jobUploadTransferData();       // 6: writes the 8192-byte transfer data into a slot below 6144
    void jobSetChannelInAllScenes();    // 7: sets a block's channel in every scene (low: effect id, high: channel)
    void jobSetBypassInAllScenes();     // 8: sets a block's bypass in every scene (low: effect id, high: state)
    void jobBypassAllBlocks();          // 9: bypasses every block of the current scene (argument: state)
    void jobCopyScene();                // 10: copies a scene (low: source, high: mask of destinations)
    void jobSwapScenes();               // 11: swaps two scenes (low and high: the scenes)
    void jobLoadBlockLibrary();         // 12: loads the block library from its folder
    void jobCopyBlocks();               // 13: copies one block (effect id) or every block (0) into blocks
    void jobPasteBlocks();              // 14: pastes every entry of blocks into the target block
    void jobPasteChannel();             // 15: pastes the first entry of blocks into a channel (low: effect id, high: channel)
    void jobCopyChannelToAll();         // 16: copies a channel into every channel (low: effect id, high: channel)
    void jobConnectBlocks();            // 17: makes the cable connections of the connection list
    void jobRevertPreset();             // 18: reverts a preset (argument: preset number)
    void jobClearPreset();              // 19: clears the current preset
    void jobCopySwitch();               // 20: copies a foot-controller switch (high: layout, low: switch)
    void jobPasteSwitch();              // 21: pastes the first entry of switches into a switch
    void jobClearSwitch();              // 22: clears a foot-controller switch (high: layout, low: switch)
    void jobMoveOrSwapSwitch();         // 23: moves, copies or swaps a foot-controller switch (packed argument)
    void jobCopyLayouts();              // 24: copies one layout, or all (-1), into layouts
    void jobPasteLayouts();             // 25: pastes layouts from the first target layout on
    void jobClearLayouts();             // 26: clears one layout, or all (-1)
    void jobCopyPresetSwitches();       // 27: copies one per-preset switch, or all (-1), into switches
    void jobPastePresetSwitches();      // 28: pastes switches from the first target per-preset switch on
    void jobClearPresetSwitches();      // 29: clears one per-preset switch, or all (-1)
    void jobUnlinkAllGlobalBlocks();    // 30: unlinks every global block
    void jobBatchSetParameter();        // 31: sets a parameter in every preset of updatePresets
    void jobListPresetSceneNames();     // 32: lists preset and scene names into textResult
    void jobExportEffectXml();          // 33: nothing to do on the unit
    void jobReadNamModels();            // 34: reads the NAM model names into namModels

    // Marks the current job as not finished.
    void markFailed() noexcept { failed = true; }
    // Marks the current job as not finished, with the reason the user is told.
    void markFailed (const juce::String& reason);
    // Counts values that did not reach the unit.
    void countValuesNotWritten (int count);
    // The end of a job that writes to the unit: a stopped job did not
    // finish; one that could not write every value fails with their number
    // and the outcome (what the unit now holds).
    void endWritingJob (const juce::String& outcome);
    // The same, for the foot-controller jobs.
    void endFootJob (const juce::String& outcome) { endWritingJob (outcome); }

    //==============================================================================
    // Helpers of the jobs (worker thread).
    void setStatusText (const juce::String& text);

    // Queues a request holding the message (3000 ms time-out, one reply
    // expected) and waits for it; true when it completed and answered, with
    // its first reply copied out.
    bool requestReply (const juce::MidiMessage& message, juce::MidiMessage& firstReply);

    // A message that changes the unit, sent and waited for: true when the
    // unit answered with status 0. A refusal or no answer is counted as a
    // value not written (unless the job is being stopped).
    bool writeRoundTrip (const juce::MidiMessage& message);
    // sendAndWait, counting a value that was not written.
    bool writeValue (uint16_t effectId, uint16_t paramId, int32_t command, float value);
    // An envelope command with a value; true when the unit answered with
    // status 0 (a refusal is no write).
    bool sendAndWait (uint16_t firstArg, uint16_t secondArg, int32_t command, float value);
    int32_t waitForReply (SysExRequest* request);
    bool waitForTransfer (const juce::MemoryBlock& messages);
    bool getParameterValue (uint16_t effectId, uint16_t paramId, float& value, juce::String& displayText);
    bool getParameter (uint16_t effectId, uint16_t paramId, int32_t& value);
    bool storePreset (int32_t preset);
    bool changePreset (int32_t preset);
    bool getBlockChannel (uint16_t effectId, int32_t& channel);
    bool setBlockChannel (uint16_t effectId, int32_t channel);
    bool readBlockRecord (uint16_t effectId, BlockStatus& out);
    bool readBlockData (uint16_t effectId, BlockDump& out, juce::MemoryBlock* rawReplies);
    bool readPresetState (bool force);
    void storeBlockStringReply (const juce::MidiMessage& reply);
    void storeParamInfoReply (const juce::MidiMessage& reply);
    // The record poll: the block records of every placed block of the
    // current state, then of the Control, Foot Controller and Performance
    // blocks, into blockRecords.
    void readAllBlockRecords();

    // Foot-controller helpers: the layout switches (layout 0..8, switch
    // 0..11) of the Foot Controller block and their per-preset overrides,
    // and the per-preset switches (0..23) of the Preset PK block. A half is
    // read whole or left not valid; a half that is not valid is never
    // written. Out-of-range layouts and switches send nothing.
    // Reads a half; true (and valid) when it was read whole.
    bool readSwitchHalf (int layout, int layoutSwitch, bool tap, PkFunctionData& half);
    // Writes a valid half; true when every write of it succeeded.
    bool writeSwitchHalf (int layout, int layoutSwitch, bool tap, const PkFunctionData& half);
    bool setSwitchOverride (int layout, int layoutSwitch, int32_t value);
    // The override as a signed 16-bit number; -1 (and false) when it could
    // not be read.
    bool getSwitchOverride (int layout, int layoutSwitch, int32_t& value);
    void writeSwitchLinks (bool tap, int layout, int layoutSwitch, int link, int32_t layoutLink, int32_t viewLink);
    // Clears both halves and the override; true when every clear succeeded
    // and the links were reset as well.
    bool clearSwitch (int layout, int layoutSwitch);
    bool readPresetSwitchHalf (int presetSwitch, bool tap, PkFunctionData& half);
    bool writePresetSwitchHalf (int presetSwitch, bool tap, const PkFunctionData& half);
    // A foot-controller round trip: false without sending once the thread
    // is asked to exit.
    bool writeFootParam (uint16_t effectId, uint16_t paramId, int32_t command, float value);
    bool readFootParam (uint16_t effectId, uint16_t paramId, int32_t& value);

    //==============================================================================
    // Block copy and paste (worker thread).

    // Fills the block from the unit: type, effect id, its dump, and the dump
    // of every modifier attached to a modifiable parameter. False when a
    // read failed: the block then holds no dump (and no modifiers) at all.
    bool copyBlock (BlockData& block, uint16_t effectId);
    // Every block of the current grid, then Control and Performance. A block
    // that could not be read stays in the list without its dump, so that the
    // caller can name it; false when the grid itself could not be read.
    bool copyAllBlocks();
    // Every entry of blocks into the argument's block, with its modifiers.
    void pasteBlocks();
    // One channel of the block into a channel of the target, or into all
    // of them (-1); false when nothing was written.
    bool pasteBlockChannels (const BlockData& block, uint16_t targetId, int targetChannel);
    // Writes the block's modifier dumps to the target's parameters, each
    // re-targeted at the target block.
    void assignModifiers (const BlockData& block, uint16_t targetId);
    bool readParameterModifier (uint16_t effectId, uint16_t paramId, uint32_t& modifierId);
    bool requestParameterModifier (uint16_t effectId, uint16_t paramId, uint32_t& modifierId);
    // Rewrites the block id in the dump's header message.
    bool retargetBlockDump (uint16_t effectId, juce::MemoryBlock& dump) const;
    // Appends header, data and end messages of a dump of the values.
    void buildBlockDumpMessages (uint16_t effectId, const std::vector<int32_t>& values, juce::MemoryBlock& out) const;
    bool setBlockBypass (uint16_t effectId, int32_t state);
    bool changeScene (int32_t scene);
    bool getCurrentScene (int32_t& scene);
    // The steps shared by the two all-scenes jobs; the action runs once per
    // scene after the scene change.
    void runInAllScenes (const std::function<bool()>& action);

    //==============================================================================
    MidiProcessing* transport = nullptr;
    EffectManager* effectManager = nullptr;
    K3BlockLibraryManager* blockLibrary = nullptr;
    Tier3DeviceManager* deviceManager = nullptr;
    GlobalConfiguration* settings = nullptr;
    EffectLayoutManager* layoutModel = nullptr;
    DeviceMessageCodec codec;
    // Every request of the jobs goes through these round trips.
    UnitRoundTrip roundTrips { *this, codec };
    int32_t operation = 0;
    int32_t argument = 0;
    FirmwareVersion device;

    mutable juce::CriticalSection stateLock;
    bool stateValid = false;
    PresetState presetState;
    uint32_t lastStatePoll = 0;

    mutable juce::CriticalSection recordLock;
    juce::Array<BlockStatus> blockRecords;
    uint32_t lastRecordPoll = 0;

    mutable juce::CriticalSection publishLock;
    bool publishedValid = false;
    PresetState publishedState;
    juce::Array<BlockStatus> publishedRecords;
    uint32_t publishedRecordRound = 0;
    std::atomic<uint32_t> recordPollsBegun { 0 };
    bool statePollPaused = false;
    bool recordPollPaused = false;

    juce::MemoryBlock transferData;
    juce::Array<uint64_t> connections;
    juce::StringArray presetNames;
    juce::Array<CabNameEntry> cabNames;
    juce::OwnedArray<BlockData> blocks;
    juce::Array<PkSwitchData> switches;
    juce::Array<PkLayoutData> layouts;
    juce::Array<NamModelInfo> namModels;
    juce::String textResult;
    PkSwitchData workSwitch;
    // Whether the unit keeps view links: asked of the device manager when a
    // foot-controller job starts.
    bool viewLinksSupported = false;
    juce::Array<int32_t> updatePresets;
    int32_t updateChannel = -1;
    ParamAddress updateParameter;
    BlockLibraryLoader* libraryLoader = nullptr;

    mutable juce::CriticalSection statusLock;
    juce::String statusText;

    std::atomic<bool> failed { false };
    juce::String failureText; // under statusLock
    // The polling intervals of the settings (0: that poll is off), taken on
    // the message thread when the worker is made.
    uint32_t statePollInterval = 750;
    uint32_t recordPollInterval = 500;
    // The settings' first preset number, added to the numbers shown in
    // status texts and listings; taken when the worker is made.
    int32_t presetNumberOffset = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (DeviceManagerThread)
};
