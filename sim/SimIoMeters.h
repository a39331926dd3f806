#pragma once

#include <array>
#include <cmath>
#include <cstdint>

// The unit's input and output level meters (envelope command 76, second
// argument the meter 0 to 31). Each answers a linear level that moves with
// every reading, unless a test fixed it; any float may be fixed, NaN and
// the infinities included. Tests reach it through
// SimUnitState::extension<SimIoMeters>().
struct SimIoMeters
{
    static constexpr int count = 32;

    std::array<bool, count> fixed {};
    std::array<float, count> level {};
    std::array<uint32_t, count> readings {};
    uint32_t requests = 0;

    void fix (int meter, float value)
    {
        fixed[(size_t) meter] = true;
        level[(size_t) meter] = value;
    }

    // The level a reading answers: the fixed one, or a level between about
    // -40 dB and -3 dB that moves with each reading of the meter.
    float read (int meter)
    {
        ++requests;
        auto& n = readings[(size_t) meter];
        ++n;
        if (fixed[(size_t) meter])
            return level[(size_t) meter];
        const float phase = 0.45f * (float) n + 0.9f * (float) meter;
        return 0.01f + 0.69f * (0.5f + 0.5f * std::sin (phase));
    }
};
