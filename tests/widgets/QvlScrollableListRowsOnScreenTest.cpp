#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/ScrollableListFixture.h"

// A long list makes components only for the rows on screen; everything else
// it knows from its items and marks, and rows made later look and behave as
// if they had been there from the start.
namespace qvlscrollablelistrowsonscreentest
{
using listtest::makeDarkList;
using listtest::makeItems;

namespace
{
constexpr int itemCount = 3000;
constexpr int rowHeight = 22;
// A 300 x 220 list of 22-pixel rows shows ten rows, eleven while scrolled
// between two.
constexpr int rowsInView = 11;

struct LongList
{
    LongList() : list (makeDarkList ({ 0, 0, 300, 220 })), items (makeItems (itemCount))
    {
        list->setMultipleSelection (true);
        auto copy = items;
        list->setItemList (std::move (copy));
    }

    // Scrolls so that the row is the top one in view.
    void scrollToRow (int row) { list->setViewPosition ({ 0, row * rowHeight + 1 }); }

    std::unique_ptr<QvlScrollableListCtrl> list;
    std::vector<SLC_ITEM> items;
};
}

TEST (ScrollableListRowsOnScreen, OnlyTheRowsInViewHaveComponents)
{
    LongList fixture;
    auto& list = *fixture.list;

    EXPECT_EQ (list.getNumCells(), itemCount);
    EXPECT_EQ (list.getNumCellsWithText(), itemCount);
    EXPECT_GT (list.getNumMadeCells(), 0);
    EXPECT_LE (list.getNumMadeCells(), rowsInView);
    EXPECT_EQ (list.getListArea().getNumChildComponents(), list.getNumMadeCells());

    // Reading a row's item makes nothing.
    ASSERT_NE (list.getItemAt (2500), nullptr);
    EXPECT_EQ (list.getItemAt (2500)->id, 2600);
    EXPECT_EQ (list.getItemAt (2500)->name, "Preset 2501");
    EXPECT_EQ (list.getItemAt (itemCount), nullptr);
    EXPECT_LE (list.getNumMadeCells(), rowsInView);

    // Asking for a cell makes it, in its place.
    auto* far = list.getCell (2500);
    ASSERT_NE (far, nullptr);
    EXPECT_EQ (far->getBounds(), juce::Rectangle<int> (0, 2500 * rowHeight + 1, list.getCellWidth(), rowHeight));
    EXPECT_EQ (far->getItemId(), 2600);
    EXPECT_EQ (list.getCellIndex (far), 2500);
    EXPECT_EQ (list.getCell (2500), far);
    EXPECT_LE (list.getNumMadeCells(), rowsInView + 1);
}

TEST (ScrollableListRowsOnScreen, ScrollingMakesTheRowsThatComeIntoViewAndKeepsTheOthers)
{
    LongList fixture;
    auto& list = *fixture.list;
    testsupport::WidgetWindow window (list);

    auto* first = list.getCell (0);
    fixture.scrollToRow (1500);
    EXPECT_LE (list.getNumMadeCells(), 2 * rowsInView);
    for (int row = 1500; row < 1510; ++row)
    {
        auto* cell = list.getCell (row);
        ASSERT_NE (cell, nullptr);
        EXPECT_EQ (cell->getParentComponent(), &list.getListArea());
        EXPECT_EQ (cell->getItemId(), 100 + row);
    }
    EXPECT_LE (list.getNumMadeCells(), 2 * rowsInView);

    // A cell made earlier stays the same component until the next item list.
    fixture.scrollToRow (0);
    EXPECT_EQ (list.getCell (0), first);

    // The rows in view paint their texts: every row of the list scrolled to
    // row 1500 has text in it.
    fixture.scrollToRow (1500);
    const auto snapshot = testsupport::takeSnapshot (list, "list-rows-on-screen-scrolled");
    for (int row = 0; row < 9; ++row)
        EXPECT_GT (snapshot.countPixels ({ 0, row * rowHeight, 280, rowHeight }, listtest::colours::text, 40), 0)
            << "row " << row;
}

TEST (ScrollableListRowsOnScreen, SelectionAndCurrentMarksOfRowsWithoutComponentsShowWhenTheyAreMade)
{
    LongList fixture;
    auto& list = *fixture.list;
    const auto before = list.getNumMadeCells();

    list.selectCell (2000, true, false, false);
    list.selectCell (2001, true, false, false);
    EXPECT_EQ (list.getNumMadeCells(), before);
    EXPECT_TRUE (list.isCellSelected (2000));
    EXPECT_EQ (list.getNumSelectedCells(), 2);
    EXPECT_TRUE (list.isSelectionContiguous());

    fixture.scrollToRow (1995);
    ASSERT_NE (list.getCell (2000), nullptr);
    EXPECT_TRUE (list.getCell (2000)->isSelected());
    EXPECT_TRUE (list.getCell (2001)->isSelected());
    EXPECT_FALSE (list.getCell (2002)->isSelected());

    // Selecting by id scrolls to the row and marks it current.
    EXPECT_TRUE (list.selectItemById (100 + 2900, true));
    EXPECT_EQ (list.getCurrentItemIndex(), 2900);
    EXPECT_EQ (list.getNumSelectedCells(), 1);
    auto* current = list.getCell (2900);
    EXPECT_TRUE (current->isCurrent());
    EXPECT_TRUE (current->isSelected());
    EXPECT_TRUE (list.getViewport().getViewArea().contains (current->getBounds()));

    // Select all and invert reach every row, made or not.
    list.selectAll();
    EXPECT_EQ (list.getNumSelectedCells(), itemCount);
    list.invertSelection();
    EXPECT_EQ (list.getNumSelectedCells(), 0);
    EXPECT_LE (list.getNumMadeCells(), 4 * rowsInView);
}

TEST (ScrollableListRowsOnScreen, ArrowKeysWalkPastTheLastRowInViewAndScroll)
{
    LongList fixture;
    auto& list = *fixture.list;
    testsupport::WidgetWindow window (list);
    list.grabKeyboardFocus();

    list.selectCell (8, true, true, false);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::downKey)));

    ASSERT_NE (list.getFirstSelectedCell(), nullptr);
    EXPECT_EQ (list.getCellIndex (list.getFirstSelectedCell()), 38);
    EXPECT_EQ (list.getNumSelectedCells(), 1);
    EXPECT_TRUE (list.getViewport().getViewArea().contains (list.getCell (38)->getBounds()));
    EXPECT_LE (list.getNumMadeCells(), 2 * rowsInView + 30);
}

TEST (ScrollableListRowsOnScreen, ShiftClickSelectsARangeThroughRowsThatWereNeverShown)
{
    LongList fixture;
    auto& list = *fixture.list;
    testsupport::WidgetWindow window (list);

    window.click (*list.getCell (2), { 40.0f, 10.0f });
    fixture.scrollToRow (1000);
    window.click (*list.getCell (1003), { 40.0f, 10.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                                              | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (list.getNumSelectedCells(), 1002);
    EXPECT_TRUE (list.isCellSelected (500));
    EXPECT_FALSE (list.isCellSelected (1004));
    EXPECT_TRUE (list.isSelectionContiguous());
    EXPECT_LE (list.getNumMadeCells(), 2 * rowsInView + 2);

    // Reading the selection as cells makes them.
    juce::Array<ScrollableListCell*> selected;
    list.getSelectedCells (selected);
    ASSERT_EQ (selected.size(), 1002);
    EXPECT_EQ (selected.getFirst()->getItemId(), 102);
    EXPECT_EQ (selected.getLast()->getItemId(), 1103);
}

TEST (ScrollableListRowsOnScreen, AnIconShownOnARowWithoutComponentAppearsWhenTheRowIsMade)
{
    LongList fixture;
    auto& list = *fixture.list;

    list.setCellShowIcon (1200, true);
    EXPECT_TRUE (list.getItemAt (1200)->showIcon);
    EXPECT_TRUE (list.getCell (1200)->getItemRecord().showIcon);
    list.setCellShowIcon (1200, false);
    EXPECT_FALSE (list.getCell (1200)->getItemRecord().showIcon);
}

TEST (ScrollableListRowsOnScreen, ANewItemListDropsTheMadeCellsAndStartsAtTheTop)
{
    LongList fixture;
    auto& list = *fixture.list;
    fixture.scrollToRow (2000);
    list.getCell (2500);

    auto fewer = makeItems (5);
    list.setItemList (std::move (fewer));
    EXPECT_EQ (list.getNumCells(), 5);
    EXPECT_EQ (list.getViewPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (list.getNumMadeCells(), 5);
    EXPECT_EQ (list.getListArea().getNumChildComponents(), 5);
}
}
