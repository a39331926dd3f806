// The table of unit jobs: every row is walked by a test, and every row
// changes the unit or fills something with what it read.

#include "device/engine/UnitJobs.h"
#include "support/UnitJobStarters.h"

#include <gtest/gtest.h>

namespace unitjobstabletest
{
TEST (EveryUnitJob, IsWalkedByATest)
{
    for (int i = 0; i < numUnitJobs; ++i)
    {
        const auto& row = getUnitJobs()[i];
        if (row.id == UnitJobId::engineOperation)
            continue;   // the engine's operations are walked from the engine's table
        EXPECT_EQ (testsupport::unitJobWalks().count (row.id), 1u)
            << "\"" << row.name << "\" has a row in the table of unit jobs but no test walks it: register its starter.";
    }
}

TEST (EveryUnitJob, ChangesTheUnitOrFillsSomethingWithWhatItRead)
{
    for (int i = 0; i < numUnitJobs; ++i)
    {
        const auto& row = getUnitJobs()[i];
        if (row.id == UnitJobId::engineOperation)
            continue;
        EXPECT_TRUE (row.writesToUnit || row.writesElsewhere) << row.name;
        EXPECT_EQ (row.writesToUnit, row.numWrites > 0) << row.name << ": a job that writes to the unit names its writes";
        EXPECT_TRUE (row.numReads > 0 || row.writesToUnit) << row.name << ": a job that fills something names its reads";
    }
}
}
