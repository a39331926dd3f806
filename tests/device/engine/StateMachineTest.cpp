#include <gtest/gtest.h>

#include "device/engine/PresetStateMachine.h"
#include "platform/ProgramClock.h"

#include <functional>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace statemachinetest
{
namespace
{
void addSteps (PresetStateMachine& machine, std::initializer_list<int32_t> steps)
{
    for (auto step : steps)
        machine.addStep (step, true);
}

// Runs a machine the way the executor runs steps that send nothing: step 1
// completes it, step 3 counts a pass, and the machine then decides where to
// go. The work data is filled after the start, as requesters do. Returns the
// codes visited, in order.
std::vector<int32_t> runLocally (PresetStateMachine& machine,
                                 const std::function<void (PresetStateMachine&)>& fillWorkData = {},
                                 int maxTicks = 200)
{
    std::vector<int32_t> visited;
    machine.start();
    if (fillWorkData)
        fillWorkData (machine);

    for (int tick = 0; tick < maxTicks && machine.isRunning(); ++tick)
    {
        const auto step = machine.getCurrentStep();
        visited.push_back (step);

        if (step == QvlStateMachine::stepComplete)
        {
            machine.finish (QvlStateMachine::resultCompleted);
            break;
        }

        if (step == QvlStateMachine::stepLoopEnd)
            ++machine.loopCount;

        machine.advance();
    }
    return visited;
}

int countOf (const std::vector<int32_t>& steps, int32_t code)
{
    return static_cast<int> (std::count (steps.begin(), steps.end(), code));
}
}

TEST (QvlStateMachine, StepsReadOneOffTheEndAndZeroBeforeTheStart)
{
    QvlStateMachine machine;
    machine.addStep (0, true);
    machine.addStep (18, true);
    machine.addStep (1, true);

    struct Case { int32_t index; int32_t step; };
    for (auto c : { Case { -5, 0 }, Case { -1, 0 }, Case { 0, 0 }, Case { 1, 18 }, Case { 2, 1 }, Case { 3, 1 }, Case { 100, 1 } })
        EXPECT_EQ (machine.getStep (c.index), c.step) << "index " << c.index;
}

TEST (QvlStateMachine, SetStepIndexAcceptsOnlyPositionsInsideTheList)
{
    QvlStateMachine machine;
    for (auto step : { 0, 18, 1 })
        machine.addStep (step, true);

    ASSERT_TRUE (machine.setStepIndex (1));

    struct Case { int32_t index; bool accepted; int32_t after; };
    for (auto c : { Case { -1, false, 1 }, Case { 3, false, 1 }, Case { 2, true, 2 }, Case { 0, true, 0 } })
    {
        EXPECT_EQ (machine.setStepIndex (c.index), c.accepted) << c.index;
        EXPECT_EQ (machine.getStepIndex(), c.after) << c.index;
    }
}

TEST (QvlStateMachine, MandatoryFlagsFollowTheSteps)
{
    QvlStateMachine machine;
    machine.addStep (0, true);
    machine.addStep (5, false);
    machine.addStep (1, true);

    EXPECT_TRUE (machine.isStepMandatory (0));
    EXPECT_FALSE (machine.isStepMandatory (1));
    EXPECT_FALSE (machine.isStepMandatory (-1));
    EXPECT_FALSE (machine.isStepMandatory (3));

    machine.setStepIndex (1);
    EXPECT_FALSE (machine.isCurrentStepMandatory());
}

TEST (QvlStateMachine, StartAndFinishKeepTheTimesAndTheFinalStep)
{
    ManualProgramClock clock (5000);
    ScopedProgramClock scoped (clock);

    QvlStateMachine machine;
    for (auto step : { 0, 18, 1 })
        machine.addStep (step, true);

    machine.start();
    EXPECT_TRUE (machine.isRunning());
    EXPECT_EQ (machine.getResult(), QvlStateMachine::resultRunning);
    EXPECT_EQ (machine.getStartTime(), 5000u);

    clock.advance (40);
    machine.setStepIndex (1);
    machine.finish (QvlStateMachine::resultFailed);
    EXPECT_FALSE (machine.isRunning());
    EXPECT_EQ (machine.getResult(), QvlStateMachine::resultFailed);
    EXPECT_EQ (machine.getFinalStep(), 18);
    EXPECT_EQ (machine.getFinishTime(), 5040u);
    EXPECT_EQ (machine.getStartTimeAtFinish(), 5000u);

    // A reset clears the run but keeps the copy of the start time.
    machine.reset();
    EXPECT_EQ (machine.getResult(), QvlStateMachine::resultIdle);
    EXPECT_EQ (machine.getFinalStep(), 0);
    EXPECT_EQ (machine.getStepIndex(), 0);
    EXPECT_EQ (machine.getStartTime(), 0u);
    EXPECT_EQ (machine.getFinishTime(), 0u);
    EXPECT_EQ (machine.getStartTimeAtFinish(), 5000u);
}

TEST (QvlStateMachine, FinishPastTheLastStepRecordsStepOne)
{
    QvlStateMachine machine;
    machine.addStep (0, true);
    machine.addStep (1, true);
    machine.start();
    machine.advance();
    machine.advance(); // past the end
    EXPECT_EQ (machine.getCurrentStep(), 1);
    machine.finish (QvlStateMachine::resultCompleted);
    EXPECT_EQ (machine.getFinalStep(), 1);
}

TEST (QvlStateMachine, StatusDelayIsOverOnlyAfterItHasPassed)
{
    ManualProgramClock clock (1000);
    ScopedProgramClock scoped (clock);

    QvlStateMachine machine;
    machine.addStep (0, true);
    machine.start();

    clock.set (1125);
    EXPECT_FALSE (machine.isStatusDelayOver());
    clock.set (1126);
    EXPECT_TRUE (machine.isStatusDelayOver());

    QvlStateMachine immediate;
    immediate.clearStatusDelay();
    immediate.start();
    EXPECT_FALSE (immediate.isStatusDelayOver()); // 0 is not more than 0
    clock.advance (1);
    EXPECT_TRUE (immediate.isStatusDelayOver());
}

TEST (QvlStateMachine, StatusDelayCountsAcrossAClockWrap)
{
    ManualProgramClock clock (0xFFFFFFF0u);
    ScopedProgramClock scoped (clock);

    QvlStateMachine machine;
    machine.start();
    clock.advance (200); // wraps past zero
    EXPECT_TRUE (machine.isStatusDelayOver());
}

TEST (QvlStateMachine, DefaultsShowProgressAfterADelayAndReportTimeouts)
{
    QvlStateMachine machine;
    EXPECT_TRUE (machine.showsProgress());
    EXPECT_TRUE (machine.showsWaitCursor());
    EXPECT_TRUE (machine.reportsTimeout());
    EXPECT_EQ (machine.getStatusDelay(), 125);
    EXPECT_EQ (machine.getStatusText(), "Please wait... Communicating");
    EXPECT_EQ (machine.getResult(), QvlStateMachine::resultIdle);
}

//==============================================================================
TEST (PresetStateMachine, LoopBodyRunsLoopLimitTimesAndAtLeastOnce)
{
    struct Case { int32_t limit; int bodyPasses; };
    for (auto c : { Case { 0, 1 }, Case { 1, 1 }, Case { 2, 2 }, Case { 5, 5 } })
    {
        PresetStateMachine machine;
        addSteps (machine, { 0, 2, 37, 38, 39, 3, 1 });
        const auto visited = runLocally (machine, [&] (PresetStateMachine& m) { m.loopLimit = c.limit; });

        EXPECT_EQ (countOf (visited, 38), c.bodyPasses) << "limit " << c.limit;
        EXPECT_EQ (countOf (visited, 2), 1) << "the loop start runs once";
        EXPECT_EQ (machine.getResult(), QvlStateMachine::resultCompleted);
        EXPECT_EQ (machine.getFinalStep(), 1);
    }
}

TEST (PresetStateMachine, LoopOfMoveBlockRepeatsOnlyItsBody)
{
    PresetStateMachine machine;
    addSteps (machine, { 0, 37, 2, 51, 3, 1 });
    const auto visited = runLocally (machine, [] (PresetStateMachine& m) { m.loopLimit = 3; });

    EXPECT_EQ (visited, (std::vector<int32_t> { 0, 37, 2, 51, 3, 51, 3, 51, 3, 1 }));
}

TEST (PresetStateMachine, LoopLimitIsComparedUnsigned)
{
    // A limit of -1 reads as the largest count: the loop goes back again.
    PresetStateMachine machine;
    addSteps (machine, { 0, 2, 38, 3, 1 });
    machine.start();
    machine.loopLimit = -1;
    machine.loopCount = 1000;
    machine.setStepIndex (3);
    machine.advance();
    EXPECT_EQ (machine.getStepIndex(), 2);

    // A negative count reads as very large: the loop is left.
    machine.loopLimit = 5;
    machine.loopCount = -1;
    machine.setStepIndex (3);
    machine.advance();
    EXPECT_EQ (machine.getStepIndex(), 4);
}

TEST (PresetStateMachine, LoopEndWithoutLoopStartMovesOn)
{
    PresetStateMachine machine;
    addSteps (machine, { 0, 38, 3, 1 });
    const auto visited = runLocally (machine);
    EXPECT_EQ (visited, (std::vector<int32_t> { 0, 38, 3, 1 }));
}

TEST (PresetStateMachine, LoopingBackKeepsTheTimeoutCountAndMovingOnClearsIt)
{
    PresetStateMachine machine;
    addSteps (machine, { 0, 2, 38, 3, 1 });
    machine.start();
    machine.loopLimit = 2;
    machine.setStepIndex (3);
    machine.incrementTimeoutCount();

    machine.advance(); // loops back
    EXPECT_EQ (machine.getStepIndex(), 2);
    EXPECT_EQ (machine.getTimeoutCount(), 1);

    machine.loopCount = 2;
    machine.setStepIndex (3);
    machine.advance(); // leaves the loop
    EXPECT_EQ (machine.getStepIndex(), 4);
    EXPECT_EQ (machine.getTimeoutCount(), 0);
}

TEST (PresetStateMachine, HoldKeepsOrdinaryStepsButNotLoopEndsOrSetChannel)
{
    struct Case { int32_t step; bool hold; bool channelsLeft; int32_t loopCount; int32_t expectedIndex; };
    // Steps: 0 begin, 1 a worker step, 2 loop start, 3 body, 4 loop end, 5 Set Channel, 6 complete.
    const Case cases[] = {
        { 1, true, false, 0, 1 },  // held on a worker step
        { 1, false, false, 0, 2 }, // released: moves on
        { 4, true, false, 5, 5 },  // loop end ignores the hold: done looping, moves on
        { 4, true, false, 0, 3 },  // loop end ignores the hold: loops back
        { 5, true, false, 0, 6 },  // Set Channel ignores the hold: empty list moves on
        { 5, false, true, 0, 5 },  // Set Channel stays while changes remain
        { 7, true, false, 0, 7 },  // past the end: the hold still counts
        { 7, false, false, 0, 8 },
    };

    for (const auto& c : cases)
    {
        PresetStateMachine machine;
        addSteps (machine, { 0, 19, 2, 38, 3, 47, 1 });
        machine.start();
        machine.loopLimit = 2;
        machine.loopCount = c.loopCount;
        machine.hold = c.hold;
        if (c.channelsLeft)
            machine.channelList.add ({ 58, 1 });

        if (c.step < machine.getNumSteps())
            ASSERT_TRUE (machine.setStepIndex (c.step));
        else
            for (int i = 0; i < c.step; ++i)
                machine.QvlStateMachine::advance();

        machine.advance();
        EXPECT_EQ (machine.getStepIndex(), c.expectedIndex) << "step index " << c.step << " hold " << c.hold;
    }
}

TEST (PresetStateMachine, SetChannelStaysUntilItsListIsEmpty)
{
    PresetStateMachine machine;
    addSteps (machine, { 0, 47, 1 });
    machine.start();
    machine.channelList.add ({ 58, 1 });
    machine.channelList.add ({ 62, 2 });
    machine.setStepIndex (1);

    int passes = 0;
    while (machine.getCurrentStep() == 47 && passes < 10)
    {
        // The step takes one change per pass.
        if (! machine.channelList.isEmpty())
            machine.channelList.remove (0);
        machine.advance();
        ++passes;
    }
    EXPECT_EQ (passes, 2);
    EXPECT_EQ (machine.getCurrentStep(), 1);
}

TEST (PresetStateMachine, StartErasesWorkDataFilledEarlierButKeepsCountsAsBusy)
{
    PresetStateMachine machine;
    EXPECT_TRUE (machine.getCountsAsBusy());
    machine.setCountsAsBusy (false);

    machine.loopCount = 3;
    machine.loopLimit = 4;
    machine.dumpLocationA = 127;
    machine.dumpLocationB = 127;
    machine.blockId = 58;
    machine.channel = 2;
    machine.position = 17;
    machine.itemList.add (5);
    machine.presetList.add (9);
    machine.paramAddress = { 58, 12, 82, 0.5f };
    machine.insertList.add ((58 << 16) | 3);
    machine.connectionList.add (0x123456789ull);
    machine.channelList.add ({ 58, 1 });
    machine.data.append ("abc", 3);
    machine.swapChannel = 1;
    machine.swapChannelExtra = 1;
    machine.argument = 0x10002;
    machine.number = 300;
    machine.tempo = 120.0f;
    machine.text = "Lead";
    machine.pasteFlag = true;
    machine.hold = true;
    machine.fixedProgress = false;
    machine.workRecord.id = 7;
    machine.workRecord.value = 8;
    machine.workRecord.entries[3] = { 1, 2, 3 };
    machine.workRecord.firstList.add (1);
    machine.workRecord.secondList.add (2);

    machine.start();

    EXPECT_EQ (machine.loopCount, 0);
    EXPECT_EQ (machine.loopLimit, 0);
    EXPECT_EQ (machine.dumpLocationA, 0);
    EXPECT_EQ (machine.dumpLocationB, 0);
    EXPECT_EQ (machine.blockId, 0);
    EXPECT_EQ (machine.channel, 0);
    EXPECT_EQ (machine.position, 0);
    EXPECT_TRUE (machine.itemList.isEmpty());
    EXPECT_TRUE (machine.presetList.isEmpty());
    EXPECT_EQ (machine.paramAddress.effectId, 0);
    EXPECT_EQ (machine.paramAddress.paramId, 0);
    EXPECT_EQ (machine.paramAddress.command, 0);
    EXPECT_EQ (machine.paramAddress.value, 0.0f);
    EXPECT_TRUE (machine.insertList.isEmpty());
    EXPECT_TRUE (machine.connectionList.isEmpty());
    EXPECT_TRUE (machine.channelList.isEmpty());
    EXPECT_EQ (machine.data.getSize(), 0u);
    EXPECT_EQ (machine.swapChannel, 0);
    EXPECT_EQ (machine.swapChannelExtra, 0);
    EXPECT_EQ (machine.argument, 0);
    EXPECT_EQ (machine.number, 0);
    EXPECT_EQ (machine.tempo, 0.0f);
    EXPECT_TRUE (machine.text.isEmpty());
    EXPECT_FALSE (machine.pasteFlag);
    EXPECT_FALSE (machine.hold);
    EXPECT_TRUE (machine.fixedProgress);
    EXPECT_EQ (machine.workRecord.id, -1);
    EXPECT_EQ (machine.workRecord.value, 0);
    EXPECT_EQ (machine.workRecord.entries[3].flag, 0);
    EXPECT_EQ (machine.workRecord.entries[3].value, 0);
    EXPECT_EQ (machine.workRecord.entries[3].item, 0);
    EXPECT_TRUE (machine.workRecord.firstList.isEmpty());
    EXPECT_TRUE (machine.workRecord.secondList.isEmpty());

    EXPECT_FALSE (machine.getCountsAsBusy());
    EXPECT_TRUE (machine.isRunning());
    EXPECT_EQ (machine.getResult(), QvlStateMachine::resultRunning);
}

TEST (PresetStateMachine, ConstructedMachineIsResetAndCountsAsBusy)
{
    PresetStateMachine machine;
    EXPECT_FALSE (machine.isRunning());
    EXPECT_EQ (machine.getResult(), QvlStateMachine::resultIdle);
    EXPECT_FALSE (machine.hold);
    EXPECT_TRUE (machine.fixedProgress);
    EXPECT_EQ (machine.workRecord.id, -1);
    EXPECT_TRUE (machine.getCountsAsBusy());
}
} // namespace statemachinetest
