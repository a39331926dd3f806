#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The last known value of one parameter of one effect instance, as the unit
// reported it. The communication mixin fills one from every value reply; the
// effect manager keeps them per instance and channel and copies them whole.
struct ParamValue
{
    uint16_t effectId = 0;
    uint16_t paramId = 0;
    uint8_t text[32] {};          // raw value data of the reply
    juce::String displayText;     // the value as the unit shows it
    int16_t extra16 = 0;          // further reply fields, kept for their users
    uint8_t extraBytes[2] {};
    int32_t extra32 = 0;
    float value = 0.0f;           // normalised position 0..1, or the reply's value
    int32_t valueIndex = 0;       // the plain value (a list value's index)
};
