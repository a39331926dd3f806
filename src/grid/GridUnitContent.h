#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/GridSliderComponent.h"
#include "controls/JackComponent.h"
#include "controls/K3BlockComponent.h"
#include "device/engine/DeviceStateRecords.h"
#include "grid/BlockProperties.h"
#include "grid/CableComponent.h"
#include "widgets/BoxProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class ImageDepot;
class MidiProcessing;
class SkinManager;
class PanelCommands;
class Tier3DeviceManager;

// The routing grid of the main window: the current preset's blocks in 6 rows
// by 14 columns of cells, the cables between cells of neighbouring columns,
// a pair of jacks per cell, and a row and a column selector along its edges.
//
// It keeps no routing of its own: on every tick it compares the unit's
// current-preset state block with its copy and redraws cells and cables when
// the routing changed. Every edit (jack gestures, selector drags, keys, the
// block commands) is queued as a device operation; the result shows when the
// unit's new state comes back, and a pending selection keeps the user's
// place across the rebuild. The grid is disabled while an operation that
// changes the preset runs.
//
// Positions: the unit addresses a cell as row + column x 6 (255: none); the
// grid's arrays are indexed row x 14 + column.
//
// Message thread only.
class GridUnitContent : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeListener,
                        public juce::DragAndDropContainer,
                        public GridSliderComponent::Listener,
                        public K3BlockComponent::Listener,
                        public QVLResizableComponent
{
public:
    static constexpr int numRows = 6;
    static constexpr int numColumns = 14;
    static constexpr int numCells = numRows * numColumns;
    static constexpr int noPosition = 255;
    static constexpr int gridMoveCommand = 2001;
    static constexpr int bypassCommand = 1206;

    // What the grid works with; each may be null (the grid then does what it
    // can without it).
    struct Services
    {
        Tier3DeviceManager* deviceManager = nullptr;
        PanelCommands* commandTarget = nullptr;
        ImageDepot* imageDepot = nullptr;
        MidiProcessing* transport = nullptr;
        const SkinManager* skin = nullptr;
    };
    // The services of the application's container.
    static Services getApplicationServices();

    // The main window's change messages (its broadcast state) reach the grid
    // when one is given.
    explicit GridUnitContent (const Services& services, juce::ChangeBroadcaster* mainWindow = nullptr);
    ~GridUnitContent() override;

    // Tells the block editor which block to show (0: none); refresh asks it
    // to refresh its page. The main content wires it.
    std::function<void (int effectId, bool refresh)> onShowBlock;

    //==========================================================================
    // Queries and selection.
    bool getSelectedCell (int& row, int& column) const;
    uint16_t getSelectedEffectId() const;
    struct CellInfo
    {
        uint16_t effectId = 0;
        int row = -1;
        int column = -1;
    };
    bool getSelectedCellInfo (CellInfo& out) const;
    K3BlockComponent* getCell (int row, int column) const;
    uint16_t getCellEffectId (int row, int column) const;
    bool getCellBounds (int row, int column, juce::Rectangle<int>& out) const;
    JackComponent* getJack (int row, int column, bool input) const;
    void selectCell (int row, int column);
    bool selectBlockByEffectId (uint16_t effectId);

    void updateGrid();
    void deselectAllCables();
    void deselectAllJacks();
    void deselectAllCells();
    void clearJackHighlights();
    void showSelectedBlock();

    //==========================================================================
    // The unit's state.
    void refreshCellStates();
    void syncWithDevice();
    // True once the grid has taken over the unit's preset state.
    bool isInSyncWithDevice() const noexcept { return cacheValid; }
    void rebuildFromState();
    // Shows a routing that is not the cached one (the move preview): cells
    // take the pairs' ids, cables follow the masks; no selection is applied.
    void showRoutingPairs (const std::array<GridCell, numCells>& pairs);
    void applyPendingSelection();
    void setPendingCellSelection (int row, int column);
    void setPendingBlockSelection (uint16_t effectId);
    bool hasPendingSelection() const noexcept { return pendingKind != PendingKind::none; }

    void setCellLabelMode (int mode);
    void setBlockInfoMode (bool on);
    bool isBlockInfoMode() const noexcept { return blockInformation; }
    void setLabelModeForAltKey (bool altHeld);
    void setGridEnabled (bool enabled);
    bool isGridEnabled() const noexcept { return gridEnabled; }
    void removeAllCables();
    // The main window's connection state; acts only when it changes.
    void resetForDisconnect (bool connected);

    //==========================================================================
    // Editing.
    void connectCells (CableComponent::Cell source, CableComponent::Cell destination);
    bool disconnectCable (const CableComponent* cable);
    CableComponent* findSelectedCable() const;
    bool deleteSelectedCable();
    // Queues the disconnection of every cable into and out of the selected
    // cell; true only when the operation was started.
    bool disconnectSelectedBlock();
    bool deleteSelectedBlock();
    // Deletes the block in the cell when the cell still holds it; the cell
    // stays selected once the grid is read again.
    bool deleteBlockAt (int row, int column, uint16_t effectId);
    bool resetSelectedBlock();
    bool insertBlockAtSelectedCell (uint16_t effectId);
    void setGridFocusMode (bool on);
    bool isGridFocusMode() const noexcept { return focusMode; }
    // The command id of a row or column move: bits 0..15 2001, 16..23 the
    // position, 24..27 the distance, 28..31 the kind.
    static int encodeGridMove (int position, int kind, int distance) noexcept;
    // The move preview's routing: every mask cleared, then the rows (kinds
    // 6 and 7) or columns (4 and 5) between origin and target shifted one
    // step towards the origin and the target shown empty.
    static void shiftRoutingPairs (std::array<GridCell, numCells>& pairs, int origin, int kind, int distance);
    void shiftRoutingCells (int origin, int kind, int distance);

    //==========================================================================
    // For tests and the owner.
    const juce::OwnedArray<CableComponent>& getCables() const noexcept { return cables; }
    GridSliderComponent* getColumnSelector() const noexcept { return columnSelector.get(); }
    GridSliderComponent* getRowSelector() const noexcept { return rowSelector.get(); }
    JackComponent* getArmedJack() const noexcept { return armedJack; }
    bool isSelectorDragging() const noexcept { return dragImage != nullptr; }
    juce::ImageComponent* getDragImage() const noexcept { return dragImage.get(); }
    juce::Rectangle<int> getCellRectangle() const noexcept { return cellRect; }
    juce::Point<int> getSpacing() const noexcept { return { spacingX, spacingY }; }
    const BoxProperties& getFieldBox() const noexcept { return fieldBox; }
    // Output side (where a cable starts) or input side of a cell; (0, 0)
    // for a cell out of range.
    juce::Point<int> getJackPoint (int row, int column, bool output) const;
    static int positionOf (int row, int column) noexcept;
    // The insert refusal shown at the end of Insert Block for the code
    // (empty: none).
    static juce::String insertRefusalText (int code);

    //==========================================================================
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

    void gridSliderDragStarted (GridSliderButton* handle) override;
    void gridSliderDragged (GridSliderButton* handle) override;
    void gridSliderDragEnded (GridSliderButton* handle) override;

    uint16_t getDragHoverEffectId() override { return dragHoverEffectId; }
    void setDragHoverEffectId (uint16_t effectId) override { dragHoverEffectId = effectId; }
    bool isJackTarget (int row, int column, bool input) override;
    void selectBlock (uint16_t effectId, bool deferred) override;
    void selectCell (int row, int column, bool deferred) override;

    static constexpr const char* shuntWarningTitle =
        "Warning: Exceeded the number of shunts available.\nPlease choose a different connection or insert one or more effect blocks.";

private:
    enum class PendingKind
    {
        none,
        cell,
        block
    };

    void readSkin();
    void readSelector (const juce::XmlElement& widget, bool rows);
    void createCells();
    void createJacks (K3BlockComponent& cell, int row, int column);
    void layoutSelectors();
    juce::Rectangle<int> cellBoundsOf (int row, int column) const;
    CableComponent* createCable (CableComponent::Cell source, CableComponent::Cell destination);
    void addCablesOfMask (int row, int column, uint16_t mask);
    CableComponent* findCable (CableComponent::Cell source, CableComponent::Cell destination) const;
    bool hasCable (CableComponent::Cell source, CableComponent::Cell destination) const;
    bool findCellOf (const juce::Component* component, int& row, int& column) const;
    JackComponent* findJack (const juce::Component* component) const;
    void armJack (JackComponent& jack);
    void showJackTargets (JackComponent& jack);
    void markJackTarget (int row, int column, bool outputJack, bool connected);
    bool tryCompleteConnection (JackComponent& jack);
    void showSelectedCellJacks();
    void handleDeviceEvent();
    void showInsertRefusal();
    void triggerClickOnCell (int row, int column);
    void clearTargetMarks();
    void setCellsDimmed (bool dimmed);
    void setRowColumnHighlight (bool rows, int index);
    void createDragImage (bool rows, int index);
    void removeDragImage();
    void takeFocusInFocusMode();
    bool isModalPanelOpen() const;

    Services services;
    juce::ChangeBroadcaster* mainWindow = nullptr;

    std::array<std::unique_ptr<K3BlockComponent>, numCells> cells;
    struct JackPair
    {
        std::unique_ptr<JackComponent> input, output;
    };
    std::array<JackPair, numCells> jacks;
    juce::OwnedArray<CableComponent> cables;
    std::unique_ptr<GridSliderComponent> columnSelector, rowSelector;

    BoxProperties fieldBox;
    juce::Rectangle<int> cellRect;
    int spacingX = 0, spacingY = 0;
    float cableThickness = 0.0f;
    juce::Colour cableColour, cableSelectedColour;
    juce::String cableTooltip;
    JackProperties inputJackProperties, outputJackProperties;
    BlockProperties emptyProperties, effectProperties;
    bool effectFontNamed = false;

    bool cacheValid = false;
    PresetState cachedState;
    PresetState readState;

    JackComponent* armedJack = nullptr;
    int editorCell = -1;
    uint16_t dragHoverEffectId = 0;
    PendingKind pendingKind = PendingKind::none;
    int pendingRow = -1, pendingColumn = -1;
    uint16_t pendingEffectId = 0;
    bool focusMode = false;
    CellInfo focusModeCell;
    bool blockInformation = false;
    bool gridEnabled = true;
    bool connectedKnown = false;
    bool connected = false;

    uint16_t dragStartEffectId = 0;
    bool dragStartHadBlock = false;
    juce::Rectangle<int> dragButtonBounds;
    std::unique_ptr<juce::ImageComponent> dragImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridUnitContent)
};
