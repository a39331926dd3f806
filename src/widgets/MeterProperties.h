#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The settings of a level meter: a bar over three zones (normal, pre-clip,
// clip), each with an unlit and a lit colour. Everything is 0 and every
// colour fully transparent in a default record.
struct MeterProperties
{
    enum Type : int32_t
    {
        none = 0,
        gain = 1,
        vu = 2,
        vuInternal = 3
    };

    juce::Rectangle<int> bounds;
    bool horizontal = false;             // false: the bar grows upwards
    juce::Colour fillColorOn;            // lit
    juce::Colour fillColorOff;           // unlit
    juce::Colour fillColorOnPreClip;
    juce::Colour fillColorOffPreClip;
    juce::Colour fillColorOnClip;
    juce::Colour fillColorOffClip;
    float preclipAt = 0.0f;              // pre-clip threshold, a fraction of the length
    float clipAt = 0.0f;                 // clip threshold, 0..1
    int32_t type = none;
};
