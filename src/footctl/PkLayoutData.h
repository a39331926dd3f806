#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The foot-controller records that move whole layouts and single switches
// between the unit, layout files, clipboards and the device operations:
// plain value records, copied member by member.

// One half of a switch: the function run by a tap or by a hold.
struct PkFunctionData
{
    bool valid = false;         // false: left untouched on the unit when written
    int32_t category = 0;
    int32_t function = 0;
    int32_t displayFunc = 0;
    juce::String displayCustom; // up to 11 characters on the unit
    std::array<int32_t, 6> params {};
    int32_t ringColor = 0;      // meaningful for the tap half only
    std::array<int32_t, 4> links {};
    std::array<int32_t, 4> views {};
};

// One switch of a layout.
struct PkSwitchData
{
    PkFunctionData tap;
    PkFunctionData hold;
    // Index 0..23 of the per-preset switch of the current preset that takes
    // this switch's place; -1 = none.
    int32_t perPresetOverride = -1;
};

// One layout: its name and its 12 switches.
struct PkLayoutData
{
    static constexpr int numSwitches = 12;

    bool valid = false;
    juce::String name;          // up to 32 characters on the unit
    std::array<PkSwitchData, numSwitches> switches {};
};
