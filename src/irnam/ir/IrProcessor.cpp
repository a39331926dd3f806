#include "irnam/ir/IrProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Decibels of power to the natural logarithm of the magnitude (slightly below
// ln(10)/20, as the conversion has always used).
constexpr double decibelsToLogMagnitude = 0.11512779184895233;

// log10 to the natural logarithm in the smoothing.
constexpr double log10ToNatural = 2.302555836979047;

// 1/8193: the smoothing's frequency index scale.
constexpr double smoothingIndexScale = 0.00012205541315757354;

constexpr double smoothingBase = 2.7182818;

// The least power a bin takes into a logarithm (-300 dB).
constexpr double powerFloor = 1e-30;

constexpr int halfLength = irWorkLength / 2;

int logTwo (int n)
{
    int order = 0;
    while ((1 << order) < n)
        ++order;
    return order;
}

void clear (QVL::dsp::Complex* v)
{
    std::fill (v, v + irWorkLength, QVL::dsp::Complex { 0.0, 0.0 });
}

// v = e^(v.re) (cos v.im, sin v.im)
void exponentiate (QVL::dsp::Complex* v)
{
    for (int k = 0; k < irWorkLength; ++k)
    {
        const double magnitude = std::exp (v[k].re);
        const double phase = v[k].im;
        v[k] = { magnitude * std::cos (phase), magnitude * std::sin (phase) };
    }
}
}

IrProcessor::IrProcessor()
    : foldingWindow (new double[irWorkLength]),
      smoothed (new double[irWorkLength]()),
      weights (new double[irWorkLength]()),
      a (new Complex[irWorkLength]()),
      b (new Complex[irWorkLength]()),
      c (new Complex[irWorkLength]()),
      fft (logTwo (irWorkLength))
{
    // Folds the cepstrum onto its causal half: 1, 2 ... 2, 1, 0 ... 0.
    foldingWindow[0] = 1.0;
    for (int i = 1; i < halfLength; ++i)
        foldingWindow[i] = 2.0;
    foldingWindow[halfLength] = 1.0;
    for (int i = halfLength + 1; i < irWorkLength; ++i)
        foldingWindow[i] = 0.0;

    fillFadeTable (fade);
}

IrProcessor::~IrProcessor() = default;

bool IrProcessor::makeMinimumPhase (double* x, double smoothing)
{
    if (x == nullptr)
        return false;

    clear (a.get());
    clear (b.get());
    clear (c.get());

    // Onset: the first sample above -60 dB of the (first) peak, if any comes
    // before the peak.
    int p = 0;
    double peak = std::abs (x[0]);
    for (int i = 1; i < irWorkLength; ++i)
    {
        if (std::abs (x[i]) > peak)
        {
            peak = std::abs (x[i]);
            p = i;
        }
    }

    const double threshold = 0.001 * peak;
    int onset = p;
    for (int i = 0; i < p; ++i)
    {
        if (std::abs (x[i]) > threshold)
        {
            onset = i;
            break;
        }
    }

    const int start = std::clamp (onset - 2, 0, 1023);
    for (int k = 0; k < irWorkLength - start; ++k)
        a[k] = { x[start + k], 0.0 };

    fft.transform (a.get(), b.get(), false);

    // The real cepstrum of the log magnitude.
    for (int k = 0; k < irWorkLength; ++k)
    {
        const double power = std::max (b[k].re * b[k].re + b[k].im * b[k].im, powerFloor);
        a[k] = { 10.0 * std::log10 (power), 0.0 };
    }

    for (int k = 0; k < irWorkLength; ++k)
        b[k] = { a[k].re * decibelsToLogMagnitude, 0.0 };

    fft.transform (b.get(), c.get(), true);

    // Fold onto the causal half (imaginary parts untouched).
    for (int k = 1; k < halfLength; ++k)
        c[k].re *= 2.0;
    for (int k = halfLength + 1; k < irWorkLength; ++k)
        c[k].re = 0.0;

    fft.transform (c.get(), b.get(), false);
    exponentiate (b.get());

    if (smoothing > 0.0)
        smoothSpectrum (smoothing);

    fft.transform (b.get(), c.get(), true);
    for (int k = 0; k < irWorkLength; ++k)
        x[k] = c[k].re;

    return true;
}

void IrProcessor::smoothSpectrum (double s)
{
    clear (a.get());
    clear (c.get());
    std::fill (smoothed.get(), smoothed.get() + irWorkLength, 0.0);
    std::fill (weights.get(), weights.get() + irWorkLength, 0.0);

    for (int k = 0; k < irWorkLength; ++k)
        a[k] = { std::sqrt (std::max (b[k].re * b[k].re + b[k].im * b[k].im, powerFloor)), 0.0 };

    const double u = std::sqrt (s / 10.0 * 0.9);
    const double cValue = std::pow (10.0, 3.0 * u);

    // A one-pole smoother over frequency whose coefficient shrinks as the
    // frequency rises, run forward and backward and averaged (zero phase).
    double y = a[0].re;
    for (int i = 0; i <= halfLength; ++i)
    {
        const double g = std::pow (smoothingBase, -(1.0 / cValue) / ((i + 1) * smoothingIndexScale));
        y = (1.0 - g) * a[i].re + g * y;
        smoothed[i] = y;
        weights[i] = g;
    }

    double z = 0.0;
    for (int i = halfLength; i >= 0; --i)
    {
        z = (1.0 - weights[i]) * a[i].re + weights[i] * z;
        smoothed[i] = 0.5 * smoothed[i] + 0.5 * z;
    }

    for (int i = 0; i <= halfLength; ++i)
    {
        const double v = smoothed[i] == 0.0 ? 1e-12 : smoothed[i];
        a[i] = { std::log10 (v) * log10ToNatural, 0.0 };
    }
    for (int k = 1; k < halfLength; ++k)
        a[irWorkLength - k] = a[k];

    // The minimum-phase spectrum of the smoothed log magnitude.
    for (int k = 0; k < irWorkLength; ++k)
        b[k] = { a[k].re, 0.0 };

    fft.transform (b.get(), a.get(), true);
    for (int k = 0; k < irWorkLength; ++k)
        a[k] = { a[k].re * foldingWindow[k], 0.0 };

    fft.transform (a.get(), b.get(), false);
    exponentiate (b.get());
}
