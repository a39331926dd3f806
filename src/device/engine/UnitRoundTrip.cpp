#include "device/engine/UnitRoundTrip.h"

#include "device/engine/UnitJobs.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "device/link/SysExRequest.h"

namespace unitroundtrip
{
constexpr int replyRoundMs = 20;
constexpr int transferSliceMs = 1;

}

UnitRoundTrip::UnitRoundTrip (juce::Thread& owner, DeviceMessageCodec& messageCodec)
    : worker (owner), codec (messageCodec)
{
}

void UnitRoundTrip::beginJob (const UnitJob* row)
{
    job = row;
    resetCounts();
}

void UnitRoundTrip::resetCounts()
{
    notWritten = 0;
    readsFailed = 0;
    repliesMissed = 0;
    refusals = 0;
    const juce::ScopedLock sl (unreadLock);
    unread.clear();
}

RequestOwner UnitRoundTrip::owner() const
{
    const auto* row = job.load();
    if (row == nullptr || row->name == nullptr)
        return {};
    return RequestOwner::job (row->name);
}

//==============================================================================
int32_t UnitRoundTrip::waitForReply (SysExRequest* request)
{
    if (request == nullptr)
        return 0;

    for (;;)
    {
        const auto state = request->getState();

        if (state == SysExRequest::complete || state == SysExRequest::cancelled)
            return state;

        if (state == SysExRequest::timedOut)
        {
            ++repliesMissed;
            // Unplugged: the rest of the job could only time out as well.
            if (midi != nullptr && ! midi->arePortsOpen())
                worker.signalThreadShouldExit();
            return state;
        }

        request->waitForChange (unitroundtrip::replyRoundMs);

        if (worker.threadShouldExit() && request->getState() == SysExRequest::pending)
        {
            // Withdrawn at once while the transport does not send it; one
            // already on its way is flagged and purged, and the wait goes on
            // until it ends.
            if (midi == nullptr)
                return request->getState();
            if (midi->cancel (request))
                return SysExRequest::cancelled;
            if (request->isCancellable())
            {
                request->requestCancel();
                midi->requestPurge();
            }
        }
    }
}

int32_t UnitRoundTrip::send (SysExRequest& request)
{
    // A request goes out only as part of a job: without one (or without a
    // transport) it fails unsent, and the helper that sent it counts it.
    const auto jobOwner = owner();
    jassert (jobOwner.isKnown());
    if (midi == nullptr || ! jobOwner.isKnown())
        return SysExRequest::cancelled;
    request.setOwner (jobOwner);
    if (! midi->enqueue (&request))
        return SysExRequest::cancelled;
    const auto state = waitForReply (&request);
    // No answer or a withdrawal is the state every caller tests; a
    // completed request's refusal is decoded and counted by the helper or
    // the caller that reads it.
    if (state != SysExRequest::complete)
        request.markRefusalLanded();
    return state;
}

bool UnitRoundTrip::answered (const juce::MidiMessage& message, juce::MidiMessage& reply, int timeoutMs, bool cleanup)
{
    // A clean-up goes out even while the job is being stopped, and is not
    // withdrawn once queued.
    if (! cleanup && worker.threadShouldExit())
        return false;
    OwnedSysExRequest request (new SysExRequest (message));
    request->setTimeout (timeoutMs);
    request->setExpectedReplyCount (1);
    if (cleanup)
        request->setCancellable (false);
    const bool wasAnswered = send (*request) == SysExRequest::complete && request->getNumReplies() >= 1
                             && request->getReply (0, reply);
    // Every helper built on this counts (or, for readAnswer, hands the
    // caller) what the answer says.
    request->markRefusalLanded();
    return wasAnswered;
}

//==============================================================================
bool UnitRoundTrip::written (bool wasAnswered, bool taken)
{
    if (wasAnswered && taken)
        return true;
    // A job being stopped counts nothing: its write was withdrawn.
    if (! worker.threadShouldExit())
    {
        countValuesNotWritten (1);
        if (wasAnswered)
            ++refusals;
    }
    return false;
}

bool UnitRoundTrip::write (const juce::MidiMessage& message, int timeoutMs)
{
    juce::MidiMessage reply;
    const bool wasAnswered = answered (message, reply, timeoutMs);
    return written (wasAnswered, wasAnswered && codec.readStatus (reply) == 0);
}

bool UnitRoundTrip::writeCleanup (const juce::MidiMessage& message, int timeoutMs)
{
    juce::MidiMessage reply;
    const bool wasAnswered = answered (message, reply, timeoutMs, true);
    const bool taken = wasAnswered && codec.readStatus (reply) == 0;
    if (! taken)
    {
        // Counted even while the job is being stopped: the unit was left
        // away from where the job found it.
        countValuesNotWritten (1);
        if (wasAnswered)
            ++refusals;
    }
    return taken;
}

bool UnitRoundTrip::writeAnsweredByStatus (const juce::MidiMessage& message, int timeoutMs)
{
    juce::MidiMessage reply;
    const bool wasAnswered = answered (message, reply, timeoutMs);
    uint8_t function = 0, status = 0xFF;
    return written (wasAnswered, wasAnswered && readStatusReply (reply, function, status) && status == 0);
}

bool UnitRoundTrip::transfer (const juce::MemoryBlock& messages, uint8_t model)
{
    const auto jobOwner = owner();
    jassert (jobOwner.isKnown());
    if (midi == nullptr || ! jobOwner.isKnown())
    {
        countValuesNotWritten (1);
        return false;
    }

    auto& sender = midi->getMultiMsgTimer();
    const auto isBusy = [&sender] {
        const auto state = sender.getState();
        return state == SysExMultiMsgTimer::running || state == SysExMultiMsgTimer::paused;
    };

    // Someone else's transfer goes first.
    while (isBusy() && ! worker.threadShouldExit())
        worker.wait (unitroundtrip::transferSliceMs);
    if (worker.threadShouldExit())
        return false;

    if (! sender.loadMessages (messages.getData(), messages.getSize(), model, jobOwner) || ! sender.startTransfer (1))
    {
        countValuesNotWritten (1);
        return false;
    }
    // Only this transfer's state is read from here on.
    const auto own = sender.getTransferId();

    while (! worker.threadShouldExit())
    {
        switch (sender.getStateOf (own))
        {
            case SysExMultiMsgTimer::done:
                return true;
            case SysExMultiMsgTimer::failed:
                // A dump the unit refused is a write not made.
                ++refusals;
                countValuesNotWritten (1);
                return false;
            case SysExMultiMsgTimer::timedOut:
                ++repliesMissed;
                countValuesNotWritten (1);
                return false;
            case SysExMultiMsgTimer::cancelled:
            case SysExMultiMsgTimer::stopped:
            case SysExMultiMsgTimer::idle:
                countValuesNotWritten (1);
                return false;
            default:
                break;
        }
        worker.wait (unitroundtrip::transferSliceMs);
    }
    return false;
}

//==============================================================================
void UnitRoundTrip::countUnread (const juce::String& what)
{
    ++readsFailed;
    if (what.isNotEmpty())
    {
        const juce::ScopedLock sl (unreadLock);
        unread.addIfNotAlreadyThere (what);
    }
}

void UnitRoundTrip::markUnread (const juce::String& what)
{
    countUnread (what);
}

void UnitRoundTrip::markRefused (const juce::String& what)
{
    ++refusals;
    countUnread (what);
}

bool UnitRoundTrip::read (const juce::MidiMessage& message, juce::MidiMessage& reply, const juce::String& what,
                          int timeoutMs)
{
    const bool wasAnswered = answered (message, reply, timeoutMs);
    const bool read = wasAnswered && codec.readStatus (reply) == 0;
    if (! read && ! worker.threadShouldExit())
    {
        if (wasAnswered)
            ++refusals;
        countUnread (what);
    }
    return read;
}

bool UnitRoundTrip::readAnswer (const juce::MidiMessage& message, juce::MidiMessage& reply, const juce::String& what,
                                int timeoutMs)
{
    const bool wasAnswered = answered (message, reply, timeoutMs);
    if (! wasAnswered && ! worker.threadShouldExit())
        countUnread (what);
    return wasAnswered;
}

bool UnitRoundTrip::readDump (SysExRequest& request, const std::function<bool (const SysExRequest&)>& parse,
                              const juce::String& what)
{
    if (worker.threadShouldExit())
        return false;
    const auto state = send (request);
    const bool read = state == SysExRequest::complete && (parse == nullptr || parse (request));
    request.markRefusalLanded();
    if (! read && ! worker.threadShouldExit())
    {
        if (state == SysExRequest::complete)
            ++refusals;
        countUnread (what);
    }
    return read;
}

//==============================================================================
void UnitRoundTrip::countValuesNotWritten (int count)
{
    notWritten += count;
}

juce::StringArray UnitRoundTrip::getUnread() const
{
    const juce::ScopedLock sl (unreadLock);
    return unread;
}

juce::String UnitRoundTrip::valuesNotWrittenText (int count, const juce::String& outcome)
{
    return (count == 1 ? juce::String ("1 value") : juce::String (count) + " values")
           + " could not be written to the unit: " + outcome;
}

juce::String UnitRoundTrip::failureText (const juce::String& jobName, const juce::String& outcome) const
{
    const int writes = notWritten.load();
    const int reads = readsFailed.load();
    if (writes == 0 && reads == 0)
        return {};

    juce::StringArray parts;
    if (writes > 0)
        parts.add (writes == 1 ? juce::String ("1 value could not be written to the unit")
                               : juce::String (writes) + " values could not be written to the unit");
    if (reads > 0)
    {
        const auto names = getUnread();
        parts.add (names.isEmpty() ? (reads == 1 ? juce::String ("1 value could not be read from the unit")
                                                 : juce::String (reads) + " values could not be read from the unit")
                                   : "could not read " + names.joinIntoString (", ") + " from the unit");
    }

    auto text = jobName + " was not completed: " + parts.joinIntoString ("; ");
    const bool silent = repliesMissed.load() > 0;
    const bool refused = refusals.load() > 0;
    if (refused && ! silent)
        text << " (the unit refused)";
    else if (silent && ! refused)
        text << " (the unit did not answer)";
    else
        text << " (the unit refused or did not answer)";
    text << ".";
    if (outcome.isNotEmpty())
        text << " " << outcome;
    return text;
}
