// The value bubble above the knob under the pointer and dragging controls
// onto the perform view, driven with synthesised pointer events on the
// connected application's block editor.

#include "EditRoadFixture.h"

#include "controls/ParamValueBubble.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/TarqonReadout.h"

namespace apptest::editroadpointertest
{
namespace
{
class EditRoadPointerTest : public EditRoadFixture
{
protected:
    void SetUp() override
    {
        EditRoadFixture::SetUp();
        // The X server's own pointer is shared by every test process: parked
        // in the corner before the main window opens, it never crosses that
        // window. Parked later, it would leave the window if it was inside
        // (as on a display just started, with the pointer at its centre),
        // and the server's exit event, arriving whenever, would end the
        // synthesised hover on a knob.
        juce::Desktop::setMousePosition ({ 1919, 1199 });
        startConnectedWithInput();
        show (amp1);
        // The page's own first reads answered (the type's value may build
        // the page anew): a knob that shows the unit's value.
        ASSERT_TRUE (pumpEditor ([&] {
            knob = nullptr;
            for (auto* control : editor().getControls())
                if (auto* k = dynamic_cast<QVLRotaryKnob*> (control);
                    k != nullptr && k->isVisible() && k->getValueReadout() != nullptr && k->getValueText().isNotEmpty())
                {
                    knob = k;
                    break;
                }
            return knob != nullptr;
        }));
        bubble = editor().getValueBubble();
        ASSERT_NE (bubble, nullptr);
    }

    juce::Point<float> centre() const { return knob->getLocalBounds().toFloat().getCentre(); }

    bool bubbleSettled() { return pumpEditor ([&] { return ! bubble->isChangePending(); }); }

    QVLRotaryKnob* knob = nullptr;
    ParamValueBubble* bubble = nullptr;
};
} // namespace

TEST_F (EditRoadPointerTest, BubbleShowsCentredAboveTheHoveredKnobAndHidesOnExit)
{
    clock.advance (100);
    input->moveTo (*knob, centre());
    ASSERT_TRUE (pumpEditor ([&] { return bubble->isVisible(); }));

    const auto knobArea = editor().getLocalArea (knob->getParentComponent(), knob->getBounds());
    const auto bubbleArea = editor().getLocalArea (bubble->getParentComponent(), bubble->getBounds());
    EXPECT_EQ (bubbleArea.getBottom(), knobArea.getY());
    EXPECT_NEAR (bubbleArea.getCentreX(), knobArea.getCentreX(), 1);
    EXPECT_EQ (bubble->paramId, knob->getParamId());
    EXPECT_EQ (bubble->getValueText(), knob->getValueReadout()->getDisplayText());
    EXPECT_TRUE (bubble->getParamName().isEmpty());

    input->moveAway();
    ASSERT_TRUE (pumpEditor ([&] { return ! bubble->isVisible(); }));
}

TEST_F (EditRoadPointerTest, NoBubbleWithin10MsOfAMouseUpOnTheKnob)
{
    input->click (*knob, centre());
    EXPECT_EQ (editor().getKnobMouseUpTime(), clock.now());
    input->moveAway();
    ASSERT_TRUE (bubbleSettled());
    ASSERT_FALSE (bubble->isVisible());

    // The clock stands still: the enter comes within 10 ms.
    input->moveTo (*knob, centre());
    EXPECT_FALSE (bubble->isChangePending());
    input->moveAway();
    ASSERT_TRUE (bubbleSettled());

    clock.advance (11);
    input->moveTo (*knob, centre());
    ASSERT_TRUE (pumpEditor ([&] { return bubble->isVisible(); }));
}

TEST_F (EditRoadPointerTest, BubbleFadesOutWhileTheReadoutIsTypedInto)
{
    clock.advance (100);
    input->moveTo (*knob, centre());
    ASSERT_TRUE (pumpEditor ([&] { return bubble->isVisible(); }));

    // Return on the focused knob opens its readout for typing; the pointer
    // moving onto the readout, where the number is typed, fades the bubble.
    knob->grabKeyboardFocus();
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    auto* readout = knob->getValueReadout();
    ASSERT_TRUE (readout->isEditorOpen());
    clock.advance (100);
    input->moveTo (*readout, readout->getLocalBounds().toFloat().getCentre());
    ASSERT_TRUE (pumpEditor ([&] { return ! bubble->isVisible(); }));
    input->typeText ("3");
    EXPECT_FALSE (bubble->isVisible());
    knob->closeValueEditor();
}

TEST_F (EditRoadPointerTest, WithThePerformViewShownAKnobDragStartsAPerformDragUnlessShiftWasHeld)
{
    juce::Component standIn;
    standIn.setVisible (true);
    editor().setPerformView (&standIn);
    auto* container = window().getContent();

    editor().updatePerformState();
    EXPECT_FALSE (knob->isEditAllowed());
    if (auto* warning = editor().getPerformWarningLabel())
    {
        EXPECT_TRUE (warning->isVisible());
    }

    unit->clearLog();
    input->press (*knob, centre());
    input->moveTo (*knob, centre().translated (0.0f, 30.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (container->isDragAndDropActive());
    EXPECT_EQ (container->getCurrentDragDescription().toString(), "EFFECT_TO_PERFORM");
    input->release (*knob, centre().translated (0.0f, 30.0f));
    pumpEditor ([&] { return ! container->isDragAndDropActive(); });
    runTicks (3);
    EXPECT_TRUE (setsOf (amp1, knob->getParamId()).empty());

    // SHIFT held at the tick gives editing back: no drag.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::shiftModifier);
    editor().updatePerformState();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutFlags (juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (knob->isEditAllowed());
    input->press (*knob, centre());
    input->moveTo (*knob, centre().translated (0.0f, 30.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (container->isDragAndDropActive());
    input->release (*knob, centre().translated (0.0f, 30.0f));

    // The view hidden: editing as usual, no warning.
    standIn.setVisible (false);
    editor().updatePerformState();
    EXPECT_TRUE (knob->isEditAllowed());
    if (auto* warning = editor().getPerformWarningLabel())
    {
        EXPECT_FALSE (warning->isVisible());
    }
    editor().setPerformView (nullptr);
}
}

namespace apptest::editroadpointertest
{
// The main window's tick locks the page while the perform view shows: a drag
// on a knob then starts a perform drag and sends the unit nothing; once the
// view hides, the next ticks give the knob back to the mouse.
TEST_F (EditRoadPointerTest, TheWindowsTickLocksThePageWhileThePerformViewShows)
{
    juce::Component standIn;
    standIn.setVisible (true);
    editor().setPerformView (&standIn);
    auto* container = window().getContent();

    ASSERT_TRUE (pumpEditor ([&] { return ! knob->isEditAllowed(); }));
    if (auto* warning = editor().getPerformWarningLabel())
    {
        EXPECT_TRUE (warning->isVisible());
    }
    unit->clearLog();
    input->press (*knob, centre());
    input->moveTo (*knob, centre().translated (0.0f, 30.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (container->isDragAndDropActive());
    input->release (*knob, centre().translated (0.0f, 30.0f));
    pumpEditor ([&] { return ! container->isDragAndDropActive(); });
    runTicks (3);
    EXPECT_TRUE (setsOf (amp1, knob->getParamId()).empty());

    standIn.setVisible (false);
    ASSERT_TRUE (pumpEditor ([&] { return knob->isEditAllowed(); }));
    if (auto* warning = editor().getPerformWarningLabel())
    {
        EXPECT_FALSE (warning->isVisible());
    }
    // Up and down again: the knob moves whatever end it stood at.
    input->press (*knob, centre());
    input->moveTo (*knob, centre().translated (0.0f, -30.0f), juce::ModifierKeys::leftButtonModifier);
    input->moveTo (*knob, centre().translated (0.0f, 30.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (container->isDragAndDropActive());
    input->release (*knob, centre().translated (0.0f, 30.0f));
    EXPECT_TRUE (waitForSets (amp1, knob->getParamId()));
    editor().setPerformView (nullptr);
}
} // namespace apptest::editroadpointertest
