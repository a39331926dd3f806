#pragma once

// Lines of light text in a snapshot, told apart by the rows they cover: the
// rows of an area that hold a light pixel, grouped into bands of adjacent
// rows, one dark row inside a glyph bridged. Two lines drawn apart give two
// bands at least two clear rows apart; two that touch give one.

#include "support/Snapshot.h"

#include <string>
#include <vector>

namespace testsupport
{
inline bool isLightPixel (juce::Colour c, int minimum)
{
    return c.getAlpha() > 0 && c.getRed() >= minimum && c.getGreen() >= minimum && c.getBlue() >= minimum;
}

inline std::vector<juce::Range<int>> lightRowBands (const Snapshot& shot, juce::Rectangle<int> area, int minimum = 0xc8)
{
    std::vector<juce::Range<int>> bands;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        bool light = false;
        for (int x = area.getX(); x < area.getRight() && ! light; ++x)
            light = isLightPixel (shot.pixelAt (x, y), minimum);
        if (! light)
            continue;
        // A single row without light pixels inside a glyph (the thin
        // stroke of a digit) does not part it.
        if (! bands.empty() && y - bands.back().getEnd() <= 1)
            bands.back().setEnd (y + 1);
        else
            bands.push_back ({ y, y + 1 });
    }
    return bands;
}

inline std::string describeBands (const std::vector<juce::Range<int>>& bands)
{
    std::string out;
    for (const auto& b : bands)
        out += std::to_string (b.getStart()) + "-" + std::to_string (b.getEnd()) + " ";
    return out;
}
}
