#include "skin/SkinValueParsers.h"

namespace
{
struct NamedColour
{
    const char* name;
    uint32_t argb;
};

// Scanned in order; the first exact match wins.
const NamedColour namedColours[] = {
    { "qvlYellow",         0xffffbc00u },
    { "qvlYellowDim",      0xffa47c16u },
    { "qvlYellowPlugin",   0xffecb300u },
    { "qvlUniversalBlue",  0xff00ccffu },
    { "qvlUniversalValue", 0xffffffffu },
    { "qvlAqua",           0xff00ffffu },
    { "black",             0xff000000u },
    { "white",             0xffffffffu },
};

struct NamedJustification
{
    const char* name;
    int flags;
};

const NamedJustification namedJustifications[] = {
    { "left",                  1 },
    { "right",                 2 },
    { "horizontallyCentred",   4 },
    { "top",                   8 },
    { "bottom",                16 },
    { "verticallyCentred",     32 },
    { "horizontallyJustified", 64 },
    { "centred",               36 },
    { "centredLeft",           33 },
    { "centredRight",          34 },
    { "centredTop",            12 },
    { "centredBottom",         20 },
    { "topLeft",               9 },
    { "topRight",              10 },
    { "bottomLeft",            17 },
    { "bottomRight",           18 },
};

bool isCSpace (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi without its undefined overflow: digits accumulate with 32-bit
// wrap-around.
int readLeadingDecimal (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (isCSpace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    uint32_t value = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = value * 10u + static_cast<uint32_t> (c - '0');

    if (negative)
        value = 0u - value;

    return static_cast<int> (value);
}
}

uint32_t parseSkinColour (const juce::String& text)
{
    for (const auto& entry : namedColours)
        if (text == entry.name)
            return entry.argb;

    return static_cast<uint32_t> (text.getHexValue32());
}

int parseSkinJustification (const juce::String& text)
{
    for (const auto& entry : namedJustifications)
        if (text == entry.name)
            return entry.flags;

    return readLeadingDecimal (text);
}
