#include "manager/ManageThreadFixture.h"

#include "device/link/MidiProcessing.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExMultiMsgTimer.h"

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace managethreadcontroltest
{
namespace
{
using managethreadtest::ManageThreadFixture;

class ManageThreadControlTest : public ManageThreadFixture
{
protected:
    juce::MemoryBlock storedDump (int preset)
    {
        const auto words = unit->withState ([preset] (SimUnitState& s) { return s.getStoredPreset (preset).getImage(); });
        PresetImage image;
        image.words.append (words.data(), words.size() * sizeof (uint16_t));
        juce::Array<juce::MidiMessage> frames;
        EXPECT_TRUE (buildPresetDumpFrames (image, frames, 16));
        juce::MemoryBlock bytes;
        for (const auto& f : frames)
            bytes.append (f.getRawData(), (size_t) f.getRawDataSize());
        return bytes;
    }

    // Preset changes as the unit does them; the callback sees each first.
    void watchPresetChanges (std::function<void (uint32_t)> seen)
    {
        unit->addHandlers ([seen] (SimHandlerTable& table) {
            table.setEnvelopeHandler (39, [seen] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
                seen (r.value);
                ctx.replyEnvelopeStatus (r, ctx.state.changePreset ((int) r.value));
            });
        });
    }
};
}

TEST_F (ManageThreadControlTest, TheBusyParameterRuleMasksTheBetaBit)
{
    struct Case { uint8_t model; uint32_t major, minor; bool uses; };
    const Case cases[] {
        { 16, 1, 13, false }, { 16, 1, 14, true }, { 16, 2, 0, true }, { 16, 0x41, 14, true },
        { 16, 0x40, 99, false }, { 16, 0x41, 13, false }, { 18, 0, 0, true }, { 17, 33, 0, false }, { 3, 20, 0, false },
    };
    for (const auto& c : cases)
    {
        FirmwareVersion fw;
        fw.model = c.model;
        fw.major = c.major;
        fw.minor = c.minor;
        EXPECT_EQ (usesManagerBusyParameter (fw), c.uses) << (int) c.model << " " << c.major << "." << c.minor;
    }
}

TEST_F (ManageThreadControlTest, AStoreRefusedForOneJobLeavesOnlyThatJobNotDone)
{
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (38, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            ctx.replyEnvelopeStatus (r, r.value == 1 ? (uint8_t) 5 : ctx.state.storePreset ((int) r.value));
        });
    });

    auto thread = makeThread();
    for (int i = 0; i < 3; ++i)
        thread->addJob (i, i, storedDump (30 + i), false, {});
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::writePresets));

    EXPECT_TRUE (thread->isJobDone (0));
    EXPECT_FALSE (thread->isJobDone (1));
    EXPECT_TRUE (thread->isJobDone (2));
    juce::MemoryBlock data;
    EXPECT_FALSE (thread->getJobData (1, data));
}

TEST_F (ManageThreadControlTest, AJobThatTimesOutFailsAndTheNextGoesOn)
{
    unit->setSilentFunction (0x03, true);
    auto thread = makeThread();
    thread->addJob (0, 4);
    thread->addJob (1, 5);
    ASSERT_TRUE (thread->startOperation (TarqonManageThread::exportPresets));

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x03) >= 1; }));
    unit->setSilentFunction (0x03, false);
    // The first request times out only when the clock passes its 10 s. The
    // clock goes at most 13 s past the first request's arrival, so that the
    // second job's request, sent once the first has timed out, keeps most of
    // its own 10 s however late the unit takes it in (a loaded machine can
    // run many rounds of this loop in between).
    int advancedMs = 0;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        if (unit->countReceived (0x03) >= 2)
            return true;
        if (advancedMs < TarqonManageThread::dumpTimeoutMs + 3000)
        {
            clock.advance (1000);
            advancedMs += 1000;
        }
        return false;
    }, 30000));
    ASSERT_TRUE (waitForEnd (*thread));

    EXPECT_FALSE (thread->isJobDone (0));
    EXPECT_TRUE (thread->isJobDone (1));
}

TEST_F (ManageThreadControlTest, JobsAndOperationStayWhileTheThreadRuns)
{
    unit->setSilentFunction (0x03, true);
    auto thread = makeThread();
    thread->addJob (0, 6);
    ASSERT_TRUE (thread->startOperation (TarqonManageThread::exportPresets));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x03) >= 1; }));

    EXPECT_FALSE (thread->startOperation (TarqonManageThread::exportCabs));
    EXPECT_EQ (thread->getOperation(), TarqonManageThread::exportPresets);
    thread->addJob (1, 7);
    EXPECT_EQ (thread->getNumJobs(), 1);
    thread->clearJobs();
    EXPECT_EQ (thread->getNumJobs(), 1);

    juce::String text;
    thread->getProgress (text);
    EXPECT_EQ (text, "Exporting preset 6");

    // A stop: the request already sent is flagged and waited for until it
    // ends (here: its time-out); the job is not done.
    thread->signalThreadShouldExit();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (1000);
        return ! thread->isThreadRunning();
    }, 30000));
    EXPECT_FALSE (thread->isJobDone (0));

    text = "unchanged";
    EXPECT_EQ (thread->getProgress (text), 0.0);
    EXPECT_EQ (text, "unchanged");
}

TEST_F (ManageThreadControlTest, APauseHoldsBeforeTheNextJobUntilItIsCleared)
{
    std::unique_ptr<K3TarqonManageThread> thread = makeThread();
    auto* raw = thread.get();
    watchPresetChanges ([raw] (uint32_t preset) {
        if (preset == 0)
            raw->setPaused (true);
    });
    thread->addJob (0, 0, storedDump (40), false, {});
    thread->addJob (1, 1, storedDump (41), false, {});
    ASSERT_TRUE (thread->startOperation (TarqonManageThread::writePresets));

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return thread->isJobDone (0); }));
    // The job in progress finished; the next one waits.
    EXPECT_FALSE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (39) >= 2; }, 400));
    EXPECT_TRUE (thread->isPaused());

    thread->setPaused (false);
    ASSERT_TRUE (waitForEnd (*thread));
    EXPECT_TRUE (thread->isJobDone (1));
    EXPECT_EQ (unit->countEnvelopeRequests (39), 2);
}

TEST_F (ManageThreadControlTest, AStopThatEndsAPauseStartsNoFurtherJob)
{
    for (auto code : { TarqonManageThread::writePresets, TarqonManageThread::updateAmpChannels,
                       TarqonManageThread::exportPresetBlocks })
    {
        SCOPED_TRACE (code);
        unit->clearLog();
        auto thread = makeThread();
        thread->addJob (0, 0, storedDump (42), false, {});
        thread->setPaused (true);
        ASSERT_TRUE (thread->startOperation (code));
        thread->signalThreadShouldExit();
        ASSERT_TRUE (waitForEnd (*thread));

        EXPECT_FALSE (thread->isJobDone (0));
        EXPECT_EQ (unit->countEnvelopeRequests (39), 0);
    }
}

TEST_F (ManageThreadControlTest, AStopDuringATransferEndsThatJobNotDone)
{
    unit->setSilentFunction (0x78, true);
    auto thread = makeThread();
    thread->addJob (0, 3, storedDump (43), false, {});
    thread->addJob (1, 4, storedDump (44), false, {});
    ASSERT_TRUE (thread->startOperation (TarqonManageThread::writePresets));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x78) >= 1; }));

    thread->signalThreadShouldExit();
    ASSERT_TRUE (waitForEnd (*thread));
    EXPECT_FALSE (thread->isJobDone (0));
    EXPECT_FALSE (thread->isJobDone (1));
    EXPECT_EQ (unit->countEnvelopeRequests (38), 0);

    // The transfer itself is left to its owner.
    manager->getTransport()->getMultiMsgTimer().cancel();
}

TEST_F (ManageThreadControlTest, SoftResetOnTheGenerationThreadDoesNothing)
{
    TarqonManageThread thread (identity());
    thread.addJob (0, 0);
    ASSERT_TRUE (runOperation (thread, TarqonManageThread::softResetAmps));
    EXPECT_FALSE (thread.isJobDone (0));
    EXPECT_EQ (unit->countEnvelopeRequests (39), 0);

    // Codes outside the table end at once as well.
    ASSERT_TRUE (runOperation (thread, 10));
    EXPECT_FALSE (thread.isJobDone (0));
}
}

namespace managethreadcontroltest
{
// The thread's frames carry the model byte of the unit it was made for, and
// the command numbers of that model: those of model 16 on model 18, none (0)
// on an older model.
TEST_F (ManageThreadControlTest, RequestsFollowTheModelOfTheThreadsUnit)
{
    struct Case { uint8_t model; uint32_t change; };
    for (const auto& c : { Case { 18, 39 }, Case { 3, 0 } })
    {
        SCOPED_TRACE ((int) c.model);
        unit->clearLog();
        auto fw = identity();
        fw.model = c.model;
        K3TarqonManageThread thread (fw);
        thread.addJob (0, 2);
        // The unit (of model 16) may leave such frames unanswered: their
        // time-outs pass with the clock.
        ASSERT_TRUE (thread.startOperation (TarqonManageThread::softResetAmps));
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            clock.advance (500);
            return ! thread.isThreadRunning();
        }, 60000));

        bool sawChange = false;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            SimEnvelope envelope;
            if (frame.getFunction() != SimWire::envelopeFunction || ! SimEnvelope::read (frame, envelope))
                continue;
            EXPECT_EQ (entry.frame.getRawData()[4], c.model);
            if (envelope.command == c.change && envelope.value == 2)
                sawChange = true;
        }
        EXPECT_TRUE (sawChange);
    }
}
}
