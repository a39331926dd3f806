#include "model/LayoutValueSyntax.h"
#include "base/SkinValueParsers.h"

#include <limits>

namespace
{
bool isVersionSeparator (juce::juce_wchar c) noexcept
{
    return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The pieces of a number text, at most maxCount of them.
juce::StringArray numberPieces (const juce::String& text, int maxCount)
{
    juce::StringArray pieces;
    auto p = text.getCharPointer();

    while (pieces.size() < maxCount)
    {
        while (! p.isEmpty() && isVersionSeparator (*p))
            ++p;
        if (p.isEmpty())
            break;

        auto start = p;
        while (! p.isEmpty() && ! isVersionSeparator (*p))
            ++p;
        pieces.add (juce::String (start, p));
    }
    return pieces;
}
}

namespace LayoutValueSyntax
{
int32_t readDecimal (juce::String::CharPointerType p) noexcept
{
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    int64_t value = 0;
    constexpr int64_t limit = static_cast<int64_t> (std::numeric_limits<int32_t>::max()) + 1;
    while (! p.isEmpty() && *p >= '0' && *p <= '9')
    {
        value = juce::jmin (limit, value * 10 + static_cast<int64_t> (*p - '0'));
        ++p;
    }

    if (negative)
        value = -value;
    return static_cast<int32_t> (juce::jlimit<int64_t> (std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max(), value));
}

int32_t readDecimal (const juce::String& text) noexcept
{
    return readDecimal (text.getCharPointer());
}

juce::Array<int32_t> readNumbers (const juce::String& text, int maxCount)
{
    juce::Array<int32_t> numbers;
    for (const auto& piece : numberPieces (text, maxCount))
        numbers.add (readDecimal (piece));
    return numbers;
}

juce::Array<float> readFloatNumbers (const juce::String& text, int maxCount)
{
    juce::Array<float> numbers;
    for (const auto& piece : numberPieces (text, maxCount))
        numbers.add (parseSkinFloat (piece));
    return numbers;
}

void readVersion (const juce::String& text, uint32_t& major, uint32_t& minor) noexcept
{
    const auto numbers = readNumbers (text, 2);
    major = static_cast<uint32_t> (numbers.size() > 0 ? numbers[0] : 0);
    minor = static_cast<uint32_t> (numbers.size() > 1 ? numbers[1] : 0);
}

juce::Array<int32_t> readIntegerList (const juce::String& text, const char* separators, bool skipEmpty)
{
    juce::StringArray pieces;
    pieces.addTokens (text, separators, {});

    juce::Array<int32_t> values;
    for (const auto& piece : pieces)
    {
        const auto trimmed = piece.trim();
        if (trimmed.isEmpty() && skipEmpty)
            continue;
        values.add (readDecimal (trimmed));
    }
    return values;
}

juce::StringArray readNameList (const juce::String& text, const char* separators)
{
    juce::StringArray pieces;
    pieces.addTokens (text, separators, {});

    juce::StringArray names;
    for (const auto& piece : pieces)
    {
        const auto trimmed = piece.trim();
        if (trimmed.isNotEmpty())
            names.add (trimmed);
    }
    return names;
}

juce::StringArray readTextList (const juce::String& text)
{
    juce::StringArray pieces;
    pieces.addTokens (text, ",", {});
    return pieces;
}
}
