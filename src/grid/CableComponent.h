#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/QVLResizableComponent.h"

// One cable of the routing grid: a curve from the output side of a source
// cell to the input side of a destination cell, which leaves and enters
// horizontally. It can be selected (toggle state) and double-clicked, which
// asks the grid to remove the connection.
//
// Its bounds enclose the curve; points are in the grid's coordinates. It
// answers hit tests only on a band 8 pixels wide along the curve and not
// near its ends, so that clicks on the jacks there reach the jacks.
//
// Message thread, but for the delete request, which has its own lock.
class CableComponent : public juce::Button,
                       public juce::ChangeBroadcaster,
                       public QVLResizableComponent
{
public:
    struct Cell
    {
        int row = 0;
        int column = 0;
    };

    CableComponent (float thickness, juce::Colour colour, juce::Colour selectedColour, int hitExclusionRadius);
    ~CableComponent() override;

    void setCells (Cell source, Cell destination) noexcept { sourceCell = source; destinationCell = destination; }
    void getCells (Cell& source, Cell& destination) const noexcept { source = sourceCell; destination = destinationCell; }

    // Stores the points and updates the path.
    void setEndPoints (juce::Point<int> start, juce::Point<int> end);
    juce::Point<int> getStartPoint() const noexcept { return startPoint; }
    juce::Point<int> getEndPoint() const noexcept { return endPoint; }
    // Computes the path from the stored points and repaints.
    void updatePath();

    // Sets the request (and sends a change message) or reads it, under the
    // cable's lock.
    void requestDelete();
    bool isDeleteRequested() const;

    // The distances, truncated to integers, from a point in the grid's
    // coordinates to the start and end points.
    void distancesToEnds (int x, int y, int& toStart, int& toEnd) const;

    const juce::Path& getHitPath() const noexcept { return hitPath; }
    const juce::Path& getDrawnPath() const noexcept { return drawnPath; }
    float getThickness() const noexcept { return thickness; }

    //==========================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    bool hitTest (int x, int y) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void applyScale (bool applyTransform) override;

    static constexpr float hitPathWidth = 8.0f;

private:
    void computePath (int x1, int y1, int x2, int y2);

    Cell sourceCell, destinationCell;
    juce::Point<int> startPoint, endPoint;
    juce::Path drawnPath;
    juce::Path hitPath;
    const int hitExclusionRadius;
    const juce::Colour colour;
    const juce::Colour selectedColour;
    const float thickness;
    mutable juce::CriticalSection deleteLock;
    bool deleteRequested = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableComponent)
};
