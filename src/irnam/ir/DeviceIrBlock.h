#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The device IR block: the unit's cabinet IR as 32-bit little-endian words.
// Words 0-7 are the header: bytes 0-30 the name (one byte per character, the
// low 8 bits of its code, padded with spaces), byte 31 the format marker.
// The samples follow from word 8: 32-bit floats when the marker's top bit is
// set, else signed fixed point (integer * 2^-31).
namespace DeviceIrFormat
{
constexpr uint8_t standard = 0x80; // 2040 samples at 48 kHz
constexpr uint8_t hyvona = 0xA0;   // 1024 samples, then 1016 decimated tail samples, enciphered
constexpr uint8_t plenara = 0xB0;  // 65528 samples at 48 kHz

constexpr int headerWords = 8;
constexpr int headerBytes = 32;
constexpr int nameBytes = 31;
constexpr int markerByte = 31;

constexpr int standardWords = 2048;
constexpr int hyvonaWords = 2048;
constexpr int plenaraWords = 65536;

// The block length in words for a marker; 0 for an unknown marker.
constexpr int wordsForMarker (uint8_t marker) noexcept
{
    return marker == plenara ? plenaraWords : (marker == standard || marker == hyvona) ? standardWords : 0;
}
}

// Builds a block of wordCount zeroed words: the name padded with spaces in
// bytes 0-30, the marker in byte 31, and samples[i] as a 32-bit float in word
// 8 + i while both last. False (out unchanged) without samples or when the
// block cannot hold its header.
bool buildDeviceIrBlock (const double* samples, size_t numSamples, uint8_t marker, const juce::String& name,
                         int wordCount, juce::MemoryBlock& out);

// One double per word of the block (B / 4 entries): entry i is word 8 + i
// read by the block's marker; the last 8 entries stay 0. False for a block
// without a whole word.
bool readDeviceIrSamples (const juce::MemoryBlock& block, std::vector<double>& out);

// The name in a header of 32 bytes: empty when its first byte is not a
// printable character, otherwise the bytes up to the first zero (at most 31)
// read as 8-bit characters and trimmed at both ends. False only for a null
// header.
bool readIrName (const uint8_t* header, juce::String& out);
// The same for a block; false when it holds fewer than 32 bytes.
bool readIrName (const juce::MemoryBlock& block, juce::String& out);

// Writes characters 0-30 of the name padded with spaces into bytes 0-30
// (low 8 bits of each); the marker byte stays. False only for a null header.
bool writeIrName (uint8_t* header, const juce::String& name);
// The same for a block; false when it holds fewer than 32 bytes.
bool writeIrName (juce::MemoryBlock& block, const juce::String& name);

// A non-empty name shorter than (n + 1) * 32 characters gets spaces appended
// up to that length; others stay as they are. n = 0 for device blocks (32),
// n = 1 for IR files (64).
juce::String padIrName (const juce::String& name, int n);

// Byte 31 of the header; false for a null header or a block under 32 bytes.
bool readIrMarker (const uint8_t* header, uint8_t& out);
bool readIrMarker (const juce::MemoryBlock& block, uint8_t& out);
