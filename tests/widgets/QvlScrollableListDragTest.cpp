#include <gtest/gtest.h>

#include "platform/ProgramClock.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/ScrollableListFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlscrollablelistdragtest
{
using juce::ModifierKeys;
using listtest::makeDarkList;
using listtest::makeItems;
using listtest::describe;
using listtest::hoveredIndexes;
using listtest::setItems;

namespace
{
constexpr auto shift = ModifierKeys::shiftModifier;
constexpr auto ctrl = ModifierKeys::ctrlModifier;

// Presses on a cell (or another component) and moves far enough for the drag
// to start, the keys held from the first move on.
void startDrag (testsupport::WidgetWindow& window, juce::Component& source, int keys = 0)
{
    window.advanceTime (1000);
    window.moveTo (source, { 40.0f, 6.0f });
    window.press (source, { 40.0f, 6.0f });
    window.moveTo (source, { 46.0f, 12.0f }, ModifierKeys (keys));
}

// Moves the dragged items over a cell, then drops them there.
void dropOn (testsupport::WidgetWindow& window, ScrollableListCell& target, juce::Point<float> at, int keys = 0)
{
    window.moveTo (target, at, ModifierKeys (keys));
    window.moveTo (target, at + juce::Point<float> (1.0f, 0.0f), ModifierKeys (keys));
    window.release (target, at + juce::Point<float> (1.0f, 0.0f), ModifierKeys (keys));
}

// A panel that is the drag container of the lists and components in it.
struct DragPanel final : juce::Component, juce::DragAndDropContainer
{
    DragPanel() { setBounds (0, 0, 640, 300); }
};

// A plain component that starts drags of its own description.
struct BankTile final : juce::Component
{
    explicit BankTile (juce::String d) : description (std::move (d)) {}

    void paint (juce::Graphics& g) override { g.fillAll (listtest::colours::lines); }
    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (e.mouseWasDraggedSinceMouseDown())
            if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
                container->startDragging (description, this);
    }

    juce::String description;
};
}

//==============================================================================
// Operations

TEST (ScrollableListDrag, TheOperationFollowsTheKeysAndTheItemsPermissions)
{
    struct Case { bool move, shiftAllowed, ctrlAllowed; int keys; int expected; };
    const Case cases[] = {
        // The move drag allowed.
        { true, true, true, 0, 3 },
        { true, true, true, ctrl, 1 },
        { true, true, false, ctrl, 3 },
        { true, true, true, ctrl | shift, 3 },
        { true, true, true, shift, 2 },
        { true, false, true, shift, 3 },
        // Without the move drag and without the Ctrl drag.
        { false, true, false, 0, 2 },
        { false, true, false, ctrl | shift, 2 },
        { false, false, false, shift, 0 },
        { false, false, false, 0, 0 },
        // Without the move drag, with the Ctrl drag.
        { false, true, true, shift, 2 },
        { false, false, true, shift, 1 },
        { false, true, true, ctrl | shift, 1 },
        { false, true, true, 0, 1 },
        { false, true, true, ctrl, 1 },
    };

    const auto previous = ModifierKeys::currentModifiers;
    for (const auto& c : cases)
    {
        SLC_ITEM item;
        item.name = "x";
        item.allowMoveDrag = c.move;
        item.allowShiftDrag = c.shiftAllowed;
        item.allowCtrlDrag = c.ctrlAllowed;
        ScrollableListCell cell (0, 0);
        cell.setItem (&item);
        ModifierKeys::currentModifiers = ModifierKeys (c.keys);
        EXPECT_EQ (cell.getDragOperation(), c.expected)
            << "move " << c.move << " shift " << c.shiftAllowed << " ctrl " << c.ctrlAllowed << " keys " << c.keys;
    }
    ModifierKeys::currentModifiers = previous;
}

//==============================================================================
// Drags within one list

namespace
{
struct DragList
{
    explicit DragList (int numItems = 8)
    {
        items = makeItems (numItems);
        list = makeDarkList ({ 10, 10, 300, 200 });
        list->setMultipleSelection (true);
        list->setCellDragDescription ("presets");
    }

    void show()
    {
        setItems (*list, items);
        window = std::make_unique<testsupport::WidgetWindow> (*list);
        log = std::make_unique<listtest::EventLog> (*list);
    }

    ScrollableListCell& cell (int i) { return *list->getCell (i); }

    std::vector<SLC_ITEM> items;
    std::unique_ptr<QvlScrollableListCtrl> list;
    std::unique_ptr<testsupport::WidgetWindow> window;
    std::unique_ptr<listtest::EventLog> log;
};
}

TEST (ScrollableListDrag, DroppingSelectedCellsOnAnotherCellReportsByOperation)
{
    struct Case { const char* what; int keys; int event; };
    for (const auto& c : { Case { "plain: move", 0, 5 }, Case { "Shift", shift, 3 }, Case { "Ctrl: copy", ctrl, 4 } })
    {
        SCOPED_TRACE (c.what);
        DragList d;
        d.show();
        d.list->selectCell (1, true, false, false);
        d.list->selectCell (2, true, false, false);
        d.log->settle();

        startDrag (*d.window, d.cell (2), c.keys);
        ASSERT_TRUE (d.list->isDragAndDropActive());
        EXPECT_TRUE (d.cell (2).isDragging());
        dropOn (*d.window, d.cell (5), { 40.0f, 11.0f }, c.keys);

        EXPECT_EQ (d.log->settle(), juce::Array<int> ({ c.event }));
        juce::Array<int> dragged;
        int target = -1;
        EXPECT_TRUE (d.list->getInternalDrop (dragged, target));
        EXPECT_EQ (describe (dragged), "{1,2}");
        EXPECT_EQ (target, 5);
        EXPECT_EQ (d.list->getDropTargetIndex(), 5);
        EXPECT_TRUE (d.list->isInternalDrop());
        EXPECT_EQ (d.list->getForeignDragSource(), nullptr);
        EXPECT_TRUE (hoveredIndexes (*d.list).empty());
        EXPECT_FALSE (d.cell (2).isDragging());

        // The selection is the owner's business: the drop leaves it.
        EXPECT_TRUE (d.cell (1).isSelected() && d.cell (2).isSelected());
    }
}

TEST (ScrollableListDrag, DropZonesAppearOnlyForTheCtrlDrag)
{
    struct Case { int keys; float y; int zone; };
    const Case cases[] = {
        { ctrl, 3.0f, 1 },
        { ctrl, 11.0f, 0 },
        { ctrl, 19.0f, 2 },
        { shift, 3.0f, 0 },
        { 0, 19.0f, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.keys) + " at " + juce::String (c.y));
        DragList d;
        for (auto& item : d.items)
            item.dropZones = true;
        d.show();
        d.list->selectCell (0, true, true, false);

        startDrag (*d.window, d.cell (0), c.keys);
        d.window->moveTo (d.cell (4), { 40.0f, c.y }, ModifierKeys (c.keys));
        d.window->moveTo (d.cell (4), { 41.0f, c.y }, ModifierKeys (c.keys));
        EXPECT_EQ (d.cell (4).getDropZone(), c.zone);
        d.window->release (d.cell (4), { 41.0f, c.y }, ModifierKeys (c.keys));
        EXPECT_EQ (d.list->getDropZone(), c.zone);
    }
}

TEST (ScrollableListDrag, TheDropMarkerShowsWhereTheItemsWillGo)
{
    DragList d;
    for (auto& item : d.items)
        item.dropZones = true;
    d.show();
    d.list->selectCell (0, true, true, false);

    startDrag (*d.window, d.cell (0), ctrl);
    d.window->moveTo (d.cell (4), { 40.0f, 2.0f }, ModifierKeys (ctrl));
    d.window->moveTo (d.cell (4), { 41.0f, 2.0f }, ModifierKeys (ctrl));
    testsupport::takeSnapshot (*d.list, "list-drop-marker", testsupport::darkBackground);

    auto& target = d.cell (4);
    const auto shot = testsupport::takeSnapshot (target, "list-drop-marker-cell");
    for (int x = 0; x < target.getWidth(); x += 7)
        EXPECT_TRUE (shot.hasColourAt (x, 1, juce::Colours::black)) << x;
    // The rest of the cell shows the drag hover.
    EXPECT_TRUE (shot.hasColourAt (target.getWidth() - 3, 5, listtest::colours::hot));
    EXPECT_TRUE (shot.hasColourAt (target.getWidth() - 3, target.getHeight() - 1, listtest::colours::hot));

    d.window->release (d.cell (4), { 41.0f, 2.0f }, ModifierKeys (ctrl));
}

TEST (ScrollableListDrag, TheDropRangeMarksAsManyCellsAsAreDraggedWhenTheyFit)
{
    DragList d;
    d.show();
    for (auto i : { 1, 2, 3 })
        d.list->selectCell (i, true, false, false);

    startDrag (*d.window, d.cell (1));
    d.window->moveTo (d.cell (4), { 40.0f, 10.0f });
    d.window->moveTo (d.cell (4), { 41.0f, 10.0f });
    EXPECT_EQ (hoveredIndexes (*d.list), std::vector<int> ({ 4, 5, 6 }));

    // From cell 6 three cells would run past the last one: only the target.
    d.window->moveTo (d.cell (6), { 40.0f, 10.0f });
    d.window->moveTo (d.cell (6), { 41.0f, 10.0f });
    EXPECT_EQ (hoveredIndexes (*d.list), std::vector<int> ({ 6 }));

    d.window->release (d.cell (6), { 41.0f, 10.0f });
    EXPECT_TRUE (hoveredIndexes (*d.list).empty());
}

TEST (ScrollableListDrag, CellsThatDoNotDragStayPut)
{
    DragList d;
    d.items[2].dragEnabled = false;
    d.show();

    // A cell whose item does not drag starts nothing.
    d.list->selectCell (2, true, true, false);
    startDrag (*d.window, d.cell (2));
    EXPECT_FALSE (d.list->isDragAndDropActive());
    d.window->release (d.cell (2), { 46.0f, 12.0f });

    // Nor does a list without a drag description; clicks still select.
    auto plain = makeDarkList ({ 10, 10, 300, 200 });
    const auto items = makeItems (4);
    setItems (*plain, items);
    testsupport::WidgetWindow window (*plain);
    startDrag (window, *plain->getCell (1));
    EXPECT_FALSE (plain->isDragAndDropActive());
    EXPECT_TRUE (plain->getCell (1)->isSelected());
    window.release (*plain->getCell (1), { 46.0f, 12.0f });
}

//==============================================================================
// Drags between lists and from other components

TEST (ScrollableListDrag, ADropFromAnotherListIsForeign)
{
    DragPanel panel;
    auto left = makeDarkList ({ 10, 10, 300, 200 });
    auto right = makeDarkList ({ 330, 10, 300, 200 });
    const auto leftItems = makeItems (6);
    const auto rightItems = makeItems (4);
    for (auto* list : { left.get(), right.get() })
    {
        list->setCellDragDescription ("presets");
        list->setMultipleSelection (true);
        panel.addAndMakeVisible (list);
    }
    setItems (*left, leftItems);
    setItems (*right, rightItems);
    testsupport::WidgetWindow window (panel);
    listtest::EventLog leftLog (*left), rightLog (*right);

    left->selectCell (3, true, false, false);
    left->selectCell (4, true, false, false);
    startDrag (window, *left->getCell (4));
    EXPECT_TRUE (panel.isDragAndDropActive());
    EXPECT_FALSE (left->isDragAndDropActive());
    dropOn (window, *right->getCell (1), { 40.0f, 11.0f }, shift);

    EXPECT_EQ (rightLog.settle(), juce::Array<int> ({ 3 }));
    EXPECT_TRUE (leftLog.settle().isEmpty());
    EXPECT_FALSE (right->isInternalDrop());
    EXPECT_EQ (right->getForeignDragSource(), left->getCell (3));
    EXPECT_EQ (right->getDropTargetIndex(), 1);
    juce::Array<int> dragged;
    int target = -1;
    EXPECT_FALSE (right->getInternalDrop (dragged, target));
    EXPECT_TRUE (dragged.isEmpty());

    // A list that keeps its drags to itself is no target for the other.
    right->setOwnDragContainer (true);
    left->setOwnDragContainer (true);
    startDrag (window, *left->getCell (4));
    EXPECT_TRUE (left->isDragAndDropActive());
    dropOn (window, *right->getCell (2), { 40.0f, 11.0f });
    EXPECT_TRUE (rightLog.settle().isEmpty());
}

TEST (ScrollableListDrag, AComponentOfAnAcceptedDescriptionCanBeDropped)
{
    DragPanel panel;
    auto list = makeDarkList ({ 10, 10, 300, 200 });
    list->setCellDragDescription ("presets");
    list->setAcceptedDragDescriptions ({ "bank", "cab" });
    EXPECT_TRUE (list->acceptsDragDescription ("cab"));
    EXPECT_FALSE (list->acceptsDragDescription ("Cab"));
    const auto items = makeItems (4);
    setItems (*list, items);
    BankTile bank ("bank"), other ("blocks");
    bank.setBounds (340, 20, 80, 30);
    other.setBounds (340, 70, 80, 30);
    panel.addAndMakeVisible (list.get());
    panel.addAndMakeVisible (bank);
    panel.addAndMakeVisible (other);
    testsupport::WidgetWindow window (panel);
    listtest::EventLog log (*list);

    startDrag (window, bank);
    dropOn (window, *list->getCell (2), { 40.0f, 11.0f }, ctrl);
    EXPECT_EQ (log.settle(), juce::Array<int> ({ 4 }));
    EXPECT_EQ (list->getForeignDragSource(), &bank);
    EXPECT_EQ (list->getDropTargetIndex(), 2);
    EXPECT_FALSE (list->isInternalDrop());

    startDrag (window, other);
    dropOn (window, *list->getCell (1), { 40.0f, 11.0f });
    EXPECT_TRUE (log.settle().isEmpty());
}

TEST (ScrollableListDrag, DragCursorsFollowTheOperation)
{
    DragList d;
    // Cursors of the list's own images.
    const juce::MouseCursor copy (juce::Image (juce::Image::ARGB, 16, 16, true), 0, 0);
    const juce::MouseCursor move (juce::Image (juce::Image::ARGB, 16, 16, true), 8, 8);
    d.list->setDragCursors (&copy, &move, nullptr, nullptr);
    d.show();
    d.list->selectCell (1, true, true, false);

    startDrag (*d.window, d.cell (1));
    EXPECT_TRUE (d.cell (1).getMouseCursor() == move);
    d.window->moveTo (d.cell (1), { 48.0f, 14.0f }, ModifierKeys (ctrl));
    EXPECT_TRUE (d.cell (1).getMouseCursor() == copy);
    // No cursor for Shift: the cell keeps the one it has.
    d.window->moveTo (d.cell (1), { 50.0f, 14.0f }, ModifierKeys (shift));
    EXPECT_TRUE (d.cell (1).getMouseCursor() == copy);

    d.window->release (d.cell (1), { 50.0f, 14.0f });
    EXPECT_TRUE (d.cell (1).getMouseCursor() == juce::MouseCursor::NormalCursor);
}

//==============================================================================
// Files

TEST (ScrollableListDrag, FilesDroppedOnACellOrOnTheBackground)
{
    DragList d (4);
    d.show();
    const juce::StringArray files { "/presets/b.syx", "/presets/A.syx", "/presets/a.syx" };

    // Over a cell: the range of as many cells as files.
    EXPECT_TRUE (d.window->dragFilesOver (d.cell (1), { 30.0f, 10.0f }, files));
    EXPECT_EQ (hoveredIndexes (*d.list), std::vector<int> ({ 1, 2, 3 }));
    EXPECT_TRUE (d.window->dropFiles (d.cell (1), { 30.0f, 10.0f }, files));
    ASSERT_TRUE (d.log->waitFor (1));
    EXPECT_EQ (d.log->settle(), juce::Array<int> ({ 6 }));
    EXPECT_EQ (d.list->getDropTargetIndex(), 1);
    EXPECT_EQ (d.cell (1).getDroppedFiles(), juce::StringArray ({ "/presets/A.syx", "/presets/a.syx", "/presets/b.syx" }));
    EXPECT_TRUE (hoveredIndexes (*d.list).empty());

    // Below the cells: the list itself.
    EXPECT_TRUE (d.window->dropFiles (*d.list, { 100.0f, 180.0f }, files));
    ASSERT_TRUE (d.log->waitFor (1));
    EXPECT_EQ (d.log->settle(), juce::Array<int> ({ 7 }));
    EXPECT_EQ (d.list->getDropTargetIndex(), -1);
    EXPECT_EQ (d.list->getDroppedFiles(), juce::StringArray ({ "/presets/A.syx", "/presets/a.syx", "/presets/b.syx" }));

    // Leaving takes the marks away.
    d.window->dragFilesOver (d.cell (2), { 30.0f, 10.0f }, files);
    EXPECT_FALSE (hoveredIndexes (*d.list).empty());
    d.window->dragFilesAway (files);
    EXPECT_TRUE (hoveredIndexes (*d.list).empty());
}

TEST (ScrollableListDrag, FilesGoToTheListWhereACellTakesNone)
{
    DragList d (3);
    d.list->setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 2);
    d.show();
    ASSERT_FALSE (d.cell (3).hasText());
    const juce::StringArray files { "/x.syx" };

    // The empty slot takes no files: the list's background does.
    EXPECT_TRUE (d.window->dropFiles (d.cell (3), { 20.0f, 10.0f }, files));
    ASSERT_TRUE (d.log->waitFor (1));
    EXPECT_EQ (d.log->settle(), juce::Array<int> ({ 7 }));

    // A list that does not drag takes none at all.
    auto plain = makeDarkList ({ 0, 0, 200, 100 });
    const auto items = makeItems (2);
    setItems (*plain, items);
    testsupport::WidgetWindow window (*plain);
    EXPECT_FALSE (window.dropFiles (*plain, { 100.0f, 90.0f }, files));
}

//==============================================================================
// Auto-scroll

namespace
{
// Thirty items in a view of five rows, auto-scroll on, on the manual clock.
struct ScrollingList
{
    ScrollingList()
    {
        items = makeItems (30);
        list = makeDarkList ({ 10, 10, 300, 110 });
        list->setCellDragDescription ("presets");
        list->setAutoScroll (true);
        setItems (*list, items);
        window = std::make_unique<testsupport::WidgetWindow> (*list);
        list->selectCell (2, true, true, false);
    }

    ~ScrollingList()
    {
        list->getAutoScrollTimer().stopTimer();
    }

    void tick() { list->getAutoScrollTimer().timerCallback(); }
    int viewY() const { return list->getViewPosition().y; }
    bool running() { return list->getAutoScrollTimer().isTimerRunning(); }

    ManualProgramClock clock;
    ScopedProgramClock installed { clock };
    std::vector<SLC_ITEM> items;
    std::unique_ptr<QvlScrollableListCtrl> list;
    std::unique_ptr<testsupport::WidgetWindow> window;
};
}

TEST (ScrollableListAutoScroll, ARestingPointerAtTheEdgeWaitsThreeHundredMilliseconds)
{
    ScrollingList s;
    auto& edgeCell = *s.list->getCell (4);

    // The drag starts in the bottom row: the pointer is in the edge zone from
    // the start, so it never left the anchor by the arming distance.
    startDrag (*s.window, edgeCell);
    ASSERT_TRUE (s.running());

    s.clock.advance (299);
    s.tick();
    EXPECT_EQ (s.viewY(), 0);

    s.clock.advance (1);
    s.tick();
    EXPECT_EQ (s.viewY(), 7);   // a third of a cell per tick

    s.clock.advance (30);
    s.tick();
    EXPECT_EQ (s.viewY(), 14);
    s.window->release (edgeCell, { 46.0f, 12.0f });
    EXPECT_FALSE (s.running());
}

TEST (ScrollableListAutoScroll, APointerThatCameFromFurtherAwayScrollsAtOnce)
{
    ScrollingList s;
    startDrag (*s.window, *s.list->getCell (2));
    EXPECT_FALSE (s.running());   // the middle of the view does not scroll

    // Into the bottom zone, further from the anchor than a cell's height.
    s.clock.advance (50);
    s.window->moveTo (*s.list, { 150.0f, 101.0f });
    ASSERT_TRUE (s.running());
    s.tick();
    EXPECT_EQ (s.viewY(), 7);

    // With Ctrl the step may grow to a whole cell: here 18 pixels.
    s.window->moveTo (*s.list, { 150.0f, 105.0f }, ModifierKeys (ctrl));
    s.clock.advance (30);
    s.tick();
    EXPECT_EQ (s.viewY(), 7 + 18);
    s.window->release (*s.list, { 150.0f, 105.0f });
}

TEST (ScrollableListAutoScroll, ItStopsByItselfAtTheEnd)
{
    ScrollingList s;
    startDrag (*s.window, *s.list->getCell (4));
    s.clock.advance (300);

    const auto end = s.list->getListArea().getHeight() - s.list->getViewport().getMaximumVisibleHeight();
    int ticks = 0;
    while (s.running() && ticks < 1000)
    {
        s.clock.advance (30);
        s.tick();
        ++ticks;
    }
    EXPECT_FALSE (s.running());
    EXPECT_EQ (s.viewY(), end);
    EXPECT_LT (ticks, 200);
    s.window->release (*s.list->getCell (4), { 46.0f, 12.0f });
}

TEST (ScrollableListAutoScroll, WithoutAutoScrollTheViewStays)
{
    ScrollingList s;
    s.list->setAutoScroll (false);
    startDrag (*s.window, *s.list->getCell (4));
    EXPECT_FALSE (s.running());
    s.window->release (*s.list->getCell (4), { 46.0f, 12.0f });
}

TEST (ScrollableListAutoScroll, TheStepGrowsTowardsTheEdgeAndWithCtrl)
{
    // Pointer positions in the viewport of a 300 x 110 list with 22-pixel
    // cells: the zone is 22 high, steps are at most 7 (22 with Ctrl).
    struct Case { int y; bool fast; int dy; };
    const Case cases[] = {
        { 50, false, 0 },
        { 87, false, 0 },
        { 88, false, 1 },
        { 92, false, 5 },
        { 100, false, 7 },
        { 100, true, 13 },
        { 109, true, 22 },
        { 110, true, 0 },     // outside the view
        { 21, false, -1 },
        { 2, false, -7 },
        { 2, true, -20 },
        { -1, false, 0 },
    };

    ScrollingList s;
    auto& cell = *s.list->getCell (0);
    for (const auto& c : cases)
    {
        s.list->updateAutoScroll (&cell, { 100, c.y - 1 }, c.fast);   // the first cell sits one pixel low
        EXPECT_EQ (s.list->getAutoScrollStep().y, c.dy) << "y " << c.y << (c.fast ? " fast" : "");
        s.list->getAutoScrollTimer().stopTimer();
    }
}
} // namespace qvlscrollablelistdragtest
