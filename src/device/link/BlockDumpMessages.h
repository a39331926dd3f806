#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

// Block dumps: a 0x74 header, 0x75 data messages of 16-bit words and a 0x76
// end message, the answer to request 0x1F. Reply matching reads the header
// to learn how many messages the dump has.

namespace BlockDumpMessage
{
constexpr uint8_t requestFunction = 0x1F;
constexpr uint8_t headerFunction = 0x74;
constexpr uint8_t dataFunction = 0x75;
constexpr uint8_t endFunction = 0x76;
}

// The 0x74 fields.
struct BlockDumpHeader
{
    uint16_t id = 0;        // the block's effect id
    uint16_t wordCount = 0; // words of the whole dump
    uint8_t flags = 0;      // raw flags septet (models below 16)
    uint8_t flagBit0 = 0;
    uint8_t flagBit1 = 0;
    uint8_t flagBit2 = 0;
    uint16_t flagHigh = 0;  // (flags AND 0x08) OR (flags >> 4)
};

// False unless the message begins with F0, is longer than 5 bytes and has
// function 0x74. Clears the header, then reads id (6-7) and word count
// (8-9), and for a model byte below 16 the flags septet at 10 with its
// derived fields. Fields past the end of the message read 0.
bool parseBlockDumpHeader (const juce::MidiMessage& message, BlockDumpHeader& header);
