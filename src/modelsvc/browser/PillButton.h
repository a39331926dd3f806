#pragma once

#include "modelsvc/browser/BrowserIcons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace t3b
{
// The browser's rounded push button with an optional icon before or after
// its text (Retry, Install, Audition, the guidance choices, the top bar).
// Clicks are the button's ordinary click callback; Return and Space without
// modifier keys click it while it has the keyboard focus.
class PillButton : public juce::Button
{
public:
    enum Style
    {
        normal = 0,
        primary = 1,
        disabled = 2,
        quiet = 3
    };

    PillButton (const juce::String& text, int style = normal, Icon icon = Icon::none);

    // Stores the style; the button is enabled unless the style is disabled,
    // and shows the pointing hand (the arrow when disabled).
    void setStyle (int newStyle);
    int getStyle() const noexcept { return style; }

    void setMetrics (float newFontSize, bool newBold, int newSideMargin, float newCornerRadius, int newIconSize);

    // 2 x side margin + the text's width, plus the icon size and, with text,
    // 6 more when there is an icon.
    int getPreferredWidth() const;

    // The colours a paint uses, hot or not, focus included.
    struct Colours
    {
        juce::Colour fill, outline, text, icon;
    };
    Colours coloursFor (bool hot) const;

    // The owner sets these directly (then repaints) or through setMetrics.
    Icon icon = Icon::none;
    bool iconAfterText = false;
    bool iconFilled = false;
    bool hasIconColour = false;
    juce::uint32 iconColour = 0;
    bool hasCustomColours = false;
    juce::uint32 fillColour = 0, outlineColour = 0;
    bool hasTextColour = false;
    juce::uint32 textColour = 0;
    float fontSize = 15.0f;
    bool bold = false;
    int sideMargin = 14;
    float cornerRadius = 7.0f;
    int iconSize = 16;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    int style = normal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PillButton)
};
}
