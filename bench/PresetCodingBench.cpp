#include <benchmark/benchmark.h>

#include "device/link/PresetDumpMessages.h"
#include "library/HuffmanCoder.h"
#include "library/PresetTranslator.h"

#include <random>
#include <vector>

namespace
{
// Preset-like bytes: mostly zeros and a few recurring parameter words, as the
// body of an image holds them (kind 0); or flat random bytes, the coder's
// worst case (kind 1).
std::vector<uint8_t> makeInput (size_t length, int kind)
{
    std::mt19937 random (static_cast<uint32_t> (length + static_cast<size_t> (kind)));
    std::vector<uint8_t> bytes (length, 0);
    const uint16_t words[] = { 0x7FFF, 0x6CBB, 0xCCCB, 0x0001, 0x0003, 0x008B, 0xFFFE, 0x4000 };
    for (size_t i = 0; i + 1 < length; i += 2)
    {
        uint16_t w = 0;
        if (kind == 1)
            w = static_cast<uint16_t> (random());
        else if (random() % 3 == 0)
            w = random() % 4 == 0 ? static_cast<uint16_t> (random() & 0x3FF) : words[random() % 8];
        bytes[i] = static_cast<uint8_t> (w & 0xFF);
        bytes[i + 1] = static_cast<uint8_t> (w >> 8);
    }
    return bytes;
}

void BM_HuffmanEncode (benchmark::State& state)
{
    const auto input = makeInput (static_cast<size_t> (state.range (0)), static_cast<int> (state.range (1)));
    std::vector<uint8_t> out (input.size() * 3 + 512, 0);
    int32_t n = 0;
    for (auto _ : state)
    {
        n = huffmanEncode (input.data(), input.size(), out.data(), out.size());
        benchmark::DoNotOptimize (out.data());
    }
    state.counters["codedBytes"] = static_cast<double> (n);
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * state.range (0));
}
BENCHMARK (BM_HuffmanEncode)->ArgsProduct ({ { 32 << 10, 64 << 10 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);

void BM_HuffmanDecode (benchmark::State& state)
{
    const auto input = makeInput (static_cast<size_t> (state.range (0)), static_cast<int> (state.range (1)));
    std::vector<uint8_t> coded (input.size() * 3 + 512, 0);
    const int32_t n = huffmanEncode (input.data(), input.size(), coded.data(), coded.size());
    std::vector<uint8_t> out (input.size());
    bool ok = n > 0;
    for (auto _ : state)
    {
        ok = huffmanDecode (coded.data(), static_cast<size_t> (n), out.data(), 1, out.size()) && ok;
        benchmark::DoNotOptimize (out.data());
    }
    if (! ok || out != input)
        state.SkipWithError ("the stream did not decode back");
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * state.range (0));
}
BENCHMARK (BM_HuffmanDecode)->ArgsProduct ({ { 32 << 10, 64 << 10 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);

// The dump of a whole model-16 image (16384 words: header, 16 data messages,
// footer) as the unit sends it.
juce::MemoryBlock makeModel16Dump()
{
    const auto body = makeInput (32768, 0);
    PresetImage image;
    image.words = juce::MemoryBlock (body.data(), body.size());
    juce::Array<juce::MidiMessage> frames;
    buildPresetDumpFrames (image, frames, 16);
    juce::MemoryBlock dump;
    for (const auto& f : frames)
        dump.append (f.getRawData(), static_cast<size_t> (f.getRawDataSize()));
    return dump;
}

void BM_LoadModel16Dump (benchmark::State& state)
{
    const auto dump = makeModel16Dump();
    PresetTranslator translator;
    for (auto _ : state)
    {
        if (! translator.loadSysEx (dump, 16))
            state.SkipWithError ("the dump did not load");
        benchmark::DoNotOptimize (translator.getImage().getData());
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (dump.getSize()));
}
BENCHMARK (BM_LoadModel16Dump)->Unit (benchmark::kMicrosecond);

void BM_BuildModel16Dump (benchmark::State& state)
{
    // The base class converts only the older models; a plain copy stands in
    // for the newer models' conversion, so that only the building is measured.
    const auto dump = makeModel16Dump();
    struct Model16Copy : PresetTranslator
    {
        bool convertTo (uint8_t target) override
        {
            output = image;
            targetModel = target;
            return true;
        }
    } translator;
    translator.loadSysEx (dump, 16);
    translator.convertTo (16);
    juce::MemoryBlock out;
    for (auto _ : state)
    {
        out.setSize (0);
        if (! translator.buildSysEx (out))
            state.SkipWithError ("the dump was not built");
        benchmark::DoNotOptimize (out.getData());
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (out.getSize()));
}
BENCHMARK (BM_BuildModel16Dump)->Unit (benchmark::kMicrosecond);
}
