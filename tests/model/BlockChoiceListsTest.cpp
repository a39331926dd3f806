#include <gtest/gtest.h>

#include "model/BlockChoiceLists.h"
#include "model/EffectIdentifiers.h"

#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blockchoiceliststest
{
namespace
{
std::vector<int> entriesOf (BlockChoiceList list)
{
    return std::vector<int> (list.entries, list.entries + list.length);
}

// Positions holding the given ids in a list.
std::vector<int> positionsOf (BlockChoiceList list, std::initializer_list<int> ids)
{
    std::vector<int> positions;
    for (int i = 0; i < list.length; ++i)
        for (int id : ids)
            if (list.entries[i] == id)
                positions.push_back (i);
    return positions;
}
}

TEST (BlockChoiceLists, LengthsByModelAndFirmware)
{
    struct Case { BlockChoiceList list; int length; };
    const Case cases[] = {
        { getBlockChoiceList (33, false), 104 }, { getBlockChoiceList (33, true), 104 },
        { getBlockChoiceList (0x40 | 33, false), 104 },
        { getBlockChoiceList (32, false), 102 }, { getBlockChoiceList (20, true), 102 },
        { getBlockChoiceList (0x40 | 20, false), 102 },
        { getBlockChoiceList (19, false), 100 }, { getBlockChoiceList (0, true), 100 },
        { getBlockChoiceListModel17 (false), 63 }, { getBlockChoiceListModel17 (true), 63 },
        { getBlockChoiceListModel18 (13, 0, false), 86 }, { getBlockChoiceListModel18 (0x40 | 13, 0, true), 86 },
        { getBlockChoiceListModel18 (12, 99, false), 84 }, { getBlockChoiceListModel18 (8, 2, true), 84 },
        { getBlockChoiceListModel18 (8, 1, false), 83 }, { getBlockChoiceListModel18 (7, 50, true), 83 },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (cases[i].list.length, cases[i].length) << i;
}

TEST (BlockChoiceLists, FullListSamples)
{
    auto newest = entriesOf (getBlockChoiceList (33, false));
    EXPECT_EQ (std::vector<int> (newest.begin(), newest.begin() + 11),
               std::vector<int> ({ 58, 59, 62, 63, 78, 79, 46, 47, 48, 49, 2 }));
    EXPECT_EQ (newest.back(), 143);
    EXPECT_EQ (newest[63], 206);

    // Older firmware: the same order without the NAM players, then without
    // the dynamic distortions.
    auto middle = entriesOf (getBlockChoiceList (25, false));
    auto oldest = entriesOf (getBlockChoiceList (10, false));
    std::vector<int> expectedMiddle, expectedOldest;
    for (int id : newest)
        if (id != 206 && id != 207)
        {
            expectedMiddle.push_back (id);
            if (id != 202 && id != 203)
                expectedOldest.push_back (id);
        }
    EXPECT_EQ (middle, expectedMiddle);
    EXPECT_EQ (oldest, expectedOldest);

    auto nelvar = entriesOf (getBlockChoiceListModel17 (false));
    EXPECT_EQ (nelvar.front(), 58);
    EXPECT_EQ (nelvar[1], 62);
    EXPECT_EQ (nelvar.back(), 95);

    auto nelmax = entriesOf (getBlockChoiceListModel18 (13, 0, false));
    auto nelmaxOld = entriesOf (getBlockChoiceListModel18 (8, 0, false));
    EXPECT_EQ (nelmax[13], 120);
    EXPECT_EQ (nelmax.back(), 143);
    EXPECT_EQ (std::count (nelmax.begin(), nelmax.end(), 75), 1);
    EXPECT_EQ (std::count (nelmaxOld.begin(), nelmaxOld.end(), 75), 0);
}

TEST (BlockChoiceLists, EveryListNamesEachBlockOnce)
{
    const BlockChoiceList lists[] = {
        getBlockChoiceList (33, false), getBlockChoiceList (33, true), getBlockChoiceList (25, false),
        getBlockChoiceList (25, true), getBlockChoiceList (10, false), getBlockChoiceList (10, true),
        getBlockChoiceListModel17 (false), getBlockChoiceListModel17 (true),
        getBlockChoiceListModel18 (13, 0, false), getBlockChoiceListModel18 (13, 0, true),
        getBlockChoiceListModel18 (9, 0, false), getBlockChoiceListModel18 (9, 0, true),
        getBlockChoiceListModel18 (8, 0, false), getBlockChoiceListModel18 (8, 0, true),
    };

    for (size_t i = 0; i < std::size (lists); ++i)
    {
        std::set<int> seen;
        for (int id : entriesOf (lists[i]))
        {
            if (id == 0)
                continue;

            EXPECT_TRUE (seen.insert (id).second) << "list " << i << " repeats " << id;
            EXPECT_NE (getBlockTypeOfEffect ((uint16_t) id), 0) << id;
        }
    }
}

TEST (BlockChoiceLists, ReducedListsBlankTheBlocksAFunctionCannotTarget)
{
    struct Case { BlockChoiceList full, reduced; std::initializer_list<int> blanked; };
    const Case cases[] = {
        { getBlockChoiceList (33, false), getBlockChoiceList (33, true), { 2, 126, 127, 128, 129, 191, 192 } },
        { getBlockChoiceList (10, false), getBlockChoiceList (10, true), { 2, 126, 127, 128, 129, 191, 192 } },
        { getBlockChoiceListModel17 (false), getBlockChoiceListModel17 (true), { 2, 182, 183, 126, 127, 128, 129 } },
        { getBlockChoiceListModel18 (13, 0, false), getBlockChoiceListModel18 (13, 0, true),
          { 2, 182, 183, 126, 127, 128, 129, 191, 192 } },
        { getBlockChoiceListModel18 (8, 0, false), getBlockChoiceListModel18 (8, 0, true),
          { 2, 182, 183, 126, 127, 128, 129, 191, 192 } },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        auto& c = cases[i];
        ASSERT_EQ (c.full.length, c.reduced.length);

        const auto blankedPositions = positionsOf (c.full, c.blanked);
        EXPECT_EQ (blankedPositions.size(), c.blanked.size()) << i;

        for (int p = 0; p < c.full.length; ++p)
        {
            const bool blanked = std::find (blankedPositions.begin(), blankedPositions.end(), p) != blankedPositions.end();
            EXPECT_EQ (c.reduced.entries[p], blanked ? 0 : c.full.entries[p]) << "case " << i << " position " << p;
        }
    }
}

// The second Multiplexer (model 17) and second Feedback Return (model 18)
// stay in the reduced lists beside the first: a search finds them and a
// position names one block only.
TEST (BlockChoiceLists, SecondInstancesStayFindableInReducedLists)
{
    const int multiplexer2 = getBlockChoiceEntryModel17 (0, 0, false, 1, 192);
    ASSERT_GE (multiplexer2, 0);
    EXPECT_EQ (getBlockChoiceEntryModel17 (0, 0, true, 1, 192), multiplexer2);
    EXPECT_EQ (getBlockChoiceEntryModel17 (0, 0, true, 0, multiplexer2), 192);
    EXPECT_EQ (getBlockChoiceEntryModel17 (0, 0, true, 0, multiplexer2 - 1), 191);

    for (uint32_t major : { 13u, 10u, 7u })
    {
        const int feedbackReturn2 = getBlockChoiceEntryModel18 (major, 0, false, 1, 187);
        ASSERT_GE (feedbackReturn2, 0);
        EXPECT_EQ (getBlockChoiceEntryModel18 (major, 0, true, 1, 187), feedbackReturn2);
        EXPECT_EQ (getBlockChoiceEntryModel18 (major, 0, true, 0, feedbackReturn2), 187);
    }
}

TEST (BlockChoiceLists, EntryLookups)
{
    // Direction 0: position to id; direction 1: id to position.
    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, 0, 0), 58);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, 0, 103), 143);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, 0, 104), 0);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, 0, -1), 0);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, 1, 143), 103);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, 1, 500), -1);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, 1, 1024), -1);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, 2, 0), 0);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, -1, 5), 0);

    EXPECT_EQ (getBlockChoiceEntry (33, 0, false, 0, 10), 2);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, true, 0, 10), 0);
    EXPECT_EQ (getBlockChoiceEntry (33, 0, true, 1, 2), -1);

    EXPECT_EQ (getBlockChoiceEntry (32, 0, false, 1, 206), -1);
    EXPECT_EQ (getBlockChoiceEntry (19, 0, false, 1, 202), -1);
    EXPECT_EQ (getBlockChoiceEntry (20, 0, false, 1, 202), 19);

    EXPECT_EQ (getBlockChoiceEntryModel18 (8, 1, false, 1, 75), -1);
    EXPECT_GE (getBlockChoiceEntryModel18 (8, 2, false, 1, 75), 0);
    EXPECT_EQ (getBlockChoiceEntryModel18 (12, 0, false, 1, 206), -1);
    EXPECT_EQ (getBlockChoiceEntryModel18 (13, 0, false, 0, 85), 143);
}
} // namespace blockchoiceliststest
