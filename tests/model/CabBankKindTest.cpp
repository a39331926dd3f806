#include <gtest/gtest.h>

#include "model/CabBankKind.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace cabbankkindtest
{
TEST (CabBankKind, LocationTexts)
{
    struct Case { int kind, slot; const char* text; };
    const Case cases[] = {
        { 0, 0, "F1:0001" }, { 1, 9, "F2:0010" }, { 2, 0, "U1:0001" }, { 3, 1023, "U2:1024" },
        { 4, 41, "L:0042" }, { 5, 255, "S:0256" }, { 6, 99, "U3PN:0100" },
        { 7, 5, "0006" }, { -1, 0, "0001" }, { 2, 9999, "U1:10000" },
    };

    for (auto& c : cases)
    {
        juce::String out ("previous text");
        formatCabLocation (c.kind, c.slot, out);
        EXPECT_EQ (out, c.text) << c.kind << "/" << c.slot;
    }
}

TEST (CabBankKind, UserBankIndexesAndItemIds)
{
    const int userIndex[] = { -1, -1, 0, 1, -1, -1, 2, -1 };
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ (getUserCabBankIndex (kind), userIndex[kind]) << kind;
    EXPECT_EQ (getUserCabBankIndex (-1), -1);

    EXPECT_EQ (getCabBankItemId (cabBankUser1, 0), 2048);
    EXPECT_EQ (getCabBankItemId (cabBankUser2, 5), 3077);
    EXPECT_EQ (getCabBankItemId (cabBankUser3, 1023), 7167);
    EXPECT_EQ (getCabBankItemId (cabBankScratchpad, 7), 4103);

    for (int kind : { 0, 1, 4, 7, -1 })
        EXPECT_EQ (getCabBankItemId (kind, 3), -1) << kind;
}
} // namespace cabbankkindtest
