#pragma once

#include "base/SingletonContainer.h"

class PanelCommands;

// The long-lived managers, as the layers below the shell reach them.
//
// Why a registry: the device path, the model, the skin and the widgets need
// the transport, the device manager, the effect and layout managers, the
// settings, the texts, the block library, the translator and the device lock,
// but may not include the application object (it sits on top, in app/).
// The application object is a registry: it registers itself, with its
// container, when it is constructed (before the container makes the managers,
// so that a manager can take the ones made before it) and leaves when it is
// destroyed. Tier3Application::getInstance() answers the same objects.
//
// Code reaches a manager like this:
//     if (auto* services = ServiceRegistry::getInstance())
//         if (auto* settings = services->getConfiguration()) ...
// Every accessor returns null when there is no container or no such manager.
// A program without the shell (a test of the device path) registers its own
// container the same way, by making a ServiceRegistry over it.
class ServiceRegistry
{
public:
    // Registers this registry; the container is not owned and may still be
    // empty (its members are read at each call).
    explicit ServiceRegistry (SingletonContainer* containerToServe) noexcept;
    // Leaves the registry when it is the registered one.
    virtual ~ServiceRegistry();

    ServiceRegistry (const ServiceRegistry&) = delete;
    ServiceRegistry& operator= (const ServiceRegistry&) = delete;

    // The registered registry; nullptr when there is none.
    static ServiceRegistry* getInstance() noexcept;

    SingletonContainer* getContainer() const noexcept { return container; }

    MidiProcessing* getMidiProcessing() const noexcept;
    K3SkinManager* getSkinManager() const noexcept;
    K3ImageDepot* getImageDepot() const noexcept;
    K3EffectManager* getEffectManager() const noexcept;
    K3EffectLayoutManager* getLayoutManager() const noexcept;
    K3BlockLibraryManager* getBlockLibrary() const noexcept;
    BlockLibraryAccess* getBlockLibraryAccess() const noexcept;
    SnapshotList* getSnapshotList() const noexcept;
    K3GlobalConfiguration* getConfiguration() const noexcept;
    TextStore* getTextStore() const noexcept;
    Tier3CommandTarget* getCommandTarget() const noexcept;
    K3DeviceManager* getDeviceManager() const noexcept;
    K3ControlManager* getControlManager() const noexcept;
    PresetTranslatorTier3* getPresetTranslator() const noexcept;
    DeviceLock* getDeviceLock() const noexcept;

    // The command target as the panels reach it (widgets/PanelHost.h); the
    // application answers its command target, a registry without a shell
    // answers nullptr.
    virtual PanelCommands* getPanelCommands() const noexcept { return nullptr; }

private:
    SingletonContainer* const container;
};
