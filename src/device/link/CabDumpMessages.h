#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

class SysExRequest;

// Cabinet impulse responses travel as arrays of 32-bit sample words in one
// of three dump formats, each ending with a footer that carries the XOR of
// every sample word: the user cabinet dump (0x7A header, 0x7B data, 0x7C
// footer), the capture dump (0x67, 0x68, 0x69) and the Plenara dump for
// full-resolution IRs (0x5A, 0x5B, 0x5C). These are the readers that reply
// matching and the IR capture reply need.

namespace CabDumpFunction
{
constexpr uint8_t getUserCab = 0x19;
constexpr uint8_t getPlenaraCab = 0x1A;
constexpr uint8_t getNamModel = 0x1C;
constexpr uint8_t captureRequest = 0x40;
constexpr uint8_t userHeader = 0x7A;
constexpr uint8_t userData = 0x7B;
constexpr uint8_t userFooter = 0x7C;
constexpr uint8_t captureHeader = 0x67;
constexpr uint8_t captureData = 0x68;
constexpr uint8_t captureFooter = 0x69;
constexpr uint8_t plenaraHeader = 0x5A;
constexpr uint8_t plenaraData = 0x5B;
constexpr uint8_t plenaraFooter = 0x5C;
}

struct CabDumpHeader
{
    uint32_t slot = 0;
    uint32_t wordCount = 0;
};

struct CabDump2Header
{
    int16_t slot = 0;
    uint32_t wordCount = 0;
};

struct PlenaraCabHeader
{
    uint32_t slot = 0; // the bank, 7 bits
    uint32_t index = 0;
    uint32_t wordCount = 0;
};

// A user cabinet read from a request's replies.
struct CabDump
{
    int32_t slot = 0;
    juce::MemoryBlock samples; // 32-bit words in memory order
};

// A full-resolution IR read from a request's replies.
struct PlenaraCabDump
{
    uint32_t slot = 0; // the bank
    uint32_t index = 0;
    juce::MemoryBlock samples;
};

// 0x7A: false unless F0, more than 5 bytes and function 0x7A. The variant
// is the message's model byte: from 16 slot 14 bits at 6 and word count 14
// bits at 8; models 6 to 8 slot bits 7-13 at 6, bits 0-6 at 7, word count at
// 8; other older models slot 7 bits at 6, word count 14 bits at 7.
bool parseCabDumpHeader (const juce::MidiMessage& message, CabDumpHeader& header);

// 0x67: true whenever the function matches. Below model 16 slot 7 bits at 6
// and word count 14 bits at 7; from 16 only the 21-bit word count is read
// (byte 6 bits 14-20, byte 7 bits 0-6, byte 8 bits 7-13), and only when bytes
// 6 to 8 lie inside the message.
bool parseCabDump2Header (const juce::MidiMessage& message, CabDump2Header& header);

// 0x5A: bank 7 bits at 6 (0 with fewer than 7 bytes), index 14 bits at 7 (0
// with fewer than 9), word count 21 bits at 9 (0 with 11 bytes or fewer).
bool parsePlenaraCabHeader (const juce::MidiMessage& message, PlenaraCabHeader& header);

// Reads the user cabinet dump from the replies of a completed 0x19 or 0x40
// request. 0x64 replies are skipped. Succeeds only when the request holds its
// expected number of replies, every reply belongs to the dump and the footer
// equals the XOR of the samples; a failure may leave a partial result.
bool parseCabDump (const SysExRequest& request, CabDump& dump);

// The same for a Plenara dump from a completed 0x1A or 0x40 request.
bool parsePlenaraCabDump (const SysExRequest& request, PlenaraCabDump& dump);

// XOR of all complete 32-bit words of the block (a trailing part-word is
// ignored); 0 for none.
uint32_t sampleWordsXor (const juce::MemoryBlock& samples) noexcept;
