#pragma once

// The low-pass filter of the Hyvona tail, applied before keeping every eighth
// sample: linear phase, 1025 taps centred on tap 512 (a delay of 512 samples),
// cutoff 2800 Hz at 48 kHz, taps summing to 1. Written by
// tools/gen_decimation_filter.py.
constexpr int irDecimationFilterTaps = 1025;
constexpr int irDecimationFilterDelay = 512;

extern const double irDecimationFilter[irDecimationFilterTaps];
