#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "modelsvc/client/ImageLoader.h"
#include "sim/SimImages.h"
#include "sim/SimModelService.h"

namespace
{
// What a fetch job does with the bytes of a 2000 x 1500 JPEG cover: the
// header check, the decode, the cut to the centred square and the scaling
// to 512.
void BM_DecodeCropScaleJpeg (benchmark::State& state)
{
    const auto bytes = SimImages::jpeg (SimImages::drawCover (5, 2000, 1500));
    for (auto _ : state)
    {
        auto image = ui::ImageLoader::decodeImage (bytes.getData(), bytes.getSize(), 512);
        if (image.getWidth() != 512)
        {
            state.SkipWithError ("the cover did not decode to 512 x 512");
            return;
        }
        benchmark::DoNotOptimize (image);
    }
    state.counters["jpeg_bytes"] = static_cast<double> (bytes.getSize());
}
BENCHMARK (BM_DecodeCropScaleJpeg)->Unit (benchmark::kMillisecond);

// A request for an address the cache holds: the callback runs inside the
// call, nothing is fetched.
void BM_CachedRequest (benchmark::State& state)
{
    SimModelService service;
    ui::ImageLoader loader;
    const auto id = service.getToneIds().front();
    const auto url = service.getImageUrl (juce::String (id) + "." + SimModelService::coverExtension (id));

    ui::ImageLoader::Request handle;
    bool arrived = false;
    ui::ImageLoader::request (&loader, url, 512, handle, [&] (const juce::Image&) { arrived = true; });
    if (! BenchApplication::pumpUntil ([&] { return arrived; }, 15000))
    {
        state.SkipWithError ("the cover did not arrive from the simulated service");
        return;
    }

    int calls = 0;
    for (auto _ : state)
        ui::ImageLoader::request (&loader, url, 512, handle, [&calls] (const juce::Image&) { ++calls; });
    if (calls != (int) state.iterations())
        state.SkipWithError ("a cached request did not call back inside the call");
}
BENCHMARK (BM_CachedRequest)->Unit (benchmark::kMicrosecond);
}
