#pragma once

#include "device/link/CabDumpMessages.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

class SysExRequest;

// The raw messages of the IR capture (the unit records a cabinet's impulse
// response and hands it over) and the file check 0x46 with which a .syx file
// is split into its dumps. Builders take the model byte they write (callers
// fill it from the current model byte).

namespace IrCapture
{
constexpr uint8_t targetFunction = 0x3F;
constexpr uint8_t requestFunction = 0x40;
constexpr uint8_t fileCheckFunction = 0x46;
constexpr int targetNameBytes = 31;
}

// The command and argument of a capture request; the IR capture dialog
// chooses them.
struct CaptureRequestParams
{
    uint8_t command = 0;
    uint8_t argument = 0;
};

// The slot that is to receive the captured IR, and its name.
struct CaptureTarget
{
    uint16_t slot = 0;     // bank x 1024 + index
    char name[32] = {};    // zero-filled text; 31 bytes are sent
};

// The capture dump (0x67 header, 0x68 data, 0x69 footer).
struct CaptureDump
{
    int16_t slot = 0;
    juce::MemoryBlock samples; // 32-bit words
};

// What a completed capture request holds.
struct IrCaptureReply
{
    uint8_t command = 0;          // from the request
    uint8_t argument = 0;         // from the request
    uint8_t answeredFunction = 0; // from a 0x64 reply
    uint8_t status = 0;           // from a 0x64 reply
    CabDump cab;
    CaptureDump capture;
    PlenaraCabDump plenara;
};

// 0x3F: the slot as two septets, then the first 31 bytes of the name, each
// masked to 7 bits so that the frame stays valid.
bool buildCaptureTarget (juce::MidiMessage& out, const CaptureTarget& target, uint8_t model);

// Sets the request's message to the 0x40 frame (command and argument each
// AND 0x7F) and its expected reply count by the command: 4 gives 3 from model
// 16 on, else 67; 5 and 8 give 3 from model 16 on, else 259; any other
// command leaves the count as it was.
bool buildIrCaptureRequest (SysExRequest& request, const CaptureRequestParams& params, uint8_t model);

// 0x40 reply: its two 7-bit values at 6 and 7.
bool parseIrCaptureStatus (const juce::MidiMessage& message, uint8_t& first, uint8_t& second);

// Reads a completed 0x40 request: command and argument from the request,
// then each reply in order (0x5A: the Plenara dump, 0x64: the status, 0x67:
// the capture dump, 0x7A: the user cabinet dump; each dump reader walks all
// the replies, once however many header frames there are). A non-zero status
// is recorded, not a failure.
bool parseIrCaptureReply (const SysExRequest& request, IrCaptureReply& out);

// Reads the capture dump of a completed 0x40 request; succeeds only when the
// footer equals the XOR of the samples. A data frame gives the words it
// declares, but no more than lie wholly inside it.
bool parseCaptureDump (const SysExRequest& request, CaptureDump& out);

// Sets the request's message to 0x46 with the payload 7F 7F; the expected
// reply count is left as it is.
bool buildFileCheckRequest (SysExRequest& request, uint8_t model);

// 0x46 reply: its two 7-bit values at 6 and 7.
bool parseFileCheckReply (const juce::MidiMessage& message, uint8_t& first, uint8_t& second);

// Splits the replies of a 0x46 request (the messages of a file) into one
// block per preset dump (from each 0x77) or user cabinet dump (from each
// 0x7A), appended to the list; the 0x46 values go to first and second.
bool splitFileCheckDumps (const SysExRequest& request, uint8_t& first, uint8_t& second,
                          juce::OwnedArray<juce::MemoryBlock>& dumps);
