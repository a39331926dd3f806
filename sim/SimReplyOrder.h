#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

// The simulated unit's reply-reordering switch. While it is on, the unit
// holds back the answer to one frame and sends it right after the answer to
// the next answered frame, so that the two answers reach the host in
// swapped order. Turning it off hands back whatever is held, to be sent at
// once. Thread-safe.
class SimReplyOrder
{
public:
    // Returns the answers held back when the switch goes off.
    std::vector<juce::MidiMessage> setEnabled (bool on);
    bool isEnabled() const;

    // Given the answers to one frame, the answers to send now, in order.
    std::vector<juce::MidiMessage> order (const std::vector<juce::MidiMessage>& replies);

private:
    mutable juce::CriticalSection lock;
    bool enabled = false;
    bool holding = false;
    std::vector<juce::MidiMessage> held;
};
