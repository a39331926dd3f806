#include "sim/SimReplyOrder.h"

// New vectors are built rather than elements assigned in place: JUCE 7.0.5's
// move assignment of MidiMessage leaks a large message it overwrites.

std::vector<juce::MidiMessage> SimReplyOrder::setEnabled (bool on)
{
    const juce::ScopedLock sl (lock);
    enabled = on;
    std::vector<juce::MidiMessage> released;
    if (! on)
    {
        released.swap (held);
        holding = false;
    }
    return released;
}

bool SimReplyOrder::isEnabled() const
{
    const juce::ScopedLock sl (lock);
    return enabled;
}

std::vector<juce::MidiMessage> SimReplyOrder::order (const std::vector<juce::MidiMessage>& replies)
{
    const juce::ScopedLock sl (lock);
    if (! enabled || replies.empty())
        return replies;

    if (! holding)
    {
        std::vector<juce::MidiMessage> keep (replies.begin(), replies.end());
        held.swap (keep);
        holding = true;
        return {};
    }

    std::vector<juce::MidiMessage> out (replies.begin(), replies.end());
    for (const auto& reply : held)
        out.push_back (reply);
    std::vector<juce::MidiMessage> none;
    held.swap (none);
    holding = false;
    return out;
}
