#pragma once

#include <juce_events/juce_events.h>

#include "base/HoldTimer.h"

#include <atomic>
#include <cstdint>

namespace juce
{
class Component;
class MouseEvent;
}

class ParamDefinition;

// The binding of one control to one parameter of the unit.
//
// Every device-bound control (knobs, sliders, toggles, drop-downs, readouts,
// labels, buttons ...) derives from a JUCE component and from
// QVLEffectParam_Impl. The binding holds the parameter address, what the
// control knows about the parameter, the options its layout entry gives it,
// the last change event the control reported and three request holds.
//
// It is the one channel from a control to its page: the control calls
// notifyChange() with an event code; the page, a change listener, reads the
// event and value (getValue(), getAuxValue()) and the address and talks to
// the unit; later it writes the value text, the modifier state and the range
// back into the binding.
//
// Event codes: 0 edit cancelled; 1 focus gained by a click, caption clicked or
// editor opened; 2 button clicked (with the requested value); 3 modifier
// command; 4 a choice or a drag step; 5 and 6 step up fine and coarse; 7 and 8
// step down fine and coarse; 9 double click; 10 text committed; 11 global-mix
// button clicked; 13 right click without a modifier command.
//
// Threads: the last event and its value are written and read under the
// binding's lock (a control may notify from another thread); every other
// field belongs to the message thread.
class QVLEffectParam : public virtual juce::ChangeBroadcaster
{
public:
    static constexpr uint16_t unboundParamId = 0xFFFF;
    static constexpr uint32_t holdLengthMs = 3000;

    // The three modifier keys of a key combination.
    struct KeyCombination
    {
        bool shift = false;
        bool ctrl = false;
        bool alt = false;
    };

    // A control shown only for some values of another parameter.
    struct ControllingCondition
    {
        uint8_t hasCondition = 0;      // 1 when the condition applies
        int16_t paramId = 0;           // the controlling parameter
        juce::StringArray textValues;  // accepted value texts
        juce::Array<int16_t> values;   // accepted values
        bool invert = false;           // negates the test on values
    };

    QVLEffectParam();
    ~QVLEffectParam() override;

    //==============================================================================
    // Holds the page starts when it asks the unit for the value, the modifier
    // state or the definition of the parameter (3000 ms each).
    HoldTimer requestHold { holdLengthMs };
    HoldTimer modifierHold { holdLengthMs };
    HoldTimer definitionHold { holdLengthMs };

    //==============================================================================
    // Address. Effect id 0 stands for the effect of the page that shows the
    // control; parameter id 0xFFFF means unbound.
    uint16_t getEffectId() const noexcept { return effectId; }
    void setEffectId (uint16_t id) noexcept { effectId = id; }
    uint16_t getParamId() const noexcept { return paramId; }
    void setParamId (uint16_t id) noexcept { paramId = id; }

    int32_t getDisplayKind() const noexcept { return displayKind; }
    void setDisplayKind (int32_t kind) noexcept { displayKind = kind; }
    int16_t getCompanionParamId() const noexcept { return companionParamId; }
    void setCompanionParamId (int16_t id) noexcept { companionParamId = id; }
    int32_t getMessageKind() const noexcept { return messageKind; }
    void setMessageKind (int32_t kind) noexcept { messageKind = kind; }
    bool getDefinitionRefresh() const noexcept { return definitionRefresh; }
    void setDefinitionRefresh (bool on) noexcept;
    int32_t getStepMode() const noexcept { return stepMode; }
    void setStepMode (int32_t mode) noexcept { stepMode = mode; }
    // How a drag sends the value: 1 as a value of the list or integer range
    // (envelope 9), 2 as a normalised position (envelope 82).
    int32_t getDragMode() const noexcept { return dragMode; }
    void setDragMode (int32_t mode) noexcept { dragMode = mode; }
    // The parameter a modifier is assigned to from this control (usually
    // the bound parameter itself).
    uint16_t getModifierParamId() const noexcept { return modifierParamId; }
    void setModifierParamId (uint16_t id) noexcept { modifierParamId = id; }
    // The text the control shows while its page disables it.
    const juce::String& getDisabledText() const noexcept { return disabledText; }
    void setDisabledText (const juce::String& text) { disabledText = text; }

    // Optional values. getControlChangeNumber writes the value only when one is
    // present; getDynamicParamId writes the stored value in either case.
    bool getControlChangeNumber (int16_t& out) const noexcept;
    void setControlChangeNumber (int16_t number) noexcept;
    bool getDynamicParamId (int16_t& out) const noexcept;
    void setDynamicParamId (int16_t id) noexcept;

    //==============================================================================
    // Modifier state and editing flags; each setter calls its hook only when
    // the value changed.
    bool isModifiable() const noexcept { return modifiable; }
    void setModifiable (bool on);
    bool isModifierEnabled() const noexcept { return modifierEnabled; }
    void setModifierEnabled (bool on);
    bool isEditAllowed() const noexcept { return editAllowed; }
    void setEditAllowed (bool on);
    bool isWheelEnabled() const noexcept { return wheelEnabled; }
    void setWheelEnabled (bool on);
    bool isWheelInverted() const noexcept { return wheelInverted; }
    void setWheelInverted (bool on);
    bool hasRightClickModifier() const noexcept { return rightClickModifier; }
    void clearRightClickModifier() noexcept { rightClickModifier = false; }

    int64_t getLastWheelTime() const noexcept { return lastWheelTime; }
    void setLastWheelTime (int64_t time) noexcept { lastWheelTime = time; }

    //==============================================================================
    // Unit of the value. setUnit looks the code up in the units table (an
    // unknown code gives an empty text) and stores the code in any case.
    void setUnit (int32_t unitCode);
    int32_t getUnitCode() const noexcept { return unitCode; }
    void setUnitText (const juce::String& text);
    const juce::String& getUnitText() const noexcept { return unitText; }

    // The parameter's range. Stores each value that differs (a NaN always
    // differs); when either changed calls the hook and returns true.
    bool setAuxValues (float low, float high);
    float getAuxLow() const noexcept { return auxLow; }
    float getAuxHigh() const noexcept { return auxHigh; }

    void setAlphas (float enabled, float disabled) noexcept;
    float getEnabledAlpha() const noexcept { return enabledAlpha; }
    float getDisabledAlpha() const noexcept { return disabledAlpha; }

    //==============================================================================
    // Texts. Equal texts change nothing and call nothing.
    const juce::String& getParamName() const noexcept { return paramName; }
    const juce::String& getSecondName() const noexcept { return secondName; }
    void setSecondName (const juce::String& text) { secondName = text; }
    const juce::String& getAccessibilityLabel() const noexcept { return accessibilityLabel; }
    const juce::String& getValueText() const noexcept { return valueText; }
    void setValueText (const juce::String& text);

    //==============================================================================
    // Lock parameters: parameters whose non-zero value disables the control.
    bool containsId (int16_t id) const noexcept { return lockParamIds.contains (id); }
    void addIdIfAbsent (int16_t id) { lockParamIds.addIfNotAlreadyThere (id); }
    const juce::Array<int16_t>& getLockParamIds() const noexcept { return lockParamIds; }

    //==============================================================================
    // Controlling condition.
    ControllingCondition& getControllingCondition() noexcept { return condition; }
    const ControllingCondition& getControllingCondition() const noexcept { return condition; }

    // With a condition: whether the value is among the accepted values;
    // without one: false. Negated when invert is set.
    bool matchesControllingValue (int16_t value) const noexcept;

    // Whether the control is shown for the controlling parameter's current
    // value and display text: with text values, when one of them occurs in
    // the display text (invert plays no part; an empty text value matches
    // every text); otherwise matchesControllingValue().
    bool controllingConditionHolds (int16_t value, const juce::String& displayText) const;

    //==============================================================================
    // Key combinations: an exact match of the current shift, ctrl and alt states.
    KeyCombination altModifierKeys { false, false, true };
    KeyCombination stepModifierKeys { false, true, false };
    KeyCombination plainModifierKeys { false, false, false };

    // Whether they are held now, and the step event they give: QVLEffectParam_Impl
    // (the keyboard belongs to the widgets).


    //==============================================================================
    // The last change event and its value, read under the lock.
    int32_t getValue() const;
    int32_t getAuxValue() const;

    //==============================================================================
    // The page's side of the refresh. A page calls these when the unit's
    // answers arrive.

    // A value arrived: ends requestHold, takes the unit from the display text
    // and shows the value (showDeviceValue).
    void applyValueReply (uint16_t value, uint16_t position, const juce::String& text);
    // The modifier state arrived: stores it and ends modifierHold.
    void applyModifierReply (bool enabled);
    // A definition arrived: applies its minimum and maximum as they stand (no
    // display scale) and ends definitionHold; true when the range changed.
    // Without a definition only the hold is ended.
    bool applyDefinitionReply (const ParamDefinition* definition);

    //==============================================================================
    // Virtual operations, in slot order.

    // [0] The text of the current choice (a drop-down's selected item).
    virtual void getChoiceText (juce::String& out) const;
    // [1] Closes the control's value editor.
    virtual void closeValueEditor() {}
    // [2] Whether the control's value editor is open.
    virtual bool isValueEditorOpen() const { return false; }
    // [3] Sets the component's accessible title from the label (or the name),
    // the value text and the modifier state (getAccessibilityTitle()). The
    // binding itself has no component: the controls' defaults
    // (widgets/QVLEffectParam_Impl) apply the title to theirs.
    virtual void updateAccessibilityTitle() {}
    // [4], [5] The control's value as a 16-bit integer.
    virtual void setControlValue (int16_t value) = 0;
    virtual int16_t getControlValue() const = 0;
    // [6], [7] A second 16-bit value (a rotary knob's Global Mix button).
    virtual void setSecondControlValue (int16_t value) = 0;
    virtual int16_t getSecondControlValue() const = 0;
    // [8] The text entered in the control's value editor.
    virtual void getEditorText (juce::String& out) const = 0;
    // [9] The control's numeric value.
    virtual float getNumericValue() const = 0;
    // [10] Shows a value from the unit: raw value, position on 0..127 and text.
    virtual void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) = 0;
    // [11] The binding of a second parameter the control carries, or null.
    virtual QVLEffectParam* getCompanionBinding() = 0;
    // [12] The component that stands for the control as the source of mouse
    // events, or null.
    virtual juce::Component* getMouseSourceComponent() const = 0;
    // [13] Whether a mouse event comes from this control.
    virtual bool isMouseEventFromThis (const juce::MouseEvent& event) const = 0;
    // [14] .. [21] Hooks called after a value changed.
    virtual void modifierEnabledChanged() = 0;
    virtual void unitTextChanged() = 0;
    virtual void auxValuesChanged (float low, float high) = 0;
    virtual void modifiableChanged() = 0;
    virtual void editAllowedChanged() = 0;
    virtual void wheelFlagsChanged() = 0;
    virtual void shownChoiceChanged() = 0;
    virtual void paramNameChanged() = 0;
    // [22] Stores the event and value under the lock, then tells the
    // listeners: at once when synchronous and on the message thread
    // (cancelling a pending message), otherwise by a change message that is
    // coalesced and delivered on the message thread.
    virtual void notifyChange (int32_t event, bool synchronous, int32_t value);

    // True from an asynchronous click or choice or drag step (events 2 and
    // 4) until the listeners are told. The page then sends the control's
    // own value, so a value the unit reports in between must not move the
    // control: the user's last move would be lost and the older value sent
    // in its place.
    bool isChangePending() const noexcept { return changePending.load(); }

protected:
    // The accessible title: the label (or the name) on one line, ": " and the
    // value text when there is one, ", Modifier Enabled" or ", Modifier
    // Disabled" when the parameter is modifiable.
    juce::String getAccessibilityTitle() const;

    // The texts shared by both layers; the setters with hooks live in
    // QVLEffectParam_Impl.
    juce::String paramName;
    juce::String accessibilityLabel;

private:
    ControllingCondition condition;

    int32_t changeEvent = 0;
    int32_t changeValue = 0;
    juce::CriticalSection changeLock;

    // Delivers asynchronous changes, so that the binding knows when they
    // reached the listeners.
    struct ChangeDelivery : public juce::AsyncUpdater
    {
        explicit ChangeDelivery (QVLEffectParam& p) : owner (p) {}
        void handleAsyncUpdate() override;
        QVLEffectParam& owner;
    };
    std::atomic<bool> changePending { false };
    ChangeDelivery changeDelivery { *this };

    uint16_t effectId = 0;
    uint16_t paramId = unboundParamId;
    int32_t displayKind = 0;
    int16_t companionParamId = -1;
    bool modifiable = false;
    bool modifierEnabled = false;
    bool hasControlChangeNumber = false;
    int16_t controlChangeNumber = 0;
    int32_t unitCode = 0;
    juce::String unitText;
    float auxLow = 0.0f;
    float auxHigh = 0.0f;
    bool definitionRefresh = false;
    bool hasDynamicParamId = false;
    int16_t dynamicParamId = 0;
    juce::Array<int16_t> lockParamIds;
    float enabledAlpha = 1.0f;
    float disabledAlpha = 0.6f;
    bool wheelEnabled = true;
    bool wheelInverted = false;
    int64_t lastWheelTime = 0;
    bool editAllowed = true;
    int32_t stepMode = 1;
    int32_t dragMode = 2;
    uint16_t modifierParamId = unboundParamId;
    juce::String disabledText;
    int32_t messageKind = -1;
    juce::String secondName;
    bool rightClickModifier = true;
    juce::String valueText;

    JUCE_DECLARE_NON_COPYABLE (QVLEffectParam)
};
