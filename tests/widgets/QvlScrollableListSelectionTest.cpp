#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/ScrollableListFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlscrollablelistselectiontest
{
using juce::ModifierKeys;
using listtest::makeDarkList;
using listtest::makeItems;
using listtest::describe;
using listtest::selectedIndexes;
using listtest::setItems;

namespace
{
constexpr auto shift = ModifierKeys::shiftModifier;
constexpr auto ctrl = ModifierKeys::ctrlModifier;
constexpr auto right = ModifierKeys::rightButtonModifier;

// A list of eight items in one column, in a window, with an owner.
struct ListInWindow
{
    explicit ListInWindow (int numItems = 8, juce::Rectangle<int> bounds = { 10, 10, 300, 220 })
        : items (makeItems (numItems)), list (makeDarkList (bounds))
    {
    }

    void show()
    {
        setItems (*list, items);
        log = std::make_unique<listtest::EventLog> (*list);
        window = std::make_unique<testsupport::WidgetWindow> (*list);
    }

    ScrollableListCell& cell (int index) { return *list->getCell (index); }

    // On the name, well inside the cell.
    void press (int index, int mods = 0)
    {
        window->press (cell (index), { 40.0f, 10.0f }, ModifierKeys (mods));
    }

    void release (int index, int mods = 0)
    {
        window->release (cell (index), { 40.0f, 10.0f }, ModifierKeys (mods).withoutMouseButtons());
    }

    // Selects exactly these cells, with the anchor at the given cell (-1:
    // as setItemList leaves it), without events.
    void startWith (const std::vector<int>& selection, int anchor)
    {
        if (anchor >= 0)
        {
            list->selectItemById (items[static_cast<size_t> (anchor)].id, false);
            list->clearCellHighlights();
        }
        list->selectCell (-1, false, false, false);
        for (auto i : selection)
            list->selectCell (i, true, false, false);
        log->settle();
    }

    std::vector<SLC_ITEM> items;
    std::unique_ptr<QvlScrollableListCtrl> list;
    std::unique_ptr<listtest::EventLog> log;
    std::unique_ptr<testsupport::WidgetWindow> window;
};

struct ClickCase
{
    const char* what;
    std::vector<int> before;
    int anchor;
    int mods;
    int cell;
    bool renamable;
    std::vector<int> afterPress;
    juce::Array<int> pressEvents;
    std::vector<int> afterRelease;
    juce::Array<int> releaseEvents;
    int anchorAfter;
};

void runClickCases (bool multiple, const std::vector<ClickCase>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ListInWindow w;
        w.list->setMultipleSelection (multiple);
        w.items[static_cast<size_t> (c.cell)].renamable = c.renamable;
        w.show();
        w.startWith (c.before, c.anchor);

        w.press (c.cell, c.mods);
        EXPECT_EQ (describe (selectedIndexes (*w.list)), describe (c.afterPress)) << "after the press";
        EXPECT_EQ (describe (w.log->settle()), describe (c.pressEvents)) << "events of the press";

        w.release (c.cell, c.mods);
        EXPECT_EQ (describe (selectedIndexes (*w.list)), describe (c.afterRelease)) << "after the release";
        EXPECT_EQ (describe (w.log->settle()), describe (c.releaseEvents)) << "events of the release";
        EXPECT_EQ (w.list->getSelectionAnchor(), c.anchorAfter);
    }
}
}

//==============================================================================
// Clicks

TEST (ScrollableListSelection, ClicksInSingleSelection)
{
    runClickCases (false, {
        { "plain click on an unselected cell", { 1 }, 1, 0, 3, false, { 3 }, { 1 }, { 3 }, {}, 1 },
        { "plain click on the selected cell reports again", { 3 }, 3, 0, 3, false, { 3 }, { 1 }, { 3 }, {}, 3 },
        { "Shift click selects one cell", { 1 }, 1, shift, 4, false, { 4 }, { 1 }, { 4 }, {}, 1 },
        { "Ctrl click selects one cell", { 1, 2 }, 1, ctrl, 5, false, { 5 }, { 1 }, { 5 }, {}, 1 },
        { "a renamable cell asks nothing in single selection", { 3 }, 3, 0, 3, true, { 3 }, { 1 }, { 3 }, {}, 3 },
    });
}

TEST (ScrollableListSelection, ClicksInMultipleSelection)
{
    runClickCases (true, {
        { "plain click on an unselected cell", {}, -1, 0, 2, false, { 2 }, { 11 }, { 2 }, {}, 2 },
        { "plain click replaces the selection", { 1, 5 }, 1, 0, 3, false, { 3 }, { 11 }, { 3 }, {}, 3 },
        { "plain click on the only selected cell", { 2 }, 2, 0, 2, false, { 2 }, { 1 }, { 2 }, {}, 2 },
        { "plain click on the only selected renamable cell", { 2 }, 2, 0, 2, true, { 2 }, { 1 }, { 2 }, { 8 }, 2 },
        { "a renamable cell selected by the press asks nothing", {}, -1, 0, 2, true, { 2 }, { 11 }, { 2 }, {}, 2 },
        { "plain click on one of several keeps them until the release", { 1, 2, 3 }, 1, 0, 2, false,
          { 1, 2, 3 }, {}, { 2 }, { 11 }, 2 },
        { "Ctrl click adds a cell and moves the anchor", { 1 }, 1, ctrl, 4, false, { 1, 4 }, { 11 }, { 1, 4 }, {}, 4 },
        { "Ctrl click on a selected cell removes it at the release", { 1, 4 }, 1, ctrl, 1, false,
          { 1, 4 }, {}, { 4 }, { 11 }, 1 },
        { "Shift click selects from the anchor, which stays", { 1 }, 1, shift, 4, false,
          { 1, 2, 3, 4 }, { 11 }, { 1, 2, 3, 4 }, {}, 1 },
        { "Shift click above the anchor", { 5, 7 }, 5, shift, 2, false, { 2, 3, 4, 5 }, { 11 }, { 2, 3, 4, 5 }, {}, 5 },
        { "Ctrl and Shift add the range to the selection", { 0 }, 4, shift | ctrl, 6, false,
          { 0, 4, 5, 6 }, { 11 }, { 0, 4, 5, 6 }, {}, 4 },
    });
}

TEST (ScrollableListSelection, APressAndItsReleaseReadTogetherAreBothHandled)
{
    // The window system can hand over a quick click's press and release in
    // one go, before any posted message runs.
    ListInWindow w;
    w.list->setMultipleSelection (true);
    w.show();
    w.window->click (w.cell (3), { 40.0f, 8.0f });
    w.window->click (w.cell (5), { 40.0f, 8.0f }, ModifierKeys (ctrl));
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{3,5}");
    EXPECT_EQ (w.list->getSelectionAnchor(), 5);
    w.window->click (w.cell (3), { 40.0f, 8.0f }, ModifierKeys (ctrl));
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{5}");
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 11 }));

    // Keys reach the list from the cell that has the focus.
    ASSERT_TRUE (w.cell (3).hasKeyboardFocus (false));
    EXPECT_TRUE (w.window->pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{6}");
}

TEST (ScrollableListSelection, NotifyOnReleaseMovesTheEventToTheRelease)
{
    ListInWindow w;
    w.list->setNotifyOnMouseDown (false);
    w.show();

    w.press (3);
    EXPECT_TRUE (w.list->getCell (3)->isSelected());
    EXPECT_TRUE (w.log->settle().isEmpty());
    w.release (3);
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 1 }));
}

TEST (ScrollableListSelection, ARightClickSelectsAnUnselectedCellThenReports)
{
    for (const auto multiple : { false, true })
    {
        SCOPED_TRACE (multiple ? "multiple" : "single");
        ListInWindow w;
        w.list->setMultipleSelection (multiple);
        w.show();
        w.startWith ({ 1, 2 }, 1);

        // On a selected cell: the selection stays, the release reports.
        w.press (2, right);
        EXPECT_EQ (describe (selectedIndexes (*w.list)), "{1,2}");
        EXPECT_TRUE (w.log->settle().isEmpty());
        w.release (2, right);
        EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 10 }));

        // On an unselected cell: it alone is selected (11), then 10.
        w.press (5, right);
        EXPECT_EQ (describe (selectedIndexes (*w.list)), "{5}");
        EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 11 }));
        w.release (5, right);
        EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 10 }));
    }
}

TEST (ScrollableListSelection, ADoubleClickActivatesTheItem)
{
    ListInWindow w;
    w.show();
    w.window->doubleClick (w.cell (4), { 40.0f, 8.0f });
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 2 }));
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{4}");
}

TEST (ScrollableListSelection, AClickOnAnIconReportsTwelveWhenIconClicksNotify)
{
    ListInWindow w;
    w.items[2].icon = listtest::squareIcon (listtest::colours::accent, 14.0f);
    w.items[2].showIcon = true;
    w.list->setIconClickEvents (true);
    w.list->setMultipleSelection (true);
    w.show();

    // The leading area holds the icon; the name area does not.
    w.window->click (w.cell (2), { 10.0f, 10.0f });
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 12 }));
    w.window->click (w.cell (2), { 50.0f, 10.0f });
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 1 }));

    // Without the switch the icon is part of the cell like any other place.
    w.list->setIconClickEvents (false);
    w.list->setMultipleSelection (false);
    w.window->click (w.cell (2), { 10.0f, 10.0f });
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 1 }));
}

//==============================================================================
// Keys

namespace
{
struct ArrowCase
{
    const char* what;
    int from;
    int key;
    int to;          // the selected cell afterwards
    bool moved;      // whether an event 11 came
};
}

TEST (ScrollableListSelection, ArrowsMoveThroughTheGridColumnByColumn)
{
    // Three rows by three columns; the ninth slot is empty.
    //   0 3 6
    //   1 4 7
    //   2 5 -
    const ArrowCase cases[] = {
        { "Down on the last row goes to the next column", 2, juce::KeyPress::downKey, 3, true },
        { "Up on the first row goes to the previous column", 3, juce::KeyPress::upKey, 2, true },
        { "Up on the first cell stays in column 0, last row", 0, juce::KeyPress::upKey, 2, true },
        { "Down in the middle", 4, juce::KeyPress::downKey, 5, true },
        { "Down from the last row of the middle column", 5, juce::KeyPress::downKey, 6, true },
        { "Down onto the empty slot selects nothing", 7, juce::KeyPress::downKey, 7, false },
        { "Right", 1, juce::KeyPress::rightKey, 4, true },
        { "Right on the last column stays", 7, juce::KeyPress::rightKey, 7, true },
        { "Left on the first column stays", 1, juce::KeyPress::leftKey, 1, true },
        { "Right onto the empty slot selects nothing", 5, juce::KeyPress::rightKey, 5, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ListInWindow w (8, { 10, 10, 600, 100 });
        w.list->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, 3);
        w.show();
        ASSERT_EQ (w.list->getNumCells(), 9);
        w.list->grabKeyboardFocus();
        w.startWith ({ c.from }, -1);

        EXPECT_TRUE (w.window->pressKey (juce::KeyPress (c.key)));
        EXPECT_EQ (describe (selectedIndexes (*w.list)), describe (std::vector<int> { c.to }));
        EXPECT_EQ (w.log->settle(), c.moved ? juce::Array<int> ({ 11 }) : juce::Array<int>());
    }
}

TEST (ScrollableListSelection, ArrowsWithoutASelectionStartFromTheCurrentItem)
{
    ListInWindow w (8, { 10, 10, 600, 100 });
    w.list->setLayoutMode (QvlScrollableListCtrl::layoutFixedRows, 3);
    w.show();
    w.list->grabKeyboardFocus();

    // Up or Down: the cell whose index is the current id, without moving.
    EXPECT_FALSE (w.list->selectItemById (4, false));
    EXPECT_TRUE (w.window->pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{4}");

    // No such cell: the first one.
    w.list->selectItemById (999, false);
    EXPECT_TRUE (w.window->pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{0}");

    // Left or Right: the first current cell itself.
    w.list->selectItemById (w.items[5].id, false);
    w.list->selectCell (-1, false, false, false);
    EXPECT_TRUE (w.window->pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{5}");
}

TEST (ScrollableListSelection, ArrowsScrollTheNewCellIntoView)
{
    ListInWindow w (30, { 10, 10, 300, 110 });
    w.show();
    w.list->grabKeyboardFocus();
    w.startWith ({ 4 }, -1);
    EXPECT_EQ (w.list->getViewPosition().y, 0);

    w.window->pressKey (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (w.list->getViewPosition().y,
               w.list->getCell (5)->getBottom() - w.list->getViewport().getMaximumVisibleHeight());
}

TEST (ScrollableListSelection, KeyNavigationReportsOneWhenAskedTo)
{
    ListInWindow w;
    w.list->setNotifyOnKeyNavigation (true);
    w.show();
    w.list->grabKeyboardFocus();
    w.startWith ({ 2 }, -1);

    w.window->pressKey (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 1 }));

    // Left in a single column keeps the cell: it is selected again (11), but
    // the keyboard code is not sent for it.
    w.startWith ({ 7 }, -1);
    w.window->pressKey (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 11 }));

    // Down on the last row of the only column comes round to the first.
    w.window->pressKey (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{0}");
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 1 }));
}

TEST (ScrollableListSelection, CtrlWithLeftRightAndSingleSelectionCtrlAAreLeftToOthers)
{
    ListInWindow w;
    w.show();
    w.list->grabKeyboardFocus();
    w.startWith ({ 2 }, -1);

    EXPECT_FALSE (w.window->pressKey (juce::KeyPress (juce::KeyPress::leftKey, ctrl, 0)));
    EXPECT_FALSE (w.window->pressKey (juce::KeyPress (juce::KeyPress::rightKey, ctrl, 0)));
    EXPECT_FALSE (w.window->pressKey (juce::KeyPress ('a', ctrl, 'a')));
    EXPECT_TRUE (w.window->pressKey (juce::KeyPress (juce::KeyPress::downKey, ctrl, 0)));
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{3}");

    w.list->setMultipleSelection (true);
    w.log->settle();
    EXPECT_TRUE (w.window->pressKey (juce::KeyPress ('a', ctrl, 'a')));
    EXPECT_EQ (w.list->getNumSelectedCells(), 8);
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 11 }));
}

TEST (ScrollableListSelection, ReturnSendsTheReturnCodeForExactlyOneSelectedCell)
{
    ListInWindow w;
    w.show();
    w.list->grabKeyboardFocus();
    const juce::KeyPress returnKey (juce::KeyPress::returnKey);

    w.startWith ({ 3 }, -1);
    EXPECT_TRUE (w.window->pressKey (returnKey));
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 2 }));

    w.list->setReturnKeyEvent (5);
    EXPECT_TRUE (w.window->pressKey (returnKey));
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 5 }));

    w.startWith ({ 3, 4 }, -1);
    EXPECT_FALSE (w.window->pressKey (returnKey));
    w.startWith ({}, -1);
    EXPECT_FALSE (w.window->pressKey (returnKey));

    w.startWith ({ 3 }, -1);
    w.list->setReturnKeyEvent (0);
    EXPECT_FALSE (w.window->pressKey (returnKey));
    EXPECT_TRUE (w.log->settle().isEmpty());
}

TEST (ScrollableListSelection, ReturnOnAFocusedCellActivatesIt)
{
    ListInWindow w;
    w.show();
    w.window->click (w.cell (6), { 40.0f, 8.0f });
    ASSERT_TRUE (w.cell (6).hasKeyboardFocus (false));
    w.log->settle();

    EXPECT_TRUE (w.window->pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 2 }));
}

TEST (ScrollableListSelection, SpaceReportsTwelveWithASelection)
{
    ListInWindow w;
    w.show();
    w.list->grabKeyboardFocus();
    const juce::KeyPress space (juce::KeyPress::spaceKey);

    EXPECT_FALSE (w.window->pressKey (space));
    w.startWith ({ 1, 2 }, -1);
    EXPECT_TRUE (w.window->pressKey (space));
    EXPECT_EQ (w.log->settle(), juce::Array<int> ({ 12 }));

    w.list->setSpaceEvents (false);
    EXPECT_FALSE (w.window->pressKey (space));
    EXPECT_TRUE (w.log->settle().isEmpty());
}

TEST (ScrollableListSelection, ADisabledListTakesNoKeysAndItsCellsNoClicks)
{
    ListInWindow w;
    w.show();
    w.list->grabKeyboardFocus();
    w.startWith ({ 1 }, -1);
    w.list->setEnabled (false);

    EXPECT_FALSE (w.window->pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    w.window->click (w.cell (4), { 40.0f, 8.0f });
    EXPECT_EQ (describe (selectedIndexes (*w.list)), "{1}");
    EXPECT_TRUE (w.log->settle().isEmpty());
}
} // namespace qvlscrollablelistselectiontest
