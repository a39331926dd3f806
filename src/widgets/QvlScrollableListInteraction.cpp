// Selection, keys, drag-and-drop and auto-scroll of the scrollable list.
#include "widgets/QvlScrollableListCtrl.h"

#include "platform/ProgramClock.h"

#include <cstdlib>

namespace
{
juce::ModifierKeys heldKeys()
{
    return juce::ModifierKeys::currentModifiers;
}
}

//==============================================================================
// Programmatic selection

void QvlScrollableListCtrl::selectCell (int index, bool selected, bool exclusive, bool notify)
{
    if (index == -1)
    {
        for (size_t i = 0; i < slots.size(); ++i)
            setSlotSelected (i, selected);
    }
    else if (index >= 0 && index < getNumCells())
    {
        setSlotSelected (static_cast<size_t> (index), selected);
        if (exclusive)
            for (size_t i = 0; i < slots.size(); ++i)
                if (i != static_cast<size_t> (index))
                    setSlotSelected (i, false);
    }

    if (notify)
        sendEvent (eventSelectionChanged);
}

bool QvlScrollableListCtrl::selectItemById (int id, bool scrollToCell)
{
    currentId = id;

    int match = -1;
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const auto& item = slotItem (i);
        const auto matches = match < 0 && item.hasText() && item.id == id;
        setSlotCurrent (i, matches);
        setSlotSelected (i, matches);
        if (matches)
        {
            match = static_cast<int> (i);
            selectionAnchor = match;
        }
    }

    if (match >= 0 && scrollToCell)
        scrollToShowCell (getCell (match));
    return match >= 0;
}

void QvlScrollableListCtrl::selectAll()
{
    for (size_t i = 0; i < slots.size(); ++i)
        setSlotSelected (i, slotHasText (i));
    sendEvent (eventSelectionChanged);
}

void QvlScrollableListCtrl::invertSelection()
{
    for (size_t i = 0; i < slots.size(); ++i)
        setSlotSelected (i, slotHasText (i) && ! slotSelected (i));
}

void QvlScrollableListCtrl::clearCellHighlights()
{
    for (size_t i = 0; i < slots.size(); ++i)
        setSlotCurrent (i, false);
}

void QvlScrollableListCtrl::setDragHover (int index, bool hover)
{
    if (index == -1)
    {
        for (auto& cell : cells)
            if (cell != nullptr)
                cell->setDragHover (hover);
    }
    else if (auto* cell = getCell (index))
    {
        cell->setDragHover (hover);
    }
}

void QvlScrollableListCtrl::scrollToShowCell (ScrollableListCell* cell)
{
    if (cell == nullptr || cell->getParentComponent() != &listArea)
        return;

    // One axis: the new position of the list area, so that the cell's span
    // (start, end) shows in a view of that size; the start wins when the
    // cell is larger than the view.
    auto place = [] (int areaPosition, int start, int end, int viewSize)
    {
        if (start + areaPosition < 0)
            return -start;
        if (end + areaPosition > viewSize)
        {
            const auto moved = areaPosition - (end + areaPosition - viewSize);
            return start + moved < 0 ? -start : moved;
        }
        return areaPosition;
    };

    const auto bounds = cell->getBounds();
    const auto current = listArea.getPosition();
    const juce::Point<int> wanted (place (current.x, bounds.getX(), bounds.getRight(), viewport.getMaximumVisibleWidth()),
                                   place (current.y, bounds.getY(), bounds.getBottom(), viewport.getMaximumVisibleHeight()));
    if (wanted != current)
        setViewPosition (-wanted);
}

//==============================================================================
// Mouse

void QvlScrollableListCtrl::cellMouseEnter (ScrollableListCell*) {}
void QvlScrollableListCtrl::cellMouseExit (ScrollableListCell*) {}

void QvlScrollableListCtrl::cellMouseDown (ScrollableListCell* cell, bool onIcon)
{
    const auto c = getCellIndex (cell);
    if (c < 0)
        return;

    if (! multipleSelection)
    {
        selectCell (c, true, true, false);
        selectionChangedOnMouseDown = true;
        if (notifyOnMouseDown)
            sendEvent (onIcon && iconClickEvents ? eventSpaceOrIcon : eventClickSelection, cell);
        return;
    }

    const auto keys = heldKeys();
    const auto wasSelected = cell->isSelected();

    if (keys.isShiftDown())
    {
        if (selectionAnchor >= getNumCells())
            selectionAnchor = 0;
        if (! keys.isCtrlDown())
            selectCell (-1, false, false, true);
        for (int i = juce::jmin (c, selectionAnchor); i <= juce::jmax (c, selectionAnchor); ++i)
            selectCell (i, true, false, true);
        selectionChangedOnMouseDown = true;
        return;
    }

    if (keys.isCtrlDown())
    {
        if (wasSelected)
            return;
        selectCell (c, true, false, true);
        selectionChangedOnMouseDown = true;
        selectionAnchor = c;
        return;
    }

    if (wasSelected)
    {
        // The only selected cell reports the press; one of several waits for
        // the release, which may be the start of a drag of them all.
        if (getNumSelectedCells() < 2)
            sendEvent (eventClickSelection, cell);
        return;
    }

    selectCell (-1, false, false, false);
    selectCell (c, true, false, true);
    selectionChangedOnMouseDown = true;
    selectionAnchor = c;
}

void QvlScrollableListCtrl::cellMouseUp (ScrollableListCell* cell, bool onIcon)
{
    const auto c = getCellIndex (cell);
    if (c < 0)
    {
        selectionChangedOnMouseDown = false;
        return;
    }

    if (! multipleSelection)
    {
        if (! notifyOnMouseDown)
            sendEvent (onIcon && iconClickEvents ? eventSpaceOrIcon : eventClickSelection, cell);
        selectionChangedOnMouseDown = false;
        return;
    }

    const auto keys = heldKeys();
    const auto numSelected = getNumSelectedCells();

    if (keys.isShiftDown())
    {
    }
    else if (keys.isCtrlDown())
    {
        if (cell->isSelected() && ! selectionChangedOnMouseDown)
            selectCell (c, false, false, true);
    }
    else if (onIcon && iconClickEvents)
    {
        sendEvent (eventSpaceOrIcon);
    }
    else if (numSelected == 1 && cell->isSelected() && ! selectionChangedOnMouseDown && cell->isRenamable())
    {
        sendEvent (eventRenameRequested);
    }
    else if (numSelected > 1 && cell->isSelected())
    {
        selectCell (-1, false, false, false);
        selectCell (c, true, false, true);
        selectionAnchor = c;
    }

    selectionChangedOnMouseDown = false;
}

void QvlScrollableListCtrl::cellRightMouseDown (ScrollableListCell* cell)
{
    const auto c = getCellIndex (cell);
    if (c >= 0 && ! cell->isSelected())
        selectCell (c, true, true, true);
}

void QvlScrollableListCtrl::cellRightMouseUp (ScrollableListCell*)
{
    sendEvent (eventRightClick);
}

void QvlScrollableListCtrl::notifyForCell (ScrollableListCell* cell, int eventCode)
{
    if (cell != nullptr)
        sendEvent (eventCode, cell);
}

void QvlScrollableListCtrl::cellNameEdited (ScrollableListCell*)
{
    sendEvent (eventNameEdited);
}

//==============================================================================
// Keys

bool QvlScrollableListCtrl::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    const auto mods = key.getModifiers();
    const auto vertical = key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey);
    const auto horizontal = key.isKeyCode (juce::KeyPress::leftKey) || key.isKeyCode (juce::KeyPress::rightKey);

    if (vertical || horizontal)
    {
        if (horizontal && mods.isCtrlDown())
            return false;

        auto* before = getFirstSelectedCell();
        auto* moved = vertical ? moveSelectionVertically (key.isKeyCode (juce::KeyPress::downKey))
                               : moveSelectionHorizontally (key.isKeyCode (juce::KeyPress::rightKey));
        if (notifyOnKeyNavigation && moved != before)
            notifyForCell (moved, keyNavigationEvent);
        return true;
    }

    const auto code = key.getKeyCode();
    if ((code == 'A' || code == 'a') && mods.isCtrlDown() && multipleSelection)
    {
        selectAll();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        if (returnKeyEvent == 0 || getNumSelectedCells() != 1)
            return false;
        notifyForCell (getFirstSelectedCell(), returnKeyEvent);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::spaceKey))
    {
        if (! spaceEvents || getNumSelectedCells() < 1)
            return false;
        sendEvent (eventSpaceOrIcon);
        return true;
    }

    return false;
}

ScrollableListCell* QvlScrollableListCtrl::firstSelectedCellWithText() const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slotSelected (i) && slotHasText (i))
            return makeCell (i);
    return nullptr;
}

bool QvlScrollableListCtrl::arrowMoveTarget (ScrollableListCell* start, int row, int column, ScrollableListCell*& result)
{
    result = start;
    if (slots.empty() || numRows < 1 || numColumns < 1)
        return false;

    column = juce::jlimit (0, numColumns - 1, column);
    const auto index = row + numRows * column;
    if (index < 0 || index >= getNumCells())
        return false;

    result = makeCell (static_cast<size_t> (index));
    if (result->hasText())
    {
        selectCell (index, true, true, true);
        scrollToShowCell (result);
    }
    return true;
}

ScrollableListCell* QvlScrollableListCtrl::moveSelectionVertically (bool forward)
{
    auto* start = firstSelectedCellWithText();

    int row = 0, column = 0;
    if (start != nullptr)
    {
        row = start->getRow() + (forward ? 1 : -1);
        column = start->getColumn();
        if (row < 0)
        {
            row = numRows - 1;
            --column;
        }
        else if (row >= numRows)
        {
            row = 0;
            ++column;
        }
    }
    else if (auto* current = getCell (currentId))
    {
        start = current;
        row = current->getRow();
        column = current->getColumn();
    }

    ScrollableListCell* result = nullptr;
    arrowMoveTarget (start, row, column, result);
    return result;
}

ScrollableListCell* QvlScrollableListCtrl::moveSelectionHorizontally (bool forward)
{
    auto* start = firstSelectedCellWithText();

    int row = 0, column = 0;
    if (start != nullptr)
    {
        row = start->getRow();
        column = start->getColumn() + (forward ? 1 : -1);
    }
    else
    {
        start = getCell (juce::jmax (0, getCurrentItemIndex()));
        if (start != nullptr)
        {
            row = start->getRow();
            column = start->getColumn();
        }
    }

    ScrollableListCell* result = nullptr;
    arrowMoveTarget (start, row, column, result);
    return result;
}

//==============================================================================
// Dragging cells

juce::DragAndDropContainer& QvlScrollableListCtrl::getDragContainer()
{
    if (ownDragContainer)
        return *this;
    if (auto* enclosing = juce::DragAndDropContainer::findParentDragContainerFor (this))
        return *enclosing;
    return *this;
}

bool QvlScrollableListCtrl::beginDrag()
{
    if (! dragEnabled)
        return false;

    auto& container = getDragContainer();
    if (! container.isDragAndDropActive())
    {
        draggedIndexes.clearQuick();
        dropTargetIndex = -1;
        foreignSource = nullptr;
        internalDrop = true;
        dropZone = 0;

        for (size_t i = 0; i < slots.size(); ++i)
            if (slotSelected (i))
                draggedIndexes.add (static_cast<int> (i));

        if (! draggedIndexes.isEmpty())
            container.startDragging (cellDragDescription, getFirstSelectedCell(), juce::ScaledImage(), false);
    }
    return true;
}

void QvlScrollableListCtrl::showDropRange (ScrollableListCell* cell, int numItems, bool active)
{
    if (! active)
    {
        setDragHover (-1, false);
        return;
    }
    if (numItems < 2)
        return;

    const auto target = getCellIndex (cell);
    if (target < 0 || target + numItems > getNumCells())
        return;

    for (int i = 0; i < getNumCells(); ++i)
    {
        const auto inRange = i >= target && i < target + numItems;
        if (auto* rangeCell = inRange ? getCell (i) : cells[static_cast<size_t> (i)].get())
            rangeCell->setDragHover (inRange);
    }
}

void QvlScrollableListCtrl::itemDroppedOnCell (ScrollableListCell* target, juce::Component* source, int operation,
                                               int zone)
{
    if (! dragEnabled || target == nullptr || source == nullptr)
        return;

    dropTargetIndex = getCellIndex (target);

    if (auto* sourceCell = dynamic_cast<ScrollableListCell*> (source))
    {
        internalDrop = sourceCell->findParentComponentOfClass<QvlScrollableListCtrl>() == this;
        if (internalDrop)
        {
            dropZone = zone;
        }
        else
        {
            draggedIndexes.clearQuick();
            foreignSource = source;
        }
    }
    else
    {
        internalDrop = false;
        draggedIndexes.clearQuick();
        foreignSource = source;
    }

    sendEvent (operation == 2 ? eventShiftDrop : (operation == 3 ? eventMoveDrop : eventCopyDrop));
    setDragHover (-1, false);
}

bool QvlScrollableListCtrl::getInternalDrop (juce::Array<int>& indexes, int& targetIndex) const
{
    indexes = draggedIndexes;
    targetIndex = dropTargetIndex;
    return dragEnabled && internalDrop && dropTargetIndex >= 0;
}

juce::Component* QvlScrollableListCtrl::getForeignDragSource() const noexcept
{
    return dragEnabled && ! internalDrop ? foreignSource.getComponent() : nullptr;
}

//==============================================================================
// Files

void QvlScrollableListCtrl::filesDroppedOnCell (ScrollableListCell* cell)
{
    dropTargetIndex = getCellIndex (cell);
    sendEvent (eventFilesOnCell);
    setDragHover (-1, false);
}

juce::StringArray QvlScrollableListCtrl::getDroppedFiles() const
{
    auto files = backgroundDroppedFiles;
    files.sort (false);
    return files;
}

bool QvlScrollableListCtrl::isInterestedInFileDrag (const juce::StringArray& files)
{
    return dragEnabled && isEnabled() && ! files.isEmpty();
}

void QvlScrollableListCtrl::fileDragEnter (const juce::StringArray&, int, int) {}
void QvlScrollableListCtrl::fileDragMove (const juce::StringArray&, int, int) {}

void QvlScrollableListCtrl::fileDragExit (const juce::StringArray&)
{
    autoScrollTimer.stopTimer();
}

void QvlScrollableListCtrl::filesDropped (const juce::StringArray& files, int, int)
{
    autoScrollTimer.stopTimer();
    if (files.isEmpty())
        return;

    backgroundDroppedFiles = files;
    dropTargetIndex = -1;
    foreignSource = nullptr;
    sendEvent (eventFilesOnList);
}

//==============================================================================
// Auto-scroll

void QvlScrollableListCtrl::updateAutoScroll (ScrollableListCell* cell, juce::Point<int> position, bool fast)
{
    if (! autoScroll && ! ownDragContainer)
        return;

    const auto now = ProgramClock::reading();
    const auto pointer = cell != nullptr ? viewport.getLocalPoint (cell, position) : viewport.getMouseXYRelative();

    // After a pause the pointer becomes the anchor; the scroll arms once the
    // pointer has left it by a third of a cell across or a cell down.
    const auto afterPause = ! hasReport || ProgramClock::elapsed (lastReportTime, now) > 1000;
    if (afterPause)
    {
        scrollAnchor = pointer;
        scrollAnchorTime = now;
    }
    if (afterPause || ! scrollArmed)
        scrollArmed = std::abs (pointer.x - scrollAnchor.x) > juce::jmax (1, cellWidth / 3)
                   || std::abs (pointer.y - scrollAnchor.y) > juce::jmax (1, cellHeight);

    scrollPointer = pointer;
    scrollFast = fast;
    lastReportTime = now;
    hasReport = true;

    if (! autoScrollTimer.isTimerRunning() && ! getAutoScrollStep().isOrigin())
        autoScrollTimer.startTimer (30);
}

juce::Point<int> QvlScrollableListCtrl::getAutoScrollStep() const noexcept
{
    const auto width = viewport.getMaximumVisibleWidth();
    const auto height = viewport.getMaximumVisibleHeight();
    const auto x = scrollPointer.x;
    const auto y = scrollPointer.y;
    if (x < 0 || x >= width || y < 0 || y >= height)
        return {};

    const auto zoneX = juce::jmax (1, cellWidth / 3);
    const auto zoneY = juce::jmax (1, cellHeight);
    const auto largestX = scrollFast ? juce::jmax (1, cellWidth) : juce::jmax (1, cellWidth / 5);
    const auto largestY = scrollFast ? juce::jmax (1, cellHeight) : juce::jmax (1, cellHeight / 3);

    auto step = [] (int p, int size, int zone, int largest)
    {
        if (p < zone)
            return -juce::jmin (largest, zone - p);
        if (p >= size - zone)
            return juce::jmin (largest, p + zone - size + 1);
        return 0;
    };
    return { step (x, width, zoneX, largestX), step (y, height, zoneY, largestY) };
}

void QvlScrollableListCtrl::AutoScrollTimer::timerCallback()
{
    owner.autoScrollTick();
}

void QvlScrollableListCtrl::autoScrollTick()
{
    const auto step = getAutoScrollStep();
    if (step.isOrigin() || ! isShowing())
    {
        autoScrollTimer.stopTimer();
        return;
    }

    const auto now = ProgramClock::reading();
    lastReportTime = now;
    hasReport = true;

    // A pointer that rests where the drag paused scrolls only after 300 ms.
    if (! scrollArmed)
    {
        if (ProgramClock::elapsed (scrollAnchorTime, now) < 300)
            return;
        scrollArmed = true;
    }

    const auto before = getViewPosition();
    setViewPosition (before + step);
    if (getViewPosition() == before)
        autoScrollTimer.stopTimer();
}
