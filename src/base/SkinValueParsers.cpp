#include "base/SkinValueParsers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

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

//==============================================================================
namespace
{
// The longest number std::from_chars accepts at the start of the text, after
// blanks and an optional sign. False when there is none or it is not finite.
bool readLeadingDouble (const juce::String& text, double& result) noexcept
{
    const auto utf8 = text.toRawUTF8();
    const auto* p = utf8;
    const auto* end = utf8 + std::strlen (utf8);

    while (p < end && isCSpace (static_cast<juce::juce_wchar> (*p)))
        ++p;

    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
    {
        negative = (*p == '-');
        ++p;
    }

    // from_chars would read "inf" and "nan"; a skin number is digits only.
    if (p >= end || ! ((*p >= '0' && *p <= '9') || *p == '.'))
        return false;

    double value = 0.0;
    const auto parsed = std::from_chars (p, end, value, std::chars_format::general);
    if (parsed.ec != std::errc() || ! std::isfinite (value))
        return false;

    result = negative ? -value : value;
    return true;
}

juce::StringArray rectanglePieces (const juce::String& text)
{
    juce::StringArray pieces;
    pieces.addTokens (text.trimStart(), ",; \t\r\n", "");
    return pieces;
}
}

double parseSkinDouble (const juce::String& text, double fallback) noexcept
{
    double value = 0.0;
    return readLeadingDouble (text, value) ? value : fallback;
}

float parseSkinFloat (const juce::String& text, float fallback) noexcept
{
    double value = 0.0;
    if (! readLeadingDouble (text, value) || std::abs (value) > static_cast<double> (std::numeric_limits<float>::max()))
        return fallback;
    return static_cast<float> (value);
}

int parseSkinInt (const juce::String& text, int fallback) noexcept
{
    double value = 0.0;
    if (! readLeadingDouble (text, value))
        return fallback;

    value = std::trunc (value);
    if (value >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double> (std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int> (value);
}

double getSkinDouble (const juce::XmlElement& element, juce::StringRef name, double fallback)
{
    if (! element.hasAttribute (name))
        return fallback;
    return parseSkinDouble (element.getStringAttribute (name), fallback);
}

float getSkinFloat (const juce::XmlElement& element, juce::StringRef name, float fallback)
{
    if (! element.hasAttribute (name))
        return fallback;
    return parseSkinFloat (element.getStringAttribute (name), fallback);
}

int getSkinInt (const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    if (! element.hasAttribute (name))
        return fallback;
    return parseSkinInt (element.getStringAttribute (name), fallback);
}

juce::Rectangle<float> parseSkinRectangle (const juce::String& text)
{
    const auto pieces = rectanglePieces (text);
    return { parseSkinFloat (pieces[0]), parseSkinFloat (pieces[1]),
             parseSkinFloat (pieces[2]), parseSkinFloat (pieces[3]) };
}

juce::Rectangle<int> parseSkinRectangleInt (const juce::String& text)
{
    const auto pieces = rectanglePieces (text);
    return { parseSkinInt (pieces[0]), parseSkinInt (pieces[1]),
             parseSkinInt (pieces[2]), parseSkinInt (pieces[3]) };
}
