#pragma once

#include "model/EffectVariant.h"

#include <juce_core/juce_core.h>
#include <cstdint>

// The editor layout of one block type: its variants, gathered from every
// "EditorControls" element of the layout documents that names the type, and
// its listed parameters, whose values the block editor keeps receiving even
// while no shown control is bound to them.
class EffectLayout
{
public:
    EffectLayout() = default;
    EffectLayout (int32_t blockTypeId, const juce::String& typeName) : blockType (blockTypeId), name (typeName) {}
    ~EffectLayout() = default;

    bool isListedParameter (int16_t paramId) const noexcept { return listedParameters.contains (paramId); }

    // Takes ownership of the variant and appends it, unless findVariant finds
    // one for its name already (letter case ignored; for an empty name, any
    // variant at all); then the variant is not taken and the caller keeps it.
    // A null variant is not appended. Tells whether it appended.
    bool addVariant (EffectVariant* variant);

    // Null for a layout without variants; the first variant for an empty
    // name; else the first whose name equals the given one, letter case
    // ignored, or null.
    EffectVariant* findVariant (const juce::String& variantName) const;

    // Among the variants whose range admits (major, minor), in order: the
    // first whose value list holds the value, else the first with an empty
    // value list, else the first admitted; null when none is admitted.
    EffectVariant* findVariantForValue (int32_t value, uint32_t major, uint32_t minor) const;
    // The same over every variant, ranges ignored.
    EffectVariant* findVariantForValueAnyVersion (int32_t value) const;

    int32_t blockType = 0;                 // the block type id
    juce::String name;                     // the block type name it was registered under
    juce::Array<int16_t> listedParameters; // "parameters", duplicates kept
    juce::OwnedArray<EffectVariant> variants;

private:
    static EffectVariant* chooseByValue (const juce::Array<EffectVariant*>& candidates, int32_t value);

    JUCE_DECLARE_NON_COPYABLE (EffectLayout)
};

// A parameter marked as modifiable by a document's "ModifierAssignment".
struct ModifierAssignment
{
    int32_t blockType = 0;
    int16_t paramId = 0;
    bool modifiable = true;
};
