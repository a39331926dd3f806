#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/ScrollableListFixture.h"

#include <cmath>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlscrollablelistlayouttest
{
using listtest::makeDarkList;
using listtest::makeItems;
using listtest::setItems;

namespace
{
int widthOf (const juce::Font& font, const juce::String& text)
{
    return static_cast<int> (std::ceil (font.getStringWidthFloat (text)));
}
}

//==============================================================================
// Grid

TEST (ScrollableListLayout, FiveItemsInTwoColumnsMakeThreeRowsAndAnEmptySixthCell)
{
    auto list = makeDarkList ({ 0, 0, 400, 200 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 2);
    const auto items = makeItems (5);
    setItems (*list, items);

    EXPECT_EQ (list->getNumRows(), 3);
    EXPECT_EQ (list->getNumColumns(), 2);
    ASSERT_EQ (list->getNumCells(), 6);
    EXPECT_EQ (list->getNumCellsWithText(), 5);
    EXPECT_FALSE (list->getCell (5)->hasText());

    // Column-major: index = row + rows x column.
    int row = 0, column = 0;
    list->getCell (4)->getGridPosition (row, column);
    EXPECT_EQ (row, 1);
    EXPECT_EQ (column, 1);
    EXPECT_EQ (list->getCell (4)->getItemId(), 104);
    int index = -1;
    EXPECT_TRUE (list->getCellIndexAt (2, 1, index));
    EXPECT_EQ (index, 5);
    EXPECT_FALSE (list->getCellIndexAt (3, 0, index));
    EXPECT_FALSE (list->getCellIndexAt (0, 2, index));
    EXPECT_EQ (list->getCellIndex (list->getCell (3)), 3);
    EXPECT_EQ (list->getCell (6), nullptr);
    EXPECT_EQ (list->getCell (-1), nullptr);
}

TEST (ScrollableListLayout, TheEmptySlotIgnoresClicksAndKeys)
{
    auto list = makeDarkList ({ 0, 0, 400, 200 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 2);
    const auto items = makeItems (5);
    setItems (*list, items);
    listtest::EventLog log (*list);
    testsupport::WidgetWindow window (*list);

    auto& empty = *list->getCell (5);
    window.click (empty, { 30.0f, 10.0f });
    window.doubleClick (empty, { 30.0f, 10.0f });
    window.click (empty, { 30.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (window.pressKey (juce::KeyPress (juce::KeyPress::spaceKey)));

    EXPECT_TRUE (log.settle().isEmpty());
    EXPECT_EQ (list->getNumSelectedCells(), 0);

    // It still turns hot under the mouse, but paints nothing.
    window.moveTo (empty, { 30.0f, 10.0f });
    EXPECT_TRUE (empty.isHot());
    EXPECT_EQ (testsupport::takeSnapshot (empty, "list-empty-slot-hot").countPainted (empty.getLocalBounds()), 0);
}

TEST (ScrollableListLayout, FlowModeWithAViewShorterThanOneCellMakesOneRow)
{
    auto list = makeDarkList ({ 0, 0, 400, 30 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFlowByHeight, 0);
    list->getViewport().setScrollBarThickness (18);
    const auto items = makeItems (4);
    setItems (*list, items);

    EXPECT_EQ (list->getNumRows(), 1);
    EXPECT_EQ (list->getNumColumns(), 4);
    EXPECT_EQ (list->getCell (3)->getX(), 3 * list->getCellWidth());
}

TEST (ScrollableListLayout, FlowModeFillsTheViewHeightLessTheScrollBar)
{
    auto list = makeDarkList ({ 0, 0, 400, 18 + 5 * 22 + 10 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFlowByHeight, 0);
    list->getViewport().setScrollBarThickness (18);
    const auto items = makeItems (12);
    setItems (*list, items);

    EXPECT_EQ (list->getNumRows(), 5);
    EXPECT_EQ (list->getNumColumns(), 3);
    EXPECT_EQ (list->getNumCells(), 15);
}

TEST (ScrollableListLayout, ACountOfZeroActsAsOne)
{
    struct Case { int mode; int rows; int columns; };
    for (const auto c : { Case { QvlScrollableListCtrl::layoutFixedColumns, 4, 1 },
                          Case { QvlScrollableListCtrl::layoutFixedRows, 1, 4 } })
    {
        for (const auto count : { 0, -3 })
        {
            auto list = makeDarkList ({ 0, 0, 300, 200 });
            list->setLayoutMode (c.mode, count);
            const auto items = makeItems (4);
            setItems (*list, items);
            EXPECT_EQ (list->getNumRows(), c.rows) << "mode " << c.mode << " count " << count;
            EXPECT_EQ (list->getNumColumns(), c.columns) << "mode " << c.mode << " count " << count;
        }
    }
}

TEST (ScrollableListLayout, EveryCellSitsOnePixelBelowItsRow)
{
    auto list = makeDarkList ({ 0, 0, 600, 200 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, 3);
    const auto items = makeItems (7);
    setItems (*list, items);

    const auto w = list->getCellWidth();
    const auto h = list->getCellHeight();
    EXPECT_EQ (h, 22);
    for (int i = 0; i < list->getNumCells(); ++i)
    {
        const auto* cell = list->getCell (i);
        EXPECT_EQ (cell->getBounds(), juce::Rectangle<int> ((i / 3) * w, (i % 3) * h + 1, w, h)) << "cell " << i;
    }
    EXPECT_EQ (list->getListArea().getBounds().getWidth(), 3 * w);
    EXPECT_EQ (list->getListArea().getBounds().getHeight(), 3 * h);
}

TEST (ScrollableListLayout, CellHeightFollowsTheTallestFontWhenTheBaseIsSmaller)
{
    struct Case { int base; float number; float name; float column; bool withColumns; int expected; };
    const Case cases[] = {
        { 22, 13.0f, 14.0f, 12.0f, false, 22 },   // the base wins
        { 10, 13.0f, 14.0f, 12.0f, false, 14 },
        { 10, 12.5f, 12.0f, 12.0f, false, 12 },   // half to even
        { 10, 13.5f, 12.0f, 12.0f, false, 14 },
        { 10, 12.0f, 12.0f, 30.0f, true, 30 },    // the column font counts only with columns
        { 10, 12.0f, 12.0f, 30.0f, false, 12 },
    };

    for (const auto& c : cases)
    {
        QvlScrollableListCtrl list (0, 0, 300, 200);
        list.setBaseCellSize (0, c.base);
        list.setLayoutMode (1, 1);
        list.setCellPrimaryFont (nullptr, c.number, juce::Colours::white);
        list.setCellFontVariants (nullptr, nullptr, nullptr, nullptr, c.name, juce::Colours::white, {});
        list.setCellSecondaryFont (nullptr, c.column, juce::Colours::white);
        auto items = makeItems (2);
        if (c.withColumns)
        {
            SlcColumn column;
            column.text = "x";
            items[0].columns.push_back (column);
        }
        setItems (list, items);
        EXPECT_EQ (list.getCellHeight(), c.expected) << "base " << c.base << " fonts " << c.number << "/" << c.name
                                                     << "/" << c.column;
    }
}

TEST (ScrollableListLayout, FontsOfNoHeightWithoutABaseHeightStillGiveOnePixelCells)
{
    // A list whose owner set no sizes at all, in the mode that divides the
    // view's height by the cell height.
    for (const auto height : { 0.0f, 0.3f, -4.0f })
    {
        QvlScrollableListCtrl list (0, 0, 300, 200);
        list.setLayoutMode (QvlScrollableListCtrl::layoutFlowByHeight, 0);
        list.setCellPrimaryFont (nullptr, height, juce::Colours::white);
        list.setCellFontVariants (nullptr, nullptr, nullptr, nullptr, height, juce::Colours::white, {});
        const auto items = makeItems (3);
        setItems (list, items);

        EXPECT_EQ (list.getCellHeight(), 1) << height;
        EXPECT_GE (list.getNumRows(), 1);
        EXPECT_EQ (list.getNumCells(), list.getNumRows() * list.getNumColumns());

        // Everything that divides by the cell height again.
        list.positionCells();
        list.updateUniformCellWidth();
        list.setAutoScroll (true);
        list.updateAutoScroll (list.getCell (0), { 1, 1 }, false);
        list.getAutoScrollTimer().stopTimer();
    }
}

//==============================================================================
// Widths and areas

TEST (ScrollableListLayout, CellWidthAddsPaddingBadgeLeadingAndTheWidestTexts)
{
    auto list = makeDarkList ({ 0, 0, 600, 300 });
    list->setCellFillGeometry (0, 0.0f, 6);
    list->setBadgeFont (nullptr, 0.0f, 20);
    list->setColumnMinimumWidths ({ 40 });
    auto items = makeItems (3);
    items[1].number = "128";
    items[2].name = "A much longer preset name";
    SlcColumn column;
    column.text = "Crunch";
    items[0].columns.push_back (column);
    setItems (*list, items);

    const auto numberFont = listtest::skinFont ("_fdn_regular.stf", 13.0f);
    const auto nameFont = listtest::skinFont ("_fdn_regular.stf", 14.0f);
    const auto numberWidth = widthOf (numberFont, "128");
    const auto nameWidth = widthOf (nameFont, "A much longer preset nameW");
    const auto columnWidth = juce::jmax (40, widthOf (nameFont, "Crunch")) + 8;

    // No badge is shown, so the badge area takes nothing.
    EXPECT_EQ (list->getCellWidth(), 6 + 0 + 24 + numberWidth + nameWidth + columnWidth);

    const auto& cell = *list->getCell (0);
    EXPECT_EQ (cell.getLeadingArea(), juce::Rectangle<int> (0, 0, 24, 22));
    EXPECT_TRUE (cell.getBadgeArea().isEmpty());
    EXPECT_EQ (cell.getNumberArea(), juce::Rectangle<int> (24, 0, numberWidth, 22));
    EXPECT_EQ (cell.getNameArea(), juce::Rectangle<int> (24 + numberWidth, 0, nameWidth, 22));
    ASSERT_EQ (cell.getColumnAreas().size(), 1u);
    EXPECT_EQ (cell.getColumnAreas()[0], juce::Rectangle<int> (24 + numberWidth + nameWidth + 8, 0, columnWidth - 8, 22));
}

TEST (ScrollableListLayout, TheBadgeAreaTakesSpaceOnlyWhenABadgeIsShown)
{
    auto list = makeDarkList ({ 0, 0, 600, 300 });
    list->setBadgeFont (nullptr, 0.0f, 20);

    auto items = makeItems (3);
    setItems (*list, items);
    const auto withoutBadges = list->getCellWidth();
    const auto nameX = list->getCell (0)->getNameArea().getX();

    items[1].badge.text = "A";
    items[1].badge.shown = false;
    setItems (*list, items);
    EXPECT_EQ (list->getCellWidth(), withoutBadges);

    items[1].badge.shown = true;
    setItems (*list, items);
    EXPECT_EQ (list->getCellWidth(), withoutBadges + 20);
    // Every cell makes room, shown badge or not.
    EXPECT_EQ (list->getCell (0)->getBadgeArea(), juce::Rectangle<int> (24, 0, 20, 22));
    EXPECT_EQ (list->getCell (0)->getNameArea().getX(), nameX + 20);
}

TEST (ScrollableListLayout, PerColumnWidthsGiveEachGridColumnItsOwnWidth)
{
    auto list = makeDarkList ({ 0, 0, 800, 100 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, 2);
    auto items = makeItems (6);
    items[2].name = "A far longer name in the second column";
    setItems (*list, items);
    const auto uniform = list->getCellWidth();
    EXPECT_EQ (list->getCell (0)->getWidth(), uniform);

    list->setPerColumnWidths (true);
    const auto first = list->getCell (0)->getWidth();
    const auto second = list->getCell (2)->getWidth();
    const auto third = list->getCell (4)->getWidth();
    EXPECT_LT (first, second);
    EXPECT_EQ (second, uniform);
    EXPECT_EQ (first, third);
    EXPECT_EQ (list->getCell (1)->getWidth(), first);
    EXPECT_EQ (list->getCell (2)->getX(), first);
    EXPECT_EQ (list->getCell (3)->getBounds(), juce::Rectangle<int> (first, 22 + 1, second, 22));
    EXPECT_EQ (list->getCell (4)->getX(), first + second);
    EXPECT_EQ (list->getListArea().getWidth(), first + second + third);

    // A rebuild keeps per-column widths; turning them off makes them uniform again.
    setItems (*list, items);
    EXPECT_EQ (list->getCell (0)->getWidth(), first);
    list->setPerColumnWidths (false);
    for (int i = 0; i < list->getNumCells(); ++i)
        EXPECT_EQ (list->getCell (i)->getWidth(), uniform) << i;
    EXPECT_EQ (list->getCell (4)->getX(), 2 * uniform);
}

TEST (ScrollableListLayout, ARenameRelaysOutPerColumnWidthsOnceAfterwards)
{
    auto list = makeDarkList ({ 0, 0, 800, 100 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, 2);
    list->setPerColumnWidths (true);
    const auto items = makeItems (4);
    setItems (*list, items);
    const auto before = list->getCell (2)->getWidth();

    // Several changes before the message loop runs: one layout afterwards.
    list->getCell (2)->setTexts ("3", "A longer name now");
    list->getCell (3)->setTexts ("4", "An even longer name than that");
    EXPECT_EQ (list->getCell (2)->getWidth(), before);

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return list->getCell (2)->getWidth() > before; }));
    EXPECT_EQ (list->getCell (3)->getWidth(), list->getCell (2)->getWidth());
    EXPECT_EQ (list->getCell (0)->getWidth(), list->getCell (1)->getWidth());
}

TEST (ScrollableListLayout, AStretchedSingleColumnFillsTheViewAndFollowsIt)
{
    auto list = makeDarkList ({ 0, 0, 400, 200 });
    list->setStandardScrollBarThickness();
    const auto items = makeItems (3);
    setItems (*list, items);
    const auto natural = list->getCellWidth();
    ASSERT_LT (natural, 400 - 18);

    list->setStretchToWidth (true);
    EXPECT_EQ (list->getCellWidth(), 400 - 18);
    EXPECT_EQ (list->getCell (2)->getWidth(), 400 - 18);
    EXPECT_EQ (list->getCell (2)->getNameArea().getRight(), 400 - 18);

    list->setSize (500, 200);
    EXPECT_EQ (list->getCell (1)->getWidth(), 500 - 18);

    // Only for one column of mode 1.
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 2);
    setItems (*list, items);
    EXPECT_EQ (list->getCellWidth(), natural);
}

//==============================================================================
// Scrolling

TEST (ScrollableListLayout, ScrollToShowCellMovesOnlyWhatIsNeeded)
{
    auto list = makeDarkList ({ 0, 0, 300, 110 });
    const auto items = makeItems (30);
    setItems (*list, items);
    ASSERT_EQ (list->getCellHeight(), 22);
    const auto visibleHeight = list->getViewport().getMaximumVisibleHeight();

    // A visible cell: nothing moves.
    list->scrollToShowCell (list->getCell (2));
    EXPECT_EQ (list->getViewPosition(), juce::Point<int> (0, 0));

    // Below the view: its bottom edge comes to the view's bottom.
    auto* below = list->getCell (10);
    list->scrollToShowCell (below);
    EXPECT_EQ (list->getViewPosition().y, below->getBottom() - visibleHeight);

    // Above the view: its top edge comes to the view's top.
    list->scrollToShowCell (list->getCell (1));
    EXPECT_EQ (list->getViewPosition().y, list->getCell (1)->getY());
}

TEST (ScrollableListLayout, ACellWiderThanTheViewShowsItsLeftEdge)
{
    auto list = makeDarkList ({ 0, 0, 200, 110 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, 1);
    list->setBaseCellSize (150, 22);
    const auto items = makeItems (6);
    setItems (*list, items);
    list->setBaseCellSize (0, 22);

    auto* cell = list->getCell (3);
    list->scrollToShowCell (cell);
    EXPECT_EQ (list->getViewPosition().x, cell->getRight() - list->getViewport().getMaximumVisibleWidth());

    // Widen every cell beyond the view: the left edge wins.
    list->setBaseCellSize (260, 22);
    list->updateUniformCellWidth();
    ASSERT_GT (list->getCellWidth(), list->getViewport().getMaximumVisibleWidth());
    list->setViewPosition ({ 0, 0 });
    list->scrollToShowCell (list->getCell (2));
    EXPECT_EQ (list->getViewPosition().x, list->getCell (2)->getX());
}

//==============================================================================
// Rebuilding

TEST (ScrollableListLayout, ANameThatNoLongerFitsRebuildsAndKeepsViewAndSelection)
{
    auto list = makeDarkList ({ 0, 0, 300, 110 });
    list->setRebuildOnOverflow (true);
    const auto items = makeItems (20);
    setItems (*list, items);
    list->selectCell (5, true, true, false);
    list->setViewPosition ({ 0, 100 });
    const auto width = list->getCellWidth();

    auto* old = list->getCell (12);
    old->setTexts ("13", "A name far too long for the cells of this list");

    EXPECT_GT (list->getCellWidth(), width);
    EXPECT_NE (list->getCell (12), old);
    EXPECT_EQ (list->getCell (12)->getItemRecord().name, "A name far too long for the cells of this list");
    EXPECT_TRUE (list->getCell (5)->isSelected());
    EXPECT_EQ (list->getNumSelectedCells(), 1);
    // The view stays where it was, which shows the selected cell.
    EXPECT_EQ (list->getViewPosition().y, 100);

    // A selected cell out of view is scrolled to after the rebuild.
    list->selectCell (15, true, true, false);
    list->getCell (2)->setTexts ("3", "Another name far too long for the cells of this list, longer still");
    EXPECT_TRUE (list->getCell (15)->isSelected());
    EXPECT_EQ (list->getViewPosition().y, list->getCell (15)->getBottom() - list->getViewport().getMaximumVisibleHeight());

    // The cell that asked is replaced once its call has returned.
    testsupport::pumpPending();
}

TEST (ScrollableListLayout, WithoutRebuildOnOverflowTheCellsStay)
{
    auto list = makeDarkList ({ 0, 0, 300, 110 });
    const auto items = makeItems (5);
    setItems (*list, items);
    auto* cell = list->getCell (1);
    cell->setTexts ("2", "A name far too long for the cells of this list");
    EXPECT_EQ (list->getCell (1), cell);
}

//==============================================================================
// Events

TEST (ScrollableListEvents, CodesRaisedBeforeTheOwnerRunsArriveAsOneCallWithTheLast)
{
    auto list = makeDarkList ({ 0, 0, 300, 110 });
    const auto items = makeItems (5);
    setItems (*list, items);
    listtest::EventLog log (*list);

    list->selectAll();                                              // 11
    list->sendEvent (QvlScrollableListCtrl::eventSpaceOrIcon);      // 12
    EXPECT_TRUE (log.codes.isEmpty());
    EXPECT_EQ (log.settle(), juce::Array<int> ({ 12 }));
}

TEST (ScrollableListEvents, ANameEditReachesTheOwnerAtOnceAndAheadOfLaterCodes)
{
    auto list = makeDarkList ({ 0, 0, 300, 110 });
    const auto items = makeItems (5);
    setItems (*list, items);
    listtest::EventLog log (*list);

    list->selectAll();
    list->sendEvent (QvlScrollableListCtrl::eventNameEdited);
    EXPECT_EQ (log.codes, juce::Array<int> ({ 9 }));

    list->sendEvent (QvlScrollableListCtrl::eventRightClick);
    EXPECT_EQ (log.settle(), juce::Array<int> ({ 9, 10 }));
}

TEST (ScrollableListEvents, AnEmptyListHasNoCellsAndAnswersEveryQuery)
{
    auto list = makeDarkList ({ 0, 0, 300, 110 });
    setItems (*list, {});
    EXPECT_EQ (list->getNumCells(), 0);
    EXPECT_EQ (list->getFirstSelectedCell(), nullptr);
    EXPECT_FALSE (list->isSelectionContiguous());
    EXPECT_EQ (list->getCurrentItemIndex(), -1);
    EXPECT_FALSE (list->selectItemById (100, true));
    EXPECT_EQ (list->moveSelectionVertically (true), nullptr);
    EXPECT_EQ (list->moveSelectionHorizontally (true), nullptr);
    list->selectAll();
    list->scrollToShowCell (nullptr);
    EXPECT_EQ (list->getViewPosition(), juce::Point<int> (0, 0));
}

TEST (ScrollableListEvents, SelectionQueries)
{
    auto list = makeDarkList ({ 0, 0, 300, 200 });
    list->setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 2);
    const auto items = makeItems (5);
    setItems (*list, items);

    EXPECT_TRUE (list->isSelectionContiguous());
    list->selectCell (1, true, false, false);
    list->selectCell (2, true, false, false);
    EXPECT_TRUE (list->isSelectionContiguous());
    list->selectCell (4, true, false, false);
    EXPECT_FALSE (list->isSelectionContiguous());
    EXPECT_EQ (list->getNumSelectedCells(), 3);
    juce::Array<ScrollableListCell*> selected;
    list->getSelectedCells (selected);
    EXPECT_EQ (selected, juce::Array<ScrollableListCell*> ({ list->getCell (1), list->getCell (2), list->getCell (4) }));

    // Exclusive selection of the empty slot: selected, but without text.
    list->selectCell (5, true, true, false);
    EXPECT_EQ (list->getFirstSelectedCell(), list->getCell (5));
    EXPECT_EQ (list->getSelectedCellWithText(), nullptr);

    // selectAll and invertSelection leave empty slots out.
    list->selectAll();
    EXPECT_EQ (list->getNumSelectedCells(), 5);
    EXPECT_FALSE (list->getCell (5)->isSelected());
    list->selectCell (0, false, false, false);
    list->invertSelection();
    EXPECT_EQ (list->getNumSelectedCells(), 1);
    EXPECT_TRUE (list->getCell (0)->isSelected());

    // By id: the first matching cell with text becomes current and selected.
    EXPECT_TRUE (list->selectItemById (103, false));
    EXPECT_EQ (list->getCurrentItemIndex(), 3);
    EXPECT_EQ (list->getNumSelectedCells(), 1);
    EXPECT_EQ (list->getSelectionAnchor(), 3);
    list->clearCellHighlights();
    EXPECT_EQ (list->getCurrentItemIndex(), -1);
    EXPECT_TRUE (list->getCell (3)->isSelected());
    EXPECT_FALSE (list->selectItemById (999, false));
    EXPECT_EQ (list->getNumSelectedCells(), 0);
}

TEST (ScrollableListEvents, VisibleRowsComeFromTheConstructionHeightAndTheBaseHeight)
{
    QvlScrollableListCtrl list (0, 0, 300, 110);
    EXPECT_EQ (list.getNumVisibleRows(), 0);
    list.setBaseCellSize (0, 22);
    EXPECT_EQ (list.getNumVisibleRows(), 5);
    list.setSize (300, 500);
    EXPECT_EQ (list.getNumVisibleRows(), 5);
}

TEST (ScrollableListEvents, ScaleReachesTheCellsWithoutATransformOfTheirOwn)
{
    auto list = makeDarkList ({ 10, 20, 300, 110 });
    const auto items = makeItems (3);
    setItems (*list, items);

    list->setScaleFactor (1.5, true);
    EXPECT_FALSE (list->getTransform().isIdentity());
    EXPECT_EQ (list->skinBounds, juce::Rectangle<int> (10, 20, 300, 110));
    for (int i = 0; i < list->getNumCells(); ++i)
    {
        EXPECT_DOUBLE_EQ (list->getCell (i)->scaleFactor, 1.5);
        EXPECT_TRUE (list->getCell (i)->getTransform().isIdentity());
    }
}

TEST (ScrollableListEvents, DisablingTheListDisablesItsCells)
{
    auto list = makeDarkList ({ 0, 0, 300, 110 });
    const auto items = makeItems (3);
    setItems (*list, items);
    list->setEnabled (false);
    EXPECT_FALSE (list->getCell (1)->isEnabled());
    setItems (*list, items);
    EXPECT_FALSE (list->getCell (1)->isEnabled());
    list->setEnabled (true);
    EXPECT_TRUE (list->getCell (1)->isEnabled());
}

TEST (ScrollableListLayout, CellsWithoutAnIconOfTheirOwnTakeTheListsIcon)
{
    auto list = makeDarkList ({ 0, 0, 300, 110 });
    auto items = makeItems (3);
    items[1].icon = listtest::squareIcon (juce::Colours::red, 10.0f);
    items[1].iconAreaWidth = 30;
    auto listIcon = listtest::squareIcon (juce::Colours::green, 16.0f);
    list->setCellIcon (listIcon.get());
    listIcon.reset();   // the list keeps its own copy
    setItems (*list, items);

    const auto& own = list->getCell (1)->getItemRecord();
    EXPECT_EQ (own.iconAreaWidth, 30);
    EXPECT_EQ (own.iconSize, 10);
    const auto& taken = list->getCell (0)->getItemRecord();
    ASSERT_NE (taken.icon, nullptr);
    EXPECT_EQ (taken.iconAreaWidth, 24);
    EXPECT_EQ (taken.iconSize, 16);
    EXPECT_NE (taken.icon.get(), list->getCell (2)->getItemRecord().icon.get());

    // An image serves as well; an invalid one removes the icon.
    juce::Image image (juce::Image::ARGB, 12, 12, true);
    list->setCellIconImage (image);
    setItems (*list, items);
    EXPECT_EQ (list->getCell (0)->getItemRecord().iconSize, 12);
    list->setCellIconImage ({});
    setItems (*list, items);
    EXPECT_EQ (list->getCell (0)->getItemRecord().icon, nullptr);
}

TEST (ScrollableListLayout, ItemCopiesOwnTheirDrawables)
{
    SLC_ITEM item;
    item.name = "Amp";
    item.icon = listtest::squareIcon (juce::Colours::red, 10.0f);
    SlcColumn column;
    column.icons.push_back (listtest::squareIcon (juce::Colours::blue, 8.0f));
    column.icons.push_back (nullptr);
    item.columns.push_back (column);

    SLC_ITEM copy;
    copy = item;
    EXPECT_NE (copy.icon.get(), item.icon.get());
    ASSERT_EQ (copy.columns.size(), 1u);
    ASSERT_EQ (copy.columns[0].icons.size(), 2u);
    EXPECT_NE (copy.columns[0].icons[0].get(), column.icons[0].get());
    EXPECT_EQ (copy.columns[0].icons[1], nullptr);

    // The copy stays whole when the original goes.
    item = SLC_ITEM();
    EXPECT_NE (copy.icon, nullptr);
    EXPECT_EQ (copy.name, "Amp");
}
} // namespace qvlscrollablelistlayouttest
