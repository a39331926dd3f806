#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One colour choice of the lists that let the user colour items: a swatch
// filled with the colour and carrying the colour's name. The main content
// makes one per widget of the skin section "ColorFilterMenu" and hands them
// to the image depot, whose colour menus show them. The colour is also the
// id under which names are kept in the colour-assignment index; "None"
// (0x00000000) is no colour, and its transparent swatch lets the menu's own
// background show through.
//
// Message thread only.
class ColoredMenuItem : public juce::Component
{
public:
    ColoredMenuItem (const juce::String& text, juce::Colour colour);
    ~ColoredMenuItem() override;

    // Takes the font at the height, and the text colour; repaints.
    void setFont (const juce::Font& font, float height, juce::Colour textColour);

    const juce::String& getText() const noexcept { return text; }
    juce::Colour getColour() const noexcept { return colour; }
    const juce::Font& getFont() const noexcept { return font; }
    float getFontHeight() const noexcept { return fontHeight; }
    juce::Colour getTextColour() const noexcept { return textColour; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

private:
    juce::String text;
    juce::Colour colour;
    juce::Font font;
    float fontHeight = 16.0f;
    juce::Colour textColour { 0xff000000 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColoredMenuItem)
};
