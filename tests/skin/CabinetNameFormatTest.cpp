#include <gtest/gtest.h>

#include "skin/CabinetNameFormat.h"
#include "base/Utf8Text.h"

namespace
{
juce::String capitalised (const juce::String& text)
{
    auto copy = text;
    capitaliseCabName (copy);
    return copy;
}

juce::StringArray wordsOf (const juce::String& text)
{
    juce::StringArray words;
    splitIntoWords (text, words);
    return words;
}
}

TEST (CabinetNameFormat, SplitsWhereTheCharacterClassChanges)
{
    EXPECT_EQ (wordsOf ("4X12 KESTREL K30"), juce::StringArray ({ "4", "X", "12", " ", "KESTREL", " ", "K", "30" }));
    EXPECT_EQ (wordsOf (""), juce::StringArray ({ "" }));
    EXPECT_EQ (wordsOf ("DON'T"), juce::StringArray ({ "DON", "'", "T" }));
    EXPECT_EQ (wordsOf ("A  B"), juce::StringArray ({ "A", "  ", "B" }));
    EXPECT_EQ (wordsOf ("W/ MIC"), juce::StringArray ({ "W", "/", " ", "MIC" }));
    EXPECT_EQ (wordsOf ("(1)..."), juce::StringArray ({ "(", "1", ")..." }));

    // Characters above 127 belong to no class: they never end a word, and a
    // letter followed by one ends its word.
    const juce::String accented = juce::String::fromUTF8 ("CAF\xc3\x89 \xc3\x89T\xc3\x89");
    juce::StringArray expected;
    expected.add ("CAF");
    expected.add (juce::String::fromUTF8 ("\xc3\x89 "));
    expected.add (juce::String::fromUTF8 ("\xc3\x89T"));
    expected.add (juce::String::fromUTF8 ("\xc3\x89"));
    EXPECT_EQ (wordsOf (accented), expected);

    // Concatenating the words gives back the text.
    for (auto* text : { "4X12 KESTREL K30", "  LEAD, 2ND MIC!! ", "A/B-C_D", "x" })
        EXPECT_EQ (wordsOf (text).joinIntoString (""), text);
}

TEST (CabinetNameFormat, AbbreviationTable)
{
    EXPECT_EQ (getKnownAbbreviationCount(), 110);
    EXPECT_STREQ (getKnownAbbreviation (0), "AA");
    EXPECT_STREQ (getKnownAbbreviation (9), "TQ");
    EXPECT_STREQ (getKnownAbbreviation (24), "dB");
    EXPECT_STREQ (getKnownAbbreviation (109), "XTC");
    EXPECT_EQ (getKnownAbbreviation (110), nullptr);
    EXPECT_EQ (getKnownAbbreviation (-1), nullptr);

    for (auto* word : { "FRFR", "dBu", "pF", "USA", "SPDIF", "VIII", "QVL" })
        EXPECT_TRUE (isKnownAbbreviation (word)) << word;

    for (auto* word : { "frfr", "DBU", "PF", "Usa", "", "FRFR ", "X" })
        EXPECT_FALSE (isKnownAbbreviation (word)) << word;
}

TEST (CabinetNameFormat, Rewrites)
{
    const std::pair<const char*, const char*> cases[] = {
        { "4X12 KESTREL K30", "4x12 Kestrel K30" },
        { "1X12 US CLUBHOUSE", "1x12 US Clubhouse" },
        { "2X10 CLEAN", "2x10 Clean" },
        { "BRAMWELL'S", "Bramwell's" },
        { "W/ MIC", "w/ Mic" },
        { "W MIC", "W Mic" },
        { "STERE0", "Stereo" },
        { "EIGTH", "Eighth" },
        { "FRFR 1", "FRFR 1" },
        { "frfr 1", "Frfr 1" },
        { "12DB", "12dB" },
        { "X12", "X12" },
        { "", "" },
        { "1ST 2ND 3RD 4TH", "1st 2nd 3rd 4th" },
        { "10US", "10US" },          // "US" is in the table and stays
        { "10Us", "10us" },
        { "DB BOOST", "dB Boost" },
        { "HYVONA 412", "Hyvona 412" },
        { "JMPRE", "JMPre" },
        { "jmpre", "JMPre" },
        { "4 X 12", "4 X 12" },      // a blank is not made of digits
        { "4X", "4X" },
        { "x12 open", "X12 Open" },
        { "EQ-MATCH LED", "EQ-Match LED" },
        { "  TWO  BLANKS ", "  Two  Blanks " },
        { "ROCK 'N' ROLL", "Rock 'N' Roll" },
    };

    for (auto& c : cases)
        EXPECT_EQ (capitalised (c.first), c.second) << c.first;
}

// After an apostrophe only the ending of a contraction is lower case ('s,
// 't, 'd, 'm, 'll, 're, 've); any other word is capitalised as a word of its
// own, and so is a word after an apostrophe that opens a quotation.
TEST (CabinetNameFormat, OnlyContractionEndingsAreLowerCaseAfterAnApostrophe)
{
    const std::pair<const char*, const char*> cases[] = {
        { "DON'T", "Don't" },
        { "PLAYER'S", "Player's" },
        { "I'VE GOT", "I've Got" },
        { "WE'RE", "We're" },
        { "WE'LL", "We'll" },
        { "I'M", "I'm" },
        { "SHE'D", "She'd" },
        { "don't", "Don't" },
        { "L'AMOUR", "L'Amour" },
        { "O'NEILL 2X12", "O'Neill 2x12" },
        { "D'ANGELO'S", "D'Angelo's" },
        { "ROCK'N'ROLL", "Rock'N'Roll" },
        { "60'S", "60's" },
        { "'S", "'s" },
        { "'T", "'T" },
        { "'QUOTED'", "'Quoted'" },
        { "ROCK 'N' ROLL", "Rock 'N' Roll" },
        { "JOHN'S 'LL", "John's 'Ll" },
    };

    for (auto& c : cases)
        EXPECT_EQ (capitalised (c.first), c.second) << c.first;
}

TEST (CabinetNameFormat, CharactersOutsideAsciiKeepTheirCase)
{
    EXPECT_EQ (capitalised (juce::String::fromUTF8 ("\xc3\x89T\xc3\x89 CAB")), juce::String::fromUTF8 ("\xc3\x89t\xc3\x89 Cab"));
    EXPECT_EQ (capitalised (juce::String::fromUTF8 ("caf\xc3\xa9")), juce::String::fromUTF8 ("Caf\xc3\xa9"));
}

// Bytes from the unit that are not UTF-8 (here an overlong zero) are read as
// U+FFFD: the splitter keeps every character, and so does the rewrite.
TEST (CabinetNameFormat, BadBytesFromTheUnitAreReplacedNotDropped)
{
    const char bytes[] = { 'a', '\xc0', '\x80', 'b' };
    const auto text = decodeUtf8Text (bytes, sizeof (bytes));
    EXPECT_EQ (text, juce::String::fromUTF8 ("a\xef\xbf\xbd\xef\xbf\xbd" "b"));

    juce::StringArray words;
    splitIntoWords (text, words);
    EXPECT_EQ (words.joinIntoString (""), text);

    auto name = text;
    capitaliseCabName (name);
    EXPECT_EQ (name, juce::String::fromUTF8 ("A\xef\xbf\xbd\xef\xbf\xbd" "b"));
}
