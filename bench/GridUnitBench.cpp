// The routing grid's per-tick work: the sync of a tick on which the unit's
// state has not changed (the compare of two words and the 336 bytes of
// routing, and the cells' unchanged records), and a full rebuild of a grid
// with a block in each of the 84 cells and all 468 cables it can hold. The
// grid is made with the shipped skin; the state comes straight from a device
// manager that holds it.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "grid/GridUnitContent.h"
#include "sim/SimStatedDeviceManager.h"
#include "sim/SimUnitState.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"

#include <memory>

namespace
{
struct GridBench
{
    GridBench()
    {
        if (! app.loadResources())
            return;
        GridUnitContent::Services services;
        services.deviceManager = &manager;
        services.skin = app.get().getSkinManager();
        services.imageDepot = app.get().getImageDepot();
        grid = std::make_unique<GridUnitContent> (services);
        grid->setVisible (true);
        grid->resetForDisconnect (true);
    }

    // The preset the simulated unit starts on.
    void loadBasicPreset()
    {
        SimUnitState unit;
        const auto record = unit.getPresetStateRecord();
        manager.setPresetState (record.data(), record.size());
    }

    // A block in every cell, every cable between neighbouring columns.
    void loadFullGrid()
    {
        PresetState state;
        for (int position = 0; position < Grid::numCells; ++position)
        {
            const auto id = (uint16_t) (position < 64 ? 1024 + position : 37 + position);
            const uint16_t mask = position >= Grid::numRows ? 0x3f : 0;
            auto* b = state.bytes.data() + PresetState::gridOffset + 4 * (size_t) position;
            b[0] = (uint8_t) (id & 0xff);
            b[1] = (uint8_t) (id >> 8);
            b[2] = (uint8_t) mask;
            b[3] = 0;
        }
        manager.setPresetState (state.bytes.data(), state.bytes.size());
    }

    BenchApplication app { false };
    SimStatedDeviceManager manager;
    std::unique_ptr<GridUnitContent> grid;
};

// The one grid, or null after telling the benchmark why there is none.
GridBench* bench (benchmark::State& state)
{
    static GridBench instance;
    if (instance.grid == nullptr)
    {
        state.SkipWithError (instance.app.getError());
        return nullptr;
    }
    return &instance;
}

void BM_GridSyncUnchanged (benchmark::State& state)
{
    auto* b = bench (state);
    if (b == nullptr)
        return;
    b->loadBasicPreset();
    b->grid->syncWithDevice();
    for (auto _ : state)
        b->grid->syncWithDevice();
    state.counters["cables"] = (double) b->grid->getCables().size();
}

void BM_GridRebuildFull (benchmark::State& state)
{
    auto* b = bench (state);
    if (b == nullptr)
        return;
    b->loadFullGrid();
    b->grid->syncWithDevice();
    for (auto _ : state)
        b->grid->rebuildFromState();
    state.counters["cables"] = (double) b->grid->getCables().size();
    if (b->grid->getCables().size() != 468)
        state.SkipWithError ("the grid does not hold all 468 cables");
}
}

BENCHMARK (BM_GridSyncUnchanged)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GridRebuildFull)->Unit (benchmark::kMillisecond);
