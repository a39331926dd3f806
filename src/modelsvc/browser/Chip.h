#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace t3b
{
// A pill-shaped choice of a chip group, with an optional coloured dot (and
// an asset in it) before its text. An unavailable chip is drawn faded and
// cannot be chosen. Chips never take the keyboard focus: their group does,
// and marks the chosen chip while it has it.
class Chip : public juce::Button
{
public:
    Chip (const juce::String& text, const juce::String& assetName, juce::uint32 dotColour, bool hasDot, bool available);

    // The text's width in its font, + 54 with a dot, + 32 without.
    int preferredWidth() const;

    juce::String assetName;
    juce::uint32 dotColour;
    bool hasDot;
    bool available;
    bool focusMark = false;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Chip)
};

// A row of chips of which exactly one is chosen, chosen by a click or by the
// arrow keys, Home and End (which skip unavailable chips).
class ChipGroup : public juce::Component
{
public:
    explicit ChipGroup (const juce::String& title);

    // Appends the chip and returns its index; the first chip added starts
    // chosen. Without a chip, nothing is added and the count is returned.
    int addChip (std::unique_ptr<Chip> chip);

    // Chooses the chip and calls onChange; an index out of range or already
    // chosen is ignored. Availability is not checked here.
    void setSelectedIndex (int index);

    // Places the chips in a row, 40 high and centred vertically, each at its
    // preferred width with the gap between them; returns the row's width.
    int layoutChips (int gap);

    std::function<void()> onChange;
    juce::OwnedArray<Chip> chips;
    int selectedIndex = 0;
    bool toggleOffToFirst = false;

    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void chipClicked (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChipGroup)
};
}
