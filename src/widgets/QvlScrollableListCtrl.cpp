#include "widgets/QvlScrollableListCtrl.h"

#include "base/SharedUtilities.h"

#include <cmath>
#include <optional>

namespace
{
float clampedFontHeight (float height)
{
    return juce::jlimit (0.1f, 10000.0f, height);
}

bool isUnset (juce::Colour colour) noexcept
{
    return colour.getARGB() == 0;
}

int ceilDiv (int a, int b) noexcept
{
    return b > 0 ? (a + b - 1) / b : 0;
}

// Hides the parent of the cells while many of them are added, removed or
// moved. On a window every such change of a showing component asks the
// window system whether the window is minimised and sends a mouse move; with
// the parent hidden they cost nothing, and one repaint follows. A parent that
// holds the keyboard focus (an open in-place editor) stays as it is, unless
// its cells are about to go anyway.
class ScopedHiddenCells
{
public:
    ScopedHiddenCells (juce::Component& area, bool cellsGo)
        : parent (area), hidden (area.isVisible() && (cellsGo || ! area.hasKeyboardFocus (true)))
    {
        if (hidden)
            parent.setVisible (false);
    }

    ~ScopedHiddenCells()
    {
        if (hidden)
            parent.setVisible (true);
    }

private:
    juce::Component& parent;
    const bool hidden;
    JUCE_DECLARE_NON_COPYABLE (ScopedHiddenCells)
};
}

//==============================================================================
void QvlScrollableListCtrl::ScrollableListArea::paintOverChildren (juce::Graphics& g)
{
    if (onPaintOverChildren)
        onPaintOverChildren (g);
}

void QvlScrollableListCtrl::ColumnLayoutUpdater::handleAsyncUpdate()
{
    owner.updateColumnWidths();
    if (auto* cell = owner.getCell (owner.pendingLayoutIndex))
        owner.scrollToShowCell (cell);
    owner.pendingLayoutIndex = -1;
}

QvlScrollableListCtrl::CellCallScope::CellCallScope (QvlScrollableListCtrl* l) : list (l)
{
    if (list != nullptr)
        ++list->cellCallDepth;
}

QvlScrollableListCtrl::CellCallScope::~CellCallScope()
{
    if (list == nullptr)
        return;
    if (--list->cellCallDepth == 0 && ! list->retiredCells.cells.empty())
        list->retiredCells.triggerAsyncUpdate();
}

int QvlScrollableListCtrl::Measures::contentWidth() const noexcept
{
    int sum = numberWidth + nameWidth;
    for (auto w : columnWidths)
        sum += w;
    return sum;
}

//==============================================================================
QvlScrollableListCtrl::QvlScrollableListCtrl (int x, int y, int width, int height)
    : constructionHeight (height)
{
    setBounds (x, y, width, height);
    setSkinBounds (x, y, width, height);
    scaleFactor = 1.0;

    viewport.setBounds (0, 0, width, height);
    viewport.setViewedComponent (&listArea, false);
    viewport.setWantsKeyboardFocus (false);
    addAndMakeVisible (viewport);
    listArea.onPaintOverChildren = [this] (juce::Graphics& g) { paintListOverlay (g); };
    viewport.onVisibleAreaChanged = [this] { makeVisibleCells(); };

    editorOutlineColour = getLookAndFeel().findColour (juce::Label::outlineColourId);

    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    afterLayout();
}

QvlScrollableListCtrl::~QvlScrollableListCtrl()
{
    autoScrollTimer.stopTimer();
    columnLayoutUpdater.cancelPendingUpdate();
    retiredCells.cancelPendingUpdate();
    viewport.onVisibleAreaChanged = nullptr;
    for (auto& cell : cells)
        if (cell != nullptr)
            cell->removeChangeListener (this);
    cells.clear();
    retiredCells.cells.clear();
    viewport.setViewedComponent (nullptr, false);
}

//==============================================================================
// Settings

void QvlScrollableListCtrl::setBaseCellSize (int width, int height)
{
    baseCellWidth = width;
    baseCellHeight = height;
}

void QvlScrollableListCtrl::setLeadingWidth (int width)
{
    leadingWidth = width;
}

void QvlScrollableListCtrl::setLayoutMode (int mode, int count)
{
    layoutMode = mode;
    layoutCount = count <= 0 ? 1 : count;
}

void QvlScrollableListCtrl::setStretchToWidth (bool stretch)
{
    stretchToWidth = stretch;
    updateStretchedWidth();
}

void QvlScrollableListCtrl::setPerColumnWidths (bool perColumn)
{
    if (perColumn == perColumnWidths)
        return;

    perColumnWidths = perColumn;
    if (slots.empty())
        return;

    if (perColumnWidthsApply())
    {
        updateColumnWidths();
    }
    else
    {
        columnLayoutUpdater.cancelPendingUpdate();
        pendingLayoutIndex = -1;
        updateUniformCellWidth();
    }
}

void QvlScrollableListCtrl::setCellPrimaryFont (const juce::Font* font, float height, juce::Colour colour)
{
    numberStyle.set (font, height, colour, colour);
}

void QvlScrollableListCtrl::setCellFontVariants (const juce::Font* plain, const juce::Font* bold,
                                                 const juce::Font* italic, const juce::Font* boldItalic,
                                                 float height, juce::Colour colour, juce::Colour selectedColour)
{
    nameFonts.set (plain, bold, italic, boldItalic, height);
    nameColour = colour;
    nameHotColour = colour;
    nameSelectedColour = isUnset (selectedColour) ? colour : selectedColour;
}

void QvlScrollableListCtrl::setNameSelectedColour (juce::Colour colour)
{
    nameSelectedColour = isUnset (colour) ? nameColour : colour;
}

void QvlScrollableListCtrl::setCellSecondaryFont (const juce::Font* font, float height, juce::Colour colour)
{
    columnOverride.set (font, height, colour, colour);
    columnFontOverride = true;
}

void QvlScrollableListCtrl::setColumnMinimumWidths (const juce::Array<int>& widths)
{
    columnMinimumWidths = widths;
    columnPadding = 8;
}

void QvlScrollableListCtrl::setCellBackgroundColours (juce::Colour hot, juce::Colour selected,
                                                      juce::Colour selectedHot)
{
    hotBackground = hot;
    selectedBackground = selected;
    selectedHotBackground = selectedHot;
    for (auto& cell : cells)
        if (cell != nullptr)
            cell->setStateColours (hot, selected, selectedHot);
}

void QvlScrollableListCtrl::setCellFillGeometry (int inset, float radius, int padding)
{
    fillInset = juce::jmax (0, inset);
    fillRadius = juce::jmax (0.0f, radius);
    rightPadding = juce::jmax (0, padding);
}

void QvlScrollableListCtrl::setHoverOverlay (bool overlay)
{
    hoverOverlay = overlay;
}

void QvlScrollableListCtrl::setSelectionAccent (juce::Colour colour, int width)
{
    accentColour = colour;
    accentWidth = width;
}

void QvlScrollableListCtrl::enableFocusDependentSelection (bool enable)
{
    const bool turnedOn = enable && ! focusDependentSelection;
    focusDependentSelection = enable;
    if (turnedOn)
    {
        hasFocusNow = hasKeyboardFocus (true);
        repaint();
        listArea.repaint();
    }
}

void QvlScrollableListCtrl::setUnfocusedSelectionColour (juce::Colour colour)
{
    unfocusedSelectionColour = colour;
}

void QvlScrollableListCtrl::setBoldCurrentItem (bool bold)
{
    boldCurrentItem = bold;
}

void QvlScrollableListCtrl::setUnderlineCurrentItem (bool underline)
{
    underlineCurrentItem = underline;
}

void QvlScrollableListCtrl::setBadgeFont (const juce::Font* font, float height, int areaWidth)
{
    badgeFontOverride = font != nullptr && height > 0.0f;
    if (font != nullptr)
        badgeFont = font->withHeight (clampedFontHeight (height));
    badgeAreaWidth = areaWidth;
}

void QvlScrollableListCtrl::setBankOutline (int groupSize, juce::Colour colour, float cornerRadius)
{
    bankGroupSize = groupSize;
    bankColour = colour;
    bankRadius = cornerRadius;
    listArea.repaint();
}

void QvlScrollableListCtrl::setColumnDivider (juce::Colour colour, int thickness)
{
    dividerColour = colour;
    dividerThickness = thickness < 2 ? 1 : thickness;
    listArea.repaint();
}

void QvlScrollableListCtrl::setCellIcon (const juce::Drawable* drawable)
{
    defaultIcon = copyDrawable (drawable);
}

void QvlScrollableListCtrl::setCellIconImage (const juce::Image& image)
{
    if (! image.isValid())
    {
        defaultIcon.reset();
        return;
    }
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    defaultIcon = std::move (drawable);
}

void QvlScrollableListCtrl::setBackgroundFill (bool fill, juce::Colour colour)
{
    backgroundFill = fill;
    backgroundColour = colour;
    repaint();
}

void QvlScrollableListCtrl::setEmptyMessage (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                             juce::Justification justification, juce::Rectangle<int> area)
{
    emptyMessage = text;
    emptyMessageFont = font;
    emptyMessageColour = colour;
    emptyMessageJustification = justification;
    emptyMessageArea = area;
    repaint();
}

void QvlScrollableListCtrl::setMessageKeywords (const juce::StringArray& keywords, juce::Colour colour)
{
    messageKeywords = keywords;
    keywordColour = colour;
    repaint();
}

void QvlScrollableListCtrl::setEditorColour (int colourId, juce::Colour colour)
{
    for (auto& entry : editorColours)
    {
        if (entry.first == colourId)
        {
            entry.second = colour;
            return;
        }
    }
    editorColours.emplace_back (colourId, colour);
}

void QvlScrollableListCtrl::setEditorOutlineColour (juce::Colour colour)
{
    editorOutlineColour = colour;
}

void QvlScrollableListCtrl::setEditorCoversNameOnly (bool nameOnly)
{
    editorCoversNameOnly = nameOnly;
}

void QvlScrollableListCtrl::setEditorLimits (int maximumLength, const juce::String& allowedCharacters)
{
    editorMaxLength = maximumLength;
    editorAllowedChars = allowedCharacters;
}

void QvlScrollableListCtrl::setRenamableWithoutItem (bool renamable)
{
    renamableWithoutItem = renamable;
}

void QvlScrollableListCtrl::setRebuildOnOverflow (bool rebuild)
{
    rebuildOnOverflow = rebuild;
}

void QvlScrollableListCtrl::setCellDragDescription (const juce::String& description)
{
    cellDragDescription = description;
    dragEnabled = true;
    ownDragContainer = false;
}

void QvlScrollableListCtrl::setOwnDragContainer (bool own)
{
    ownDragContainer = own;
}

void QvlScrollableListCtrl::setAcceptedDragDescriptions (const juce::StringArray& descriptions)
{
    acceptedDescriptions = descriptions;
}

bool QvlScrollableListCtrl::acceptsDragDescription (const juce::String& description) const
{
    return acceptedDescriptions.contains (description);
}

void QvlScrollableListCtrl::setDragCursors (const juce::MouseCursor* copyCursor, const juce::MouseCursor* moveCursor,
                                            const juce::MouseCursor* shiftCursor, const juce::MouseCursor* spareCursor)
{
    const juce::MouseCursor* given[] = { copyCursor, moveCursor, shiftCursor, spareCursor };
    for (int i = 0; i < 4; ++i)
    {
        if (given[i] != nullptr)
            dragCursors[i] = *given[i];
        else
            dragCursors[i].reset();
    }
}

const juce::MouseCursor* QvlScrollableListCtrl::getDragCursor (int operation) const noexcept
{
    const int slot = operation == 3 ? 1 : (operation == 2 ? 2 : 0);
    return dragCursors[slot].has_value() ? &*dragCursors[slot] : nullptr;
}

void QvlScrollableListCtrl::setAutoScroll (bool enable)
{
    autoScroll = enable;
}

void QvlScrollableListCtrl::setMultipleSelection (bool multiple)
{
    multipleSelection = multiple;
}

void QvlScrollableListCtrl::setNotifyOnMouseDown (bool onMouseDown)
{
    notifyOnMouseDown = onMouseDown;
}

void QvlScrollableListCtrl::setNotifyOnKeyNavigation (bool notify)
{
    notifyOnKeyNavigation = notify;
    keyNavigationEvent = 1;
}

void QvlScrollableListCtrl::setReturnKeyEvent (int code)
{
    returnKeyEvent = code;
}

void QvlScrollableListCtrl::setSpaceEvents (bool enabled)
{
    spaceEvents = enabled;
}

void QvlScrollableListCtrl::setIconClickEvents (bool enabled)
{
    iconClickEvents = enabled;
}

void QvlScrollableListCtrl::setStandardScrollBarThickness()
{
    viewport.setScrollBarThickness (18);
}

//==============================================================================
// Building and laying out the cells

bool QvlScrollableListCtrl::isStretchedSingleColumn() const noexcept
{
    return stretchToWidth && layoutMode == layoutFixedColumns && layoutCount == 1;
}

bool QvlScrollableListCtrl::perColumnWidthsApply() const noexcept
{
    return perColumnWidths && ! isStretchedSingleColumn();
}

int QvlScrollableListCtrl::stretchedMinimumWidth() const noexcept
{
    return juce::jmax (0, viewport.getWidth() - viewport.getScrollBarThickness());
}

void QvlScrollableListCtrl::chooseColumnFont()
{
    if (columnFontOverride)
        columnStyle = columnOverride;
    else
        columnStyle.set (&nameFonts.plain, nameFonts.height, nameColour, nameSelectedColour);
}

int QvlScrollableListCtrl::computeCellHeight (bool hasColumns) const noexcept
{
    auto tallest = juce::jmax (numberStyle.height, nameFonts.height);
    if (hasColumns && columnStyle.height > tallest)
        tallest = columnStyle.height;

    auto height = baseCellHeight;
    if (static_cast<float> (baseCellHeight) < tallest)
        height = static_cast<int> (std::nearbyint (tallest));

    // Fonts of (almost) no height must not give cells of no height: the grid
    // divides by it.
    return juce::jmax (1, height);
}

QvlScrollableListCtrl::Measures QvlScrollableListCtrl::measureItems (const std::vector<const SLC_ITEM*>& items) const
{
    Measures m;
    m.columnWidths.assign (static_cast<size_t> (columnCount), 0);

    for (auto* item : items)
    {
        if (item == nullptr)
            continue;

        m.numberWidth = juce::jmax (m.numberWidth, measureTextWidthCeil (numberStyle.font, item->number));
        m.nameWidth = juce::jmax (m.nameWidth, measureTextWidthCeil (nameFonts.plain, item->name + "W"));

        const auto n = juce::jmin (item->columns.size(), m.columnWidths.size());
        for (size_t k = 0; k < n; ++k)
            m.columnWidths[k] = juce::jmax (m.columnWidths[k], item->columns[k].getContentWidth (columnStyle.font, cellHeight));
    }

    for (size_t k = 0; k < m.columnWidths.size(); ++k)
    {
        const auto minimum = static_cast<int> (k) < columnMinimumWidths.size() ? columnMinimumWidths[static_cast<int> (k)] : 0;
        m.columnWidths[k] = juce::jmax (m.columnWidths[k], minimum) + columnPadding;
    }
    return m;
}

std::vector<const SLC_ITEM*> QvlScrollableListCtrl::getCellItems (size_t first, size_t count) const
{
    std::vector<const SLC_ITEM*> items;
    items.reserve (count);
    for (size_t i = first; i < first + count && i < slots.size(); ++i)
        items.push_back (&slotItem (i));
    return items;
}

//==============================================================================
// Slots and their cells

const SLC_ITEM& QvlScrollableListCtrl::slotItem (size_t index) const noexcept
{
    if (auto* cell = cells[index].get())
        return cell->getItemRecord();
    return slots[index];
}

bool QvlScrollableListCtrl::slotSelected (size_t index) const noexcept
{
    if (auto* cell = cells[index].get())
        return cell->isSelected();
    return (slotMarks[index] & slotSelectedMark) != 0;
}

void QvlScrollableListCtrl::setSlotSelected (size_t index, bool selected)
{
    if (auto* cell = cells[index].get())
        cell->setSelected (selected);
    else
        slotMarks[index] = static_cast<uint8_t> (selected ? (slotMarks[index] | slotSelectedMark)
                                                          : (slotMarks[index] & ~slotSelectedMark));
}

bool QvlScrollableListCtrl::slotCurrent (size_t index) const noexcept
{
    if (auto* cell = cells[index].get())
        return cell->isCurrent();
    return (slotMarks[index] & slotCurrentMark) != 0;
}

void QvlScrollableListCtrl::setSlotCurrent (size_t index, bool current)
{
    if (auto* cell = cells[index].get())
        cell->setCurrent (current);
    else
        slotMarks[index] = static_cast<uint8_t> (current ? (slotMarks[index] | slotCurrentMark)
                                                         : (slotMarks[index] & ~slotCurrentMark));
}

juce::Rectangle<int> QvlScrollableListCtrl::slotBounds (size_t index) const noexcept
{
    if (numRows < 1)
        return {};
    const auto row = static_cast<int> (index) % numRows;
    const auto column = static_cast<int> (index) / numRows;
    if (runLayout && static_cast<size_t> (column) < runLefts.size())
        return { runLefts[static_cast<size_t> (column)], row * cellHeight + 1, runWidths[static_cast<size_t> (column)], cellHeight };
    return { column * cellWidth, row * cellHeight + 1, cellWidth, cellHeight };
}

void QvlScrollableListCtrl::placeCell (ScrollableListCell& cell, size_t index) const
{
    if (numRows < 1)
        return;
    const auto column = static_cast<int> (index) / numRows;
    cell.setGridPosition (static_cast<int> (index) % numRows, column);
    const auto bounds = slotBounds (index);
    cell.setBounds (bounds);
    if ((slotMarks[index] & slotGiven) != 0 || emptyCellsLaidOut)
    {
        const auto useRun = runLayout && static_cast<size_t> (column) < runMeasures.size();
        layoutCell (cell, useRun ? runMeasures[static_cast<size_t> (column)] : uniformMeasures, bounds.getWidth());
    }
}

ScrollableListCell* QvlScrollableListCtrl::makeCell (size_t index) const
{
    if (auto* made = cells[index].get())
        return made;

    // Making a cell changes nothing a caller of a const query can see.
    auto& self = const_cast<QvlScrollableListCtrl&> (*this);
    const auto marks = slotMarks[index];
    auto cell = std::make_unique<ScrollableListCell> (numRows > 0 ? static_cast<int> (index) % numRows : 0,
                                                      numRows > 0 ? static_cast<int> (index) / numRows : 0);
    configureNewCell (*cell);

    if ((marks & slotGiven) != 0)
    {
        const auto& item = slots[index];
        cell->setItem (&item);
        cell->setTooltip (item.tooltip);
        if (item.icon != nullptr)
            cell->setIcon (item.icon.get(), item.iconAreaWidth < 0 ? leadingWidth : item.iconAreaWidth, item.iconSize);
        else if (defaultIcon != nullptr)
            cell->setIcon (defaultIcon.get(), leadingWidth, -1);
        cell->setEditorCoversNameOnly (editorCoversNameOnly);
        if (item.hasNameColour)
            cell->setTextColour (item.nameColour);
        if (item.hasEditorLimits)
            cell->setEditorRestrictions (item.editorMaxLength, item.editorAllowedChars);
    }
    placeCell (*cell, index);
    cell->setSelected ((marks & slotSelectedMark) != 0);
    cell->setCurrent ((marks & slotCurrentMark) != 0);

    cell->setEnabled (isEnabled());
    cell->addChangeListener (&self);
    self.listArea.addAndMakeVisible (cell.get());
    cells[index] = std::move (cell);
    return cells[index].get();
}

void QvlScrollableListCtrl::makeVisibleCells()
{
    if (buildingCells || slots.empty() || numRows < 1 || cellHeight < 1)
        return;

    const auto view = viewport.getViewArea();
    if (view.isEmpty())
        return;

    // Row r covers r * h + 1 up to (r + 1) * h + 1.
    const auto firstRow = juce::jlimit (0, numRows - 1, (view.getY() - 1) / cellHeight);
    const auto lastRow = juce::jlimit (0, numRows - 1, (view.getBottom() - 1) / cellHeight);
    for (int column = 0; column < numColumns; ++column)
    {
        const auto first = static_cast<size_t> (column) * static_cast<size_t> (numRows);
        if (first >= slots.size())
            break;
        const auto columnBounds = slotBounds (first);
        if (columnBounds.getX() >= view.getRight() || columnBounds.getRight() <= view.getX())
            continue;
        for (int row = firstRow; row <= lastRow; ++row)
        {
            const auto index = first + static_cast<size_t> (row);
            if (index < slots.size())
                makeCell (index);
        }
    }
}

int QvlScrollableListCtrl::getNumMadeCells() const noexcept
{
    int count = 0;
    for (auto& cell : cells)
        if (cell != nullptr)
            ++count;
    return count;
}

const SLC_ITEM* QvlScrollableListCtrl::getItemAt (int index) const noexcept
{
    return index >= 0 && index < getNumCells() ? &slotItem (static_cast<size_t> (index)) : nullptr;
}

bool QvlScrollableListCtrl::isCellSelected (int index) const noexcept
{
    return index >= 0 && index < getNumCells() && slotSelected (static_cast<size_t> (index));
}

void QvlScrollableListCtrl::setCellShowIcon (int index, bool show)
{
    if (index < 0 || index >= getNumCells())
        return;
    if (auto* cell = cells[static_cast<size_t> (index)].get())
        cell->setShowIcon (show);
    else
        slots[static_cast<size_t> (index)].showIcon = show;
}

int QvlScrollableListCtrl::widthFor (const Measures& m) const noexcept
{
    return rightPadding + effectiveBadgeWidth + leadingWidth + juce::jmax (baseCellWidth, m.contentWidth());
}

void QvlScrollableListCtrl::computeGrid (int numItems)
{
    switch (layoutMode)
    {
        case layoutFixedColumns:
            numColumns = layoutCount;
            numRows = ceilDiv (numItems, numColumns);
            break;
        case layoutFixedRows:
            numRows = layoutCount;
            numColumns = ceilDiv (numItems, numRows);
            break;
        default:
        {
            const auto available = juce::jmax (0, viewport.getHeight() - viewport.getScrollBarThickness());
            numRows = juce::jmax (1, available / cellHeight);
            numColumns = ceilDiv (numItems, numRows);
            break;
        }
    }
    listArea.setSize (cellWidth * numColumns, cellHeight * numRows);
}

void QvlScrollableListCtrl::layoutCell (ScrollableListCell& cell, const Measures& m, int totalWidth) const
{
    if (totalWidth < 0)
        totalWidth = cellWidth;

    const auto h = cellHeight;
    const auto lead = leadingWidth + effectiveBadgeWidth;
    const auto columnsWidth = m.contentWidth() - m.numberWidth - m.nameWidth;

    const juce::Rectangle<int> leading (0, 0, leadingWidth, h);
    const juce::Rectangle<int> badge = effectiveBadgeWidth >= 1 ? juce::Rectangle<int> (leadingWidth, 0, effectiveBadgeWidth, h)
                                                                : juce::Rectangle<int>();
    const juce::Rectangle<int> number (lead, 0, m.numberWidth, h);
    const juce::Rectangle<int> name (lead + m.numberWidth, 0,
                                     juce::jmax (0, totalWidth - rightPadding - m.numberWidth - lead - columnsWidth), h);

    std::vector<juce::Rectangle<int>> columnAreas;
    columnAreas.reserve (m.columnWidths.size());
    auto x = name.getRight();
    for (auto w : m.columnWidths)
    {
        columnAreas.emplace_back (x + columnPadding, 0, juce::jmax (0, w - columnPadding), h);
        x += w;
    }

    cell.setBadgeArea (badge);
    cell.setAreas (leading, number, name, columnAreas);
}

void QvlScrollableListCtrl::configureNewCell (ScrollableListCell& cell) const
{
    cell.scaleFactor = scaleFactor;
    cell.setNumberFont (&numberStyle.font, numberStyle.height, numberStyle.colour, numberStyle.selectedColour);
    cell.setNameFonts (&nameFonts.plain, &nameFonts.bold, &nameFonts.italic, &nameFonts.boldItalic, nameFonts.height,
                       nameColour, nameSelectedColour, nameHotColour);
    cell.setColumnFont (&columnStyle.font, columnStyle.height, columnStyle.colour, columnStyle.selectedColour);
    cell.setStateColours (hotBackground, selectedBackground, selectedHotBackground);
    cell.setEditorOutlineColour (editorOutlineColour);
    for (const auto& entry : editorColours)
        cell.setEditorColour (entry.first, entry.second);
    cell.setUnderlineCurrent (underlineCurrentItem);
    cell.setRenamable (renamableWithoutItem);
    cell.setEditorRestrictions (editorMaxLength, editorAllowedChars);
    for (const auto& name : reservedNames)
        cell.addReservedName (name);
}

void QvlScrollableListCtrl::retireCells()
{
    for (auto& cell : cells)
    {
        if (cell == nullptr)
            continue;
        cell->removeChangeListener (this);
        listArea.removeChildComponent (cell.get());
        if (cellCallDepth > 0)
            retiredCells.cells.push_back (std::move (cell));
    }
    cells.clear();
    slots.clear();
    slotMarks.clear();
    reservedNames.clear();
}

void QvlScrollableListCtrl::setItemList (const juce::Array<const SLC_ITEM*>& items)
{
    std::vector<SLC_ITEM> newItems (static_cast<size_t> (items.size()));
    std::vector<uint8_t> newMarks (newItems.size(), 0);
    for (int k = 0; k < items.size(); ++k)
    {
        if (auto* item = items[k])
        {
            newItems[static_cast<size_t> (k)] = *item;
            newMarks[static_cast<size_t> (k)] = slotGiven;
        }
    }
    buildCells (std::move (newItems), std::move (newMarks));
}

void QvlScrollableListCtrl::setItemList (std::vector<SLC_ITEM>&& items)
{
    std::vector<uint8_t> newMarks (items.size(), slotGiven);
    buildCells (std::move (items), std::move (newMarks));
    items.clear();
}

void QvlScrollableListCtrl::buildCells (std::vector<SLC_ITEM>&& newItems, std::vector<uint8_t>&& newMarks)
{
    const ScopedHiddenCells hiddenCells (listArea, true);
    {
        const juce::ScopedValueSetter<bool> building (buildingCells, true);

        // 1. Every cell goes.
        retireCells();

        // 2. - 3. The column font; whether there are columns and badges.
        chooseColumnFont();
        bool hasBadges = false;
        size_t maxColumns = 0;
        std::vector<const SLC_ITEM*> itemPointers;
        itemPointers.reserve (newItems.size());
        for (size_t k = 0; k < newItems.size(); ++k)
        {
            if ((newMarks[k] & slotGiven) == 0)
                continue;
            const auto& item = newItems[k];
            hasBadges = hasBadges || item.badge.shown;
            maxColumns = juce::jmax (maxColumns, item.columns.size());
            itemPointers.push_back (&item);
        }
        columnCount = static_cast<int> (maxColumns);
        effectiveBadgeWidth = hasBadges ? badgeAreaWidth : 0;

        // 4. - 6. Cell size.
        cellHeight = computeCellHeight (maxColumns > 0);
        uniformMeasures = measureItems (itemPointers);
        cellWidth = widthFor (uniformMeasures);
        if (isStretchedSingleColumn())
            cellWidth = juce::jmax (cellWidth, stretchedMinimumWidth());
        runLayout = false;
        emptyCellsLaidOut = false;

        // 7. The grid.
        const auto numItems = static_cast<int> (newItems.size());
        slots = std::move (newItems);
        slotMarks = std::move (newMarks);
        computeGrid (numItems);

        // 8. - 9. One slot per grid place, column by column; the cells of
        // those in view are made below.
        slots.resize (static_cast<size_t> (juce::jmax (0, numRows * numColumns)));
        slotMarks.resize (slots.size(), 0);
        cells.resize (slots.size());

        // 10. Per-column widths.
        if (perColumnWidthsApply())
            updateColumnWidths();
    }

    // 11. Back to the top, anchor at the first cell.
    afterLayout();
    setViewPosition ({ 0, 0 });
    makeVisibleCells();
    selectionAnchor = 0;
    selectionChangedOnMouseDown = false;
    if (isShowing())
        grabKeyboardFocus();
    repaint();
}

void QvlScrollableListCtrl::afterLayout()
{
    viewport.getVerticalScrollBar().setWantsKeyboardFocus (false);
    viewport.getHorizontalScrollBar().setWantsKeyboardFocus (false);
}

void QvlScrollableListCtrl::updateUniformCellWidth()
{
    const ScopedHiddenCells hiddenCells (listArea, false);
    uniformMeasures = measureItems (getCellItems (0, slots.size()));
    cellWidth = widthFor (uniformMeasures);
    if (isStretchedSingleColumn())
        cellWidth = juce::jmax (cellWidth, stretchedMinimumWidth());
    runLayout = false;
    emptyCellsLaidOut = true;
    positionCells();
}

void QvlScrollableListCtrl::positionCells()
{
    const ScopedHiddenCells hiddenCells (listArea, false);
    computeGrid (static_cast<int> (slots.size()));

    if (perColumnWidthsApply())
    {
        updateColumnWidths();
    }
    else
    {
        runLayout = false;
        for (size_t k = 0; k < cells.size(); ++k)
            if (auto* cell = cells[k].get())
                placeCell (*cell, k);
        makeVisibleCells();
    }
    afterLayout();
}

void QvlScrollableListCtrl::updateColumnWidths()
{
    if (! perColumnWidthsApply() || slots.empty() || numRows < 1)
        return;

    const ScopedHiddenCells hiddenCells (listArea, false);
    const auto rows = static_cast<size_t> (numRows);
    runLefts.clear();
    runWidths.clear();
    runMeasures.clear();
    int x = 0;
    for (size_t first = 0; first < slots.size(); first += rows)
    {
        const auto count = juce::jmin (rows, slots.size() - first);
        runMeasures.push_back (measureItems (getCellItems (first, count)));
        runLefts.push_back (x);
        runWidths.push_back (widthFor (runMeasures.back()));
        x += runWidths.back();
    }
    runLayout = true;
    emptyCellsLaidOut = true;

    for (size_t k = 0; k < cells.size(); ++k)
        if (auto* cell = cells[k].get())
            placeCell (*cell, k);

    listArea.setSize (x, listArea.getHeight());
    makeVisibleCells();
    listArea.repaint();
}

void QvlScrollableListCtrl::requestColumnLayout (ScrollableListCell* cell)
{
    if (! perColumnWidthsApply())
        return;
    if (cell != nullptr)
        pendingLayoutIndex = getCellIndex (cell);
    columnLayoutUpdater.triggerAsyncUpdate();
}

void QvlScrollableListCtrl::updateStretchedWidth()
{
    if (! isStretchedSingleColumn())
        return;

    auto measures = measureItems (getCellItems (0, slots.size()));
    const auto width = juce::jmax (widthFor (measures), stretchedMinimumWidth());
    if (width == cellWidth)
        return;

    cellWidth = width;
    uniformMeasures = std::move (measures);
    emptyCellsLaidOut = true;
    positionCells();
}

void QvlScrollableListCtrl::relayoutFromItems()
{
    if (! rebuildOnOverflow)
        return;

    const auto view = getViewPosition();
    int selectedIndex = -1;
    for (size_t i = 0; i < slots.size() && selectedIndex < 0; ++i)
        if (slotSelected (i))
            selectedIndex = static_cast<int> (i);

    std::vector<SLC_ITEM> copies;
    copies.reserve (slots.size());
    for (size_t i = 0; i < slots.size(); ++i)
        copies.push_back (slotItem (i));

    juce::Array<const SLC_ITEM*> pointers;
    for (auto& copy : copies)
        pointers.add (&copy);
    setItemList (pointers);

    setViewPosition (view);
    if (selectedIndex >= 0)
    {
        selectCell (selectedIndex, true, true, false);
        scrollToShowCell (getFirstSelectedCell());
    }
}

//==============================================================================
// Queries

ScrollableListCell* QvlScrollableListCtrl::getCell (int index) const
{
    return index >= 0 && index < getNumCells() ? makeCell (static_cast<size_t> (index)) : nullptr;
}

int QvlScrollableListCtrl::getCellIndex (const ScrollableListCell* cell) const noexcept
{
    if (cell == nullptr)
        return -1;

    const auto row = cell->getRow();
    const auto column = cell->getColumn();
    if (row < 0 || row >= numRows || column < 0 || column >= numColumns)
        return -1;

    const auto index = row + numRows * column;
    return index < getNumCells() && cells[static_cast<size_t> (index)].get() == cell ? index : -1;
}

bool QvlScrollableListCtrl::getCellIndexAt (int row, int column, int& index) const noexcept
{
    if (row < 0 || row >= numRows || column < 0 || column >= numColumns)
        return false;
    index = row + numRows * column;
    return true;
}

void QvlScrollableListCtrl::getSelectedCells (juce::Array<ScrollableListCell*>& out) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slotSelected (i))
            out.add (makeCell (i));
}

int QvlScrollableListCtrl::getNumSelectedCells() const noexcept
{
    int count = 0;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slotSelected (i))
            ++count;
    return count;
}

ScrollableListCell* QvlScrollableListCtrl::getFirstSelectedCell() const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slotSelected (i))
            return makeCell (i);
    return nullptr;
}

ScrollableListCell* QvlScrollableListCtrl::getSelectedCellWithText() const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slotSelected (i))
            return slotHasText (i) ? makeCell (i) : nullptr;
    return nullptr;
}

bool QvlScrollableListCtrl::isSelectionContiguous() const noexcept
{
    if (slots.empty())
        return false;

    int first = -1, last = -1, count = 0;
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (! slotSelected (i))
            continue;
        if (first < 0)
            first = static_cast<int> (i);
        last = static_cast<int> (i);
        ++count;
    }
    return count == 0 || last - first + 1 == count;
}

int QvlScrollableListCtrl::getNumCellsWithText() const noexcept
{
    int count = 0;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slotHasText (i))
            ++count;
    return count;
}

int QvlScrollableListCtrl::getNumVisibleRows() const noexcept
{
    return baseCellHeight > 0 ? constructionHeight / baseCellHeight : 0;
}

int QvlScrollableListCtrl::getCurrentItemIndex() const noexcept
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slotCurrent (i))
            return static_cast<int> (i);
    return -1;
}

juce::Point<int> QvlScrollableListCtrl::getViewPosition() const noexcept
{
    return viewport.getViewPosition();
}

void QvlScrollableListCtrl::setViewPosition (juce::Point<int> position)
{
    viewport.setViewPosition (position);
}

void QvlScrollableListCtrl::getColumnFont (juce::Font& font, float& height, juce::Colour& colour,
                                           juce::Colour& selectedColour) const
{
    font = columnStyle.font;
    height = columnStyle.height;
    colour = columnStyle.colour;
    selectedColour = columnStyle.selectedColour;
}

juce::Colour QvlScrollableListCtrl::getSelectionColour() const noexcept
{
    if (! isSelectionActive() && ! isUnset (unfocusedSelectionColour))
        return unfocusedSelectionColour;
    return selectedBackground;
}

bool QvlScrollableListCtrl::isSelectionActive() const noexcept
{
    return ! focusDependentSelection || hasKeyboardFocus (true);
}

int QvlScrollableListCtrl::getEventCode() const
{
    const juce::ScopedLock sl (eventLock);
    return pendingEventCode;
}

void QvlScrollableListCtrl::addReservedName (const juce::String& name)
{
    reservedNames.add (name);
    for (auto& cell : cells)
        if (cell != nullptr)
            cell->addReservedName (name);
}

void QvlScrollableListCtrl::clearReservedNames()
{
    reservedNames.clear();
    for (auto& cell : cells)
        if (cell != nullptr)
            cell->clearReservedNames();
}

//==============================================================================
// Events

bool QvlScrollableListCtrl::getEventCell (int& itemId, bool& hasText) const
{
    const juce::ScopedLock sl (eventLock);
    itemId = pendingEventItemId;
    hasText = pendingEventCellHasText;
    return pendingEventFromCell;
}

void QvlScrollableListCtrl::sendEvent (int code, const ScrollableListCell* cause)
{
    {
        const juce::ScopedLock sl (eventLock);
        pendingEventCode = code;
        pendingEventFromCell = cause != nullptr;
        pendingEventCellHasText = cause != nullptr && cause->hasText();
        pendingEventItemId = cause != nullptr ? cause->getItemId() : 0;
    }

    // A rename must reach the owner before anything can replace the cells or
    // overwrite the code.
    if (code == eventNameEdited)
        sendSynchronousChangeMessage();
    else
        sendChangeMessage();
}

void QvlScrollableListCtrl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* cell = dynamic_cast<ScrollableListCell*> (source);
    if (cell == nullptr || getCellIndex (cell) < 0)
        return;

    int value = 0;
    const auto code = cell->getEvent (&value);
    const CellCallScope scope (this);

    switch (code)
    {
        case ScrollableListCell::eventMouseDown:      cellMouseDown (cell, value != 0); break;
        case ScrollableListCell::eventMouseUp:        cellMouseUp (cell, value != 0); break;
        case ScrollableListCell::eventActivate:       notifyForCell (cell, eventActivated); break;
        case ScrollableListCell::eventFilesDropped:   filesDroppedOnCell (cell); break;
        case ScrollableListCell::eventNameEdited:     cellNameEdited (cell); break;
        case ScrollableListCell::eventRightMouseDown: cellRightMouseDown (cell); break;
        case ScrollableListCell::eventRightMouseUp:   cellRightMouseUp (cell); break;
        case ScrollableListCell::eventNeedsRelayout:  relayoutFromItems(); break;
        default: break;
    }
}

//==============================================================================
// Component

void QvlScrollableListCtrl::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);

    // Cells are drawn inside the list's transform: they take the factor but
    // no transform of their own.
    for (auto& cell : cells)
    {
        if (cell == nullptr)
            continue;
        cell->scaleFactor = scaleFactor;
        cell->applyScale (false);
    }
}

void QvlScrollableListCtrl::resized()
{
    viewport.setBounds (getLocalBounds());
    updateStretchedWidth();
}

void QvlScrollableListCtrl::moved()
{
    viewport.setBounds (getLocalBounds());
    updateStretchedWidth();
}

void QvlScrollableListCtrl::enablementChanged()
{
    for (auto& cell : cells)
        if (cell != nullptr)
            cell->setEnabled (isEnabled());
}

void QvlScrollableListCtrl::updateFocusState()
{
    const auto focused = hasKeyboardFocus (true);
    if (focused == hasFocusNow)
        return;

    hasFocusNow = focused;
    if (focusDependentSelection)
        for (auto& cell : cells)
            if (cell != nullptr && cell->isSelected())
                cell->repaint();
}

void QvlScrollableListCtrl::focusGained (FocusChangeType)
{
    updateFocusState();
}

void QvlScrollableListCtrl::focusLost (FocusChangeType)
{
    updateFocusState();
}

void QvlScrollableListCtrl::focusOfChildComponentChanged (FocusChangeType)
{
    updateFocusState();
}

//==============================================================================
// Painting

void QvlScrollableListCtrl::paint (juce::Graphics& g)
{
    if (backgroundFill)
        g.fillAll (backgroundColour);

    if (slots.empty() && emptyMessage.isNotEmpty())
        paintEmptyMessage (g);
}

void QvlScrollableListCtrl::paintEmptyMessage (juce::Graphics& g) const
{
    if (messageKeywords.isEmpty())
    {
        g.setFont (emptyMessageFont);
        g.setColour (emptyMessageColour);
        g.drawFittedText (emptyMessage, emptyMessageArea, emptyMessageJustification, 100, 0.0f);
        return;
    }

    // Words that are keywords once trailing punctuation is set aside are
    // drawn, punctuation included, in the keyword colour.
    const auto words = juce::StringArray::fromTokens (emptyMessage, " ", "");
    juce::AttributedString text;
    text.setJustification (emptyMessageJustification);
    text.setWordWrap (juce::AttributedString::byWord);
    for (int i = 0; i < words.size(); ++i)
    {
        const auto& word = words[i];
        const auto isKeyword = messageKeywords.contains (word.trimCharactersAtEnd (".,;:!?"));
        text.append (word, emptyMessageFont, isKeyword ? keywordColour : emptyMessageColour);
        if (i < words.size() - 1)
            text.append (" ", emptyMessageFont, emptyMessageColour);
    }

    juce::TextLayout layout;
    layout.createLayout (text, static_cast<float> (emptyMessageArea.getWidth()), 10000000.0f);
    // Shrinks the layout to its lines, the leftmost starting at its left edge.
    layout.recalculateSize();
    layout.draw (g, emptyMessageArea.toFloat());
}

void QvlScrollableListCtrl::paintListOverlay (juce::Graphics& g) const
{
    if (! isUnset (dividerColour))
    {
        g.setColour (dividerColour);
        for (int column = 1; column < numColumns; ++column)
        {
            const auto first = static_cast<size_t> (column) * static_cast<size_t> (numRows);
            if (first < slots.size())
                g.fillRect (slotBounds (first).getX() - dividerThickness / 2, 0, dividerThickness, listArea.getHeight());
        }
    }

    if (bankGroupSize <= 0)
        return;

    // The first G cells of every 2G are outlined; neighbours in one grid
    // column merge into one outline.
    std::vector<juce::Rectangle<int>> outlines;
    const auto group = static_cast<size_t> (bankGroupSize);
    const auto rows = static_cast<size_t> (juce::jmax (1, numRows));
    for (size_t first = 0; first < slots.size(); first += 2 * group)
    {
        size_t previousColumn = 0;
        bool hasPrevious = false;
        for (size_t i = first; i < juce::jmin (first + group, slots.size()); ++i)
        {
            const auto cell = slotBounds (i);
            const auto column = i / rows;
            const juce::Rectangle<int> r (cell.getX() + 1, cell.getY(), juce::jmax (0, cell.getWidth() - 2),
                                          juce::jmax (0, cell.getHeight()));
            if (hasPrevious && previousColumn == column)
                outlines.back() = outlines.back().getUnion (r);
            else
                outlines.push_back (r);
            previousColumn = column;
            hasPrevious = true;
        }
    }

    g.setColour (bankColour);
    for (const auto& r : outlines)
    {
        if (r.isEmpty())
            continue;
        const juce::Rectangle<float> inset (static_cast<float> (r.getX()) + 0.5f, static_cast<float> (r.getY()) + 0.5f,
                                            juce::jmax (0.0f, static_cast<float> (r.getWidth()) - 1.0f),
                                            juce::jmax (0.0f, static_cast<float> (r.getHeight()) - 1.0f));
        g.drawRoundedRectangle (inset, bankRadius, 1.0f);
    }
}
