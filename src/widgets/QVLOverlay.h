#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An image with a caption, or a plain coloured area: with a valid image the
// image is drawn at the origin and the text into its rectangle; without one
// the whole component is filled with the fill colour. Message thread only.
class QVLOverlay : public juce::Component
{
public:
    QVLOverlay() = default;

    void setImage (const juce::Image& image);
    void setFillColour (juce::Colour colour);
    void setText (const juce::String& text, const juce::Font& font, juce::Colour colour,
                  juce::Rectangle<int> area, juce::Justification justification);

    void paint (juce::Graphics& g) override;

private:
    juce::Image image;
    juce::Font font;
    juce::Colour textColour;
    juce::Colour fillColour;
    juce::Rectangle<int> textArea;
    juce::Justification justification { juce::Justification::centred };
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLOverlay)
};
