#include <benchmark/benchmark.h>

#include "irnam/ir/IrConverter.h"

#include <cmath>
#include <memory>

namespace
{
// A 96 kHz stereo WAV of 65536 frames of 32-bit floats: decaying noise after
// a short delay, a different burst on each channel.
juce::MemoryBlock stereoWav96k()
{
    constexpr int frames = 65536, channels = 2, rate = 96000;
    juce::MemoryOutputStream out;
    const int dataBytes = frames * channels * 4;
    out.write ("RIFF", 4);
    out.writeInt (36 + dataBytes);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (3);
    out.writeShort (channels);
    out.writeInt (rate);
    out.writeInt (rate * channels * 4);
    out.writeShort (channels * 4);
    out.writeShort (32);
    out.write ("data", 4);
    out.writeInt (dataBytes);
    juce::Random random (96);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out.writeFloat (f < 30 + 10 * c ? 0.0f
                                            : (random.nextFloat() * 2.0f - 1.0f) * std::exp (-0.0004f * (float) f));
    return out.getMemoryBlock();
}

void convertWav (benchmark::State& state, int mode, int format)
{
    IrConverter converter;
    const auto wav = stereoWav96k();
    for (auto _ : state)
    {
        ConvertedIr item;
        item.sourceType = ConvertedIr::wavSource;
        converter.readWavStream (std::make_unique<juce::MemoryInputStream> (wav, false), item);
        item.channelSelect = 1;
        juce::MemoryBlock out;
        converter.buildDeviceIr (item, mode, format, out);
        benchmark::DoNotOptimize (out.getData());
    }
}
}

// A converter made, with its 1 MiB resampling kernel and the transform and
// Hyvona scratch: what an owner pays on its first import.
static void BM_IrConverterConstruction (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto converter = std::make_unique<IrConverter>();
        benchmark::DoNotOptimize (converter.get());
    }
}
BENCHMARK (BM_IrConverterConstruction)->Unit (benchmark::kMillisecond);

// A 96 kHz stereo WAV of 65536 frames read, converted to 48 kHz (both
// channels) and built as a minimum-phase Hyvona block.
static void BM_WavToHyvonaMinimumPhase (benchmark::State& state)
{
    convertWav (state, IrConverter::modeMinimumPhase, IrConverter::formatHyvona);
}
BENCHMARK (BM_WavToHyvonaMinimumPhase)->Unit (benchmark::kMillisecond);

// The same WAV built as a Plenara block (minimum phase is skipped there).
static void BM_WavToPlenara (benchmark::State& state)
{
    convertWav (state, IrConverter::modeMinimumPhase, IrConverter::formatPlenara);
}
BENCHMARK (BM_WavToPlenara)->Unit (benchmark::kMillisecond);
