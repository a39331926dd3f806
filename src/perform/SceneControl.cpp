#include "perform/SceneControl.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "controls/ChoicePlaces.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3PaintedButton.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "editor/ModifierDialog.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "model/K3EffectLayoutManager.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/SkinPropertyRecords.h"

#include <utility>

namespace
{
constexpr int copyScenesBegin = 53;  // the device manager's begin events of
constexpr int swapScenesBegin = 55;  // Copy Scene and Swap Scenes
constexpr int firstSceneCommand = 1109; // 1109..1116 select scenes 1 to 8
const juce::Colour sceneOddRowColour (0xff2a2a2a);

int parseInt (const juce::XmlElement& element, const char* name)
{
    return getSkinInt (element, name, 0);
}

juce::String printableAscii()
{
    juce::String characters;
    for (juce::juce_wchar c = 0x20; c <= 0x7e; ++c)
        characters += juce::String::charToString (c);
    return characters;
}
}

SceneControl::SceneControl()
    : K3ComponentComm ("the scene controls")
{
    setName ("SceneControl");
    if (auto* services = ServiceRegistry::getInstance())
    {
        layoutManager = services->getLayoutManager();
        textStore = services->getTextStore();
        commands = services->getPanelCommands();
    }
    for (auto* holds : { &bypassHold, &modifierHold, &channelHold })
        for (auto& hold : *holds)
            hold.length = readHoldMs;
    if (deviceManager != nullptr)
        deviceManager->addChangeListener (this);
}

SceneControl::~SceneControl()
{
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
    for (auto& dropDown : ddChannel)
        dropDown.reset();
    for (auto& button : btnBypass)
        button.reset();
    labelName.reset();
    labelSceneArrow.reset();
    btnScene.reset();
}

void SceneControl::setDeviceManager (Tier3DeviceManager* manager)
{
    if (manager == deviceManager)
        return;
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);
    deviceManager = manager;
    if (deviceManager != nullptr)
        deviceManager->addChangeListener (this);
}

//==============================================================================
void SceneControl::buildFromSkin (const SkinManager* skin, const juce::XmlElement& element)
{
    setSize (juce::jmax (0, parseInt (element, "width")), juce::jmax (0, parseInt (element, "height")));

    PaintedButtonCtrlProperties bypassLook;
    ParamControlProperties channelLook;
    bool bypassLookRead = false, channelLookRead = false;
    const auto* services = ServiceRegistry::getInstance();
    const auto* factory = services != nullptr ? services->getControlManager() : nullptr;

    for (auto* widget : element.getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "btnScene")
        {
            PaintedButtonProperties record;
            readPaintedButtonProperties (skin, widget, record);
            btnScene = createQVLPaintedButton (record);
            if (btnScene != nullptr)
            {
                btnScene->setName ("btnScene");
                btnScene->setWantsKeyboardFocus (false);
                btnScene->addChangeListener (this);
                addAndMakeVisible (*btnScene);
            }
        }
        else if (name == "labelSceneArrow")
        {
            labelSceneArrow = createGlyphLabel (factory, nullptr);
            labelSceneArrow->setName ("labelSceneArrow");
            labelSceneArrow->setTopLeftPosition (parseInt (*widget, "positionX"), parseInt (*widget, "positionY"));
            labelSceneArrow->setTooltip (widget->getStringAttribute ("tooltip"));
            labelSceneArrow->addChangeListener (this);
            addAndMakeVisible (*labelSceneArrow);
        }
        else if (name == "labelName")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            labelName = createQVLLabel (record);
            labelName->setName ("labelName");
            labelName->setEditable (false, true, false);
            labelName->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
            labelName->setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
            labelName->setWantsKeyboardFocus (true);
            labelName->setInputRestrictions (maxNameLength, printableAscii());
            labelName->addListener (this);
            labelName->setChoicePlaceOwner (&namePlace);
            addAndMakeVisible (*labelName);
        }
        else if (name == "btnBypass_props")
        {
            readK3PaintedButtonProperties (skin, widget, bypassLook);
            bypassLookRead = true;
        }
        else if (name == "ddChannel_props")
        {
            readParamControlProperties (skin, widget, channelLook);
            channelLookRead = true;
        }
    }

    for (int c = 0; c < numColumns; ++c)
    {
        const auto suffix = juce::String (c + 1);
        if (auto* place = bypassLookRead ? element.getChildByAttribute ("name", "btnBypass" + suffix) : nullptr)
        {
            if (auto button = createK3PaintedButton (bypassLook))
            {
                button->setName ("btnBypass" + suffix);
                button->setTopLeftPosition (parseInt (*place, "x"), parseInt (*place, "y"));
                button->setWantsKeyboardFocus (false);
                button->setEnabled (false);
                button->setModifierParamId (SceneColumn::noBypassParam);
                button->addChangeListener (this);
                addAndMakeVisible (*button);
                btnBypass[(size_t) c] = std::move (button);
            }
        }
        if (auto* place = channelLookRead ? element.getChildByAttribute ("name", "ddChannel" + suffix) : nullptr)
        {
            auto dropDown = createK3DropDownCtrl (channelLook);
            dropDown->setName ("ddChannel" + suffix);
            dropDown->setTopLeftPosition (parseInt (*place, "x"), parseInt (*place, "y"));
            dropDown->setWantsKeyboardFocus (false);
            dropDown->setEventTag();
            dropDown->addChangeListener (this);
            addAndMakeVisible (*dropDown);
            ddChannel[(size_t) c] = std::move (dropDown);
        }
    }
}

K3PaintedButton* SceneControl::getBypassButton (int column) const noexcept
{
    return juce::isPositiveAndBelow (column, numColumns) ? btnBypass[(size_t) column].get() : nullptr;
}

K3DropDownCtrl* SceneControl::getChannelDropDown (int column) const noexcept
{
    return juce::isPositiveAndBelow (column, numColumns) ? ddChannel[(size_t) column].get() : nullptr;
}

juce::Array<juce::Component*> SceneControl::getScaledWidgets() const
{
    juce::Array<juce::Component*> widgets { btnScene.get(), labelSceneArrow.get(), labelName.get() };
    for (int c = 0; c < numColumns; ++c)
        widgets.add (btnBypass[(size_t) c].get(), ddChannel[(size_t) c].get());
    widgets.removeAllInstancesOf (nullptr);
    return widgets;
}

//==============================================================================
void SceneControl::setSceneIndex (int index)
{
    sceneIndex = index;
    if (btnScene != nullptr)
    {
        const auto label = juce::String (index + 1);
        btnScene->setParamName (label);
        btnScene->setButtonText (label);
    }
    repaint();
}

void SceneControl::setName (const juce::String& name)
{
    if (labelName != nullptr && ! labelName->isBeingEdited() && labelName->getText() != name)
        labelName->setText (name, juce::dontSendNotification);
}

void SceneControl::setCurrentScene (int scene)
{
    isCurrent = scene == sceneIndex;
    if (btnScene != nullptr && btnScene->getToggleState() != isCurrent)
        btnScene->setToggleState (isCurrent, juce::dontSendNotification);
}

void SceneControl::setColumnBlock (int column, int effectId)
{
    if (! juce::isPositiveAndBelow (column, numColumns))
        return;

    auto& entry = columns[(size_t) column];
    entry = {};
    entry.effectId = effectId;

    bool modifiable = false;
    if (effectId != 0)
    {
        const int bypass = isShuntId ((uint16_t) effectId) ? -1 : getBypassParamId ((uint16_t) effectId);
        entry.bypassParamId = bypass >= 0 ? bypass : SceneColumn::noBypassParam;
        if (entry.bypassParamId != SceneColumn::noBypassParam && effectManager != nullptr)
            if (auto definition = effectManager->findParamDefinition ((uint16_t) effectId, (uint16_t) entry.bypassParamId))
                modifiable = (definition->getFlags() & 1) != 0;
    }

    if (auto* button = btnBypass[(size_t) column].get())
    {
        button->setEnabled (effectId != 0);
        button->setEffectId ((uint16_t) effectId);
        button->setModifierParamId ((uint16_t) entry.bypassParamId);
        button->setModifiable (modifiable);
        button->setModifierEnabled (false);
        button->setToggleState (false, juce::dontSendNotification);
    }
    if (auto* dropDown = ddChannel[(size_t) column].get())
    {
        dropDown->clearItems();
        dropDown->setSelectedItemIndex (-1, dropDown->getSelectedIndex() != -1);
    }

    // The new block is read at the next refresh; replies of the old one that
    // are still on their way no longer match the column.
    EditHold::reset (bypassHold[(size_t) column], 0);
    EditHold::reset (modifierHold[(size_t) column], 0);
    EditHold::reset (channelHold[(size_t) column], 0);
}

//==============================================================================
void SceneControl::setChannel (int scene, int effectId, int channel)
{
    juce::MidiMessage message;
    const bool built = scene == sceneIndex && isCurrent
                           ? codec.buildSetBlockChannel (message, (uint32_t) effectId, (uint32_t) channel)
                           : codec.buildSetBlockChannelInScene (message, (uint32_t) effectId, (uint32_t) channel,
                                                                (uint8_t) scene);
    if (built)
        sendEdit (message);
}

void SceneControl::setBypass (int scene, int effectId, int value)
{
    if (effectId <= 0 || effectId > 0xffff || ! isBypassableEffect ((uint16_t) effectId, codec.getModel()))
        return;
    juce::MidiMessage message;
    const bool built = scene == sceneIndex && isCurrent
                           ? codec.buildCommand18 (message, (uint32_t) effectId, (uint32_t) value)
                           : codec.buildSetBlockBypassInScene (message, (uint32_t) effectId, (uint32_t) value,
                                                               (uint8_t) scene);
    if (built)
        sendEdit (message);
}

void SceneControl::setAllBlocksBypass (int value)
{
    PresetState state;
    if (deviceManager == nullptr || ! deviceManager->getCurrentPresetState (state))
        return;
    for (int cell = 0; cell < Grid::numCells; ++cell)
    {
        const int id = state.getCell (cell).blockId;
        BlockStatus record;
        if (id < firstGridEffect || id > lastGridEffect || ! deviceManager->getBlockInfo (id, record)
            || record.getFinalFlags() != 0)
            continue;
        juce::MidiMessage message;
        const bool built = isCurrent ? codec.buildCommand18 (message, (uint32_t) id, (uint32_t) value)
                                     : codec.buildSetBlockBypassInScene (message, (uint32_t) id, (uint32_t) value,
                                                                         (uint8_t) sceneIndex);
        if (built)
            sendEdit (message);
    }
}

void SceneControl::setAllBlocksChannel (int channel)
{
    PresetState state;
    if (deviceManager == nullptr || ! deviceManager->getCurrentPresetState (state))
        return;
    for (int cell = 0; cell < Grid::numCells; ++cell)
    {
        const int id = state.getCell (cell).blockId;
        BlockStatus record;
        if (id < firstGridEffect || id > lastGridEffect || ! deviceManager->getBlockInfo (id, record)
            || record.getChannelCount() <= channel)
            continue;
        juce::MidiMessage message;
        const bool built = isCurrent ? codec.buildSetBlockChannel (message, (uint32_t) id, (uint32_t) channel)
                                     : codec.buildSetBlockChannelInScene (message, (uint32_t) id, (uint32_t) channel,
                                                                          (uint8_t) sceneIndex);
        if (built)
            sendEdit (message);
    }
}

//==============================================================================
void SceneControl::refresh (bool loaded)
{
    const auto now = ProgramClock::reading();

    if (loaded && isShowing())
    {
        for (int c = 0; c < numColumns; ++c)
            updateChannelList (c);

        const uint32_t interval = settings != nullptr ? (uint32_t) juce::jmax (0, (int) settings->refreshIntervals[2]) : 0;
        const uint32_t since = now >= lastRequestTime ? now - lastRequestTime : lastRequestTime - now;
        if (interval != 0 && since > interval)
        {
            lastRequestTime = now;
            for (int c = 0; c < numColumns; ++c)
                sendReads (c);
        }
    }

    processReplies();
}

void SceneControl::sendReads (int column)
{
    const auto& entry = columns[(size_t) column];
    if (entry.effectId == 0)
        return;
    const auto id = (uint32_t) entry.effectId;
    const auto scene = (uint8_t) sceneIndex;

    auto& channel = channelHold[(size_t) column];
    if (! channel.isActive())
    {
        channel.startHold();
        juce::MidiMessage message;
        if (codec.buildCommand88 (message, id, scene))
            sendRequest (message);
    }
    auto& bypass = bypassHold[(size_t) column];
    if (! bypass.isActive())
    {
        bypass.startHold();
        juce::MidiMessage message;
        if (codec.buildCommand90 (message, id, scene))
            sendRequest (message);
    }
    auto& modifier = modifierHold[(size_t) column];
    if (! modifier.isActive() && entry.bypassParamId != SceneColumn::noBypassParam)
    {
        modifier.startHold();
        sendCommand57 (id, (uint32_t) entry.bypassParamId);
    }
}

void SceneControl::updateChannelList (int column)
{
    auto& entry = columns[(size_t) column];
    if (entry.effectId == 0 || entry.channelCount != 0 || deviceManager == nullptr)
        return;
    BlockStatus record;
    if (! deviceManager->getBlockInfo (entry.effectId, record) || record.getChannelCount() <= 0)
        return;

    // At most the four channels the letters name.
    entry.channelCount = juce::jmin (4, record.getChannelCount());
    channelHold[(size_t) column].held = false;
    if (auto* dropDown = ddChannel[(size_t) column].get())
    {
        dropDown->clearItems();
        for (int k = 0; k < entry.channelCount; ++k)
            dropDown->addItem (juce::String (k + 1), juce::String::charToString ((juce::juce_wchar) ('A' + k)), k);
        dropDown->setSelectedItemIndex (-1, false);
    }
}

//==============================================================================
void SceneControl::storeReply (EditHold& hold, int32_t value) noexcept
{
    ++hold.updateCount;
    hold.previousValue = hold.currentValue;
    hold.currentValue = value;
    hold.held = false;
}

void SceneControl::command90Received (uint32_t firstArg, uint32_t value)
{
    for (int c = 0; c < numColumns; ++c)
    {
        if (columns[(size_t) c].effectId == 0 || (uint32_t) columns[(size_t) c].effectId != firstArg)
            continue;
        storeReply (bypassHold[(size_t) c], (int32_t) value);
        if (auto* button = btnBypass[(size_t) c].get())
            button->setToggleState (value != 0, juce::dontSendNotification);
    }
}

void SceneControl::command88Received (uint32_t firstArg, uint32_t value)
{
    for (int c = 0; c < numColumns; ++c)
    {
        if (columns[(size_t) c].effectId == 0 || (uint32_t) columns[(size_t) c].effectId != firstArg)
            continue;
        storeReply (channelHold[(size_t) c], (int32_t) value);
        if (auto* dropDown = ddChannel[(size_t) c].get())
            dropDown->setSelectedId ((int) value, false);
    }
}

void SceneControl::command57Received (uint32_t firstArg, uint32_t, uint32_t value)
{
    for (int c = 0; c < numColumns; ++c)
    {
        if (columns[(size_t) c].effectId == 0 || (uint32_t) columns[(size_t) c].effectId != firstArg)
            continue;
        storeReply (modifierHold[(size_t) c], (int32_t) value);
        if (auto* button = btnBypass[(size_t) c].get())
            button->setModifierEnabled (value != 0);
    }
}

//==============================================================================
int SceneControl::findColumnOf (const juce::Component* widget) const
{
    for (int c = 0; c < numColumns; ++c)
        if (widget != nullptr && (widget == btnBypass[(size_t) c].get() || widget == ddChannel[(size_t) c].get()))
            return c;
    return -1;
}

void SceneControl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (deviceManager != nullptr && source == deviceManager)
    {
        const auto code = deviceManager->getEvent (nullptr, nullptr);
        if (labelSceneArrow != nullptr)
            labelSceneArrow->setEnabled (code != copyScenesBegin && code != swapScenesBegin);
        return;
    }

    auto* binding = dynamic_cast<QVLEffectParam*> (source);
    auto* widget = dynamic_cast<juce::Component*> (source);
    if (binding == nullptr || widget == nullptr)
        return;
    const auto event = binding->getValue();

    if (widget == btnScene.get())
    {
        if (event == 2 && commands != nullptr && juce::isPositiveAndBelow (sceneIndex, numScenes))
            commands->performFromMenu (firstSceneCommand + sceneIndex);
        return;
    }
    if (widget == labelSceneArrow.get())
    {
        if (event == 1)
            showSceneMenu();
        return;
    }

    const int column = findColumnOf (widget);
    if (column < 0)
        return;
    if (widget == btnBypass[(size_t) column].get())
    {
        if (event == 2)
            toggleBypass (column);
        else if (event == 3 || event == 13)
            editBypassModifier (column);
    }
    else if (event == 4)
    {
        auto* dropDown = ddChannel[(size_t) column].get();
        // A selection emptied with the column's block chooses nothing.
        if (dropDown->hasChoice() && columns[(size_t) column].effectId != 0)
            setChannel (sceneIndex, columns[(size_t) column].effectId, dropDown->getSelectedId());
    }
}

ChoicePlace SceneControl::takeChoicePlace (const juce::Component& control)
{
    // The row names its scene itself: the channel chosen holds whatever
    // scene the unit shows, while the preset and the column's block stay.
    const int column = findColumnOf (&control);
    const int effectId = column >= 0 ? columns[(size_t) column].effectId : 0;
    const auto place = UnitPlace::capture (BoundPrompt::sceneChannelMenu, deviceManager, effectId);
    const Tier3DeviceManager* manager = deviceManager;
    juce::Component::SafePointer<SceneControl> row (this);
    return choicePlaceOf (place, manager, [place, manager, row, column, effectId] {
        return column >= 0 && row != nullptr && row->columns[(size_t) column].effectId == effectId
               && place.holds (manager, PlaceWidth::preset);
    });
}

void SceneControl::labelTextChanged (juce::Label* label)
{
    if (label == nullptr || label != labelName.get() || deviceManager == nullptr)
        return;
    // The label delivers a name only while the preset its field opened for
    // is still shown (namePlace).
    deviceManager->queueSetSceneName (sceneIndex, label->getText().trim());
}

//==============================================================================
void SceneControl::toggleBypass (int column)
{
    if (! juce::isPositiveAndBelow (column, numColumns))
        return;
    const auto& entry = columns[(size_t) column];
    if (modifierHold[(size_t) column].currentValue != 0)
    {
        juce::String text;
        if (textStore == nullptr || ! textStore->getText (TextKeys::PROMPT_BYPASS_MODIFIER_WARNING, text))
            text = "This block's Bypass parameter is currently controlled by a modifier. Scene bypass states will "
                   "have no effect until this modifier is removed.";
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, "Scene Manager", text);
        return;
    }
    setBypass (sceneIndex, entry.effectId, bypassHold[(size_t) column].currentValue == 0 ? 1 : 0);
}

void SceneControl::editBypassModifier (int column)
{
    if (! juce::isPositiveAndBelow (column, numColumns))
        return;
    const auto& entry = columns[(size_t) column];
    auto* button = btnBypass[(size_t) column].get();
    if (button == nullptr || ! button->isModifiable() || entry.bypassParamId == SceneColumn::noBypassParam)
        return;
    auto* host = findParentComponentOfClass<PanelHost>();
    auto* dialog = host != nullptr ? host->getModifierDialog() : nullptr;
    if (dialog == nullptr)
        return;

    const auto effectId = (uint16_t) entry.effectId;
    const auto paramId = (uint16_t) entry.bypassParamId;
    juce::String name, label;
    getEffectInstanceName (effectId, name);
    if (effectManager != nullptr)
        effectManager->getParamLabel (effectId, paramId, false, layoutManager, label);

    juce::String title ("Edit Modifier");
    if (name.isNotEmpty())
        title << ": " << name;
    if (label.isNotEmpty())
        title << " - " << label;
    dialog->showModifierDialog (codec.getModel(), effectId, paramId, title);
}

void SceneControl::showSceneMenu()
{
    if (labelSceneArrow == nullptr || ! juce::isPositiveAndBelow (sceneIndex, numScenes))
        return;
    juce::String reason;
    const bool swapping = deviceManager != nullptr && deviceManager->supportsSceneSwap (reason);

    juce::PopupMenu copy;
    for (int n = 1; n <= numScenes; ++n)
        copy.addItem (copyToScene + n - 1, juce::String::formatted ("Copy to Scene %d", n), n - 1 != sceneIndex);
    copy.addSeparator();
    copy.addItem (copyToAll, "Copy to ALL");
    copy.addItem (copyToEnd, "Copy to END", sceneIndex + 1 < numScenes);

    juce::PopupMenu swap;
    for (int n = 1; n <= numScenes; ++n)
        swap.addItem (swapWithScene + n - 1, juce::String::formatted ("Swap with Scene %d", n), n - 1 != sceneIndex);

    juce::PopupMenu all;
    all.addItem (allBypass, "Bypass");
    all.addItem (allEngage, "Engage");
    all.addSeparator();
    for (int k = 0; k < 4; ++k)
        all.addItem (allChannel + k, juce::String ("Set to Ch. ") + juce::String::charToString ((juce::juce_wchar) ('A' + k)));

    juce::PopupMenu menu;
    menu.addSubMenu ("Copy", copy);
    if (swapping)
        menu.addSubMenu ("Swap", swap);
    menu.addSubMenu ("All Blocks", all);

    // The row names its own scene in every item; the preset is the one
    // shown when the menu opened, and nothing is done in another.
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeAtOpenBound (deviceManager, BoundPrompt::sceneRowMenu, PlaceWidth::connection);
    const auto& placeAtOpen = placeAtOpenBound.getPlace();
    juce::Component::SafePointer<SceneControl> safeThis (this);
    const int result = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (labelSceneArrow.get()));
    if (result == 0)
        return;
    if (safeThis == nullptr || deviceManager == nullptr || ! placeAtOpen.stillShown (deviceManager, false))
    {
        tellPlaceMoved (safeThis != nullptr ? deviceManager : applicationDeviceManager(), placeAtOpen);
        return;
    }

    if (result >= copyToScene && result < copyToScene + numScenes)
        deviceManager->queueCopyScene (sceneIndex, 1 << (result - copyToScene));
    else if (result == copyToAll)
        deviceManager->queueCopyScene (sceneIndex, 0xff);
    else if (result == copyToEnd)
        deviceManager->queueCopyScene (sceneIndex, (0xff << (sceneIndex + 1)) & 0xff);
    else if (result >= swapWithScene && result < swapWithScene + numScenes)
        deviceManager->queueSwapScenes (sceneIndex, result - swapWithScene);
    else if (result == allBypass || result == allEngage)
        setAllBlocksBypass (result == allBypass ? 1 : 0);
    else if (result >= allChannel && result < allChannel + 4)
        setAllBlocksChannel (result - allChannel);
}

//==============================================================================
void SceneControl::paint (juce::Graphics& g)
{
    if ((sceneIndex & 1) != 0)
        g.fillAll (sceneOddRowColour);
}
