#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// The wake-up of a thread that sleeps until another thread has work for it.
// set() wakes the sleeper (or the next wait returns at once); a wait that
// returns true has used the wake-up (auto-reset).
//
// Unlike juce::WaitableEvent, set() lets go of its lock before it wakes the
// sleeper. A sleeper woken while the setter still held the lock would block
// on it at once and be woken a second time when the setter let go: two
// context switches instead of one on every wake, which is most of the cost of
// a round trip between threads that hand work to each other all the time.
//
// The signal must outlive every set() call; a thread's own wake-up, owned by
// the thread object, does.
class WakeSignal
{
public:
    void set()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            triggered = true;
        }
        condition.notify_all();
    }

    // Takes back a wake-up not yet used.
    void reset()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        triggered = false;
    }

    // Waits until set() or timeoutMs have passed (for ever when negative);
    // true when woken by set().
    bool wait (int timeoutMs)
    {
        std::unique_lock<std::mutex> lock (mutex);
        const auto isSet = [this] { return triggered; };
        if (timeoutMs < 0)
            condition.wait (lock, isSet);
        else if (! condition.wait_for (lock, std::chrono::milliseconds (timeoutMs), isSet))
            return false;
        triggered = false;
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool triggered = false;
};
