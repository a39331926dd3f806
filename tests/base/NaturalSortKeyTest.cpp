#include <gtest/gtest.h>

#include "base/NaturalSortKey.h"

#include <algorithm>

namespace naturalsortkeytest
{
namespace
{
int sign (int value)
{
    return (value > 0) - (value < 0);
}
}

// Keys order texts exactly as compareNatural without regard to case does.
TEST (NaturalSortKey, ComparesAsCompareNaturalIgnoringCase)
{
    const juce::StringArray texts {
        "", " ", "a", "A", "b", "B", "ab", "aB", "Abc 10", "aBC 2", "Abc 1", "abc  2", "abc\t2", "abc2",
        "10", "2", "02", "002", "0", "00", "1.5", "1,5", "x9", "x09", "x10", "x010", "Tone 12 Lead", "Tone 12 lead",
        "Tone 120", "Tone 12a", "Tone-12", "Tone_12", "tone 12", " leading", "trailing ", "a b", "a  b", "a-b",
        "#1", "(1)", "Ä", "ä", "é", "É", "z", "Zoë", "zoe", "Ω", "ω", "日本", "音", "9999999999999999999999",
        "10000000000000000000000", "1 2 3", "1 2 4", "a1b2", "a1b10", "a01b2"
    };

    for (const auto& a : texts)
    {
        const NaturalSortKey keyA (a);
        for (const auto& b : texts)
        {
            const NaturalSortKey keyB (b);
            EXPECT_EQ (sign (NaturalSortKey::compare (keyA, keyB)), sign (a.compareNatural (b, false)))
                << "\"" << a << "\" against \"" << b << "\"";
        }
    }
}

TEST (NaturalSortKey, ADefaultKeyIsTheEmptyText)
{
    EXPECT_EQ (NaturalSortKey::compare (NaturalSortKey(), NaturalSortKey ("")), 0);
    EXPECT_LT (NaturalSortKey::compare (NaturalSortKey(), NaturalSortKey ("a")), 0);
}

// Sorting by keys gives the permutation sorting by compareNatural gives,
// ties included.
TEST (NaturalSortKey, SortingByKeysGivesTheSameOrder)
{
    juce::StringArray names;
    for (int i = 0; i < 500; ++i)
        names.add ("Tone " + juce::String ((i * 7919) % 97) + (i % 3 == 0 ? " Lead" : " clean"));

    std::vector<int> byText (500), byKey (500);
    for (int i = 0; i < 500; ++i)
        byText[(size_t) i] = byKey[(size_t) i] = i;
    std::sort (byText.begin(), byText.end(), [&] (int a, int b) { return names[a].compareNatural (names[b], false) < 0; });

    std::vector<NaturalSortKey> keys;
    for (const auto& name : names)
        keys.emplace_back (name);
    std::sort (byKey.begin(), byKey.end(), [&] (int a, int b) { return NaturalSortKey::compare (keys[(size_t) a], keys[(size_t) b]) < 0; });

    EXPECT_EQ (byKey, byText);
}
}
