#include <gtest/gtest.h>

#include "base/HoldTimer.h"
#include "platform/ProgramClock.h"

TEST (HoldTimer, RunsForItsLengthThenEndsByItself)
{
    ManualProgramClock clock (5000);
    ScopedProgramClock scoped (clock);

    HoldTimer hold (3000);
    EXPECT_FALSE (hold.isActive());

    hold.begin();
    EXPECT_TRUE (hold.isActive());
    clock.advance (3000);
    EXPECT_TRUE (hold.isActive());
    clock.advance (1);
    EXPECT_FALSE (hold.isActive());
    EXPECT_FALSE (hold.active);

    // Once ended it stays ended, even when the clock would put it in range.
    clock.set (5001);
    EXPECT_FALSE (hold.isActive());
}

TEST (HoldTimer, CountsAcrossTheWrapOfTheClock)
{
    ManualProgramClock clock (0xFFFFFF00u);
    ScopedProgramClock scoped (clock);

    HoldTimer hold (3000);
    hold.begin();
    clock.advance (0x100 + 2000); // wrapped past 0
    EXPECT_TRUE (hold.isActive());
    clock.advance (1001);
    EXPECT_FALSE (hold.isActive());
}

TEST (HoldTimer, EndAndRestart)
{
    ManualProgramClock clock (100);
    ScopedProgramClock scoped (clock);

    HoldTimer hold (3000);
    hold.begin();
    hold.end();
    EXPECT_FALSE (hold.isActive());

    clock.advance (10000);
    hold.begin();
    EXPECT_TRUE (hold.isActive());
    EXPECT_EQ (hold.start, 10100u);
}
