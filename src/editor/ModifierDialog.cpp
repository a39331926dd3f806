#include "editor/ModifierDialog.h"
#include "model/FirmwarePageLookup.h"

#include "base/GlobalConfiguration.h"
#include "widgets/PanelHost.h"
#include "base/ServiceRegistry.h"
#include "controls/ChoicePlaces.h"
#include "controls/ControlEventSets.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3GraphCtrl.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/K3RotaryKnob.h"
#include "controls/K3ToggleCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "model/EditorControl.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/PageLayout.h"
#include "model/ParamUnits.h"
#include "platform/ProgramClock.h"
#include "skin/K3SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/QVLSliderComponent.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
constexpr int defaultPanelWidth = 760;
constexpr int defaultPanelHeight = 408;
// The refresh record's intervals the dialog polls on: modifier and curves
// every r x 33 ms, values every r x 100 ms.
constexpr size_t modifierInterval = 3;
constexpr size_t valueInterval = 2;
constexpr size_t curveInterval = 4;
// Device models whose envelope numbers 58 and 59 attach and remove a
// modifier; other models get command number 0.
constexpr uint8_t firstModifierModel = 16;
constexpr uint8_t lastModifierModel = 18;

const juce::String minMaxTooltip ("Min and Max can not be edited through direct entry.\n"
                                  "Their range of values are determined by the parameter being modified.\n\n"
                                  "Please use the knob below to change the value.");

juce::Component* componentOf (QVLEffectParam* binding)
{
    return dynamic_cast<juce::Component*> (binding);
}

bool isLabelOrGraph (QVLEffectParam* binding)
{
    return dynamic_cast<QVLLabelComponent*> (binding) != nullptr || dynamic_cast<K3GraphCtrl*> (binding) != nullptr;
}
}

ModifierDialog::ModifierDialog()
    : K3ComponentComm ("the modifier dialog")
{
    setName ("ModifierDialog");
    if (auto* services = ServiceRegistry::getInstance())
    {
        skin = services->getSkinManager();
        layoutManager = services->getLayoutManager();
        effects = services->getEffectManager();
        controlManager = services->getControlManager();
    }
    setBounds (0, 0, contentWidth, contentHeight);
    buildFromSkin();
}

ModifierDialog::~ModifierDialog()
{
    clearControls();
    if (closeButton != nullptr)
        closeButton->removeListener (this);
    closeButton.reset();
    titleLabel.reset();
}

//==============================================================================
void ModifierDialog::buildFromSkin()
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("ModifierDialog") : nullptr;

    int w = section != nullptr ? getSkinInt (*section, "width") : 0;
    int h = section != nullptr ? getSkinInt (*section, "height") : 0;
    if (w <= 0)
        w = defaultPanelWidth;
    if (h <= 0)
        h = defaultPanelHeight;

    panel = { contentWidth / 2 - w / 2, contentHeight / 2 - h / 2, w, h };
    inner = { panel.getX() + 1, panel.getY() + 27, w - 2, h - 28 };

    if (section == nullptr)
        return;

    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "btnClose" && closeButton == nullptr)
        {
            DrawableButtonProperties record;
            readDrawableButtonProperties (skin, widget, record);
            record.bounds.translate (panel.getX(), panel.getY());
            closeButton = createQVLDrawableButton (record);
            closeButton->setName (name);
            closeButton->setWantsKeyboardFocus (false);
            closeButton->addListener (this);
            addAndMakeVisible (*closeButton);
        }
        else if (name == "labelTitle" && titleLabel == nullptr)
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            record.bounds = { panel.getX(), panel.getY(), panel.getWidth(), titleHeight };
            titleLabel = createQVLLabel (record);
            if (titleLabel != nullptr)
            {
                titleLabel->setName (name);
                titleLabel->setWantsKeyboardFocus (false);
                addAndMakeVisible (*titleLabel);
            }
        }
    }
}

//==============================================================================
void ModifierDialog::showModifierDialog (uint8_t deviceModel, uint16_t effectId, uint16_t paramId,
                                         const juce::String& title)
{
    codec.setModel (deviceModel);
    targetEffectId = effectId;
    targetParamId = paramId;
    modifierBlockId = 0;
    pendingSet = {};
    openedPlace = UnitPlace::capture (BoundPrompt::modifierValue, deviceManager, effectId);
    movedTold = false;

    if (titleLabel != nullptr)
        titleLabel->setText (title, juce::dontSendNotification);

    valuePollTime = curvePollTime = modifierPollTime = 0;
    curveResumePending = false;

    limitChannelChoice();

    toFront (false);
    setVisible (true);
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();

    buildFromLayout();

    if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (findControl (sourceParam)))
        dropDown->setSelectedItemIndex (0, false);

    setState (open);
}

// The Channel choice offers the target block's channels only.
void ModifierDialog::limitChannelChoice()
{
    if (deviceManager == nullptr || effects == nullptr)
        return;
    BlockStatus record;
    if (! deviceManager->getBlockInfo (targetEffectId, record))
        return;
    const auto channels = (int) record.getChannelCount();
    if (auto definition = effects->findParamDefinition ((uint16_t) firstModifierBlock, channelParam))
    {
        auto fields = definition->getFields();
        fields.maximum = (float) channels;
        definition->setFields (fields);
    }
}

void ModifierDialog::buildFromLayout()
{
    uint32_t major = 0, minor = 0;
    if (deviceManager != nullptr)
    {
        FirmwareVersion version;
        if (deviceManager->getFirmwareInfo (version, false))
        {
            major = version.major & ~0x40u;
            minor = version.minor;
        }
    }

    // Opened again while open (for another parameter): the controls start anew.
    clearControls();
    watchedBlocks.clear();

    const auto found = findFirmwarePage (layoutManager, modifierBlockType, {}, 0, major, minor);
    if (! found.isValid())
        return;
    const auto* page = found.page;
    const auto* pageLayout = found.layout;

    auto* picker = findSharedPicker();
    for (const auto* list : { &page->pageControls, &page->parameterControls })
        for (const auto* entry : *list)
            if (entry != nullptr && entry->appliesTo (major, minor))
                addControl (*entry, pageLayout, picker);

    focusFirstControl();
}

void ModifierDialog::addControl (const EditorControl& entry, const PageLayout* pageLayout, PickerWindow* picker)
{
    if (controlManager == nullptr)
        return;
    auto* binding = controlManager->createControl ((uint16_t) firstModifierBlock, &entry, pageLayout, false, picker);
    if (binding == nullptr)
        return;
    auto* component = componentOf (binding);
    if (component == nullptr)
        return;

    watchedBlocks.addObject ((int16_t) binding->getEffectId());
    binding->addChangeListener (this);
    controls.add (binding);
    ownedControls.add (component);

    if (auto* resizable = dynamic_cast<QVLResizableComponent*> (component))
        resizable->setScaleFactor (scaleFactor, false);

    component->setExplicitFocusOrder (controls.size());
    component->setTopLeftPosition (panel.getX() + component->getX(), panel.getY() + component->getY() + titleHeight);
    component->setVisible (true);
    addAndMakeVisible (component);

    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (binding))
    {
        if (binding->getParamId() == minParam || binding->getParamId() == maxParam)
        {
            knob->disableValueEditing();
            knob->setReadoutAlpha (0.6f);
            knob->setReadoutTooltip (minMaxTooltip);
        }
        knob->setSpecialTextMode (false, '(');
    }
}

void ModifierDialog::clearControls()
{
    for (auto* control : controls)
    {
        if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
            dropDown->closePicker();
        control->removeChangeListener (this);
    }
    for (auto* component : ownedControls)
        removeChildComponent (component);
    controls.clear();
    ownedControls.clear();
}

void ModifierDialog::focusFirstControl()
{
    for (int i = 0; i < controls.size(); ++i)
        if (auto* component = componentOf (controls[i]))
            component->setExplicitFocusOrder (i + 1);

    for (auto* control : controls)
    {
        if (isLabelOrGraph (control))
            continue;
        if (auto* component = componentOf (control); component != nullptr && component->isShowing())
            component->grabKeyboardFocus();
        break;
    }
}

PickerWindow* ModifierDialog::findSharedPicker() const
{
    if (auto* content = findParentComponentOfClass<PanelHost>())
        return content->getPicker();
    return nullptr;
}

QVLEffectParam* ModifierDialog::findControl (uint16_t paramId) const
{
    for (auto* control : controls)
        if (control->getParamId() == paramId)
            return control;
    return nullptr;
}

K3GraphCtrl* ModifierDialog::findCurveGraph (int curveIndex) const
{
    for (auto* control : controls)
        if (auto* graph = dynamic_cast<K3GraphCtrl*> (control); graph != nullptr && graph->usesCurve (curveIndex))
            return graph;
    return nullptr;
}

//==============================================================================
bool ModifierDialog::hasOpenValueEditor() const
{
    for (auto* control : controls)
        if (control->isValueEditorOpen())
            return true;
    return false;
}

bool ModifierDialog::close()
{
    if (hasOpenValueEditor())
        return false;
    hide();
    return true;
}

void ModifierDialog::hide()
{
    setWantsKeyboardFocus (false);
    setVisible (false);
    clearControls();
    cancelPendingRequests();
    setState (closed);
}

int32_t ModifierDialog::getState() const
{
    const juce::ScopedLock sl (stateLock);
    return state;
}

void ModifierDialog::setState (int32_t newState)
{
    {
        const juce::ScopedLock sl (stateLock);
        state = newState;
    }
    sendChangeMessage();
}

//==============================================================================
bool ModifierDialog::isPollDue (uint32_t& last, int interval, uint32_t now) const
{
    if (interval <= 0)
        return false;
    const auto difference = std::abs ((int64_t) now - (int64_t) last);
    if (difference <= interval)
        return false;
    last = now;
    return true;
}

void ModifierDialog::refresh()
{
    if (isVisible())
    {
        const auto now = ProgramClock::reading();
        const auto interval = [this] (size_t index) {
            return settings != nullptr ? (int) settings->refreshIntervals[index] : 0;
        };

        showCurveMarker();

        if (isPollDue (modifierPollTime, interval (modifierInterval), now))
            sendCommand57 (targetEffectId, targetParamId);

        if (modifierBlockId != 0)
        {
            if (isPollDue (valuePollTime, interval (valueInterval), now))
                requestAllValues();
            if (isPollDue (curvePollTime, interval (curveInterval), now))
            {
                pollCurves (false);
                sendCommand25 (modifierBlockId, xMarkParam);
            }
        }
    }

    processReplies();
    updateControlsEnabled();
}

void ModifierDialog::showCurveMarker()
{
    if (auto* graph = findCurveGraph (0))
        graph->setCurveValue (0, modifierBlockId != 0);
}

void ModifierDialog::requestAllValues()
{
    for (auto* control : controls)
    {
        if (control->getParamId() == noParam || ! needsParamRefresh (&watchedBlocks, control))
            continue;
        auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (control);
        if (dropDown != nullptr && dropDown->isNumericMode())
            requestParameter (modifierBlockId, control->getParamId());
        else
            requestParameterValue (modifierBlockId, control->getParamId());
        control->requestHold.begin();
    }
    watchedBlocks.markAllSeen();
    pollWatchedItems();
}

void ModifierDialog::pollCurves (bool force)
{
    for (auto* control : controls)
    {
        auto* graph = dynamic_cast<K3GraphCtrl*> (control);
        if (graph == nullptr)
            continue;
        for (int c = 0; c < K3GraphCtrl::numCurves; ++c)
        {
            if (! graph->usesCurve (c))
                continue;
            if (force)
                graph->setCurveHold (c, GraphCurveSlot::curveHold, false);
            if (! graph->isCurveHoldActive (c, GraphCurveSlot::curveHold))
            {
                sendCommand34 (modifierBlockId, (uint32_t) c);
                graph->setCurveHold (c, GraphCurveSlot::curveHold, true);
            }
        }
    }
}

void ModifierDialog::updateControlsEnabled()
{
    const auto* source = findControl (sourceParam);
    const bool enabled = modifierBlockId != 0 && (source == nullptr || source->getControlValue() != 0);
    for (auto* control : controls)
        if (control != source)
            if (auto* component = componentOf (control); component != nullptr && component->isEnabled() != enabled)
                component->setEnabled (enabled);
}

void ModifierDialog::retargetControls()
{
    for (auto* control : controls)
        control->setEffectId (modifierBlockId);
    watchedBlocks.addObject ((int16_t) modifierBlockId);
}

//==============================================================================
void ModifierDialog::command57Received (uint32_t, uint32_t, uint32_t value)
{
    const auto block = (uint16_t) juce::jmin<uint32_t> (value, 0xFFFF);
    // The modifier of another preset is not this dialog's.
    if (! stillOnItsPreset())
        return;
    if (block != modifierBlockId)
    {
        modifierBlockId = block;
        if (block != 0)
        {
            retargetControls();
            if (deviceManager != nullptr)
                deviceManager->sendCommand86ForEffect (block);
        }
    }

    if (modifierBlockId != 0 && pendingSet.paramId != noParam)
    {
        ParamAddress address;
        address.effectId = modifierBlockId;
        address.paramId = pendingSet.paramId;
        address.command = pendingSet.command;
        address.value = pendingSet.value;
        K3ComponentComm::setParameter (address, true, nullptr);
        pendingSet = {};
    }
}

void ModifierDialog::parameterValueReceived (ParamValue& value)
{
    applyValue (value);
}

void ModifierDialog::parameterReceived (ParamValue& value)
{
    applyValue (value);
}

void ModifierDialog::applyValue (const ParamValue& value)
{
    if (curveResumePending && transport != nullptr && transport->getNumQueuedRequests() < shortQueue)
    {
        curveResumePending = false;
        pollCurves (true);
    }

    auto* control = findControl (value.paramId);
    if (control == nullptr)
        return;
    control->requestHold.end();
    control->setUnit (findUnitInText (value.displayText));

    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control))
        knob->setValueAndText (value.value, value.displayText);
    else if (auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (control))
        dropDown->setSelectedItemIndex (value.valueIndex, false);
}

void ModifierDialog::command25Received (ParamValue& value)
{
    if (value.paramId != xMarkParam)
        return;
    if (auto* graph = findCurveGraph (0))
        graph->setMarkerPosition (0, value.value);
}

void ModifierDialog::command34Received (uint32_t, uint32_t curve, uint32_t value)
{
    if (curve > 3)
        return;
    const int c = (int) curve;
    auto* graph = findCurveGraph (c);
    if (graph == nullptr)
        return;
    graph->setCurveHold (c, GraphCurveSlot::curveHold, false);

    auto* slot = graph->getCurveSlot (c);
    const auto asFloat = (float) value;
    if (slot == nullptr || slot->curveValue == asFloat)
        return;

    if (graph->areCurvesLinked())
    {
        for (int i = 0; i < K3GraphCtrl::numCurves; ++i)
            if (auto* other = graph->getCurveSlot (i))
                other->curveValue = asFloat;
    }
    else
    {
        slot->curveValue = asFloat;
    }
    sendCommand35 (modifierBlockId, curve);
}

void ModifierDialog::command35DataReceived (uint32_t, uint32_t curve, const uint8_t* data, int wordCount)
{
    if (curve > 3 || data == nullptr)
        return;
    auto* graph = findCurveGraph ((int) curve);
    if (graph == nullptr)
        return;

    const int count = juce::jlimit (0, 128, wordCount);
    float points[128] {};
    for (int i = 0; i < count; ++i)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (data + 4 * i);
        std::memcpy (&points[i], &bits, sizeof (float));
        if (! std::isfinite (points[i]))
            points[i] = 0.0f;
    }
    graph->setTrace ((int) curve, points, count);
}

//==============================================================================
void ModifierDialog::setParameter (const ParamAddress& address, bool coalesce, juce::UndoManager* undoManager)
{
    if (address.paramId != sourceParam)
    {
        K3ComponentComm::setParameter (address, coalesce, undoManager);
        return;
    }

    const bool attachable = codec.getModel() >= firstModifierModel && codec.getModel() <= lastModifierModel;
    const bool hasSource = address.value != 0.0f;

    if (hasSource && modifierBlockId != 0)
    {
        K3ComponentComm::setParameter (address, coalesce, undoManager);
    }
    else if (hasSource)
    {
        // The unit assigns a Modifier block first; its answer sends the source.
        if (attachable)
            sendCommand58 (targetEffectId, targetParamId);
        pendingSet.effectId = address.effectId;
        pendingSet.paramId = address.paramId;
        pendingSet.command = address.command;
        pendingSet.value = address.value;
    }
    else if (modifierBlockId != 0)
    {
        K3ComponentComm::setParameter (address, coalesce, undoManager);
        if (attachable)
            sendCommand59 (modifierBlockId);
    }
}

bool ModifierDialog::stillOnItsPreset() const
{
    return openedPlace.stillShown (deviceManager, false);
}

ChoicePlace ModifierDialog::takeChoicePlace (const juce::Component&)
{
    // A choice refused there is told by it; later changes are told no more.
    juce::Component::SafePointer<ModifierDialog> dialog (this);
    const auto place = openedPlace;
    auto* manager = deviceManager;
    return std::make_shared<PromptPlaceBinding> (
        [place, manager] { return place.holds (manager, PlaceWidth::preset); },
        [dialog, place, manager] {
            if (dialog == nullptr || ! std::exchange (dialog->movedTold, true))
                tellPlaceMoved (manager, place);
        });
}

void ModifierDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    QVLEffectParam* control = nullptr;
    for (auto* candidate : controls)
        if (static_cast<juce::ChangeBroadcaster*> (candidate) == source)
            control = candidate;
    if (control == nullptr || control->getParamId() == noParam)
        return;

    const int code = control->getValue(); // the event code, read under the binding's lock

    if (! stillOnItsPreset())
    {
        if (! std::exchange (movedTold, true))
            tellPlaceMoved (deviceManager, openedPlace);
        return;
    }

    if (control->getParamId() == sourceParam)
        watchedBlocks.resetAll();

    ParamAddress address;
    address.effectId = modifierBlockId;
    address.paramId = control->getParamId();

    const auto set = controlEventSet (*control, code, address, effects);
    if (! set)
        return;
    setParameter (set->address, set->coalesce, nullptr);
    // A set value restarts the curve's reads once the unit has it.
    if (code == 2 || code == 4)
        curveResumePending = true;
}

//==============================================================================
void ModifierDialog::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
        close();
}

bool ModifierDialog::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    return false;
}

void ModifierDialog::mouseDown (const juce::MouseEvent& event)
{
    if (! panel.contains (event.getEventRelativeTo (this).getPosition()))
        close();
}

void ModifierDialog::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;
    g.fillAll (juce::Colour (0x7F000000));
    g.setColour (juce::Colour (0xFF444444));
    g.fillRoundedRectangle (panel.toFloat(), 6.0f);
    g.setColour (juce::Colour (0xFF2D2D2D));
    g.fillRoundedRectangle (inner.toFloat(), 6.0f);
    g.fillRect (inner.withHeight (juce::jmin (100, inner.getHeight())));
}

void ModifierDialog::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
