#include "model/EffectIdentifiers.h"
#include "platform/MidiDevices.h"
#include "sim/SimCpuModel.h"
#include "sim/SimulatedUnit.h"

#include <gtest/gtest.h>
#include <cstring>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simcpumodeltest
{
namespace
{
// The float at byte 12 of the current-preset record.
int recordLoad (const std::vector<uint8_t>& record)
{
    const uint32_t bits = record[12] | (record[13] << 8) | (record[14] << 16) | ((uint32_t) record[15] << 24);
    float load = 0.0f;
    std::memcpy (&load, &bits, sizeof (load));
    return juce::roundToInt (load);
}

uint8_t insertAt (SimUnitState& s, int cell, int effectId)
{
    s.selectCell (cell);
    return s.insertBlock (effectId);
}
}

TEST (SimCpuModelTest, TheLoadIsTheBasePlusEveryBlockOfTheGridAndStandsAtByte12)
{
    SimUnitState s;
    const auto& preset = s.getEditBuffer();
    int expected = SimCpuModel::basePercent;
    for (const auto& cell : preset.grid)
        expected += SimCpuModel::costOfEffect (cell.blockId);
    EXPECT_EQ (s.getCpuLoad(), expected);
    EXPECT_EQ (recordLoad (s.getPresetStateRecord()), expected);

    // A shunt costs nothing; an amplifier costs its share.
    const int before = s.getCpuLoad();
    ASSERT_EQ (insertAt (s, 0, EffectId::firstShunt), SimStatus::ok);
    EXPECT_EQ (s.getCpuLoad(), before);
    ASSERT_EQ (insertAt (s, 5, EffectId::firstAmp + 1), SimStatus::ok);
    EXPECT_EQ (s.getCpuLoad(), before + SimCpuModel::costOfType (BlockType::amp));
    EXPECT_EQ (recordLoad (s.getPresetStateRecord()), s.getCpuLoad());
}

TEST (SimCpuModelTest, AnInsertPastTheLimitIsRefusedWithStatus7AndChangesNothing)
{
    SimUnitState s;
    const int amp = SimCpuModel::costOfType (BlockType::amp);

    struct Case { int fixed; uint8_t status; };
    for (const auto c : { Case { SimCpuModel::limitPercent - amp, SimStatus::ok },
                          Case { SimCpuModel::limitPercent - amp + 1, SimStatus::cpuLimit },
                          Case { 100, SimStatus::cpuLimit } })
    {
        SimUnitState unit;
        unit.setFixedCpuLoad (c.fixed);
        EXPECT_EQ (insertAt (unit, 5, EffectId::firstAmp + 1), c.status) << c.fixed;
        EXPECT_EQ (unit.getEditBuffer().grid[5].blockId, c.status == SimStatus::ok ? EffectId::firstAmp + 1 : 0);
        // A fixed load stays what it was set to.
        EXPECT_EQ (unit.getCpuLoad(), c.fixed);
    }

    // A shunt always fits; the existing "no room" status is unchanged.
    s.setFixedCpuLoad (100);
    EXPECT_EQ (insertAt (s, 5, EffectId::firstShunt + 3), SimStatus::ok);
    EXPECT_EQ (insertAt (s, 4, EffectId::firstShunt + 3), SimStatus::notAvailable);

    // -1 goes back to the blocks' figure.
    s.setFixedCpuLoad (-1);
    EXPECT_EQ (s.getCpuLoad(), SimCpuModel::loadOf (s.getEditBuffer()));
}

TEST (SimCpuModelTest, TheFrontPanelCallSetsTheLoadTheUnitReports)
{
    VirtualMidiDevices devices;
    SimulatedUnit unit (devices);
    unit.setFixedCpuLoad (87);
    EXPECT_EQ (unit.getCpuLoad(), 87);
    EXPECT_EQ (unit.withState ([] (SimUnitState& s) { return recordLoad (s.getPresetStateRecord()); }), 87);
    unit.setFixedCpuLoad (250);
    EXPECT_EQ (unit.getCpuLoad(), 100);
    unit.setFixedCpuLoad (-1);
    EXPECT_EQ (unit.getCpuLoad(), unit.withState ([] (SimUnitState& s) { return SimCpuModel::loadOf (s.getEditBuffer()); }));
}

TEST (SimCpuModelTest, NoPresetOfTheMemoryStartsAboveTheLimit)
{
    SimUnitState s;
    for (int n = 0; n < s.getPresetCount(); ++n)
        ASSERT_LE (SimCpuModel::loadOf (s.getStoredPreset (n)), SimCpuModel::limitPercent) << n;
}
} // namespace simcpumodeltest
