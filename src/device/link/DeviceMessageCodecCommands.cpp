// The builders and readers of the envelope command table.
#include "device/link/DeviceMessageCodec.h"
#include "base/SharedUtilities.h"

namespace
{
using E = EnvelopeCommand;

constexpr int maxTextBytes = 32;

// Latin-1 text of the bytes, ending at the first zero byte.
juce::String textUpToZero (const uint8_t* bytes, int count)
{
    juce::String text;
    text.preallocateBytes (static_cast<size_t> (count) * 2 + 1);
    for (int i = 0; i < count && bytes[i] != 0; ++i)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (bytes[i]));
    return text;
}

int payloadBytes (const CommandDescriptor& d, int limit)
{
    return juce::jlimit (0, limit, static_cast<int> (d.payloadLength));
}

// Names: empty when the first byte has its top bit set; else the first 32
// bytes with such bytes as blanks, at most 31 kept.
juce::String nameReaderText (const CommandDescriptor& d)
{
    if (d.payload[0] >= 0x80)
        return {};
    uint8_t text[maxTextBytes];
    const int n = payloadBytes (d, maxTextBytes);
    copyTo7BitText (d.payload, n, text);
    return textUpToZero (text, juce::jmin (n, maxTextBytes - 1));
}

// Strings: empty when longer than 32 bytes; else every byte, those with the
// top bit set as blanks.
juce::String stringReaderText (const CommandDescriptor& d)
{
    if (d.payloadLength > maxTextBytes)
        return {};
    uint8_t text[maxTextBytes];
    const int n = payloadBytes (d, maxTextBytes);
    copyTo7BitText (d.payload, n, text);
    return textUpToZero (text, n);
}

// Plain texts: empty when the first byte has its top bit set; else the
// first bytes as they are, at most maxChars.
juce::String plainReaderText (const CommandDescriptor& d, int maxChars)
{
    if (d.payload[0] >= 0x80)
        return {};
    return textUpToZero (d.payload, juce::jmin (payloadBytes (d, maxTextBytes), maxChars));
}

void copyPayload (const CommandDescriptor& d, juce::MemoryBlock& out)
{
    out.replaceAll (d.payload, static_cast<size_t> (payloadBytes (d, Envelope::maxPayload)));
}
}

//==============================================================================
bool DeviceMessageCodec::build (juce::MidiMessage& out, EnvelopeCommand command, uint32_t firstArg, uint32_t secondArg,
                                std::optional<uint32_t> value, const uint8_t* payload, int payloadLength)
{
    auto& r = getRequest();
    r.command = getEnvelopeCommandNumber (command, model);
    r.firstArg = firstArg;
    r.secondArg = secondArg;
    if (value.has_value())
        r.value = *value;
    r.payloadLength = juce::jlimit (0, Envelope::maxPayload, payloadLength);
    if (payload != nullptr && r.payloadLength > 0)
        std::memcpy (r.payload, payload, static_cast<size_t> (r.payloadLength));
    return encodeParamRequest (&out, &r);
}

bool DeviceMessageCodec::buildNamed (juce::MidiMessage& out, EnvelopeCommand command, uint32_t firstArg,
                                     uint32_t secondArg, const juce::String& name)
{
    uint8_t field[paddedNameFieldSize];
    copyNameToPaddedField (name, field);
    return build (out, command, firstArg, secondArg, std::nullopt, field, paddedNameFieldSize);
}

bool DeviceMessageCodec::buildCommand (juce::MidiMessage& out, uint32_t command, uint32_t firstArg, uint32_t secondArg,
                                       uint32_t value)
{
    auto& r = getRequest();
    r.command = command;
    r.firstArg = firstArg;
    r.secondArg = secondArg;
    r.value = value;
    r.payloadLength = 0;
    return encodeParamRequest (&out, &r);
}

bool DeviceMessageCodec::buildCommand1 (juce::MidiMessage& out, uint32_t block) { return build (out, E::command1, block, 0, std::nullopt); }
bool DeviceMessageCodec::buildCommand18 (juce::MidiMessage& out, uint32_t block, uint32_t bypassState) { return build (out, E::command18, block, 0, bypassState); }
bool DeviceMessageCodec::buildCommand20 (juce::MidiMessage& out, uint32_t block) { return build (out, E::command20, block, 0, std::nullopt); }
bool DeviceMessageCodec::buildSetBlockChannel (juce::MidiMessage& out, uint32_t block, uint32_t channel) { return build (out, E::setBlockChannel, block, 0, channel); }
bool DeviceMessageCodec::buildGetBlockChannel (juce::MidiMessage& out, uint32_t block) { return build (out, E::getBlockChannel, block, 0, std::nullopt); }
bool DeviceMessageCodec::buildCommand25 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg) { return build (out, E::command25, firstArg, secondArg, std::nullopt); }
bool DeviceMessageCodec::buildGetParameterValue (juce::MidiMessage& out, uint32_t block, uint32_t parameter) { return build (out, E::getParameterValue, block, parameter, std::nullopt); }
bool DeviceMessageCodec::buildGetParameter (juce::MidiMessage& out, uint32_t block, uint32_t parameter) { return build (out, E::getParameter, block, parameter, std::nullopt); }
bool DeviceMessageCodec::buildGetParamInfo (juce::MidiMessage& out, uint32_t block, uint32_t parameter) { return build (out, E::getParamInfo, block, parameter, std::nullopt); }
bool DeviceMessageCodec::buildGetBlockString (juce::MidiMessage& out, uint32_t block, uint32_t parameter, uint32_t stringIndex) { return build (out, E::getBlockString, block, parameter, stringIndex); }
bool DeviceMessageCodec::buildCommand34 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg) { return build (out, E::command34, firstArg, secondArg, 0u); }
bool DeviceMessageCodec::buildCommand35 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg) { return build (out, E::command35, firstArg, secondArg, 0u); }
bool DeviceMessageCodec::buildChangeScene (juce::MidiMessage& out, uint32_t scene) { return build (out, E::changeScene, 0, 1, scene); }
bool DeviceMessageCodec::buildGetCurrentScene (juce::MidiMessage& out) { return build (out, E::getCurrentScene, 0, 0, std::nullopt); }
bool DeviceMessageCodec::buildStorePreset (juce::MidiMessage& out, uint32_t preset) { return build (out, E::storePreset, 0, 0, preset); }
bool DeviceMessageCodec::buildChangePreset (juce::MidiMessage& out, uint32_t preset) { return build (out, E::changePreset, 0, 0, preset); }
bool DeviceMessageCodec::buildSetPresetName (juce::MidiMessage& out, const juce::String& name) { return buildNamed (out, E::setPresetName, 0, 0, name); }
bool DeviceMessageCodec::buildGetPresetName (juce::MidiMessage& out, uint32_t preset) { return build (out, E::getPresetName, 0, 0, preset); }
bool DeviceMessageCodec::buildSetSceneName (juce::MidiMessage& out, uint32_t scene, const juce::String& name) { return buildNamed (out, E::setSceneName, 0, scene, name); }
bool DeviceMessageCodec::buildCommand46 (juce::MidiMessage& out) { return build (out, E::command46, 0, 0, std::nullopt); }
bool DeviceMessageCodec::buildCommand48 (juce::MidiMessage& out, uint32_t gridCell) { return build (out, E::command48, 0, 0, gridCell); }
bool DeviceMessageCodec::buildCommand50 (juce::MidiMessage& out, uint32_t v) { return build (out, E::command50, v, 0, std::nullopt); }
bool DeviceMessageCodec::buildCommand51 (juce::MidiMessage& out) { return build (out, E::command51, 0, 0, std::nullopt); }
bool DeviceMessageCodec::buildResetBlock (juce::MidiMessage& out, uint32_t block) { return build (out, E::resetBlock, block, 0, std::nullopt); }

bool DeviceMessageCodec::buildCommand53 (juce::MidiMessage& out, uint32_t v, uint8_t a, uint8_t b)
{
    const uint8_t payload[] = { a, b };
    return build (out, E::command53, 0, 0, v, payload, 2);
}

bool DeviceMessageCodec::buildMoveBlock (juce::MidiMessage& out, uint32_t v) { return build (out, E::moveBlock, 0, 0, v); }
bool DeviceMessageCodec::buildCommand56 (juce::MidiMessage& out, uint32_t v) { return build (out, E::command56, 0, 0, v); }
bool DeviceMessageCodec::buildCommand57 (juce::MidiMessage& out, uint32_t block, uint32_t parameter) { return build (out, E::command57, block, parameter, std::nullopt); }
bool DeviceMessageCodec::buildCommand58 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg) { return build (out, E::command58, firstArg, secondArg, std::nullopt); }
bool DeviceMessageCodec::buildCommand59 (juce::MidiMessage& out, uint32_t firstArg) { return build (out, E::command59, firstArg, 0, std::nullopt); }
bool DeviceMessageCodec::buildCommand71 (juce::MidiMessage& out) { return build (out, E::command71, 0, 0, 0u); }

bool DeviceMessageCodec::buildCommand72 (juce::MidiMessage& out, const uint8_t* piece)
{
    if (piece == nullptr)
        return false;
    return build (out, E::command72, 0, 0, 0u, piece, Envelope::maxPayload);
}

bool DeviceMessageCodec::buildCommand73 (juce::MidiMessage& out, uint32_t slot) { return build (out, E::command73, 0, 0, slot); }
bool DeviceMessageCodec::buildGetCabName (juce::MidiMessage& out, uint32_t cabinetSlot) { return build (out, E::getCabName, 0, 0, cabinetSlot); }
bool DeviceMessageCodec::buildCommand76 (juce::MidiMessage& out, uint32_t v) { return build (out, E::command76, 0, v, 0u); }

bool DeviceMessageCodec::buildCommand78 (juce::MidiMessage& out, uint32_t v, uint8_t a, uint8_t b)
{
    const uint8_t payload[] = { a, b };
    return build (out, E::command78, v, 0, std::nullopt, payload, 2);
}

bool DeviceMessageCodec::buildCommand79 (juce::MidiMessage& out, uint8_t a, uint8_t b)
{
    const uint8_t payload[] = { a, b };
    return build (out, E::command79, 0, 0, std::nullopt, payload, 2);
}

bool DeviceMessageCodec::buildCommand80 (juce::MidiMessage& out, const juce::String& text) { return buildNamed (out, E::command80, 0, 0, text); }
bool DeviceMessageCodec::buildCommand81 (juce::MidiMessage& out) { return build (out, E::command81, 0, 0, std::nullopt); }

bool DeviceMessageCodec::buildSetBlockChannelInScene (juce::MidiMessage& out, uint32_t block, uint32_t channel, uint8_t scene)
{
    return build (out, E::setBlockChannelInScene, block, 0, channel, &scene, 1);
}

bool DeviceMessageCodec::buildCommand88 (juce::MidiMessage& out, uint32_t block, uint8_t scene)
{
    return build (out, E::command88, block, 0, 0u, &scene, 1);
}

bool DeviceMessageCodec::buildSetBlockBypassInScene (juce::MidiMessage& out, uint32_t block, uint32_t bypassState, uint8_t scene)
{
    return build (out, E::setBlockBypassInScene, block, 0, bypassState, &scene, 1);
}

bool DeviceMessageCodec::buildCommand90 (juce::MidiMessage& out, uint32_t block, uint8_t scene)
{
    return build (out, E::command90, block, 0, 0u, &scene, 1);
}

bool DeviceMessageCodec::buildCommand104 (juce::MidiMessage& out, uint32_t entryIndex) { return build (out, E::command104, 0, 0, entryIndex); }
bool DeviceMessageCodec::buildCommand114 (juce::MidiMessage& out, uint32_t firstArg, uint32_t secondArg, uint32_t value) { return build (out, E::command114, firstArg, secondArg, value); }
bool DeviceMessageCodec::buildCommand115 (juce::MidiMessage& out, uint32_t v) { return build (out, E::command115, v, 0, std::nullopt); }

bool DeviceMessageCodec::buildSwapBlocks (juce::MidiMessage& out, uint32_t block, uint8_t item, uint8_t flags, uint8_t channel)
{
    const uint8_t payload[] = { item, flags, channel };
    return build (out, E::swapBlocks, block, 0, 0u, payload, 3);
}

bool DeviceMessageCodec::buildCommand131 (juce::MidiMessage& out, uint8_t a, uint8_t b)
{
    const uint8_t payload[] = { a, b };
    return build (out, E::command131, 0, 0, std::nullopt, payload, 2);
}

bool DeviceMessageCodec::buildCommand132 (juce::MidiMessage& out, uint32_t block) { return build (out, E::command132, block, 0, std::nullopt); }
bool DeviceMessageCodec::buildGetNamModelInfo (juce::MidiMessage& out, uint32_t namModelSlot) { return build (out, E::getNamModelInfo, 0, 0, namModelSlot); }

//==============================================================================
uint32_t DeviceMessageCodec::decode (const juce::MidiMessage& reply)
{
    // A message that is no envelope reply at all must not read as the status
    // of whatever reply this codec decoded before.
    auto& r = getReply();
    if (! decodeParamReply (&reply, &r))
        return 1;
    return r.status;
}

uint32_t DeviceMessageCodec::readStatus (const juce::MidiMessage& reply)
{
    return decode (reply);
}

uint32_t DeviceMessageCodec::readValue (const juce::MidiMessage& reply, uint32_t& value)
{
    const auto status = decode (reply);
    if (status == 0)
        value = getReply().value;
    return status;
}

uint32_t DeviceMessageCodec::readFirstArgAndValue (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& value)
{
    const auto status = decode (reply);
    if (status == 0)
    {
        firstArg = getReply().firstArg;
        value = getReply().value;
    }
    return status;
}

uint32_t DeviceMessageCodec::readSecondArgAndValue (const juce::MidiMessage& reply, uint32_t& secondArg, uint32_t& value)
{
    const auto status = decode (reply);
    if (status == 0)
    {
        secondArg = getReply().secondArg;
        value = getReply().value;
    }
    return status;
}

uint32_t DeviceMessageCodec::readArgsAndValue (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& secondArg,
                                               uint32_t& value)
{
    const auto status = decode (reply);
    if (status == 0)
    {
        firstArg = getReply().firstArg;
        secondArg = getReply().secondArg;
        value = getReply().value;
    }
    return status;
}

uint32_t DeviceMessageCodec::readPayload (const juce::MidiMessage& reply, juce::MemoryBlock& payload)
{
    const auto status = decode (reply);
    if (status == 0)
        copyPayload (getReply(), payload);
    return status;
}

uint32_t DeviceMessageCodec::readArgsAndPayload (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& secondArg,
                                                 juce::MemoryBlock& payload)
{
    const auto status = decode (reply);
    if (status == 0)
    {
        firstArg = getReply().firstArg;
        secondArg = getReply().secondArg;
        copyPayload (getReply(), payload);
    }
    return status;
}

uint32_t DeviceMessageCodec::readCommand1Reply (const juce::MidiMessage& reply, juce::MemoryBlock& blockInfo) { return readPayload (reply, blockInfo); }
uint32_t DeviceMessageCodec::readCommand23Reply (const juce::MidiMessage& reply, uint32_t& channel) { return readValue (reply, channel); }
uint32_t DeviceMessageCodec::readCommand25Reply (const juce::MidiMessage& reply, uint32_t& a, uint32_t& b, uint32_t& v) { return readArgsAndValue (reply, a, b, v); }

uint32_t DeviceMessageCodec::readCommand26Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& parameter,
                                                 float& value, char (&text)[32])
{
    const auto status = decode (reply);
    if (status == 0)
    {
        const auto& r = getReply();
        block = r.firstArg;
        parameter = r.secondArg;
        std::memcpy (&value, &r.value, sizeof (value));
        std::memset (text, 0, sizeof (text));
        std::memcpy (text, r.payload, static_cast<size_t> (payloadBytes (r, maxTextBytes)));
        text[maxTextBytes - 1] = 0;
    }
    return status;
}

uint32_t DeviceMessageCodec::readCommand27Reply (const juce::MidiMessage& reply, uint32_t& a, uint32_t& b, uint32_t& v) { return readArgsAndValue (reply, a, b, v); }
uint32_t DeviceMessageCodec::readCommand28Reply (const juce::MidiMessage& reply, uint32_t& a, uint32_t& b, juce::MemoryBlock& d) { return readArgsAndPayload (reply, a, b, d); }

uint32_t DeviceMessageCodec::readBlockStringReply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& parameter,
                                                   juce::String& text)
{
    const auto status = decode (reply);
    if (status == 0)
    {
        block = getReply().firstArg;
        parameter = getReply().secondArg;
        text = stringReaderText (getReply());
    }
    return status;
}

uint32_t DeviceMessageCodec::readCommand31Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& parameter,
                                                 uint32_t& value, juce::String& text)
{
    const auto status = decode (reply);
    if (status == 0)
    {
        block = getReply().firstArg;
        parameter = getReply().secondArg;
        value = getReply().value;
        text = plainReaderText (getReply(), maxTextBytes - 1);
    }
    return status;
}

uint32_t DeviceMessageCodec::readCommand34Reply (const juce::MidiMessage& reply, uint32_t& a, uint32_t& b, uint32_t& v) { return readArgsAndValue (reply, a, b, v); }

uint32_t DeviceMessageCodec::readCommand35Reply (const juce::MidiMessage& reply, uint32_t& firstArg, uint32_t& secondArg,
                                                 uint8_t (&buffer)[512], int& length)
{
    const auto status = decode (reply);
    if (status == 0)
    {
        firstArg = getReply().firstArg;
        secondArg = getReply().secondArg;
        length = payloadBytes (getReply(), 512);
        std::memcpy (buffer, getReply().payload, static_cast<size_t> (length));
    }
    return status;
}

uint32_t DeviceMessageCodec::readCommand37Reply (const juce::MidiMessage& reply, uint32_t& scene) { return readValue (reply, scene); }

uint32_t DeviceMessageCodec::readCommand42Reply (const juce::MidiMessage& reply, uint32_t& preset, juce::String& name)
{
    const auto status = decode (reply);
    if (status == 0)
    {
        preset = getRequest().value;
        name = plainReaderText (getReply(), maxTextBytes);
    }
    return status;
}

uint32_t DeviceMessageCodec::readCommand46Reply (const juce::MidiMessage& reply, juce::MemoryBlock& payload) { return readPayload (reply, payload); }
uint32_t DeviceMessageCodec::readCommand50Reply (const juce::MidiMessage& reply) { return readStatus (reply); }
uint32_t DeviceMessageCodec::readCommand53Reply (const juce::MidiMessage& reply) { return readStatus (reply); }

uint32_t DeviceMessageCodec::readCommand56Reply (const juce::MidiMessage& reply, int64_t& value)
{
    const auto status = decode (reply);
    if (status == 0)
        value = getReply().value;
    else if (status == 2)
        value = -1;
    return status;
}

uint32_t DeviceMessageCodec::readCommand57Reply (const juce::MidiMessage& reply, uint32_t& a, uint32_t& b, uint32_t& v) { return readArgsAndValue (reply, a, b, v); }
uint32_t DeviceMessageCodec::readCommand58Reply (const juce::MidiMessage& reply, uint32_t& a, uint32_t& b, uint32_t& v) { return readArgsAndValue (reply, a, b, v); }
uint32_t DeviceMessageCodec::readCommand59Reply (const juce::MidiMessage& reply) { return readStatus (reply); }
uint32_t DeviceMessageCodec::readCommand71Reply (const juce::MidiMessage& reply) { return readStatus (reply); }
uint32_t DeviceMessageCodec::readCommand72Reply (const juce::MidiMessage& reply) { return readStatus (reply); }
uint32_t DeviceMessageCodec::readCommand73Reply (const juce::MidiMessage& reply) { return readStatus (reply); }

uint32_t DeviceMessageCodec::readNameReply (const juce::MidiMessage& reply, juce::String& name, uint32_t& value)
{
    const auto status = decode (reply);
    if (status == 0)
    {
        name = nameReaderText (getReply());
        if (name.isNotEmpty())
            value = getReply().value;
    }
    return status;
}

uint32_t DeviceMessageCodec::readCommand76Reply (const juce::MidiMessage& reply, uint32_t& b, uint32_t& v) { return readSecondArgAndValue (reply, b, v); }
uint32_t DeviceMessageCodec::readCommand79Reply (const juce::MidiMessage& reply) { return readStatus (reply); }
uint32_t DeviceMessageCodec::readCommand81Reply (const juce::MidiMessage& reply) { return readStatus (reply); }
uint32_t DeviceMessageCodec::readCommand88Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& v) { return readFirstArgAndValue (reply, block, v); }
uint32_t DeviceMessageCodec::readCommand90Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& v) { return readFirstArgAndValue (reply, block, v); }
uint32_t DeviceMessageCodec::readCommand104Reply (const juce::MidiMessage& reply, juce::MemoryBlock& entry) { return readPayload (reply, entry); }
uint32_t DeviceMessageCodec::readCommand114Reply (const juce::MidiMessage& reply) { return readStatus (reply); }
uint32_t DeviceMessageCodec::readCommand115Reply (const juce::MidiMessage& reply, uint32_t& a, uint32_t& v) { return readFirstArgAndValue (reply, a, v); }
uint32_t DeviceMessageCodec::readCommand131Reply (const juce::MidiMessage& reply) { return readStatus (reply); }
uint32_t DeviceMessageCodec::readCommand132Reply (const juce::MidiMessage& reply, uint32_t& block, uint32_t& count) { return readFirstArgAndValue (reply, block, count); }
uint32_t DeviceMessageCodec::readCommand136Reply (const juce::MidiMessage& reply, juce::MemoryBlock& info) { return readPayload (reply, info); }
