#pragma once

#include "device/link/IdentificationMessages.h"
#include "support/PortPassForTests.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExRequest.h"
#include "platform/MidiDevices.h"
#include "platform/ProgramClock.h"
#include "sim/SimulatedUnit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// The real transport, its thread running, on the ports of a simulated unit
// registered with the virtual MIDI devices. Requests are owned by the test.
class TransportFixture : public ::testing::Test
{
protected:
    static constexpr const char* portName = "Tarqon III";

    void SetUp() override
    {
        unit = std::make_unique<SimulatedUnit> (devices);
        transport = std::make_unique<MidiProcessing>();
        ASSERT_TRUE (transport->openPortsByName (portName, portName, true, PortPassForTests::pass()));
        ASSERT_TRUE (transport->isThreadRunning());
    }

    void TearDown() override
    {
        transport.reset();
        unit.reset();
        scopedClock.reset();
    }

    // A clock the test advances by hand, in use from now until the transport
    // and the unit have ended: the transport's thread reads the clock up to
    // its last pass, so a clock of the test's own scope would end under it.
    ManualProgramClock& useManualClock (uint32_t start)
    {
        manualClock.set (start);
        scopedClock.emplace (manualClock);
        return manualClock;
    }

    static juce::MidiMessage firmwareRequestFrame()
    {
        juce::MidiMessage m;
        buildGetFirmwareVersion (m, 16);
        return m;
    }

    static juce::MidiMessage deviceInfoRequestFrame()
    {
        juce::MidiMessage m;
        buildGetDeviceInfo (m, 16);
        return m;
    }

    static std::unique_ptr<SysExRequest> makeRequest (const juce::MidiMessage& frame, int timeoutMs = SysExRequest::defaultTimeoutMs)
    {
        auto request = std::make_unique<SysExRequest> (frame);
        request->setTimeout (timeoutMs);
        return request;
    }

    // Pumps the message loop until the request has left the transport.
    static bool waitEnded (const SysExRequest& request, int deadlineMs = 5000)
    {
        return testsupport::pumpUntil ([&] { return request.getState() != SysExRequest::pending; }, deadlineMs);
    }

    // Gives the transport the time of many loop passes to do something it
    // must not do; true when the request is still pending afterwards.
    static bool staysPending (const SysExRequest& request, int forMs = 150)
    {
        return ! testsupport::pumpUntil ([&] { return request.getState() != SysExRequest::pending; }, forMs);
    }

    // What the unit answers to a frame, worked out without logging it.
    std::vector<juce::MidiMessage> answerOf (const juce::MidiMessage& frame)
    {
        auto replies = unit->respondTo (frame);
        unit->clearLog();
        return replies;
    }

    // Function bytes of the frames the unit received, in order.
    std::vector<int> receivedFunctions() const
    {
        std::vector<int> functions;
        for (const auto& entry : unit->getLog())
            functions.push_back (entry.frame.getRawDataSize() > 5 ? entry.frame.getRawData()[5] : -1);
        return functions;
    }

    // Declared first: they outlast the unit and the transport.
    ManualProgramClock manualClock;
    std::optional<ScopedProgramClock> scopedClock;
    VirtualMidiDevices devices;
    ScopedMidiDevices scopedDevices { devices };
    std::unique_ptr<SimulatedUnit> unit;
    std::unique_ptr<MidiProcessing> transport;
};
