#include "perform/SetListTable.h"

#include "perform/SongSetListDlg.h"

namespace
{
const juce::Colour selectedRowColour (0xffa7bbdc);
const juce::Colour oddRowColour (0xffd5d5d5);
const juce::Colour evenRowColour (0xffe2e2e2);
const juce::Colour gripColour (0xff9d9d9d);

const juce::String songDragName ("SongTable");
const juce::String setListDragName ("SetlistTable");
}

//==============================================================================
void SetListTable::SetListModel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    g.fillAll (selected ? selectedRowColour : ((row & 1) != 0 ? oddRowColour : evenRowColour));

    if (row != dropTarget || row == dropSource)
        return;
    g.setColour (juce::Colours::black);
    if (dropZone == aboveRow)
        g.drawLine (0.0f, 2.0f, (float) width, 2.0f, 2.0f);
    else if (dropZone == belowRow)
        g.drawLine (0.0f, (float) height - 2.0f, (float) width, (float) height - 2.0f, 2.0f);
    else if (dropZone == ontoRow)
        g.drawRect (0, 0, width, height, 1);
}

void SetListTable::SetListModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, numRows))
        return;
    if (column == 1)
    {
        auto text = texts[(size_t) row].trim();
        if (text.isEmpty())
            text = "<Empty>";
        g.setFont (font);
        g.setColour (textColour);
        g.drawText (text, 3, 0, width - 3, height, juce::Justification::centredLeft, true);
        return;
    }
    if (column == 2)
    {
        g.setColour (gripColour);
        const float left = (float) width * 0.25f;
        const float right = (float) width * 0.75f;
        for (const float y : { (float) height * 0.25f, (float) height * 0.5f, (float) height * 0.75f })
            g.drawLine (left, y, right, y, 1.0f);
    }
}

void SetListTable::SetListModel::cellClicked (int, int, const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() && owner != nullptr)
        owner->showSlotMenu();
}

void SetListTable::SetListModel::cellDoubleClicked (int, int, const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() && owner != nullptr)
        owner->pickSongForSlot();
}

void SetListTable::SetListModel::deleteKeyPressed (int)
{
    if (owner != nullptr)
        owner->deleteSelectedSlot();
}

void SetListTable::SetListModel::returnKeyPressed (int)
{
    if (owner != nullptr)
        owner->pickSongForSlot();
}

juce::var SetListTable::SetListModel::getDragSourceDescription (const juce::SparseSet<int>&)
{
    return setListDragName;
}

//==============================================================================
SetListTable::SetListTable()
{
    model.table = this;
    setModel (&model);
    setRowHeight (rowHeight);
    setHeaderHeight (0);
    getHeader().setVisible (false);
    getHeader().addColumn ("NAME", 1, 185, 185, 185, juce::TableHeaderComponent::notResizableOrSortable);
    getHeader().addColumn ("DRAGGER", 2, 46, 46, 46, juce::TableHeaderComponent::notResizableOrSortable);
    setMultipleSelectionEnabled (false);
}

SetListTable::~SetListTable()
{
    setModel (nullptr);
}

void SetListTable::setDropIndicator (int zone, int sourceRow, int targetRow)
{
    model.dropZone = zone;
    model.dropSource = sourceRow;
    model.dropTarget = targetRow;
}

int SetListTable::getDropZone (int row, float yInRow, float height) noexcept
{
    const float position = height > 0.0f ? yInRow / height : 0.5f;
    if (position < 0.33f)
        return aboveRow;
    if (position > 0.66f)
        return row == numRows - 1 ? ontoRow : belowRow;
    return ontoRow;
}

int SetListTable::rowAtTableY (int y) const
{
    auto* viewport = getViewport();
    const int scroll = viewport != nullptr ? viewport->getViewPositionY() : 0;
    const int top = viewport != nullptr ? viewport->getY() : 0;
    const int offset = scroll + y - top;
    return offset < 0 ? -1 : offset / getRowHeight();
}

int SetListTable::getDropZone (int row) const
{
    auto* viewport = getViewport();
    const int scroll = viewport != nullptr ? viewport->getViewPositionY() : 0;
    const int top = viewport != nullptr ? viewport->getY() : 0;
    const int yInRow = scroll + lastPointerY - top - row * getRowHeight();
    return getDropZone (row, (float) yInRow, (float) getRowHeight());
}

bool SetListTable::isInterestedInDragSource (const SourceDetails& details)
{
    const auto name = details.description.toString();
    return name == songDragName || name == setListDragName;
}

void SetListTable::trackDrag (const SourceDetails& details)
{
    if (details.localPosition.x >= getWidth())
        return;
    lastPointerY = details.localPosition.y;
    const int row = rowAtTableY (lastPointerY);
    if (! juce::isPositiveAndBelow (row, numRows))
        return;
    const int zone = getDropZone (row);
    if (details.description.toString() == songDragName)
        setDropIndicator (zone, -1, row);
    else
        setDropIndicator (zone, getSelectedRow(), row);
    repaint();
}

void SetListTable::itemDragEnter (const SourceDetails& details)
{
    trackDrag (details);
}

void SetListTable::itemDragMove (const SourceDetails& details)
{
    trackDrag (details);
}

void SetListTable::itemDragExit (const SourceDetails&)
{
    setDropIndicator (noZone, model.dropSource, -1);
    repaint();
}

void SetListTable::itemDropped (const SourceDetails& details)
{
    const int source = getSelectedRow();
    const bool inside = details.localPosition.x < getWidth();
    lastPointerY = details.localPosition.y;
    const int target = rowAtTableY (lastPointerY);
    if (inside && juce::isPositiveAndBelow (target, numRows))
    {
        const int zone = getDropZone (target);
        if (listener != nullptr)
        {
            if (details.description.toString() == songDragName)
                listener->songDropped (zone, target);
            else
                listener->setListRowMoved (zone, source, target);
        }
        const int selected = zone == belowRow ? juce::jmin (target + 1, numRows - 1) : target;
        selectRow (selected, false, true);
    }
    setDropIndicator (noZone, model.dropSource, -1);
    repaint();
}
