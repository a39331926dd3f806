#include <benchmark/benchmark.h>

#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/ir/IrDataCipher.h"
#include "irnam/ir/IrFile.h"

#include <cmath>
#include <vector>

namespace
{
std::vector<double> decayingSamples (size_t n)
{
    std::vector<double> s (n);
    for (size_t i = 0; i < n; ++i)
        s[i] = std::sin (0.03 * static_cast<double> (i)) * std::exp (-0.0005 * static_cast<double> (i));
    return s;
}

juce::MemoryBlock plenaraBlock()
{
    const auto samples = decayingSamples (65528);
    juce::MemoryBlock block;
    buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::plenara, "Bench", DeviceIrFormat::plenaraWords, block);
    return block;
}
}

// The cipher over an IR file's 65536 samples (32768 blocks).
static void BM_EncipherIrData65536 (benchmark::State& state)
{
    std::vector<uint32_t> words (65536, 0x3F000000u);
    for (auto _ : state)
    {
        encipherIrData (words.data(), static_cast<int> (words.size()));
        benchmark::DoNotOptimize (words.data());
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * 65536 * 4);
}
BENCHMARK (BM_EncipherIrData65536);

// A full-resolution block into its 258 messages and back.
static void BM_BuildPlenaraDump (benchmark::State& state)
{
    const auto block = plenaraBlock();
    juce::MemoryBlock dump;
    for (auto _ : state)
        benchmark::DoNotOptimize (buildHighResCabSysEx (block, 16, 6, 0, dump));
}
BENCHMARK (BM_BuildPlenaraDump)->Unit (benchmark::kMillisecond);

static void BM_DecodePlenaraDump (benchmark::State& state)
{
    juce::MemoryBlock dump, block;
    buildHighResCabSysEx (plenaraBlock(), 16, 6, 0, dump);
    bool ok = false;
    for (auto _ : state)
        benchmark::DoNotOptimize (ok = decodeSysExDump (dump, block));
    state.counters["words"] = ok ? static_cast<double> (block.getSize() / 4) : 0.0;
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (dump.getSize()));
}
BENCHMARK (BM_DecodePlenaraDump)->Unit (benchmark::kMillisecond);

static void BM_ReadIrFile65536 (benchmark::State& state)
{
    const auto samples = decayingSamples (65536);
    juce::MemoryBlock image;
    buildIrFileImage (samples.data(), samples.size(), "Bench", image);
    std::vector<double> out;
    int n = 0;
    bool processed = false;
    juce::String name;
    for (auto _ : state)
        benchmark::DoNotOptimize (readIrFileData (image, out, n, processed, name));
}
BENCHMARK (BM_ReadIrFile65536)->Unit (benchmark::kMillisecond);
