#pragma once

#include "platform/MidiDevices.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>
#include <cstdint>
#include <atomic>
#include <memory>

class WakeSignal;

class MidiPortPair;

// One row of a device list, and the record of an open port. Entries are
// values: copied, never shared.
struct MidiPortEntry
{
    enum Kind : int32_t
    {
        midiPort = 0,
        serialPort = 1
    };

    juce::String name;       // shown to the user, used to find the port again
    juce::String altName;    // compared too when opening by name; the device name again for MIDI ports
    juce::String identifier; // the identifier the platform opens the port by
    int32_t kind = midiPort;

    bool isEmpty() const noexcept { return name.isEmpty() && altName.isEmpty() && identifier.isEmpty() && kind == midiPort; }
    bool operator== (const MidiPortEntry& other) const noexcept
    {
        return name == other.name && altName == other.altName && identifier == other.identifier && kind == other.kind;
    }
};

// The entries of the platform's MIDI ports in the order the platform lists
// them: name and alternative name the device name, kind MIDI.
juce::Array<MidiPortEntry> listMidiInputEntries();
juce::Array<MidiPortEntry> listMidiOutputEntries();

// The callback through which the platform hands incoming messages to the
// pair (complete SysEx messages included).
class QVLMidiInputCallback : public juce::MidiInputCallback
{
public:
    explicit QVLMidiInputCallback (MidiPortPair* pairOwner = nullptr) noexcept : owner (pairOwner) {}
    ~QVLMidiInputCallback() override = default;

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

    MidiPortPair* owner;
};

// The thread of a serial port. The serial transport has no working
// implementation: the thread does no input or output, and what is queued
// on it is kept but never read.
class CommPortThread : public juce::Thread
{
public:
    // Its run() returns at once: the stop wait is a formality.
    static constexpr int stopWaitMs = 1000;

    CommPortThread (MidiPortPair* pairOwner, const juce::String& port, int32_t baud);
    ~CommPortThread() override;

    void run() override {}

    void queueMessage (const juce::MidiMessage& message);

    const juce::String& getPortName() const noexcept { return portName; }
    int32_t getBaudRate() const noexcept { return baudRate; }
    int getNumQueuedEvents() const;

private:
    QVLMidiInputCallback callback;
    juce::String portName;
    int32_t baudRate;
    int32_t pollIntervalMs = 100;
    mutable juce::CriticalSection outLock;
    juce::MidiBuffer outBuffer;
};

// The transport's hold on the MIDI ports: one input and one output open at a
// time, the lists of the inputs and outputs present, the entries of the open
// ports, the buffer into which the MIDI input thread drops incoming messages,
// and the sent and received activity flags.
//
// Every operation may be called from any thread. Lock order: a list lock
// before pairLock; pairLock before the entry locks; inBufferLock before the
// received flag's lock. The MIDI input thread takes only inBufferLock and the
// received lock, and wakes the notify target after releasing them.
class MidiPortPair
{
public:
    MidiPortPair();
    ~MidiPortPair();

    MidiPortPair (const MidiPortPair&) = delete;
    MidiPortPair& operator= (const MidiPortPair&) = delete;

    //==========================================================================
    // Sending and receiving.

    // Sends at once through the open output; without one but with a serial
    // port, queues it on the serial thread. Sets the sent flag either way.
    void sendMessage (const juce::MidiMessage& message);

    // Called on the platform's MIDI input thread: adds the message to the
    // input buffer at position 0, sets the received flag, then wakes the
    // notify target. Always true.
    bool handleIncoming (const juce::MidiMessage& message);

    // Moves every buffered message, in arrival order, to the end of out.
    // Always true.
    bool takeInput (juce::MidiBuffer& out);

    void markSent();
    void markReceived();
    // Read the flag and clear it.
    bool takeSentFlag();
    bool takeReceivedFlag();

    // What incoming messages wake (the transport's thread); not owned.
    void setNotifyTarget (WakeSignal* target) noexcept { notifyTarget.store (target); }
    WakeSignal* getNotifyTarget() const noexcept { return notifyTarget.load(); }

    void setBaudRate (int32_t rate) noexcept { baudRate = rate; }
    int32_t getBaudRate() const noexcept { return baudRate; }

    //==========================================================================
    // Opening and closing.

    bool openInputByIndex (int index);
    bool openOutputByIndex (int index);

    // Opens the first listed port whose name (or, when that does not match,
    // alternative name) equals the text (exact) or contains it (case-
    // sensitive; the empty text is contained in every name). A port that
    // fails to open is passed over for the next match.
    bool openInputByName (const juce::String& text, bool exact);
    bool openOutputByName (const juce::String& text, bool exact);

    // Opens the first listed port of that direction whose name equals the
    // name exactly.
    bool openPortByName (bool input, const juce::String& name);

    // True when something was open.
    bool closeInput();
    bool closeOutput();

    //==========================================================================
    // State of the open ports.

    bool isInputListed (const juce::String& name) const;
    bool isOutputListed (const juce::String& name) const;
    bool isCurrentInputListed() const;
    bool isCurrentOutputListed() const;

    bool getCurrentInputName (bool primary, juce::String& out) const;
    bool getCurrentOutputName (bool primary, juce::String& out) const;
    bool getCurrentIdentifier (bool input, juce::String& out) const;
    bool getCurrentInputKind (int32_t& out) const;
    void getCurrentInput (MidiPortEntry& out) const;
    void getCurrentOutput (MidiPortEntry& out) const;

    bool isInputOpen() const;
    bool isOutputOpen() const;

    //==========================================================================
    // Device lists (filled by the transport).

    void getInputList (juce::Array<MidiPortEntry>& out) const;
    void getOutputList (juce::Array<MidiPortEntry>& out) const;
    void setInputList (const juce::Array<MidiPortEntry>& list);
    void setOutputList (const juce::Array<MidiPortEntry>& list);

private:
    bool openByName (bool input, const juce::String& text, bool exact);
    bool openSerialPort (const MidiPortEntry& entry);
    void setCurrentInput (const MidiPortEntry& entry);
    void setCurrentOutput (const MidiPortEntry& entry);

    mutable juce::CriticalSection pairLock;
    std::unique_ptr<MidiInputPort> input;   // guarded by pairLock
    std::unique_ptr<MidiOutputPort> output; // guarded by pairLock
    std::unique_ptr<CommPortThread> commThread; // guarded by pairLock

    std::atomic<int32_t> baudRate { 9600 };
    QVLMidiInputCallback inputCallback;

    mutable juce::CriticalSection inBufferLock;
    juce::MidiBuffer inBuffer;

    std::atomic<WakeSignal*> notifyTarget { nullptr };

    mutable juce::CriticalSection receivedLock;
    bool received = false;
    mutable juce::CriticalSection sentLock;
    bool sent = false;

    mutable juce::CriticalSection currentInputLock;
    MidiPortEntry currentInput;
    mutable juce::CriticalSection currentOutputLock;
    MidiPortEntry currentOutput;

    mutable juce::CriticalSection inputListLock;
    juce::Array<MidiPortEntry> inputs;
    mutable juce::CriticalSection outputListLock;
    juce::Array<MidiPortEntry> outputs;
};
