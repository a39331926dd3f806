#pragma once

#include "sim/SimBlockCatalogue.h"

#include <juce_core/juce_core.h>
#include <functional>
#include <vector>

// What the simulated unit says of a parameter beyond its id and name: kind,
// range, default, display scale, unit and value strings. Definitions are not
// written per parameter but derived, in this order, from
//   1. the type's own columns: bypass (on/off), bypass mode and variant
//      selector (lists), mix (percent), global mix (on/off);
//   2. the model's parameter lists: tempo (a list of divisions), high cut
//      (Hz), centred (bipolar);
//   3. a small rule table over the parameter's name: levels in dB, times in
//      ms, frequencies in Hz, switches on/off, selectors lists, integers where
//      the name says so; everything else a 0-10 knob;
// and, last, hand-written definitions by name for the types whose rich pages
// want more than the rules give.
struct SimParamTraits
{
    int kind = SimParamKind::knob;
    float minimum = 0.0f;
    float maximum = 10.0f;
    float defaultValue = 5.0f;
    float displayScale = 1.0f;
    const char* unit = "";
    juce::StringArray strings; // the values of a list, by index
    // Instead of strings: a list that lives as long as the program, which
    // hundreds of parameters share (never copied).
    const juce::StringArray* sharedStrings = nullptr;
    int textOffset = 0;        // added to an integer's value in its text
    bool modifiable = true;    // a continuous value may carry a modifier
};

namespace SimParamRules
{
// The definition of one parameter of the type (whose columns are filled in)
// by steps 1 to 3; symbol is the parameter's name, or null when it has none.
SimParamTraits describe (const SimBlockType& type, int paramId, const char* symbol);

struct NamedTraits
{
    const char* name;
    SimParamTraits traits;
};

// The text the unit gives the value of the type's parameter in the block's
// present settings, from the text its definition gives (plainOf reads
// another parameter of the same channel): some parameters have an empty
// text while what they belong to is not in use, and the editor disables
// their drop-downs then; the pitch shifter names a custom scale's notes.
juce::String textOf (int blockType, int paramId, const juce::String& text, const std::function<float (int)>& plainOf);

// The hand-written definitions of a type, by parameter name.
std::vector<NamedTraits> handWritten (int blockType);

// A definition older firmware gives a parameter instead of the catalogue's
// (the newest firmware's): it applies below firmware beforeMajor.beforeMinor.
struct EarlierTraits
{
    int blockType;
    const char* name;
    int beforeMajor;
    int beforeMinor;
    SimParamTraits traits;
};
std::vector<EarlierTraits> earlierFirmware();
}
