// The menu bar while connected to the simulated unit: building its five
// menus as a person opening them one after another would, every command item
// with its info (text, enablement, tick, keys) from the command target.
// Needs a display.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/Tier3MenuBarModel.h"

namespace
{
void BM_BuildTheFiveMenusWhileConnected (benchmark::State& state)
{
    BenchApplication app (true);
    if (! app.startConnected (state))
        return;

    K3MenuBarModel model;
    const auto names = model.getMenuBarNames();
    int items = 0;
    for (auto _ : state)
    {
        items = 0;
        for (int i = 0; i < names.size(); ++i)
        {
            auto menu = model.getMenuForIndex (i, names[i]);
            items += menu.getNumItems();
            benchmark::DoNotOptimize (menu);
        }
    }
    state.counters["top_level_items"] = items;
}
}

BENCHMARK (BM_BuildTheFiveMenusWhileConnected)->Unit (benchmark::kMillisecond);
