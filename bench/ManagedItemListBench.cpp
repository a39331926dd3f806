#include <benchmark/benchmark.h>

#include "manager/ManagedItemList.h"

namespace
{
// A cab tab with two user banks: 2048 slots, one in eight empty, the others
// named with numbers in mixed case, in no order.
void fillCabTab (ManagedItemList& list)
{
    list.reset (1, 2048);
    for (int i = 0; i < 2048; ++i)
    {
        const int shuffled = (i * 7919) % 2048;
        const auto name = (shuffled % 8) == 0 ? juce::String ("<EMPTY>")
                                              : ((shuffled & 1) ? "4x12 Cab " : "4X12 cab ") + juce::String (shuffled);
        list.setName (i, name, false);
    }
}

void BM_ManagedItemListAlphabetize2048 (benchmark::State& state)
{
    ManagedItemList list;
    for (auto _ : state)
    {
        state.PauseTiming();
        fillCabTab (list);
        state.ResumeTiming();
        benchmark::DoNotOptimize (list.alphabetize (0, 2048));
    }
}
BENCHMARK (BM_ManagedItemListAlphabetize2048)->Unit (benchmark::kMillisecond);

void BM_ManagedItemListCollectFlagged2048 (benchmark::State& state)
{
    ManagedItemList list;
    fillCabTab (list);
    for (int i = 0; i < 2048; i += 5)
        list.markQueued (i);
    for (auto _ : state)
    {
        juce::Array<int> flagged;
        list.collectFlagged (flagged);
        benchmark::DoNotOptimize (flagged);
    }
}
BENCHMARK (BM_ManagedItemListCollectFlagged2048)->Unit (benchmark::kMicrosecond);
}
