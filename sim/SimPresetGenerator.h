#pragma once

#include "sim/SimPreset.h"

#include <juce_core/juce_core.h>
#include <cstdint>

// The preset memory the simulated unit ships with, made up deterministically
// from a seed: the same seed gives the same presets on every run. A preset
// is made when it is asked for and not kept, so the memory of 512 (or 1024)
// presets costs nothing until presets are written.
//
// Each slot holds either "<EMPTY>" (an empty grid) or a preset with a name
// that no other slot of the memory shares, a chain of 3 to 12 blocks from
// Input 1 to Output 1 that wanders across the rows, sometimes through
// shunts, in some presets with two blocks side by side on parallel paths,
// and scenes: some presets name them, and named scenes differ from the first
// in their blocks' bypass states and channels. Type selectors and a few
// knobs of every block vary per channel. Every preset, the empty ones too,
// holds the Control and Performance blocks.
//
// Slot 0 always holds the basic chain Input 1, Amp 1, Cab 1, Delay 1,
// Reverb 1, Output 1 on the third row: the preset the edit buffer starts on.
class SimPresetGenerator
{
public:
    static constexpr uint32_t defaultSeed = 0x7A2C0451u;
    static constexpr const char* emptyName = "<EMPTY>";

    explicit SimPresetGenerator (uint32_t seed = defaultSeed) noexcept : seed (seed) {}

    uint32_t getSeed() const noexcept { return seed; }

    bool isEmptySlot (int number) const noexcept;
    // The name of slot n, without making its preset.
    juce::String nameOf (int number) const;
    SimPreset make (int number) const;

    // The number of distinct names the generator can give (the slots before
    // a name repeats).
    static int distinctNames() noexcept;

private:
    SimPreset makeBasic() const;

    uint32_t seed;
};
