#include "device/engine/WorkerFixture.h"
#include "support/PortPassForTests.h"
#include "support/TransportCheck.h"

#include "device/link/BlockDumpMessages.h"

#include <atomic>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace devicemanagerthreadtest
{
namespace
{
using enginetest::ProbeWorker;
using enginetest::simulatedFirmware;

class DeviceManagerThreadTest : public enginetest::WorkerFixture
{
protected:
    std::unique_ptr<DeviceManagerThread> makeWorker (const juce::String& name = {})
    {
        return manager->createWorkerThread (simulatedFirmware(), name);
    }

    MidiProcessing& transport() { return *manager->getTransport(); }

    uint32_t le32 (const uint8_t* bytes) const
    {
        return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
    }

    // What the polling worker should publish for the unit's current preset:
    // the record of every placed block in cell order, then Control, Foot
    // Controller and Performance (zeroed where the unit has no such block).
    std::vector<std::vector<uint8_t>> expectedRecords()
    {
        return unit->withState ([] (SimUnitState& s) {
            std::vector<int> ids;
            for (const auto& cell : s.getEditBuffer().grid)
                if (cell.blockId != 0)
                    ids.push_back (cell.blockId);
            for (int id : { 2, 199, 201 })
                ids.push_back (id);

            std::vector<std::vector<uint8_t>> records;
            for (int id : ids)
            {
                std::vector<uint8_t> record;
                if (s.getBlockRecord (id, record) != 0)
                    record.assign (80, 0);
                records.push_back (record);
            }
            return records;
        });
    }

    static std::vector<std::vector<uint8_t>> asBytes (const juce::Array<BlockStatus>& records)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : records)
            out.emplace_back (r.bytes.begin(), r.bytes.end());
        return out;
    }

    // Waits until the published state answers the test.
    bool waitForPublishedState (DeviceManagerThread& worker, const std::function<bool (bool, const PresetState&)>& test)
    {
        return testsupport::pumpUntil ([&] {
            PresetState state;
            const bool valid = worker.tryGetPolledState (state);
            return test (valid, state);
        }, 10000);
    }
};
}

//==============================================================================
// Waiting on a request.

TEST_F (DeviceManagerThreadTest, WaitForReplyEndsWithTheRequestsOutcome)
{
    struct Case
    {
        const char* name;
        bool paused, silent, unplug;
        int32_t expectedState;
        bool expectedExit;
    };
    const Case cases[] = {
        { "answered", false, false, false, SysExRequest::complete, false },
        { "cancelled by a pause", true, false, false, SysExRequest::cancelled, false },
        { "timed out with the ports open", false, true, false, SysExRequest::timedOut, false },
        { "timed out with the unit unplugged", false, true, true, SysExRequest::timedOut, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        unit->setSilentCommand (46, c.silent);
        transport().setCommunicationPaused (c.paused, PortPassForTests::pass());
        unit->clearLog();

        std::atomic<int32_t> state { -1 };
        std::atomic<bool> exitAfter { false };
        auto request = std::make_unique<SysExRequest> (envelopeRequest (46));
        ProbeWorker worker ([&] (ProbeWorker& w) {
            w.transport->enqueue (testsupport::sentByTheTest (request.get()));
            state = w.waitForReply (request.get());
            exitAfter = w.exitRequested();
        });
        worker.startThread();

        if (c.silent)
        {
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (46) == 1; }, 5000));
            if (c.unplug)
            {
                // The transport notices the vanished port at its next check.
                unit->unplug();
                transport().refreshDeviceListsNow();
                clock.advance (1001);
                ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport().arePortsOpen(); }, 5000));
            }
            clock.advance (SysExRequest::defaultTimeoutMs + 1);
        }

        ASSERT_TRUE (waitForEnd (worker));
        EXPECT_EQ (state.load(), c.expectedState);
        EXPECT_EQ (exitAfter.load(), c.expectedExit);
        EXPECT_FALSE (request->isInTransport());
        transport().setCommunicationPaused (false, PortPassForTests::pass());
        if (c.unplug)
            break; // the unit is gone for the rest of the test
    }
}

TEST_F (DeviceManagerThreadTest, WaitForReplyWithoutARequestAnswersZero)
{
    std::atomic<int32_t> state { -1 };
    ProbeWorker worker ([&] (ProbeWorker& w) { state = w.waitForReply (nullptr); });
    ASSERT_TRUE (runToEnd (worker));
    EXPECT_EQ (state.load(), 0);
}

TEST_F (DeviceManagerThreadTest, StoppingAWorkerWithdrawsTheRequestItWaitsOn)
{
    // The transport is busy with a request the unit never answers (and the
    // clock, standing still, never times it out); the polling worker's first
    // state request waits in the queue behind it.
    unit->setSilentCommand (46, true);
    auto blocker = std::make_unique<SysExRequest> (envelopeRequest (46));
    ASSERT_TRUE (transport().enqueue (testsupport::sentByTheTest (blocker.get())));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (46) == 1; }, 5000));

    auto worker = makeWorker ("PollingThread");
    ASSERT_TRUE (worker->startOperation (DeviceManagerThread::pollCurrentPreset, 0));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport().getNumQueuedRequests() == 1; }, 5000));

    // Asked to exit, the worker withdraws its request and ends, long before
    // the request in flight could end.
    worker->signalThreadShouldExit();
    ASSERT_TRUE (waitForEnd (*worker, 5000));
    EXPECT_EQ (blocker->getState(), SysExRequest::pending);
    EXPECT_EQ (transport().getNumQueuedRequests(), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (46), 1) << "the worker's request was never sent";

    transport().stopProcessing (PortPassForTests::pass());
    EXPECT_FALSE (blocker->isInTransport());
}

//==============================================================================
// The request helpers.

TEST_F (DeviceManagerThreadTest, ParameterReadsReturnTheUnitsValues)
{
    const auto expected = unit->withState ([] (SimUnitState& s) {
        SimParamReading reading;
        s.readParameter (EffectId::global, 1, reading);
        return reading;
    });

    std::atomic<bool> valueRead { false }, indexRead { false }, missingRead { true };
    float value = 0.0f;
    juce::String text;
    int32_t index = -1;
    ProbeWorker worker ([&] (ProbeWorker& w) {
        valueRead = w.getParameterValue (EffectId::global, 1, value, text);
        indexRead = w.getParameter (EffectId::global, 1, index);
        float unused = 0.0f;
        juce::String unusedText;
        missingRead = w.getParameterValue (4000, 1, unused, unusedText);
    });
    ASSERT_TRUE (runToEnd (worker));

    EXPECT_TRUE (valueRead.load());
    EXPECT_FLOAT_EQ (value, expected.normalised);
    EXPECT_EQ (text, expected.text);
    EXPECT_TRUE (indexRead.load());
    EXPECT_FALSE (missingRead.load()) << "a reply with a non-zero status fails the round trip";
}

TEST_F (DeviceManagerThreadTest, DisplayTextBytesWithTheTopBitSetReadAsBlanks)
{
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            std::vector<uint8_t> text (40, 'x');
            text[0] = 'A';
            text[1] = 0xC1;
            text[2] = 'B';
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (0.25f), 0, text);
        });
    });

    float value = 0.0f;
    juce::String text;
    ProbeWorker worker ([&] (ProbeWorker& w) { w.getParameterValue (EffectId::global, 1, value, text); });
    ASSERT_TRUE (runToEnd (worker));

    EXPECT_FLOAT_EQ (value, 0.25f);
    EXPECT_EQ (text, "A B" + juce::String::repeatedString ("x", 28)) << "at most 31 characters";
}

TEST_F (DeviceManagerThreadTest, AStateReadWithoutForceUsesTheValidState)
{
    std::atomic<bool> first { false }, second { false };
    ProbeWorker worker ([&] (ProbeWorker& w) {
        first = w.readPresetState (true);
        second = w.readPresetState (false);
    });
    ASSERT_TRUE (runToEnd (worker));
    EXPECT_TRUE (first.load());
    EXPECT_TRUE (second.load());
    EXPECT_EQ (unit->countEnvelopeRequests (46), 1);
}

TEST_F (DeviceManagerThreadTest, OnAnotherModelOnlySendAndWaitKeepsItsCommandNumber)
{
    std::atomic<bool> sent { false };
    ProbeWorker worker ([&] (ProbeWorker& w) {
        int32_t unused = 0;
        w.getParameter (EffectId::global, 1, unused);
        sent = w.sendAndWait (EffectId::global, 1, 9, 0.5f);
    }, simulatedFirmware (3));
    worker.startThread();

    // The unit of model 16 answers neither; each request times out.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (0) == 1; }, 5000));
    clock.advance (SysExRequest::defaultTimeoutMs + 1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (9) == 1; }, 5000));
    clock.advance (SysExRequest::defaultTimeoutMs + 1);
    ASSERT_TRUE (waitForEnd (worker));

    const auto values = requestedValues (9);
    ASSERT_EQ (values.size(), 1u);
    EXPECT_FLOAT_EQ (simBitsToFloat (values[0]), 0.5f) << "the value goes out as a float";
}

TEST_F (DeviceManagerThreadTest, ABlockReadAndWrittenBackThroughATransfer)
{
    const int blockId = unit->withState ([] (SimUnitState& s) {
        for (const auto& cell : s.getEditBuffer().grid)
            if (cell.blockId != 0 && cell.blockId < EffectId::firstShunt)
                return (int) cell.blockId;
        return 0;
    });
    ASSERT_GT (blockId, 0);
    const auto unitWords = [&] {
        return unit->withState ([&] (SimUnitState& s) {
            std::vector<uint16_t> words;
            s.getBlockWords (blockId, words);
            return std::vector<int32_t> (words.begin(), words.end());
        });
    };
    const auto before = unitWords();
    ASSERT_FALSE (before.empty());

    std::atomic<bool> read { false }, written { false }, refused { true }, missing { true };
    BlockDump dump;
    juce::MemoryBlock raw;
    ProbeWorker worker ([&] (ProbeWorker& w) {
        read = w.readBlockData ((uint16_t) blockId, dump, &raw);

        // The dump with its first word changed goes back to the unit.
        auto words = dump.words;
        words[0] = (words[0] + 1) & 0xFFFF;
        BlockDumpHeader header;
        header.id = (uint16_t) blockId;
        header.wordCount = (uint16_t) words.size();
        juce::Array<juce::MidiMessage> frames;
        buildBlockDumpFrames (header, words, frames, 16);
        juce::MemoryBlock messages;
        for (const auto& f : frames)
            messages.append (f.getRawData(), (size_t) f.getRawDataSize());
        written = w.waitForTransfer (messages);
    });
    ASSERT_TRUE (runToEnd (worker));

    EXPECT_TRUE (read.load());
    EXPECT_EQ (dump.words, before);
    EXPECT_GT (raw.getSize(), 0u) << "the unit's frames are kept";
    EXPECT_TRUE (written.load());
    auto after = before;
    after[0] = (after[0] + 1) & 0xFFFF;
    EXPECT_EQ (unitWords(), after);

    // A unit that refuses the block's end message fails the transfer.
    unit->setForcedFunctionStatus (0x76, 3);
    ProbeWorker refusing ([&] (ProbeWorker& w) { refused = w.waitForTransfer (raw); });
    ASSERT_TRUE (runToEnd (refusing));
    EXPECT_FALSE (refused.load());

    // A block the preset does not hold is answered with a status alone; the
    // request waits for the rest of the dump until it times out, and the
    // read is tried three times.
    unit->clearLog();
    ProbeWorker missingBlock ([&] (ProbeWorker& w) {
        BlockDump none;
        missing = w.readBlockData (4000, none, nullptr);
    });
    missingBlock.startThread();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (100);
        return ! missingBlock.isThreadRunning();
    }, 20000));
    EXPECT_FALSE (missing.load());
    EXPECT_EQ (unit->countReceived (0x1F), 3);
}

//==============================================================================
// The polling loop.

TEST_F (DeviceManagerThreadTest, ThePollingWorkerPublishesTheStateAndTheBlockRecords)
{
    unit->changePreset (5);
    auto worker = makeWorker ("PollingThread");
    ASSERT_TRUE (worker->startOperation (DeviceManagerThread::pollCurrentPreset, 0));

    ASSERT_TRUE (waitForPublishedState (*worker, [this] (bool valid, const PresetState& s) {
        return valid && le32 (s.bytes.data()) == 5;
    }));
    auto unitRecord = unit->withState ([] (SimUnitState& s) { return s.getPresetStateRecord(); });
    // The whole record is published as read, the processor load at byte 12
    // included.
    {
        PresetState published;
        ASSERT_TRUE (worker->tryGetPolledState (published));
        EXPECT_EQ (std::vector<uint8_t> (published.bytes.begin(), published.bytes.end()), unitRecord);
    }

    auto expected = expectedRecords();
    ASSERT_GT (expected.size(), 3u) << "the preset holds blocks";
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        juce::Array<BlockStatus> records;
        return worker->tryGetPolledRecords (records) && asBytes (records) == expected;
    }, 10000));

    // A preset chosen at the unit shows up at the next state poll, and its
    // blocks are read at once.
    unit->changePreset (9);
    clock.advance (751);
    ASSERT_TRUE (waitForPublishedState (*worker, [this] (bool valid, const PresetState& s) {
        return valid && le32 (s.bytes.data()) == 9;
    }));
    expected = expectedRecords();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        juce::Array<BlockStatus> records;
        return worker->tryGetPolledRecords (records) && asBytes (records) == expected;
    }, 10000));

    // Its end takes the publication back.
    worker->signalThreadShouldExit();
    ASSERT_TRUE (waitForEnd (*worker));
    PresetState after;
    after.bytes.fill (0xEE);
    EXPECT_FALSE (worker->tryGetPolledState (after));
    EXPECT_TRUE (std::all_of (after.bytes.begin(), after.bytes.end(), [] (uint8_t b) { return b == 0; }));
    juce::Array<BlockStatus> records;
    EXPECT_TRUE (worker->tryGetPolledRecords (records));
    EXPECT_TRUE (records.isEmpty());
    EXPECT_FALSE (worker->hasFailed());
}

TEST_F (DeviceManagerThreadTest, TheFieldAtByte12IsNoChangeButIsPublishedAsRead)
{
    // The unit counts its state reads in the field at byte 12.
    auto reads = std::make_shared<std::atomic<uint32_t>> (0);
    unit->addHandlers ([reads] (SimHandlerTable& table) {
        table.setEnvelopeHandler (46, [reads] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            auto record = ctx.state.getPresetStateRecord();
            const auto n = ++*reads;
            for (int i = 0; i < 4; ++i)
                record[(size_t) (12 + i)] = (uint8_t) (n >> (8 * i));
            ctx.replyEnvelope (r, 0, 0, 0, 0, record);
        });
    });
    // Records only when the state changed.
    settings().refreshIntervals[1] = 1000000;
    auto worker = makeWorker ("PollingThread");
    ASSERT_TRUE (worker->startOperation (DeviceManagerThread::pollCurrentPreset, 0));

    const auto stateReads = [&] (int n) {
        return testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (46) >= n; }, 10000);
    };
    // The first round publishes and reads the records; a poll of the next
    // round shows that the previous round has ended.
    ASSERT_TRUE (stateReads (1));
    clock.advance (751);
    ASSERT_TRUE (stateReads (2));
    const int recordReads = unit->countEnvelopeRequests (1);
    ASSERT_GT (recordReads, 0);

    for (int n = 3; n <= 5; ++n)
    {
        clock.advance (751);
        ASSERT_TRUE (stateReads (n));
    }
    EXPECT_EQ (unit->countEnvelopeRequests (1), recordReads) << "only the field at byte 12 changed";
    // The unit has taken the fifth read; its answer is published once the
    // worker has read it.
    uint32_t field = 0;
    EXPECT_TRUE (testsupport::pumpUntil ([&] {
        PresetState published;
        if (! worker->tryGetPolledState (published))
            return false;
        field = 0;
        for (int i = 0; i < 4; ++i)
            field |= (uint32_t) published.bytes[(size_t) (12 + i)] << (8 * i);
        return field >= 5u;
    }, 10000)) << "the field of the last read, " << field;

    // A real change reads the records at once.
    unit->changeScene (3);
    clock.advance (751);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (1) > recordReads; }, 10000));
    worker->signalThreadShouldExit();
    ASSERT_TRUE (waitForEnd (*worker));
}

TEST_F (DeviceManagerThreadTest, APausedPollIsSkippedWhileTheOtherGoesOn)
{
    auto worker = makeWorker ("PollingThread");
    ASSERT_TRUE (worker->startOperation (DeviceManagerThread::pollCurrentPreset, 0));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (46) == 1; }, 10000));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        juce::Array<BlockStatus> records;
        return worker->tryGetPolledRecords (records) && ! records.isEmpty();
    }, 10000));
    const auto recordReads = [&] { return unit->countEnvelopeRequests (1); };

    // State poll paused: the record poll of the next round goes out, the
    // state read does not.
    worker->setPollPaused (true);
    int records = recordReads();
    clock.advance (751);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return recordReads() > records; }, 10000));
    EXPECT_EQ (unit->countEnvelopeRequests (46), 1);

    // Record poll paused: a changed state is read and published, its blocks
    // are not.
    worker->setPollPaused (false);
    worker->setSecondaryPollPaused (true);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (46) == 2; }, 10000));
    records = recordReads();
    unit->changeScene (2);
    clock.advance (751);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (46) == 3; }, 10000));
    clock.advance (751);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (46) == 4; }, 10000));
    EXPECT_EQ (recordReads(), records);

    worker->setSecondaryPollPaused (false);
    clock.advance (751);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return recordReads() > records; }, 10000));
    worker->signalThreadShouldExit();
    ASSERT_TRUE (waitForEnd (*worker));
}

TEST_F (DeviceManagerThreadTest, AnIntervalOfZeroSwitchesItsPollOff)
{
    settings().refreshIntervals[0] = 0;
    auto worker = makeWorker ("PollingThread");
    ASSERT_TRUE (worker->startOperation (DeviceManagerThread::pollCurrentPreset, 0));

    // Records of the (never read, empty) state: Control, Foot Controller
    // and Performance, round after round.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (1) >= 3; }, 10000));
    const int records = unit->countEnvelopeRequests (1);
    clock.advance (501);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (1) > records; }, 10000));
    EXPECT_EQ (unit->countEnvelopeRequests (46), 0);
    PresetState state;
    EXPECT_FALSE (worker->tryGetPolledState (state)) << "no valid state was ever read";

    worker->signalThreadShouldExit();
    ASSERT_TRUE (waitForEnd (*worker));
}

//==============================================================================
// Starting jobs, inputs and results.

TEST_F (DeviceManagerThreadTest, JobsThatDoNothingOrCannotRunEndAtOnce)
{
    struct Case
    {
        int32_t operation;
        bool failed;
    };
    for (const auto& c : { Case { 33, false }, Case { 0, true }, Case { 35, true }, Case { 6, true } })
    {
        SCOPED_TRACE (c.operation);
        unit->clearLog();
        auto worker = makeWorker();
        EXPECT_EQ (worker->getThreadName(), "DeviceManagerThread");
        ASSERT_TRUE (worker->startOperation (c.operation, 62));
        ASSERT_TRUE (waitForEnd (*worker));
        EXPECT_EQ (worker->hasFailed(), c.failed);
        EXPECT_TRUE (unit->getLog().empty());
    }
}

TEST_F (DeviceManagerThreadTest, ARunningWorkerRefusesAStartAndHandsOutNothing)
{
    juce::WaitableEvent started;
    ProbeWorker worker ([&] (ProbeWorker& w) {
        for (int i = 0; i < 20; ++i)
            w.cabNames.add ({ "Slot " + juce::String (i), i });
        w.setStatusText ("Working");
        started.signal();
        while (! w.exitRequested())
            w.wait (20);
    });
    ASSERT_TRUE (worker.startOperation (5, -2));
    ASSERT_TRUE (started.wait (5000));

    EXPECT_FALSE (worker.startOperation (4, 7));
    EXPECT_EQ (worker.getOperation(), 5);
    EXPECT_EQ (worker.getArgument(), -2);

    juce::Array<CabNameEntry> names;
    names.add ({ "kept", 1 });
    worker.getCabNames (names);
    ASSERT_EQ (names.size(), 1);
    juce::String status;
    worker.getStatusText (status);
    EXPECT_EQ (status, "Working");

    worker.signalThreadShouldExit();
    ASSERT_TRUE (waitForEnd (worker));
    worker.getStatusText (status);
    EXPECT_TRUE (status.isEmpty()) << "an idle worker has no status";

    // Ended, it hands out the first 16 of its 20 names.
    names.clearQuick();
    worker.getCabNames (names);
    ASSERT_EQ (names.size(), 16);
    EXPECT_EQ (names[15].name, "Slot 15");
}

TEST_F (DeviceManagerThreadTest, FewerThanSixteenCabNamesAreNoResult)
{
    ProbeWorker worker ([] (ProbeWorker& w) {
        for (int i = 0; i < 15; ++i)
            w.cabNames.add ({ "Slot " + juce::String (i), i });
    });
    ASSERT_TRUE (runToEnd (worker));
    juce::Array<CabNameEntry> names;
    worker.getCabNames (names);
    EXPECT_TRUE (names.isEmpty());
}

TEST_F (DeviceManagerThreadTest, InputsAndResultsAreCopiesHandedOverWhileIdle)
{
    auto worker = makeWorker();

    BlockData block (7);
    block.effectId = 74;
    block.name = "Lead";
    worker->setBlock (&block);
    BlockData first;
    worker->getFirstBlock (first);
    EXPECT_EQ (first.effectId, 74);
    EXPECT_EQ (first.name, "Lead");

    juce::OwnedArray<BlockData> blocks;
    blocks.add (new BlockData());
    worker->getBlocks (blocks);
    ASSERT_EQ (blocks.size(), 2) << "appended to what the caller holds";
    EXPECT_EQ (blocks[1]->effectId, 74);

    worker->setBlock (nullptr);
    BlockData untouched;
    untouched.effectId = 3;
    worker->getFirstBlock (untouched);
    EXPECT_EQ (untouched.effectId, 3);

    juce::Array<PkLayoutData> layouts;
    PkLayoutData layout;
    layout.name = "Gig";
    layouts.add (layout);
    worker->setLayouts (layouts);
    juce::Array<PkLayoutData> layoutsOut;
    worker->getLayouts (layoutsOut);
    ASSERT_EQ (layoutsOut.size(), 1);
    EXPECT_EQ (layoutsOut[0].name, "Gig");

    juce::Array<PkSwitchData> switches;
    switches.add ({});
    switches.add ({});
    worker->setSwitches (switches);
    juce::Array<PkSwitchData> switchesOut;
    worker->getSwitches (switchesOut);
    EXPECT_EQ (switchesOut.size(), 2);
}
} // namespace devicemanagerthreadtest
