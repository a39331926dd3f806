#include "sim/SimFrame.h"

#include <cstring>

namespace
{
constexpr uint8_t makerId[3] = { 0x00, 0x7E, 0x21 };
constexpr int envelopeFixedBody = 15; // command 2, args 2 + 2, value 5, status 2, length 2
}

SimFrame SimFrame::read (const uint8_t* data, int size)
{
    SimFrame f;
    if (data == nullptr || size <= 0)
        return f;
    f.bytes.assign (data, data + size);

    // Header, then at least the checksum and F7.
    if (size < SimWire::headerSize + 2 || data[0] != 0xF0 || data[size - 1] != 0xF7)
        return f;
    if (data[1] != makerId[0] || data[2] != makerId[1] || data[3] != makerId[2])
        return f;

    f.frame = true;
    f.model = data[4];
    f.function = data[5];
    f.payload.assign (data + SimWire::headerSize, data + size - 2);

    uint8_t x = 0;
    for (int i = 0; i < size - 2; ++i)
        x ^= data[i];
    f.checksumOk = (x & 0x7F) == data[size - 2];
    return f;
}

SimFrame SimFrame::read (const juce::MidiMessage& message)
{
    return read (message.getRawData(), message.getRawDataSize());
}

uint32_t SimFrame::field (int offset, int width) const noexcept
{
    if (offset < 0 || width <= 0 || width > 5 || offset + width > getPayloadSize())
        return 0;
    uint32_t value = 0;
    for (int k = 0; k < width; ++k)
        value |= static_cast<uint32_t> (payload[static_cast<size_t> (offset + k)] & 0x7F) << (7 * k);
    return value;
}

uint8_t SimFrame::byteAt (int offset) const noexcept
{
    if (offset < 0 || offset >= getPayloadSize())
        return 0;
    return payload[static_cast<size_t> (offset)];
}

//==============================================================================
float SimEnvelope::valueAsFloat() const noexcept
{
    return simBitsToFloat (value);
}

bool SimEnvelope::read (const SimFrame& frame, SimEnvelope& out)
{
    if (! frame.isFrame() || frame.getFunction() != SimWire::envelopeFunction
        || frame.getPayloadSize() < envelopeFixedBody)
        return false;

    out.command = frame.field (0, 2);
    out.firstArg = frame.field (2, 2);
    out.secondArg = frame.field (4, 2);
    out.value = frame.field (6, 5);
    out.status = frame.field (11, 2);
    const auto length = frame.field (13, 2);
    out.payload.clear();

    if (length > static_cast<uint32_t> (SimWire::maxEnvelopePayload))
        return false;
    const size_t packed = (8 * static_cast<size_t> (length) + 6) / 7;
    if (static_cast<size_t> (frame.getPayloadSize() - envelopeFixedBody) < packed)
        return false;

    if (length > 0)
    {
        out.payload = simUnpack7to8 (frame.getPayload().data() + envelopeFixedBody, packed, length);
        out.payload.resize (length, 0);
    }
    return true;
}

//==============================================================================
SimFrameWriter::SimFrameWriter (uint8_t model, uint8_t function)
{
    data = { 0xF0, makerId[0], makerId[1], makerId[2], static_cast<uint8_t> (model & 0x7F),
             static_cast<uint8_t> (function & 0x7F) };
}

SimFrameWriter& SimFrameWriter::septets (uint32_t value, int width)
{
    for (int k = 0; k < width; ++k)
        data.push_back (static_cast<uint8_t> ((value >> (7 * k)) & 0x7F));
    return *this;
}

SimFrameWriter& SimFrameWriter::byte (uint8_t value)
{
    data.push_back (static_cast<uint8_t> (value & 0x7F));
    return *this;
}

SimFrameWriter& SimFrameWriter::bytes (const uint8_t* src, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        byte (src[i]);
    return *this;
}

SimFrameWriter& SimFrameWriter::zeros (size_t count)
{
    data.insert (data.end(), count, 0);
    return *this;
}

SimFrameWriter& SimFrameWriter::word16 (uint16_t word)
{
    data.push_back (static_cast<uint8_t> (word & 0x7F));
    data.push_back (static_cast<uint8_t> ((word >> 7) & 0x7F));
    data.push_back (static_cast<uint8_t> ((word >> 14) & 0x03));
    return *this;
}

SimFrameWriter& SimFrameWriter::word32 (uint32_t word)
{
    return septets (word, 5);
}

juce::MidiMessage SimFrameWriter::finish() const
{
    auto frame = data;
    uint8_t x = 0;
    for (auto b : frame)
        x ^= b;
    frame.push_back (static_cast<uint8_t> (x & 0x7F));
    frame.push_back (0xF7);
    return juce::MidiMessage (frame.data(), static_cast<int> (frame.size()));
}

//==============================================================================
juce::MidiMessage makeSimEnvelope (uint8_t model, uint32_t command, uint32_t firstArg, uint32_t secondArg,
                                   uint32_t value, uint32_t status, const uint8_t* payload, size_t payloadSize)
{
    if (payload == nullptr)
        payloadSize = 0;
    payloadSize = std::min (payloadSize, static_cast<size_t> (SimWire::maxEnvelopePayload));

    SimFrameWriter w (model, SimWire::envelopeFunction);
    w.septets (command, 2).septets (firstArg, 2).septets (secondArg, 2).septets (value, 5)
        .septets (status, 2).septets (static_cast<uint32_t> (payloadSize), 2);
    if (payloadSize > 0)
    {
        const auto packed = simPack8to7 (payload, payloadSize);
        w.bytes (packed.data(), packed.size());
    }
    return w.finish();
}

juce::MidiMessage makeSimStatusReply (uint8_t model, uint8_t answeredFunction, uint8_t status)
{
    return SimFrameWriter (model, SimWire::statusFunction).byte (answeredFunction).byte (status).finish();
}

std::vector<uint8_t> simPack8to7 (const uint8_t* src, size_t size)
{
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < size; ++i)
    {
        acc = (acc << 8) | src[i];
        bits += 8;
        while (bits >= 7)
        {
            out.push_back (static_cast<uint8_t> ((acc >> (bits - 7)) & 0x7F));
            bits -= 7;
        }
        acc &= (1u << bits) - 1u;
    }
    if (bits > 0)
        out.push_back (static_cast<uint8_t> ((acc << (7 - bits)) & 0x7F));
    return out;
}

std::vector<uint8_t> simUnpack7to8 (const uint8_t* septets, size_t count, size_t maxBytes)
{
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < count && out.size() < maxBytes; ++i)
    {
        acc = (acc << 7) | (septets[i] & 0x7F);
        bits += 7;
        if (bits >= 8)
        {
            out.push_back (static_cast<uint8_t> ((acc >> (bits - 8)) & 0xFF));
            bits -= 8;
            acc &= (1u << bits) - 1u;
        }
    }
    return out;
}

uint32_t simFloatBits (float value) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

float simBitsToFloat (uint32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}
