// Reading the skin document of the embedded archive ("__components.xml")
// into the tree the skin works on, as start-up does on its main thread.
#include <benchmark/benchmark.h>

#include "base/XmlText.h"
#include "platform/EmbeddedArchives.h"

namespace
{
void BM_ParseSkinDocument (benchmark::State& state)
{
    auto archive = EmbeddedArchives::openAppArchive();
    juce::MemoryBlock text;
    if (archive == nullptr || ! EmbeddedArchives::readEntry (*archive, "__components.xml", text))
    {
        state.SkipWithError ("the skin document is not in the archive");
        return;
    }

    for (auto _ : state)
    {
        auto root = parseXmlData (text.getData(), text.getSize());
        if (root == nullptr)
        {
            state.SkipWithError ("the skin document did not parse");
            break;
        }
        benchmark::DoNotOptimize (root.get());
    }
    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (text.getSize()));
}
BENCHMARK (BM_ParseSkinDocument)->Unit (benchmark::kMillisecond);
}
