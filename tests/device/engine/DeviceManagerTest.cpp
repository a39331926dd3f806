#include <gtest/gtest.h>
#include "support/PortPassForTests.h"

#include "base/GlobalConfiguration.h"
#include "support/TransportCheck.h"
#include "device/engine/DeviceManagerThread.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/K3DeviceManagerThread.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExRequest.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "platform/MidiDevices.h"
#include "platform/ProgramClock.h"
#include "sim/SimulatedUnit.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

#include <atomic>
#include <functional>
#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace devicemanagertest
{
namespace
{
// What a worker thread went through, kept outside the thread object so that
// it can be read after the thread was deleted.
struct WorkerLog
{
    std::atomic<int> started { 0 };
    std::atomic<int> endedOnRequest { 0 };
    std::atomic<int> deleted { 0 };
    std::atomic<int32_t> operation { 0 };
    juce::WaitableEvent running;
};

// A worker whose job runs until it is told to exit, as the polling loop does.
class PollingLikeWorker : public DeviceManagerThread
{
public:
    PollingLikeWorker (const FirmwareVersion& device, const juce::String& name, std::shared_ptr<WorkerLog> logToUse)
        : DeviceManagerThread (device, name), logHolder (std::move (logToUse)), log (*logHolder)
    {
    }

    ~PollingLikeWorker() override
    {
        stopThread (1000);
        ++log.deleted;
    }

    void run() override
    {
        log.operation = getOperation();
        ++log.started;
        log.running.signal();

        while (! threadShouldExit())
            wait (20);

        ++log.endedOnRequest;
    }

    bool shouldReadParameter (int, int) override { return true; }
    void readAllCabNames (bool, bool) override {}
    void readCabNames (int) override {}

private:
    // The log outlives the thread object: the manager's deleting the thread
    // comes after the test's own members are gone.
    std::shared_ptr<WorkerLog> logHolder;
    WorkerLog& log;
};

// The device manager with its worker threads made by the test, its
// firmware gates answerable, and its identification state reachable.
class TestDeviceManager : public K3DeviceManager
{
public:
    std::unique_ptr<DeviceManagerThread> createWorkerThread (const FirmwareVersion& device,
                                                             const juce::String& threadName) override
    {
        lastThreadName = threadName;
        lastThreadModel = device.model;
        logs.push_back (std::make_shared<WorkerLog>());
        return std::make_unique<PollingLikeWorker> (device, threadName, logs.back());
    }

    bool isFirmwareAtLeast20() override { return firmware20; }
    bool supportsNamModels() override { return namModels; }

    void identify()
    {
        modelKnown = true;
        modelId = 16;
        firmwareKnown = true;
        firmwareVersion.model = 16;
        firmwareVersion.major = 20;
        firmwareVersion.minor = 5;
        deviceInfoKnown = true;
        deviceInfo.presetCount = 1024;
        probeIndex = 1;
        probeTries = 2;
        initialized = true;
        deviceName = "Stage rig";
        const juce::ScopedLock sl (stateLock);
        presetStateValid = true;
    }

    void fillGrid()
    {
        const juce::ScopedLock sl (gridLock);
        for (auto& record : gridRecords)
            record.bytes.fill (0x5A);
        controlRecord.bytes.fill (1);
        footControllerRecord.bytes.fill (2);
        performanceRecord.bytes.fill (3);
    }

    bool gridIsZero()
    {
        const juce::ScopedLock sl (gridLock);
        const auto isZero = [] (const BlockStatus& r)
        { return std::all_of (r.bytes.begin(), r.bytes.end(), [] (uint8_t b) { return b == 0; }); };
        return std::all_of (gridRecords.begin(), gridRecords.end(), isZero) && isZero (controlRecord)
            && isZero (footControllerRecord) && isZero (performanceRecord);
    }

    void holdRequest (SysExRequest* request, bool asCurrent)
    {
        outstandingRequests.push_back (request);
        if (asCurrent)
            currentRequest = request;
    }

    bool isModelKnownNow() const { return modelKnown; }
    uint8_t getModelIdNow() const { return modelId; }
    const FirmwareVersion& getFirmwareNow() const { return firmwareVersion; }
    const DeviceInfo& getDeviceInfoNow() const { return deviceInfo; }
    int32_t getProbeIndex() const { return probeIndex; }
    int32_t getProbeTries() const { return probeTries; }
    const juce::String& getDeviceNameNow() const { return deviceName; }
    bool isPresetStateValidNow()
    {
        const juce::ScopedLock sl (stateLock);
        return presetStateValid;
    }

    bool firmware20 = false;
    bool namModels = false;
    juce::String lastThreadName;
    uint8_t lastThreadModel = 0;
    std::vector<std::shared_ptr<WorkerLog>> logs;
};

class DeviceManagerTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        app = std::make_unique<testsupport::TestApplication>();
        settings = app->get().getConfiguration();
        ASSERT_NE (settings, nullptr);
    }

    void TearDown() override
    {
        app.reset();
        TempHomeTest::TearDown();
    }

    int busy() const { return settings->busyOperationCount; }

    std::unique_ptr<testsupport::TestApplication> app;
    K3GlobalConfiguration* settings = nullptr;
};
}

//==============================================================================
TEST_F (DeviceManagerTest, ContainerMakesTheManagerWithEveryOperationSetUp)
{
    auto* manager = app->get().getDeviceManager();
    ASSERT_NE (manager, nullptr);

    const auto* table = getNamedOperations();
    for (int i = 0; i < numNamedOperations; ++i)
    {
        const auto& machine = manager->getOperation (static_cast<OperationId> (i));
        EXPECT_EQ (machine.getName(), juce::String (table[i].name)) << i;
        EXPECT_EQ (machine.getNumSteps(), table[i].numSteps) << i;
        EXPECT_FALSE (machine.isRunning()) << i;
        EXPECT_TRUE (machine.getCountsAsBusy()) << i;
    }

    EXPECT_TRUE (manager->getRunQueue().isEmpty());
    EXPECT_FALSE (manager->hasPollingThread());
    EXPECT_FALSE (manager->isInitialized());
    EXPECT_FALSE (manager->isFirmwareKnown());
    EXPECT_FALSE (manager->isOperationActive());
    for (int id = 0; id < 210; ++id)
        EXPECT_FALSE (manager->isEffectAvailable (static_cast<uint16_t> (id))) << id;
}

TEST_F (DeviceManagerTest, QueueingRaisesTheBusyCountAndTheEndLowersIt)
{
    TestDeviceManager manager;
    auto& changePreset = manager.getOperation (OperationId::changePreset);
    auto& changeScene = manager.getOperation (OperationId::changeScene);

    manager.queueOperation (&changePreset);
    EXPECT_EQ (busy(), 1);
    EXPECT_TRUE (settings->isBusy());
    manager.queueOperation (&changeScene);
    EXPECT_EQ (busy(), 2);
    EXPECT_EQ (manager.getRunQueue(), (juce::Array<PresetStateMachine*> { &changePreset, &changeScene }));
    EXPECT_TRUE (changePreset.isRunning());
    EXPECT_EQ (changePreset.getResult(), QvlStateMachine::resultRunning);

    changePreset.finish (QvlStateMachine::resultCompleted);
    manager.removeFinishedOperation (&changePreset);
    EXPECT_EQ (busy(), 1);
    EXPECT_EQ (manager.getRunQueue(), (juce::Array<PresetStateMachine*> { &changeScene }));

    changeScene.finish (QvlStateMachine::resultFailed);
    manager.removeFinishedOperation (&changeScene);
    EXPECT_EQ (busy(), 0);
    EXPECT_FALSE (settings->isBusy());

    // Removing what is no longer queued changes nothing, and the count never
    // goes below 0.
    manager.removeFinishedOperation (&changeScene);
    EXPECT_EQ (busy(), 0);
}

TEST_F (DeviceManagerTest, QueueingNothingOrAnOperationThatIsNotBusyLeavesTheCount)
{
    TestDeviceManager manager;
    manager.queueOperation (nullptr);
    EXPECT_EQ (busy(), 0);
    EXPECT_TRUE (manager.getRunQueue().isEmpty());

    auto& quiet = manager.getOperation (OperationId::queryParamDefinition);
    quiet.setCountsAsBusy (false);
    manager.queueOperation (&quiet);
    EXPECT_EQ (busy(), 0);
    EXPECT_EQ (manager.getRunQueue().size(), 1);
    quiet.finish (QvlStateMachine::resultCompleted);
    manager.removeFinishedOperation (&quiet);
    EXPECT_EQ (busy(), 0);
}

TEST_F (DeviceManagerTest, QueueingStartsTheMachineAndErasesEarlierWorkData)
{
    TestDeviceManager manager;
    auto& setTempo = manager.getOperation (OperationId::setTempo);
    setTempo.tempo = 99.0f;
    setTempo.itemList.add (4);

    manager.queueOperation (&setTempo);
    EXPECT_EQ (setTempo.tempo, 0.0f);
    EXPECT_TRUE (setTempo.itemList.isEmpty());
    EXPECT_EQ (setTempo.getStepIndex(), 0);
}

TEST_F (DeviceManagerTest, VersionQueryWhileItRunsAsksForAReRunInsteadOfQueueingAgain)
{
    TestDeviceManager manager;
    auto& versionQuery = manager.getOperation (OperationId::queryDeviceVersion);

    EXPECT_TRUE (manager.queueVersionQuery());
    EXPECT_EQ (busy(), 1);
    EXPECT_FALSE (manager.isVersionQueryRerunRequested());
    ASSERT_EQ (manager.getRunQueue().size(), 1);

    manager.identify();
    EXPECT_TRUE (manager.queueVersionQuery());
    EXPECT_TRUE (manager.isVersionQueryRerunRequested());
    EXPECT_EQ (manager.getRunQueue().size(), 1);
    EXPECT_EQ (busy(), 1);
    EXPECT_TRUE (manager.isFirmwareKnown()) << "a refused queue resets nothing";

    // The operation ends; the engine then queues it again, which clears the
    // request and resets the identification state.
    versionQuery.finish (QvlStateMachine::resultFailed);
    manager.removeFinishedOperation (&versionQuery);
    EXPECT_EQ (busy(), 0);

    EXPECT_TRUE (manager.queueVersionQuery());
    EXPECT_FALSE (manager.isVersionQueryRerunRequested());
    EXPECT_TRUE (versionQuery.isRunning());
    EXPECT_EQ (manager.getRunQueue().size(), 1);
    EXPECT_EQ (busy(), 1);
    EXPECT_FALSE (manager.isFirmwareKnown());
}

TEST_F (DeviceManagerTest, VersionQueryResetsTheIdentificationButKeepsTheFirmwareBytes)
{
    auto* effects = app->get().getEffectManager();
    ASSERT_NE (effects, nullptr);
    // The names the NAM Player blocks offer.
    ASSERT_TRUE (effects->addParamValueString (206, 0, "Plexi crunch"));
    ASSERT_NE (effects->findParamDefinition (206, 0), nullptr);

    TestDeviceManager manager;
    manager.identify();
    manager.queueVersionQuery();

    EXPECT_FALSE (manager.isModelKnownNow());
    EXPECT_EQ (manager.getModelIdNow(), 0);
    EXPECT_FALSE (manager.isFirmwareKnown());
    EXPECT_FALSE (manager.isDeviceInfoKnown());
    EXPECT_EQ (manager.getDeviceInfoNow().presetCount, 0);
    EXPECT_EQ (manager.getProbeIndex(), 0);
    EXPECT_EQ (manager.getProbeTries(), 0);
    EXPECT_FALSE (manager.isInitialized());
    EXPECT_FALSE (manager.isPresetStateValidNow());
    EXPECT_TRUE (manager.getDeviceNameNow().isEmpty());
    EXPECT_EQ (effects->findParamDefinition (206, 0)->getValueStringCount(), 0);

    EXPECT_EQ (manager.getFirmwareNow().model, 16);
    EXPECT_EQ (manager.getFirmwareNow().major, 20u);
    EXPECT_EQ (manager.getFirmwareNow().minor, 5u);
}

//==============================================================================
TEST_F (DeviceManagerTest, InitializationQueuesOnceAndStartsThePollingThread)
{
    TestDeviceManager manager;
    manager.identify();

    EXPECT_TRUE (manager.startInitialization());
    EXPECT_TRUE (manager.isInitialized());
    EXPECT_TRUE (manager.getOperation (OperationId::initialization).isRunning());
    EXPECT_EQ (busy(), 1);

    ASSERT_TRUE (manager.hasPollingThread());
    EXPECT_EQ (manager.lastThreadName, "PollingThread");
    EXPECT_EQ (manager.getPollingThread()->getThreadName(), "PollingThread");
    EXPECT_EQ (manager.lastThreadModel, 16);
    ASSERT_EQ (manager.logs.size(), 1u);
    ASSERT_TRUE (manager.logs[0]->running.wait (5000));
    EXPECT_EQ (manager.logs[0]->operation.load(), DeviceManagerThread::pollCurrentPreset);
    EXPECT_TRUE (manager.getPollingThread()->isThreadRunning());
}

TEST_F (DeviceManagerTest, InitializationWhileItRunsIsRefusedButStillReplacesThePollingThread)
{
    TestDeviceManager manager;
    ASSERT_TRUE (manager.startInitialization());
    ASSERT_TRUE (manager.logs[0]->running.wait (5000));

    EXPECT_FALSE (manager.startInitialization());
    EXPECT_EQ (manager.getRunQueue().size(), 1);
    EXPECT_EQ (busy(), 1);

    // The old thread was stopped on request, then deleted; the new one runs.
    ASSERT_EQ (manager.logs.size(), 2u);
    EXPECT_EQ (manager.logs[0]->endedOnRequest.load(), 1);
    EXPECT_EQ (manager.logs[0]->deleted.load(), 1);
    ASSERT_TRUE (manager.logs[1]->running.wait (5000));
    EXPECT_NE (manager.getPollingThread(), nullptr);
    EXPECT_TRUE (manager.getPollingThread()->isThreadRunning());
}

TEST_F (DeviceManagerTest, DestroyingTheManagerStopsAndJoinsItsThreads)
{
    auto manager = std::make_unique<TestDeviceManager>();
    manager->startInitialization();
    ASSERT_TRUE (manager->logs[0]->running.wait (5000));
    const auto log = manager->logs[0];

    manager.reset();

    // The thread left its loop because it was asked to (joined, not killed),
    // and its object is gone.
    EXPECT_EQ (log->started.load(), 1);
    EXPECT_EQ (log->endedOnRequest.load(), 1);
    EXPECT_EQ (log->deleted.load(), 1);
}

TEST_F (DeviceManagerTest, StopThreadsStopsWithoutDeleting)
{
    TestDeviceManager manager;
    manager.startInitialization();
    ASSERT_TRUE (manager.logs[0]->running.wait (5000));

    manager.stopThreads();
    EXPECT_EQ (manager.logs[0]->endedOnRequest.load(), 1);
    EXPECT_EQ (manager.logs[0]->deleted.load(), 0);
    ASSERT_TRUE (manager.hasPollingThread());
    EXPECT_FALSE (manager.getPollingThread()->isThreadRunning());

    // A second call has nothing left to stop.
    manager.stopThreads();
    EXPECT_EQ (manager.logs[0]->endedOnRequest.load(), 1);
}

TEST_F (DeviceManagerTest, PollingSwitchesReachThePollingThread)
{
    TestDeviceManager manager;
    manager.setPollingEnabled (false); // no thread yet: nothing happens
    manager.startInitialization();
    auto* thread = manager.getPollingThread();
    ASSERT_NE (thread, nullptr);

    EXPECT_FALSE (thread->isPollPaused());
    manager.setPollingEnabled (false);
    EXPECT_TRUE (thread->isPollPaused());
    EXPECT_FALSE (thread->isSecondaryPollPaused());
    manager.setSecondaryPollingEnabled (false);
    EXPECT_TRUE (thread->isSecondaryPollPaused());
    manager.setPollingEnabled (true);
    manager.setSecondaryPollingEnabled (true);
    EXPECT_FALSE (thread->isPollPaused());
    EXPECT_FALSE (thread->isSecondaryPollPaused());
}

TEST_F (DeviceManagerTest, TheDeviceLayerPollsWithItsOwnWorker)
{
    auto* manager = app->get().getDeviceManager();
    ASSERT_NE (manager, nullptr);
    EXPECT_TRUE (manager->startInitialization());
    ASSERT_TRUE (manager->hasPollingThread());

    auto* worker = dynamic_cast<K3DeviceManagerThread*> (manager->getPollingThread());
    ASSERT_NE (worker, nullptr);
    EXPECT_EQ (worker->getThreadName(), "PollingThread");
    EXPECT_EQ (worker->getOperation(), DeviceManagerThread::pollCurrentPreset);
    EXPECT_TRUE (worker->isThreadRunning());

    // Its requests wait on a transport that processes nothing; stopping
    // withdraws them and ends the loop.
    manager->stopThreads();
    EXPECT_FALSE (worker->isThreadRunning());
}

//==============================================================================
TEST_F (DeviceManagerTest, ActiveOperationIsTheRunningHeadPastItsBeginStep)
{
    TestDeviceManager manager;
    EXPECT_EQ (manager.getActiveOperation(), nullptr);

    auto& changePreset = manager.getOperation (OperationId::changePreset);
    auto& changeScene = manager.getOperation (OperationId::changeScene);
    manager.queueOperation (&changePreset);
    manager.queueOperation (&changeScene);

    EXPECT_EQ (manager.getActiveOperation(), nullptr) << "still at its begin step";
    changeScene.advance();
    EXPECT_EQ (manager.getActiveOperation(), nullptr) << "only the head counts";

    changePreset.advance();
    EXPECT_EQ (manager.getActiveOperation(), &changePreset);
    EXPECT_TRUE (manager.isOperationActive());

    changePreset.advance();
    changePreset.advance(); // past its last step
    EXPECT_EQ (manager.getActiveOperation(), &changePreset);

    changePreset.finish (QvlStateMachine::resultCompleted);
    EXPECT_EQ (manager.getActiveOperation(), nullptr) << "finished but not yet removed";
}

TEST_F (DeviceManagerTest, AvailableEffectsOfTheGenerationLayer)
{
    std::set<int> expected;
    const auto add = [&] (int first, int last) { for (int id = first; id <= last; ++id) expected.insert (id); };
    add (0, 59); add (62, 63); add (66, 67); add (70, 75); add (78, 79); add (82, 83); add (86, 87);
    add (90, 91); add (94, 95); add (98, 99); add (102, 107); add (110, 111); add (114, 123); add (126, 131);
    add (134, 134); add (138, 139); add (142, 143); add (146, 150); add (154, 155); add (158, 159);
    add (162, 163); add (166, 166); add (170, 170); add (174, 174); add (178, 179); add (182, 183);
    add (186, 187); add (190, 192);
    ASSERT_EQ (getBlockTypeMaxInstances (14), 2);

    struct Case { bool firmware20; bool nam; std::set<int> extra; };
    const Case cases[] = {
        { false, false, {} },
        { true, false, { 202, 203 } },
        { false, true, { 206, 207 } },
        { true, true, { 202, 203, 206, 207 } },
    };

    for (const auto& c : cases)
    {
        TestDeviceManager manager;
        manager.firmware20 = c.firmware20;
        manager.namModels = c.nam;
        manager.markAvailableEffects();

        auto want = expected;
        want.insert (c.extra.begin(), c.extra.end());
        for (int id = 0; id < 260; ++id)
            EXPECT_EQ (manager.isEffectAvailable (static_cast<uint16_t> (id)), want.count (id) != 0)
                << "id " << id << " firmware20 " << c.firmware20 << " nam " << c.nam;
    }
}

TEST_F (DeviceManagerTest, MarkingAddsToTheFlagsAndClearingRemovesThemAll)
{
    TestDeviceManager manager;
    manager.namModels = true;
    manager.markAvailableEffects();
    manager.namModels = false;
    manager.markAvailableEffects();
    EXPECT_TRUE (manager.isEffectAvailable (206)) << "marking never clears";

    manager.clearAvailableEffects();
    for (int id = 0; id < 210; ++id)
        EXPECT_FALSE (manager.isEffectAvailable (static_cast<uint16_t> (id))) << id;
    EXPECT_FALSE (manager.isEffectAvailable (0xFFFF));
}

TEST_F (DeviceManagerTest, ClearGridZeroesEveryBlockRecord)
{
    TestDeviceManager manager;
    EXPECT_TRUE (manager.gridIsZero());
    manager.fillGrid();
    EXPECT_FALSE (manager.gridIsZero());
    manager.clearGrid();
    EXPECT_TRUE (manager.gridIsZero());
}

TEST_F (DeviceManagerTest, SupportedModelsAreOwnedCopies)
{
    TestDeviceManager manager;
    Tier3DeviceManager::SupportedModel model;
    model.modelId = 16;
    model.value1 = 3;
    model.value2 = 2;
    manager.addSupportedModel (model);
    manager.addSupportedModel (model);
    EXPECT_EQ (manager.getNumSupportedModels(), 2);
    manager.clearSupportedModels();
    EXPECT_EQ (manager.getNumSupportedModels(), 0);
}

TEST_F (DeviceManagerTest, GenerationLayerRefusesFeaturesWithItsReasons)
{
    // The generation layer's own answers, which the device layer replaces.
    TestDeviceManager manager;
    manager.identify();
    using Query = std::function<bool (Tier3DeviceManager&, juce::String&)>;
    const std::pair<Query, const char*> cases[] = {
        { [] (Tier3DeviceManager& m, juce::String& r) { return m.Tier3DeviceManager::supportsLayoutViewLinks (r); },
          "Layout View Links are not supported by this firmware." },
        { [] (Tier3DeviceManager& m, juce::String& r) { return m.Tier3DeviceManager::supportsSceneManager (r); },
          "Scene Manager is not supported." },
        { [] (Tier3DeviceManager& m, juce::String& r) { return m.Tier3DeviceManager::supportsSceneSwap (r); },
          "Scene Swap is not supported by this firmware." },
        { [] (Tier3DeviceManager& m, juce::String& r) { return m.Tier3DeviceManager::supportsPerformanceView (r); },
          "Performance View is not supported by this firmware." },
        { [] (Tier3DeviceManager& m, juce::String& r) { return m.Tier3DeviceManager::supportsPresetBundle (r); },
          "Preset Bundle is not supported by this firmware." },
        { [] (Tier3DeviceManager& m, juce::String& r) { return m.Tier3DeviceManager::supportsSetlistsSongs (r); },
          "Setlists/Songs is not supported by this firmware." },
    };

    for (const auto& [query, text] : cases)
    {
        juce::String reason ("before");
        EXPECT_FALSE (query (manager, reason));
        EXPECT_EQ (reason, juce::String (text));
    }
}

//==============================================================================
TEST_F (DeviceManagerTest, DestructionSavesChangedDefinitionsIntoTheDefinitionFolder)
{
    auto* effects = app->get().getEffectManager();
    const juce::File folder (settings->effectDefsDir);
    ASSERT_TRUE (juce::File::isAbsolutePath (settings->effectDefsDir));
    const auto cacheFiles = [&] { return folder.findChildFiles (juce::File::findFiles, false, "*.cache").size(); };

    {
        TestDeviceManager unchanged;
    }
    EXPECT_EQ (cacheFiles(), 0) << "nothing changed, nothing written";

    ASSERT_TRUE (effects->addParamValueString (58, 1, "Brit 800"));
    ASSERT_TRUE (effects->hasChangedDefinitions());
    {
        TestDeviceManager manager;
        manager.identify();
    }
    // Named for the unit's model; the version in the name is the one the
    // effect manager holds (none here).
    EXPECT_TRUE (folder.getChildFile (EffectManager::getDefinitionCacheFileName (16, 0, 0)).existsAsFile());
    EXPECT_EQ (cacheFiles(), 1);
}

//==============================================================================
// With the real transport on the ports of a simulated unit.
namespace
{
class DeviceManagerTransportTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        unit = std::make_unique<SimulatedUnit> (devices);
        app = std::make_unique<testsupport::TestApplication>();
        transport = app->get().getMidiProcessing();
        ASSERT_NE (transport, nullptr);
    }

    void TearDown() override
    {
        app.reset();
        unit.reset();
        TempHomeTest::TearDown();
    }

    static SysExRequest* newFirmwareRequest (int timeoutMs)
    {
        juce::MidiMessage frame;
        buildGetFirmwareVersion (frame, 16);
        auto* request = new SysExRequest (frame);
        request->setTimeout (timeoutMs);
        return request;
    }

    VirtualMidiDevices devices;
    ScopedMidiDevices scopedDevices { devices };
    std::unique_ptr<SimulatedUnit> unit;
    std::unique_ptr<testsupport::TestApplication> app;
    MidiProcessing* transport = nullptr;
};
}

TEST_F (DeviceManagerTransportTest, ManagerTakesTheTransportAndItsTransfer)
{
    auto* manager = app->get().getDeviceManager();
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (manager->getTransport(), transport);
    EXPECT_EQ (manager->getTransferTimer(), &transport->getMultiMsgTimer());
}

// A finished request is deleted at once; a pending one that waits in a
// stopped transport is withdrawn from it, then deleted (each freed once,
// which the sanitizer build checks).
TEST_F (DeviceManagerTransportTest, FinishedRequestsAreDeletedAndWaitingOnesWithdrawn)
{
    TestDeviceManager manager;
    for (auto state : { SysExRequest::complete, SysExRequest::timedOut, SysExRequest::cancelled })
    {
        auto* request = newFirmwareRequest (3000);
        request->setState (state);
        manager.deleteRequestSafely (request);
    }
    manager.deleteRequestSafely (nullptr);
    EXPECT_EQ (transport->getNumQueuedRequests(), 0);

    auto* first = newFirmwareRequest (3000);
    auto* second = newFirmwareRequest (3000);
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (first)));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (second)));
    ASSERT_EQ (transport->getNumQueuedRequests(), 2);
    ASSERT_EQ (first->getState(), SysExRequest::pending);

    manager.deleteRequestSafely (first);
    EXPECT_EQ (transport->getNumQueuedRequests(), 1);
    manager.deleteRequestSafely (second);
    EXPECT_EQ (transport->getNumQueuedRequests(), 0);
}

TEST_F (DeviceManagerTransportTest, RequestHeldByARunningTransportIsLeftToIt)
{
    ASSERT_TRUE (transport->openPortsByName ("Tarqon III", "Tarqon III", true, PortPassForTests::pass()));
    unit->setSilentFunction (0x08, true);

    TestDeviceManager manager;
    std::unique_ptr<SysExRequest> request (newFirmwareRequest (60000));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (request.get())));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }));

    manager.deleteRequestSafely (request.get()); // must not free it: the transport holds it
    EXPECT_EQ (request->getState(), SysExRequest::pending);
    EXPECT_TRUE (request->isInTransport());

    // Stopping the transport ends it; then it can go.
    transport->stopProcessing (PortPassForTests::pass());
    EXPECT_EQ (request->getState(), SysExRequest::cancelled);
    manager.deleteRequestSafely (request.release());
}

TEST_F (DeviceManagerTransportTest, DestructionWithdrawsRequestsStillQueuedInTheTransport)
{
    auto manager = std::make_unique<TestDeviceManager>();
    auto* first = newFirmwareRequest (3000);
    auto* second = newFirmwareRequest (3000);
    auto* finished = newFirmwareRequest (3000);
    finished->setState (SysExRequest::complete);
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (first)));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (second)));
    manager->holdRequest (first, false);
    manager->holdRequest (finished, false);
    manager->holdRequest (second, true);

    manager.reset();
    EXPECT_EQ (transport->getNumQueuedRequests(), 0);
}

// Destroyed while its polling worker runs and the transport is sending one of
// its requests: the worker is asked to stop and joined before its object
// goes, the request on the wire is left to the transport (not freed under
// it), and the request that finished is released.
TEST_F (DeviceManagerTransportTest, DestructionWithThreadsRunningJoinsThemAndLeavesTheRequestOnTheWire)
{
    ASSERT_TRUE (transport->openPortsByName ("Tarqon III", "Tarqon III", true, PortPassForTests::pass()));
    unit->setSilentFunction (0x08, true);

    auto manager = std::make_unique<TestDeviceManager>();
    manager->startInitialization();
    ASSERT_EQ (manager->logs.size(), 1u);
    const auto log = manager->logs[0];
    ASSERT_TRUE (log->running.wait (5000));

    std::unique_ptr<SysExRequest> onTheWire (newFirmwareRequest (60000));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (onTheWire.get())));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }));
    auto* finished = newFirmwareRequest (3000);
    finished->setState (SysExRequest::complete);
    manager->holdRequest (onTheWire.get(), true);
    manager->holdRequest (finished, false);

    manager.reset();

    EXPECT_EQ (log->started.load(), 1);
    EXPECT_EQ (log->endedOnRequest.load(), 1);
    EXPECT_EQ (log->deleted.load(), 1);
    EXPECT_EQ (onTheWire->getState(), SysExRequest::pending);
    EXPECT_TRUE (onTheWire->isInTransport());

    // Stopping the transport ends the request; only then may it go.
    transport->stopProcessing (PortPassForTests::pass());
    EXPECT_EQ (onTheWire->getState(), SysExRequest::cancelled);
}
} // namespace devicemanagertest
