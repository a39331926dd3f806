#include "app/Tier3Application.h"

#include "app/GlobalConfiguration.h"

Tier3Application::Tier3Application (SingletonContainer* containerOfTheApplication) noexcept
    : container (containerOfTheApplication)
{
}

Tier3Application::~Tier3Application() = default;

Tier3Application* Tier3Application::getInstance() noexcept
{
    return dynamic_cast<Tier3Application*> (juce::JUCEApplicationBase::getInstance());
}

MidiProcessing* Tier3Application::getMidiProcessing() const noexcept             { return container != nullptr ? container->midiProcessing : nullptr; }
K3SkinManager* Tier3Application::getSkinManager() const noexcept                 { return container != nullptr ? container->skinManager : nullptr; }
K3ImageDepot* Tier3Application::getImageDepot() const noexcept                   { return container != nullptr ? container->imageDepot : nullptr; }
K3EffectManager* Tier3Application::getEffectManager() const noexcept             { return container != nullptr ? container->effectManager : nullptr; }
K3EffectLayoutManager* Tier3Application::getLayoutManager() const noexcept       { return container != nullptr ? container->layoutManager : nullptr; }
K3BlockLibraryManager* Tier3Application::getBlockLibrary() const noexcept        { return container != nullptr ? container->blockLibrary : nullptr; }
SnapshotList* Tier3Application::getSnapshotList() const noexcept                 { return container != nullptr ? container->snapshotList : nullptr; }
K3GlobalConfiguration* Tier3Application::getConfiguration() const noexcept       { return container != nullptr ? container->configuration : nullptr; }
TextStore* Tier3Application::getTextStore() const noexcept                       { return container != nullptr ? container->textStore : nullptr; }
Tier3CommandTarget* Tier3Application::getCommandTarget() const noexcept          { return container != nullptr ? container->commandTarget : nullptr; }
K3DeviceManager* Tier3Application::getDeviceManager() const noexcept             { return container != nullptr ? container->deviceManager : nullptr; }
K3ControlManager* Tier3Application::getControlManager() const noexcept           { return container != nullptr ? container->controlManager : nullptr; }
PresetTranslatorTier3* Tier3Application::getPresetTranslator() const noexcept    { return container != nullptr ? container->presetTranslator : nullptr; }
DeviceLock* Tier3Application::getDeviceLock() const noexcept                     { return container != nullptr ? container->deviceLock : nullptr; }

bool Tier3Application::moreThanOneInstanceAllowed()
{
    if (auto* settings = getConfiguration())
        return settings->allowMoreThanOne;
    return false;
}
