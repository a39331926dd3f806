#include "editor/EffectEditorContent.h"

#include "base/GlobalConfiguration.h"
#include "widgets/PanelHost.h"
#include "base/TextStore.h"
#include "base/ServiceRegistry.h"
#include "controls/GlobalBlockCtrl.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3GraphCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "library/BlockLibraryAccess.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "model/QVLEffectParam.h"
#include "platform/UserPrompts.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <cmath>
#include <cstring>

// The page's side of the device traffic: locking the controls while the
// unit runs an operation, what the end of each operation changes on the
// page, the start-up work after Initialization, and the reply callbacks of
// the communication mixin.

namespace
{
constexpr int definitionsMessageMs = 10000;
constexpr int sonalignMessageMs = 3000;
constexpr int rtaBandsParam = 1;
constexpr int maxCurvePoints = 128;

const char* const noteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// A decimal slot number, or -1 for a text that is none.
int32_t readSlotNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || trimmed.length() > 9 || ! trimmed.containsOnly ("0123456789"))
        return -1;
    return (int32_t) std::strtol (trimmed.toRawUTF8(), nullptr, 10);
}

enum class Reaction
{
    none,
    disable,
    enable
};

// The plain begin and end events: the page is locked between them.
Reaction plainReactionTo (int event) noexcept
{
    switch (event)
    {
        case 3: case 7: case 9: case 11: case 13: case 19: case 21: case 31: case 33: case 35: case 37: case 39:
        case 41: case 43: case 45: case 47: case 49: case 57: case 59: case 61: case 65: case 71: case 75: case 81:
        case 85: case 87: case 115:
            return Reaction::disable;
        case 4: case 16: case 20: case 32: case 34: case 36: case 38: case 40: case 42: case 46: case 48: case 50:
        case 58: case 60: case 62: case 72: case 76: case 86: case 88: case 116:
            return Reaction::enable;
        default:
            return Reaction::none;
    }
}
} // namespace

const char* const EffectEditorContent::readingDefinitionsText =
    "Reading Block Definitions.\n\nThis occurs when saved definitions do not match those in the connected device.\n";

//==============================================================================
void EffectEditorContent::setControlsEnabled (bool enabled)
{
    controlsEnabled = enabled;
    // A name being typed is dropped (told once).
    if (! enabled)
        closeHeaderLabelEditors();

    for (auto& button : channelButtons)
        if (button != nullptr)
            button->setEnabled (enabled);
    for (int i = 0; i < numScenes; ++i)
    {
        if (auto* label = sceneNumberLabels[(size_t) i].get())
            label->setEnabled (enabled);
        if (auto* label = sceneNameLabels[(size_t) i].get())
            label->setEnabled (enabled);
    }
    for (juce::Component* part : { static_cast<juce::Component*> (typeDropDown.get()),
                                   static_cast<juce::Component*> (libraryDropDown.get()),
                                   static_cast<juce::Component*> (globalBlockCtrl.get()),
                                   static_cast<juce::Component*> (presetNumberLabel.get()),
                                   static_cast<juce::Component*> (presetNameLabel.get()) })
        if (part != nullptr)
            part->setEnabled (enabled);
    for (auto& tab : pageTabs)
        if (tab.label != nullptr)
            tab.label->setEnabled (enabled && tab.page != nullptr);
    for (auto* control : controls)
        if (dynamic_cast<QVLLabelComponent*> (control) == nullptr)
            if (auto* component = dynamic_cast<juce::Component*> (control))
                component->setEnabled (enabled);
}

void EffectEditorContent::showReadingDefinitionsMessage()
{
    // The main content is found up the parent chain.
    if (auto* content = findParentComponentOfClass<PanelHost>())
        content->showBubbleMessage (readingDefinitionsText, definitionsMessageMs);
}

//==============================================================================
void EffectEditorContent::handleDeviceManagerChange()
{
    if (deviceManager == nullptr)
        return;
    const int event = deviceManager->getEvent (nullptr, nullptr);
    if (event == 1)
    {
        // An operation failed or was aborted: its end event never comes,
        // so the page is given back here.
        if (connectedState)
            setControlsEnabled (true);
        return;
    }
    if (event < 3 || event > 116)
        return;

    auto* library = deviceManager->getBlockLibraryAccess();

    switch (event)
    {
        case 15:
            showReadingDefinitionsMessage();
            setControlsEnabled (false);
            return;

        case 25: case 27: case 29:
            markPendingCancellable();
            setControlsEnabled (false);
            return;

        case 8:
            onDeviceInitialized();
            setControlsEnabled (true);
            return;

        case 10:
            libraryLoaded();
            setControlsEnabled (true);
            return;

        case 12:
            libraryBlockReceived();
            setControlsEnabled (true);
            return;

        case 14:
            saveAllBlocks();
            setControlsEnabled (true);
            return;

        case 22:
            reopenCabPicker (true);
            setControlsEnabled (true);
            return;

        case 24:
            refreshNamPlayer();
            return;

        case 26: case 28: case 30:
            if (library != nullptr)
                library->clearSelections();
            fillLibraryDropdown();
            requestBlockUpdates();
            setControlsEnabled (true);
            return;

        case 44:
            if (library != nullptr)
                library->clearSelections();
            requestBlockUpdates();
            setControlsEnabled (true);
            return;

        case 66:
            setControlsEnabled (true);
            resetPageRefresh();
            return;

        case 68:
            clearLibraryMatch();
            return;

        case 74:
            resetPageRefresh();
            requestBlockUpdates();
            clearLibraryMatch();
            return;

        case 82:
            reopenCabPicker (false);
            refreshCabBlock();
            setControlsEnabled (true);
            return;

        default:
            break;
    }

    switch (plainReactionTo (event))
    {
        case Reaction::disable: setControlsEnabled (false); break;
        case Reaction::enable: setControlsEnabled (true); break;
        case Reaction::none: break;
    }
}

void EffectEditorContent::handleMainWindowChange()
{
    if (window == nullptr || window->getBroadcastState() != 1)
        return;
    const bool paused = transport != nullptr && transport->isCommunicationPaused();
    setControlsEnabled (! paused);
}

//==============================================================================
void EffectEditorContent::onDeviceInitialized()
{
    if (deviceManager == nullptr)
        return;

    // 1. The unit's version, and its model byte for the page's messages.
    deviceManager->getFirmwareInfo (unitVersion, false);
    codec.setModel (unitVersion.model);

    // 2.
    if (! deviceManager->isFirmwareKnown() || ! deviceManager->isDeviceInfoKnown())
        return;

    auto* services = ServiceRegistry::getInstance();
    auto* effects = services != nullptr ? services->getEffectManager() : nullptr;
    const auto major = (int32_t) (unitVersion.major & ~0x40u);
    const auto minor = (int32_t) unitVersion.minor;

    if (effects != nullptr)
    {
        // 3. The saved definitions of this unit and firmware.
        if (configuration != nullptr && juce::File::isAbsolutePath (configuration->effectDefsDir))
            effects->loadDefinitionCache (juce::File (configuration->effectDefsDir), unitVersion.model,
                                          (int32_t) unitVersion.major, minor);
    }

    // 4.
    deviceManager->resetNamModelList();

    if (effects != nullptr)
    {
        // 5. Definitions of another firmware are dropped.
        if (effects->getFirmwareMajor() != (int32_t) unitVersion.major || effects->getFirmwareMinor() != minor)
            effects->setFirmwareVersion ((int32_t) unitVersion.major, minor);

        // 6. Before 28.08 the version text tells whether they still fit.
        uint16_t flagEffect = 0, flagParam = 0;
        if (! deviceManager->getGlobalFlagParamAddress (flagEffect, flagParam))
        {
            const auto held = effects->getFirmwareText();
            if (std::memcmp (held.data(), unitVersion.text, juce::jmin (held.size(), sizeof (unitVersion.text))) != 0)
                effects->setFirmwareText (unitVersion.text);
        }
    }
    juce::ignoreUnused (major);

    // 7. Whether the definitions can be used as they are.
    const bool usable = effects != nullptr && effects->hasDefinitions() && deviceManager->hasUserCabNameLists()
                        && configuration != nullptr && configuration->editorVersion == GlobalConfiguration::editorVersionNumber
                        && ! deviceManager->isEditorRefreshFlagSet();
    if (! usable && window != nullptr)
        window->queueDeferredAction (PanelHost::queryParamDefinitions);

    // 8. A stored request empties the cached name lists; the unit's names
    // fill them again.
    if (configuration != nullptr && configuration->clearCacheRequest)
    {
        configuration->clearCacheRequest = false;
        deviceManager->clearPresetNames();
        deviceManager->clearCabBankNames();
    }

    // 9. The start-up reads.
    if (usable && configuration != nullptr)
    {
        if (configuration->readPresetsAtStartup
            && ! deviceManager->getOperation (OperationId::refreshPresetNames).isRunning())
            deviceManager->queueRefreshPresetNames();
        if (configuration->readCabsAtStartup
            && ! deviceManager->getOperation (OperationId::refreshCabinetNames).isRunning())
            deviceManager->queueRefreshCabinetNames (false);
    }

    // 10. The unit's NAM models are read anew.
    deviceManager->refreshNamModels();

    // 11. The block library follows the unit.
    if (auto* library = deviceManager->getBlockLibraryAccess())
    {
        const auto held = library->getDeviceIdentification();
        if (held.model != unitVersion.model || held.firmwareMajor != (uint8_t) unitVersion.major
            || held.firmwareMinor != (uint8_t) unitVersion.minor)
        {
            library->setDevice (unitVersion.model, (uint8_t) unitVersion.major, (uint8_t) unitVersion.minor);
            deviceManager->queueLibraryLoad();
        }
    }
}

//==============================================================================
void EffectEditorContent::parameterValueReceived (ParamValue& value)
{
    const int channelIndex = currentChannelOf (value.effectId);

    // Fixes by the shown block's type.
    bool listSource = false;
    if (value.effectId == effectId)
    {
        switch (blockType)
        {
            case BlockType::pitch:
                if (value.paramId == 107)
                {
                    value.valueIndex = -1;
                    for (int i = 0; i < 12; ++i)
                        if (value.displayText.trim() == noteNames[i])
                            value.valueIndex = i;
                }
                listSource = (value.paramId >= 64 && value.paramId <= 70) || value.paramId == 107;
                break;
            case BlockType::multiDelay:
                listSource = value.paramId == 59 || value.paramId == 60;
                break;
            case BlockType::cab:
                // A slot text that is no number reads as no slot (-1), which
                // the cabinet name shows as unknown.
                if (value.paramId >= 4 && value.paramId <= 7)
                    value.valueIndex = cabSlotIndexOfText (value.displayText);
                break;
            case BlockType::looper:
                if (value.paramId == 8 || value.paramId == 9 || value.paramId == 11 || value.paramId == 12)
                    value.valueIndex = std::isfinite (value.value) && std::abs (value.value) < 2.0e9f
                                           ? (int32_t) value.value : 0;
                break;
            default:
                break;
        }
    }

    auto* services = ServiceRegistry::getInstance();
    auto* effects = services != nullptr ? services->getEffectManager() : nullptr;

    bool stale = false;
    if (listSource && effects != nullptr)
    {
        ParamValue stored;
        stale = ! effects->getParamValue (value.effectId, value.paramId, channelIndex, stored)
                || stored.displayText != value.displayText;
    }

    // A reply with the integer value only shows the name of that value, as
    // the cache gives it from the parameter's definition. The value goes into
    // the cache only when the program is sure of the channel it belongs to:
    // one answered around a channel switch is shown, but filed under no
    // channel (the page reads the block again once the switch settled).
    ParamValue shown = value;
    if (effects != nullptr)
    {
        if (isDeliveredChannelSettled (value.effectId))
        {
            effects->storeParamValue (channelIndex, value);
            if (value.displayText.isEmpty())
                effects->getParamValue (value.effectId, value.paramId, channelIndex, shown);
        }
        else if (value.displayText.isEmpty())
        {
            effects->getValueStringOf (value.effectId, value.paramId, value.valueIndex, shown.displayText);
        }
    }
    applyParamValue (nullptr, shown);

    // A value that chooses the variant or the pages offered: the tabs follow
    // it (the user's page stays where it still is).
    if (value.effectId == effectId && effectId != 0
        && ((typeParamId != noParam && value.paramId == typeParamId) || (variantParamId != noParam && value.paramId == variantParamId)
            || isVariantControllingParam (value.paramId)))
        selectVariant();

    if (stale)
        refreshDependentLists (value.paramId);

    if (graphResumePending && (transport == nullptr || transport->getNumQueuedRequests() < maxQueuedRequests))
    {
        graphResumePending = false;
        requestGraphData (true);
    }
}

void EffectEditorContent::parameterReceived (ParamValue& value)
{
    parameterValueReceived (value);
}

void EffectEditorContent::command25Received (ParamValue& value)
{
    parameterValueReceived (value);
    for (auto* control : controls)
        if (auto* graph = dynamic_cast<K3GraphCtrl*> (control))
            for (int j = 0; j < K3GraphCtrl::numCurves; ++j)
                if (auto* slot = graph->getCurveSlot (j); slot != nullptr && slot->markerXParam == value.paramId)
                {
                    slot->valuePending = false;
                    graph->setMarkerPosition (j, std::isfinite (value.value) ? value.value : 0.0f);
                }
}

void EffectEditorContent::command34Received (uint32_t firstArg, uint32_t secondArg, uint32_t value)
{
    juce::ignoreUnused (firstArg);
    if (secondArg < (uint32_t) K3GraphCtrl::numCurves)
        setGraphCurveValue ((int) secondArg, (int) value);
}

int EffectEditorContent::analyserPoints (const float* raw, int received, int bandsIndex, float* out)
{
    // 32, 64 or 128 bands; never more points than the reply carried.
    const int shift = juce::jlimit (0, 2, bandsIndex);
    const int count = juce::jmin (32 << shift, juce::jlimit (0, maxCurvePoints, received));
    for (int i = 0; i < count; ++i)
    {
        const float v = raw[i];
        const float db = std::isfinite (v) && v > 0.0f ? 10.0f * std::log10 (v) : (v == INFINITY ? 10.0f : -110.0f);
        out[i] = (juce::jlimit (-110.0f, 10.0f, db) + 110.0f) / 120.0f;
    }
    return count;
}

void EffectEditorContent::command35DataReceived (uint32_t firstArg, uint32_t secondArg, const uint8_t* data, int wordCount)
{
    juce::ignoreUnused (firstArg);
    if (data == nullptr || secondArg > 0xFFFF)
        return;
    const int curve = (int) secondArg;
    const int received = juce::jlimit (0, maxCurvePoints, wordCount);

    float points[maxCurvePoints] {};
    for (int i = 0; i < received; ++i)
    {
        float v = 0.0f;
        std::memcpy (&v, data + 4 * i, sizeof (v));
        points[i] = v;
    }

    int count = received;
    if (blockType == BlockType::rta)
    {
        ParamValue bands;
        const int bandsIndex = getCachedValue ((uint16_t) rtaBandsParam, bands) ? bands.valueIndex : 0;
        float scaled[maxCurvePoints] {};
        count = analyserPoints (points, received, bandsIndex, scaled);
        std::memcpy (points, scaled, sizeof (points));
    }
    else
    {
        // Curves that are no numbers draw at the floor.
        for (int i = 0; i < count; ++i)
            if (! std::isfinite (points[i]))
                points[i] = 0.0f;
    }

    juce::Array<K3GraphCtrl*> graphs;
    collectGraphsForCurve (curve, graphs);
    for (auto* graph : graphs)
    {
        graph->setTrace (curve, points, count);
        updateControlVisibility (*graph);
    }
}

void EffectEditorContent::command57Received (uint32_t firstArg, uint32_t secondArg, uint32_t value)
{
    if (firstArg > 0xFFFF || secondArg > 0xFFFF)
        return;
    auto* control = findControl ((uint16_t) firstArg, (uint16_t) secondArg);
    if (control == nullptr)
    {
        // Controls addressed through their modifier parameter.
        for (auto* candidate : controls)
        {
            const auto id = candidate->getEffectId() != 0 ? candidate->getEffectId() : effectId;
            if (id == firstArg && candidate->getModifierParamId() == secondArg)
            {
                control = candidate;
                break;
            }
        }
    }
    if (control != nullptr)
        control->applyModifierReply (value != 0);
}

void EffectEditorContent::paramInfoReceived (uint16_t fxId, uint16_t paramId)
{
    auto* control = findControl (fxId, paramId);
    if (control == nullptr)
        return;
    auto* services = ServiceRegistry::getInstance();
    auto* effects = services != nullptr ? services->getEffectManager() : nullptr;
    const auto definition = effects != nullptr ? effects->findParamDefinition (fxId, paramId) : nullptr;
    if (control->applyDefinitionReply (definition.get()))
        refreshDependentLists (paramId);
}

juce::String EffectEditorContent::sonalignStatusText (uint32_t status)
{
    switch (status)
    {
        case 0: return "Sonalign successfully exported.";
        case 1: return "Error: Sonalign Export encountered an invalid message.";
        case 2: return "Error: Sonalign Export encountered an invalid id.";
        case 3: return "Error: Sonalign Export encountered an invalid parameter.";
        case 4: return "Error: Sonalign Export encountered an invalid value.";
        case 5: return "Error: Sonalign Export encountered an invalid argument.";
        case 6: return "Error: Sonalign Export encountered a function failure.";
        case 7: return "Error: Sonalign Export failed due to excessive CPU.";
        default: return juce::String::formatted ("Error: Sonalign Export encountered unknown error (%d).", (int) status);
    }
}

void EffectEditorContent::statusReceived (uint32_t status)
{
    if (status == 0)
    {
        if (auto* content = findParentComponentOfClass<PanelHost>())
            content->showBubbleMessage (sonalignStatusText (0), sonalignMessageMs);
        return;
    }
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Sonalign Export", sonalignStatusText (status));
}

void EffectEditorContent::blockDataReceived (uint16_t blockId, const BlockDump& dump, const juce::MemoryBlock& bytes)
{
    juce::ignoreUnused (bytes);
    blockDataPending = false;
    channelTypeNames.clear();

    // The page's block only: data of another block, of none or of a shunt
    // name no channels here.
    if (blockId == 0 || blockId != effectId || isShuntId (blockId))
        return;

    int typeParam = -1;
    if (blockType == BlockType::multiDelay)
        typeParam = 114;
    else if (blockType == BlockType::plexDelay)
        typeParam = 90;
    else
        typeParam = ::getVariantParamId (blockId);
    if (typeParam < 0)
        return;

    auto* services = ServiceRegistry::getInstance();
    auto* effects = services != nullptr ? services->getEffectManager() : nullptr;
    const auto definition = effects != nullptr ? effects->findParamDefinition (blockId, (uint16_t) typeParam) : nullptr;
    if (definition == nullptr)
        return;
    const auto texts = definition->getValueStrings();
    if (texts.isEmpty())
        return;

    BlockStatus record;
    if (deviceManager == nullptr || ! deviceManager->getBlockInfo (blockId, record))
        return;
    const int channels = juce::jlimit (0, 8, (int) record.getChannelCount());
    const int stride = record.getParamCount();
    if (stride <= 0)
        return;

    collectChannelTypeNames (dump.words, typeParam, channels, stride, texts, channelTypeNames);
}

void EffectEditorContent::collectChannelTypeNames (const std::vector<int32_t>& words, int typeParam, int channels,
                                                   int stride, const juce::StringArray& texts, juce::StringArray& out)
{
    if (typeParam < 0 || stride < 0)
        return;
    const auto size = (int64_t) words.size();
    for (int k = 0; k < channels; ++k)
    {
        // Never past the end of the values the unit sent.
        const int64_t position = (int64_t) typeParam + (int64_t) k * stride;
        if (position >= size)
            break;
        const int index = words[(size_t) position];
        if (juce::isPositiveAndBelow (index, texts.size()))
            out.add (texts[index]);
    }
}

int32_t EffectEditorContent::cabSlotIndexOfText (const juce::String& text)
{
    const auto number = readSlotNumber (text);
    return number > 0 ? number - 1 : -1;
}
