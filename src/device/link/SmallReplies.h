#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

// The small replies of the unit that other replies lean on: the 0x64 status
// reply, the 0x32 count header of the older models and the 0x51/0x61 size
// header that opens the reply to request 0x43. Every parser returns false
// for a message whose first byte is not F0 or that has 5 bytes or fewer, and
// reads a field that runs past the end of the message as 0.

namespace SmallReply
{
constexpr uint8_t statusFunction = 0x64;
constexpr uint8_t countHeaderFunction = 0x32;
constexpr uint8_t sizeHeaderFunction = 0x51;       // models 16 and above
constexpr uint8_t legacySizeHeaderFunction = 0x61; // models below 16
}

// The unit's answer in place of, or next to, many replies.
struct StatusReply
{
    uint8_t answeredFunction = 0; // byte 6: the function of the message answered
    uint8_t status = 0;           // byte 7: 0 for success
};

// True for a message that starts with F0, is longer than 7 bytes and has
// function 0x64; bytes 6 and 7 are taken as they stand (not masked). The
// maker identifier is not looked at.
bool parseStatusReply (const juce::MidiMessage& message, StatusReply& out);

class SysExRequest;
// True when the unit answered the request with a refusal in place of what it
// asked for: its one reply is a status reply to the request's own function,
// and not success. The status is given in out.
bool isRefusedRequest (const SysExRequest& request, StatusReply& out);

// Function 0x32: a 7-bit value at 6 and a 14-bit count at 7-8.
bool parseCountHeader32 (const juce::MidiMessage& message, uint32_t& value, uint32_t& count);

// The 21-bit size at 6-8 of a 0x61 message whose model byte is below 16, or
// of a 0x51 message otherwise; any other function byte gives false.
bool parseSizeHeader (const juce::MidiMessage& message, uint32_t& size);
