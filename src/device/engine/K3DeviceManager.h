#pragma once

#include "app/SingletonHolder.h"
#include "device/engine/Tier3DeviceManager.h"

// The device manager of the Tarqon III: the generation layer with this
// unit's answers (firmware gates, cabinet banks, NAM capacities, the
// unit's own commands) and its worker thread. The singleton container makes
// it as the application's device manager.
class K3DeviceManager : public Tier3DeviceManager
{
public:
    K3DeviceManager();
    ~K3DeviceManager() override;

    // Whether the "User 2" cabinet bank exists on the connected unit.
    bool hasExtendedCabBank();

    bool buildCabWrite (int bank, int slot, const juce::MemoryBlock& ir, bool updateCachedSlot,
                        juce::MemoryBlock& out) override;
    std::unique_ptr<DeviceManagerThread> createWorkerThread (const FirmwareVersion& device,
                                                             const juce::String& threadName) override;

protected:
    // Held by setCabSlot while it writes a cached cab slot.
    juce::CriticalSection scratchpadLock;
    // The larger unit (model 16 reporting 1024 presets); set on a device
    // information reply of an identified unit.
    bool largeMemoryUnit = false;

    TARQON_DECLARE_SINGLETON (K3DeviceManager)
};
