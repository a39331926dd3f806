#pragma once

#include "widgets/QVLResizableComponent.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/SlcItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The program's own list widget: a scrollable grid of equal-height cells,
// each showing one SLC_ITEM (a short number, a name, an optional icon and
// badge and optional extra columns).
//
// Owners build it in code, configure fonts, colours and geometry with the
// setters below, hand it their items with setItemList, and learn what the
// user did through one change message whose event code getEventCode reads:
//
//    1 selection changed by a click (single selection: on press, or on
//      release when notify-on-mouse-down is off); in multiple selection a
//      plain press on the only selected cell; keyboard navigation when
//      setNotifyOnKeyNavigation is on
//    2 item activated: double click, Return on a cell, the Return-key code
//    3, 4, 5 a drop with drag operation 2, with operation 0 or 1, with
//      operation 3 (getDropTargetIndex, getInternalDrop, getDropZone,
//      getForeignDragSource tell the rest)
//    6 files dropped on a cell (the cell's index is the drop target index)
//    7 files dropped on the list's background (getDroppedFiles)
//    8 multiple selection: a plain click on the only selected cell, which is
//      renamable (the owner may call beginRename on it)
//    9 a cell's name was edited in place (delivered at once)
//   10 right button released over a cell
//   11 selection changed by selectCell with notification or by selectAll
//   12 Space with a selection, or a click on an icon when icon clicks notify
//
// Code 9 reaches the listeners synchronously; every other code is posted, and
// codes raised before the listeners run are seen as one call with the last.
//
// Cells are laid out column by column: a cell's index is row + rows x column.
// The list keeps every slot's item and its selected and current marks, and
// makes a slot's cell component only when it comes into view or someone asks
// for it (getCell and the queries that return cells); a made cell lives until
// the next setItemList. So a long list costs one component per row on screen,
// not one per item.
// Layout modes: 0 as many rows as fit the viewport's height, 1 a fixed number
// of columns, 2 a fixed number of rows.
//
// Message thread only.
class QvlScrollableListCtrl : public juce::Component,
                              public juce::ChangeListener,
                              public juce::ChangeBroadcaster,
                              public juce::DragAndDropContainer,
                              public juce::FileDragAndDropTarget,
                              public QVLResizableComponent
{
public:
    enum Event
    {
        eventClickSelection = 1,
        eventActivated = 2,
        eventShiftDrop = 3,
        eventCopyDrop = 4,
        eventMoveDrop = 5,
        eventFilesOnCell = 6,
        eventFilesOnList = 7,
        eventRenameRequested = 8,
        eventNameEdited = 9,
        eventRightClick = 10,
        eventSelectionChanged = 11,
        eventSpaceOrIcon = 12
    };

    enum LayoutMode
    {
        layoutFlowByHeight = 0,
        layoutFixedColumns = 1,
        layoutFixedRows = 2
    };

    // The component the viewport shows: the parent of every cell. Above the
    // cells it paints the column dividers and the bank outlines.
    class ScrollableListArea : public juce::Component
    {
    public:
        void paintOverChildren (juce::Graphics& g) override;
        std::function<void (juce::Graphics&)> onPaintOverChildren;
    };

    // Scrolls the view while a drag rests near an edge.
    class AutoScrollTimer : public juce::Timer
    {
    public:
        explicit AutoScrollTimer (QvlScrollableListCtrl& list) : owner (list) {}
        void timerCallback() override;

    private:
        QvlScrollableListCtrl& owner;
    };

    // Runs the per-column layout once for a burst of requests, then scrolls
    // to the cell that asked for it.
    class ColumnLayoutUpdater : public juce::AsyncUpdater
    {
    public:
        explicit ColumnLayoutUpdater (QvlScrollableListCtrl& list) : owner (list) {}
        void handleAsyncUpdate() override;

    private:
        QvlScrollableListCtrl& owner;
    };

    // Marks a call from a cell into its list: cells replaced meanwhile by
    // setItemList are kept alive until the call has returned.
    class CellCallScope
    {
    public:
        explicit CellCallScope (QvlScrollableListCtrl* list);
        ~CellCallScope();

    private:
        juce::Component::SafePointer<QvlScrollableListCtrl> list;
        JUCE_DECLARE_NON_COPYABLE (CellCallScope)
    };

    //==============================================================================
    // Sets the bounds and records them as the skin bounds.
    QvlScrollableListCtrl (int x, int y, int width, int height);
    ~QvlScrollableListCtrl() override;

    //==============================================================================
    // The operations subclasses may replace.

    // 1. A drag moves over a cell (or over the list, with no cell); position in
    // the cell's coordinates. Starts the auto-scroll timer when needed.
    virtual void updateAutoScroll (ScrollableListCell* cell, juce::Point<int> position, bool fast);
    // 2. Marks the n cells from the target on as the drop range.
    virtual void showDropRange (ScrollableListCell* cell, int numItems, bool active);
    // 3. Starts a drag of the selected cells; returns whether dragging is enabled.
    virtual bool beginDrag();
    // 4. A drag was dropped on a cell.
    virtual void itemDroppedOnCell (ScrollableListCell* target, juce::Component* source, int operation, int zone);
    // 5, 6. The mouse enters or leaves a cell; nothing here.
    virtual void cellMouseEnter (ScrollableListCell* cell);
    virtual void cellMouseExit (ScrollableListCell* cell);
    // 7, 8. Arrow keys; return the new cell or none.
    virtual ScrollableListCell* moveSelectionHorizontally (bool forward);
    virtual ScrollableListCell* moveSelectionVertically (bool forward);
    // 9 - 14. Cell events.
    virtual void cellMouseDown (ScrollableListCell* cell, bool onIcon);
    virtual void cellMouseUp (ScrollableListCell* cell, bool onIcon);
    virtual void filesDroppedOnCell (ScrollableListCell* cell);
    virtual void cellNameEdited (ScrollableListCell* cell);
    virtual void cellRightMouseDown (ScrollableListCell* cell);
    virtual void cellRightMouseUp (ScrollableListCell* cell);
    // 15. Sends the code when there is a cell.
    virtual void notifyForCell (ScrollableListCell* cell, int eventCode);
    // 16. Rebuilds every cell from the cells' own items when rebuilding on
    // overflow is on, keeping the view and the first selected cell.
    virtual void relayoutFromItems();

    //==============================================================================
    // Settings. Most take effect at the next setItemList.
    void setBaseCellSize (int width, int height);
    void setLeadingWidth (int width);
    // A count of 0 or less becomes 1.
    void setLayoutMode (int mode, int count);
    // Stretches a single column (mode 1, count 1) to the viewport's width; re-lays out at once.
    void setStretchToWidth (bool stretch);
    // Each grid column as wide as its own content.
    void setPerColumnWidths (bool perColumn);

    // Fonts: none keeps the current one. The number's selected colour is its colour.
    void setCellPrimaryFont (const juce::Font* font, float height, juce::Colour colour);
    // The four name fonts; a selected colour of 0 means the colour; the hot
    // colour becomes the colour.
    void setCellFontVariants (const juce::Font* plain, const juce::Font* bold, const juce::Font* italic,
                              const juce::Font* boldItalic, float height, juce::Colour colour,
                              juce::Colour selectedColour);
    // 0 means the name colour.
    void setNameSelectedColour (juce::Colour colour);
    // The columns' own font; without it they use the plain name font.
    void setCellSecondaryFont (const juce::Font* font, float height, juce::Colour colour);
    // Also resets the column padding to 8.
    void setColumnMinimumWidths (const juce::Array<int>& widths);

    // Applied to every cell at once.
    void setCellBackgroundColours (juce::Colour hot, juce::Colour selected, juce::Colour selectedHot);
    // Negative values become 0.
    void setCellFillGeometry (int inset, float radius, int rightPadding);
    void setHoverOverlay (bool overlay);
    void setSelectionAccent (juce::Colour colour, int width);
    void enableFocusDependentSelection (bool enable);
    void setUnfocusedSelectionColour (juce::Colour colour);
    void setBoldCurrentItem (bool bold);
    void setUnderlineCurrentItem (bool underline);
    // The override is on only with a font and a height above 0.
    void setBadgeFont (const juce::Font* font, float height, int areaWidth);
    // Outlines the first groupSize cells of every 2 x groupSize; 0 turns it off.
    void setBankOutline (int groupSize, juce::Colour colour, float cornerRadius);
    // A colour of 0 turns the dividers off; a thickness below 2 becomes 1.
    void setColumnDivider (juce::Colour colour, int thickness);
    void setCellIcon (const juce::Drawable* drawable);
    void setCellIconImage (const juce::Image& image);
    void setBackgroundFill (bool fill, juce::Colour colour);
    void setEmptyMessage (const juce::String& text, const juce::Font& font, juce::Colour colour,
                          juce::Justification justification, juce::Rectangle<int> area);
    void setMessageKeywords (const juce::StringArray& keywords, juce::Colour colour);

    // Replaces the colour of an id already recorded, else appends it.
    void setEditorColour (int colourId, juce::Colour colour);
    void setEditorOutlineColour (juce::Colour colour);
    void setEditorCoversNameOnly (bool nameOnly);
    void setEditorLimits (int maximumLength, const juce::String& allowedCharacters);
    // Whether cells without an item may be renamed.
    void setRenamableWithoutItem (bool renamable);
    void setRebuildOnOverflow (bool rebuild);

    // Sets the description of cell drags and enables dragging, within any
    // enclosing drag container.
    void setCellDragDescription (const juce::String& description);
    // Keeps drags inside this list.
    void setOwnDragContainer (bool own);
    // Descriptions of drags from other components that cells accept.
    void setAcceptedDragDescriptions (const juce::StringArray& descriptions);
    const juce::StringArray& getAcceptedDragDescriptions() const noexcept { return acceptedDescriptions; }
    bool acceptsDragDescription (const juce::String& description) const;
    // Cursors for operations 0 and 1, for 3, for 2, and one more that is kept
    // but not shown; none leaves the cell's cursor alone.
    void setDragCursors (const juce::MouseCursor* copyCursor, const juce::MouseCursor* moveCursor,
                         const juce::MouseCursor* shiftCursor, const juce::MouseCursor* spareCursor);
    void setAutoScroll (bool autoScroll);

    void setMultipleSelection (bool multiple);
    void setNotifyOnMouseDown (bool onMouseDown);
    // Also sets the keyboard-navigation code to 1.
    void setNotifyOnKeyNavigation (bool notify);
    // 0 turns the Return key's event off.
    void setReturnKeyEvent (int code);
    void setSpaceEvents (bool enabled);
    void setIconClickEvents (bool enabled);

    // Scroll bars 18 pixels thick.
    void setStandardScrollBarThickness();

    //==============================================================================
    // Replaces every cell: one per grid slot, the first items.size() of them
    // with a copy of an item (null entries make empty cells).
    void setItemList (const juce::Array<const SLC_ITEM*>& items);
    // The same, taking the items over instead of copying them.
    void setItemList (std::vector<SLC_ITEM>&& items);

    //==============================================================================
    // Queries.
    int getNumCells() const noexcept { return static_cast<int> (slots.size()); }
    // Makes the slot's cell when it has none yet.
    ScrollableListCell* getCell (int index) const;
    // A slot's item and marks, read without making its cell; none outside the grid.
    const SLC_ITEM* getItemAt (int index) const noexcept;
    bool isCellSelected (int index) const noexcept;
    // Shows or hides a slot's icon, made or not.
    void setCellShowIcon (int index, bool show);
    // How many slots have their cell made.
    int getNumMadeCells() const noexcept;
    // -1 for a cell outside the grid or not of this list.
    int getCellIndex (const ScrollableListCell* cell) const noexcept;
    bool getCellIndexAt (int row, int column, int& index) const noexcept;
    void getSelectedCells (juce::Array<ScrollableListCell*>& out) const;
    int getNumSelectedCells() const noexcept;
    ScrollableListCell* getFirstSelectedCell() const;
    ScrollableListCell* getSelectedCellWithText() const;
    bool isSelectionContiguous() const noexcept;
    int getNumCellsWithText() const noexcept;
    int getNumVisibleRows() const noexcept;
    int getCurrentItemIndex() const noexcept;
    juce::Point<int> getViewPosition() const noexcept;
    void setViewPosition (juce::Point<int> position);
    void getColumnFont (juce::Font& font, float& height, juce::Colour& colour, juce::Colour& selectedColour) const;
    juce::Colour getSelectionColour() const noexcept;
    bool isSelectionActive() const noexcept;
    int getEventCode() const;

    // The cell behind the last event, read when the event happened: a click
    // or activation names its cell here, because the selection can change
    // (say, to follow a value the unit reports) before the owner reads the
    // posted event. False when the event came from no cell, such as a key.
    bool getEventCell (int& itemId, bool& hasText) const;

    int getNumRows() const noexcept { return numRows; }
    int getNumColumns() const noexcept { return numColumns; }
    int getCellWidth() const noexcept { return cellWidth; }
    int getCellHeight() const noexcept { return cellHeight; }
    int getSelectionAnchor() const noexcept { return selectionAnchor; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    ScrollableListArea& getListArea() noexcept { return listArea; }

    // Settings the cells read while they paint and take input.
    bool getHoverOverlay() const noexcept { return hoverOverlay; }
    juce::Colour getUnfocusedSelectionColour() const noexcept { return unfocusedSelectionColour; }
    juce::Colour getSelectionAccentColour() const noexcept { return accentColour; }
    int getSelectionAccentWidth() const noexcept { return accentWidth; }
    int getCellFillInset() const noexcept { return fillInset; }
    float getCellFillRadius() const noexcept { return fillRadius; }
    bool getBoldCurrentItem() const noexcept { return boldCurrentItem; }
    bool hasBadgeFontOverride() const noexcept { return badgeFontOverride; }
    const juce::Font& getBadgeFont() const noexcept { return badgeFont; }
    bool isDragEnabled() const noexcept { return dragEnabled; }
    const juce::String& getCellDragDescription() const noexcept { return cellDragDescription; }
    bool hasOwnDragContainer() const noexcept { return ownDragContainer; }
    bool isAutoScrollEnabled() const noexcept { return autoScroll; }
    bool isMultipleSelection() const noexcept { return multipleSelection; }
    // Whether each grid column takes its own width (not for a stretched single column).
    bool perColumnWidthsInUse() const noexcept { return perColumnWidthsApply(); }
    // The cursor for a drag operation, or none.
    const juce::MouseCursor* getDragCursor (int operation) const noexcept;
    // The drag container the list's drags run in: the list itself when it
    // keeps its own, else the closest enclosing one, else the list.
    juce::DragAndDropContainer& getDragContainer();

    //==============================================================================
    // Selection.
    void selectCell (int index, bool selected, bool exclusive, bool notify);
    bool selectItemById (int id, bool scrollToCell);
    void selectAll();
    void invertSelection();
    void clearCellHighlights();
    void scrollToShowCell (ScrollableListCell* cell);

    // Reserved names of the in-place editor, for the current cells.
    void addReservedName (const juce::String& name);
    void clearReservedNames();

    //==============================================================================
    // Drag bookkeeping after a drop event.
    int getDropTargetIndex() const noexcept { return dropTargetIndex; }
    int getDropZone() const noexcept { return dropZone; }
    bool isInternalDrop() const noexcept { return internalDrop; }
    bool getInternalDrop (juce::Array<int>& draggedIndexes, int& targetIndex) const;
    juce::Component* getForeignDragSource() const noexcept;
    juce::StringArray getDroppedFiles() const;

    // One cell (or every cell, with -1) gets the drag-hover mark.
    void setDragHover (int index, bool hover);

    //==============================================================================
    // Layout after an owner changed cells directly.
    void updateUniformCellWidth();
    void updateColumnWidths();
    void positionCells();
    // Defers updateColumnWidths (per-column widths only), then scrolls to the cell.
    void requestColumnLayout (ScrollableListCell* cell);

    //==============================================================================
    // Auto-scroll: the view's step per timer tick for the last pointer report.
    juce::Point<int> getAutoScrollStep() const noexcept;
    AutoScrollTimer& getAutoScrollTimer() noexcept { return autoScrollTimer; }

    // Stores the code (and the cell behind it, if any) and tells the
    // listeners (code 9 at once, others posted).
    void sendEvent (int code, const ScrollableListCell* cause = nullptr);

    //==============================================================================
    void applyScale (bool applyTransform) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void enablementChanged() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    // Leaves every key to the list, which does its own arrow navigation.
    class ListViewport : public juce::Viewport
    {
    public:
        bool keyPressed (const juce::KeyPress&) override { return false; }
        void visibleAreaChanged (const juce::Rectangle<int>&) override
        {
            if (onVisibleAreaChanged)
                onVisibleAreaChanged();
        }
        std::function<void()> onVisibleAreaChanged;
    };

    // The marks of a grid slot: whether an item was given for it, and while
    // it has no cell, whether it is selected and current.
    enum SlotMark : uint8_t
    {
        slotGiven = 1,
        slotSelectedMark = 2,
        slotCurrentMark = 4
    };

    // Cells replaced while a cell's call was running, deleted once it returned.
    class RetiredCells : public juce::AsyncUpdater
    {
    public:
        ~RetiredCells() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { cells.clear(); }
        std::vector<std::unique_ptr<ScrollableListCell>> cells;
    };

    struct Measures
    {
        int numberWidth = 0;
        int nameWidth = 0;
        std::vector<int> columnWidths;
        int contentWidth() const noexcept;
    };

    Measures measureItems (const std::vector<const SLC_ITEM*>& items) const;
    // The items of the slots, those of made cells as the cells hold them.
    std::vector<const SLC_ITEM*> getCellItems (size_t first, size_t count) const;
    const SLC_ITEM& slotItem (size_t index) const noexcept;
    bool slotSelected (size_t index) const noexcept;
    void setSlotSelected (size_t index, bool selected);
    bool slotCurrent (size_t index) const noexcept;
    void setSlotCurrent (size_t index, bool current);
    bool slotHasText (size_t index) const noexcept { return slotItem (index).hasText(); }
    juce::Rectangle<int> slotBounds (size_t index) const noexcept;
    // Gives a cell the bounds and areas of its slot under the current layout.
    void placeCell (ScrollableListCell& cell, size_t index) const;
    ScrollableListCell* makeCell (size_t index) const;
    // Makes the cells of the slots in view.
    void makeVisibleCells();
    void buildCells (std::vector<SLC_ITEM>&& newItems, std::vector<uint8_t>&& newMarks);
    int widthFor (const Measures& m) const noexcept;
    int stretchedMinimumWidth() const noexcept;
    bool isStretchedSingleColumn() const noexcept;
    bool perColumnWidthsApply() const noexcept;
    void computeGrid (int numItems);
    int computeCellHeight (bool hasColumns) const noexcept;
    void chooseColumnFont();
    void layoutCell (ScrollableListCell& cell, const Measures& m, int totalWidth) const;
    void configureNewCell (ScrollableListCell& cell) const;
    void updateStretchedWidth();
    void afterLayout();
    void retireCells();
    void updateFocusState();
    void paintListOverlay (juce::Graphics& g) const;
    void paintEmptyMessage (juce::Graphics& g) const;
    ScrollableListCell* firstSelectedCellWithText() const;
    bool arrowMoveTarget (ScrollableListCell* start, int row, int column, ScrollableListCell*& result);
    void autoScrollTick();

    friend class AutoScrollTimer;
    friend class ColumnLayoutUpdater;
    friend class CellCallScope;

    //==============================================================================
    ListViewport viewport;
    ScrollableListArea listArea;
    AutoScrollTimer autoScrollTimer { *this };
    ColumnLayoutUpdater columnLayoutUpdater { *this };
    RetiredCells retiredCells;

    // Every grid slot, and its cell once made (null until then). Cells are
    // made from const queries too: making one changes nothing a caller sees.
    // The item of every slot (what a made cell copied) and its marks.
    std::vector<SLC_ITEM> slots;
    std::vector<uint8_t> slotMarks;
    mutable std::vector<std::unique_ptr<ScrollableListCell>> cells;
    int cellCallDepth = 0;

    // The layout slots' cells take when made: one set of measures for a
    // uniform grid, or one per grid column with per-column widths.
    Measures uniformMeasures;
    bool runLayout = false;
    std::vector<int> runLefts, runWidths;
    std::vector<Measures> runMeasures;
    // Whether slots without an item get their areas too (every relayout after
    // the build lays out all cells; the build only those with items).
    bool emptyCellsLaidOut = false;
    juce::StringArray reservedNames;
    // Set while setItemList builds: the viewport's reports wait for the end.
    bool buildingCells = false;

    // Geometry settings.
    int baseCellWidth = 0, baseCellHeight = 0;
    int leadingWidth = 0;
    int layoutMode = layoutFlowByHeight;
    int layoutCount = 0;
    bool stretchToWidth = false;
    bool perColumnWidths = false;
    int columnPadding = 8;
    juce::Array<int> columnMinimumWidths;
    int fillInset = 0;
    float fillRadius = 0.0f;
    int rightPadding = 0;

    // Fonts and colours.
    SlcTextStyle numberStyle;
    SlcNameFonts nameFonts;
    juce::Colour nameColour { 0xff000000 };
    juce::Colour nameHotColour { 0xff000000 };
    juce::Colour nameSelectedColour { 0xff000000 };
    bool columnFontOverride = false;
    SlcTextStyle columnOverride { {}, 12.0f, {}, {} };
    // The column style chosen by the last build.
    SlcTextStyle columnStyle { {}, 12.0f, {}, {} };

    juce::Colour hotBackground { 0xffadd8e6 };
    juce::Colour selectedBackground { 0xff00008b };
    juce::Colour selectedHotBackground { 0xffee82ee };
    bool hoverOverlay = false;
    juce::Colour accentColour;
    int accentWidth = 0;
    bool focusDependentSelection = false;
    juce::Colour unfocusedSelectionColour;
    bool hasFocusNow = false;
    bool boldCurrentItem = true;
    bool underlineCurrentItem = true;
    bool badgeFontOverride = false;
    juce::Font badgeFont;
    int badgeAreaWidth = 0;
    int effectiveBadgeWidth = 0;
    int bankGroupSize = 0;
    juce::Colour bankColour;
    float bankRadius = 4.0f;
    juce::Colour dividerColour;
    int dividerThickness = 1;
    std::unique_ptr<juce::Drawable> defaultIcon;
    bool backgroundFill = false;
    juce::Colour backgroundColour { 0xffffffff };
    juce::String emptyMessage;
    juce::Font emptyMessageFont;
    juce::Colour emptyMessageColour;
    juce::Justification emptyMessageJustification { 36 };
    juce::Rectangle<int> emptyMessageArea;
    juce::StringArray messageKeywords;
    juce::Colour keywordColour;

    std::vector<std::pair<int, juce::Colour>> editorColours;
    juce::Colour editorOutlineColour;
    bool editorCoversNameOnly = false;
    int editorMaxLength = 0;
    juce::String editorAllowedChars;
    bool renamableWithoutItem = false;
    bool rebuildOnOverflow = false;

    bool dragEnabled = false;
    juce::String cellDragDescription;
    bool ownDragContainer = false;
    juce::StringArray acceptedDescriptions;
    std::optional<juce::MouseCursor> dragCursors[4];
    bool autoScroll = false;

    bool multipleSelection = false;
    bool notifyOnMouseDown = true;
    bool notifyOnKeyNavigation = false;
    int keyNavigationEvent = 2;
    int returnKeyEvent = 2;
    bool spaceEvents = true;
    bool iconClickEvents = false;

    // Computed layout.
    int constructionHeight = 0;
    int columnCount = 0;
    int numRows = 0, numColumns = 0;
    int cellWidth = 0, cellHeight = 0;

    // Selection state.
    int selectionAnchor = 0;
    bool selectionChangedOnMouseDown = false;
    int currentId = 0;
    int pendingLayoutIndex = -1;

    mutable juce::CriticalSection eventLock;
    int pendingEventCode = 0;
    bool pendingEventFromCell = false;
    bool pendingEventCellHasText = false;
    int pendingEventItemId = 0;

    // Drag bookkeeping.
    juce::Array<int> draggedIndexes;
    bool internalDrop = true;
    juce::Component::SafePointer<juce::Component> foreignSource;
    int dropTargetIndex = -1;
    int dropZone = 0;

    // Auto-scroll state, in the viewport's coordinates.
    juce::Point<int> scrollAnchor;
    uint32_t scrollAnchorTime = 0;
    uint32_t lastReportTime = 0;
    bool hasReport = false;
    bool scrollArmed = false;
    juce::Point<int> scrollPointer;
    bool scrollFast = false;

    juce::StringArray backgroundDroppedFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvlScrollableListCtrl)
};
