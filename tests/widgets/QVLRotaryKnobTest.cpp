#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/TarqonReadout.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

#include <cmath>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlrotaryknobtest
{
namespace
{
using widgettest::fixtureSkin;
using Recorder = widgettest::EventRecorder<QVLRotaryKnob>;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr float degrees = pi / 180.0f;

const juce::Colour accent { 0xff4fa3ff };

const juce::Drawable* skinDrawable (const juce::String& name)
{
    auto* drawable = fixtureSkin().getDrawable (name, false);
    EXPECT_NE (drawable, nullptr) << name;
    return drawable;
}

juce::Font skinFont (const juce::String& name)
{
    auto typeface = fixtureSkin().findTypeface (name);
    return typeface != nullptr ? juce::Font (typeface) : juce::Font();
}

// A knob of 80 x 104 laid out as a page lays it out: the caption on top, the
// knob's art centred on (40, 52), the value readout below.
//   caption (0, 0, 80, 18); base (12, 24, 56, 56); top (20, 32, 40, 40);
//   readout (10, 84, 60, 18)
std::unique_ptr<Recorder> makeKnob()
{
    auto knob = std::make_unique<Recorder>();
    knob->setBounds (10, 10, 80, 104);
    knob->setKnobDrawables (skinDrawable ("knobs/knob_base.svg"), { 12.0f, 24.0f, 56.0f, 56.0f },
                            skinDrawable ("knobs/knob_top.svg"), { 20.0f, 32.0f, 40.0f, 40.0f });
    knob->setLabel ({ 0, 0, 80, 18 }, juce::Justification::centred, skinFont ("_fdn_demi.stf"),
                    juce::Colour (0xffe4e4e4), 14.0f);
    knob->setValueFieldFromParts ({ 10, 84, 60, 18 }, juce::Image(), skinFont ("_fdn_regular.stf"), 14.0f,
                                  juce::Colour (0xff8c8c8c), juce::Justification::centred, {}, 1.0f);
    knob->setParamName ("GAIN");
    return knob;
}

const juce::Point<float> centre { 40.0f, 52.0f };

// A press in the knob's top, a path of moves with the button held, a release.
void dragThrough (testsupport::WidgetWindow& window, juce::Component& knob, std::initializer_list<juce::Point<float>> path,
                  juce::ModifierKeys keys = {})
{
    window.advanceTime (1000);
    window.moveTo (knob, centre + juce::Point<float> (0.0f, -12.0f), keys);
    window.press (knob, centre + juce::Point<float> (0.0f, -12.0f), keys.withFlags (juce::ModifierKeys::leftButtonModifier));
    juce::Point<float> last;
    for (auto point : path)
    {
        window.moveTo (knob, point, keys);
        last = point;
    }
    window.release (knob, last, keys);
}

juce::MouseEvent wheelEventAt (juce::Component& component, juce::Time time)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent (source, { 5.0f, 5.0f }, {}, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &component, &component, time, { 5.0f, 5.0f }, time, 1, false);
}

juce::MouseWheelDetails wheelDelta (float deltaY)
{
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    return details;
}
}

//==============================================================================
TEST (RotaryKnobPosition, ProportionsMapOntoTheSweepAndClamp)
{
    QVLRotaryKnob knob;
    EXPECT_FLOAT_EQ (knob.getStartAngle(), -135.0f * degrees);
    EXPECT_FLOAT_EQ (knob.getEndAngle(), 135.0f * degrees);

    knob.setValueProportion (0.5f);
    EXPECT_NEAR (knob.getAngle(), 0.0f, 1.0e-6f) << "straight up";
    knob.setValueProportion (-1.0f);
    EXPECT_FLOAT_EQ (knob.getAngle(), -135.0f * degrees);
    EXPECT_FLOAT_EQ (knob.getValueProportion(), 0.0f);
    knob.setValueProportion (2.0f);
    EXPECT_FLOAT_EQ (knob.getAngle(), 135.0f * degrees);
    EXPECT_FLOAT_EQ (knob.getValueProportion(), 1.0f);

    knob.setAngleRange (400.0f);
    EXPECT_FLOAT_EQ (knob.getStartAngle(), -pi);
    EXPECT_FLOAT_EQ (knob.getEndAngle(), pi);
    knob.setAngleRange (-20.0f);
    EXPECT_FLOAT_EQ (knob.getEndAngle(), 0.0f);
    EXPECT_EQ (knob.getValueProportion(), 0.0f) << "an empty sweep has no proportion";

    knob.setAngleRange (270.0f);
    knob.setPointerAngle (3.0f);
    EXPECT_EQ (knob.getAngle(), 3.0f) << "setPointerAngle stores without a clamp";
}

TEST (RotaryKnobPosition, SetValuesTakePositionsOnTheScaleOf127)
{
    QVLRotaryKnob knob;
    knob.setControlValue (200);
    EXPECT_FLOAT_EQ (knob.getValueProportion(), 1.0f) << "200 shows the end";
    knob.setControlValue (0);
    knob.setControlValue (-5);
    EXPECT_FLOAT_EQ (knob.getValueProportion(), 1.0f) << "negative values count as 127";
    knob.setControlValue (64);
    EXPECT_FLOAT_EQ (knob.getValueProportion(), 64.0f / 127.0f);

    knob.showDeviceValue (10, 300, "12.0 dB");
    EXPECT_FLOAT_EQ (knob.getValueProportion(), 1.0f);
    EXPECT_EQ (knob.getValueText(), "12.0 dB");
}

TEST (RotaryKnobPosition, DisplayKindOneCountsTheRangeAndOthersTheUnitsScale)
{
    QVLRotaryKnob knob;
    knob.setDisplayKind (1);
    knob.setAuxValues (0.0f, 3.0f);
    const std::pair<float, int> table[] = { { 0.0f, 0 }, { 0.25f, 1 }, { 0.5f, 2 }, { 0.75f, 3 }, { 1.0f, 4 } };
    for (const auto& [proportion, expected] : table)
    {
        knob.setValueProportion (proportion);
        EXPECT_EQ (knob.getControlValue(), expected) << "at " << proportion;
    }

    knob.setAuxValues (2.0f, 5.0f);
    knob.setValueProportion (0.5f);
    EXPECT_EQ (knob.getControlValue(), 4) << "low + (high - low + 1) x p";

    knob.setAuxValues (-2.0f, 1.0f);
    EXPECT_EQ (knob.getControlValue(), 2) << "a negative low is not added";

    knob.setAuxValues (0.0f, 0.0f);
    EXPECT_EQ (knob.getControlValue(), 32767) << "no range: the 16-bit scale";
    knob.setDisplayKind (0);
    knob.setValueProportion (1.0f);
    EXPECT_EQ (static_cast<uint16_t> (knob.getControlValue()), 65534);
}

TEST (RotaryKnobPosition, TopTransformRotatesAboutTheSourceCentreThenScalesAndMoves)
{
    QVLRotaryKnob knob;
    const juce::Rectangle<float> source (0.0f, 0.0f, 40.0f, 40.0f);
    const juce::Rectangle<float> target (20.0f, 32.0f, 80.0f, 80.0f);

    knob.setValueProportion (0.5f);
    auto p = juce::Point<float> (20.0f, 0.0f).transformedBy (knob.getTopTransform (source, target));
    EXPECT_NEAR (p.x, 60.0f, 1.0e-3f);
    EXPECT_NEAR (p.y, 32.0f, 1.0e-3f);

    knob.setPointerAngle (pi / 2.0f);
    p = juce::Point<float> (20.0f, 0.0f).transformedBy (knob.getTopTransform (source, target));
    EXPECT_NEAR (p.x, 100.0f, 1.0e-3f) << "the tip turns to 3 o'clock, at the target's right edge";
    EXPECT_NEAR (p.y, 72.0f, 1.0e-3f);
}

//==============================================================================
TEST (RotaryKnobDrag, LinearDragTurnsByPixelsAndTheStepKeysMakeItFine)
{
    auto knob = makeKnob();
    knob->setValueProportion (0.5f);
    testsupport::WidgetWindow window (*knob);

    window.drag (*knob, centre + juce::Point<float> (0.0f, -12.0f), centre + juce::Point<float> (10.0f, -12.0f));
    EXPECT_NEAR (knob->getAngle(), 10.0f * 1.5f / 180.0f, 1.0e-5f) << "10 px to the right, clockwise";
    EXPECT_FALSE (knob->isDragging());
    EXPECT_EQ (std::count_if (knob->events.begin(), knob->events.end(),
                              [] (const widgettest::RecordedEvent& e) { return e.code == 4; }),
               4)
        << "one event per step";

    knob->setValueProportion (0.5f);
    window.drag (*knob, centre + juce::Point<float> (0.0f, -12.0f), centre + juce::Point<float> (10.0f, -12.0f), 4,
                 juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_NEAR (knob->getAngle(), 10.0f * 0.1f / 180.0f, 1.0e-5f) << "with the step keys";

    knob->setValueProportion (0.5f);
    window.drag (*knob, centre + juce::Point<float> (0.0f, -12.0f), centre + juce::Point<float> (0.0f, -22.0f));
    EXPECT_NEAR (knob->getAngle(), 10.0f * 1.5f / 180.0f, 1.0e-5f) << "upwards turns clockwise too";

    knob->setValueProportion (1.0f);
    knob->events.clear();
    window.drag (*knob, centre + juce::Point<float> (0.0f, -12.0f), centre + juce::Point<float> (30.0f, -12.0f));
    EXPECT_FLOAT_EQ (knob->getAngle(), 135.0f * degrees) << "clamped at the end";
    EXPECT_TRUE (knob->events.empty()) << "a step that does not move sends nothing";
}

TEST (RotaryKnobDrag, DragsNeedThePressInTheTopEditsAllowedAndAnEnabledKnob)
{
    auto knob = makeKnob();
    knob->setValueProportion (0.5f);
    testsupport::WidgetWindow window (*knob);

    window.drag (*knob, { 4.0f, 40.0f }, { 14.0f, 40.0f });
    EXPECT_NEAR (knob->getAngle(), 0.0f, 1.0e-6f) << "a press beside the top";

    knob->setEditAllowed (false);
    window.drag (*knob, centre, centre + juce::Point<float> (10.0f, 0.0f));
    EXPECT_NEAR (knob->getAngle(), 0.0f, 1.0e-6f) << "edits not allowed";
    knob->setEditAllowed (true);

    knob->setEnabled (false);
    knob->events.clear();
    window.drag (*knob, centre, centre + juce::Point<float> (10.0f, 0.0f));
    EXPECT_NEAR (knob->getAngle(), 0.0f, 1.0e-6f) << "disabled";
    EXPECT_TRUE (knob->events.empty());
}

TEST (RotaryKnobDrag, CircularDragFollowsThePointerAndNeverJumpsAcrossTheBottom)
{
    auto knob = makeKnob();
    knob->setDragMode (1);
    testsupport::WidgetWindow window (*knob);

    // To 3 o'clock.
    knob->setValueProportion (0.5f);
    dragThrough (window, *knob, { centre + juce::Point<float> (30.0f, 0.0f) });
    EXPECT_NEAR (knob->getAngle(), pi / 2.0f, 1.0e-4f);

    // From the end, through the bottom from just left to just right of it.
    knob->setValueProportion (1.0f);
    knob->events.clear();
    dragThrough (window, *knob, { centre + juce::Point<float> (-2.0f, 30.0f), centre + juce::Point<float> (2.0f, 30.0f) });
    EXPECT_FLOAT_EQ (knob->getAngle(), 135.0f * degrees);
    EXPECT_TRUE (knob->events.empty());

    // From the start the other way round.
    knob->setValueProportion (0.0f);
    dragThrough (window, *knob, { centre + juce::Point<float> (2.0f, 30.0f), centre + juce::Point<float> (-2.0f, 30.0f) });
    EXPECT_FLOAT_EQ (knob->getAngle(), -135.0f * degrees);
    EXPECT_TRUE (knob->events.empty());

    // Near the centre: straight up.
    knob->setValueProportion (0.9f);
    dragThrough (window, *knob, { centre + juce::Point<float> (3.0f, 4.0f) });
    EXPECT_EQ (knob->getAngle(), 0.0f) << "3, 4 px from the centre";
    EXPECT_EQ (knob->codes(), (std::vector<int> { 4 }));

    // The alt keys swap the mode back to linear.
    knob->setValueProportion (0.5f);
    dragThrough (window, *knob, { centre + juce::Point<float> (10.0f, -12.0f) }, juce::ModifierKeys::altModifier);
    EXPECT_NEAR (knob->getAngle(), 10.0f * 1.5f / 180.0f, 1.0e-5f);
}

TEST (RotaryKnobDrag, ConfirmedValuesWaitUntilTheDragEndsUnlessAModifierDrives)
{
    auto knob = makeKnob();
    knob->setValueProportion (0.5f);
    testsupport::WidgetWindow window (*knob);

    window.press (*knob, centre + juce::Point<float> (0.0f, -12.0f));
    knob->setValueAndText (0.0f, "-10.0 dB");
    EXPECT_NEAR (knob->getAngle(), 0.0f, 1.0e-6f) << "the position waits";
    EXPECT_EQ (knob->getValueReadout()->getDisplayText(), "-10.0 dB") << "the text shows at once";

    knob->setModifierEnabled (true);
    knob->setValueAndText (0.0f, "-12.0 dB");
    EXPECT_FLOAT_EQ (knob->getAngle(), -135.0f * degrees) << "a modifier moves the knob";
    window.release (*knob, centre + juce::Point<float> (0.0f, -12.0f));
    EXPECT_FALSE (knob->isDragging());
}

TEST (RotaryKnobDrag, AfterATurnConfirmedValuesWaitUntilTheChangeIsTold)
{
    auto knob = makeKnob();
    knob->setValueProportion (0.5f);
    testsupport::WidgetWindow window (*knob);
    testsupport::pumpPending();

    const auto grab = centre + juce::Point<float> (0.0f, -12.0f);
    window.drag (*knob, grab, grab.translated (0.0f, -30.0f));
    const auto turned = knob->getAngle();
    ASSERT_GT (turned, 0.0f);
    ASSERT_TRUE (knob->isChangePending());

    // The answer to a request made before the turn: the page has not yet
    // read the turn, so the knob keeps it.
    knob->setValueAndText (0.5f, "0.0 dB");
    EXPECT_EQ (knob->getAngle(), turned);

    testsupport::pumpPending();
    EXPECT_FALSE (knob->isChangePending());
    knob->setValueAndText (0.5f, "0.0 dB");
    EXPECT_NEAR (knob->getAngle(), 0.0f, 1.0e-6f);
}

//==============================================================================
TEST (RotaryKnobEvents, KeysAndTheWheelStepByTheStepModeAndTheWheelFlags)
{
    auto knob = makeKnob();
    testsupport::WidgetWindow window (*knob);
    knob->grabKeyboardFocus();
    knob->events.clear();

    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey, ctrl, 0)));
    knob->setStepMode (2);
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::downKey, ctrl, 0)));
    EXPECT_EQ (knob->codes(), (std::vector<int> { 5, 7, 6, 8, 7 }));

    knob->events.clear();
    knob->setStepMode (1);
    window.wheel (*knob, centre, 0.25f);
    window.wheel (*knob, centre, -0.25f);
    knob->setWheelInverted (true);
    window.wheel (*knob, centre, 0.25f);
    window.wheel (*knob, centre, 0.25f, 0.0f, ctrl);
    knob->setWheelEnabled (false);
    window.wheel (*knob, centre, 0.25f);
    EXPECT_EQ (knob->codes(), (std::vector<int> { 5, 7, 7, 8 }));

    knob->setEnabled (false);
    knob->setWheelEnabled (true);
    knob->events.clear();
    window.wheel (*knob, centre, 0.25f);
    EXPECT_FALSE (knob->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (knob->events.empty());
}

TEST (RotaryKnobEvents, OneWheelEventCountsOnceAndASidewaysScrollIsNoStep)
{
    auto knob = makeKnob();
    testsupport::WidgetWindow window (*knob);

    const auto time = juce::Time (1234567);
    const auto event = wheelEventAt (*knob, time);
    knob->mouseWheelMove (event, wheelDelta (0.25f));
    knob->mouseWheelMove (event, wheelDelta (0.25f));
    EXPECT_EQ (knob->codes(), (std::vector<int> { 5 })) << "the same time stamp twice";

    knob->events.clear();
    knob->mouseWheelMove (wheelEventAt (*knob, juce::Time (1234999)), wheelDelta (0.0f));
    EXPECT_TRUE (knob->events.empty());
}

TEST (RotaryKnobEvents, RightClicksModifierKeyAndGlobalMixKey)
{
    auto knob = makeKnob();
    testsupport::WidgetWindow window (*knob);
    const auto right = juce::ModifierKeys::rightButtonModifier;

    window.click (*knob, centre, right);
    knob->setModifiable (true);
    window.click (*knob, centre, right);
    knob->clearRightClickModifier();
    window.click (*knob, centre, right);
    EXPECT_EQ (knob->codes(), (std::vector<int> { 1, 13, 3, 13 })) << "focus first, then the right clicks";

    knob->events.clear();
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('M', juce::ModifierKeys::shiftModifier, 'M')));
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 'm')));
    knob->setModifiable (false);
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('m', {}, 'm')));
    EXPECT_EQ (knob->codes(), (std::vector<int> { 3 }));

    knob->events.clear();
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('g', {}, 'g'))) << "no Global Mix button yet";
    knob->setGlobalMixButton (skinDrawable ("knobs/globalmix_up.svg"), skinDrawable ("knobs/globalmix_up.svg"),
                              skinDrawable ("knobs/globalmix_down.svg"), { 58, 0, 22, 22 });
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('G', juce::ModifierKeys::shiftModifier, 'G')));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! knob->events.empty(); }));
    EXPECT_EQ (knob->codes(), (std::vector<int> { 11 }));
    EXPECT_EQ (knob->getSecondControlValue(), 1) << "the click toggled the button on";
}

TEST (RotaryKnobEvents, CaptionClicksDoubleClicksAndTheValueEditor)
{
    auto knob = makeKnob();
    testsupport::WidgetWindow window (*knob);
    auto& caption = *knob->getLabel();
    EXPECT_EQ (caption.getText(), "GAIN");
    EXPECT_EQ (knob->getMouseSourceComponent(), &caption);

    window.click (caption, { 20.0f, 8.0f });
    EXPECT_EQ (knob->codes(), (std::vector<int> { 1, 1 })) << "focus, then the caption click";
    knob->events.clear();
    window.doubleClick (caption, { 20.0f, 8.0f });
    EXPECT_EQ (knob->codes(), (std::vector<int> { 1, 9 }));

    // A double click with no key held asks for the double-click action; with
    // another combination it opens the value editor.
    knob->events.clear();
    window.doubleClick (*knob, centre);
    EXPECT_EQ (knob->codes(), (std::vector<int> { 9 }));
    EXPECT_FALSE (knob->isValueEditorOpen());

    knob->events.clear();
    window.doubleClick (*knob, { 4.0f, 40.0f }, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (knob->isValueEditorOpen()) << "beside the top too";
    EXPECT_TRUE (knob->events.empty());
    knob->closeValueEditor();
    EXPECT_FALSE (knob->isValueEditorOpen());
}

TEST (RotaryKnobEvents, ReturnOpensTheEditorAndACommittedTextReachesTheOwner)
{
    auto knob = makeKnob();
    knob->setValueText ("2.5");
    testsupport::WidgetWindow window (*knob);
    knob->grabKeyboardFocus();

    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (knob->isValueEditorOpen());
    auto* editor = knob->getValueReadout()->getEditor();
    ASSERT_NE (editor, nullptr);
    editor->selectAll();
    window.typeText ("7.5x");
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! knob->codes().empty() && knob->codes().back() == 10; }));
    EXPECT_FLOAT_EQ (knob->getNumericValue(), 7.5f) << "the readout takes numbers only";

    // A click on the readout opens it again and reports 1.
    knob->events.clear();
    window.click (*knob->getValueReadout(), { 20.0f, 9.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! knob->codes().empty(); }));
    EXPECT_EQ (knob->codes(), (std::vector<int> { 1 }));
    EXPECT_TRUE (knob->isValueEditorOpen());

    // Without value editing Return opens nothing and is not used.
    knob->closeValueEditor();
    knob->disableValueEditing();
    EXPECT_FALSE (knob->getValueReadout()->isEditable());
    knob->grabKeyboardFocus();
    EXPECT_FALSE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (knob->isValueEditorOpen());
}

//==============================================================================
TEST (RotaryKnobText, SpecialTextModeDisablesForTextsStartingWithTheMarker)
{
    auto knob = makeKnob();
    knob->setTooltip ("Input gain");
    knob->setSpecialTextMode (true, '-');

    knob->setValueAndText (0.5f, "-");
    EXPECT_FALSE (knob->isEnabled());
    EXPECT_TRUE (knob->getTooltip().isEmpty()) << "the disabled tooltip";
    EXPECT_EQ (knob->getValueReadout()->getDisplayText(), "-");

    knob->setValueAndText (0.5f, "-3 dB");
    EXPECT_FALSE (knob->isEnabled());

    knob->setValueAndText (0.5f, "3-4");
    EXPECT_TRUE (knob->isEnabled()) << "the marker later in the text";
    EXPECT_EQ (knob->getTooltip(), "Input gain");

    knob->setValueAndText (0.5f, "12");
    EXPECT_TRUE (knob->isEnabled());
    knob->setValueAndText (0.5f, "");
    EXPECT_TRUE (knob->isEnabled()) << "an empty text does not begin with the marker";

    knob->setSpecialTextMode (false, '-');
    knob->setValueAndText (0.5f, "-5");
    EXPECT_TRUE (knob->isEnabled());
}

TEST (RotaryKnobText, BindingHooksReachTheReadoutAndTheCaption)
{
    auto knob = makeKnob();
    auto& readout = *knob->getValueReadout();

    knob->setValueText ("4.0");
    EXPECT_EQ (readout.getDisplayText(), "4.0");
    knob->setUnitText ("dB");
    EXPECT_EQ (readout.getUnitText(), "dB");
    EXPECT_TRUE (readout.getStripToNumberOnEdit());
    knob->setValueText ("5.0");
    EXPECT_EQ (readout.getDisplayText(), "5.0 dB");
    EXPECT_EQ (knob->getTitle(), "GAIN: 5.0");

    knob->setAuxValues (-12.0f, 12.0f);
    juce::String typed ("20");
    EXPECT_TRUE (readout.validateNumericText (typed)) << "numbers pass, unclamped";
    EXPECT_EQ (typed, "20");
    typed = "abc";
    EXPECT_FALSE (readout.validateNumericText (typed));

    knob->setEditAllowed (false);
    EXPECT_FALSE (readout.isEditAllowed());
    EXPECT_EQ (readout.getAllowedCharacters(), "0123456789.-");
    EXPECT_EQ (readout.getMaximumLength(), 100);

    knob->setParamName ("LEVEL");
    EXPECT_EQ (knob->getLabel()->getText(), "LEVEL");
    EXPECT_EQ (knob->createAccessibilityHandler()->getRole(), juce::AccessibilityRole::slider);

    knob->removeValueField();
    EXPECT_EQ (knob->getValueReadout(), nullptr);
    EXPECT_FALSE (knob->openValueEditor());
    EXPECT_EQ (knob->getNumericValue(), 0.0f);
}

TEST (RotaryKnobText, HiddenFieldShowsOnlyWhileEditing)
{
    QVLRotaryKnob knob;
    knob.setBounds (0, 0, 80, 104);
    KnobImageProperties record;
    record.fieldRect = { 10, 84, 60, 18 };
    record.fieldColor = juce::Colour (0xff34363c);
    record.fieldMinHorzScaling = 0.7f;
    record.fieldHide = true;
    knob.setValueField (record);

    auto* readout = knob.getValueReadout();
    ASSERT_NE (readout, nullptr);
    EXPECT_EQ (readout->getParentComponent(), &knob);
    EXPECT_FALSE (readout->isVisible());
    EXPECT_EQ (readout->getBackgroundColour(), juce::Colour (0xff34363c));
    EXPECT_FLOAT_EQ (readout->getMinimumHorizontalScale(), 0.7f);

    testsupport::WidgetWindow window (knob);
    EXPECT_TRUE (knob.openValueEditor());
    EXPECT_TRUE (readout->isVisible());
    knob.closeValueEditor();
    EXPECT_FALSE (readout->isVisible());
}

//==============================================================================
TEST (RotaryKnobLook, EnablementSetsTheAlphasAndTheReadoutsEditability)
{
    auto knob = makeKnob();
    auto& readout = *knob->getValueReadout();
    knob->setAlphas (0.9f, 0.4f);

    knob->setEnabled (false);
    EXPECT_FLOAT_EQ (knob->getAlpha(), 102.0f / 255.0f) << "0.4 as a byte";
    EXPECT_FALSE (readout.isEditable());
    EXPECT_EQ (readout.getAlpha(), 1.0f) << "no readout alpha yet";

    knob->setEnabled (true);
    EXPECT_FLOAT_EQ (knob->getAlpha(), 230.0f / 255.0f);
    EXPECT_TRUE (readout.isEditable());

    knob->setReadoutAlpha (0.5f);
    EXPECT_FLOAT_EQ (readout.getAlpha(), 128.0f / 255.0f);
    knob->setEnabled (false);
    EXPECT_FLOAT_EQ (readout.getAlpha(), 230.0f / 255.0f) << "disabled, the readout takes the enabled alpha";

    knob->setAlphas (1.5f, -1.0f);
    knob->setEnabled (true);
    EXPECT_EQ (knob->getAlpha(), 1.0f) << "clamped";
    knob->setEnabled (false);
    EXPECT_EQ (knob->getAlpha(), 0.0f);

    knob->disableValueEditing();
    knob->setEnabled (true);
    EXPECT_FALSE (readout.isEditable()) << "value editing stays off";
}

TEST (RotaryKnobLook, GlobalMixButtonCarriesTheSecondValue)
{
    auto knob = makeKnob();
    EXPECT_FALSE (knob->showGlobalMixButton());
    EXPECT_EQ (knob->getCompanionBinding(), nullptr);

    knob->setGlobalMixButton (skinDrawable ("knobs/globalmix_up.svg"), skinDrawable ("knobs/globalmix_up.svg"),
                              skinDrawable ("knobs/globalmix_down.svg"), { 58, 0, 22, 22 });
    auto* button = knob->getGlobalMixButton();
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getName(), "Global Mix");
    EXPECT_EQ (button->getStyle(), juce::DrawableButton::ImageStretched);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (58, 0, 22, 22));
    EXPECT_TRUE (button->getClickingTogglesState());
    EXPECT_EQ (knob->getCompanionBinding(), button);
    EXPECT_TRUE (knob->showGlobalMixButton());

    knob->setSecondControlValue (1);
    EXPECT_TRUE (button->getToggleState());
    EXPECT_EQ (knob->getSecondControlValue(), 1);

    testsupport::WidgetWindow window (*knob);
    knob->events.clear();
    window.click (*button, { 10.0f, 10.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! knob->events.empty(); }));
    EXPECT_EQ (knob->codes(), (std::vector<int> { 11 }));
    EXPECT_EQ (knob->getSecondControlValue(), 0) << "the click toggled it off";

    auto off = testsupport::takeSnapshot (*button, "rotary-knob-globalmix-off", testsupport::darkBackground);
    EXPECT_TRUE (off.hasColourAt (3, 11, juce::Colour (0xff34363c)));
    knob->setSecondControlValue (1);
    auto on = testsupport::takeSnapshot (*button, "rotary-knob-globalmix-on", testsupport::darkBackground);
    EXPECT_TRUE (on.hasColourAt (3, 11, juce::Colour (0xfff0a030)));
}

TEST (RotaryKnobLook, TheArtSpansItsViewBoxSoTheTopTurnsAboutItsCentre)
{
    const std::pair<const char*, float> art[] = { { "knobs/knob_base.svg", 56.0f }, { "knobs/knob_top.svg", 40.0f },
                                                  { "knobs/globalmix_up.svg", 22.0f },
                                                  { "knobs/globalmix_down.svg", 22.0f } };
    for (const auto& [name, size] : art)
    {
        auto* drawable = skinDrawable (name);
        ASSERT_NE (drawable, nullptr);
        const auto bounds = drawable->getDrawableBounds();
        EXPECT_NEAR (bounds.getX(), 0.0f, 1.0e-4f) << name;
        EXPECT_NEAR (bounds.getY(), 0.0f, 1.0e-4f) << name;
        EXPECT_NEAR (bounds.getWidth(), size, 1.0e-4f) << name;
        EXPECT_NEAR (bounds.getHeight(), size, 1.0e-4f) << name;
    }
}

TEST (RotaryKnobLook, SnapshotsShowThePointerWhereTheAngleSays)
{
    auto knob = makeKnob();
    knob->setValueText ("0.0");

    // Straight up: the pointer runs from y 36 to 47 on x 40.
    knob->setValueProportion (0.5f);
    auto up = testsupport::takeSnapshot (*knob, "rotary-knob-centre", testsupport::darkBackground);
    EXPECT_TRUE (up.hasColourAt (40, 40, accent));
    EXPECT_TRUE (up.lacksColourAt (47, 59, accent));
    EXPECT_TRUE (up.hasColourAt (40, 27, juce::Colour (0xff5a5d66), 24)) << "the base's tick at 12 o'clock";

    // At the end, +135 degrees: the pointer lies towards the lower right.
    knob->setValueProportion (1.0f);
    auto end = testsupport::takeSnapshot (*knob, "rotary-knob-end", testsupport::darkBackground);
    EXPECT_TRUE (end.hasColourAt (47, 59, accent));
    EXPECT_TRUE (end.lacksColourAt (40, 40, accent));
    EXPECT_GT (end.countPixels ({ 40, 52, 20, 20 }, accent), 10);
    EXPECT_EQ (end.countPixels ({ 20, 32, 20, 20 }, accent), 0);
}

TEST (RotaryKnobLook, ScaleReachesTheParts)
{
    auto knob = makeKnob();
    knob->setGlobalMixButton (skinDrawable ("knobs/globalmix_up.svg"), nullptr,
                              skinDrawable ("knobs/globalmix_down.svg"), { 58, 0, 22, 22 });
    knob->scaleFactor = 1.5;
    knob->applyScale (false);
    EXPECT_EQ (knob->skinBounds, juce::Rectangle<int> (10, 10, 80, 104));
    EXPECT_FALSE (knob->isTransformed());
    EXPECT_EQ (knob->getLabel()->scaleFactor, 1.5);
    EXPECT_EQ (knob->getValueReadout()->scaleFactor, 1.5);
    EXPECT_EQ (knob->getGlobalMixButton()->scaleFactor, 1.5);
    EXPECT_EQ (knob->getValueReadout()->skinBounds, juce::Rectangle<int> (10, 84, 60, 18));

    knob->applyScale (true);
    EXPECT_TRUE (knob->isTransformed());
}
} // namespace qvlrotaryknobtest
