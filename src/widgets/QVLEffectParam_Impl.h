#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/QVLEffectParam.h"

// The defaults that the controls inherit: two stored 16-bit values, empty
// texts, no companion binding, hooks that refresh the accessible title.
// Each control supplies paramNameChanged().
//
// Why it is here and not beside QVLEffectParam: the binding belongs to the
// model, which the device path links without any window; what touches the
// control's component (its accessible title, where a mouse event comes from)
// belongs to the widgets.
class QVLEffectParam_Impl : public QVLEffectParam
{
public:
    QVLEffectParam_Impl() = default;

    // When different: stores, updates the title, then calls paramNameChanged().
    void setParamName (const juce::String& text);
    // When different: stores and updates the title.
    void setAccessibilityLabel (const juce::String& text);

    void getChoiceText (juce::String& out) const override;
    // Sets the accessible title of the control's own component (when the
    // control is one).
    void updateAccessibilityTitle() override;
    void setControlValue (int16_t value) override { firstValue = value; }
    int16_t getControlValue() const override { return firstValue; }
    void setSecondControlValue (int16_t value) override { secondValue = value; }
    int16_t getSecondControlValue() const override { return secondValue; }
    void getEditorText (juce::String& out) const override;
    float getNumericValue() const override { return 0.0f; }
    void showDeviceValue (uint16_t, uint16_t, const juce::String&) override {}
    QVLEffectParam* getCompanionBinding() override { return nullptr; }
    juce::Component* getMouseSourceComponent() const override { return nullptr; }
    // With a mouse source component: whether the event originates there;
    // otherwise whether it originates in the control's own component.
    bool isMouseEventFromThis (const juce::MouseEvent& event) const override;
    void modifierEnabledChanged() override { updateAccessibilityTitle(); }
    void unitTextChanged() override {}
    void auxValuesChanged (float, float) override {}
    void modifiableChanged() override { updateAccessibilityTitle(); }
    void editAllowedChanged() override {}
    void wheelFlagsChanged() override {}
    void shownChoiceChanged() override { updateAccessibilityTitle(); }
    void paramNameChanged() override = 0;

    // Whether the current shift, ctrl and alt states match the key
    // combinations exactly.
    bool isStepKeysHeld() const noexcept;
    bool isAltKeysHeld() const noexcept;
    bool isPlainKeysHeld() const noexcept;

    // The event code of one keyboard or wheel step: stepMode, swapped between
    // 1 and 2 while the step keys are held; up gives 5 (mode 1) or 6, down 7
    // (mode 1) or 8.
    int getKnobDragStyle (bool up) const noexcept;

private:
    int16_t firstValue = 0;
    int16_t secondValue = 0;
};
