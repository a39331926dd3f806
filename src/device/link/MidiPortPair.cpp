#include "device/link/MidiPortPair.h"

#include "base/WakeSignal.h"
#include "platform/WorkerStop.h"

namespace
{
juce::Array<MidiPortEntry> toEntries (const juce::Array<MidiPortInfo>& ports)
{
    juce::Array<MidiPortEntry> entries;
    for (const auto& port : ports)
        entries.add ({ port.name, port.name, port.identifier, MidiPortEntry::midiPort });
    return entries;
}

bool entryMatches (const MidiPortEntry& entry, const juce::String& text, bool exact)
{
    auto test = [&] (const juce::String& name) { return exact ? name == text : name.contains (text); };
    return test (entry.name) || test (entry.altName);
}
}

juce::Array<MidiPortEntry> listMidiInputEntries()  { return toEntries (MidiDevices::get().getInputs()); }
juce::Array<MidiPortEntry> listMidiOutputEntries() { return toEntries (MidiDevices::get().getOutputs()); }

//==============================================================================
void QVLMidiInputCallback::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (owner != nullptr)
        owner->handleIncoming (message);
}

//==============================================================================
CommPortThread::CommPortThread (MidiPortPair* pairOwner, const juce::String& port, int32_t baud)
    : juce::Thread ("CommPortThread"), callback (pairOwner), portName (port), baudRate (baud)
{
    juce::ignoreUnused (pollIntervalMs);
}

CommPortThread::~CommPortThread()
{
    workerstop::stop (*this, stopWaitMs);
}

void CommPortThread::queueMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (outLock);
    outBuffer.addEvent (message, 0);
}

int CommPortThread::getNumQueuedEvents() const
{
    const juce::ScopedLock sl (outLock);
    return outBuffer.getNumEvents();
}

//==============================================================================
MidiPortPair::MidiPortPair() : inputCallback (this)
{
}

MidiPortPair::~MidiPortPair()
{
    closeInput();
    closeOutput();
}

void MidiPortPair::sendMessage (const juce::MidiMessage& message)
{
    {
        const juce::ScopedLock sl (pairLock);
        if (output != nullptr)
            output->sendMessageNow (message);
        else if (commThread != nullptr)
            commThread->queueMessage (message);
    }
    markSent();
}

bool MidiPortPair::handleIncoming (const juce::MidiMessage& message)
{
    {
        const juce::ScopedLock sl (inBufferLock);
        inBuffer.addEvent (message, 0);
        markReceived();
    }
    if (auto* target = notifyTarget.load())
        target->set();
    return true;
}

bool MidiPortPair::takeInput (juce::MidiBuffer& out)
{
    const juce::ScopedLock sl (inBufferLock);
    if (! inBuffer.isEmpty())
    {
        for (const auto metadata : inBuffer)
            out.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        inBuffer.clear();
    }
    return true;
}

void MidiPortPair::markSent()
{
    const juce::ScopedLock sl (sentLock);
    sent = true;
}

void MidiPortPair::markReceived()
{
    const juce::ScopedLock sl (receivedLock);
    received = true;
}

bool MidiPortPair::takeSentFlag()
{
    const juce::ScopedLock sl (sentLock);
    const bool was = sent;
    sent = false;
    return was;
}

bool MidiPortPair::takeReceivedFlag()
{
    const juce::ScopedLock sl (receivedLock);
    const bool was = received;
    received = false;
    return was;
}

//==============================================================================
void MidiPortPair::setCurrentInput (const MidiPortEntry& entry)
{
    const juce::ScopedLock sl (currentInputLock);
    currentInput = entry;
}

void MidiPortPair::setCurrentOutput (const MidiPortEntry& entry)
{
    const juce::ScopedLock sl (currentOutputLock);
    currentOutput = entry;
}

// A serial port is both the input and the output. Called with the list lock
// and pairLock held.
bool MidiPortPair::openSerialPort (const MidiPortEntry& entry)
{
    if (commThread != nullptr)
    {
        MidiPortEntry in;
        getCurrentInput (in);
        if (commThread->getPortName() == entry.name && in.name == entry.name)
            return true;
        closeOutput(); // ends the thread of the other port
    }

    commThread = std::make_unique<CommPortThread> (this, entry.name, baudRate);
    commThread->startThread();
    setCurrentInput (entry);
    setCurrentOutput (entry);
    return true;
}

bool MidiPortPair::openOutputByIndex (int index)
{
    const juce::ScopedLock ll (outputListLock);
    const juce::ScopedLock pl (pairLock);

    if (! juce::isPositiveAndBelow (index, outputs.size()))
        return false;
    const auto entry = outputs.getReference (index);

    if (entry.kind == MidiPortEntry::midiPort)
    {
        closeOutput();
        output = MidiDevices::get().openOutput (entry.identifier);
        if (output == nullptr)
            return false;
        setCurrentOutput (entry);
        return true;
    }
    if (entry.kind == MidiPortEntry::serialPort)
        return openSerialPort (entry);
    return false;
}

bool MidiPortPair::openInputByIndex (int index)
{
    const juce::ScopedLock ll (inputListLock);
    const juce::ScopedLock pl (pairLock);

    if (! juce::isPositiveAndBelow (index, inputs.size()))
        return false;
    const auto entry = inputs.getReference (index);

    if (entry.kind == MidiPortEntry::midiPort)
    {
        closeInput();
        input = MidiDevices::get().openInput (entry.identifier, &inputCallback);
        if (input == nullptr)
            return false;
        input->start();
        setCurrentInput (entry);
        return true;
    }
    if (entry.kind == MidiPortEntry::serialPort)
        return openSerialPort (entry);
    return false;
}

bool MidiPortPair::openByName (bool isInput, const juce::String& text, bool exact)
{
    const juce::ScopedLock ll (isInput ? inputListLock : outputListLock);
    const auto& list = isInput ? inputs : outputs;

    for (int i = 0; i < list.size(); ++i)
    {
        if (! entryMatches (list.getReference (i), text, exact))
            continue;
        if (isInput ? openInputByIndex (i) : openOutputByIndex (i))
            return true;
    }
    return false;
}

bool MidiPortPair::openInputByName (const juce::String& text, bool exact)  { return openByName (true, text, exact); }
bool MidiPortPair::openOutputByName (const juce::String& text, bool exact) { return openByName (false, text, exact); }

bool MidiPortPair::openPortByName (bool isInput, const juce::String& name)
{
    const juce::ScopedLock ll (isInput ? inputListLock : outputListLock);
    const auto& list = isInput ? inputs : outputs;

    for (int i = 0; i < list.size(); ++i)
        if (list.getReference (i).name == name)
            return isInput ? openInputByIndex (i) : openOutputByIndex (i);
    return false;
}

bool MidiPortPair::closeOutput()
{
    const juce::ScopedLock pl (pairLock);
    bool closed = false;

    if (output != nullptr)
    {
        output.reset();
        setCurrentOutput ({});
        closed = true;
    }
    if (commThread != nullptr)
    {
        workerstop::stop (*commThread, CommPortThread::stopWaitMs);
        commThread.reset();
        setCurrentInput ({});
        setCurrentOutput ({});
        closed = true;
    }
    return closed;
}

bool MidiPortPair::closeInput()
{
    const juce::ScopedLock pl (pairLock);
    bool closed = false, serial = false;

    if (input != nullptr)
    {
        input->stop();
        input.reset();
        closed = true;
    }
    if (commThread != nullptr)
    {
        workerstop::stop (*commThread, CommPortThread::stopWaitMs);
        commThread.reset();
        closed = serial = true;
    }
    if (closed)
        setCurrentInput ({});
    if (serial)
        setCurrentOutput ({});
    return closed;
}

//==============================================================================
bool MidiPortPair::isInputListed (const juce::String& name) const
{
    const juce::ScopedLock ll (inputListLock);
    for (const auto& entry : inputs)
        if (entry.name == name)
            return true;
    return false;
}

bool MidiPortPair::isOutputListed (const juce::String& name) const
{
    const juce::ScopedLock ll (outputListLock);
    for (const auto& entry : outputs)
        if (entry.name == name)
            return true;
    return false;
}

bool MidiPortPair::isInputOpen() const
{
    const juce::ScopedLock pl (pairLock);
    return input != nullptr || commThread != nullptr;
}

bool MidiPortPair::isOutputOpen() const
{
    const juce::ScopedLock pl (pairLock);
    return output != nullptr || commThread != nullptr;
}

bool MidiPortPair::isCurrentInputListed() const
{
    if (! isInputOpen())
        return false;
    MidiPortEntry entry;
    getCurrentInput (entry);
    return isInputListed (entry.name);
}

bool MidiPortPair::isCurrentOutputListed() const
{
    if (! isOutputOpen())
        return false;
    MidiPortEntry entry;
    getCurrentOutput (entry);
    return isOutputListed (entry.name);
}

bool MidiPortPair::getCurrentInputName (bool primary, juce::String& out) const
{
    if (! isInputOpen())
        return false;
    MidiPortEntry entry;
    getCurrentInput (entry);
    out = primary ? entry.name : entry.altName;
    return true;
}

bool MidiPortPair::getCurrentOutputName (bool primary, juce::String& out) const
{
    if (! isOutputOpen())
        return false;
    MidiPortEntry entry;
    getCurrentOutput (entry);
    out = primary ? entry.name : entry.altName;
    return true;
}

bool MidiPortPair::getCurrentIdentifier (bool isInput, juce::String& out) const
{
    if (isInput ? ! isInputOpen() : ! isOutputOpen())
        return false;
    MidiPortEntry entry;
    if (isInput)
        getCurrentInput (entry);
    else
        getCurrentOutput (entry);
    out = entry.identifier;
    return true;
}

bool MidiPortPair::getCurrentInputKind (int32_t& out) const
{
    if (! isInputOpen())
        return false;
    MidiPortEntry entry;
    getCurrentInput (entry);
    out = entry.kind;
    return true;
}

void MidiPortPair::getCurrentInput (MidiPortEntry& out) const
{
    const juce::ScopedLock sl (currentInputLock);
    out = currentInput;
}

void MidiPortPair::getCurrentOutput (MidiPortEntry& out) const
{
    const juce::ScopedLock sl (currentOutputLock);
    out = currentOutput;
}

//==============================================================================
void MidiPortPair::getInputList (juce::Array<MidiPortEntry>& out) const
{
    const juce::ScopedLock ll (inputListLock);
    out = inputs;
}

void MidiPortPair::getOutputList (juce::Array<MidiPortEntry>& out) const
{
    const juce::ScopedLock ll (outputListLock);
    out = outputs;
}

void MidiPortPair::setInputList (const juce::Array<MidiPortEntry>& list)
{
    const juce::ScopedLock ll (inputListLock);
    inputs = list;
}

void MidiPortPair::setOutputList (const juce::Array<MidiPortEntry>& list)
{
    const juce::ScopedLock ll (outputListLock);
    outputs = list;
}
