#include <gtest/gtest.h>

#include "model/EffectIdentifiers.h"
#include "sim/SimPresetGenerator.h"
#include "sim/SimUnitState.h"

#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simpresetmemorytest
{
// The preset memory the simulated unit ships with: made from a seed, every
// slot a preset a musician could own.
namespace
{
constexpr int markIIPresets = 1024;

// What a preset's grid shows.
struct GridShape
{
    int blocks = 0;        // cells holding a block (not a shunt)
    int shunts = 0;
    bool parallel = false; // a column with two blocks fed from one cell
    bool rowChange = false;
    bool connected = false; // a run of cables leads from Input 1 to Output 1
    bool danglingCable = false; // a cable from a row of the previous column that holds nothing
};

GridShape shapeOf (const SimPreset& p)
{
    GridShape shape;
    std::set<int> reached; // cells the signal reaches from Input 1
    int inputRow = -1;
    for (int column = 0; column < SimGrid::columns; ++column)
    {
        int used = 0;
        for (int row = 0; row < SimGrid::rows; ++row)
        {
            const auto& cell = p.grid[(size_t) (column * SimGrid::rows + row)];
            if (cell.blockId == 0)
                continue;
            ++used;
            if (isShuntId (cell.blockId))
                ++shape.shunts;
            else
                ++shape.blocks;
            if (cell.blockId == EffectId::firstInput && column == 0)
            {
                reached.insert (row);
                inputRow = row;
            }
            for (int from = 0; from < SimGrid::rows; ++from)
            {
                if ((cell.inputMask & (1u << from)) == 0)
                    continue;
                const int source = (column - 1) * SimGrid::rows + from;
                if (column == 0 || p.grid[(size_t) source].blockId == 0)
                    shape.danglingCable = true;
                else if (reached.count (source) != 0)
                    reached.insert (column * SimGrid::rows + row);
                if (from != row)
                    shape.rowChange = true;
            }
        }
        shape.parallel = shape.parallel || used > 1;
    }
    shape.connected = inputRow >= 0 && reached.count (p.findCellOf ((uint16_t) EffectId::firstOutput)) != 0;
    return shape;
}

bool scenesDiffer (const SimPreset& p, int a, int b)
{
    for (const auto& [id, block] : p.blocks)
        if (((block.bypassMask >> a) & 1) != ((block.bypassMask >> b) & 1)
            || block.channelOfScene[(size_t) a] != block.channelOfScene[(size_t) b])
            return true;
    return false;
}
}

TEST (SimPresetMemory, IsTheSameOnEveryRunAndAnotherSeedGivesAnother)
{
    const SimPresetGenerator first, again, other (12345);
    int sameName = 0;
    for (int n = 0; n < 64; ++n)
    {
        EXPECT_EQ (first.make (n).getImage(), again.make (n).getImage()) << n;
        if (first.nameOf (n) == other.nameOf (n))
            ++sameName;
    }
    EXPECT_LT (sameName, 8);
    EXPECT_EQ (first.getSeed(), SimPresetGenerator::defaultSeed);
}

TEST (SimPresetMemory, NamesDifferAndSomeSlotsAreEmpty)
{
    ASSERT_GE (SimPresetGenerator::distinctNames(), markIIPresets);
    const SimPresetGenerator memory;
    std::set<juce::String> names;
    int empty = 0;
    for (int n = 0; n < markIIPresets; ++n)
    {
        const auto name = memory.nameOf (n);
        EXPECT_LE (name.length(), SimGrid::nameLength) << name;
        EXPECT_EQ (memory.make (n).name, name);
        if (name == SimPresetGenerator::emptyName)
        {
            EXPECT_TRUE (memory.isEmptySlot (n));
            ++empty;
            continue;
        }
        EXPECT_TRUE (names.insert (name).second) << "slot " << n << " repeats " << name;
    }
    EXPECT_FALSE (memory.isEmptySlot (0));
    EXPECT_GT (empty, 10);
    EXPECT_LT (empty, markIIPresets / 8);
}

TEST (SimPresetMemory, EverySlotHoldsAValidPresetAndTheMemoryShowsEveryKindOfChain)
{
    const SimPresetGenerator memory;
    int withShunts = 0, parallel = 0, rowChanges = 0, namedScenes = 0;
    for (int n = 0; n < markIIPresets; ++n)
    {
        SCOPED_TRACE ("slot " + juce::String (n));
        const auto preset = memory.make (n);

        // Its image reads back as the same preset of this unit.
        SimPreset parsed;
        ASSERT_TRUE (SimPreset::parseImage (preset.getImage(), parsed));
        EXPECT_EQ (parsed.getImage(), preset.getImage());

        // Control and Performance in every preset, the empty ones too.
        EXPECT_NE (preset.findBlock (EffectId::control), nullptr);
        EXPECT_NE (preset.findBlock (EffectId::performance), nullptr);

        const auto shape = shapeOf (preset);
        EXPECT_FALSE (shape.danglingCable);
        if (memory.isEmptySlot (n))
        {
            EXPECT_EQ (shape.blocks + shape.shunts, 0);
            continue;
        }

        // A chain of 3 to 12 blocks from Input 1 in the first column to
        // Output 1, every block of a type the grid takes.
        EXPECT_GE (shape.blocks, 3);
        EXPECT_LE (shape.blocks, 12);
        EXPECT_TRUE (shape.connected);
        for (const auto& [id, block] : preset.blocks)
            EXPECT_TRUE (block.type->inPreset()) << id;

        // A second named scene differs from the first one.
        if (preset.sceneNames[1].isNotEmpty())
        {
            EXPECT_TRUE (scenesDiffer (preset, 0, 1));
        }

        withShunts += shape.shunts > 0 ? 1 : 0;
        parallel += shape.parallel ? 1 : 0;
        rowChanges += shape.rowChange ? 1 : 0;
        namedScenes += preset.sceneNames[0].isNotEmpty() ? 1 : 0;
    }
    EXPECT_GT (withShunts, markIIPresets / 10);
    EXPECT_GT (parallel, markIIPresets / 10);
    EXPECT_GT (rowChanges, markIIPresets / 10);
    EXPECT_GT (namedScenes, markIIPresets / 3);
}

TEST (SimPresetMemory, TheUnitStartsOnPresetZeroAndKeepsOnlyWhatIsWritten)
{
    SimUnitState state;
    state.identity.markII = true;
    state.setPresetMemory (777);
    const SimPresetGenerator memory (777);

    EXPECT_EQ (state.getCurrentPreset(), 0);
    EXPECT_EQ (state.getEditBuffer().getImage(), memory.make (0).getImage());
    for (const int id : { EffectId::firstInput, EffectId::firstAmp, EffectId::firstCab, EffectId::firstReverb, EffectId::firstOutput })
        EXPECT_NE (state.findBlock (id), nullptr) << id;

    // A preset is asked for as often as wanted and comes out the same;
    // a written one is kept, and the rest of the memory stays as it was.
    EXPECT_EQ (state.getStoredPreset (1000).getImage(), memory.make (1000).getImage());
    auto written = state.getStoredPreset (3);
    written.name = "Written";
    written.touch();
    state.putStoredPreset (3, written);
    EXPECT_EQ (state.getStoredPresetName (3), "Written");
    EXPECT_EQ (state.getStoredPreset (4).getImage(), memory.make (4).getImage());
    EXPECT_EQ (state.getStoredPreset (3).name, "Written");

    // Another memory replaces everything, the written slot included.
    state.setPresetMemory (SimPresetGenerator::defaultSeed);
    EXPECT_EQ (state.getStoredPresetName (3), SimPresetGenerator().nameOf (3));
}

TEST (SimPresetMemory, TheImageChecksumIsTheCcittCrc)
{
    // The standard check value of CRC-16 with polynomial 0x1021, MSB first.
    const char* text = "123456789";
    EXPECT_EQ (simCrc16 (0xFFFF, reinterpret_cast<const uint8_t*> (text), 9), 0x29B1);
    EXPECT_EQ (simCrc16 (0x0000, reinterpret_cast<const uint8_t*> (text), 9), 0x31C3);
    EXPECT_EQ (simCrc16 (0xAA55, nullptr, 0), 0xAA55);
}
} // namespace simpresetmemorytest
