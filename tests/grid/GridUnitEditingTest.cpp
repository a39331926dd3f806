// Editing the routing grid, end to end: jack gestures, cables, selectors,
// keys and the block operations against the simulated unit, ticks driven by
// the test.
#include "GridUnitFixture.h"

#include "model/EffectIdentifiers.h"
#include "support/Snapshot.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace griduniteditingtest
{
using namespace gridtest;

namespace
{
class GridUnitEditingTest : public GridUnitFixture
{
protected:
    // An empty preset with Amp 1 at (2, 3) and Cab 1 at (2, 7).
    void startWithAmpAndCab()
    {
        start ([] (SimulatedUnit& u) {
            loadEmptyPreset (u);
            u.placeBlock (pos (2, 3), EffectId::firstAmp);
            u.placeBlock (pos (2, 7), EffectId::firstCab);
        });
    }

    // Fills shunts into the cells of rows 0, 1, 4 and 5 until only the given
    // number of shunt ids is free.
    void useShuntsLeaving (int freeShunts)
    {
        const int toPlace = 64 - freeShunts;
        int placed = 0;
        for (int row : { 0, 1, 4, 5, 3 })
            for (int c = 0; c < 14 && placed < toPlace; ++c)
                if (unit->placeBlock (pos (row, c), EffectId::firstShunt + placed))
                    ++placed;
        ASSERT_EQ (placed, toPlace);
        ASSERT_TRUE (tickUntil ([&] { return gridMatchesUnit() && grid().getCellEffectId (3, 5) == 1024 + toPlace - 1; }));
    }
};
}

TEST_F (GridUnitEditingTest, OutputThenInputJackFillsTheGapWithShuntsAndTheUnitShowsTheChain)
{
    startWithAmpAndCab();
    clickJack (2, 3, false);
    EXPECT_EQ (grid().getArmedJack(), grid().getJack (2, 3, false));
    clickJack (2, 7, true);

    // Shunts at 26, 32 and 38, then the four connections.
    const auto inserts = operation (OperationId::insertBlock).insertList;
    ASSERT_EQ (inserts.size(), 3);
    EXPECT_EQ (inserts[0], (int32_t) ((1024u << 16) | 26u));
    EXPECT_EQ (inserts[1], (int32_t) ((1025u << 16) | 32u));
    EXPECT_EQ (inserts[2], (int32_t) ((1026u << 16) | 38u));
    const juce::Array<uint64_t> expected { entry (20, 26, 1), entry (26, 32, 1), entry (32, 38, 1), entry (38, 44, 1) };
    EXPECT_EQ (queuedConnections(), expected);

    runUntilIdle();
    const auto cells = unitGrid();
    EXPECT_EQ (cells[26].blockId, 1024);
    EXPECT_EQ (cells[32].blockId, 1025);
    EXPECT_EQ (cells[38].blockId, 1026);
    for (const int p : { 26, 32, 38, 44 })
        EXPECT_EQ (cells[(size_t) p].inputMask, 1u << 2) << p;
    for (int c = 4; c <= 7; ++c)
        EXPECT_NE (findCable (2, c - 1, 2, c), nullptr) << c;
    EXPECT_EQ (grid().getCables().size(), 4);
    // The armed jack's cell is selected again.
    EXPECT_TRUE (cellSelected (2, 3));
}

TEST_F (GridUnitEditingTest, WithTwoFreeShuntsTheWarningShowsAndNothingIsQueued)
{
    startWithAmpAndCab();
    useShuntsLeaving (2);
    runUntilIdle();
    prompts.clearShown();

    clickJack (2, 3, false);
    clickJack (2, 7, true);

    EXPECT_TRUE (manager()->getRunQueue().isEmpty());
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, GridUnitContent::shuntWarningTitle);
    EXPECT_EQ (shown[0].title, "Warning: Exceeded the number of shunts available.\nPlease choose a different connection or insert one or more effect blocks.");
    EXPECT_TRUE (shown[0].text.isEmpty());
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
}

TEST_F (GridUnitEditingTest, AnArmedInputMarksItsPartnersAndAnOutputOfThePreviousColumnConnects)
{
    start ([] (SimulatedUnit& u) { loadEmptyPreset (u); });
    clickJack (4, 5, true);

    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 13; ++c)
        {
            const bool partner = (r == 4 && c <= 4) || c == 4;
            EXPECT_EQ (grid().getJack (r, c, false)->hasTargetMark(), partner) << r << " " << c;
            EXPECT_EQ (grid().getJack (r, c, false)->isVisible(), partner) << r << " " << c;
            EXPECT_EQ (grid().getCell (r, c)->hasTargetMark(), partner) << r << " " << c;
        }
    EXPECT_TRUE (grid().getJack (4, 5, true)->isVisible());
    EXPECT_FALSE (grid().getJack (4, 6, true)->isVisible());
    // The partners' jacks show the make-cable picture; the rest show nothing.
    auto shot = testsupport::takeSnapshot (grid(), "grid-unit-jack-armed", testsupport::darkBackground);
    const auto partnerJack = grid().getJack (1, 4, false)->getBounds();
    const auto hiddenJack = grid().getJack (1, 6, false)->getBounds();
    EXPECT_GT (shot.countPixels (partnerJack, juce::Colour (0xff4fa3ff), 40), 0);
    EXPECT_EQ (shot.countPixels (hiddenJack, juce::Colour (0xff4fa3ff), 40), 0);

    // Jacks that are no partner are hidden: a click there lands on the
    // empty field, which disarms.
    input->click (grid(), { (float) grid().getJack (3, 7, true)->getBounds().getCentreX(), 3.0f });
    EXPECT_EQ (grid().getArmedJack(), nullptr);
    EXPECT_FALSE (grid().getJack (4, 3, false)->hasTargetMark());
    EXPECT_TRUE (grid().getJack (3, 7, true)->isVisible());
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());

    clickJack (4, 5, true);
    clickJack (1, 4, false);
    const juce::Array<uint64_t> expected { entry (25, 34, 1) };
    EXPECT_EQ (queuedConnections(), expected);
    runUntilIdle();
    EXPECT_EQ (unitGrid()[34].inputMask, 1u << 1);
    EXPECT_NE (findCable (1, 4, 4, 5), nullptr);
}

TEST_F (GridUnitEditingTest, AClickOnAnAlreadyConnectedPartnerQueuesOneDisconnectEntry)
{
    start();
    clickJack (2, 3, true);
    auto& partner = jack (2, 2, false);
    EXPECT_TRUE (partner.hasTargetMark());
    EXPECT_TRUE (partner.hasConnectedMark());
    EXPECT_FALSE (jack (1, 2, false).hasConnectedMark());

    clickJack (2, 2, false);
    EXPECT_TRUE (operation (OperationId::insertBlock).insertList.isEmpty());
    const juce::Array<uint64_t> expected { entry (pos (2, 2), pos (2, 3), 2) };
    EXPECT_EQ (queuedConnections(), expected);
    runUntilIdle();
    EXPECT_EQ (unitGrid()[(size_t) pos (2, 3)].inputMask, 0);
    EXPECT_EQ (findCable (2, 2, 2, 3), nullptr);
}

TEST_F (GridUnitEditingTest, ADoubleClickOnACableRemovesItOnTheUnit)
{
    start();
    auto* cable = findCable (2, 3, 2, 4);
    ASSERT_NE (cable, nullptr);
    const auto middle = ((cable->getStartPoint() + cable->getEndPoint()) / 2 - cable->getPosition()).toFloat();
    input->doubleClick (*cable, middle);
    ASSERT_TRUE (tickUntil ([&] { return unitGrid()[(size_t) pos (2, 4)].inputMask == 0; }));
    runUntilIdle();
    EXPECT_EQ (findCable (2, 3, 2, 4), nullptr);
    EXPECT_EQ (grid().getCables().size(), 4);
}

TEST_F (GridUnitEditingTest, DeleteOrBackspaceWithACableSelectedDisconnectsIt)
{
    start();
    auto* cable = findCable (2, 4, 2, 5);
    const auto middle = ((cable->getStartPoint() + cable->getEndPoint()) / 2 - cable->getPosition()).toFloat();
    input->click (*cable, middle);
    EXPECT_TRUE (cable->getToggleState());
    EXPECT_EQ (grid().findSelectedCable(), cable);
    grid().grabKeyboardFocus();
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::backspaceKey)));
    const juce::Array<uint64_t> expected { entry (pos (2, 4), pos (2, 5), 2) };
    EXPECT_EQ (queuedConnections(), expected);
}

TEST_F (GridUnitEditingTest, RowSelectorDraggedFromRow1ToRow4PreviewsTheMoveAndTheUnitsRowsMove)
{
    start ([] (SimulatedUnit& u) {
        loadEmptyPreset (u);
        u.placeBlock (pos (1, 2), EffectId::firstAmp);
        u.placeBlock (pos (2, 2), EffectId::firstCab);
        u.placeBlock (pos (3, 2), EffectId::firstReverb);
        u.placeBlock (pos (4, 2), EffectId::firstAmp + 1, (uint16_t) (1u << 4));
        u.placeBlock (pos (4, 1), EffectId::firstShunt);
    });
    auto* selector = grid().getRowSelector();
    auto* handle = selector->getButton (1);
    const auto from = handle->getBounds().getCentre().toFloat();
    const auto to = from + juce::Point<float> (0.0f, 180.0f);
    input->press (*selector, from);
    input->moveTo (*selector, from + juce::Point<float> (0.0f, 90.0f));
    input->moveTo (*selector, to);
    ASSERT_EQ (handle->getTargetIndex(), 4);

    // Rows 2 to 4 shown one row up, row 4 empty, no cables; row 4 marked.
    EXPECT_EQ (grid().getCellEffectId (1, 2), EffectId::firstCab);
    EXPECT_EQ (grid().getCellEffectId (2, 2), EffectId::firstReverb);
    EXPECT_EQ (grid().getCellEffectId (3, 2), EffectId::firstAmp + 1);
    EXPECT_EQ (grid().getCellEffectId (3, 1), EffectId::firstShunt);
    EXPECT_EQ (grid().getCellEffectId (4, 2), 0);
    EXPECT_EQ (grid().getCellEffectId (4, 1), 0);
    EXPECT_TRUE (grid().getCables().isEmpty());
    EXPECT_TRUE (grid().getCell (4, 7)->hasTargetMark());
    EXPECT_FALSE (grid().getCell (3, 7)->hasTargetMark());
    EXPECT_TRUE (grid().getCell (0, 0)->isDimmed());
    ASSERT_NE (grid().getDragImage(), nullptr);
    EXPECT_EQ (grid().getDragImage()->getY(), grid().getCell (1, 0)->getY() + 180);
    testsupport::takeSnapshot (grid(), "grid-unit-row-drag", testsupport::darkBackground);

    input->release (*selector, to);
    EXPECT_EQ (grid().getDragImage(), nullptr);
    EXPECT_FALSE (grid().getCell (0, 0)->isDimmed());
    auto& move = operation (OperationId::moveBlock);
    ASSERT_TRUE (move.isRunning());
    EXPECT_EQ (move.position, 1);
    EXPECT_EQ (move.number, 7);
    EXPECT_EQ (move.loopLimit, 3);

    runUntilIdle();
    const auto cells = unitGrid();
    EXPECT_EQ (cells[(size_t) pos (4, 2)].blockId, EffectId::firstAmp);
    EXPECT_EQ (cells[(size_t) pos (1, 2)].blockId, EffectId::firstCab);
    EXPECT_EQ (cells[(size_t) pos (3, 2)].blockId, EffectId::firstAmp + 1);
    EXPECT_EQ (grid().getCellEffectId (4, 2), EffectId::firstAmp);
}

TEST_F (GridUnitEditingTest, ARowMoveThatIsRefusedOrTimesOutGivesEverythingBackAndShowsTheUnitsRouting)
{
    start ([] (SimulatedUnit& u) {
        loadEmptyPreset (u);
        u.placeBlock (pos (1, 2), EffectId::firstAmp);
        u.placeBlock (pos (2, 2), EffectId::firstCab);
        u.placeBlock (pos (2, 3), EffectId::firstReverb, (uint16_t) (1u << 2));
    });
    auto& editor = *window().getContent()->getEffectEditor();
    auto& strip = *window().getContent()->getControlStrip();
    auto* selector = grid().getRowSelector();
    const auto dragRowOneDown = [&] {
        auto* handle = selector->getButton (1);
        const auto from = handle->getBounds().getCentre().toFloat();
        const auto to = from + juce::Point<float> (0.0f, 180.0f);
        input->press (*selector, from);
        input->moveTo (*selector, from + juce::Point<float> (0.0f, 90.0f));
        input->moveTo (*selector, to);
        ASSERT_EQ (grid().getCellEffectId (1, 2), EffectId::firstCab);   // the preview
        input->release (*selector, to);
    };

    // The unit never answers the move: it times out.
    unit->setSilentCommand (54, true);
    dragRowOneDown();
    auto& move = operation (OperationId::moveBlock);
    ASSERT_TRUE (move.isRunning());
    ASSERT_TRUE (tickUntil ([&] { return ! grid().isGridEnabled(); }));
    ASSERT_TRUE (tickUntil ([&] { return ! move.isRunning(); }, 60000));
    unit->setSilentCommand (54, false);
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_TRUE (grid().isGridEnabled());
    EXPECT_TRUE (editor.areControlsEnabled());
    EXPECT_TRUE (strip.areControlsEnabled());
    EXPECT_TRUE (tickUntil ([&] { return gridMatchesUnit(); }, 5000));
    EXPECT_EQ (grid().getCellEffectId (1, 2), EffectId::firstAmp);
    EXPECT_EQ (unitGrid()[(size_t) pos (1, 2)].blockId, EffectId::firstAmp);
    runUntilIdle();

    // Refused: another move is queued already; the preview goes at once.
    ASSERT_TRUE (manager()->queueMoveBlock (pos (5, 0), 6, 1));
    dragRowOneDown();
    EXPECT_EQ (grid().getCellEffectId (1, 2), EffectId::firstAmp);
    EXPECT_EQ (grid().getCellEffectId (2, 2), EffectId::firstCab);
    EXPECT_FALSE (grid().getCables().isEmpty());
    runUntilIdle();
    EXPECT_TRUE (grid().isGridEnabled());
    EXPECT_TRUE (gridMatchesUnit());
}

TEST_F (GridUnitEditingTest, ColumnSelectorFrom5To2InvokesTheMoveWithPosition30Kind4Distance3)
{
    start();
    auto* selector = grid().getColumnSelector();
    auto* handle = selector->getButton (5);
    const auto from = handle->getBounds().getCentre().toFloat();
    const auto to = from - juce::Point<float> (273.0f, 0.0f);
    input->drag (*selector, from, to);

    auto& move = operation (OperationId::moveBlock);
    ASSERT_TRUE (move.isRunning());
    EXPECT_EQ (move.position, 30);
    EXPECT_EQ (move.number, 4);
    EXPECT_EQ (move.loopLimit, 3);
    EXPECT_EQ (GridUnitContent::encodeGridMove (30, 4, 3), (int) (0x7D1u | (30u << 16) | (3u << 24) | (4u << 28)));
    runUntilIdle();
    EXPECT_EQ (unitGrid()[(size_t) pos (2, 2)].blockId, EffectId::firstOutput);
}

TEST_F (GridUnitEditingTest, AMovePreviewShiftsTowardsTheOriginAndShowsTheTargetEmpty)
{
    std::array<GridCell, 84> pairs {};
    for (int i = 0; i < 84; ++i)
        pairs[(size_t) i] = { (uint16_t) (100 + i), 1 };

    struct Case { int origin, kind, distance; std::function<int (int row, int column)> source; };
    const Case cases[] {
        // Column 5 to 2: columns 2..4 move right, column 2 empty.
        { 5, 4, 3, [] (int r, int c) { return c >= 3 && c <= 5 ? pos (r, c - 1) : c == 2 ? -1 : pos (r, c); } },
        // Column 2 to 6.
        { 2, 5, 4, [] (int r, int c) { return c >= 2 && c <= 5 ? pos (r, c + 1) : c == 6 ? -1 : pos (r, c); } },
        // Row 4 to 0.
        { 4, 6, 4, [] (int r, int c) { return r >= 1 && r <= 4 ? pos (r - 1, c) : r == 0 ? -1 : pos (r, c); } },
        // Distance 0 shifts nothing; a target outside the grid shifts nothing.
        { 0, 4, 0, [] (int r, int c) { return pos (r, c); } },
        { 3, 7, 5, [] (int r, int c) { return pos (r, c); } },
    };
    for (const auto& c : cases)
    {
        auto shifted = pairs;
        GridUnitContent::shiftRoutingPairs (shifted, c.origin, c.kind, c.distance);
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 14; ++col)
            {
                const int from = c.source (r, col);
                const auto& pair = shifted[(size_t) pos (r, col)];
                EXPECT_EQ (pair.blockId, from < 0 ? 0 : 100 + from) << c.kind << " " << r << " " << col;
                EXPECT_EQ (pair.inputMask, 0);
            }
    }
}

TEST_F (GridUnitEditingTest, KeysDeleteAShuntResetRefusesItArrowsStartAtTheTopLeftAndCtrlDeleteIsNotHandled)
{
    start ([] (SimulatedUnit& u) { u.placeBlock (pos (0, 1), EffectId::firstShunt + 5); });
    grid().grabKeyboardFocus();

    // An arrow without a selection selects (0, 0); Up in row 0 stays there.
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return cellSelected (0, 0); }));
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    testsupport::pumpPending();
    EXPECT_TRUE (cellSelected (0, 0));
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return cellSelected (0, 1); }));

    // The shunt: no reset, Ctrl+Delete not handled, Delete deletes it.
    EXPECT_FALSE (grid().resetSelectedBlock());
    EXPECT_FALSE (grid().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::deleteKey)));
    auto& deletion = operation (OperationId::deleteBlock);
    ASSERT_TRUE (deletion.isRunning());
    EXPECT_EQ (deletion.position, pos (0, 1));
    runUntilIdle();
    EXPECT_EQ (unitGrid()[(size_t) pos (0, 1)].blockId, 0);
    // The pending selection kept the place.
    EXPECT_TRUE (cellSelected (0, 1));

    // Delete on an empty cell and with nothing selected is not handled.
    EXPECT_FALSE (grid().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    grid().updateGrid();
    EXPECT_FALSE (grid().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    // Reset of a block is queued.
    clickCell (2, 1);
    EXPECT_TRUE (grid().resetSelectedBlock());
    EXPECT_TRUE (operation (OperationId::resetBlock).isRunning());
}

TEST_F (GridUnitEditingTest, EscapeAndReturnInKeyboardFocusMode)
{
    start();
    std::vector<int> shown;
    grid().onShowBlock = [&] (int effectId, bool) { shown.push_back (effectId); };
    clickCell (2, 2);
    ASSERT_TRUE (cellSelected (2, 2));

    grid().setGridFocusMode (true);
    EXPECT_TRUE (grid().isGridFocusMode());
    EXPECT_TRUE (grid().hasKeyboardFocus (false));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return cellSelected (2, 2); }));
    shown.clear();
    // In the mode, arrows move without showing the block in the editor.
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return cellSelected (2, 3); }));
    EXPECT_TRUE (shown.empty());

    // Escape leaves the mode and selects the cell of its start again.
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (grid().isGridFocusMode());
    EXPECT_TRUE (cellSelected (2, 2));

    // Return leaves the mode and clicks the selected cell: the editor shows it.
    grid().setGridFocusMode (true);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return cellSelected (2, 2); }));
    shown.clear();
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (grid().isGridFocusMode());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! shown.empty(); }));
    EXPECT_EQ (shown.back(), (int) EffectId::firstCab);

    // Escape out of the mode clears every selection.
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    int r = 0, c = 0;
    EXPECT_FALSE (grid().getSelectedCell (r, c));
}

TEST_F (GridUnitEditingTest, AnInsertRefusedForCpuShowsTheMessageOnceNoRoomShowsItsOwnAndSuccessNothing)
{
    start();
    struct Case { int fixedLoad; uint16_t block; int row, column; const char* text; };
    const Case cases[] {
        { 88, (uint16_t) (EffectId::firstAmp + 1), 4, 4, "Unable to add block: Insufficient CPU %." },
        { -1, EffectId::firstAmp, 4, 5, "Unable to add block: The preset has no more room for this block type." },
        { -1, (uint16_t) (EffectId::firstReverb + 1), 4, 6, nullptr },
    };
    for (const auto& c : cases)
    {
        prompts.clearShown();
        unit->setFixedCpuLoad (c.fixedLoad);
        clickCell (c.row, c.column);
        ASSERT_TRUE (grid().insertBlockAtSelectedCell (c.block));
        runUntilIdle();
        testsupport::pumpPending();
        if (c.text != nullptr)
        {
            EXPECT_EQ (countPrompts (c.text), 1) << c.text;
            EXPECT_EQ (prompts.getShown().size(), 1u);
            EXPECT_EQ (prompts.getShown().front().title, "Tarqon-Edit III");
            EXPECT_EQ (unitGrid()[(size_t) pos (c.row, c.column)].blockId, 0);
        }
        else
        {
            EXPECT_TRUE (prompts.getShown().empty());
            EXPECT_EQ (unitGrid()[(size_t) pos (c.row, c.column)].blockId, c.block);
            EXPECT_EQ (grid().getCellEffectId (c.row, c.column), c.block);
        }
        EXPECT_EQ (manager()->getInsertResultCode(), c.text == nullptr ? 0 : c.fixedLoad > 0 ? 7 : 2);
    }
}

TEST_F (GridUnitEditingTest, DisconnectSelectedBlockReturnsWhetherTheOperationWasStarted)
{
    start();
    int r = 0, c = 0;
    EXPECT_FALSE (grid().disconnectSelectedBlock());
    EXPECT_FALSE (grid().getSelectedCell (r, c));

    clickCell (2, 2);
    ASSERT_TRUE (grid().disconnectSelectedBlock());
    const juce::Array<uint64_t> expected { entry (pos (2, 1), pos (2, 2), 2), entry (pos (2, 2), pos (2, 3), 2) };
    EXPECT_EQ (queuedConnections(), expected);
    // Block Connect is running: a second request starts nothing.
    EXPECT_FALSE (grid().disconnectSelectedBlock());
    EXPECT_EQ (queuedConnections(), expected);

    runUntilIdle();
    EXPECT_EQ (grid().getCables().size(), 3);
    EXPECT_EQ (unitGrid()[(size_t) pos (2, 2)].inputMask, 0);
    EXPECT_EQ (unitGrid()[(size_t) pos (2, 3)].inputMask, 0);
}

TEST_F (GridUnitEditingTest, ADoubleClickOnACellBypassesItsBlockOnTheUnit)
{
    start();
    auto* cell = grid().getCell (2, 1);
    input->doubleClick (*cell, { 20.0f, 30.0f });
    ASSERT_TRUE (tickUntil ([&] { return onUnit ([] (SimUnitState& s) {
        return (s.findBlock (EffectId::firstAmp)->bypassMask & 1) != 0; }); }));
    ASSERT_TRUE (tickUntil ([&] { return ! grid().getCell (2, 1)->isEngaged(); }));
}
} // namespace griduniteditingtest
