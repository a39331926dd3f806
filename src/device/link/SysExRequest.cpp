#include "device/link/SysExRequest.h"
#include "device/link/SysExMessage.h"
#include "platform/ProgramClock.h"

namespace
{
juce::MidiMessage emptySysEx()
{
    const uint8_t bytes[] = { SysEx::start, SysEx::end };
    return juce::MidiMessage (bytes, 2);
}
}

SysExRequest::SysExRequest (int timeout)
    : message (emptySysEx()), timeoutMs (static_cast<uint32_t> (timeout))
{
}

SysExRequest::SysExRequest (const juce::MidiMessage& m)
    : message (m), timeoutMs (defaultTimeoutMs)
{
}

namespace
{
std::atomic<TransportListener*> transportListener { nullptr };
}

void TransportListener::set (TransportListener* listener) noexcept
{
    transportListener = listener;
}

TransportListener* TransportListener::get() noexcept
{
    return transportListener.load();
}

SysExRequest::~SysExRequest()
{
    if (auto* listener = TransportListener::get())
        listener->requestSettled (*this);
}

void deleteSysExRequest (SysExRequest* request)
{
    delete request;
}

void SysExRequest::reset (int timeout)
{
    if (auto* listener = TransportListener::get())
        listener->requestSettled (*this);
    refusalLanded = false;
    queued = false;
    {
        const juce::ScopedLock sl (timesLock);
        sentTime = completedTime = lastActivityTime = 0;
        timeoutMs = static_cast<uint32_t> (timeout);
    }
    setUserFlag (false);
    {
        const juce::ScopedLock sl (stateLock);
        state = pending;
    }
    {
        const juce::ScopedLock sl (inTransportLock);
        inTransport = false;
    }
    doneEvent.reset();
    setExpectedReplyCount (1);
    {
        const juce::ScopedLock sl (cancelLock);
        cancellable = true;
        cancelRequested = false;
    }
    flags = 0;
}

int32_t SysExRequest::getState() const
{
    if (isInTransport())
        return pending;
    return getRawState();
}

int32_t SysExRequest::getRawState() const
{
    const juce::ScopedLock sl (stateLock);
    return state;
}

bool SysExRequest::isInTransport() const
{
    const juce::ScopedLock sl (inTransportLock);
    return inTransport;
}

size_t SysExRequest::getNumReplies() const
{
    const juce::ScopedLock sl (repliesLock);
    return static_cast<size_t> (replies.size());
}

bool SysExRequest::getReply (size_t index, juce::MidiMessage& out) const
{
    const juce::ScopedLock sl (repliesLock);
    if (index >= static_cast<size_t> (replies.size()))
        return false;
    out = replies.getReference (static_cast<int> (index));
    return true;
}

void SysExRequest::appendReplyBytes (juce::MemoryBlock& out) const
{
    const juce::ScopedLock sl (repliesLock);
    size_t total = 0;
    for (const auto& reply : replies)
        total += static_cast<size_t> (reply.getRawDataSize());
    if (total == 0)
        return;
    auto offset = out.getSize();
    out.setSize (offset + total);
    for (const auto& reply : replies)
    {
        const auto size = static_cast<size_t> (reply.getRawDataSize());
        out.copyFrom (reply.getRawData(), static_cast<int> (offset), size);
        offset += size;
    }
}

void SysExRequest::appendReplyBytes (std::vector<uint8_t>& out) const
{
    const juce::ScopedLock sl (repliesLock);
    for (const auto& reply : replies)
    {
        const auto* data = reply.getRawData();
        out.insert (out.end(), data, data + reply.getRawDataSize());
    }
}

void SysExRequest::clearReplies()
{
    const juce::ScopedLock sl (repliesLock);
    replies.clear();
}

uint8_t SysExRequest::getFunctionId() const
{
    const auto* data = message.getRawData();
    if (data == nullptr || message.getRawDataSize() <= 5 || data[0] != SysEx::start)
        return 0;
    return data[5];
}

int32_t SysExRequest::getExpectedReplyCount() const
{
    const juce::ScopedLock sl (expectedLock);
    return expectedReplyCount;
}

void SysExRequest::setExpectedReplyCount (int32_t count)
{
    const juce::ScopedLock sl (expectedLock);
    expectedReplyCount = count;
}

void SysExRequest::setTimeout (int timeout)
{
    // Called before the request is queued; the lock costs nothing and keeps
    // a late call from racing the transport's reads.
    const juce::ScopedLock sl (timesLock);
    timeoutMs = static_cast<uint32_t> (timeout);
}

uint32_t SysExRequest::getTimeout() const
{
    const juce::ScopedLock sl (timesLock);
    return timeoutMs;
}

void SysExRequest::setCancellable (bool canBeCancelled)
{
    const juce::ScopedLock sl (cancelLock);
    cancellable = canBeCancelled;
    if (! cancellable)
        cancelRequested = false;
}

void SysExRequest::requestCancel()
{
    const juce::ScopedLock sl (cancelLock);
    if (cancellable)
        cancelRequested = true;
}

bool SysExRequest::isCancelRequested() const
{
    const juce::ScopedLock sl (cancelLock);
    return cancelRequested;
}

bool SysExRequest::isCancellable() const
{
    const juce::ScopedLock sl (cancelLock);
    return cancellable;
}

void SysExRequest::setUserFlag (bool flag)
{
    const juce::ScopedLock sl (userFlagLock);
    userFlag = flag;
}

bool SysExRequest::getUserFlag() const
{
    const juce::ScopedLock sl (userFlagLock);
    return userFlag;
}

bool SysExRequest::waitForChange()
{
    return doneEvent.wait (20);
}

bool SysExRequest::waitForChange (int timeout)
{
    return doneEvent.wait (timeout);
}

uint32_t SysExRequest::getSentTime() const
{
    const juce::ScopedLock sl (timesLock);
    return sentTime;
}

uint32_t SysExRequest::getCompletedTime() const
{
    const juce::ScopedLock sl (timesLock);
    return completedTime;
}

uint32_t SysExRequest::getLastActivityTime() const
{
    const juce::ScopedLock sl (timesLock);
    return lastActivityTime;
}

// Both signal with their lock still held: a requester that reads the new
// value (under the same lock) may delete the request at once, so nothing
// may touch the request after the lock is released.
//
// A request the transport still holds reads as pending to its requester
// (getState), so a new state wakes nobody then: the requester is woken once,
// when the transport lets go of the request.
void SysExRequest::setState (int32_t newState)
{
    const juce::ScopedLock sl (stateLock);
    state = newState;
    if (! isInTransport())
        doneEvent.set();
}

void SysExRequest::setInTransport (bool value)
{
    const juce::ScopedLock sl (inTransportLock);
    inTransport = value;
    doneEvent.set();
}

void SysExRequest::markSent()
{
    const auto now = ProgramClock::reading();
    const juce::ScopedLock sl (timesLock);
    sentTime = now;
    lastActivityTime = now;
}

void SysExRequest::touch()
{
    const auto now = ProgramClock::reading();
    const juce::ScopedLock sl (timesLock);
    lastActivityTime = now;
}

void SysExRequest::markCompleted()
{
    const auto now = ProgramClock::reading();
    const juce::ScopedLock sl (timesLock);
    completedTime = now;
}

bool SysExRequest::addReply (const juce::MidiMessage& reply)
{
    if (getRawState() == complete)
        return false;

    const juce::ScopedLock sl (repliesLock);
    replies.add (reply);

    if (replies.size() != getExpectedReplyCount())
    {
        touch();
        return false;
    }

    setState (complete);
    markCompleted();
    return true;
}

bool SysExRequest::checkTimeout()
{
    const auto now = ProgramClock::reading();
    // Only a pending request can move to timed out; a second call reports
    // nothing new.
    if (getRawState() != pending)
        return false;

    const juce::ScopedLock sl (timesLock);
    if (lastActivityTime != 0 && ProgramClock::elapsed (lastActivityTime, now) > timeoutMs)
    {
        setState (timedOut);
        return true;
    }
    return false;
}

uint32_t SysExRequest::getRemainingTime() const
{
    const auto s = getRawState();
    if (s == complete || s == timedOut)
        return 0;

    const auto now = ProgramClock::reading();
    const juce::ScopedLock sl (timesLock);
    if (lastActivityTime == 0)
        return 0;
    const auto elapsed = ProgramClock::elapsed (lastActivityTime, now);
    if (elapsed > timeoutMs)
        return 0;
    return timeoutMs - elapsed + 1;
}
