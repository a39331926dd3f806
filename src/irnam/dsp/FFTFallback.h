#pragma once

#include "irnam/dsp/FFT.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace QVL
{
namespace dsp
{

// One direction of one transform size: the factorisation of the size into
// radix stages and the table of twiddle factors. Immutable once built.
class FFTPlan
{
public:
    static constexpr int maxFactors = 32;

    struct Factor
    {
        int radix;
        int length;   // points of each of the radix sub-transforms
    };

    FFTPlan (int size, bool inverse);

    // Transforms size values from input into output (different buffers),
    // unscaled.
    void perform (const Complex* input, Complex* output) const;

    int getSize() const noexcept { return size; }
    bool isInverse() const noexcept { return inverse; }
    const Factor* getFactors() const noexcept { return factors; }
    const Complex* getTwiddles() const noexcept { return twiddles.get(); }

private:
    void stage (const Complex* input, Complex* output, int stride, const Factor* factor) const;
    void butterfly2 (Complex* output, int stride, int length) const;
    void butterfly4 (Complex* output, int stride, int length) const;
    void butterflyGeneric (Complex* output, int stride, int length, int radix) const;

    int size;
    bool inverse;
    Factor factors[maxFactors];
    std::unique_ptr<Complex[]> twiddles;
};

// The built-in engine's transform: portable mixed-radix decimation in time,
// double precision. One instance may be shared by several threads: each
// transform holds the instance's spin lock for the plan run and the scaling.
class FFTFallback : public FFT::Instance
{
public:
    // The largest scratch area the real-valued transforms take from the stack.
    static constexpr size_t scratchLimit = 262144;

    explicit FFTFallback (int order);

    void transform (const Complex* input, Complex* output, bool inverse) override;
    void transformRealForward (double* data, bool ignoreNegativeFrequencies) override;
    void transformRealInverse (double* data) override;

    int getSize() const noexcept { return size; }
    const FFTPlan& getPlan (bool inverse) const noexcept { return inverse ? *inversePlan : *forwardPlan; }

private:
    void acquireLock() noexcept;
    void releaseLock() noexcept;

    std::atomic<uint32_t> lock { 0 };   // 0 free, 1 held
    std::unique_ptr<FFTPlan> forwardPlan;
    std::unique_ptr<FFTPlan> inversePlan;
    int size;
};

} // namespace dsp
} // namespace QVL
