#pragma once

#include "sim/SimParamRules.h"

// The unit's 32 custom scales in the Global block: parameter 96 chooses the
// scale the front panel (and the editor's page) shows, a list "1" to "32";
// parameters 902 + 12 s + n hold note n (0 = A ... 11 = G#/Ab) of scale s, a
// shift in semitones from -24 to +24, 0 by default.
namespace SimGlobalScales
{
constexpr int choiceParam = 96;
constexpr int firstNoteParam = 902;
constexpr int lastNoteParam = 1285;
constexpr int scaleCount = 32;
constexpr int notesPerScale = 12;

bool isNoteParam (int paramId) noexcept;
SimParamTraits scaleChoice();
SimParamTraits noteShift();
}
