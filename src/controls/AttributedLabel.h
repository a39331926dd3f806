#pragma once

#include "widgets/QVLEffectParam_Impl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;

// The skin record of a multi-style label (widget "labelAttributed").
struct AttributedLabelProperties
{
    AttributedLabelProperties();

    juce::Font font;                                 // "font", height from "fontSize" (15)
    juce::Colour colour { 0xff888888 };              // "fontColor"
    juce::Colour backgroundColour;                   // "backgroundColor"
    int justification = juce::Justification::topLeft; // "textJustify"
    bool wordWrap = true;                            // "wordWrap"
    float lineSpacing = 1.0f;                        // "lineSpacing", a multiple of the line height, 0 or more
};

// Resets the record, then, with both skin and element, reads the attributes
// above; the font's height is always set from "fontSize".
void readAttributedLabelProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    AttributedLabelProperties& record);

// Builds the attributed text of a mark-up: plain text in the record's style,
// with tags in square brackets that switch the style from there on:
//
//     Gain [font_color=ffff0000, font_size=20]Hot\nrest
//
// A tag is a comma-separated list (quotes group) of key=value pairs with the
// keys "font" (a typeface of the skin, at the current size), "font_size"
// (above 0), "font_color" (a skin colour) and "line_spacing" (a multiple of
// the largest font height, negative read as 0). A bracket that does not
// close, or a tag with an empty list or any other key, is plain text; the
// two characters \n make a newline. The whole text's extra line space is
// (line spacing - 1) x the largest font height of its runs. A skin may be
// null: "font" then changes nothing.
void buildAttributedText (const SkinManager* skin, const AttributedLabelProperties& record,
                          const juce::String& markup, juce::AttributedString& out);

// A static label of the editor pages showing a mark-up. It takes no mouse
// clicks, so that they reach what lies beneath. Message thread only.
class AttributedLabel : public juce::Component,
                        public QVLEffectParam_Impl
{
public:
    AttributedLabel (const SkinManager* skin, const AttributedLabelProperties& record);

    void setMarkup (const juce::String& markup);
    const juce::String& getMarkup() const noexcept { return markup; }
    const juce::AttributedString& getAttributedText() const noexcept { return text; }

    // The size the text needs: laid out at the width (unbounded at 0 or
    // less), (0, 0, width or the text's width, the text's height), rounded up.
    juce::Rectangle<int> measureText (int width) const;

    void paramNameChanged() override {}
    void paint (juce::Graphics& g) override;

private:
    const SkinManager* skin = nullptr;
    AttributedLabelProperties properties;
    juce::String markup;
    juce::AttributedString text;

    JUCE_DECLARE_NON_COPYABLE (AttributedLabel)
};

// A new label showing the mark-up; a width or height of 0 or less is taken
// from the measured text (at the given width). The caller owns it.
std::unique_ptr<AttributedLabel> createAttributedLabel (const SkinManager* skin, const AttributedLabelProperties& record,
                                                        const juce::String& markup, int width, int height);
