#include "editor/EffectEditorContent.h"

#include "base/GlobalConfiguration.h"
#include "widgets/PanelHost.h"
#include "widgets/DropDownCtrl.h"
#include "controls/GlobalBlockCtrl.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3MeterCtrl.h"
#include "controls/K3PaintedButton.h"
#include "controls/K3RotaryKnob.h"
#include "controls/K3ToggleCtrl.h"
#include "controls/OrvaneControl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "grid/QuickBuildPanel.h"
#include "library/BlockLibraryAccess.h"
#include "model/EffectIdentifiers.h"
#include "model/QVLEffectParam.h"
#include "platform/ProgramClock.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/QVLToggleButton.h"

#include <cstring>

// The editor's tick: what the page does on every 33 ms tick of the main
// window (preset changes, the paced polls, the global-block link, the
// header labels, the replies), the connection state, and the assignment of
// a control to a performance slot.

namespace
{
constexpr int maxPerformName = 15;

// A name field of the preset record: up to 32 bytes, ended by a zero byte;
// empty unless its first character is printable.
juce::String readNameField (const RecordBytes& bytes)
{
    if (bytes[0] < 0x20 || bytes[0] >= 0x7F)
        return {};
    juce::String text;
    for (size_t i = 0; i < bytes.size && bytes[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (bytes[i] < 0x80 ? bytes[i] : '?'));
    return text.trim();
}

bool intervalPassed (int interval, uint32_t last, uint32_t now) noexcept
{
    return interval > 0 && (int64_t) ProgramClock::elapsed (last, now) > interval;
}
} // namespace

//==============================================================================
bool EffectEditorContent::isFloatingPanelShown() const
{
    return window != nullptr && window->isQuickBuildShown();
}

bool EffectEditorContent::isPageBusy() const
{
    if (isFloatingPanelShown())
        return true;
    auto* open = window != nullptr ? window->getOpenDialog() : nullptr;
    if (open == nullptr)
        return false;
    // The shared picker counts only while it is not this page's cabinet picker.
    return ! (open == getSharedPicker() && isCabPickerOpen());
}

void EffectEditorContent::updateGlobalBlockLink()
{
    // Where a value typed from here on belongs.
    if (! isValueBeingTyped())
        valueEditPlace = captureShownPlace (effectId);

    // 1, 2. Busy test, clock and the transport's queue.
    const bool busy = isPageBusy();
    const auto now = ProgramClock::reading();
    auto* midi = deviceManager != nullptr ? deviceManager->getTransport() : nullptr;
    const int queued = midi != nullptr ? midi->getNumQueuedRequests() : 0;

    // 3. Preset changes.
    const auto channelStamp = deviceManager != nullptr ? deviceManager->getBlockChannelStamp (effectId) : 0u;
    const bool loaded = deviceManager != nullptr && deviceManager->getCurrentPresetState (tickPreset);
    if (loaded)
    {
        const auto number = tickPreset.getPresetNumber();
        const auto previousNumber = previousPreset.getPresetNumber();
        if (! previousPresetLoaded || number != previousNumber)
        {
            if (auto* library = deviceManager->getBlockLibraryAccess())
                library->clearSelections();
            fillLibraryDropdown();
            closeHeaderLabelEditors();
        }
        else if (effectId != tickEffectId || channel != tickChannel
                 || channelStamp != tickChannelStamp)
        {
            // Values read before a channel change settled were not filed:
            // the page reads them again.
            resetPageRefresh();
        }
        previousPresetLoaded = true;
        previousPreset = tickPreset;
    }
    else if (previousPresetLoaded)
    {
        previousPresetLoaded = false;
        previousPreset = PresetState {};
    }

    // 4. The paced polls.
    if (effectId != 0 && ! busy && settings != nullptr)
    {
        const auto& intervals = settings->refreshIntervals;
        if (intervalPassed (intervals[2], lastPageRefresh, now) && queued < maxQueuedRequests)
        {
            lastPageRefresh = now;
            refreshPageValues();
        }
        if (intervalPassed (intervals[5], lastModifierPoll, now) && queued < maxQueuedRequests)
        {
            lastModifierPoll = now;
            pollModifiers();
        }
        if (intervalPassed (intervals[3], lastMeterPoll, now))
        {
            lastMeterPoll = now;
            pollMeters();
            requestGraphData (false);
        }
    }

    // 5. This tick's block.
    tickEffectId = effectId;
    tickChannel = channel;
    tickChannelStamp = channelStamp;

    // 6. The link control.
    showGlobalBlockLink();

    // 7. Header labels and channel buttons.
    updateTitle();
    updateChannelButtons();

    // 8. The perform lock: while the perform view shows, the page's controls
    // take input only with SHIFT held.
    updatePerformState();

    // 9. The replies.
    processReplies();
}

uint32_t EffectEditorContent::globalLinkPlace() const
{
    PresetState state;
    const int preset = deviceManager != nullptr && deviceManager->getCurrentPresetState (state) ? state.getPresetNumber() : 0xFFFF;
    return (uint32_t) effectId | ((uint32_t) (preset & 0xFFFF) << 16);
}

void EffectEditorContent::showGlobalBlockLink()
{
    if (globalBlockCtrl == nullptr)
        return;

    int number = -1;
    const bool canLink = effectId == EffectId::control || (effectId >= 37 && effectId <= 209);
    BlockStatus record;
    if (canLink && deviceManager != nullptr && deviceManager->getBlockInfo (effectId, record))
        number = record.getGlobalBlock();

    globalBlockCtrl->setShownPlace (globalLinkPlace());
    if (number >= 0)
    {
        globalBlockCtrl->setLinkedGlobal ((uint16_t) number);
        globalBlockCtrl->setVisible (true);
    }
    else
    {
        globalBlockCtrl->setVisible (false);
    }
}

void EffectEditorContent::updateTitle()
{
    // A name field whose preset went closes (told once by the field).
    for (auto* label : headerNameLabels())
        if (label != nullptr)
            label->closeIfPlaceGone();

    PresetState state;
    const bool loaded = deviceManager != nullptr && deviceManager->getCurrentPresetState (state);

    if (loaded)
    {
        const int offset = settings != nullptr ? settings->presetNumberOffset : 0;
        const int number = state.getPresetNumber() + offset;
        if (presetNumberLabel != nullptr)
            presetNumberLabel->setText (juce::String::formatted ("Preset %0.3d:", number), juce::dontSendNotification);
        if (presetNameLabel != nullptr && ! presetNameLabel->isBeingEdited())
            presetNameLabel->setText (readNameField (state.getPresetName()), juce::dontSendNotification);
        for (int k = 0; k < numScenes; ++k)
        {
            if (auto* label = sceneNumberLabels[(size_t) k].get())
                label->setText (juce::String::formatted ("Scene %d:", k + 1), juce::dontSendNotification);
            if (auto* label = sceneNameLabels[(size_t) k].get(); label != nullptr && ! label->isBeingEdited())
                label->setText (readNameField (state.getSceneName (k)),
                                juce::dontSendNotification);
        }
        return;
    }

    if (presetNumberLabel != nullptr)
        presetNumberLabel->setText ({}, juce::dontSendNotification);
    // The unit went away: a name being typed is dropped, told once.
    closeHeaderLabelEditors();
    if (presetNameLabel != nullptr)
        presetNameLabel->setText ({}, juce::dontSendNotification);
    for (int k = 0; k < numScenes; ++k)
    {
        if (auto* label = sceneNumberLabels[(size_t) k].get())
            label->setText ({}, juce::dontSendNotification);
        if (auto* label = sceneNameLabels[(size_t) k].get())
            label->setText (" ", juce::dontSendNotification);
    }
}

void EffectEditorContent::closeHeaderLabelEditors()
{
    // The names being typed belonged to the preset that was shown: each
    // field whose preset went closes and says so once. One still open as the
    // page takes its controls away is dropped too, and told.
    for (auto* label : headerNameLabels())
        if (label != nullptr && ! label->closeIfPlaceGone() && label->isBeingEdited())
        {
            label->hideEditor (true);
            tellPlaceMoved (deviceManager, label == presetNameLabel.get() ? BoundPrompt::stripPresetNameField
                                                                          : BoundPrompt::stripSceneNameField);
        }
}

void EffectEditorContent::setHeaderLabelsHighlight (bool on)
{
    auto highlight = [on] (QVLLabelComponent* label)
    {
        if (label != nullptr && label->isSelected() != on)
        {
            label->setSelected (on);
            label->repaint();
        }
    };
    highlight (presetNameLabel.get());
    for (auto& label : sceneNameLabels)
        highlight (label.get());
}

//==============================================================================
void EffectEditorContent::setConnected (bool nowConnected)
{
    if (nowConnected == connectedState)
        return;
    connectedState = nowConnected;

    if (! nowConnected)
    {
        effectId = 0;
        blockType = 0;
        previousEffectId = 0xFFFF;
        layout = nullptr;
        variant = nullptr;
        page = nullptr;
        builtPage = nullptr;
        pageDrawn = false;
        typeParamId = noParam;
        variantParamId = noParam;
        setControlsEnabled (false);
        closePickersAndClearPage();
        hidePageTabs();
        updateChannelButtons();
        updateTitle();
    }

    showBlock (0);
    repaint();
}

//==============================================================================
int EffectEditorContent::performKindOf (const QVLEffectParam* binding)
{
    if (binding == nullptr)
        return 0;
    if (dynamic_cast<const K3ToggleCtrl*> (binding) != nullptr || dynamic_cast<const QVLPaintedButton*> (binding) != nullptr
        || dynamic_cast<const QVLToggleButton*> (binding) != nullptr)
        return 7;
    if (dynamic_cast<const DropDownCtrl*> (binding) != nullptr)
        return 2;
    if (dynamic_cast<const QVLRotaryKnob*> (binding) != nullptr || dynamic_cast<const QVLSliderComponent*> (binding) != nullptr
        || dynamic_cast<const QVLSliderBar*> (binding) != nullptr)
        return 1;
    return 0;
}

bool EffectEditorContent::assignParamToPerformSlot (int slot, bool global, int fxId, int paramId)
{
    // 1. The control.
    QVLEffectParam* control = nullptr;
    if (isVisible())
    {
        if (fxId == -1 || paramId == -1)
        {
            control = lastTouchedControl;
        }
        else
        {
            juce::Array<QVLEffectParam*> found;
            collectControls ((uint16_t) fxId, (uint16_t) paramId, found);
            for (auto* candidate : found)
                if (dynamic_cast<OrvaneControl*> (candidate) == nullptr)
                {
                    control = candidate;
                    break;
                }
        }
    }

    return control != nullptr && assignControlToPerformSlot (*control, slot, global);
}

bool EffectEditorContent::assignControlToPerformSlot (QVLEffectParam& chosen, int slot, bool global)
{
    auto* control = &chosen;
    // 2, 3. What cannot be assigned.
    const int kind = performKindOf (control);
    if (kind == 0)
        return false;
    const auto controlEffect = control->getEffectId() != 0 ? control->getEffectId() : effectId;
    const auto controlParam = control->getParamId();
    const int type = getBlockTypeOfEffect (controlEffect);
    if (type == BlockType::tenTapDelay && controlParam == 46)
        return false;
    if (controlParam == noParam || controlParam >= getEffectParamCount (controlEffect))
        return false;

    // 4. The parameter's name, on one line.
    const auto paramName = control->getParamName().removeCharacters ("\r\n").substring (0, maxPerformName);

    // 5. The block's name.
    juce::String blockName;
    BlockStatus record;
    if (controlEffect >= 37 && controlEffect <= 45)
    {
        getEffectInstanceName (controlEffect, blockName);
    }
    else if (deviceManager != nullptr && deviceManager->getBlockInfo (controlEffect, record))
    {
        const auto bytes = record.getShortName();
        for (size_t i = 0; i < bytes.size && bytes[i] >= 0x20 && bytes[i] < 0x7F; ++i)
            blockName += juce::String::charToString ((juce::juce_wchar) bytes[i]);
        blockName = blockName.trim();
        if (getBlockTypeMaxInstances (type) > 1)
            blockName << (record.getInstanceIndex() + 1);
    }
    else
    {
        getEffectInstanceName (controlEffect, blockName);
    }
    blockName = blockName.substring (0, maxPerformName);

    // 6. Written to the unit.
    PerformControlSetting setting;
    setting.index = slot;
    setting.global = global;
    setting.type = kind;
    setting.first = controlEffect;
    setting.second = controlParam;
    setting.label = blockName;
    setting.label2 = paramName;
    setPerformanceControl (setting);
    return true;
}

//==============================================================================
void EffectEditorContent::assignFocusOrder()
{
    int order = 1;
    for (auto* control : controls)
        if (auto* component = dynamic_cast<juce::Component*> (control))
            component->setExplicitFocusOrder (order++);
    for (auto& tab : pageTabs)
        if (tab.label != nullptr)
            tab.label->setExplicitFocusOrder (order++);
}

void EffectEditorContent::applyMouseScrolling()
{
    const int mode = configuration != nullptr ? configuration->mouseScrolling : 1;
    for (auto* control : controls)
    {
        control->setWheelEnabled (mode != 3);
        control->setWheelInverted (mode == 2);
    }
}

void EffectEditorContent::applyKnobContrast()
{
    const int setting = configuration != nullptr ? configuration->knobContrast : 3;
    const float contrast = setting == 1 ? 0.5f : (setting == 2 ? 0.75f : 1.0f);
    for (auto* control : controls)
    {
        if (auto* knob = dynamic_cast<K3RotaryKnob*> (control))
            knob->setArcAlpha (contrast);
        else if (auto* meter = dynamic_cast<K3MeterCtrl*> (control))
            meter->setAlpha (contrast);
    }
}

void EffectEditorContent::applyKnobTracking()
{
    const int mode = configuration != nullptr && configuration->knobTracking == 2 ? 1 : 0;
    for (auto* control : controls)
        if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control))
            knob->setDragMode (mode);
}

void EffectEditorContent::midiRemoteChanged()
{
    for (int i = 0; i < watchedBlocks.size(); ++i)
        if (auto* item = watchedBlocks.getItem (i))
        {
            item->count = 0;
            item->lastCount = -1;
            item->hold.end();
        }
}

void EffectEditorContent::getChannelName (uint16_t fxId, int index, juce::String& out) const
{
    out.clear();
    if (fxId == effectId && juce::isPositiveAndBelow (index, channelTypeNames.size()))
        out = channelTypeNames[index].trim();
}

void EffectEditorContent::refreshCabBlock()
{
    // Not while a modal panel or a floating panel (quick build) is over the
    // page.
    if (blockType != BlockType::cab || deviceManager == nullptr || isModalPanelOpen() || isFloatingPanelShown())
        return;
    deviceManager->sendCommand86ForEffect (effectId);
}
