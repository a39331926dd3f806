#include <gtest/gtest.h>

#include "model/ParamUnits.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace paramunitstest
{
TEST (ParamUnits, Table)
{
    EXPECT_EQ (countIdNameRows (unitNameTable), 11);

    const std::pair<int, const char*> rows[] = {
        { 0, "" }, { 1, "dB" }, { 2, "Hz" }, { 3, "sec" }, { 4, "ms" }, { 5, "%" },
        { 6, "deg" }, { 7, "ct" }, { 8, "pF" }, { 10, "cm" }, { 14, "SAMPLES" },
    };

    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ (unitNameTable[i].id, rows[i].first);
        EXPECT_STREQ (unitNameTable[i].name, rows[i].second);
    }

    EXPECT_EQ (findIdNameRowById (unitNameTable, 9), nullptr);
}

TEST (ParamUnits, UnitOfADisplayText)
{
    const std::pair<const char*, int> cases[] = {
        { "", 0 },
        { "-6.0 dB", 1 },
        { "+3dB", 1 },
        { "440 Hz", 2 },
        { "2.50 sec", 3 },
        { "350 ms", 4 },
        { "350ms", 4 },
        { "50 %", 5 },
        { "100%", 5 },
        { "90 deg", 6 },
        { "+12 ct", 7 },
        { "470 pF", 8 },
        { "10 cm", 10 },
        { "128 SAMPLES", 14 },
        { "Delay 1: 350 ms", 4 },
        { "-inf dB", 1 },           // no number before the unit
        { "dB", 1 },
        { "Gain (dB)", 1 },
        { "350 ms / 2 sec", 3 },    // two units: the first in table order
        { "1/4 sec", 3 },
        { "1,5 sec", 3 },
        { "Off", 0 },
        { "1.2 kHz", 0 },           // a longer token is not the unit it contains
        { "3 dBu", 0 },
        { "128 samples", 0 },       // names are case-sensitive
    };

    for (auto& c : cases)
        EXPECT_EQ (findUnitInText (c.first), c.second) << c.first;
}

// A unit name inside a longer word or a name is not a unit: "msec" used to
// read as seconds ("sec" comes first in the table) and "Octave" as cents.
TEST (ParamUnits, UnitNamesInsideWordsAreNotUnits)
{
    EXPECT_EQ (findUnitInText ("10 msec"), 0);
    EXPECT_EQ (findUnitInText ("Octave Up"), 0);
    EXPECT_EQ (findUnitInText ("2 Octaves Up"), 0);
    EXPECT_EQ (findUnitInText ("Harmony, 3rd"), 0);
    EXPECT_EQ (findUnitInText ("Scale: Hzzz"), 0);
    EXPECT_EQ (findUnitInText ("Mode: dBm"), 0);
    // A letter outside ASCII belongs to the word.
    EXPECT_EQ (findUnitInText (juce::String::fromUTF8 ("10 \xc3\xa9" "dB")), 0);
}
} // namespace paramunitstest
