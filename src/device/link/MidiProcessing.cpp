#include "device/link/MidiProcessing.h"

#include "device/link/ReplyMatching.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "platform/ProgramClock.h"
#include "platform/WorkerStop.h"
#include "platform/TickMark.h"

#include <algorithm>

TARQON_IMPLEMENT_SINGLETON (MidiProcessing)

namespace
{
constexpr int listTimerPeriodMs = 100;
constexpr size_t minQueueStorage = 8;

// Ends a request the transport lets go of without sending it (or without
// waiting for it any longer). The in-transport flag goes last: once it is
// false the requester may delete the request.
void release (SysExRequest& request, int32_t state)
{
    request.setState (state);
    request.setInTransport (false);
}
}

MidiProcessing::MidiProcessing() : juce::Thread ("MidiProcessing")
{
    usePortPair = true;
    addListener (this);
    ports.setNotifyTarget (&wake);
    multiMsgTimer.setTransport (this);
    multiMsgTimer.setEventDriven (true);

    // The first tick refreshes again: the time of this refresh is not kept.
    refreshDeviceLists();
    startTimer (listTimerPeriodMs);
}

MidiProcessing::~MidiProcessing()
{
    stopTimer();
    ports.setNotifyTarget (nullptr);
    stopThreadAndMarkClosed();
    removeListener (this);

    // Requests queued while processing was stopped would otherwise stay in
    // transport for good, and their requesters could never free them.
    cancelEverythingQueued();

    multiMsgTimer.setTransport (nullptr);
}

//==============================================================================
bool MidiProcessing::enqueue (SysExRequest* request)
{
    if (request == nullptr)
        return false;
    request->markQueued();
    if (auto* listener = TransportListener::get())
        listener->requestQueued (*request);

    {
        const juce::ScopedLock pl (pauseLock);
        const juce::ScopedLock ql (queueLock);
        if (paused)
            request->requestCancel();
        request->setInTransport (true);
        request->setState (SysExRequest::pending);
        queue.push_back (request);
    }
    wake.set();
    return true;
}

bool MidiProcessing::cancel (SysExRequest* request)
{
    if (request == nullptr || isThreadRunning())
        return false;

    const juce::ScopedLock ql (queueLock);
    queue.erase (std::remove (queue.begin(), queue.end(), request), queue.end());
    if (current.load() == request)
        current = nullptr;
    release (*request, SysExRequest::cancelled);
    return true;
}

void MidiProcessing::markCancelRequested (const juce::Array<SysExRequest*>& requests)
{
    const juce::ScopedLock ql (queueLock);
    auto* inFlight = current.load();
    for (auto* request : requests)
        if (request != nullptr && request != inFlight)
            request->requestCancel();
}

void MidiProcessing::requestPurge()
{
    {
        const juce::ScopedLock sl (purgeLock);
        purgeRequested = true;
    }
    wake.set();
}

int MidiProcessing::getNumQueuedRequests() const
{
    const juce::ScopedLock ql (queueLock);
    return static_cast<int> (queue.size());
}

//==============================================================================
void MidiProcessing::setOpenFlags (bool input, bool output)
{
    const juce::ScopedLock sl (openFlagsLock);
    inputOpen = input;
    outputOpen = output;
}

bool MidiProcessing::startProcessing (bool useInput, bool useOutput)
{
    // The ports changed hands since the thread last ran: what was queued
    // meanwhile was meant for the ports that were closed, and ends
    // cancelled rather than going out on these.
    if (! isThreadRunning() && portsChangedHands.exchange (false))
        cancelEverythingQueued();

    if (! useInput && ! useOutput)
    {
        // Without ports: the internal buffers stand in for them.
        usePortPair = false;
        setOpenFlags (true, true);
        startThread();
        return true;
    }

    juce::String inputName, outputName;
    const bool inputAvailable = useInput && ports.getCurrentInputName (true, inputName);
    const bool outputAvailable = useOutput && ports.getCurrentOutputName (true, outputName);

    {
        const juce::ScopedLock sl (latchedNamesLock);
        latchedInputName = inputAvailable ? inputName : juce::String();
        latchedOutputName = outputAvailable ? outputName : juce::String();
    }

    if (! inputAvailable && ! outputAvailable)
        return false;

    usePortPair = true;
    setOpenFlags (inputAvailable, outputAvailable);
    startThread(); // a running thread is left running
    return true;
}

bool MidiProcessing::checkPass (const PortPass& pass)
{
    // A default-made pass is none: the call went around the gate.
    jassert (pass);
    return static_cast<bool> (pass);
}

void MidiProcessing::stopThreadAndMarkClosed()
{
    // The loop sleeps on its wake event between rounds: woken, it ends.
    workerstop::stop (*this, stopTimeoutMs, [this] { wake.set(); });
    setOpenFlags (false, false);
    usePortPair = true;
}

bool MidiProcessing::closeBothPorts()
{
    stopThreadAndMarkClosed();
    portsChangedHands = true;
    const bool input = ports.closeInput();
    const bool output = ports.closeOutput();
    return input || output;
}

void MidiProcessing::stopProcessing (const PortPass& pass)
{
    if (checkPass (pass))
        stopThreadAndMarkClosed();
}

bool MidiProcessing::closePorts (const PortPass& pass)
{
    return checkPass (pass) && closeBothPorts();
}

bool MidiProcessing::openPortsByName (const juce::String& inputName, const juce::String& outputName, bool exact,
                                      const PortPass& pass)
{
    if (! checkPass (pass) || ! ports.openInputByName (inputName, exact))
        return false;
    if (ports.openOutputByName (outputName, exact))
    {
        startProcessing (true, true);
        return true;
    }
    closeBothPorts();
    return false;
}

bool MidiProcessing::openPortsByIndex (int inputIndex, int outputIndex, const PortPass& pass)
{
    if (! checkPass (pass) || ! ports.openInputByIndex (inputIndex))
        return false;
    if (ports.openOutputByIndex (outputIndex))
    {
        startProcessing (true, true);
        return true;
    }
    closeBothPorts();
    return false;
}

bool MidiProcessing::openInputByIndex (int index)                 { return ports.openInputByIndex (index); }
bool MidiProcessing::openOutputByIndex (int index)                { return ports.openOutputByIndex (index); }
bool MidiProcessing::openInputByName (const juce::String& name)   { return ports.openInputByName (name, false); }
bool MidiProcessing::openOutputByName (const juce::String& name)  { return ports.openOutputByName (name, false); }
bool MidiProcessing::openPortByName (bool input, const juce::String& name) { return ports.openPortByName (input, name); }
bool MidiProcessing::closeInput (const PortPass& pass)
{
    if (! checkPass (pass))
        return false;
    portsChangedHands = true;
    return ports.closeInput();
}

bool MidiProcessing::closeOutput (const PortPass& pass)
{
    if (! checkPass (pass))
        return false;
    portsChangedHands = true;
    return ports.closeOutput();
}
void MidiProcessing::getInputList (juce::Array<MidiPortEntry>& out) const  { ports.getInputList (out); }
void MidiProcessing::getOutputList (juce::Array<MidiPortEntry>& out) const { ports.getOutputList (out); }

//==============================================================================
bool MidiProcessing::isPausedWithPortsReleased() const
{
    const juce::ScopedLock pl (pauseLock);
    return paused && pausedKind == MidiPortEntry::serialPort;
}

bool MidiProcessing::isCommunicationPaused() const
{
    const juce::ScopedLock pl (pauseLock);
    return paused;
}

bool MidiProcessing::isInputOpen() const
{
    const juce::ScopedLock sl (openFlagsLock);
    return isPausedWithPortsReleased() || inputOpen;
}

bool MidiProcessing::isOutputOpen() const
{
    const juce::ScopedLock sl (openFlagsLock);
    return isPausedWithPortsReleased() || outputOpen;
}

bool MidiProcessing::arePortsOpen() const
{
    const juce::ScopedLock sl (openFlagsLock);
    return isPausedWithPortsReleased() || (inputOpen && outputOpen);
}

// While a serial port is paused (and so released), its latched name stands
// for the open port.
bool MidiProcessing::takePausedSerialName (bool input, juce::String& out) const
{
    const juce::ScopedLock pl (pauseLock);
    if (! (paused && pausedKind == MidiPortEntry::serialPort))
        return false;
    out = input ? pausedInputName : pausedOutputName;
    return true;
}

bool MidiProcessing::getInputName (bool primary, juce::String& out) const
{
    return takePausedSerialName (true, out) || ports.getCurrentInputName (primary, out);
}

bool MidiProcessing::getOutputName (bool primary, juce::String& out) const
{
    return takePausedSerialName (false, out) || ports.getCurrentOutputName (primary, out);
}

void MidiProcessing::getPausedPortName (bool input, juce::String& out) const
{
    if (! takePausedSerialName (input, out))
        out = {};
}

void MidiProcessing::getLockPortNames (juce::String& input, juce::String& output) const
{
    if (isPausedWithPortsReleased())
    {
        getPausedPortName (true, input);
        getPausedPortName (false, output);
    }
    else
    {
        getInputName (true, input);
        getOutputName (true, output);
    }
}

bool MidiProcessing::getCurrentIdentifier (bool input, juce::String& out) const
{
    return ports.getCurrentIdentifier (input, out);
}

bool MidiProcessing::takeSentFlag()     { return ports.takeSentFlag(); }
bool MidiProcessing::takeReceivedFlag() { return ports.takeReceivedFlag(); }

//==============================================================================
void MidiProcessing::setCommunicationPaused (bool pause, const PortPass& pass)
{
    if (checkPass (pass))
        setPausedState (pause);
}

void MidiProcessing::setPausedState (bool pause)
{
    bool reopenFailed = false;
    {
        const juce::ScopedLock pl (pauseLock);

        if (! paused && pause)
        {
            int32_t kind = 0;
            if (ports.getCurrentInputKind (kind))
                pausedKind = kind;
            if (pausedKind == MidiPortEntry::serialPort)
            {
                // A serial port is released for the length of the pause.
                ports.getCurrentInputName (true, pausedInputName);
                ports.getCurrentOutputName (true, pausedOutputName);
                ports.closeInput();
                ports.closeOutput();
            }
        }
        else if (paused && pausedKind == MidiPortEntry::serialPort)
        {
            const bool inputOk = pausedInputName.isEmpty() || ports.openInputByName (pausedInputName, false);
            const bool outputOk = pausedOutputName.isEmpty() || ports.openOutputByName (pausedOutputName, false);
            reopenFailed = ! (inputOk && outputOk);
        }

        if (! reopenFailed)
        {
            paused = pause;
            if (pause)
            {
                const juce::ScopedLock ql (queueLock);
                for (auto* request : queue)
                    if (request->isCancellable())
                        request->requestCancel();
            }
        }
    }

    if (reopenFailed)
    {
        // Closing stops the thread, whose exit takes the pause lock: done
        // outside it. The thread itself (pausing on its way out) only
        // closes the ports.
        if (getCurrentThreadId() == getThreadId())
        {
            ports.closeInput();
            ports.closeOutput();
            setOpenFlags (false, false);
        }
        else
        {
            closeBothPorts();
        }
        clearPausedState();
        const juce::ScopedLock pl (pauseLock);
        paused = pause;
        if (pause)
        {
            const juce::ScopedLock ql (queueLock);
            for (auto* request : queue)
                if (request->isCancellable())
                    request->requestCancel();
        }
    }

    wake.set();
}

void MidiProcessing::clearPausedState()
{
    const juce::ScopedLock pl (pauseLock);
    paused = false;
    pausedKind = 0;
    pausedInputName = {};
    pausedOutputName = {};
}

//==============================================================================
void MidiProcessing::timerCallback()
{
    const tickmark::Scope marked ("MIDI port list");
    bool due = false;
    {
        const juce::ScopedLock sl (listRefreshLock);
        const auto now = ProgramClock::reading();
        if (ProgramClock::elapsed (lastListRefreshTime, now) > listRefreshIntervalMs)
        {
            lastListRefreshTime = now;
            due = true;
        }
    }
    if (due)
        refreshDeviceLists();
}

void MidiProcessing::refreshDeviceLists()
{
    ports.setInputList (listMidiInputEntries());
    ports.setOutputList (listMidiOutputEntries());
}

void MidiProcessing::refreshDeviceListsNow()
{
    {
        const juce::ScopedLock sl (listRefreshLock);
        lastListRefreshTime = ProgramClock::reading();
    }
    refreshDeviceLists();
}

void MidiProcessing::setCommPortBaudRate (int rate)
{
    ports.setBaudRate (rate);
}

void MidiProcessing::setCommPortsEnabled (bool enabled)
{
    const juce::ScopedLock sl (listRefreshLock);
    if (enabled != commPortsEnabled)
    {
        commPortsEnabled = enabled;
        lastListRefreshTime = 0;
    }
}

//==============================================================================
void MidiProcessing::run()
{
    while (! threadShouldExit())
    {
        processIncoming();
        checkPorts();
        purgeCancelled();
        if (threadShouldExit())
            break;
        wake.wait (computeWaitTime());
    }

    // Stopping: no read queued is sent any more. An edit still queued (a
    // request that cannot be cancelled) goes out without waiting for its
    // answer, so that a value the user set reaches the unit; then everything
    // left ends cancelled.
    setPausedState (true);
    requestPurge();
    purgeCancelled();
    sendQueuedEdits();
    cancelEverythingQueued();
    clearPausedState();
}

void MidiProcessing::sendQueuedEdits()
{
    std::vector<juce::MidiMessage> edits;
    {
        const juce::ScopedLock ql (queueLock);
        for (auto* request : queue)
            if (! request->isCancellable() && ! request->isCancelRequested())
                edits.push_back (request->message);
    }
    if (edits.empty() || ! isOutputOpen())
        return;

    for (const auto& message : edits)
    {
        if (usePortPair)
        {
            ports.sendMessage (message);
        }
        else
        {
            const juce::ScopedLock sl (internalOutLock);
            internalOut.addEvent (message, 0);
        }
    }
}

void MidiProcessing::cancelEverythingQueued()
{
    {
        const juce::ScopedLock ql (queueLock);
        for (auto* request : queue)
            release (*request, SysExRequest::cancelled);
        queue.clear();
        queue.shrink_to_fit();

        if (auto* request = current.exchange (nullptr))
            release (*request, request->getRawState() == SysExRequest::complete ? SysExRequest::complete
                                                                                 : SysExRequest::cancelled);
    }
    multiMsgTimer.triggerIfRunning();
}

void MidiProcessing::finishCurrent()
{
    SysExRequest* request = nullptr;
    {
        const juce::ScopedLock ql (queueLock);
        request = current.exchange (nullptr);
    }
    if (request != nullptr)
        request->setInTransport (false);
    multiMsgTimer.triggerIfRunning();
}

void MidiProcessing::sendRequest (SysExRequest& request)
{
    request.markSent();
    {
        const juce::ScopedLock ql (queueLock);
        current = &request;
    }

    if (usePortPair)
    {
        ports.sendMessage (request.message);
    }
    else
    {
        const juce::ScopedLock sl (internalOutLock);
        internalOut.addEvent (request.message, 0);
    }
}

void MidiProcessing::processIncoming()
{
    incoming.clear();
    if (usePortPair)
    {
        ports.takeInput (incoming);
    }
    else
    {
        const juce::ScopedLock sl (internalInLock);
        incoming.swapWith (internalIn);
    }

    // Every SysEx frame goes to reply matching with the request in flight;
    // anything else, and whatever matching refuses, is dropped.
    if (auto* request = current.load())
    {
        for (const auto metadata : incoming)
        {
            if (metadata.numBytes < 1 || metadata.data[0] != SysEx::start)
                continue;
            const juce::MidiMessage frame (metadata.data, metadata.numBytes);
            if (matchReply (request, frame))
                request->addReply (frame);
        }

        if (request->getExpectedReplyCount() == 0 && request->getRawState() != SysExRequest::complete)
        {
            request->setState (SysExRequest::complete);
            request->markCompleted();
        }

        const auto state = request->getRawState();
        const bool timedOutNow = state != SysExRequest::complete && request->checkTimeout();
        if (state == SysExRequest::complete || timedOutNow)
            finishCurrent();
    }

    if (current.load() != nullptr)
        return;

    // Nothing in flight: the first queued request not withdrawn goes next;
    // withdrawn ones met on the way end cancelled.
    SysExRequest* next = nullptr;
    {
        const juce::ScopedLock ql (queueLock);
        size_t taken = 0;
        while (taken < queue.size())
        {
            auto* request = queue[taken++];
            if (request->isCancelRequested())
            {
                release (*request, SysExRequest::cancelled);
                continue;
            }
            next = request;
            break;
        }

        if (taken > 0)
        {
            queue.erase (queue.begin(), queue.begin() + static_cast<std::ptrdiff_t> (taken));
            if (queue.capacity() > minQueueStorage && queue.size() < queue.capacity() / 2)
            {
                std::vector<SysExRequest*> smaller;
                smaller.reserve (std::max (minQueueStorage, queue.capacity() / 2));
                smaller.assign (queue.begin(), queue.end());
                queue.swap (smaller);
            }
        }
    }

    if (next == nullptr)
        return;

    if (isOutputOpen())
    {
        sendRequest (*next);
    }
    else
    {
        // No output: the request fails at once instead of waiting its time-out.
        release (*next, SysExRequest::timedOut);
        multiMsgTimer.triggerIfRunning();
    }
}

void MidiProcessing::checkPorts()
{
    if (! usePortPair)
        return;

    const auto now = ProgramClock::reading();
    if (ProgramClock::elapsed (lastPortCheckTime, now) <= portCheckIntervalMs)
        return;

    bool released = false, releasedGone = false;
    {
        const juce::ScopedLock pl (pauseLock);
        released = paused && pausedKind == MidiPortEntry::serialPort;
        if (released)
            releasedGone = pausedInputName.isEmpty() || pausedOutputName.isEmpty()
                           || ! ports.isInputListed (pausedInputName) || ! ports.isOutputListed (pausedOutputName);
    }

    if (released)
    {
        if (releasedGone)
        {
            ports.closeInput();
            ports.closeOutput();
            setOpenFlags (false, false);
            clearPausedState();
        }
    }
    else
    {
        // A port counts as open only while it is still listed; a lost one
        // is reopened by the name it had when processing started, and
        // counts as open again from the next check.
        const bool input = ports.isCurrentInputListed();
        const bool output = ports.isCurrentOutputListed();
        setOpenFlags (input, output);

        // A request in flight on a port that is gone can never be answered:
        // it ends timed out now rather than when its time-out has passed, so
        // that a worker waiting on it after an unplug is not held up.
        if (! input || ! output)
            if (auto* request = current.load(); request != nullptr && request->getRawState() == SysExRequest::pending)
            {
                request->setState (SysExRequest::timedOut);
                finishCurrent();
            }

        juce::String inputName, outputName;
        {
            const juce::ScopedLock sl (latchedNamesLock);
            inputName = latchedInputName;
            outputName = latchedOutputName;
        }
        if (inputName.isNotEmpty() && ! input)
        {
            ports.closeInput();
            ports.openInputByName (inputName, false);
        }
        if (outputName.isNotEmpty() && ! output)
        {
            ports.closeOutput();
            ports.openOutputByName (outputName, false);
        }
    }

    lastPortCheckTime = now;
}

void MidiProcessing::purgeCancelled()
{
    {
        const juce::ScopedLock sl (purgeLock);
        if (! purgeRequested)
            return;
        purgeRequested = false;
    }

    const juce::ScopedLock ql (queueLock);
    for (auto i = static_cast<std::ptrdiff_t> (queue.size()) - 1; i >= 0; --i)
    {
        auto* request = queue[static_cast<size_t> (i)];
        if (request->isCancelRequested())
        {
            release (*request, SysExRequest::cancelled);
            queue.erase (queue.begin() + i);
        }
    }
}

int MidiProcessing::computeWaitTime() const
{
    uint32_t waitMs = maxWaitMs;

    if (auto* request = current.load())
    {
        if (request->getExpectedReplyCount() == 0)
            waitMs = 1;
        else
            waitMs = std::min (waitMs, request->getRemainingTime());
    }
    else
    {
        const juce::ScopedLock ql (queueLock);
        if (! queue.empty())
            waitMs = 1;
    }

    if (usePortPair)
    {
        const auto sinceCheck = ProgramClock::elapsed (lastPortCheckTime, ProgramClock::reading());
        const uint32_t bound = sinceCheck <= portCheckIntervalMs ? portCheckIntervalMs + 1 - sinceCheck : 1;
        waitMs = std::min (waitMs, bound);
    }

    return static_cast<int> (std::max<uint32_t> (waitMs, 1));
}
