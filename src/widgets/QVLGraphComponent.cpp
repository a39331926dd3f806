#include "widgets/QVLGraphComponent.h"

QVLGraphComponent::~QVLGraphComponent()
{
    if (child != nullptr)
        removeChildComponent (child.get());
}

void QVLGraphComponent::setBackgroundImage (const juce::Image& image)
{
    backgroundImage = image;
    repaint();
}

void QVLGraphComponent::setDrawingSize (int width, int height)
{
    drawingWidth = width;
    drawingHeight = height;
    repaint();
}

void QVLGraphComponent::setChild (std::unique_ptr<juce::Component> newChild)
{
    if (child != nullptr)
        removeChildComponent (child.get());
    child = std::move (newChild);
    if (child != nullptr)
        addAndMakeVisible (*child);
}

void QVLGraphComponent::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (drawingWidth),
                                                              static_cast<float> (drawingHeight)),
                     juce::RectanglePlacement::stretchToFit);
}

void QVLGraphComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
