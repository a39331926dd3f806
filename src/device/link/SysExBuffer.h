#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

// Splits a stream of raw bytes (a reply stream or a .syx file) into SysEx
// messages by a header pattern.
class SysExBuffer
{
public:
    static constexpr uint8_t selectAllSysEx = 255;   // pattern F0
    static constexpr uint8_t selectAllOfMaker = 254; // pattern F0 00 7E 21

    SysExBuffer() = default;

    // The pattern becomes F0 00 7E 21 model function; returns 6.
    int setHeaderPattern (uint8_t function, uint8_t model);

    // Replaces the held data with a copy of the bytes, chooses the pattern by
    // the selector (255: every SysEx message; 254: every message of the maker;
    // any other value: every message for that model), counts the messages and
    // rewinds. False when bytes is absent.
    bool appendMessages (const void* bytes, size_t size, uint8_t modelSelector);

    // Appends the next message to out (out is not cleared) and advances. A
    // message runs from a header to the F7 that stands right before the next
    // header, or to the end of the data.
    bool findNextMessage (juce::MemoryBlock& out);

    // Moves the read position back to the first message.
    void rewind() noexcept { readPosition = 0; }

    int messageCount() const noexcept { return static_cast<int> (count); }
    uint32_t getReadPosition() const noexcept { return readPosition; }
    const juce::MemoryBlock& getPattern() const noexcept { return pattern; }
    const juce::MemoryBlock& getData() const noexcept { return data; }

private:
    bool patternAt (size_t offset) const noexcept;

    juce::MemoryBlock pattern;
    juce::MemoryBlock data;
    uint32_t count = 0;
    uint32_t readPosition = 0;
};

// Knuth-Morris-Pratt prefix table of the pattern (table[0] = 0); does nothing
// when either pointer is absent.
void buildKmpTable (const uint8_t* pattern, int* table, int length);

// Offset of the first occurrence of the pattern in the haystack; -1 when
// there is none or either pointer is absent.
int findBytePattern (const uint8_t* haystack, int haystackLength, const uint8_t* pattern, int patternLength);
