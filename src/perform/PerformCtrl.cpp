#include "perform/PerformCtrl.h"

#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "controls/ChoicePlaces.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3MeterCtrl.h"
#include "controls/K3PaintedButton.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/SysExRequest.h"
#include "model/EditorControl.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/ObjectSetCnt.h"
#include "model/ParamDefinition.h"
#include "model/ParamUnits.h"
#include "model/QVLEffectParam.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "skin/K3ImageDepot.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/SkinAttributeReaders.h"

#include <cmath>
#include <utility>

const juce::String PerformCtrl::effectDragDescription { "EFFECT_TO_PERFORM" };
const juce::String PerformCtrl::performDragDescription { "PERFORM_TO_PERFORM" };

namespace
{
// Envelope kinds of a parameter set.
constexpr int32_t kindParameterMessage = 0; // sent once a control is built
constexpr int32_t kindSetValue = 9;
constexpr int32_t kindStepUp = 10;
constexpr int32_t kindStepDown = 11;
constexpr int32_t kindStepUpAlternate = 12;
constexpr int32_t kindStepDownAlternate = 13;
constexpr int32_t kindReset = 15;
constexpr int32_t kindPosition = 82;

// Event codes a device-bound control reports.
constexpr int32_t eventSwitched = 2;
constexpr int32_t eventChanged = 4;
constexpr int32_t eventStepUp = 5;
constexpr int32_t eventStepUpAlternate = 6;
constexpr int32_t eventStepDown = 7;
constexpr int32_t eventStepDownAlternate = 8;
constexpr int32_t eventReset = 9;
constexpr int32_t eventTextEntered = 10;

// Widget kinds of the three device-bound controls.
constexpr int32_t kindKnobPerform = 10;
constexpr int32_t kindTogglePerform = 27;
constexpr int32_t kindDropdownPerform = 58;

// Display kinds of a definition (the high nibble of its type word's low byte).
constexpr int displayKindTenthPosition = 5;
constexpr int displayKindDecibel = 6;

constexpr uint16_t firstShunt = 1024, lastShunt = 1087;
constexpr uint16_t firstInputOutput = 37, lastInputOutput = 45;

juce::String performLabelCharacters()
{
    juce::String characters;
    for (juce::juce_wchar c = 0x20; c <= 0x7e; ++c)
        characters += juce::String::charToString (c);
    return characters;
}

ControlPlacement readPlacement (const juce::XmlElement& widget)
{
    return { getSkinInt (widget, "x", 0), getSkinInt (widget, "y", 0) };
}
} // namespace

//==============================================================================
void readPerformCtrlProperties (const SkinManager* skin, const juce::XmlElement& element, PerformCtrlProperties& out)
{
    out.bounds = readSkinBounds (element);
    out.borderWidth = getSkinInt (element, "borderWidth", 0);
    out.borderColor = getSkinColour (element, "borderColor");
    out.borderWidthOver = getSkinInt (element, "borderWidthOver", 0);
    out.borderColorOver = getSkinColour (element, "borderColorOver");
    out.borderWidthDown = getSkinInt (element, "borderWidthDown", 0);
    out.borderColorDown = getSkinColour (element, "borderColorDown");
    out.borderRadius = getSkinFloat (element, "borderRadius", 0.0f);
    readSkinColourIfSet (element, "fillColor", out.fillColor);

    for (auto* widget : element.getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "label1")
            readLabelProperties (skin, widget, out.label1);
        else if (name == "label2")
            readLabelProperties (skin, widget, out.label2);
        else if (name == "placementKnob")
            out.knob = readPlacement (*widget);
        else if (name == "placementToggle")
            out.toggle = readPlacement (*widget);
        else if (name == "placementDropdown")
            out.dropdown = readPlacement (*widget);
    }
}

//==============================================================================
PerformCtrl::PerformCtrl() : juce::Button ("Perform Ctrl"), K3ComponentComm ("the performance view")
{
    if (auto* services = ServiceRegistry::getInstance())
    {
        device = services->getDeviceManager();
        controlFactory = services->getControlManager();
        imageDepot = services->getImageDepot();
        layoutModel = services->getLayoutManager();
    }
    paramIdParam.paramId = 0;
}

PerformCtrl::~PerformCtrl()
{
    listener = nullptr;
    clearControl (false);
    label1Editor.reset();
    label2Editor.reset();
    cancelPendingRequests();
}

//==============================================================================
void PerformCtrl::setSlot (int slot, bool global)
{
    performSlot = (uint16_t) juce::jlimit (0, numSlots - 1, slot);
    isGlobal = global ? 1 : 0;
    const int s = performSlot;
    const uint16_t effect = global ? globalEffectId : performEffectId;
    const int base = global ? globalFirstParam : 0;
    for (auto* record : { &controlTypeParam, &effectIdParam, &paramIdParam, &label1Param, &label2Param })
        record->effectId = effect;
    controlTypeParam.paramId = (uint16_t) (base + s);
    effectIdParam.paramId = (uint16_t) (base + 10 + s);
    paramIdParam.paramId = (uint16_t) (base + 20 + s);
    label1Param.paramId = (uint16_t) (base + 30 + 16 * s);
    label2Param.paramId = (uint16_t) (base + 190 + 16 * s);
}

void PerformCtrl::applyProperties (const PerformCtrlProperties& record)
{
    properties = record;
    if (label1Editor != nullptr)
        removeChildComponent (label1Editor.get());
    if (label2Editor != nullptr)
        removeChildComponent (label2Editor.get());
    label1Editor = createLabelEditor (properties.label1, "label1");
    label2Editor = createLabelEditor (properties.label2, "label2");
    repaint();
}

std::unique_ptr<QVLLabelComponent> PerformCtrl::createLabelEditor (const LabelProperties& record, const juce::String& name)
{
    auto label = createQVLLabel (record);
    if (label == nullptr)
        return nullptr;
    label->setName (name);
    // Double-click edits; a single click selects the slot; losing the focus
    // keeps the edit.
    label->setEditable (false, true, false);
    auto& look = getLookAndFeel();
    label->setColour (juce::Label::backgroundWhenEditingColourId, look.findColour (juce::TextEditor::backgroundColourId));
    label->setColour (juce::Label::textWhenEditingColourId, look.findColour (juce::TextEditor::textColourId));
    label->setColour (juce::Label::outlineWhenEditingColourId, look.findColour (juce::TextEditor::highlightColourId));
    label->setInputRestrictions (maxLabelLength, performLabelCharacters());
    label->addListener (this);
    label->addMouseListener (this, false);
    label->setMouseCursor (getParentComponent() != nullptr ? getParentComponent()->getMouseCursor() : juce::MouseCursor());
    addAndMakeVisible (*label);
    return label;
}

void PerformCtrl::resetForShow()
{
    for (auto* record : { &controlTypeParam, &effectIdParam, &paramIdParam, &label1Param, &label2Param })
    {
        EditHold::reset (record->hold, record == &paramIdParam ? noParam : 0);
    }
    clearControl (false);
}

const PerformParam& PerformCtrl::getRecord (int index) const noexcept
{
    switch (index)
    {
        case 0: return controlTypeParam;
        case 1: return effectIdParam;
        case 2: return paramIdParam;
        case 3: return label1Param;
        default: return label2Param;
    }
}

juce::Component* PerformCtrl::getControlComponent() const noexcept
{
    return controlComponent.get();
}

//==============================================================================
void PerformCtrl::requestAll()
{
    for (auto* record : { &controlTypeParam, &effectIdParam, &paramIdParam, &label1Param, &label2Param })
        record->hold.held = false;

    for (auto* record : { &controlTypeParam, &effectIdParam, &paramIdParam })
    {
        record->hold.startHold();
        requestParameter (record->effectId, record->paramId);
    }
    for (auto* record : { &label1Param, &label2Param })
    {
        record->hold.startHold();
        requestParameterValue (record->effectId, record->paramId);
    }
}

void PerformCtrl::refreshValue (ObjectSetCnt* counters)
{
    if (control == nullptr)
        return;
    if (counters != nullptr && ! needsParamRefresh (counters, control))
        return;
    control->requestHold.begin();
    requestParameterValue ((uint16_t) effectIdParam.hold.currentValue, (uint16_t) paramIdParam.hold.currentValue);
}

void PerformCtrl::refreshModifierState()
{
    if (control == nullptr || ! control->isModifiable() || control->modifierHold.isActive())
        return;
    sendCommand57 ((uint32_t) (uint16_t) effectIdParam.hold.currentValue, (uint32_t) (uint16_t) paramIdParam.hold.currentValue);
    control->modifierHold.begin();
}

void PerformCtrl::command57Received (uint32_t, uint32_t, uint32_t value)
{
    if (control == nullptr)
        return;
    const bool enabled = value != 0;
    if (enabled != control->isModifierEnabled())
        control->setModifierEnabled (enabled);
    control->modifierHold.end();
}

//==============================================================================
// Replies.

void PerformCtrl::handleReply (SysExRequest* request)
{
    // Only reads update the slot's records: the acknowledgement of a set
    // carries the parameter's own value text, which is not the label.
    deliveringRead = false;
    juce::MidiMessage reply;
    uint32_t command = 0;
    if (request != nullptr && request->getNumReplies() > 0 && request->getReply (0, reply) && readCommandNumber (reply, command))
        deliveringRead = command == 26 || command == 27;
    K3ComponentComm::handleReply (request);
    deliveringRead = false;
}

PerformParam* PerformCtrl::recordFor (uint16_t effectId, uint16_t paramId) noexcept
{
    for (auto* record : { &controlTypeParam, &effectIdParam, &paramIdParam, &label1Param, &label2Param })
        if (record->effectId == effectId && record->paramId == paramId)
            return record;
    return nullptr;
}

bool PerformCtrl::setRefused (uint16_t effectId, uint16_t paramId, uint32_t)
{
    // A write of a performance slot's values (this slot's, or the other slot
    // of a move or swap it made) is counted here and told by the slot; a
    // refused value of the assigned parameter is told by the mixin.
    constexpr int slotParams = 350;
    if ((effectId == performEffectId && paramId < slotParams)
        || (effectId == globalEffectId && paramId >= globalFirstParam && paramId < globalFirstParam + slotParams))
    {
        writeRefused = true;
        return true;
    }
    return false;
}

void PerformCtrl::parameterReceived (ParamValue& value)
{
    parameterValueReceived (value);
}

void PerformCtrl::parameterValueReceived (ParamValue& value)
{
    if (deliveringRead)
        if (auto* record = recordFor (value.effectId, value.paramId))
        {
            auto& hold = record->hold;
            ++hold.updateCount;
            hold.previousValue = hold.currentValue;
            hold.currentValue = value.valueIndex;
            hold.text = value.displayText;
            hold.held = false;
            const bool changed = hold.updateCount == 1 || hold.currentValue != hold.previousValue;

            if (changed && (record == &controlTypeParam || record == &effectIdParam || record == &paramIdParam))
                rebuildControl();
            if (record == &label1Param)
                updateLabelText (1, value.displayText);
            else if (record == &label2Param)
                updateLabelText (2, value.displayText);
        }

    if (control != nullptr && value.effectId == (uint16_t) effectIdParam.hold.currentValue
        && value.paramId == (uint16_t) paramIdParam.hold.currentValue)
        applyValueToControl (value);
}

void PerformCtrl::updateLabelText (int which, const juce::String& text)
{
    auto* label = which == 1 ? label1Editor.get() : label2Editor.get();
    if (label == nullptr || control == nullptr || label->isBeingEdited())
        return;
    label->setText (text, juce::dontSendNotification);
}

void PerformCtrl::applyValueToControl (const ParamValue& value)
{
    control->requestHold.end();
    control->setUnit (findUnitInText (value.displayText));

    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control))
        knob->setValueAndText (value.value, value.displayText);
    else if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
        dropDown->setSelectedId (value.valueIndex, false);
    else if (auto* meter = dynamic_cast<K3MeterCtrl*> (control))
        meter->setLevel (value.value, {});
    else if (auto* toggle = dynamic_cast<K3ToggleCtrl*> (control))
        toggle->setToggleState ((value.valueIndex & 0xffff) != 0);
    else if (auto* painted = dynamic_cast<K3PaintedButton*> (control))
        painted->setToggleState (value.value != 0.0f, juce::dontSendNotification);
    else if (auto* drawable = dynamic_cast<QVLDrawableButton*> (control))
        drawable->setToggleState (value.valueIndex != 0, juce::dontSendNotification);

    if (listener != nullptr)
        listener->valueReceived (value);
}

//==============================================================================
// Building and clearing the device-bound control.

void PerformCtrl::rebuildControl()
{
    K3EditorControl descriptor;
    descriptor.hasEffect = true;
    descriptor.effectId = (uint16_t) effectIdParam.hold.currentValue;
    descriptor.hasParameter = true;
    descriptor.parameterId = (uint16_t) paramIdParam.hold.currentValue;

    ControlPlacement place;
    switch (controlTypeParam.hold.currentValue)
    {
        case typeKnob: descriptor.kind = kindKnobPerform; place = properties.knob; break;
        case typeDropDown: descriptor.kind = kindDropdownPerform; place = properties.dropdown; break;
        case typeToggle: descriptor.kind = kindTogglePerform; place = properties.toggle; break;
        default:
            clearControl (false);
            return;
    }
    descriptor.hasOffsetX = descriptor.hasOffsetY = true;
    descriptor.offsetX = place.x;
    descriptor.offsetY = place.y;

    clearControl (false);

    const auto effectId = descriptor.effectId;
    const auto paramId = descriptor.parameterId;
    if (effectId == 0 || paramId == noParam || controlFactory == nullptr)
        return;

    auto* picker = pickerSource != nullptr ? pickerSource() : nullptr;
    auto* binding = controlFactory->createControl (effectId, &descriptor, nullptr, false, picker);
    auto* component = dynamic_cast<juce::Component*> (binding);
    if (binding == nullptr || component == nullptr)
    {
        delete component;
        return;
    }
    control = binding;
    controlComponent.reset (component);
    control->addChangeListener (this);
    component->setMouseCursor (getParentComponent() != nullptr ? getParentComponent()->getMouseCursor() : juce::MouseCursor());
    component->addMouseListener (this, true);
    component->setTopLeftPosition (place.x, place.y);
    addAndMakeVisible (component);
    if (auto* resizable = dynamic_cast<QVLResizableComponent*> (component))
    {
        resizable->scaleFactor = scaleFactor;
        resizable->applyScale (false);
    }

    setParameter ({ effectId, paramId, kindParameterMessage, 0.0f }, false, nullptr);

    if (listener != nullptr)
        listener->effectAdded (effectId, paramId);
}

void PerformCtrl::clearControl (bool send)
{
    if (send)
        setPerformanceControl ({ (int32_t) performSlot, isGlobal != 0, 0, 0, 0, {}, {} });

    int releasedEffect = 0, releasedParam = 0;
    if (control != nullptr)
    {
        releasedEffect = effectIdParam.hold.currentValue;
        releasedParam = paramIdParam.hold.currentValue;
        control->removeChangeListener (this);
        control->closeValueEditor();
        if (controlComponent != nullptr)
        {
            controlComponent->removeMouseListener (this);
            removeChildComponent (controlComponent.get());
        }
        control = nullptr;
        controlComponent.reset();
    }

    // A label being typed keeps what was typed (setting a label's text
    // would close its editor and lose it without a word): its Return
    // writes it while the slot's place holds, and is refused and told
    // otherwise (labelTextChanged).
    for (auto* label : { label1Editor.get(), label2Editor.get() })
        if (label != nullptr && ! label->isBeingEdited())
            label->setText ({}, juce::dontSendNotification);

    for (auto* record : { &controlTypeParam, &effectIdParam, &paramIdParam, &label1Param, &label2Param })
        record->hold.held = false;

    if (listener != nullptr && releasedEffect != 0)
        listener->effectReleased (releasedEffect, releasedParam);
}

//==============================================================================
// Assignments.

int PerformCtrl::getAssignedEffectId() const noexcept
{
    return control != nullptr ? effectIdParam.hold.currentValue : 0;
}

PerformControlSetting PerformCtrl::currentAssignment() const
{
    return { (int32_t) performSlot, isGlobal != 0, controlTypeParam.hold.currentValue, effectIdParam.hold.currentValue,
             paramIdParam.hold.currentValue, label1Editor != nullptr ? label1Editor->getText() : juce::String(),
             label2Editor != nullptr ? label2Editor->getText() : juce::String() };
}

void PerformCtrl::setPerformanceControl (const PerformControlSetting& setting)
{
    if (listener != nullptr)
        listener->assignmentChanging (getAssignedEffectId());
    K3ComponentComm::setPerformanceControl (setting);
}

bool PerformCtrl::isAssignmentRead() const noexcept
{
    // Each of the five values was read, and its last read was not lost or
    // refused (a read asked again is answered within its hold): a value
    // never read is a default, one whose read went unanswered may be
    // another preset's.
    for (int i = 0; i < 5; ++i)
        if (const auto& hold = getRecord (i).hold; ! hold.isRead() || (hold.held && ! hold.isActive()))
            return false;
    return true;
}

juce::String PerformCtrl::describe() const
{
    return juce::String (isGlobal != 0 ? "Global" : "Per-preset") + " performance control " + juce::String (performSlot + 1);
}

juce::String PerformCtrl::unreadText (const juce::String& outcome) const
{
    return describe() + " could not be read from the unit: " + outcome;
}

bool PerformCtrl::copyAssignment (PerformControlSetting& out) const
{
    if (control == nullptr || ! isAssignmentRead())
        return false;
    out = currentAssignment();
    return true;
}

void PerformCtrl::pasteAssignment (const PerformControlSetting& setting)
{
    auto copy = setting;
    copy.index = performSlot;
    copy.global = isGlobal != 0;
    setPerformanceControl (copy);
}

void PerformCtrl::resetLabels()
{
    if (control == nullptr)
        return;
    const auto effectId = (uint16_t) effectIdParam.hold.currentValue;
    const auto paramId = (uint16_t) paramIdParam.hold.currentValue;

    juce::String first;
    BlockStatus record;
    if (effectId >= firstInputOutput && effectId <= lastInputOutput)
    {
        getEffectInstanceName (effectId, first);
    }
    else if (device != nullptr && device->getBlockInfo (effectId, record))
    {
        const auto bytes = record.getShortName();
        for (size_t i = 0; i < bytes.size && bytes[i] >= 0x20 && bytes[i] < 0x7F; ++i)
            first += juce::String::charToString ((juce::juce_wchar) bytes[i]);
        first = first.trim();
        if (getBlockTypeMaxInstances (getBlockTypeOfEffect (effectId)) > 1)
            first << (record.getInstanceIndex() + 1);
    }
    else
    {
        getEffectInstanceName (effectId, first);
    }

    juce::String second;
    if (effectManager != nullptr)
        effectManager->getParamLabel (effectId, paramId, true, layoutModel, second);

    auto setting = currentAssignment();
    setting.label = first;
    setting.label2 = second;
    setPerformanceControl (setting);
}

void PerformCtrl::writeLabel (int which, const juce::String& text)
{
    const auto& record = which == 1 ? label1Param : label2Param;
    auto p = text.getCharPointer();
    for (int i = 0; i < maxLabelLength; ++i)
    {
        const auto character = p.isEmpty() ? juce::juce_wchar (0) : p.getAndAdvance();
        setParameter ({ record.effectId, (uint16_t) (record.paramId + i), kindSetValue, (float) character }, false, nullptr);
    }
}

void PerformCtrl::labelTextChanged (juce::Label* label)
{
    // The label delivers a text only while the place its field opened for
    // holds (takeChoicePlace).
    if (label == nullptr)
        return;
    if (label == label1Editor.get())
        writeLabel (1, label->getText());
    else if (label == label2Editor.get())
        writeLabel (2, label->getText());
}

//==============================================================================
// Sending the user's changes.

void PerformCtrl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (control != nullptr && source == static_cast<juce::ChangeBroadcaster*> (control))
        sendControlEvent (*control);
}

ChoicePlace PerformCtrl::takeChoicePlace (const juce::Component& control)
{
    // A label typed for a per-preset slot belongs to the preset shown when
    // its field opened, a global slot's to the unit then connected.
    if (&control == label1Editor.get() || &control == label2Editor.get())
        return choicePlaceOf (UnitPlace::capture (BoundPrompt::performLabelField, device), device,
                              isGlobal != 0 ? PlaceWidth::connection : PlaceWidth::preset);
    const auto place = UnitPlace::capture (BoundPrompt::performSlotValue, device,
                                           (int) effectIdParam.hold.currentValue);
    return blockChoicePlaceOf (place, device);
}

void PerformCtrl::sendStep (QVLEffectParam& binding, int32_t kind)
{
    setParameter ({ (uint16_t) effectIdParam.hold.currentValue, binding.getParamId(), kind, 0.0f }, true, nullptr);
}

void PerformCtrl::sendControlEvent (QVLEffectParam& binding)
{
    const auto effectId = (uint16_t) effectIdParam.hold.currentValue;
    const auto paramId = binding.getParamId();
    const bool synthPlainSteps = getBlockTypeOfEffect (effectId) == BlockType::synth
                                 && (paramId == 3 || paramId == 14 || paramId == 32);

    switch (binding.getValue())
    {
        case eventSwitched:
        case eventChanged: sendValue (binding); break;
        case eventStepUp: sendStep (binding, kindStepUp); break;
        case eventStepUpAlternate: sendStep (binding, synthPlainSteps ? kindStepUp : kindStepUpAlternate); break;
        case eventStepDown: sendStep (binding, kindStepDown); break;
        case eventStepDownAlternate: sendStep (binding, synthPlainSteps ? kindStepDown : kindStepDownAlternate); break;
        case eventReset: setParameter ({ effectId, paramId, kindReset, 0.0f }, false, nullptr); break;
        case eventTextEntered: sendTypedValue (binding, binding.getNumericValue()); break;
        default: break;
    }
}

void PerformCtrl::sendValue (QVLEffectParam& binding)
{
    const auto effectId = (uint16_t) effectIdParam.hold.currentValue;
    const auto paramId = binding.getParamId();
    ParamAddress address { effectId, paramId, kindSetValue, 0.0f };

    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (&binding))
    {
        address.command = kindPosition;
        address.value = knob->getValueProportion();
    }
    else if (auto* slider = dynamic_cast<QVLSliderComponent*> (&binding))
    {
        address.command = kindPosition;
        address.value = slider->getValueProportion();
    }
    else if (auto* toggle = dynamic_cast<K3ToggleCtrl*> (&binding))
    {
        address.value = toggle->getToggleState() ? 1.0f : 0.0f;
        const bool shunt = effectId >= firstShunt && effectId <= lastShunt;
        address.command = (effectId != 0 && ! shunt && isBypassParam (effectId, paramId)) ? kindSetValue : kindPosition;
    }
    else if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (&binding))
    {
        address.value = (float) dropDown->getSelectedId();
    }
    else
    {
        address.value = (float) (uint16_t) binding.getControlValue();
    }

    if (binding.getMessageKind() != -1)
        address.command = binding.getMessageKind();

    int16_t controller = 0;
    if (binding.getControlChangeNumber (controller))
    {
        sendControlChange (controller, 0);
        return;
    }
    setParameter (address, true, nullptr);
}

void PerformCtrl::sendTypedValue (QVLEffectParam& binding, float v)
{
    // A number that is not finite (or a level whose factor overflows) would
    // reach the unit as garbage: nothing is sent.
    if (! std::isfinite (v))
        return;

    const auto effectId = (uint16_t) effectIdParam.hold.currentValue;
    const auto paramId = binding.getParamId();
    ParamAddress address { effectId, paramId, kindSetValue, v };

    if (getBlockTypeOfEffect (effectId) == BlockType::crossover && paramId >= 6 && paramId <= 9)
    {
        address.command = kindPosition;
        address.value = (v + 50.0f) / 100.0f;
    }
    else if (auto definition = effectManager != nullptr ? effectManager->findParamDefinition (effectId, paramId) : nullptr)
    {
        const auto fields = definition->getFields();
        const int displayKind = ParamDefinition::displayKindOf (fields.typeWord);
        if (displayKind == displayKindTenthPosition)
        {
            address.command = kindPosition;
            address.value = juce::jlimit (0.0f, 1.0f, v / 10.0f);
        }
        else if (displayKind == displayKindDecibel && ! (device != nullptr && device->usesFirmware31ValueScaling()))
        {
            address.value = std::pow (10.0f, v / 20.0f);
        }
        else if (fields.displayScale != 0.0f)
        {
            address.value = v / fields.displayScale;
        }
    }

    if (! std::isfinite (address.value))
        return;
    setParameter (address, false, nullptr);
}

//==============================================================================
// Keys and mouse.

bool PerformCtrl::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;
    if (key.isKeyCode (juce::KeyPress::deleteKey) || key.isKeyCode (juce::KeyPress::backspaceKey))
    {
        clearControl (true);
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        triggerClick();
        return true;
    }
    return false;
}

void PerformCtrl::mouseDrag (const juce::MouseEvent& e)
{
    juce::Button::mouseDrag (e);
    if (! isEnabled() || ! e.mouseWasDraggedSinceMouseDown() || isDragging)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || controlTypeParam.hold.currentValue == 0)
        return;
    // Only a press on one of the labels starts a slot drag.
    auto* origin = e.originalComponent;
    if (origin == nullptr || (origin != label1Editor.get() && origin != label2Editor.get()))
        return;
    if (container->isDragAndDropActive())
        return;
    container->startDragging (performDragDescription, this, juce::ScaledImage(), false);
    isDragging = true;
    updateDragMode (e.mods);
}

void PerformCtrl::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
    if (isDragging)
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        isDragging = false;
    }
}

juce::MouseCursor* PerformCtrl::getDragCursor (int mode) const
{
    if (imageDepot == nullptr)
        return nullptr;
    return imageDepot->getCursor (mode == dragMove ? ImageDepot::Cursor::move : ImageDepot::Cursor::swap);
}

void PerformCtrl::setDragMode (int mode)
{
    if (mode == dragMode)
        return;
    dragMode = mode;
    if (auto* cursor = getDragCursor (mode))
        setMouseCursor (*cursor);
}

void PerformCtrl::updateDragMode (const juce::ModifierKeys& modifiers)
{
    setDragMode (modifiers.isCtrlDown() ? dragMove : dragSwap);
}

void PerformCtrl::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (isDragging)
        updateDragMode (modifiers);
    juce::Button::modifierKeysChanged (modifiers);
}

//==============================================================================
// Drops.

bool PerformCtrl::isInterestedInDragSource (const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return false;
    const auto description = details.description.toString();
    return description == effectDragDescription || description == performDragDescription;
}

void PerformCtrl::itemDragEnter (const SourceDetails&)
{
    setState (juce::Button::buttonOver);
}

void PerformCtrl::itemDragMove (const SourceDetails&)
{
    setState (juce::Button::buttonOver);
}

void PerformCtrl::itemDragExit (const SourceDetails&)
{
    setState (juce::Button::buttonNormal);
}

void PerformCtrl::itemDropped (const SourceDetails& details)
{
    const auto description = details.description.toString();
    auto* source = details.sourceComponent.get();

    if (description == effectDragDescription)
    {
        if (auto* binding = dynamic_cast<QVLEffectParam*> (source); binding != nullptr && listener != nullptr)
            listener->assignParameter (performSlot, isGlobal != 0, binding);
    }
    else if (description == performDragDescription)
    {
        if (auto* other = dynamic_cast<PerformCtrl*> (source); other != nullptr && other != this)
        {
            // A move or swap writes what was read of the slots it takes
            // from, and clears or overwrites them: never with values or
            // labels that were not read.
            const bool swapping = other->dragMode == dragSwap;
            const auto* unread = ! other->isAssignmentRead() ? other : (swapping && ! isAssignmentRead() ? this : nullptr);
            if (unread != nullptr && other->dragMode != dragNone)
            {
                UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                                     unread->unreadText (swapping ? "nothing was swapped." : "nothing was moved."));
                setState (juce::Button::buttonNormal);
                triggerClick();
                return;
            }
            const auto sourceSetting = other->currentAssignment();
            if (other->dragMode == dragMove)
            {
                pasteAssignment (sourceSetting);
                K3ComponentComm::setPerformanceControl ({ sourceSetting.index, sourceSetting.global, 0, 0, 0, {}, {} });
            }
            else if (other->dragMode == dragSwap)
            {
                auto mine = currentAssignment();
                mine.index = sourceSetting.index;
                mine.global = sourceSetting.global;
                K3ComponentComm::setPerformanceControl (mine);
                pasteAssignment (sourceSetting);
            }
            if (other->dragMode != dragNone)
            {
                other->requestAll();
                requestAll();
            }
        }
    }
    setState (juce::Button::buttonNormal);
    triggerClick();
}

//==============================================================================
void PerformCtrl::paintButton (juce::Graphics& g, bool over, bool down)
{
    int width = properties.borderWidth;
    auto colour = properties.borderColor;
    if (down || getToggleState())
    {
        width = properties.borderWidthDown;
        colour = properties.borderColorDown;
    }
    else if (over)
    {
        width = properties.borderWidthOver;
        colour = properties.borderColorOver;
    }

    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (properties.fillColor);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, properties.borderRadius);
    const auto t = (float) width;
    if (t > 0.0f)
    {
        g.setColour (colour);
        g.drawRoundedRectangle (t / 2.0f, t / 2.0f, juce::jmax (0.0f, w - t), juce::jmax (0.0f, h - t), properties.borderRadius, t);
    }
}

void PerformCtrl::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
