#pragma once

#include <cstdint>

// A timed hold against the program-wide millisecond clock: a page or control
// starts it when it asks the unit for something (or after a user edit), and
// while it runs the page does not ask again. A hold that is never ended runs
// out by itself after its length, so a lost answer costs one period.
//
// A plain value owned by one thread (the owner of the page or control).
struct HoldTimer
{
    bool active = false;
    uint32_t start = 0;   // clock reading when the hold began
    uint32_t length = 0;  // milliseconds

    HoldTimer() = default;
    explicit HoldTimer (uint32_t lengthMs) noexcept : length (lengthMs) {}

    // Starts (or restarts) the hold at the current reading.
    void begin() noexcept;
    // Ends the hold now.
    void end() noexcept { active = false; }

    // Reads the clock; a hold that has run longer than its length (the
    // unsigned difference of now and its start) is ended here and answers
    // false. Otherwise answers whether the hold is running.
    bool isActive() noexcept;
};
