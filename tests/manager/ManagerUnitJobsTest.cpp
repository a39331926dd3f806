// The memory manager's operations, walked from their rows of the table of
// unit jobs against the simulated unit: each read the row names refused and
// left unanswered in turn, each write refused in turn. The job is not done,
// nothing is written after the failed read, and the operation's failure text
// is the job's own (what it could not write or read, and why), never a
// generic port text.

#include "manager/ManageThreadFixture.h"

#include "base/GlobalConfiguration.h"
#include "irnam/nam/NamModelRecord.h"
#include "irnam/nam/NamSysExMessages.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimCabinetStore.h"
#include "support/UnitJobStarters.h"

namespace managerunitjobstest
{
namespace
{
using managethreadtest::ManageThreadFixture;
using testsupport::UnitJobFault;

const std::vector<UnitJobId> managerRows { UnitJobId::managerWritePresets,      UnitJobId::managerWriteCabs,
                                           UnitJobId::managerWriteNamModels,    UnitJobId::managerExportPresets,
                                           UnitJobId::managerExportCabs,        UnitJobId::managerExportNamModels,
                                           UnitJobId::managerUpdateAmpChannels, UnitJobId::managerSoftResetAmps,
                                           UnitJobId::managerExportPresetBlocks };

const testsupport::UnitJobWalk walk { "ManagerUnitJobsTest", managerRows };

constexpr uint16_t amp1 = 58, amp2 = 59;
constexpr int preset = 5;

juce::MemoryBlock bytesOfWords (const std::vector<uint32_t>& words)
{
    juce::MemoryBlock block (words.size() * 4);
    auto* bytes = static_cast<uint8_t*> (block.getData());
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = (uint8_t) (words[i] >> (8 * b));
    return block;
}

class ManagerUnitJobsTest : public ManageThreadFixture, public ::testing::WithParamInterface<UnitJobFault>
{
protected:
    void SetUp() override
    {
        ManageThreadFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto folder = root().getChildFile ("Blocks");
        ASSERT_TRUE (folder.createDirectory());
        settings().blocksDefsDir = folder.getFullPathName();
        app->get().getBlockLibrary()->setSettings (&settings());
        app->get().getBlockLibrary()->setDevice (16, 33, 0);
    }

    // The preset of the amp operations and the block export holds both amps.
    void withBothAmps()
    {
        ASSERT_TRUE (unit->changePreset (preset));
        for (auto amp : { amp1, amp2 })
        {
            if (unit->withState ([amp] (SimUnitState& s) { return s.findBlock (amp) != nullptr; }))
                continue;
            const int cell = unit->withState ([] (SimUnitState& s) {
                for (int c = 83; c >= 0; --c)
                    if (s.getEditBuffer().grid[(size_t) c].blockId == 0)
                        return c;
                return -1;
            });
            ASSERT_TRUE (unit->placeBlock (cell, amp));
        }
        ASSERT_EQ (unit->withState ([] (SimUnitState& s) { return s.storePreset (preset); }), 0);
    }

    // The first block of the preset's grid has a parameter with a modifier
    // attached: the unit names the modifier's data by id 2.
    uint16_t giveAModifier()
    {
        const auto withData = unit->withState ([] (SimUnitState& s) {
            for (const auto& cell : s.getStoredPreset (preset).grid)
                if (cell.blockId != 0 && cell.blockId < 1024)
                    return (uint16_t) cell.blockId;
            return (uint16_t) 0;
        });
        EXPECT_NE (withData, 0);
        EXPECT_TRUE (effects().addParamValueString (withData, 1, "x"));
        effects().findParamDefinition (withData, 1)->setValues (1, 0.0f, 1.0f, 1.0f, 0, 0);
        unit->addHandlers ([withData] (SimHandlerTable& table) {
            auto previous = *table.findEnvelope (57);
            table.setEnvelopeHandler (57, [withData, previous] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
                if (r.firstArg == withData && r.secondArg == 1)
                    ctx.replyEnvelope (r, r.firstArg, r.secondArg, 2u, 0);
                else
                    previous (ctx, f, r);
            });
        });
        return withData;
    }

    juce::MemoryBlock storedPresetDump()
    {
        auto reader = makeThread();
        reader->addJob (0, 20);
        EXPECT_TRUE (runOperation (*reader, TarqonManageThread::exportPresets));
        juce::MemoryBlock dump;
        EXPECT_TRUE (reader->getJobData (0, dump));
        return dump;
    }

    static juce::MemoryBlock namDump()
    {
        auto model = std::make_unique<NamModelRecord>();
        toDeviceNamName ("Walked Model", model->info.name);
        model->valid = 1;
        juce::OwnedArray<juce::MidiMessage> messages;
        packNamModelSysEx (*model, 0, 0, 16, messages);
        juce::MemoryBlock dump;
        for (auto* m : messages)
            dump.append (m->getRawData(), (size_t) m->getRawDataSize());
        return dump;
    }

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
        withBothAmps();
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

    EXPECT_TRUE (UnitRoundTrip::unlistedRequests().isEmpty()) << UnitRoundTrip::unlistedRequests().joinIntoString (", ");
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

//==============================================================================
// The faults of the class in the manager's own words.

// A new name the unit refuses: the slot is not stored, the job is not done
// (the list keeps the rename to save), and the name list keeps what the unit
// holds.
TEST_F (ManagerUnitJobsTest, ARenameTheUnitRefusesIsNotStoredNorTakenAsSaved)
{
    auto thread = makeThread();
    thread->addJob (0, preset, storedPresetDump(), true, "Refused Name");
    unit->clearLog();
    unit->setForcedCommandStatus (40, SimStatus::badRequest);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::writePresets));
    unit->setForcedCommandStatus (40, -1);

    EXPECT_FALSE (thread->isJobDone (0));
    EXPECT_EQ (unit->countEnvelopeRequests (38), 0);
    juce::String cached;
    manager->getCachedPresetName (preset, cached);
    EXPECT_NE (cached, "Refused Name");
    EXPECT_EQ (thread->getFailureText(), "Saving presets in Manage Presets was not completed: 1 value could not be "
                                         "written to the unit (the unit refused).");
}

// A name that cannot be read back after the store is marked unread in the
// name list, never the old name left standing, and the job says so.
TEST_F (ManagerUnitJobsTest, ANameNotReadBackAfterTheStoreIsMarkedUnread)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE (effects().addParamValueString (EffectId::global, 0xFFFF, "old name"));
    auto thread = makeThread();
    thread->addJob (0, preset, storedPresetDump(), true, "Stored Name");
    unit->setForcedCommandStatus (42, SimStatus::badRequest);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::writePresets));
    unit->setForcedCommandStatus (42, -1);

    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (preset); }), "Stored Name");
    juce::String cached;
    ASSERT_TRUE (manager->getCachedPresetName (preset, cached));
    EXPECT_EQ (cached, Tier3DeviceManager::unreadPresetName);
    EXPECT_FALSE (thread->isJobDone (0));
    EXPECT_TRUE (thread->getFailureText().contains ("could not read the name of preset")) << thread->getFailureText();
}

// Save All Blocks: a modifier whose data cannot be read fails its preset
// (nothing of it goes to the library) and is named, as the engine's block
// copy fails.
TEST_F (ManagerUnitJobsTest, SaveAllBlocksWithAnUnreadableModifierSavesNothingOfThePresetAndNamesIt)
{
    withBothAmps();
    const auto withData = giveAModifier();
    // The modifier's data (id 2 in the unit's answer) is refused; every
    // block's own dump is read.
    unit->addHandlers ([withData] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (57);
        table.setEnvelopeHandler (57, [withData, previous] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg == withData && r.secondArg == 1)
                ctx.replyEnvelope (r, r.firstArg, r.secondArg, 777u, 0);
            else
                previous (ctx, f, r);
        });
        auto dump = *table.findRaw (0x1F);
        table.setRawHandler (0x1F, [dump] (SimContext& ctx, const SimFrame& frame) {
            if (frame.field (0, 2) == 777)
                ctx.replyStatus (0x1F, SimStatus::badRequest);
            else
                dump (ctx, frame);
        });
    });

    auto thread = makeThread();
    thread->addJob (0, preset);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::exportPresetBlocks));

    EXPECT_FALSE (thread->isJobDone (0));
    EXPECT_TRUE (root().getChildFile ("Blocks").findChildFiles (juce::File::findFiles, true, "*.blk").isEmpty());
    EXPECT_TRUE (thread->getFailureText().contains ("preset " + juce::String (preset))) << thread->getFailureText();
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
