#pragma once

#include <cstdint>

// A foot-switch function that names a block stores the block's position in a
// fixed list of blocks, not its effect id. Each model keeps, per firmware
// range, two lists of equal length: the full list, and a reduced list in
// which the blocks that cannot be the function's target are 0.

struct BlockChoiceList
{
    const int16_t* entries;
    int length;
};

// The list for a firmware version (major with the beta bit 0x40 masked off
// here; the minor matters on model 18 only).
//   model 16: major above 32: 104 entries; 20..32: 102; below 20: 100.
//   model 17: 63 entries for every firmware.
//   model 18: from 13: 86 entries; from 8.02 to below 13: 84; below 8.02: 83.
BlockChoiceList getBlockChoiceList (uint32_t firmwareMajor, bool reduced) noexcept;
BlockChoiceList getBlockChoiceListModel17 (bool reduced) noexcept;
BlockChoiceList getBlockChoiceListModel18 (uint32_t firmwareMajor, uint32_t firmwareMinor, bool reduced) noexcept;
// The list of models 16, 17 and 18 by the model byte; none ({ nullptr, 0 })
// for another model.
BlockChoiceList getBlockChoiceListOfModel (int model, uint32_t firmwareMajor, uint32_t firmwareMinor, bool reduced) noexcept;

// Which list a foot-switch function of the block category takes, wherever
// its position is read or converted (layout files, preset translation): the
// block bypass (function 0) takes the reduced list, since the blocks it
// cannot switch are not offered for it; the channel functions take the full
// list, which offers every block.
constexpr bool takesReducedBlockChoiceList (int32_t function) noexcept
{
    return function == 0;
}

// Direction 0: value is a position; the entry there, 0 for a position outside
// the list. Direction 1: value is an effect id; the first position holding
// it, -1 when none. Any other direction gives 0.
int getBlockChoiceEntry (uint32_t firmwareMajor, uint32_t firmwareMinor, bool reduced, int direction, int value) noexcept;
int getBlockChoiceEntryModel17 (uint32_t firmwareMajor, uint32_t firmwareMinor, bool reduced, int direction, int value) noexcept;
int getBlockChoiceEntryModel18 (uint32_t firmwareMajor, uint32_t firmwareMinor, bool reduced, int direction, int value) noexcept;
