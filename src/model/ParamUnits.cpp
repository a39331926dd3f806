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
// Characters of a word: letters, and any character outside ASCII (a letter of
// another script). Digits, blanks and punctuation end a word.
bool isWordCharacter (juce::juce_wchar c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c > 127;
}

// The words of a text: runs of word characters, and each "%" on its own.
juce::StringArray wordsOf (const juce::String& text)
{
    juce::StringArray words;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p == '%')
        {
            words.add ("%");
            ++p;
            continue;
        }

        if (! isWordCharacter (*p))
        {
            ++p;
            continue;
        }

        const auto start = p;
        while (! p.isEmpty() && isWordCharacter (*p))
            ++p;
        words.add (juce::String (start, p));
    }
    return words;
}
} // namespace

int findUnitInText (const juce::String& text)
{
    const auto words = wordsOf (text);

    for (auto* row = unitNameTable; row->id != -1; ++row)
        if (row->name[0] != 0 && words.contains (row->name, false))
            return row->id;

    return 0;
}
