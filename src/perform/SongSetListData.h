#pragma once

#include "base/SharedUtilities.h"

#include <juce_core/juce_core.h>
#include <array>
#include <cstdint>

// Songs and set lists as the unit keeps them: 128 songs of a name and six
// sections (a name, a preset and a scene each), and 4 set lists of a name
// and 32 slots that each name a song. The unit has no messages of its own
// for them: every item is a parameter of the Global block (effect 1), read
// and written with the ordinary parameter commands. The functions below are
// that parameter map; numbers are zero-based (users count from 1).

constexpr int songCount = 128;
constexpr int songSectionCount = 6;
constexpr int setListCount = 4;
constexpr int setListSlotCount = 32;
constexpr int songNameLength = nameParameterCharacters; // 10 characters, in 5 parameters

// Largest values of the items: a section preset n is preset n - 1 (0: none),
// a section scene n is scene n (0: the preset's default scene), a slot n is
// song n - 1 (0: empty).
constexpr int32_t maxSectionPresetValue = 1024;
constexpr int32_t maxSectionSceneValue = 8;
constexpr int32_t maxSetListSlotValue = songCount;

constexpr uint16_t songEffectId = 1; // the Global block

// The first of the five name parameters of a song.
constexpr int songNameParameter (int song) noexcept { return 8470 + 5 * song; }
// The first of the five name parameters of a section of a song.
constexpr int sectionNameParameter (int song, int section) noexcept { return 9110 + 30 * song + 5 * section; }
constexpr int sectionPresetParameter (int song, int section) noexcept { return 12950 + 6 * song + section; }
constexpr int sectionSceneParameter (int song, int section) noexcept { return 13719 + 6 * song + section; }
constexpr int setListSlotParameter (int setList, int slot) noexcept { return 14488 + 32 * setList + slot; }
// The first of the five name parameters of a set list.
constexpr int setListNameParameter (int setList) noexcept { return 14617 + 5 * setList; }
// The unit's current set list, 0 to 3.
constexpr int currentSetListParameter() noexcept { return 14637; }
// The scene a section with scene 0 is auditioned in (0: none, n: scene n - 1).
constexpr int sceneFallbackParameter() noexcept { return 105; }

constexpr bool isSongNumber (int song) noexcept { return song >= 0 && song < songCount; }
constexpr bool isSongSection (int section) noexcept { return section >= 0 && section < songSectionCount; }
constexpr bool isSetListNumber (int setList) noexcept { return setList >= 0 && setList < setListCount; }
constexpr bool isSetListSlot (int slot) noexcept { return slot >= 0 && slot < setListSlotCount; }

//==============================================================================
// The records the transfer thread, the song and set-list files and the
// dialog share; plain values, copied freely.

struct SongSectionData
{
    juce::String name;
    int32_t preset = 0; // 0: no preset; n: preset n - 1
    int32_t scene = 0;  // 0: the preset's default scene; 1 to 8: that scene
};

struct SongData
{
    int32_t id = 0; // the song the record belongs to
    juce::String name;
    std::array<SongSectionData, songSectionCount> sections;
};

struct SetListData
{
    int32_t id = 0; // the set list the record came from
    juce::String name;
    std::array<int32_t, setListSlotCount> songs {}; // 0: empty; n: song n - 1
};
