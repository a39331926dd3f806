#include "base/ServiceRegistry.h"

#include <atomic>

namespace
{
std::atomic<ServiceRegistry*> registered { nullptr };
}

ServiceRegistry::ServiceRegistry (SingletonContainer* containerToServe) noexcept
    : container (containerToServe)
{
    registered.store (this);
}

ServiceRegistry::~ServiceRegistry()
{
    auto* self = this;
    registered.compare_exchange_strong (self, nullptr);
}

ServiceRegistry* ServiceRegistry::getInstance() noexcept
{
    return registered.load();
}

MidiProcessing* ServiceRegistry::getMidiProcessing() const noexcept             { return container != nullptr ? container->midiProcessing : nullptr; }
K3SkinManager* ServiceRegistry::getSkinManager() const noexcept                 { return container != nullptr ? container->skinManager : nullptr; }
K3ImageDepot* ServiceRegistry::getImageDepot() const noexcept                   { return container != nullptr ? container->imageDepot : nullptr; }
K3EffectManager* ServiceRegistry::getEffectManager() const noexcept             { return container != nullptr ? container->effectManager : nullptr; }
K3EffectLayoutManager* ServiceRegistry::getLayoutManager() const noexcept       { return container != nullptr ? container->layoutManager : nullptr; }
K3BlockLibraryManager* ServiceRegistry::getBlockLibrary() const noexcept        { return container != nullptr ? container->blockLibrary : nullptr; }
BlockLibraryAccess* ServiceRegistry::getBlockLibraryAccess() const noexcept     { return container != nullptr ? container->blockLibraryAccess : nullptr; }
SnapshotList* ServiceRegistry::getSnapshotList() const noexcept                 { return container != nullptr ? container->snapshotList : nullptr; }
K3GlobalConfiguration* ServiceRegistry::getConfiguration() const noexcept       { return container != nullptr ? container->configuration : nullptr; }
TextStore* ServiceRegistry::getTextStore() const noexcept                       { return container != nullptr ? container->textStore : nullptr; }
Tier3CommandTarget* ServiceRegistry::getCommandTarget() const noexcept          { return container != nullptr ? container->commandTarget : nullptr; }
K3DeviceManager* ServiceRegistry::getDeviceManager() const noexcept             { return container != nullptr ? container->deviceManager : nullptr; }
K3ControlManager* ServiceRegistry::getControlManager() const noexcept           { return container != nullptr ? container->controlManager : nullptr; }
PresetTranslatorTier3* ServiceRegistry::getPresetTranslator() const noexcept    { return container != nullptr ? container->presetTranslator : nullptr; }
DeviceLock* ServiceRegistry::getDeviceLock() const noexcept                     { return container != nullptr ? container->deviceLock : nullptr; }
