#pragma once

#include "base/SingletonHolder.h"
#include "base/WakeSignal.h"
#include "device/link/MidiPortPair.h"
#include "device/link/PortPass.h"
#include "device/link/SysExMultiMsgTimer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>
#include <atomic>
#include <cstdint>
#include <vector>

class SysExRequest;

// The one transport between the editor and the unit.
//
// A thread ("MidiProcessing") alone sends requests and takes in replies: it
// sends one queued SysExRequest at a time, hands every incoming SysEx frame
// to reply matching, ends the request in flight when its expected replies
// have arrived or nothing has arrived for its time-out, checks about every
// second that the open ports are still listed and reopens a vanished port by
// the name it had when processing started, and sends nothing while
// communication is paused. A timer on the message thread keeps the device
// lists fresh (every 2000 ms).
//
// The transport never calls the user interface: requesters poll their
// requests' states or wait on the requests' events. Its only notification
// is the asynchronous update of the multi-message transfer it holds, posted
// whenever a request ends.
//
// Locks, all re-entrant. Order: openFlagsLock before pauseLock; pauseLock
// before the pair's list locks, the pair's lock, queueLock and the request
// locks; queueLock before any request lock. The loop holds queueLock only
// while it moves request pointers (and sets the states of requests it
// cancels); matching and sending run without it.
// The thread is a private base: stopping it ends the connection, so only
// stopProcessing and closePorts (behind the main window's gate) stop it; no
// caller can reach stopThread or signalThreadShouldExit on the transport.
class MidiProcessing : private juce::Thread, private juce::Timer, private juce::Thread::Listener
{
public:
    using juce::Thread::isThreadRunning;
    // The thread and the timer; the thread is not started. Refreshes the
    // device lists once and starts the 100 ms list timer.
    MidiProcessing();
    // Stops processing (cancelling whatever is still queued), then closes
    // the ports.
    ~MidiProcessing() override;

    MidiProcessing (const MidiProcessing&) = delete;
    MidiProcessing& operator= (const MidiProcessing&) = delete;

    static constexpr int stopTimeoutMs = 5000;
    static constexpr uint32_t portCheckIntervalMs = 1000;
    static constexpr uint32_t listRefreshIntervalMs = 2000;
    static constexpr int maxWaitMs = 50;

    //==========================================================================
    // Requests (any thread).

    // Queues the request (the caller keeps it and deletes it only once it is
    // no longer in transport). While paused the request is flagged for
    // cancelling, so it is cancelled at its turn. False for none.
    bool enqueue (SysExRequest* request);

    // Withdraws a request directly; refused (false) while the thread runs,
    // when requesters use markCancelRequested and requestPurge instead.
    bool cancel (SysExRequest* request);

    // Flags every request of the array except the one in flight.
    void markCancelRequested (const juce::Array<SysExRequest*>& requests);
    // Asks the thread to cancel and drop every flagged queued request.
    void requestPurge();

    int getNumQueuedRequests() const;

    //==========================================================================
    // Processing and ports.

    // Latches the names of the open ports and starts the thread. With
    // neither side wanted, processes without ports (internal buffers).
    // False, and nothing started, when neither wanted side is open.
    bool startProcessing (bool useInput, bool useOutput);
    // Stops the thread (its exit cancels everything queued) and marks both
    // sides closed. The calls that close, stop or pause the ports take the
    // gate's pass for the end they belong to; without one they do nothing
    // (and fail loudly in test and debug builds).
    void stopProcessing (const PortPass& pass);
    // Stops processing and closes both ports; true when either was open.
    // A port closed here changes hands: whatever is queued after the stop
    // (a clean-up of a job stopped too late, say) is cancelled when
    // processing starts again, never sent on the ports that come next.
    bool closePorts (const PortPass& pass);

    // Both ports closed and opened again (the device scan's pairs).
    bool openPortsByName (const juce::String& inputName, const juce::String& outputName, bool exact, const PortPass& pass);
    bool openPortsByIndex (int inputIndex, int outputIndex, const PortPass& pass);

    // Forwarded to the port pair; they neither start nor stop the thread.
    bool openInputByIndex (int index);
    bool openOutputByIndex (int index);
    bool openInputByName (const juce::String& name);
    bool openOutputByName (const juce::String& name);
    bool openPortByName (bool input, const juce::String& name);
    bool closeInput (const PortPass& pass);
    bool closeOutput (const PortPass& pass);
    void getInputList (juce::Array<MidiPortEntry>& out) const;
    void getOutputList (juce::Array<MidiPortEntry>& out) const;

    //==========================================================================
    // State (any thread).

    bool isInputOpen() const;
    bool isOutputOpen() const;
    bool arePortsOpen() const;
    bool isCommunicationPaused() const;
    bool isPausedWithPortsReleased() const;

    bool getInputName (bool primary, juce::String& out) const;
    bool getOutputName (bool primary, juce::String& out) const;
    void getPausedPortName (bool input, juce::String& out) const;
    // The port names the unit's inter-process lock is named after: the
    // names kept for the pause while paused with the ports released, the
    // open ports' names otherwise.
    void getLockPortNames (juce::String& input, juce::String& output) const;
    bool getCurrentIdentifier (bool input, juce::String& out) const;

    bool takeSentFlag();
    bool takeReceivedFlag();

    //==========================================================================
    // Pause (message thread).

    void setCommunicationPaused (bool pause, const PortPass& pass);
    void clearPausedState();

    //==========================================================================
    // Device lists (message thread).

    void refreshDeviceLists();
    void refreshDeviceListsNow();

    void setCommPortBaudRate (int rate);
    void setCommPortsEnabled (bool enabled);

    //==========================================================================
    // The multi-message transfer this transport drives.
    SysExMultiMsgTimer& getMultiMsgTimer() noexcept { return multiMsgTimer; }

    TARQON_DECLARE_SINGLETON (MidiProcessing)

private:
    // The same, for the transport itself (its destructor, its thread's
    // exit, a failed reopen).
    void stopThreadAndMarkClosed();
    bool closeBothPorts();
    void setPausedState (bool pause);
    // A pass was given (a call without one fails loudly in tests).
    static bool checkPass (const PortPass& pass);

    bool takePausedSerialName (bool input, juce::String& out) const;
    void run() override;
    void timerCallback() override;
    // A request to stop wakes the thread at once.
    void exitSignalSent() override { wake.set(); }

    void processIncoming();
    void checkPorts();
    void purgeCancelled();
    int computeWaitTime() const;
    void finishCurrent();
    void sendRequest (SysExRequest& request);
    // Sends every queued edit (a request that cannot be cancelled) without
    // waiting for its answer; the thread's last act before it ends.
    void sendQueuedEdits();
    void cancelEverythingQueued();
    void setOpenFlags (bool input, bool output);

    SysExMultiMsgTimer multiMsgTimer;

    // What the thread sleeps on between passes: set by new requests, by
    // incoming messages (through the port pair), by a purge or pause, and by
    // a request to stop.
    WakeSignal wake;

    // Written under queueLock, and while the thread runs only by the thread;
    // atomic so that the thread may read it without the lock.
    std::atomic<SysExRequest*> current { nullptr };
    MidiPortPair ports;
    std::atomic<bool> usePortPair { true };

    mutable juce::CriticalSection queueLock;
    std::vector<SysExRequest*> queue; // oldest first

    mutable juce::CriticalSection internalOutLock;
    juce::MidiBuffer internalOut;
    mutable juce::CriticalSection internalInLock;
    juce::MidiBuffer internalIn;

    mutable juce::CriticalSection openFlagsLock;
    bool inputOpen = false;
    bool outputOpen = false;

    mutable juce::CriticalSection latchedNamesLock;
    juce::String latchedInputName, latchedOutputName;

    uint32_t lastPortCheckTime = 0; // the thread's own

    mutable juce::CriticalSection pauseLock;
    bool paused = false;
    juce::String pausedInputName, pausedOutputName;
    int32_t pausedKind = 0;

    mutable juce::CriticalSection listRefreshLock;
    bool commPortsEnabled = false;
    uint32_t lastListRefreshTime = 0;

    // A port was closed since processing last started (see closePorts).
    std::atomic<bool> portsChangedHands { false };

    mutable juce::CriticalSection purgeLock;
    bool purgeRequested = false;

    juce::MidiBuffer incoming; // the thread's own, reused pass after pass
};
