// The device path stands without the shell: the transport, the engine and
// its worker threads, the settings and the definitions, made by the test and
// reached through the service registry, read the simulated unit's state,
// with no application object and no window in the program.
#include <gtest/gtest.h>
#include "support/PortPassForTests.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SingletonContainer.h"
#include "base/TextStore.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceLock.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMessage.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "platform/Folders.h"
#include "platform/MidiDevices.h"
#include "sim/SimulatedUnit.h"

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace
{
bool pumpUntil (const std::function<bool()>& condition, int deadlineMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) deadlineMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

// The main window's 33 ms tick of the engine, without the window.
class EngineTicks : public juce::Timer
{
public:
    explicit EngineTicks (Tier3DeviceManager& m) : manager (m) { startTimer (33); }
    ~EngineTicks() override { stopTimer(); }

    void timerCallback() override
    {
        manager.tickGuarded (false);
        manager.takePendingEvent();
    }

    Tier3DeviceManager& manager;
};

class DevicePathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = juce::File::createTempFile ("devicepath");
        ASSERT_TRUE (home.createDirectory().wasOk());
        hadHome = std::getenv ("HOME") != nullptr;
        if (hadHome)
            previousHome = std::getenv ("HOME");
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        folders = std::make_unique<RootedFolders> (home);
        Folders::setInstance (folders.get());

        SimulatedUnit::Options options;
        options.portName = portName;
        unit = std::make_unique<SimulatedUnit> (devices, options);

        // The registry first: each manager takes the ones made before it
        // from the registry, as at the program's start.
        SingletonHolderBase::beginNewRunForTesting();
        registry = std::make_unique<ServiceRegistry> (&container);
        container.midiProcessing = MidiProcessing::getInstance();
        container.configuration = K3GlobalConfiguration::getInstance();
        container.effectManager = K3EffectManager::getInstance();
        container.layoutManager = K3EffectLayoutManager::getInstance();
        container.textStore = TextStore::getInstance();
        deviceLock = std::make_unique<DeviceLock>();
        container.deviceLock = deviceLock.get();
        container.deviceManager = K3DeviceManager::getInstance();
        container.configuration->load();

        manager = container.deviceManager;
        ASSERT_NE (manager, nullptr);
        ASSERT_TRUE (manager->getTransport()->openPortsByName (portName, portName, true, PortPassForTests::pass()));
        manager->addSupportedModel ({ 16, 0, 0, 0 });
    }

    void TearDown() override
    {
        if (manager != nullptr)
            manager->stopThreads();
        K3DeviceManager::deleteInstance();
        container.deviceManager = nullptr;
        TextStore::deleteInstance();
        K3EffectLayoutManager::deleteInstance();
        K3EffectManager::deleteInstance();
        K3GlobalConfiguration::deleteInstance();
        MidiProcessing::deleteInstance();
        container.midiProcessing = nullptr;
        container.configuration = nullptr;
        container.effectManager = nullptr;
        container.layoutManager = nullptr;
        container.textStore = nullptr;
        container.deviceLock = nullptr;
        deviceLock.reset();
        registry.reset();
        for (auto folder : { "/var/tmp", "/tmp" })
            juce::File (folder).getChildFile (deviceLockName (16, portName, portName)).deleteFile();
        unit.reset();
        Folders::setInstance (nullptr);
        folders.reset();
        if (hadHome)
            ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");
        home.deleteRecursively();
    }

    // Identification sets the process-wide model byte; it is put back when
    // the transport thread has gone with the managers.
    ScopedCurrentModelByte modelByte { getCurrentModelByte() };
    const juce::String portName { "Tarqon III " + juce::String ((int) ::getpid()) };
    juce::File home;
    juce::String previousHome;
    bool hadHome = false;
    std::unique_ptr<RootedFolders> folders;
    VirtualMidiDevices devices;
    ScopedMidiDevices scopedDevices { devices };
    std::unique_ptr<SimulatedUnit> unit;
    SingletonContainer container;
    std::unique_ptr<ServiceRegistry> registry;
    std::unique_ptr<DeviceLock> deviceLock;
    K3DeviceManager* manager = nullptr;
};
}

TEST_F (DevicePathTest, TheEngineReadsTheUnitsPresetThroughTheRegistryWithoutAShell)
{
    EXPECT_EQ (ServiceRegistry::getInstance(), registry.get());
    EXPECT_EQ (ServiceRegistry::getInstance()->getDeviceManager(), manager);
    EXPECT_EQ (ServiceRegistry::getInstance()->getPanelCommands(), nullptr);

    EngineTicks ticks (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (pumpUntil ([&] { return manager->getRunQueue().isEmpty(); }, 20000));
    ASSERT_TRUE (manager->isFirmwareKnown());
    manager->setConnected (true);
    manager->startInitialization();
    ASSERT_TRUE (manager->hasPollingThread());

    ASSERT_TRUE (unit->changePreset (42));
    ASSERT_TRUE (pumpUntil ([&] {
        int preset = -1;
        return manager->getCurrentPresetNumber (preset) && preset == 42;
    }, 10000));

    PresetState state;
    ASSERT_TRUE (manager->getCurrentPresetState (state));
    const auto name = unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().name; });
    EXPECT_EQ (state.getPresetNumber(), 42);
    EXPECT_EQ (state.getPresetName().toText().trimEnd(), name.trimEnd());
    EXPECT_FALSE (state.isEdited());
}
