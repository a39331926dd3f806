#include <gtest/gtest.h>

#include "device/engine/NamedOperations.h"
#include "device/engine/PresetStateMachine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace namedoperationstest
{
namespace
{
struct Expected
{
    int index;
    std::string name;
    int begin, end;
    std::vector<int32_t> steps;
};

// The operations as the unit's protocol documents them, typed in here
// separately from the program's table.
const std::vector<Expected> expectedOperations = {
    { 0, "Query device version", 3, 4, { 0, 4, 5, 6, 8, 7, 72, 1 } },
    { 1, "Initialization", 7, 8, { 0, 14, 16, 1 } },
    { 2, "Query device name", 5, 6, { 0, 7, 1 } },
    { 3, "Library Load", 9, 10, { 0, 9, 1 } },
    { 4, "Query All Param Definitions", 15, 16, { 0, 10, 13, 12, 73, 1 } },
    { 5, "Query Param Definition", 17, 18, { 0, 11, 1 } },
    { 6, "Refresh Preset Names", 19, 20, { 0, 12, 1 } },
    { 7, "Refresh Cabinet Names", 21, 22, { 0, 13, 1 } },
    { 8, "Refresh NAM Models", 23, 24, { 0, 15, 1 } },
    { 9, "Change Preset", 25, 26, { 0, 18, 1 } },
    { 10, "Revert Preset", 27, 28, { 0, 19, 1 } },
    { 11, "Clear Preset", 29, 30, { 0, 20, 1 } },
    { 12, "Set Preset Name", 31, 32, { 0, 21, 1 } },
    { 13, "Save Preset", 33, 34, { 0, 17, 1 } },
    { 14, "File Snapshot", 35, 36, { 0, 26, 1 } },
    { 15, "File Export to Sysex", 37, 38, { 0, 26, 1 } },
    { 16, "Get Preset Data", 39, 40, { 0, 26, 1 } },
    { 17, "File Export to Templates", 41, 42, { 0, 26, 1 } },
    { 18, "Export Preset Bundle", 47, 48, { 0, 29, 1 } },
    { 19, "Import Preset Bundle", 45, 46, { 0, 28, 1 } },
    { 20, "Paste Preset", 43, 44, { 0, 32, 35, 1 } },
    { 21, "Change Scene", 49, 50, { 0, 22, 1 } },
    { 22, "Set Scene Name", 51, 52, { 0, 23, 1 } },
    { 23, "Copy Scene", 53, 54, { 0, 24, 1 } },
    { 24, "Swap Scenes", 55, 56, { 0, 25, 1 } },
    { 25, "Set Tempo", 57, 58, { 0, 36, 1 } },
    { 26, "Delete Block", 59, 60, { 0, 2, 37, 38, 39, 3, 1 } },
    { 27, "Insert Block", 61, 62, { 0, 2, 37, 41, 42, 43, 3, 1 } },
    { 28, "Bypass Block", 63, 64, { 0, 44, 1 } },
    { 29, "Set bypass in all scenes", 63, 64, { 0, 45, 1 } },
    { 30, "Bypass all blocks in current scene", 63, 64, { 0, 46, 1 } },
    { 31, "Reset Block", 73, 74, { 0, 50, 1 } },
    { 32, "Set Channel", 65, 66, { 0, 47, 1 } },
    { 33, "Set Channel in all scenes", 65, 66, { 0, 48, 1 } },
    { 34, "Copy Channel", 67, 68, { 0, 49, 1 } },
    { 35, "Block Connect", 75, 76, { 0, 53, 1 } },
    { 36, "Move Block", 71, 72, { 0, 37, 2, 51, 3, 1 } },
    { 37, "Swap Blocks", 71, 72, { 0, 52, 1 } },
    { 38, "Block Copy", 77, 78, { 0, 55, 1 } },
    { 39, "Block Paste", 79, 80, { 0, 56, 1 } },
    { 40, "Library Query", 11, 12, { 0, 54, 1 } },
    { 41, "Library Query", 13, 14, { 0, 54, 1 } },
    { 42, "Import User Cab", 81, 82, { 0, 33, 35, 1 } },
    { 43, "Export User Cab", 83, 84, { 0, 27, 1 } },
    { 44, "Channel Copy", 85, 86, { 0, 57, 1 } },
    { 45, "Channel Paste", 87, 88, { 0, 58, 1 } },
    { 46, "Channel Copy to All", 89, 90, { 0, 59, 1 } },
    { 47, "Clear Layout", 91, 92, { 0, 60, 1 } },
    { 48, "Copy Layout", 93, 94, { 0, 61, 1 } },
    { 49, "Paste Layout", 95, 96, { 0, 62, 1 } },
    { 50, "Clear Switch", 97, 98, { 0, 63, 1 } },
    { 51, "Copy Switch", 99, 100, { 0, 64, 1 } },
    { 52, "Paste Switch", 101, 102, { 0, 65, 1 } },
    { 53, "Swap Switch", 103, 104, { 0, 66, 1 } },
    { 54, "Clear Switch", 105, 106, { 0, 67, 1 } },
    { 55, "Copy Switch", 107, 108, { 0, 68, 1 } },
    { 56, "Paste Switch", 109, 110, { 0, 69, 1 } },
    { 57, "Download", 111, 112, { 0, 34, 35, 1 } },
    { 58, "Unlink All Global Blocks", 113, 114, { 0, 70, 1 } },
    { 59, "Batch set a block's parameter", 115, 116, { 0, 30, 1 } },
    { 60, "Listing preset and scene names", 117, 118, { 0, 31, 1 } },
    { 61, "Listing preset and scene names", 0, 0, { 0, 71, 1 } },
};

std::vector<int32_t> stepsOf (const QvlStateMachine& machine)
{
    std::vector<int32_t> steps;
    for (int i = 0; i < machine.getNumSteps(); ++i)
        steps.push_back (machine.getStep (i));
    return steps;
}
}

TEST (NamedOperations, TableHoldsEveryOperationWithItsNameEventsAndSteps)
{
    ASSERT_EQ (static_cast<int> (expectedOperations.size()), numNamedOperations);
    const auto* table = getNamedOperations();

    for (const auto& expected : expectedOperations)
    {
        const auto& row = table[expected.index];
        SCOPED_TRACE ("operation " + std::to_string (expected.index));
        EXPECT_EQ (toIndex (row.id), expected.index);
        EXPECT_EQ (std::string (row.name), expected.name);
        EXPECT_EQ (row.beginEvent, expected.begin);
        EXPECT_EQ (row.endEvent, expected.end);
        EXPECT_EQ (std::vector<int32_t> (row.steps, row.steps + row.numSteps), expected.steps);
    }
}

TEST (NamedOperations, ConfiguredMachinesCarryTheTable)
{
    const auto* table = getNamedOperations();

    for (const auto& expected : expectedOperations)
    {
        SCOPED_TRACE ("operation " + std::to_string (expected.index));
        PresetStateMachine machine;
        configureNamedOperation (machine, table[expected.index]);

        EXPECT_EQ (machine.getName(), juce::String (expected.name));
        int32_t begin = -1, end = -1;
        machine.getEvents (begin, end);
        EXPECT_EQ (begin, expected.begin);
        EXPECT_EQ (end, expected.end);
        EXPECT_EQ (stepsOf (machine), expected.steps);
        EXPECT_TRUE (machine.getCountsAsBusy());
        EXPECT_TRUE (machine.reportsTimeout());

        // Only step 5 of the version query is optional.
        for (int i = 0; i < machine.getNumSteps(); ++i)
            EXPECT_EQ (machine.isStepMandatory (i), ! (expected.index == 0 && i == 2)) << "step " << i;
    }
}

TEST (NamedOperations, FiveMachinesChangeTheProgressDefaults)
{
    const auto* table = getNamedOperations();
    const std::set<int> silent { 5, 28, 31 };
    const std::set<int> immediate { 42, 43 };

    for (int i = 0; i < numNamedOperations; ++i)
    {
        PresetStateMachine machine;
        configureNamedOperation (machine, table[i]);
        EXPECT_EQ (machine.showsProgress(), silent.count (i) == 0) << i;
        EXPECT_EQ (machine.showsWaitCursor(), silent.count (i) == 0) << i;
        EXPECT_EQ (machine.getStatusDelay(), immediate.count (i) != 0 ? 0 : 125) << i;
    }
}

TEST (NamedOperations, EveryListStartsWithBeginAndEndsWithComplete)
{
    const auto* table = getNamedOperations();
    for (int i = 0; i < numNamedOperations; ++i)
    {
        const auto& row = table[i];
        ASSERT_GE (row.numSteps, 3) << i;
        ASSERT_LE (row.numSteps, NamedOperation::maxSteps) << i;
        EXPECT_EQ (row.steps[0], 0) << i;
        EXPECT_EQ (row.steps[row.numSteps - 1], 1) << i;
        for (int s = 1; s < row.numSteps - 1; ++s)
            EXPECT_NE (row.steps[s], 1) << i;
    }
}

TEST (NamedOperations, EventCodesAreSharedOnlyWhereDocumented)
{
    const auto* table = getNamedOperations();
    std::map<int, std::set<int>> operationsByEvent;

    for (int i = 0; i < numNamedOperations; ++i)
    {
        if (table[i].beginEvent != 0)
            operationsByEvent[table[i].beginEvent].insert (i);
        if (table[i].endEvent != 0)
            operationsByEvent[table[i].endEvent].insert (i);
    }

    const std::map<int, std::set<int>> shared {
        { 63, { 28, 29, 30 } }, { 64, { 28, 29, 30 } },
        { 65, { 32, 33 } }, { 66, { 32, 33 } },
        { 71, { 36, 37 } }, { 72, { 36, 37 } },
    };

    for (int code = 3; code <= 118; ++code)
    {
        const auto found = operationsByEvent.find (code);
        if (code == 69 || code == 70)
        {
            EXPECT_EQ (found, operationsByEvent.end()) << code << " is used by no operation";
            continue;
        }

        ASSERT_NE (found, operationsByEvent.end()) << code;
        const auto sharedIt = shared.find (code);
        if (sharedIt != shared.end())
            EXPECT_EQ (found->second, sharedIt->second) << code;
        else
            EXPECT_EQ (found->second.size(), 1u) << code;
    }

    // The engine's own codes belong to no operation.
    EXPECT_EQ (operationsByEvent.count (EngineEvent::operationsAborted), 0u);
    EXPECT_EQ (operationsByEvent.count (EngineEvent::deviceInUse), 0u);
    EXPECT_EQ (operationsByEvent.size(), 114u);
}
} // namespace namedoperationstest
