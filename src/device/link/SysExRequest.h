#pragma once

#include "base/WakeSignal.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class SysExRequest;

// What a request is part of, carried with it to the transport: a job (a
// worker's job, the port scan, a transfer) or a gesture (what the user did
// on a page or dialog: its words, and a number that tells one gesture of an
// owner from the next). A refusal or a missing answer lands with the owner:
// the job counts it, or the gesture's owner tells the user.
struct RequestOwner
{
    enum class Kind : int32_t
    {
        none = 0,
        job,
        gesture
    };

    Kind kind = Kind::none;
    juce::String name;     // the job's or the gesture's own words
    uint32_t serial = 0;   // a gesture's number within its owner

    bool isKnown() const noexcept { return kind != Kind::none && name.isNotEmpty(); }

    static RequestOwner job (const juce::String& jobName) { return { Kind::job, jobName, 0 }; }
    static RequestOwner gesture (const juce::String& words, uint32_t number) { return { Kind::gesture, words, number }; }
};

// Sees every request the transport is given and every request its owner is
// done with (deleted or reset for another send). The tests install one that
// fails a request sent without its owner, and a refused or unanswered one
// whose refusal did not land (see SysExRequest::markRefusalLanded). None in
// the program.
class TransportListener
{
public:
    virtual ~TransportListener() = default;
    virtual void requestQueued (const SysExRequest& request) = 0;
    virtual void requestSettled (const SysExRequest& request) = 0;

    static void set (TransportListener* listener) noexcept;
    static TransportListener* get() noexcept;
};

// One transaction with the unit: the frame to send, the replies that answer
// it, its timing and outcome, and the flags by which a requester withdraws
// it. Owned and deleted by its requester, never by the transport; the
// requester deletes it only once isInTransport() is false.
class SysExRequest
{
public:
    enum State : int32_t
    {
        pending = 0,
        complete = 1,
        timedOut = 2,
        cancelled = 3
    };

    // Requester flag bits (the flags word is the requester's alone).
    enum Flags : int32_t
    {
        flagKept = 1 << 0,
        flagProcessed = 1 << 1,
        // The request changes the unit (a parameter edit): a view that
        // drops its reads never withdraws it.
        flagEdit = 1 << 2,
        // The requester found the reply unusable (a dump that does not
        // parse): the request completed, but what it was for did not.
        flagUnusable = 1 << 3
    };

    static constexpr int defaultTimeoutMs = 3000;

    // The empty request (message F0 F7) with the given time-out.
    explicit SysExRequest (int timeoutMs);
    // A copy of the message with a 3000 ms time-out.
    explicit SysExRequest (const juce::MidiMessage& message);
    ~SysExRequest();

    SysExRequest (const SysExRequest&) = delete;
    SysExRequest& operator= (const SysExRequest&) = delete;

    // Returns every field but the message and the replies to its initial
    // value, with the given time-out.
    void reset (int timeoutMs);

    // The frame to send. Written by the requester before queuing only.
    juce::MidiMessage message;

    //==========================================================================
    // Requester side (any thread).

    // Pending while the transport holds the request, otherwise the state.
    int32_t getState() const;
    int32_t getRawState() const;
    bool isInTransport() const;

    size_t getNumReplies() const;
    bool getReply (size_t index, juce::MidiMessage& out) const;
    // Appends every reply's frame bytes, in arrival order. The block grows
    // once, by all the replies together; a transfer that gathers many
    // requests' replies keeps them in the vector, which grows geometrically,
    // so that the gathering stays linear where the allocator copies on
    // every reallocation.
    void appendReplyBytes (juce::MemoryBlock& out) const;
    void appendReplyBytes (std::vector<uint8_t>& out) const;
    void clearReplies();

    // Byte 5 of the message when it starts with F0 and is longer than 5 bytes.
    uint8_t getFunctionId() const;

    int32_t getExpectedReplyCount() const;
    void setExpectedReplyCount (int32_t count);

    // Sets the time-out; call before the request is queued.
    void setTimeout (int timeoutMs);
    uint32_t getTimeout() const;

    // A request that is not cancellable (an edit, which must reach the
    // unit) ignores requestCancel(); set before the request is queued.
    void setCancellable (bool canBeCancelled);
    void requestCancel();
    bool isCancelRequested() const;
    bool isCancellable() const;

    void setUserFlag (bool flag);
    bool getUserFlag() const;

    int32_t getFlags() const noexcept { return flags; }
    void setFlags (int32_t newFlags) noexcept { flags = newFlags; }

    // A number the requester keeps with the request (the transport never
    // reads it), as the flags word the requester's alone.
    uint32_t getRequesterStamp() const noexcept { return requesterStamp; }
    void setRequesterStamp (uint32_t stamp) noexcept { requesterStamp = stamp; }

    // The job or gesture the request is part of; set before it is queued.
    void setOwner (const RequestOwner& newOwner) { owner = newOwner; }
    const RequestOwner& getOwner() const noexcept { return owner; }
    // The owner took the request's outcome in: a refusal or a missing answer
    // was counted by its job, told by its gesture's owner, or is what the
    // owner reads as its result (a value kept unread, an identification
    // missing). Reset with the request.
    void markRefusalLanded() noexcept { refusalLanded = true; }
    bool hasRefusalLanded() const noexcept { return refusalLanded.load(); }
    // Whether a transport was given the request since it was made or reset.
    bool wasQueued() const noexcept { return queued.load(); }
    void markQueued() noexcept { queued = true; }

    // Waits on the change event at most 20 ms; true when it was signalled.
    bool waitForChange();
    // Waits on the change event at most timeoutMs; true when signalled.
    bool waitForChange (int timeoutMs);

    uint32_t getSentTime() const;
    uint32_t getCompletedTime() const;
    uint32_t getLastActivityTime() const;

    //==========================================================================
    // Transport side.

    void setState (int32_t newState);
    void setInTransport (bool inTransport);
    // sentTime and lastActivityTime := now.
    void markSent();
    // lastActivityTime := now.
    void touch();
    // completedTime := now.
    void markCompleted();
    // True when this reply completed the request.
    bool addReply (const juce::MidiMessage& reply);
    // True when this call moved the request to timed out.
    bool checkTimeout();
    // Milliseconds until the time-out, plus one; 0 when ended or never sent.
    uint32_t getRemainingTime() const;

private:
    mutable juce::CriticalSection repliesLock;
    juce::Array<juce::MidiMessage> replies;

    mutable juce::CriticalSection timesLock;
    uint32_t sentTime = 0;
    uint32_t completedTime = 0;
    uint32_t lastActivityTime = 0;
    uint32_t timeoutMs = 0;

    mutable juce::CriticalSection userFlagLock;
    bool userFlag = false;

    mutable juce::CriticalSection stateLock;
    int32_t state = pending;

    mutable juce::CriticalSection inTransportLock;
    bool inTransport = false;

    WakeSignal doneEvent;

    mutable juce::CriticalSection expectedLock;
    int32_t expectedReplyCount = 1;

    mutable juce::CriticalSection cancelLock;
    bool cancellable = true;
    bool cancelRequested = false;

    int32_t flags = 0;
    uint32_t requesterStamp = 0;
    RequestOwner owner;
    std::atomic<bool> refusalLanded { false };
    std::atomic<bool> queued { false };
};

// Destroys and frees one request.
void deleteSysExRequest (SysExRequest* request);

// A request owned by a worker: deleted when the worker is done with it, which
// is only once the transport has let it go (waitForReply returns a final
// state only then, and a request that was never queued was never in
// transport).
struct SysExRequestDeleter
{
    void operator() (SysExRequest* request) const { deleteSysExRequest (request); }
};
using OwnedSysExRequest = std::unique_ptr<SysExRequest, SysExRequestDeleter>;
