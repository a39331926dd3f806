#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The foot-controller records that move whole layouts and single switches
// between the unit, layout files, clipboards and the device operations:
// plain value records. Copies are member by member (texts are shared,
// reference-counted values); swapContents takes a record over from a
// temporary without copying its texts.
//
// The unit keeps 9 layouts of 12 switches; every switch has a tap and a
// hold function with 6 values and 4 layout links and 4 view links each.
// A preset has 24 per-preset switches, any of which can take a layout
// switch's place. All numbers are the unit's own enumeration values.

// One half of a switch: the function run by a tap or by a hold.
struct PkFunctionData
{
    static constexpr int numParams = 6;
    static constexpr int numLinks = 4;
    static constexpr int maxCustomLength = 11; // characters of displayCustom the unit keeps

    bool valid = false;         // false: left untouched on the unit when written
    int32_t category = 0;
    int32_t function = 0;
    int32_t displayFunc = 0;
    juce::String displayCustom;
    std::array<int32_t, numParams> params {}; // the unit's signed 16-bit values
    int32_t ringColor = 0;      // 0 the category's colour, 1..11 a colour, 12 off; tap half only
    std::array<int32_t, numLinks> links {};
    std::array<int32_t, numLinks> views {};   // 0 where the unit has no view links

    // Takes the source's numbers and flags; the texts are exchanged, so the
    // source is left holding this record's former text.
    void swapContents (PkFunctionData& source) noexcept;
};

// One switch of a layout.
struct PkSwitchData
{
    static constexpr int numPresetSwitches = 24;

    PkFunctionData tap;
    PkFunctionData hold;
    // Index 0..23 of the per-preset switch of the current preset that takes
    // this switch's place; -1 = none. It belongs to the preset, not to the
    // layout, and travels with the switch when it is copied.
    int32_t perPresetOverride = -1;

    // Both halves by PkFunctionData::swapContents, the override copied.
    void swapContents (PkSwitchData& source) noexcept;
};

// One layout: its name and its 12 switches, switch 1 first.
struct PkLayoutData
{
    static constexpr int numLayouts = 9;    // 0..8 on the unit, shown as 1..9
    static constexpr int numSwitches = 12;
    static constexpr int maxNameLength = 32; // characters of the name the unit keeps

    bool valid = false;         // true when read from the unit, a file or a clipboard
    juce::String name;
    std::array<PkSwitchData, numSwitches> switches {};

    // The flag copied, the names exchanged, every switch by
    // PkSwitchData::swapContents.
    void swapContents (PkLayoutData& source) noexcept;
};
