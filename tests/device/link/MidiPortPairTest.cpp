#include <gtest/gtest.h>

#include "base/WakeSignal.h"
#include "device/link/MidiPortPair.h"
#include "platform/MidiDevices.h"
#include "support/TestSupport.h"

#include <atomic>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace midiportpairtest
{
namespace
{
// The device end of a virtual port pair: keeps what the host sent.
struct RecordingEndpoint : VirtualMidiDevices::Endpoint
{
    void receivedFromHost (const juce::MidiMessage& message) override
    {
        const juce::ScopedLock sl (lock);
        received.add (message);
    }
    int count() const
    {
        const juce::ScopedLock sl (lock);
        return received.size();
    }
    juce::CriticalSection lock;
    juce::Array<juce::MidiMessage> received;
};

// A thread that counts how often it is woken.
struct WakeCounter : juce::Thread
{
    WakeCounter() : juce::Thread ("WakeCounter") { startThread(); }
    ~WakeCounter() override
    {
        signalThreadShouldExit();
        wake.set();
        stopThread (2000);
    }
    void run() override
    {
        while (! threadShouldExit())
            if (wake.wait (-1) && ! threadShouldExit())
                ++wakes;
    }
    WakeSignal wake;
    std::atomic<int> wakes { 0 };
};

class MidiPortPairTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto* name : { "USB Keys", "Tarqon III", "Tarqon III (2)" })
            devices.addPortPair (name, &endpoints[juce::String (name)]);
        refresh();
    }

    void refresh()
    {
        ports.setInputList (listMidiInputEntries());
        ports.setOutputList (listMidiOutputEntries());
    }

    juce::String currentOutputName()
    {
        juce::String name;
        ports.getCurrentOutputName (true, name);
        return name;
    }

    std::map<juce::String, RecordingEndpoint> endpoints;
    VirtualMidiDevices devices;
    ScopedMidiDevices scoped { devices };
    MidiPortPair ports;
};

juce::MidiMessage sysex (uint8_t function)
{
    const uint8_t bytes[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10, function, 0x00, 0xF7 };
    return juce::MidiMessage (bytes, sizeof bytes);
}
}

TEST_F (MidiPortPairTest, DeviceListsHoldTheMidiPortsAsEntries)
{
    juce::Array<MidiPortEntry> inputs, outputs;
    ports.getInputList (inputs);
    ports.getOutputList (outputs);
    ASSERT_EQ (inputs.size(), 3);
    ASSERT_EQ (outputs.size(), 3);
    EXPECT_EQ (inputs[1].name, "Tarqon III");
    EXPECT_EQ (inputs[1].altName, "Tarqon III");
    EXPECT_EQ (inputs[1].identifier, VirtualMidiDevices::inputIdentifier ("Tarqon III"));
    EXPECT_EQ (inputs[1].kind, MidiPortEntry::midiPort);
    EXPECT_EQ (outputs[2].identifier, VirtualMidiDevices::outputIdentifier ("Tarqon III (2)"));
    EXPECT_TRUE (ports.isInputListed ("USB Keys"));
    EXPECT_FALSE (ports.isInputListed ("USB"));
}

TEST_F (MidiPortPairTest, OpensByNameExactlyOrBySubstring)
{
    EXPECT_TRUE (ports.openOutputByName ("Tarqon III", true));
    EXPECT_EQ (currentOutputName(), "Tarqon III");

    EXPECT_TRUE (ports.openOutputByName ("(2)", false));
    EXPECT_EQ (currentOutputName(), "Tarqon III (2)");
    EXPECT_TRUE (devices.isOutputOpen ("Tarqon III (2)"));
    EXPECT_FALSE (devices.isOutputOpen ("Tarqon III")); // the previous output was closed

    EXPECT_FALSE (ports.openOutputByName ("tarqon", false)); // case-sensitive
    EXPECT_FALSE (ports.openOutputByName ("Tarqon", true));

    // An empty text: any name contains it; only an empty name equals it.
    EXPECT_TRUE (ports.openInputByName ("", false));
    juce::String name;
    ports.getCurrentInputName (true, name);
    EXPECT_EQ (name, "USB Keys");
    EXPECT_FALSE (ports.openInputByName ("", true));
}

TEST_F (MidiPortPairTest, OpensByTheAlternativeName)
{
    juce::Array<MidiPortEntry> outputs;
    ports.getOutputList (outputs);
    outputs.getReference (1).name = "Port 2";
    outputs.getReference (1).altName = "Tarqon III";
    ports.setOutputList (outputs);

    EXPECT_TRUE (ports.openOutputByName ("Tarqon III", true));
    EXPECT_EQ (currentOutputName(), "Port 2");
    juce::String alt;
    ports.getCurrentOutputName (false, alt);
    EXPECT_EQ (alt, "Tarqon III");

    // openPortByName compares the name only.
    EXPECT_FALSE (ports.openPortByName (false, "Tarqon"));
    EXPECT_TRUE (ports.openPortByName (false, "Port 2"));
}

TEST_F (MidiPortPairTest, APortThatFailsToOpenIsPassedOver)
{
    devices.setOpenFails ("Tarqon III", false, true);
    EXPECT_TRUE (ports.openOutputByName ("Tarqon", false));
    EXPECT_EQ (currentOutputName(), "Tarqon III (2)");

    devices.setOpenFails ("Tarqon III", true, false);
    EXPECT_FALSE (ports.openInputByIndex (1));
    EXPECT_FALSE (ports.isInputOpen());
    MidiPortEntry entry;
    ports.getCurrentInput (entry);
    EXPECT_TRUE (entry.isEmpty());
    juce::String name;
    EXPECT_FALSE (ports.getCurrentInputName (true, name));

    EXPECT_FALSE (ports.openInputByIndex (3));
    EXPECT_FALSE (ports.openInputByIndex (-1));
}

TEST_F (MidiPortPairTest, ClosingReportsWhetherAPortWasOpen)
{
    EXPECT_FALSE (ports.closeInput());
    EXPECT_FALSE (ports.closeOutput());

    ASSERT_TRUE (ports.openInputByIndex (1));
    ASSERT_TRUE (ports.openOutputByIndex (1));
    juce::String id;
    EXPECT_TRUE (ports.getCurrentIdentifier (true, id));
    EXPECT_EQ (id, VirtualMidiDevices::inputIdentifier ("Tarqon III"));
    int32_t kind = -1;
    EXPECT_TRUE (ports.getCurrentInputKind (kind));
    EXPECT_EQ (kind, MidiPortEntry::midiPort);

    EXPECT_TRUE (ports.closeInput());
    EXPECT_FALSE (devices.isInputOpen ("Tarqon III"));
    EXPECT_FALSE (ports.getCurrentIdentifier (true, id));
    EXPECT_TRUE (ports.getCurrentIdentifier (false, id)); // the output stays
    EXPECT_FALSE (ports.closeInput());
    EXPECT_TRUE (ports.closeOutput());
    MidiPortEntry entry;
    ports.getCurrentOutput (entry);
    EXPECT_TRUE (entry.isEmpty());
}

TEST_F (MidiPortPairTest, SendsAndFlagsActivity)
{
    ports.sendMessage (sysex (0x08)); // no output: nothing goes anywhere, the flag is still set
    EXPECT_TRUE (ports.takeSentFlag());
    EXPECT_FALSE (ports.takeSentFlag());

    ASSERT_TRUE (ports.openOutputByName ("Tarqon III", true));
    ports.sendMessage (sysex (0x08));
    ports.sendMessage (sysex (0x47));
    EXPECT_EQ (endpoints["Tarqon III"].count(), 2);
    EXPECT_EQ (endpoints["Tarqon III"].received[1].getRawData()[5], 0x47);
    EXPECT_TRUE (ports.takeSentFlag());
}

TEST_F (MidiPortPairTest, IncomingMessagesWaitInTheBufferInArrivalOrder)
{
    WakeCounter transport;
    ports.setNotifyTarget (&transport.wake);
    ASSERT_TRUE (ports.openInputByName ("Tarqon III", true));

    EXPECT_FALSE (ports.takeReceivedFlag());
    for (uint8_t f : { 0x01, 0x02, 0x03 })
        ASSERT_TRUE (devices.sendToHost ("Tarqon III", sysex (f)));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return transport.wakes.load() > 0; }));
    EXPECT_TRUE (ports.takeReceivedFlag());
    EXPECT_FALSE (ports.takeReceivedFlag());

    juce::MidiBuffer taken;
    EXPECT_TRUE (ports.takeInput (taken));
    std::vector<int> functions;
    for (const auto metadata : taken)
    {
        functions.push_back (metadata.getMessage().getRawData()[5]);
        EXPECT_EQ (metadata.samplePosition, 0);
    }
    EXPECT_EQ (functions, (std::vector<int> { 1, 2, 3 }));

    juce::MidiBuffer again;
    ports.takeInput (again);
    EXPECT_TRUE (again.isEmpty());
    ports.setNotifyTarget (nullptr);

    // Closed: the device's sends reach nobody.
    ports.closeInput();
    EXPECT_FALSE (devices.sendToHost ("Tarqon III", sysex (4)));
}

TEST_F (MidiPortPairTest, AnOpenPortThatLeftTheListIsNoLongerListed)
{
    ASSERT_TRUE (ports.openInputByName ("Tarqon III", true));
    ASSERT_TRUE (ports.openOutputByName ("Tarqon III", true));
    EXPECT_TRUE (ports.isCurrentInputListed());
    EXPECT_TRUE (ports.isCurrentOutputListed());

    devices.removePortPair ("Tarqon III");
    refresh();
    EXPECT_FALSE (ports.isCurrentInputListed());
    EXPECT_FALSE (ports.isCurrentOutputListed());
    EXPECT_TRUE (ports.isOutputOpen()); // still held open, carrying nothing
    ports.sendMessage (sysex (0x08));
    EXPECT_EQ (endpoints["Tarqon III"].count(), 0);

    ports.closeOutput();
    EXPECT_FALSE (ports.isCurrentOutputListed());
}

TEST_F (MidiPortPairTest, ASerialPortIsBothSidesAndCarriesNothing)
{
    juce::Array<MidiPortEntry> outputs;
    ports.getOutputList (outputs);
    outputs.add ({ "COM3", "COM3", "COM3", MidiPortEntry::serialPort });
    ports.setOutputList (outputs);

    ASSERT_TRUE (ports.openOutputByIndex (3));
    EXPECT_TRUE (ports.isInputOpen());
    EXPECT_TRUE (ports.isOutputOpen());
    int32_t kind = 0;
    ASSERT_TRUE (ports.getCurrentInputKind (kind));
    EXPECT_EQ (kind, MidiPortEntry::serialPort);
    juce::String in, out;
    ports.getCurrentInputName (true, in);
    ports.getCurrentOutputName (true, out);
    EXPECT_EQ (in, "COM3");
    EXPECT_EQ (out, "COM3");

    // Opening it again keeps the same thread.
    EXPECT_TRUE (ports.openOutputByIndex (3));
    ports.sendMessage (sysex (0x08));
    EXPECT_TRUE (ports.takeSentFlag());

    EXPECT_TRUE (ports.closeOutput());
    MidiPortEntry entry;
    ports.getCurrentInput (entry);
    EXPECT_TRUE (entry.isEmpty());
    EXPECT_FALSE (ports.isInputOpen());
}
} // namespace midiportpairtest
