#include "device/link/SysExMultiMsgTimer.h"

#include "device/link/MidiProcessing.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "platform/TickMark.h"

namespace
{
constexpr uint8_t statusFunction = 0x64;

// Byte 5 of a frame, 0 when it is too short to carry one.
uint8_t functionOf (const juce::MidiMessage& message)
{
    return message.getRawDataSize() > 5 ? message.getRawData()[5] : 0;
}
}

SysExMultiMsgTimer::SysExMultiMsgTimer() = default;

SysExMultiMsgTimer::~SysExMultiMsgTimer()
{
    cancel();
    stopTimer();
    cancelPendingUpdate();

    // A request the transport still held could not be freed safely: it is
    // left alone rather than freed under the transport's feet. The owning
    // transport ends all of its requests before this runs.
    const juce::ScopedLock tl (transferLock);
    if (current != nullptr)
        current->markRefusalLanded();
    if (current != nullptr && current->isInTransport())
        (void) current.release();
    for (auto& request : retired)
        if (request != nullptr && request->isInTransport())
            (void) request.release();
}

void SysExMultiMsgTimer::setTransport (MidiProcessing* newTransport)
{
    const juce::ScopedLock tl (transferLock);
    transport = newTransport;
}

void SysExMultiMsgTimer::setEventDriven (bool shouldBeEventDriven)
{
    eventDriven = shouldBeEventDriven;
}

//==============================================================================
bool SysExMultiMsgTimer::loadMessages (const void* bytes, size_t size, uint8_t modelSelector, const RequestOwner& owner)
{
    const juce::ScopedLock tl (transferLock);
    {
        const juce::ScopedLock sl (stateLock);
        if (state == running || state == paused)
            return false;
    }
    if (! messages.appendMessages (bytes, size, modelSelector))
        return false;

    transferOwner = owner;
    const juce::ScopedLock cl (counterLock);
    totalCount = messages.messageCount();
    sentCount = 0;
    return true;
}

void SysExMultiMsgTimer::setFirstMessage (const juce::MidiMessage* message, bool expectsReply, int delayMs)
{
    const juce::ScopedLock tl (transferLock);
    if (message != nullptr)
        firstMessage = std::make_unique<juce::MidiMessage> (*message);
    else
        firstMessage.reset();
    firstExpectsReply = expectsReply;
    firstDelay = delayMs;
    firstPending = false;
}

void SysExMultiMsgTimer::setDefaultTimeout (int timeoutMs)
{
    const juce::ScopedLock tl (transferLock);
    defaultTimeout = timeoutMs;
}

void SysExMultiMsgTimer::setFunctionTimeout (uint8_t function, int timeoutMs)
{
    const juce::ScopedLock tl (transferLock);
    if (indexOfFunctionTimeout (function) < 0)
        functionTimeouts.push_back ({ function, timeoutMs });
}

void SysExMultiMsgTimer::clearFunctionTimeouts()
{
    const juce::ScopedLock tl (transferLock);
    functionTimeouts.clear();
}

int SysExMultiMsgTimer::indexOfFunctionTimeout (uint8_t function) const
{
    const juce::ScopedLock tl (transferLock);
    for (size_t i = 0; i < functionTimeouts.size(); ++i)
        if (functionTimeouts[i].function == function)
            return static_cast<int> (i);
    return -1;
}

int SysExMultiMsgTimer::effectiveTimeoutFor (uint8_t function) const
{
    const auto index = indexOfFunctionTimeout (function);
    return index >= 0 ? functionTimeouts[static_cast<size_t> (index)].timeoutMs : defaultTimeout;
}

void SysExMultiMsgTimer::setNoReplies (bool shouldExpectNoReplies)
{
    const juce::ScopedLock sl (stateLock);
    if (state == running || state == paused)
        return;
    const juce::ScopedLock nl (noReplyLock);
    noReplies = shouldExpectNoReplies;
}

bool SysExMultiMsgTimer::setInterval (int intervalMs)
{
    if (intervalMs < 0 || intervalMs > maxIntervalMs)
        return false;
    {
        const juce::ScopedLock il (intervalLock);
        if (interval == intervalMs)
            return false;
        interval = intervalMs;
    }
    // A running timer restarts with the new period.
    if (pause())
        resume();
    return true;
}

bool SysExMultiMsgTimer::isEventDrivenInForce() const
{
    int32_t period = 0;
    {
        const juce::ScopedLock il (intervalLock);
        period = interval;
    }
    bool withoutReplies = false;
    {
        const juce::ScopedLock nl (noReplyLock);
        withoutReplies = noReplies;
    }
    return eventDriven.load() && (period == 0 || period == 1) && ! withoutReplies;
}

int SysExMultiMsgTimer::getEffectivePeriod() const
{
    if (isEventDrivenInForce())
        return eventDrivenFallbackMs;
    const juce::ScopedLock il (intervalLock);
    return interval;
}

//==============================================================================
bool SysExMultiMsgTimer::startTransfer (int intervalMs)
{
    const juce::ScopedLock tl (transferLock);
    const juce::ScopedLock sl (stateLock);
    if (state == running || state == paused)
        return false;

    if (intervalMs >= 0 && intervalMs <= maxIntervalMs)
    {
        const juce::ScopedLock il (intervalLock);
        interval = intervalMs;
    }
    {
        const juce::ScopedLock cl (counterLock);
        sentCount = 0;
    }
    messages.rewind();
    retire (std::move (current));
    dataExhausted = false;
    {
        const juce::ScopedLock fl (failureLock);
        failureStatus = 0;
    }
    progress = 0.0;
    firstPending = false;

    int firstPeriod = getEffectivePeriod();
    if (transport != nullptr && firstMessage != nullptr)
    {
        auto request = std::make_unique<SysExRequest> (*firstMessage);
        request->setTimeout (defaultRequestTimeoutMs);
        request->setExpectedReplyCount (firstExpectsReply ? 1 : 0);
        request->setOwner (transferOwner);
        auto* queued = request.get();
        current = std::move (request);
        transport->enqueue (queued);
        {
            const juce::ScopedLock cl (counterLock);
            ++sentCount;
        }
        firstPending = true;
        if (firstDelay != 0)
            firstPeriod = firstDelay;
    }

    state = running;
    if (++transferId == 0)
        transferId = 1;
    runningFlag = true;
    startTimer (juce::jmax (1, firstPeriod));
    triggerAsyncUpdate();
    return true;
}

bool SysExMultiMsgTimer::cancel()
{
    const juce::ScopedLock sl (stateLock);
    if (state != running && state != paused)
        return false;
    stopTimer();
    state = cancelled;
    runningFlag = false;
    return true;
}

bool SysExMultiMsgTimer::pause()
{
    const juce::ScopedLock sl (stateLock);
    if (state != running)
        return false;
    stopTimer();
    state = paused;
    runningFlag = false;
    return true;
}

bool SysExMultiMsgTimer::resume()
{
    const juce::ScopedLock sl (stateLock);
    if (state != paused)
        return false;
    state = running;
    runningFlag = true;
    startTimer (juce::jmax (1, getEffectivePeriod()));
    triggerAsyncUpdate();
    return true;
}

void SysExMultiMsgTimer::resetState()
{
    const juce::ScopedLock sl (stateLock);
    if (state != running)
        state = idle;
}

uint32_t SysExMultiMsgTimer::getTransferId() const
{
    const juce::ScopedLock sl (stateLock);
    return transferId;
}

int32_t SysExMultiMsgTimer::getStateOf (uint32_t id) const
{
    const juce::ScopedLock sl (stateLock);
    return id != 0 && id == transferId ? state : static_cast<int32_t> (idle);
}

void SysExMultiMsgTimer::resetStateOf (uint32_t id)
{
    const juce::ScopedLock sl (stateLock);
    if (id != 0 && id == transferId && state != running)
        state = idle;
}

int32_t SysExMultiMsgTimer::getState() const
{
    const juce::ScopedLock sl (stateLock);
    return state;
}

uint8_t SysExMultiMsgTimer::getFailureStatus() const
{
    const juce::ScopedLock fl (failureLock);
    return failureStatus;
}

int32_t SysExMultiMsgTimer::getSentCount() const
{
    const juce::ScopedLock cl (counterLock);
    return sentCount;
}

int32_t SysExMultiMsgTimer::getTotalCount() const
{
    const juce::ScopedLock cl (counterLock);
    return totalCount;
}

void SysExMultiMsgTimer::deleteCurrentRequest()
{
    const juce::ScopedLock tl (transferLock);
    retire (std::move (current));
    collectRetired();
}

void SysExMultiMsgTimer::triggerIfRunning()
{
    if (runningFlag.load())
        triggerAsyncUpdate();
}

//==============================================================================
// A request is freed only once the transport has let go of it. One it still
// holds is withdrawn (cancelled at its turn if still queued) and kept until
// it comes back.
void SysExMultiMsgTimer::retire (std::unique_ptr<SysExRequest> request)
{
    if (request == nullptr)
        return;
    // A transfer ended early (stopped, restarted): its state says so.
    request->markRefusalLanded();
    if (! request->isInTransport())
        return;

    if (transport != nullptr)
    {
        transport->markCancelRequested ({ request.get() });
        transport->requestPurge();
    }
    retired.push_back (std::move (request));
}

void SysExMultiMsgTimer::collectRetired()
{
    retired.erase (std::remove_if (retired.begin(), retired.end(),
                                   [] (const std::unique_ptr<SysExRequest>& r) { return ! r->isInTransport(); }),
                   retired.end());
}

bool SysExMultiMsgTimer::enterFinalState (int32_t finalState)
{
    const juce::ScopedLock sl (stateLock);
    // A cancel from another thread during the step wins.
    if (state != running && state != paused)
        return false;
    stopTimer();
    state = finalState;
    runningFlag = false;
    return true;
}

void SysExMultiMsgTimer::timerCallback()
{
    const tickmark::Scope marked ("multi-message send");
    step();
}

void SysExMultiMsgTimer::handleAsyncUpdate()
{
    {
        const juce::ScopedLock tl (transferLock);
        // While the first message's delay runs, only the timer steps.
        if (firstPending && firstDelay != 0)
            return;
    }
    if (isEventDrivenInForce())
        step();
}

void SysExMultiMsgTimer::step()
{
    const juce::ScopedLock tl (transferLock);
    collectRetired();

    if (transport == nullptr || getState() != running)
        return;

    bool failure = false, lastTimedOut = false, lastCancelled = false, outputClosed = false;

    bool nextDue = true;
    if (current != nullptr)
    {
        const auto requestState = current->getState(); // pending while the transport holds it
        // What became of the message lands in the transfer's own state
        // (failed, timed out), which the transfer's owner reads.
        if (requestState != SysExRequest::pending)
            current->markRefusalLanded();
        if (requestState != SysExRequest::complete)
        {
            lastTimedOut = requestState == SysExRequest::timedOut;
            lastCancelled = requestState == SysExRequest::cancelled;
            nextDue = false;
        }
        else
        {
            // A status reply to the request's own function with a non-zero
            // status means the unit refused the message.
            const uint8_t function = current->getFunctionId();
            const size_t n = current->getNumReplies();
            for (size_t i = 0; i < n && ! failure; ++i)
            {
                juce::MidiMessage reply;
                if (! current->getReply (i, reply))
                    break;
                const auto* d = reply.getRawData();
                if (reply.getRawDataSize() > 7 && d[0] == SysEx::start && d[5] == statusFunction && d[6] == function
                    && d[7] != 0)
                {
                    const juce::ScopedLock fl (failureLock);
                    failureStatus = d[7];
                    failure = true;
                }
            }
            if (failure)
                nextDue = false;
            else
                current.reset();
        }
    }

    if (nextDue)
    {
        if (firstPending)
        {
            firstPending = false;
            if (firstDelay != 0)
                startTimer (juce::jmax (1, getEffectivePeriod()));
        }

        if (transport->isOutputOpen())
        {
            juce::MemoryBlock block;
            if (messages.findNextMessage (block))
            {
                bool withoutReplies = false;
                {
                    const juce::ScopedLock nl (noReplyLock);
                    withoutReplies = noReplies;
                }
                auto request = std::make_unique<SysExRequest> (
                    juce::MidiMessage (block.getData(), static_cast<int> (block.getSize())));
                request->setTimeout (effectiveTimeoutFor (functionOf (request->message)));
                request->setExpectedReplyCount (withoutReplies ? 0 : 1);
                request->setOwner (transferOwner);
                auto* queued = request.get();
                current = std::move (request);
                transport->enqueue (queued);
                const juce::ScopedLock cl (counterLock);
                ++sentCount;
            }
            else
            {
                // Whatever follows the last message holds no message to send.
                dataExhausted = true;
            }
        }
        else
        {
            outputClosed = true;
        }
    }

    const auto size = messages.getData().getSize();
    const auto position = messages.getReadPosition();
    if (size > 0)
        progress = static_cast<double> (position) / static_cast<double> (size);

    if (current == nullptr && (position >= size || dataExhausted))
    {
        progress = 0.999;
        enterFinalState (done);
    }
    else if (failure)
        enterFinalState (failed);
    else if (lastTimedOut)
        enterFinalState (timedOut);
    else if (lastCancelled)
        enterFinalState (cancelled);
    else if (outputClosed)
        enterFinalState (stopped);
}
