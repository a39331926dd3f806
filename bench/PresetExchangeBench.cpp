#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "online/TarqonChangeDlg.h"
#include "platform/WebRequest.h"
#include "sim/SimPresetExchange.h"
#include "skin/K3SkinManager.h"
#include "widgets/QvlScrollableListCtrl.h"

namespace
{
// A page of 25 presets as the simulated exchange sends it.
juce::MemoryBlock presetPageReply()
{
    SimPresetExchange exchange;
    WebRequest request;
    WebRequest::Options get;
    get.url = PresetExchangeClient::buildSearchUrl (exchange.getBaseUrl(), {});
    return request.perform (get).body;
}

// Reading the reply into its items.
void BM_PresetExchangeReadPage (benchmark::State& state)
{
    const auto body = presetPageReply();
    PresetExchangePage page;
    if (! presetexchange::readItemsPage (body.getData(), body.getSize(), page) || page.items.size() != 25)
    {
        state.SkipWithError ("the simulated exchange gave no page of 25 presets");
        return;
    }
    for (auto _ : state)
    {
        PresetExchangePage read;
        benchmark::DoNotOptimize (presetexchange::readItemsPage (body.getData(), body.getSize(), read));
    }
    state.counters["reply_bytes"] = static_cast<double> (body.getSize());
}
BENCHMARK (BM_PresetExchangeReadPage)->Unit (benchmark::kMicrosecond);

// Reading the reply and refilling the window's list with it, as a search's
// answer does.
void BM_PresetExchangeReadAndRefill (benchmark::State& state)
{
    BenchApplication app (false);
    if (! app.loadResources (state))
        return;
    const auto body = presetPageReply();
    TarqonChangeDlg dialog (app.get().getSkinManager());

    for (auto _ : state)
    {
        PresetExchangeClient::SearchResult result;
        result.ok = presetexchange::readItemsPage (body.getData(), body.getSize(), result.page);
        dialog.showResults (result, 1);
    }
    if (dialog.getList() == nullptr || dialog.getList()->getNumCellsWithText() != 25)
        state.SkipWithError ("the list was not refilled with 25 presets");
}
BENCHMARK (BM_PresetExchangeReadAndRefill)->Unit (benchmark::kMillisecond);
}
