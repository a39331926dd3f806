#pragma once

// Rate conversion of imported IRs to 48 kHz by a windowed-sinc kernel of 2048
// phases of 64 taps.

constexpr int resamplingKernelPhases = 2048;
constexpr int resamplingKernelTaps = 64;
constexpr int resamplingKernelSize = resamplingKernelPhases * resamplingKernelTaps;

// Fills kernel (resamplingKernelSize doubles, row by row): row r is a
// Blackman-windowed sinc of cutoff (a fraction of the input's Nyquist
// frequency) offset by r/2048 of a sample, scaled to unit gain at 0 Hz.
void buildResamplingKernel (double cutoff, double* kernel);

// Writes count output samples at 48 kHz from inputLength input samples at the
// rate (1 - x) * 48000: output i interpolates the input at i * (1 - x), taken
// to the lower multiple of 1/2048. Taps that would read before the input's
// start are left out; no read goes past input[inputLength - 1].
void resampleTo48k (const double* input, int inputLength, double* output, double x, int count,
                    const double* kernel);
