#pragma once

#include <cstdint>

// The unit's tuner: the mode the editor selected (raw function 0x12) and the
// readings it reports while the tuner is on. Tests set the readings through
// SimUnitState::extension<SimTuner>(); any float is allowed, NaN and the
// infinities included.
struct SimTuner
{
    static constexpr uint8_t modeOn = 30;
    static constexpr uint8_t modeOff = 8;

    uint8_t mode = modeOff;
    float note = 0.0f;        // Tuner 35, 1
    float frequency = 0.0f;   // Tuner 35, 2, in Hz
    float cents = 0.0f;       // Tuner 35, 3
    float string = 0.0f;      // Tuner 35, 4, from 0
    float useOffsets = 0.0f;  // Global 1, 8
    float displayMode = 0.0f; // Global 1, 7500 (firmware 10.00 and later)

    bool isOn() const noexcept { return mode == modeOn; }
};
