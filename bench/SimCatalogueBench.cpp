#include <benchmark/benchmark.h>

#include "sim/SimBlockCatalogue.h"

// Building the simulated unit's block catalogue: every process that makes a
// simulated unit (the simulated editor as it starts, each test program) pays
// it once, before the unit can answer.
//   BM_SimBlockCatalogueFirstBuild  the first build in a fresh process, as a
//                                   program pays it (run it alone, filtered,
//                                   so that nothing warmed it before);
//   BM_SimBlockCatalogueBuild       each build after that.
namespace
{
int buildOnce()
{
    auto catalogue = SimBlockCatalogue::buildSeparate();
    return catalogue->getDefinitionCount();
}

void BM_SimBlockCatalogueFirstBuild (benchmark::State& state)
{
    int definitions = 0;
    for (auto _ : state)
        definitions = buildOnce();
    state.counters["definitions"] = definitions;
}

void BM_SimBlockCatalogueBuild (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (buildOnce());
}
}

BENCHMARK (BM_SimBlockCatalogueFirstBuild)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SimBlockCatalogueBuild)->Unit (benchmark::kMillisecond);
