#include "widgets/QVLMultiLineLabelComponent.h"

#include "skin/SkinManager.h"

QVLMultiLineLabelComponent::QVLMultiLineLabelComponent (const SkinManager* skin, int x, int y, int width,
                                                        int height, const juce::String& componentName,
                                                        const juce::String& text, juce::Colour backgroundColour,
                                                        juce::Colour textColour, const juce::String& typefaceName)
    : juce::TextEditor ({}, 0),
      givenWidth (width),
      givenHeight (height)
{
    setColour (juce::TextEditor::textColourId, textColour);
    setColour (juce::TextEditor::highlightedTextColourId, textColour);
    setColour (juce::TextEditor::backgroundColourId, backgroundColour);
    setColour (juce::TextEditor::shadowColourId, backgroundColour);
    setColour (juce::TextEditor::highlightColourId, backgroundColour);

    setName (componentName);
    setBounds (x, y, width, height);

    setMultiLine (true, true);
    setReadOnly (true);
    setCaretVisible (false);
    // Newer JUCE versions set this with the caret; 7.0.5 leaves the I-beam.
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (typefaceName.isNotEmpty())
    {
        if (skin != nullptr)
            if (auto typeface = skin->getTypeface (typefaceName))
                labelFont = juce::Font (typeface).withHeight (14.0f);
        applyFontToAllText (labelFont);
    }

    setText (text, false);
}
