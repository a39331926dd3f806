#include "editor/EffectEditorContent.h"

#include "controls/K3DropDownCtrl.h"
#include "controls/K3GraphCtrl.h"
#include "controls/K3MeterCtrl.h"
#include "controls/K3PaintedButton.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/K3RotaryKnob.h"
#include "controls/K3ToggleCtrl.h"
#include "controls/OrvaneControl.h"
#include "controls/ParamValueBubble.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "model/ParamUnits.h"
#include "model/QVLEffectParam.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/QvlScrollableListCtrl.h"

// How the page keeps its values current: the value of one reply put into
// every control that shows it, the visibility rules that hang on other
// parameters' values, and the periodic requests the editor tick runs (value
// reads paced by the unit's change counters or by holds, meter levels,
// modifier states and graph curves).

namespace
{
// The request a control's value is read with.
enum class ValueRequest
{
    none,
    value,     // getParameterValue (26): value, position and text
    plain      // getParameter (27): the integer value only
};

// The block type of an effect id as the refresh table reads it.
int refreshTypeOf (uint16_t fxId) noexcept
{
    if (fxId >= 1024 && fxId <= 1087)
        return BlockType::shunt;
    return getBlockTypeOfEffect (fxId);
}

// Parameters of these types at or above the count are never requested.
int requestLimitOf (int type) noexcept
{
    switch (type)
    {
        case BlockType::controllers: return 178;
        case BlockType::cab: return 106;
        case BlockType::eqMatch: return 22;
        case BlockType::sceneMidi: return 257;
        case BlockType::irPlayer: return 20;
        case BlockType::footController: return 6517;
        default: return -1;
    }
}

ValueRequest byKind (const QVLEffectParam& control) noexcept
{
    const bool list = control.getDisplayKind() == 1 && dynamic_cast<const K3DropDownCtrl*> (&control) != nullptr;
    return list ? ValueRequest::plain : ValueRequest::value;
}

ValueRequest chooseRequest (uint16_t fxId, int type, uint16_t paramId, const QVLEffectParam& control) noexcept
{
    const int limit = requestLimitOf (type);
    if (limit >= 0 && paramId >= limit)
        return ValueRequest::none;
    // Nor any the unit's block does not have (the page's own pseudo-parameters).
    const int count = getEffectParamCount (fxId);
    if (count > 0 && paramId >= count)
        return ValueRequest::none;

    switch (type)
    {
        case BlockType::global:
            if (paramId == 96 || (paramId >= 134 && paramId <= 901) || (paramId >= 1286 && paramId <= 1317))
                return ValueRequest::plain;
            return ValueRequest::value;
        case BlockType::modifier:
            return paramId == 0 ? ValueRequest::plain : byKind (control);
        case BlockType::amp:
            return paramId == 128 ? ValueRequest::value : byKind (control);
        case BlockType::sceneMidi:
            return ValueRequest::plain;
        default:
            return byKind (control);
    }
}
} // namespace

//==============================================================================
void EffectEditorContent::collectControls (uint16_t fxId, uint16_t paramId, juce::Array<QVLEffectParam*>& out) const
{
    auto consider = [&] (QVLEffectParam* candidate)
    {
        if (candidate == nullptr)
            return;
        const auto id = candidate->getEffectId() != 0 ? candidate->getEffectId() : effectId;
        if (id != fxId)
            return;
        if (candidate->getParamId() == paramId)
        {
            out.add (candidate);
            return;
        }
        const auto second = candidate->getCompanionParamId();
        if (second != -1 && (uint16_t) second == paramId)
            if (auto* companion = candidate->getCompanionBinding())
                out.add (companion);
    };

    for (auto* control : controls)
        consider (control);
    consider (typeDropDown.get());
    for (auto* control : hiddenCarriers)
        consider (control);
    if (midiRemotePanel != nullptr)
        consider (midiRemotePanel->findControlOnCurrentPage (fxId, paramId));
}

juce::Array<QVLEffectParam*> EffectEditorContent::getRefreshedControls() const
{
    auto all = controls;
    if (midiRemotePanel != nullptr)
        all.addArray (midiRemotePanel->getCurrentPageControls());
    return all;
}

QVLEffectParam* EffectEditorContent::findControl (uint16_t fxId, uint16_t paramId) const
{
    juce::Array<QVLEffectParam*> found;
    collectControls (fxId, paramId, found);
    return found.getFirst();
}

void EffectEditorContent::collectControlEffectIds (juce::Array<uint16_t>& out) const
{
    for (auto* control : controls)
        out.addIfNotAlreadyThere (control->getEffectId() != 0 ? control->getEffectId() : effectId);
}

void EffectEditorContent::collectGraphsForCurve (int curve, juce::Array<K3GraphCtrl*>& out) const
{
    auto consider = [&] (QVLEffectParam* candidate)
    {
        if (auto* graph = dynamic_cast<K3GraphCtrl*> (candidate))
            if (graph->usesCurve (curve))
                out.addIfNotAlreadyThere (graph);
    };
    for (auto* control : controls)
        consider (control);
    consider (typeDropDown.get());
}

//==============================================================================
void EffectEditorContent::applyParamValue (QVLEffectParam* c, const ParamValue& value)
{
    juce::Array<QVLEffectParam*> targets;
    if (c != nullptr)
        targets.add (c);
    else
        collectControls (value.effectId, value.paramId, targets);

    const auto& text = value.displayText;
    const float proportion = std::isfinite (value.value) ? value.value : 0.0f;
    const auto position = (uint16_t) juce::jlimit (0, 127, juce::roundToInt (juce::jlimit (0.0f, 1.0f, proportion) * 127.0f));

    for (auto* target : targets)
    {
        target->requestHold.end();
        target->setUnit (findUnitInText (text));
        target->setValueText (text);

        if (auto* knob = dynamic_cast<QVLRotaryKnob*> (target))
        {
            if (! knob->isDragging())
                knob->setValueAndText (juce::jlimit (0.0f, 1.0f, proportion), text);
            else
                knob->setValueText (text);
            knob->updateAccessibilityTitle();
        }
        else if (auto* slider = dynamic_cast<QVLSliderComponent*> (target))
        {
            slider->setValueAndText (juce::jlimit (0.0f, 1.0f, proportion), text);
        }
        else if (auto* bar = dynamic_cast<QVLSliderBar*> (target))
        {
            bar->setValueAndText (juce::jlimit (0.0f, 1.0f, proportion), text);
        }
        else if (auto* meter = dynamic_cast<K3MeterCtrl*> (target))
        {
            meter->setLevel (proportion, {});
        }
        else if (auto* orvane = dynamic_cast<OrvaneControl*> (target))
        {
            orvane->showDeviceValue ((uint16_t) value.valueIndex, position, text);
        }
        else
        {
            // Drop-downs select the item of the value, toggles and buttons
            // take the value, readouts and cabinet numbers the text.
            target->showDeviceValue ((uint16_t) value.valueIndex, position, text);
        }

        // The bubble follows the parameter it shows (taken from the hovered
        // knob, which need not be the last one touched).
        updateBubbleValue (value);

        onValueApplied (target, value);
        updateControlVisibility (*target);
    }
}

void EffectEditorContent::updateControlVisibility (QVLEffectParam& control)
{
    const auto& condition = control.getControllingCondition();
    if (condition.hasCondition == 0)
        return;
    auto* component = dynamic_cast<juce::Component*> (&control);
    if (component == nullptr)
        return;

    ParamValue value;
    const bool visible = getCachedValue ((uint16_t) condition.paramId, value)
                         && control.controllingConditionHolds ((int16_t) value.valueIndex, value.displayText);
    component->setVisible (visible);
}

void EffectEditorContent::onValueApplied (QVLEffectParam* c, const ParamValue& value)
{
    juce::ignoreUnused (c);
    if (pickerWatch.active == -1 || value.effectId != pickerWatch.effectId)
        return;
    if (value.paramId != pickerWatch.firstParamId && value.paramId != pickerWatch.secondParamId)
        return;
    // The open picker follows the watched values: the item they denote
    // becomes its selection, and its status line follows.
    int itemId = 0;
    if (! getWatchedPickerItem (itemId))
        return;
    auto* picker = getSharedPicker();
    if (picker == nullptr || ! picker->isVisible())
        return;
    if (auto* list = picker->getList())
        list->selectItemById (itemId, true);
    picker->updateStatusText();
}

//==============================================================================
void EffectEditorContent::resetPageRefresh()
{
    lastPageRefresh = 0;
    lastModifierPoll = 0;
    lastMeterPoll = 0;

    blockDataHold.end();
    blockDataPending = false;
    channelTypeNames.clear();
    graphWanted = false;
    sonalignTarget = {};
    listDefinitionsAsked.clear();

    watchedBlocks.clear();
    if (! watchedBlocks.countersSupported())
        return;

    auto watch = [this] (uint16_t id)
    {
        if (id == 0 || watchedBlocks.findItem ((int16_t) id) != nullptr)
            return;
        watchedBlocks.addObject ((int16_t) id);
        if (auto* item = watchedBlocks.findItem ((int16_t) id))
        {
            item->count = 0;
            item->lastCount = -1;
            item->hold = HoldTimer (3000);
        }
    };
    for (auto* control : getRefreshedControls())
        watch (control->getEffectId() != 0 ? control->getEffectId() : effectId);
    if (typeDropDown != nullptr && typeParamId != noParam)
        watch (effectId);
    for (auto* carrier : hiddenCarriers)
        watch (carrier->getEffectId() != 0 ? carrier->getEffectId() : effectId);
}

void EffectEditorContent::refreshPageValues()
{
    const bool counters = watchedBlocks.countersSupported();

    // 1. The type drop-down.
    if (typeDropDown != nullptr && typeParamId != noParam && effectId != 0)
    {
        const bool due = counters ? watchedBlocks.hasChanged ((int16_t) effectId) : ! typeDropDown->requestHold.isActive();
        if (due)
        {
            requestParameterValue (effectId, typeParamId);
            typeDropDown->requestHold.begin();
        }
    }

    // 2. The block's data, for blocks with channels.
    if (effectId != 0 && ! isShuntId (effectId) && getBlockTypeChannelCount (blockType) > 1)
    {
        if (needsRefresh (&watchedBlocks, (int16_t) effectId, &blockDataHold))
        {
            blockDataHold.begin();
            blockDataPending = true;
            requestBlockData (effectId);
        }
    }

    // 3. Hidden carriers.
    for (auto* carrier : hiddenCarriers)
    {
        const auto id = carrier->getEffectId() != 0 ? carrier->getEffectId() : effectId;
        if (counters ? ! watchedBlocks.hasChanged ((int16_t) id) : carrier->requestHold.isActive())
            continue;
        requestParameter (id, carrier->getParamId());
        carrier->requestHold.begin();
    }

    // 4. The page's controls, then those of the MIDI/Remote panel's tab.
    for (auto* control : getRefreshedControls())
    {
        const auto id = control->getEffectId() != 0 ? control->getEffectId() : effectId;
        const auto paramId = control->getParamId();
        const int type = refreshTypeOf (id);

        if (counters)
        {
            auto* item = watchedBlocks.findItem ((int16_t) id);
            if (item == nullptr || item->count == item->lastCount)
                continue;
            control->requestHold.end();
        }
        else if (control->requestHold.isActive())
        {
            continue;
        }

        if (paramId != noParam)
        {
            switch (chooseRequest (id, type, paramId, *control))
            {
                case ValueRequest::value:
                    requestParameterValue (id, paramId);
                    control->requestHold.begin();
                    break;
                case ValueRequest::plain:
                    requestParameter (id, paramId);
                    control->requestHold.begin();
                    break;
                case ValueRequest::none:
                    break;
            }
        }

        if (control->getDefinitionRefresh() && paramId != noParam && ! control->definitionHold.isActive())
        {
            const int limit = requestLimitOf (type);
            if (limit < 0 || paramId < limit)
            {
                requestParamInfo (id, paramId);
                control->definitionHold.begin();
            }
        }

        const auto second = control->getCompanionParamId();
        if (auto* companion = control->getCompanionBinding(); companion != nullptr && second != -1 && (uint16_t) second != noParam)
        {
            const bool due = counters ? true : ! companion->requestHold.isActive();
            if (due)
            {
                if (dynamic_cast<OrvaneControl*> (control) != nullptr && type == BlockType::cab)
                    requestParameterValue (id, (uint16_t) second);
                else
                    requestParameter (id, (uint16_t) second);
                companion->requestHold.begin();
            }
        }
    }

    // 5. Everything seen; the counters are asked again.
    watchedBlocks.markAllSeen();
    pollWatchedItems();

    // 6. Drop-downs still without items.
    completeDropDownLists();
}

void EffectEditorContent::pollMeters()
{
    for (auto* control : controls)
    {
        auto* meter = dynamic_cast<K3MeterCtrl*> (control);
        if (meter == nullptr || meter->getParamId() == noParam)
            continue;
        if (meter->requestHold.isActive())
            continue;
        sendCommand25 (effectId, meter->getParamId());
        meter->requestHold.begin();
    }
}

void EffectEditorContent::pollControlData()
{
    for (auto* control : controls)
    {
        if (! control->isModifiable() || control->getParamId() == noParam)
            continue;
        if (control->modifierHold.isActive())
            continue;
        const auto id = control->getEffectId() != 0 ? control->getEffectId() : effectId;
        const auto paramId = control->getModifierParamId() != noParam ? control->getModifierParamId() : control->getParamId();
        sendCommand57 (id, paramId);
        control->modifierHold.begin();
    }
}

void EffectEditorContent::pollModifiers()
{
    pollControlData();
}

void EffectEditorContent::requestGraphData (bool force)
{
    for (auto* control : controls)
    {
        auto* graph = dynamic_cast<K3GraphCtrl*> (control);
        if (graph == nullptr)
            continue;

        bool sentOne = false;
        for (int j = 0; j < K3GraphCtrl::numCurves; ++j)
        {
            auto* slot = graph->getCurveSlot (j);
            if (slot == nullptr)
                continue;

            if (slot->inUse)
            {
                auto& hold = slot->holds[(size_t) GraphCurveSlot::curveHold];
                if (force)
                    hold.end();
                if (! hold.isActive() && ! (graph->areCurvesLinked() && sentOne))
                {
                    sendCommand34 (effectId, (uint32_t) j);
                    hold.begin();
                    sentOne = true;
                }
            }

            if (slot->markerXParam != noParam)
            {
                auto& markerHold = slot->holds[(size_t) GraphCurveSlot::markerHold];
                if (! markerHold.isActive())
                {
                    sendCommand25 (effectId, slot->markerXParam);
                    markerHold.begin();
                    slot->valuePending = true;
                }
            }
        }
    }
}

void EffectEditorContent::setGraphCurveValue (int curve, int value)
{
    juce::Array<K3GraphCtrl*> graphs;
    collectGraphsForCurve (curve, graphs);

    bool changed = false;
    for (auto* graph : graphs)
    {
        auto* slot = graph->getCurveSlot (curve);
        if (slot == nullptr)
            continue;
        slot->holds[(size_t) GraphCurveSlot::curveHold].end();
        if ((int) slot->curveValue == value)
            continue;
        if (graph->areCurvesLinked())
        {
            for (int j = 0; j < K3GraphCtrl::numCurves; ++j)
                if (auto* any = graph->getCurveSlot (j))
                    any->curveValue = (float) value;
        }
        else
        {
            slot->curveValue = (float) value;
        }
        changed = true;
    }

    if (! changed || graphs.isEmpty())
        return;

    auto* first = graphs.getFirst();
    if (! first->areCurvesLinked())
    {
        sendCommand35 (effectId, (uint32_t) curve);
        return;
    }
    for (int j = 0; j < K3GraphCtrl::numCurves; ++j)
        if (first->usesCurve (j))
            sendCommand35 (effectId, (uint32_t) j);
}
