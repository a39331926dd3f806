#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;

// Drawables of the updater skin as the updater's widgets keep them: always
// copies, so that a colour swap never reaches the drawable the skin owns.

// A copy of the skin's drawable of that name; null when the skin (or the
// name) has none.
std::unique_ptr<juce::Drawable> qbCopySkinDrawable (const SkinManager* skin, const juce::String& name);

// A copy of the drawable in which every use of one colour is replaced by
// another; null for a null drawable.
std::unique_ptr<juce::Drawable> qbRecolouredCopy (const juce::Drawable* drawable, juce::Colour from, juce::Colour to);
