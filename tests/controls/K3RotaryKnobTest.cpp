#include <gtest/gtest.h>

#include "BindingEventLog.h"
#include "ControlRecords.h"
#include "RepaintCounter.h"
#include "controls/K3RotaryKnob.h"
#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/TarqonReadout.h"
#include "widgets/WidgetSkinFixture.h"

#include <cmath>

namespace
{
using controltest::BindingEventLog;
using widgettest::shippedSkin;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr float degrees = pi / 180.0f;

const juce::Colour valueColour { 0xff4fa3ff };
const juce::Colour trackColour { 0xff34363c };

RotaryKnobProperties readKnob (const juce::String& xml)
{
    return controltest::readFromXml (readRotaryKnobProperties, xml);
}

RotaryKnobProperties readKnobAttributes (const juce::String& attributes)
{
    return readKnob ("<Widget name=\"knob\" " + attributes + "/>");
}

// A knob of the shipped skin's "knob" kind, set up as the control factory
// sets it up (a sweep of 300 degrees, a forward arc), at half its travel in
// a window, with the keyboard focus; its binding's events from then on.
struct KnobInWindow
{
    explicit KnobInWindow (bool globalMix = false)
        : knob (createK3RotaryKnob (controltest::readShippedKind (readRotaryKnobProperties, "knob"), "Mix",
                                    globalMix, 21))
    {
        knob->setTopLeftPosition (10, 10);
        knob->setAngleRange (300.0f);
        knob->setArcDirection (RotaryKnobProperties::forward);
        knob->setValueProportion (0.5f);
        window = std::make_unique<testsupport::WidgetWindow> (*knob);
        knob->grabKeyboardFocus();
        events = std::make_unique<BindingEventLog> (*knob);
    }

    std::unique_ptr<K3RotaryKnob> knob;
    std::unique_ptr<testsupport::WidgetWindow> window;
    std::unique_ptr<BindingEventLog> events;
};

// A bare knob whose arc is the only thing it draws: a ring of width 4 on a
// 60 x 60 square.
std::unique_ptr<K3RotaryKnob> arcOnlyKnob (int direction, float proportion, float alpha = 1.0f)
{
    auto knob = std::make_unique<K3RotaryKnob>();
    knob->setBounds (0, 0, 60, 60);
    knob->setAngleRange (300.0f);
    knob->setArcStyle ({ 0.0f, 0.0f, 60.0f, 60.0f }, valueColour, trackColour, alpha, 4.0f, direction);
    knob->setValueProportion (proportion);
    return knob;
}

// The pixel on the middle of the ring at the angle (degrees, clockwise from
// 12 o'clock).
juce::Point<int> ringPoint (float angleDegrees)
{
    const auto a = angleDegrees * degrees;
    return juce::Point<float> (30.0f + 28.0f * std::sin (a), 30.0f - 28.0f * std::cos (a)).toInt();
}

::testing::AssertionResult ringHas (const testsupport::Snapshot& shot, float angleDegrees, juce::Colour colour)
{
    const auto p = ringPoint (angleDegrees);
    return shot.hasColourAt (p.x, p.y, colour, 12);
}
}

//==============================================================================
TEST (KnobReader, BoundsComeFromTheControlSizeWithoutBounds)
{
    EXPECT_EQ (readKnobAttributes ("controlWidth=\"83\" controlHeight=\"136\"").bounds,
               juce::Rectangle<int> (0, 0, 83, 136));
    EXPECT_EQ (readKnobAttributes ("bounds=\"5,6,70,80\" controlWidth=\"83\" controlHeight=\"136\"").bounds,
               juce::Rectangle<int> (5, 6, 70, 80));
    EXPECT_EQ (readKnobAttributes ("controlWidth=\"83\"").bounds, juce::Rectangle<int> (0, 0, 83, 0));
}

TEST (KnobReader, TheKnobCentreCentresArtAndArc)
{
    const auto r = readKnobAttributes ("knobCenter=\"41.5,60\" arcBounds=\"0,0,57.85,57.85\" "
                                       "knobBaseRect=\"0,0,56,56\" knobTopRect=\"3,4,40,40\"");
    EXPECT_FLOAT_EQ (r.arcBounds.getX(), 12.575f);
    EXPECT_FLOAT_EQ (r.arcBounds.getY(), 31.075f);
    EXPECT_FLOAT_EQ (r.arcBounds.getWidth(), 57.85f);
    EXPECT_EQ (r.knobBaseRect, juce::Rectangle<float> (13.5f, 32.0f, 56.0f, 56.0f));
    EXPECT_EQ (r.knobTopRect, juce::Rectangle<float> (21.5f, 40.0f, 40.0f, 40.0f));
    EXPECT_EQ (r.knobCenter, juce::Point<float> (41.5f, 60.0f));

    const auto uncentred = readKnobAttributes ("arcBounds=\"1,2,30,30\" knobTopRect=\"3,4,40,40\"");
    EXPECT_EQ (uncentred.arcBounds, juce::Rectangle<float> (1.0f, 2.0f, 30.0f, 30.0f));
    EXPECT_EQ (uncentred.knobTopRect, juce::Rectangle<float> (3.0f, 4.0f, 40.0f, 40.0f));
}

TEST (KnobReader, ArcDirectionsAreThreeExactWords)
{
    const std::pair<const char*, int> table[] = {
        { "forward", 0 }, { "reverse", 1 }, { "bipolar", 2 }, { "Reverse", 0 },
        { "Bipolar", 0 }, { " reverse", 0 }, { "", 0 },       { "sideways", 0 },
    };
    for (const auto& [text, expected] : table)
        EXPECT_EQ (readKnobAttributes ("arcDirection=\"" + juce::String (text) + "\"").arcDirection, expected) << text;
    EXPECT_EQ (readKnobAttributes ("").arcDirection, 0);
}

TEST (KnobReader, ReadsArtFieldCaptionGlyphGlobalMixAndArc)
{
    const auto r = readKnob (
        "<Widget name=\"knob\" background=\"leds/led_on.png\" backgroundRect=\"1,2,0,20\" "
        "knobBase=\"knobs/knob_base.svg\" knobTop=\"knobs/no_such.svg\" "
        "fieldRect=\"12,98,54,18\" fieldColor=\"FF34363C\" fieldFont=\"_fdn_regular.stf\" fieldFontSize=\"13\" "
        "fieldTextJustify=\"centred\" fieldFontColor=\"FF8C8C8C\" fieldTextRect=\"1,1,50,16\" fieldHide=\"yes\" "
        "labelFont=\"no_such_font.stf\" labelFontColor=\"FFE4E4E4\" labelFontSize=\"14\" labelTextJustify=\"centredBottom\" "
        "labelTextRect=\"0,0,84,30\" globalmix_up=\"knobs/globalmix_up.svg\" globalmix_down=\"knobs/globalmix_down.svg\" "
        "globalmix_placement=\"66,98,18,18\" arcBounds=\"9,29,66,66\" arcValueColor=\"FF4FA3FF\" arcTrackColor=\"FF34363C\">"
        "  <Widget name=\"modifier\" bounds=\"1,1,4,4\" onColor=\"FF112233\"/>"
        "  <Widget name=\"other\" bounds=\"9,9,9,9\"/>"
        "  <Widget name=\"modifier\" bounds=\"3,104,6,6\" onColor=\"FFF0A030\" onFill=\"1\"/>"
        "</Widget>");

    EXPECT_TRUE (r.loaded);
    EXPECT_TRUE (r.background.isValid());
    EXPECT_EQ (r.backgroundRect, juce::Rectangle<float> (1.0f, 2.0f, 14.0f, 20.0f)) << "a width of 0 takes the image's";
    EXPECT_EQ (r.knobBase, shippedSkin().getDrawable ("knobs/knob_base.svg", false));
    EXPECT_NE (r.knobBase, nullptr);
    EXPECT_EQ (r.knobTop, nullptr) << "an unknown drawable leaves none";

    EXPECT_EQ (r.field.fieldRect, juce::Rectangle<int> (12, 98, 54, 18));
    EXPECT_EQ (r.field.fieldColor.getARGB(), 0xff34363cu);
    EXPECT_EQ (r.field.fieldFont.getTypefacePtr(), shippedSkin().findTypeface ("_fdn_regular.stf"));
    EXPECT_EQ (r.field.fieldFontSize, 13.0f);
    EXPECT_EQ (r.field.fieldTextJustify, juce::Justification::centred);
    EXPECT_EQ (r.field.fieldFontColor.getARGB(), 0xff8c8c8cu);
    EXPECT_EQ (r.field.fieldMinHorzScaling, 1.0f) << "absent: 1";
    EXPECT_EQ (r.field.fieldTextRect, juce::Rectangle<int> (1, 1, 50, 16));
    EXPECT_TRUE (r.field.fieldHide);

    EXPECT_EQ (r.labelFont.getTypefaceName(), juce::Font().getTypefaceName()) << "an unknown typeface leaves the font";
    EXPECT_EQ (r.labelFontColor.getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (r.labelFontSize, 14.0f);
    EXPECT_EQ (r.labelTextJustify, juce::Justification::centredBottom);
    EXPECT_EQ (r.labelTextRect, juce::Rectangle<int> (0, 0, 84, 30));

    EXPECT_EQ (r.modifier.bounds, juce::Rectangle<float> (3.0f, 104.0f, 6.0f, 6.0f)) << "the last glyph wins";
    EXPECT_EQ (r.modifier.onColor.getARGB(), 0xfff0a030u);
    EXPECT_TRUE (r.modifier.onFill);

    EXPECT_NE (r.globalmixUp, nullptr);
    EXPECT_NE (r.globalmixDown, nullptr);
    EXPECT_NE (r.globalmixUp, r.globalmixDown);
    EXPECT_EQ (r.globalmixPlacement, juce::Rectangle<int> (66, 98, 18, 18));
    EXPECT_EQ (r.arcBounds, juce::Rectangle<float> (9.0f, 29.0f, 66.0f, 66.0f));
    EXPECT_EQ (r.arcValueColor.getARGB(), 0xff4fa3ffu);
    EXPECT_EQ (r.arcTrackColor.getARGB(), 0xff34363cu);
    EXPECT_EQ (r.arcWidth, 0.0f) << "absent: 0";
    EXPECT_EQ (r.arcAlpha, 1.0f);

    // Without a skin the record is reset and stays unusable.
    auto reset = r;
    auto element = parseXmlText ("<Widget name=\"knob\" controlWidth=\"83\"/>");
    readRotaryKnobProperties (nullptr, element.get(), reset);
    EXPECT_FALSE (reset.loaded);
    EXPECT_EQ (reset.knobBase, nullptr);
    EXPECT_EQ (reset.bounds, juce::Rectangle<int>());
    EXPECT_EQ (createK3RotaryKnob (reset, "Mix", false, 0), nullptr);
}

//==============================================================================
TEST (KnobGeometry, TheSweepSetsPointerAndArcLimits)
{
    K3RotaryKnob knob;
    EXPECT_FLOAT_EQ (knob.getArcMinimum(), -138.0f * degrees) << "before any sweep";
    EXPECT_FLOAT_EQ (knob.getArcMaximum(), 138.0f * degrees);

    struct Row
    {
        float sweep, pointer, arc;
    };
    const Row table[] = { { 300.0f, 150.0f, 156.0f }, { -20.0f, 0.0f, 6.0f }, { 400.0f, 180.0f, 186.0f },
                          { 270.0f, 135.0f, 141.0f } };
    for (const auto& row : table)
    {
        knob.setAngleRange (row.sweep);
        EXPECT_NEAR (knob.getEndAngle(), row.pointer * degrees, 1.0e-5f) << row.sweep;
        EXPECT_NEAR (knob.getStartAngle(), -row.pointer * degrees, 1.0e-5f) << row.sweep;
        EXPECT_NEAR (knob.getArcMaximum(), row.arc * degrees, 1.0e-5f) << row.sweep;
        EXPECT_NEAR (knob.getArcMinimum(), -row.arc * degrees, 1.0e-5f) << row.sweep;
    }
}

TEST (KnobGeometry, TheDirectionPlacesTheOriginWithoutBeingStored)
{
    K3RotaryKnob knob;
    knob.setAngleRange (300.0f);
    knob.setArcStyle ({ 0.0f, 0.0f, 60.0f, 60.0f }, valueColour, trackColour, 1.0f, 3.0f, RotaryKnobProperties::bipolar);
    EXPECT_EQ (knob.getArcOrigin(), 0.0f);
    EXPECT_EQ (knob.getArcDirection(), RotaryKnobProperties::bipolar);

    const std::pair<int, float> table[] = { { 0, -156.0f }, { 1, 156.0f }, { 2, 0.0f }, { 7, -156.0f }, { -1, -156.0f } };
    for (const auto& [direction, origin] : table)
    {
        knob.setArcDirection (direction);
        EXPECT_NEAR (knob.getArcOrigin(), origin * degrees, 1.0e-5f) << direction;
    }
    EXPECT_EQ (knob.getArcDirection(), RotaryKnobProperties::bipolar) << "setArcDirection stores no code";

    // A new sweep leaves the origin where it was until the direction is set again.
    knob.setArcDirection (1);
    knob.setAngleRange (200.0f);
    EXPECT_NEAR (knob.getArcOrigin(), 156.0f * degrees, 1.0e-5f);
    knob.setArcDirection (1);
    EXPECT_NEAR (knob.getArcOrigin(), 106.0f * degrees, 1.0e-5f);
}

TEST (KnobGeometry, ThePointerMovesTheValueArcWithinTheArc)
{
    K3RotaryKnob knob;
    knob.setAngleRange (300.0f);

    knob.setValueProportion (1.0f);
    EXPECT_NEAR (knob.getAngle(), 150.0f * degrees, 1.0e-5f);
    EXPECT_NEAR (knob.getArcValueAngle(), 150.0f * degrees, 1.0e-5f);
    knob.setValueProportion (0.0f);
    EXPECT_NEAR (knob.getArcValueAngle(), -150.0f * degrees, 1.0e-5f);

    knob.setPointerAngle (3.0f);
    EXPECT_EQ (knob.getAngle(), 3.0f);
    EXPECT_NEAR (knob.getArcValueAngle(), 156.0f * degrees, 1.0e-5f) << "clamped to the arc";
}

TEST (KnobGeometry, ArcAlphaIsClampedAndAnEqualValueDoesNotRepaint)
{
    K3RotaryKnob knob;
    knob.setBounds (0, 0, 60, 60);
    auto& repaints = controltest::RepaintCounter::attachTo (knob);

    knob.setArcAlpha (1.7f);
    EXPECT_EQ (knob.getArcAlpha(), 1.0f);
    EXPECT_EQ (repaints.count, 0) << "1.7 is the 1.0 it holds";
    knob.setArcAlpha (0.75f);
    EXPECT_EQ (repaints.count, 1);
    knob.setArcAlpha (0.75f);
    EXPECT_EQ (repaints.count, 1) << "the same alpha repaints nothing";
    knob.setArcAlpha (-2.0f);
    EXPECT_EQ (knob.getArcAlpha(), 0.0f);
    EXPECT_EQ (repaints.count, 2);
}

//==============================================================================
TEST (KnobPainting, ForwardArcRunsFromTheMinimumToTheValue)
{
    auto knob = arcOnlyKnob (RotaryKnobProperties::forward, 0.0f);
    const auto lowest = testsupport::takeSnapshot (*knob, "k3-knob-arc-forward-lowest");
    EXPECT_TRUE (ringHas (lowest, -153.0f, valueColour)) << "the 6-degree stub";
    EXPECT_TRUE (ringHas (lowest, -140.0f, trackColour));
    EXPECT_TRUE (ringHas (lowest, 150.0f, trackColour));

    knob->setValueProportion (0.75f);   // 75 degrees
    const auto shot = testsupport::takeSnapshot (*knob, "k3-knob-arc-forward");
    EXPECT_TRUE (ringHas (shot, -150.0f, valueColour));
    EXPECT_TRUE (ringHas (shot, 0.0f, valueColour));
    EXPECT_TRUE (ringHas (shot, 70.0f, valueColour));
    EXPECT_TRUE (ringHas (shot, 80.0f, trackColour));
    EXPECT_EQ (shot.countPainted ({ 24, 50, 12, 10 }), 0) << "the gap below the knob";
    EXPECT_EQ (shot.countPainted ({ 20, 20, 20, 20 }), 0) << "nothing inside the ring";
}

TEST (KnobPainting, BipolarAndReverseArcs)
{
    auto bipolar = arcOnlyKnob (RotaryKnobProperties::bipolar, 0.5f);
    const auto middle = testsupport::takeSnapshot (*bipolar, "k3-knob-arc-bipolar-middle");
    for (const auto angle : { -20.0f, -3.0f, 0.0f, 3.0f, 20.0f })
        EXPECT_TRUE (ringHas (middle, angle, trackColour)) << "no value arc at the middle: " << angle;

    bipolar->setValueProportion (0.3f);   // -60 degrees: grows anticlockwise
    const auto left = testsupport::takeSnapshot (*bipolar, "k3-knob-arc-bipolar-left");
    EXPECT_TRUE (ringHas (left, -30.0f, valueColour));
    EXPECT_TRUE (ringHas (left, 30.0f, trackColour));
    EXPECT_TRUE (ringHas (left, -80.0f, trackColour));

    auto reverse = arcOnlyKnob (RotaryKnobProperties::reverse, 1.0f);
    const auto highest = testsupport::takeSnapshot (*reverse, "k3-knob-arc-reverse-highest");
    EXPECT_TRUE (ringHas (highest, 153.0f, valueColour)) << "the stub at the top end";
    EXPECT_TRUE (ringHas (highest, 140.0f, trackColour));
    reverse->setValueProportion (0.0f);
    const auto lowest = testsupport::takeSnapshot (*reverse, "k3-knob-arc-reverse-lowest");
    EXPECT_TRUE (ringHas (lowest, 0.0f, valueColour));
    EXPECT_TRUE (ringHas (lowest, -153.0f, trackColour));
}

TEST (KnobPainting, TheValueArcTakesTheArcAlpha)
{
    auto knob = arcOnlyKnob (RotaryKnobProperties::forward, 1.0f, 0.5f);
    const auto shot = testsupport::takeSnapshot (*knob, "k3-knob-arc-half-alpha");
    const auto p = ringPoint (0.0f);
    EXPECT_TRUE (shot.hasColourAt (p.x, p.y, trackColour.interpolatedWith (valueColour, 0.5f), 4))
        << "half the value colour over the track";

    knob->setArcAlpha (0.0f);
    const auto hidden = testsupport::takeSnapshot (*knob, "k3-knob-arc-zero-alpha");
    EXPECT_TRUE (hidden.hasColourAt (p.x, p.y, trackColour, 4)) << "only the track is seen";

    // Bounds without width or height draw no arc at all.
    knob->setArcStyle ({ 0.0f, 0.0f, 60.0f, 0.0f }, valueColour, trackColour, 1.0f, 4.0f, 0);
    EXPECT_EQ (testsupport::takeSnapshot (*knob, "k3-knob-arc-flat").countPainted ({ 0, 0, 60, 60 }), 0);
}

TEST (KnobPainting, TheGlyphShowsOnlyForAModifiableParameter)
{
    auto knob = arcOnlyKnob (RotaryKnobProperties::forward, 0.5f);
    ModifierGlyphProperties glyph;
    glyph.bounds = { 26.0f, 26.0f, 8.0f, 8.0f };
    glyph.onColor = juce::Colour (0xfff0a030);
    glyph.onFill = true;
    glyph.offColor = juce::Colour (0xff8c8c8c);
    glyph.offLineThickness = 1.5f;
    knob->setModifierGlyphStyle (glyph);
    const juce::Rectangle<int> area (24, 24, 12, 12);

    EXPECT_EQ (testsupport::takeSnapshot (*knob, "k3-knob-glyph-none").countPainted (area), 0);

    knob->setModifiable (true);
    const auto off = testsupport::takeSnapshot (*knob, "k3-knob-glyph-off");
    EXPECT_EQ (off.pixelAt (30, 30).getAlpha(), 0) << "a ring";
    EXPECT_GT (off.countPixels (area, glyph.offColor, 60), 0);

    knob->setModifierEnabled (true);
    const auto on = testsupport::takeSnapshot (*knob, "k3-knob-glyph-on");
    EXPECT_TRUE (on.hasColourAt (30, 30, glyph.onColor, 4));
    EXPECT_EQ (on.countPixels (area, glyph.offColor, 60), 0);
}

//==============================================================================
TEST (KnobFactory, MakesTheKnobFromTheRecord)
{
    EXPECT_EQ (createK3RotaryKnob (RotaryKnobProperties(), "Mix", true, 21), nullptr) << "a record never read";

    auto record = controltest::readShippedKind (readRotaryKnobProperties, "knob");
    record.labelTextRect = { 0, 0, 0, 30 };
    auto knob = createK3RotaryKnob (record, "Noise Gate\nOffset", false, 0);
    ASSERT_NE (knob, nullptr);

    EXPECT_EQ (knob->getBounds(), record.bounds);
    EXPECT_TRUE (knob->getWantsKeyboardFocus());
    EXPECT_EQ (knob->getParamName(), "Noise Gate\nOffset");
    ASSERT_NE (knob->getLabel(), nullptr);
    EXPECT_EQ (knob->getLabel()->getText(), "Noise Gate\nOffset");
    EXPECT_EQ (knob->getLabel()->getBounds(), juce::Rectangle<int> (0, 0, record.bounds.getWidth(), 30))
        << "a width of 0 takes the knob's";
    ASSERT_NE (knob->getValueReadout(), nullptr);
    EXPECT_EQ (knob->getValueReadout()->getBounds(), record.field.fieldRect);

    // The knob draws copies of the skin's drawables.
    ASSERT_NE (knob->getKnobTop(), nullptr);
    EXPECT_NE (knob->getKnobTop(), record.knobTop);
    EXPECT_EQ (knob->getKnobTopRect(), record.knobTopRect);

    EXPECT_EQ (knob->getArcBounds(), record.arcBounds);
    EXPECT_EQ (knob->getArcValueColour(), record.arcValueColor);
    EXPECT_EQ (knob->getArcTrackColour(), record.arcTrackColor);
    EXPECT_EQ (knob->getArcWidth(), record.arcWidth);
    EXPECT_EQ (knob->getArcAlpha(), 1.0f);
    EXPECT_EQ (knob->getModifierGlyphStyle().bounds, record.modifier.bounds);
    EXPECT_EQ (knob->getGlobalMixButton(), nullptr);

    record.arcDirection = RotaryKnobProperties::reverse;
    EXPECT_EQ (createK3RotaryKnob (record, "Mix", false, 0)->getArcOrigin(), knob->getArcMaximum());
    record.arcDirection = RotaryKnobProperties::bipolar;
    EXPECT_EQ (createK3RotaryKnob (record, "Mix", false, 0)->getArcOrigin(), 0.0f);
}

TEST (KnobFactory, AGlobalMixKnobCarriesItsButtonAndParameter)
{
    KnobInWindow k (true);
    auto& knob = k.knob;
    auto* button = knob->getGlobalMixButton();
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getName(), "Global Mix");
    EXPECT_TRUE (button->isVisible());
    EXPECT_TRUE (button->getClickingTogglesState());
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (66, 98, 18, 18));
    EXPECT_EQ (knob->getCompanionParamId(), 21);
    EXPECT_NE (button->getNormalImage(), nullptr);
    EXPECT_NE (button->getDownImage(), nullptr);
    EXPECT_NE (button->getNormalImage(), button->getDownImage());
}

//==============================================================================
TEST (KnobEvents, ADragTurnsThePointerAndSendsFour)
{
    KnobInWindow k;
    const auto before = k.knob->getAngle();
    // The cap sits at (22, 42, 40, 40): press on it and drag 20 pixels right.
    k.window->drag (*k.knob, { 42.0f, 52.0f }, { 62.0f, 52.0f });
    EXPECT_NEAR (k.knob->getAngle() - before, 20.0f * 1.5f / 180.0f, 1.0e-4f);
    EXPECT_EQ (k.knob->getArcValueAngle(), k.knob->getAngle());
    EXPECT_EQ (k.events->take(), (std::vector<int> { 4 }));

    // A press beside the cap turns nothing.
    k.window->drag (*k.knob, { 4.0f, 60.0f }, { 24.0f, 60.0f });
    EXPECT_TRUE (k.events->take().empty());
}

TEST (KnobEvents, TheWheelStepsByTheStepMode)
{
    KnobInWindow k;
    const auto wheel = [&] (float delta, juce::ModifierKeys keys = {}) {
        k.window->wheel (*k.knob, { 42.0f, 62.0f }, delta, 0.0f, keys);
        return k.events->take();
    };

    EXPECT_EQ (wheel (0.25f), (std::vector<int> { 5 }));
    EXPECT_EQ (wheel (-0.25f), (std::vector<int> { 7 }));
    k.knob->setStepMode (2);
    EXPECT_EQ (wheel (0.25f), (std::vector<int> { 6 }));
    EXPECT_EQ (wheel (-0.25f), (std::vector<int> { 8 }));
    EXPECT_EQ (wheel (0.25f, juce::ModifierKeys::ctrlModifier), (std::vector<int> { 5 })) << "the step keys swap the modes";
}

TEST (KnobEvents, ARightClickIsTheModifierCommandOrTheContextMenu)
{
    KnobInWindow k;
    const auto rightClick = [&] {
        k.window->click (*k.knob, { 42.0f, 62.0f }, juce::ModifierKeys::rightButtonModifier);
        return k.events->take();
    };

    EXPECT_EQ (rightClick(), (std::vector<int> { 13 })) << "not modifiable";
    k.knob->setModifiable (true);
    EXPECT_EQ (rightClick(), (std::vector<int> { 3 })) << "modifiable, right-click flag set";
    k.knob->clearRightClickModifier();
    EXPECT_EQ (rightClick(), (std::vector<int> { 13 })) << "the factory clears the flag";
}

TEST (KnobEvents, TheGlobalMixButtonSendsEleven)
{
    KnobInWindow k (true);
    auto& button = *k.knob->getGlobalMixButton();

    k.window->click (button, { 9.0f, 9.0f });
    EXPECT_EQ (k.events->take(), (std::vector<int> { 11 }));
    EXPECT_EQ (k.knob->getSecondControlValue(), 1) << "the button toggled on";
    k.window->click (button, { 9.0f, 9.0f });
    EXPECT_EQ (k.events->take(), (std::vector<int> { 11 }));
    EXPECT_EQ (k.knob->getSecondControlValue(), 0);
}
