#include <gtest/gtest.h>

#include "base/CaseFoldedSearch.h"

namespace casefoldedsearchtest
{
// A folded search finds exactly what containsIgnoreCase finds.
TEST (CaseFoldedSearch, FindsWhatContainsIgnoreCaseFinds)
{
    const juce::StringArray texts { "", "a", "A", "Lead", "LEAD solo", "Clean Lead", "lea", "Tone 12 Lead", "tone",
                                    "Zoë", "ZOË", "straße", "STRASSE", "Ωmega", "ωMEGA", "日本語", "amp-cab", "Amp_Pedal_Cab",
                                    "aaab", "ab", "  spaced  " };
    const juce::StringArray searches { "a", "lead", "LEAD", "le", "d s", "ë", "Ë", "ß", "ω", "本", "amp", "_PEDAL_", "aab",
                                       "aaaab", " ", "spaced  ", "x" };
    for (const auto& search : searches)
    {
        const CaseFoldedSearch folded (search);
        EXPECT_FALSE (folded.isEmpty());
        for (const auto& text : texts)
            EXPECT_EQ (folded.foundIn (text), text.containsIgnoreCase (search)) << "\"" << search << "\" in \"" << text << "\"";
    }
}

TEST (CaseFoldedSearch, AnEmptySearchIsFoundEverywhere)
{
    const CaseFoldedSearch empty ({});
    EXPECT_TRUE (empty.isEmpty());
    EXPECT_TRUE (empty.foundIn ({}));
    EXPECT_TRUE (empty.foundIn ("Lead"));
}
}
