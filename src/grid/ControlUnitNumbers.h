#pragma once

// Numbers that several files of the control strip use: commands, and the
// unit's block and parameter ids.

#include <cstdint>

namespace ControlUnitNumbers
{
constexpr int commandSaveSnapshot = 1000;
constexpr int commandSavePreset = 1118;
constexpr int commandNextPreset = 1123;
constexpr int commandPreviousPreset = 1124;

constexpr uint16_t effectControl = 2;
constexpr uint16_t effectAmp2 = 59;
constexpr uint16_t paramTempo = 32;

// The amp blocks as object ids.
constexpr int16_t objectAmp1 = 58;
constexpr int16_t objectAmp2 = 59;
}
