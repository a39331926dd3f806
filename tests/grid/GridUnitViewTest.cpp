// The routing grid's view of the unit, end to end: the main window connected
// to the simulated unit, ticks driven by the test.
#include "GridUnitFixture.h"

#include "../controls/RepaintCounter.h"
#include "editor/K3EffectEditorContent.h"
#include "widgets/QVLLabelComponent.h"
#include "model/EffectIdentifiers.h"
#include "../controls/GridCellFixture.h"
#include "sim/SimStatedDeviceManager.h"
#include "support/Snapshot.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace gridunitviewtest
{
using namespace gridtest;

namespace
{
class GridUnitViewTest : public GridUnitFixture
{
};
}

TEST_F (GridUnitViewTest, ShowsThePresetsBlocksAndCablesAndAFrontPanelChangeOnTheNextTick)
{
    start();

    // The basic chain of preset 0 on the third row.
    const uint16_t chain[] { EffectId::firstInput, EffectId::firstAmp, EffectId::firstCab,
                             (uint16_t) getFirstEffectIdOfType (BlockType::delay), EffectId::firstReverb,
                             EffectId::firstOutput };
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ (grid().getCellEffectId (2, c), chain[c]) << c;
    ASSERT_EQ (grid().getCables().size(), 5);
    auto* cable = findCable (2, 1, 2, 2);
    ASSERT_NE (cable, nullptr);
    EXPECT_EQ (cable->getStartPoint(), grid().getJackPoint (2, 1, true));
    EXPECT_EQ (cable->getEndPoint(), grid().getJackPoint (2, 2, false));
    // The shipped skin: cells 55 x 41 from (21, 11), 91 by 60 apart.
    EXPECT_EQ (grid().getJackPoint (2, 1, true), juce::Point<int> (21 + 91 + 55, 11 + 120 + 20));

    // A block and a cable placed at the unit's front panel show on the tick
    // that takes the polled state over.
    ASSERT_TRUE (unit->placeBlock (pos (3, 6), EffectId::firstReverb + 1, (uint16_t) (1u << 2)));
    ASSERT_TRUE (waitPublished ([] (const PresetState& s) { return pairOf (s, pos (3, 6)).blockId != 0; }));
    EXPECT_EQ (grid().getCellEffectId (3, 6), 0);
    tick();
    EXPECT_EQ (grid().getCellEffectId (3, 6), EffectId::firstReverb + 1);
    EXPECT_NE (findCable (2, 5, 3, 6), nullptr);
    EXPECT_EQ (grid().getCables().size(), 6);
}

TEST_F (GridUnitViewTest, AnUnchangedTickRepaintsNoComponent)
{
    start();
    // Every repaint of a cell, jack, cable or selector reaches the grid's
    // own cached image, which counts it.
    auto& repaints = controltest::RepaintCounter::attachTo (grid());
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ (repaints.count, 0);

    // The counter sees a change.
    grid().setBlockInfoMode (true);
    EXPECT_GT (repaints.count, 0);
}

TEST_F (GridUnitViewTest, MaskBitsZeroAndFiveGiveTwoCablesEndingAtTheCellsInputSide)
{
    start();
    ASSERT_TRUE (unit->setCellInputs (pos (2, 4), 0b100001));
    ASSERT_TRUE (waitPublished ([] (const PresetState& s) { return pairOf (s, pos (2, 4)).inputMask == 0b100001; }));
    tick();

    auto* fromTop = findCable (0, 3, 2, 4);
    auto* fromBottom = findCable (5, 3, 2, 4);
    ASSERT_NE (fromTop, nullptr);
    ASSERT_NE (fromBottom, nullptr);
    EXPECT_EQ (findCable (2, 3, 2, 4), nullptr);
    for (auto* cable : { fromTop, fromBottom })
        EXPECT_EQ (cable->getEndPoint(), grid().getJackPoint (2, 4, false));
    EXPECT_EQ (fromTop->getStartPoint(), grid().getJackPoint (0, 3, true));
    EXPECT_EQ (fromBottom->getStartPoint(), grid().getJackPoint (5, 3, true));
}

TEST_F (GridUnitViewTest, MaskBitsOfColumnZeroDrawNoCable)
{
    start();
    ASSERT_TRUE (unit->setCellInputs (pos (2, 0), 0b111111));
    ASSERT_TRUE (waitPublished ([] (const PresetState& s) { return pairOf (s, pos (2, 0)).inputMask != 0; }));
    tick();
    EXPECT_EQ (grid().getCables().size(), 5);
}

TEST_F (GridUnitViewTest, AChangeOfTheSceneWordAloneAppliesThePendingSelectionWithoutNewCables)
{
    start();
    std::vector<CableComponent*> before (grid().getCables().begin(), grid().getCables().end());
    grid().setPendingCellSelection (2, 3);

    ASSERT_TRUE (unit->changeScene (3));
    ASSERT_TRUE (waitPublished ([] (const PresetState& s) { return s.bytes[PresetState::sceneOffset] == 3; }));
    int shown = -1;
    grid().onShowBlock = [&] (int effectId, bool) { shown = effectId; };
    // The tick that takes the published state over applies the selection.
    // A tick may take nothing: the engine only tries the worker's lock,
    // which the worker holds while it publishes its next poll (as on a
    // loaded machine), and asks again on a later tick.
    ASSERT_TRUE (tickUntil ([&] {
        PresetState taken;
        return manager()->getCurrentPresetState (taken) && taken.bytes[PresetState::sceneOffset] == 3;
    }));

    std::vector<CableComponent*> after (grid().getCables().begin(), grid().getCables().end());
    EXPECT_EQ (after, before);
    EXPECT_TRUE (cellSelected (2, 3));
    EXPECT_EQ (shown, getFirstEffectIdOfType (BlockType::delay));
    EXPECT_FALSE (grid().hasPendingSelection());
}

TEST_F (GridUnitViewTest, NothingIsAppliedDuringASelectorDragAndAllOfItOnTheFirstTickAfter)
{
    start();
    auto* selector = grid().getRowSelector();
    ASSERT_NE (selector, nullptr);
    auto* handle = selector->getButton (4);
    const auto centre = handle->getBounds().getCentre().toFloat();
    input->press (*selector, centre);
    ASSERT_TRUE (grid().isSelectorDragging());

    ASSERT_TRUE (unit->placeBlock (pos (4, 8), EffectId::firstAmp + 1));
    ASSERT_TRUE (unit->setBypass (EffectId::firstAmp, true));
    ASSERT_TRUE (waitPublished ([] (const PresetState& s) { return pairOf (s, pos (4, 8)).blockId != 0; }));
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_EQ (grid().getCellEffectId (4, 8), 0);
    EXPECT_TRUE (grid().getCell (2, 1)->isEngaged());
    EXPECT_TRUE (grid().getCables().isEmpty());

    // Released where it started: the cached view comes back and nothing is
    // queued; the next tick applies what arrived meanwhile.
    input->release (*selector, centre);
    EXPECT_FALSE (grid().isSelectorDragging());
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());
    EXPECT_EQ (grid().getCables().size(), 5);
    tick();
    EXPECT_EQ (grid().getCellEffectId (4, 8), EffectId::firstAmp + 1);
    ASSERT_TRUE (tickUntil ([&] { return ! grid().getCell (2, 1)->isEngaged(); }));
}

TEST_F (GridUnitViewTest, AltInvertsBlockInformationOnEveryTick)
{
    start();
    auto* cell = grid().getCell (2, 1);
    tick();
    EXPECT_EQ (cell->getLabelMode(), 0);

    grid().setBlockInfoMode (true);
    EXPECT_EQ (cell->getLabelMode(), 2);

    struct Case { bool info; bool alt; int mode; };
    for (const auto c : { Case { true, true, 0 }, Case { true, false, 2 }, Case { false, true, 2 }, Case { false, false, 0 } })
    {
        grid().setBlockInfoMode (c.info);
        juce::ModifierKeys::currentModifiers = c.alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
        window().timerCallback();
        juce::ModifierKeys::currentModifiers = {};
        EXPECT_EQ (cell->getLabelMode(), c.mode) << c.info << c.alt;
        EXPECT_EQ (grid().getCell (5, 13)->getLabelMode(), c.mode);
    }
}

TEST (GridUnitStateTest, ARecordWhoseEffectIdDiffersFromItsRoutingPairIsNotApplied)
{
    // The manager took a new routing over while its block records are still
    // those of the routing before (records and state are taken separately).
    SimStatedDeviceManager manager;
    GridUnitContent::Services services;
    services.deviceManager = &manager;
    services.skin = &widgettest::shippedSkin();
    GridUnitContent grid (services);

    PresetState state;
    const auto setPair = [&state] (int position, uint16_t id, uint16_t mask) {
        auto* b = state.bytes.data() + PresetState::gridOffset + 4 * (size_t) position;
        b[0] = (uint8_t) id; b[1] = (uint8_t) (id >> 8); b[2] = (uint8_t) mask; b[3] = (uint8_t) (mask >> 8);
    };
    setPair (pos (2, 1), EffectId::firstAmp + 1, 0);
    setPair (pos (2, 2), EffectId::firstCab, 1u << 2);
    manager.setPresetState (state.bytes.data(), state.bytes.size());
    const GridCellState stale = record (EffectId::firstAmp).bypassed().channel (2);
    const GridCellState current = record (EffectId::firstCab).bypassed().channel (1);
    manager.setGridRecord (pos (2, 1), stale);
    manager.setGridRecord (pos (2, 2), current);

    grid.syncWithDevice();

    auto* amp = grid.getCell (2, 1);
    EXPECT_EQ (amp->getEffectId(), EffectId::firstAmp + 1);
    EXPECT_TRUE (amp->isEngaged());
    EXPECT_EQ (amp->getChannel(), 0);
    EXPECT_NE (std::memcmp (amp->getBlockState().bytes.data(), stale.bytes.data(), GridCellState::size), 0);
    // A record of the pair's own block is applied.
    auto* cab = grid.getCell (2, 2);
    EXPECT_EQ (cab->getEffectId(), EffectId::firstCab);
    EXPECT_FALSE (cab->isEngaged());
    EXPECT_EQ (cab->getChannel(), 1);
    EXPECT_EQ (grid.getCables().size(), 1);
}

TEST_F (GridUnitViewTest, TheGridIsDisabledFromEachBeginEventToItsEnd)
{
    start();
    struct Pair { int begin, end; };
    const Pair pairs[] { { 3, 4 }, { 7, 8 }, { 9, 10 }, { 15, 16 }, { 21, 22 }, { 25, 26 }, { 27, 28 }, { 29, 30 },
                         { 31, 32 }, { 33, 34 }, { 35, 36 }, { 37, 38 }, { 39, 40 }, { 41, 42 }, { 43, 44 },
                         { 45, 46 }, { 47, 48 }, { 49, 50 }, { 55, 56 }, { 59, 60 }, { 61, 62 }, { 65, 66 },
                         { 71, 72 }, { 73, 74 }, { 75, 76 }, { 79, 80 } };
    auto deliver = [&] (int code) {
        manager()->postEvent (code, 0, 0);
        grid().changeListenerCallback (manager());
        // Delivered to the grid alone: no tick hands it on.
        manager()->takePendingEvent();
    };
    for (const auto p : pairs)
    {
        deliver (p.begin);
        EXPECT_FALSE (grid().isGridEnabled()) << p.begin;
        EXPECT_FALSE (grid().getCell (0, 0)->isEnabled());
        EXPECT_FALSE (grid().getJack (0, 1, true)->isEnabled());
        EXPECT_FALSE (grid().getRowSelector()->isEnabled());
        deliver (p.end);
        EXPECT_TRUE (grid().isGridEnabled()) << p.end;
        EXPECT_TRUE (grid().getCables().getFirst()->isEnabled());
    }
    // Other codes change nothing.
    deliver (3);
    deliver (5);
    deliver (77);
    EXPECT_FALSE (grid().isGridEnabled());
    deliver (4);
}

TEST_F (GridUnitViewTest, PausingCommunicationDisablesTheGridAndResumingEnablesIt)
{
    start();
    window().requestPauseToggle();
    ASSERT_TRUE (tickUntil ([&] { return transport()->isCommunicationPaused(); }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! grid().isGridEnabled(); }));

    window().requestPauseToggle();
    ASSERT_TRUE (tickUntil ([&] { return ! transport()->isCommunicationPaused(); }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return grid().isGridEnabled(); }));
}

TEST_F (GridUnitViewTest, TheBlockInformationAndGridFocusCommandsAndTheSelectedCellInTheCommandRules)
{
    start();
    target().performFromMenu (2512);
    EXPECT_TRUE (grid().isBlockInfoMode());
    tick();
    EXPECT_EQ (grid().getCell (2, 1)->getLabelMode(), 2);
    target().performFromMenu (2512);
    EXPECT_FALSE (grid().isBlockInfoMode());
    tick();
    EXPECT_EQ (grid().getCell (2, 1)->getLabelMode(), 0);

    target().performFromMenu (1500);
    EXPECT_TRUE (grid().isGridFocusMode());
    EXPECT_TRUE (grid().hasKeyboardFocus (false));
    grid().updateGrid();
    EXPECT_FALSE (grid().isGridFocusMode());

    // The rules see the selected cell: Bypass/Engage needs a bypassable block.
    const auto bypassEnabled = [&] {
        juce::ApplicationCommandInfo info (1206);
        target().getCommandInfo (1206, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };
    EXPECT_FALSE (bypassEnabled());
    clickCell (2, 1);
    EXPECT_TRUE (bypassEnabled());
    const auto state = target().takeStateSnapshot();
    EXPECT_TRUE (state.cellSelected);
    EXPECT_EQ (state.row, 2);
    EXPECT_EQ (state.column, 1);
    EXPECT_TRUE (state.cellHasConnections);
    EXPECT_EQ (state.effectId, EffectId::firstAmp);
}

TEST_F (GridUnitViewTest, UnpluggingTheUnitEmptiesAndDisablesTheGrid)
{
    start();
    clickCell (2, 1);
    grid().setBlockInfoMode (true);
    unit->unplug();
    ASSERT_TRUE (tickUntil ([&] { return ! window().isConnected(); }));
    tick();

    EXPECT_FALSE (grid().isGridEnabled());
    EXPECT_TRUE (grid().getCables().isEmpty());
    EXPECT_FALSE (grid().isBlockInfoMode());
    int row = 0, column = 0;
    EXPECT_FALSE (grid().getSelectedCell (row, column));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 14; ++c)
        {
            EXPECT_EQ (grid().getCellEffectId (r, c), 0);
            EXPECT_EQ (grid().getCell (r, c)->getLabelMode(), 0);
        }

    // Plugged in again, the grid comes back with the unit's preset.
    ASSERT_TRUE (unit->plugIn());
    ASSERT_TRUE (tickUntil ([&] { return grid().isGridEnabled() && gridMatchesUnit() && grid().getCables().size() == 5; }, 30000));
}

TEST_F (GridUnitViewTest, AClickOnACellShowsItsBlockInTheEditor)
{
    start();
    std::vector<std::pair<int, bool>> shown;
    grid().onShowBlock = [&] (int effectId, bool refresh) { shown.emplace_back (effectId, refresh); };

    clickCell (2, 1);
    ASSERT_FALSE (shown.empty());
    EXPECT_EQ (shown.back(), std::make_pair ((int) EffectId::firstAmp, true));
    EXPECT_TRUE (cellSelected (2, 1));
    // Its jacks are shown.
    EXPECT_TRUE (grid().getJack (2, 1, true)->hasShownMark());
    EXPECT_TRUE (grid().getJack (2, 1, false)->hasShownMark());

    // A click on the empty field clears the selection and the editor.
    input->click (grid(), { 600.0f, 6.0f });
    EXPECT_EQ (shown.back(), std::make_pair (0, true));
    EXPECT_FALSE (cellSelected (2, 1));
}

TEST_F (GridUnitViewTest, SnapshotOfTheGridWithTheUnitsPreset)
{
    start();
    ASSERT_TRUE (unit->placeBlock (pos (1, 2), EffectId::firstShunt, (uint16_t) (1u << 2)));
    ASSERT_TRUE (unit->placeBlock (pos (1, 3), getFirstEffectIdOfType (BlockType::chorus), (uint16_t) (1u << 1)));
    ASSERT_TRUE (unit->setCellInputs (pos (2, 4), (uint16_t) ((1u << 2) | (1u << 1))));
    ASSERT_TRUE (unit->setBypass (getFirstEffectIdOfType (BlockType::delay), true));
    ASSERT_TRUE (tickUntil ([&] { return gridMatchesUnit() && grid().getCables().size() == 8
                                         && ! grid().getCell (2, 3)->isEngaged(); }));
    clickCell (2, 2);
    ASSERT_TRUE (cellSelected (2, 2));
    grid().setBlockInfoMode (false);

    auto shot = testsupport::takeSnapshot (grid(), "grid-unit-preset", testsupport::darkBackground);
    EXPECT_EQ (shot.image.getWidth(), 1280);
    EXPECT_EQ (shot.image.getHeight(), 375);

    juce::Rectangle<int> b;
    // An empty cell's fill, in its middle.
    ASSERT_TRUE (grid().getCellBounds (4, 10, b));
    EXPECT_TRUE (shot.hasColourAt (b.getCentreX(), b.getCentreY(), juce::Colour (0xff25262b)));
    // A cable's colour at its middle: the straight cable (2,0) -> (2,1).
    auto* cable = findCable (2, 0, 2, 1);
    ASSERT_NE (cable, nullptr);
    const auto middle = (cable->getStartPoint() + cable->getEndPoint()) / 2;
    EXPECT_TRUE (shot.hasColourAt (middle.x, middle.y, juce::Colour (0xff8c8c8c), 24));
    EXPECT_TRUE (shot.lacksColourAt (middle.x, middle.y - 4, juce::Colour (0xff8c8c8c), 24));
    // The selected cell's border, at the middle of its left edge.
    ASSERT_TRUE (grid().getCellBounds (2, 2, b));
    EXPECT_TRUE (shot.hasColourAt (b.getX(), b.getCentreY(), juce::Colour (0xff4fa3ff), 24));
    EXPECT_TRUE (shot.hasColourAt (b.getX() + 1, b.getCentreY(), juce::Colour (0xff4fa3ff), 24));
    // An unselected block's border is not the accent.
    ASSERT_TRUE (grid().getCellBounds (2, 4, b));
    EXPECT_TRUE (shot.lacksColourAt (b.getX(), b.getCentreY(), juce::Colour (0xff4fa3ff), 24));
}

TEST_F (GridUnitViewTest, TheMainWindowsEditorShowsTheBlockOfAClickedCell)
{
    start();
    auto* editor = window().getContent()->getEffectEditor();
    ASSERT_NE (editor, nullptr);

    clickCell (2, 1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return editor->getEffectId() == EffectId::firstAmp; }));
    EXPECT_EQ (editor->getBlockNameLabel()->getText(), "Amp 1");

    // A click on the empty field leaves the editor without a block.
    input->click (grid(), { 600.0f, 6.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return editor->getEffectId() == 0; }));
}
} // namespace gridunitviewtest
