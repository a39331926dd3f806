#include "base/NaturalSortKey.h"

NaturalSortKey::NaturalSortKey (const juce::String& text)
{
    chars.reserve (static_cast<size_t> (text.length()) + 1);
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        Char c;
        c.raw = p.getAndAdvance();
        c.upper = juce::CharacterFunctions::toUpperCase (c.raw);
        c.flags = static_cast<uint8_t> ((juce::CharacterFunctions::isWhitespace (c.raw) ? space : 0)
                                        | (juce::CharacterFunctions::isDigit (c.raw) ? digit : 0)
                                        | (c.raw >= '0' && c.raw <= '9' ? asciiDigit : 0)
                                        | (juce::CharacterFunctions::isLetterOrDigit (c.upper) ? letterOrDigit : 0));
        chars.push_back (c);
    }
    chars.push_back (Char());
}

// The steps below are those of compareNatural, on the decoded characters: runs
// of whitespace count as one, digit runs compare by value (by position when
// either starts with 0), letters by their upper case, and a letter or digit
// sorts after any other character.
int NaturalSortKey::compare (const NaturalSortKey& a, const NaturalSortKey& b) noexcept
{
    static const Char terminator;
    const Char* s1 = a.chars.empty() ? &terminator : a.chars.data();
    const Char* s2 = b.chars.empty() ? &terminator : b.chars.data();

    // Digit runs of equal length compare by their first difference; a longer
    // run is the larger number.
    auto compareRight = [] (const Char* p1, const Char* p2)
    {
        for (int bias = 0;; ++p1, ++p2)
        {
            const bool isDigit1 = (p1->flags & digit) != 0;
            const bool isDigit2 = (p2->flags & digit) != 0;
            if (! (isDigit1 || isDigit2)) return bias;
            if (! isDigit1)               return -1;
            if (! isDigit2)               return 1;
            if (p1->raw != p2->raw && bias == 0)
                bias = p1->raw < p2->raw ? -1 : 1;
        }
    };
    auto compareLeft = [] (const Char* p1, const Char* p2)
    {
        for (;; ++p1, ++p2)
        {
            const bool isDigit1 = (p1->flags & digit) != 0;
            const bool isDigit2 = (p2->flags & digit) != 0;
            if (! (isDigit1 || isDigit2)) return 0;
            if (! isDigit1)               return -1;
            if (! isDigit2)               return 1;
            if (p1->raw < p2->raw)        return -1;
            if (p1->raw > p2->raw)        return 1;
        }
    };

    for (bool firstLoop = true;; firstLoop = false)
    {
        const bool hasSpace1 = (s1->flags & space) != 0;
        const bool hasSpace2 = (s2->flags & space) != 0;

        if (! firstLoop && (hasSpace1 != hasSpace2))
        {
            if (s1->raw == 0) return -1;
            if (s2->raw == 0) return 1;
            return hasSpace2 ? 1 : -1;
        }

        while ((s1->flags & space) != 0) ++s1;
        while ((s2->flags & space) != 0) ++s2;

        if ((s1->flags & asciiDigit) != 0 && (s2->flags & asciiDigit) != 0)
        {
            const auto result = (s1->raw == '0' || s2->raw == '0') ? compareLeft (s1, s2) : compareRight (s1, s2);
            if (result != 0)
                return result;
        }

        const auto& c1 = *s1++;
        const auto& c2 = *s2++;
        if (c1.upper == c2.upper)
        {
            if (c1.raw == 0)
                return 0;
        }
        else
        {
            const bool isAlphaNum1 = (c1.flags & letterOrDigit) != 0;
            const bool isAlphaNum2 = (c2.flags & letterOrDigit) != 0;
            if (isAlphaNum2 && ! isAlphaNum1) return -1;
            if (isAlphaNum1 && ! isAlphaNum2) return 1;
            return c1.upper < c2.upper ? -1 : 1;
        }
    }
}
