#include <benchmark/benchmark.h>

#include "irnam/dsp/FFTFallback.h"

#include <cmath>
#include <vector>

#if TARQON_HAVE_FFTW
 #include <fftw3.h>
#endif

// The built-in engine's complex transforms, 2^10 to 2^16 points. With the
// reference library present (bench/CMakeLists.txt finds it by pkg-config) the
// same transforms run through it too, for the ratio between the two. The
// reference's inverse is unscaled; ours includes the 1/N scaling.

namespace
{
std::vector<QVL::dsp::Complex> signal (int n)
{
    std::vector<QVL::dsp::Complex> v (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = { std::sin (0.01 * i) * std::exp (-0.0003 * i), std::cos (0.013 * i) * 0.5 };
    return v;
}

void setCounters (benchmark::State& state, int n)
{
    state.SetItemsProcessed (static_cast<int64_t> (state.iterations()) * n);
    // The usual figure of merit: 5 N log2 N flops per transform.
    state.counters["mflops"] = benchmark::Counter (5.0 * n * std::log2 (static_cast<double> (n)),
                                                   benchmark::Counter::kIsIterationInvariantRate,
                                                   benchmark::Counter::kIs1000);
}
}

static void BM_FFTFallback (benchmark::State& state)
{
    const int order = static_cast<int> (state.range (0));
    const bool inverse = state.range (1) != 0;
    const int n = 1 << order;
    QVL::dsp::FFTFallback fft (order);
    const auto input = signal (n);
    std::vector<QVL::dsp::Complex> output (static_cast<size_t> (n));

    for (auto _ : state)
    {
        fft.transform (input.data(), output.data(), inverse);
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }
    setCounters (state, n);
}
BENCHMARK (BM_FFTFallback)->ArgNames ({ "order", "inverse" })->ArgsProduct ({ { 10, 11, 12, 13, 14, 15, 16 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);

#if TARQON_HAVE_FFTW
static void BM_FFTReference (benchmark::State& state)
{
    const int order = static_cast<int> (state.range (0));
    const bool inverse = state.range (1) != 0;
    const int n = 1 << order;
    auto* in = static_cast<fftw_complex*> (fftw_malloc (sizeof (fftw_complex) * (size_t) n));
    auto* out = static_cast<fftw_complex*> (fftw_malloc (sizeof (fftw_complex) * (size_t) n));
    fftw_plan plan = fftw_plan_dft_1d (n, in, out, inverse ? FFTW_BACKWARD : FFTW_FORWARD, FFTW_MEASURE);
    const auto input = signal (n);
    for (int i = 0; i < n; ++i)
    {
        in[i][0] = input[(size_t) i].re;
        in[i][1] = input[(size_t) i].im;
    }

    for (auto _ : state)
    {
        fftw_execute (plan);
        benchmark::DoNotOptimize (out);
        benchmark::ClobberMemory();
    }
    setCounters (state, n);

    fftw_destroy_plan (plan);
    fftw_free (in);
    fftw_free (out);
}
BENCHMARK (BM_FFTReference)->ArgNames ({ "order", "inverse" })->ArgsProduct ({ { 10, 11, 12, 13, 14, 15, 16 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
#endif
