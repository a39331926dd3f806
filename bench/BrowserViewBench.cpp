#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "modelsvc/browser/DiscoverPage.h"
#include "modelsvc/browser/ResultsPage.h"
#include "modelsvc/browser/Tone3000View.h"
#include "modelsvc/client/TokenStore.h"
#include "sim/SimModelService.h"

#include <memory>

// The browser view against the simulated model service, signed in from a
// stored token pair. Measured: a search from startSearch until its first 25
// rows are laid out (the web request to the local service included; reported,
// no target), and setPage between the results and the discover page, both
// loaded (target under 2 ms).
namespace browserviewbench
{
struct SignedInView
{
    SignedInView()
    {
        folder.getFile().createDirectory();
        config.apiBase = service.getBaseUrl();
        config.webUrl = service.getBaseUrl();
        config.clientId = "simulated-client";
        config.tokenStoreFile = folder.getFile().getChildFile ("session.tokens");
        config.modelCacheFolder = folder.getFile().getChildFile ("model-cache");
        t3k::TokenStore (config.tokenStoreFile).save ({ service.issueToken(), "refresh-token", 0 });
        pinned = std::make_unique<t3k::ScopedServiceConfig> (config);
        view = std::make_unique<Tone3000View> ("Tarqon-Edit III", nullptr);
    }

    ~SignedInView()
    {
        view.reset();
        pinned.reset();
        folder.getFile().deleteRecursively();
    }

    bool searchArrived()
    {
        return BenchApplication::pumpUntil ([this] { return ! view->searchLoading && view->resultsPage->getNumRows() == 25; }, 15000);
    }

    SimModelService service;
    juce::TemporaryFile folder;
    t3k::ServiceConfig config;
    std::unique_ptr<t3k::ScopedServiceConfig> pinned;
    std::unique_ptr<Tone3000View> view;
};

void BM_BrowserViewSearchToFirstRows (benchmark::State& state)
{
    SignedInView rig;
    for (auto _ : state)
    {
        rig.view->startSearch();
        if (! rig.searchArrived())
        {
            state.SkipWithError ("the search did not arrive");
            return;
        }
        benchmark::DoNotOptimize (rig.view->resultsPage->relayout());
    }
}
BENCHMARK (BM_BrowserViewSearchToFirstRows)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_BrowserViewSetPageBetweenLoadedPages (benchmark::State& state)
{
    SignedInView rig;
    rig.view->startSearch();
    rig.view->showDiscover();
    if (! rig.searchArrived()
        || ! BenchApplication::pumpUntil ([&rig] {
               return rig.view->discoverPage->trendingList.getNumRows() > 0 && rig.view->discoverPage->latestList.getNumRows() > 0;
           }, 15000))
    {
        state.SkipWithError ("the pages did not load");
        return;
    }
    bool toResults = true;
    for (auto _ : state)
    {
        rig.view->setPage (toResults ? Tone3000View::results : Tone3000View::discover);
        toResults = ! toResults;
    }
}
BENCHMARK (BM_BrowserViewSetPageBetweenLoadedPages)->Unit (benchmark::kMicrosecond);
} // namespace browserviewbench
