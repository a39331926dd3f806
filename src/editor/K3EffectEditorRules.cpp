#include "editor/K3EffectEditorContent.h"

#include "controls/CabNameLabel.h"
#include "controls/K3GraphCtrl.h"
#include "controls/K3MeterCtrl.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/K3RotaryKnob.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/DeviceStateRecords.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "model/EffectPage.h"
#include "model/K3EffectLayoutManager.h"
#include "model/QVLEffectParam.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"
#include "widgets/TarqonReadout.h"

#include <cmath>

// The device layer's rules that run after a value was put into a control:
// labels that change with a mode, controls shown, hidden, enabled or dimmed
// by another parameter, cabinet slots, scene-dependent controls rebound to
// the current scene.

namespace
{
constexpr uint16_t cabNameLabelFirst = 0xFF04; // four cabinet name labels
constexpr uint16_t cabSlotLabelFirst = 0xFF08; // four slot labels
constexpr uint16_t cabMuteButtonFirst = 0xFF0C; // four mute buttons
constexpr uint16_t cabSoloButtonFirst = 0xFF10; // four solo buttons

constexpr uint16_t scaleChoiceParam = 96;   // Global: the scale the page shows
constexpr uint16_t firstScaleNote = 902;    // Global: 32 scales of 12 notes
constexpr uint16_t lastScaleNote = 1285;
constexpr int notesPerScale = 12;

constexpr uint16_t firstSceneLevel = 18;    // Output: the level of scene 1 .. 8
constexpr int numSceneLevels = 8;
const juce::Colour currentSceneLevelColour { 0xFF00CCFFu };
const juce::Colour otherSceneLevelColour { 0xFF888888u };

constexpr uint16_t sonalignBankParam = 18;       // Sonalign: the export target's bank,
constexpr uint16_t sonalignSlotParam = 19;       // its slot,
constexpr uint16_t sonalignNameReadout = 0xFFF1; // the result's name
constexpr uint16_t sonalignCabLabel = 0xFFF4;    // and the target cab's name label

constexpr uint16_t modifierSourceParam = 0; // a Modifier block's source,
constexpr uint16_t modifierTargetFx = 8;    // the block it drives
constexpr uint16_t modifierTargetParam = 9; // and that block's parameter

juce::Component* asComponent (QVLEffectParam* c) noexcept { return dynamic_cast<juce::Component*> (c); }

void setVisibleIfAny (QVLEffectParam* c, bool visible)
{
    if (auto* component = asComponent (c))
        component->setVisible (visible);
}

void setEnabledIfAny (QVLEffectParam* c, bool enabled)
{
    if (auto* component = asComponent (c))
        component->setEnabled (enabled);
}

// The block's values are read again at the next refresh, whatever its
// change counter says then.
void readBlockAgain (BlockSetCnt& blocks, uint16_t fxId)
{
    if (auto* item = blocks.findItem ((int16_t) fxId))
    {
        item->count = 0;
        item->lastCount = -1;
        item->hold.end();
    }
}

// The parameters of cabinet slot n, each dimmed with the slot.
juce::Array<uint16_t> cabSlotParams (int n)
{
    const int ids[] = { 8 + n, 12 + n, 20 + n, 48 + n, 16 + n, n, 4 + n, cabNameLabelFirst + n, 62 + n, 66 + n,
                        74 + n, 78 + n, 70 + n, 85 + n, 89 + n, 93 + n, 97 + n, 101 + n };
    juce::Array<uint16_t> out;
    for (int id : ids)
        out.add ((uint16_t) id);
    return out;
}
} // namespace

//==============================================================================
bool K3EffectEditorContent::cachedValue (uint16_t paramId, const ParamValue& v, ParamValue& out) const
{
    return getCachedValue (effectId, paramId, currentChannelOf (v.effectId), out);
}

int K3EffectEditorContent::currentScene() const
{
    int scene = 0;
    if (deviceManager == nullptr || ! deviceManager->getCurrentScene (scene))
        return 0;
    return scene & 7;
}

bool K3EffectEditorContent::isOutputPage() const noexcept
{
    return blockType >= BlockType::firstOutput && blockType <= BlockType::lastOutput;
}

void K3EffectEditorContent::colourSceneLevel (uint16_t fxId, int paramId, int scene)
{
    const bool current = paramId - firstSceneLevel == scene;
    for (auto* control : controlsBound (fxId, (uint16_t) paramId))
        if (auto* slider = dynamic_cast<QVLSliderComponent*> (control))
            slider->setIndicatorColour (current ? currentSceneLevelColour : otherSceneLevelColour);
}

void K3EffectEditorContent::followSceneOnOutputPage()
{
    if (! isOutputPage())
        return;
    const int scene = currentScene();
    if (scene == sceneLevelsColouredFor)
        return;
    // The highlight does not wait for the levels to be read again: the
    // unit's scene may come after them.
    sceneLevelsColouredFor = scene;
    for (int p = firstSceneLevel; p < firstSceneLevel + numSceneLevels; ++p)
        colourSceneLevel (effectId, p, scene);
}

void K3EffectEditorContent::followSceneOnSceneMidiPage()
{
    if (blockType != BlockType::sceneMidi || effectId == 0)
        return;
    const int scene = currentScene();
    if (scene == sceneMidiBoundFor)
        return;
    sceneMidiBoundFor = scene;
    bool moved = false;
    for (auto* control : getControls())
    {
        int16_t base = 0;
        if (control == nullptr || ! control->getDynamicParamId (base))
            continue;
        const auto bound = (uint16_t) (base + 8 * scene);
        if (control->getParamId() == bound)
            continue;
        control->setParamId (bound);
        moved = true;
    }
    // The rows now stand for other parameters: their values are read.
    if (moved)
    {
        readBlockAgain (watchedBlocks, effectId);
        pendingRefreshIds.addIfNotAlreadyThere ((int16_t) effectId);
    }
}

void K3EffectEditorContent::onValueApplied (QVLEffectParam* c, const ParamValue& v)
{
    EffectEditorContent::onValueApplied (c, v);

    const auto firmware = readFirmware();
    const int p = v.paramId;
    ParamValue other;

    switch (blockType)
    {
        case BlockType::global:
            if (p == scaleChoiceParam)
                applyScaleChoiceRule (c, v);
            break;

        case BlockType::namPlayer:
            if (p == 0)
                applyNamModelRule (c, v);
            break;

        case BlockType::controllers:
            if (getBlockTypeOfEffect (v.effectId) == BlockType::modifier)
                applyModifierTextRule (c, v);
            break;

        case BlockType::parametricEq:
            if (firmware.major < 12)
                break;
            if (p == 15)
            {
                setVisibleIfAny (findControl (v.effectId, 30), v.valueIndex == 2);
                setVisibleIfAny (findControl (v.effectId, 10), v.valueIndex != 2);
                setVisibleIfAny (findControl (v.effectId, 5), v.valueIndex != 2);
            }
            else if (p == 19)
            {
                setVisibleIfAny (findControl (v.effectId, 31), v.valueIndex == 2);
                setVisibleIfAny (findControl (v.effectId, 14), v.valueIndex != 2);
                setVisibleIfAny (findControl (v.effectId, 9), v.valueIndex != 2);
            }
            break;

        case BlockType::amp:
            if (p == 20)
            {
                if (page == nullptr || page->pageNumber == 0 || ! cachedValue (24, v, other))
                    break;
                if (firmware.major >= 16)
                {
                    auto* presence = findControl (v.effectId, 20);
                    auto* highCut = findControl (v.effectId, 133);
                    if (presence != nullptr && highCut != nullptr)
                    {
                        setVisibleIfAny (presence, other.valueIndex != 0);
                        setVisibleIfAny (highCut, other.valueIndex == 0);
                    }
                }
                else if (auto* knob = dynamic_cast<QVLRotaryKnob*> (c))
                {
                    knob->setParamName (other.valueIndex == 0 ? "High Cut" : "Presence");
                }
            }
            else if (p == 120)
            {
                // The meter shows 1 / sqrt of the value; a value of 0 or
                // below has no such level and leaves the meter as it is.
                if (auto* meter = dynamic_cast<K3MeterCtrl*> (c); meter != nullptr && firmware.major >= 16 && v.value > 0.0f)
                    meter->setLevel (1.0f / std::sqrt (v.value), {});
            }
            else if (p == 140)
            {
                setEnabledIfAny (findControl (v.effectId, 128), v.valueIndex == 0);
            }
            else if (p == 128)
            {
                if (cachedValue (140, v, other) && other.valueIndex != 0 && findControl (v.effectId, 128) != nullptr)
                    if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (c))
                        dropDown->setText (v.displayText);
            }
            break;

        case BlockType::cab:
            applyCabRule (c, v);
            break;

        case BlockType::multiDelay:
            if (p == 59 || p == 60)
                applyTextRule (c, v);
            break;

        case BlockType::pitch:
            if ((p >= 64 && p <= 70) || p == 107)
                applyTextRule (c, v);
            else if (p == 114 || p == 115)
            {
                auto* knob = dynamic_cast<QVLRotaryKnob*> (findControl (v.effectId, 115));
                if (knob != nullptr && cachedValue (114, v, other))
                {
                    if (other.valueIndex != 0)
                    {
                        knob->setEnabled (true);
                    }
                    else
                    {
                        knob->setUnitText ({});
                        knob->setValueText ("N/A");
                        knob->setEnabled (false);
                    }
                }
            }
            break;

        case BlockType::firstInput:
            if (p == 4 && v.valueIndex == 0)
            {
                if (v.displayText.isNotEmpty())
                {
                    if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (c))
                        dropDown->setText (v.displayText);
                }
                else
                {
                    requestParameterValue (v.effectId, 4);
                }
            }
            break;

        case BlockType::looper:
            if (p == 9)
            {
                if (auto* graph = findGraph())
                    graph->setCurveValue (0, v.valueIndex != 0);
            }
            else if (p == 10)
            {
                if (auto* toggle = dynamic_cast<K3ToggleCtrl*> (c); toggle != nullptr && cachedValue (9, v, other))
                    toggle->setParamName (other.valueIndex == 0 ? "Erase" : "Undo");
            }
            else if (p == 15)
            {
                if (auto* meter = dynamic_cast<K3MeterCtrl*> (findControl (v.effectId, 22)))
                    meter->setLevel (v.value, {});
            }
            else if (p == 16 || p == 17)
            {
                if (auto* graph = findGraph())
                    graph->setMarkerPosition (p - 16, v.value);
            }
            break;

        case BlockType::eqMatch:
            if (p == sonalignBankParam || p == sonalignSlotParam)
                applySonalignTargetRule (c, v);
            break;

        case BlockType::sceneMidi:
            if (p < 64)
            {
                const bool on = v.valueIndex != 0;
                for (auto* control : controlsBound (v.effectId, (uint16_t) (p + 64)))
                    setEnabledIfAny (control, on);
                for (auto* control : controlsBound (v.effectId, (uint16_t) (p + 192)))
                    setEnabledIfAny (control, on);
                if (p / 8 == currentScene())
                    for (auto* control : controlsBound (v.effectId, (uint16_t) (258 + p % 8)))
                        setEnabledIfAny (control, on);
                for (auto* control : controlsBound (v.effectId, (uint16_t) (p + 128)))
                    setEnabledIfAny (control, v.valueIndex == 1);
            }
            else if (p >= 128 && p <= 255)
            {
                if (auto* readout = findControl (v.effectId, (uint16_t) p);
                    dynamic_cast<ReadoutControl*> (readout) != nullptr || dynamic_cast<TarqonReadout*> (readout) != nullptr)
                    readout->showDeviceValue ((uint16_t) v.valueIndex, 0, juce::String (v.valueIndex));
            }
            rebindToScene (c, v);
            break;

        case BlockType::firstOutput:
        case BlockType::firstOutput + 1:
        case BlockType::firstOutput + 2:
        case BlockType::lastOutput:
            // The level fader of the scene the unit plays stands out.
            if (p >= firstSceneLevel && p < firstSceneLevel + numSceneLevels)
                colourSceneLevel (v.effectId, p, currentScene());
            break;

        case BlockType::irPlayer:
            if (p == 0 || p == 1 || p == 11 || p == 12)
                if (auto* label = dynamic_cast<CabNameLabel*> (findControl (v.effectId, p < 11 ? 23 : 24)))
                {
                    if (p == 0 || p == 11)
                        label->setCabBank (v.valueIndex);
                    else
                        label->setCabSlot (v.valueIndex);
                    label->updateResolutionBadge();
                }
            break;

        default:
            break;
    }
}

//==============================================================================
juce::Array<QVLEffectParam*> K3EffectEditorContent::controlsBound (uint16_t fxId, uint16_t paramId) const
{
    juce::Array<QVLEffectParam*> out;
    for (auto* control : getControls())
        if (control->getParamId() == paramId && (control->getEffectId() != 0 ? control->getEffectId() : effectId) == fxId)
            out.add (control);
    return out;
}

K3GraphCtrl* K3EffectEditorContent::findGraph() const
{
    for (auto* control : getControls())
        if (auto* graph = dynamic_cast<K3GraphCtrl*> (control))
            return graph;
    return nullptr;
}

void K3EffectEditorContent::applyTextRule (QVLEffectParam* c, const ParamValue& v)
{
    if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (c))
    {
        dropDown->setEnabled (v.displayText.isNotEmpty());
        dropDown->selectItemByText (v.displayText);
    }
}

void K3EffectEditorContent::applyCabRule (QVLEffectParam* c, const ParamValue& v)
{
    juce::ignoreUnused (c);
    const int p = v.paramId;

    if (p >= 0 && p <= 7)
    {
        if (auto* label = dynamic_cast<CabNameLabel*> (findControl (v.effectId, (uint16_t) (cabNameLabelFirst + p % 4))))
        {
            if (p < 4)
                label->setCabBank (v.valueIndex);
            else
                label->setCabSlot (v.valueIndex);
            label->updateResolutionBadge();
        }
    }
    else if (p >= 24 && p <= 27)
    {
        const int n = p - 24;
        if (auto* mute = dynamic_cast<QVLPaintedButton*> (findControl (v.effectId, (uint16_t) (cabMuteButtonFirst + n))))
            mute->setToggleState (v.valueIndex == 1, juce::dontSendNotification);
        if (auto* solo = dynamic_cast<QVLPaintedButton*> (findControl (v.effectId, (uint16_t) (cabSoloButtonFirst + n))))
            solo->setToggleState (v.valueIndex == 2, juce::dontSendNotification);
        for (auto* control : getControls())
            if (auto* graph = dynamic_cast<K3GraphCtrl*> (control))
                graph->setCurveValue (n, v.valueIndex != 1);
    }
    else if (p == 42)
    {
        static const char* const splitNames[] = { "CAB 1L", "CAB 2R", "CAB 3L", "CAB 4R" };
        static const char* const plainNames[] = { "CAB 1", "CAB 2", "CAB 3", "CAB 4" };
        for (int n = 0; n < 4; ++n)
            if (auto* label = dynamic_cast<QVLLabelComponent*> (findControl (v.effectId, (uint16_t) (cabSlotLabelFirst + n))))
            {
                label->setText (v.valueIndex == 0 ? splitNames[n] : plainNames[n], juce::dontSendNotification);
                label->fitWidthToText();
            }
    }

    // Dimming: a muted slot, and while any slot is soloed every slot that
    // is not, shows at half strength. All four slots are dimmed anew: the
    // unit answers the four states one by one, so a solo arriving for slot 3
    // must also dim slots 1 and 2, whose own values came before it.
    if (p >= 24 && p <= 27)
    {
        int states[4] = { 0, 0, 0, 0 };
        bool soloActive = false;
        for (int n = 0; n < 4; ++n)
        {
            ParamValue other;
            if (n == p - 24)
                states[n] = v.valueIndex;
            else if (cachedValue ((uint16_t) (24 + n), v, other))
                states[n] = other.valueIndex;
            soloActive = soloActive || states[n] == 2;
        }
        for (int n = 0; n < 4; ++n)
        {
            const float alpha = (soloActive && states[n] != 2) || states[n] == 1 ? 0.5f : 1.0f;
            for (auto id : cabSlotParams (n))
                for (auto* control : controlsBound (v.effectId, id))
                    if (auto* component = asComponent (control))
                        component->setAlpha (alpha);
        }
    }
}

void K3EffectEditorContent::applySonalignTargetRule (QVLEffectParam* c, const ParamValue& v)
{
    auto* label = dynamic_cast<CabNameLabel*> (findControl (v.effectId, sonalignCabLabel));

    if (v.paramId == sonalignBankParam)
    {
        sonalignTarget.bank = v.valueIndex;
        if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (c))
            dropDown->getChoiceText (sonalignTarget.bankText);
        if (label != nullptr)
        {
            label->setCabBank (v.valueIndex);
            label->updateResolutionBadge();
        }
        return;
    }

    // The slot: shown counting from 1, its cab named on the label and, until
    // the user has named the result, proposed as the result's name.
    sonalignTarget.slot = v.valueIndex;
    sonalignTarget.slotText = juce::String (v.valueIndex + 1);
    if (auto* number = dynamic_cast<CabNumReadout*> (c))
        number->setNumberText (sonalignTarget.slotText);
    if (label != nullptr)
    {
        label->setCabSlot (v.valueIndex);
        label->updateResolutionBadge();
    }
    if (sonalignTarget.nameSent || deviceManager == nullptr)
        return;
    ParamValue bank;
    if (cachedValue (sonalignBankParam, v, bank))
        sonalignTarget.bank = bank.valueIndex;
    juce::String name;
    int32_t kind = 0;
    if (! deviceManager->getCabSlot (sonalignTarget.bank, sonalignTarget.slot, name, kind))
        return;
    sonalignTarget.cabName = name;
    // An empty slot has no name to propose; a name being typed stays.
    auto* readout = findControl (v.effectId, sonalignNameReadout);
    if (readout == nullptr || name == "<EMPTY>" || readout->isValueEditorOpen())
        return;
    readout->showDeviceValue (0, 0, name);
}

void K3EffectEditorContent::applyScaleChoiceRule (QVLEffectParam* c, const ParamValue& v)
{
    if (c == nullptr)
        return;
    const auto seen = scaleChoiceSeen.find (c);
    if (seen != scaleChoiceSeen.end() && seen->second == v.valueIndex)
        return;
    scaleChoiceSeen[c] = v.valueIndex;

    // The page's note controls show the chosen scale, in page order. A
    // choice that would reach past the last scale binds nothing: the
    // controls would edit other global parameters.
    juce::Array<QVLEffectParam*> notes;
    for (auto* control : getControls())
        if (control->getParamId() >= firstScaleNote && control->getParamId() <= lastScaleNote)
            notes.add (control);
    const int first = firstScaleNote + notesPerScale * v.valueIndex;
    if (v.valueIndex < 0 || first + notes.size() - 1 > lastScaleNote)
        return;
    for (int k = 0; k < notes.size(); ++k)
    {
        notes[k]->setParamId ((uint16_t) (first + k));
        notes[k]->requestHold.end();
    }
    readBlockAgain (watchedBlocks, v.effectId);
}

void K3EffectEditorContent::applyModifierTextRule (QVLEffectParam* c, const ParamValue& v)
{
    const auto modifier = v.effectId;
    if (v.paramId == modifierSourceParam && v.valueIndex != 0)
    {
        requestParameter (modifier, modifierTargetFx);
        requestParameter (modifier, modifierTargetParam);
    }

    QVLEffectParam* target = nullptr;
    if (v.paramId == modifierSourceParam)
        target = c;
    else if (v.paramId == modifierTargetFx || v.paramId == modifierTargetParam)
        target = findControl (modifier, modifierSourceParam);

    auto* label = dynamic_cast<QVLLabelComponent*> (target);
    juce::String text;
    if (label == nullptr || effectManager == nullptr
        || ! effectManager->getModifierText (modifier, layoutManager, text))
        return;
    label->setText (text, juce::dontSendNotification);
    label->fitWidthToText();
}

void K3EffectEditorContent::rebindToScene (QVLEffectParam* c, const ParamValue& v)
{
    int16_t base = 0;
    if (c == nullptr || ! c->getDynamicParamId (base))
        return;
    const auto bound = (uint16_t) (base + 8 * currentScene());
    if (bound == v.paramId)
        return;
    c->setParamId (bound);
    readBlockAgain (watchedBlocks, v.effectId);
    pendingRefreshIds.addIfNotAlreadyThere ((int16_t) v.effectId);
}

//==============================================================================
void K3EffectEditorContent::resetPageRefresh()
{
    scaleChoiceSeen.clear();
    sceneLevelsColouredFor = -1;
    sceneMidiBoundFor = -1;
    EffectEditorContent::resetPageRefresh();
}

void K3EffectEditorContent::processReplies()
{
    EffectEditorContent::processReplies();
    followSceneOnOutputPage();
    followSceneOnSceneMidiPage();
    const auto ids = pendingRefreshIds;
    pendingRefreshIds.clear();
    for (auto id : ids)
        requestBlockRefresh ((uint16_t) id);
}

void K3EffectEditorContent::requestBlockRefresh (uint16_t fxId)
{
    if (! isUnitConnected())
        return;
    const auto firmware = readFirmware();
    const bool from1102 = firmware.major > 11 || (firmware.major == 11 && firmware.minor >= 2);
    const bool from1906 = firmware.major > 19 || (firmware.major == 19 && firmware.minor >= 6);
    if (from1102 && fxId == EffectId::global)
        return;
    juce::MidiMessage message;
    if (codec.buildCommand (message, from1102 ? 86u : 0u, fxId, from1906 ? 16301u : 10001u, 0))
        sendRequest (message);
}
