#include <gtest/gtest.h>

#include "model/BlockIdList.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blockidlisttest
{
namespace
{
juce::Array<uint16_t> walk (BlockIdIterator& it, bool filtered)
{
    juce::Array<uint16_t> ids;
    uint16_t id = 0;
    while (filtered ? it.next (id) : it.nextUnfiltered (id))
        ids.add (id);
    return ids;
}
}

TEST (BlockIdList, FreeShuntSearch)
{
    struct Case
    {
        juce::Array<uint16_t> items;
        juce::Array<uint16_t> extra;
        bool withExtra;
        int expected;
    };
    juce::Array<uint16_t> allShunts;
    for (uint16_t id = 1024; id <= 1087; ++id)
        allShunts.add (id);

    const Case cases[] = {
        { { 1024, 1025 }, { 1026 }, true, 1027 },
        { {}, {}, false, 1024 },
        { { 58, 1024 }, { 2000, 0 }, true, 1025 }, // ids outside the shunt range are ignored
        { { 1025 }, {}, false, 1024 },
        { allShunts, {}, false, -1 },
        { {}, allShunts, true, -1 },
    };

    for (const auto& c : cases)
    {
        BlockIdList list;
        for (auto id : c.items)
            list.add ({ id, 0 });
        EXPECT_EQ (list.findFreeShuntId (c.withExtra ? &c.extra : nullptr), c.expected);
    }
}

TEST (BlockIdList, MovingAnItemEmptiesItsSource)
{
    BlockIdList list;
    list.add ({ 58, 1 });
    list.add ({ 0, 0 });
    list.add ({ 70, 2 });
    EXPECT_EQ (list.findFirstEmpty(), 1);

    EXPECT_TRUE (list.moveItem (1, 2));
    EXPECT_EQ (list.getEffectId (1), 70);
    EXPECT_EQ (list.getSecondValue (1), 2);
    EXPECT_EQ (list.getEffectId (2), 0);
    EXPECT_EQ (list.findFirstEmpty(), 2);
    EXPECT_TRUE (list.contains (70));

    // An item moved onto itself stays where it is.
    EXPECT_TRUE (list.moveItem (0, 0));
    EXPECT_EQ (list.getEffectId (0), 58);
}

TEST (BlockIdList, MissingIndexesGiveZeroOrFalse)
{
    BlockIdList list;
    list.add ({ 58, 1 });
    list.addEmptySlot();

    for (int index : { -1, 1, 2 })
    {
        EXPECT_EQ (list.getEffectId (index), 0);
        EXPECT_EQ (list.getSecondValue (index), 0);
        EXPECT_FALSE (list.setEffectId (index, 5));
        EXPECT_FALSE (list.setSecondValue (index, 5));
        EXPECT_FALSE (list.moveItem (index, 0));
        EXPECT_FALSE (list.moveItem (0, index));
    }
    EXPECT_EQ (list.getEffectId (0), 58);
    EXPECT_EQ (list.findFirstEmpty(), -1); // an index without an item is not an empty block

    list.clear();
    EXPECT_EQ (list.size(), 0);
    EXPECT_EQ (list.findFreeShuntId (nullptr), 1024);
}

TEST (BlockIdIterator, SkipsEmptiesAndShuntsUnlessUnfiltered)
{
    BlockIdList list;
    list.add ({ 58, 0 });
    list.add ({ 0, 0 });
    list.add ({ 1030, 0 });
    list.add ({ 70, 0 });
    list.addPlainId (62);
    list.addPlainId (1087);

    BlockIdIterator all (list);
    EXPECT_EQ (walk (all, true), juce::Array<uint16_t> ({ 58, 70, 62 }));

    BlockIdIterator itemsOnly (list, BlockIdIterator::itemsOnly);
    EXPECT_EQ (walk (itemsOnly, true), juce::Array<uint16_t> ({ 58, 70 }));

    BlockIdIterator noFilter (list);
    noFilter.setFilter (false, 1024, 1087);
    EXPECT_EQ (walk (noFilter, true), juce::Array<uint16_t> ({ 58, 1030, 70, 62, 1087 }));

    BlockIdIterator everything (list);
    EXPECT_EQ (walk (everything, false), juce::Array<uint16_t> ({ 58, 0, 1030, 70, 62, 1087 }));
    everything.rewind();
    EXPECT_EQ (walk (everything, true), juce::Array<uint16_t> ({ 58, 70, 62 }));
}
} // namespace blockidlisttest
