#include "irnam/dsp/FFTFallback.h"

#include <cmath>
#include <cstddef>
#include <thread>
#include <vector>

#if defined(_MSC_VER)
 #include <malloc.h>
 #define QVL_STACK_ALLOC _alloca
#else
 #include <alloca.h>
 #define QVL_STACK_ALLOC alloca
#endif

namespace QVL
{
namespace dsp
{

namespace
{
constexpr double pi = 3.141592653589793;

inline Complex mul (Complex a, Complex b) noexcept
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

inline Complex add (Complex a, Complex b) noexcept { return { a.re + b.re, a.im + b.im }; }
inline Complex sub (Complex a, Complex b) noexcept { return { a.re - b.re, a.im - b.im }; }
}

//==============================================================================
FFTPlan::FFTPlan (int n, bool inv)
    : size (n), inverse (inv), twiddles (new Complex[static_cast<size_t> (n)])
{
    // Twiddle factors e^(+-2 pi i k / N). Only the first quarter takes a sine
    // and a cosine; the second quarter is the first turned by a quarter circle,
    // and the second half mirrors the first as conjugates.
    const double f = (inverse ? 2.0 : -2.0) * pi / size;

    if (size <= 4)
    {
        for (int i = 0; i < size; ++i)
            twiddles[i] = { std::cos (i * f), std::sin (i * f) };
    }
    else
    {
        const int quarter = size / 4, half = size / 2;

        for (int i = 0; i < quarter; ++i)
            twiddles[i] = { std::cos (i * f), std::sin (i * f) };

        for (int i = quarter; i < half; ++i)
        {
            const auto o = twiddles[i - quarter];
            twiddles[i] = inverse ? Complex { -o.im, o.re } : Complex { o.im, -o.re };
        }

        twiddles[half] = { -1.0, 0.0 };

        for (int i = half + 1; i < size; ++i)
            twiddles[i] = { twiddles[size - i].re, -twiddles[size - i].im };
    }

    // Factorisation: radix 4 while it divides, then 2, then odd candidates up
    // to the square root, else the remainder itself. Once the remainder is 1
    // every further pair is {1, 1}.
    const int root = static_cast<int> (std::sqrt (static_cast<double> (size)));
    int remaining = size;
    int divisor = 4;

    for (auto& factor : factors)
    {
        while (remaining % divisor != 0)
        {
            int next = divisor == 4 ? 2 : (divisor == 2 ? 3 : divisor + 2);
            divisor = next > root ? remaining : next;
        }

        remaining /= divisor;
        factor = { divisor, remaining };
    }
}

void FFTPlan::perform (const Complex* input, Complex* output) const
{
    stage (input, output, 1, factors);
}

// Decimation in time: the radix sub-transforms of the interleaved inputs are
// written one after another into the output block, then combined in place.
void FFTPlan::stage (const Complex* input, Complex* output, int stride, const Factor* factor) const
{
    const int radix = factor->radix;
    const int length = factor->length;

    if (length == 1)
    {
        for (int i = 0; i < radix; ++i)
            output[i] = input[i * stride];
    }
    else
    {
        for (int i = 0; i < radix; ++i)
            stage (input + i * stride, output + i * length, stride * radix, factor + 1);
    }

    switch (radix)
    {
        case 2:  butterfly2 (output, stride, length); break;
        case 4:  butterfly4 (output, stride, length); break;
        default: butterflyGeneric (output, stride, length, radix); break;
    }
}

void FFTPlan::butterfly2 (Complex* output, int stride, int length) const
{
    const Complex* tw = twiddles.get();
    Complex* upper = output + length;

    for (int i = 0; i < length; ++i)
    {
        const auto t = mul (upper[i], tw[i * stride]);
        upper[i] = sub (output[i], t);
        output[i] = add (output[i], t);
    }
}

void FFTPlan::butterfly4 (Complex* output, int stride, int length) const
{
    const Complex* tw = twiddles.get();
    const int m = length;

    for (int i = 0; i < m; ++i)
    {
        const auto y0 = output[i];
        const auto y1 = mul (output[i + m], tw[i * stride]);
        const auto y2 = mul (output[i + 2 * m], tw[2 * i * stride]);
        const auto y3 = mul (output[i + 3 * m], tw[3 * i * stride]);

        const auto s02 = add (y0, y2), u = sub (y0, y2);
        const auto s13 = add (y1, y3), v = sub (y1, y3);

        output[i] = add (s02, s13);
        output[i + 2 * m] = sub (s02, s13);

        // u -+ i v: the 4-point kernel is e^(-2 pi i / 4) forward and
        // e^(+2 pi i / 4) inverse.
        if (inverse)
        {
            output[i + m] = { u.re - v.im, u.im + v.re };
            output[i + 3 * m] = { u.re + v.im, u.im - v.re };
        }
        else
        {
            output[i + m] = { u.re + v.im, u.im - v.re };
            output[i + 3 * m] = { u.re - v.im, u.im + v.re };
        }
    }
}

void FFTPlan::butterflyGeneric (Complex* output, int stride, int length, int radix) const
{
    const Complex* tw = twiddles.get();

    // The radix's values are held on the stack (sizes here are powers of two,
    // so only radix 1 comes this way; larger radices still work).
    Complex local[16];
    std::vector<Complex> large;
    Complex* scratch = local;
    if (radix > 16)
    {
        large.resize (static_cast<size_t> (radix));
        scratch = large.data();
    }

    for (int i = 0; i < length; ++i)
    {
        for (int q = 0, k = i; q < radix; ++q, k += length)
            scratch[q] = output[k];

        for (int q1 = 0, k = i; q1 < radix; ++q1, k += length)
        {
            const int step = k * stride;
            int index = 0;
            auto sum = scratch[0];

            for (int q = 1; q < radix; ++q)
            {
                index += step;
                if (index >= size)
                    index -= size;
                sum = add (sum, mul (scratch[q], tw[index]));
            }

            output[k] = sum;
        }
    }
}

//==============================================================================
FFTFallback::FFTFallback (int order)
    : forwardPlan (std::make_unique<FFTPlan> (1 << order, false)),
      inversePlan (std::make_unique<FFTPlan> (1 << order, true)),
      size (1 << order)
{
}

void FFTFallback::acquireLock() noexcept
{
    uint32_t expected = 0;
    if (lock.compare_exchange_strong (expected, 1, std::memory_order_acquire))
        return;

    for (int attempt = 0; attempt < 20; ++attempt)
    {
        expected = 0;
        if (lock.compare_exchange_strong (expected, 1, std::memory_order_acquire))
            return;
    }

    for (;;)
    {
        expected = 0;
        if (lock.compare_exchange_strong (expected, 1, std::memory_order_acquire))
            return;
        std::this_thread::yield();
    }
}

void FFTFallback::releaseLock() noexcept
{
    lock.exchange (0, std::memory_order_release);
}

void FFTFallback::transform (const Complex* input, Complex* output, bool inverse)
{
    if (size == 1)
    {
        output[0] = input[0];
        return;
    }

    acquireLock();

    if (inverse)
    {
        inversePlan->perform (input, output);
        const double scale = 1.0 / size;
        for (int i = 0; i < size; ++i)
        {
            output[i].re *= scale;
            output[i].im *= scale;
        }
    }
    else
    {
        forwardPlan->perform (input, output);
    }

    releaseLock();
}

// The scratch of the real-valued transforms: size complex values, from the
// stack when the area is below the scratch limit, else from the heap. A macro,
// since stack space must be taken in the frame that uses it.
#define QVL_FFT_SCRATCH(scratchName, heapName)                                                      \
    const size_t scratchBytes = 16 + static_cast<size_t> (size) * sizeof (Complex);                 \
    std::unique_ptr<unsigned char[]> heapName;                                                       \
    void* scratchArea = nullptr;                                                                     \
    if (scratchBytes < scratchLimit)                                                                 \
        scratchArea = QVL_STACK_ALLOC (scratchBytes);                                                \
    else                                                                                             \
        scratchArea = (heapName.reset (new unsigned char[scratchBytes]), heapName.get());            \
    auto* scratchName = reinterpret_cast<Complex*> ((reinterpret_cast<uintptr_t> (scratchArea) + 15) \
                                                    & ~static_cast<uintptr_t> (15));

void FFTFallback::transformRealForward (double* data, bool /*ignoreNegativeFrequencies*/)
{
    if (size == 1)
        return;

    QVL_FFT_SCRATCH (scratch, heapScratch)

    for (int i = 0; i < size; ++i)
        scratch[i] = { data[i], 0.0 };

    transform (scratch, reinterpret_cast<Complex*> (data), false);
}

void FFTFallback::transformRealInverse (double* data)
{
    if (size == 1)
        return;

    QVL_FFT_SCRATCH (scratch, heapScratch)

    auto* spectrum = reinterpret_cast<Complex*> (data);
    for (int i = size / 2; i < size; ++i)
        spectrum[i] = { spectrum[size - i].re, -spectrum[size - i].im };

    transform (spectrum, scratch, true);

    for (int i = 0; i < size; ++i)
    {
        data[i] = scratch[i].re;
        data[size + i] = scratch[i].im;
    }
}

#undef QVL_FFT_SCRATCH

} // namespace dsp
} // namespace QVL
