#include "skin/CabinetNameFormat.h"

namespace
{
const char* const knownAbbreviations[] =
{
    "AA", "AB", "AC", "ACB", "ADSR", "AES", "AFS", "AQ", "AT", "TQ", "BAT", "BB",
    "BBD", "BE", "BF", "BG", "BS", "BQ", "CA", "CC", "CCV", "CE", "CJ", "CS",
    "dB", "dBu", "dBV", "DC", "EC", "ECC", "EF", "EL", "EJ", "EV", "EQ", "QVL",
    "FB", "PK", "FF", "FET", "FO", "PN", "FRFR", "FT", "FW", "FX", "GB", "HBE",
    "HRM", "HV", "II", "IIC", "III", "IV", "JFET", "JJ", "JM", "JP", "JS", "JVM",
    "KSM", "KT", "LB", "LED", "LD", "LFO", "LV", "MA", "ML", "NR", "OD", "ODS",
    "OH", "PAB", "PC", "pF", "PI", "PR", "PVH", "RCA", "RCB", "RI", "RMS", "RNR",
    "RV", "RW", "SDD", "SE", "SF", "SLP", "SM", "SPDIF", "SS", "SSB", "SV", "TAF",
    "TB", "TV", "TX", "UK", "UR", "US", "USA", "USB", "VCA", "VI", "VII", "VIII",
    "IX", "XTC"
};

bool isLetter (juce::juce_wchar c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit (juce::juce_wchar c) noexcept  { return c >= '0' && c <= '9'; }
bool isSpace (juce::juce_wchar c) noexcept  { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isPunct (juce::juce_wchar c) noexcept  { return c > ' ' && c < 127 && ! isLetter (c) && ! isDigit (c); }

juce::juce_wchar toUpper (juce::juce_wchar c) noexcept { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }
juce::juce_wchar toLower (juce::juce_wchar c) noexcept { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool endsWordBefore (juce::juce_wchar a, juce::juce_wchar b) noexcept
{
    return (isLetter (a) && ! isLetter (b))
        || (isDigit (a) && ! isDigit (b))
        || (isSpace (a) && ! isSpace (b))
        || (isPunct (a) && ! isPunct (b));
}

bool isAllDigits (const juce::String& word) noexcept
{
    if (word.isEmpty())
        return false;

    for (auto c : word)
        if (! isDigit (c))
            return false;

    return true;
}

bool equalsAsciiIgnoreCase (const juce::String& word, const char* text) noexcept
{
    auto p = word.getCharPointer();

    for (; *text != 0; ++text, ++p)
        if (p.isEmpty() || toLower (*p) != toLower ((juce::juce_wchar) (unsigned char) *text))
            return false;

    return p.isEmpty();
}

// The endings of English contractions after their apostrophe.
bool isContractionEnding (const juce::String& word) noexcept
{
    for (auto* ending : { "T", "D", "M", "LL", "RE", "VE" })
        if (equalsAsciiIgnoreCase (word, ending))
            return true;
    return false;
}

juce::String mapCharacters (const juce::String& word, bool titleCase)
{
    juce::String result;
    result.preallocateBytes (word.getNumBytesAsUTF8());
    bool first = true;

    for (auto c : word)
    {
        result += (titleCase && first) ? toUpper (c) : toLower (c);
        first = false;
    }

    return result;
}

juce::String rewriteWord (const juce::String& w, const juce::String& beforePrevious,
                          const juce::String& previous, const juce::String& next)
{
    if (isKnownAbbreviation (w))
        return w;

    if (w == "W" && next == "/")
        return "w";

    // After an apostrophe: an S is lower case (BRAMWELL'S), and so is the
    // ending of a contraction that continues a word of letters (DON'T ->
    // Don't, I'VE -> I've, WE'LL -> We'll). Any other word after an apostrophe
    // (L'AMOUR -> L'Amour) and an apostrophe that opens a quotation ('N' after
    // a blank) take the rules below.
    if (previous == "'")
    {
        if (equalsAsciiIgnoreCase (w, "S"))
            return "s";

        if (isContractionEnding (w) && beforePrevious.isNotEmpty() && isLetter (beforePrevious.getLastCharacter()))
            return mapCharacters (w, false);
    }

    if (equalsAsciiIgnoreCase (w, "X") && isAllDigits (previous) && isAllDigits (next))
        return "x";

    if (isAllDigits (previous))
        for (auto* suffix : { "ST", "ND", "RD", "TH", "US" })
            if (equalsAsciiIgnoreCase (w, suffix))
                return mapCharacters (w, false);

    if (w == "DB")
        return "dB";

    if (w == "0" && equalsAsciiIgnoreCase (previous, "stere"))
        return "o";

    if (equalsAsciiIgnoreCase (w, "eigth"))
        return "Eighth";

    if (equalsAsciiIgnoreCase (w, "hyvona"))
        return "Hyvona";

    if (equalsAsciiIgnoreCase (w, "jmpre"))
        return "JMPre";

    return mapCharacters (w, true);
}
} // namespace

//==============================================================================
void splitIntoWords (const juce::String& text, juce::StringArray& words)
{
    juce::String current;
    juce::juce_wchar previous = 0;
    bool havePrevious = false;

    for (auto c : text)
    {
        if (havePrevious && endsWordBefore (previous, c))
        {
            words.add (current);
            current.clear();
        }

        current += c;
        previous = c;
        havePrevious = true;
    }

    words.add (current);
}

bool isKnownAbbreviation (const juce::String& word)
{
    for (auto* entry : knownAbbreviations)
        if (word == entry)
            return true;

    return false;
}

int getKnownAbbreviationCount() noexcept
{
    return (int) juce::numElementsInArray (knownAbbreviations);
}

const char* getKnownAbbreviation (int index) noexcept
{
    return juce::isPositiveAndBelow (index, getKnownAbbreviationCount()) ? knownAbbreviations[index] : nullptr;
}

void capitaliseCabName (juce::String& name)
{
    juce::StringArray words;
    splitIntoWords (name, words);

    juce::String result;
    result.preallocateBytes (name.getNumBytesAsUTF8());
    juce::String beforePrevious, previous;

    for (int i = 0; i < words.size(); ++i)
    {
        const auto& w = words.getReference (i);
        const auto next = i + 1 < words.size() ? words[i + 1] : juce::String();

        result += rewriteWord (w, beforePrevious, previous, next);

        // The rules look at the neighbours as they were before rewriting.
        beforePrevious = previous;
        previous = w;
    }

    name = result;
}
