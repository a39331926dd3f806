#pragma once

// The sample operations of IR conversion that need no transform. IRs are
// processed as doubles at 48 kHz over a working length of 16384 samples.

constexpr int irWorkLength = 16384;
constexpr int irFadeLength = 64;

// Fills the 64-value raised-cosine fade-out: fade[i] = cos(i pi/64) / 2 + 1/2,
// falling from 1 to just above 0.
void fillFadeTable (double* fade);

// Fades out the 64 samples before end (end limited to 8192; indices below 0
// are skipped) and clears x[end ... 16383].
void applyFadeOut (const double* fade, double* x, int end);

// Scales x[0 ... count-1] to unit energy. An IR without energy (all zeros) is
// left unchanged.
void normaliseEnergy (double* x, int count);

// Moves the onset of x[0 ... 16383] to the start: the earliest sample before
// the peak whose magnitude is the largest among those not above 1 % of the
// peak becomes the first sample; nothing moves when x[0] is above 1 %.
void autoTrim (double* x);

// Where autoTrim of x[0 ... 16383] would start the IR: 0 when nothing moves.
int autoTrimPoint (const double* x);
