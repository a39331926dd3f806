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

    // Installs a clock (not owned); nullptr restores the system clock.
    static void setInstance (ProgramClock* clock) noexcept;
};

// Production clock: juce::Time::getMillisecondCounter.
class SystemProgramClock final : public ProgramClock
{
public:
    uint32_t now() const override { return juce::Time::getMillisecondCounter(); }
};

// Test clock: stands still until advanced.
class ManualProgramClock final : public ProgramClock
{
public:
    explicit ManualProgramClock (uint32_t start = 1000) noexcept : value (start) {}

    uint32_t now() const override { return value.load(); }
    void set (uint32_t ms) noexcept { value.store (ms); }
    void advance (uint32_t ms) noexcept { value.fetch_add (ms); }

private:
    std::atomic<uint32_t> value;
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
