#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A drawable image that is always resampled at high quality, so that the
// updater's pictures stay smooth when the window is scaled.
class qbDrawableImage : public juce::DrawableImage
{
public:
    using juce::DrawableImage::DrawableImage;

    void paint (juce::Graphics& g) override;
};
