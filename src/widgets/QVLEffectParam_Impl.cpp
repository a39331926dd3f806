#include "widgets/QVLEffectParam_Impl.h"

namespace
{
bool keysHeld (const QVLEffectParam::KeyCombination& keys) noexcept
{
    const auto current = juce::ModifierKeys::currentModifiers;
    return current.isShiftDown() == keys.shift
        && current.isCtrlDown() == keys.ctrl
        && current.isAltDown() == keys.alt;
}
}

bool QVLEffectParam_Impl::isStepKeysHeld() const noexcept { return keysHeld (stepModifierKeys); }
bool QVLEffectParam_Impl::isAltKeysHeld() const noexcept { return keysHeld (altModifierKeys); }
bool QVLEffectParam_Impl::isPlainKeysHeld() const noexcept { return keysHeld (plainModifierKeys); }

int QVLEffectParam_Impl::getKnobDragStyle (bool up) const noexcept
{
    int mode = getStepMode();
    if (isStepKeysHeld())
        mode = (mode == 1) ? 2 : 1;

    if (up)
        return mode == 1 ? 5 : 6;
    return mode == 1 ? 7 : 8;
}

void QVLEffectParam_Impl::updateAccessibilityTitle()
{
    if (auto* component = dynamic_cast<juce::Component*> (this))
        component->setTitle (getAccessibilityTitle());
}

void QVLEffectParam_Impl::setParamName (const juce::String& text)
{
    if (text == paramName)
        return;
    paramName = text;
    updateAccessibilityTitle();
    paramNameChanged();
}

void QVLEffectParam_Impl::setAccessibilityLabel (const juce::String& text)
{
    if (text == accessibilityLabel)
        return;
    accessibilityLabel = text;
    updateAccessibilityTitle();
}

void QVLEffectParam_Impl::getChoiceText (juce::String& out) const
{
    out = {};
}

void QVLEffectParam_Impl::getEditorText (juce::String& out) const
{
    out = {};
}

bool QVLEffectParam_Impl::isMouseEventFromThis (const juce::MouseEvent& event) const
{
    if (auto* source = getMouseSourceComponent())
        return event.originalComponent == source;

    return event.originalComponent != nullptr
        && event.originalComponent == dynamic_cast<const juce::Component*> (this);
}
