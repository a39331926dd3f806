#pragma once

#include "sim/SimPreset.h"

// The unit's processor load: every block of the current preset's grid
// costs a share of the CPU according to its type, on top of a fixed base
// that the unit's own work takes. The load is reported, in whole percent,
// at byte 12 of the current-preset record, and the unit refuses to insert a
// block that would take the load above the limit (status 7).
namespace SimCpuModel
{
// The unit's own share, without any block.
constexpr int basePercent = 8;
// An insert that would take the load above this is refused.
constexpr int limitPercent = 90;

// The share of one block of the type, in percent (0 for a shunt or a type
// the unit does not place in the grid).
int costOfType (int blockType) noexcept;
// The share of the block with that effect id (shunts cost nothing).
int costOfEffect (int effectId) noexcept;
// The base plus the cost of every block in the preset's grid, at most 100.
int loadOf (const SimPreset& preset) noexcept;
}
