// Hit testing against the routing grid's cables: a grid holding every cable
// it can hold (6 x 6 between each of its 13 pairs of neighbouring columns,
// 468 cables), asked which component lies under a point the way the mouse
// dispatch asks, at a point on a cable, on a jack at a cable's end and on
// empty grid.
#include <benchmark/benchmark.h>

#include "grid/CableComponent.h"

#include <memory>
#include <vector>

namespace
{
struct FullGrid
{
    FullGrid()
    {
        grid.setBounds (0, 0, 1280, 375);
        grid.setVisible (true);   // getComponentAt looks into visible components only
        // The shipped geometry: top-left cell 21, 11, 55 x 41, spacing 91 x 60.
        for (int column = 1; column < 14; ++column)
            for (int row = 0; row < 6; ++row)
                for (int from = 0; from < 6; ++from)
                {
                    auto cable = std::make_unique<CableComponent> (2.0f, juce::Colours::grey, juce::Colours::blue, 8);
                    cable->setCells ({ from, column - 1 }, { row, column });
                    grid.addAndMakeVisible (*cable);
                    cable->setEndPoints ({ 21 + (column - 1) * 91 + 55, 11 + from * 60 + 20 },
                                         { 21 + column * 91, 11 + row * 60 + 20 });
                    cables.push_back (std::move (cable));
                }
    }

    juce::Component grid;
    std::vector<std::unique_ptr<CableComponent>> cables;
};

FullGrid& fullGrid()
{
    static FullGrid instance;
    return instance;
}

void hitTest (benchmark::State& state, juce::Point<int> point, bool expectCable)
{
    auto& g = fullGrid();
    juce::Component* hit = nullptr;
    for (auto _ : state)
    {
        hit = g.grid.getComponentAt (point);
        benchmark::DoNotOptimize (hit);
    }
    // Each point is chosen for what lies under it: say so if it does not.
    const bool onCable = dynamic_cast<CableComponent*> (hit) != nullptr;
    if (onCable != expectCable)
        state.SkipWithError (onCable ? "a cable took the point" : "no cable took the point");
    state.counters["cables"] = (double) g.cables.size();
}

// On the straight cable from row 2 of column 6 into row 2 of column 7.
void BM_CableHitOnACable (benchmark::State& state) { hitTest (state, { 21 + 6 * 91 + 55 + 18, 11 + 2 * 60 + 20 }, true); }
// Next to the input jack of row 3, column 7, where every cable into it ends.
void BM_CableHitNearAJack (benchmark::State& state) { hitTest (state, { 21 + 7 * 91 - 3, 11 + 3 * 60 + 20 }, false); }
// Just after the outputs of column 6, half-way between rows 0 and 1: inside
// the bounds of every cable that leaves row 0 downwards, on none of them.
void BM_CableHitOnEmptyGrid (benchmark::State& state) { hitTest (state, { 21 + 6 * 91 + 55 + 4, 11 + 20 + 30 }, false); }
}

BENCHMARK (BM_CableHitOnACable);
BENCHMARK (BM_CableHitNearAJack);
BENCHMARK (BM_CableHitOnEmptyGrid);
