#pragma once

#include "irnam/dsp/FFT.h"
#include "irnam/ir/IrOperations.h"

#include <memory>

// The transform stage of IR conversion: minimum-phase conversion by the real
// cepstrum, with optional smoothing of the magnitude spectrum. Every array is
// allocated once, at construction; the operations allocate nothing. One
// processor is used by one thread at a time.
class IrProcessor
{
public:
    using Complex = QVL::dsp::Complex;

    IrProcessor();
    ~IrProcessor();

    IrProcessor (const IrProcessor&) = delete;
    IrProcessor& operator= (const IrProcessor&) = delete;

    // Replaces x[0 ... 16383] by its minimum-phase equivalent: the leading
    // delay up to two samples before the first sample above -60 dB of the
    // peak (at most 1023 samples) goes, the magnitude spectrum stays. A bin's
    // power is floored at 1e-30 before its logarithm, so silence and zero bins
    // give finite samples (silence becomes a single sample of 1e-15 at index
    // 0). False only when x is null.
    bool makeMinimumPhase (double* x, double smoothing);

    // Replaces the spectrum in B by the minimum-phase spectrum of its
    // magnitude, smoothed over frequency by s (larger is smoother).
    void smoothSpectrum (double s);

    const double* getFoldingWindow() const noexcept { return foldingWindow.get(); }

private:
    std::unique_ptr<double[]> foldingWindow;
    std::unique_ptr<double[]> smoothed;   // P of the smoothing
    std::unique_ptr<double[]> weights;    // G of the smoothing
    std::unique_ptr<Complex[]> a, b, c;
    double fade[irFadeLength];
    QVL::dsp::FFT fft;
};
