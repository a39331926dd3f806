#include "controls/Tier3ControlManager.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "controls/CabNameLabel.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3GraphCtrl.h"
#include "controls/K3MeterCtrl.h"
#include "controls/K3PaintedButton.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/K3RotaryKnob.h"
#include "controls/K3SliderComponent.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EditorControl.h"
#include "model/EditorControlKinds.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/PageLayout.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/SlcItem.h"
#include "widgets/TarqonReadout.h"
#include "widgets/QVLEffectParam_Impl.h"
#include "platform/StartupTrace.h"

#include <utility>

namespace
{
//==============================================================================
// The records' skin names, in each family's member order.
const char* const knobNames[] = { "knob", "knobCompact", "knobSmall", "knobMini", "knobMiniWide",
                                  "knobMiniReadout", "knobMiniReadout2", "knobMiniTight", "knobPerform" };
const char* const faderNames[] = { "slider", "sliderMiniA", "sliderMiniB", "hslider" };
const char* const toggleNames[] = { "toggle", "toggleHorz", "toggle-halfwidth", "toggleCompact",
                                    "toggle-looper-record", "toggle-looper-play", "toggle-looper-overdub",
                                    "toggle-looper-once", "toggle-looper-reverse", "toggle-looper-undo",
                                    "togglePerform" };
const char* const paintedButtonNames[] = { "btnRectangle", "btnRectangleLong", "btnSquare" };
// The third record has no skin name: no kind uses it.
const char* const k3PaintedButtonNames[] = { "btnBypass", "btnIgnoreScene", nullptr, "btnSquareReverse" };
const char* const dropDownNames[] = { "dropdown1", "dropdown1mhz", "dropdown1LFO", "dropdown1LFO-Off",
                                      "dropdown1Tight", "dropdown1TightXtra", "dropdown1Tight1Line", "dropdown1p5",
                                      "dropdown1p5Tight", "dropdown1p5Tight1Line", "dropdown1p5ThinTight1Line",
                                      "dropdown1p5NoLabel", "dropdown1p5Mini", "dropdownThin1Line",
                                      "dropdownThin2Line", "dropdownCompact", "dropdownCompact2", "dropdownCompact3",
                                      "dropdownNoLabel", "dropdownMini", "dropdownMiniReadout", "dropdownCabBank",
                                      "dropdownCabOrvane", "dropdownPerform", "dropdownLeftLabel",
                                      "dropdownLeftLabelShort", "dropdownLeftLabelLong", "dropdownExpert",
                                      "dropdownExpertSmall", "dropdownNamType" };
const char* const meterNames[] = { "meterRelVertNoReadout", "meterVuVert", "meterGainVert", "meterGainVertShort",
                                   "meterGainVertNoReadout", "meterRelHorzNoReadout", "meterGainHeadroom" };
const char* const labelNames[] = { "sectionLabel", "labelBold", "labelPage", "labelCabName", "labelSliderTicks",
                                   "labelModifier", "labelSeperator", "emptyControl", "labelMenuArrow",
                                   "labelExpertHeader" };
const char* const graphNames[] = { "graph3", "graph4", "graph_eq", "graph_lfo", "graph_trem", "graph_phaser",
                                   "graph_reverb", "graph_filter", "graph_megatap", "graph_modifier",
                                   "graph_comp_studio", "graph_peq", "graph_adsr", "graph_adsr_marker", "graph_rta",
                                   "graph_eqMatch", "graph_eqMatch2", "graph_eqMatch3", "graph_looper", "graph_cab",
                                   "graph_cabZoom", "graph_cab_mm", "graph_cabZoom_mm" };
const char* const readoutNames[] = { "readoutCtrl", "readoutCtrl8", "readoutNameLong", "readoutNameShort",
                                     "readoutNameShortRO", "readoutLeftLabel" };
const char* const tarqonReadoutNames[] = { "readoutValueFloat", "readoutValueInt", "readoutMidiBlock" };
const char* const namTextNames[] = { "textNamMetadata", "textNamNote" };

enum class Family
{
    none,
    knob,
    fader,
    toggle,
    paintedButton,
    k3PaintedButton,
    dropDown,
    meter,
    label,
    graph,
    cabNumber,
    orvane,
    readout,
    tarqonReadout,
    sliderExpert,
    namText,
    attributed
};

struct RecordRef
{
    Family family = Family::none;
    int index = 0;
};

template <size_t N>
int indexIn (const char* const (&names)[N], const juce::String& name)
{
    for (size_t i = 0; i < N; ++i)
        if (names[i] != nullptr && name == names[i])
            return static_cast<int> (i);
    return -1;
}

// The record a skin name fills; the families are searched in member order,
// the first match decides.
RecordRef findRecordByName (const juce::String& name)
{
    const std::pair<Family, int> candidates[] = {
        { Family::knob, indexIn (knobNames, name) },
        { Family::fader, indexIn (faderNames, name) },
        { Family::toggle, indexIn (toggleNames, name) },
        { Family::paintedButton, indexIn (paintedButtonNames, name) },
        { Family::k3PaintedButton, indexIn (k3PaintedButtonNames, name) },
        { Family::dropDown, indexIn (dropDownNames, name) },
        { Family::meter, indexIn (meterNames, name) },
        { Family::label, indexIn (labelNames, name) },
        { Family::graph, indexIn (graphNames, name) },
        { Family::cabNumber, name == "readoutCabNumber" ? 0 : -1 },
        { Family::orvane, name == "orvaneControl" ? 0 : -1 },
        { Family::readout, indexIn (readoutNames, name) },
        { Family::tarqonReadout, indexIn (tarqonReadoutNames, name) },
        { Family::sliderExpert, name == "sliderExpert" ? 0 : -1 },
        { Family::namText, indexIn (namTextNames, name) },
        { Family::attributed, name == "labelAttributed" ? 0 : -1 },
    };
    for (const auto& [family, index] : candidates)
        if (index >= 0)
            return { family, index };
    return {};
}

juce::String kindName (int kind)
{
    for (const auto* row = editorControlKindTable; row->id != -1; ++row)
        if (row->id == kind)
            return row->name;
    return {};
}

// The record a kind draws with: its own name's, but "btnKillDry" draws with
// "btnBypass".
RecordRef findRecordForKind (int kind)
{
    if (kind == EditorControlKind::btnKillDry)
        return { Family::k3PaintedButton, 0 };
    if (kind <= EditorControlKind::spacer || kind > EditorControlKind::count)
        return {};
    return findRecordByName (kindName (kind));
}

bool contains (const BlockTypeParamEntry* table, int blockType, int paramId) noexcept
{
    for (const auto* row = table; row->blockType != -1; ++row)
        if (row->blockType == blockType && row->paramId == paramId)
            return true;
    return false;
}

// KNOB_CONTRAST 1, 2, anything else.
float contrastAlpha (int contrast) noexcept
{
    return contrast == 1 ? 0.5f : (contrast == 2 ? 0.75f : 1.0f);
}

juce::String printableAscii()
{
    juce::String chars;
    for (juce::juce_wchar c = 32; c <= 126; ++c)
        chars << juce::String::charToString (c);
    return chars;
}

// A control being made: the component, owned until it is handed over, and
// its binding.
struct Made
{
    std::unique_ptr<juce::Component> component;
    QVLEffectParam_Impl* binding = nullptr;

    template <typename Control>
    Control* take (std::unique_ptr<Control> control)
    {
        auto* raw = control.get();
        binding = raw;
        component = std::move (control);
        return raw;
    }
};
} // namespace

//==============================================================================
Tier3ControlManager::NamCreators& Tier3ControlManager::namCreators()
{
    static NamCreators creators;
    return creators;
}

Tier3ControlManager::Tier3ControlManager()
{
    if (auto* services = ServiceRegistry::getInstance())
        takeDependencies (services->getSkinManager(), services->getEffectManager(), services->getLayoutManager(),
                          services->getConfiguration(), services->getDeviceManager(), services->getImageDepot());
}

Tier3ControlManager::Tier3ControlManager (const SkinManager* skinDocument, K3EffectManager* effects,
                                          K3EffectLayoutManager* layouts, K3GlobalConfiguration* configuration,
                                          K3DeviceManager* device, ImageDepot* depot)
{
    takeDependencies (skinDocument, effects, layouts, configuration, device, depot);
}

Tier3ControlManager::~Tier3ControlManager() = default;

void Tier3ControlManager::takeDependencies (const SkinManager* skinDocument, K3EffectManager* effects,
                                            K3EffectLayoutManager* layouts, K3GlobalConfiguration* configuration,
                                            K3DeviceManager* device, ImageDepot* depot)
{
    skin = skinDocument;
    effectManager = effects;
    layoutManager = layouts;
    settings = configuration;
    deviceManager = device;
    imageDepot = depot;
}

//==============================================================================
void Tier3ControlManager::readGenericControls (const SkinManager* skinDocument)
{
    pendingSkin = nullptr;
    readWidgets (skinDocument, Widgets::all);
}

void Tier3ControlManager::readGenericControlsOnFirstUse (const SkinManager* skinDocument)
{
    // The labels at once: the block editor's page tabs are made with the
    // first window. Each record is read from its own widgets only, so the
    // two steps fill the records as one reading would.
    readWidgets (skinDocument, Widgets::labels);
    pendingSkin = skinDocument;
}

void Tier3ControlManager::readPendingGenericControls() const
{
    if (pendingSkin == nullptr)
        return;
    // The records are filled in place: what callers see through the const
    // accessors is the read records, as if they had been read at start-up.
    auto& self = const_cast<Tier3ControlManager&> (*this);
    const StartupTrace::Section section ("controls.readGenericControls");
    self.readWidgets (std::exchange (self.pendingSkin, nullptr), Widgets::allButLabels);
}

void Tier3ControlManager::readWidgets (const SkinManager* skinDocument, Widgets which)
{
    if (skinDocument == nullptr || skinDocument->getRootElement() == nullptr)
        return;
    const auto* section = skinDocument->getRootElement()->getChildByName ("GenericControls");
    if (section == nullptr)
        return;

    for (const auto* element : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = element->getStringAttribute ("name");

        // Not read by a reader: a copy of "dropdown1" as it stands now, with a
        // caption that may squeeze its text further.
        if (name == "dropdown1mhz")
        {
            if (which == Widgets::labels)
                continue;
            dropDowns[1] = dropDowns[0];
            dropDowns[1].label.minHorzScale = getSkinDouble (*element, "minHorzScale", 0.7);
            continue;
        }

        const auto ref = findRecordByName (name);
        if ((which == Widgets::labels && ref.family != Family::label)
            || (which == Widgets::allButLabels && ref.family == Family::label))
            continue;
        const auto i = static_cast<size_t> (ref.index);
        switch (ref.family)
        {
            case Family::knob:            readRotaryKnobProperties (skinDocument, element, knobs[i]); break;
            case Family::fader:           readSliderCtrlProperties (skinDocument, element, faders[i]); break;
            case Family::toggle:          readToggleCtrlProperties (skinDocument, element, toggles[i]); break;
            case Family::paintedButton:   readPaintedButtonProperties (skinDocument, element, paintedButtons[i]); break;
            case Family::k3PaintedButton: readK3PaintedButtonProperties (skinDocument, element, k3PaintedButtons[i]); break;
            case Family::dropDown:        readParamControlProperties (skinDocument, element, dropDowns[i]); break;
            case Family::meter:           readMeterCtrlProperties (skinDocument, element, meters[i]); break;
            case Family::label:           readLabelProperties (skinDocument, element, labels[i]); break;
            case Family::graph:           readGraphCtrlProperties (skinDocument, element, graphs[i]); break;
            case Family::cabNumber:       readCabNumReadoutProperties (skinDocument, element, cabNumber); break;
            case Family::orvane:          readOrvaneControlProperties (skinDocument, element, orvane); break;
            case Family::readout:         readReadoutCtrlProperties (skinDocument, element, readouts[i]); break;
            case Family::tarqonReadout:   readTarqonReadoutProperties (skinDocument, element, tarqonReadouts[i]); break;
            case Family::sliderExpert:    readSliderBarProperties (skinDocument, element, sliderExpert); break;
            case Family::namText:         namTexts[i] = std::make_unique<juce::XmlElement> (*element); break;
            case Family::attributed:      readAttributedLabelProperties (skinDocument, element, attributedLabel); break;
            case Family::none:            break;
        }
    }
}

//==============================================================================
// Record accessors by kind.

#define TIER3_RECORD_GETTER(Function, Type, Fam, member)                    \
    const Type* Tier3ControlManager::Function (int kind) const               \
    {                                                                        \
        readPendingGenericControls();                                        \
        const auto ref = findRecordForKind (kind);                           \
        return ref.family == Family::Fam ? &member[(size_t) ref.index] : nullptr; \
    }

TIER3_RECORD_GETTER (getKnobRecord, RotaryKnobProperties, knob, knobs)
TIER3_RECORD_GETTER (getFaderRecord, FaderCtrlProperties, fader, faders)
TIER3_RECORD_GETTER (getToggleRecord, ToggleCtrlProperties, toggle, toggles)
TIER3_RECORD_GETTER (getPaintedButtonRecord, PaintedButtonProperties, paintedButton, paintedButtons)
TIER3_RECORD_GETTER (getK3PaintedButtonRecord, PaintedButtonCtrlProperties, k3PaintedButton, k3PaintedButtons)
TIER3_RECORD_GETTER (getDropDownRecord, ParamControlProperties, dropDown, dropDowns)
TIER3_RECORD_GETTER (getMeterRecord, MeterCtrlProperties, meter, meters)
TIER3_RECORD_GETTER (getGraphRecord, GraphCtrlProperties, graph, graphs)
TIER3_RECORD_GETTER (getReadoutRecord, ReadoutCtrlProperties, readout, readouts)
TIER3_RECORD_GETTER (getTarqonReadoutRecord, ReadoutProperties, tarqonReadout, tarqonReadouts)

#undef TIER3_RECORD_GETTER

// The labels are read at once when the rest is put off.
const LabelProperties* Tier3ControlManager::getLabelRecord (int kind) const noexcept
{
    const auto ref = findRecordForKind (kind);
    return ref.family == Family::label ? &labels[(size_t) ref.index] : nullptr;
}

//==============================================================================
int Tier3ControlManager::findArcOrigin (int blockType, int paramId) noexcept
{
    if (contains (spreadParamTable, blockType, paramId) || contains (panBalanceParamTable, blockType, paramId)
        || contains (signedParamTable, blockType, paramId))
        return 2;
    if (contains (highCutParamTable, blockType, paramId))
        return 1;
    return -1;
}

int Tier3ControlManager::arcDirectionFor (int knobDirection, juce::uint16 effectId, int blockType,
                                          int paramId) noexcept
{
    int direction = knobDirection == -1 ? 1 : (knobDirection == 1 ? 2 : 0);
    if (effectId != 0 && ! isShuntId (effectId))
        if (const auto fixed = findArcOrigin (blockType, paramId); fixed >= 0)
            direction = fixed;
    return direction;
}

bool Tier3ControlManager::resolveParamId (int blockType, const EditorControl* control, juce::uint16& out) const
{
    if (control == nullptr)
        return false;

    const auto paramId = control->hasParameter ? control->parameterId : EditorControl::noParam;
    out = paramId;

    if (blockType == BlockType::sceneMidi)
    {
        if (paramId != 0 && paramId != 64 && paramId != 128 && paramId != 192)
            return false;
        int scene = 0;
        if (deviceManager == nullptr || ! deviceManager->getCurrentScene (scene))
            scene = 0;
        const auto row = parseSkinInt (control->name.trim(), 0);
        out = static_cast<juce::uint16> (paramId + 8 * scene + row - 1);
        return out != paramId;
    }

    const auto* k3 = dynamic_cast<const K3EditorControl*> (control);
    if (k3 != nullptr && k3->parameterOffset != 0)
    {
        out = static_cast<juce::uint16> (k3->parameterOffset + paramId);
        return out != paramId;
    }
    return false;
}

//==============================================================================
QVLEffectParam* Tier3ControlManager::createControl (juce::uint16 pageEffectId, const EditorControl* control,
                                                    const PageLayout* pageLayout, bool inMixer,
                                                    PickerWindow* picker)
{
    if (control == nullptr)
        return nullptr;
    readPendingGenericControls();

    const int kind = control->kind;
    const auto ref = findRecordForKind (kind);
    if (ref.family == Family::none)
        return nullptr;
    const auto* k3 = dynamic_cast<const K3EditorControl*> (control);
    const auto index = static_cast<size_t> (ref.index);

    // 1-3: address.
    const juce::uint16 effectId = control->hasEffect ? control->effectId : pageEffectId;
    const int blockType = getBlockTypeOfEffect (effectId);
    juce::uint16 paramId = EditorControl::noParam;
    resolveParamId (blockType, control, paramId);
    const juce::uint16 modifierParamId = control->hasModifierParameter ? control->modifierParameterId : paramId;

    // 4: definition.
    int displayKind = 0;
    float displayMin = 0.0f, displayMax = 0.0f;
    bool modifiable = false;
    if (effectManager != nullptr)
        if (auto definition = effectManager->findParamDefinition (effectId, paramId))
        {
            const auto fields = definition->getFields();
            displayKind = ParamDefinition::displayKindOf (fields.typeWord);
            displayMin = fields.minimum * fields.displayScale;
            displayMax = fields.maximum * fields.displayScale;
            modifiable = (fields.flags & ParamDefinition::modifiableFlag) != 0;
        }

    // 5: global mix.
    int globalMixId = -1;
    bool hasGlobalMix = false;
    if (effectId != 0 && ! isShuntId (effectId))
        if (const auto* info = getBlockTypeInfo (blockType); info != nullptr && info->mixParam != -1
                                                              && info->mixParam == paramId)
        {
            globalMixId = info->globalMixParam;
            hasGlobalMix = globalMixId != -1;
        }

    // 6: position.
    int x = 0, y = 0;
    if (control->hasPosition)
    {
        x = control->x;
        y = control->y;
    }
    else
    {
        if (pageLayout != nullptr)
        {
            x = control->column * (inMixer ? pageLayout->mixerSpacingX : pageLayout->parametersSpacingX)
              + (inMixer ? pageLayout->mixerX : pageLayout->parametersX);
            y = control->row * (inMixer ? pageLayout->mixerSpacingY : pageLayout->parametersSpacingY)
              + (inMixer ? pageLayout->mixerY : pageLayout->parametersY);
        }
        if (control->hasOffsetX)
            x += control->offsetX;
        if (control->hasOffsetY)
            y += control->offsetY;
    }

    const int contrast = settings != nullptr ? settings->knobContrast : 3;

    // 7: the control of the kind.
    Made made;
    K3RotaryKnob* knob = nullptr;
    K3MeterCtrl* meter = nullptr;
    K3GraphCtrl* graph = nullptr;
    K3DropDownCtrl* dropDown = nullptr;
    QVLSliderBar* sliderBar = nullptr;
    TarqonReadout* valueReadout = nullptr; // shows "0" until a value arrives
    bool keepPlace = false; // the control set its own bounds

    switch (ref.family)
    {
        case Family::knob:
        {
            const bool withMix = (kind == 2 || kind == 3) && hasGlobalMix;
            knob = made.take (createK3RotaryKnob (knobs[index], control->name, withMix,
                                                  static_cast<int16_t> (withMix ? globalMixId : 0)));
            break;
        }

        case Family::fader:
            made.take (createK3SliderComponent (faders[index], control->name));
            break;

        case Family::label:
        {
            const auto& record = labels[index];
            if (kind == EditorControlKind::labelCabName)
            {
                auto* label = made.take (createCabNameLabel (record));
                if (label != nullptr)
                    label->setName (control->name);
                break;
            }
            if (kind == 77) // "labelMenuArrow"
            {
                made.take (createGlyphLabel (this, nullptr));
                break;
            }

            auto* label = made.take (createQVLLabel (record));
            if (label == nullptr)
                break;
            if (kind == EditorControlKind::sectionLabel)
            {
                const int count = k3 != nullptr ? k3->sectionLabelColCount : 0;
                const int width = count > 0 && pageLayout != nullptr
                                    ? count * pageLayout->parametersSpacingX
                                    : (k3 != nullptr ? k3->sectionLabelPixelCount : 0);
                label->setSize (width, label->getHeight());
                label->setText (control->name, juce::dontSendNotification);
            }
            else if (kind == EditorControlKind::labelBold || kind == 75 || kind == EditorControlKind::labelExpertHeader)
            {
                label->setText (control->name, juce::dontSendNotification);
                const auto border = label->getBorderSize();
                const int textWidth = juce::roundToInt (std::ceil (
                    label->getFont().getStringWidthFloat (control->name)));
                label->setSize (textWidth + border.getLeftAndRight(), label->getHeight());
                if (kind != EditorControlKind::labelBold)
                    label->enableChangeNotification (false);
            }
            else if (kind == EditorControlKind::labelSeperator)
            {
                if (k3 != nullptr)
                    label->setBounds (x, y, label->getWidth(), k3->separatorHeight);
                else
                    keepPlace = true;
            }
            else if (kind == 114) // "emptyControl"
            {
                label->setVisible (false);
            }
            break;
        }

        case Family::sliderExpert:
            sliderBar = made.take (createSliderBar (sliderExpert));
            if (sliderBar != nullptr)
                sliderBar->setDisableOnPrefix (true, '(');
            break;

        case Family::toggle:
            made.take (createK3ToggleCtrl (toggles[index]));
            break;

        case Family::paintedButton:
            if (auto* button = made.take (createQVLPaintedButton (paintedButtons[index])))
                button->setWantsKeyboardFocus (true);
            break;

        case Family::k3PaintedButton:
        {
            made.take (createK3PaintedButton (k3PaintedButtons[index]));
            const auto* k3Layout = dynamic_cast<const K3PageLayout*> (pageLayout);
            if (! control->hasPosition && k3Layout != nullptr)
            {
                const auto position = kind == EditorControlKind::btnIgnoreScene ? k3Layout->ignoreSceneButtonPosition
                                    : kind == EditorControlKind::btnKillDry     ? k3Layout->killDryButtonPosition
                                                                                : k3Layout->bypassButtonPosition;
                x = position.x;
                y = position.y;
            }
            break;
        }

        case Family::dropDown:
            if (kind == 64) // "dropdownNamType": the model player's drop-down
            {
                if (namCreators().dropdown)
                    if (auto* binding = namCreators().dropdown (*this, dropDowns[index]))
                    {
                        made.component.reset (dynamic_cast<juce::Component*> (binding));
                        made.binding = dynamic_cast<QVLEffectParam_Impl*> (binding);
                        dropDown = dynamic_cast<K3DropDownCtrl*> (binding);
                    }
                // The model list: refresh button, current item marked,
                // fitted columns, no quick-jump controls; numbered box.
                if (dropDown != nullptr)
                {
                    dropDown->pickerShowsExtraButton = true;
                    dropDown->pickerMarksCurrentValue = true;
                    dropDown->pickerAutoColumns = true;
                    dropDown->pickerShowsControls = false;
                    dropDown->setNumberAndNameMode (true);
                }
            }
            else
            {
                dropDown = made.take (createK3DropDownCtrl (dropDowns[index]));
            }

            if (dropDown != nullptr)
            {
                juce::StringArray itemLabels, itemNames;
                juce::Array<int> values;
                juce::Array<uint8_t> flags;
                if (getItemList (effectId, paramId, itemLabels, itemNames, values, flags))
                {
                    dropDown->closePicker();
                    dropDown->setItemsWithPicker (picker, itemLabels, itemNames, values, flags, 0);
                }
            }
            break;

        case Family::meter:
            meter = made.take (createK3MeterCtrl (meters[index]));
            if (meter != nullptr)
            {
                if (kind == 70) // "meterRelHorzNoReadout"
                {
                    meter->setWantsKeyboardFocus (false);
                }
                else if (k3 != nullptr)
                {
                    meter->setRange (k3->minDb, k3->maxDb);
                    meter->setMarker (k3->useMarker, juce::Colour (k3->markerColour));
                }
            }
            break;

        case Family::namText:
            if (namCreators().metadataText)
                if (auto* binding = namCreators().metadataText (*this, namTexts[index].get(), kind))
                {
                    made.component.reset (dynamic_cast<juce::Component*> (binding));
                    made.binding = dynamic_cast<QVLEffectParam_Impl*> (binding);
                }
            break;

        case Family::graph:
            graph = made.take (createK3GraphCtrl (graphs[index]));
            if (graph != nullptr && (kind == 87 || kind == 88)) // "graph_filter", "graph_megatap"
                graph->linkCurves();
            break;

        case Family::readout:
        {
            auto* readout = made.take (createK3ReadoutCtrl (readouts[index]));
            if (readout != nullptr && readout->getReadout() != nullptr)
            {
                if (kind == 108 || kind == 109) // "readoutNameLong", "readoutNameShort"
                    readout->getReadout()->setInputRestrictions (31, printableAscii());
                else if (kind == 112) // "readoutLeftLabel"
                    readout->getReadout()->setInputRestrictions (3, "-0123456789");
            }
            break;
        }

        case Family::cabNumber:
            made.take (createCabNumReadout (cabNumber));
            break;

        case Family::tarqonReadout:
            if (auto* readout = made.take (createTarqonReadout (tarqonReadouts[index])))
            {
                if (kind == 111) // "readoutMidiBlock"
                {
                    readout->setInputRestrictions (3, "0123456789");
                }
                else
                {
                    valueReadout = readout;
                    readout->setInputRestrictions (4, kind == 106 ? ".-0123456789" : "-0123456789");
                }
            }
            break;

        case Family::orvane:
            if (auto* speaker = made.take (createOrvaneControl (orvane)))
                speaker->setName (control->name);
            break;

        case Family::attributed:
            if (k3 != nullptr)
                made.take (createAttributedLabel (skin, attributedLabel, k3->attributedLabel.text,
                                                  k3->attributedLabel.width, k3->attributedLabel.height));
            break;

        case Family::none:
            break;
    }

    if (made.component == nullptr || made.binding == nullptr)
        return nullptr;

    if (! keepPlace)
        made.component->setTopLeftPosition (x, y);

    // 8: the binding.
    auto& binding = *made.binding;
    binding.setEffectId (effectId);
    binding.setParamId (paramId);
    binding.setDisplayKind (displayKind);
    binding.setAuxValues (displayMin, displayMax);
    binding.setDefinitionRefresh (control->dynamicParamInfo);
    binding.setParamName (control->name);
    binding.setModifiable (modifiable);
    binding.setModifierParamId (modifierParamId);
    binding.clearRightClickModifier();

    if (control->hasControllingParam)
    {
        auto& condition = binding.getControllingCondition();
        condition.hasCondition = 1;
        condition.paramId = static_cast<int16_t> (control->controllingParamId);
        condition.values.clearQuick();
        for (auto value : control->controllingValues)
            condition.values.add (static_cast<int16_t> (value));
        condition.textValues = control->controllingTexts;
    }

    if (hasGlobalMix)
        if (auto* second = binding.getCompanionBinding())
        {
            second->setEffectId (effectId);
            second->setParamId (static_cast<juce::uint16> (globalMixId));
        }

    if (k3 != nullptr)
    {
        if (k3->messageId != -1)
            binding.setMessageKind (k3->messageId);
        binding.setDisabledText (k3->disabledText);
        if (k3->hasSecondaryParam)
            binding.setCompanionParamId (static_cast<int16_t> (k3->secondaryParamId));
        // The base of a scene-dependent control: its layout parameter plus
        // its offset, whatever scene the page was built in.
        if (k3->hasDynamicParamId)
            binding.setDynamicParamId (static_cast<int16_t> (k3->parameterOffset + (control->hasParameter ? control->parameterId : 0)));
    }

    if (knob != nullptr)
    {
        knob->setAngleRange (300.0f);
        const int tracking = settings != nullptr ? settings->knobTracking : 1;
        if (tracking == 1 || tracking == 2)
            knob->setDragMode (tracking - 1);
        knob->setArcAlpha (contrastAlpha (contrast));
        knob->setSpecialTextMode (true, '(');
        knob->setArcDirection (arcDirectionFor (k3 != nullptr ? k3->knobDirection : 0, effectId, blockType, paramId));
        if (k3 != nullptr && k3->hasLabelColour)
            knob->setLabelTextColour (juce::Colour (k3->labelColour));
    }
    if (sliderBar != nullptr)
    {
        const int direction = k3 != nullptr ? k3->knobDirection : 0;
        sliderBar->setFillMode (direction == -1 ? 1 : (direction == 1 ? 2 : 0));
    }

    for (auto id : control->lockParamIds)
        binding.addIdIfAbsent (static_cast<int16_t> (id));

    const int scrolling = settings != nullptr ? settings->mouseScrolling : 1;
    if (scrolling == 1)
        binding.setWheelInverted (false);
    else if (scrolling == 2)
        binding.setWheelInverted (true);
    else if (scrolling == 3)
        binding.setWheelEnabled (false);

    if (kind == EditorControlKind::readoutCabNumber)
        binding.setDragMode (1);
    else
        binding.setDragMode (displayKind == 1 || displayKind == 10 || displayKind == 11 || displayKind == 12 ? 1 : 2);

    made.component->setName (control->name);

    if (meter != nullptr)
        meter->setAlpha (contrastAlpha (contrast));

    // The readout shows its text through the binding's name, which the set-up
    // above gave the entry's name.
    if (valueReadout != nullptr)
        valueReadout->setDisplayText ("0");

    if (graph != nullptr && k3 != nullptr)
    {
        // A graph whose layout asks for markers shows the marker of each
        // listed curve (the page's rules may hide one again).
        for (auto line : k3->graphIndexes)
            if (line >= 0 && line < 4)
            {
                graph->useCurve (line);
                if (k3->markerXParamId != EditorControl::noParam)
                    graph->setCurveMarkerParams (line, k3->markerXParamId, k3->markerYParamId);
                if (k3->useMarker)
                    graph->setCurveValue (line, true);
            }
        graph->setOscilloscopeMode (k3->graphOScope);
    }

    if (dropDown != nullptr && blockType == BlockType::cab && paramId >= 85 && paramId <= 88)
        dropDown->setNumberAndNameMode (true);

    made.component.release();
    return made.binding;
}

//==============================================================================
bool Tier3ControlManager::getCabKindBadge (int kind, CabKindBadge& badge) const
{
    badge = {};
    if (kind < 0 || kind > 2 || imageDepot == nullptr)
        return false;
    const auto& source = imageDepot->getCabBadge (static_cast<ImageDepot::CabKind> (kind));
    if (source.imageName.isEmpty())
        return false;
    badge.letter = source.imageName;
    badge.colour = juce::Colour (source.colour);
    badge.text = source.text;
    badge.kind = kind;
    return true;
}

bool Tier3ControlManager::applyCabKindIcon (SLC_ITEM& item, int kind) const
{
    CabKindBadge badge;
    if (getCabKindBadge (kind, badge))
    {
        item.badge.shown = true;
        item.badge.text = badge.letter;
        item.badge.colour = badge.colour.getARGB();
        item.badge.extraText = badge.text;
        item.badge.extraIndex = badge.kind;
        item.showIcon = false;
        return true;
    }

    if (imageDepot != nullptr && kind >= 0 && kind <= 2)
        if (const auto* icon = imageDepot->getCabIcon (static_cast<ImageDepot::CabKind> (kind)))
        {
            item.icon = copyDrawable (icon);
            item.showIcon = true;
            item.iconAreaWidth = imageDepot->getCabIconWidth();
            return true;
        }

    item.noStandardIcon = kind == 0;
    return false;
}

std::unique_ptr<QVLLabelComponent> Tier3ControlManager::createPageLabel (int index) const
{
    const auto& record = getPageLabelRecord();
    auto label = createQVLLabel (record);
    label->setBounds (record.bounds.getX(), record.bounds.getY() + index * record.bounds.getHeight(),
                      record.bounds.getWidth(), record.bounds.getHeight());
    return label;
}

//==============================================================================
std::unique_ptr<QVLLabelComponent> createGlyphLabel (const Tier3ControlManager* factory,
                                                     const LabelProperties* labelProperties)
{
    static const LabelProperties none;
    const auto& record = labelProperties != nullptr ? *labelProperties
                       : factory != nullptr         ? factory->getMenuArrowRecord()
                                                    : none;
    auto label = createQVLLabel (record);
    label->setText (juce::String::charToString (static_cast<juce::juce_wchar> (201)), juce::dontSendNotification);
    label->setAlwaysOnTop (true);
    label->enableChangeNotification (false);
    return label;
}

std::unique_ptr<juce::Drawable> createDrawableFromSkin (const SkinManager* skin, const juce::XmlElement* element)
{
    if (skin == nullptr || element == nullptr)
        return nullptr;
    const auto* source = skin->getDrawable (element->getStringAttribute ("image"), false);
    if (dynamic_cast<const juce::DrawableComposite*> (source) == nullptr)
        return nullptr;
    auto copy = source->createCopy();
    copy->setTopLeftPosition (getSkinInt (*element, "positionX", 0), getSkinInt (*element, "positionY", 0));
    return copy;
}

int findNoteIndex (const juce::String& text)
{
    static const char* const notes[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (int i = 0; i < 12; ++i)
        if (text == notes[i])
            return i;
    return -1;
}
