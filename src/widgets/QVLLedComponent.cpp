#include "widgets/QVLLedComponent.h"

QVLLedComponent::QVLLedComponent (int x, int y, int width, int height, float stroke, juce::Colour strokeCol,
                                  juce::Colour fillOn, juce::Colour fillOff)
    : strokeWidth (stroke),
      strokeColour (strokeCol),
      fillColourOn (fillOn),
      fillColourOff (fillOff)
{
    setBounds (x, y, width, height);
}

QVLLedComponent::QVLLedComponent (int x, int y, const juce::String& componentName, const juce::Image& on,
                                  const juce::Image& off)
    : imageMode (true),
      onImage (on),
      offImage (off)
{
    setName (componentName);
    setBounds (x, y, onImage.getWidth(), onImage.getHeight());
}

void QVLLedComponent::enablementChanged()
{
    repaint();
}

void QVLLedComponent::paint (juce::Graphics& g)
{
    const bool on = isEnabled();
    const auto area = getLocalBounds().toFloat();

    if (imageMode)
    {
        const auto& image = on ? onImage : offImage;
        if (image.isValid())
            g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
        return;
    }

    g.setColour (on ? fillColourOn : fillColourOff);
    g.fillEllipse (area);
    if (strokeWidth > 0.0f)
    {
        g.setColour (strokeColour);
        g.drawEllipse (area, strokeWidth);
    }
}

void QVLLedComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
