#include "widgets/QVLResizableComponent.h"

void QVLResizableComponent::setScaleFactor (double scale, bool applyTransform)
{
    scaleFactor = scale;
    applyScale (applyTransform);
}

void QVLResizableComponent::rememberSkinBounds (juce::Rectangle<int> bounds)
{
    if (skinBounds.getWidth() <= 0 || skinBounds.getHeight() <= 0)
        skinBounds = bounds;
}

void QVLResizableComponent::setSkinBounds (int x, int y, int width, int height)
{
    skinBounds = { x, y, width, height };
}

void QVLResizableComponent::applyStandardScale (juce::Component& component, bool applyTransform)
{
    rememberSkinBounds (component.getBounds());

    if (applyTransform)
    {
        const auto s = static_cast<float> (scaleFactor);
        // A factor of 1 gives the identity, which JUCE stores as no transform.
        component.setTransform (juce::AffineTransform::scale (s));
    }
}

//==============================================================================
void drawDashedFocusRectangle (juce::Graphics& g, juce::Rectangle<int> rectangle, juce::Colour colour,
                               float thickness)
{
    const auto r = rectangle.toFloat();

    // The sub-path is left open: its last line returns to the start point, so
    // the dashes run on through the top-left corner.
    juce::Path outline;
    outline.startNewSubPath (r.getX(), r.getY());
    outline.lineTo (r.getRight(), r.getY());
    outline.lineTo (r.getRight(), r.getBottom());
    outline.lineTo (r.getX(), r.getBottom());
    outline.lineTo (r.getX(), r.getY());

    static constexpr float dashes[] = { 3.0f, 3.0f };
    juce::Path dashed;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createDashedStroke (dashed, outline, dashes, 2);

    g.setColour (colour);
    g.fillPath (dashed);
}

void drawComponentFocusOutline (juce::Graphics& g, const juce::Component* component, float thickness)
{
    if (component == nullptr || ! component->isVisible())
        return;

    const auto b = component->getBounds();
    const juce::Rectangle<int> outline (b.getX() - 2, b.getY() - 2,
                                        juce::jmax (0, b.getWidth() + 4), juce::jmax (0, b.getHeight() + 4));
    drawDashedFocusRectangle (g, outline, juce::Colours::white, thickness);
}
