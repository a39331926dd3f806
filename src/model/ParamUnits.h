#pragma once

#include "model/IdNameEntry.h"

#include <juce_core/juce_core.h>

// The units of parameter values. A parameter definition names its unit by
// code; a binding shows the unit's name after the value.
// 11 rows: 0 "", 1 "dB", 2 "Hz", 3 "sec", 4 "ms", 5 "%", 6 "deg", 7 "ct",
// 8 "pF", 10 "cm", 14 "SAMPLES".
extern const IdNameEntry unitNameTable[];

// The unit of a value's display text: the code of the unit whose name equals
// the token (a run of letters, or "%") that directly follows a number in the
// text, blanks between them allowed; the first number followed by a unit
// name wins. 0 when no number is followed by one.
//
// Only a whole token counts, so "10 msec" has no unit (not seconds), "1.2 kHz"
// none (not Hz) and a name such as "Octave Up" none (not cents).
int findUnitInText (const juce::String& text);
