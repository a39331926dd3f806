#include "device/engine/K3DeviceManager.h"

#include "device/engine/K3DeviceManagerThread.h"

TARQON_IMPLEMENT_SINGLETON (K3DeviceManager)

K3DeviceManager::K3DeviceManager() = default;

K3DeviceManager::~K3DeviceManager()
{
    // A worker may still be asking this layer; it stops before any part of
    // the object goes.
    stopThreads();
}

// The cabinet writer and the worker thread of this unit come with their
// classes; until then no cab write is built and no worker is made (the
// engine then polls nothing).
bool K3DeviceManager::buildCabWrite (int, int, const juce::MemoryBlock&, bool, juce::MemoryBlock&)
{
    jassertfalse;
    return false;
}

std::unique_ptr<DeviceManagerThread> K3DeviceManager::createWorkerThread (const FirmwareVersion& device,
                                                                         const juce::String& threadName)
{
    return std::make_unique<K3DeviceManagerThread> (device, threadName);
}
