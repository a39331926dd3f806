#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <cstdint>

// The program-wide millisecond clock. Every time-out, refresh interval and
// hold in the system reads it, so that tests can replace the system's timer
// with a clock they advance by hand.
class ProgramClock
{
public:
    virtual ~ProgramClock() = default;

    // A reading in milliseconds (unsigned, wraps after about 49 days).
    virtual uint32_t now() const = 0;

    // The wall clock in milliseconds since 1970 (whole seconds x 1000 plus
    // the milliseconds). Unlike now() it jumps when the system clock is set
    // or the machine wakes from sleep, which is what the main window looks
    // for.
    virtual int64_t wallClockMs() const = 0;

    // Elapsed time between two readings: the absolute value of their signed
    // 32-bit difference, so that a wrap of the counter does not matter.
    static uint32_t elapsed (uint32_t from, uint32_t to) noexcept
    {
        const auto diff = static_cast<int32_t> (to - from);
        return diff < 0 ? static_cast<uint32_t> (-static_cast<int64_t> (diff)) : static_cast<uint32_t> (diff);
    }

    // The clock in use: the system clock unless a test installed another.
    static ProgramClock& get() noexcept;
    static uint32_t reading() noexcept { return get().now(); }
    static int64_t wallClockReading() noexcept { return get().wallClockMs(); }

    // Installs a clock (not owned); nullptr restores the system clock.
    static void setInstance (ProgramClock* clock) noexcept;
};

// Production clock: juce::Time::getMillisecondCounter.
class SystemProgramClock final : public ProgramClock
{
public:
    uint32_t now() const override { return juce::Time::getMillisecondCounter(); }
    int64_t wallClockMs() const override { return juce::Time::currentTimeMillis(); }
};

// Test clock: stands still until advanced. Its wall clock is separate and
// moves only when a test sets or advances it, so that a test can make the
// wall clock jump (as after sleep) while the millisecond counter does not.
class ManualProgramClock final : public ProgramClock
{
public:
    explicit ManualProgramClock (uint32_t start = 1000) noexcept : value (start) {}

    uint32_t now() const override { return value.load(); }
    void set (uint32_t ms) noexcept { value.store (ms); }
    void advance (uint32_t ms) noexcept { value.fetch_add (ms); }

    int64_t wallClockMs() const override { return wallValue.load(); }
    void setWallClock (int64_t ms) noexcept { wallValue.store (ms); }
    void advanceWallClock (int64_t ms) noexcept { wallValue.fetch_add (ms); }

private:
    std::atomic<uint32_t> value;
    // 2024-01-01 00:00:00 UTC.
    std::atomic<int64_t> wallValue { 1704067200000 };
};

// Installs a clock for the lifetime of the scope.
class ScopedProgramClock
{
public:
    explicit ScopedProgramClock (ProgramClock& clock) noexcept { ProgramClock::setInstance (&clock); }
    ~ScopedProgramClock() { ProgramClock::setInstance (nullptr); }
    ScopedProgramClock (const ScopedProgramClock&) = delete;
    ScopedProgramClock& operator= (const ScopedProgramClock&) = delete;
};
