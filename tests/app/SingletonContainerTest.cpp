#include <gtest/gtest.h>

#include "base/GlobalConfiguration.h"
#include "widgets/SnapshotList.h"
#include "base/TextStore.h"
#include "app/Tier3CommandTarget.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceLock.h"
#include "device/link/MidiProcessing.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "platform/Folders.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

#include <thread>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace singletoncontainertest
{
namespace
{
using Member = SingletonContainer::Member;

// Records what the container does, and what the application object offers
// while it does it.
class Recorder final : public K3SingletonContainer::Observer
{
public:
    Recorder() { K3SingletonContainer::setObserver (this); }
    ~Recorder() override { K3SingletonContainer::setObserver (nullptr); }

    void memberCreated (Member member, bool made) override
    {
        created.add (SingletonContainer::getMemberName (member));
        if (made)
            made_.add (SingletonContainer::getMemberName (member));

        // Earlier members are reachable through the application object while
        // later ones are still null.
        auto* app = Tier3Application::getInstance();
        if (member == Member::configuration)
            settingsSeenBeforeTexts = app != nullptr && app->getConfiguration() != nullptr && app->getTextStore() == nullptr;
        if (member == Member::snapshotList)
            textsSeenBySnapshotStep = app != nullptr && app->getTextStore() != nullptr;
    }

    void settingsLoaded() override { created.add ("load settings"); }

    void memberDestroyed (Member member, bool hadOne) override
    {
        destroyed.add (SingletonContainer::getMemberName (member));
        if (hadOne)
            destroyedManagers.add (SingletonContainer::getMemberName (member));
    }

    juce::StringArray created, made_, destroyed, destroyedManagers;
    bool settingsSeenBeforeTexts = false;
    bool textsSeenBySnapshotStep = false;
};

class SingletonContainerTest : public testsupport::TempHomeTest
{
};
}

TEST_F (SingletonContainerTest, CreationAndDestructionFollowTheirOrders)
{
    Recorder recorder;
    testsupport::TestApplication app;

    EXPECT_EQ (recorder.created, juce::StringArray ({ "skinManager", "midiProcessing", "imageDepot", "configuration",
                                                      "effectManager", "layoutManager", "blockLibrary", "textStore",
                                                      "snapshotList", "presetTranslator", "deviceLock", "deviceManager",
                                                      "commandTarget", "controlManager", "load settings" }));
    EXPECT_EQ (recorder.made_, juce::StringArray ({ "skinManager", "midiProcessing", "imageDepot", "configuration",
                                                    "effectManager", "layoutManager", "blockLibrary", "textStore", "snapshotList",
                                                    "presetTranslator", "deviceLock", "deviceManager", "commandTarget",
                                                    "controlManager" }));
    EXPECT_TRUE (recorder.settingsSeenBeforeTexts);
    EXPECT_TRUE (recorder.textsSeenBySnapshotStep);

    app.destroy();
    EXPECT_EQ (recorder.destroyed, juce::StringArray ({ "deviceManager", "effectManager", "layoutManager", "blockLibrary",
                                                        "textStore", "commandTarget", "controlManager", "snapshotList",
                                                        "skinManager", "imageDepot", "configuration", "presetTranslator",
                                                        "midiProcessing", "deviceLock" }));
    EXPECT_EQ (recorder.destroyedManagers,
               juce::StringArray ({ "deviceManager", "effectManager", "layoutManager", "blockLibrary", "textStore", "commandTarget",
                                    "controlManager", "snapshotList",
                                    "skinManager", "imageDepot", "configuration", "presetTranslator", "midiProcessing",
                                    "deviceLock" }));
}

TEST_F (SingletonContainerTest, ManagersAreReachedThroughTheApplicationInstance)
{
    // A settings file from an earlier run: the container loads it.
    const auto settings = Folders::get().getAppDataFolder().getChildFile ("Tarqon-Edit III.settings");
    settings.getParentDirectory().createDirectory();
    settings.replaceWithText ("<PROPERTIES><VALUE name=\"MOUSE_SCROLLING\" val=\"2\"/>"
                              "<VALUE name=\"ALLOW_MORE_THAN_ONE\" val=\"1\"/></PROPERTIES>");

    EXPECT_EQ (Tier3Application::getInstance(), nullptr);
    testsupport::TestApplication app;

    auto* instance = Tier3Application::getInstance();
    ASSERT_EQ (instance, &app.get());
    EXPECT_EQ (instance->getContainer()->configuration, instance->getConfiguration());

    auto* configuration = instance->getConfiguration();
    ASSERT_NE (configuration, nullptr);
    EXPECT_EQ (configuration, K3GlobalConfiguration::getInstanceWithoutCreating());
    EXPECT_EQ (configuration->mouseScrolling, 2);
    EXPECT_TRUE (instance->isMoreThanOneInstanceAllowedBySettings());

    EXPECT_EQ (instance->getTextStore(), TextStore::getInstanceWithoutCreating());
    EXPECT_EQ (instance->getSnapshotList(), SnapshotList::getInstanceWithoutCreating());
    EXPECT_NE (instance->getTextStore(), nullptr);
    EXPECT_NE (instance->getSnapshotList(), nullptr);
    ASSERT_NE (instance->getEffectManager(), nullptr);
    EXPECT_EQ (instance->getEffectManager(), K3EffectManager::getInstanceWithoutCreating());
    ASSERT_NE (instance->getLayoutManager(), nullptr);
    EXPECT_EQ (instance->getLayoutManager(), K3EffectLayoutManager::getInstanceWithoutCreating());

    // The transport exists from the start, its thread not yet running.
    ASSERT_NE (instance->getMidiProcessing(), nullptr);
    EXPECT_EQ (instance->getMidiProcessing(), MidiProcessing::getInstanceWithoutCreating());
    EXPECT_FALSE (instance->getMidiProcessing()->isThreadRunning());

    ASSERT_NE (instance->getDeviceManager(), nullptr);
    EXPECT_EQ (instance->getDeviceManager(), K3DeviceManager::getInstanceWithoutCreating());

    ASSERT_NE (instance->getCommandTarget(), nullptr);
    EXPECT_EQ (instance->getCommandTarget(), Tier3CommandTarget::getInstanceWithoutCreating());

    // The device-lock holder exists from the start, empty.
    ASSERT_NE (instance->getDeviceLock(), nullptr);
    EXPECT_FALSE (instance->getDeviceLock()->isHeld());

    ASSERT_NE (instance->getSkinManager(), nullptr);
    EXPECT_EQ (instance->getSkinManager(), K3SkinManager::getInstanceWithoutCreating());
    EXPECT_FALSE (instance->getSkinManager()->isLoaded());
    ASSERT_NE (instance->getImageDepot(), nullptr);
    EXPECT_EQ (instance->getImageDepot(), K3ImageDepot::getInstanceWithoutCreating());
    EXPECT_EQ (instance->getImageDepot()->getNumImageSets(), 0);

    // The preset translator keeps its log in the workspace folder; a
    // container that logs nothing leaves no log there.
    ASSERT_NE (instance->getPresetTranslator(), nullptr);
    EXPECT_FALSE (Folders::get().getWorkspaceFolder().getChildFile ("preset_translator.log").exists());

    EXPECT_EQ (instance->getApplicationName(), "Tarqon-Edit III");
    EXPECT_EQ (instance->getApplicationVersion(), "1.15.03");
}

TEST_F (SingletonContainerTest, NoManagerIsRecreatedAfterTheApplicationIsDeleted)
{
    {
        testsupport::TestApplication app;
        ASSERT_NE (app->getConfiguration(), nullptr);
    }
    EXPECT_EQ (Tier3Application::getInstance(), nullptr);
    EXPECT_EQ (K3GlobalConfiguration::getInstance(), nullptr);
    EXPECT_EQ (TextStore::getInstance(), nullptr);
    EXPECT_EQ (SnapshotList::getInstance(), nullptr);
    EXPECT_EQ (K3EffectManager::getInstance(), nullptr);
    EXPECT_EQ (K3EffectLayoutManager::getInstance(), nullptr);
    EXPECT_EQ (MidiProcessing::getInstance(), nullptr);
    EXPECT_EQ (K3SkinManager::getInstance(), nullptr);
    EXPECT_EQ (K3ImageDepot::getInstance(), nullptr);
    EXPECT_EQ (Tier3CommandTarget::getInstance(), nullptr);
    EXPECT_EQ (K3GlobalConfiguration::getInstanceWithoutCreating(), nullptr);
}

TEST_F (SingletonContainerTest, WithoutASettingsStoreTheOtherManagersAreStillMade)
{
    Recorder recorder;
    testsupport::TestApplication app ([] {
        // Use up the settings holder: its manager cannot be made again.
        ASSERT_NE (K3GlobalConfiguration::getInstance(), nullptr);
        K3GlobalConfiguration::deleteInstance();
    });

    EXPECT_EQ (app->getConfiguration(), nullptr);
    EXPECT_NE (app->getTextStore(), nullptr);
    EXPECT_NE (app->getSnapshotList(), nullptr);
    EXPECT_FALSE (recorder.created.contains ("load settings"));
    EXPECT_FALSE (app->isMoreThanOneInstanceAllowedBySettings());
}

TEST_F (SingletonContainerTest, ShutdownSavesTheSettings)
{
    testsupport::TestApplication app;
    app->getConfiguration()->knobContrast = 1;
    app->getConfiguration()->colourAssignments.addName (11, "Lead", 5);
    app->shutdown();
    app.destroy();

    K3GlobalConfiguration reloaded;
    reloaded.load();
    EXPECT_EQ (reloaded.knobContrast, 1);
    EXPECT_EQ (reloaded.colourAssignments.findIdByName (11, "Lead"), 5);
}

//==============================================================================
namespace
{
// A manager for the holder's own rules.
struct Probe
{
    Probe();
    static std::atomic<int> constructions;
    static Probe* seenFromInside;
};

SingletonHolder<Probe> probeHolder;
std::atomic<int> Probe::constructions { 0 };
Probe* Probe::seenFromInside = nullptr;

Probe::Probe()
{
    ++constructions;
    // Asking for the instance from inside its own constructor gives null.
    seenFromInside = probeHolder.get();
}

class SingletonHolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        probeHolder.deleteInstance();
        SingletonHolderBase::beginNewRunForTesting();
        Probe::constructions = 0;
    }
    void TearDown() override { probeHolder.deleteInstance(); }
};
}

TEST_F (SingletonHolderTest, CreatesOnceAndNeverRecreates)
{
    EXPECT_EQ (probeHolder.getWithoutCreating(), nullptr);
    auto* first = probeHolder.get();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (probeHolder.get(), first);
    EXPECT_EQ (Probe::constructions, 1);
    EXPECT_EQ (Probe::seenFromInside, nullptr);

    probeHolder.deleteInstance();
    EXPECT_EQ (probeHolder.get(), nullptr);
    EXPECT_EQ (probeHolder.getWithoutCreating(), nullptr);
    EXPECT_EQ (Probe::constructions, 1);
    EXPECT_TRUE (probeHolder.wasCreated());

    // Only a test starting a new run may create one again.
    EXPECT_TRUE (SingletonHolderBase::beginNewRunForTesting());
    EXPECT_NE (probeHolder.get(), nullptr);
    EXPECT_EQ (Probe::constructions, 2);
}

TEST_F (SingletonHolderTest, ThreadsAskingAtOnceShareOneInstance)
{
    constexpr int numThreads = 8;
    std::atomic<int> ready { 0 };
    std::atomic<bool> go { false };
    std::vector<Probe*> seen (numThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < numThreads; ++i)
    {
        threads.emplace_back ([&, i] {
            ++ready;
            while (! go.load())
                std::this_thread::yield();
            seen[(size_t) i] = probeHolder.get();
        });
    }
    while (ready.load() < numThreads)
        std::this_thread::yield();
    go = true;
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (Probe::constructions, 1);
    for (auto* p : seen)
        EXPECT_EQ (p, seen[0]);
    EXPECT_NE (seen[0], nullptr);
}
} // namespace singletoncontainertest
