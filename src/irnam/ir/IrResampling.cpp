#include "irnam/ir/IrResampling.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;

// 0.42 and 0.08 as single-precision values widened to double, as the kernel
// has always been built.
constexpr double blackmanA0 = 0.41999998688697815;
constexpr double blackmanA2 = 0.07999999821186066;
}

void buildResamplingKernel (double cutoff, double* kernel)
{
    for (int r = 0; r < resamplingKernelPhases; ++r)
    {
        double* row = kernel + r * resamplingKernelTaps;
        const double offset = static_cast<double> (r) / resamplingKernelPhases;
        double sum = 0.0;

        for (int c = 0; c < resamplingKernelTaps; ++c)
        {
            const double d = c + offset;
            const double w = blackmanA0 - 0.5 * std::cos (2.0 * pi * d / 64.0)
                           + blackmanA2 * std::cos (4.0 * pi * d / 64.0);
            const double l = (32.0 - d) * cutoff + 1e-18;
            row[c] = l == 0.0 ? w : std::sin (pi * l) / (pi * l) * w;
            sum += row[c];
        }

        for (int c = 0; c < resamplingKernelTaps; ++c)
            row[c] /= sum;
    }
}

void resampleTo48k (const double* input, int inputLength, double* output, double x, int count,
                    const double* kernel)
{
    const double step = 1.0 - x;
    double pos = 0.0;

    for (int i = 0; i < count; ++i)
    {
        const int n = static_cast<int> (pos);
        const int f = static_cast<int> ((pos - n) * resamplingKernelPhases);

        int b = f != 0 ? n : n - 1;
        b = std::min (b, inputLength - 33);
        const int m = std::max (31 - b, 0);
        const double* row = kernel + (f != 0 ? resamplingKernelPhases - f : 0) * resamplingKernelTaps;

        double sum = 0.0;
        for (int k = m; k < resamplingKernelTaps; ++k)
            sum += input[b - 31 + k] * row[k];
        output[i] = sum;

        pos += step;
    }
}
