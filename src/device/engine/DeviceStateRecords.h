#pragma once

#include "model/ItemInfoRecord.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>

// One cell of the routing grid: the block placed in it (0: empty) and its
// input mask (bit r: a cable from row r of the previous column).
struct GridCell
{
    uint16_t blockId = 0;
    uint16_t inputMask = 0;
};

// The grid: 14 columns of 6 rows, cell index = column x 6 + row.
namespace Grid
{
constexpr int numColumns = 14;
constexpr int numRows = 6;
constexpr int numCells = numColumns * numRows;
}

// The unit's current-preset record as the polling worker reads it: preset
// number, edited flag, scene, names and the 84 grid cells, little-endian.
struct PresetState
{
    static constexpr size_t size = 640;
    static constexpr size_t presetNumberOffset = 0;
    static constexpr size_t editedOffset = 4;
    static constexpr size_t sceneOffset = 8;
    static constexpr size_t presetNameOffset = 16;
    static constexpr size_t sceneNamesOffset = 48;
    static constexpr size_t gridOffset = 304;

    std::array<uint8_t, size> bytes {};
};

// The status record of one block as the unit reports it (80 bytes; older
// firmware's 56-byte form is widened on the way in).
struct BlockStatus
{
    static constexpr size_t size = itemInfoRecordSize;

    std::array<uint8_t, size> bytes {};
};

// One cabinet slot as the unit names it: the name and the slot's value
// (the kind of IR in it).
struct CabNameEntry
{
    juce::String name;
    int32_t value = 0;
};
