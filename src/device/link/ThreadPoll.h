#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <cstdint>
#include <thread>

// Spins for a short while until a counter moves, before the caller blocks on
// its thread's wake-up event. Work that arrives within that window is taken
// without the cost of putting the thread to sleep and waking it again, which
// dominates a request's round trip. The caller still waits on its event
// afterwards, so no wake-up is lost: one that came meanwhile returns the wait
// at once. Returns true when the counter moved.
inline bool spinUntilCounterMoves (const std::atomic<uint32_t>& counter, uint32_t seen, int microseconds)
{
    const auto end = juce::Time::getHighResolutionTicks()
                     + juce::Time::secondsToHighResolutionTicks (microseconds * 1.0e-6);
    do
    {
        if (counter.load (std::memory_order_acquire) != seen)
            return true;
        std::this_thread::yield();
    }
    while (juce::Time::getHighResolutionTicks() < end);
    return counter.load (std::memory_order_acquire) != seen;
}
