#pragma once

#include "sim/SimUnitState.h"

#include <juce_core/juce_core.h>
#include <cstdint>
#include <vector>

// The unit's foot-controller parameters. Two fixed blocks hold them as
// ordinary parameters that no preset grid shows:
//
// - the Foot Controller block (effect 199, 6517 parameters): the nine
//   layouts of twelve switches, kept by the unit for all presets;
// - the Preset PK block (effect 200, 1525 parameters): the current preset's
//   24 per-preset switches and, for every layout switch, the per-preset
//   override. It belongs to the preset (SimPreset::presetPk) and changes
//   with it.
//
// Every parameter is a 16-bit word, reported as a signed number. Texts are
// kept one character code per parameter; the unit reports the characters
// from a text parameter to the end of its text (or the first 0) as that
// parameter's display text. Layout switch overrides start at -1 (none);
// everything else at 0.
//
// All functions take the unit's state; the caller holds the unit's lock.
class SimFootController
{
public:
    static constexpr int footControllerBlock = 199;
    static constexpr int presetPkBlock = 200;
    static constexpr int footControllerParams = 6517;
    static constexpr int presetPkParams = 1525;

    // Text parameters: layout names (32 characters), the display texts of
    // the layout switches and of the per-preset switches (11 each).
    static constexpr int layoutNameBase = 1944;
    static constexpr int layoutNameLength = 32;
    static constexpr int layouts = 9;
    static constexpr int layoutSwitches = 9 * 12;
    static constexpr int tapTextBase = 2241;
    static constexpr int holdTextBase = 3429;
    static constexpr int switchTextLength = 11;
    static constexpr int presetSwitches = 24;
    static constexpr int presetTapTextBase = 432;
    static constexpr int presetHoldTextBase = 696;
    static constexpr int overrideBase = 960; // of the Preset PK block, one per layout switch

    static bool handles (int effectId) noexcept;
    static int paramCount (int effectId) noexcept;
    static uint16_t defaultWord (int effectId, int paramId) noexcept;
    // The text the parameter belongs to: its first parameter and length.
    static bool findText (int effectId, int paramId, int& first, int& length) noexcept;

    // Envelope commands. read: the word of a parameter. set: command 9 sets
    // the value (a whole number from -32768 to 65535; 65535 and -1 are the
    // same word), 10/11 add or take 1, 12/13 add or take 10, 15 sets the
    // default, 14 and 16 change nothing. Each answers a SimStatus code.
    static uint8_t read (SimUnitState& state, int effectId, int paramId, uint16_t& word);
    static uint8_t set (SimUnitState& state, int effectId, int paramId, int command, float value, uint16_t& word);
    // The display text reported for a parameter (the caller checked it).
    static juce::String displayText (SimUnitState& state, int effectId, int paramId);

    // What a person at the unit (or a test) sees and changes directly.
    static int getValue (SimUnitState& state, int effectId, int paramId);
    static void setValue (SimUnitState& state, int effectId, int paramId, int value);
    static juce::String getText (SimUnitState& state, int effectId, int firstParam, int length);
    static void setText (SimUnitState& state, int effectId, int firstParam, int length, const juce::String& text);

private:
    // The block's words (made at their defaults on first use); null for
    // other blocks.
    static std::vector<uint16_t>* words (SimUnitState& state, int effectId);
};
