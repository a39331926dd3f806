// A writing job that stops without any request the unit refused is told by
// its own reason, never as "the unit refused a read it depends on": a block
// whose data cannot be addressed to the target block, a channel the target
// block does not have.
#include "device/engine/WorkerFixture.h"

#include "device/engine/K3DeviceManager.h"

#include <memory>

namespace jobownreasonstest
{
namespace
{
class JobOwnReasonsTest : public enginetest::WorkerFixture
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

TEST_F (JobOwnReasonsTest, ABlockWhoseDataCannotBeAddressedToTheTargetSaysSo)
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

TEST_F (JobOwnReasonsTest, AChannelTheTargetBlockDoesNotHaveSaysSo)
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
}
