#pragma once

#include "sim/SimUnitState.h"

#include <juce_core/juce_core.h>
#include <cstdint>
#include <map>
#include <vector>

// The songs and set lists of the unit: whole numbers held as parameters of
// the Global block (effect 1), ids 8470 to 14637, each within the range of
// its item:
//   8470 + 5 s + k          song name words          0 to 65535
//   9110 + 30 s + 5 c + k   section name words       0 to 65535
//   12950 + 6 s + c         section preset           0 to 1024
//   13719 + 6 s + c         section scene            0 to 8
//   14488 + 32 l + j        set-list slot            0 to 128
//   14617 + 5 l + k         set-list name words      0 to 65535
//   14637                   current set list         0 to 3
// The three ids between the runs (13718, 14487, 14616) are not parameters.
// Every value that changes moves the Global block's change counter.
namespace SimSongParameters
{
constexpr int effectId = 1;
constexpr int firstId = 8470;
constexpr int lastId = 14637;

// Whether the parameter is one of the map's.
bool handles (int effect, int paramId) noexcept;
// The largest value of the parameter (-1: not a parameter of the map).
int maximumOf (int paramId) noexcept;

// A set as the envelope commands do it: 9 the value (rounded, kept within
// the range; not a number gives 0), 10/11 one up/down, 12/13 ten up/down,
// 15 back to 0, 82 the normalised position; 14 and 16 change nothing.
// notAvailable for an id outside the map.
uint8_t set (SimUnitState& state, int paramId, int command, float value, uint16_t& word);
uint8_t read (SimUnitState& state, int paramId, uint16_t& word);

// What command 26 answers as the display text: for the first parameter of
// a text run's text the whole text, unpacked from its parameters up to the
// first 0 (raw bytes: a word may carry bytes from 0x80 up); for any other
// parameter its number.
std::vector<uint8_t> displayBytes (SimUnitState& state, int effect, int paramId);

// Every value from firstId to lastId, in id order (0 for the ids between
// the runs): what tests compare between two units.
std::vector<uint16_t> snapshot (SimUnitState& state);
// Writes a name into its five parameters as the editor packs it (trimmed,
// ten characters, two per parameter), bypassing the wire.
void putName (SimUnitState& state, int firstParamId, const juce::String& name);
}

// The unit's information on one stored preset (envelope command 104; 159 on
// model 17, 164 on model 18), with the preset number as the value: 640
// bytes with the number at byte 0, the preset's default scene (zero-based)
// at byte 8 and its eight scene names of 32 bytes each from byte 48.
// The default scenes are the unit's state (SimUnitState::extension); tests
// set them. A preset without an entry starts in scene 0.
struct SimPresetDefaultScenes
{
    std::map<int, int> scenes;
};

namespace SimSongParameters
{
constexpr int presetInformationBytes = 640;
// The 640 bytes of stored preset n (the caller checks the number).
std::vector<uint8_t> presetInformation (SimUnitState& state, int preset);
}

// Texts the unit keeps in runs of parameters: count texts, each held in
// parametersPerText parameters from firstId + i * parametersPerText on, with
// charactersPerParameter characters per parameter (the first in the low
// byte). A read of a text's first parameter with command 26 answers the
// whole text.
struct SimTextRun
{
    int effectId;
    int firstId;
    int count;
    int parametersPerText;
    int charactersPerParameter;
};

// The runs the unit knows, ended by a row whose effectId is -1.
extern const SimTextRun simTextRuns[];

// The run that holds the parameter, or nullptr; textIndex and part (0 for
// the first parameter of its text) tell where in it.
const SimTextRun* findSimTextRun (int effectId, int paramId, int& textIndex, int& part) noexcept;
