#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// A reply time-out of the transfer: function 0 replaces the default of the
// whole transfer (3000 ms); any other byte sets the time-out of the data
// messages that carry it.
struct ReplyTimeout
{
    uint8_t function = 0;
    int32_t timeoutMs = 0;

    bool operator== (const ReplyTimeout& other) const noexcept
    {
        return function == other.function && timeoutMs == other.timeoutMs;
    }
};

// What the transfer engine sends for one file and how it paces it; filled by
// the device object's prepareSend once the user has confirmed where the file
// goes.
struct SendPlan
{
    // The SysEx bytes to send, message after message.
    juce::MemoryBlock data;
    // Every data message awaits one reply (when the device object also uses
    // its input port); otherwise the messages go out without awaiting one.
    bool ackEach = true;
    // Sent before the first data message when it is a real message (not the
    // empty F0 F7).
    juce::MidiMessage leadMessage = emptyMessage();
    bool leadWaitsReply = true;
    // The pause between the lead message and the first data message.
    int32_t leadDelayMs = 0;
    // Sent as a request of its own before the transfer starts, when real.
    juce::MidiMessage preRequest = emptyMessage();
    std::vector<ReplyTimeout> replyTimeouts;

    // Back to the defaults above.
    void reset()
    {
        *this = SendPlan();
    }

    // The message that stands for none: F0 F7.
    static juce::MidiMessage emptyMessage()
    {
        const uint8_t bytes[] = { 0xF0, 0xF7 };
        return juce::MidiMessage (bytes, 2);
    }

    // Whether the message is a real one rather than F0 F7.
    static bool isRealMessage (const juce::MidiMessage& message)
    {
        return message.getRawDataSize() > 2;
    }
};
