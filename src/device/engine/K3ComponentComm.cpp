#include "device/engine/K3ComponentComm.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "model/K3EffectManager.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "platform/UserMessages.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr uint8_t envelopeFunction = 0x01;
constexpr uint8_t blockDataFunction = 0x1F;
constexpr uint8_t modeSelectFunction = 0x12;
constexpr uint16_t emptyDeferredParamId = 0xFFFF;
constexpr int32_t normalisedSetCommand = 82;
constexpr int32_t plainSetCommand = 9;
constexpr int textFieldSize = 32;
constexpr int minEnvelopeReplySize = 9;     // longer than 8 bytes
constexpr uint16_t firstTextValueParam = 1318; // Global parameters that carry their value in the text
constexpr uint16_t lastTextValueParam = 1333;
constexpr uint16_t ampTruncatedParam = 128;
constexpr uint16_t performEffect = EffectId::performance;
constexpr uint16_t globalPerformBase = 7148;
constexpr int maxPerformIndex = 9;

enum ValueRule
{
    ruleA, // the sets and their replies
    ruleB, // command 25
    ruleC  // command 26
};

float floatFromBits (uint32_t bits) noexcept
{
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

uint32_t bitsFromFloat (float value) noexcept
{
    uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// A value from the unit as an int: rounded half away from zero, or truncated.
// Values that are not finite read as 0, out-of-range ones as the nearest end.
int32_t toInt (double value, bool round) noexcept
{
    if (! std::isfinite (value))
        return 0;
    if (round)
        value = value > 0.0 ? value + 0.5 : value - 0.5;
    value = std::trunc (value);
    if (value >= static_cast<double> (std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double> (std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t> (value);
}

// One byte per character (the unit's texts are single-byte), up to the first
// zero byte or the end.
juce::String textOfBytes (const uint8_t* bytes, int count)
{
    juce::String text;
    for (int i = 0; i < count && bytes[i] != 0; ++i)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (bytes[i]));
    return text;
}

int payloadLengthOf (const CommandDescriptor& reply, int limit) noexcept
{
    return juce::jlimit (0, limit, static_cast<int> (reply.payloadLength));
}

bool isEnvelopeModel (uint8_t model) noexcept
{
    return model >= 16 && model <= 18;
}

bool isSetCommand (uint32_t command) noexcept
{
    return (command >= 9 && command <= 16) || command == 82;
}

void deleteUnlessKept (SysExRequest* request)
{
    if ((request->getFlags() & SysExRequest::flagKept) == 0)
        deleteSysExRequest (request);
}

constexpr int toldGesturesKept = 32;

// The request has ended and the transport no longer holds it.
bool isFinished (const SysExRequest& request)
{
    return request.getState() != SysExRequest::pending;
}
}

//==============================================================================
K3ComponentComm::K3ComponentComm (const juce::String& ownerName) : ownerWords (ownerName)
{
    jassert (ownerName.isNotEmpty());
    codec.setModel (16);
    setSlots[0].deferred.paramId = emptyDeferredParamId;
    setSlots[1].deferred.paramId = emptyDeferredParamId;

    if (auto* services = ServiceRegistry::getInstance())
    {
        transport = services->getMidiProcessing();
        effectManager = services->getEffectManager();
        settings = services->getConfiguration();
        deviceManager = services->getDeviceManager();
    }
}

K3ComponentComm::~K3ComponentComm()
{
    // A value held back is the user's last one: it goes out now, behind the
    // set on its way, and gives back the busy count it raised.
    sendDeferredSetsNow();
    clearDeferredSet (-1);

    // The reads are withdrawn; the edits stay queued and reach the unit.
    if (transport != nullptr && ! pending.isEmpty())
    {
        K3ComponentComm::markPendingCancellable();
        transport->requestPurge();
    }

    // Requests the transport still holds are withdrawn or waited for a short
    // while; what is left after that belongs to the transport, which sends
    // the edits among them. This wait is real time, whatever clock the
    // program reads for its time-outs.
    const auto start = juce::Time::getMillisecondCounter();
    for (;;)
    {
        for (int i = pending.size(); --i >= 0;)
        {
            auto* request = pending.getUnchecked (i);
            if (request == nullptr)
            {
                pending.remove (i);
                continue;
            }
            if (isFinished (*request) || (transport != nullptr && transport->cancel (request)))
            {
                // An edit the unit did not take is told even though its
                // owner has gone (by the mixin: the owner's part is gone).
                const bool edit = (request->getFlags() & SysExRequest::flagEdit) != 0;
                const auto state = request->getRawState();
                if (edit && state == SysExRequest::complete && request->getFunctionId() == envelopeFunction
                    && wasRefused (*request))
                    noteNotTaken (*request, true);
                else if (edit && state == SysExRequest::timedOut)
                    noteNotTaken (*request, false);
                request->markRefusalLanded();
                pending.remove (i);
                deleteUnlessKept (request);
            }
        }

        if (pending.isEmpty() || juce::Time::getMillisecondCounter() - start > teardownWaitMs)
            break;
        juce::Thread::sleep (1);
    }
    tellNotTaken();
}

//==============================================================================
K3ComponentComm::Gesture::Gesture (K3ComponentComm& comm, const juce::String& words)
    : owner (comm), previous (comm.scopedGesture)
{
    // A gesture inside another is part of it.
    if (! previous.isKnown())
        owner.scopedGesture = RequestOwner::gesture (words, owner.nextGestureSerial++);
}

K3ComponentComm::Gesture::~Gesture()
{
    owner.scopedGesture = previous;
}

RequestOwner K3ComponentComm::gestureFor (const SysExRequest& request)
{
    if (scopedGesture.isKnown())
        return scopedGesture;
    const bool edit = (request.getFlags() & SysExRequest::flagEdit) != 0;
    if (lastEditSerial == 0 || (edit && (editKey == 0 || editKey != lastEditKey)))
    {
        lastEditSerial = nextGestureSerial++;
        lastEditKey = edit ? editKey : 0;
    }
    return RequestOwner::gesture ("A change made in " + ownerWords, lastEditSerial);
}

bool K3ComponentComm::wasRefused (const SysExRequest& request)
{
    juce::MidiMessage reply;
    if (request.getNumReplies() == 0 || ! request.getReply (0, reply))
        return false;
    const auto* bytes = reply.getRawData();
    const int size = reply.getRawDataSize();
    if (size > 7 && bytes[0] == SysEx::start && bytes[5] == 0x64)
        return bytes[7] != 0;
    if (size < minEnvelopeReplySize || bytes[0] != SysEx::start || bytes[5] != envelopeFunction)
        return false;
    CommandDescriptor r;
    return decodeParamReply (&reply, &r) && r.status != 0;
}

void K3ComponentComm::noteNotTaken (const SysExRequest& request, bool answered)
{
    const auto& gesture = request.getOwner();
    for (const auto serial : toldGestures)
        if (serial == gesture.serial)
            return;   // told once already
    for (auto& entry : notTaken)
        if (entry.serial == gesture.serial)
        {
            ++(answered ? entry.refused : entry.unanswered);
            return;
        }
    NotTaken entry;
    entry.serial = gesture.serial;
    entry.words = gesture.name.isNotEmpty() ? gesture.name : "A change made in " + ownerWords;
    ++(answered ? entry.refused : entry.unanswered);
    notTaken.add (entry);
}

void K3ComponentComm::tellNotTaken()
{
    for (const auto& entry : notTaken)
    {
        const int count = entry.refused + entry.unanswered;
        juce::String text;
        text << entry.words << " was not completed: "
             << (count == 1 ? juce::String ("1 value") : juce::String (count) + " values")
             << " could not be written to the unit ("
             << (entry.unanswered == 0 ? "the unit refused"
                                       : entry.refused == 0 ? "the unit did not answer" : "the unit refused or did not answer")
             << ").";
        UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Tarqon-Edit III", text);
        toldGestures.add (entry.serial);
    }
    notTaken.clearQuick();
    while (toldGestures.size() > toldGesturesKept)
        toldGestures.remove (0);
}

//==============================================================================
SysExRequest* K3ComponentComm::queueRequest (std::unique_ptr<SysExRequest> request, bool edit)
{
    if (transport == nullptr || request == nullptr)
        return nullptr;
    request->setFlags (edit ? SysExRequest::flagEdit : 0);
    request->setCancellable (! edit);
    request->setOwner (gestureFor (*request));
    stampChannels (*request);
    auto* queued = request.release();
    pending.add (queued);
    transport->enqueue (queued);
    return queued;
}

SysExRequest* K3ComponentComm::sendRequest (const juce::MidiMessage& message)
{
    if (transport == nullptr)
        return nullptr;
    auto request = std::make_unique<SysExRequest> (message);
    request->setTimeout (requestTimeoutMs);
    return queueRequest (std::move (request));
}

SysExRequest* K3ComponentComm::sendEdit (const juce::MidiMessage& message)
{
    if (transport == nullptr)
        return nullptr;
    auto request = std::make_unique<SysExRequest> (message);
    request->setTimeout (requestTimeoutMs);
    return queueRequest (std::move (request), true);
}

SysExRequest* K3ComponentComm::addRequest (SysExRequest* request)
{
    if (transport == nullptr || request == nullptr)
        return nullptr;
    request->setFlags (0);
    request->setOwner (gestureFor (*request));
    stampChannels (*request);
    pending.add (request);
    transport->enqueue (request);
    return request;
}

void K3ComponentComm::stampChannels (SysExRequest& request) const
{
    request.setRequesterStamp (deviceManager != nullptr ? deviceManager->getChannelStamp() : 0);
}

bool K3ComponentComm::isDeliveredChannelSettled (uint16_t effectId) const
{
    return deviceManager == nullptr || deviceManager->isBlockChannelSettled (effectId, deliveredChannelStamp);
}

SysExRequest* K3ComponentComm::sendEnvelope (bool built, const juce::MidiMessage& message)
{
    return built ? sendRequest (message) : nullptr;
}

SysExRequest* K3ComponentComm::requestParameterValue (uint16_t effectId, uint16_t paramId)
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildGetParameterValue (m, effectId, paramId), m);
}

SysExRequest* K3ComponentComm::requestParameter (uint16_t effectId, uint16_t paramId)
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildGetParameter (m, effectId, paramId), m);
}

SysExRequest* K3ComponentComm::requestParamInfo (uint16_t effectId, uint16_t paramId)
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildGetParamInfo (m, effectId, paramId), m);
}

SysExRequest* K3ComponentComm::sendCommand25 (uint32_t firstArg, uint32_t secondArg)
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildCommand25 (m, firstArg, secondArg), m);
}

SysExRequest* K3ComponentComm::sendCommand34 (uint32_t firstArg, uint32_t secondArg)
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildCommand34 (m, firstArg, secondArg), m);
}

SysExRequest* K3ComponentComm::sendCommand35 (uint32_t firstArg, uint32_t secondArg)
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildCommand35 (m, firstArg, secondArg), m);
}

SysExRequest* K3ComponentComm::sendCommand57 (uint32_t firstArg, uint32_t secondArg)
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildCommand57 (m, firstArg, secondArg), m);
}

SysExRequest* K3ComponentComm::sendCommand58 (uint32_t firstArg, uint32_t secondArg)
{
    juce::MidiMessage m;
    return codec.buildCommand58 (m, firstArg, secondArg) ? sendEdit (m) : nullptr;
}

SysExRequest* K3ComponentComm::sendCommand59 (uint32_t firstArg)
{
    juce::MidiMessage m;
    return codec.buildCommand59 (m, firstArg) ? sendEdit (m) : nullptr;
}

SysExRequest* K3ComponentComm::sendCommand114 (uint32_t firstArg, uint32_t value, uint32_t secondArg)
{
    juce::MidiMessage m;
    return codec.buildCommand114 (m, firstArg, secondArg, value) ? sendEdit (m) : nullptr;
}

SysExRequest* K3ComponentComm::sendCommand80 (const juce::String& name)
{
    juce::MidiMessage m;
    return codec.buildCommand80 (m, name) ? sendEdit (m) : nullptr;
}

SysExRequest* K3ComponentComm::requestStatus()
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildCommand81 (m), m);
}

SysExRequest* K3ComponentComm::requestCabName (uint32_t value)
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildGetCabName (m, value), m);
}

SysExRequest* K3ComponentComm::requestBlockCounter (uint16_t blockId)
{
    juce::MidiMessage m;
    return sendEnvelope (codec.buildCommand132 (m, blockId), m);
}

SysExRequest* K3ComponentComm::requestBlockData (uint16_t blockId)
{
    if (transport == nullptr)
        return nullptr;
    auto request = std::make_unique<SysExRequest> (requestTimeoutMs);
    if (! buildGetBlockData (*request, blockId, codec.getModel()))
        return nullptr;
    return queueRequest (std::move (request));
}

SysExRequest* K3ComponentComm::sendModeSelect (uint8_t mode)
{
    juce::MidiMessage m;
    buildSysExMessage (m, modeSelectFunction, &mode, 1, codec.getModel());
    return sendEdit (m);
}

SysExRequest* K3ComponentComm::sendControlChange (int controller, int value)
{
    if (transport == nullptr || settings == nullptr)
        return nullptr;
    const int channel = juce::jlimit (1, 16, static_cast<int> (settings->midiChannel));
    const juce::MidiMessage message (0xB0 | (channel - 1), controller & 0x7F, value & 0x7F);
    auto request = std::make_unique<SysExRequest> (message);
    request->setTimeout (requestTimeoutMs);
    // No reply: the request completes as soon as it has been sent. The
    // count is set before queuing so that the transport never waits for one.
    request->setExpectedReplyCount (0);
    return queueRequest (std::move (request), true);
}

//==============================================================================
SysExRequest* K3ComponentComm::sendSet (const ParamAddress& address)
{
    auto& r = codec.getRequest();
    r.command = isEnvelopeModel (codec.getModel()) ? static_cast<uint32_t> (address.command) : 0u;
    r.firstArg = address.effectId;
    r.secondArg = address.paramId;
    r.value = bitsFromFloat (address.value);
    r.payloadLength = 0;
    juce::MidiMessage m;
    if (! codec.encodeParamRequest (&m, &r))
        return nullptr;
    // Edits of one parameter in a row are one gesture (a drag).
    editKey = (static_cast<uint32_t> (address.effectId) << 16) | address.paramId | 0x80000000u;
    auto* request = sendEdit (m);
    editKey = 0;
    return request;
}

void K3ComponentComm::setParameter (const ParamAddress& address, bool coalesce, juce::UndoManager* undoManager)
{
    if (undoManager != nullptr)
    {
        postParameterAction (undoManager, address, coalesce);
        return;
    }
    setInSlot (address, coalesce, 0);
}

void K3ComponentComm::setParameterInSlot (const ParamAddress& address, int slot)
{
    if (slot == 0 || slot == 1)
        setInSlot (address, true, slot);
}

void K3ComponentComm::setInSlot (const ParamAddress& address, bool coalesce, int slotIndex)
{
    auto& slot = setSlots[slotIndex];

    if (coalesce && slot.inFlight != nullptr && slot.inFlightAddress.effectId == address.effectId
        && slot.inFlightAddress.paramId == address.paramId && slot.inFlightAddress.command == address.command)
    {
        slot.deferred = address;
        if (settings != nullptr && settings->busyOperationCount <= 0)
        {
            settings->changeBusyCount (false);
            slot.busyRaised = true;
        }
        return;
    }

    // A value still held back for this parameter is older than the one that
    // goes out now: sent later, it would overwrite it on the unit.
    for (int i = 0; i < numSetSlots; ++i)
        if (setSlots[i].deferred.effectId != 0 && setSlots[i].deferred.effectId == address.effectId
            && setSlots[i].deferred.paramId == address.paramId)
            clearDeferredSet (i);

    auto* request = sendSet (address);
    if (request != nullptr && slot.inFlight == nullptr)
    {
        slot.inFlight = request;
        slot.inFlightAddress = address;
    }
}

void K3ComponentComm::releaseBusy (SetSlot& slot)
{
    if (slot.busyRaised)
    {
        if (settings != nullptr)
            settings->changeBusyCount (true);
        slot.busyRaised = false;
    }
}

void K3ComponentComm::clearDeferredSet (int slot)
{
    for (int i = 0; i < numSetSlots; ++i)
    {
        if (slot != -1 && slot != i)
            continue;
        setSlots[i].deferred.effectId = 0;
        setSlots[i].deferred.paramId = emptyDeferredParamId;
        releaseBusy (setSlots[i]);
    }
}

void K3ComponentComm::sendDeferredSet (SetSlot& slot)
{
    const auto address = slot.deferred;
    if (auto* request = sendSet (address))
    {
        slot.inFlight = request;
        slot.inFlightAddress = address;
    }
    slot.deferred.effectId = 0;
    slot.deferred.paramId = emptyDeferredParamId;
    releaseBusy (slot);
}

void K3ComponentComm::sendDeferredSetsNow()
{
    for (auto& slot : setSlots)
        if (slot.deferred.effectId != 0)
            sendDeferredSet (slot);
}

void K3ComponentComm::flushDeferredSets()
{
    for (auto& slot : setSlots)
        if (slot.deferred.effectId != 0 && slot.inFlight == nullptr)
            sendDeferredSet (slot);
}

//==============================================================================
void K3ComponentComm::postParameterAction (juce::UndoManager* undoManager, const ParamAddress& address, bool coalesce)
{
    int channel = 0;
    if (deviceManager == nullptr || ! deviceManager->getBlockChannel (address.effectId, channel))
        channel = 0;

    ParamValue current;
    bool haveCurrent = false;
    ParamDefinition::Ptr definition;
    if (effectManager != nullptr)
    {
        haveCurrent = effectManager->getParamValue (address.effectId, address.paramId, channel, current);
        definition = effectManager->findParamDefinition (address.effectId, address.paramId);
    }

    if (undoManager == nullptr)
        return;

    // Nothing known of the value before the edit: an undo step would set the
    // parameter to 0 rather than back to what it was, so the edit is sent
    // without one.
    if (! haveCurrent)
    {
        setParameter (address, coalesce, nullptr);
        return;
    }

    int32_t oldCommand = normalisedSetCommand;
    float oldValue = current.value;
    if (definition != nullptr && definition->getValueStringCount() > 0)
    {
        oldCommand = address.command;
        oldValue = static_cast<float> (current.valueIndex);
    }

    int placeChannel = -1, placePreset = -1;
    getEditPlace (address.effectId, placeChannel, placePreset);
    ParameterAction action (this, address, coalesce, oldCommand, oldValue, placeChannel, placePreset);
    if (action.startsNewTransaction (lastAction))
        undoManager->beginNewTransaction();
    undoManager->perform (new ParameterAction (action));
    lastAction = action;
}

void K3ComponentComm::getEditPlace (uint16_t effectId, int& channel, int& preset) const
{
    channel = -1;
    preset = -1;
    if (deviceManager == nullptr)
        return;
    int current = 0;
    if (deviceManager->getBlockChannel (effectId, current))
        channel = current;
    PresetState state;
    if (deviceManager->getCurrentPresetState (state))
        preset = state.getPresetNumber();
}

//==============================================================================
void K3ComponentComm::setNameParameters (uint16_t effectId, uint16_t firstParamId, const juce::String& name)
{
    const auto values = packNameParameters (name);
    for (int j = 0; j < nameParameterCount; ++j)
    {
        ParamAddress address;
        address.effectId = effectId;
        address.paramId = static_cast<uint16_t> (firstParamId + j);
        address.command = plainSetCommand;
        address.value = static_cast<float> (values[static_cast<size_t> (j)]);
        setParameter (address, false, nullptr);
    }
}

void K3ComponentComm::setPerformanceControl (const PerformControlSetting& setting)
{
    if (setting.index < 0 || setting.index > maxPerformIndex)
        return;

    const uint16_t effect = setting.global ? static_cast<uint16_t> (EffectId::global) : performEffect;
    const int base = setting.global ? globalPerformBase : 0;
    const int index = setting.index;

    auto set = [&] (int param, float value) {
        ParamAddress address;
        address.effectId = effect;
        address.paramId = static_cast<uint16_t> (param);
        address.command = plainSetCommand;
        address.value = value;
        setParameter (address, false, nullptr);
    };

    auto setLabel = [&] (int firstParam, const juce::String& label) {
        const int count = juce::jmin (label.length() + 1, maxPerformLabelLength);
        auto p = label.getCharPointer();
        for (int j = 0; j < count; ++j)
        {
            const auto character = p.isEmpty() ? juce::juce_wchar (0) : p.getAndAdvance();
            set (firstParam + j, static_cast<float> (toSevenBitNameByte (character)));
        }
    };

    set (base + index, 0.0f);
    set (base + 10 + index, static_cast<float> (setting.first));
    set (base + 20 + index, static_cast<float> (setting.second));
    setLabel (base + 30 + 16 * index, setting.label);
    setLabel (base + 190 + 16 * index, setting.label2);
    set (base + index, static_cast<float> (setting.type));
}

//==============================================================================
void K3ComponentComm::pollWatchedItems()
{
    if (! watchedBlocks.countersSupported())
        return;

    for (int i = 0; i < watchedBlocks.size(); ++i)
    {
        auto* item = watchedBlocks.getItem (i);
        if (item == nullptr || item->hold.isActive())
            continue;
        requestBlockCounter (static_cast<uint16_t> (item->id));
        item->hold.begin();
    }
}

void K3ComponentComm::cancelPendingRequests()
{
    sendDeferredSetsNow();
    markPendingCancellable();
}

void K3ComponentComm::markPendingCancellable()
{
    if (transport == nullptr)
        return;
    juce::Array<SysExRequest*> reads;
    for (auto* request : pending)
        if (request != nullptr && (request->getFlags() & SysExRequest::flagEdit) == 0)
            reads.add (request);
    transport->markCancelRequested (reads);
}

bool K3ComponentComm::hasUnsettledRequests() const
{
    for (auto* request : pending)
        if (request != nullptr && ! isFinished (*request) && ! request->isCancelRequested())
            return true;
    return false;
}

//==============================================================================
void K3ComponentComm::processReplies()
{
    while (! pending.isEmpty())
    {
        auto* request = pending.getFirst();
        if (request == nullptr)
        {
            pending.remove (0);
            continue;
        }

        const auto state = request->getState();
        if (state == SysExRequest::pending)
            break;

        // Off the list and out of the slots before its callback runs, so
        // that a callback may send (or process) again.
        pending.remove (0);
        for (auto& slot : setSlots)
            if (slot.inFlight == request)
                slot.inFlight = nullptr;

        const bool edit = (request->getFlags() & SysExRequest::flagEdit) != 0;
        if (state == SysExRequest::complete)
        {
            refusalCounted = false;
            dispatchCompleted (*request);
            // A raw function's answer is the owner's to read
            // (rawReplyReceived); an envelope edit's refusal is told here
            // unless the owner counted it.
            if (edit && ! refusalCounted && request->getFunctionId() == envelopeFunction && wasRefused (*request))
                noteNotTaken (*request, true);
        }
        else if (state == SysExRequest::timedOut)
        {
            if (! requestUnanswered (request) && edit)
                noteNotTaken (*request, false);
        }
        // Counted by the owner, kept for the gesture's message, or a read
        // left unread.
        request->markRefusalLanded();

        request->setFlags (request->getFlags() | SysExRequest::flagProcessed);
        deleteUnlessKept (request);
    }

    flushDeferredSets();
    tellNotTaken();
}

void K3ComponentComm::dispatchCompleted (SysExRequest& request)
{
    const auto function = request.getFunctionId();
    deliveredChannelStamp = request.getRequesterStamp();
    if (function == envelopeFunction)
    {
        handleReply (&request);
    }
    else if (function == blockDataFunction)
    {
        BlockDump dump;
        if (parseBlockData (request, dump))
        {
            juce::MemoryBlock bytes;
            request.appendReplyBytes (bytes);
            blockDataReceived (static_cast<uint16_t> (dump.id), dump, bytes);
        }
    }
    else
    {
        rawReplyReceived (&request, function);
    }
}

int32_t K3ComponentComm::scaledValueIndex (uint16_t effectId, uint16_t paramId, float value, int rule) const
{
    if (effectManager == nullptr)
        return 0;
    const auto definition = effectManager->findParamDefinition (effectId, paramId);
    if (definition == nullptr)
        return 0;

    if (rule == ruleC && getBlockTypeOfEffect (effectId) == BlockType::amp && paramId == ampTruncatedParam
        && (codec.getModel() == 16 || codec.getModel() == 17))
        return toInt (value, false);

    const auto fields = definition->getFields();
    const int type = ParamDefinition::displayKindOf (fields.typeWord);
    const bool scaled = type == 1 || type == 2 || type == 10 || type == 11 || type == 12 || (rule == ruleC && type == 14);
    if (scaled)
        return toInt (static_cast<double> (value) * (static_cast<double> (fields.maximum) - fields.minimum) + fields.minimum,
                      true);
    if (rule == ruleA && type == 13)
        return value >= 0.5f ? 1 : 0;
    return 0;
}

void K3ComponentComm::handleReply (SysExRequest* request)
{
    if (request == nullptr || request->getNumReplies() == 0)
        return;

    juce::MidiMessage reply;
    if (! request->getReply (0, reply))
        return;
    const auto* bytes = reply.getRawData();
    const int size = reply.getRawDataSize();
    if (size < minEnvelopeReplySize || bytes[0] != SysEx::start || bytes[5] != envelopeFunction)
        return;

    uint32_t command = 0;
    if (! readCommandNumber (reply, command))
        return;

    auto& r = codec.getReply();

    if (command == 81)
    {
        statusReceived (codec.readCommand81Reply (reply));
        return;
    }

    if (command == 75)
    {
        juce::String name;
        uint32_t value = 0;
        if (codec.readNameReply (reply, name, value) == 0)
            cabNameReceived (name, value);
        return;
    }

    if (! decodeParamReply (&reply, &r))
        return;
    if (r.status != 0)
    {
        // A set the unit did not take: its owner may tell the user.
        if (isSetCommand (command))
            refusalCounted = setRefused (static_cast<uint16_t> (r.firstArg), static_cast<uint16_t> (r.secondArg), r.status);
        return;
    }

    const auto effectId = static_cast<uint16_t> (r.firstArg);
    const auto paramId = static_cast<uint16_t> (r.secondArg);
    const bool textValueParam = effectId == EffectId::global && paramId >= firstTextValueParam
                                && paramId <= lastTextValueParam;

    if (isSetCommand (command))
    {
        ParamValue value;
        value.effectId = effectId;
        value.paramId = paramId;
        const int length = payloadLengthOf (r, textFieldSize);
        if (length > 0 && (r.payload[0] & 0x80) == 0)
            value.displayText = textOfBytes (r.payload, length);
        value.value = floatFromBits (r.value);
        value.valueIndex = scaledValueIndex (effectId, paramId, value.value, ruleA);
        if (textValueParam)
            value.value = parseSkinFloat (value.displayText) / 100.0f;
        parameterValueReceived (value);
        return;
    }

    switch (command)
    {
        case 25:
        {
            ParamValue value;
            value.effectId = effectId;
            value.paramId = paramId;
            value.value = floatFromBits (r.value);
            value.valueIndex = scaledValueIndex (effectId, paramId, value.value, ruleB);
            command25Received (value);
            break;
        }

        case 26:
        {
            ParamValue value;
            value.effectId = effectId;
            value.paramId = paramId;
            const int length = payloadLengthOf (r, textFieldSize);
            for (int i = 0; i < length; ++i)
                value.text[i] = (r.payload[i] & 0x80) != 0 ? static_cast<uint8_t> (' ') : r.payload[i];
            value.text[textFieldSize - 1] = 0;
            value.displayText = textOfBytes (value.text, textFieldSize);
            value.value = floatFromBits (r.value);
            value.valueIndex = scaledValueIndex (effectId, paramId, value.value, ruleC);
            if (textValueParam)
                value.value = parseSkinFloat (value.displayText) / 100.0f;
            parameterValueReceived (value);
            break;
        }

        case 27:
        {
            ParamValue value;
            value.effectId = effectId;
            value.paramId = paramId;
            value.valueIndex = static_cast<int32_t> (r.value);
            parameterReceived (value);
            break;
        }

        case 28:
        {
            const int length = payloadLengthOf (r, Envelope::maxPayload);
            if (effectManager != nullptr)
                effectManager->parseParamDefinitionReply (effectId, paramId, r.payload, length);
            paramInfoReceived (effectId, paramId);
            break;
        }

        case 31:
        {
            juce::String text;
            if (r.payloadLength >= 0 && r.payloadLength <= textFieldSize)
            {
                uint8_t field[textFieldSize] = {};
                const int length = payloadLengthOf (r, textFieldSize);
                copyTo7BitText (r.payload, length, field);
                text = textOfBytes (field, length);
            }
            blockStringReceived (r.firstArg, r.secondArg, 0, text);
            break;
        }

        case 34:
            lastDataArg = static_cast<int32_t> (r.secondArg);
            command34Received (r.firstArg, r.secondArg, r.value);
            break;

        case 35:
        {
            const int length = payloadLengthOf (r, dataBufferSize);
            std::memcpy (dataBuffer, r.payload, static_cast<size_t> (length));
            // What this reply did not fill must not show the previous one.
            std::memset (dataBuffer + length, 0, static_cast<size_t> (dataBufferSize - length));
            lastDataArg = static_cast<int32_t> (r.secondArg);
            // The points the reply carried: a short curve is drawn with its
            // own points, not padded with zeros.
            command35DataReceived (r.firstArg, r.secondArg, dataBuffer, length / 4);
            break;
        }

        case 57:
        case 58:
            command57Received (r.firstArg, r.secondArg, r.value);
            break;

        case 88:
            command88Received (r.firstArg, r.value);
            break;

        case 90:
            command90Received (r.firstArg, r.value);
            break;

        case 115:
            command115Received (r.firstArg, r.value);
            break;

        case 132:
            watchedBlocks.setCount (static_cast<int16_t> (r.firstArg), static_cast<int32_t> (r.value));
            blockCounterReceived (effectId, r.value);
            break;

        default: // 59, 87, 89, 114 and the rest: decoded only
            break;
    }
}
