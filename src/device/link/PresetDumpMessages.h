#pragma once

#include "device/link/SysExMessage.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

class SysExRequest;
class SysExWriter;

// A preset travels as a preset dump: one header (0x77), data messages (0x78)
// carrying the preset image as 16-bit words, and a footer (0x79) with the XOR
// of all words. The editor asks for a preset with 0x03. Preset n lives in
// bank n / 128, slot n % 128; bank 127 addresses the edit buffer.
namespace PresetDump
{
constexpr uint8_t requestFunction = 0x03;
constexpr uint8_t headerFunction = 0x77;
constexpr uint8_t dataFunction = 0x78;
constexpr uint8_t footerFunction = 0x79;

constexpr int editBufferBank = 127;

// Words one data message has room for: 64 below model 16, 1024 from 16.
constexpr int wordsPerMessageOld = 64;
constexpr int wordsPerMessageNew = 1024;
constexpr int wordsPerMessage (uint8_t model) noexcept { return model >= 16 ? wordsPerMessageNew : wordsPerMessageOld; }
}

// What a preset request names. The flag goes out as a third septet on models
// 16 and above only (the engine sends 0, the backup 1).
struct PresetLocation
{
    uint32_t bank = 0;
    int32_t slot = 0;
    int32_t flag = 0;
};

// The fields of a 0x77 header; wordCount is the number of words of the whole image.
struct PresetDumpHeader
{
    uint16_t bank = 0;
    uint16_t slot = 0;
    uint16_t wordCount = 0;
};

// One 0x78 message: its word count and that many 16-bit words (native order).
struct PresetDataChunk
{
    uint16_t wordCount = 0;
    juce::MemoryBlock words;
};

// A reassembled dump: the bank and slot of its header and every 16-bit word
// in the order received.
struct PresetImage
{
    int32_t bank = 0;
    int32_t slot = 0;
    juce::MemoryBlock words;

    int getNumWords() const noexcept { return static_cast<int> (words.getSize() / 2); }
};

// bank = n >> 7, slot = n & 0x7F; false for a negative n.
bool splitPresetNumber (int n, int& bank, int& slot) noexcept;

// The number of replies one 0x03 request waits for on the model (header,
// data messages, footer); -1 for a model outside the table.
int32_t presetDumpReplyCount (uint8_t model = getCurrentModelByte()) noexcept;

// The XOR of the image's 16-bit words (0 for fewer than two bytes).
uint32_t presetImageChecksum (const juce::MemoryBlock& words) noexcept;

// Sets the request's message to the 0x03 frame and its expected reply count
// to presetDumpReplyCount of the model.
bool buildGetPresetDump (SysExRequest& request, const PresetLocation& location, uint8_t model = getCurrentModelByte());

// Builders of the three dump messages; the model byte chooses the layout.
// A data message always has room for all its words (202 or 3082 bytes);
// words past that room are not sent although the count says so.
bool buildPresetDumpHeader (juce::MidiMessage& out, const PresetDumpHeader& header, uint8_t model = getCurrentModelByte());
bool buildPresetDumpData (juce::MidiMessage& out, const PresetDataChunk& chunk, uint8_t model = getCurrentModelByte());
bool buildPresetDumpFooter (juce::MidiMessage& out, uint32_t checksum, uint8_t model = getCurrentModelByte());

// Parsers: false unless the message begins with F0, is longer than 5 bytes
// and carries the function byte. The message's own model byte chooses the
// layout; a field past the end of the message reads 0.
bool parsePresetDumpHeader (const juce::MidiMessage& message, PresetDumpHeader& header);
bool parsePresetDumpData (const juce::MidiMessage& message, PresetDataChunk& chunk);
bool parsePresetDumpFooter (const juce::MidiMessage& message, uint32_t& checksum);

// Reassembles the replies of a completed 0x03 request. True only when the
// request holds exactly its expected replies, every reply is a dump message
// and the footer checksum equals the XOR of the words.
bool parsePresetDump (const SysExRequest& request, PresetImage& image);

// The frames of a whole dump of the image for the model, in sending order:
// header (bank, slot, total words), data messages of up to 64 or 1024 words,
// footer with the XOR of all words. False when the image has more words than
// the header can count (16383 below model 16, 65535 from 16).
bool buildPresetDumpFrames (const PresetImage& image, juce::Array<juce::MidiMessage>& frames, uint8_t model = getCurrentModelByte());

// Points a 0x77 header held in the writer at the edit buffer: bank byte 7F,
// new checksum and F7 after the first 10 (model below 16) or 11 bytes. Does
// nothing to a writer too short to hold the bank byte.
void redirectPresetHeaderToEditBuffer (SysExWriter& writer);
