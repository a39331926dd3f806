#pragma once

#include <juce_graphics/juce_graphics.h>

// The four gear images a list row of NAM models draws its icons from (amp,
// cab, pedal and a model of unknown type), with the index and mode the icon
// cells take. The images are JUCE's reference-counted images: a copy of the
// set shares them, and the last copy to go releases them.
struct SlcImageSet
{
    juce::Image amp;
    juce::Image cab;
    juce::Image pedal;
    juce::Image unknown;
    int index = -1;
    int mode = 2;
};
