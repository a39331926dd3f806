#include <gtest/gtest.h>

#include "grid/CableComponent.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace cablecomponenttest
{
namespace
{
const juce::Colour cableColour (0xff8c8c8c);
const juce::Colour selectedColour (0xff4fa3ff);

struct DeleteRequests : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
}

TEST (CableComponentGeometry, BoundsEncloseTheCurveWithRoomForItsThickness)
{
    struct Case
    {
        juce::Point<int> start, end;
        float thickness;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {
        { { 100, 50 }, { 191, 110 }, 2.0f, { 100, 48, 91, 64 } },
        { { 100, 110 }, { 191, 50 }, 2.0f, { 100, 48, 91, 64 } },   // upwards
        { { 100, 50 }, { 191, 50 }, 2.0f, { 100, 48, 91, 4 } },     // horizontal: 4 high
        { { 100, 50 }, { 191, 50 }, 1.0f, { 100, 50, 91, 0 } },     // h = round (0.5) = 0, ties to even
        { { 100, 50 }, { 191, 50 }, 3.0f, { 100, 46, 91, 8 } },     // h = round (1.5) = 2
        { { 100, 50 }, { 100, 80 }, 2.0f, { 100, 48, 0, 34 } },     // no width
    };
    for (const auto& c : cases)
    {
        CableComponent cable (c.thickness, cableColour, selectedColour, 8);
        cable.setEndPoints (c.start, c.end);
        EXPECT_EQ (cable.getBounds(), c.bounds) << c.start.toString() << " " << c.end.toString() << " " << c.thickness;
    }
}

TEST (CableComponentGeometry, TheCurveLeavesAndEntersHorizontally)
{
    CableComponent cable (2.0f, cableColour, selectedColour, 8);
    cable.setEndPoints ({ 100, 50 }, { 191, 110 });
    // Relative to the bounds' top left (100, 48): the ends at (0, 2) and (91, 62).
    const auto& hit = cable.getHitPath();
    EXPECT_TRUE (hit.contains (2.0f, 2.0f));
    EXPECT_TRUE (hit.contains (89.0f, 62.0f));
    // Near the start the curve runs flat: a point 5 above it is outside the drawn path.
    EXPECT_FALSE (cable.getDrawnPath().contains (6.0f, 7.0f));
    EXPECT_FALSE (hit.contains (45.0f, 62.0f));   // the far corner of the bounds
    const auto drawn = cable.getDrawnPath().getBounds();
    EXPECT_NEAR (drawn.getHeight(), 62.0f, 1.5f);
}

TEST (CableComponentHits, OnlyTheBandAwayFromTheEndsTakesClicks)
{
    juce::Component grid;
    grid.setSize (300, 160);
    CableComponent cable (2.0f, cableColour, selectedColour, 8);
    grid.addAndMakeVisible (cable);
    cable.setEndPoints ({ 100, 50 }, { 191, 50 });
    testsupport::WidgetWindow window (grid);

    DeleteRequests requests;
    cable.addChangeListener (&requests);

    EXPECT_TRUE (cable.hitTest (45, 2));
    EXPECT_FALSE (cable.hitTest (45, 8));    // off the 8-pixel band (the bounds are 4 high; test above)
    // Within 8 pixels of either end the jacks get the click.
    EXPECT_FALSE (cable.hitTest (7, 2));
    EXPECT_FALSE (cable.hitTest (84, 2));
    EXPECT_TRUE (cable.hitTest (10, 2));

    window.doubleClick (cable, { 5, 2 });
    window.doubleClick (cable, { 87, 2 });
    EXPECT_FALSE (cable.isDeleteRequested());

    window.click (cable, { 45, 2 });
    EXPECT_FALSE (cable.isDeleteRequested());
    window.doubleClick (cable, { 45, 2 });
    EXPECT_TRUE (cable.isDeleteRequested());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return requests.count > 0; }));
    cable.removeChangeListener (&requests);
}

TEST (CableComponentPainting, DrawsInItsColourOrSelected)
{
    juce::Component grid;
    grid.setSize (120, 80);
    CableComponent plain (2.0f, cableColour, selectedColour, 8), selected (2.0f, cableColour, selectedColour, 8);
    grid.addAndMakeVisible (plain);
    grid.addAndMakeVisible (selected);
    plain.setEndPoints ({ 10, 10 }, { 101, 40 });
    selected.setEndPoints ({ 10, 40 }, { 101, 70 });
    selected.setToggleState (true, juce::dontSendNotification);

    const auto shot = testsupport::takeSnapshot (grid, "grid-cables", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (12, 10, cableColour, 30));
    EXPECT_TRUE (shot.hasColourAt (99, 40, cableColour, 30));
    EXPECT_TRUE (shot.hasColourAt (12, 40, selectedColour, 30));
    EXPECT_TRUE (shot.hasColourAt (99, 70, selectedColour, 30));
    EXPECT_TRUE (shot.hasColourAt (30, 60, testsupport::darkBackground, 4));
}
} // namespace cablecomponenttest
