#include <gtest/gtest.h>

#include "device/engine/DeviceStateRecords.h"

#include <cstring>

namespace
{
template <size_t size>
void putInt32 (std::array<uint8_t, size>& bytes, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = (uint8_t) (v >> (8 * i));
}

template <size_t size>
void putText (std::array<uint8_t, size>& bytes, size_t at, const char* text)
{
    std::memcpy (bytes.data() + at, text, std::strlen (text));
}
}

// The preset record as the unit lays it out: little-endian numbers, 32-byte
// names, 84 cells of block id and input mask from byte 304.
TEST (DeviceStateRecords, PresetStateReadsEachFieldAtItsPlace)
{
    PresetState state;
    putInt32 (state.bytes, 0, 0x000003E7);         // preset 999
    putInt32 (state.bytes, 4, 1);                  // edited
    putInt32 (state.bytes, 8, 5);                  // scene 6
    const float load = 37.5f;
    std::memcpy (state.bytes.data() + 12, &load, sizeof (load));
    putText (state.bytes, 16, "Clean Lead");
    putText (state.bytes, 48 + 32 * 7, "Solo");
    putInt32 (state.bytes, 304 + 4 * 83, 0x002A0025); // last cell: block 37, inputs 0x2A

    EXPECT_EQ (state.getPresetNumber(), 999);
    EXPECT_TRUE (state.isEdited());
    EXPECT_EQ (state.getScene(), 5);
    EXPECT_EQ (state.getCpuLoad(), 37.5f);
    EXPECT_EQ (state.getPresetName().toText(), "Clean Lead");
    EXPECT_EQ (state.getSceneName (7).toText(), "Solo");
    EXPECT_EQ (state.getCell (83).blockId, 37);
    EXPECT_EQ (state.getCell (83).inputMask, 0x2A);
    EXPECT_TRUE (PresetState::isCpuLoadByte (12));
    EXPECT_FALSE (PresetState::isCpuLoadByte (16));
}

// A name that fills its whole field ends at the field, not in the next one;
// scenes and cells out of range read as empty.
TEST (DeviceStateRecords, FieldsStopAtTheirBoundsAndOutOfRangeReadsEmpty)
{
    PresetState state;
    state.bytes.fill ('x');
    EXPECT_EQ (state.getPresetName().toText().length(), 32);
    EXPECT_EQ (state.getSceneName (0).toText().length(), 32);

    for (const int scene : { -1, 8, 1000 })
        EXPECT_EQ (state.getSceneName (scene).size, 0u) << scene;
    for (const int cell : { -1, Grid::numCells, 5000 })
    {
        EXPECT_EQ (state.getCell (cell).blockId, 0) << cell;
        EXPECT_EQ (state.getCell (cell).inputMask, 0) << cell;
    }

    RecordBytes none;
    EXPECT_EQ (none[0], 0);
    EXPECT_TRUE (none.toText().isEmpty());
}

TEST (DeviceStateRecords, BlockStatusFieldsReadBackWhatTheWritersPut)
{
    BlockStatus record;
    record.setEffectId (58);
    record.setInstanceIndex (1);
    record.setChannel (2);
    record.setBypassed (1);
    record.setChannelCount (4);
    record.setInformation (true);
    record.setShortName ("Amp 2 long name");
    record.setGlobalBlock (-1);
    putInt32 (record.bytes, 4, 10);   // block type
    putInt32 (record.bytes, 28, 90);  // values per channel

    EXPECT_EQ (record.getEffectId(), 58);
    EXPECT_EQ (record.getBlockType(), 10);
    EXPECT_EQ (record.getInstanceIndex(), 1);
    EXPECT_EQ (record.getChannel(), 2);
    EXPECT_EQ (record.getBypassed(), 1);
    EXPECT_EQ (record.getChannelCount(), 4);
    EXPECT_EQ (record.getParamCount(), 90);
    EXPECT_TRUE (record.hasInformation());
    EXPECT_EQ (record.getShortName().toText(), "Amp 2 l");   // 7 characters and the terminator
    EXPECT_EQ (record.getGlobalBlock(), -1);
    EXPECT_EQ (record.bytes[8], 1);                          // little-endian
}
