#pragma once

#include "sim/SimFrame.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <vector>

// The simulated unit's firmware-like images, in a layout of our own (the
// unit's real image format plays no part here). Three families share it:
// firmware (header 0x7D, data 0x7E, footer 0x7F), updates applied after a
// reboot (0x6D to 0x6F) and cab packs (0x5D to 0x5F).
//
//   header: word count (5 septets), target firmware major and minor (one
//           septet each), target model (one septet)
//   data:   word count of the message (2 septets), then the words, 5
//           septets each (32-bit)
//   footer: XOR of every word (5 septets)
//
// Every message is acknowledged with a 0x64 status reply; the footer's
// status, after the programming time, says whether the image was taken:
// 0, 18 (the words do not add up to the header's count), 19 (their XOR is
// not the footer's), 25 (the unit runs that version already, firmware only)
// or 30 (the image is for another model).
namespace SimFirmware
{
constexpr uint8_t firmwareHeader = 0x7D;
constexpr uint8_t rebootHeader = 0x6D;
constexpr uint8_t cabPackHeader = 0x5D;
constexpr int wordsPerMessage = 64;

constexpr uint8_t sizeIncorrect = 18;
constexpr uint8_t badImageChecksum = 19;
constexpr uint8_t alreadyCurrent = 25;
constexpr uint8_t notCompatible = 30;

// What the unit keeps between the messages of one image, and its switches.
struct State
{
    // The footer's answer waits this long (the unit programs its memory).
    int programmingDelayMs = 0;
    // The new version takes effect only when the unit is next plugged in
    // (as after its restart); otherwise at once.
    bool appliesOnReplug = false;

    bool active = false;
    uint8_t family = 0;
    uint32_t expectedWords = 0;
    uint32_t receivedWords = 0;
    uint32_t checksum = 0;
    int targetMajor = 0, targetMinor = 0, targetModel = 0;

    // A version waiting for the replug, -1 when none.
    int pendingMajor = -1, pendingMinor = 0;
    // Images taken, by family header.
    int imagesTaken = 0;
    uint8_t lastFamily = 0;
};

// The frames of one image for a unit of the model: the words, the version it
// installs and the model it is for; a corrupt checksum or a wrong count in
// the header on request.
inline std::vector<juce::MidiMessage> buildImage (uint8_t modelByte, uint8_t family, const std::vector<uint32_t>& words,
                                                  int major, int minor, int targetModel, bool corruptChecksum = false,
                                                  int headerCountDelta = 0)
{
    std::vector<juce::MidiMessage> frames;
    frames.push_back (SimFrameWriter (modelByte, family)
                          .septets (static_cast<uint32_t> (static_cast<int64_t> (words.size()) + headerCountDelta), 5)
                          .septets (static_cast<uint32_t> (major), 1)
                          .septets (static_cast<uint32_t> (minor), 1)
                          .septets (static_cast<uint32_t> (targetModel), 1)
                          .finish());
    uint32_t x = 0;
    for (size_t start = 0; start < words.size(); start += wordsPerMessage)
    {
        const auto count = std::min (words.size() - start, static_cast<size_t> (wordsPerMessage));
        SimFrameWriter w (modelByte, static_cast<uint8_t> (family + 1));
        w.septets (static_cast<uint32_t> (count), 2);
        for (size_t i = 0; i < count; ++i)
        {
            w.word32 (words[start + i]);
            x ^= words[start + i];
        }
        frames.push_back (w.finish());
    }
    frames.push_back (SimFrameWriter (modelByte, static_cast<uint8_t> (family + 2))
                          .septets (corruptChecksum ? x ^ 0x55u : x, 5)
                          .finish());
    return frames;
}

inline juce::MemoryBlock joinFrames (const std::vector<juce::MidiMessage>& frames)
{
    juce::MemoryBlock out;
    for (const auto& f : frames)
        out.append (f.getRawData(), static_cast<size_t> (f.getRawDataSize()));
    return out;
}
}

// The unit's system image (system settings, global blocks, foot-controller
// layout), as the system dump request 0x43 reads it: a header 0x51 with the
// size in bytes (3 septets), data messages 0x52 of up to 1024 bytes and a
// footer 0x53 (XOR of the bytes). Written back the same way, each message
// acknowledged; the footer's status is 3 when the size or XOR do not match.
namespace SimSystemImage
{
constexpr uint8_t request = 0x43;
constexpr uint8_t header = 0x51;
constexpr uint8_t data = 0x52;
constexpr uint8_t footer = 0x53;
constexpr size_t bytesPerMessage = 1024;

struct State
{
    std::vector<uint8_t> bytes;   // 7-bit values
    bool writing = false;
    uint32_t expected = 0;
    std::vector<uint8_t> incoming;
    int imagesWritten = 0;
};
}
