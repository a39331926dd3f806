#include "editor/EffectEditorContent.h"

#include "controls/ParamValueBubble.h"
#include "model/QVLEffectParam.h"
#include "platform/ProgramClock.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/TarqonReadout.h"

#include <cstdlib>

// The page's pointer handling: the value bubble above the knob under the
// pointer, and dragging controls onto the perform view while it is shown
// (the controls then give up editing unless SHIFT is held).

namespace
{
// An enter event this close to a mouse-up on a knob is the end of a drag,
// not the pointer arriving: the bubble stays away.
constexpr int64_t bubbleAfterMouseUpMs = 10;

const juce::String performDragDescription { "EFFECT_TO_PERFORM" };
} // namespace

void EffectEditorContent::listenToPointerOf (juce::Component& control)
{
    control.addMouseListener (this, true);
}

// The page's control that holds the component (the component itself or one
// of its parents below the parameter field), or null.
static QVLEffectParam* owningControl (juce::Component* component, const juce::Component* field,
                                      const juce::Component* page)
{
    for (auto* c = component; c != nullptr && c != field && c != page; c = c->getParentComponent())
        if (c->getParentComponent() == field)
            return dynamic_cast<QVLEffectParam*> (c);
    return nullptr;
}

void EffectEditorContent::mouseUp (const juce::MouseEvent& e)
{
    auto* control = owningControl (e.eventComponent, parameterArea.get(), this);
    knobMouseUpTime = dynamic_cast<QVLRotaryKnob*> (control) != nullptr ? ProgramClock::reading() : 0;
}

void EffectEditorContent::mouseEnter (const juce::MouseEvent& e)
{
    auto* control = owningControl (e.eventComponent, parameterArea.get(), this);
    if (dynamic_cast<QVLRotaryKnob*> (control) == nullptr)
        return;
    const auto since = (int64_t) ProgramClock::reading() - (int64_t) knobMouseUpTime;
    if (std::llabs (since) > bubbleAfterMouseUpMs)
        showValueBubble (true, control);
}

void EffectEditorContent::mouseExit (const juce::MouseEvent& e)
{
    auto* control = owningControl (e.eventComponent, parameterArea.get(), this);
    if (dynamic_cast<QVLRotaryKnob*> (control) != nullptr)
        showValueBubble (false, control);
}

void EffectEditorContent::showValueBubble (bool show, QVLEffectParam* control)
{
    if (valueBubble == nullptr)
        return;

    auto* knob = dynamic_cast<QVLRotaryKnob*> (control);
    auto* readout = knob != nullptr ? knob->getValueReadout() : nullptr;
    const bool shown = show && readout != nullptr && ! readout->isEditorOpen();

    if (shown)
    {
        auto* bubbleParent = valueBubble->getParentComponent();
        auto area = knob->getBounds();
        if (bubbleParent != nullptr && knob->getParentComponent() != nullptr)
            area = bubbleParent->getLocalArea (knob->getParentComponent(), area);
        valueBubble->setTopLeftPosition (area.getX() + area.getWidth() / 2 - valueBubble->getWidth() / 2,
                                         area.getY() - valueBubble->getHeight());
        valueBubble->toFront (false);
        valueBubble->setParamName ({});
        valueBubble->setValueText (readout->getDisplayText());
        valueBubble->effectId = effectIdOf (*knob);
        valueBubble->paramId = knob->getParamId();
    }
    valueBubble->startFade (shown);
}

void EffectEditorContent::updateBubbleValue (const ParamValue& value)
{
    if (valueBubble != nullptr && valueBubble->paramId == value.paramId)
        valueBubble->setValueText (value.displayText);
}

//==============================================================================
// Perform mode.

bool EffectEditorContent::isPerformViewShown() const
{
    return performView != nullptr && performView->isVisible();
}

void EffectEditorContent::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    if (! isEnabled() || ! isShowing() || (parent != nullptr && ! parent->isEnabled()))
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || ! isPerformViewShown() || ! e.mouseWasDraggedSinceMouseDown())
        return;
    if (e.eventComponent == nullptr || e.eventComponent == this)
        return;

    auto* control = owningControl (e.eventComponent, parameterArea.get(), this);
    if (control == nullptr || control->isEditAllowed())
        return;
    if (container->isDragAndDropActive())
        return;
    container->startDragging (performDragDescription, dynamic_cast<juce::Component*> (control), juce::ScaledImage(),
                              false);
}

void EffectEditorContent::updatePerformState()
{
    const bool shown = isPerformViewShown();
    const bool shift = juce::ModifierKeys::currentModifiers.isShiftDown();

    if (blockArrow != nullptr)
    {
        const auto colour = shown ? blockArrowPerformColour : blockArrowNormalColour;
        if (shown != lastPerformShown || blockArrow->findColour (juce::Label::textColourId) != colour)
        {
            blockArrow->setColour (juce::Label::textColourId, colour);
            blockArrow->repaint();
        }
    }
    lastPerformShown = shown;

    const bool editsAllowed = ! shown || shift;
    for (auto* control : controls)
        control->setEditAllowed (editsAllowed); // the binding tells the control only on a change

    if (performWarningLabel != nullptr)
        performWarningLabel->setVisible (shown && effectId != 0);
}
