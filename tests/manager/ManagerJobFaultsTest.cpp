// The memory manager's worker against the simulated unit, where the unit
// refuses one request of a job: the job is not done and says what it could
// not write or read, a name is never left as it was before a failed read
// back, and Save All Blocks gives the library nothing of a preset whose
// modifier it could not read.
#include "manager/ManagerJobsFixture.h"

namespace managerjobfaultstest
{
namespace
{
using namespace managerjobstest;

class ManagerJobFaultsTest : public ManagerJobsFixture
{
};
}


// A new name the unit refuses: the slot is not stored, the job is not done
// (the list keeps the rename to save), and the name list keeps what the unit
// holds.
TEST_F (ManagerJobFaultsTest, ARenameTheUnitRefusesIsNotStoredNorTakenAsSaved)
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
TEST_F (ManagerJobFaultsTest, ANameNotReadBackAfterTheStoreIsMarkedUnread)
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

// A command the unit refuses is no write: a soft reset refused leaves the
// preset unstored and the job not done (a reply alone is no success).
TEST_F (ManagerJobFaultsTest, ASoftResetTheUnitRefusesIsNotStoredNorDone)
{
    withBothAmps (preset);
    auto thread = makeThread();
    thread->addJob (0, preset);
    unit->clearLog();
    unit->setForcedCommandStatus (135, SimStatus::badRequest);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::softResetAmps));
    unit->setForcedCommandStatus (135, -1);

    EXPECT_FALSE (thread->isJobDone (0));
    EXPECT_EQ (unit->countEnvelopeRequests (38), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (135), 1);
}

// Save All Blocks: a modifier whose data cannot be read fails its preset
// (nothing of it goes to the library) and is named, as the engine's block
// copy fails.
TEST_F (ManagerJobFaultsTest, SaveAllBlocksWithAnUnreadableModifierSavesNothingOfThePresetAndNamesIt)
{
    withBothAmps (preset);
    // The modifier's data (id 777 in the unit's answer) is refused; every
    // block's own dump is read.
    giveAModifier (777);
    unit->addHandlers ([] (SimHandlerTable& table) {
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

}
