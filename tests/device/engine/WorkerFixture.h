#pragma once

// Worker threads against the simulated unit, with the program's clock in the
// test's hand: polls fall due and requests time out only when the test
// advances it.

#include "device/engine/EngineFixture.h"
#include "device/engine/K3DeviceManagerThread.h"
#include "device/link/SysExRequest.h"
#include "platform/ProgramClock.h"
#include "sim/SimFrame.h"
#include "support/UnitEnvelopes.h"

#include <functional>

namespace enginetest
{
// The firmware record of the simulated unit as identification reads it.
inline FirmwareVersion simulatedFirmware (uint8_t model = 16)
{
    FirmwareVersion fw;
    fw.model = model;
    fw.major = 33;
    fw.minor = 0;
    return fw;
}

// A worker of this unit whose job is the test's own function, so that the
// test can drive the request helpers on a worker thread.
class ProbeWorker : public K3DeviceManagerThread
{
public:
    using Job = std::function<void (ProbeWorker&)>;

    explicit ProbeWorker (Job jobToRun, const FirmwareVersion& fw = simulatedFirmware())
        : K3DeviceManagerThread (fw, "ProbeWorker"), job (std::move (jobToRun))
    {
    }

    ~ProbeWorker() override { stopThread (4000); }

    void run() override { job (*this); }

    using DeviceManagerThread::cabNames;
    using DeviceManagerThread::getParameter;
    using DeviceManagerThread::getParameterValue;
    using DeviceManagerThread::readBlockData;
    using DeviceManagerThread::readBlockRecord;
    using DeviceManagerThread::readPresetState;
    using DeviceManagerThread::sendAndWait;
    using DeviceManagerThread::setStatusText;
    using DeviceManagerThread::waitForReply;
    using DeviceManagerThread::waitForTransfer;
    using DeviceManagerThread::transport;

    // The worker thread's own view of its exit request.
    bool exitRequested() const { return threadShouldExit(); }

private:
    Job job;
};

class WorkerFixture : public EngineFixture
{
protected:
    // Starts the thread and waits (pumping messages) until it has ended.
    static bool runToEnd (juce::Thread& thread, int deadlineMs = 20000)
    {
        thread.startThread();
        return testsupport::pumpUntil ([&] { return ! thread.isThreadRunning(); }, deadlineMs);
    }

    static bool waitForEnd (juce::Thread& thread, int deadlineMs = 20000)
    {
        return testsupport::pumpUntil ([&] { return ! thread.isThreadRunning(); }, deadlineMs);
    }

    // A request frame of an envelope command as the unit reads it.
    static juce::MidiMessage envelopeRequest (uint32_t command, uint32_t firstArg = 0, uint32_t value = 0)
    {
        return makeSimEnvelope (16, command, firstArg, 0, value, 0);
    }

    // The values of the envelope requests of a command the unit received,
    // in order.
    std::vector<uint32_t> requestedValues (uint32_t command) const
    {
        std::vector<uint32_t> values;
        for (const auto& e : testsupport::envelopesReceived (*unit, [command] (const SimEnvelope& e) { return e.command == command; }))
            values.push_back (e.value);
        return values;
    }

    Tier3GlobalConfiguration& settings() { return *app->get().getConfiguration(); }

    // Declared before the engine's objects exist (the fixture's SetUp makes
    // them), so it stays installed for the transport's whole life.
    ManualProgramClock clock { 100000 };
    ScopedProgramClock scopedClock { clock };
};
}
