#include "device/engine/DeviceManagerThread.h"

#include "device/engine/UnitJobs.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"

namespace
{
juce::String nameOrDefault (const juce::String& threadName)
{
    return threadName.isEmpty() ? juce::String ("DeviceManagerThread") : threadName;
}
}

DeviceManagerThread::DeviceManagerThread (const FirmwareVersion& unit, const juce::String& threadName)
    : juce::Thread (nameOrDefault (threadName)),
      device (unit)
{
    if (auto* services = ServiceRegistry::getInstance())
    {
        transport = services->getMidiProcessing();
        effectManager = services->getEffectManager();
        blockLibrary = services->getBlockLibrary();
        deviceManager = services->getDeviceManager();
        settings = services->getConfiguration();
        layoutModel = services->getLayoutManager();
    }

    // The settings are written on the message thread; the polling loop
    // works with the intervals as they are when its worker is made.
    if (auto* generation = dynamic_cast<Tier3GlobalConfiguration*> (settings))
    {
        statePollInterval = static_cast<uint32_t> (juce::jmax (0, generation->refreshIntervals[0]));
        recordPollInterval = static_cast<uint32_t> (juce::jmax (0, generation->refreshIntervals[1]));
    }

    if (settings != nullptr)
        presetNumberOffset = settings->presetNumberOffset;

    roundTrips.setTransport (transport);
    // The engine's operations have their rows in the engine's own table.
    roundTrips.beginJob (&getUnitJob (UnitJobId::engineOperation));

    codec.setModel (device.model);
}

DeviceManagerThread::~DeviceManagerThread() = default;

bool DeviceManagerThread::startOperation (int32_t operationCode, int32_t operationArgument)
{
    if (isThreadRunning())
        return false;

    operation = operationCode;
    argument = operationArgument;
    failed = false;
    roundTrips.resetCounts();
    {
        const juce::ScopedLock sl (statusLock);
        failureText.clear();
    }
    startThread();
    return true;
}

void DeviceManagerThread::getStatusText (juce::String& out) const
{
    out.clear();
    if (isThreadRunning())
    {
        const juce::ScopedLock sl (statusLock);
        out = statusText;
    }
}

juce::String DeviceManagerThread::getFailureText() const
{
    const juce::ScopedLock sl (statusLock);
    return failureText;
}

void DeviceManagerThread::markFailed (const juce::String& reason)
{
    {
        const juce::ScopedLock sl (statusLock);
        failureText = reason;
    }
    failed = true;
}

void DeviceManagerThread::setStatusText (const juce::String& text)
{
    const juce::ScopedLock sl (statusLock);
    statusText = text;
}

void DeviceManagerThread::setPollPaused (bool paused)
{
    const juce::ScopedLock sl (publishLock);
    statePollPaused = paused;
}

void DeviceManagerThread::setSecondaryPollPaused (bool paused)
{
    const juce::ScopedLock sl (publishLock);
    recordPollPaused = paused;
}

bool DeviceManagerThread::isPollPaused() const
{
    const juce::ScopedLock sl (publishLock);
    return statePollPaused;
}

bool DeviceManagerThread::isSecondaryPollPaused() const
{
    const juce::ScopedLock sl (publishLock);
    return recordPollPaused;
}

bool DeviceManagerThread::tryGetPolledState (PresetState& out) const
{
    const juce::ScopedTryLock sl (publishLock);
    if (! sl.isLocked())
        return false;

    out = publishedState;
    return publishedValid;
}

bool DeviceManagerThread::tryGetPolledRecords (juce::Array<BlockStatus>& out, uint32_t* round) const
{
    const juce::ScopedTryLock sl (publishLock);
    if (! sl.isLocked())
        return false;

    out.addArray (publishedRecords);
    if (round != nullptr)
        *round = publishedRecordRound;
    return true;
}

void DeviceManagerThread::getCabNames (juce::Array<CabNameEntry>& out) const
{
    // The engine takes the Scratchpad's 16 names; a shorter list is no
    // complete reading and gives nothing.
    constexpr int scratchpadSlots = 16;
    if (isThreadRunning() || cabNames.size() < scratchpadSlots)
        return;

    for (int i = 0; i < scratchpadSlots; ++i)
        out.add (cabNames.getReference (i));
}
