#pragma once

#include "platform/BoundedFileRead.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

class EffectLayoutManager;

// The parameter import script: an XML file that sets named parameters of
// named blocks of the current preset,
//
//   <PARAM_IMPORT_SCRIPT>
//     <PARAMETER effect="ID_DISTORT1" param="DISTORT_EQ1" value="-3.5"/>
//     ...
//   </PARAM_IMPORT_SCRIPT>
//
// The root's tag must match exactly; "PARAMETER" children match in any
// letter case and apply in document order; other children are ignored.
// An element is skipped when its effect symbol is not one of the effect
// instance symbols, names no block of the preset's grid (inputs, outputs
// and effect blocks, ids 37 to 209) or an instance the unit does not have,
// when its parameter symbol does not resolve for the block's type, or when
// its value is a number that is not finite or beyond float range. A value
// without a leading number is 0.
namespace ParameterImportScript
{
constexpr const char* rootTag = "PARAM_IMPORT_SCRIPT";
constexpr const char* elementTag = "PARAMETER";
constexpr int firstEffectId = 37;
constexpr int lastEffectId = 209;

struct Entry
{
    uint16_t effectId = 0;
    uint16_t paramId = 0;
    float value = 0.0f; // in the parameter's display units
};

// The effect instance id of a symbol ("ID_DISTORT1" ...): the first row of
// the symbol table with that exact name; -1 when none.
int findEffectIdBySymbol (const juce::String& symbol);

// The entries of a parsed script in document order; false (entries
// empty) when root is null or its tag is not the script's.
bool readDocument (const juce::XmlElement* root, const EffectLayoutManager& layouts, std::vector<Entry>& entries);

// No script comes near this size: a larger one is refused unread.
constexpr FileLimit fileLimit { 4 * 1024 * 1024, "any parameter import script" };

// The same for a file, read within fileLimit; refusal (when given) receives
// the text naming the limit when the file is larger.
bool readFile (const juce::File& file, const EffectLayoutManager& layouts, std::vector<Entry>& entries,
               juce::String* refusal = nullptr);
}
