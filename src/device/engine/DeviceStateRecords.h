#pragma once

#include "model/ItemInfoRecord.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The unit's state records and the one place that reads them: every field
// has a named accessor here, beside the record's declaration, and no other
// file knows an offset into a record. Numbers are little-endian, as the unit
// sends them. Every accessor checks its bounds: a field outside the record
// (a scene, cell or position out of range) reads as 0 or as an empty run of
// bytes, and a write outside it does nothing.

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

// The little-endian reader and writer of the records.
namespace DeviceRecordBytes
{
template <size_t size>
int32_t readInt32 (const std::array<uint8_t, size>& bytes, size_t offset) noexcept
{
    if (offset > size || size - offset < 4)
        return 0;
    const auto* b = bytes.data() + offset;
    return (int32_t) ((uint32_t) b[0] | ((uint32_t) b[1] << 8) | ((uint32_t) b[2] << 16) | ((uint32_t) b[3] << 24));
}

template <size_t size>
uint16_t readUInt16 (const std::array<uint8_t, size>& bytes, size_t offset) noexcept
{
    if (offset > size || size - offset < 2)
        return 0;
    return (uint16_t) (bytes[offset] | (bytes[offset + 1] << 8));
}

template <size_t size>
void writeInt32 (std::array<uint8_t, size>& bytes, size_t offset, int32_t value) noexcept
{
    if (offset > size || size - offset < 4)
        return;
    const auto v = (uint32_t) value;
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = (uint8_t) (v >> (8 * i));
}
}

// A run of bytes inside a record (a name field). Indexing past its end reads
// 0, so a loop that stops at the first 0 byte also stops at the end.
struct RecordBytes
{
    const uint8_t* data = nullptr;
    size_t size = 0;

    uint8_t operator[] (size_t index) const noexcept { return index < size ? data[index] : (uint8_t) 0; }

    // The bytes as 8-bit characters, up to the first 0 byte.
    juce::String toText() const
    {
        juce::String text;
        for (size_t i = 0; i < size && data[i] != 0; ++i)
            text += juce::String::charToString ((juce::juce_wchar) data[i]);
        return text;
    }

    template <size_t recordSize>
    static RecordBytes of (const std::array<uint8_t, recordSize>& bytes, size_t offset, size_t length) noexcept
    {
        if (offset > recordSize || recordSize - offset < length)
            return {};
        return { bytes.data() + offset, length };
    }
};

// The unit's current-preset record as the polling worker reads it: preset
// number, edited flag, scene, the CPU load, names and the 84 grid cells.
struct PresetState
{
    static constexpr size_t size = 640;
    static constexpr size_t presetNumberOffset = 0;  // int32
    static constexpr size_t editedOffset = 4;        // int32, non-zero: edited
    static constexpr size_t sceneOffset = 8;         // int32, 0-based
    static constexpr size_t cpuLoadOffset = 12;      // float, percent
    static constexpr size_t presetNameOffset = 16;   // 32 bytes
    static constexpr size_t sceneNamesOffset = 48;   // 8 x 32 bytes
    static constexpr size_t gridOffset = 304;        // 84 x (uint16 block, uint16 input mask)
    static constexpr size_t nameLength = 32;
    static constexpr int numSceneNames = 8;

    std::array<uint8_t, size> bytes {};

    int32_t getPresetNumber() const noexcept { return DeviceRecordBytes::readInt32 (bytes, presetNumberOffset); }
    int32_t getEditedFlag() const noexcept { return DeviceRecordBytes::readInt32 (bytes, editedOffset); }
    bool isEdited() const noexcept { return getEditedFlag() != 0; }
    int32_t getScene() const noexcept { return DeviceRecordBytes::readInt32 (bytes, sceneOffset); }

    // The CPU load as the unit stores it (a float in the machine's byte order);
    // not finite values are passed on as they are.
    float getCpuLoad() const noexcept
    {
        float load = 0.0f;
        std::memcpy (&load, bytes.data() + cpuLoadOffset, sizeof (load));
        return load;
    }
    // The CPU load changes while the preset does not: whether a byte belongs
    // to it (the polling worker ignores those bytes when it compares).
    static constexpr bool isCpuLoadByte (size_t index) noexcept
    {
        return index >= cpuLoadOffset && index < cpuLoadOffset + sizeof (float);
    }

    RecordBytes getPresetName() const noexcept { return RecordBytes::of (bytes, presetNameOffset, nameLength); }
    // Empty for a scene outside 0..7.
    RecordBytes getSceneName (int scene) const noexcept
    {
        if (scene < 0 || scene >= numSceneNames)
            return {};
        return RecordBytes::of (bytes, sceneNamesOffset + nameLength * (size_t) scene, nameLength);
    }

    // Whether both records hold the same 84 grid cells.
    bool hasSameGrid (const PresetState& other) const noexcept
    {
        return std::memcmp (bytes.data() + gridOffset, other.bytes.data() + gridOffset, size - gridOffset) == 0;
    }

    // An empty cell for a cell outside the grid.
    GridCell getCell (int cell) const noexcept
    {
        if (cell < 0 || cell >= Grid::numCells)
            return {};
        const auto at = gridOffset + 4 * (size_t) cell;
        return { DeviceRecordBytes::readUInt16 (bytes, at), DeviceRecordBytes::readUInt16 (bytes, at + 2) };
    }
};

// The status record of one block as the unit reports it (80 bytes; older
// firmware's 56-byte form is widened on the way in).
struct BlockStatus
{
    static constexpr size_t size = itemInfoRecordSize;
    static constexpr size_t effectIdOffset = 0;       // int32, low 16 bits: 0 empty, 1024..1087 shunt
    static constexpr size_t blockTypeOffset = 4;      // int32
    static constexpr size_t instanceIndexOffset = 8;  // int32, 0-based
    static constexpr size_t channelOffset = 16;       // int32, 0 = A
    static constexpr size_t bypassedOffset = 20;      // int32, non-zero: bypassed
    static constexpr size_t channelCountOffset = 24;  // int32
    static constexpr size_t paramCountOffset = 28;    // int32, parameter values per channel
    static constexpr size_t informationOffset = 32;   // byte: the block carries information to show
    static constexpr size_t shortNameOffset = 64;     // 8 characters, 0-terminated
    static constexpr size_t shortNameLength = 8;
    static constexpr size_t globalBlockOffset = 72;   // int32, the linked global block (0 or -1: none)
    static constexpr size_t finalFlagsOffset = 76;    // int32, the unit's own flags; 0 for an ordinary block

    std::array<uint8_t, size> bytes {};

    int32_t getEffectId() const noexcept { return DeviceRecordBytes::readInt32 (bytes, effectIdOffset); }
    int32_t getBlockType() const noexcept { return DeviceRecordBytes::readInt32 (bytes, blockTypeOffset); }
    int32_t getInstanceIndex() const noexcept { return DeviceRecordBytes::readInt32 (bytes, instanceIndexOffset); }
    int32_t getChannel() const noexcept { return DeviceRecordBytes::readInt32 (bytes, channelOffset); }
    int32_t getBypassed() const noexcept { return DeviceRecordBytes::readInt32 (bytes, bypassedOffset); }
    int32_t getChannelCount() const noexcept { return DeviceRecordBytes::readInt32 (bytes, channelCountOffset); }
    int32_t getParamCount() const noexcept { return DeviceRecordBytes::readInt32 (bytes, paramCountOffset); }
    bool hasInformation() const noexcept { return bytes[informationOffset] != 0; }
    RecordBytes getShortName() const noexcept { return RecordBytes::of (bytes, shortNameOffset, shortNameLength); }
    int32_t getGlobalBlock() const noexcept { return DeviceRecordBytes::readInt32 (bytes, globalBlockOffset); }
    int32_t getFinalFlags() const noexcept { return DeviceRecordBytes::readInt32 (bytes, finalFlagsOffset); }

    // Writers, for records the editor makes itself (the quick build panel's
    // buttons) and for tests.
    void setEffectId (int32_t value) noexcept { DeviceRecordBytes::writeInt32 (bytes, effectIdOffset, value); }
    void setInstanceIndex (int32_t value) noexcept { DeviceRecordBytes::writeInt32 (bytes, instanceIndexOffset, value); }
    void setChannel (int32_t value) noexcept { DeviceRecordBytes::writeInt32 (bytes, channelOffset, value); }
    void setBypassed (int32_t value) noexcept { DeviceRecordBytes::writeInt32 (bytes, bypassedOffset, value); }
    void setChannelCount (int32_t value) noexcept { DeviceRecordBytes::writeInt32 (bytes, channelCountOffset, value); }
    void setInformation (bool shown) noexcept { bytes[informationOffset] = shown ? 1 : 0; }
    void setGlobalBlock (int32_t value) noexcept { DeviceRecordBytes::writeInt32 (bytes, globalBlockOffset, value); }
    // The name's first 7 characters, 7-bit, the rest of the field zeroed.
    void setShortName (const juce::String& name) noexcept
    {
        std::fill_n (bytes.begin() + (long) shortNameOffset, shortNameLength, (uint8_t) 0);
        for (int i = 0; i < std::min (name.length(), (int) shortNameLength - 1); ++i)
            bytes[shortNameOffset + (size_t) i] = (uint8_t) (name[i] & 0x7f);
    }
};

// One cabinet slot as the unit names it: the name and the slot's value
// (the kind of IR in it).
struct CabNameEntry
{
    juce::String name;
    int32_t value = 0;
};
