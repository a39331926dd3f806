#include "device/engine/WorkerFixture.h"
#include "support/TransportCheck.h"

#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "model/BlockChoiceLists.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "support/DefinitionsComparison.h"

#include <map>
#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simulatedunitatfullscaletest
{
// The simulated unit at the size of the unit it stands for, end to end
// through the editor's transport and operation engine: every block type of
// the block-choice list placed, described, edited and read back; every
// definition read by "Query All Param Definitions" and cached; presets of
// the generated memory read as dumps.
namespace
{
using enginetest::EngineTimer;
using enginetest::ProbeWorker;
using enginetest::simulatedFirmware;

constexpr int operationDone = 2;

// The main window's engine tick, run as often as the message loop allows:
// an operation takes a few ticks per step, whatever the time between them.
struct FastEngineTimer : EngineTimer
{
    explicit FastEngineTimer (Tier3DeviceManager& m) : EngineTimer (m) { startTimer (1); }
};

int recordInt (const BlockStatus& record, size_t offset)
{
    return (int) (record.bytes[offset] | (record.bytes[offset + 1] << 8) | (record.bytes[offset + 2] << 16)
                  | ((uint32_t) record.bytes[offset + 3] << 24));
}

// A worker whose job is the test's, with the worker's request helpers at hand.
class UnitWorker : public ProbeWorker
{
public:
    using ProbeWorker::ProbeWorker;
    using DeviceManagerThread::codec;
    using DeviceManagerThread::writeRoundTrip;
    using DeviceManagerThread::requestReply;
    using DeviceManagerThread::storeBlockStringReply;
    using DeviceManagerThread::storeParamInfoReply;
    using DeviceManagerThread::setBlockChannel;
    using DeviceManagerThread::getBlockChannel;
};

// What the walk saw of one parameter set and read back.
struct ParamCheck
{
    int paramId = -1;
    float target = 0.0f;  // the normalised position sent
    bool read = false;
    float value = 0.0f;
    juce::String text;
};

// What the walk saw of one block.
struct BlockWalk
{
    const SimBlockType* type = nullptr;
    uint16_t effectId = 0;
    BlockStatus record;
    bool recordRead = false;
    std::map<int, ParamCheck> kinds; // by display kind
    bool lastChannelSet = false;
    int32_t channelRead = -1;
    bool channelBeyondRefused = false;
    bool bypassAnswered = false;  // command 18 answered with status 0
    juce::String bypassText;      // the bypass parameter's text while bypassed
    int recordBypassed = -1;      // the record's bypass state while bypassed
    int recordAfterClear = -1;    // ... after the bypass parameter was set to 0
};

class SimulatedUnitAtFullScaleTest : public enginetest::WorkerFixture
{
protected:
    K3EffectManager& effects() { return *app->get().getEffectManager(); }

    void identify()
    {
        FastEngineTimer timer (*manager);
        ASSERT_TRUE (manager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle());
        ASSERT_TRUE (manager->isFirmwareKnown());
    }

    // The block types of the newest block-choice list, each with the
    // instance the walk places (the Control block sits in every preset).
    static std::vector<std::pair<const SimBlockType*, uint16_t>> typesOfTheChoiceList()
    {
        std::vector<std::pair<const SimBlockType*, uint16_t>> out;
        std::set<int> seen;
        const auto list = getBlockChoiceList (33, false);
        for (int i = 0; i < list.length; ++i)
        {
            const auto id = (uint16_t) list.entries[i];
            const int type = getBlockTypeOfEffect (id);
            if (seen.insert (type).second)
                out.push_back ({ SimBlockCatalogue::get().findType (type), id });
        }
        return out;
    }

    // The first parameter of each display kind that the walk can set: not
    // the bypass parameter (the walk bypasses through the scene), and a list
    // with more than one value.
    static std::map<int, int> oneParameterOfEachKind (const SimBlockType& type)
    {
        std::map<int, int> out;
        for (const auto& def : type.params)
        {
            if (def.id == type.bypassParam || (def.kind == SimParamKind::list && def.maximum < 1.0f))
                continue;
            out.emplace ((int) def.kind, def.id);
        }
        return out;
    }

    // A position that differs from the default and is no end of the range.
    static float targetOf (const SimParamDef& def)
    {
        if (def.kind == SimParamKind::onOff)
            return def.defaultValue >= 0.5f ? 0.0f : 1.0f;
        return def.normalisedFromPlain (def.defaultValue) > 0.5f ? 0.25f : 0.75f;
    }

    // Reads every definition of the block (and the strings of its lists),
    // sets one parameter of each kind and reads it back, walks its channels
    // and bypasses it: the worker's requests, one after the other.
    static void walkBlock (UnitWorker& w, BlockWalk& walk)
    {
        const auto& type = *walk.type;
        const auto id = walk.effectId;
        walk.recordRead = w.readBlockRecord (id, walk.record);

        for (const auto& def : type.params)
        {
            juce::MidiMessage message, reply;
            if (w.codec.buildGetParamInfo (message, id, def.id) && w.requestReply (message, reply))
                w.storeParamInfoReply (reply);
            for (int k = 0; def.kind == SimParamKind::list && k < def.valueStrings().size(); ++k)
                if (w.codec.buildGetBlockString (message, id, def.id, (uint32_t) k) && w.requestReply (message, reply))
                    w.storeBlockStringReply (reply);
        }

        for (const auto& [kind, paramId] : oneParameterOfEachKind (type))
        {
            ParamCheck check;
            check.paramId = paramId;
            check.target = targetOf (type.params[(size_t) paramId]);
            if (w.sendAndWait (id, (uint16_t) paramId, 82, check.target))
                check.read = w.getParameterValue (id, (uint16_t) paramId, check.value, check.text);
            walk.kinds[kind] = check;
        }

        juce::MidiMessage message;
        const int channels = recordInt (walk.record, 24);
        walk.lastChannelSet = w.setBlockChannel (id, channels - 1);
        w.getBlockChannel (id, walk.channelRead);
        walk.channelBeyondRefused = ! w.setBlockChannel (id, channels);

        walk.bypassAnswered = w.codec.buildCommand18 (message, id, 1) && w.writeRoundTrip (message);
        if (type.bypassParam >= 0)
        {
            float value = 0.0f;
            w.getParameterValue (id, (uint16_t) type.bypassParam, value, walk.bypassText);
            BlockStatus record;
            if (w.readBlockRecord (id, record))
                walk.recordBypassed = recordInt (record, 20);
            w.sendAndWait (id, (uint16_t) type.bypassParam, 82, 0.0f);
            if (w.readBlockRecord (id, record))
                walk.recordAfterClear = recordInt (record, 20);
        }
    }
};
}

//==============================================================================
TEST_F (SimulatedUnitAtFullScaleTest, EveryBlockTypeOfTheChoiceListIsPlacedDescribedEditedAndReadBack)
{
    identify();

    // An empty slot of the memory: room for one block of every type.
    const int empty = unit->withState ([] (SimUnitState& s) {
        for (int n = 0; n < s.getPresetCount(); ++n)
            if (s.getPresetMemory().isEmptySlot (n))
                return n;
        return -1;
    });
    ASSERT_GT (empty, 0);
    ASSERT_TRUE (unit->changePreset (empty));
    // Every type at once costs more processor than the unit has: the load
    // is held low, since the processor is not what this walk is about.
    unit->setFixedCpuLoad (0);

    // One instance of every type placed with one insert operation, the
    // blocks filling the grid column by column.
    const auto types = typesOfTheChoiceList();
    ASSERT_GT (types.size(), 40u);
    juce::Array<int32_t> inserts;
    std::map<uint16_t, int> cellOf;
    for (const auto& [type, id] : types)
    {
        if (! type->placeable())
            continue;
        const int cell = (int) cellOf.size();
        cellOf[id] = cell;
        inserts.add ((int32_t) (((uint32_t) id << 16) | (uint32_t) cell));
    }
    {
        FastEngineTimer timer (*manager);
        ASSERT_TRUE (manager->queueInsertBlocks (inserts));
        ASSERT_TRUE (runUntilIdle (60000));
        EXPECT_EQ (manager->getOperation (OperationId::insertBlock).getResult(), operationDone);
    }
    for (const auto& [id, cell] : cellOf)
        EXPECT_EQ (cellBlock (cell), id) << "cell " << cell;

    std::vector<BlockWalk> walks;
    for (const auto& [type, id] : types)
    {
        BlockWalk walk;
        walk.type = type;
        walk.effectId = id;
        walks.push_back (walk);
    }
    UnitWorker worker ([&] (ProbeWorker& w) {
        for (auto& walk : walks)
            walkBlock (static_cast<UnitWorker&> (w), walk);
    });
    ASSERT_TRUE (runToEnd (worker, 120000));

    // Between them the blocks show every display kind the unit has.
    std::set<int> kindsWalked;
    for (const auto& walk : walks)
        for (const auto& entry : walk.kinds)
            kindsWalked.insert (entry.first);
    EXPECT_EQ (kindsWalked, (std::set<int> { SimParamKind::list, SimParamKind::integer, SimParamKind::knob, SimParamKind::decibel,
                                             SimParamKind::time, SimParamKind::frequency, SimParamKind::onOff }));

    for (const auto& walk : walks)
    {
        const auto& type = *walk.type;
        SCOPED_TRACE (type.displayName.toStdString());

        // The record tells the type, channel and parameter counts of the
        // model tables.
        ASSERT_TRUE (walk.recordRead);
        EXPECT_EQ (recordInt (walk.record, 4), type.type);
        EXPECT_EQ (recordInt (walk.record, 24), std::max (1, getBlockTypeChannelCount (type.type)));
        EXPECT_EQ (recordInt (walk.record, 28), getEffectParamCount (walk.effectId));

        // Every definition arrived as the unit describes it.
        for (const auto& def : type.params)
        {
            const auto held = effects().findParamDefinition (walk.effectId, def.id);
            ASSERT_NE (held, nullptr) << def.name();
            EXPECT_EQ (held->getDisplayKind(), def.kind) << def.name();
            EXPECT_EQ (held->getMinimum(), def.minimum) << def.name();
            EXPECT_EQ (held->getMaximum(), def.maximum) << def.name();
            EXPECT_EQ (held->getDisplayScale(), def.displayScale) << def.name();
            EXPECT_EQ (held->getFlags(), def.flags) << def.name();
            EXPECT_EQ (held->getValueStrings(), def.valueStrings()) << def.name();
        }

        // A parameter of each display kind took the value sent, and reads
        // back with the text that value has.
        ASSERT_EQ (walk.kinds.size(), oneParameterOfEachKind (type).size());
        for (const auto& [kind, check] : walk.kinds)
        {
            const auto& def = type.params[(size_t) check.paramId];
            SCOPED_TRACE ("kind " + juce::String (kind) + ": " + def.name());
            ASSERT_TRUE (check.read);
            const auto word = def.wordFromNormalised (check.target);
            EXPECT_NEAR (check.value, def.normalisedFromWord (word), 1.0f / 65535.0f);
            EXPECT_EQ (check.text, def.displayText (word));
            EXPECT_NE (word, def.defaultWord());
        }

        // Every channel the type has, and no more.
        EXPECT_TRUE (walk.lastChannelSet);
        EXPECT_EQ (walk.channelRead, type.channelCount - 1);
        EXPECT_TRUE (walk.channelBeyondRefused);

        // Bypassed through the scene where the type has a bypass parameter,
        // which shows it; cleared through that parameter. Refused elsewhere.
        if (type.bypassParam >= 0 && type.placeable())
        {
            EXPECT_TRUE (walk.bypassAnswered);
            EXPECT_EQ (walk.bypassText, "ON");
            EXPECT_EQ (walk.recordBypassed, 1);
            EXPECT_EQ (walk.recordAfterClear, 0);
        }
        else
        {
            EXPECT_FALSE (walk.bypassAnswered);
        }
    }
}

//==============================================================================
TEST_F (SimulatedUnitAtFullScaleTest, QueryAllParamDefinitionsReadsEveryDefinitionAndItsCacheLoadsBackEqual)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("definitions");
    settings().effectDefsDir = folder.getFullPathName();
    identify();

    {
        FastEngineTimer timer (*manager);
        ASSERT_TRUE (manager->queueQueryAllParamDefinitions());
        ASSERT_TRUE (runUntilIdle (120000));
        EXPECT_EQ (manager->getOperation (OperationId::queryAllParamDefinitions).getResult(), operationDone);
    }

    // Every definition the reading asks for, of every block type, as the unit
    // describes it, under the first instance of the type.
    K3DeviceManagerThread reader (simulatedFirmware(), "Reader");
    int expected = 0;
    for (const auto& type : SimBlockCatalogue::get().getTypes())
    {
        SCOPED_TRACE (type.displayName.toStdString());
        const auto effectId = (uint16_t) getFirstEffectIdOfType (type.type);
        int read = 0;
        for (const auto& def : type.params)
        {
            if (! reader.shouldReadParameter (type.type, def.id))
                continue;
            ++read;
            const auto held = effects().findDefinitionOfType (type.type, def.id);
            ASSERT_NE (held, nullptr) << def.name();
            EXPECT_EQ (held->getDisplayKind(), def.kind) << def.name();
            EXPECT_EQ (held->getMaximum(), def.maximum) << def.name();
            EXPECT_EQ (held->getFlags(), def.flags) << def.name();
            EXPECT_EQ (held->getValueStrings(), def.valueStrings()) << def.name();
        }
        // Nothing more of the type but the editor's own lists (preset and
        // cabinet names) under ids the unit does not use.
        int held = 0;
        for (const auto& definition : effects().getDefinitionsOfType (type.type))
        {
            if (definition->getParamId() < type.paramCount)
                ++held;
            else
                EXPECT_GE (definition->getParamId(), 0xFF00) << "effect " << effectId;
        }
        EXPECT_EQ (held, read) << "effect " << effectId;
        expected += read;
    }
    EXPECT_GT (expected, 2500);
    const auto factory1 = effects().findParamDefinition (EffectId::firstCab, 0xFFF0);
    ASSERT_NE (factory1, nullptr);
    EXPECT_EQ (factory1->getValueStringCount(), 1024);

    // The cache written from them loads back equal, definition by definition.
    manager->saveDefinitionCacheIfChanged();
    K3EffectManager loaded;
    ASSERT_TRUE (loaded.loadDefinitionCache (folder, 16, effects().getFirmwareMajor(), effects().getFirmwareMinor()));
    ASSERT_NO_FATAL_FAILURE (testsupport::expectSameDefinitions (effects(), loaded));
}

TEST_F (SimulatedUnitAtFullScaleTest, TheUnitDescribesEveryParameterOfEveryType)
{
    // Asked directly, parameter by parameter, the unit describes all of them
    // (the reading above asks only for those the editor uses).
    K3EffectManager described;
    DeviceMessageCodec codec;
    codec.setModel (16);
    int count = 0;
    for (const auto& type : SimBlockCatalogue::get().getTypes())
    {
        const auto effectId = type.effectIds.back();
        for (const auto& def : type.params)
        {
            juce::MidiMessage request;
            ASSERT_TRUE (codec.buildGetParamInfo (request, effectId, def.id));
            const auto replies = unit->respondTo (request);
            ASSERT_EQ (replies.size(), 1u);
            uint32_t block = 0, parameter = 0;
            juce::MemoryBlock payload;
            ASSERT_EQ (codec.readCommand28Reply (replies[0], block, parameter, payload), 0u) << def.name();
            ASSERT_TRUE (described.parseParamDefinitionReply ((uint16_t) block, (uint16_t) parameter,
                                                              (const uint8_t*) payload.getData(), (int) payload.getSize()));
            ++count;
        }
    }
    unit->clearLog();
    EXPECT_EQ (count, SimBlockCatalogue::get().getDefinitionCount());
    EXPECT_EQ (described.getTotalDefinitionCount(), count);
}

//==============================================================================
TEST_F (SimulatedUnitAtFullScaleTest, GeneratedPresetsReadThroughDumpsAreValidAndNamedApart)
{
    identify();
    unit->setMarkII (true);

    std::vector<int> numbers { 0, 1, 2, 63, 130, 257, 511, 700, 1023 };
    std::vector<PresetImage> images (numbers.size());
    std::vector<bool> complete (numbers.size(), false);
    UnitWorker worker ([&] (ProbeWorker& w) {
        for (size_t i = 0; i < numbers.size(); ++i)
        {
            SysExRequest request (SysExRequest::defaultTimeoutMs);
            PresetLocation location;
            location.bank = (uint32_t) numbers[i] / 128;
            location.slot = numbers[i] % 128;
            if (buildGetPresetDump (request, location, 16) && w.transport->enqueue (testsupport::sentByTheTest (&request))
                && w.waitForReply (&request) == SysExRequest::complete)
                complete[i] = parsePresetDump (request, images[i]);
        }
    });
    ASSERT_TRUE (runToEnd (worker, 60000));

    std::set<juce::String> names;
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        SCOPED_TRACE ("preset " + juce::String (numbers[i]));
        // Header, every data message and a footer whose checksum matches.
        ASSERT_TRUE (complete[i]);
        EXPECT_EQ (images[i].bank * 128 + images[i].slot, numbers[i]);
        ASSERT_EQ (images[i].getNumWords(), SimPreset::imageWords);

        // The image is a preset of this unit: its grid of 6 rows by 14
        // columns holds blocks of types the unit offers, each once.
        std::vector<uint16_t> words ((size_t) images[i].getNumWords());
        std::memcpy (words.data(), images[i].words.getData(), images[i].words.getSize());
        SimPreset preset;
        ASSERT_TRUE (SimPreset::parseImage (words, preset));
        std::set<uint16_t> placed;
        for (const auto& cell : preset.grid)
        {
            if (cell.blockId == 0)
                continue;
            EXPECT_TRUE (placed.insert (cell.blockId).second) << cell.blockId;
            EXPECT_TRUE (isShuntId (cell.blockId) || SimBlockCatalogue::get().offersEffect (cell.blockId)) << cell.blockId;
            EXPECT_EQ (cell.inputMask >> SimGrid::rows, 0);
        }
        if (preset.name != "<EMPTY>")
        {
            EXPECT_GE (placed.size(), 3u);
            EXPECT_TRUE (names.insert (preset.name).second) << preset.name;
        }
    }
    EXPECT_GE (names.size(), numbers.size() - 2);
}
} // namespace simulatedunitatfullscaletest
