#include "device/engine/DeviceManagerThread.h"

#include "device/link/BlockDumpMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "device/link/SysExRequest.h"
#include "model/EffectManager.h"
#include "model/ItemInfoRecord.h"

#include <cstring>
#include <memory>

namespace
{
constexpr int blockRecordAttempts = 2;
constexpr int blockDataAttempts = 3;
constexpr int transferSliceMs = 1;
constexpr int displayTextBytes = 32;
}

//==============================================================================
// Every request goes through the round trips (UnitRoundTrip), which count
// refused and unanswered requests.
int32_t DeviceManagerThread::waitForReply (SysExRequest* request)
{
    return roundTrips.waitForReply (request);
}

bool DeviceManagerThread::requestReply (const juce::MidiMessage& message, juce::MidiMessage& firstReply)
{
    // The caller's reader decodes the reply; a refusal (non-zero status) is
    // counted as a read that failed.
    if (! roundTrips.readAnswer (message, firstReply))
        return false;
    if (codec.readStatus (firstReply) != 0)
        roundTrips.markRefused ({});
    return true;
}

bool DeviceManagerThread::writeRoundTrip (const juce::MidiMessage& message)
{
    if (threadShouldExit())
        return false;
    return roundTrips.write (message);
}

bool DeviceManagerThread::writeValue (uint16_t effectId, uint16_t paramId, int32_t command, float value)
{
    if (threadShouldExit())
        return false;
    uint32_t valueBits = 0;
    std::memcpy (&valueBits, &value, sizeof (valueBits));
    juce::MidiMessage message;
    if (! codec.buildCommand (message, static_cast<uint32_t> (command), effectId, paramId, valueBits))
    {
        countValuesNotWritten (1);
        return false;
    }
    return roundTrips.write (message);
}

//==============================================================================
bool DeviceManagerThread::sendAndWait (uint16_t firstArg, uint16_t secondArg, int32_t command, float value)
{
    if (transport == nullptr)
        return false;

    uint32_t valueBits = 0;
    std::memcpy (&valueBits, &value, sizeof (valueBits));

    juce::MidiMessage message;
    if (! codec.buildCommand (message, static_cast<uint32_t> (command), firstArg, secondArg, valueBits))
        return false;

    // Written only when the unit answered and took the value: a refusal
    // (non-zero status) is no write.
    return roundTrips.write (message);
}

bool DeviceManagerThread::waitForTransfer (const juce::MemoryBlock& messages)
{
    if (transport == nullptr)
        return false;
    return roundTrips.transfer (messages, device.model);
}

//==============================================================================
bool DeviceManagerThread::getParameterValue (uint16_t effectId, uint16_t paramId, float& value,
                                             juce::String& displayText)
{
    juce::MidiMessage message, reply;
    if (! codec.buildGetParameterValue (message, effectId, paramId) || ! requestReply (message, reply))
        return false;

    uint32_t block = 0, parameter = 0;
    float replyValue = 0.0f;
    char text[displayTextBytes] = {};
    if (codec.readCommand26Reply (reply, block, parameter, replyValue, text) != 0)
        return false;

    // The text is at most 31 characters; bytes with the top bit set read as
    // blanks.
    text[displayTextBytes - 1] = 0;
    for (auto& c : text)
        if ((static_cast<uint8_t> (c) & 0x80) != 0)
            c = ' ';

    value = replyValue;
    displayText = juce::String (juce::CharPointer_ASCII (text));
    return true;
}

bool DeviceManagerThread::getParameter (uint16_t effectId, uint16_t paramId, int32_t& value)
{
    juce::MidiMessage message, reply;
    if (! codec.buildGetParameter (message, effectId, paramId) || ! requestReply (message, reply))
        return false;

    uint32_t block = 0, parameter = 0, replyValue = 0;
    if (codec.readCommand27Reply (reply, block, parameter, replyValue) != 0)
        return false;

    value = static_cast<int32_t> (replyValue);
    return true;
}

bool DeviceManagerThread::storePreset (int32_t preset)
{
    juce::MidiMessage message;
    return codec.buildStorePreset (message, static_cast<uint32_t> (preset)) && writeRoundTrip (message);
}

bool DeviceManagerThread::changePreset (int32_t preset)
{
    juce::MidiMessage message;
    return codec.buildChangePreset (message, static_cast<uint32_t> (preset)) && writeRoundTrip (message);
}

bool DeviceManagerThread::restorePreset (int32_t preset)
{
    juce::MidiMessage message;
    return codec.buildChangePreset (message, static_cast<uint32_t> (preset)) && roundTrips.writeCleanup (message);
}

bool DeviceManagerThread::getBlockChannel (uint16_t effectId, int32_t& channel)
{
    juce::MidiMessage message, reply;
    if (! codec.buildGetBlockChannel (message, effectId) || ! requestReply (message, reply))
        return false;

    uint32_t replyChannel = 0;
    if (codec.readCommand23Reply (reply, replyChannel) != 0)
        return false;

    channel = static_cast<int32_t> (replyChannel);
    return true;
}

bool DeviceManagerThread::setBlockChannel (uint16_t effectId, int32_t channel)
{
    juce::MidiMessage message;
    return codec.buildSetBlockChannel (message, effectId, static_cast<uint32_t> (channel))
        && writeRoundTrip (message);
}

bool DeviceManagerThread::readBlockRecord (uint16_t effectId, BlockStatus& out)
{
    out.bytes.fill (0);

    for (int attempt = 0; attempt < blockRecordAttempts && ! threadShouldExit(); ++attempt)
    {
        juce::MidiMessage message, reply;
        if (! codec.buildCommand1 (message, effectId) || ! requestReply (message, reply))
            continue;

        juce::MemoryBlock payload;
        if (codec.readCommand1Reply (reply, payload) != 0)
            continue;

        // 80 bytes as they are, the older 56-byte form widened; any other
        // size leaves the record zeroed.
        uint8_t record[itemInfoRecordSize] = {};
        upgradeItemInfoRecord (static_cast<const uint8_t*> (payload.getData()), payload.getSize(), record);
        std::memcpy (out.bytes.data(), record, out.bytes.size());
        return true;
    }

    return false;
}

bool DeviceManagerThread::readBlockData (uint16_t effectId, BlockDump& out, juce::MemoryBlock* rawReplies)
{
    if (transport == nullptr)
        return false;

    for (int attempt = 0; attempt < blockDataAttempts && ! threadShouldExit(); ++attempt)
    {
        OwnedSysExRequest request (new SysExRequest (SysExRequest::defaultTimeoutMs));
        if (! buildGetBlockData (*request, effectId, device.model))
            return false;

        if (roundTrips.send (*request) != SysExRequest::complete)
            continue;
        // A dump that does not parse is asked again, then counted unread.
        request->markRefusalLanded();

        // A failed attempt leaves nothing behind in the dump.
        BlockDump dump;
        if (! parseBlockData (*request, dump))
            continue;

        out = std::move (dump);
        if (rawReplies != nullptr)
            request->appendReplyBytes (*rawReplies);
        return true;
    }

    if (! threadShouldExit())
        roundTrips.markUnread ({});
    return false;
}

bool DeviceManagerThread::readPresetState (bool force)
{
    // Held for the whole round trip: the record poll walks the grid of this
    // state under the same lock.
    const juce::ScopedLock sl (stateLock);

    if (force)
        stateValid = false;
    else if (stateValid)
        return true;

    presetState.bytes.fill (0);

    juce::MidiMessage message, reply;
    if (! codec.buildCommand46 (message) || ! requestReply (message, reply))
        return stateValid;

    juce::MemoryBlock payload;
    if (codec.readCommand46Reply (reply, payload) != 0)
        return stateValid;

    // A longer record than this editor knows keeps its first 640 bytes.
    if (const auto size = juce::jmin (payload.getSize(), presetState.bytes.size()); size > 0)
        std::memcpy (presetState.bytes.data(), payload.getData(), size);
    stateValid = true;
    return stateValid;
}

void DeviceManagerThread::storeBlockStringReply (const juce::MidiMessage& reply)
{
    uint32_t block = 0, parameter = 0;
    juce::String text;
    if (codec.readBlockStringReply (reply, block, parameter, text) != 0 || effectManager == nullptr)
        return;

    effectManager->addParamValueString (static_cast<uint16_t> (block), static_cast<uint16_t> (parameter), text);
}

void DeviceManagerThread::storeParamInfoReply (const juce::MidiMessage& reply)
{
    uint32_t block = 0, parameter = 0;
    juce::MemoryBlock definition;
    if (codec.readCommand28Reply (reply, block, parameter, definition) != 0 || effectManager == nullptr)
        return;

    effectManager->parseParamDefinitionReply (static_cast<uint16_t> (block), static_cast<uint16_t> (parameter),
                                              static_cast<const uint8_t*> (definition.getData()),
                                              static_cast<int> (definition.getSize()));
}
