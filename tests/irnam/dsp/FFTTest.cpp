#include <gtest/gtest.h>

#include "irnam/dsp/FFT.h"
#include "irnam/dsp/FFTFallback.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

using QVL::dsp::Complex;
using QVL::dsp::FFT;
using QVL::dsp::FFTFallback;

namespace
{
// A fixed pseudo-random sequence in [-1, 1), the same on every platform.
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

std::vector<Complex> randomComplex (int n, uint64_t seed)
{
    Noise noise (seed);
    std::vector<Complex> v (static_cast<size_t> (n));
    for (auto& c : v)
        c = { noise.next(), noise.next() };
    return v;
}

// The DFT by its defining sum, in long double with exact angles (the unit
// roots are tabled once, indexed by i*k mod N).
class DirectDft
{
public:
    DirectDft (const std::vector<Complex>& input, bool inverse) : x (input)
    {
        const auto n = x.size();
        const long double twoPi = 6.283185307179586476925286766559L;
        roots.resize (n);
        for (size_t j = 0; j < n; ++j)
        {
            const long double angle = (inverse ? twoPi : -twoPi) * static_cast<long double> (j) / static_cast<long double> (n);
            roots[j] = { std::cos (angle), std::sin (angle) };
        }
    }

    Complex bin (int k) const
    {
        const auto n = static_cast<uint64_t> (x.size());
        long double re = 0, im = 0;
        for (uint64_t i = 0; i < n; ++i)
        {
            const auto& w = roots[(size_t) ((i * static_cast<uint64_t> (k)) % n)];
            re += x[(size_t) i].re * w.first - x[(size_t) i].im * w.second;
            im += x[(size_t) i].re * w.second + x[(size_t) i].im * w.first;
        }
        return { static_cast<double> (re), static_cast<double> (im) };
    }

private:
    const std::vector<Complex>& x;
    std::vector<std::pair<long double, long double>> roots;
};

double norm (const std::vector<Complex>& v)
{
    double s = 0;
    for (auto& c : v)
        s += c.re * c.re + c.im * c.im;
    return std::sqrt (s);
}

double maxDifference (const std::vector<Complex>& a, const std::vector<Complex>& b)
{
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max (worst, std::max (std::abs (a[i].re - b[i].re), std::abs (a[i].im - b[i].im)));
    return worst;
}

std::vector<Complex> run (const FFT& fft, const std::vector<Complex>& input, bool inverse)
{
    std::vector<Complex> output (input.size(), Complex { 99.0, 99.0 });
    fft.transform (input.data(), output.data(), inverse);
    return output;
}
}

// Order 0 is one point: both directions copy it, the real transforms leave
// the data alone.
TEST (FFTTransform, OrderZeroIsOnePoint)
{
    FFT fft (0);
    EXPECT_EQ (fft.getSize(), 1);
    for (bool inverse : { false, true })
    {
        const auto out = run (fft, { { 0.25, -3.5 } }, inverse);
        EXPECT_EQ (out[0].re, 0.25);
        EXPECT_EQ (out[0].im, -3.5);
    }

    FFTFallback fallback (0);
    double data[2] = { 0.75, -1.25 };
    fallback.transformRealForward (data, false);
    EXPECT_EQ (data[0], 0.75);
    EXPECT_EQ (data[1], -1.25);
    fallback.transformRealInverse (data);
    EXPECT_EQ (data[0], 0.75);
    EXPECT_EQ (data[1], -1.25);
}

// Orders 1 to 12 against the whole direct DFT, both directions; an inverse
// after a forward transform returns the input.
TEST (FFTTransform, SmallOrdersEqualTheDirectDft)
{
    for (int order = 1; order <= 12; ++order)
    {
        SCOPED_TRACE (order);
        const int n = 1 << order;
        FFT fft (order);
        ASSERT_EQ (fft.getSize(), n);
        const auto x = randomComplex (n, static_cast<uint64_t> (order));

        for (bool inverse : { false, true })
        {
            const auto got = run (fft, x, inverse);
            const DirectDft dft (x, inverse);
            std::vector<Complex> expected (x.size());
            for (int k = 0; k < n; ++k)
            {
                expected[(size_t) k] = dft.bin (k);
                if (inverse)
                    expected[(size_t) k] = { expected[(size_t) k].re / n, expected[(size_t) k].im / n };
            }
            std::vector<Complex> error (x.size());
            for (size_t i = 0; i < x.size(); ++i)
                error[i] = { got[i].re - expected[i].re, got[i].im - expected[i].im };
            EXPECT_LT (norm (error) / norm (expected), 1e-10) << (inverse ? "inverse" : "forward");
        }

        EXPECT_LT (maxDifference (run (fft, run (fft, x, false), true), x), 1e-12);
    }
}

// Orders 13 to 16: sixteen bins spread over the spectrum against their
// direct sums, and the round trip. Order 15 (odd) ends its factor list with
// one radix-2 stage.
TEST (FFTTransform, LargeOrdersMatchChosenBinsAndRoundTrip)
{
    for (int order = 13; order <= 16; ++order)
    {
        SCOPED_TRACE (order);
        const int n = 1 << order;
        FFT fft (order);
        const auto x = randomComplex (n, 100u + static_cast<uint64_t> (order));
        const auto spectrum = run (fft, x, false);

        const int bins[16] = { 0, 1, 2, 3, 5, 17, 255, n / 8 + 3, n / 4, n / 3, n / 2 - 1, n / 2,
                               n / 2 + 1, 3 * n / 4 + 7, n - 2, n - 1 };
        double scale = 0;
        for (int k : bins)
            scale = std::max (scale, std::hypot (spectrum[(size_t) k].re, spectrum[(size_t) k].im));
        const DirectDft dft (x, false);
        for (int k : bins)
        {
            const auto expected = dft.bin (k);
            EXPECT_NEAR (spectrum[(size_t) k].re, expected.re, 1e-10 * scale) << "bin " << k;
            EXPECT_NEAR (spectrum[(size_t) k].im, expected.im, 1e-10 * scale) << "bin " << k;
        }

        EXPECT_LT (maxDifference (run (fft, spectrum, true), x), 1e-12);
    }
}

TEST (FFTTransform, OddOrderEndsWithOneRadixTwoStage)
{
    FFTFallback fallback (15);
    for (bool inverse : { false, true })
    {
        const auto* factors = fallback.getPlan (inverse).getFactors();
        int length = 1 << 15;
        for (int k = 0; k < 7; ++k)
        {
            length /= 4;
            EXPECT_EQ (factors[k].radix, 4) << k;
            EXPECT_EQ (factors[k].length, length) << k;
        }
        EXPECT_EQ (factors[7].radix, 2);
        EXPECT_EQ (factors[7].length, 1);
        for (int k = 8; k < QVL::dsp::FFTPlan::maxFactors; ++k)
        {
            EXPECT_EQ (factors[k].radix, 1) << k;
            EXPECT_EQ (factors[k].length, 1) << k;
        }
    }

    FFTFallback even (14);
    EXPECT_EQ (even.getPlan (false).getFactors()[6].radix, 4);
    EXPECT_EQ (even.getPlan (false).getFactors()[6].length, 1);
    EXPECT_EQ (even.getPlan (false).getFactors()[7].radix, 1);
}

// The twiddle table built from its first quarter equals e^(-+2 pi i k/N).
TEST (FFTTransform, TwiddlesFromTheFirstQuarterAreTheUnitRoots)
{
    for (int order : { 1, 2, 3, 10 })
    {
        FFTFallback fallback (order);
        const int n = 1 << order;
        for (bool inverse : { false, true })
        {
            const auto* tw = fallback.getPlan (inverse).getTwiddles();
            for (int k = 0; k < n; ++k)
            {
                const double angle = (inverse ? 2.0 : -2.0) * 3.141592653589793 * k / n;
                EXPECT_NEAR (tw[k].re, std::cos (angle), 1e-15) << order << " " << k;
                EXPECT_NEAR (tw[k].im, std::sin (angle), 1e-15) << order << " " << k;
            }
        }
    }
}

TEST (FFTTransform, ImpulseGivesAFlatSpectrumAndBack)
{
    FFT fft (14);
    std::vector<Complex> impulse (16384, Complex { 0.0, 0.0 });
    impulse[0] = { 1.0, 0.0 };

    const auto spectrum = run (fft, impulse, false);
    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        ASSERT_NEAR (spectrum[k].re, 1.0, 1e-15) << k;
        ASSERT_NEAR (spectrum[k].im, 0.0, 1e-15) << k;
    }

    EXPECT_LT (maxDifference (run (fft, spectrum, true), impulse), 1e-15);
}

// The real transforms give what the complex transform gives for the same
// data, with the stack scratch (order 10) and the heap scratch (order 14).
TEST (FFTTransform, RealTransformsEqualTheComplexTransform)
{
    for (int order : { 1, 10, 14 })
    {
        SCOPED_TRACE (order);
        const int n = 1 << order;
        FFTFallback fallback (order);
        Noise noise (7u + static_cast<uint64_t> (order));

        std::vector<double> real (static_cast<size_t> (n));
        for (auto& v : real)
            v = noise.next();

        std::vector<Complex> asComplex (real.size());
        for (size_t i = 0; i < real.size(); ++i)
            asComplex[i] = { real[i], 0.0 };
        std::vector<Complex> spectrum (real.size());
        fallback.transform (asComplex.data(), spectrum.data(), false);

        std::vector<double> data (2 * real.size(), 0.0);
        std::copy (real.begin(), real.end(), data.begin());
        fallback.transformRealForward (data.data(), true);
        for (size_t k = 0; k < spectrum.size(); ++k)
        {
            ASSERT_EQ (data[2 * k], spectrum[k].re) << k;
            ASSERT_EQ (data[2 * k + 1], spectrum[k].im) << k;
        }

        // Inverse from the lower half only: the upper half is garbage that
        // the transform must rebuild.
        for (size_t k = real.size() / 2 + 1; k < real.size(); ++k)
            data[2 * k] = data[2 * k + 1] = 1e9;
        fallback.transformRealInverse (data.data());

        std::vector<Complex> back (real.size());
        fallback.transform (spectrum.data(), back.data(), true);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_NEAR (data[(size_t) i], back[(size_t) i].re, 1e-15) << i;
            ASSERT_NEAR (data[(size_t) i], real[(size_t) i], 1e-12) << i;
            ASSERT_NEAR (data[(size_t) (n + i)], 0.0, 1e-12) << i;
        }
    }
}

// One instance shared by two threads: every result equals the one computed
// alone (the instance's lock keeps the runs apart).
TEST (FFTTransform, OneInstanceServesTwoThreads)
{
    FFT fft (12);
    const std::vector<Complex> inputs[2] = { randomComplex (4096, 31), randomComplex (4096, 32) };
    const std::vector<Complex> expected[2] = { run (fft, inputs[0], false), run (fft, inputs[1], true) };

    std::atomic<int> wrong { 0 };
    auto worker = [&] (int which)
    {
        std::vector<Complex> out (4096);
        for (int i = 0; i < 500; ++i)
        {
            fft.transform (inputs[which].data(), out.data(), which == 1);
            for (size_t k = 0; k < out.size(); ++k)
            {
                if (out[k].re != expected[which][k].re || out[k].im != expected[which][k].im)
                {
                    ++wrong;
                    break;
                }
            }
        }
    };

    std::thread first (worker, 0), second (worker, 1);
    first.join();
    second.join();
    EXPECT_EQ (wrong.load(), 0);
}

namespace
{
struct CountingEngine : FFT::Engine
{
    CountingEngine() : Engine (0) {}
    std::unique_ptr<FFT::Instance> create (int order) const override
    {
        ++created;
        return std::make_unique<FFTFallback> (order);
    }
    mutable std::atomic<int> created { 0 };
};

struct RefusingEngine : FFT::Engine
{
    RefusingEngine() : Engine (1) {}
    std::unique_ptr<FFT::Instance> create (int) const override
    {
        ++asked;
        return nullptr;
    }
    mutable std::atomic<int> asked { 0 };
};

bool roundTrips (int order)
{
    FFT fft (order);
    const auto x = randomComplex (1 << order, 5);
    return maxDifference (run (fft, run (fft, x, false), true), x) < 1e-12;
}
}

// The built-in engine is in the list from its first use, at priority -1; an
// engine of higher priority serves every later FFT; one that refuses the size
// is skipped. Engines live for the rest of the run, as in the program.
TEST (FFTEngines, HigherPriorityServesLaterTransformsAndRefusalsAreSkipped)
{
    ASSERT_FALSE (FFT::getEngines().empty());
    EXPECT_EQ (FFT::getEngines().back()->priority, -1);
    EXPECT_TRUE (roundTrips (9));

    static CountingEngine counting;
    EXPECT_EQ (FFT::getEngines().front(), &counting);
    EXPECT_TRUE (roundTrips (3));
    EXPECT_TRUE (roundTrips (11));
    EXPECT_EQ (counting.created.load(), 2);

    static RefusingEngine refusing;
    const auto& engines = FFT::getEngines();
    ASSERT_GE (engines.size(), 3u);
    EXPECT_EQ (engines[0], &refusing);
    EXPECT_EQ (engines[1], &counting);
    for (size_t i = 1; i < engines.size(); ++i)
        EXPECT_GE (engines[i - 1]->priority, engines[i]->priority);

    EXPECT_TRUE (roundTrips (6));
    EXPECT_EQ (refusing.asked.load(), 1);
    EXPECT_EQ (counting.created.load(), 3);
}
