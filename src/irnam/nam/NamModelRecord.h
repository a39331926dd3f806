#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

namespace QVL_NAM
{
// Length of every text field of a model record: 31 characters and a NUL.
constexpr int namTextSize = 32;

// The descriptive part of one neural amp model. The unit's list of installed
// models holds one of these per slot; texts are 7-bit and NUL-padded, numbers
// are quiet NaN when the model does not give them.
struct NAM_METADATA
{
    char name[namTextSize];
    char modeledBy[namTextSize];
    char gearMake[namTextSize];
    char gearModel[namTextSize];
    char gearType[namTextSize];
    char toneType[namTextSize];
    char trainer[namTextSize];
    uint8_t weightsHash[32];
    float loudness;
    float gain;
    float inputLevelDbu;
    float outputLevelDbu;
};

static_assert (sizeof (NAM_METADATA) == 272, "the metadata record is 272 bytes");
}

// One neural amp model in the unit's format: metadata, the weights of the
// small and the large network, and ten amp-control values. About 56 KiB:
// lists of records hold them through owning pointers.
struct NamModelRecord
{
    static constexpr int smallWeightCount = 1871;
    static constexpr int largeWeightCount = 12146;
    static constexpr int ampControlCount = 10;
    // The bits of the quiet NaN that marks a number not given.
    static constexpr uint32_t notGivenBits = 2143289344u; // 0x7FC00000

    NamModelRecord() noexcept { reset(); }

    // Back to the default state: texts, hash and weights zero, every number
    // and amp control NaN, not valid.
    void reset() noexcept;

    static float notGiven() noexcept;

    QVL_NAM::NAM_METADATA info;
    float smallModelWeights[smallWeightCount];
    float largeModelWeights[largeWeightCount];
    float ampControls[ampControlCount]; // drive1, drive2, bass, mid, treble, depth, presence, master, bright, sens
    int32_t valid;
};

static_assert (sizeof (NamModelRecord) == 272 + 4 * (NamModelRecord::smallWeightCount + NamModelRecord::largeWeightCount + NamModelRecord::ampControlCount + 1),
               "the record has no padding, so two records compare byte for byte");

// The metadata keys of the amp controls, in the record's order.
extern const char* const namAmpControlKeys[NamModelRecord::ampControlCount];

// Clears the 32 bytes and copies at most the first 31 characters of the
// text; every character outside 1..127 becomes '?'.
void toDeviceNamName (const juce::String& text, char (&out)[QVL_NAM::namTextSize]);

// The text of a 32-byte field: up to the first NUL or the whole field. Bytes
// above 127 (from dumps not written by this program) read as Latin-1.
juce::String getNamText (const char (&field)[QVL_NAM::namTextSize]);
