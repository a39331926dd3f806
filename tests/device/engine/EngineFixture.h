#pragma once

// The device engine against the simulated unit, through the real transport:
// a temporary home, a virtual port pair named after this process (the
// device lock is system-wide), the application's managers and a timer that
// ticks the engine as the main window does.

#include <gtest/gtest.h>
#include "support/PortPassForTests.h"

#include "base/GlobalConfiguration.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceLock.h"
#include "device/link/MidiProcessing.h"
#include "model/EffectIdentifiers.h"
#include "platform/MidiDevices.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "sim/SimulatedUnit.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

#include <optional>
#include <unistd.h>
#include <vector>

namespace enginetest
{
// What the main window does on its timer: one guarded engine tick, then the
// delivery of a pending event (recorded here); at the tests' tick interval
// (support/TestSupport.h).
class EngineTimer : public juce::Timer
{
public:
    explicit EngineTimer (Tier3DeviceManager& m) : manager (m) { startTimer (testsupport::tickIntervalMs); }
    ~EngineTimer() override { stopTimer(); }

    void timerCallback() override
    {
        manager.tickGuarded (! connected);
        if (manager.takePendingEvent())
        {
            uint8_t p1 = 0, p2 = 0;
            const auto code = manager.getEvent (&p1, &p2);
            events.push_back ({ code, p1, p2 });
        }
    }

    struct Event
    {
        int32_t code;
        uint8_t p1, p2;
        bool operator== (const Event& o) const { return code == o.code && p1 == o.p1 && p2 == o.p2; }
    };

    Tier3DeviceManager& manager;
    bool connected = true;
    std::vector<Event> events;
};

class EngineFixture : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The device lock is system-wide: a port name of this process only
        // keeps tests running in parallel from holding each other's lock.
        SimulatedUnit::Options options;
        options.portName = portName;
        unit = std::make_unique<SimulatedUnit> (devices, options);
        app = std::make_unique<testsupport::TestApplication>();
        manager = app->get().getDeviceManager();
        ASSERT_NE (manager, nullptr);
        ASSERT_TRUE (manager->getTransport()->openPortsByName (portName, portName, true, PortPassForTests::pass()));
        manager->addSupportedModel ({ 16, 0, 0, 0 });
    }

    void TearDown() override
    {
        if (auto* lock = app->get().getDeviceLock())
            releaseDeviceLock (*lock);
        app.reset();
        for (auto folder : { "/var/tmp", "/tmp" })
            juce::File (folder).getChildFile (deviceLockName (16, portName, portName)).deleteFile();
        unit.reset();
        // The manual clock stays installed until the transport thread has
        // been stopped with the application: that thread reads it throughout.
        scopedClock.reset();
        TempHomeTest::TearDown();
    }

    bool runUntilIdle (int deadlineMs = 20000)
    {
        return testsupport::pumpUntil ([&] { return manager->getRunQueue().isEmpty(); }, deadlineMs);
    }

    // The block id in a grid cell of the unit's edit buffer.
    int cellBlock (int cell)
    {
        return unit->withState ([cell] (SimUnitState& s) { return (int) s.getEditBuffer().grid[(size_t) cell].blockId; });
    }

    // The free reverb instance the unit offers.
    uint16_t freeReverbInstance()
    {
        return (uint16_t) unit->withState ([] (SimUnitState& s) {
            return s.findFreeInstance (getBlockTypeOfEffect (EffectId::firstReverb));
        });
    }

    const juce::String portName { "Tarqon III " + juce::String ((int) ::getpid()) };
    VirtualMidiDevices devices;
    ScopedMidiDevices scopedDevices { devices };
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    std::unique_ptr<SimulatedUnit> unit;
    std::unique_ptr<testsupport::TestApplication> app;
    K3DeviceManager* manager = nullptr;

    // From here on the program reads the manual clock, for the rest of the test.
    ManualProgramClock& useManualClock()
    {
        scopedClock.emplace (manualClock);
        return manualClock;
    }

    ManualProgramClock manualClock;
    std::optional<ScopedProgramClock> scopedClock;
};
}

