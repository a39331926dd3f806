#include "perform/SceneManagerPanel.h"

#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "editor/BlockSortPosition.h"
#include "grid/GridUnitContent.h"
#include "model/EffectIdentifiers.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/ResizableChildren.h"

#include <vector>

namespace
{
const juce::Rectangle<int> panelBounds { 0, 522, 1280, 410 };
const juce::Colour panelColour (0xff2a2a2a);
constexpr int namesMenuClearAll = 1;

int skinInt (const juce::XmlElement& element, const char* name)
{
    return getSkinInt (element, name, 0);
}

// The text of a 32-byte name field: up to a NUL, blanks trimmed; empty when
// its first character is not printable.
juce::String sceneNameOf (const PresetState& state, int scene)
{
    const auto field = state.getSceneName (scene);
    const auto first = field[0];
    if (first < 0x20 || first > 0x7e)
        return {};
    return field.toText().trim();
}
}

SceneManagerPanel::Services SceneManagerPanel::getApplicationServices()
{
    Services s;
    if (auto* services = ServiceRegistry::getInstance())
    {
        s.deviceManager = services->getDeviceManager();
        s.skin = services->getSkinManager();
    }
    return s;
}

SceneManagerPanel::SceneManagerPanel (PanelHost* ownerIn, const Services& services)
    : K3ComponentComm ("the scene manager"), owner (ownerIn), skin (services.skin)
{
    setName ("SceneManagerPanel");
    if (auto* registry = ServiceRegistry::getInstance())
        commands = registry->getPanelCommands();
    deviceManager = services.deviceManager;
    stateCopy.bytes.fill (0);
    stateScratch.bytes.fill (0);

    for (int i = 0; i < numRows; ++i)
    {
        rows[(size_t) i] = std::make_unique<SceneControl>();
        rows[(size_t) i]->setDeviceManager (services.deviceManager);
    }
    buildFromSkin();
    for (int i = 0; i < numRows; ++i)
        rows[(size_t) i]->setSceneIndex (i);

    setBounds (panelBounds);
    setSkinBounds (panelBounds.getX(), panelBounds.getY(), panelBounds.getWidth(), panelBounds.getHeight());
    setWantsKeyboardFocus (false);
}

SceneManagerPanel::~SceneManagerPanel()
{
    if (btnTracking != nullptr)
        btnTracking->removeChangeListener (this);
    if (btnReset != nullptr)
        btnReset->removeChangeListener (this);
    if (btnClose != nullptr)
        btnClose->removeListener (this);
    for (auto& dropDown : ddBlock)
        dropDown.reset();
    for (auto& arrow : labelArrow)
        arrow.reset();
    labelSceneNameArrow.reset();
    btnTracking.reset();
    btnReset.reset();
    btnClose.reset();
    labelSceneNum.reset();
    labelSceneName.reset();
    for (auto& row : rows)
        row.reset();
}

//==============================================================================
void SceneManagerPanel::buildFromSkin()
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("SceneManagerPanel") : nullptr;
    if (section == nullptr)
        return;
    const auto* services = ServiceRegistry::getInstance();
    const auto* factory = services != nullptr ? services->getControlManager() : nullptr;

    ParamControlProperties blockLook;
    bool blockLookRead = false;
    int rowX = 0, rowY = 0, rowOffset = 0;

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "fieldGrid")
        {
            readBoxProperties (widget, fieldGrid);
        }
        else if (name == "labelSceneNum" || name == "labelSceneName")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            auto label = createQVLLabel (record);
            label->setName (name);
            label->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (*label);
            (name == "labelSceneNum" ? labelSceneNum : labelSceneName) = std::move (label);
        }
        else if (name == "btnTracking" || name == "btnReset")
        {
            PaintedButtonProperties record;
            readPaintedButtonProperties (skin, widget, record);
            auto button = createQVLPaintedButton (record);
            if (button == nullptr)
                continue;
            button->setName (name);
            button->setWantsKeyboardFocus (false);
            button->addChangeListener (this);
            addAndMakeVisible (*button);
            if (name == "btnTracking")
            {
                button->setToggleState (true, juce::dontSendNotification);
                tracking = true;
                btnTracking = std::move (button);
            }
            else
            {
                btnReset = std::move (button);
            }
        }
        else if (name == "btnClose")
        {
            DrawableButtonProperties record;
            readDrawableButtonProperties (skin, widget, record);
            btnClose = createQVLDrawableButton (record);
            if (btnClose != nullptr)
            {
                btnClose->setName (name);
                btnClose->setWantsKeyboardFocus (false);
                btnClose->addListener (this);
                addAndMakeVisible (*btnClose);
            }
        }
        else if (name == "ddBlock_props")
        {
            readParamControlProperties (skin, widget, blockLook);
            blockLookRead = true;
        }
        else if (name == "sceneControls")
        {
            rowX = skinInt (*widget, "x");
            rowY = skinInt (*widget, "y");
            rowOffset = skinInt (*widget, "y_offset");
        }
    }

    for (int c = 0; c < numColumns; ++c)
    {
        const auto suffix = juce::String (c + 1);
        for (auto* place : section->getChildWithTagNameIterator ("Widget_dd"))
        {
            if (! blockLookRead || place->getStringAttribute ("name") != "ddBlock" + suffix)
                continue;
            auto dropDown = createK3DropDownCtrl (blockLook);
            dropDown->setName ("ddBlock" + suffix);
            dropDown->setTopLeftPosition (skinInt (*place, "x"), skinInt (*place, "y"));
            dropDown->setWantsKeyboardFocus (false);
            dropDown->setEventTag();
            dropDown->addChangeListener (this);
            addAndMakeVisible (*dropDown);
            ddBlock[(size_t) c] = std::move (dropDown);
        }
    }

    for (auto* place : section->getChildWithTagNameIterator ("Widget_arrow"))
    {
        const auto name = place->getStringAttribute ("name");
        std::unique_ptr<QVLLabelComponent>* slot = nullptr;
        for (int c = 0; c < numColumns; ++c)
            if (name == "labelArrow" + juce::String (c + 1))
                slot = &labelArrow[(size_t) c];
        if (name == "labelSceneNameArrow")
            slot = &labelSceneNameArrow;
        if (slot == nullptr)
            continue;
        auto label = createGlyphLabel (factory, nullptr);
        label->setName (name);
        label->setTopLeftPosition (skinInt (*place, "x"), skinInt (*place, "y"));
        label->setTooltip (place->getStringAttribute ("tooltip"));
        label->addChangeListener (this);
        addAndMakeVisible (*label);
        *slot = std::move (label);
    }

    // The rows, in scene order, at the field's origin.
    if (const auto* rowElement = section->getChildByName ("SceneControl"))
    {
        for (int i = 0; i < numRows; ++i)
        {
            auto& row = *rows[(size_t) i];
            row.buildFromSkin (skin, *rowElement);
            row.setTopLeftPosition (fieldGrid.bounds.getX() + rowX, fieldGrid.bounds.getY() + rowY + i * rowOffset);
            addAndMakeVisible (row);
        }
    }
}

SceneControl* SceneManagerPanel::getRow (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numRows) ? rows[(size_t) index].get() : nullptr;
}

K3DropDownCtrl* SceneManagerPanel::getBlockDropDown (int column) const noexcept
{
    return juce::isPositiveAndBelow (column, numColumns) ? ddBlock[(size_t) column].get() : nullptr;
}

QVLLabelComponent* SceneManagerPanel::getColumnArrow (int column) const noexcept
{
    return juce::isPositiveAndBelow (column, numColumns) ? labelArrow[(size_t) column].get() : nullptr;
}

int SceneManagerPanel::getColumnEffectId (int column) const
{
    return juce::isPositiveAndBelow (column, numColumns) ? shownId (column) : 0;
}

//==============================================================================
void SceneManagerPanel::showPanel()
{
    juce::String reason;
    if (deviceManager == nullptr || ! deviceManager->supportsSceneManager (reason))
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, "Scene Manager", reason);
        return;
    }

    gridView = owner != nullptr ? owner->getGrid() : nullptr;
    descriptor = {};
    deviceManager->getFirmwareInfo (descriptor, false);
    codec.setModel (descriptor.model);
    for (auto& row : rows)
        row->setModel (descriptor.model);

    setVisible (true);
    setWantsKeyboardFocus (true);
    if (isShowing())
        grabKeyboardFocus();
}

void SceneManagerPanel::closePanel()
{
    setWantsKeyboardFocus (false);
    setVisible (false);
    cancelPendingRequests();
}

void SceneManagerPanel::processReplies()
{
    K3ComponentComm::processReplies();
    for (auto& row : rows)
        row->processReplies();
}

//==============================================================================
void SceneManagerPanel::refresh()
{
    const int backlog = transport != nullptr ? transport->getNumQueuedRequests() : 0;

    if (isShowing())
        refreshShown();

    if (backlog < rowBacklogLimit)
        for (auto& row : rows)
            row->refresh (loaded);

    K3ComponentComm::processReplies();
}

void SceneManagerPanel::refreshShown()
{
    if (deviceManager != nullptr)
    {
        if (! deviceManager->getCurrentPresetState (stateScratch))
        {
            if (loaded)
            {
                loaded = false;
                listsDirty = true;
                stateCopy.bytes.fill (0);
            }
        }
        else
        {
            if (! stateScratch.hasSameGrid (stateCopy))
                listsDirty = true;
            loaded = true;
            stateCopy = stateScratch;
            for (auto& row : rows)
                row->setCurrentScene (stateCopy.getScene());
        }

        if (loaded)
            updateRowsFromState();
        if (loaded && listsDirty)
            rebuildBlockLists();
    }
    track();
}

void SceneManagerPanel::updateRowsFromState()
{
    for (int i = 0; i < numRows; ++i)
        rows[(size_t) i]->setName (sceneNameOf (stateCopy, i));
}

//==============================================================================
int SceneManagerPanel::shownId (int column) const
{
    auto* dropDown = ddBlock[(size_t) column].get();
    if (dropDown == nullptr)
        return 0;
    const auto* item = dropDown->getItem (dropDown->getSelectedIndex());
    return item != nullptr ? item->id : 0;
}

bool SceneManagerPanel::shownByOtherColumn (int column, int effectId) const
{
    for (int c = 0; c < numColumns; ++c)
        if (c != column && shownId (c) == effectId)
            return true;
    return false;
}

void SceneManagerPanel::rebuildBlockLists()
{
    if (! loaded || ! listsDirty)
        return;
    listsDirty = false;

    std::array<int, numColumns> previous {};
    for (int c = 0; c < numColumns; ++c)
    {
        auto* dropDown = ddBlock[(size_t) c].get();
        if (dropDown == nullptr)
            continue;
        previous[(size_t) c] = shownId (c);
        dropDown->clearItems();
        // Without telling the rows: a column keeps its block when the new
        // list still holds it, and every other column is told its new block
        // (or none) when it is chosen below.
        dropDown->setSelectedItemIndex (-1, false);
    }

    std::vector<BlockSortEntry> sorted;
    if (deviceManager != nullptr)
    {
        juce::Array<GridCell> grid;
        deviceManager->getGridBlocks (grid);
        for (const auto& cell : grid)
        {
            if (cell.blockId == 0 || isShuntId (cell.blockId))
                continue;
            BlockSortEntry entry;
            entry.effectId = cell.blockId;
            getEffectInstanceName (cell.blockId, entry.name);
            const int at = findBlockSortPosition (sorted.data(), entry, (int) sorted.size());
            sorted.insert (sorted.begin() + at, entry);
        }
    }
    BlockSortEntry controllers;
    controllers.effectId = controllersEffectId;
    if (! getBlockTypeDisplayName (controllersBlockType, controllers.name))
        controllers.name = "Controllers";
    sorted.push_back (controllers);

    for (auto& dropDown : ddBlock)
        if (dropDown != nullptr)
            for (size_t n = 0; n < sorted.size(); ++n)
                dropDown->addItem (juce::String ((int) n + 1), sorted[n].name, sorted[n].effectId);

    for (int c = 0; c < numColumns; ++c)
        selectColumnBlock (c, previous[(size_t) c], defaultBlocks[(size_t) c]);
}

void SceneManagerPanel::selectColumnBlock (int column, int wanted, int fallback)
{
    if (! juce::isPositiveAndBelow (column, numColumns))
        return;
    auto* dropDown = ddBlock[(size_t) column].get();
    if (dropDown == nullptr)
        return;

    const auto indexOf = [dropDown] (int id) {
        for (int i = 0; i < dropDown->getItemCount(); ++i)
            if (dropDown->getItem (i)->id == id)
                return i;
        return -1;
    };

    if (wanted != 0)
        if (const int at = indexOf (wanted); at >= 0)
        {
            dropDown->setSelectedItemIndex (at, false);
            return;
        }

    if (! shownByOtherColumn (column, fallback))
        if (const int at = indexOf (fallback); at >= 0)
        {
            dropDown->setSelectedItemIndex (at, true);
            return;
        }

    for (int i = 0; i < dropDown->getItemCount(); ++i)
    {
        if (! shownByOtherColumn (column, dropDown->getItem (i)->id))
        {
            dropDown->setSelectedItemIndex (i, true);
            return;
        }
    }

    dropDown->setSelectedItemIndex (-1, true);
}

void SceneManagerPanel::resetColumns()
{
    for (auto& dropDown : ddBlock)
        if (dropDown != nullptr)
            dropDown->setSelectedItemIndex (-1, true);
    for (int c = 0; c < numColumns; ++c)
        selectColumnBlock (c, 0, defaultBlocks[(size_t) c]);
    cancelPendingRequests();
}

void SceneManagerPanel::track()
{
    if (! tracking || gridView == nullptr)
        return;
    const int id = gridView->getSelectedEffectId();
    if (id == 0 || isShuntId ((uint16_t) id) || id == shownId (0))
        return;
    auto* dropDown = ddBlock[0].get();
    if (dropDown == nullptr)
        return;
    for (int i = 0; i < dropDown->getItemCount(); ++i)
        if (dropDown->getItem (i)->id == id)
        {
            dropDown->setSelectedItemIndex (i, true);
            return;
        }
}

//==============================================================================
void SceneManagerPanel::setBypassInAllScenes (int effectId, int value)
{
    for (auto& row : rows)
        row->setBypass (row->getSceneIndex(), effectId, value);
}

void SceneManagerPanel::setChannelPattern (int effectId, int code)
{
    for (int i = 0; i < numRows; ++i)
    {
        const int channel = code == patternAbcd ? i % 4 : code == patternAabb ? i / 2 : code;
        if (channel < 0 || channel > 3)
            return;
        rows[(size_t) i]->setChannel (i, effectId, channel);
    }
}

void SceneManagerPanel::showColumnMenu (int column)
{
    auto* arrow = getColumnArrow (column);
    if (arrow == nullptr || getBlockDropDown (column) == nullptr)
        return;
    const int id = shownId (column);
    const bool bypassable = id > 0 && isBypassableEffect ((uint16_t) id, descriptor.model);

    juce::PopupMenu menu;
    menu.addItem (bypassAll, "Bypass in All Scenes", bypassable);
    menu.addItem (engageAll, "Engage in All Scenes", bypassable);
    menu.addSeparator();
    for (int k = 0; k < 4; ++k)
        menu.addItem (channelAAll + k,
                      juce::String ("Channel ") + juce::String::charToString ((juce::juce_wchar) ('A' + k)) + " in All Scenes",
                      id != 0);
    menu.addSeparator();
    menu.addItem (patternAbcdItem, "A-B-C-D-A-B-C-D", id != 0);
    menu.addItem (patternAabbItem, "A-A-B-B-C-C-D-D", id != 0);

    // The items name every scene themselves; they act on the column's block
    // in the preset shown when the menu opened, and on nothing once the unit
    // shows another preset or the column another block.
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeAtOpenBound (deviceManager, BoundPrompt::sceneColumnMenu, PlaceWidth::connection);
    const auto& placeAtOpen = placeAtOpenBound.getPlace();
    juce::Component::SafePointer<SceneManagerPanel> safeThis (this);
    const int result = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (arrow));
    if (result == 0)
        return;
    if (safeThis == nullptr || shownId (column) != id || ! placeAtOpen.stillShown (deviceManager, false))
    {
        tellPlaceMoved (safeThis != nullptr ? deviceManager : applicationDeviceManager(), placeAtOpen);
        return;
    }
    if (result == bypassAll || result == engageAll)
        setBypassInAllScenes (id, result == bypassAll ? 1 : 0);
    else if (result >= channelAAll && result < channelAAll + 4)
        setChannelPattern (id, result - channelAAll);
    else if (result == patternAbcdItem)
        setChannelPattern (id, patternAbcd);
    else if (result == patternAabbItem)
        setChannelPattern (id, patternAabb);
}

void SceneManagerPanel::showNamesMenu()
{
    if (labelSceneNameArrow == nullptr)
        return;
    juce::PopupMenu menu;
    menu.addItem (namesMenuClearAll, "Clear All Names");
    // The names are those of the preset shown when the menu opened.
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeAtOpenBound (deviceManager, BoundPrompt::sceneNamesMenu, PlaceWidth::connection);
    const auto& placeAtOpen = placeAtOpenBound.getPlace();
    juce::Component::SafePointer<SceneManagerPanel> safeThis (this);
    const int result = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (labelSceneNameArrow.get()));
    if (result != namesMenuClearAll)
        return;
    if (safeThis == nullptr || ! placeAtOpen.stillShown (deviceManager, false))
    {
        tellPlaceMoved (safeThis != nullptr ? deviceManager : applicationDeviceManager(), placeAtOpen);
        return;
    }
    for (int scene = 0; scene < numRows; ++scene)
    {
        juce::MidiMessage message;
        if (codec.buildSetSceneName (message, (uint32_t) scene, {}))
            sendEdit (message);
    }
}

//==============================================================================
void SceneManagerPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* binding = dynamic_cast<QVLEffectParam*> (source);
    auto* widget = dynamic_cast<juce::Component*> (source);
    if (binding == nullptr || widget == nullptr)
        return;
    const auto event = binding->getValue();

    for (int c = 0; c < numColumns; ++c)
    {
        if (widget == ddBlock[(size_t) c].get())
        {
            if (event != 4)
                return;
            auto* dropDown = ddBlock[(size_t) c].get();
            const int id = dropDown->getSelectedId();
            dropDown->setSelectedId (id, false);
            for (auto& row : rows)
                row->setColumnBlock (c, id);
            return;
        }
        if (widget == labelArrow[(size_t) c].get())
        {
            if (event == 1)
                showColumnMenu (c);
            return;
        }
    }

    if (widget == btnTracking.get() && event == 2)
    {
        btnTracking->setToggleState (! btnTracking->getToggleState(), juce::dontSendNotification);
        tracking = btnTracking->getToggleState();
    }
    else if (widget == btnReset.get() && event == 2)
    {
        resetColumns();
    }
    else if (widget == labelSceneNameArrow.get() && event == 1)
    {
        showNamesMenu();
    }
}

void SceneManagerPanel::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button == btnClose.get() && commands != nullptr)
        commands->performFromMenu (commandSceneManager);
}

//==============================================================================
void SceneManagerPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
    paintBox (g, fieldGrid);
}

void SceneManagerPanel::applyScale (bool applyTransform)
{
    if (skinBounds.getWidth() <= 0 || skinBounds.getHeight() <= 0)
        setSkinBounds (getX(), getY(), getWidth(), getHeight());
    applyStandardScale (*this, applyTransform);

    // Everything is drawn inside the panel's transform.
    juce::Array<juce::Component*> widgets { labelSceneNum.get(), labelSceneName.get(), labelSceneNameArrow.get(),
                                            btnTracking.get(), btnReset.get(), btnClose.get() };
    for (int c = 0; c < numColumns; ++c)
        widgets.add (ddBlock[(size_t) c].get(), labelArrow[(size_t) c].get());
    for (auto& row : rows)
        widgets.addArray (row->getScaledWidgets());
    for (auto* widget : widgets)
        passScaleToChild (*this, dynamic_cast<QVLResizableComponent*> (widget));
}
