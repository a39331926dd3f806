#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The block work record that every named operation's state machine carries
// for the effect model: an id, a value, seven small entries and two lists.
// No step of the operation engine reads it; the machine clears it whenever
// it is reset.
struct StateMachineWorkRecord
{
    struct Entry
    {
        uint8_t flag = 0;
        int32_t value = 0;
        int16_t item = 0;
    };

    int32_t id = -1;
    int32_t value = 0;
    std::array<Entry, 7> entries {};
    juce::Array<int32_t> firstList;
    juce::Array<int32_t> secondList;

    // id -1, value 0, every entry zeroed, both lists emptied and freed.
    void clear();
};
