#pragma once

// Values that several files of the shell use.

#include <juce_core/juce_core.h>

namespace AppConstants
{
// The title of the shell's message boxes.
inline const juce::String productTitle { "Tarqon-Edit III" };

// The event a painted button reports when clicked.
constexpr int clickEvent = 2;
}
