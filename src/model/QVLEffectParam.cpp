#include "model/QVLEffectParam.h"

#include "model/ParamDefinition.h"
#include "model/ParamUnits.h"

#include <cmath>

namespace
{
// A NaN on either side always counts as a change.
bool differs (float a, float b) noexcept
{
    return std::isnan (a) || std::isnan (b) || a != b;
}
}

QVLEffectParam::QVLEffectParam() = default;
QVLEffectParam::~QVLEffectParam() = default;

void QVLEffectParam::setDefinitionRefresh (bool on) noexcept
{
    if (definitionRefresh != on)
        definitionRefresh = on;
}

bool QVLEffectParam::getControlChangeNumber (int16_t& out) const noexcept
{
    if (hasControlChangeNumber)
        out = controlChangeNumber;
    return hasControlChangeNumber;
}

void QVLEffectParam::setControlChangeNumber (int16_t number) noexcept
{
    controlChangeNumber = number;
    hasControlChangeNumber = true;
}

bool QVLEffectParam::getDynamicParamId (int16_t& out) const noexcept
{
    out = dynamicParamId;
    return hasDynamicParamId;
}

void QVLEffectParam::setDynamicParamId (int16_t id) noexcept
{
    dynamicParamId = id;
    hasDynamicParamId = true;
}

//==============================================================================
void QVLEffectParam::setModifiable (bool on)
{
    if (modifiable == on)
        return;
    modifiable = on;
    modifiableChanged();
}

void QVLEffectParam::setModifierEnabled (bool on)
{
    if (modifierEnabled == on)
        return;
    modifierEnabled = on;
    modifierEnabledChanged();
}

void QVLEffectParam::setEditAllowed (bool on)
{
    if (editAllowed == on)
        return;
    editAllowed = on;
    editAllowedChanged();
}

void QVLEffectParam::setWheelEnabled (bool on)
{
    if (wheelEnabled == on)
        return;
    wheelEnabled = on;
    wheelFlagsChanged();
}

void QVLEffectParam::setWheelInverted (bool on)
{
    if (wheelInverted == on)
        return;
    wheelInverted = on;
    wheelFlagsChanged();
}

//==============================================================================
void QVLEffectParam::setUnit (int32_t code)
{
    juce::String text;
    if (const auto* row = findIdNameRowById (unitNameTable, code))
        text = row->name;

    unitCode = code;
    setUnitText (text);
}

void QVLEffectParam::setUnitText (const juce::String& text)
{
    if (text == unitText)
        return;
    unitText = text;
    unitTextChanged();
}

bool QVLEffectParam::setAuxValues (float low, float high)
{
    bool changed = false;
    if (differs (auxLow, low))
    {
        auxLow = low;
        changed = true;
    }
    if (differs (auxHigh, high))
    {
        auxHigh = high;
        changed = true;
    }
    if (changed)
        auxValuesChanged (auxLow, auxHigh);
    return changed;
}

void QVLEffectParam::setAlphas (float enabled, float disabled) noexcept
{
    enabledAlpha = enabled;
    disabledAlpha = disabled;
}

void QVLEffectParam::setValueText (const juce::String& text)
{
    if (text == valueText)
        return;
    valueText = text;
    updateAccessibilityTitle();
}

//==============================================================================
bool QVLEffectParam::matchesControllingValue (int16_t value) const noexcept
{
    const bool matches = condition.hasCondition == 1 && condition.values.contains (value);
    return condition.invert ? ! matches : matches;
}

bool QVLEffectParam::controllingConditionHolds (int16_t value, const juce::String& displayText) const
{
    if (! condition.textValues.isEmpty())
    {
        for (const auto& accepted : condition.textValues)
            if (displayText.contains (accepted))
                return true;
        return false;
    }
    return matchesControllingValue (value);
}

//==============================================================================


//==============================================================================
int32_t QVLEffectParam::getValue() const
{
    const juce::ScopedLock sl (changeLock);
    return changeEvent;
}

int32_t QVLEffectParam::getAuxValue() const
{
    const juce::ScopedLock sl (changeLock);
    return changeValue;
}

void QVLEffectParam::notifyChange (int32_t event, bool synchronous, int32_t value)
{
    {
        const juce::ScopedLock sl (changeLock);
        changeEvent = event;
        changeValue = value;
    }

    if (synchronous && juce::MessageManager::existsAndIsCurrentThread())
    {
        // Told now: a change still waiting is told with this one.
        changeDelivery.cancelPendingUpdate();
        changePending = false;
        sendSynchronousChangeMessage();
    }
    else
    {
        if (event == 2 || event == 4)
            changePending = true;
        changeDelivery.triggerAsyncUpdate();
    }
}

void QVLEffectParam::ChangeDelivery::handleAsyncUpdate()
{
    // Cleared first: the listeners read the control's position now, and a
    // change they cause sets it again.
    owner.changePending = false;
    owner.sendSynchronousChangeMessage();
}

//==============================================================================
void QVLEffectParam::applyValueReply (uint16_t value, uint16_t position, const juce::String& text)
{
    requestHold.end();
    setUnit (findUnitInText (text));
    showDeviceValue (value, position, text);
}

void QVLEffectParam::applyModifierReply (bool enabled)
{
    setModifierEnabled (enabled);
    modifierHold.end();
}

bool QVLEffectParam::applyDefinitionReply (const ParamDefinition* definition)
{
    bool changed = false;
    if (definition != nullptr)
    {
        const auto fields = definition->getFields();
        changed = setAuxValues (fields.minimum, fields.maximum);
    }
    definitionHold.end();
    return changed;
}

//==============================================================================
void QVLEffectParam::getChoiceText (juce::String& out) const
{
    out = {};
}

juce::String QVLEffectParam::getAccessibilityTitle() const
{
    auto title = accessibilityLabel.isNotEmpty() ? accessibilityLabel : paramName;
    title = title.replaceCharacter ('\r', ' ').replaceCharacter ('\n', ' ');

    if (valueText.isNotEmpty())
        title << ": " << valueText;

    if (modifiable)
        title << ", " << (modifierEnabled ? "Modifier Enabled" : "Modifier Disabled");

    return title;
}
