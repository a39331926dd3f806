#pragma once

#include "irnam/nam/NamModelRecord.h"

#include <juce_core/juce_core.h>
#include "platform/BoundedFileRead.h"

// Conversion of ".nam" model files (JSON) into the unit's model record. Only
// containers of sub-models ("SlimmableContainer" at the top level, the kind
// the user knows as "NAM A2") are accepted: the unit plays the weights of
// their smallest and largest sub-model.
namespace NamConversion
{
constexpr int converted = 0;
constexpr int notValidModel = 1;   // any failure but the one below
constexpr int otherArchitecture = 2; // a NAM model of another kind
constexpr int fileTooLarge = 3;      // a file over maxModelFileBytes, not read

// What callers show for a code of notValidModel.
const char* const notValidModelMessage = "The file does not contain a valid NAM A2 model.";

// No ".nam" model file comes near this size: a larger one is refused before
// it is read.
constexpr juce::int64 maxModelFileBytes = 32 * 1024 * 1024;
constexpr FileLimit fileLimit { maxModelFileBytes, "any NAM model" };
}

// Converts the text of a ".nam" file. `out` is reset first and stays in its
// default state on failure; resultCode (when given) receives 0, 1 or 2. A
// text that is not strict JSON, or nests deeper than the JSON reader takes,
// gives code 1. A weight or metadata number written as text reads as the
// number at its start (0 without one).
// Every weight and every number read from the metadata must be finite as a
// 32-bit float: NaN, infinities and numbers beyond the float range refuse the
// model (code 1) rather than reach the unit. Safe on any thread; two
// conversions must not share an output record.
bool convertNamModel (const juce::String& jsonText, NamModelRecord& out, int* resultCode);

// Reads a SHA-256 digest written as 64 hex digits, optionally after a prefix
// ending in ':' (the digest's name). Writes out only when it returns true.
bool parseWeightsHash (const juce::String& text, uint8_t (&out)[32]);

// "nam-content-v1:" and 64 lower-case hex digits of the SHA-256 of the
// canonical weight stream of the model in the JSON text: containers by
// ascending "max_value", sequences in order, other networks as their weight
// count (64-bit little-endian) and weights (32-bit little-endian floats, -0 as
// +0). Empty when the text is not JSON or the model has not the required
// shape.
juce::String computeNamContentHash (const juce::String& jsonText);

// The message shown when a file holds a NAM model of another kind.
juce::String notNamA2Message (const juce::String& path);

// The message shown when a ".nam" file is refused for its size (code
// fileTooLarge); it names the limit.
juce::String namFileTooLargeMessage (const juce::File& file);

// The text of a ".nam" file, read whole within NamConversion::fileLimit.
FileRead readNamModelFile (const juce::File& file, juce::String& text);
