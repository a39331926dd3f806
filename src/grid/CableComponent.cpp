#include "grid/CableComponent.h"

#include <cmath>
#include <cstdlib>

CableComponent::CableComponent (float thicknessIn, juce::Colour colourIn, juce::Colour selectedColourIn,
                                int hitExclusionRadiusIn)
    : juce::Button ("CableComponent"),
      hitExclusionRadius (hitExclusionRadiusIn),
      colour (colourIn),
      selectedColour (selectedColourIn),
      thickness (thicknessIn)
{
}

CableComponent::~CableComponent() = default;

void CableComponent::setEndPoints (juce::Point<int> start, juce::Point<int> end)
{
    startPoint = start;
    endPoint = end;
    updatePath();
}

void CableComponent::updatePath()
{
    computePath (startPoint.x, startPoint.y, endPoint.x, endPoint.y);
    repaint();
}

void CableComponent::computePath (int x1, int y1, int x2, int y2)
{
    // Half the thickness, rounded to the nearest integer, ties to even.
    const int h = (int) std::nearbyint (thickness * 0.5f);

    int width = std::abs (x2 - x1);
    int height = std::abs (y2 - y1) + 4 * h;
    if (width < 1)
        width = 0;
    if (height < 1)
        height = 0;
    const juce::Rectangle<int> bounds (std::min (x1, x2), std::min (y1, y2) - 2 * h, width, height);
    if (bounds != getBounds())
        setBounds (bounds);

    const auto bx = (float) bounds.getX(), by = (float) bounds.getY();
    const float d = (float) ((x2 - x1) / 2);
    juce::Path centre;
    centre.startNewSubPath ((float) x1 - bx, (float) y1 - by);
    centre.cubicTo ((float) x1 - bx + d, (float) y1 - by, (float) x2 - bx - d, (float) y2 - by,
                    (float) x2 - bx, (float) y2 - by);

    hitPath.clear();
    juce::PathStrokeType (hitPathWidth).createStrokedPath (hitPath, centre);
    drawnPath.clear();
    juce::PathStrokeType (thickness).createStrokedPath (drawnPath, centre);
    drawnPath.setUsingNonZeroWinding (true);
}

void CableComponent::requestDelete()
{
    {
        const juce::ScopedLock sl (deleteLock);
        deleteRequested = true;
    }
    sendChangeMessage();
}

bool CableComponent::isDeleteRequested() const
{
    const juce::ScopedLock sl (deleteLock);
    return deleteRequested;
}

void CableComponent::distancesToEnds (int x, int y, int& toStart, int& toEnd) const
{
    const juce::Point<double> p ((double) x, (double) y);
    toStart = (int) p.getDistanceFrom (startPoint.toDouble());
    toEnd = (int) p.getDistanceFrom (endPoint.toDouble());
}

//==============================================================================
void CableComponent::mouseDown (const juce::MouseEvent& event)
{
    juce::Button::mouseDown (event);
    if (event.getNumberOfClicks() >= 2)
        requestDelete();
}

bool CableComponent::hitTest (int x, int y)
{
    if (! hitPath.contains ((float) x, (float) y, 1.0f))
        return false;
    int toStart = 0, toEnd = 0;
    distancesToEnds (x + getX(), y + getY(), toStart, toEnd);
    return toStart > hitExclusionRadius && toEnd > hitExclusionRadius;
}

void CableComponent::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (getToggleState() ? selectedColour : colour);
    g.fillPath (drawnPath);
}

void CableComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    updatePath();
}
