#pragma once

// Numbers that several of the worker's job files use.

#include "model/EffectIdentifiers.h"

#include <cstdint>

namespace DeviceManagerThreadNumbers
{
// Scenes of a preset.
constexpr int numScenes = 8;
// The block whose parameters hold the performance controls.
constexpr int performanceBlock = EffectId::performance;
// The parameter command that sets a value.
constexpr int32_t setValueCommand = 9;
}
