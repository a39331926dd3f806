#include <benchmark/benchmark.h>

#include "device/link/CabDumpMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SyxFileInfo.h"

#include <vector>

namespace
{
// A preset bank of model-16 dumps (2049 words each, five frames) of about
// the given size, with a cabinet dump after every preset so that every kind
// of counter is exercised.
juce::MemoryBlock makeBankFile (size_t totalBytes)
{
    juce::MemoryBlock file;
    file.ensureSize (totalBytes + (1 << 16));
    file.setSize (0);

    PresetImage image;
    std::vector<uint16_t> words (2049);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t> (i * 31);
    image.words = juce::MemoryBlock (words.data(), words.size() * 2);

    std::vector<uint32_t> samples (1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint32_t> (i * 0x01010101u);
    const juce::MemoryBlock cab (samples.data(), samples.size() * 4);

    juce::Array<juce::MidiMessage> frames;
    for (int n = 0; file.getSize() < totalBytes; ++n)
    {
        frames.clearQuick();
        splitPresetNumber (n % 1024, image.bank, image.slot);
        buildPresetDumpFrames (image, frames, 16);
        buildCabDumpFrames (static_cast<uint32_t> (n % 2048), cab, frames, 16);
        for (auto& f : frames)
            file.append (f.getRawData(), static_cast<size_t> (f.getRawDataSize()));
    }
    return file;
}

void BM_ClassifySyxFile (benchmark::State& state)
{
    const SyxFileInfo info (makeBankFile (static_cast<size_t> (state.range (0))));
    for (auto _ : state)
        benchmark::DoNotOptimize (info.analyse());
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (info.getData().getSize()));
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_ClassifySyxFile)->RangeMultiplier (4)->Range (1 << 18, 16 << 20)->Arg (20 << 20)->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);

void BM_ExtractSyxMessages (benchmark::State& state)
{
    const SyxFileInfo info (makeBankFile (static_cast<size_t> (state.range (0))));
    for (auto _ : state)
    {
        juce::OwnedArray<juce::MemoryBlock> pieces;
        info.extractMessages (0xFF, 16, pieces);
        benchmark::DoNotOptimize (pieces.size());
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (info.getData().getSize()));
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_ExtractSyxMessages)->RangeMultiplier (4)->Range (1 << 18, 16 << 20)->Arg (20 << 20)->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);

void BM_ReadSyxDumps (benchmark::State& state)
{
    const SyxFileInfo info (makeBankFile (static_cast<size_t> (state.range (0))));
    for (auto _ : state)
    {
        uint8_t a = 0, b = 0;
        juce::OwnedArray<juce::MemoryBlock> dumps;
        info.readDumpMessages (16, a, b, dumps);
        benchmark::DoNotOptimize (dumps.size());
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (info.getData().getSize()));
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_ReadSyxDumps)->RangeMultiplier (4)->Range (1 << 18, 16 << 20)->Arg (20 << 20)->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);
}
