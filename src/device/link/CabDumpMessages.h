#pragma once

#include "device/link/SysExMessage.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <vector>

class SysExRequest;

// Cabinet impulse responses travel as arrays of 32-bit sample words, each
// word as five septets, in one of three dump formats that all end with the
// XOR of every sample word:
// - the user cabinet dump: header 0x7A, data 0x7B, footer 0x7C;
// - the capture dump the unit sends after an IR capture: 0x67, 0x68, 0x69;
// - the Plenara dump of full-resolution IRs: 0x5A, 0x5B, 0x5C.
// Requests: 0x19 user cabinet, 0x1A Plenara cabinet, 0x1C NAM model, and 0x1B
// (built, never sent). Slots count across banks of 1024.
namespace CabDumpFunction
{
constexpr uint8_t getUserCab = 0x19;
constexpr uint8_t getPlenaraCab = 0x1A;
constexpr uint8_t slotRequest1B = 0x1B;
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

constexpr uint8_t statusReply = 0x64;

// Word places of one user cabinet data message: 256 from model 16, else 32.
constexpr int wordsPerMessage (uint8_t model) noexcept { return model >= 16 ? 256 : 32; }
// Words of one Plenara data message at most.
constexpr int plenaraWordsPerMessage = 256;
}

struct CabDumpHeader
{
    uint32_t slot = 0;
    uint32_t wordCount = 0;
};

// One data message as parsed: its count and count 32-bit words (native order).
struct CabDataChunk
{
    uint32_t count = 0;
    juce::MemoryBlock words;
};

struct CabDump
{
    int32_t slot = 0;
    juce::MemoryBlock samples; // 32-bit words in memory order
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

struct PlenaraCabDump
{
    uint32_t slot = 0; // the bank
    uint32_t index = 0;
    juce::MemoryBlock samples;
};

// The XOR of the complete 32-bit words of the samples (a trailing part-word
// is ignored); 0 for no words.
uint32_t sampleWordsXor (const juce::MemoryBlock& samples) noexcept;

// The number of 32-bit words (five septets each, from byte 8) that a data
// frame declaring the count carries: the count, but no more words than lie
// wholly inside the frame.
uint32_t dataFrameWordCount (const juce::MidiMessage& frame, uint32_t declaredCount) noexcept;

// The words of one dump's data frames as a dump reader gathers them: room for
// the words of every data frame among the replies is taken once, a header
// frame starts the words anew, and the words are stored into the samples in
// one piece. Reading a dump so stays linear in the size of its replies.
class DumpWords
{
public:
    DumpWords (const SysExRequest& request, uint8_t dataFunction);

    void restart() noexcept { words.clear(); }
    // Appends the words of a data frame (dataFrameWordCount of them).
    void append (const juce::MidiMessage& frame, uint32_t declaredCount);
    void storeInto (juce::MemoryBlock& samples) const;

private:
    std::vector<uint32_t> words;
};

//==============================================================================
// Requests: each sets the request's message and its expected reply count.

// 0x19: models 6 to 8 send slot bits 7-13 then 0-6; other models below 16 the
// slot as one septet; 16 and above 14 bits. Expects 10 replies on models 16,
// 17 and 18, else 66.
bool buildGetCab (SysExRequest& request, uint32_t slot, uint8_t model = getCurrentModelByte());
// 0x1A: bank as one septet, index as 14 bits; 3 replies.
bool buildGetPlenaraCab (SysExRequest& request, uint32_t bank, uint32_t index, uint8_t model = getCurrentModelByte());
// 0x1C: bank as one septet, index as 14 bits; 3 replies.
bool buildGetNamModel (SysExRequest& request, int bank, int index, uint8_t model = getCurrentModelByte());
// 0x1B: a as one septet, b as 14 bits; no request, no count.
bool buildSlotRequest1B (juce::MidiMessage& out, int a, int b, uint8_t model = getCurrentModelByte());

//==============================================================================
// User cabinet dump.

bool buildCabDumpHeader (juce::MidiMessage& out, uint32_t slot, uint32_t wordCount, uint8_t model = getCurrentModelByte());
bool parseCabDumpHeader (const juce::MidiMessage& message, CabDumpHeader& header);

// Writes count and the words, padded with zeros to the full 256 or 32 word
// places of the model; words beyond those places are not sent. False when
// words are absent for a count above 0.
bool buildCabDumpData (juce::MidiMessage& out, const uint32_t* words, uint32_t count, uint8_t model = getCurrentModelByte());
bool parseCabDumpData (const juce::MidiMessage& message, CabDataChunk& chunk);

bool buildCabDumpFooter (juce::MidiMessage& out, uint32_t value, uint8_t model = getCurrentModelByte());
bool parseCabDumpFooter (const juce::MidiMessage& message, uint32_t& value);

// Reads the replies of a completed 0x19 or 0x40 request; 0x64 status replies
// are skipped. True when the footer equals the XOR of the samples.
bool parseCabDump (const SysExRequest& request, CabDump& dump);

//==============================================================================
// Capture dump (read only).

// True whenever the function matches; fields read as far as the message
// reaches. From model 16 only the word count (21 bits, high septet first) is set.
bool parseCabDump2Header (const juce::MidiMessage& message, CabDump2Header& header);
bool parseCabDump2Data (const juce::MidiMessage& message, CabDataChunk& chunk);
bool parseCabDump2Footer (const juce::MidiMessage& message, uint32_t& value);

//==============================================================================
// Plenara dump.

bool buildPlenaraCabHeader (juce::MidiMessage& out, const PlenaraCabHeader& header, uint8_t model = getCurrentModelByte());
bool parsePlenaraCabHeader (const juce::MidiMessage& message, PlenaraCabHeader& header);

// count = block size / 4 words, no padding (2 + 5 x count payload bytes).
bool buildPlenaraCabData (juce::MidiMessage& out, const juce::MemoryBlock& words, uint8_t model = getCurrentModelByte());
// Replaces the block with the message's words.
bool parsePlenaraCabData (const juce::MidiMessage& message, juce::MemoryBlock& words);

bool buildPlenaraCabFooter (juce::MidiMessage& out, uint32_t value, uint8_t model = getCurrentModelByte());
bool parsePlenaraCabFooter (const juce::MidiMessage& message, uint32_t& value);

// Reads the replies of a completed 0x1A or 0x40 request.
bool parsePlenaraCabDump (const SysExRequest& request, PlenaraCabDump& dump);

//==============================================================================
// Whole dumps, in sending order.

// Header (slot, total words), data messages of 256 words (32 below model 16),
// footer. False when the header cannot count the words (16383 at most).
bool buildCabDumpFrames (uint32_t slot, const juce::MemoryBlock& samples, juce::Array<juce::MidiMessage>& frames,
                         uint8_t model = getCurrentModelByte());
// Header (bank, index, total words), data messages of up to 256 words,
// footer. False when the header cannot count the words (21 bits).
bool buildPlenaraCabDumpFrames (uint32_t bank, uint32_t index, const juce::MemoryBlock& samples,
                                juce::Array<juce::MidiMessage>& frames, uint8_t model = getCurrentModelByte());
