#include "irnam/ir/IrOperations.h"

#include <algorithm>
#include <cmath>
#include <vector>

void fillFadeTable (double* fade)
{
    // pi/64 exactly as the fade has always been computed.
    constexpr double step = 0.04908738521234052;
    for (int i = 0; i < irFadeLength; ++i)
        fade[i] = std::cos (i * step) * 0.5 + 0.5;
}

void applyFadeOut (const double* fade, double* x, int end)
{
    end = std::min (end, 8192);
    const int first = end - irFadeLength;

    for (int i = std::max (first, 0); i < end; ++i)
        x[i] *= fade[i - first];

    for (int i = std::max (end, 0); i < irWorkLength; ++i)
        x[i] = 0.0;
}

void normaliseEnergy (double* x, int count)
{
    double energy = 0.0;
    for (int i = 0; i < count; ++i)
        energy += x[i] * x[i];

    // Silence has no level to normalise to: it stays silence.
    if (energy <= 0.0)
        return;

    const double scale = 1.0 / std::sqrt (energy);
    for (int i = 0; i < count; ++i)
        x[i] *= scale;
}

namespace
{
// The first index holding the largest magnitude of x[0 ... 16383].
int peakIndex (const double* x, double& peak)
{
    int index = 0;
    peak = std::abs (x[0]);
    for (int i = 1; i < irWorkLength; ++i)
    {
        const double m = std::abs (x[i]);
        if (m > peak)
        {
            peak = m;
            index = i;
        }
    }
    return index;
}
}

int autoTrimPoint (const double* x)
{
    double peak = 0.0;
    const int p = peakIndex (x, peak);
    const double threshold = 0.01 * peak;

    int trimPoint = 0;
    double best = 0.0;
    if (std::abs (x[0]) <= threshold)
        best = threshold - std::abs (x[0]);

    for (int i = 1; i < p; ++i)
    {
        const double m = std::abs (x[i]);
        if (m <= threshold && best > threshold - m)
        {
            best = threshold - m;
            trimPoint = i;
        }
    }
    return trimPoint;
}

void autoTrim (double* x)
{
    const int trimPoint = autoTrimPoint (x);
    if (trimPoint > 0)
    {
        const std::vector<double> old (x, x + irWorkLength);
        for (int k = 0; k <= irWorkLength - 1 - trimPoint; ++k)
            x[k] = old[static_cast<size_t> (trimPoint + k)];
        for (int k = irWorkLength - trimPoint; k < irWorkLength; ++k)
            x[k] = 0.0;
    }
}
