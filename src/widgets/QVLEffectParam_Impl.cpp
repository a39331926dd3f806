#include "widgets/QVLEffectParam_Impl.h"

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
