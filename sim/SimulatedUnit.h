#pragma once

// The simulated Tarqon III: an in-process stand-in for the hardware that
// registers a port pair with the virtual MIDI devices and answers the frames
// it receives as the unit does. An idle unit answers a frame at once on the
// host's sending thread; a frame that arrives while it is busy, and an
// answer that a fault switch or the handler delays, wait for the unit's own
// thread.
//
// Adding a handler
// ----------------
// Requests are dispatched through a handler table keyed by the function byte
// (raw messages) and, for function 0x01, by the envelope command number.
// To teach the unit something new, add a file sim/Sim<Topic>Handlers.cpp
// with a function
//
//     void registerTopicHandlers (SimHandlerTable& table)
//     {
//         table.setRawHandler (0x12, [] (SimContext& ctx, const SimFrame& frame) { ... });
//         table.setEnvelopeHandler (75, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& request) { ... });
//     }
//
// declare it in sim/SimHandlers.h and add it to the list in
// registerAllSimHandlers (SimHandlers.cpp). A handler runs with the unit's
// lock held, one frame at a time (on the unit's thread or on the host's
// sending thread): it reads and changes ctx.state (the
// SimUnitState; state a handler group keeps for itself goes into
// ctx.state.extension<T>()) and queues its replies on the context
// (ctx.reply, ctx.replyStatus, ctx.replyEnvelope). The unit sends them once
// the handler has returned, applying its fault switches. Replies are built
// with the unit's own writer (SimFrame.h). Handlers must treat every field
// of a request as untrusted: SimFrame reads out of range as 0, and a handler
// answers what it cannot use with a status (SimStatus) instead of failing.

#include "base/WakeSignal.h"
#include "platform/MidiDevices.h"
#include "sim/SimFrame.h"
#include "sim/SimReplyOrder.h"
#include "sim/SimUnitState.h"

#include <juce_core/juce_core.h>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

// What a handler works with: the unit's state (its lock is held) and the
// replies it queues.
class SimContext
{
public:
    explicit SimContext (SimUnitState& unitState) : state (unitState) {}

    SimUnitState& state;

    uint8_t model() const noexcept { return state.identity.model; }

    void reply (const juce::MidiMessage& frame) { replies.push_back (frame); }
    // The 0x64 status reply for the function answered.
    void replyStatus (uint8_t answeredFunction, uint8_t status);
    // An envelope reply with the request's command number.
    void replyEnvelope (const SimEnvelope& request, uint32_t firstArg, uint32_t secondArg, uint32_t value,
                        uint32_t status, const std::vector<uint8_t>& payload = {});
    // An envelope reply carrying only a status (and the request's arguments).
    void replyEnvelopeStatus (const SimEnvelope& request, uint32_t status);

    std::vector<juce::MidiMessage> replies;
    // The replies wait this much longer before they go out (the unit is
    // busy, as while it programs its memory).
    int delayMs = 0;
};

using SimRawHandler = std::function<void (SimContext&, const SimFrame&)>;
using SimEnvelopeHandler = std::function<void (SimContext&, const SimFrame&, const SimEnvelope&)>;

class SimHandlerTable
{
public:
    void setRawHandler (uint8_t function, SimRawHandler handler) { raw[function] = std::move (handler); }
    void setEnvelopeHandler (uint32_t command, SimEnvelopeHandler handler) { envelope[command] = std::move (handler); }

    const SimRawHandler* findRaw (uint8_t function) const;
    const SimEnvelopeHandler* findEnvelope (uint32_t command) const;

private:
    std::map<uint8_t, SimRawHandler> raw;
    std::map<uint32_t, SimEnvelopeHandler> envelope;
};

class SimulatedUnit final : private VirtualMidiDevices::Endpoint, private juce::Thread
{
public:
    struct Options
    {
        juce::String portName { "Tarqon III" };
        SimIdentity identity;
        // The seed the preset memory is generated from (SimPresetGenerator).
        uint32_t presetSeed = SimPresetGenerator::defaultSeed;
        bool plugIn = true; // list the ports at once
    };

    // One frame as the unit received it.
    struct LogEntry
    {
        juce::MidiMessage frame;
        bool checksumOk = false;
        bool answered = false; // a handler (or a forced status) answered it
        // When the unit took the frame in (the program's millisecond
        // counter), so that tests can time what was sent without their own
        // polling adding its lag.
        double receivedAtMs = 0.0;
    };

    SimulatedUnit (VirtualMidiDevices& devices, Options options);
    explicit SimulatedUnit (VirtualMidiDevices& devices);
    ~SimulatedUnit() override;

    const juce::String& getPortName() const noexcept { return portName; }
    VirtualMidiDevices& getDevices() const noexcept { return devices; }

    // Lists the port pair (the unit is plugged in); false when a pair of the
    // name is listed already. Unplugging removes it: frames the host sends
    // afterwards go nowhere, and replies are dropped.
    bool plugIn();
    void unplug();
    bool isPluggedIn() const;

    // Adds or replaces handlers while the unit runs.
    void addHandlers (const std::function<void (SimHandlerTable&)>& registration);

    //==========================================================================
    // Fault switches.

    // Requests of the function, or envelope requests of the command, get no
    // answer at all.
    void setSilentFunction (uint8_t function, bool silent);
    void setSilentCommand (uint32_t command, bool silent);
    // Every answer waits this long (0: none).
    void setReplyDelay (int milliseconds);
    // Requests of the function (or the envelope command) are answered with
    // this status and nothing else; -1 switches it off.
    void setForcedFunctionStatus (uint8_t function, int status);
    void setForcedCommandStatus (uint32_t command, int status);
    // The n-th message of the function from now on (1 = the next) is
    // answered with this status and nothing else; -1 switches it off.
    void setForcedStatusOnNth (uint8_t function, int n, int status);
    // The n-th envelope request of the command from now on (1 = the next)
    // is answered with this status and nothing else, or, with status -1,
    // not at all; n 0 switches it off.
    void setCommandFaultOnNth (uint32_t command, int n, int status);
    // After answering the n-th message of the function from now on, the
    // unit is unplugged (its ports leave the lists); 0 switches it off.
    void setUnplugAfterNth (uint8_t function, int n);
    // Answers to the function wait until the hold is lifted, as while the
    // unit is busy for as long as a test wants; frames arriving meanwhile
    // wait behind them. Lifting it sends what waits.
    void setHeldReplies (uint8_t function, bool held);
    // A NAM dump written to the slot is refused with the status on its
    // footer (SimNamStore::setRefusal); 0 lifts it.
    void setRefusedNamSlot (int bank, int slot, int status);
    // Every reply goes out with a wrong checksum byte.
    void setBadReplyChecksum (bool bad);
    // Before every answer the unit sends frames nobody asked for: an
    // envelope reply of a command never requested and a status reply for a
    // function never sent.
    void setUnsolicitedFrames (bool on);
    // Sends one frame to the host from the unit's thread.
    void sendUnsolicited (const juce::MidiMessage& frame);
    // The answer to one frame is held back and sent right after the answer
    // to the next one (SimReplyOrder). Turning it off sends what is held.
    void setReplyReordering (bool on);

    void setFirmwareVersion (int major, int minor, bool beta);
    void setMarkII (bool markII);
    void setDeviceName (const juce::String& name);
    // The preset numbering offset (0 or 1): the Global block's "Display
    // Offset" parameter, as the unit's own menu sets it.
    static constexpr int numberingOffsetParam = 72;
    bool setNumberingOffset (int offset);

    //==========================================================================
    // What it received.

    std::vector<LogEntry> getLog() const;
    void clearLog();
    // Frames received with the function byte (any checksum).
    int countReceived (uint8_t function) const;
    // Envelope requests received with the command number.
    int countEnvelopeRequests (uint32_t command) const;
    // The value sets (command 9) of one parameter received, in order, with
    // their places in the log (as getLog returns it).
    struct ParameterSet
    {
        size_t logIndex = 0;
        float value = 0.0f;
    };
    std::vector<ParameterSet> getParameterSets (int effectId, int paramId) const;
    int getRepliesSent() const;

    //==========================================================================
    // The front panel: what a person at the unit does.

    bool changePreset (int preset);
    bool changeScene (int scene);
    // Turns a parameter's knob to a normalised position 0.0 to 1.0.
    bool setParameter (int effectId, int paramId, float normalised);
    bool setBypass (int effectId, bool bypassed);
    // Holds the processor load at a fixed figure (0 to 100 percent), as a
    // person running the unit's own load test would; -1 lets the blocks of
    // the preset decide it again. The current-preset record reports it at
    // once, and inserts are refused against it.
    void setFixedCpuLoad (int percent);
    // The processor load the unit reports now, in percent.
    int getCpuLoad() const;
    // Places a block (or a shunt) in a cell and, when cables are given,
    // connects it from the previous column (inputMask, bit r: row r), as
    // the unit's own grid editor does. False for a cell out of range, an
    // occupied cell, or a block the unit cannot place.
    bool placeBlock (int cell, int effectId, uint16_t inputMask = 0);
    // Sets the cables into a cell (bit r: from row r of the previous column).
    bool setCellInputs (int cell, uint16_t inputMask);

    // Answers one frame on the calling thread, as the unit's thread does
    // (log and fault switches included, but without the reply delay), and
    // returns the replies instead of sending them.
    std::vector<juce::MidiMessage> respondTo (const juce::MidiMessage& frame);

    // Reads or changes anything of the state under the unit's lock.
    template <typename Function>
    auto withState (Function&& function)
    {
        const juce::ScopedLock sl (stateLock);
        return function (state);
    }

private:
    // What the unit does once it has answered a frame: the replies, how
    // much longer they wait (the handler's busy time plus the reply delay),
    // and whether it unplugs after sending them.
    struct Answer
    {
        std::vector<juce::MidiMessage> replies;
        int delayMs = 0;
        bool unplug = false;
        uint8_t function = 0;
    };

    void receivedFromHost (const juce::MidiMessage& message) override;
    bool answerAtOnce (const juce::MidiMessage& message);
    void run() override;
    Answer answer (const juce::MidiMessage& message);
    bool canSendAtOnce (const Answer& answer) const;
    void deliver (Answer answer);
    void send (std::vector<juce::MidiMessage> frames);
    void addLog (const juce::MidiMessage& message, bool checksumOk, bool answered);
    bool isHeld (uint8_t function) const;

    VirtualMidiDevices& devices;
    const juce::String portName;

    // What the unit's thread sleeps on: set by frames from the host, by
    // frames queued to send unasked, by a lifted hold, and on destruction.
    WakeSignal wake;

    // Taken by plugIn and unplug; send only reads the flag, because it may
    // run on the host's sending thread while that thread holds the port
    // pair's lock, which unplugging takes with this lock held.
    mutable juce::CriticalSection pluggedLock;
    std::atomic<bool> plugged { false };

    // Held while frames are answered and replies delivered, so that one
    // frame is answered at a time and in the order the frames came.
    std::mutex answering;

    juce::CriticalSection queueLock;
    std::vector<juce::MidiMessage> incoming;       // guarded by queueLock
    std::vector<juce::MidiMessage> outgoingExtras; // guarded by queueLock: unsolicited frames to send
    std::vector<Answer> answered;                  // guarded by queueLock: answers the thread delivers

    mutable juce::CriticalSection stateLock;
    SimUnitState state;     // guarded by stateLock
    SimHandlerTable handlers; // guarded by stateLock

    mutable juce::CriticalSection faultLock;
    std::set<uint8_t> silentFunctions;
    std::set<uint32_t> silentCommands;
    std::set<uint8_t> heldFunctions;
    std::map<uint8_t, int> forcedFunctionStatus;
    std::map<uint32_t, int> forcedCommandStatus;
    struct NthSwitch
    {
        int n = 0;
        int seen = 0;
        int status = -1;
    };
    std::map<uint8_t, NthSwitch> forcedOnNth;
    std::map<uint32_t, NthSwitch> commandFaultOnNth;
    std::map<uint8_t, NthSwitch> unplugOnNth;
    std::atomic<bool> unplugAfterReply { false }; // set by the last respondTo
    std::atomic<int> extraDelayMs { 0 };          // from the last respondTo
    int replyDelayMs = 0;
    bool badReplyChecksum = false;
    bool unsolicited = false;
    SimReplyOrder replyOrder;

    mutable juce::CriticalSection logLock;
    std::deque<LogEntry> log;
    int repliesSent = 0;
};
