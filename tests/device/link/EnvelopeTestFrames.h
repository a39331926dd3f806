#pragma once

// Frames for the device-link tests, built byte by byte here rather than with
// the builders under test.
#include "device/link/DeviceMessageCodec.h"
#include "device/link/SysExMessage.h"

#include <initializer_list>
#include <vector>

namespace linktest
{
using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf (const juce::MidiMessage& m)
{
    return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
}

// F0 00 7E 21 model function payload checksum F7.
inline juce::MidiMessage frame (uint8_t model, uint8_t function, const Bytes& payload = {})
{
    Bytes b { 0xF0, 0x00, 0x7E, 0x21, model, function };
    b.insert (b.end(), payload.begin(), payload.end());
    uint8_t x = 0;
    for (auto v : b)
        x ^= v;
    b.push_back (static_cast<uint8_t> (x & 0x7F));
    b.push_back (0xF7);
    return juce::MidiMessage (b.data(), static_cast<int> (b.size()));
}

inline juce::MidiMessage rawMessage (const Bytes& b)
{
    return juce::MidiMessage (b.data(), static_cast<int> (b.size()));
}

inline void septets (Bytes& out, uint32_t value, int count)
{
    for (int k = 0; k < count; ++k)
        out.push_back (static_cast<uint8_t> (k < 5 ? (value >> (7 * k)) & 0x7F : 0));
}

// An envelope message with the given fields; the payload septets are given
// already packed (or left out), and payloadLength is written as given.
inline juce::MidiMessage envelope (uint8_t model, uint32_t command, uint32_t firstArg, uint32_t secondArg, uint32_t value,
                                   uint32_t status, uint32_t payloadLength, const Bytes& packed = {})
{
    Bytes body;
    septets (body, command, 2);
    septets (body, firstArg, 2);
    septets (body, secondArg, 2);
    septets (body, value, 5);
    septets (body, status, 2);
    septets (body, payloadLength, 2);
    body.insert (body.end(), packed.begin(), packed.end());
    return frame (model, 0x01, body);
}

// A reply carrying the payload bytes (packed with the codec's packer, whose
// own examples are pinned in the codec tests).
inline juce::MidiMessage envelopeReply (uint32_t command, uint32_t firstArg, uint32_t secondArg, uint32_t value,
                                        uint32_t status, const Bytes& payload)
{
    Bytes packed (payload.size() + payload.size() / 7 + 2);
    int n = 0;
    if (! payload.empty())
        n = packBits8to7 (payload.data(), static_cast<int> (payload.size()), packed.data());
    packed.resize (static_cast<size_t> (n));
    return envelope (16, command, firstArg, secondArg, value, status, static_cast<uint32_t> (payload.size()), packed);
}
}
