#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Draws the standard controls of the demonstration screens in the light
// theme: text buttons by their "style" property (0 primary, 1 secondary,
// 2 ghost; a button toggled on is drawn as primary), toggle buttons, text
// editors, combo boxes and scroll bars (thumb only). Everything else is the
// base's.
class ThemeLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The base starts from its light colour scheme, with the theme's text
    // colours for typed text, combo box text and selections, so that what
    // the base still draws (typed text, labels, menus) reads on white.
    ThemeLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemeLookAndFeel)
};

// The demonstration program's look: while this lives the theme is the
// default look, so that text set on a widget before it has a parent, and
// windows of their own (menus, tooltips), take the theme too. Made before
// the screens and ended after them.
class ThemeAsDefaultLook
{
public:
    ThemeAsDefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~ThemeAsDefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    ThemeLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE (ThemeAsDefaultLook)
};
}
