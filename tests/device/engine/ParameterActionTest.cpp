#include <gtest/gtest.h>

#include "device/link/ParamAddressForTests.h"

#include "device/engine/ParameterAction.h"
#include "device/engine/K3ComponentComm.h"
#include "platform/ProgramClock.h"

#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace parameteractiontest
{
namespace
{
// An owner that records the sets an action sends (as the modifier dialog
// overrides the mixin's set).
class RecordingOwner : public K3ComponentComm
{
public:
    RecordingOwner() : K3ComponentComm ("the recording owner") {}
    struct Set
    {
        ParamAddress address;
        bool coalesce;
        bool withUndo;
    };
    std::vector<Set> sets;

    void setParameter (const ParamAddress& a, bool coalesce, juce::UndoManager* undo) override
    {
        sets.push_back ({ a, coalesce, undo != nullptr });
    }
};
}

TEST (ParameterAction, PerformSendsTheNewValueAndUndoTheOldOneWithoutCoalescing)
{
    RecordingOwner owner;
    ParameterAction action (&owner, address (58, 2, 82, 0.75f), true, 9, 3.0f);

    ASSERT_TRUE (action.perform());
    ASSERT_TRUE (action.undo());
    ASSERT_EQ (owner.sets.size(), 2u);

    EXPECT_EQ (owner.sets[0].address.effectId, 58);
    EXPECT_EQ (owner.sets[0].address.paramId, 2);
    EXPECT_EQ (owner.sets[0].address.command, 82);
    EXPECT_FLOAT_EQ (owner.sets[0].address.value, 0.75f);
    EXPECT_TRUE (owner.sets[0].coalesce);
    EXPECT_FALSE (owner.sets[0].withUndo);

    EXPECT_EQ (owner.sets[1].address.effectId, 58);
    EXPECT_EQ (owner.sets[1].address.paramId, 2);
    EXPECT_EQ (owner.sets[1].address.command, 9);
    EXPECT_FLOAT_EQ (owner.sets[1].address.value, 3.0f);
    EXPECT_FALSE (owner.sets[1].coalesce);
    EXPECT_FALSE (owner.sets[1].withUndo);
}

TEST (ParameterAction, AnActionWithoutAnOwnerIsNeitherPerformedNorRecorded)
{
    juce::UndoManager undo;
    EXPECT_FALSE (undo.perform (new ParameterAction (nullptr, address (58, 2, 82, 0.5f), false, 82, 0.1f)));
    EXPECT_FALSE (undo.canUndo());

    ParameterAction empty;
    EXPECT_FALSE (empty.perform());
    EXPECT_FALSE (empty.undo());
}

TEST (ParameterAction, EditsJoinOneStepOnlyWhenTheSameAddressAndCommandFollowWithin100Ms)
{
    struct Case
    {
        const char* what;
        uint32_t firstTime;
        ParamAddress first;
        uint32_t secondTime;
        ParamAddress second;
        bool startsNew;
    };
    const Case cases[] = {
        { "same instant", 1000, address (58, 2, 82, 0.1f), 1000, address (58, 2, 82, 0.9f), false },
        { "99 ms later", 1000, address (58, 2, 82, 0.1f), 1099, address (58, 2, 82, 0.9f), false },
        { "100 ms later", 1000, address (58, 2, 82, 0.1f), 1100, address (58, 2, 82, 0.9f), true },
        { "99 ms earlier", 1099, address (58, 2, 82, 0.1f), 1000, address (58, 2, 82, 0.9f), false },
        { "another parameter", 1000, address (58, 2, 82, 0.1f), 1010, address (58, 3, 82, 0.9f), true },
        { "another effect", 1000, address (58, 2, 82, 0.1f), 1010, address (59, 2, 82, 0.9f), true },
        { "another command", 1000, address (58, 2, 9, 1.0f), 1010, address (58, 2, 82, 0.9f), true },
        { "across the clock's wrap", 0xFFFFFFC0u, address (58, 2, 82, 0.1f), 0x10, address (58, 2, 82, 0.9f), false },
    };

    RecordingOwner owner;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ManualProgramClock clock (c.firstTime);
        ScopedProgramClock scoped (clock);
        const ParameterAction previous (&owner, c.first, true, 82, 0.0f);
        clock.set (c.secondTime);
        const ParameterAction next (&owner, c.second, true, 82, 0.0f);
        EXPECT_EQ (next.startsNewTransaction (previous), c.startsNew);
    }

    // The empty record the mixin starts with never joins.
    ManualProgramClock clock (0);
    ScopedProgramClock scoped (clock);
    EXPECT_TRUE (ParameterAction (&owner, address (0, 0, 0, 0.0f), false, 0, 0.0f).startsNewTransaction (ParameterAction()));
}
} // namespace parameteractiontest
