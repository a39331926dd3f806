#include <gtest/gtest.h>

#include "editor/BlockSortPosition.h"

#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blocksortpositiontest
{
namespace
{
struct SortCase
{
    const char* what;
    std::vector<BlockSortEntry> sorted;
    BlockSortEntry entry;
    int expected;
};

// Inserts every row of `rows` in turn at the position the search gives and
// returns the effect ids in the resulting order.
std::vector<int> insertInTurn (const std::vector<BlockSortEntry>& rows)
{
    std::vector<BlockSortEntry> list;
    for (const auto& row : rows)
    {
        const int at = findBlockSortPosition (list.data(), row, (int) list.size());
        list.insert (list.begin() + at, row);
    }

    std::vector<int> ids;
    for (const auto& row : list)
        ids.push_back (row.effectId);
    return ids;
}
}

TEST (BlockSortPosition, TableOfCases)
{
    const SortCase cases[] = {
        { "empty list", {}, { "Amp 1", 58 }, 0 },
        { "one row, new one smaller", { { "Cab 1", 62 } }, { "Amp 1", 58 }, 0 },
        { "one row, new one larger", { { "Amp 1", 58 } }, { "Cab 1", 62 }, 1 },
        { "one equal row: after it", { { "Amp 1", 58 } }, { "Amp 1", 59 }, 1 },
        { "equal to the first of several: after it",
          { { "Amp 1", 58 }, { "Cab 1", 62 }, { "Reverb 1", 66 } }, { "Amp 1", 60 }, 1 },
        { "equal to a middle row: after it",
          { { "Amp 1", 58 }, { "Cab 1", 62 }, { "Drive 1", 130 }, { "Reverb 1", 66 } },
          { "Drive 1", 131 }, 3 },
        { "before everything", { { "Cab 1", 62 }, { "Drive 1", 130 }, { "Reverb 1", 66 } },
          { "Amp 2", 59 }, 0 },
        { "after everything", { { "Amp 1", 58 }, { "Cab 1", 62 }, { "Drive 1", 130 } },
          { "Reverb 1", 66 }, 3 },
        { "in the middle of an odd count",
          { { "Amp 1", 58 }, { "Cab 1", 62 }, { "Drive 1", 130 }, { "Phaser 1", 102 }, { "Reverb 1", 66 } },
          { "Flanger 1", 94 }, 3 },
        { "in the middle of an even count",
          { { "Amp 1", 58 }, { "Cab 1", 62 }, { "Drive 1", 130 }, { "Reverb 1", 66 } },
          { "Chorus 1", 90 }, 2 },
        { "names are case-sensitive: upper case before lower case",
          { { "Amp 1", 58 }, { "amp 2", 59 } }, { "Zeta", 66 }, 1 },
        { "two inputs by id", { { "Input 1", 37 }, { "Input 3", 39 } }, { "Input 2", 38 }, 1 },
        { "input before output by id, whatever the name",
          { { "Input 1", 37 }, { "Output 1", 42 } }, { "Input 5", 41 }, 1 },
        { "an output behind the inputs", { { "Input 1", 37 }, { "Input 2", 38 } }, { "Output 2", 43 }, 2 },
        { "equal ids of I/O rows: after it", { { "Input 1", 37 } }, { "Renamed", 37 }, 1 },
        { "I/O block against a named block compares ids: Input 2 (38) before Amp 1 (58)",
          { { "Amp 1", 58 } }, { "Input 2", 38 }, 0 },
        { "named block against an I/O block compares ids: Amp 1 (58) after Input 2 (38)",
          { { "Input 2", 38 } }, { "Amp 1", 58 }, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findBlockSortPosition (c.sorted.empty() ? nullptr : c.sorted.data(), c.entry,
                                          (int) c.sorted.size()), c.expected) << c.what;
}

TEST (BlockSortPosition, CountLimitsTheSearchToTheFirstRows)
{
    const std::vector<BlockSortEntry> rows { { "Amp 1", 58 }, { "Cab 1", 62 }, { "Reverb 1", 66 } };
    EXPECT_EQ (findBlockSortPosition (rows.data(), { "Zeta", 66 }, 2), 2);
    EXPECT_EQ (findBlockSortPosition (rows.data(), { "Zeta", 66 }, 0), 0);
}

TEST (BlockSortPosition, InsertingOneByOneKeepsTheListSorted)
{
    // Inputs and outputs by id among themselves; the named blocks by name.
    EXPECT_EQ (insertInTurn ({ { "Reverb 1", 66 }, { "Amp 1", 58 }, { "Drive 2", 131 },
                               { "Cab 1", 62 }, { "Delay 1", 70 }, { "Chorus 1", 90 } }),
               (std::vector<int> { 58, 62, 90, 70, 131, 66 }));

    EXPECT_EQ (insertInTurn ({ { "Output 2", 43 }, { "Input 3", 39 }, { "Input 1", 37 },
                               { "Output 1", 42 }, { "Input 2", 38 } }),
               (std::vector<int> { 37, 38, 39, 42, 43 }));
}
} // namespace blocksortpositiontest
