#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLFlatKnob.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlflatknobtest
{
namespace
{
using widgettest::fixtureSkin;
using Recorder = widgettest::EventRecorder<QVLFlatKnob>;

constexpr float pi = juce::MathConstants<float>::pi;

juce::Font skinFont (const juce::String& name)
{
    auto typeface = fixtureSkin().findTypeface (name);
    return typeface != nullptr ? juce::Font (typeface) : juce::Font();
}

// 68 x 84: the disc in (10, 10, 48, 48), centred on (34, 34) ... the
// component's centre is (34, 42); the name below it, the value label at the
// bottom.
std::unique_ptr<Recorder> makeKnob()
{
    auto knob = std::make_unique<Recorder>();
    knob->setBounds (10, 10, 68, 84);
    knob->setTextBox ({ 0, 60, 68, 12 }, skinFont ("_fdn_demi.stf"), 12.0f, juce::Colour (0xffe4e4e4),
                      juce::Colour (0xfff0a030), juce::Justification::centred);
    knob->setValueLabel ({ 4, 72, 60, 12 }, skinFont ("_fdn_regular.stf"), 12.0f, juce::Colour (0xff8c8c8c),
                         juce::Justification::centred, true);
    knob->setParamName ("DEPTH");
    return knob;
}

const juce::Point<float> onDisc { 34.0f, 20.0f };
}

//==============================================================================
TEST (FlatKnobValue, MidiValuesMapOntoTheSpanWithAMinimumArc)
{
    QVLFlatKnob knob;
    const auto start = knob.getStartAngle();
    const auto span = knob.getEndAngle() - start;

    knob.setFromMidiValue (0);
    EXPECT_EQ (knob.getAngle(), start);
    EXPECT_FLOAT_EQ (knob.getDisplayAngle(), start + 0.025f * span) << "a sliver of arc at the minimum";
    EXPECT_EQ (knob.getNormalisedValue(), 0);

    knob.setFromMidiValue (200);
    EXPECT_FLOAT_EQ (knob.getAngle(), knob.getEndAngle()) << "limited to 127";
    EXPECT_EQ (knob.getNormalisedValue(), 65534);
    EXPECT_EQ (static_cast<uint16_t> (knob.getControlValue()), 65534);

    knob.setControlValue (64);
    EXPECT_EQ (knob.getNormalisedValue(), juce::roundToInt (64.0f / 127.0f * 65534.0f));

    knob.setFraction (1.5f);
    EXPECT_FLOAT_EQ (knob.getFraction(), 1.0f);
    knob.setFraction (0.25f);
    EXPECT_FLOAT_EQ (knob.getFraction(), 0.25f);

    knob.setAngleRange (0.0f, 0.0f);
    EXPECT_EQ (knob.getNormalisedValue(), 0) << "an empty span";
}

TEST (FlatKnobValue, ValueTextEnablesByTheSpecialTextAndFeedsTheLabel)
{
    auto knob = makeKnob();
    knob->setEnableByText (true, "Off");

    knob->showDeviceValue (0, 127, "Off");
    EXPECT_FALSE (knob->isEnabled());
    EXPECT_EQ (knob->getValueLabel()->getText(), "Off");
    EXPECT_FALSE (knob->getValueLabel()->isEditable()) << "not editable while disabled";

    knob->showDeviceValue (0, 32, "2.5");
    EXPECT_TRUE (knob->isEnabled());
    EXPECT_TRUE (knob->getValueLabel()->isEditableOnSingleClick());
    EXPECT_FLOAT_EQ (knob->getValueLabelNumber(), 2.5f);
    EXPECT_FLOAT_EQ (knob->getFraction(), 32.0f / 127.0f);
    juce::String typed;
    knob->getEditorText (typed);
    EXPECT_EQ (typed, "2.5");
}

//==============================================================================
TEST (FlatKnobEvents, DragArrowsWheelModifierKeyAndClicks)
{
    auto knob = makeKnob();
    knob->setFraction (0.5f);
    testsupport::WidgetWindow window (*knob);

    // Drag: 10 px to the right turns the knob up, one event per step.
    const auto before = knob->getAngle();
    window.drag (*knob, onDisc, onDisc + juce::Point<float> (10.0f, 0.0f));
    EXPECT_NEAR (knob->getAngle() - before, 10.0f * 1.5f / 180.0f, 1.0e-4f);
    EXPECT_EQ (knob->codes(), (std::vector<int> { 4, 4, 4, 4 }));
    EXPECT_TRUE (knob->hasKeyboardFocus (false)) << "a press takes the focus";

    // Circular, by the alt keys: pointing at 3 o'clock of the component's centre.
    knob->events.clear();
    window.drag (*knob, onDisc, { 60.0f, 42.0f }, 1,
                 juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    EXPECT_NEAR (knob->getAngle(), pi / 2.0f, 1.0e-3f);

    // Arrows and the wheel.
    knob->events.clear();
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0)));
    window.wheel (*knob, onDisc, 0.25f);
    knob->setWheelInverted (true);
    window.wheel (*knob, onDisc, 0.25f);
    EXPECT_EQ (knob->codes(), (std::vector<int> { 5, 8, 5, 7 }));

    // M, the text box and the right button while modifiable; double clicks.
    knob->events.clear();
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('m', {}, 'm')));
    knob->setModifiable (true);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('m', {}, 'm')));
    window.click (*knob, { 34.0f, 66.0f });
    window.click (*knob, onDisc, juce::ModifierKeys::rightButtonModifier);
    window.doubleClick (*knob, onDisc);
    window.doubleClick (*knob, { 34.0f, 66.0f });
    EXPECT_EQ (knob->codes(), (std::vector<int> { 3, 3, 3, 9, 3, 9 }));

    // A modifier in charge: no drags, no wheel, no double click on the name.
    knob->events.clear();
    knob->setModifierEnabled (true);
    window.drag (*knob, onDisc, onDisc + juce::Point<float> (10.0f, 0.0f));
    window.wheel (*knob, onDisc, 0.25f);
    window.doubleClick (*knob, { 34.0f, 66.0f });
    EXPECT_EQ (knob->codes(), (std::vector<int> { 3 })) << "the name's first click only";

    // Outside the disc, and on a disabled knob: 1.
    knob->setModifierEnabled (false);
    knob->events.clear();
    window.click (*knob, { 2.0f, 40.0f });
    knob->setEnabled (false);
    window.click (*knob, onDisc);
    EXPECT_EQ (knob->codes(), (std::vector<int> { 1, 1 }));
    EXPECT_FALSE (knob->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
}

// The page sends the knob's value when the turn reaches it; a value the unit
// reports before then must not turn the knob back.
TEST (FlatKnobEvents, ATurnStaysUntilThePageHasReadIt)
{
    auto knob = makeKnob();
    knob->setFraction (0.5f);
    testsupport::WidgetWindow window (*knob);
    testsupport::pumpPending();

    window.drag (*knob, onDisc, onDisc + juce::Point<float> (10.0f, 0.0f));
    const auto turned = knob->getAngle();
    ASSERT_TRUE (knob->isChangePending());
    knob->showDeviceValue (0, 64, "0.0");
    EXPECT_EQ (knob->getAngle(), turned);
    EXPECT_EQ (knob->getValueText(), "0.0") << "the text shows at once";

    testsupport::pumpPending();
    knob->showDeviceValue (0, 0, "-10.0");
    EXPECT_NE (knob->getAngle(), turned);
}

TEST (FlatKnobEvents, ReturnOpensTheValueEditor)
{
    auto knob = makeKnob();
    knob->setValueText ("2.5");
    testsupport::WidgetWindow window (*knob);
    knob->grabKeyboardFocus();
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (knob->getValueLabel()->isBeingEdited());

    QVLFlatKnob bare;
    EXPECT_FALSE (bare.showValueEditor()) << "no value label";
    EXPECT_EQ (bare.getValueLabelNumber(), 0.0f);
}

//==============================================================================
TEST (FlatKnobLook, ArcTrackAndFocusColours)
{
    auto knob = makeKnob();
    knob->setFraction (0.5f);
    knob->setValueText ("50 %");
    const auto& look = knob->getLook();

    // The ring's middle lies 2 px inside the disc's square: at 9 o'clock
    // (x 12, y 34) the value arc, at 3 o'clock (x 56) the track.
    auto unfocused = testsupport::takeSnapshot (*knob, "flat-knob", testsupport::darkBackground);
    EXPECT_TRUE (unfocused.hasColourAt (12, 34, look.arcUnfocused, 24));
    EXPECT_TRUE (unfocused.hasColourAt (56, 34, look.trackColour, 24));
    EXPECT_TRUE (unfocused.hasColourAt (34, 34, look.innerBorderUnfocused)) << "the face";
    EXPECT_GT (unfocused.countPixels ({ 0, 60, 68, 12 }, juce::Colour (0xffe4e4e4), 24), 4) << "the name";

    testsupport::WidgetWindow window (*knob);
    knob->grabKeyboardFocus();
    auto focused = testsupport::takeSnapshot (*knob, "flat-knob-focused", testsupport::darkBackground);
    EXPECT_TRUE (focused.hasColourAt (12, 34, look.arcFocused, 24));
    EXPECT_TRUE (focused.hasColourAt (34, 34, look.innerBorderFocused));
    EXPECT_TRUE (focused.hasColourAt (34, 8, look.outerBorderFocused, 24)) << "the rim above the square";

    knob->setModifiable (true);
    knob->setModifierEnabled (true);
    auto modified = testsupport::takeSnapshot (*knob, "flat-knob-modifier", testsupport::darkBackground);
    EXPECT_GT (modified.countPixels ({ 0, 60, 68, 12 }, juce::Colour (0xfff0a030), 24), 4) << "the highlighted name";
}
} // namespace qvlflatknobtest
