#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Where the labels of parameters come from: the editor pages of the layout
// documents. The layout model answers it; the effect manager asks it when it
// builds parameter labels and modifier descriptions.
class ParamLabelSource
{
public:
    virtual ~ParamLabelSource() = default;

    // The label of a parameter of an effect instance: among the editor
    // controls of the instance's block, in the variant named variantName (else
    // the variant with an empty name), on the pages that firmware
    // major.minor admits (the major without its beta bit), the first control
    // in page order that is bound to paramId gives its name, or its long name
    // when preferLongName is set and the long name is not empty. False (out
    // untouched) when no control is bound to it.
    virtual bool findParamLabel (uint16_t effectId, uint16_t paramId, const juce::String& variantName,
                                 uint32_t major, uint32_t minor, bool preferLongName,
                                 juce::String& out) const = 0;
};
