#include <gtest/gtest.h>

#include "model/ObjectSetCnt.h"
#include "widgets/QVLEffectParam_Impl.h"
#include "platform/ProgramClock.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace objectsetcnttest
{
namespace
{
struct Binding : public QVLEffectParam_Impl
{
    void paramNameChanged() override {}
};

struct NoCounters : public ObjectSetCnt
{
    bool countersSupported() override { return false; }
};
}

TEST (ObjectSetCnt, CountMovesReportAChangeUntilSeen)
{
    ObjectSetCnt counters;
    counters.addObject (58);
    EXPECT_TRUE (counters.hasChanged (58)); // never seen: 0 against -1

    counters.markAllSeen();
    EXPECT_FALSE (counters.hasChanged (58));

    counters.setCount (58, 5);
    EXPECT_TRUE (counters.hasChanged (58));
    EXPECT_TRUE (counters.hasChanged (58));
    counters.markAllSeen();
    EXPECT_FALSE (counters.hasChanged (58));

    // 0 is a count like any other: a change from 5, then no change while
    // the unit keeps reporting it.
    counters.setCount (58, 0);
    EXPECT_TRUE (counters.hasChanged (58));
    counters.markAllSeen();
    for (int poll = 0; poll < 3; ++poll)
    {
        counters.setCount (58, 0);
        EXPECT_FALSE (counters.hasChanged (58));
    }
}

TEST (ObjectSetCnt, TheFirstCountReadAfterAddingOrForgettingIsAChange)
{
    for (const int32_t first : { 0, 7 })
    {
        SCOPED_TRACE (first);
        ObjectSetCnt counters;
        counters.addObject (199);
        counters.markAllSeen();
        ASSERT_FALSE (counters.hasChanged (199));

        counters.setCount (199, first);
        EXPECT_TRUE (counters.hasChanged (199));
        counters.markAllSeen();
        counters.setCount (199, first);
        EXPECT_FALSE (counters.hasChanged (199));

        counters.forget (199);
        EXPECT_TRUE (counters.hasChanged (199));
        counters.markAllSeen();
        counters.setCount (199, first);
        EXPECT_TRUE (counters.hasChanged (199)) << "the first count after forgetting";
        counters.markAllSeen();
        counters.setCount (199, first);
        EXPECT_FALSE (counters.hasChanged (199));
    }
}

TEST (ObjectSetCnt, UnknownIdsAndDuplicatesChangeNothing)
{
    ObjectSetCnt counters;
    counters.addObject (1);
    counters.addObject (1);
    EXPECT_EQ (counters.size(), 1);

    counters.setCount (2, 9);
    EXPECT_FALSE (counters.hasChanged (2));
    counters.removeObject (2);
    EXPECT_EQ (counters.size(), 1);

    counters.addParamOf (nullptr);
    Binding binding;
    binding.setEffectId (70);
    counters.addParamOf (&binding);
    EXPECT_NE (counters.findItem (70), nullptr);
}

TEST (ObjectSetCnt, RemoveKeepsOrderAndResetForgetsCounts)
{
    ObjectSetCnt counters;
    for (int16_t id : { 10, 11, 12, 13 })
        counters.addObject (id);
    counters.removeObject (11);
    ASSERT_EQ (counters.size(), 3);

    counters.setCount (12, 4);
    counters.markAllSeen();
    counters.resetAll();
    EXPECT_EQ (counters.findItem (12)->count, 0);
    EXPECT_TRUE (counters.hasChanged (12));
    counters.clear();
    EXPECT_EQ (counters.size(), 0);
}

TEST (NeedsRefresh, WithoutCountersTheHoldDecidesAtItsLength)
{
    ManualProgramClock clock (20000);
    ScopedProgramClock scoped (clock);
    NoCounters counters;
    HoldTimer hold (3000);

    EXPECT_TRUE (needsRefresh (&counters, 58, &hold));
    hold.begin();

    clock.advance (2999);
    EXPECT_FALSE (needsRefresh (&counters, 58, &hold));
    clock.advance (1);
    EXPECT_FALSE (needsRefresh (&counters, 58, &hold));
    clock.advance (1);
    EXPECT_TRUE (needsRefresh (&counters, 58, &hold));
    EXPECT_FALSE (hold.active);

    EXPECT_FALSE (needsRefresh (&counters, 58, nullptr));
}

TEST (NeedsRefresh, WithCountersTheCountDecidesAndEndsTheHold)
{
    ManualProgramClock clock (20000);
    ScopedProgramClock scoped (clock);
    ObjectSetCnt counters;
    counters.addObject (58);
    counters.markAllSeen();

    HoldTimer hold (3000);
    hold.begin();
    EXPECT_FALSE (needsRefresh (&counters, 58, &hold));
    EXPECT_TRUE (hold.active);

    counters.findItem (58)->count = 3; // moved without ending the hold
    EXPECT_TRUE (needsRefresh (&counters, 58, &hold));
    EXPECT_FALSE (hold.active);

    // A hold that has run out does not matter while counters decide.
    counters.markAllSeen();
    hold.begin();
    clock.advance (5000);
    EXPECT_FALSE (needsRefresh (&counters, 58, &hold));
}

TEST (NeedsRefresh, ParamRefreshOfABinding)
{
    ManualProgramClock clock (20000);
    ScopedProgramClock scoped (clock);
    NoCounters counters;
    Binding binding;
    binding.setEffectId (58);

    EXPECT_FALSE (needsParamRefresh (&counters, nullptr));
    binding.requestHold.begin();
    EXPECT_FALSE (needsParamRefresh (&counters, &binding));

    binding.setModifierEnabled (true);
    EXPECT_TRUE (needsParamRefresh (&counters, &binding));
    EXPECT_TRUE (binding.requestHold.active);
}
} // namespace objectsetcnttest
