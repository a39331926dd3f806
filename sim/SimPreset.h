#pragma once

#include "sim/SimBlockCatalogue.h"

#include <juce_core/juce_core.h>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace SimGrid
{
constexpr int columns = 14;
constexpr int rows = 6;
constexpr int cells = columns * rows; // cell index = column x 6 + row
constexpr int scenes = 8;
constexpr int nameLength = 31;
}

// One block of a preset (or the unit's Global block): its parameter values
// per channel, and its bypass state and channel per scene.
struct SimBlock
{
    uint16_t effectId = 0;
    const SimBlockType* type = nullptr;
    std::vector<uint16_t> values;   // channel-major: channelCount runs of paramCount words
    uint8_t bypassMask = 0;         // bit s: bypassed in scene s
    std::array<uint8_t, SimGrid::scenes> channelOfScene {};
    // The last word of the block's 80-byte record (byte 76); the unit sets
    // it for blocks the scene-wide bypass leaves alone. Not part of the
    // preset image: tests set it.
    uint32_t recordFlags = 0;

    // A block of the id with every parameter at its default; a block
    // without type when the unit does not offer the id.
    static SimBlock make (uint16_t effectId);

    bool isValid() const noexcept { return type != nullptr; }
    int channelCount() const noexcept { return type != nullptr ? type->channelCount : 0; }
    int paramCount() const noexcept { return type != nullptr ? type->paramCount : 0; }

    // 0 for a channel or parameter out of range.
    uint16_t getWord (int channel, int paramId) const noexcept;
    void setWord (int channel, int paramId, uint16_t word) noexcept;
    void resetToDefaults();
};

// A preset: name, scene names, the routing grid and its blocks. The words of
// the preset image that was last written to it are kept as they came, and
// handed back unchanged until something in the preset changes, so that a
// dump written and read back is the same, byte for byte.
class SimPreset
{
public:
    struct Cell
    {
        uint16_t blockId = 0;
        uint16_t inputMask = 0; // bit r: a cable from row r of the previous column
    };

    juce::String name;
    std::array<juce::String, SimGrid::scenes> sceneNames;
    std::array<Cell, SimGrid::cells> grid {}; // block ids: the blocks', and shunts (1024..1087)
    std::map<uint16_t, SimBlock> blocks; // the grid's blocks (not the shunts), Control and Performance
    // The words of the preset's foot-controller block (effect 200: its
    // per-preset switches and the overrides of the layout switches); empty
    // while every value is at its default. SimFootController reads it.
    std::vector<uint16_t> presetPk;

    // Marks the preset changed: its image is rebuilt when next asked for.
    void touch() noexcept { imageValid = false; }

    // Adds the blocks every preset holds outside the grid (Control and
    // Performance) that it does not hold yet, at their defaults.
    void addPresetBlocks();

    SimBlock* findBlock (uint16_t effectId);
    const SimBlock* findBlock (uint16_t effectId) const;
    int findCellOf (uint16_t effectId) const noexcept;

    //==========================================================================
    // The preset image: 16384 little-endian 16-bit words. Word 0 the format
    // version, word 1 0xAA55, word 2 the CRC-16 of the image (computed with
    // word 2 at 0, initial value 0xAA55), bytes 8-39 the name, word 36 the
    // body length in bytes, word 37 the length of the body's Huffman code
    // (SimHuffman), from byte 76 the code. The body: two words, the eight
    // scene names (16 words each), the 84 grid cells {block id, input mask},
    // then one record per block {effect id, 20 words (bypass mask, channel of
    // each scene), parameter count n, channel count c, c runs of n values},
    // ended by a 0 word. An image whose word 37 is 0 has no body.
    static constexpr int imageWords = 16384;
    static constexpr uint16_t imageMark = 0xAA55;
    static constexpr uint16_t formatVersion = 327;

    std::vector<uint16_t> getImage() const;

    // Takes an image written to the unit. An image this unit can read
    // replaces the preset's contents; any other image (another unit's, an
    // empty one) leaves the preset empty but for the name the image carries.
    // Either way the image is kept and read back as it came.
    void setImage (const std::vector<uint16_t>& words);

    // Whether the image reads as a preset of this unit.
    static bool parseImage (const std::vector<uint16_t>& words, SimPreset& out);

private:
    std::vector<uint16_t> buildImage() const;

    mutable std::vector<uint16_t> image;
    mutable bool imageValid = false;
};

// The CRC-16 of the preset image: polynomial 0x1021, most significant bit
// first, no reflection, no final XOR.
uint16_t simCrc16 (uint16_t initial, const uint8_t* bytes, size_t length) noexcept;
