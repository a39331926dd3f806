#pragma once

#include "irnam/ir/IrOperations.h"

#include <memory>

// Scratch of the Hyvona construction, allocated once: six arrays of doubles,
// zero-filled at construction. One set is used by one thread at a time.
class IrWorkBuffers
{
public:
    static constexpr int headLength = 1024;
    static constexpr int tailValues = 1016;      // decimated samples after the head
    static constexpr int tailLength = 17408;     // W1 and W5
    static constexpr int filteredLength = 32767; // W2

    IrWorkBuffers();
    ~IrWorkBuffers();

    IrWorkBuffers (const IrWorkBuffers&) = delete;
    IrWorkBuffers& operator= (const IrWorkBuffers&) = delete;

    // Rewrites x[1024 ... 16383] into the Hyvona layout: x[0 ... 1023] keep
    // the input, x[1024 + k] holds the tail low-passed and decimated by 8 at
    // time 64 + 8k (k < 1016), the rest is zero. The input's samples beyond
    // 8192 must be zero. Always true; does nothing when a buffer is missing.
    bool buildHyvonaData (double* x);

    // The convolution of the tail with the filter, W2[j] = sum_k W1[k] W5[j-k]
    // for j < 17408, as the plain loop computes it term by term.
    static void convolveTail (const double* tail, const double* taps, double* filtered);

private:
    std::unique_ptr<double[]> head;          // W0
    std::unique_ptr<double[]> tail;          // W1
    std::unique_ptr<double[]> filtered;      // W2
    std::unique_ptr<double[]> aligned;       // W3
    std::unique_ptr<double[]> decimated;     // W4
    std::unique_ptr<double[]> filterTaps;    // W5
    double fade[irFadeLength];
};
