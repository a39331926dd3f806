#include "device/engine/K3DeviceManager.h"

#include "device/engine/DeviceManagerThread.h"

TARQON_IMPLEMENT_SINGLETON (K3DeviceManager)

K3DeviceManager::K3DeviceManager() = default;

K3DeviceManager::~K3DeviceManager()
{
    // A worker may still be asking this layer; it stops before any part of
    // the object goes.
    stopThreads();
}

// The worker thread of this unit comes with its class; until then no worker
// is made (the engine then polls nothing).
std::unique_ptr<DeviceManagerThread> K3DeviceManager::createWorkerThread (const FirmwareVersion&, const juce::String&)
{
    return nullptr;
}
