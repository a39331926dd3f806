#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

// Preset dumps: a 0x77 header, 0x78 data messages of 16-bit words and a 0x79
// footer, the answer to request 0x03. Reply matching reads the header to
// learn how many messages the dump has.

namespace PresetDump
{
constexpr uint8_t requestFunction = 0x03;
constexpr uint8_t headerFunction = 0x77;
constexpr uint8_t dataFunction = 0x78;
constexpr uint8_t footerFunction = 0x79;
constexpr int wordsPerMessageOld = 64;
constexpr int wordsPerMessageNew = 1024;
}

// The 0x77 fields.
struct PresetDumpHeader
{
    uint16_t bank = 0;
    uint16_t slot = 0;
    uint16_t wordCount = 0; // 16-bit words of the whole image
};

// False unless the message begins with F0, is longer than 5 bytes and has
// function 0x77. The layout variant is the message's own model byte: word
// count in two septets at 8 below model 16, three from 16. Fields past the
// end of the message read 0.
bool parsePresetDumpHeader (const juce::MidiMessage& message, PresetDumpHeader& header);

// The number of replies of one preset request for the model: header, data
// messages and footer; -1 for a model without a known count.
int32_t presetDumpReplyCount (uint8_t model) noexcept;
