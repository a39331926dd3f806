#pragma once

#include "device/link/SysExMessage.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <vector>

class SysExRequest;

// A block dump carries the parameter data of one block of a preset as 16-bit
// words: a header (0x74), data messages (0x75) and an end message (0x76). The
// editor asks for a block with 0x1F. The same frames, concatenated, are what
// block files, copy and paste of blocks store and send back.
namespace BlockDumpMessage
{
constexpr uint8_t requestFunction = 0x1F;
constexpr uint8_t headerFunction = 0x74;
constexpr uint8_t dataFunction = 0x75;
constexpr uint8_t endFunction = 0x76;

// Words the editor's own writers put in one data message.
constexpr int wordsPerMessage = 256;
}

// The fields of a 0x74 header. Builders read id, wordCount and (models below
// 16) flags; the parser fills the derived bits.
struct BlockDumpHeader
{
    uint16_t id = 0;
    uint16_t wordCount = 0;
    uint8_t flags = 0;
    uint8_t flagBit0 = 0;
    uint8_t flagBit1 = 0;
    uint8_t flagBit2 = 0;
    uint16_t flagHigh = 0; // (flags & 0x08) | (flags >> 4)
};

// The content of one 0x75 message.
struct BlockDataChunk
{
    uint32_t count = 0;
    juce::Array<int16_t> words;
};

// A whole dump as the readers fill it.
struct BlockDump
{
    int16_t id = 0;
    std::vector<int32_t> words; // each a 16-bit value, zero-extended
    uint8_t flagBit0 = 0;
    uint8_t flagBit1 = 0;
    uint8_t flagBit2 = 0;
    uint8_t flagHigh = 0;
};

// Sets the request's message to the 0x1F frame and its expected replies to 3.
bool buildGetBlockData (SysExRequest& request, uint16_t id, uint8_t model = getCurrentModelByte());

// Header: id and word count as 14 bits each, and below model 16 the flags septet.
bool buildBlockDumpHeader (juce::MidiMessage& out, const BlockDumpHeader& header, uint8_t model = getCurrentModelByte());
// False unless the message begins with F0, is longer than 5 bytes and has
// function 0x74. Clears the header first; the message's model byte decides
// whether the flags septet is read.
bool parseBlockDumpHeader (const juce::MidiMessage& message, BlockDumpHeader& header);

// Data: the count as 14 bits, then count words of three septets each; a
// position past the chunk's words is sent as 0.
bool buildBlockDumpData (juce::MidiMessage& out, const BlockDataChunk& chunk, uint8_t model = getCurrentModelByte());
// A word whose three bytes do not all lie inside the message reads 0.
bool parseBlockDumpData (const juce::MidiMessage& message, BlockDataChunk& chunk);

bool buildBlockDumpEnd (juce::MidiMessage& out, uint8_t model = getCurrentModelByte());
bool isBlockDumpEnd (const juce::MidiMessage& message) noexcept;

// Reads the replies of a completed 0x1F request into the dump (words are
// appended). True when every reply is a dump message and the header's word
// count equals the words read, modulo 65536.
bool parseBlockData (const SysExRequest& request, BlockDump& dump);

// Reads a stored dump (concatenated frames of any model). Fails on an empty
// block, on bytes that hold no message of the maker, on any message that is
// not a block dump message, and when the header's word count differs from
// the words read.
bool parseBlockDumpFile (const juce::MemoryBlock& bytes, BlockDump& dump);

// The frames of a whole dump: header (id, total words, flags), the words in
// data messages of up to 256 words (none for 0 words), end message. False
// when there are more words than the header can count (16383).
bool buildBlockDumpFrames (const BlockDumpHeader& header, const std::vector<int32_t>& words,
                           juce::Array<juce::MidiMessage>& frames, uint8_t model = getCurrentModelByte());
