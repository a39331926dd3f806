#pragma once

#include <array>

// The long-lived managers. Each is declared by the subsystem that defines it;
// a member whose manager does not exist stays null and its users skip it.
class MidiProcessing;
class K3SkinManager;
class K3ImageDepot;
class K3EffectManager;
class K3EffectLayoutManager;
class K3BlockLibraryManager;
class BlockLibraryAccess;
class SnapshotList;
class K3GlobalConfiguration;
class TextStore;
class Tier3CommandTarget;
class K3DeviceManager;
class K3ControlManager;
class PresetTranslatorTier3;
class DeviceLock;

// One place from which every part of the program reaches the long-lived
// managers: the application object owns the container, code reaches it through
// the application instance (Tier3Application) and reads the member it needs.
// K3SingletonContainer fills and empties the members.
class SingletonContainer
{
public:
    // The members, in the order of the object.
    enum class Member
    {
        midiProcessing,
        skinManager,
        imageDepot,
        effectManager,
        layoutManager,
        blockLibrary,
        snapshotList,
        configuration,
        textStore,
        commandTarget,
        deviceManager,
        controlManager,
        presetTranslator,
        deviceLock
    };
    static constexpr int numMembers = 14;

    SingletonContainer() = default;
    SingletonContainer (const SingletonContainer&) = delete;
    SingletonContainer& operator= (const SingletonContainer&) = delete;
    virtual ~SingletonContainer() = default;

    // Whether the member holds a manager.
    bool has (Member member) const noexcept;
    static const char* getMemberName (Member member) noexcept;

    MidiProcessing* midiProcessing = nullptr;
    K3SkinManager* skinManager = nullptr;
    K3ImageDepot* imageDepot = nullptr;
    K3EffectManager* effectManager = nullptr;
    K3EffectLayoutManager* layoutManager = nullptr;
    K3BlockLibraryManager* blockLibrary = nullptr;
    // The block library's services to the views and the engine; set by the
    // block library beside blockLibrary, null while there is none.
    BlockLibraryAccess* blockLibraryAccess = nullptr;
    SnapshotList* snapshotList = nullptr;
    K3GlobalConfiguration* configuration = nullptr;
    TextStore* textStore = nullptr;
    Tier3CommandTarget* commandTarget = nullptr;
    K3DeviceManager* deviceManager = nullptr;
    K3ControlManager* controlManager = nullptr;
    PresetTranslatorTier3* presetTranslator = nullptr; // owned by the container
    DeviceLock* deviceLock = nullptr;                  // owned by the container
};
