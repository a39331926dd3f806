#pragma once

#include <juce_events/juce_events.h>
#include <cstdint>
#include <memory>

// One timed entry of a QVLChangeBroadcaster's queue.
struct QVLChangeBroadcasterEntry
{
    int64_t value = 0;   // the owner's payload; the broadcaster never reads it
    uint32_t start = 0;  // when the delay started (program clock, ms)
    int32_t wait = 0;    // 0: due at once; otherwise the entry waits for its delay
    bool armed = false;  // the delay runs
    uint32_t delay = 0;  // delay length in ms
};

// A change broadcaster that paces its change messages through a queue of
// timed entries. Timer 1 walks the queue: once the front entry is due it is
// dropped, and a change message announces that the next entry has come to
// the front; dropping the last entry stops the timer without a message.
//
// The owner queues entries (from any thread) and starts timer 1 with an
// interval of its choice.
class QVLChangeBroadcaster : public juce::ChangeBroadcaster,
                             public juce::MultiTimer
{
public:
    static constexpr int queueTimerId = 1;

    QVLChangeBroadcaster() = default;
    ~QVLChangeBroadcaster() override;

    void timerCallback (int timerId) override;

    // Deletes every queued entry.
    void clearQueue();

    // Appends an entry at the back of the queue (a null entry is ignored).
    void enqueue (std::unique_ptr<QVLChangeBroadcasterEntry> entry);

    int getNumQueued() const;

private:
    juce::OwnedArray<QVLChangeBroadcasterEntry> queue;
    juce::CriticalSection queueLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLChangeBroadcaster)
};
