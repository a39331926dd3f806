#include <benchmark/benchmark.h>

#include "device/link/SysExBuffer.h"
#include "device/link/SysExMessage.h"

#include <vector>

namespace
{
void BM_BuildFrame (benchmark::State& state)
{
    std::vector<uint8_t> payload (static_cast<size_t> (state.range (0)), 0x55);
    juce::MidiMessage out;
    for (auto _ : state)
    {
        buildSysExMessage (out, 0x01, payload.data(), static_cast<uint32_t> (payload.size()), 16);
        benchmark::DoNotOptimize (out.getRawData());
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * state.range (0));
}
BENCHMARK (BM_BuildFrame)->Arg (0)->Arg (32)->Arg (1024)->Arg (3080);

// A stream of preset-dump-sized frames of about the given total size.
std::vector<uint8_t> makeStream (size_t totalBytes)
{
    std::vector<uint8_t> stream;
    stream.reserve (totalBytes + 4096);
    std::vector<uint8_t> payload (3074, 0x11);
    juce::MidiMessage m;
    while (stream.size() < totalBytes)
    {
        buildSysExMessage (m, 0x78, payload.data(), static_cast<uint32_t> (payload.size()), 16);
        stream.insert (stream.end(), m.getRawData(), m.getRawData() + m.getRawDataSize());
    }
    return stream;
}

// Splitting must grow linearly with the stream: the complexity fit reports it.
void BM_SplitStream (benchmark::State& state)
{
    const auto stream = makeStream (static_cast<size_t> (state.range (0)));
    for (auto _ : state)
    {
        SysExBuffer buffer;
        buffer.appendMessages (stream.data(), stream.size(), 16);
        juce::MemoryBlock out;
        int n = 0;
        for (;;)
        {
            out.reset();
            if (! buffer.findNextMessage (out))
                break;
            ++n;
        }
        benchmark::DoNotOptimize (n);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (stream.size()));
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_SplitStream)->RangeMultiplier (4)->Range (1 << 18, 20 << 20)->Arg (20 << 20)->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);
}
