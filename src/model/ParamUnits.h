#pragma once

#include "model/IdNameEntry.h"

#include <juce_core/juce_core.h>

// The units of parameter values. A parameter definition names its unit by
// code; a binding shows the unit's name after the value.
// 11 rows: 0 "", 1 "dB", 2 "Hz", 3 "sec", 4 "ms", 5 "%", 6 "deg", 7 "ct",
// 8 "pF", 10 "cm", 14 "SAMPLES".
extern const IdNameEntry unitNameTable[];

// The unit of a value's display text: the code of the first unit, in table
// order, whose name equals a whole word of the text exactly (letter case
// included). Words are runs of letters (any character outside ASCII counts
// as a letter) and each "%"; digits, blanks and punctuation separate them,
// so "-inf dB", "dB" and "350ms" have a unit. 0 when no word is a unit's name.
//
// Only a whole word counts, so "10 msec" has no unit (not seconds), "1.2 kHz"
// none (not Hz) and a name such as "Octave Up" none (not cents).
int findUnitInText (const juce::String& text);
