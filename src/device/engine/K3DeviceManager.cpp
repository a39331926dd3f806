#include "device/engine/K3DeviceManager.h"
#include "device/engine/PresetCabBundleThread.h"

#include "device/engine/K3DeviceManagerThread.h"

TARQON_IMPLEMENT_SINGLETON (K3DeviceManager)

K3DeviceManager::K3DeviceManager() = default;

K3DeviceManager::~K3DeviceManager()
{
    // A worker may still be asking this layer; it stops before any part of
    // the object goes.
    stopThreads();
}

// The worker this unit's engine runs its polling loop and device jobs on.
std::unique_ptr<DeviceManagerThread> K3DeviceManager::createWorkerThread (const FirmwareVersion& device,
                                                                         const juce::String& threadName)
{
    return std::make_unique<K3DeviceManagerThread> (device, threadName);
}

std::unique_ptr<PresetBundleThread> K3DeviceManager::createBundleThread (const FirmwareVersion& device)
{
    return std::make_unique<PresetCabBundleThread> (device, this);
}
