#pragma once

#include "device/engine/DeviceStateRecords.h"
#include "device/engine/NamDevice.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/ParamAddress.h"
#include "footctl/PkLayoutData.h"
#include "library/BlockData.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class MidiProcessing;
class SysExRequest;
class EffectManager;
class K3BlockLibraryManager;
class Tier3DeviceManager;
class GlobalConfiguration;
class EffectLayoutManager;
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

    // Runs the stored operation once, then the thread ends. Workers of other
    // subsystems replace it with their own job.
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
    // block records and answers true.
    bool tryGetPolledRecords (juce::Array<BlockStatus>& out) const;

protected:
    //==============================================================================
    // Helpers of the jobs (worker thread).
    void setStatusText (const juce::String& text);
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

    //==============================================================================
    MidiProcessing* transport = nullptr;
    EffectManager* effectManager = nullptr;
    K3BlockLibraryManager* blockLibrary = nullptr;
    Tier3DeviceManager* deviceManager = nullptr;
    GlobalConfiguration* settings = nullptr;
    EffectLayoutManager* layoutModel = nullptr;
    DeviceMessageCodec codec;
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
    juce::Array<int32_t> updatePresets;
    int32_t updateChannel = -1;
    ParamAddress updateParameter;

    mutable juce::CriticalSection statusLock;
    juce::String statusText;

private:
    JUCE_DECLARE_NON_COPYABLE (DeviceManagerThread)
};
