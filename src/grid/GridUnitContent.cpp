#include "grid/GridUnitContent.h"

#include "base/ServiceRegistry.h"
#include "widgets/PanelHost.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "model/BlockIdList.h"
#include "platform/UserPrompts.h"
#include "skin/ImageDepot.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/ResizableChildren.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int cellRadioGroup = 2;
constexpr int jackRadioGroup = 3;
constexpr int cableRadioGroup = 4;

GridCell pairAt (const PresetState& state, int position) noexcept
{
    return state.getCell (position);
}

uint16_t recordEffectId (const GridCellState& state) noexcept
{
    return (uint16_t) (state.getEffectId() & 0xffff);
}

bool inGrid (int row, int column) noexcept
{
    return juce::isPositiveAndBelow (row, GridUnitContent::numRows)
           && juce::isPositiveAndBelow (column, GridUnitContent::numColumns);
}

int indexOf (int row, int column) noexcept { return row * GridUnitContent::numColumns + column; }

uint64_t connectionEntry (int source, int destination, uint32_t kind) noexcept
{
    return (uint64_t) (source & 0xff) | ((uint64_t) (destination & 0xff) << 8) | ((uint64_t) kind << 32);
}

constexpr uint32_t connectKind = 1;
constexpr uint32_t disconnectKind = 2;
}

//==============================================================================
GridUnitContent::Services GridUnitContent::getApplicationServices()
{
    Services s;
    if (auto* registry = ServiceRegistry::getInstance())
    {
        s.deviceManager = registry->getDeviceManager();
        s.commandTarget = registry->getPanelCommands();
        s.imageDepot = registry->getImageDepot();
        s.transport = registry->getMidiProcessing();
        s.skin = registry->getSkinManager();
    }
    return s;
}

GridUnitContent::GridUnitContent (const Services& servicesIn, juce::ChangeBroadcaster* window)
    : services (servicesIn), mainWindow (window)
{
    setName ("GridUnitContent");
    scaleFactor = 1.0;
    focusModeCell = {};

    readSkin();
    if (services.imageDepot != nullptr)
        services.imageDepot->loadImageSets();

    setBounds (0, 147, 1280, 375);
    createCells();
    layoutSelectors();
    refreshCellStates();

    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    if (services.deviceManager != nullptr)
        services.deviceManager->addChangeListener (this);
    if (mainWindow != nullptr)
        mainWindow->addChangeListener (this);
}

GridUnitContent::~GridUnitContent()
{
    if (services.deviceManager != nullptr)
        services.deviceManager->removeChangeListener (this);
    if (mainWindow != nullptr)
        mainWindow->removeChangeListener (this);

    removeAllCables();
    removeDragImage();
    columnSelector.reset();
    rowSelector.reset();
    for (auto& pair : jacks)
    {
        pair.input.reset();
        pair.output.reset();
    }
    for (auto& cell : cells)
        if (cell != nullptr)
            cell->removeMouseListener (this);
    for (auto& cell : cells)
        cell.reset();
}

//==============================================================================
void GridUnitContent::readSkin()
{
    const auto* skin = services.skin;
    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName ("GridUnitSkin") : nullptr;
    if (section == nullptr)
        return;

    if (auto* grid = section->getChildByName ("Grid"))
    {
        spacingX = getSkinInt (*grid, "blockSpacingX");
        spacingY = getSkinInt (*grid, "blockSpacingY");
    }
    if (auto* cable = section->getChildByName ("Cable"))
    {
        cableThickness = getSkinFloat (*cable, "cableThickness");
        cableColour = juce::Colour (parseSkinColour (cable->getStringAttribute ("cableColor")));
        cableSelectedColour = juce::Colour (parseSkinColour (cable->getStringAttribute ("cableColorSelected")));
        cableTooltip = cable->getStringAttribute ("cableToolTip");
    }

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "jackInput")
            readJackProperties (skin, widget, inputJackProperties);
        else if (name == "jackOutput")
            readJackProperties (skin, widget, outputJackProperties);
        else if (name == "fieldGrid")
            readBoxProperties (widget, fieldBox);
        else if (name == "gridBlock")
            cellRect = parseSkinRectangleInt (widget->getStringAttribute ("bounds"));
        else if (name == "columnSelector")
            readSelector (*widget, false);
        else if (name == "rowSelector")
            readSelector (*widget, true);
    }

    if (section->getChildByName ("BlockIcons") != nullptr)
    {
        if (auto* empty = findBlockPropertyElement (section, "empty-block"))
            readBlockProperties (skin, empty, emptyProperties);
        if (auto* effect = findBlockPropertyElement (section, "effect-block"))
        {
            readBlockProperties (skin, effect, effectProperties);
            effectFontNamed = effect->getStringAttribute ("font").isNotEmpty();
        }
        if (services.imageDepot != nullptr)
            readBlockImageSets (skin, section, *services.imageDepot);
    }
    if (services.imageDepot != nullptr && section->getChildByName ("MouseCursors") != nullptr)
        readGridCursors (skin, section, *services.imageDepot);
}

void GridUnitContent::readSelector (const juce::XmlElement& widget, bool rows)
{
    const auto bounds = parseSkinRectangleInt (widget.getStringAttribute ("bounds"));
    const auto buttonBounds = parseSkinRectangleInt (widget.getStringAttribute ("boundsBtn"));
    const auto imageName = widget.getStringAttribute ("imageButton");
    const juce::Drawable* handle = nullptr;
    if (services.skin != nullptr && imageName.isNotEmpty())
        handle = services.skin->getDrawable (imageName, false);

    auto selector = std::make_unique<GridSliderComponent> (rows ? "rowSelector" : "columnSelector",
                                                           rows ? GridSliderComponent::rows : GridSliderComponent::columns,
                                                           handle, buttonBounds);
    selector->setTooltipText (widget.getStringAttribute ("toolTip"));
    selector->setBounds (bounds);
    selector->addListener (this);
    addAndMakeVisible (*selector);
    (rows ? rowSelector : columnSelector) = std::move (selector);
}

//==============================================================================
int GridUnitContent::positionOf (int row, int column) noexcept
{
    return inGrid (row, column) ? row + column * numRows : noPosition;
}

juce::Rectangle<int> GridUnitContent::cellBoundsOf (int row, int column) const
{
    return { cellRect.getX() + column * spacingX, cellRect.getY() + row * spacingY, cellRect.getWidth(),
             cellRect.getHeight() };
}

juce::Point<int> GridUnitContent::getJackPoint (int row, int column, bool output) const
{
    if (! inGrid (row, column))
        return {};
    // Half the height, rounded to the nearest integer with ties to even.
    const int mid = cellRect.getY() + row * spacingY + (int) std::nearbyint (cellRect.getHeight() * 0.5);
    const int x = cellRect.getX() + column * spacingX + (output ? cellRect.getWidth() : 0);
    return { x, mid };
}

void GridUnitContent::createCells()
{
    const int w = cellRect.getWidth(), h = cellRect.getHeight();
    const auto labelFont = effectFontNamed ? effectProperties.font : juce::Font();
    const float labelHeight = juce::jlimit (0.1f, 10000.0f, (float) ((h - 6) / 2) - 3.0f);

    for (int row = 0; row < numRows; ++row)
    {
        for (int column = 0; column < numColumns; ++column)
        {
            auto cell = std::make_unique<K3BlockComponent> (row, column, cellBoundsOf (row, column), services.imageDepot);
            cell->setDeviceManager (services.deviceManager);
            cell->setBlockProperties (emptyProperties, effectProperties);
            cell->setClickingTogglesState (true);
            cell->setRadioGroupId (cellRadioGroup);
            cell->setTriggeredOnMouseDown (true);
            cell->addListener (this);
            cell->addMouseListener (this, true);
            cell->setListener (this);
            cell->setDragDescription ("Grid Block");
            cell->addAcceptedDescription ("Grid Block");
            cell->addAcceptedDescription ("Quick Block");
            cell->createGlobalBlockLabel ({ 3, 3, w - 6, (h - 6) / 2 }, labelFont.withHeight (labelHeight),
                                          juce::Colours::black, juce::Colour (0xff00ffff), juce::Colours::black);
            addAndMakeVisible (*cell);
            createJacks (*cell, row, column);
            cells[(size_t) indexOf (row, column)] = std::move (cell);
        }
    }

    blockInformation = false;
    setCellLabelMode (0);
}

void GridUnitContent::createJacks (K3BlockComponent& cell, int row, int column)
{
    const auto bounds = cellBoundsOf (row, column);
    auto& pair = jacks[(size_t) indexOf (row, column)];

    const auto make = [&] (bool input) {
        const auto& p = input ? inputJackProperties : outputJackProperties;
        const int y = bounds.getY() + (int) (bounds.getHeight() * 0.5 - (double) (p.jackHeight / 2) - 1.0);
        const int x = input ? bounds.getX() - p.jackWidth + 1 : bounds.getRight() - 1;
        auto jack = std::make_unique<JackComponent> (&cell, input);
        jack->setBounds (x, y, p.jackWidth, p.jackHeight);
        jack->setClickingTogglesState (true);
        jack->setRadioGroupId (jackRadioGroup);
        jack->setTriggeredOnMouseDown (true);
        jack->addListener (this);
        jack->readSkin (p);
        addAndMakeVisible (*jack);
        return jack;
    };

    if (column > 0)
        pair.input = make (true);
    if (column < numColumns - 1)
        pair.output = make (false);
}

void GridUnitContent::layoutSelectors()
{
    if (columnSelector != nullptr)
    {
        juce::Array<juce::Rectangle<int>> items;
        for (int j = 0; j < numColumns; ++j)
            items.add ({ cellRect.getX() + j * spacingX - columnSelector->getX(), cellRect.getY(), cellRect.getWidth(),
                         cellRect.getHeight() });
        columnSelector->rebuildButtons (items);
    }
    if (rowSelector != nullptr)
    {
        juce::Array<juce::Rectangle<int>> items;
        for (int i = 0; i < numRows; ++i)
            items.add ({ cellRect.getX(), cellRect.getY() + i * spacingY - rowSelector->getY(), cellRect.getWidth(),
                         cellRect.getHeight() });
        rowSelector->rebuildButtons (items);
    }
}

//==============================================================================
bool GridUnitContent::getSelectedCell (int& row, int& column) const
{
    for (int r = 0; r < numRows; ++r)
        for (int c = 0; c < numColumns; ++c)
            if (cells[(size_t) indexOf (r, c)]->getToggleState())
            {
                row = r;
                column = c;
                return true;
            }
    return false;
}

uint16_t GridUnitContent::getSelectedEffectId() const
{
    CellInfo info;
    return getSelectedCellInfo (info) ? info.effectId : 0;
}

bool GridUnitContent::getSelectedCellInfo (CellInfo& out) const
{
    int row = 0, column = 0;
    if (! getSelectedCell (row, column))
        return false;
    out = { getCellEffectId (row, column), row, column };
    return true;
}

K3BlockComponent* GridUnitContent::getCell (int row, int column) const
{
    return inGrid (row, column) ? cells[(size_t) indexOf (row, column)].get() : nullptr;
}

uint16_t GridUnitContent::getCellEffectId (int row, int column) const
{
    auto* cell = getCell (row, column);
    return cell != nullptr ? cell->getEffectId() : 0;
}

bool GridUnitContent::getCellBounds (int row, int column, juce::Rectangle<int>& out) const
{
    auto* cell = getCell (row, column);
    if (cell == nullptr)
        return false;
    out = cell->getBounds();
    return true;
}

JackComponent* GridUnitContent::getJack (int row, int column, bool input) const
{
    if (! inGrid (row, column))
        return nullptr;
    const auto& pair = jacks[(size_t) indexOf (row, column)];
    return input ? pair.input.get() : pair.output.get();
}

void GridUnitContent::selectCell (int row, int column)
{
    if (auto* cell = getCell (row, column))
        cell->setToggleState (true, juce::sendNotification);
}

bool GridUnitContent::selectBlockByEffectId (uint16_t effectId)
{
    for (int r = 0; r < numRows; ++r)
        for (int c = 0; c < numColumns; ++c)
            if (getCellEffectId (r, c) == effectId)
            {
                selectCell (r, c);
                return true;
            }
    return false;
}

void GridUnitContent::updateGrid()
{
    if (focusMode)
    {
        focusMode = false;
        repaint();
        return;
    }
    deselectAllCables();
    deselectAllJacks();
    deselectAllCells();
    clearJackHighlights();
}

void GridUnitContent::deselectAllCables()
{
    for (auto* cable : cables)
        cable->setToggleState (false, juce::dontSendNotification);
}

void GridUnitContent::deselectAllJacks()
{
    for (auto& pair : jacks)
        for (auto* jack : { pair.input.get(), pair.output.get() })
            if (jack != nullptr)
                jack->setToggleState (false, juce::dontSendNotification);
    armedJack = nullptr;
}

void GridUnitContent::deselectAllCells()
{
    for (auto& cell : cells)
        cell->setToggleState (false, juce::dontSendNotification);
    editorCell = -1;
    if (onShowBlock)
        onShowBlock (0, true);
}

void GridUnitContent::clearJackHighlights()
{
    for (auto& cell : cells)
        cell->setTargetMark (false);
    for (auto& pair : jacks)
        for (auto* jack : { pair.input.get(), pair.output.get() })
            if (jack != nullptr)
            {
                jack->setTargetMark (false);
                jack->setConnectedMark (false);
                jack->setShownMark (false);
                jack->setVisible (true);
            }
}

void GridUnitContent::showSelectedBlock()
{
    if (onShowBlock)
        onShowBlock (getSelectedEffectId(), true);
}

//==============================================================================
void GridUnitContent::refreshCellStates()
{
    auto* manager = services.deviceManager;
    const bool connectedNow = manager != nullptr && manager->isConnected();
    if (isSelectorDragging())
        return;

    for (int i = 0; i < numCells; ++i)
    {
        GridCellState state {};
        if (connectedNow)
            manager->getGridCell (i, state);
        auto& cell = *cells[(size_t) indexOf (i % numRows, i / numRows)];
        cell.setBlockState (state);
        cell.setStateValid (connectedNow);
    }
}

void GridUnitContent::syncWithDevice()
{
    const bool altHeld = juce::ModifierKeys::currentModifiers.isAltDown();
    refreshCellStates();

    if (services.deviceManager != nullptr && services.deviceManager->getCurrentPresetState (readState))
    {
        bool routingChanged = true, blockChanged = true;
        if (cacheValid)
        {
            routingChanged = readState.getPresetNumber() != cachedState.getPresetNumber()
                             || ! readState.hasSameGrid (cachedState);
            blockChanged = routingChanged || readState.getScene() != cachedState.getScene();
        }

        if (blockChanged && ! isSelectorDragging())
        {
            cacheValid = true;
            cachedState = readState;
            if (routingChanged)
                rebuildFromState();
            else
                applyPendingSelection();
            showSelectedBlock();
        }
    }

    setLabelModeForAltKey (altHeld);
}

void GridUnitContent::rebuildFromState()
{
    removeAllCables();
    for (int i = 0; i < numCells; ++i)
    {
        const int row = i % numRows, column = i / numRows;
        const auto pair = cacheValid ? pairAt (cachedState, i) : GridCell {};
        auto& cell = *cells[(size_t) indexOf (row, column)];
        cell.clearBlockState();

        GridCellState state {};
        if (services.deviceManager != nullptr && services.deviceManager->getGridCell (i, state)
            && recordEffectId (state) == pair.blockId)
        {
            cell.setBlockState (state);
        }
        else
        {
            // The unit's record is of another block (or missing): the cell
            // shows the routing's block with a default state.
            cell.setEffect (pair.blockId);
            cell.setEngaged (true, true);
            cell.updateAccessibleTitle();
            cell.repaint();
        }
        addCablesOfMask (row, column, pair.inputMask);
    }
    applyPendingSelection();
}

void GridUnitContent::showRoutingPairs (const std::array<GridCell, numCells>& pairs)
{
    removeAllCables();
    for (int i = 0; i < numCells; ++i)
    {
        const int row = i % numRows, column = i / numRows;
        cells[(size_t) indexOf (row, column)]->setEffect (pairs[(size_t) i].blockId);
        addCablesOfMask (row, column, pairs[(size_t) i].inputMask);
    }
}

void GridUnitContent::addCablesOfMask (int row, int column, uint16_t mask)
{
    // Cells of column 0 have no previous column: their bits name no source.
    if (column == 0)
        return;
    for (int j = 0; j < numRows; ++j)
        if ((mask & (1u << j)) != 0)
            createCable ({ j, column - 1 }, { row, column });
}

CableComponent* GridUnitContent::createCable (CableComponent::Cell source, CableComponent::Cell destination)
{
    auto* cable = cables.add (new CableComponent (cableThickness, cableColour, cableSelectedColour,
                                                  inputJackProperties.jackWidth / 2));
    cable->setName ("CableComponent");
    cable->setCells (source, destination);
    cable->setTooltip (cableTooltip);
    cable->setClickingTogglesState (true);
    cable->setRadioGroupId (cableRadioGroup);
    cable->setTriggeredOnMouseDown (true);
    cable->addListener (this);
    cable->addChangeListener (this);
    cable->setEnabled (gridEnabled);
    // The grid's scale, without a transform of the cable's own; the path is
    // computed once, with the end points.
    cable->scaleFactor = scaleFactor;
    cable->setEndPoints (getJackPoint (source.row, source.column, true),
                         getJackPoint (destination.row, destination.column, false));
    cable->rememberSkinBounds (cable->getBounds());
    // Cables lie under the cells and jacks.
    addAndMakeVisible (*cable, 0);
    return cable;
}

void GridUnitContent::removeAllCables()
{
    for (auto* cable : cables)
    {
        cable->removeListener (this);
        cable->removeChangeListener (this);
        removeChildComponent (cable);
    }
    cables.clear();
}

CableComponent* GridUnitContent::findCable (CableComponent::Cell source, CableComponent::Cell destination) const
{
    for (auto* cable : cables)
    {
        CableComponent::Cell s, d;
        cable->getCells (s, d);
        if (s.row == source.row && s.column == source.column && d.row == destination.row && d.column == destination.column)
            return cable;
    }
    return nullptr;
}

bool GridUnitContent::hasCable (CableComponent::Cell source, CableComponent::Cell destination) const
{
    return findCable (source, destination) != nullptr;
}

void GridUnitContent::applyPendingSelection()
{
    if (pendingKind == PendingKind::cell)
    {
        pendingKind = PendingKind::none;
        if (inGrid (pendingRow, pendingColumn))
            cells[(size_t) indexOf (pendingRow, pendingColumn)]->setToggleState (true, juce::sendNotification);
    }
    else if (pendingKind == PendingKind::block)
    {
        pendingKind = PendingKind::none;
        selectBlockByEffectId (pendingEffectId);
    }
}

void GridUnitContent::setPendingCellSelection (int row, int column)
{
    pendingKind = PendingKind::cell;
    pendingRow = row;
    pendingColumn = column;
}

void GridUnitContent::setPendingBlockSelection (uint16_t effectId)
{
    pendingKind = PendingKind::block;
    pendingEffectId = effectId;
}

void GridUnitContent::setCellLabelMode (int mode)
{
    for (auto& cell : cells)
        cell->setLabelMode (mode);
}

void GridUnitContent::setBlockInfoMode (bool on)
{
    blockInformation = on;
    setCellLabelMode (on ? 2 : 0);
}

void GridUnitContent::setLabelModeForAltKey (bool altHeld)
{
    setCellLabelMode ((blockInformation != altHeld) ? 2 : 0);
}

void GridUnitContent::setGridEnabled (bool enabled)
{
    gridEnabled = enabled;
    for (auto& cell : cells)
        cell->setEnabled (enabled);
    for (auto& pair : jacks)
        for (auto* jack : { pair.input.get(), pair.output.get() })
            if (jack != nullptr)
                jack->setEnabled (enabled);
    for (auto* cable : cables)
        cable->setEnabled (enabled);
    for (auto* selector : { columnSelector.get(), rowSelector.get() })
        if (selector != nullptr)
            selector->setEnabled (enabled);
}

void GridUnitContent::resetForDisconnect (bool nowConnected)
{
    if (connectedKnown && nowConnected == connected)
        return;
    connectedKnown = true;
    connected = nowConnected;
    if (nowConnected)
        return;

    cacheValid = false;
    cachedState = {};
    readState = {};
    deselectAllCables();
    deselectAllJacks();
    deselectAllCells();
    clearJackHighlights();
    refreshCellStates();
    removeAllCables();
    setBlockInfoMode (false);
    setGridEnabled (false);
}

//==============================================================================
bool GridUnitContent::findCellOf (const juce::Component* component, int& row, int& column) const
{
    for (int r = 0; r < numRows; ++r)
        for (int c = 0; c < numColumns; ++c)
        {
            const auto* cell = cells[(size_t) indexOf (r, c)].get();
            if (component != nullptr && (component == cell || cell->isParentOf (component)))
            {
                row = r;
                column = c;
                return true;
            }
        }
    return false;
}

JackComponent* GridUnitContent::findJack (const juce::Component* component) const
{
    for (auto& pair : jacks)
        for (auto* jack : { pair.input.get(), pair.output.get() })
            if (jack != nullptr && jack == component)
                return jack;
    return nullptr;
}

void GridUnitContent::buttonClicked (juce::Button* button)
{
    int row = 0, column = 0;
    if (findCellOf (button, row, column) && button == cells[(size_t) indexOf (row, column)].get())
    {
        // A cell turned off by another one of its radio group is no click.
        if (button->getToggleState())
        {
            clearJackHighlights();
            deselectAllCables();
            deselectAllJacks();
            showSelectedCellJacks();
        }
    }
    else if (auto* jack = findJack (button))
    {
        if (jack->getToggleState())
        {
            if (tryCompleteConnection (*jack))
                deselectAllJacks();
            else
                armJack (*jack);
        }
    }
    else if (auto* cable = dynamic_cast<CableComponent*> (button); cable != nullptr && cables.contains (cable))
    {
        if (cable->getToggleState())
        {
            deselectAllCells();
            deselectAllJacks();
            clearJackHighlights();
        }
    }
    takeFocusInFocusMode();
}

void GridUnitContent::showSelectedCellJacks()
{
    int row = 0, column = 0;
    const bool selected = getSelectedCell (row, column);
    if (! focusMode)
    {
        editorCell = selected ? indexOf (row, column) : -1;
        showSelectedBlock();
    }
    for (auto& pair : jacks)
        for (auto* jack : { pair.input.get(), pair.output.get() })
            if (jack != nullptr)
                jack->setShownMark (false);
    if (selected)
        for (auto* jack : { getJack (row, column, true), getJack (row, column, false) })
            if (jack != nullptr)
                jack->setShownMark (true);
}

void GridUnitContent::armJack (JackComponent& jack)
{
    clearJackHighlights();
    deselectAllCables();
    deselectAllCells();
    armedJack = &jack;
    if (auto* cell = jack.getOwningCell())
        cell->setToggleState (true, juce::dontSendNotification);
    showJackTargets (jack);
}

void GridUnitContent::markJackTarget (int row, int column, bool outputJack, bool connectedToArmed)
{
    auto* cell = getCell (row, column);
    auto* jack = getJack (row, column, ! outputJack);
    if (cell == nullptr)
        return;
    cell->setTargetMark (true);
    if (jack != nullptr)
    {
        jack->setTargetMark (true);
        jack->setVisible (true);
        jack->setConnectedMark (connectedToArmed);
    }
}

void GridUnitContent::showJackTargets (JackComponent& jack)
{
    clearJackHighlights();
    deselectAllCables();
    for (auto& pair : jacks)
        for (auto* j : { pair.input.get(), pair.output.get() })
            if (j != nullptr)
            {
                j->setVisible (false);
                j->setConnectedMark (false);
            }
    jack.setVisible (true);

    const auto position = jack.getOwningCell()->getCellPosition();
    const int r = position.row, c = position.column;

    if (jack.isInput())
    {
        for (int i = 0; i < c; ++i)
            markJackTarget (r, i, true, hasCable ({ r, i }, { r, c }));
        if (c >= 1)
            for (int row = 0; row < numRows; ++row)
                markJackTarget (row, c - 1, true, hasCable ({ row, c - 1 }, { r, c }));
    }
    else if (c <= numColumns - 2)
    {
        for (int i = c + 1; i < numColumns; ++i)
            markJackTarget (r, i, false, hasCable ({ r, c }, { r, i }));
        for (int row = 0; row < numRows; ++row)
            markJackTarget (row, c + 1, false, hasCable ({ r, c }, { row, c + 1 }));
    }
}

bool GridUnitContent::tryCompleteConnection (JackComponent& jack)
{
    if (armedJack == nullptr)
        return false;
    const auto a = armedJack->getOwningCell()->getCellPosition();
    const auto k = jack.getOwningCell()->getCellPosition();

    CableComponent::Cell source, destination;
    if (armedJack->isInput())
    {
        if (! ((k.row == a.row && k.column < a.column) || k.column == a.column - 1))
            return false;
        source = { k.row, k.column };
        destination = { a.row, a.column };
    }
    else
    {
        if (! ((k.row == a.row && k.column > a.column) || k.column == a.column + 1))
            return false;
        source = { a.row, a.column };
        destination = { k.row, k.column };
    }

    if (auto* existing = findCable (source, destination))
        disconnectCable (existing);
    else
        connectCells (source, destination);

    setPendingCellSelection (a.row, a.column);
    return true;
}

//==============================================================================
void GridUnitContent::connectCells (CableComponent::Cell s, CableComponent::Cell d)
{
    const bool sameRow = s.row == d.row && inGrid (s.row, s.column) && inGrid (d.row, d.column) && d.column >= s.column;
    const bool acrossRows = s.row != d.row && inGrid (s.row, s.column) && inGrid (d.row, d.column)
                            && (d.column == s.column || d.column == s.column + 1);
    if (! sameRow && ! acrossRows)
        return;

    juce::Array<GridCell> pairs;
    if (services.deviceManager != nullptr)
        services.deviceManager->getGridBlocks (pairs);
    BlockIdList placed;
    for (const auto& pair : pairs)
        placed.add ({ pair.blockId, pair.inputMask });

    juce::Array<uint16_t> chosen;
    juce::Array<int32_t> inserts;
    juce::Array<uint64_t> connections;
    bool shuntMissing = false;

    const auto fill = [&] (int row, int column) {
        const int position = positionOf (row, column);
        if (juce::isPositiveAndBelow (position, pairs.size()) && pairs.getReference (position).blockId != 0)
            return;
        const int shunt = placed.findFreeShuntId (&chosen);
        if (shunt < 0)
        {
            shuntMissing = true;
            return;
        }
        chosen.add ((uint16_t) shunt);
        inserts.add ((int32_t) (((uint32_t) shunt << 16) | (uint32_t) position));
    };

    if (sameRow)
    {
        for (int i = s.column; i <= d.column; ++i)
        {
            fill (s.row, i);
            if (i > s.column)
                connections.add (connectionEntry (positionOf (s.row, i - 1), positionOf (s.row, i), connectKind));
        }
    }
    else if (s.column < numColumns - 1)
    {
        fill (s.row, s.column);
        fill (d.row, d.column);
        connections.add (connectionEntry (positionOf (s.row, s.column), positionOf (d.row, d.column), connectKind));
    }
    else
    {
        fill (s.row, s.column);
    }

    if (shuntMissing)
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, shuntWarningTitle, {});
        return;
    }
    if (services.deviceManager == nullptr)
        return;
    services.deviceManager->queueInsertBlocks (inserts);
    services.deviceManager->queueBlockConnect (connections);
}

bool GridUnitContent::disconnectCable (const CableComponent* cable)
{
    if (cable == nullptr || services.deviceManager == nullptr)
        return false;
    CableComponent::Cell s, d;
    cable->getCells (s, d);
    juce::Array<uint64_t> entries;
    entries.add (connectionEntry (positionOf (s.row, s.column), positionOf (d.row, d.column), disconnectKind));
    return services.deviceManager->queueBlockConnect (entries);
}

CableComponent* GridUnitContent::findSelectedCable() const
{
    for (auto* cable : cables)
        if (cable->getToggleState())
            return cable;
    return nullptr;
}

bool GridUnitContent::deleteSelectedCable()
{
    auto* cable = findSelectedCable();
    return cable != nullptr && disconnectCable (cable);
}

bool GridUnitContent::disconnectSelectedBlock()
{
    int row = 0, column = 0;
    if (! getSelectedCell (row, column) || services.deviceManager == nullptr)
        return false;

    const int position = positionOf (row, column);
    juce::Array<int> inputs, outputs;
    services.deviceManager->getCellConnections (position, inputs, outputs);
    juce::Array<uint64_t> entries;
    for (const auto i : inputs)
        entries.add (connectionEntry (i, position, disconnectKind));
    for (const auto o : outputs)
        entries.add (connectionEntry (position, o, disconnectKind));
    // Refused (nothing queued) while Block Connect is already running.
    return services.deviceManager->queueBlockConnect (entries);
}

bool GridUnitContent::deleteSelectedBlock()
{
    int row = 0, column = 0;
    if (! getSelectedCell (row, column) || getCellEffectId (row, column) == 0 || services.deviceManager == nullptr)
        return false;
    const bool queued = services.deviceManager->queueDeleteBlock (positionOf (row, column));
    setPendingCellSelection (row, column);
    return queued;
}

bool GridUnitContent::deleteBlockAt (int row, int column, uint16_t effectId)
{
    if (effectId == 0 || getCellEffectId (row, column) != effectId || services.deviceManager == nullptr)
        return false;
    const bool queued = services.deviceManager->queueDeleteBlock (positionOf (row, column));
    setPendingCellSelection (row, column);
    return queued;
}

bool GridUnitContent::resetSelectedBlock()
{
    int row = 0, column = 0;
    if (! getSelectedCell (row, column) || services.deviceManager == nullptr)
        return false;
    const auto id = getCellEffectId (row, column);
    if (id == 0 || BlockComponent::isShuntId (id))
        return false;
    services.deviceManager->queueResetBlock (id);
    return true;
}

bool GridUnitContent::insertBlockAtSelectedCell (uint16_t effectId)
{
    int row = 0, column = 0;
    if (! getSelectedCell (row, column) || services.deviceManager == nullptr)
        return false;
    const bool queued = services.deviceManager->queueInsertBlock (positionOf (row, column), effectId);
    setPendingCellSelection (row, column);
    return queued;
}

//==============================================================================
int GridUnitContent::encodeGridMove (int position, int kind, int distance) noexcept
{
    return (int) ((uint32_t) gridMoveCommand | ((uint32_t) (position & 0xff) << 16) | ((uint32_t) (distance & 0xf) << 24)
                  | ((uint32_t) (kind & 0xf) << 28));
}

void GridUnitContent::shiftRoutingPairs (std::array<GridCell, numCells>& pairs, int origin, int kind, int distance)
{
    for (auto& pair : pairs)
        pair.inputMask = 0;

    const bool rows = kind == 6 || kind == 7;
    const bool backwards = kind == 6 || kind == 4;
    if (! rows && kind != 4 && kind != 5)
        return;
    const int limit = rows ? numRows : numColumns;
    const int target = backwards ? origin - distance : origin + distance;
    const int first = backwards ? origin - 1 : origin + 1;
    if (! juce::isPositiveAndBelow (first, limit) || ! juce::isPositiveAndBelow (target, limit))
        return;

    const auto move = [&pairs] (int fromPosition, int toPosition) {
        pairs[(size_t) toPosition] = pairs[(size_t) fromPosition];
        pairs[(size_t) fromPosition].blockId = 0;
    };
    const int step = backwards ? -1 : 1;
    for (int i = first; backwards ? i >= target : i <= target; i += step)
    {
        const int into = i - step;
        if (rows)
            for (int c = 0; c < numColumns; ++c)
                move (positionOf (i, c), positionOf (into, c));
        else
            for (int r = 0; r < numRows; ++r)
                move (positionOf (r, i), positionOf (r, into));
    }
}

void GridUnitContent::shiftRoutingCells (int origin, int kind, int distance)
{
    std::array<GridCell, numCells> pairs {};
    juce::Array<GridCell> read;
    if (services.deviceManager != nullptr)
        services.deviceManager->getGridBlocks (read);
    for (int i = 0; i < juce::jmin (numCells, read.size()); ++i)
        pairs[(size_t) i] = read.getReference (i);
    shiftRoutingPairs (pairs, origin, kind, distance);
    showRoutingPairs (pairs);
}

void GridUnitContent::clearTargetMarks()
{
    for (auto& cell : cells)
        cell->setTargetMark (false);
}

void GridUnitContent::setCellsDimmed (bool dimmed)
{
    for (auto& cell : cells)
        cell->setToggleState (false, juce::dontSendNotification);
    for (auto& cell : cells)
        cell->setDimmed (dimmed);
}

void GridUnitContent::setRowColumnHighlight (bool rows, int index)
{
    for (int r = 0; r < numRows; ++r)
        for (int c = 0; c < numColumns; ++c)
            cells[(size_t) indexOf (r, c)]->setRowColumnHighlight ((rows ? r : c) == index);
}

void GridUnitContent::createDragImage (bool rows, int index)
{
    juce::Rectangle<int> area;
    if (rows)
        area = cellBoundsOf (index, 0).getUnion (cellBoundsOf (index, numColumns - 1));
    else
        area = cellBoundsOf (0, index).getUnion (cellBoundsOf (numRows - 1, index));

    removeDragImage();
    auto image = createComponentSnapshot (area, true, 1.0f);
    if (image.getFormat() != juce::Image::ARGB)
        image = image.convertedToFormat (juce::Image::ARGB);
    dragImage = std::make_unique<juce::ImageComponent> ("GridDragImage");
    dragImage->setImage (image, juce::RectanglePlacement::centred);
    dragImage->setInterceptsMouseClicks (false, false);
    dragImage->setBounds (area);
    addAndMakeVisible (*dragImage);
}

void GridUnitContent::removeDragImage()
{
    if (dragImage != nullptr)
        removeChildComponent (dragImage.get());
    dragImage.reset();
}

void GridUnitContent::gridSliderDragStarted (GridSliderButton* handle)
{
    if (handle == nullptr)
        return;
    const bool rows = handle->getParentComponent() == rowSelector.get();
    const int s = handle->getIndex();
    dragButtonBounds = handle->getBounds();
    dragStartEffectId = getSelectedEffectId();
    deselectAllJacks();
    clearJackHighlights();
    shiftRoutingCells (0, 4, 0);
    deselectAllCells();
    setRowColumnHighlight (rows, s);
    createDragImage (rows, s);
    setCellsDimmed (true);
}

void GridUnitContent::gridSliderDragged (GridSliderButton* handle)
{
    if (handle == nullptr)
        return;
    const bool rows = handle->getParentComponent() == rowSelector.get();
    const int s = handle->getIndex(), t = handle->getTargetIndex();
    if (t == s)
    {
        shiftRoutingCells (0, 4, 0);
        clearTargetMarks();
    }
    else
    {
        const int kind = rows ? (t > s ? 7 : 6) : (t > s ? 5 : 4);
        shiftRoutingCells (s, kind, std::abs (t - s));
        for (int r = 0; r < numRows; ++r)
            for (int c = 0; c < numColumns; ++c)
                cells[(size_t) indexOf (r, c)]->setTargetMark ((rows ? r : c) == t);
    }

    const auto moved = handle->getBounds().getPosition() - dragButtonBounds.getPosition();
    if (dragImage != nullptr)
        dragImage->setTopLeftPosition (dragImage->getPosition() + moved);
    dragButtonBounds = handle->getBounds();
}

void GridUnitContent::gridSliderDragEnded (GridSliderButton* handle)
{
    if (handle == nullptr)
        return;
    const bool rows = handle->getParentComponent() == rowSelector.get();
    const int s = handle->getIndex(), t = handle->getTargetIndex();

    clearTargetMarks();
    deselectAllCells();
    for (auto& cell : cells)
        cell->setRowColumnHighlight (false);
    for (auto& cell : cells)
        cell->setDimmed (false);
    if (dragStartEffectId != 0)
        setPendingBlockSelection (dragStartEffectId);

    // The cached state applies again from here on.
    removeDragImage();
    if (t == s)
    {
        rebuildFromState();
        return;
    }

    const int position = rows ? (s > numRows - 1 ? noPosition : s)
                              : (juce::isPositiveAndBelow (s, numColumns) ? s * numRows : noPosition);
    const int kind = rows ? (t > s ? 7 : 6) : (t > s ? 5 : 4);
    bool performed = false;
    if (services.commandTarget != nullptr)
    {
        juce::ApplicationCommandTarget::InvocationInfo info (encodeGridMove (position, kind, std::abs (t - s)));
        info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
        performed = services.commandTarget->perform (info);
    }
    if (! performed)
        rebuildFromState();
}

//==============================================================================
bool GridUnitContent::isJackTarget (int row, int column, bool input)
{
    auto* jack = getJack (row, column, input);
    return jack != nullptr && jack->hasTargetMark();
}

void GridUnitContent::selectBlock (uint16_t effectId, bool deferred)
{
    if (deferred)
        setPendingBlockSelection (effectId);
    else
        selectBlockByEffectId (effectId);
}

void GridUnitContent::selectCell (int row, int column, bool deferred)
{
    if (deferred)
        setPendingCellSelection (row, column);
    else
        selectCell (row, column);
}

//==============================================================================
juce::String GridUnitContent::insertRefusalText (int code)
{
    switch (code)
    {
        case 0: return {};
        case 7: return "Unable to add block: Insufficient CPU %.";
        case 2: return "Unable to add block: The preset has no more room for this block type.";
        // Any other refusal is told too, with the unit's status: a block
        // that was not added never passes without a word.
        default: return "Unable to add block: the unit refused it (status " + juce::String (code) + ").";
    }
}

void GridUnitContent::showInsertRefusal()
{
    if (services.deviceManager == nullptr)
        return;
    const auto text = insertRefusalText (services.deviceManager->getInsertResultCode());
    if (text.isNotEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III", text);
}

void GridUnitContent::handleDeviceEvent()
{
    uint8_t first = 0, second = 0;
    const int code = services.deviceManager->getEvent (&first, &second);
    int row = 0, column = 0;
    const bool selected = getSelectedCell (row, column);

    switch (code)
    {
        case 3: case 7: case 9: case 21: case 25: case 27: case 29: case 31: case 33: case 35: case 37: case 39:
        case 41: case 43: case 45: case 47: case 49: case 55: case 59: case 61: case 65: case 71: case 73: case 79:
            setGridEnabled (false);
            break;

        case 15:
            updateGrid();
            setGridEnabled (false);
            break;

        case 75:
            setGridEnabled (false);
            if (selected)
                setPendingCellSelection (row, column);
            break;

        case 4: case 8: case 10: case 16: case 22: case 26: case 28: case 30: case 32: case 34: case 36: case 38:
        case 40: case 42: case 44: case 46: case 48: case 50: case 56: case 60: case 66: case 74: case 80:
            setGridEnabled (true);
            break;

        case 62:
            setGridEnabled (true);
            showInsertRefusal();
            break;

        case 72:
            // A move the unit refused or that changed nothing leaves the
            // routing as it was: the preview is replaced by the unit's
            // routing as the next tick reads it.
            cacheValid = false;
            updateGrid();
            setGridEnabled (true);
            break;

        case 76:
            updateGrid();
            setGridEnabled (true);
            break;

        case 1:
            // An operation failed or was aborted. One that locked the grid
            // (a move, an insert, a connection ...) ends here, and the grid
            // shows the unit's routing again; after any other the grid, and
            // the block it has selected, stay as they are.
            if (! gridEnabled)
            {
                cacheValid = false;
                updateGrid();
                setGridEnabled (true);
            }
            break;

        default:
            break;
    }

    if (first == 1 && second == 0 && focusMode)
        grabKeyboardFocus();
}

void GridUnitContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    if (services.deviceManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (services.deviceManager))
    {
        handleDeviceEvent();
        return;
    }

    if (auto* cable = dynamic_cast<CableComponent*> (source); cable != nullptr && cables.contains (cable))
    {
        if (cable->isDeleteRequested())
            disconnectCable (cable);
        return;
    }

    if (source == mainWindow)
        if (auto* window = dynamic_cast<PanelHost*> (source); window != nullptr && window->getBroadcastState() == 1)
            setGridEnabled (services.transport == nullptr || ! services.transport->isCommunicationPaused());
}

//==============================================================================
void GridUnitContent::triggerClickOnCell (int row, int column)
{
    if (auto* cell = getCell (row, column))
        cell->triggerClick();
}

void GridUnitContent::takeFocusInFocusMode()
{
    if (focusMode)
        grabKeyboardFocus();
}

bool GridUnitContent::isModalPanelOpen() const
{
    auto* content = findParentComponentOfClass<PanelHost>();
    return content != nullptr && content->getOpenDialog() != nullptr;
}

void GridUnitContent::setGridFocusMode (bool on)
{
    if (on)
    {
        focusModeCell = {};
        getSelectedCellInfo (focusModeCell);
        deselectAllCables();
        deselectAllJacks();
        deselectAllCells();
        clearJackHighlights();
        focusMode = true;
        if (focusModeCell.row >= 0)
            triggerClickOnCell (focusModeCell.row, focusModeCell.column);
        grabKeyboardFocus();
    }
    focusMode = on;
    repaint();
}

bool GridUnitContent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (isModalPanelOpen() || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        int row = 0, column = 0;
        if (getSelectedCell (row, column))
            return deleteSelectedBlock();
        if (auto* cable = findSelectedCable())
            return disconnectCable (cable);
        return false;
    }

    if (code == juce::KeyPress::returnKey)
    {
        if (focusMode)
        {
            focusMode = false;
            repaint();
            int row = 0, column = 0;
            if (getSelectedCell (row, column))
                triggerClickOnCell (row, column);
        }
        return true;
    }

    if (code == juce::KeyPress::escapeKey)
    {
        const bool wasFocusMode = focusMode;
        updateGrid();
        if (wasFocusMode && inGrid (focusModeCell.row, focusModeCell.column))
            selectCell (focusModeCell.row, focusModeCell.column);
        return true;
    }

    const bool up = code == juce::KeyPress::upKey, down = code == juce::KeyPress::downKey;
    const bool left = code == juce::KeyPress::leftKey, right = code == juce::KeyPress::rightKey;
    if (up || down || left || right)
    {
        int row = 0, column = 0;
        if (getSelectedCell (row, column))
        {
            row = juce::jlimit (0, numRows - 1, row + (down ? 1 : up ? -1 : 0));
            column = juce::jlimit (0, numColumns - 1, column + (right ? 1 : left ? -1 : 0));
        }
        triggerClickOnCell (row, column);
        return true;
    }
    return false;
}

void GridUnitContent::mouseDown (const juce::MouseEvent& event)
{
    int row = 0, column = 0;
    if (findCellOf (event.eventComponent, row, column))
        return;
    if (event.eventComponent != this)
        return;

    const auto p = event.position;
    const auto& box = fieldBox.bounds;
    if (p.x >= box.getX() && p.y >= box.getY() && p.x < box.getRight() && p.y < box.getBottom())
    {
        deselectAllCables();
        deselectAllJacks();
        deselectAllCells();
        clearJackHighlights();
    }
}

void GridUnitContent::mouseDoubleClick (const juce::MouseEvent& event)
{
    int row = 0, column = 0;
    if (! findCellOf (event.eventComponent, row, column) || services.commandTarget == nullptr)
        return;
    juce::ApplicationCommandTarget::InvocationInfo info (bypassCommand);
    info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
    services.commandTarget->perform (info);
}

void GridUnitContent::paint (juce::Graphics& g)
{
    paintBox (g, fieldBox);
    if (focusMode)
        drawDashedFocusRectangle (g, fieldBox.bounds.toNearestInt(), juce::Colour (0xffffcc00), 0.75f);
}

void GridUnitContent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    // The children are drawn inside the grid's transform: they take the
    // factor and record their bounds without a transform of their own.
    const auto pass = [this] (QVLResizableComponent* child) { passScaleToChild (*this, child); };
    for (auto& cell : cells)
        pass (cell.get());
    for (auto& pair : jacks)
    {
        pass (pair.input.get());
        pass (pair.output.get());
    }
    for (auto* cable : cables)
        pass (cable);
    pass (columnSelector.get());
    pass (rowSelector.get());
}
