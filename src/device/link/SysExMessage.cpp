#include "device/link/SysExMessage.h"

#include <vector>

namespace
{
std::atomic<uint8_t> currentModel { 3 };

bool hasMakerHeader (const uint8_t* data, int size) noexcept
{
    return data != nullptr && size >= SysEx::headerSize && data[0] == SysEx::start
           && data[1] == SysEx::makerId[0] && data[2] == SysEx::makerId[1] && data[3] == SysEx::makerId[2];
}
}

uint8_t getCurrentModelByte() noexcept { return currentModel.load (std::memory_order_relaxed); }
void setCurrentModelByte (uint8_t model) noexcept { currentModel.store (model, std::memory_order_relaxed); }

uint8_t sysexChecksum (const uint8_t* bytes, size_t length) noexcept
{
    uint8_t x = 0;
    if (bytes != nullptr)
        for (size_t i = 0; i < length; ++i)
            x ^= bytes[i];
    return static_cast<uint8_t> (x & 0x7F);
}

int buildSysExMessage (juce::MidiMessage& out, uint8_t function, const uint8_t* payload, uint32_t length, uint8_t model)
{
    const bool hasPayload = payload != nullptr && length > 0;
    const size_t payloadLength = hasPayload ? length : 0;
    std::vector<uint8_t> frame (payloadLength + SysEx::frameOverhead, 0);

    frame[0] = SysEx::start;
    frame[1] = SysEx::makerId[0];
    frame[2] = SysEx::makerId[1];
    frame[3] = SysEx::makerId[2];
    frame[4] = model;
    frame[5] = function;
    if (hasPayload)
        std::memcpy (frame.data() + SysEx::headerSize, payload, payloadLength);

    const size_t e = SysEx::headerSize + payloadLength;
    frame[e] = sysexChecksum (frame.data(), e);
    frame[e + 1] = SysEx::end;

    // Copy-assigned from a named message: JUCE 7.0.5's move assignment of
    // MidiMessage drops a large message the target already holds without
    // freeing it, so builders reusing one message would leak every frame.
    const juce::MidiMessage built (frame.data(), static_cast<int> (frame.size()));
    out = built;
    return static_cast<int> (frame.size());
}

uint32_t decodeSeptets (const uint8_t* data, int size, int position, int count) noexcept
{
    if (data == nullptr || count <= 0 || position < 0 || static_cast<int64_t> (position) + count > size)
        return 0;
    uint32_t value = 0;
    for (int k = 0; k < count && k < 5; ++k)
        value |= static_cast<uint32_t> (data[position + k] & 0x7F) << (7 * k);
    return value;
}

uint32_t decodeSeptets (const juce::MidiMessage* message, int position, int count) noexcept
{
    if (message == nullptr)
        return 0;
    return decodeSeptets (message->getRawData(), message->getRawDataSize(), position, count);
}

void encodeSeptets (uint8_t* dest, uint32_t value, int count) noexcept
{
    for (int k = 0; k < count; ++k)
        dest[k] = k < 5 ? static_cast<uint8_t> ((value >> (7 * k)) & 0x7F) : 0;
}

void encodeWord16 (uint8_t* dest, uint16_t word) noexcept
{
    dest[0] = static_cast<uint8_t> (word & 0x7F);
    dest[1] = static_cast<uint8_t> ((word >> 7) & 0x7F);
    dest[2] = static_cast<uint8_t> ((word >> 14) & 0x03);
}

uint16_t decodeWord16 (const uint8_t* src) noexcept
{
    const uint32_t v = static_cast<uint32_t> (src[0] & 0x7F) | (static_cast<uint32_t> (src[1] & 0x7F) << 7)
                       | (static_cast<uint32_t> (src[2]) << 14);
    return static_cast<uint16_t> (v & 0xFFFF);
}

void encodeWord32 (uint8_t* dest, uint32_t word) noexcept
{
    encodeSeptets (dest, word, 5);
}

uint32_t decodeWord32 (const uint8_t* src) noexcept
{
    return decodeSeptets (src, 5, 0, 5);
}

bool getMessageModel (const juce::MidiMessage& message, uint8_t& model) noexcept
{
    if (! hasMakerHeader (message.getRawData(), message.getRawDataSize()))
        return false;
    model = message.getRawData()[4];
    return true;
}

bool getModelByte (const juce::MemoryBlock& bytes, uint8_t& model) noexcept
{
    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    if (! hasMakerHeader (data, static_cast<int> (bytes.getSize())))
        return false;
    model = data[4];
    return true;
}

bool getFunctionByte (const juce::MemoryBlock& bytes, uint8_t& function) noexcept
{
    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    if (! hasMakerHeader (data, static_cast<int> (bytes.getSize())))
        return false;
    function = data[5];
    return true;
}

bool isFrameWithFunction (const juce::MidiMessage& message, uint8_t function) noexcept
{
    return isRawFrameWithFunction (message.getRawData(), message.getRawDataSize(), function);
}

bool isRawFrameWithFunction (const uint8_t* data, int size, uint8_t function) noexcept
{
    return data != nullptr && size > 5 && data[0] == SysEx::start && data[5] == function;
}

bool isSysExFrame (const juce::MidiMessage& message) noexcept
{
    return message.getRawDataSize() > 5 && message.getRawData()[0] == SysEx::start;
}
