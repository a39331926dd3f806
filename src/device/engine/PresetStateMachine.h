#pragma once

#include "device/engine/QvlStateMachine.h"
#include "device/link/ParamAddress.h"
#include "footctl/PkLayoutData.h"
#include "library/BlockData.h"
#include "model/StateMachineWorkRecord.h"

// A named operation's state machine: the generic machine plus loops, a hold
// that keeps the machine on its step while a worker thread or a transfer
// runs, and the work data that the requester stores after starting it.
//
// Requesters queue the machine first (which starts and so resets it) and
// write the work data afterwards.
class PresetStateMachine : public QvlStateMachine
{
public:
    // A step code that the machine interprets: it stays on "Set Channel"
    // until its channel list is empty.
    static constexpr int32_t stepSetChannel = 47;

    // One pending channel change of "Set Channel".
    struct ChannelChange
    {
        uint16_t blockId = 0;
        int32_t channel = 0;
    };

    PresetStateMachine();
    ~PresetStateMachine() override;

    // The base reset, then every work field cleared and freed; the hold
    // cleared and the fixed progress set. countsAsBusy keeps its value.
    void reset() override;

    // Loops back from a loop end while passes remain, stays on "Set Channel"
    // while channel changes remain, stays on any other step while held, and
    // otherwise moves on.
    void advance() override;

    void setCountsAsBusy (bool shouldCount) noexcept { countsAsBusy = shouldCount; }
    bool getCountsAsBusy() const noexcept { return countsAsBusy; }

    // Resets the work record of the effect model.
    void clearWorkData();

    //==============================================================================
    // Work data, written by the requester after queueing and read by the steps.
    StateMachineWorkRecord workRecord;
    bool hold = false;
    // The person chose to stop it (Tier3DeviceManager::stopOperation): it
    // sends nothing more and ends aborted once its request has let go.
    bool stopRequested = false;
    bool fixedProgress = true;   // false: the progress bar follows the transfer
    int32_t loopCount = 0;       // passes completed (raised by the loop end)
    int32_t loopLimit = 0;       // passes wanted; at least one pass runs
    uint16_t dumpLocationA = 0;
    uint16_t dumpLocationB = 0;
    uint16_t blockId = 0;
    int32_t channel = 0;
    int32_t position = 0;
    juce::Array<int32_t> itemList;
    juce::Array<int32_t> presetList;
    ParamAddress paramAddress;
    juce::Array<int32_t> insertList;      // grid position in bits 0-7, block id in bits 16-31
    juce::Array<uint64_t> connectionList;
    // What a paste writes (a block or channel, layouts, switches), taken
    // when it is queued: every queued paste keeps its own.
    BlockData pasteBlock;
    juce::Array<PkLayoutData> layouts;
    juce::Array<PkSwitchData> switches;
    juce::Array<ChannelChange> channelList;
    uint16_t copyBlockId = 0;
    int32_t copyChannelA = 0;
    int32_t copyChannelB = 0;
    juce::MemoryBlock data;
    uint8_t swapChannel = 0;
    uint8_t swapChannelExtra = 0;
    int32_t argument = 0;
    int32_t number = 0;
    float tempo = 0.0f;
    juce::String text;
    bool pasteFlag = false;

private:
    bool countsAsBusy = false;
};
