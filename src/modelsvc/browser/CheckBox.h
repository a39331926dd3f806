#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace t3b
{
// A 16-pixel check box without a label: ticked, empty, or the mixed state
// (a bar) while `indeterminate` is set. A click does not flip it: its user
// sets the toggle state in the click callback.
class CheckBox : public juce::Button
{
public:
    explicit CheckBox (const juce::String& text);

    // Draws the mixed state whatever the toggle state.
    bool indeterminate = false;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckBox)
};
}
