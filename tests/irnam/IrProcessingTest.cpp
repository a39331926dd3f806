#include <gtest/gtest.h>

#include "irnam/dsp/FFT.h"
#include "irnam/ir/IrDecimationFilter.h"
#include "irnam/ir/IrOperations.h"
#include "irnam/ir/IrProcessor.h"
#include "irnam/ir/IrResampling.h"
#include "irnam/ir/IrWorkBuffers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

struct Noise
{
    uint64_t state;
    explicit Noise (uint64_t seed) : state (seed * 2862933555777941757ull + 3037000493ull) {}
    double next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double> (state >> 11) / 4503599627370496.0 - 1.0;
    }
};

using Ir = std::vector<double>;

Ir zeros() { return Ir (irWorkLength, 0.0); }

Ir impulseAt (int index)
{
    auto x = zeros();
    x[(size_t) index] = 1.0;
    return x;
}

Ir tone (double hz, int from, int to)
{
    auto x = zeros();
    for (int n = from; n <= to; ++n)
        x[(size_t) n] = std::sin (2.0 * pi * hz * n / 48000.0);
    return x;
}

std::vector<double> fadeTable()
{
    std::vector<double> fade (irFadeLength);
    fillFadeTable (fade.data());
    return fade;
}

// |X[k]| of a real IR over the working length.
std::vector<double> magnitudes (const Ir& x)
{
    QVL::dsp::FFT fft (14);
    std::vector<QVL::dsp::Complex> in (irWorkLength), out (irWorkLength);
    for (int i = 0; i < irWorkLength; ++i)
        in[(size_t) i] = { x[(size_t) i], 0.0 };
    fft.transform (in.data(), out.data(), false);
    std::vector<double> m (irWorkLength);
    for (int k = 0; k < irWorkLength; ++k)
        m[(size_t) k] = std::hypot (out[(size_t) k].re, out[(size_t) k].im);
    return m;
}

bool allFinite (const Ir& x)
{
    for (double v : x)
        if (! std::isfinite (v))
            return false;
    return true;
}
}

//==============================================================================
TEST (IrFade, TableFallsFromOneToJustAboveZero)
{
    const auto fade = fadeTable();
    EXPECT_EQ (fade[0], 1.0);
    EXPECT_NEAR (fade[63], 0.000602, 1e-6);
    EXPECT_GT (fade[63], 0.0);
    for (int i = 1; i < irFadeLength; ++i)
        EXPECT_LT (fade[(size_t) i], fade[(size_t) i - 1]) << i;
    EXPECT_NEAR (fade[32], 0.5, 1e-15);
}

// The fade covers the 64 samples before the end (limited to 8192; indices
// before 0 skipped); everything from the end on is cleared.
TEST (IrFade, ApplyFadeOutEdgeCases)
{
    struct Case { int end; int effectiveEnd; };
    const Case cases[] = { { 8192, 8192 }, { 20000, 8192 }, { 30, 30 }, { 1000, 1000 } };
    const auto fade = fadeTable();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.end);
        Noise noise (3);
        Ir original (irWorkLength);
        for (auto& v : original)
            v = noise.next();
        auto x = original;
        applyFadeOut (fade.data(), x.data(), c.end);

        const int fadeStart = c.effectiveEnd - 64;
        for (int i = 0; i < irWorkLength; ++i)
        {
            double expected = 0.0;
            if (i < fadeStart)
                expected = original[(size_t) i];
            else if (i < c.effectiveEnd)
                expected = original[(size_t) i] * fade[(size_t) (i - fadeStart)];
            ASSERT_EQ (x[(size_t) i], expected) << i;
        }
    }

    // The Part's figures for the end 8192 and 30 spelled out.
    Ir ones (irWorkLength, 1.0);
    applyFadeOut (fade.data(), ones.data(), 8192);
    EXPECT_EQ (ones[8127], 1.0);
    EXPECT_EQ (ones[8128], 1.0);
    EXPECT_NEAR (ones[8191], 0.0006, 0.00002);
    EXPECT_EQ (ones[8192], 0.0);
    EXPECT_EQ (ones[16383], 0.0);

    Ir shortIr (irWorkLength, 1.0);
    applyFadeOut (fade.data(), shortIr.data(), 30);
    EXPECT_EQ (shortIr[0], fade[34]);
    EXPECT_EQ (shortIr[29], fade[63]);
    EXPECT_EQ (shortIr[30], 0.0);
}

//==============================================================================
TEST (IrNormalise, ScalesToUnitEnergyAndLeavesSilenceAlone)
{
    Noise noise (11);
    Ir x (irWorkLength, 0.0);
    for (int i = 0; i < 3000; ++i)
        x[(size_t) i] = 5.0 * noise.next();
    x[5000] = 123.0;   // beyond count: untouched
    normaliseEnergy (x.data(), 3000);
    double energy = 0;
    for (int i = 0; i < 3000; ++i)
        energy += x[(size_t) i] * x[(size_t) i];
    EXPECT_NEAR (energy, 1.0, 1e-12);
    EXPECT_EQ (x[5000], 123.0);

    auto silence = zeros();
    normaliseEnergy (silence.data(), irWorkLength);
    EXPECT_EQ (silence, zeros());
}

//==============================================================================
TEST (IrTrim, AutoTrimCases)
{
    struct Case
    {
        const char* name;
        Ir x;
        int shift;
    };

    Noise noise (21);
    auto firstIsPeak = zeros();
    for (int i = 0; i < 2000; ++i)
        firstIsPeak[(size_t) i] = 0.5 * noise.next() * std::exp (-i / 300.0);
    firstIsPeak[0] = 1.0;

    auto firstAboveOnePercent = zeros();
    firstAboveOnePercent[0] = 0.02;
    for (int i = 1; i < 50; ++i)
        firstAboveOnePercent[(size_t) i] = 0.001 * noise.next();
    firstAboveOnePercent[50] = -1.0;

    auto zerosThenImpulse = impulseAt (100);

    auto quietOnset = zeros();
    for (int i = 0; i < 100; ++i)
        quietOnset[(size_t) i] = 0.003 * noise.next();
    quietOnset[95] = -0.005;
    quietOnset[100] = 1.0;
    for (int i = 101; i < 1000; ++i)
        quietOnset[(size_t) i] = 0.5 * noise.next();

    const Case cases[] = {
        { "first sample is the peak", firstIsPeak, 0 },
        { "first sample above 1 %", firstAboveOnePercent, 0 },
        { "100 zeros then an impulse", zerosThenImpulse, 0 },
        { "0.005 at index 95", quietOnset, 95 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto x = c.x;
        autoTrim (x.data());
        for (int k = 0; k < irWorkLength; ++k)
        {
            const double expected = k + c.shift < irWorkLength ? c.x[(size_t) (k + c.shift)] : 0.0;
            ASSERT_EQ (x[(size_t) k], expected) << k;
        }
    }
}

//==============================================================================
TEST (IrMinimumPhase, ImpulsesEndAtIndexZero)
{
    IrProcessor processor;
    for (int at : { 0, 500, 2000 })
    {
        SCOPED_TRACE (at);
        auto x = impulseAt (at);
        ASSERT_TRUE (processor.makeMinimumPhase (x.data(), 0.0));
        EXPECT_NEAR (x[0], 1.0, 1e-9);
        for (int i = 1; i < irWorkLength; ++i)
            ASSERT_NEAR (x[(size_t) i], 0.0, 1e-9) << i;
    }

    EXPECT_FALSE (processor.makeMinimumPhase (nullptr, 0.0));
}

// A decaying noise IR after 300 zeros, normalised as the conversion does
// first: the magnitude spectrum of the trimmed input is kept, and the energy
// arrives at least as early as in the input (the minimum-phase property).
// The decay is a cabinet's (1 ms time constant): with decays ten times longer
// the 16384-point cepstrum aliases and the property holds only to about 1e-4.
TEST (IrMinimumPhase, KeepsTheMagnitudeAndMovesEnergyForward)
{
    IrProcessor processor;

    for (uint64_t seed : { 41u, 43u, 45u })
    {
        SCOPED_TRACE (seed);
        Noise noise (seed);
        auto x = zeros();
        for (int n = 0; n < 3000; ++n)
            x[(size_t) (300 + n)] = noise.next() * std::exp (-n / 50.0);
        normaliseEnergy (x.data(), irWorkLength);

        // The onset is the first sample above -60 dB of the peak; two samples
        // before it are kept.
        double peak = 0;
        for (double v : x)
            peak = std::max (peak, std::abs (v));
        int onset = 0;
        while (std::abs (x[(size_t) onset]) <= 0.001 * peak)
            ++onset;
        ASSERT_GE (onset, 300);
        Ir trimmed = zeros();
        std::copy (x.begin() + (onset - 2), x.end(), trimmed.begin());

        auto y = x;
        ASSERT_TRUE (processor.makeMinimumPhase (y.data(), 0.0));

        const auto wanted = magnitudes (trimmed);
        const auto got = magnitudes (y);
        const double top = *std::max_element (wanted.begin(), wanted.end());
        int compared = 0;
        for (int k = 0; k < irWorkLength; ++k)
        {
            if (wanted[(size_t) k] < top * 0.01)
                continue;
            ++compared;
            ASSERT_NEAR (20.0 * std::log10 (got[(size_t) k] / wanted[(size_t) k]), 0.0, 0.1) << "bin " << k;
        }
        EXPECT_GT (compared, irWorkLength / 2);

        // The running energy as a fraction of each signal's total: the
        // conversion's decibel factor (slightly below ln(10)/20) raises every
        // magnitude to the power 0.9999873, which moves the total by a few
        // parts in a million, so the fractions are compared.
        double inputTotal = 0, outputTotal = 0;
        for (int n = 0; n < irWorkLength; ++n)
        {
            inputTotal += trimmed[(size_t) n] * trimmed[(size_t) n];
            outputTotal += y[(size_t) n] * y[(size_t) n];
        }
        EXPECT_NEAR (outputTotal, inputTotal, 1e-5 * inputTotal);

        double inputEnergy = 0, outputEnergy = 0;
        for (int n = 0; n < irWorkLength; ++n)
        {
            inputEnergy += trimmed[(size_t) n] * trimmed[(size_t) n];
            outputEnergy += y[(size_t) n] * y[(size_t) n];
            ASSERT_GE (outputEnergy / outputTotal, inputEnergy / inputTotal - 1e-6) << n;
        }
    }
}

// Smoothing keeps a finite, minimum-phase IR whose spectrum is smoother
// than the input's (not used by the conversion, which passes 0).
TEST (IrMinimumPhase, SmoothingGivesAFiniteSmootherSpectrum)
{
    Noise noise (43);
    auto x = zeros();
    for (int n = 0; n < 4000; ++n)
        x[(size_t) n] = noise.next() * std::exp (-n / 400.0);

    IrProcessor processor;
    auto plain = x, smooth = x;
    processor.makeMinimumPhase (plain.data(), 0.0);
    processor.makeMinimumPhase (smooth.data(), 5.0);
    ASSERT_TRUE (allFinite (smooth));

    // Roughness: mean squared step between neighbouring log magnitudes.
    auto roughness = [] (const Ir& ir)
    {
        const auto m = magnitudes (ir);
        double sum = 0;
        for (int k = 1; k < irWorkLength / 2; ++k)
        {
            const double d = std::log (m[(size_t) k] + 1e-12) - std::log (m[(size_t) k - 1] + 1e-12);
            sum += d * d;
        }
        return sum;
    };
    EXPECT_LT (roughness (smooth), 0.1 * roughness (plain));
}

//==============================================================================
// Silence through normalisation, minimum phase (with and without smoothing)
// and the Hyvona layout stays finite.
TEST (IrSilence, AllZeroIrStaysFinite)
{
    IrProcessor processor;
    IrWorkBuffers buffers;

    for (double smoothing : { 0.0, 5.0 })
    {
        auto x = zeros();
        normaliseEnergy (x.data(), irWorkLength);
        ASSERT_TRUE (processor.makeMinimumPhase (x.data(), smoothing));
        ASSERT_TRUE (allFinite (x)) << smoothing;
        for (double v : x)
            EXPECT_LE (std::abs (v), 1e-9);
        ASSERT_TRUE (buffers.buildHyvonaData (x.data()));
        EXPECT_TRUE (allFinite (x)) << smoothing;
    }

    // A spectrum with zero bins: a tone at exactly bin 64 has zeros in
    // every other bin.
    auto x = zeros();
    for (int n = 0; n < irWorkLength; ++n)
        x[(size_t) n] = std::cos (2.0 * pi * 64.0 * n / irWorkLength);
    ASSERT_TRUE (processor.makeMinimumPhase (x.data(), 0.0));
    EXPECT_TRUE (allFinite (x));
}

//==============================================================================
TEST (IrDecimationFilter, TableIsTheWindowedSincSummedToOne)
{
    // The table is the formula computed exactly; the quoted centre tap
    // 0.11666666985472053 differs from it by 4e-13.
    EXPECT_NEAR (irDecimationFilter[512], 0.11666666985472053, 1e-12);
    EXPECT_NEAR (std::accumulate (irDecimationFilter, irDecimationFilter + irDecimationFilterTaps, 0.0), 1.0, 1e-15);
    for (int n = 0; n < irDecimationFilterTaps; ++n)
        ASSERT_EQ (irDecimationFilter[n], irDecimationFilter[irDecimationFilterTaps - 1 - n]) << n;

    auto gain = [] (double hz)
    {
        const double w = 2.0 * pi * hz / 48000.0;
        long double sum = 0;
        for (int n = 0; n < irDecimationFilterTaps; ++n)
            sum += irDecimationFilter[n] * std::cos (w * (n - 512));
        return 20.0 * std::log10 (std::abs (static_cast<double> (sum)));
    };

    for (double hz = 0; hz <= 2400; hz += 10)
        ASSERT_NEAR (gain (hz), 0.0, 2e-6) << hz;
    for (double hz = 3000; hz <= 24000; hz += 5)
        ASSERT_LE (gain (hz), -126.0) << hz;
}

//==============================================================================
TEST (IrHyvona, HeadKeptAndSilentTailGivesZeros)
{
    Noise noise (51);
    auto x = zeros();
    for (int i = 0; i < 960; ++i)
        x[(size_t) i] = noise.next();
    const auto original = x;

    IrWorkBuffers buffers;
    ASSERT_TRUE (buffers.buildHyvonaData (x.data()));
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (x[(size_t) i], original[(size_t) i]) << i;
    for (int i = 1024; i < irWorkLength; ++i)
        ASSERT_EQ (x[(size_t) i], 0.0) << i;
}

// A 1 kHz tone over 0 ... 8191: the head keeps it; tail value k stands for
// time 64 + 8k and equals the tone there once the filter sees the full tail,
// and is 0 up to time 440 (the filter's reach back from the tail's start at
// 960). A 4 kHz tone lies in the stop band.
TEST (IrHyvona, TailIsTheDecimatedToneAtItsTimes)
{
    IrWorkBuffers buffers;

    auto x = tone (1000.0, 0, 8191);
    const auto original = x;
    ASSERT_TRUE (buffers.buildHyvonaData (x.data()));

    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (x[(size_t) i], original[(size_t) i]) << i;
    for (int k = 0; k < IrWorkBuffers::tailValues; ++k)
    {
        const int time = 64 + 8 * k;
        const double value = x[(size_t) (1024 + k)];
        if (time <= 440)
        {
            ASSERT_EQ (value, 0.0) << time;
        }
        else if (time >= 1600 && time <= 7600)
        {
            ASSERT_NEAR (value, original[(size_t) time], 1e-5) << time;
        }
    }
    for (int i = 1024 + IrWorkBuffers::tailValues; i < irWorkLength; ++i)
        ASSERT_EQ (x[(size_t) i], 0.0) << i;

    auto high = tone (4000.0, 0, 8191);
    buffers.buildHyvonaData (high.data());
    for (int k = 0; k < IrWorkBuffers::tailValues; ++k)
    {
        const int time = 64 + 8 * k;
        if (time >= 1600 && time <= 7600)
        {
            ASSERT_LT (std::abs (high[(size_t) (1024 + k)]), 1e-6) << time;
        }
    }
}

// The convolution of step 4 against the plain loop over every term.
TEST (IrHyvona, TailConvolutionEqualsThePlainLoop)
{
    constexpr int length = IrWorkBuffers::tailLength;
    Noise noise (61);
    std::vector<double> tail (length, 0.0), taps (length, 0.0), fast (length, 0.0);
    for (int i = 960; i < irWorkLength; ++i)
        tail[(size_t) i] = noise.next() * std::exp (-(i - 960) / 3000.0);
    std::copy (irDecimationFilter, irDecimationFilter + irDecimationFilterTaps, taps.begin());

    IrWorkBuffers::convolveTail (tail.data(), taps.data(), fast.data());

    for (int j = 0; j < length; ++j)
    {
        double sum = 0.0;
        for (int k = 0; k <= j; ++k)
            sum += tail[(size_t) k] * taps[(size_t) (j - k)];
        ASSERT_NEAR (fast[(size_t) j], sum, 1e-12) << j;
    }
}

//==============================================================================
namespace
{
std::unique_ptr<double[]> kernel()
{
    std::unique_ptr<double[]> k (new double[resamplingKernelSize]);
    buildResamplingKernel (0.8, k.get());
    return k;
}
}

TEST (IrResampling, KernelRowsHaveUnitGainAndPeakAtTheirPhase)
{
    const auto k = kernel();
    for (int r = 0; r < resamplingKernelPhases; ++r)
    {
        const double* row = k.get() + r * resamplingKernelTaps;
        ASSERT_NEAR (std::accumulate (row, row + resamplingKernelTaps, 0.0), 1.0, 1e-14) << r;
    }
    // Row 0 peaks at tap 32; row 2048 - f peaks between taps 31 and 32.
    const double* row0 = k.get();
    EXPECT_EQ (std::max_element (row0, row0 + 64) - row0, 32);
    const double* row1024 = k.get() + 1024 * resamplingKernelTaps;
    EXPECT_NEAR (row1024[31], row1024[32], 1e-12);
}

// Step 1: a constant stays constant once every tap reads the input (from
// output 32); the first outputs leave out the taps before the start.
TEST (IrResampling, StepOneKeepsAConstant)
{
    const auto k = kernel();
    std::vector<double> input (65536, 0.7), output (65536, -1.0);
    resampleTo48k (input.data(), 65536, output.data(), 0.0, 65536, k.get());
    for (int i = 32; i < 65536; ++i)
        ASSERT_NEAR (output[(size_t) i], 0.7, 1e-12) << i;
    // Output 0 has only the kernel's centre tap and what follows it (about
    // 0.9 of the gain). Outputs 1 ... 31 are partial sums of the sinc, which
    // may also overshoot.
    EXPECT_GT (output[0], 0.55);
    EXPECT_LT (output[0], 0.69);
}

// 96 kHz: 32768 outputs from 65536 inputs, and no read leaves the input
// (NaN guards on both sides would spread into the outputs).
TEST (IrResampling, HalfRateReadsOnlyInsideTheInput)
{
    const auto k = kernel();
    const int length = 65536, guard = 4096;
    std::vector<double> buffer ((size_t) (length + 2 * guard), std::numeric_limits<double>::quiet_NaN());
    Noise noise (71);
    for (int i = 0; i < length; ++i)
        buffer[(size_t) (guard + i)] = noise.next();

    const double x = 1.0 - 96000.0 / 48000.0;
    std::vector<double> output (65536, 0.0);
    resampleTo48k (buffer.data() + guard, length, output.data(), x, 32768, k.get());
    for (int i = 0; i < 32768; ++i)
        ASSERT_TRUE (std::isfinite (output[(size_t) i])) << i;
}

// A 1 kHz sine at 44.1 kHz comes out as the same sine at 48 kHz, within
// -80 dB, wherever the kernel sees the whole input.
TEST (IrResampling, SineAt44kBecomesTheSineAt48k)
{
    const auto k = kernel();
    const int length = 65536;
    std::vector<double> input (length);
    for (int n = 0; n < length; ++n)
        input[(size_t) n] = std::sin (2.0 * pi * 1000.0 * n / 44100.0);

    const int count = static_cast<int> (static_cast<int64_t> (length) * 48000 / 44100);
    std::vector<double> output (65536 + 8192, 0.0);
    resampleTo48k (input.data(), length, output.data(), 1.0 - 44100.0 / 48000.0, count, k.get());

    double worst = 0;
    for (int i = 64; i < count - 64; ++i)
        worst = std::max (worst, std::abs (output[(size_t) i] - std::sin (2.0 * pi * 1000.0 * i / 48000.0)));
    EXPECT_LT (20.0 * std::log10 (worst), -80.0) << worst;
}
