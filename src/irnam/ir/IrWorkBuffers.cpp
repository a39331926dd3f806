#include "irnam/ir/IrWorkBuffers.h"

#include "irnam/ir/IrDecimationFilter.h"

#include <algorithm>
#include <new>

namespace
{
std::unique_ptr<double[]> zeroedArray (int n)
{
    return std::unique_ptr<double[]> (new (std::nothrow) double[static_cast<size_t> (n)]());
}

constexpr int fadeStart = IrWorkBuffers::headLength - irFadeLength;   // 960
}

IrWorkBuffers::IrWorkBuffers()
    : head (zeroedArray (irWorkLength)),
      tail (zeroedArray (tailLength)),
      filtered (zeroedArray (filteredLength)),
      aligned (zeroedArray (irWorkLength)),
      decimated (zeroedArray (irWorkLength)),
      filterTaps (zeroedArray (tailLength))
{
    fillFadeTable (fade);
}

IrWorkBuffers::~IrWorkBuffers() = default;

void IrWorkBuffers::convolveTail (const double* w1, const double* w5, double* w2)
{
    // Only the filter's taps are non-zero, so each output sums at most 1025
    // products. Accumulating input by input adds the terms of every output in
    // the plain loop's order (k rising) and lets the compiler vectorise the
    // inner loop without reordering any sum: the result equals the plain loop.
    std::fill (w2, w2 + tailLength, 0.0);

    for (int k = 0; k < tailLength; ++k)
    {
        const double v = w1[k];
        if (v == 0.0)
            continue;

        const int count = std::min (irDecimationFilterTaps, tailLength - k);
        double* out = w2 + k;
        for (int n = 0; n < count; ++n)
            out[n] += v * w5[n];
    }
}

bool IrWorkBuffers::buildHyvonaData (double* x)
{
    if (! head || ! tail || ! filtered || ! aligned || ! decimated || ! filterTaps)
        return true;

    // The filter, zero-padded.
    std::fill (filterTaps.get(), filterTaps.get() + tailLength, 0.0);
    std::copy (irDecimationFilter, irDecimationFilter + irDecimationFilterTaps, filterTaps.get());

    // The head, faded out over its last 64 samples.
    std::fill (head.get(), head.get() + irWorkLength, 0.0);
    std::copy (x, x + headLength, head.get());
    for (int k = 0; k < irFadeLength; ++k)
        head[fadeStart + k] = x[fadeStart + k] * fade[k];

    // The tail: the rest, faded in with the complement of the head's fade.
    std::fill (tail.get(), tail.get() + tailLength, 0.0);
    for (int i = 0; i < irWorkLength; ++i)
        tail[i] = x[i] - head[i];

    convolveTail (tail.get(), filterTaps.get(), filtered.get());

    // Remove the filter's delay, keep every eighth sample.
    for (int j = 0; j < irWorkLength; ++j)
        aligned[j] = filtered[irDecimationFilterDelay + j];
    for (int m = 0; m < irWorkLength / 8; ++m)
        decimated[m] = aligned[8 * m];

    // The first 8 decimated samples (times 0 ... 56) lie under the head.
    std::fill (x + headLength, x + irWorkLength, 0.0);
    for (int k = 0; k < tailValues; ++k)
        x[headLength + k] = decimated[8 + k];

    return true;
}
