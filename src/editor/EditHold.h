#pragma once

#include "platform/ProgramClock.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// A value the user has just set, held against the unit's replies for a
// while: a page or control starts the hold on an edit and, while it is
// active, keeps its own value instead of the one arriving. The hold runs
// out by itself after its length, so a lost reply costs one period.
//
// A plain value owned by the message thread.
struct EditHold
{
    bool held = false;
    uint32_t start = 0;          // program clock reading when the hold began
    uint32_t updateCount = 0;
    int32_t previousValue = 0;
    uint32_t length = 3000;      // milliseconds
    int32_t currentValue = 0;
    juce::String text;
    juce::String secondText;

    // Sets the flag and stamps the start with the clock's reading.
    void startHold() noexcept
    {
        held = true;
        start = ProgramClock::reading();
    }

    // Held, and less than the length has passed since the start.
    bool isActive() const noexcept
    {
        return held && ProgramClock::elapsed (start, ProgramClock::reading()) < length;
    }

    // Whether a reply of the unit has given the value.
    bool isRead() const noexcept { return updateCount > 0; }

    // Never read, and no request for it on its way: none was asked, or the
    // one asked has gone unanswered for longer than the hold's length (its
    // reply was lost, and it is asked again).
    bool awaitsReading() const noexcept { return updateCount == 0 && ! isActive(); }

    // Stores the text and ends the hold.
    static void setText (EditHold& hold, const juce::String& newText)
    {
        hold.text = newText;
        hold.held = false;
    }

    // Both values become the value; texts, flag and update count are cleared.
    static void reset (EditHold& hold, int32_t value)
    {
        hold.previousValue = value;
        hold.currentValue = value;
        hold.text.clear();
        hold.secondText.clear();
        hold.held = false;
        hold.updateCount = 0;
    }
};
