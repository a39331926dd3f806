// The requests end to end: queued through the manager's request functions,
// run by the engine on its timer, carried out by the simulated unit.
#include "device/engine/EngineFixture.h"
#include "model/K3EffectManager.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace operationrequestsunittest
{
namespace
{
using enginetest::EngineTimer;

class OperationRequestsUnitTest : public enginetest::EngineFixture
{
protected:
    template <typename Function>
    auto unitState (Function&& read)
    {
        return unit->withState ([&] (SimUnitState& s) { return read (s); });
    }

    void expectDone (OperationId id)
    {
        EXPECT_TRUE (runUntilIdle()) << manager->getOperation (id).getName();
        EXPECT_EQ (manager->getOperation (id).getResult(), 2) << manager->getOperation (id).getName();
    }
};
}

TEST_F (OperationRequestsUnitTest, PresetAndSceneRequestsChangeTheUnit)
{
    EngineTimer timer (*manager);
    const int busyBefore = app->get().getConfiguration()->busyOperationCount;

    manager->changePreset (5);
    expectDone (OperationId::changePreset);
    EXPECT_EQ (unitState ([] (SimUnitState& s) { return s.getCurrentPreset(); }), 5);

    manager->queueSetPresetName ("My Tone");
    expectDone (OperationId::setPresetName);
    EXPECT_EQ (unitState ([] (SimUnitState& s) { return s.getEditBuffer().name; }), "My Tone");

    manager->queueSavePreset (7);
    expectDone (OperationId::savePreset);
    EXPECT_EQ (unitState ([] (SimUnitState& s) { return s.getStoredPresetName (7); }), "My Tone");

    manager->queueChangeScene (3);
    expectDone (OperationId::changeScene);
    EXPECT_EQ (unitState ([] (SimUnitState& s) { return s.getCurrentScene(); }), 3);

    manager->queueSetSceneName (2, "Verse");
    expectDone (OperationId::setSceneName);
    EXPECT_EQ (unitState ([] (SimUnitState& s) { return s.getEditBuffer().sceneNames[2]; }), "Verse");

    // Every operation counted as busy while it was queued, and no longer.
    EXPECT_EQ (app->get().getConfiguration()->busyOperationCount, busyBefore);
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (OperationRequestsUnitTest, GridRequestsInsertBypassSetChannelMoveAndDeleteOnTheUnit)
{
    EngineTimer timer (*manager);
    constexpr int cellA = 4 * 6 + 5;   // column 4, row 5
    constexpr int cellB = 5 * 6 + 5;   // column 5, row 5

    // A reverb through the single-block request, a delay through the list.
    const auto first = freeReverbInstance();
    const auto second = (uint16_t) unitState ([] (SimUnitState& s) { return s.findFreeInstance (BlockType::delay); });
    ASSERT_GT (first, 0);
    ASSERT_GT (second, 0);
    ASSERT_LT (second, 1024);
    ASSERT_EQ (cellBlock (cellA), 0);
    ASSERT_EQ (cellBlock (cellB), 0);

    ASSERT_TRUE (manager->queueInsertBlock (cellA, first));
    expectDone (OperationId::insertBlock);
    EXPECT_EQ (cellBlock (cellA), first);

    ASSERT_TRUE (manager->queueInsertBlocks ({ (int32_t) (((uint32_t) second << 16) | cellB) }));
    expectDone (OperationId::insertBlock);
    EXPECT_EQ (cellBlock (cellB), second);

    ASSERT_TRUE (manager->queueBypassBlock (first, 1, false));
    expectDone (OperationId::bypassBlock);
    EXPECT_NE (unitState ([&] (SimUnitState& s) { return (int) s.getEditBuffer().findBlock (first)->bypassMask; }), 0);

    ASSERT_TRUE (manager->queueSetChannel (second, 1, false));
    expectDone (OperationId::setChannel);
    EXPECT_EQ (unitState ([&] (SimUnitState& s) { return s.channelOf (*s.getEditBuffer().findBlock (second)); }), 1);

    // Two cells towards higher columns: column 5 to column 7.
    ASSERT_TRUE (manager->queueMoveBlock (cellB, 1, 2));
    expectDone (OperationId::moveBlock);
    EXPECT_EQ (cellBlock (cellB), 0);
    EXPECT_EQ (cellBlock (cellB + 12), second);

    ASSERT_TRUE (manager->queueDeleteBlocks ({ cellA, cellB + 12 }));
    expectDone (OperationId::deleteBlock);
    EXPECT_EQ (cellBlock (cellA), 0);
    EXPECT_EQ (cellBlock (cellB + 12), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (51), 2);

    // An empty delete request sends nothing and leaves cell 0 alone.
    const int cell0 = cellBlock (0);
    ASSERT_TRUE (manager->queueDeleteBlocks ({}));
    EXPECT_TRUE (manager->getRunQueue().isEmpty());
    EXPECT_EQ (unit->countEnvelopeRequests (51), 2);
    EXPECT_EQ (cellBlock (0), cell0);
    EXPECT_TRUE (prompts.getShown().empty());
}
} // namespace operationrequestsunittest
