#include "device/engine/EngineFixture.h"
#include "support/PortPassForTests.h"

#include "device/engine/DeviceEnumeratorThread.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace deviceenumeratorthreadtest
{
// The port scan over virtual port pairs: two simulated units and one pair
// where nothing answers.
namespace
{
// A port pair whose far end never answers.
struct SilentEndpoint : VirtualMidiDevices::Endpoint
{
    void receivedFromHost (const juce::MidiMessage&) override { ++received; }
    std::atomic<int> received { 0 };
};

class DeviceEnumeratorThreadTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The scan owns the ports while it runs.
        transport().closePorts (PortPassForTests::pass());

        SimulatedUnit::Options second;
        second.portName = portName + " B";
        secondUnit = std::make_unique<SimulatedUnit> (devices, second);
        unit->setDeviceName ("Front Stage");
        secondUnit->setDeviceName ("Back Line");
        ASSERT_TRUE (devices.addPortPair ("Silent " + portName, &silent));
        transport().refreshDeviceListsNow();
    }

    void TearDown() override
    {
        devices.removePortPair ("Silent " + portName);
        secondUnit.reset();
        EngineFixture::TearDown();
    }

    MidiProcessing& transport() { return *manager->getTransport(); }

    static bool waitForEnd (juce::Thread& thread, int ms = 60000)
    {
        return testsupport::pumpUntil ([&] { return ! thread.isThreadRunning(); }, ms);
    }

    SilentEndpoint silent;
    std::unique_ptr<SimulatedUnit> secondUnit;
};

TEST_F (DeviceEnumeratorThreadTest, ScanFindsBothUnitsWithTheirNamesAndSkipsTheSilentPair)
{
    Tier3DeviceEnumeratorThread scan;
    ASSERT_TRUE (scan.startScan (DeviceEnumeratorThread::scanPairs, {}, {}, PortPassForTests::pass()));
    EXPECT_FALSE (scan.startScan (DeviceEnumeratorThread::scanPairs, {}, {}, PortPassForTests::pass()));
    juce::Array<FoundDevice> busy;
    EXPECT_FALSE (scan.copyResults (busy));

    ASSERT_TRUE (waitForEnd (scan));
    EXPECT_EQ (scan.getProgress(), 0.0);

    juce::Array<FoundDevice> found;
    ASSERT_TRUE (scan.copyResults (found));
    ASSERT_EQ (found.size(), 2);

    std::map<juce::String, FoundDevice> byPort;
    for (const auto& f : found)
        byPort[f.inputName] = f;
    ASSERT_EQ (byPort.count (portName), 1u);
    ASSERT_EQ (byPort.count (portName + " B"), 1u);

    const auto& first = byPort[portName];
    EXPECT_EQ (first.name, "Front Stage");
    EXPECT_EQ (first.outputName, portName);
    EXPECT_EQ (first.version.model, 16);
    EXPECT_EQ (first.version.major, 33u);
    EXPECT_GE (first.inputIndex, 0);
    EXPECT_GE (first.outputIndex, 0);
    EXPECT_EQ (byPort[portName + " B"].name, "Back Line");
    EXPECT_EQ (byPort[portName + " B"].outputName, portName + " B");

    // The silent pair was asked and is not listed; the ports end closed.
    EXPECT_GT (silent.received.load(), 0);
    EXPECT_FALSE (transport().isInputOpen());
    EXPECT_FALSE (transport().isOutputOpen());
}

TEST_F (DeviceEnumeratorThreadTest, UnitThatDoesNotTellItsNameIsListedWithoutOne)
{
    secondUnit->setSilentCommand (26, true);
    Tier3DeviceEnumeratorThread scan;
    // Only the second unit's pair passes the filters.
    ASSERT_TRUE (scan.startScan (DeviceEnumeratorThread::scanPairs, portName + " B", portName + " B", PortPassForTests::pass()));
    ASSERT_TRUE (waitForEnd (scan));

    juce::Array<FoundDevice> found;
    ASSERT_TRUE (scan.copyResults (found));
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0].name, "");
    EXPECT_EQ (found[0].version.model, 16);
}

TEST_F (DeviceEnumeratorThreadTest, FilterThatMatchesNothingTriesNoPair)
{
    DeviceEnumeratorThread scan;
    ASSERT_TRUE (scan.startScan (DeviceEnumeratorThread::scanPairs, "No Such Port", {}, PortPassForTests::pass()));
    ASSERT_TRUE (waitForEnd (scan));
    juce::Array<FoundDevice> found;
    ASSERT_TRUE (scan.copyResults (found));
    EXPECT_TRUE (found.isEmpty());
    EXPECT_EQ (unit->countReceived (0x00), 0);
    EXPECT_FALSE (transport().isInputOpen());
}

TEST_F (DeviceEnumeratorThreadTest, IdentifyingOnePairSendsTheQueryThreeTimes)
{
    DeviceEnumeratorThread scan;
    ASSERT_TRUE (scan.startScan (DeviceEnumeratorThread::identifyPair, portName, portName, PortPassForTests::pass()));
    ASSERT_TRUE (waitForEnd (scan));
    EXPECT_EQ (unit->countReceived (0x00), 3);
    EXPECT_EQ (secondUnit->countReceived (0x00), 0);
    EXPECT_FALSE (transport().isInputOpen());

    // Names no port has: nothing is sent.
    unit->clearLog();
    ASSERT_TRUE (scan.startScan (DeviceEnumeratorThread::identifyPair, "Nowhere", "Nowhere", PortPassForTests::pass()));
    ASSERT_TRUE (waitForEnd (scan));
    EXPECT_EQ (unit->countReceived (0x00), 0);
}
}
} // namespace deviceenumeratorthreadtest
