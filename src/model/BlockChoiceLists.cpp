#include "model/BlockChoiceLists.h"

#include <cstddef>

// The lists follow the block names in this order: Amp, Cab, Chorus,
// Compressor, Control, Delay, Drive, Dynamic Distortion, Enhancer, Feedback
// Return, Feedback Send, Filter, Flanger, Formant, Gate, Graphic EQ, Input,
// IR Player, Looper, Megatap, Mixer, Multiband Comp., Multitap, Multiplexer,
// NAM Player, Output, Parametric EQ, Phaser, Pitch, Plex Delay, Realtime
// Analyzer, Resonator, Reverb, Ring Modulator, Rotary, Scene MIDI, Synth,
// Ten-Tap, Sonalign, Tremolo, Vocoder, Volume/Pan, Wah, Crossover; each block
// with as many instances as the model offers to foot switches.
//
// Reduced lists hold 0 for the blocks a function cannot target. Where a
// reduced list keeps the first instance of a block it keeps the later ones
// too (model 17's second Multiplexer, model 18's second Feedback Return), so
// that every position names one block and a search finds every instance.

namespace
{
const int16_t choiceModel16Major33[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 48, 49, 2, 70, 71, 72, 73, 118,
    119, 120, 121, 202, 203, 122, 123, 186, 187, 182, 183, 114, 115, 116, 117, 82,
    83, 98, 99, 146, 147, 148, 149, 50, 51, 52, 53, 37, 38, 39, 40, 41,
    195, 196, 166, 138, 139, 126, 127, 128, 129, 154, 155, 74, 75, 191, 192, 206,
    207, 42, 43, 44, 45, 54, 55, 56, 57, 90, 91, 110, 111, 178, 179, 174,
    162, 163, 66, 67, 150, 86, 87, 190, 130, 131, 158, 159, 170, 106, 107, 134,
    102, 103, 104, 105, 94, 95, 142, 143,
};

const int16_t choiceModel16Major33Reduced[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 48, 49, 0, 70, 71, 72, 73, 118,
    119, 120, 121, 202, 203, 122, 123, 186, 187, 182, 183, 114, 115, 116, 117, 82,
    83, 98, 99, 146, 147, 148, 149, 50, 51, 52, 53, 37, 38, 39, 40, 41,
    195, 196, 166, 138, 139, 0, 0, 0, 0, 154, 155, 74, 75, 0, 0, 206,
    207, 42, 43, 44, 45, 54, 55, 56, 57, 90, 91, 110, 111, 178, 179, 174,
    162, 163, 66, 67, 150, 86, 87, 190, 130, 131, 158, 159, 170, 106, 107, 134,
    102, 103, 104, 105, 94, 95, 142, 143,
};

const int16_t choiceModel16Major20[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 48, 49, 2, 70, 71, 72, 73, 118,
    119, 120, 121, 202, 203, 122, 123, 186, 187, 182, 183, 114, 115, 116, 117, 82,
    83, 98, 99, 146, 147, 148, 149, 50, 51, 52, 53, 37, 38, 39, 40, 41,
    195, 196, 166, 138, 139, 126, 127, 128, 129, 154, 155, 74, 75, 191, 192, 42,
    43, 44, 45, 54, 55, 56, 57, 90, 91, 110, 111, 178, 179, 174, 162, 163,
    66, 67, 150, 86, 87, 190, 130, 131, 158, 159, 170, 106, 107, 134, 102, 103,
    104, 105, 94, 95, 142, 143,
};

const int16_t choiceModel16Major20Reduced[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 48, 49, 0, 70, 71, 72, 73, 118,
    119, 120, 121, 202, 203, 122, 123, 186, 187, 182, 183, 114, 115, 116, 117, 82,
    83, 98, 99, 146, 147, 148, 149, 50, 51, 52, 53, 37, 38, 39, 40, 41,
    195, 196, 166, 138, 139, 0, 0, 0, 0, 154, 155, 74, 75, 0, 0, 42,
    43, 44, 45, 54, 55, 56, 57, 90, 91, 110, 111, 178, 179, 174, 162, 163,
    66, 67, 150, 86, 87, 190, 130, 131, 158, 159, 170, 106, 107, 134, 102, 103,
    104, 105, 94, 95, 142, 143,
};

const int16_t choiceModel16Older[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 48, 49, 2, 70, 71, 72, 73, 118,
    119, 120, 121, 122, 123, 186, 187, 182, 183, 114, 115, 116, 117, 82, 83, 98,
    99, 146, 147, 148, 149, 50, 51, 52, 53, 37, 38, 39, 40, 41, 195, 196,
    166, 138, 139, 126, 127, 128, 129, 154, 155, 74, 75, 191, 192, 42, 43, 44,
    45, 54, 55, 56, 57, 90, 91, 110, 111, 178, 179, 174, 162, 163, 66, 67,
    150, 86, 87, 190, 130, 131, 158, 159, 170, 106, 107, 134, 102, 103, 104, 105,
    94, 95, 142, 143,
};

const int16_t choiceModel16OlderReduced[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 48, 49, 0, 70, 71, 72, 73, 118,
    119, 120, 121, 122, 123, 186, 187, 182, 183, 114, 115, 116, 117, 82, 83, 98,
    99, 146, 147, 148, 149, 50, 51, 52, 53, 37, 38, 39, 40, 41, 195, 196,
    166, 138, 139, 0, 0, 0, 0, 154, 155, 74, 75, 0, 0, 42, 43, 44,
    45, 54, 55, 56, 57, 90, 91, 110, 111, 178, 179, 174, 162, 163, 66, 67,
    150, 86, 87, 190, 130, 131, 158, 159, 170, 106, 107, 134, 102, 103, 104, 105,
    94, 95, 142, 143,
};

const int16_t choiceModel18Major13[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 2, 70, 71, 118, 119, 120, 122, 123,
    186, 187, 182, 183, 114, 115, 116, 117, 82, 83, 98, 99, 146, 147, 148, 149,
    50, 51, 52, 53, 37, 38, 39, 40, 166, 138, 139, 126, 127, 128, 129, 154,
    155, 74, 75, 191, 192, 206, 207, 42, 43, 44, 54, 55, 56, 57, 90, 91,
    110, 178, 162, 163, 66, 67, 150, 86, 87, 130, 158, 159, 106, 107, 102, 103,
    104, 105, 94, 95, 142, 143,
};

const int16_t choiceModel18Major13Reduced[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 0, 70, 71, 118, 119, 120, 122, 123,
    186, 187, 0, 0, 114, 115, 116, 117, 82, 83, 98, 99, 146, 147, 148, 149,
    50, 51, 52, 53, 37, 38, 39, 40, 166, 138, 139, 0, 0, 0, 0, 154,
    155, 74, 75, 0, 0, 206, 207, 42, 43, 44, 54, 55, 56, 57, 90, 91,
    110, 178, 162, 163, 66, 67, 150, 86, 87, 130, 158, 159, 106, 107, 102, 103,
    104, 105, 94, 95, 142, 143,
};

const int16_t choiceModel18Version802[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 2, 70, 71, 118, 119, 120, 122, 123,
    186, 187, 182, 183, 114, 115, 116, 117, 82, 83, 98, 99, 146, 147, 148, 149,
    50, 51, 52, 53, 37, 38, 39, 40, 166, 138, 139, 126, 127, 128, 129, 154,
    155, 74, 75, 191, 192, 42, 43, 44, 54, 55, 56, 57, 90, 91, 110, 178,
    162, 163, 66, 67, 150, 86, 87, 130, 158, 159, 106, 107, 102, 103, 104, 105,
    94, 95, 142, 143,
};

const int16_t choiceModel18Version802Reduced[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 0, 70, 71, 118, 119, 120, 122, 123,
    186, 187, 0, 0, 114, 115, 116, 117, 82, 83, 98, 99, 146, 147, 148, 149,
    50, 51, 52, 53, 37, 38, 39, 40, 166, 138, 139, 0, 0, 0, 0, 154,
    155, 74, 75, 0, 0, 42, 43, 44, 54, 55, 56, 57, 90, 91, 110, 178,
    162, 163, 66, 67, 150, 86, 87, 130, 158, 159, 106, 107, 102, 103, 104, 105,
    94, 95, 142, 143,
};

const int16_t choiceModel18Older[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 2, 70, 71, 118, 119, 120, 122, 123,
    186, 187, 182, 183, 114, 115, 116, 117, 82, 83, 98, 99, 146, 147, 148, 149,
    50, 51, 52, 53, 37, 38, 39, 40, 166, 138, 139, 126, 127, 128, 129, 154,
    155, 74, 191, 192, 42, 43, 44, 54, 55, 56, 57, 90, 91, 110, 178, 162,
    163, 66, 67, 150, 86, 87, 130, 158, 159, 106, 107, 102, 103, 104, 105, 94,
    95, 142, 143,
};

const int16_t choiceModel18OlderReduced[] =
{
    58, 59, 62, 63, 78, 79, 46, 47, 0, 70, 71, 118, 119, 120, 122, 123,
    186, 187, 0, 0, 114, 115, 116, 117, 82, 83, 98, 99, 146, 147, 148, 149,
    50, 51, 52, 53, 37, 38, 39, 40, 166, 138, 139, 0, 0, 0, 0, 154,
    155, 74, 0, 0, 42, 43, 44, 54, 55, 56, 57, 90, 91, 110, 178, 162,
    163, 66, 67, 150, 86, 87, 130, 158, 159, 106, 107, 102, 103, 104, 105, 94,
    95, 142, 143,
};

const int16_t choiceModel17[] =
{
    58, 62, 78, 79, 46, 47, 2, 70, 71, 118, 119, 122, 123, 186, 187, 182,
    183, 114, 115, 116, 117, 82, 83, 98, 99, 146, 147, 50, 51, 37, 38, 166,
    138, 126, 127, 128, 129, 154, 74, 191, 192, 42, 43, 54, 55, 90, 91, 110,
    178, 162, 163, 66, 150, 86, 87, 130, 158, 106, 107, 102, 103, 94, 95,
};

const int16_t choiceModel17Reduced[] =
{
    58, 62, 78, 79, 46, 47, 0, 70, 71, 118, 119, 122, 123, 186, 187, 0,
    0, 114, 115, 116, 117, 82, 83, 98, 99, 146, 147, 50, 51, 37, 38, 166,
    138, 0, 0, 0, 0, 154, 74, 191, 192, 42, 43, 54, 55, 90, 91, 110,
    178, 162, 163, 66, 150, 86, 87, 130, 158, 106, 107, 102, 103, 94, 95,
};

template <size_t N>
constexpr BlockChoiceList makeList (const int16_t (&entries)[N]) noexcept
{
    return { entries, (int) N };
}

int lookUp (BlockChoiceList list, int direction, int value) noexcept
{
    if (direction == 0)
        return (value >= 0 && value < list.length) ? list.entries[value] : 0;

    if (direction == 1)
    {
        for (int i = 0; i < list.length; ++i)
            if (list.entries[i] == value)
                return i;

        return -1;
    }

    return 0;
}

uint32_t maskBeta (uint32_t major) noexcept
{
    return major & ~0x40u;
}
} // namespace

BlockChoiceList getBlockChoiceList (uint32_t firmwareMajor, bool reduced) noexcept
{
    const auto major = maskBeta (firmwareMajor);

    if (major > 32)
        return reduced ? makeList (choiceModel16Major33Reduced) : makeList (choiceModel16Major33);

    if (major >= 20)
        return reduced ? makeList (choiceModel16Major20Reduced) : makeList (choiceModel16Major20);

    return reduced ? makeList (choiceModel16OlderReduced) : makeList (choiceModel16Older);
}

BlockChoiceList getBlockChoiceListModel17 (bool reduced) noexcept
{
    return reduced ? makeList (choiceModel17Reduced) : makeList (choiceModel17);
}

BlockChoiceList getBlockChoiceListModel18 (uint32_t firmwareMajor, uint32_t firmwareMinor, bool reduced) noexcept
{
    const auto major = maskBeta (firmwareMajor);

    if (major >= 13)
        return reduced ? makeList (choiceModel18Major13Reduced) : makeList (choiceModel18Major13);

    if (major > 8 || (major == 8 && firmwareMinor >= 2))
        return reduced ? makeList (choiceModel18Version802Reduced) : makeList (choiceModel18Version802);

    return reduced ? makeList (choiceModel18OlderReduced) : makeList (choiceModel18Older);
}

BlockChoiceList getBlockChoiceListOfModel (int model, uint32_t firmwareMajor, uint32_t firmwareMinor, bool reduced) noexcept
{
    switch (model)
    {
        case 16: return getBlockChoiceList (firmwareMajor, reduced);
        case 17: return getBlockChoiceListModel17 (reduced);
        case 18: return getBlockChoiceListModel18 (firmwareMajor, firmwareMinor, reduced);
        default: return { nullptr, 0 };
    }
}

int getBlockChoiceEntry (uint32_t firmwareMajor, uint32_t, bool reduced, int direction, int value) noexcept
{
    return lookUp (getBlockChoiceList (firmwareMajor, reduced), direction, value);
}

int getBlockChoiceEntryModel17 (uint32_t, uint32_t, bool reduced, int direction, int value) noexcept
{
    return lookUp (getBlockChoiceListModel17 (reduced), direction, value);
}

int getBlockChoiceEntryModel18 (uint32_t firmwareMajor, uint32_t firmwareMinor, bool reduced, int direction, int value) noexcept
{
    return lookUp (getBlockChoiceListModel18 (firmwareMajor, firmwareMinor, reduced), direction, value);
}
