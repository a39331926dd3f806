#include "skin/QVLChangeBroadcaster.h"

#include "platform/ProgramClock.h"

QVLChangeBroadcaster::~QVLChangeBroadcaster()
{
    stopTimer (queueTimerId);
    clearQueue();
}

void QVLChangeBroadcaster::timerCallback (int timerId)
{
    if (timerId != queueTimerId)
        return;

    const juce::ScopedLock lock (queueLock);

    auto* front = queue.getFirst();
    if (front == nullptr)
        return;

    const auto now = ProgramClock::reading();
    const bool due = front->wait == 0
                     || (front->armed && ProgramClock::elapsed (front->start, now) > front->delay);
    if (! due)
        return;

    queue.remove (0);

    if (queue.isEmpty())
        stopTimer (queueTimerId);
    else
        sendChangeMessage();
}

void QVLChangeBroadcaster::clearQueue()
{
    const juce::ScopedLock lock (queueLock);
    queue.clear (true);
    queue.minimiseStorageOverheads();
}

void QVLChangeBroadcaster::enqueue (std::unique_ptr<QVLChangeBroadcasterEntry> entry)
{
    if (entry == nullptr)
        return;

    const juce::ScopedLock lock (queueLock);
    queue.add (entry.release());
}

int QVLChangeBroadcaster::getNumQueued() const
{
    const juce::ScopedLock lock (queueLock);
    return queue.size();
}
