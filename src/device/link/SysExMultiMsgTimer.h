#pragma once

#include "device/link/SysExRequest.h"

#include "device/link/SysExBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class MidiProcessing;
class SysExRequest;

// Sends a stream of SysEx messages to the unit one at a time, each as its own
// request that must be answered (or time out) before the next goes out: a
// preset bank, a cabinet bank, a bundle, a firmware image. One lives inside
// the transport, which makes itself its transport and switches on
// event-driven stepping: the transport posts an asynchronous update whenever
// a request ends, and each update runs one step on the message thread, so
// the next message goes out as soon as the previous one is answered. The
// timer (50 ms then) is only a fallback.
//
// Steps run on the message thread. Loading, starting, cancelling, pausing
// and the setters may be called from any thread; callers poll getState.
// Locks, all re-entrant, nested in this order: the transfer lock (steps,
// start, the request in flight), the state lock, the interval lock, then the
// no-reply lock or the counter lock. cancel, pause and resume never take the
// transfer lock.
class SysExMultiMsgTimer : public juce::Timer, public juce::AsyncUpdater
{
public:
    enum State : int32_t
    {
        idle = 0,
        running = 1,
        paused = 2,
        cancelled = 3,
        done = 4,
        failed = 5,     // the unit answered with a non-zero status
        stopped = 6,    // the output port was closed when the next message was due
        timedOut = 7    // a request got no answer within its time-out
    };

    static constexpr int defaultRequestTimeoutMs = 3000;
    static constexpr int maxIntervalMs = 1000;
    static constexpr int eventDrivenFallbackMs = 50;

    SysExMultiMsgTimer();
    // Cancels a running or paused transfer and frees the request in flight.
    // The transport must no longer hold that request (the owning transport
    // stops its thread first, which ends every request it holds).
    ~SysExMultiMsgTimer() override;

    SysExMultiMsgTimer (const SysExMultiMsgTimer&) = delete;
    SysExMultiMsgTimer& operator= (const SysExMultiMsgTimer&) = delete;

    // Set by the owning transport.
    void setTransport (MidiProcessing* transport);
    void setEventDriven (bool eventDriven);

    //==========================================================================
    // Preparing a transfer.

    // Takes a copy of the data and counts its messages for the selector
    // (a model byte, 254 for every message of the maker, 255 for every SysEx
    // message). False while running or paused, or for absent data. Every
    // request of the transfer carries owner (the job the transfer is part
    // of); its refusal or missing answer lands in the transfer's own state,
    // which the owner reads.
    bool loadMessages (const void* bytes, size_t size, uint8_t modelSelector, const RequestOwner& owner);

    // A message sent on its own before the loaded data (nullptr removes it),
    // whether it expects a reply, and a delay before the first loaded
    // message (0: none).
    void setFirstMessage (const juce::MidiMessage* message, bool expectsReply, int delayMs);

    void setDefaultTimeout (int timeoutMs);
    // Appends an entry unless the function byte already has one (the first
    // entry of a byte wins).
    void setFunctionTimeout (uint8_t function, int timeoutMs);
    void clearFunctionTimeouts();
    int indexOfFunctionTimeout (uint8_t function) const;

    // Every message expects no reply; ignored while running or paused.
    void setNoReplies (bool noReplies);

    // The timer period, 0 to 1000 ms; false for a value out of range or
    // equal to the current one. While running the timer restarts with it.
    bool setInterval (int intervalMs);

    //==========================================================================
    // Running it.

    // Starts at the first message (after the first message, if any). False
    // while running or paused.
    bool startTransfer (int intervalMs);
    bool cancel();
    bool pause();
    bool resume();
    // Back to idle unless running.
    void resetState();

    // Every started transfer gets a new id (never 0): an owner that shares
    // the sender keeps the id of its own transfer and reads and resets only
    // that one.
    uint32_t getTransferId() const;
    // The state of the transfer with the id; idle once another transfer has
    // started (or for an id of none).
    int32_t getStateOf (uint32_t id) const;
    // resetState, only while the transfer with the id is the sender's last.
    void resetStateOf (uint32_t id);

    int32_t getState() const;
    uint8_t getFailureStatus() const;
    // Read position / data size; 0.999 when done.
    double getProgress() const noexcept { return progress.load(); }
    int32_t getSentCount() const;
    int32_t getTotalCount() const;

    // The timer period in force: 50 ms under event-driven stepping (set,
    // interval 0 or 1, replies expected), otherwise the interval.
    int getEffectivePeriod() const;

    // Frees the request in flight (a request the transport still holds is
    // withdrawn first and freed once the transport lets it go).
    void deleteCurrentRequest();

    // Posts an asynchronous update (one step) when running. Called by the
    // transport thread whenever a request ends.
    void triggerIfRunning();

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void step();
    bool enterFinalState (int32_t finalState);
    void retire (std::unique_ptr<SysExRequest> request);
    void collectRetired();
    int effectiveTimeoutFor (uint8_t function) const;
    bool isEventDrivenInForce() const;

    struct FunctionTimeout
    {
        uint8_t function;
        int32_t timeoutMs;
    };

    juce::CriticalSection transferLock;
    MidiProcessing* transport = nullptr;             // not owned
    SysExBuffer messages;                            // transfer lock
    std::unique_ptr<SysExRequest> current;           // transfer lock
    RequestOwner transferOwner;                      // transfer lock
    std::vector<std::unique_ptr<SysExRequest>> retired; // transfer lock: withdrawn, still in transport
    int32_t defaultTimeout = defaultRequestTimeoutMs;   // transfer lock
    std::vector<FunctionTimeout> functionTimeouts;      // transfer lock
    std::unique_ptr<juce::MidiMessage> firstMessage;    // transfer lock
    bool firstExpectsReply = true;                      // transfer lock
    int32_t firstDelay = 0;                             // transfer lock
    bool firstPending = false;                          // transfer lock
    bool dataExhausted = false;                         // transfer lock

    mutable juce::CriticalSection stateLock;
    int32_t state = idle;
    uint32_t transferId = 0;     // state lock: the last started transfer's
    std::atomic<bool> runningFlag { false };

    mutable juce::CriticalSection intervalLock;
    int32_t interval = 0;

    std::atomic<bool> eventDriven { false };

    mutable juce::CriticalSection noReplyLock;
    bool noReplies = false;

    mutable juce::CriticalSection counterLock;
    int32_t sentCount = 0;
    int32_t totalCount = 0;

    mutable juce::CriticalSection failureLock;
    uint8_t failureStatus = 0;

    std::atomic<double> progress { 0.0 };
};
