#include "device/engine/WorkerFixture.h"

#include "device/link/BlockDumpMessages.h"
#include "model/K3EffectManager.h"
#include "sim/SimHandlers.h"
#include "sim/SimModifiers.h"

// The worker's block jobs against the simulated unit: copy and paste of
// blocks with their modifiers, channel copies, bypass and channel over all
// scenes.
namespace
{
using enginetest::simulatedFirmware;

constexpr int readParamDefinitionJob = 3;
constexpr int setChannelInAllScenesJob = 7;
constexpr int setBypassInAllScenesJob = 8;
constexpr int bypassAllBlocksJob = 9;
constexpr int copyBlocksJob = 13;
constexpr int pasteBlocksJob = 14;
constexpr int pasteChannelJob = 15;
constexpr int copyChannelToAllJob = 16;

constexpr uint16_t reverb1 = EffectId::firstReverb;
constexpr uint16_t reverb2 = EffectId::firstReverb + 1;

int32_t packed (int low, int high) { return static_cast<int32_t> ((static_cast<uint32_t> (high) << 16) | static_cast<uint32_t> (low)); }

class WorkerBlockJobsTest : public enginetest::WorkerFixture
{
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        // The factory preset holds Reverb 1; Reverb 2 goes into an empty
        // cell of the last column.
        unit->withState ([] (SimUnitState& s) {
            s.selectCell (78);
            s.insertBlock (reverb2);
            return 0;
        });
        ASSERT_EQ (cellBlock (78), reverb2);
        ASSERT_TRUE (unit->withState ([] (SimUnitState& s) { return s.findBlock (reverb1) != nullptr; }));
    }

    // Runs one job on a fresh worker of the device layer to its end.
    std::unique_ptr<DeviceManagerThread> runJob (int code, int32_t argument, const BlockData* input = nullptr)
    {
        auto worker = manager->createWorkerThread (simulatedFirmware(), {});
        worker->setBlock (input);
        EXPECT_TRUE (worker->startOperation (code, argument));
        EXPECT_TRUE (waitForEnd (*worker));
        return worker;
    }

    // The first two parameters of the reverb that can carry a modifier.
    static std::vector<int> modifiableReverbParams()
    {
        std::vector<int> ids;
        const auto* type = SimBlockCatalogue::get().findTypeOfEffect (reverb1);
        for (const auto& def : type->params)
            if ((def.flags & SimParamDef::flagModifiable) != 0 && ids.size() < 2)
                ids.push_back (def.id);
        return ids;
    }

    // The editor learns which parameters take modifiers from their definitions.
    void readDefinitions (const std::vector<int>& params)
    {
        for (int p : params)
            runJob (readParamDefinitionJob, packed (reverb1, p));
    }

    std::vector<uint16_t> blockValues (uint16_t id)
    {
        return unit->withState ([id] (SimUnitState& s) { return s.findBlock (id)->values; });
    }

    // The block's values as its block data carry them (a list parameter as
    // its index in the list): what a copy reads and a paste compares with.
    std::vector<uint16_t> reportedValues (uint16_t id)
    {
        auto values = blockValues (id);
        simWordsToDump (*SimBlockCatalogue::get().findTypeOfEffect (id), values);
        return values;
    }

    // What the unit reports after taking the block data: indices beyond a
    // list stop at its last entry.
    static std::vector<uint16_t> reportedAfterWriting (uint16_t id, std::vector<uint16_t> dumpValues)
    {
        const auto& type = *SimBlockCatalogue::get().findTypeOfEffect (id);
        simWordsFromDump (type, dumpValues);
        simWordsToDump (type, dumpValues);
        return dumpValues;
    }

    void setBlockValues (uint16_t id, const std::function<uint16_t (size_t)>& valueAt)
    {
        unit->withState ([&] (SimUnitState& s) {
            auto& values = s.findBlock (id)->values;
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = valueAt (i);
            return 0;
        });
    }

    // Attaches a modifier with the given values to a parameter of the unit.
    void attachModifier (uint16_t effectId, int paramId, std::vector<uint16_t> values)
    {
        unit->withState ([&] (SimUnitState& s) {
            auto& modifiers = s.extension<SimModifiers>();
            const int id = modifiers.attach (effectId, paramId);
            modifiers.slotOf (id)->values = values;
            return 0;
        });
    }

    // The values of the modifier attached to the parameter; empty when none.
    std::vector<uint16_t> modifierOf (uint16_t effectId, int paramId)
    {
        return unit->withState ([&] (SimUnitState& s) {
            auto& modifiers = s.extension<SimModifiers>();
            const int id = modifiers.findAttached (effectId, paramId);
            return id != 0 ? modifiers.slotOf (id)->values : std::vector<uint16_t>();
        });
    }

    static std::vector<uint16_t> modifierValues (uint16_t first, size_t count, uint16_t target)
    {
        std::vector<uint16_t> values;
        for (size_t i = 0; i < count; ++i)
            values.push_back (static_cast<uint16_t> (first + 3 * i));
        if (count > SimModifiers::targetPosition)
            values[SimModifiers::targetPosition] = target;
        return values;
    }

    BlockData copyOf (uint16_t effectId)
    {
        auto worker = runJob (copyBlocksJob, effectId);
        BlockData block;
        worker->getFirstBlock (block);
        return block;
    }

    int channelCount (uint16_t id)
    {
        return unit->withState ([id] (SimUnitState& s) { return s.findBlock (id)->channelCount(); });
    }
    int paramCount (uint16_t id)
    {
        return unit->withState ([id] (SimUnitState& s) { return s.findBlock (id)->paramCount(); });
    }
};

TEST_F (WorkerBlockJobsTest, BlockWithTwoModifiersPastesIntoAnotherInstanceWithModifiersRetargeted)
{
    const auto params = modifiableReverbParams();
    ASSERT_EQ (params.size(), 2u);
    readDefinitions (params);

    setBlockValues (reverb1, [] (size_t i) { return static_cast<uint16_t> (1000 + 7 * i); });
    attachModifier (reverb1, params[0], modifierValues (100, 16, reverb1));
    attachModifier (reverb1, params[1], modifierValues (500, 12, reverb1));

    const auto copied = copyOf (reverb1);
    EXPECT_EQ (copied.effectId, reverb1);
    EXPECT_EQ (copied.blockType, BlockType::reverb);
    ASSERT_EQ (copied.messages.size(), 1);
    ASSERT_EQ (copied.chunks.size(), 2);
    EXPECT_EQ (copied.chunks[0]->id, params[0]);
    EXPECT_EQ (copied.chunks[1]->id, params[1]);

    auto worker = runJob (pasteBlocksJob, reverb2, &copied);
    EXPECT_FALSE (worker->hasFailed());

    EXPECT_EQ (reportedValues (reverb2), reportedValues (reverb1));
    for (size_t i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE (i);
        auto expected = modifierOf (reverb1, params[i]);
        expected[SimModifiers::targetPosition] = reverb2;
        EXPECT_EQ (modifierOf (reverb2, params[i]), expected);
        // The source keeps its own modifiers.
        EXPECT_EQ (modifierOf (reverb1, params[i])[SimModifiers::targetPosition], reverb1);
    }
}

// Block data carry a list parameter as its index in the list, and block
// data written to the unit are read the same way.
TEST_F (WorkerBlockJobsTest, BlockDataCarryAListParameterAsItsIndexBothWays)
{
    const auto* type = SimBlockCatalogue::get().findTypeOfEffect (reverb1);
    ASSERT_GE (type->variantParam, 0);
    const auto& def = type->params[(size_t) type->variantParam];
    ASSERT_EQ (def.kind, SimParamKind::list);
    const int entries = def.valueStrings().size();
    ASSERT_GT (entries, 3);
    const int params = paramCount (reverb1);
    const int channels = channelCount (reverb1);
    auto entryOf = [&] (int channel) { return (2 * channel + 1) % entries; };
    unit->withState ([&] (SimUnitState& s) {
        for (int c = 0; c < channels; ++c)
            s.findBlock (reverb1)->setWord (c, type->variantParam, def.wordFromPlain ((float) entryOf (c)));
        return 0;
    });

    const auto copied = copyOf (reverb1);
    ASSERT_EQ (copied.messages.size(), 1);
    BlockDump dump;
    ASSERT_TRUE (parseBlockDumpFile (*copied.messages[0], dump));
    ASSERT_EQ (dump.words.size(), (size_t) (params * channels));
    for (int c = 0; c < channels; ++c)
        EXPECT_EQ (dump.words[(size_t) (c * params + type->variantParam)], entryOf (c)) << c;

    // Written into the second reverb, the unit holds the same entries.
    runJob (pasteBlocksJob, reverb2, &copied);
    for (int c = 0; c < channels; ++c)
    {
        const auto word = unit->withState ([&] (SimUnitState& s) { return s.findBlock (reverb2)->getWord (c, type->variantParam); });
        EXPECT_EQ (def.displayText (word), def.valueStrings()[entryOf (c)]) << c;
    }
}

TEST_F (WorkerBlockJobsTest, CopyOfEveryBlockTakesTheGridThenControlAndPerformance)
{
    // A copy of every block of the grid takes Control and Performance last.
    auto worker = runJob (copyBlocksJob, 0);
    juce::OwnedArray<BlockData> copied;
    worker->getBlocks (copied);

    std::vector<int> expected;
    unit->withState ([&] (SimUnitState& s) {
        for (const auto& cell : s.getEditBuffer().grid)
            if (cell.blockId != 0)
                expected.push_back (cell.blockId);
        return 0;
    });
    expected.push_back (EffectId::control);
    expected.push_back (EffectId::performance);

    std::vector<int> ids;
    for (auto* b : copied)
        ids.push_back (b->effectId);
    EXPECT_EQ (ids, expected);
}

TEST_F (WorkerBlockJobsTest, ChannelCopiedToAllChannels)
{
    const int channels = channelCount (reverb1);
    const int params = paramCount (reverb1);
    ASSERT_GT (channels, 1);
    setBlockValues (reverb1, [] (size_t i) { return static_cast<uint16_t> (i * 11 + 5); });
    const auto before = reportedValues (reverb1);

    const int sourceChannel = 1;
    auto worker = runJob (copyChannelToAllJob, packed (reverb1, sourceChannel));
    EXPECT_FALSE (worker->hasFailed());

    const auto after = reportedValues (reverb1);
    ASSERT_EQ (after.size(), before.size());
    for (int c = 0; c < channels; ++c)
        for (int p = 0; p < params; ++p)
            ASSERT_EQ (after[(size_t) (c * params + p)], before[(size_t) (sourceChannel * params + p)]) << c << " " << p;
}

TEST_F (WorkerBlockJobsTest, ChannelPasteWritesOnlyTheTargetChannel)
{
    const int params = paramCount (reverb1);
    setBlockValues (reverb1, [] (size_t i) { return static_cast<uint16_t> (3 * i + 1); });
    setBlockValues (reverb2, [] (size_t) { return static_cast<uint16_t> (9); });
    const auto untouched = reportedValues (reverb2);

    auto copied = copyOf (reverb1);
    copied.channel = 2;
    runJob (pasteChannelJob, packed (reverb2, 0), &copied);

    const auto source = reportedValues (reverb1);
    const auto target = reportedValues (reverb2);
    for (int p = 0; p < params; ++p)
        ASSERT_EQ (target[(size_t) p], source[(size_t) (2 * params + p)]);
    for (size_t i = (size_t) params; i < target.size(); ++i)
        ASSERT_EQ (target[i], untouched[i]);
}

// Block data from a file or other firmware may name a channel the block
// lacks or carry fewer values than the block has.
TEST_F (WorkerBlockJobsTest, ChannelPasteRefusesChannelsOutOfRangeAndClampsShortData)
{
    const int channels = channelCount (reverb1);
    const int params = paramCount (reverb1);
    setBlockValues (reverb2, [] (size_t) { return static_cast<uint16_t> (9); });
    const auto untouched = reportedValues (reverb2);
    auto copied = copyOf (reverb1);

    struct Case
    {
        const char* name;
        int sourceChannel;
        int targetChannel;
    };
    const Case refused[] = {
        { "source channel beyond the block", channels, 0 },
        { "negative source channel", -1, 0 },
        { "target channel beyond the block", 0, channels },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        unit->clearLog();
        copied.channel = c.sourceChannel;
        auto worker = runJob (pasteChannelJob, packed (reverb2, c.targetChannel), &copied);
        EXPECT_TRUE (worker->hasFailed());
        EXPECT_EQ (unit->countReceived (BlockDumpMessage::headerFunction), 0);
        EXPECT_EQ (blockValues (reverb2), std::vector<uint16_t> (blockValues (reverb2).size(), 9));
    }

    // A dump with one channel's values and a few more: the last channel's
    // run is cut where the data ends.
    std::vector<int32_t> shortValues;
    for (int i = 0; i < params * (channels - 1) + 3; ++i)
        shortValues.push_back (i % 1000 + 1);
    juce::Array<juce::MidiMessage> frames;
    BlockDumpHeader header;
    header.id = reverb1;
    ASSERT_TRUE (buildBlockDumpFrames (header, shortValues, frames, 16));
    BlockData shortBlock;
    juce::MemoryBlock bytes;
    for (const auto& f : frames)
        bytes.append (f.getRawData(), (size_t) f.getRawDataSize());
    shortBlock.messages.add (new juce::MemoryBlock (bytes));
    shortBlock.effectId = reverb1;
    shortBlock.blockType = BlockType::reverb;
    // Per-channel length = values / channels, which is below the parameter
    // count: only that many values are copied, from inside the data.
    shortBlock.channel = channels - 1;

    auto worker = runJob (pasteChannelJob, packed (reverb2, 1), &shortBlock);
    EXPECT_FALSE (worker->hasFailed());
    const auto perChannel = shortValues.size() / (size_t) channels;
    const auto start = (size_t) (channels - 1) * perChannel;
    auto expected = untouched;
    for (size_t j = 0; j < perChannel; ++j)
        expected[(size_t) params + j] = (uint16_t) shortValues[start + j];
    expected = reportedAfterWriting (reverb2, expected);
    const auto target = reportedValues (reverb2);
    ASSERT_EQ (target.size(), expected.size());
    for (size_t i = 0; i < target.size(); ++i)
        ASSERT_EQ (target[i], expected[i]) << i;
}

TEST_F (WorkerBlockJobsTest, ModifierDumpShorterThanNineValuesIsSkipped)
{
    const auto params = modifiableReverbParams();
    readDefinitions (params);
    attachModifier (reverb1, params[0], modifierValues (100, 8, 0));
    attachModifier (reverb1, params[1], modifierValues (300, 10, reverb1));

    const auto copied = copyOf (reverb1);
    ASSERT_EQ (copied.chunks.size(), 2);

    runJob (pasteBlocksJob, reverb2, &copied);

    // The short one gets a slot of its own on the target (the unit provides
    // it) but is never written; the other arrives re-targeted.
    auto written = modifierOf (reverb1, params[1]);
    written[SimModifiers::targetPosition] = reverb2;
    EXPECT_EQ (modifierOf (reverb2, params[1]), written);
    const auto untouched = modifierOf (reverb2, params[0]);
    ASSERT_FALSE (untouched.empty());
    EXPECT_NE (untouched, modifierOf (reverb1, params[0]));
}

TEST_F (WorkerBlockJobsTest, BypassInAllScenesEndsOnTheStartingScene)
{
    unit->changeScene (3);
    unit->clearLog();

    auto worker = runJob (setBypassInAllScenesJob, packed (reverb1, 1));
    EXPECT_FALSE (worker->hasFailed());

    unit->withState ([] (SimUnitState& s) {
        EXPECT_EQ (s.findBlock (reverb1)->bypassMask, 0xFF);
        EXPECT_EQ (s.getCurrentScene(), 3);
        return 0;
    });
    EXPECT_EQ (unit->countEnvelopeRequests (37), 1);
    EXPECT_EQ (unit->countEnvelopeRequests (36), 9);
    EXPECT_EQ (unit->countEnvelopeRequests (18), 8);
}

TEST_F (WorkerBlockJobsTest, ChannelInAllScenesStopsOnTheSceneThatFailed)
{
    unit->changeScene (5);
    unit->setForcedCommandStatus (22, 2);
    unit->clearLog();

    auto worker = runJob (setChannelInAllScenesJob, packed (reverb1, 1));
    EXPECT_TRUE (worker->hasFailed());
    // Scene 0 was reached, the channel refused, and nothing more sent.
    EXPECT_EQ (requestedValues (36), std::vector<uint32_t> { 0 });
    EXPECT_EQ (unit->countEnvelopeRequests (22), 1);
    unit->withState ([] (SimUnitState& s) { EXPECT_EQ (s.getCurrentScene(), 0); return 0; });

    unit->setForcedCommandStatus (22, -1);
    worker = runJob (setChannelInAllScenesJob, packed (reverb1, 2));
    EXPECT_FALSE (worker->hasFailed());
    unit->withState ([] (SimUnitState& s) {
        for (auto c : s.findBlock (reverb1)->channelOfScene)
            EXPECT_EQ (c, 2);
        EXPECT_EQ (s.getCurrentScene(), 0);
        return 0;
    });
}

TEST_F (WorkerBlockJobsTest, BypassAllBlocksSkipsBlocksBelowTheInputsAndThoseThatCannotBeBypassedAndStopsAtARefusal)
{
    unit->clearLog();
    auto worker = runJob (bypassAllBlocksJob, 1);
    EXPECT_FALSE (worker->hasFailed());

    std::vector<uint32_t> expected;
    unit->withState ([&] (SimUnitState& s) {
        for (const auto& cell : s.getEditBuffer().grid)
            if (cell.blockId >= EffectId::firstInput && cell.blockId <= 209
                && isBypassableEffect (cell.blockId, DeviceModel::tarqonIII))
                expected.push_back (cell.blockId);
        return 0;
    });
    std::vector<uint32_t> sent;
    for (const auto& entry : unit->getLog())
    {
        const auto frame = SimFrame::read (entry.frame);
        SimEnvelope e;
        if (frame.getFunction() == SimWire::envelopeFunction && SimEnvelope::read (frame, e) && e.command == 18)
            sent.push_back (e.firstArg);
    }
    EXPECT_EQ (sent, expected);

    unit->setForcedCommandStatus (18, 2);
    unit->clearLog();
    worker = runJob (bypassAllBlocksJob, 0);
    EXPECT_TRUE (worker->hasFailed());
    EXPECT_EQ (unit->countEnvelopeRequests (18), 1);
}
}
