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
    // The links of the switches to the controllers' layouts (0 none, 1..9)
    // and views (1 or 2; a cleared link holds 0 like every other field): of
    // the layout switches and of the per-preset switches.
    static constexpr int layoutLinkBase = 4730, layoutLinkEnd = 5594;
    static constexpr int viewLinkBase = 5653, viewLinkEnd = 6517;
    static constexpr int presetLayoutLinkBase = 1093, presetLayoutLinkEnd = 1285;
    static constexpr int presetViewLinkBase = 1333, presetViewLinkEnd = 1525;

    // The Foot Controller's unit-wide state beside the layouts.
    static constexpr int ezModeParam = 2232;        // 0 off, 1 on: a player at the unit drives the editor
    static constexpr int ezControllerParam = 2233;  // the controller the player uses, 0..3
    static constexpr int ezSwitchParam = 2234;      // the switch pressed last, 0..11 (12: none)
    static constexpr int ezSwitchParam0605 = 2235;  // the same, from firmware 6.05
    static constexpr int ezCountParam = 2236;       // controllers connected
    static constexpr int controllerLayoutBase = 2237; // + controller: its layout, 1..9
    static constexpr int ezLayoutParam = 4617;      // the player's layout, 0..8
    static constexpr int switchCountBase = 4726;    // + controller: its switches, 3, 6, 9 or 12
    static constexpr int selectedLayoutParam = 5602; // the layout whose texts 5603.. report
    static constexpr int switchTextBase = 5603;     // + switch: its tap and hold texts, 11 characters each
    static constexpr int controllerViewBase = 5648; // + controller: its view, 1..2 (from firmware 12.04)
    static constexpr int ezViewParam = 5652;        // the player's view, 0..1

    // What a player at the unit does in EZ mode (a test sets it): each field
    // that is 0 or more is written, and the Foot Controller's change counter
    // moves.
    struct EzPlayer
    {
        int controller = -1;
        int controllerCount = -1;
        int switchCount = -1;      // of that controller
        int layout = -1;
        int view = -1;
        int pressedSwitch = -1;
    };
    static void playerReport (SimUnitState& state, const EzPlayer& player);

    // Whether the unit's firmware offers the parameter (2235 from 6.05, the
    // controllers' views from 12.04).
    static bool offers (const SimUnitState& state, int effectId, int paramId) noexcept;
    // The display texts of switch s of the selected layout: the tap half then
    // the hold half, each the custom label when set, else the function's
    // name, cut and padded to 11 characters.
    static juce::String switchTexts (SimUnitState& state, int switchIndex);
    // The name the unit gives a function of a category (a short table of
    // its own; "Function n" past it).
    static juce::String functionName (int category, int function);

    // The unit's names of the fourteen switch function categories, "--"
    // first: the value names of every category parameter.
    static const juce::StringArray& categoryNames();
    // Whether the parameter holds a category (tap or hold, of a layout
    // switch or of a per-preset switch), or a function.
    static bool isCategoryParam (int effectId, int paramId) noexcept;
    static bool isFunctionParam (int effectId, int paramId) noexcept;
    // The name of a function in the function catalogue of the unit's
    // firmware ("--" past it).
    static juce::String catalogueFunctionName (const SimUnitState& state, int category, int function);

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
