#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <vector>

// The simulated unit's own small reader and writer of SysEx frames. They are
// written apart from the editor's device link on purpose, so that a fault in
// the editor's codec cannot hide in the unit that the tests talk to.
//
// Frame: F0, 00 7E 21, model, function, 7-bit payload, checksum (XOR of every
// byte before it, the F0 included, AND 0x7F), F7.

namespace SimWire
{
constexpr uint8_t envelopeFunction = 0x01;
constexpr uint8_t statusFunction = 0x64;
constexpr uint8_t anyModel = 0x7F;
constexpr int headerSize = 6;
constexpr int maxEnvelopePayload = 1024;
}

// One frame as the unit received it. Every read is bounds-checked: a field
// that runs past the end of the payload reads as 0, so a malformed frame can
// never make a handler read out of range.
class SimFrame
{
public:
    SimFrame() = default;

    // Reads raw bytes. isFrame() tells whether they form a frame of the maker
    // at all (F0, maker id, model, function, at least checksum and F7);
    // hasValidChecksum() whether its checksum byte is right.
    static SimFrame read (const uint8_t* data, int size);
    static SimFrame read (const juce::MidiMessage& message);

    bool isFrame() const noexcept { return frame; }
    bool hasValidChecksum() const noexcept { return checksumOk; }
    uint8_t getModel() const noexcept { return model; }
    uint8_t getFunction() const noexcept { return function; }

    // The payload: the bytes between the function byte and the checksum.
    const std::vector<uint8_t>& getPayload() const noexcept { return payload; }
    int getPayloadSize() const noexcept { return static_cast<int> (payload.size()); }

    // A septet field at a payload offset (0 = frame byte 6), least
    // significant septet first.
    uint32_t field (int offset, int width) const noexcept;
    uint8_t byteAt (int offset) const noexcept;
    // The whole frame as received.
    const std::vector<uint8_t>& getBytes() const noexcept { return bytes; }

private:
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> payload;
    bool frame = false;
    bool checksumOk = false;
    uint8_t model = 0, function = 0;
};

// The body of an envelope command (function 0x01).
struct SimEnvelope
{
    uint32_t command = 0;
    uint32_t firstArg = 0;
    uint32_t secondArg = 0;
    uint32_t value = 0;
    uint32_t status = 0;
    std::vector<uint8_t> payload; // unpacked, at most 1024 bytes

    float valueAsFloat() const noexcept;

    // Reads the body of a function-0x01 frame. False when the body is shorter
    // than its fixed part, its payload length is over 1024, or the packed
    // payload does not fit in the frame.
    static bool read (const SimFrame& frame, SimEnvelope& out);
};

// Builds frames byte by byte.
class SimFrameWriter
{
public:
    SimFrameWriter (uint8_t model, uint8_t function);

    SimFrameWriter& septets (uint32_t value, int width);
    SimFrameWriter& byte (uint8_t value);
    SimFrameWriter& bytes (const uint8_t* data, size_t size);
    SimFrameWriter& zeros (size_t count);
    // A 16-bit word as three septets, a 32-bit word as five.
    SimFrameWriter& word16 (uint16_t word);
    SimFrameWriter& word32 (uint32_t word);

    juce::MidiMessage finish() const;

private:
    std::vector<uint8_t> data;
};

// An envelope reply (or any envelope message): the fixed body and the
// payload packed 8 to 7.
juce::MidiMessage makeSimEnvelope (uint8_t model, uint32_t command, uint32_t firstArg, uint32_t secondArg,
                                   uint32_t value, uint32_t status, const uint8_t* payload = nullptr,
                                   size_t payloadSize = 0);

// The 0x64 status reply: the answered function and the status.
juce::MidiMessage makeSimStatusReply (uint8_t model, uint8_t answeredFunction, uint8_t status);

// The payload packing of envelope messages: the bytes as one bit stream,
// most significant bit first, cut into 7-bit groups (the last padded with
// zero bits).
std::vector<uint8_t> simPack8to7 (const uint8_t* data, size_t size);
std::vector<uint8_t> simUnpack7to8 (const uint8_t* septets, size_t count, size_t maxBytes);

uint32_t simFloatBits (float value) noexcept;
float simBitsToFloat (uint32_t bits) noexcept;
