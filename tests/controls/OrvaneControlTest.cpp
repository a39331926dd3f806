#include <gtest/gtest.h>

#include "BindingEventLog.h"
#include "ControlRecords.h"
#include "controls/OrvaneControl.h"
#include "support/WidgetWindow.h"
#include "widgets/RectTextButton.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace orvanecontroltest
{
// The speaker image control of the shipped skin: a speaker picture and a
// microphone marker whose centre moves within the travel area
// (164, 20, 100, 140), value 0 at the bottom (top-is-zero off).
namespace
{
using controltest::BindingEventLog;

OrvaneControlProperties shippedRecord()
{
    return controltest::readShippedKind (readOrvaneControlProperties, "orvaneControl");
}

juce::Point<int> micCentre (const OrvaneControl& control)
{
    return control.getMic()->getBounds().getCentre();
}
}

TEST (OrvaneReader, ReadsSpeakerAndMarker)
{
    const auto record = shippedRecord();
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (0, 0, 280, 180));
    EXPECT_EQ (record.imagePlacement, juce::Rectangle<int> (0, 10, 220, 160));
    EXPECT_NE (record.speakerImage, nullptr);
    EXPECT_EQ (record.travelBounds, juce::Rectangle<int> (164, 20, 100, 140));
    EXPECT_EQ (record.markerColour, juce::Colour (0xff4fa3ff));
    EXPECT_EQ (record.ringDiameter, 14);
    EXPECT_EQ (record.centreDiameter, 6);
    EXPECT_FALSE (record.topIsZero);

    // Without a "mic" child the record's defaults stay; with one, every
    // attribute is read, absent ones as 0 and false.
    const auto bare = controltest::readFromXml (readOrvaneControlProperties, "<Widget name=\"o\" bounds=\"0,0,10,10\"/>");
    EXPECT_EQ (bare.ringDiameter, 12);
    EXPECT_EQ (bare.centreDiameter, 7);
    EXPECT_TRUE (bare.topIsZero);
    EXPECT_EQ (bare.markerColour, juce::Colour (0xff000000));
    const auto empty = controltest::readFromXml (readOrvaneControlProperties,
                                                 "<Widget name=\"o\"><Widget name=\"mic\"/></Widget>");
    EXPECT_EQ (empty.ringDiameter, 0);
    EXPECT_EQ (empty.centreDiameter, 0);
    EXPECT_FALSE (empty.topIsZero);
    EXPECT_EQ (empty.markerColour.getARGB(), 0u);

    // A ".png" name takes the skin's picture (its placeholder for an unknown
    // name); any other name leaves no picture.
    const auto png = controltest::readFromXml (
        readOrvaneControlProperties, "<Widget name=\"o\"><Widget name=\"imageSpeaker\" image=\"nothing.png\" imagePlacement=\"1,2,3,4\"/></Widget>");
    EXPECT_NE (png.speakerImage, nullptr);
    EXPECT_EQ (png.imagePlacement, juce::Rectangle<int> (1, 2, 3, 4));
    const auto other = controltest::readFromXml (
        readOrvaneControlProperties, "<Widget name=\"o\"><Widget name=\"imageSpeaker\" image=\"speaker.gif\"/></Widget>");
    EXPECT_EQ (other.speakerImage, nullptr);
}

TEST (OrvaneControl, MoveMicPlacesTheMarkerCentreByTheTravelArea)
{
    auto control = createOrvaneControl (shippedRecord());
    auto* mic = control->getMic();
    ASSERT_NE (mic, nullptr);
    EXPECT_EQ (mic->getWidth(), 16) << "ring diameter + 2";
    EXPECT_EQ (micCentre (*control), juce::Point<int> (164, 160)) << "set up at 0, 0: the bottom left";

    control->moveMic (0, 0.5f);
    EXPECT_EQ (micCentre (*control), juce::Point<int> (214, 160));
    control->moveMic (1, 0.25f);
    EXPECT_EQ (micCentre (*control), juce::Point<int> (214, 125));
    control->moveMic (0, 1.7f);
    control->moveMic (1, -3.0f);
    EXPECT_EQ (micCentre (*control), juce::Point<int> (264, 160)) << "values are clamped to 0..1";

    // With top-is-zero the vertical value counts from the top.
    control->setupMic (juce::Colours::white, 12, 7, { 10, 10, 100, 80 }, true);
    EXPECT_EQ (micCentre (*control), juce::Point<int> (10, 10));
    control->moveMic (1, 0.25f);
    EXPECT_EQ (micCentre (*control), juce::Point<int> (10, 30));

    // Values from the unit move the marker, each on its axis.
    control->setParamId (20);
    control->setCompanionParamId (21);
    control->setParamValue (20, 0.5f);
    control->setParamValue (21, 1.0f);
    control->setParamValue (22, 0.0f);
    EXPECT_EQ (micCentre (*control), juce::Point<int> (60, 90));
    EXPECT_EQ (control->getCompanionBinding(), control.get());
}

TEST (OrvaneControl, DraggingTheMarkerReportsFourWithBothPositions)
{
    auto control = createOrvaneControl (shippedRecord());
    control->setTopLeftPosition (10, 10);
    testsupport::WidgetWindow window (*control);
    BindingEventLog log (*control);
    auto* mic = control->getMic();

    // To a quarter across and to the bottom edge (and beyond): value 0 with
    // top-is-zero off.
    // Positions in the control's coordinates: the marker moves under the
    // pointer.
    const auto start = micCentre (*control).toFloat();
    window.drag (*control, start, start + juce::Point<float> (25.0f, 60.0f));
    auto codes = log.take();
    ASSERT_FALSE (codes.empty());
    EXPECT_EQ (codes.back(), 4);
    EXPECT_FLOAT_EQ (control->getNormalisedPosition (0), 0.25f);
    EXPECT_FLOAT_EQ (control->getNormalisedPosition (1), 0.0f);
    EXPECT_EQ (micCentre (*control), juce::Point<int> (189, 160));
    EXPECT_FALSE (control->isDragging());

    // Up to the top edge: 1.
    const auto from = micCentre (*control).toFloat();
    window.drag (*control, from, from - juce::Point<float> (0.0f, 200.0f));
    EXPECT_FLOAT_EQ (control->getNormalisedPosition (1), 1.0f);
    EXPECT_EQ (micCentre (*control), juce::Point<int> (189, 20));
    log.take();

    // A double click on the marker sends 9.
    window.doubleClick (*mic, mic->getLocalBounds().getCentre().toFloat());
    codes = log.take();
    EXPECT_NE (std::find (codes.begin(), codes.end(), 9), codes.end());

    // Disabled, a drag moves nothing.
    control->setEnabled (false);
    const auto before = micCentre (*control);
    window.drag (*control, before.toFloat(), { 170.0f, 30.0f });
    EXPECT_EQ (micCentre (*control), before);
    EXPECT_TRUE (log.take().empty());
}

TEST (OrvaneControl, ValuesFromTheUnitWaitWhileTheMarkerIsHeld)
{
    auto control = createOrvaneControl (shippedRecord());
    control->setTopLeftPosition (10, 10);
    testsupport::WidgetWindow window (*control);
    control->setParamId (20);
    auto* mic = control->getMic();

    window.press (*mic, mic->getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (control->isDragging());
    const auto held = micCentre (*control);
    control->setParamValue (20, 1.0f);
    EXPECT_EQ (micCentre (*control), held);
    window.release (*mic, mic->getLocalBounds().getCentre().toFloat());
    control->setParamValue (20, 1.0f);
    EXPECT_EQ (micCentre (*control).x, 264);
}

TEST (OrvaneControl, ATravelAreaWithoutSizeGivesZeroNotADivisionByZero)
{
    auto record = shippedRecord();
    record.travelBounds = { 50, 50, 0, 0 };
    auto control = createOrvaneControl (record);
    control->setTopLeftPosition (10, 10);
    testsupport::WidgetWindow window (*control);
    window.drag (*control, micCentre (*control).toFloat(), { 30.0f, 30.0f });
    EXPECT_EQ (control->getNormalisedPosition (0), 0.0f);
    EXPECT_EQ (control->getNormalisedPosition (1), 1.0f) << "bottom-is-zero: 1 - 0";
    EXPECT_EQ (micCentre (*control), juce::Point<int> (50, 50));
}
} // namespace orvanecontroltest
