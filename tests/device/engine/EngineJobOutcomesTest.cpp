// What the engine's jobs make of a request that failed, or of none:
// - a writing job that stops without any request the unit refused is told by
//   its own reason, never as "the unit refused a read it depends on" (a block
//   whose data cannot be addressed to the target block, a channel the target
//   block does not have);
// - a NAM slot the unit refused or left unanswered is marked unknown in its
//   place, never shown empty.
#include "device/engine/WorkerFixture.h"

#include "device/engine/K3DeviceManager.h"

#include <memory>

namespace enginejoboutcomestest
{
namespace
{
class EngineJobOutcomesTest : public enginetest::WorkerFixture
{
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        if (HasFatalFailure())
            return;
        timer = std::make_unique<enginetest::EngineTimer> (*manager);
        ASSERT_TRUE (manager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle());
        ASSERT_TRUE (manager->isFirmwareKnown());
    }

    void TearDown() override
    {
        timer.reset();
        WorkerFixture::TearDown();
    }

    // A block of the unit's current preset.
    int placedBlock()
    {
        return unit->withState ([] (SimUnitState& s) {
            for (const auto& cell : s.getEditBuffer().grid)
                if (cell.blockId != 0 && cell.blockId < 1024)
                    return (int) cell.blockId;
            return 0;
        });
    }

    juce::String told() const { return prompts.getShownTexts().joinIntoString (" | "); }

    std::unique_ptr<enginetest::EngineTimer> timer;
};

TEST_F (EngineJobOutcomesTest, ABlockWhoseDataCannotBeAddressedToTheTargetSaysSo)
{
    const int target = placedBlock();
    ASSERT_NE (target, 0);
    // A library block whose first message is no block dump header.
    BlockData block;
    const uint8_t notAHeader[] = { 0xF0, 0x00, 0x01, 0x74, 0x10, 0x75, 0x01, 0x02, 0x00, 0xF7 };
    block.addMessage (juce::MemoryBlock (notAHeader, sizeof (notAHeader)), false);
    prompts.clearShown();

    ASSERT_TRUE (manager->queueBlockPaste (target, &block, false));
    ASSERT_TRUE (runUntilIdle (60000));

    EXPECT_EQ (manager->getOperation (OperationId::blockPaste).getResult(), QvlStateMachine::resultFailed);
    EXPECT_TRUE (told().contains ("cannot be addressed")) << told();
    EXPECT_FALSE (told().contains ("refused a read")) << told();
}

TEST_F (EngineJobOutcomesTest, AChannelTheTargetBlockDoesNotHaveSaysSo)
{
    const int target = placedBlock();
    ASSERT_NE (target, 0);
    ASSERT_TRUE (manager->queueChannelCopy (target, 0));
    ASSERT_TRUE (runUntilIdle (60000));
    ASSERT_TRUE (manager->hasChannelClipboard());
    prompts.clearShown();

    // Channel 20: no block has so many.
    ASSERT_TRUE (manager->queueChannelPaste (target, 20, nullptr, false));
    ASSERT_TRUE (runUntilIdle (60000));

    EXPECT_EQ (manager->getOperation (OperationId::channelPaste).getResult(), QvlStateMachine::resultFailed);
    EXPECT_TRUE (told().contains ("has no channel")) << told();
    EXPECT_FALSE (told().contains ("refused a read")) << told();
}
}
// Refused, or left unanswered: the slot keeps its place marked unknown, the
// slots around it keep their models.
class EngineJobOutcomesNamSlot : public EngineJobOutcomesTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (EngineJobOutcomesNamSlot, AFailedSlotIsMarkedUnknownNeverEmpty)
{
    constexpr int failedSlot = 3;
    const bool silent = GetParam();
    ASSERT_TRUE (unit->withState ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity); }));
    unit->addHandlers ([silent] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (136);
        table.setEnvelopeHandler (136, [silent, previous] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if ((int) r.value != failedSlot)
                previous (ctx, f, r);
            else if (! silent)
                ctx.replyEnvelopeStatus (r, SimStatus::badRequest);
        });
    });

    ASSERT_TRUE (manager->refreshNamModels());
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        if (silent)
            clock.advance (500);
        return manager->getRunQueue().isEmpty();
    }, 60000));

    juce::Array<NamModelInfo> models;
    manager->getNamModelList (models);
    ASSERT_GT (models.size(), failedSlot + 1);
    EXPECT_EQ (getNamModelName (models[failedSlot]), "<UNKNOWN>");
    EXPECT_NE (getNamModelName (models[failedSlot + 1]).trim(), "");
}

INSTANTIATE_TEST_SUITE_P (Faults, EngineJobOutcomesNamSlot, ::testing::Values (false, true),
                          [] (const auto& info) { return std::string (info.param ? "Silent" : "Refused"); });
}
