#include "app/K3SingletonContainer.h"
#include "platform/StartupTrace.h"

#include "base/GlobalConfiguration.h"
#include "widgets/SnapshotList.h"
#include "base/TextStore.h"
#include "app/Tier3CommandTarget.h"
#include "controls/K3ControlManager.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceLock.h"
#include "device/link/MidiProcessing.h"
#include "library/K3BlockLibraryManager.h"
#include "library/PresetTranslatorTier3.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"

#include <atomic>

namespace
{
std::atomic<K3SingletonContainer::Observer*> containerObserver { nullptr };

using Member = SingletonContainer::Member;
}

const K3SingletonContainer::Order& K3SingletonContainer::getCreationOrder() noexcept
{
    static const Order order {
        Member::skinManager,
        Member::midiProcessing,
        Member::imageDepot,
        Member::configuration,
        Member::effectManager,
        Member::layoutManager,
        Member::blockLibrary,
        Member::textStore,
        Member::snapshotList,
        Member::presetTranslator,
        Member::deviceLock,
        Member::deviceManager,
        Member::commandTarget,
        Member::controlManager,
    };
    return order;
}

// Not the reverse of creation: the device manager goes first (it uses nearly
// everything), the MIDI transport and the device lock last.
const K3SingletonContainer::Order& K3SingletonContainer::getDestructionOrder() noexcept
{
    static const Order order {
        Member::deviceManager,
        Member::effectManager,
        Member::layoutManager,
        Member::blockLibrary,
        Member::textStore,
        Member::commandTarget,
        Member::controlManager,
        Member::snapshotList,
        Member::skinManager,
        Member::imageDepot,
        Member::configuration,
        Member::presetTranslator,
        Member::midiProcessing,
        Member::deviceLock,
    };
    return order;
}

void K3SingletonContainer::setObserver (Observer* observer) noexcept
{
    containerObserver.store (observer);
}

K3SingletonContainer::K3SingletonContainer()
{
    const StartupTrace::Section section ("container");
    for (auto member : getCreationOrder())
    {
        create (member);
        if (auto* observer = containerObserver.load())
            observer->memberCreated (member, has (member));
    }

    if (configuration != nullptr)
    {
        configuration->load();
        if (auto* observer = containerObserver.load())
            observer->settingsLoaded();
    }
}

K3SingletonContainer::~K3SingletonContainer()
{
    for (auto member : getDestructionOrder())
    {
        const bool hadOne = has (member);
        destroy (member);
        if (auto* observer = containerObserver.load())
            observer->memberDestroyed (member, hadOne);
    }
}

// Each subsystem adds its manager's step here, at its member's case, when the
// manager exists. Until then the member stays null.
void K3SingletonContainer::create (Member member)
{
    switch (member)
    {
        case Member::configuration:
            // Made with the device's port names and colour file; loaded at the
            // end of construction, after every other manager exists.
            configuration = K3GlobalConfiguration::getInstance();
            break;

        case Member::textStore:
            textStore = TextStore::getInstance();
            break;

        case Member::snapshotList:
            snapshotList = SnapshotList::getInstance();
            break;

        case Member::effectManager:
            effectManager = K3EffectManager::getInstance();
            break;

        case Member::layoutManager:
            // Empty until start-up fills its name tables and parses the
            // layout documents (LayoutDocuments::loadInto).
            layoutManager = K3EffectLayoutManager::getInstance();
            break;

        case Member::deviceManager:
            // Takes the managers made before it from the container.
            deviceManager = K3DeviceManager::getInstance();
            break;

        case Member::midiProcessing:
            // Lists the ports and starts its list timer; its thread starts
            // only when the ports are opened.
            midiProcessing = MidiProcessing::getInstance();
            break;

        case Member::deviceLock:
            // Empty until the ports of a unit are opened.
            deviceLock = new DeviceLock();
            break;

        case Member::skinManager:
            // Empty until start-up loads the skin from the resource archive.
            skinManager = K3SkinManager::getInstance();
            break;

        case Member::imageDepot:
            // Filled by the panels' skin readers as they are built.
            imageDepot = K3ImageDepot::getInstance();
            break;

        case Member::commandTarget:
            // Takes the transport, texts, definitions, snapshots, device
            // manager, settings and device lock made before it.
            commandTarget = Tier3CommandTarget::getInstance();
            break;

        case Member::controlManager:
            // Takes the skin, definitions, layouts, settings, device manager
            // and image depot made before it; reads its skin section when
            // start-up has loaded the skin.
            controlManager = new K3ControlManager();
            break;

        case Member::presetTranslator:
        {
            // Its log goes to the workspace folder (no log without settings).
            const juce::String folder = configuration != nullptr ? configuration->workspaceFolder : juce::String();
            presetTranslator = new PresetTranslatorTier3 (juce::File::isAbsolutePath (folder) ? juce::File (folder)
                                                                                             : juce::File());
            break;
        }

        case Member::blockLibrary:
            // Empty until start-up gives it the settings and the accepted
            // models; the first library load fills it.
            blockLibrary = K3BlockLibraryManager::getInstance();
            blockLibraryAccess = blockLibrary;
            break;
    }
}

void K3SingletonContainer::destroy (Member member)
{
    switch (member)
    {
        case Member::configuration:
            K3GlobalConfiguration::deleteInstance();
            configuration = nullptr;
            break;

        case Member::textStore:
            TextStore::deleteInstance();
            textStore = nullptr;
            break;

        case Member::snapshotList:
            SnapshotList::deleteInstance();
            snapshotList = nullptr;
            break;

        case Member::effectManager:
            K3EffectManager::deleteInstance();
            effectManager = nullptr;
            break;

        case Member::deviceManager:
            K3DeviceManager::deleteInstance();
            deviceManager = nullptr;
            break;

        case Member::layoutManager:
            K3EffectLayoutManager::deleteInstance();
            layoutManager = nullptr;
            break;

        case Member::midiProcessing:
            MidiProcessing::deleteInstance();
            midiProcessing = nullptr;
            break;

        case Member::deviceLock:
            // Exits a lock still held.
            delete deviceLock;
            deviceLock = nullptr;
            break;

        case Member::skinManager:
            K3SkinManager::deleteInstance();
            skinManager = nullptr;
            break;

        case Member::imageDepot:
            K3ImageDepot::deleteInstance();
            imageDepot = nullptr;
            break;

        case Member::commandTarget:
            Tier3CommandTarget::deleteInstance();
            commandTarget = nullptr;
            break;

        case Member::controlManager:
            delete controlManager;
            controlManager = nullptr;
            break;

        case Member::presetTranslator: // deleted directly, not through a holder
            delete presetTranslator;
            presetTranslator = nullptr;
            break;

        case Member::blockLibrary:
            blockLibraryAccess = nullptr;
            blockLibrary = nullptr;
            K3BlockLibraryManager::deleteInstance();
            break;
    }
}
