#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLGraphComponent.h"
#include "widgets/QVLGraphDisplay.h"

#include <limits>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlgraphdisplaytest
{
namespace
{
const juce::Colour green (0xff50c878), blue (0xff4fa3ff), red (0xffe05050), grey (0xffd3d3d3);

std::unique_ptr<QVLGraphDisplay> makeGraph (int width = 200, int height = 100)
{
    auto graph = std::make_unique<QVLGraphDisplay>();
    graph->setSize (width, height);
    return graph;
}

void setValues (QVLGraphDisplay& graph, int index, const std::vector<float>& values, juce::Colour colour,
                int drawnCount = -1, float thickness = 2.0f)
{
    graph.setTrace (index, values.data(), static_cast<int> (values.size()), colour, thickness, drawnCount);
}
}

TEST (QVLGraphDisplay, ANewTraceDrawsNothingUntilItGetsADrawnCount)
{
    auto graph = makeGraph();
    graph->setMarkerEnabled (2, false);
    EXPECT_EQ (graph->getNumTraces(), 3) << "naming an index creates the traces up to it";
    const auto* fresh = graph->getTrace (1);
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (fresh->valueCount, 0);
    EXPECT_EQ (fresh->drawnCount, 0);
    EXPECT_EQ (fresh->colour.getARGB(), 0xfff5f5f5u);
    EXPECT_EQ (fresh->thickness, 1.0f);
    EXPECT_TRUE (fresh->visible);
    EXPECT_EQ (fresh->markerIndex, -1);

    graph->setMarkerEnabled (-1, true);
    EXPECT_EQ (graph->getNumTraces(), 3) << "a negative index does nothing";

    setValues (*graph, 0, { 0.2f, 0.8f, 0.2f }, green, 0);
    EXPECT_EQ (testsupport::takeSnapshot (*graph, "graph-drawn-count-0").countPainted ({ 0, 0, 200, 100 }), 0);
    setValues (*graph, 0, { 0.2f, 0.8f, 0.2f }, green, -1);
    EXPECT_GT (testsupport::takeSnapshot (*graph, "graph-drawn-all").countPainted ({ 0, 0, 200, 100 }), 100);

    // A drawn count beyond the values draws the values there are.
    setValues (*graph, 0, { 0.2f, 0.8f, 0.2f }, green, 50);
    EXPECT_GT (testsupport::takeSnapshot (*graph, "graph-drawn-too-many").countPainted ({ 0, 0, 200, 100 }), 100);

    // Releasing the values.
    graph->setTrace (0, nullptr, 3, green, 1.0f, -1);
    EXPECT_EQ (graph->getTrace (0)->valueCount, 0);
    EXPECT_TRUE (graph->getTrace (0)->values.empty());
}

TEST (QVLGraphDisplay, NotANumberAndInfinitiesAreDrawnAsZero)
{
    auto graph = makeGraph();
    const auto inf = std::numeric_limits<float>::infinity();
    setValues (*graph, 0, { std::numeric_limits<float>::quiet_NaN(), inf, -inf, 0.0f, 0.5f }, green, -1, 3.0f);
    const auto& values = graph->getTrace (0)->values;
    EXPECT_EQ (values, (std::vector<float> { 0.0f, 0.0f, 0.0f, 0.0f, 0.5f }));

    const auto shot = testsupport::takeSnapshot (*graph, "graph-non-finite");
    for (int x : { 10, 60, 110 })
        EXPECT_TRUE (shot.hasColourAt (x, 99, green, 8)) << "along the bottom at " << x;
    EXPECT_EQ (shot.countPainted ({ 0, 0, 140, 90 }), 0);
}

TEST (QVLGraphDisplay, OneValueDrawsNoLine)
{
    auto graph = makeGraph();
    setValues (*graph, 0, { 0.5f }, green);
    EXPECT_EQ (testsupport::takeSnapshot (*graph, "graph-one-value").countPainted ({ 0, 0, 200, 100 }), 0);

    // With its marker on, the marker shows at the one point.
    graph->markerColour = red;
    graph->markerFilled = true;
    graph->setMarkerEnabled (0, true);
    graph->setMarkerIndex (0, 0);
    const auto shot = testsupport::takeSnapshot (*graph, "graph-one-value-marker");
    EXPECT_TRUE (shot.hasColourAt (1, 50, red));
    EXPECT_EQ (graph->getTrace (0)->markerPosition, juce::Point<float> (0.0f, 50.0f));
}

// A marker that is switched on before its point is known (a layout asks
// for markers; the unit's value that places one comes later) is not drawn,
// in particular not in the top left corner, in any drawing mode.
TEST (QVLGraphDisplay, AMarkerWithoutItsPointIsNotDrawn)
{
    // Pixels with the marker's red in them (a thin marker line drawn between
    // pixels only tints them).
    auto reddish = [] (const testsupport::Snapshot& shot) {
        int n = 0;
        for (int y = 0; y < shot.image.getHeight(); ++y)
            for (int x = 0; x < shot.image.getWidth(); ++x)
            {
                const auto c = shot.pixelAt (x, y);
                n += c.getAlpha() > 40 && c.getRed() > 2 * c.getGreen() ? 1 : 0;
            }
        return n;
    };
    for (const auto* mode : { "lines", "bars", "concatenated" })
    {
        auto graph = makeGraph();
        graph->markerColour = red;
        graph->markerFilled = true;
        graph->barMode = juce::String (mode) == "bars";
        graph->concatenated = juce::String (mode) == "concatenated";
        setValues (*graph, 0, { 0.0f, 0.0f, 0.0f }, green);
        graph->setMarkerEnabled (0, true);
        EXPECT_EQ (reddish (testsupport::takeSnapshot (*graph, juce::String ("graph-marker-unplaced-") + mode)), 0) << mode;

        graph->setMarkerIndex (0, 1);
        EXPECT_GT (reddish (testsupport::takeSnapshot (*graph, juce::String ("graph-marker-placed-") + mode)), 0) << mode;
    }
}

TEST (QVLGraphDisplay, MarkerPositionsPickTheNearestValueWithinTheTrace)
{
    auto graph = makeGraph();
    std::vector<float> hundred (100, 0.5f);
    setValues (*graph, 0, hundred, green);

    const std::pair<float, int> cases[] = {
        { 1.0f, 99 }, { 0.996f, 99 }, { 0.0f, 0 }, { 0.5f, 50 }, { 0.504f, 50 }, { 0.506f, 51 },
        { -3.0f, 0 }, { 7.0f, 99 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& [fraction, index] : cases)
    {
        graph->setMarkerPosition (0, fraction);
        EXPECT_EQ (graph->getTrace (0)->markerIndex, index) << fraction;
    }

    graph->setMarkerPosition (3, 0.5f);
    EXPECT_EQ (graph->getTrace (3)->markerIndex, -1) << "no values: no index";
}

// The unit's reply that places a marker (a looper's trim) can come before
// the curve it marks: the marker then takes its place when the values come,
// and keeps its fraction when the curve's length changes. A marker set by
// index stays where it was set.
TEST (QVLGraphDisplay, AMarkerPlacedBeforeItsValuesStandsOnThemWhenTheyCome)
{
    auto graph = makeGraph();
    graph->setMarkerPosition (0, 0.25f);
    EXPECT_EQ (graph->getTrace (0)->markerIndex, -1);

    setValues (*graph, 0, std::vector<float> (128, 0.5f), green);
    EXPECT_EQ (graph->getTrace (0)->markerIndex, 32);
    setValues (*graph, 0, std::vector<float> (128, 0.2f), green);
    EXPECT_EQ (graph->getTrace (0)->markerIndex, 32);
    setValues (*graph, 0, std::vector<float> (64, 0.5f), green);
    EXPECT_EQ (graph->getTrace (0)->markerIndex, 16);

    graph->setMarkerIndex (0, 5);
    setValues (*graph, 0, std::vector<float> (128, 0.5f), green);
    EXPECT_EQ (graph->getTrace (0)->markerIndex, 5);
}

TEST (QVLGraphDisplay, TheLineMarkerAndTheCentredScale)
{
    auto graph = makeGraph (201, 101);
    graph->centred = true;
    graph->markerColour = red;
    setValues (*graph, 0, { 0.0f, 1.0f, -1.0f }, green, -1, 2.0f);
    graph->setMarkerEnabled (0, true);
    graph->setMarkerIndex (0, 1);

    const auto shot = testsupport::takeSnapshot (*graph, "graph-centred-marker");
    EXPECT_EQ (graph->getTrace (0)->markerPosition, juce::Point<float> (100.5f, 0.0f));
    EXPECT_GT (shot.countPixels ({ 0, 48, 3, 5 }, green, 8), 0) << "0 in the middle";
    EXPECT_EQ (shot.countPainted ({ 0, 0, 3, 40 }), 0);
    EXPECT_TRUE (shot.hasColourAt (103, 1, red, 30)) << "the marker ring on the top point";
    EXPECT_EQ (shot.countPixels ({ 90, 0, 20, 20 }, red, 30) > 0, true);

    // Without clamping, points beyond the height leave the graph.
    graph->centred = false;
    graph->clampToHeight = false;
    setValues (*graph, 0, { 2.0f, 2.0f }, green);
    graph->setMarkerEnabled (0, false);
    EXPECT_EQ (testsupport::takeSnapshot (*graph, "graph-unclamped").countPainted ({ 0, 0, 201, 101 }), 0);
    graph->clampToHeight = true;
    EXPECT_GT (testsupport::takeSnapshot (*graph, "graph-clamped").countPainted ({ 0, 0, 201, 101 }), 100);
}

TEST (QVLGraphDisplay, BarsWithoutGapTouch)
{
    auto graph = makeGraph (102, 50);
    graph->barMode = true;
    graph->barGap = 0;
    setValues (*graph, 0, { 1.0f, 0.5f, 1.0f, 0.5f }, blue);

    auto shot = testsupport::takeSnapshot (*graph, "graph-bars-gap-0");
    for (int x = 1; x < 101; ++x)
        EXPECT_TRUE (shot.hasColourAt (x, 40, blue, 8)) << "no gap at " << x;
    EXPECT_EQ (shot.countPainted ({ 0, 0, 1, 50 }), 0) << "one pixel margin";
    EXPECT_TRUE (shot.hasColourAt (10, 10, blue));
    EXPECT_EQ (shot.countPainted ({ 30, 0, 15, 20 }), 0) << "the half bar";

    // A gap of one: four bars and three gaps fill the width less two.
    graph->barGap = 1;
    shot = testsupport::takeSnapshot (*graph, "graph-bars-gap-1");
    int gaps = 0;
    for (int x = 2; x < 100; ++x)
        if (shot.pixelAt (x, 40).getAlpha() < 200)
            ++gaps;
    EXPECT_GE (gaps, 3);
    EXPECT_LE (gaps, 6);

    // The marker is a line at the left edge of its bar.
    graph->markerColour = red;
    graph->setMarkerEnabled (0, true);
    graph->setMarkerIndex (0, 2);
    graph->barGap = 0;
    shot = testsupport::takeSnapshot (*graph, "graph-bars-marker");
    int reddish = 0;
    for (int y = 0; y < 50; ++y)
        for (int x : { 50, 51 })
            if (shot.pixelAt (x, y).getRed() > 130)
                ++reddish;
    EXPECT_GE (reddish, 50) << "a one-pixel line at x 51, across two columns";
}

TEST (QVLGraphDisplay, AConcatenatedLineTakesTheMarkerColourAfterAMarker)
{
    auto graph = makeGraph (200, 100);
    graph->concatenated = true;
    graph->markerColour = red;
    graph->markerFilled = true;
    setValues (*graph, 0, { 0.5f, 0.5f, 0.5f }, green, -1, 3.0f);
    setValues (*graph, 1, { 0.5f, 0.5f, 0.5f }, blue, -1, 3.0f);

    auto shot = testsupport::takeSnapshot (*graph, "graph-concatenated");
    EXPECT_TRUE (shot.hasColourAt (30, 50, blue)) << "the line in the last trace's colour";
    EXPECT_TRUE (shot.hasColourAt (170, 50, blue));

    graph->setMarkerEnabled (0, true);
    graph->setMarkerIndex (0, 0);
    shot = testsupport::takeSnapshot (*graph, "graph-concatenated-marker");
    EXPECT_TRUE (shot.hasColourAt (2, 50, red)) << "the marker on the first point";
    EXPECT_TRUE (shot.hasColourAt (30, 50, blue)) << "the first trace's own segments";
    EXPECT_TRUE (shot.hasColourAt (170, 50, red)) << "the second trace in the marker colour";

    // A hidden trace leaves the line.
    graph->setTraceVisible (1, false);
    shot = testsupport::takeSnapshot (*graph, "graph-concatenated-hidden");
    EXPECT_TRUE (shot.hasColourAt (170, 50, blue)) << "three points over the width";
}

TEST (QVLGraphDisplay, TheCursorShowsAValueOnALogarithmicScale)
{
    auto graph = makeGraph (200, 100);
    graph->setCursorReadout (true, 20.0f, 20000.0f, "Hz", juce::Font (12.0f), grey, 4, 2);
    testsupport::WidgetWindow window (*graph);

    window.moveTo (*graph, { 100.0f, 60.0f });
    EXPECT_EQ (graph->cursorX, 100);
    EXPECT_EQ (graph->getCursorText(), "632 Hz");
    const auto shot = testsupport::takeSnapshot (*graph, "graph-cursor", testsupport::darkBackground);
    const auto background = shot.countPixels ({ 99, 30, 2, 70 }, testsupport::darkBackground, 20);
    EXPECT_EQ (background, 0) << "the thin cursor line lightens both columns it crosses";
    EXPECT_EQ (shot.countPixels ({ 90, 30, 8, 70 }, testsupport::darkBackground, 2), 8 * 70);
    EXPECT_GT (shot.countPixels ({ 4, 2, 60, 13 }, grey, 60), 5) << "the text";

    window.moveTo (*graph, { 0.0f, 60.0f });
    EXPECT_EQ (graph->getCursorText(), "20 Hz");
    graph->cursorX = 200;
    EXPECT_EQ (graph->getCursorValue(), 20000);

    window.moveAway();
    EXPECT_EQ (graph->cursorX, 200) << "kept after the mouse leaves";

    // No scale: 0.
    graph->setCursorReadout (true, 0.0f, 20000.0f, "Hz", juce::Font (12.0f), grey, 0, 0);
    EXPECT_EQ (graph->getCursorValue(), 0);
}

TEST (QVLGraphComponent, DrawsItsImageAtTheDrawingSizeAndOwnsItsChild)
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.clear (image.getBounds(), blue);

    QVLGraphComponent frame;
    frame.setSize (100, 60);
    frame.setBackgroundImage (image);
    frame.setDrawingSize (50, 30);
    auto display = std::make_unique<QVLGraphDisplay>();
    display->setBounds (60, 10, 30, 30);
    juce::Component::SafePointer<juce::Component> child (display.get());
    frame.setChild (std::move (display));
    EXPECT_EQ (frame.getChild()->getParentComponent(), &frame);

    const auto shot = testsupport::takeSnapshot (frame, "graph-component");
    EXPECT_TRUE (shot.hasColourAt (45, 25, blue));
    EXPECT_EQ (shot.countPainted ({ 52, 32, 40, 20 }), 0);

    frame.setChild (nullptr);
    EXPECT_EQ (child.getComponent(), nullptr) << "the previous child is deleted";

    frame.setScaleFactor (2.0, true);
    EXPECT_TRUE (frame.isTransformed());
}
} // namespace qvlgraphdisplaytest
