#pragma once

// The routing grid in the main window, connected to the simulated unit, with
// the window's ticks in the test's hands: the window's timer is stopped once
// the unit is identified, and tick() runs one tick of the main loop. The
// program clock moves on 100 ms per tick, so the polling thread reads the
// unit's state as it would.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "device/engine/DeviceManagerThread.h"
#include "device/engine/NamedOperations.h"
#include "grid/GridUnitContent.h"
#include "sim/SimCpuModel.h"

#include <functional>
#include <vector>

namespace gridtest
{
constexpr int pos (int row, int column) { return row + column * 6; }

// A connection entry as the grid queues it.
constexpr uint64_t entry (int source, int destination, uint32_t kind)
{
    return (uint64_t) source | ((uint64_t) destination << 8) | ((uint64_t) kind << 32);
}

class GridUnitFixture : public apptest::ConnectedUnitFixture
{
protected:
    GridUnitContent& grid() { return *window().getContent()->getGrid(); }

    // Connected, idle, the grid showing the unit's preset, the ticks stopped.
    void start (std::function<void (SimulatedUnit&)> prepareUnit = {})
    {
        makeUnit();
        if (prepareUnit)
            prepareUnit (*unit);
        connectIdle();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        window().stopTimer();
        ASSERT_TRUE (tickUntil ([&] { return gridMatchesUnit(); }));
        runUntilIdle();
    }

    // Started on an empty preset holding the blocks given as {position, id}.
    void startWithBlocks (std::initializer_list<std::pair<int, int>> blocks)
    {
        const std::vector<std::pair<int, int>> placed (blocks);
        start ([placed] (SimulatedUnit& u) {
            loadEmptyPreset (u);
            for (const auto& [position, id] : placed)
                u.placeBlock (position, id);
        });
    }

    void tick()
    {
        clock.advance (100);
        window().timerCallback();
        testsupport::pumpPending();
    }

    bool tickUntil (const std::function<bool()>& condition, int deadlineMs = 20000)
    {
        return testsupport::pumpUntil ([&] {
            tick();
            return condition();
        }, deadlineMs);
    }

    void runUntilIdle()
    {
        ASSERT_TRUE (tickUntil ([&] { return manager()->isIdle(); }));
        // The state after the last operation reaches the grid.
        ASSERT_TRUE (tickUntil ([&] { return gridMatchesUnit(); }));
    }

    // The unit's routing as it holds it now.
    std::array<SimPreset::Cell, SimGrid::cells> unitGrid()
    {
        return onUnit ([] (SimUnitState& s) { return s.getEditBuffer().grid; });
    }

    static int cablesOfMask (int column, uint16_t mask)
    {
        if (column == 0)
            return 0;
        int n = 0;
        for (int j = 0; j < 6; ++j)
            n += (mask >> j) & 1;
        return n;
    }

    // Every cell shows the unit's block and there is one cable per mask bit.
    bool gridMatchesUnit()
    {
        const auto cells = unitGrid();
        int expectedCables = 0;
        for (int i = 0; i < SimGrid::cells; ++i)
        {
            if (grid().getCellEffectId (i % 6, i / 6) != cells[(size_t) i].blockId)
                return false;
            expectedCables += cablesOfMask (i / 6, cells[(size_t) i].inputMask);
        }
        return grid().getCables().size() == expectedCables;
    }

    // Waits (without ticking the window) until the polling thread has
    // published a state that satisfies the condition.
    bool waitPublished (const std::function<bool (const PresetState&)>& condition)
    {
        return testsupport::pumpUntil ([&] {
            clock.advance (100);
            PresetState state;
            auto* poller = manager()->getPollingThread();
            return poller != nullptr && poller->tryGetPolledState (state) && condition (state);
        }, 20000);
    }

    static GridCell pairOf (const PresetState& state, int position)
    {
        const auto* b = state.bytes.data() + PresetState::gridOffset + 4 * (size_t) position;
        return { (uint16_t) (b[0] | (b[1] << 8)), (uint16_t) (b[2] | (b[3] << 8)) };
    }

    // An empty preset of the unit's memory in the edit buffer.
    static void loadEmptyPreset (SimulatedUnit& u)
    {
        u.withState ([] (SimUnitState& s) {
            for (int n = 1; n < s.getPresetCount(); ++n)
                if (s.getPresetMemory().isEmptySlot (n))
                {
                    s.changePreset (n);
                    return;
                }
        });
    }

    JackComponent& jack (int row, int column, bool input)
    {
        auto* j = grid().getJack (row, column, input);
        EXPECT_NE (j, nullptr);
        return *j;
    }

    void clickJack (int row, int column, bool inputJack)
    {
        auto& j = jack (row, column, inputJack);
        input->click (j, j.getLocalBounds().getCentre().toFloat());
    }

    void clickCell (int row, int column)
    {
        auto* cell = grid().getCell (row, column);
        input->click (*cell, { 20.0f, 30.0f });
        testsupport::pumpPending();
    }

    bool cellSelected (int row, int column)
    {
        int r = -1, c = -1;
        return grid().getSelectedCell (r, c) && r == row && c == column;
    }

    PresetStateMachine& operation (OperationId id) { return manager()->getOperation (id); }

    juce::Array<uint64_t> queuedConnections() { return operation (OperationId::blockConnect).connectionList; }

    int countPrompts (const juce::String& text)
    {
        int n = 0;
        for (const auto& shown : prompts.getShown())
            n += (shown.text == text || shown.title == text) ? 1 : 0;
        return n;
    }

    CableComponent* findCable (int sourceRow, int sourceColumn, int row, int column)
    {
        for (auto* cable : grid().getCables())
        {
            CableComponent::Cell s, d;
            cable->getCells (s, d);
            if (s.row == sourceRow && s.column == sourceColumn && d.row == row && d.column == column)
                return cable;
        }
        return nullptr;
    }
};
}
