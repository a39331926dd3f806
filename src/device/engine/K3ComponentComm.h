#pragma once

#include "device/engine/ParameterAction.h"
#include "device/link/BlockDumpMessages.h"
#include "device/engine/BlockSetCnt.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/ParamAddress.h"
#include "device/link/SysExRequest.h"
#include "model/ParamValue.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

class MidiProcessing;
class SysExRequest;
class EffectManager;
class Tier3GlobalConfiguration;
class Tier3DeviceManager;

// One control assignment of the performance view.
struct PerformControlSetting
{
    int32_t index = 0;      // control position 0 to 9
    bool global = false;    // true: the Global block's controls; false: the preset's Performance block
    int32_t type = 0;
    int32_t first = 0;
    int32_t second = 0;
    juce::String label;
    juce::String label2;
};

// The channel through which a device page, panel or dialog talks to the unit
// without blocking. It is mixed into every such owner.
//
// Senders build an envelope command (or a raw message) with the mixin's own
// codec, hand it to the transport as a request and keep the request. The
// owner's timer calls processReplies(): finished requests are taken strictly
// in the order they were sent (a request still on its way holds back every
// later one), each completed one is turned into a call of one of the virtual
// callbacks below (empty by default), and every finished one is deleted. A
// request that timed out gets requestUnanswered; a cancelled one no callback.
//
// Parameter edits: a coalescing set of the parameter whose set is on its
// way does not go out; it replaces a held-back value that is sent when the
// set on its way has finished, and the application counts as busy while a
// value is held back. With an undo manager every edit becomes a
// ParameterAction; edits of one parameter less than 100 ms apart join one
// undo step.
//
// Gestures: every request goes to the transport as part of what the user did
// (RequestOwner). An owner names itself when it is made (ownerName, as the
// user reads it: "the CS MIDI dialog"); a Gesture scope gives the requests
// sent while it lives the words of one action ("Reset all the commands").
// Without a scope each edit of another parameter is a gesture of its own,
// in the owner's words. A refused or unanswered edit lands: the owner counts
// it itself (setRefused, requestUnanswered answer true), or the mixin tells
// the user once per gesture, naming the gesture and how many values the
// unit did not take (a raw function's answer is read by the owner in
// rawReplyReceived). A refused or unanswered read leaves the value where it
// was shown (no callback): it is not taken as read.
//
// Message thread only. The transport thread reaches the mixin's requests
// through the requests' own locks.
class K3ComponentComm
{
public:
    explicit K3ComponentComm (const juce::String& ownerName);
    virtual ~K3ComponentComm();

    // One action of the user: the requests sent while it lives are its own,
    // and their refusals are told together, once, in its words.
    class Gesture
    {
    public:
        Gesture (K3ComponentComm& owner, const juce::String& words);
        ~Gesture();
        Gesture (const Gesture&) = delete;
        Gesture& operator= (const Gesture&) = delete;

    private:
        K3ComponentComm& owner;
        RequestOwner previous;
    };

    K3ComponentComm (const K3ComponentComm&) = delete;
    K3ComponentComm& operator= (const K3ComponentComm&) = delete;

    static constexpr int requestTimeoutMs = 3000;
    static constexpr int dataBufferSize = 512;
    static constexpr int nameParameterCount = 5;    // setNameParameters: 10 bytes, two per parameter
    static constexpr int maxPerformLabelLength = 16;
    // How long destruction waits for requests the transport still holds.
    static constexpr uint32_t teardownWaitMs = 100;

    //==========================================================================
    // Virtual operations.

    // Delivers every finished request at the head of the list, then sends
    // the held-back sets.
    virtual void processReplies();
    // The view moves on: the values held back go out at once, and the
    // transport is asked to cancel every pending read except the one it is
    // sending. Edits are never withdrawn; they reach the unit.
    virtual void cancelPendingRequests();
    // Hands the pending reads to the transport for cancelling; the edits
    // still queued go out, so that a value the user set is never lost
    // because the view moved on.
    virtual void markPendingCancellable();
    // Whether a request of this owner is still queued or on its way and
    // has not been withdrawn: one the unit has still to answer.
    bool hasUnsettledRequests() const;

    // Replies. The ParamValue is the mixin's; an owner may change it.
    virtual void parameterValueReceived (ParamValue&) {}   // 26, and the sets 9 to 16 and 82
    virtual void command25Received (ParamValue&) {}
    virtual void parameterReceived (ParamValue&) {}        // 27
    // A set (9 to 16 and 82) the unit answered with a non-zero status: the
    // value was not taken. True when the owner counted it itself (and tells
    // the user in its own words); false leaves it to the mixin, which tells
    // the user once for the gesture.
    virtual bool setRefused (uint16_t /*effectId*/, uint16_t /*paramId*/, uint32_t /*status*/) { return false; }
    virtual void command34Received (uint32_t /*firstArg*/, uint32_t /*secondArg*/, uint32_t /*value*/) {}
    // The reply's payload as 32-bit words: wordCount of them, as many as the
    // reply carried (at most 128; the rest of the 512-byte buffer is zero).
    virtual void command35DataReceived (uint32_t /*firstArg*/, uint32_t /*secondArg*/, const uint8_t* /*data*/,
                                        int /*wordCount*/) {}
    virtual void command57Received (uint32_t /*firstArg*/, uint32_t /*secondArg*/, uint32_t /*value*/) {} // 57, 58
    // After the effect manager stored the definition.
    virtual void paramInfoReceived (uint16_t /*effectId*/, uint16_t /*paramId*/) {}
    virtual void command115Received (uint32_t /*firstArg*/, uint32_t /*value*/) {}
    // Reply to command 81, whatever its status.
    virtual void statusReceived (uint32_t /*status*/) {}
    // A completed block data request: the parsed dump and every reply byte.
    virtual void blockDataReceived (uint16_t /*blockId*/, const BlockDump& /*dump*/, const juce::MemoryBlock& /*bytes*/) {}
    virtual void blockStringReceived (uint32_t /*effectId*/, uint32_t /*paramId*/, int /*unused*/, const juce::String& /*text*/) {}
    virtual void cabNameReceived (const juce::String& /*name*/, uint32_t /*value*/) {}
    virtual void command88Received (uint32_t /*firstArg*/, uint32_t /*value*/) {}
    virtual void command90Received (uint32_t /*firstArg*/, uint32_t /*value*/) {}
    virtual void blockCounterReceived (uint16_t /*blockId*/, uint32_t /*count*/) {}
    // A completed request of any other function (0 for a message that is not
    // SysEx, such as a control change). The request stays the mixin's.
    virtual void rawReplyReceived (SysExRequest* /*request*/, uint8_t /*function*/) {}
    // A request the unit never answered (it timed out), just before it is
    // deleted. True when the owner told the user itself; false leaves an
    // unanswered edit to the mixin, which tells the user once for the
    // gesture (an unanswered read stays unread).
    virtual bool requestUnanswered (SysExRequest* /*request*/) { return false; }

    // Sends one edit: with an undo manager as an undoable action, otherwise
    // at once, or held back when coalescing and a set of the same effect,
    // parameter and command is on its way.
    virtual void setParameter (const ParamAddress& address, bool coalesce, juce::UndoManager* undoManager);
    // Writes one performance-view control assignment (a run of sets).
    virtual void setPerformanceControl (const PerformControlSetting& setting);
    // Decodes a completed envelope request and calls its callback.
    virtual void handleReply (SysExRequest* request);

    //==========================================================================
    // Senders. Each returns the new request (kept by the mixin), or null
    // when there is no transport.

    SysExRequest* sendRequest (const juce::MidiMessage& message);
    // Sends a message that changes the unit (a set, an assignment, a name):
    // marked as an edit, it cannot be cancelled, so no closing view, pause
    // or quit withdraws it; a stopping transport still sends it.
    SysExRequest* sendEdit (const juce::MidiMessage& message);
    // Takes an already built request: clears its flags, keeps and queues it.
    // Nothing without a transport or request (the caller keeps it then).
    SysExRequest* addRequest (SysExRequest* request);

    SysExRequest* requestParameterValue (uint16_t effectId, uint16_t paramId);  // 26
    SysExRequest* requestParameter (uint16_t effectId, uint16_t paramId);       // 27
    SysExRequest* requestParamInfo (uint16_t effectId, uint16_t paramId);       // 28
    SysExRequest* sendCommand25 (uint32_t firstArg, uint32_t secondArg);
    SysExRequest* sendCommand34 (uint32_t firstArg, uint32_t secondArg);
    SysExRequest* sendCommand35 (uint32_t firstArg, uint32_t secondArg);
    SysExRequest* sendCommand57 (uint32_t firstArg, uint32_t secondArg);
    // Assigns a modifier to a parameter, and removes it: edits.
    SysExRequest* sendCommand58 (uint32_t firstArg, uint32_t secondArg);
    SysExRequest* sendCommand59 (uint32_t firstArg);
    // Command 114 (121 on model 18).
    SysExRequest* sendCommand114 (uint32_t firstArg, uint32_t value, uint32_t secondArg);
    // The name as a 32-byte blank-padded field of 7-bit characters.
    SysExRequest* sendCommand80 (const juce::String& name);
    SysExRequest* requestStatus ();                                           // 81
    SysExRequest* requestCabName (uint32_t value);                            // 75
    // Command 132 (131 on model 17, 123 on model 18).
    SysExRequest* requestBlockCounter (uint16_t blockId);
    // The block's dump (raw function 0x1F).
    SysExRequest* requestBlockData (uint16_t blockId);
    // Raw function 0x12 with the mode byte.
    SysExRequest* sendModeSelect (uint8_t mode);
    // A MIDI control change on the configured channel; no reply expected.
    // Nothing without a transport or settings store.
    SysExRequest* sendControlChange (int controller, int value);

    // Writes a name of at most 10 characters into five parameters from
    // firstParamId on, two characters per parameter (command 9), packed by
    // packNameParameters (base/SharedUtilities.h) as the song transfer
    // thread packs them.
    void setNameParameters (uint16_t effectId, uint16_t firstParamId, const juce::String& name);
    // One block-counter request per watched block that has none on its way
    // (or whose request has gone unanswered for 3000 ms). Nothing when the
    // unit keeps no block counters.
    void pollWatchedItems();
    // A coalescing set in slot 0 or 1, without undo.
    void setParameterInSlot (const ParamAddress& address, int slot);
    // An undoable set: reads the old value from the effect manager's cache,
    // starts a new undo step unless this edit joins the previous one, and
    // performs the action. Nothing without an undo manager.
    void postParameterAction (juce::UndoManager* undoManager, const ParamAddress& address, bool coalesce);
    // The channel of the effect's block and the unit's preset as the device
    // manager knows them now (-1 each while unknown): a set reaches the
    // block's current channel, so an undo step is sent only where it was made.
    void getEditPlace (uint16_t effectId, int& channel, int& preset) const;

    // Empties a slot's held-back set (-1: both slots; any other index does
    // nothing) and gives back the busy count it raised.
    void clearDeferredSet (int slot);

    // In a reply callback: whether the value answered for the effect may be
    // filed under the channel its block's record names now (no channel
    // switch of the block unsettled, and none since the request was sent;
    // see Tier3DeviceManager::isBlockChannelSettled). True without a device
    // manager.
    bool isDeliveredChannelSettled (uint16_t effectId) const;

protected:
    // Coalescing state of one slot.
    struct SetSlot
    {
        bool busyRaised = false;     // this slot raised the busy count
        ParamAddress deferred;       // the held-back set; empty when effectId is 0
        SysExRequest* inFlight = nullptr;
        ParamAddress inFlightAddress;
    };

    static constexpr int numSetSlots = 2;

    MidiProcessing* transport = nullptr;
    EffectManager* effectManager = nullptr;
    Tier3GlobalConfiguration* settings = nullptr;
    Tier3DeviceManager* deviceManager = nullptr;
    juce::Array<SysExRequest*> pending; // owned, oldest first
    DeviceMessageCodec codec;
    SetSlot setSlots[numSetSlots];
    uint8_t dataBuffer[dataBufferSize] {};
    int32_t lastDataArg = 0;
    BlockSetCnt watchedBlocks;
    ParameterAction lastAction;

private:
    // The gesture of the next request: the scope's, or the owner's own for
    // an edit of another parameter than the last.
    RequestOwner gestureFor (const SysExRequest& request);
    // A refused or unanswered edit that its owner did not count: kept for
    // its gesture, told by tellNotTaken.
    void noteNotTaken (const SysExRequest& request, bool answered);
    // Whether a completed request's answer refused it (a non-zero status).
    static bool wasRefused (const SysExRequest& request);
    // One message per gesture whose edits the unit did not take, once.
    void tellNotTaken();

    struct NotTaken
    {
        uint32_t serial = 0;
        juce::String words;
        int refused = 0;
        int unanswered = 0;
    };

    juce::String ownerWords;
    RequestOwner scopedGesture;
    uint32_t nextGestureSerial = 1;
    uint32_t lastEditSerial = 0;
    uint32_t lastEditKey = 0;
    juce::Array<NotTaken> notTaken;
    juce::Array<uint32_t> toldGestures;      // the last ones told, newest last
    bool refusalCounted = false;             // set by handleReply for the request being delivered
    uint32_t editKey = 0;                    // the parameter of the set being sent; 0 for any other edit

    // Keeps and queues a built request; deletes it and answers null without
    // a transport. An edit is marked as one and cannot be cancelled.
    SysExRequest* queueRequest (std::unique_ptr<SysExRequest> request, bool edit = false);
    // Sends every held-back value now, behind the set still on its way.
    void sendDeferredSetsNow();
    // Builds the envelope command of the codec's request descriptor and
    // sends it.
    SysExRequest* sendEnvelope (bool built, const juce::MidiMessage& message);
    SysExRequest* sendSet (const ParamAddress& address);
    // Steps 2 and 3 of a set in one slot.
    void setInSlot (const ParamAddress& address, bool coalesce, int slot);
    void flushDeferredSets();
    void dispatchCompleted (SysExRequest& request);
    // Keeps the device manager's channel stamp with a request being sent.
    void stampChannels (SysExRequest& request) const;
    // The channel stamp of the request whose reply is being delivered.
    uint32_t deliveredChannelStamp = 0;
    void releaseBusy (SetSlot& slot);
    // Sends the slot's held-back value and empties the slot.
    void sendDeferredSet (SetSlot& slot);
    // Value index of a reply value by the parameter's definition.
    int32_t scaledValueIndex (uint16_t effectId, uint16_t paramId, float value, int rule) const;
};
