#include <benchmark/benchmark.h>

#include "irnam/ir/IrOperations.h"
#include "irnam/ir/IrProcessor.h"
#include "irnam/ir/IrResampling.h"
#include "irnam/ir/IrWorkBuffers.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// A cabinet-like IR: a short delay, then decaying noise, faded at 8192.
std::vector<double> cabinetIr()
{
    std::vector<double> x (irWorkLength, 0.0);
    uint64_t state = 12345;
    for (int n = 0; n < 8192 - 40; ++n)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double noise = static_cast<double> (state >> 11) / 4503599627370496.0 - 1.0;
        x[(size_t) (40 + n)] = noise * std::exp (-n / 900.0);
    }
    return x;
}
}

// One minimum-phase conversion of a 16384-sample IR (four transforms).
static void BM_MakeMinimumPhase (benchmark::State& state)
{
    IrProcessor processor;
    const auto ir = cabinetIr();
    std::vector<double> x (ir.size());
    for (auto _ : state)
    {
        x = ir;
        processor.makeMinimumPhase (x.data(), 0.0);
        benchmark::DoNotOptimize (x.data());
    }
}
BENCHMARK (BM_MakeMinimumPhase)->Unit (benchmark::kMillisecond);

// One Hyvona layout: the tail's convolution with the 1025-tap filter, the
// hotspot of converting a bank of IRs.
static void BM_BuildHyvonaData (benchmark::State& state)
{
    IrWorkBuffers buffers;
    const auto ir = cabinetIr();
    std::vector<double> x (ir.size());
    for (auto _ : state)
    {
        x = ir;
        buffers.buildHyvonaData (x.data());
        benchmark::DoNotOptimize (x.data());
    }
}
BENCHMARK (BM_BuildHyvonaData)->Unit (benchmark::kMillisecond);

// 65536 outputs at 48 kHz from a 44.1 kHz input.
static void BM_ResampleTo48k (benchmark::State& state)
{
    std::unique_ptr<double[]> kernel (new double[resamplingKernelSize]);
    buildResamplingKernel (0.8, kernel.get());
    std::vector<double> input (65536), output (65536);
    for (int n = 0; n < 65536; ++n)
        input[(size_t) n] = std::sin (0.1 * n) * std::exp (-n / 20000.0);
    for (auto _ : state)
    {
        resampleTo48k (input.data(), 65536, output.data(), 1.0 - 44100.0 / 48000.0, 65536, kernel.get());
        benchmark::DoNotOptimize (output.data());
    }
}
BENCHMARK (BM_ResampleTo48k)->Unit (benchmark::kMillisecond);
