#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace t3b
{
// A text link of the browser ("Help", "More"), optionally followed by a
// small triangle that points right, or down while its menu or row is open.
class TextButton : public juce::Button
{
public:
    TextButton (const juce::String& text, float fontSize, juce::uint32 colour, juce::uint32 hoverColour);

    // The text's width in the button's font, + 20 with the arrow, + 2
    // without.
    int preferredWidth() const;

    juce::Font getFont() const;

    float fontSize;
    juce::uint32 colour;
    juce::uint32 hoverColour;
    bool showArrow = false;
    bool arrowDown = false;
    bool bold = false;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton)
};
}
