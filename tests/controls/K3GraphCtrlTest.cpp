#include <gtest/gtest.h>

#include "ControlRecords.h"
#include "controls/K3GraphCtrl.h"
#include "platform/ProgramClock.h"
#include "support/Snapshot.h"
#include "widgets/QVLGraphDisplay.h"

#include <cmath>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3graphctrltest
{
// The graph control: its skin reader, background and dividers, markers,
// shades, curve slots and holds, and a picture of two curves.
namespace
{
using controltest::readFromXml;
using controltest::readShippedKind;

const juce::Colour white { 0xffffffff };

GraphCtrlProperties fromXml (const juce::String& graphAttributes, const juce::String& more = {})
{
    return readFromXml (readGraphCtrlProperties,
                        "<Widget name=\"g\" bounds=\"0,0,510,170\"><GraphProperties " + graphAttributes + "/>" + more + "</Widget>");
}

std::vector<float> ramp (int n)
{
    std::vector<float> v ((size_t) n);
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = (float) i / (float) (n - 1);
    return v;
}
}

TEST (GraphCtrlReader, ColoursThicknessesAndBooleans)
{
    auto r = fromXml ("graphLineColor=\"ff112233\" graphLineColor3=\"ffffffff\"");
    EXPECT_EQ (r.graph.graphLineColor1, juce::Colour (0xff112233));
    EXPECT_EQ (r.graph.graphLineColor2, juce::Colour (0xff112233));
    EXPECT_EQ (r.graph.graphLineColor3, white);
    EXPECT_EQ (r.graph.graphLineColor4, juce::Colour (0xff112233));

    // The common thickness wins over the single ones.
    r = fromXml ("graphLineThickness=\"2\" graphLineThickness2=\"5\"");
    for (auto t : { r.graph.graphLineThickness1, r.graph.graphLineThickness2, r.graph.graphLineThickness3, r.graph.graphLineThickness4 })
        EXPECT_EQ (t, 2.0f);
    r = fromXml ("graphLineThickness2=\"5\"");
    EXPECT_EQ (r.graph.graphLineThickness1, 0.0f);
    EXPECT_EQ (r.graph.graphLineThickness2, 5.0f);

    // Exactly "true" for four of them; an absent one is false once the
    // element exists; the XML booleans take "1".
    struct Case { const char* text; bool expected; };
    for (const auto& c : { Case { "true", true }, Case { "True", false }, Case { "1", false }, Case { "yes", false } })
    {
        r = fromXml (juce::String ("graphCenterYZero=\"") + c.text + "\" graphBar=\"" + c.text + "\" graphSnapToRegion=\""
                     + c.text + "\" graphConcatenate=\"" + c.text + "\"");
        EXPECT_EQ (r.graph.graphCenterYZero, c.expected) << c.text;
        EXPECT_EQ (r.graph.graphBar, c.expected) << c.text;
        EXPECT_EQ (r.graph.graphSnapToRegion, c.expected) << c.text;
        EXPECT_EQ (r.graph.graphConcatenate, c.expected) << c.text;
    }
    r = fromXml ("graphLfoFill=\"1\" cursorShow=\"y\"");
    EXPECT_FALSE (r.graph.graphCenterYZero);
    EXPECT_TRUE (r.graph.graphLfoFill);
    EXPECT_TRUE (r.graph.cursorShow);
    EXPECT_EQ (r.graph.barGraphSpace, 1);

    // Without the element the fresh values stay.
    r = readFromXml (readGraphCtrlProperties, "<Widget bounds=\"0,0,10,10\"/>");
    EXPECT_TRUE (r.graph.graphCenterYZero);

    // 25 labels: the first 20 are kept.
    juce::String labels;
    for (int i = 0; i < 25; ++i)
        labels << "<Label bounds=\"" << i << ",0,10,10\" text=\"L" << i << "\"/>";
    r = fromXml ("", labels);
    EXPECT_TRUE (r.labels[19].loaded);
    EXPECT_EQ (r.labels[19].text, "L19");
    EXPECT_EQ (createK3GraphCtrl (r)->getNumLabels(), 20);

    EXPECT_EQ (readShippedKind (readGraphCtrlProperties, "graph_eq").graph.bgDividerVert, 9);
    for (const auto* kind : { "graph_peq", "graph_lfo", "graph_reverb", "graph_comp_studio", "graph_cab", "graph_modifier" })
        EXPECT_FALSE (readShippedKind (readGraphCtrlProperties, kind).graph.graphBounds.isEmpty()) << kind;
}

TEST (K3GraphCtrl, MarkerPointsFollowThePosition)
{
    auto graph = createK3GraphCtrl (readShippedKind (readGraphCtrlProperties, "graph_eq"));
    const auto points = ramp (256);
    graph->setTrace (0, points.data(), 256);
    graph->setCurveValue (0, true);

    struct Case { float position; int point; };
    for (const auto& c : { Case { 1.0f, 255 }, Case { 0.5f, 128 }, Case { -0.5f, 0 }, Case { 3.0f, 255 }, Case { 0.0f, 0 } })
    {
        graph->setMarkerPosition (0, c.position);
        EXPECT_EQ (graph->getDisplay()->getTrace (0)->markerIndex, c.point) << c.position;
    }

    // A curve without points has no marker.
    graph->setMarkerPosition (2, 0.5f);
    EXPECT_EQ (graph->getDisplay()->getTrace (2)->markerIndex, -1);
    graph->setTrace (0, nullptr, 0);
    graph->setMarkerPosition (0, 0.5f);
    EXPECT_EQ (graph->getDisplay()->getTrace (0)->markerIndex, -1);
}

TEST (K3GraphCtrl, TracesTakeTheirCurvesColourAndTheSweep)
{
    auto record = readShippedKind (readGraphCtrlProperties, "graph_eq");
    auto graph = createK3GraphCtrl (record);
    const auto points = ramp (64);
    graph->setTrace (1, points.data(), 64);
    graph->setTrace (5, points.data(), 64);
    EXPECT_EQ (graph->getDisplay()->getTrace (1)->colour, record.graph.graphLineColor2);
    EXPECT_EQ (graph->getDisplay()->getTrace (1)->drawnCount, -1);
    EXPECT_EQ (graph->getDisplay()->getTrace (5)->colour, juce::Colours::black);
    EXPECT_EQ (graph->getDisplay()->getTrace (5)->thickness, 1.0f);

    // Unlinked: only one curve's sweep; linked: all four.
    graph->setCurveSweep (2, 40);
    EXPECT_EQ (graph->getCurveSweep (2), 40);
    EXPECT_EQ (graph->getCurveSweep (0), -1);
    graph->linkCurves();
    graph->setCurveSweep (2, 30);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (graph->getCurveSweep (i), 30) << i;
    EXPECT_EQ (graph->getCurveSweep (4), 0);

    // In oscilloscope mode the sweep is the number of points drawn.
    graph->setOscilloscopeMode (true);
    graph->setTrace (1, points.data(), 64);
    EXPECT_EQ (graph->getDisplay()->getTrace (1)->drawnCount, 30);

    graph->useCurves ({ 0, 3, 7 });
    EXPECT_TRUE (graph->usesCurve (0));
    EXPECT_TRUE (graph->usesCurve (3));
    EXPECT_FALSE (graph->usesCurve (1));
    EXPECT_FALSE (graph->usesCurve (7));
    graph->setCurveMarkerParams (1, 12, 13);
    EXPECT_EQ (graph->getCurveMarkerXParam (1), 12);
    EXPECT_EQ (graph->getCurveMarkerXParam (9), 0xffff);

    // The page keeps its curve value and pending flag in the slot.
    ASSERT_NE (graph->getCurveSlot (3), nullptr);
    graph->getCurveSlot (3)->curveValue = 0.4f;
    graph->getCurveSlot (3)->valuePending = true;
    EXPECT_EQ (graph->getCurveSlot (3)->curveValue, 0.4f);
    EXPECT_EQ (graph->getCurveSlot (-1), nullptr);
    EXPECT_EQ (graph->getCurveSlot (4), nullptr);
}

TEST (K3GraphCtrl, CurveHoldsLastThreeSecondsOnTheProgramClock)
{
    ManualProgramClock clock { 10000 };
    ScopedProgramClock scoped { clock };
    auto graph = createK3GraphCtrl (readShippedKind (readGraphCtrlProperties, "graph_lfo"));

    graph->setCurveHold (1, 0, true);
    graph->setCurveHold (1, 1, true);
    graph->setCurveHold (1, 1, false);
    clock.advance (2999);
    EXPECT_TRUE (graph->isCurveHoldActive (1, 0));
    EXPECT_FALSE (graph->isCurveHoldActive (1, 1));
    EXPECT_FALSE (graph->isCurveHoldActive (0, 0));
    clock.advance (2);
    EXPECT_FALSE (graph->isCurveHoldActive (1, 0));

    // Other holds and curves do nothing.
    graph->setCurveHold (1, 3, true);
    graph->setCurveHold (4, 0, true);
    EXPECT_FALSE (graph->isCurveHoldActive (1, 3));
    EXPECT_FALSE (graph->isCurveHoldActive (4, 0));
}

TEST (K3GraphCtrl, ShadesCoverEitherSideOfThePosition)
{
    auto graph = createK3GraphCtrl (fromXml ("bgBounds=\"5,5,500,160\" bgStrokeColor=\"ff4a4d55\""));
    graph->setShadeFrom (0.25f);
    EXPECT_EQ (graph->getShadeFrom()->getX(), 130);
    EXPECT_EQ (graph->getShadeFrom()->getWidth(), 500);
    EXPECT_EQ (graph->getShadeFrom()->findColour (juce::Label::backgroundColourId), juce::Colour (0x7f4a4d55));
    graph->setShadeUpTo (0.25f);
    EXPECT_EQ (graph->getShadeUpTo()->getX(), -370);
    EXPECT_EQ (graph->getShadeUpTo()->getRight(), 130);
}

TEST (GraphGallery, DividersCurvesMarkersAndAShade)
{
    auto graph = createK3GraphCtrl (fromXml ("graphBounds=\"5,5,500,160\" graphLineColor=\"ff4fa3ff\" graphLineColor2=\"fff0a030\" "
                                             "graphLineThickness=\"2\" graphCenterYZero=\"true\" graphLfoColor=\"ffe05050\" graphLfoFill=\"1\" "
                                             "bgBounds=\"5,5,500,160\" bgFillColor=\"ff2a2b30\" bgStroke=\"1\" bgStrokeColor=\"ff4a4d55\" "
                                             "bgDividerColor=\"ff5a5d66\" bgDividerStroke=\"1\" bgDividerHorz=\"3\" bgDividerVert=\"4\""));
    graph->setSize (510, 170);

    std::vector<float> sine (200), ramped (200);
    for (size_t i = 0; i < sine.size(); ++i)
    {
        sine[i] = 0.8f * std::sin ((float) i * juce::MathConstants<float>::twoPi / 200.0f);
        ramped[i] = -0.9f + 1.8f * (float) i / 199.0f;
    }
    graph->setTrace (0, sine.data(), 200);
    graph->setTrace (1, ramped.data(), 200);
    graph->setCurveValue (0, true);
    graph->setMarkerPosition (0, 0.25f);
    graph->setCurveValue (1, true);
    graph->setMarkerPosition (1, 0.75f);
    graph->setShadeFrom (0.8f);

    const auto shot = testsupport::takeSnapshot (*graph, "graph-control", testsupport::darkBackground);

    // Dividers at y 45, 85 and 125 where no curve passes.
    for (int y : { 45, 85, 125 })
        EXPECT_TRUE (shot.hasColourAt (30, y, juce::Colour (0xff5a5d66), 30)) << y;
    EXPECT_TRUE (shot.hasColourAt (60, 100, juce::Colour (0xff2a2b30), 6));

    // The first curve's colour on the curve at its 10th point.
    const auto* display = graph->getDisplay();
    const auto xAt = [&] (int i) { return display->getX() + juce::roundToInt ((float) i * (float) (display->getWidth() - 1) / 199.0f); };
    const auto yAt = [&] (float v) { return display->getY() + juce::roundToInt ((1.0f - v) * 0.5f * (float) display->getHeight()); };
    EXPECT_GT (shot.countPixels ({ xAt (10) - 2, yAt (sine[10]) - 3, 5, 7 }, juce::Colour (0xff4fa3ff), 30), 0);
    // The markers in their colour.
    const auto m = display->getTrace (0)->markerPosition.toInt() + display->getPosition();
    EXPECT_GT (shot.countPixels ({ m.x - 2, m.y - 2, 5, 5 }, juce::Colour (0xffe05050), 30), 0);
    // The shade darkens the right fifth.
    EXPECT_TRUE (shot.lacksColourAt (480, 65, juce::Colour (0xff2a2b30), 4));
}
} // namespace k3graphctrltest
