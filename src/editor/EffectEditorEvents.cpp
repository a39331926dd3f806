#include "editor/EffectEditorContent.h"
#include "editor/EnvelopeKinds.h"

#include "base/GlobalConfiguration.h"
#include "widgets/PanelHost.h"
#include "base/TextStore.h"
#include "controls/GlobalBlockCtrl.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/K3ToggleCtrl.h"
#include "controls/OrvaneControl.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "model/ParamDefinition.h"
#include "model/QVLEffectParam.h"
#include "platform/UserPrompts.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/TarqonReadout.h"

#include <cmath>

// The road from a control's gesture to the unit: the page's change callback,
// the event codes of its controls and how each becomes a parameter edit, a
// step, a reset, a typed value, a menu or a command.

namespace
{
// Display kinds (bits 4..7 of a definition's type word) that typed numbers
// are converted from.
constexpr int displayKindTenthPosition = 5; // 0..10 shown, 0..1 sent as a position
constexpr int displayKindDecibel = 6;       // dB shown

// Envelope commands that carry an edit.
using EnvelopeKinds::kindSetValue;
constexpr int32_t kindStepUp = 10; // 11 down, 12 and 13 with the alternate step
using EnvelopeKinds::kindReset;
constexpr int32_t kindSceneMidiSend = 16;
constexpr int32_t kindPosition = 82;

// Event codes a control reports through its binding.
constexpr int32_t eventSelect = 1;
constexpr int32_t eventSwitched = 2;
constexpr int32_t eventEditModifier = 3;
constexpr int32_t eventChanged = 4;
constexpr int32_t eventStepUp = 5;
constexpr int32_t eventStepUpAlternate = 6;
constexpr int32_t eventStepDown = 7;
constexpr int32_t eventStepDownAlternate = 8;
constexpr int32_t eventReset = 9;
constexpr int32_t eventTextEntered = 10;
constexpr int32_t eventSecondValue = 11;
constexpr int32_t eventAction = 12;
constexpr int32_t eventContextMenu = 13;

// Commands of the command table the page performs.
constexpr int firstChannelCommand = 2408; // "Channel A" .. "Channel F"
constexpr int firstSceneCommand = 1109;   // "Select Scene 1" .. "Select Scene 8"
constexpr int manageCabsCommand = 1303;
constexpr int manageNamCommand = 1315;

// Parameters of the page actions.
constexpr uint16_t pseudoButtonFirst = 0xFFF0;       // the layouts' button ids
constexpr uint16_t lastGlobalParamBeforeScales = 14657;
constexpr uint16_t globalDeviceNameParam = 1334;
constexpr uint16_t sceneMidiSendParam = 256;
constexpr uint16_t sceneMidiFirstSend = 258;         // the eight send buttons of the current scene
constexpr int bypassModifierWarningKey = 126;
} // namespace

//==============================================================================
// Typed numbers.

void EffectEditorContent::setParamFromDisplayValue (uint16_t fxId, uint16_t paramId, float number)
{
    // A number that is not finite would reach the unit as garbage.
    if (! std::isfinite (number))
        return;

    ParamAddress address { fxId, paramId, kindSetValue, number };

    ParamDefinition::Ptr definition;
    if (effectManager != nullptr)
        definition = effectManager->findParamDefinition (fxId, paramId);

    if (definition != nullptr)
    {
        const auto fields = definition->getFields();
        const int displayKind = ParamDefinition::displayKindOf (fields.typeWord);

        if (displayKind == displayKindTenthPosition)
        {
            address.command = kindPosition;
            address.value = juce::jlimit (0.0f, 1.0f, number / 10.0f);
        }
        else if (displayKind == displayKindDecibel && ! (deviceManager != nullptr && deviceManager->usesFirmware31ValueScaling()))
        {
            // Firmware up to 30 takes a level as a linear factor.
            address.value = std::pow (10.0f, number / 20.0f);
        }
        else if (fields.displayScale != 0.0f)
        {
            address.value = number / fields.displayScale;
        }
    }

    K3ComponentComm::setParameter (address, false, &getUndoManager());
}

//==============================================================================
// Small queries over the page's header widgets.

int EffectEditorContent::findPageTabByText (const juce::String& text) const
{
    for (int i = 0; i < numPageTabs; ++i)
        if (auto* tab = pageTabs[(size_t) i].label.get(); tab != nullptr && tab->getText() == text)
            return i;
    return -1;
}

bool EffectEditorContent::isSceneNumberLabel (const juce::Component* component) const
{
    if (component == nullptr)
        return false;
    for (auto& label : sceneNumberLabels)
        if (label.get() == component)
            return true;
    return false;
}

bool EffectEditorContent::isPageTab (const juce::Component* component) const
{
    if (component == nullptr)
        return false;
    for (auto& tab : pageTabs)
        if (tab.label.get() == component)
            return true;
    return false;
}

int EffectEditorContent::countVisiblePageTabs() const
{
    int count = 0;
    for (auto& tab : pageTabs)
        if (tab.label != nullptr && tab.label->isVisible())
            ++count;
    return count;
}

//==============================================================================
// The change callback.

void EffectEditorContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    // 1. The device manager's events.
    if (deviceManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (deviceManager))
    {
        handleDeviceManagerChange();
        return;
    }

    // 2. The header arrows open their menus.
    for (auto* arrow : { channelArrow.get(), blockArrow.get(), libraryArrow.get() })
        if (arrow != nullptr && source == static_cast<juce::ChangeBroadcaster*> (arrow))
        {
            if (arrow->getValue() == eventSelect)
                showHeaderMenu (arrow);
            return;
        }

    // 3. A channel button switches the block's channel while a preset is
    // loaded.
    for (int i = 0; i < numChannelButtons; ++i)
        if (auto* button = channelButtons[(size_t) i].get();
            button != nullptr && source == static_cast<juce::ChangeBroadcaster*> (button))
        {
            PresetState state;
            if (button->getValue() == eventSwitched && deviceManager != nullptr && commandTarget != nullptr
                && deviceManager->getCurrentPresetState (state))
                commandTarget->performFromMenu (firstChannelCommand + i);
            return;
        }

    // 4. A choice in the library drop-down recalls that library entry.
    if (libraryDropDown != nullptr && source == static_cast<juce::ChangeBroadcaster*> (libraryDropDown.get()))
    {
        if (libraryDropDown->getValue() == eventChanged)
            recallSelectedLibraryEntry();
        return;
    }

    // 5. A scene number of the no-block view selects that scene.
    for (int i = 0; i < numScenes; ++i)
        if (auto* label = sceneNumberLabels[(size_t) i].get();
            label != nullptr && source == static_cast<juce::ChangeBroadcaster*> (label))
        {
            if (label->getValue() == eventSelect && commandTarget != nullptr)
                commandTarget->performFromMenu (firstSceneCommand + i);
            return;
        }

    // 6. A control of the page (or a page tab). The handler may open a
    // question or a menu, during which the page can be rebuilt: controls
    // taken away meanwhile are deleted only once the control's
    // notification, still on the stack, has returned.
    if (auto* control = dynamic_cast<QVLEffectParam*> (source))
    {
        ++controlEventDepth;
        handleControlEvent (*control);
        --controlEventDepth;
        if (controlEventDepth == 0 && ! retiredControls.isEmpty())
        {
            juce::Component::SafePointer<juce::Component> safeThis (this);
            juce::MessageManager::callAsync ([safeThis] {
                if (auto* page = dynamic_cast<EffectEditorContent*> (safeThis.getComponent());
                    page != nullptr && page->controlEventDepth == 0)
                    page->retiredControls.clear();
            });
        }
        return;
    }

    // 7. The main window's events.
    if (window != nullptr && source == window->getWindowBroadcaster())
    {
        handleMainWindowChange();
        return;
    }

    // 8. The shared picker.
    if (auto* picker = getSharedPicker(); picker != nullptr && source == static_cast<juce::ChangeBroadcaster*> (picker))
    {
        handlePickerResult (*picker);
        return;
    }

    // 10. The global-block control.
    if (globalBlockCtrl != nullptr && source == static_cast<juce::ChangeBroadcaster*> (globalBlockCtrl.get()))
    {
        handleGlobalBlockCommand();
        return;
    }

    // 11. The preferences dialog.
    if (window != nullptr)
        if (const int change = window->getPreferenceChange (source); change != 0)
            handlePreferencesChange (change);
}

//==============================================================================
// The event-code switch of a page control.

uint16_t EffectEditorContent::effectIdOf (const QVLEffectParam& control) const noexcept
{
    return control.getEffectId() != 0 ? control.getEffectId() : effectId;
}

void EffectEditorContent::handleControlEvent (QVLEffectParam& control)
{
    // The menus, questions and choosers a control opens answer for the
    // place the control's value acts on, as the page gives it to the
    // control's own choices: the block's channel in the preset shown, while
    // the page still shows the block on a connection that is the same. A
    // move meanwhile drops the answer, told once. (Those that open a place
    // of their own, narrower or wider, are bound by it instead.)
    auto* component = dynamic_cast<juce::Component*> (&control);
    const UserPrompts::PlaceScope controlPlace (takeChoicePlace (component != nullptr ? *component : *this));
    const bool tab = isPageTab (component);
    const uint16_t paramId = control.getParamId();

    if (! tab)
    {
        if (paramId == QVLEffectParam::unboundParamId)
            return;
        lastTouchedControl = &control;
    }

    const int32_t code = control.getValue();
    switch (code)
    {
        case eventSelect:
            if (tab)
            {
                if (auto* label = dynamic_cast<QVLLabelComponent*> (component))
                    if (pageTabs[(size_t) tabIndexOf (label)].page != nullptr)
                        openPage (label);
            }
            else
            {
                onControlSelected (control);
            }
            break;

        case eventSwitched:
        case eventChanged:
            if (! tab)
            {
                // A drop-down's choice (menu, value editor, picker) came
                // only while the place it was opened for still holds (the
                // drop-down checks it, see takeChoicePlace); the menu's
                // choice is taken.
                if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (&control))
                    dropDown->takeMenuChoice();
                sendControlValue (control);
                graphResumePending = true;
            }
            break;

        case eventEditModifier:
            if (! tab)
                editModifierOfControl (control);
            break;

        case eventStepUp:
        case eventStepUpAlternate:
        case eventStepDown:
        case eventStepDownAlternate:
            if (! tab)
            {
                stepParameter (control, code == eventStepUp || code == eventStepUpAlternate,
                               code == eventStepUpAlternate || code == eventStepDownAlternate);
                graphResumePending = true;
            }
            break;

        case eventReset:
            if (! tab)
            {
                resetParamToDefault (control);
                graphResumePending = true;
            }
            break;

        case eventTextEntered:
            if (! tab)
            {
                // Heard: the field no longer counts as being typed into
                // (isValueBeingTyped), whatever control it belongs to.
                if (auto* field = valueFieldOf (control))
                    typedHeard[&control] = field->getEnteredText();
                // The value was typed for the block, channel and preset the
                // page showed when the field opened: once the unit shows
                // another place, it is not sent anywhere.
                if (valueEditPlace.connected && ! stillShows (valueEditPlace))
                {
                    tellPlaceMoved (deviceManager, BoundPrompt::valueField);
                    break;
                }
                applyTypedValue (control);
                graphResumePending = true;
            }
            break;

        case eventSecondValue:
            if (! tab)
                sendKnobSecondValue (control);
            break;

        case eventAction:
            if (! tab && control.getAuxValue() == 1 && blockType == BlockType::namPlayer && paramId == 0
                && commandTarget != nullptr)
                commandTarget->performFromMenu (manageNamCommand);
            break;

        case eventContextMenu:
            if (! tab)
                showParamContextMenu (control);
            break;

        default:
            break;
    }

    // An edit makes the shown block differ from its library entry.
    if (code != eventSelect && code != eventAction)
        clearLibraryMatch();
}

void EffectEditorContent::resetParamToDefault (QVLEffectParam& control)
{
    if (dynamic_cast<OrvaneControl*> (&control) != nullptr)
    {
        sendOrvaneValues (control, true);
        return;
    }
    K3ComponentComm::setParameter ({ effectIdOf (control), control.getParamId(), kindReset, 0.0f }, false,
                                   &getUndoManager());
}

void EffectEditorContent::sendKnobSecondValue (QVLEffectParam& control)
{
    if (dynamic_cast<QVLRotaryKnob*> (&control) == nullptr || control.getCompanionParamId() == -1)
        return;
    const auto value = (float) (uint16_t) control.getSecondControlValue();
    K3ComponentComm::setParameter ({ effectIdOf (control), (uint16_t) control.getCompanionParamId(), kindSetValue, value },
                                   true, &getUndoManager());
}

//==============================================================================
// Sending a control's value.

void EffectEditorContent::sendControlValue (QVLEffectParam& control)
{
    if (dynamic_cast<OrvaneControl*> (&control) != nullptr)
    {
        sendOrvaneValues (control, false);
        return;
    }

    const uint16_t fxId = effectIdOf (control);
    const uint16_t paramId = control.getParamId();
    ParamAddress address { fxId, paramId, kindSetValue, 0.0f };

    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (&control))
    {
        address.command = kindPosition;
        address.value = knob->getValueProportion();
    }
    else if (auto* slider = dynamic_cast<QVLSliderComponent*> (&control))
    {
        address.command = kindPosition;
        address.value = slider->getValueProportion();
    }
    else if (auto* bar = dynamic_cast<QVLSliderBar*> (&control))
    {
        address.command = kindPosition;
        address.value = bar->getNormalisedValue();
    }
    else if (auto* toggle = dynamic_cast<K3ToggleCtrl*> (&control))
    {
        address.command = kindPosition;
        address.value = toggle->getToggleState() ? 1.0f : 0.0f;
    }
    else if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (&control))
    {
        // A list whose items are not read yet names no value: its 0 would
        // be sent as one.
        if (! dropDown->hasChoice())
            return;
        address.value = (float) dropDown->getSelectedId();
    }
    else
    {
        address.value = (float) (uint16_t) control.getControlValue();
    }

    if (control.getMessageKind() != -1)
        address.command = control.getMessageKind();

    // A control that plays a MIDI controller sends only that.
    int16_t controller = 0;
    if (control.getControlChangeNumber (controller))
    {
        sendControlChange (controller, 0);
        return;
    }

    if (routePageAction (control, fxId, paramId))
        return;

    // A plain parameter. The bypass may not be switched while a modifier
    // drives it: the scenes' bypass states would have no effect.
    if (isBypassParam (fxId, paramId) && control.isModifierEnabled())
    {
        juce::String text;
        if (textStore == nullptr || ! textStore->getText (bypassModifierWarningKey, text))
            text = "This block's Bypass parameter is currently controlled by a modifier. Scene bypass states will "
                   "have no effect until this modifier is removed.";
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, "Tarqon-Edit III", text);
        return;
    }

    K3ComponentComm::setParameter (address, true, &getUndoManager());
}

bool EffectEditorContent::routePageAction (QVLEffectParam& control, uint16_t fxId, uint16_t paramId)
{
    switch (getBlockTypeOfEffect (fxId))
    {
        case BlockType::amp:
            if (paramId > 142) { ampEqZero (control); return true; }
            return false;
        case BlockType::cab:
            if (paramId > 106) { cabPageAction (control); return true; }
            return false;
        case BlockType::graphicEq:
            if (paramId > 20) { graphicEqZero (control); return true; }
            return false;
        case BlockType::irPlayer:
            if (paramId > 20) { openCabPicker (paramId); return true; }
            return false;
        case BlockType::eqMatch:
            if (paramId >= 22) { sonalignAction (control); return true; }
            return false;
        case BlockType::tenTapDelay:
            if (paramId == 46) { tapTempoLearn (false); return true; }
            if (paramId == pseudoButtonFirst) { tapTempoLearn (true); return true; }
            return false;
        case BlockType::controllers:
            if (paramId >= pseudoButtonFirst && paramId <= pseudoButtonFirst + 3)
            {
                setSceneControllerAll (paramId);
                return true;
            }
            return false;
        case BlockType::global:
            if (paramId > lastGlobalParamBeforeScales) { handleGlobalScaleButton (control, paramId); return true; }
            return false;
        case BlockType::sceneMidi:
            if (paramId >= sceneMidiFirstSend && paramId <= sceneMidiFirstSend + 7)
            {
                // The button of message n of the current scene sends it.
                K3ComponentComm::setParameter ({ effectId, sceneMidiSendParam, kindSceneMidiSend,
                                                 (float) (paramId - sceneMidiFirstSend) },
                                               false, nullptr);
                return true;
            }
            return paramId > sceneMidiFirstSend + 7;
        case BlockType::presetPk:
            if (paramId >= pseudoButtonFirst && paramId <= pseudoButtonFirst + 2)
            {
                setPresetPkSceneSwitchModes (paramId);
                return true;
            }
            return paramId > 1525;
        default:
            return false;
    }
}

//==============================================================================
// Steps.

void EffectEditorContent::stepParameter (QVLEffectParam& control, bool up, bool alternate)
{
    const uint16_t fxId = effectIdOf (control);
    uint16_t paramId = control.getParamId();
    const auto* info = getBlockTypeInfo (getBlockTypeOfEffect (fxId));
    const int paramCount = info != nullptr ? info->paramCount : 0;
    if ((int) paramId >= paramCount)
        paramId = (uint16_t) control.getCompanionParamId();
    if (paramId == noParam)
        return;

    // These Synth parameters step by their normal step only.
    if (getBlockTypeOfEffect (fxId) == BlockType::synth && (paramId == 3 || paramId == 14 || paramId == 32))
        alternate = false;

    const int32_t kind = kindStepUp + (alternate ? 2 : 0) + (up ? 0 : 1);
    K3ComponentComm::setParameter ({ fxId, paramId, kind, 0.0f }, true, &getUndoManager());
}

//==============================================================================
// Typed values.

void EffectEditorContent::storeLocalValue (uint16_t fxId, uint16_t paramId, float value)
{
    if (fxId == 0 || isShuntId (fxId) || effectManager == nullptr)
        return;
    int blockChannel = 0;
    if (deviceManager != nullptr && ! deviceManager->getBlockChannel (fxId, blockChannel))
        blockChannel = 0;
    ParamValue record;
    record.effectId = fxId;
    record.paramId = paramId;
    record.value = value;
    effectManager->storeParamValue (blockChannel, record);
}

void EffectEditorContent::applyTypedValue (QVLEffectParam& control)
{
    const float x = control.getNumericValue();
    const uint16_t fxId = effectIdOf (control);
    const uint16_t paramId = control.getParamId();

    switch (getBlockTypeOfEffect (fxId))
    {
        case BlockType::controllers:
            if (paramId >= 0xFFF4 && paramId <= 0xFFF7)
                return storeLocalValue (fxId, paramId, x / 100.0f);
            break;
        case BlockType::global:
            if (paramId == globalDeviceNameParam)
                return writeDeviceName (control);
            if (paramId == 0xFFF1)
                return storeLocalValue (fxId, paramId, x);
            break;
        case BlockType::eqMatch:
            if (paramId >= 22)
                return sonalignAction (control);
            break;
        case BlockType::pitch:
            if (paramId >= 4 && paramId <= 7)
                return setHarmonyFromNumber (control);
            break;
        case BlockType::footController:
            if (paramId >= 1944 && paramId <= 2231)
                return writeNameParameters (control);
            break;
        case BlockType::crossover:
            if (paramId >= 6 && paramId <= 9)
            {
                if (std::isfinite (x))
                    K3ComponentComm::setParameter ({ fxId, paramId, kindPosition, (x + 50.0f) / 100.0f }, false,
                                                   &getUndoManager());
                return;
            }
            break;
        default:
            break;
    }
    setParamFromDisplayValue (fxId, paramId, x);
}

//==============================================================================
// Select.

void EffectEditorContent::onControlSelected (QVLEffectParam& control)
{
    const uint16_t fxId = effectIdOf (control);

    // A modifier's label on the Controllers block's "Modifiers" page opens
    // the modifier dialog of the parameter it drives.
    const int modifiersTab = findPageTabByText ("Modifiers");
    if (effectId == EffectId::control && modifiersTab >= 0 && modifiersTab == getLastPageOfType (blockType)
        && dynamic_cast<QVLLabelComponent*> (&control) != nullptr && effectManager != nullptr)
    {
        const uint16_t modifier = control.getEffectId();
        const int ch = currentChannelOf (modifier);
        ParamValue source, targetFx, targetParam;
        if (effectManager->getParamValue (modifier, 0, ch, source) && source.valueIndex != 0
            && effectManager->getParamValue (modifier, 8, ch, targetFx)
            && effectManager->getParamValue (modifier, 9, ch, targetParam))
            openModifierDialog ((uint16_t) targetFx.valueIndex, (uint16_t) targetParam.valueIndex, {});
        return;
    }

    if (getBlockTypeOfEffect (fxId) == BlockType::global && control.getParamId() > lastGlobalParamBeforeScales
        && control.getParamId() != noParam)
        handleGlobalScaleButton (control, control.getParamId());
}

//==============================================================================
// The shared picker, the global-block control and the preferences.

void EffectEditorContent::handlePickerResult (PickerWindow& picker)
{
    int32_t id = 0;
    const int state = picker.getSelectedItem (id);
    switch (state)
    {
        case 1:
            closeCabPicker (true, true, false);
            pickerWatch.active = -1;
            break;
        case 2:
        {
            // The bank and slot go to the block the picker was opened for,
            // and only while the page still shows it.
            const auto item = (uint32_t) id;
            const auto watched = pickerWatch.effectId;
            if (pickerWatch.active < 0 || watched == 0)
                break;
            if (watched != effectId)
            {
                endCabPicker();
                break;
            }
            if (pickerWatch.firstParamId != noParam)
                K3ComponentComm::setParameter ({ watched, pickerWatch.firstParamId, kindSetValue, (float) (item >> 10) },
                                               false, nullptr);
            if (pickerWatch.secondParamId != noParam)
                K3ComponentComm::setParameter ({ watched, pickerWatch.secondParamId, kindSetValue,
                                                 (float) (item & 0x3FF) },
                                               false, nullptr);
            if (! picker.isPinned())
            {
                closeCabPicker (true, true, false);
                pickerWatch.active = -1;
            }
            break;
        }
        case 3:
            // The picker's "Refresh": every bank's names, so that cabs
            // written at the unit meanwhile show when it opens again.
            if (deviceManager != nullptr)
                deviceManager->queueRefreshCabinetNames (false);
            break;
        case 4:
            closeCabPicker (true, true, false);
            pickerWatch.active = -1;
            if (commandTarget != nullptr)
                commandTarget->performFromMenu (manageCabsCommand);
            break;
        default:
            break;
    }
}

void EffectEditorContent::handleGlobalBlockCommand()
{
    int code = 0, argument = 0;
    globalBlockCtrl->getCommand (code, argument);
    switch (code)
    {
        case GlobalBlockCtrl::commandLink: sendCommand114 (effectId, (uint32_t) argument + 1, 0); break;
        case GlobalBlockCtrl::commandLoad: sendCommand114 (effectId, (uint32_t) argument + 1, 1); break;
        case GlobalBlockCtrl::commandLinkAndLoad: sendCommand114 (effectId, (uint32_t) argument + 1, 2); break;
        case GlobalBlockCtrl::commandUnlink: sendCommand114 (effectId, 0, 0); break;
        default: break;
    }
}

void EffectEditorContent::handlePreferencesChange (int code)
{
    switch (code)
    {
        case PanelHost::knobMode: applyKnobTracking(); break;
        case PanelHost::knobRingBrightness: applyKnobContrast(); break;
        case PanelHost::mouseWheelMode: applyMouseScrolling(); break;
        default: break;
    }
}
