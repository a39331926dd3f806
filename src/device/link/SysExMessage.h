#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>
#include <cstdint>

// SysEx frame: F0, maker id 00 7E 21, model byte, function byte, 7-bit
// payload, checksum (XOR of every preceding byte, F0 included, AND 0x7F), F7.
namespace SysEx
{
constexpr uint8_t start = 0xF0;
constexpr uint8_t end = 0xF7;
constexpr uint8_t makerId[3] = { 0x00, 0x7E, 0x21 };
constexpr int headerSize = 6;       // F0, maker id, model, function
constexpr int frameOverhead = 8;    // header, checksum, F7
constexpr uint8_t anyModel = 0x7F;  // identification request only

// Model bytes.
constexpr uint8_t modelTarqonIIRevAB = 3;
constexpr uint8_t modelTarqonIIWide = 6;
constexpr uint8_t modelTarqonIIWidePlus = 7;
constexpr uint8_t modelStratino = 8;
constexpr uint8_t modelTarqonIII = 16;
constexpr uint8_t modelNelvar = 17;
constexpr uint8_t modelNelmax = 18;
}

// The process-wide model byte that raw builders write, 3 at start. Set by
// identification, the port scan, the firmware updater and (for the length of
// a build) converters. Builders that run on worker threads take the model
// byte as an argument filled from this value instead.
uint8_t getCurrentModelByte() noexcept;
void setCurrentModelByte (uint8_t model) noexcept;

// Sets the current model byte for the length of a scope and puts the
// previous value back afterwards (converters building for a given model).
class ScopedCurrentModelByte
{
public:
    explicit ScopedCurrentModelByte (uint8_t model) noexcept : previous (getCurrentModelByte()) { setCurrentModelByte (model); }
    ~ScopedCurrentModelByte() { setCurrentModelByte (previous); }
    ScopedCurrentModelByte (const ScopedCurrentModelByte&) = delete;
    ScopedCurrentModelByte& operator= (const ScopedCurrentModelByte&) = delete;

private:
    uint8_t previous;
};

// XOR of the bytes ANDed with 0x7F.
uint8_t sysexChecksum (const uint8_t* bytes, size_t length) noexcept;

// Builds F0 00 7E 21 model function payload checksum F7 into out and returns
// the frame length. With no payload pointer or a length of 0 the frame has
// no payload (8 bytes). Payload bytes are copied unchanged.
int buildSysExMessage (juce::MidiMessage& out, uint8_t function, const uint8_t* payload, uint32_t length, uint8_t model);

// The septet field of `count` bytes at `position` of the message, least
// significant septet first; 0 when the message is absent, count <= 0, or the
// field runs past the end of the message.
uint32_t decodeSeptets (const juce::MidiMessage* message, int position, int count) noexcept;
// The same over raw bytes.
uint32_t decodeSeptets (const uint8_t* data, int size, int position, int count) noexcept;
// Writes value as count septets at dest (no bounds: the caller sized dest).
void encodeSeptets (uint8_t* dest, uint32_t value, int count) noexcept;

// Data words inside dumps: a 16-bit word as three septets, a 32-bit word as five.
void encodeWord16 (uint8_t* dest, uint16_t word) noexcept;
uint16_t decodeWord16 (const uint8_t* src) noexcept;
void encodeWord32 (uint8_t* dest, uint32_t word) noexcept;
uint32_t decodeWord32 (const uint8_t* src) noexcept;

// Byte 4 (model) or byte 5 (function) of a frame that is at least 6 bytes
// long and begins F0 00 7E 21; false otherwise.
bool getMessageModel (const juce::MidiMessage& message, uint8_t& model) noexcept;
bool getModelByte (const juce::MemoryBlock& bytes, uint8_t& model) noexcept;
bool getFunctionByte (const juce::MemoryBlock& bytes, uint8_t& function) noexcept;

// True when the message starts with F0, is longer than 5 bytes and carries
// the function byte: the test every message parser makes.
bool isFrameWithFunction (const juce::MidiMessage& message, uint8_t function) noexcept;
// The same test on raw bytes.
bool isRawFrameWithFunction (const uint8_t* data, int size, uint8_t function) noexcept;
// True when the message starts with F0 and is longer than 5 bytes.
bool isSysExFrame (const juce::MidiMessage& message) noexcept;
