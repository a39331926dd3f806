#include "widgets/QVLBorderedImageComponent.h"

void QVLBorderedImageComponent::setBorder (int thickness, juce::Colour colour)
{
    borderThickness = juce::jmax (0, thickness);
    borderColour = colour;
    repaint();
}

void QVLBorderedImageComponent::setBackground (bool fill, juce::Colour colour)
{
    fillBackground = fill;
    backgroundColour = colour;
    repaint();
}

void QVLBorderedImageComponent::paint (juce::Graphics& g)
{
    const auto t = borderThickness;
    if (fillBackground)
        g.fillAll (backgroundColour);

    const auto& image = getImage();
    if (image.isValid())
        g.drawImage (image, juce::Rectangle<int> (t, t, getWidth() - 2 * t, getHeight() - 2 * t).toFloat(),
                     juce::RectanglePlacement::stretchToFit);

    if (t > 0)
    {
        g.setColour (borderColour);
        g.drawRect (getLocalBounds(), t);
    }
}

void QVLBorderedImageComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
