#include "device/engine/EngineFixture.h"

#include "device/engine/NamedOperations.h"
#include "support/DeviceLockProbe.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace identificationtest
{
// "Query device version" end to end: the version probe walks the table of
// supported models, and a unit whose lock another program holds is reported
// with event 2 while the identification goes on.
namespace
{
using enginetest::EngineTimer;

constexpr int resultDone = 2;
constexpr int resultFailed = 4;

class IdentificationTest : public enginetest::EngineFixture
{
protected:
    // Frames the unit received with the function, as (model byte) in order.
    std::vector<int> modelBytesReceived (uint8_t function) const
    {
        std::vector<int> models;
        for (const auto& entry : unit->getLog())
        {
            const auto* bytes = entry.frame.getRawData();
            if (entry.frame.getRawDataSize() > 5 && bytes[0] == 0xF0 && bytes[5] == function)
                models.push_back (bytes[4]);
        }
        return models;
    }

    int requestsSent() const
    {
        return (int) (modelBytesReceived (0x00).size() + modelBytesReceived (0x08).size());
    }

    // Lets every request that goes unanswered time out on the manual clock,
    // one after another, until the queue is empty.
    bool runWithTimeouts (ManualProgramClock& clock)
    {
        for (int round = 0; round < 40; ++round)
        {
            if (manager->getRunQueue().isEmpty())
                return true;
            const int sent = requestsSent();
            if (! testsupport::pumpUntil ([&] { return requestsSent() > sent || manager->getRunQueue().isEmpty(); }, 5000))
                return false;
            clock.advance (10001);
        }
        return manager->getRunQueue().isEmpty();
    }
};
}

// With three supported models and a unit that answers neither the model
// query nor a version probe, each model is probed three times, nine probes
// in all, and then the operation fails.
TEST_F (IdentificationTest, EachSupportedModelIsProbedThreeTimesThenTheOperationFails)
{
    auto& clock = useManualClock();
    manager->addSupportedModel ({ 20, 0, 0, 0 });
    manager->addSupportedModel ({ 21, 0, 0, 0 });
    unit->setSilentFunction (0x00, true);
    unit->setSilentFunction (0x08, true);
    unit->clearLog();

    EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runWithTimeouts (clock));

    EXPECT_EQ (modelBytesReceived (0x00), (std::vector<int> { 0x7F, 0x7F, 0x7F }));
    EXPECT_EQ (modelBytesReceived (0x08), (std::vector<int> { 16, 16, 16, 20, 20, 20, 21, 21, 21 }));
    const auto& operation = manager->getOperation (OperationId::queryDeviceVersion);
    EXPECT_EQ (operation.getResult(), resultFailed);
    EXPECT_FALSE (manager->isFirmwareKnown());
    EXPECT_EQ (getCurrentModelByte(), 21);
}

// A unit of the second supported model is found once the first model's three
// probes have gone unanswered; the model byte is then the unit's.
TEST_F (IdentificationTest, TheProbeMovesOnToTheModelThatAnswers)
{
    auto& clock = useManualClock();
    manager->clearSupportedModels();
    manager->addSupportedModel ({ 20, 0, 0, 0 });
    manager->addSupportedModel ({ 16, 0, 0, 0 });
    unit->setSilentFunction (0x00, true);
    unit->clearLog();

    EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runWithTimeouts (clock));

    EXPECT_EQ (modelBytesReceived (0x08), (std::vector<int> { 20, 20, 20, 16 }));
    EXPECT_EQ (manager->getOperation (OperationId::queryDeviceVersion).getResult(), resultDone);
    EXPECT_TRUE (manager->isFirmwareKnown());
    EXPECT_TRUE (manager->isDeviceInfoKnown());
    EXPECT_EQ (getCurrentModelByte(), 16);
}

// Another program holds the unit: the identification posts event 2 with
// (1, 0) through the engine, shows nothing itself, and identifies the unit.
TEST_F (IdentificationTest, ALockHeldByAnotherProgramPostsEventTwoAndTheQueryGoesOn)
{
    const auto folder = juce::File::createTempFile ("enginelock");
    ASSERT_TRUE (folder.createDirectory());
    juce::ChildProcess other;
    ASSERT_TRUE (testsupport::startProbe (other, "16|" + portName + "|" + portName + "|" + folder.getFullPathName()));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return folder.getChildFile ("held").exists(); }, 30000));

    EngineTimer timer (*manager);
    ASSERT_TRUE (manager->queueVersionQuery());
    ASSERT_TRUE (runUntilIdle());
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        for (const auto& e : timer.events)
            if (e.code == EngineEvent::deviceInUse)
                return true;
        return false;
    }, 5000));

    bool sawInUse = false;
    for (const auto& e : timer.events)
        if (e.code == EngineEvent::deviceInUse)
        {
            EXPECT_EQ (e, (EngineTimer::Event { EngineEvent::deviceInUse, 1, 0 }));
            sawInUse = true;
        }
    EXPECT_TRUE (sawInUse);
    EXPECT_EQ (manager->getOperation (OperationId::queryDeviceVersion).getResult(), resultDone);
    EXPECT_TRUE (manager->isFirmwareKnown());
    ASSERT_NE (app->get().getDeviceLock(), nullptr);
    EXPECT_FALSE (app->get().getDeviceLock()->isHeld());
    EXPECT_TRUE (prompts.getShown().empty());

    folder.getChildFile ("release").create();
    EXPECT_EQ (testsupport::finishProbe (other), testsupport::probeTookLock);
    folder.deleteRecursively();
}
} // namespace identificationtest
