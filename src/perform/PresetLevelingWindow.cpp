#include "perform/PresetLevelingWindow.h"
#include "model/FirmwarePageLookup.h"

#include "base/GlobalConfiguration.h"
#include "platform/ProgramClock.h"
#include "base/ServiceRegistry.h"
#include "controls/ChoicePlaces.h"
#include "controls/ControlEventSets.h"
#include "controls/K3ControlManager.h"
#include "controls/K3MeterCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/MidiProcessing.h"
#include "grid/ControlUnitContent.h"
#include "model/EditorControl.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/ParamUnits.h"
#include "model/QVLEffectParam.h"
#include "skin/K3SkinManager.h"
#include "widgets/LedReadoutCheckBoxFactories.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLLedComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLRotaryKnob.h"

namespace presetleveling
{
const juce::String productName ("Tarqon-Edit III");

// The settings' refresh intervals the panel uses.
constexpr int valuesInterval = 2;
constexpr int metersInterval = 4;
constexpr int modifierStateInterval = 5;

// Only the "bounds" of a widget (empty when it has none).
juce::Rectangle<int> boundsOf (const juce::XmlElement& widget)
{
    ShapeSlotProperties record;
    readShapeSlotProperties (&widget, record);
    return record.bounds.toNearestInt();
}
} // namespace presetleveling

//==============================================================================
LevelingPanel::LevelingPanel() : K3ComponentComm ("the preset leveling window")
{
    setName ("LevelingPanel");
    if (auto* services = ServiceRegistry::getInstance())
    {
        skin = services->getSkinManager();
        controlManager = services->getControlManager();
        layoutManager = services->getLayoutManager();
        effects = services->getEffectManager();
        commands = services->getPanelCommands();
    }
    presetState.bytes.fill (0);
    readSkin();
    setBounds (defaultLayout.panelBounds);
    setWantsKeyboardFocus (false);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

LevelingPanel::~LevelingPanel()
{
    clearControls();
    if (saveButton != nullptr)
        saveButton->removeChangeListener (this);
    editedLed.reset();
    saveButton.reset();
}

QVLEffectParam* LevelingPanel::getControl (int index) const noexcept
{
    return index >= 0 && index < (int) controls.size() ? controls[(size_t) index]->binding : nullptr;
}

uint32_t LevelingPanel::getMeterRequestTime (int index) const noexcept
{
    return index >= 0 && index < (int) controls.size() ? controls[(size_t) index]->meterHold.start : 0;
}

bool LevelingPanel::isMeterInFlight (int index) const noexcept
{
    return index >= 0 && index < (int) controls.size() && controls[(size_t) index]->meterInFlight;
}

QVLEffectParam* LevelingPanel::findControl (uint16_t effectId, uint16_t paramId) const
{
    for (const auto& entry : controls)
        if (entry->binding->getEffectId() == effectId && entry->binding->getParamId() == paramId)
            return entry->binding;
    return nullptr;
}

//==============================================================================
void LevelingPanel::readSkin()
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("LevelingPanel") : nullptr;
    if (section == nullptr)
        return;

    defaultLayout.panelBounds = { 0, 0, section->getIntAttribute ("width", 0), section->getIntAttribute ("height", 0) };

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "btnSave")
        {
            PaintedButtonProperties record;
            readPaintedButtonProperties (skin, widget, record);
            if (saveButton != nullptr)
                saveButton->removeChangeListener (this);
            saveButton = createQVLPaintedButton (record);
            if (saveButton == nullptr)
                continue;
            saveButton->setName (name);
            juce::String tip;
            if (commands != nullptr)
                commands->appendShortcutsToText (saveCommand, tip);
            if (tip.isNotEmpty())
                saveButton->setTooltip (tip);
            saveButton->addChangeListener (this);
            addAndMakeVisible (*saveButton);
            if (editedLed != nullptr)
                saveButton->addAndMakeVisible (*editedLed);
        }
        else if (name == "slotSave")
        {
            readShapeSlotProperties (widget, saveSlot);
        }
        else if (name == "ledSave")
        {
            editedLed = createLedFromSkin (skin, widget, name);
            if (editedLed == nullptr)
                continue;
            editedLed->setEnabled (false);
            editedLed->setInterceptsMouseClicks (false, false);
            if (saveButton != nullptr)
                saveButton->addAndMakeVisible (*editedLed);
        }
    }

    if (saveButton != nullptr)
        defaultLayout.saveButtonBounds = saveButton->getBounds();
    defaultLayout.saveSlotBounds = saveSlot.bounds;
    defaultLayout.present = true;

    if (const auto* nam = section->getChildByName ("NamPlayer"))
    {
        namLayout = defaultLayout;
        namLayout.panelBounds.setSize (nam->getIntAttribute ("width", defaultLayout.panelBounds.getWidth()),
                                       nam->getIntAttribute ("height", defaultLayout.panelBounds.getHeight()));
        for (auto* widget : nam->getChildWithTagNameIterator ("Widget"))
        {
            const auto name = widget->getStringAttribute ("name");
            const auto bounds = presetleveling::boundsOf (*widget);
            if (bounds.isEmpty())
                continue;
            if (name == "btnSave")
                namLayout.saveButtonBounds = bounds;
            else if (name == "slotSave")
                namLayout.saveSlotBounds = bounds.toFloat();
        }
    }
}

void LevelingPanel::applyLayout (bool useNamLayout)
{
    const LevelingLayout* chosen = nullptr;
    if (useNamLayout && namLayout.present)
        chosen = &namLayout;
    else if (defaultLayout.present)
        chosen = &defaultLayout;
    if (chosen == nullptr)
        return;

    appliedLayout = chosen;
    setBounds (chosen->panelBounds);
    saveSlot.bounds = chosen->saveSlotBounds;
    if (saveButton != nullptr)
        saveButton->setBounds (chosen->saveButtonBounds);
    repaint();
}

void LevelingPanel::buildFromLayout()
{
    clearControls();

    PickerWindow* picker = nullptr;
    if (auto* host = findParentComponentOfClass<PanelHost>())
        picker = host->getPicker();

    uint32_t major = 0, minor = 0;
    if (deviceManager != nullptr)
    {
        FirmwareVersion firmware;
        if (deviceManager->getFirmwareInfo (firmware, false))
        {
            major = firmware.major & ~0x40u;
            minor = firmware.minor;
        }
    }
    watchedBlocks.clear();

    const auto found = findFirmwarePage (layoutManager, layoutBlockType, "LevelingPanel", 0, major, minor);
    if (! found.isValid() || controlManager == nullptr)
        return;
    const auto* page = found.page;
    const auto* pageLayout = found.layout;

    const auto origin = appliedLayout != nullptr ? appliedLayout->panelBounds.getPosition() : juce::Point<int>();
    for (const auto* list : { &page->parameterControls, &page->mixerControls })
        for (const auto* record : *list)
        {
            if (record == nullptr)
                continue;
            auto* binding = controlManager->createControl (0, record, pageLayout, false, picker);
            auto* component = dynamic_cast<juce::Component*> (binding);
            if (binding == nullptr || component == nullptr)
            {
                delete component;
                continue;
            }
            if (binding->getEffectId() != 0)
                watchedBlocks.addObject ((int16_t) binding->getEffectId());
            binding->addChangeListener (this);

            auto entry = std::make_unique<Control>();
            entry->binding = binding;
            entry->component.reset (component);
            controls.push_back (std::move (entry));

            component->setHasFocusOutline (true);
            component->setExplicitFocusOrder ((int) controls.size());
            component->setTopLeftPosition (origin.x + component->getX(), origin.y + component->getY() + controlOffsetY);
            addAndMakeVisible (component);
        }
}

void LevelingPanel::clearControls()
{
    for (auto& entry : controls)
    {
        entry->binding->removeChangeListener (this);
        removeChildComponent (entry->component.get());
    }
    controls.clear();
}

//==============================================================================
int LevelingPanel::intervalOf (int index) const
{
    return settings != nullptr ? (int) settings->refreshIntervals[(size_t) index] : 0;
}

bool LevelingPanel::intervalPassed (uint32_t now, uint32_t last, int interval) noexcept
{
    return interval != 0 && std::abs ((int64_t) now - (int64_t) last) > interval;
}

void LevelingPanel::refresh()
{
    output1Cell = output2Cell = -1;
    presetLoaded = deviceManager != nullptr && deviceManager->getCurrentPresetState (presetState);
    if (presetLoaded)
    {
        output1Cell = findGridCellOfBlockInState (presetState, output1Id);
        output2Cell = findGridCellOfBlockInState (presetState, output2Id);
    }

    const int queued = transport != nullptr ? transport->getNumQueuedRequests() : 0;

    if (isShowing())
    {
        const auto now = ProgramClock::reading();

        if (intervalPassed (now, lastValuesTime, intervalOf (presetleveling::valuesInterval)))
        {
            if (queued < queueLimit)
            {
                requestValues();
                lastValuesTime = now;
            }
            for (auto& entry : controls)
            {
                const auto id = entry->binding->getEffectId();
                if (id == 0)
                    continue;
                const bool inGrid = presetLoaded && findGridCellOfBlockInState (presetState, id) != -1;
                if (entry->component->isEnabled() != inGrid)
                    entry->component->setEnabled (inGrid);
            }
            if (saveButton != nullptr && saveButton->isEnabled() != presetLoaded)
                saveButton->setEnabled (presetLoaded);
        }

        if (intervalPassed (now, lastModifierStateTime, intervalOf (presetleveling::modifierStateInterval))
            && queued < queueLimit)
        {
            for (auto& entry : controls)
            {
                auto& binding = *entry->binding;
                if (binding.getParamId() == noParam || ! binding.isModifiable() || binding.modifierHold.isActive())
                    continue;
                sendCommand57 (binding.getEffectId(), binding.getParamId());
                binding.modifierHold.begin();
            }
            lastModifierStateTime = now;
        }

        // The meters ignore the queue limit: they are what the window is for.
        if (intervalPassed (now, lastMetersTime, intervalOf (presetleveling::metersInterval)))
        {
            lastMetersTime = now;
            for (auto& entry : controls)
            {
                if (dynamic_cast<K3MeterCtrl*> (entry->binding) == nullptr)
                    continue;
                if (entry->meterInFlight && ! entry->meterHold.isActive())
                    entry->meterInFlight = false;
                if (entry->meterInFlight)
                    continue;
                sendCommand25 (entry->binding->getEffectId(), entry->binding->getParamId());
                entry->meterInFlight = true;
                entry->meterHold.begin();
            }
        }

        if (presetLoaded && editedLed != nullptr)
        {
            const bool edited = (presetState.bytes[PresetState::editedOffset] | presetState.bytes[PresetState::editedOffset + 1]
                                 | presetState.bytes[PresetState::editedOffset + 2] | presetState.bytes[PresetState::editedOffset + 3])
                                != 0;
            if (editedLed->isEnabled() != edited)
                editedLed->setEnabled (edited);
        }
    }

    processReplies();
}

void LevelingPanel::requestValues()
{
    for (auto& entry : controls)
    {
        auto* binding = entry->binding;
        if (! needsParamRefresh (&watchedBlocks, binding) || binding->getParamId() == noParam)
            continue;
        binding->requestHold.begin();
        requestParameterValue (binding->getEffectId(), binding->getParamId());
    }
    watchedBlocks.markAllSeen();
    pollWatchedItems();
}

//==============================================================================
LevelingPanel::Control* LevelingPanel::findEntry (uint16_t effectId, uint16_t paramId, bool& secondary)
{
    secondary = false;
    for (auto& entry : controls)
    {
        auto& binding = *entry->binding;
        if (binding.getEffectId() != effectId)
            continue;
        if (binding.getParamId() == paramId)
            return entry.get();
        if (binding.getCompanionParamId() == (int16_t) paramId && binding.getCompanionBinding() != nullptr)
        {
            secondary = true;
            return entry.get();
        }
    }
    return nullptr;
}

void LevelingPanel::updateControlFromReply (const ParamValue& value)
{
    bool secondary = false;
    auto* entry = findEntry (value.effectId, value.paramId, secondary);
    if (entry == nullptr)
        return;
    auto* binding = secondary ? entry->binding->getCompanionBinding() : entry->binding;

    binding->setControlValue ((int16_t) value.valueIndex);
    binding->requestHold.end();
    binding->setValueText (value.displayText);
    binding->setUnit (findUnitInText (value.displayText));

    if (auto* knob = dynamic_cast<QVLRotaryKnob*> (binding))
    {
        knob->setValueAndText (value.value, value.displayText);
    }
    else if (auto* meter = dynamic_cast<K3MeterCtrl*> (binding))
    {
        const bool outputGone = (value.effectId == output1Id && output1Cell < 0)
                                || (value.effectId == output2Id && output2Cell < 0);
        meter->setLevel (outputGone ? 0.0f : value.value, {});
    }
}

void LevelingPanel::parameterValueReceived (ParamValue& value) { updateControlFromReply (value); }
void LevelingPanel::command25Received (ParamValue& value)
{
    // A level reply answers the meter's level request (a value reply of the
    // same parameter does not).
    bool secondary = false;
    if (auto* entry = findEntry (value.effectId, value.paramId, secondary); entry != nullptr && ! secondary)
        entry->meterInFlight = false;
    updateControlFromReply (value);
}
void LevelingPanel::parameterReceived (ParamValue& value) { updateControlFromReply (value); }

void LevelingPanel::command57Received (uint32_t effectId, uint32_t paramId, uint32_t flag)
{
    bool secondary = false;
    auto* entry = findEntry ((uint16_t) effectId, (uint16_t) paramId, secondary);
    if (entry == nullptr)
        return;
    auto* binding = secondary ? entry->binding->getCompanionBinding() : entry->binding;
    binding->applyModifierReply (flag != 0);
}

//==============================================================================
void LevelingPanel::invokeCommand (int commandId)
{
    if (commands != nullptr)
        commands->performFromMenu (commandId);
}

void LevelingPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (saveButton != nullptr && source == static_cast<juce::ChangeBroadcaster*> (saveButton.get()))
    {
        if (saveButton->getValue() == 2)
            invokeCommand (saveCommand);
        return;
    }
    for (auto& entry : controls)
    {
        auto& binding = *entry->binding;
        if (static_cast<juce::ChangeBroadcaster*> (&binding) != source)
            continue;
        if (binding.getParamId() == noParam)
            return;
        ParamAddress address;
        address.effectId = binding.getEffectId();
        address.paramId = binding.getParamId();
        if (const auto set = controlEventSet (binding, binding.getValue(), address, effectManager))
            setParameter (set->address, set->coalesce, nullptr);
        return;
    }
}

ChoicePlace LevelingPanel::takeChoicePlace (const juce::Component& control)
{
    const QVLEffectParam* param = nullptr;
    for (auto* c = &control; c != nullptr && c != this && param == nullptr; c = c->getParentComponent())
        param = dynamic_cast<const QVLEffectParam*> (c);
    const int block = param != nullptr ? (int) param->getEffectId() : 0;
    const auto place = UnitPlace::capture (BoundPrompt::valueField, deviceManager, block);
    if (block != 0)
        return blockChoicePlaceOf (place, deviceManager);
    return choicePlaceOf (place, deviceManager, PlaceWidth::preset);
}

bool LevelingPanel::keyPressed (const juce::KeyPress& key)
{
    const auto c = key.getTextCharacter();
    const auto code = key.getKeyCode();
    if (key.getModifiers().isCtrlDown() && (c == 's' || c == 'S' || code == 's' || code == 'S'))
    {
        invokeCommand (saveCommand);
        return true;
    }
    return false;
}

void LevelingPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2a2a));
    paintShapeSlot (g, saveSlot);
}

//==============================================================================
void PresetLevelingWindow::PanelComponent::childBoundsChanged (juce::Component* child)
{
    if (child != nullptr)
        setSize (child->getWidth(), child->getHeight());
}

PresetLevelingWindow::PresetLevelingWindow()
    : juce::DocumentWindow ("Preset Leveling - " + presetleveling::productName, juce::Colour (0xff000000),
                            juce::DocumentWindow::closeButton, true)
{
    if (auto* services = ServiceRegistry::getInstance())
    {
        settings = services->getConfiguration();
        commands = services->getPanelCommands();
    }
    setUsingNativeTitleBar (false);
    setResizable (false, false);
    panelComponent.addAndMakeVisible (panel);
    panelComponent.setSize (panel.getWidth(), panel.getHeight());
    setContentNonOwned (&panelComponent, true);
    if (settings != nullptr && settings->levelingWindowState.isNotEmpty())
        restoreWindowStateFromString (settings->levelingWindowState);
}

PresetLevelingWindow::~PresetLevelingWindow()
{
    clearContentComponent();
}

void PresetLevelingWindow::showForDevice (uint8_t model)
{
    panel.setDeviceModel (model);
    panel.restartValuesInterval();

    auto* device = ServiceRegistry::getInstance() != nullptr ? ServiceRegistry::getInstance()->getDeviceManager() : nullptr;
    panel.applyLayout (device != nullptr && device->supportsNamModels());

    panel.setWantsKeyboardFocus (true);
    panel.setVisible (true);
    panel.buildFromLayout();

    panelComponent.setSize (panel.getWidth(), panel.getHeight());
    setContentComponentSize (panel.getWidth(), panel.getHeight());
    setVisible (true);
}

void PresetLevelingWindow::closeButtonPressed()
{
    if (settings != nullptr)
        settings->levelingWindowState = getWindowStateAsString();
    panel.setWantsKeyboardFocus (false);
    panel.setVisible (false);
    panel.clearControls();
    setVisible (false);
}

bool PresetLevelingWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        closeButtonPressed();
        return true;
    }
    if (key.getModifiers().isCtrlDown())
    {
        const auto code = key.getKeyCode();
        if (code >= '1' && code <= '8')
        {
            if (commands != nullptr)
                commands->performFromMenu (LevelingPanel::firstSceneCommand + (code - '1'));
            return true;
        }
        if (code == 'L' || code == 'l')
        {
            closeButtonPressed();
            return true;
        }
    }
    return false;
}
