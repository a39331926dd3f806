#include "widgets/QVLOverlay.h"

void QVLOverlay::setImage (const juce::Image& newImage)
{
    image = newImage;
    repaint();
}

void QVLOverlay::setFillColour (juce::Colour colour)
{
    fillColour = colour;
    repaint();
}

void QVLOverlay::setText (const juce::String& newText, const juce::Font& newFont, juce::Colour colour,
                          juce::Rectangle<int> area, juce::Justification newJustification)
{
    text = newText;
    font = newFont;
    textColour = colour;
    textArea = area;
    justification = newJustification;
    repaint();
}

void QVLOverlay::paint (juce::Graphics& g)
{
    if (! image.isValid())
    {
        g.fillAll (fillColour);
        return;
    }

    g.drawImageAt (image, 0, 0);
    g.setFont (font);
    g.setColour (textColour);
    g.drawText (text, textArea, justification, false);
}
