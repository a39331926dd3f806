#pragma once

#include "device/link/DeviceMessageCodec.h"
#include "device/link/SysExRequest.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>

class MidiProcessing;
class SysExRequest;
struct UnitJob;

// The one set of round trips through which every job that talks to the unit
// on a worker thread sends its requests: the engine's worker (and the song
// worker built on it), the memory manager's worker and the bundle thread.
// Nothing else in those workers queues a request, starts a transfer or takes
// a reply (a source scan in the tests keeps it so).
//
// - A write is made only when the unit answered it with status 0; a refusal
//   or no answer is counted as a value not written (a job being stopped
//   counts nothing: it was withdrawn, not refused).
// - A read is made only when the unit answered it with status 0 and the
//   caller could decode it; otherwise it is counted and, when the caller
//   names it, listed as unread. The caller keeps the value unread in its own
//   place (never a default that is later written or copied).
// - failureText gives the job's own words: what it could not write (counted),
//   what it could not read, and whether the unit refused or did not answer.
//
// A job names its row of the table of unit jobs (UnitJobs.h) before its first
// request (beginJob); every request goes to the transport carrying its job
// (RequestOwner), and one made without a row, or without a transport, fails
// unsent and is counted. Every request's outcome lands: counted by the
// helpers, or read by the caller of send from its state.
//
// Threads: every operation but the counters' getters runs on the owning
// worker thread; the getters may be read from any thread, and are meant to
// be read by the owner once the worker has ended.
class UnitRoundTrip
{
public:
    UnitRoundTrip (juce::Thread& worker, DeviceMessageCodec& codec);

    // The transport; null leaves every request failing unsent.
    void setTransport (MidiProcessing* transport) noexcept { midi = transport; }
    MidiProcessing* getTransport() const noexcept { return midi; }

    //==============================================================================
    // The job: its row, and the counters reset.
    void beginJob (const UnitJob* row);
    const UnitJob* getJob() const noexcept { return job.load(); }
    // The counters and the unread list reset, the row kept.
    void resetCounts();

    //==============================================================================
    // Writes. An envelope command that changes the unit: true when answered
    // with status 0.
    bool write (const juce::MidiMessage& message, int timeoutMs = defaultTimeoutMs);
    // A raw function the unit answers with a status reply (0x64): true when
    // that status is 0.
    bool writeAnsweredByStatus (const juce::MidiMessage& message, int timeoutMs = defaultTimeoutMs);
    // A clean-up that puts the unit back (the preset a job stepped away
    // from): sent even while the job is being stopped, and never withdrawn by
    // a pause or a quit once queued. True when answered with status 0; a
    // refusal or no answer is counted as a value not written.
    bool writeCleanup (const juce::MidiMessage& message, int timeoutMs = defaultTimeoutMs);
    // A block of concatenated messages through the transport's multi-message
    // transfer (waiting first for someone else's to end): true when every
    // message was taken.
    bool transfer (const juce::MemoryBlock& messages, uint8_t model);

    //==============================================================================
    // Reads. An envelope request: true when answered with status 0, the
    // first reply copied out for the caller's reader. A refusal or no answer
    // is counted, and listed as unread under what when what is not empty.
    bool read (const juce::MidiMessage& message, juce::MidiMessage& reply, const juce::String& what = {},
               int timeoutMs = defaultTimeoutMs);
    // An envelope request whose non-zero statuses carry a meaning of their
    // own (the room query): true when it was answered at all; the caller
    // decodes the status. Only no answer is counted.
    bool readAnswer (const juce::MidiMessage& message, juce::MidiMessage& reply, const juce::String& what = {},
                     int timeoutMs = defaultTimeoutMs);
    // A dump request built by the caller (its reply count and time-out set):
    // true when it completed and parse accepts its replies; otherwise
    // counted and listed as unread under what.
    bool readDump (SysExRequest& request, const std::function<bool (const SysExRequest&)>& parse,
                   const juce::String& what = {});
    // A read that was answered but could not be used (a reply that does not
    // decode, a value out of range): counted and listed as unread.
    void markUnread (const juce::String& what);
    // A read answered with a refusal (a non-zero status the caller decoded):
    // counted, listed as unread, and told as refused.
    void markRefused (const juce::String& what);

    //==============================================================================
    // The counters of the job so far.
    int getValuesNotWritten() const noexcept { return notWritten.load(); }
    int getReadsFailed() const noexcept { return readsFailed.load(); }
    // Requests that got no answer at all (the unit silent or gone), as
    // against answers that refused.
    int getRepliesMissed() const noexcept { return repliesMissed.load(); }
    juce::StringArray getUnread() const;
    // Adds values that did not reach the unit without a request of their
    // own (left unsent after a failure ended their group).
    void countValuesNotWritten (int count);

    // "1 value could not be written to the unit: " or "N values ...", then
    // the outcome.
    static juce::String valuesNotWrittenText (int count, const juce::String& outcome);
    // The job's own words for a job that did not finish: jobName, then what
    // could not be written (counted) and what could not be read (named),
    // and whether the unit refused or did not answer; outcome (what the unit
    // or the file now holds) at the end. Empty when nothing failed.
    juce::String failureText (const juce::String& jobName, const juce::String& outcome = {}) const;

    //==============================================================================
    // The lower steps, for the helpers above and the few requests that take
    // more than one reply: queues the request as the job's and waits for its
    // end (a stop of the worker withdraws or cancels it); the request's
    // final state (cancelled, unsent, without a job or a transport). The
    // caller counts a failure (markUnread, countValuesNotWritten) and marks
    // a completed request whose answer it read (markRefusalLanded).
    int32_t send (SysExRequest& request);
    int32_t waitForReply (SysExRequest* request);

    static constexpr int defaultTimeoutMs = 3000;

private:
    bool answered (const juce::MidiMessage& message, juce::MidiMessage& reply, int timeoutMs, bool cleanup = false);
    // The outcome of a write: counted as not written unless answered and
    // taken.
    bool written (bool wasAnswered, bool taken);
    RequestOwner owner() const;
    void countUnread (const juce::String& what);

    juce::Thread& worker;
    DeviceMessageCodec& codec;
    MidiProcessing* midi = nullptr;
    std::atomic<const UnitJob*> job { nullptr };

    std::atomic<int> notWritten { 0 };
    std::atomic<int> readsFailed { 0 };
    std::atomic<int> repliesMissed { 0 };
    std::atomic<int> refusals { 0 };
    mutable juce::CriticalSection unreadLock;
    juce::StringArray unread;

    JUCE_DECLARE_NON_COPYABLE (UnitRoundTrip)
};
