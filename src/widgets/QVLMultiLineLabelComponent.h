#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SkinManager;

// A block of wrapped text that can be selected but not edited: a read-only,
// multi-line text editor without a caret, whose selection colours equal its
// background and text colours, so that a selection does not show.
// Message thread only.
class QVLMultiLineLabelComponent : public juce::TextEditor
{
public:
    // With a typeface name, the text takes a font of height 14: on the skin's
    // typeface of that name when a skin is given, else the default font.
    // The text is set without a change message.
    QVLMultiLineLabelComponent (const SkinManager* skin, int x, int y, int width, int height,
                                const juce::String& componentName, const juce::String& text,
                                juce::Colour backgroundColour, juce::Colour textColour,
                                const juce::String& typefaceName);

    int getGivenWidth() const noexcept { return givenWidth; }
    int getGivenHeight() const noexcept { return givenHeight; }
    const juce::Font& getLabelFont() const noexcept { return labelFont; }

private:
    int givenWidth = 0;
    int givenHeight = 0;
    juce::Font labelFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLMultiLineLabelComponent)
};
