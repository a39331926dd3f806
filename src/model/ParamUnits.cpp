#include "model/ParamUnits.h"

#include <cstring>

const IdNameEntry unitNameTable[] =
{
    { 0, "" },
    { 1, "dB" },
    { 2, "Hz" },
    { 3, "sec" },
    { 4, "ms" },
    { 5, "%" },
    { 6, "deg" },
    { 7, "ct" },
    { 8, "pF" },
    { 10, "cm" },
    { 14, "SAMPLES" },
    { -1, "" }
};

namespace
{
bool isAsciiDigit (juce::juce_wchar c) noexcept  { return c >= '0' && c <= '9'; }
bool isAsciiLetter (juce::juce_wchar c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank (juce::juce_wchar c) noexcept       { return c == ' ' || c == '\t'; }

// The code of the unit whose name is exactly the token, -1 when none.
int unitCodeOfToken (const juce::String& token)
{
    if (token.isEmpty())
        return -1;

    for (auto* row = unitNameTable; row->id != -1; ++row)
        if (row->name[0] != 0 && token == row->name)
            return row->id;

    return -1;
}
} // namespace

int findUnitInText (const juce::String& text)
{
    const int length = text.length();
    int i = 0;

    while (i < length)
    {
        if (! isAsciiDigit (text[i]))
        {
            ++i;
            continue;
        }

        // A number: digits, with a decimal point or comma between digits.
        while (i < length && (isAsciiDigit (text[i])
                              || ((text[i] == '.' || text[i] == ',') && i + 1 < length && isAsciiDigit (text[i + 1]))))
            ++i;

        int start = i;

        while (start < length && isBlank (text[start]))
            ++start;

        int end = start;

        if (end < length && text[end] == '%')
            ++end;
        else
            while (end < length && isAsciiLetter (text[end]))
                ++end;

        const int code = unitCodeOfToken (text.substring (start, end));

        if (code >= 0)
            return code;
    }

    return 0;
}
