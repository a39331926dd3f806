#include "widgets/QVLMeterComponent.h"

#include <cmath>

void QVLMeterComponent::setImages (const juce::Image& background, const juce::Image& bar, int x, int y)
{
    backgroundImage = background;
    barImage = bar;
    imageX = x;
    imageY = y;
    repaint();
}

void QVLMeterComponent::setDirection (int newDirection)
{
    direction = juce::jlimit (0, 3, newDirection);
    repaint();
}

void QVLMeterComponent::setTextStyle (bool show, const juce::Font& textFont, juce::Colour colour,
                                      juce::Justification textJustification, juce::Rectangle<int> area)
{
    showText = show;
    font = textFont;
    textColour = colour;
    justification = textJustification;
    textArea = area;
    repaint();
}

void QVLMeterComponent::setText (const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}

void QVLMeterComponent::getBarRectangles (juce::Rectangle<int>& source, juce::Rectangle<int>& destination) const
{
    const auto w = barImage.getWidth();
    const auto h = barImage.getHeight();
    const auto keptW = static_cast<int> (w * fillFraction);
    const auto keptH = static_cast<int> (h * fillFraction);

    switch (direction)
    {
        case fromRight:
            source = { w - keptW, 0, keptW, h };
            destination = { imageX + (w - keptW), imageY, keptW, h };
            break;
        case fromTop:
            source = { 0, 0, w, keptH };
            destination = { imageX, imageY, w, keptH };
            break;
        case fromBottom:
            source = { 0, h - keptH, w, keptH };
            destination = { imageX, imageY + (h - keptH), w, keptH };
            break;
        case fromLeft:
        default:
            source = { 0, 0, keptW, h };
            destination = { imageX, imageY, keptW, h };
            break;
    }
}

void QVLMeterComponent::updateFraction()
{
    const auto low = static_cast<double> (getAuxLow());
    const auto high = static_cast<double> (getAuxHigh());
    fillFraction = high == low ? 0.0 : juce::jlimit (0.0, 1.0, (static_cast<double> (value) - low) / (high - low));
    // A NaN range leaves a NaN after jlimit: show nothing then.
    if (std::isnan (fillFraction))
        fillFraction = 0.0;
    repaint();
}

void QVLMeterComponent::showDeviceValue (uint16_t newValue, uint16_t, const juce::String&)
{
    value = newValue;
    updateFraction();
}

void QVLMeterComponent::setControlValue (int16_t newValue)
{
    value = static_cast<uint16_t> (newValue);
}

void QVLMeterComponent::auxValuesChanged (float, float)
{
    updateFraction();
}

void QVLMeterComponent::mouseDown (const juce::MouseEvent&)
{
    notifyChange (1, false, 0);
}

void QVLMeterComponent::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, imageX, imageY);

    if (barImage.isValid())
    {
        juce::Rectangle<int> source, destination;
        getBarRectangles (source, destination);
        if (! source.isEmpty())
            g.drawImage (barImage, destination.getX(), destination.getY(), destination.getWidth(),
                         destination.getHeight(), source.getX(), source.getY(), source.getWidth(), source.getHeight());
    }

    if (showText)
    {
        g.setFont (font);
        g.setColour (textColour);
        g.drawFittedText (text, textArea, justification, 2, 1.0f);
    }
}

void QVLMeterComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
