#include <benchmark/benchmark.h>

#include "modelsvc/client/ServiceReplies.h"
#include "platform/WebRequest.h"
#include "sim/SimModelService.h"

namespace
{
// A page of 25 tones as the simulated service sends it: every field the
// client reads, and the metadata the screens read from the raw objects.
juce::MemoryBlock tonePageReply()
{
    SimModelService::Options options;
    options.openCatalogue = true;
    SimModelService service (options);

    WebRequest request;
    WebRequest::Options get;
    get.url = service.getBaseUrl() + "/api/v1/tones/search?page=1&page_size=25";
    return request.perform (get).body;
}

// Reading the page into its records, raw objects included.
void BM_ReadTonePage (benchmark::State& state)
{
    const auto body = tonePageReply();
    const auto page = t3k::replies::readTonePage (body.getData(), body.getSize());
    if (! page.has_value() || page->data.size() != 25)
    {
        state.SkipWithError ("the simulated service gave no page of 25 tones");
        return;
    }

    for (auto _ : state)
    {
        auto read = t3k::replies::readTonePage (body.getData(), body.getSize());
        benchmark::DoNotOptimize (read);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (body.getSize()));
    state.counters["reply_bytes"] = static_cast<double> (body.getSize());
}
BENCHMARK (BM_ReadTonePage)->Unit (benchmark::kMicrosecond);
}
