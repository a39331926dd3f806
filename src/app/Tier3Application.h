#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/SingletonContainer.h"

// The generation layer of the application object: name, version,
// single-instance behaviour, and access to the long-lived managers.
//
// Code reaches a manager through the application object:
//     if (auto* app = Tier3Application::getInstance())
//         if (auto* settings = app->getConfiguration()) ...
// Every accessor returns null when there is no container or no such manager.
class Tier3Application : public juce::JUCEApplication
{
public:
    ~Tier3Application() override;

    // JUCE's application instance as a Tier3Application; nullptr when there is
    // none (or it is of another kind).
    static Tier3Application* getInstance() noexcept;

    SingletonContainer* getContainer() const noexcept { return container; }

    MidiProcessing* getMidiProcessing() const noexcept;
    K3SkinManager* getSkinManager() const noexcept;
    K3ImageDepot* getImageDepot() const noexcept;
    K3EffectManager* getEffectManager() const noexcept;
    K3EffectLayoutManager* getLayoutManager() const noexcept;
    K3BlockLibraryManager* getBlockLibrary() const noexcept;
    SnapshotList* getSnapshotList() const noexcept;
    K3GlobalConfiguration* getConfiguration() const noexcept;
    TextStore* getTextStore() const noexcept;
    Tier3CommandTarget* getCommandTarget() const noexcept;
    K3DeviceManager* getDeviceManager() const noexcept;
    K3ControlManager* getControlManager() const noexcept;
    PresetTranslatorTier3* getPresetTranslator() const noexcept;
    DeviceLock* getDeviceLock() const noexcept;

    const juce::String getApplicationName() override { return "Tarqon-Edit III"; }
    const juce::String getApplicationVersion() override { return "1.15.03"; }
    // The setting "ALLOW_MORE_THAN_ONE"; false without settings.
    bool moreThanOneInstanceAllowed() override;

protected:
    // The container is the device layer's member; its address is taken before
    // it is constructed, so that managers made by it can already reach the
    // ones made before them.
    explicit Tier3Application (SingletonContainer* containerOfTheApplication) noexcept;

private:
    SingletonContainer* container = nullptr;
};
