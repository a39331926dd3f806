#pragma once

#include <cstdint>

// Parameter address families of the three fixed blocks that carry large,
// regular parameter sets: Global (effect 1: songs and set lists), Preset PK
// (effect 200: the current preset's 24 per-preset switches and its overrides
// of layout switches) and Foot Controller (effect 199: nine layouts of twelve
// switches). Pages and device jobs address these parameters only through
// these functions.
//
// Indexes: song s, section n (0..5), set list l, entry e (0..31); tap flag t
// (true: the switch's tap function, false: its hold function); per-preset
// switch w 0..23; layout y 0..8, layout switch w 0..11; value index i 0..5;
// link k 1..4.
//
// Every encoder writes the effect id and the parameter id (computed on ints
// and truncated to 16 bits) and returns true; the link encoders return false
// for a link outside 1..4 and then give the bare switch number (per-preset) or
// w + 12 y (layouts) as the parameter id. Decoders subtract the family's base
// and use truncating division and remainder; they do not check that the id
// belongs to the family and always return true.

namespace ParamFamily
{
constexpr uint16_t globalEffect = 1;
constexpr uint16_t footControllerEffect = 199;
constexpr uint16_t presetPkEffect = 200;

constexpr int songSections = 6;
constexpr int setListEntries = 32;
constexpr int presetSwitches = 24;
constexpr int layouts = 9;
constexpr int layoutSwitches = 12;
constexpr int switchValues = 6;
constexpr int customLabelLength = 11;
constexpr int layoutNameLength = 32;
constexpr int nameLength = 5;          // song, section and set-list names
}

//==============================================================================
// Global (effect 1): songs and set lists.

// 8470 + 5 s: the first of the 5 parameters holding the song's name.
bool encodeSongNameParam (int song, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeSongNameParam (uint16_t paramId, int& song) noexcept;

// 9110 + 30 s + 5 n: the first of the 5 parameters holding the section's name.
bool encodeSongSectionNameParam (int song, int section, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeSongSectionNameParam (uint16_t paramId, int& song, int& section) noexcept;

// 12950 + 6 s + n: the section's preset.
bool encodeSongSectionPresetParam (int song, int section, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeSongSectionPresetParam (uint16_t paramId, int& song, int& section) noexcept;

// 13719 + 6 s + n: the section's scene.
bool encodeSongSectionSceneParam (int song, int section, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeSongSectionSceneParam (uint16_t paramId, int& song, int& section) noexcept;

// 14488 + 32 l + e: the song in entry e of set list l.
bool encodeSetListSongParam (int setList, int entry, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeSetListSongParam (uint16_t paramId, int& setList, int& entry) noexcept;

// 14617 + 5 l: the first of the 5 parameters holding the set list's name.
bool encodeSetListNameParam (int setList, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeSetListNameParam (uint16_t paramId, int& setList) noexcept;

//==============================================================================
// Preset PK (effect 200): per-preset switches.

// Category of the function: tap w, hold 216 + w.
bool encodePresetSwitchCategoryParam (bool tap, int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodePresetSwitchCategoryParam (bool tap, uint16_t paramId, int& presetSwitch) noexcept;

// Function within the category: tap 24 + w, hold 240 + w.
bool encodePresetSwitchFunctionParam (bool tap, int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodePresetSwitchFunctionParam (bool tap, uint16_t paramId, int& presetSwitch) noexcept;

// Display function: tap 48 + w, hold 264 + w.
bool encodePresetSwitchDisplayFuncParam (bool tap, int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;

// Function value i: tap 72 + 6 w + i, hold 288 + 6 w + i.
bool encodePresetSwitchValueParam (bool tap, int presetSwitch, int valueIndex, uint16_t& effectId, uint16_t& paramId) noexcept;

// Custom label, first of 11 characters: tap 432 + 11 w, hold 696 + 11 w.
bool encodePresetSwitchCustomLabelParam (bool tap, int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;

// Override of layout switch w of layout y: 960 + 12 y + w (no tap or hold).
bool encodePresetSwitchOverrideParam (int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodePresetSwitchOverrideParam (uint16_t paramId, int& layout, int& layoutSwitch) noexcept;

// Ring colour: 1069 + w (no tap or hold).
bool encodePresetSwitchRingColourParam (int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;

// Layout link k: tap w + {1093, 1117, 1141, 1165}[k - 1], hold 96 more.
bool encodePresetSwitchLayoutLinkParam (bool tap, int presetSwitch, int link, uint16_t& effectId, uint16_t& paramId) noexcept;

// View link k: tap w + {1333, 1357, 1381, 1405}[k - 1], hold 96 more.
bool encodePresetSwitchViewLinkParam (bool tap, int presetSwitch, int link, uint16_t& effectId, uint16_t& paramId) noexcept;

//==============================================================================
// Foot Controller (effect 199): nine layouts of twelve switches.

// Category of the function: tap 12 y + w, hold 972 + 12 y + w.
bool encodeLayoutSwitchCategoryParam (bool tap, int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeLayoutSwitchCategoryParam (bool tap, uint16_t paramId, int& layout, int& layoutSwitch) noexcept;

// Function within the category: tap 108 + 12 y + w, hold 1080 + 12 y + w.
bool encodeLayoutSwitchFunctionParam (bool tap, int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeLayoutSwitchFunctionParam (bool tap, uint16_t paramId, int& layout, int& layoutSwitch) noexcept;

// Display function: tap 216 + 12 y + w, hold 1188 + 12 y + w.
bool encodeLayoutSwitchDisplayFuncParam (bool tap, int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;

// Function value i: tap 324 + 72 y + 6 w + i, hold 1296 + 72 y + 6 w + i.
bool encodeLayoutSwitchValueParam (bool tap, int layout, int layoutSwitch, int valueIndex, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeLayoutSwitchValueParam (bool tap, uint16_t paramId, int& layout, int& layoutSwitch, int& valueIndex) noexcept;

// Layout name, first of 32 characters: 1944 + 32 y.
bool encodeLayoutNameParam (int layout, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeLayoutNameParam (uint16_t paramId, int& layout) noexcept;

// Custom label, first of 11 characters: tap 2241 + 132 y + 11 w, hold 3429 + 132 y + 11 w.
bool encodeLayoutSwitchCustomLabelParam (bool tap, int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;

// Ring colour: 4618 + 12 y + w (no tap or hold).
bool encodeLayoutSwitchRingColourParam (int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;

// Display texts of switch w of the selected layout: 5603 + w.
bool encodeSwitchTextParam (int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept;
bool decodeSwitchTextParam (uint16_t paramId, int& layoutSwitch) noexcept;

// Layout link k: w + 12 y + tap {4730, 4838, 4946, 5054} / hold {5162, 5270, 5378, 5486}[k - 1].
bool getPkSwitchParamId2 (bool tap, int layout, int layoutSwitch, int link, uint16_t& effectId, uint16_t& paramId) noexcept;

// View link k: w + 12 y + tap {5653, 5761, 5869, 5977} / hold {6085, 6193, 6301, 6409}[k - 1].
bool getPkSwitchParamId (bool tap, int layout, int layoutSwitch, int link, uint16_t& effectId, uint16_t& paramId) noexcept;
