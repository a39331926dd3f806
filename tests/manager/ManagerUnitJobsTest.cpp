// The memory manager's operations, walked from their rows of the table of
// unit jobs against the simulated unit: each read the row names refused and
// left unanswered in turn, each write refused in turn. The job is not done,
// nothing is written after the failed read, and the operation's failure text
// is the job's own (what it could not write or read, and why), never a
// generic port text.

#include "manager/ManagerJobsFixture.h"

#include "support/UnitJobStarters.h"

namespace managerunitjobstest
{
namespace
{
using namespace managerjobstest;
using testsupport::UnitJobFault;

const std::vector<UnitJobId> managerRows { UnitJobId::managerWritePresets,      UnitJobId::managerWriteCabs,
                                           UnitJobId::managerWriteNamModels,    UnitJobId::managerExportPresets,
                                           UnitJobId::managerExportCabs,        UnitJobId::managerExportNamModels,
                                           UnitJobId::managerUpdateAmpChannels, UnitJobId::managerSoftResetAmps,
                                           UnitJobId::managerExportPresetBlocks };

const testsupport::UnitJobWalk walk { "ManagerUnitJobsTest", managerRows };

class ManagerUnitJobsTest : public managerjobstest::ManagerJobsFixture, public ::testing::WithParamInterface<UnitJobFault>
{
protected:
    // One job of the row's operation on the thread; its operation code.
    int32_t addJobOf (TarqonManageThread& thread, const UnitJobFault& fault)
    {
        switch (fault.id)
        {
            case UnitJobId::managerWritePresets:
                thread.addJob (0, preset, storedPresetDump(), true, "Walked Name");
                return TarqonManageThread::writePresets;
            case UnitJobId::managerWriteCabs:
                // The clear of a slot is its own write: an empty IR.
                thread.addJob (0, 2 * 1024 + 4,
                               bytesOfWords (SimCabinetStore::makeIr (fault.request.number == 0x1B ? "<EMPTY>" : "Walked Cab",
                                                                      0x80, 3)),
                               false, {});
                return TarqonManageThread::writeCabs;
            case UnitJobId::managerWriteNamModels:
                thread.addJob (0, 3, namDump(), true, "Walked Model");
                return TarqonManageThread::writeNamModels;
            case UnitJobId::managerExportPresets:
                thread.addJob (0, preset);
                return TarqonManageThread::exportPresets;
            case UnitJobId::managerExportCabs:
                thread.addJob (0, 2 * 1024 + 0);
                return TarqonManageThread::exportCabs;
            case UnitJobId::managerExportNamModels:
                thread.addJob (0, 0);
                return TarqonManageThread::exportNamModels;
            case UnitJobId::managerUpdateAmpChannels:
                thread.addJob (0, preset);
                return TarqonManageThread::updateAmpChannels;
            case UnitJobId::managerSoftResetAmps:
                thread.addJob (0, preset);
                return TarqonManageThread::softResetAmps;
            case UnitJobId::managerExportPresetBlocks:
                thread.addJob (0, preset);
                return TarqonManageThread::exportPresetBlocks;
            default:
                ADD_FAILURE() << "no starter for " << getUnitJob (fault.id).name;
                return 0;
        }
    }

    void fail (const UnitJobFault& fault, bool on)
    {
        const auto& r = fault.request;
        if (r.envelope)
        {
            if (fault.silent)
                unit->setSilentCommand (r.number, on);
            else
                unit->setForcedCommandStatus (r.number, on ? SimStatus::badRequest : -1);
        }
        else if (fault.silent)
            unit->setSilentFunction ((uint8_t) r.number, on);
        else
            unit->setForcedFunctionStatus ((uint8_t) r.number, on ? SimStatus::badRequest : -1);
    }

    static bool matches (const UnitRequest& r, const SimFrame& frame, const SimEnvelope* envelope)
    {
        return r.envelope ? envelope != nullptr && envelope->command == r.number
                          : envelope == nullptr && frame.getFunction() == r.number;
    }

    // The writes of the row the unit received after the faulted request
    // first came.
    int writesAfterTheFault (const UnitJobFault& fault) const
    {
        const auto& row = getUnitJob (fault.id);
        int count = 0;
        bool faulted = false;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            SimEnvelope envelope;
            const bool isEnvelope = frame.getFunction() == SimWire::envelopeFunction && SimEnvelope::read (frame, envelope);
            const auto* e = isEnvelope ? &envelope : nullptr;
            if (! faulted && matches (fault.request, frame, e))
            {
                faulted = true;
                continue;
            }
            if (faulted)
                for (int i = 0; i < row.numWrites; ++i)
                    count += matches (row.writes[i], frame, e) ? 1 : 0;
        }
        EXPECT_TRUE (faulted) << "the request was never sent";
        return count;
    }
};

TEST_P (ManagerUnitJobsTest, TheJobIsNotDoneWritesNothingAfterAFailedReadAndSaysWhy)
{
    const auto& fault = GetParam();
    const auto& row = getUnitJob (fault.id);
    if (fault.id == UnitJobId::managerUpdateAmpChannels || fault.id == UnitJobId::managerSoftResetAmps
        || fault.id == UnitJobId::managerExportPresetBlocks)
        withBothAmps (preset);
    // Something to export in the walked cab and model slots.
    ASSERT_TRUE (unit->withState ([] (SimUnitState& s) {
        return s.cabinets.write (2, 0, s.identity, SimCabinetStore::makeIr ("Kept", 0x80, 1));
    }));

    if (fault.id == UnitJobId::managerExportPresetBlocks)
        giveAModifier();

    auto thread = makeThread();
    const auto code = addJobOf (*thread, fault);
    ASSERT_NE (code, 0);
    ASSERT_EQ (TarqonManageThread::getUnitJobRow (code), &row);

    unit->clearLog();
    fail (fault, true);
    ASSERT_TRUE (thread->startOperation (code));
    // A request left unanswered ends with its time-out, which passes with
    // the clock.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        if (fault.silent)
            clock.advance (500);
        return ! thread->isThreadRunning();
    }, 120000));
    fail (fault, false);

    EXPECT_FALSE (thread->isJobDone (0));
    if (fault.isRead)
    {
        EXPECT_EQ (writesAfterTheFault (fault), 0);
    }
    const auto told = thread->getFailureText();
    EXPECT_TRUE (told.isNotEmpty()) << "nothing to tell";
    EXPECT_FALSE (told.containsIgnoreCase ("time-out")) << told;
    if (! fault.isRead)
    {
        EXPECT_TRUE (told.contains ("could not be written")) << told;
    }
    // The job's own words: its name, or (the block export) the preset it
    // left out.
    EXPECT_TRUE (told.startsWith (row.name) || told.contains ("preset " + juce::String (preset))) << told;
}

INSTANTIATE_TEST_SUITE_P (Rows, ManagerUnitJobsTest, ::testing::ValuesIn (testsupport::unitJobFaults (managerRows)),
                          [] (const auto& info) { return testsupport::unitJobFaultName (info.param); });
}

//==============================================================================
// Every operation code of the worker has its row.
TEST (EveryManagerOperation, HasItsRowInTheTableOfUnitJobs)
{
    for (int32_t code = TarqonManageThread::writePresets; code <= TarqonManageThread::exportPresetBlocks; ++code)
        EXPECT_NE (TarqonManageThread::getUnitJobRow (code), nullptr) << "operation " << code << " has no row";
    EXPECT_EQ (TarqonManageThread::getUnitJobRow (0), nullptr);
}
}
