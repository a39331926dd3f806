#include <gtest/gtest.h>

#include "device/link/IdentificationMessages.h"
#include "irnam/ir/CabIrSysEx.h"
#include "manager/ManagedItemList.h"
#include "sim/SimCabinetStore.h"
#include "support/WordBytes.h"

#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace manageditemlisttest
{
namespace
{
constexpr int32_t cleared = ManagedItem::flagCleared;
constexpr int32_t changed = ManagedItem::flagChanged;
constexpr int32_t nameChanged = ManagedItem::flagNameChanged;

// A list of one item per name, each with the given flags.
void fill (ManagedItemList& list, const std::vector<juce::String>& names, int32_t flags = 0)
{
    list.reset (0, (int32_t) names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        list.setName ((int) i, names[i], false);
        list.getItem ((int) i)->flags = flags;
    }
}

std::vector<juce::String> namesOf (const ManagedItemList& list)
{
    std::vector<juce::String> names;
    for (int i = 0; i < list.getNumItems(); ++i)
        names.push_back (list.getItem (i)->name);
    return names;
}

std::vector<int32_t> flagsOf (const ManagedItemList& list)
{
    std::vector<int32_t> flags;
    for (int i = 0; i < list.getNumItems(); ++i)
        flags.push_back (list.getItem (i)->flags);
    return flags;
}


juce::MemoryBlock cabDump (uint8_t formatCode)
{
    FirmwareVersion fw;
    fw.model = 16;
    fw.major = 33;
    juce::MemoryBlock dump;
    EXPECT_TRUE (buildUserCabSysEx (testsupport::bytesOfWords (SimCabinetStore::makeIr ("Room", formatCode, 7)), 2, 0, fw, nullptr, dump));
    return dump;
}
}

//==============================================================================
TEST (ManagedItemListTest, AlphabetizeSortsByNameAndFlagsOnlyTheItemsThatMoved)
{
    struct Case
    {
        const char* what;
        std::vector<juce::String> names;
        int start, count;
        std::vector<juce::String> sorted;
        std::vector<int32_t> flags; // every item starts with flags 1
    };
    const int32_t moved = cleared | changed | nameChanged;
    const std::vector<Case> cases {
        { "empty names last, natural order without case", { "b10", "<EMPTY>", "B2", "a" }, 0, 4,
          { "a", "B2", "b10", "<EMPTY>" }, { moved, moved, moved, moved } },
        { "an item in its place keeps its flags", { "a", "c", "b" }, 0, 3,
          { "a", "b", "c" }, { cleared, moved, moved } },
        { "the range stops at the last item", { "z", "d", "c", "b" }, 1, 100,
          { "z", "b", "c", "d" }, { cleared, moved, cleared, moved } },
        { "both spellings of an empty slot are equal and last", { "EMPTY", "zzz", "<EMPTY>", "empty" }, 0, 4,
          { "empty", "zzz", "EMPTY", "<EMPTY>" }, { moved, cleared, moved, moved } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ManagedItemList list;
        fill (list, c.names, cleared);
        EXPECT_TRUE (list.alphabetize (c.start, c.count));
        EXPECT_EQ (namesOf (list), c.sorted);
        EXPECT_EQ (flagsOf (list), c.flags);
    }
}

TEST (ManagedItemListTest, AlphabetizeFromPastTheEndChangesNothing)
{
    ManagedItemList list;
    fill (list, { "b", "a" });
    EXPECT_FALSE (list.alphabetize (2, 5));
    EXPECT_FALSE (list.alphabetize (-1, 5));
    EXPECT_EQ (namesOf (list), (std::vector<juce::String> { "b", "a" }));
    EXPECT_EQ (flagsOf (list), (std::vector<int32_t> { 0, 0 }));
}

TEST (ManagedItemListTest, NameOrderPutsEitherEmptySpellingAfterEveryName)
{
    EXPECT_EQ (ManagedItemList::compareNames ("EMPTY", "<EMPTY>"), 0);
    EXPECT_GT (ManagedItemList::compareNames ("EMPTY", "zzz"), 0);
    EXPECT_GT (ManagedItemList::compareNames ("<EMPTY>", "zzz"), 0);
    EXPECT_LT (ManagedItemList::compareNames ("empty", "zzz"), 0);   // an ordinary name
    EXPECT_LT (ManagedItemList::compareNames ("Amp 2", "amp 10"), 0); // digits by value, letters without case
}

// The sort decodes each name once and compares the decoded text; its order
// of ordinary names is exactly that of juce::String::compareNatural ignoring
// case.
TEST (ManagedItemListTest, NameOrderOfOrdinaryNamesIsTheNaturalOrderWithoutCase)
{
    const char* const utf8Names[] { "", "a", "A", "b", "B2", "b10", "b010", "b 10", "b  10", " b10", "b10 ", "Amp 2",
                                    "amp 10", "amp 02", "amp 2a", "amp-2", "amp_2", "amp.2", "Amp\t2", "007", "7",
                                    "0x1F", "x1", "x01", "x001", "z", "zz", "\u00e9t\u00e9", "\u00c9T\u00c9", "\u00fcber",
                                    "caf\u00e9 2", "caf\u00e9 10", "\u00bd", "1\u00bd", "\u3042", "a\u00a0b", "a b" };
    juce::StringArray names;
    for (auto* name : utf8Names)
        names.add (juce::String::fromUTF8 (name));
    for (const auto& x : names)
        for (const auto& b : names)
        {
            const auto expected = x.compareNatural (b, false);
            const auto actual = ManagedItemList::compareNames (x, b);
            EXPECT_EQ ((expected > 0) - (expected < 0), (actual > 0) - (actual < 0)) << "\"" << x << "\" vs \"" << b << "\"";
        }
}

TEST (ManagedItemListTest, SlotEditsSetTheirFlags)
{
    ManagedItemList list;
    fill (list, { "one", "two", "three" });

    // Clearing: exactly the cleared flag, no data, no name.
    list.getItem (0)->flags = changed | nameChanged;
    list.setData (0, juce::MemoryBlock (16, true), false);
    ASSERT_TRUE (list.clearSlot (0));
    EXPECT_EQ (list.getItem (0)->flags, cleared);
    EXPECT_FALSE (list.hasData (0));
    EXPECT_TRUE (list.getItem (0)->name.isEmpty());

    // Swapping a cleared and a changed slot: only the one not cleared is marked.
    list.getItem (1)->flags = nameChanged;
    ASSERT_TRUE (list.swapItems (0, 1));
    EXPECT_EQ (list.getItem (0)->name, "two");
    EXPECT_EQ (list.getItem (0)->flags, nameChanged | changed);
    EXPECT_EQ (list.getItem (1)->flags, cleared);

    // New data in a cleared slot makes it a changed one.
    ASSERT_TRUE (list.setData (1, juce::MemoryBlock (8, true), true));
    EXPECT_EQ (list.getItem (1)->flags, changed);

    // Past the end and negative indexes change nothing.
    EXPECT_FALSE (list.swapItems (0, 3));
    EXPECT_FALSE (list.clearSlot (3));
    EXPECT_FALSE (list.setCabKind (-1, 1));
    EXPECT_EQ (list.getCabKind (-1), -1);
    EXPECT_EQ (list.getCabKind (3), -1);
    EXPECT_EQ (list.assignItem (3, list.getItem (0)), 0);
    EXPECT_EQ (list.assignItem (0, nullptr), 0);
    int32_t flags = 0;
    EXPECT_FALSE (list.getFlags (3, flags));
}

TEST (ManagedItemListTest, ResetKeepsTheItemsOfAnUnchangedCount)
{
    ManagedItemList list;
    list.reset (1, 3);
    auto* first = list.getItem (0);
    list.setName (0, "kept object", true);

    list.reset (2, 3);
    EXPECT_EQ (list.getItem (0), first);
    EXPECT_EQ (list.getListKind(), 2);
    EXPECT_TRUE (first->name.isEmpty());
    EXPECT_EQ (first->flags, 0);
    EXPECT_EQ (first->cabKind, -1);

    list.reset (2, 4);
    EXPECT_EQ (list.getNumItems(), 4);
    EXPECT_EQ (list.getSlotCount(), 4);

    list.reset (2, 0);
    EXPECT_EQ (list.getNumItems(), 0);
    EXPECT_EQ (list.getItem (0), nullptr);
}

TEST (ManagedItemListTest, FlaggedItemsAreFoundInOrder)
{
    ManagedItemList list;
    EXPECT_EQ (list.findFirstFlagged(), -1);

    fill (list, { "a", "b", "c", "d" });
    EXPECT_EQ (list.findFirstFlagged(), -1);

    list.markQueued (3);
    EXPECT_EQ (list.findFirstFlagged(), 3);
    list.setName (1, "renamed", true);
    juce::Array<int> flagged;
    list.collectFlagged (flagged);
    EXPECT_EQ (flagged, juce::Array<int> ({ 1, 3 }));

    EXPECT_TRUE (list.clearFlags (1));
    EXPECT_EQ (list.findFirstFlagged(), 3);
}

TEST (ManagedItemListTest, HyvonaCabsAreToldByTheirDecodedHeader)
{
    ManagedItemList list;
    list.reset (1, 3);
    list.setData (0, cabDump (0xA0), false);
    list.setData (1, cabDump (0x80), false);
    const uint8_t junk[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x7A, 0xF7 };
    list.setData (2, juce::MemoryBlock (junk, sizeof (junk)), false);

    EXPECT_TRUE (list.isHyvonaCab (0));
    EXPECT_FALSE (list.isHyvonaCab (1));
    EXPECT_FALSE (list.isHyvonaCab (2));
    EXPECT_FALSE (list.isHyvonaCab (3));

    // The raw block of an IR read from the unit (the dump already decoded).
    for (const auto& [format, hyvona] : { std::pair<uint8_t, bool> { 0xA0, true }, { 0x80, false } })
    {
        juce::MemoryBlock raw (64, true);
        raw.copyFrom ("Room", 0, 4);
        static_cast<uint8_t*> (raw.getData())[31] = format;
        list.setData (2, raw, false);
        EXPECT_EQ (list.isHyvonaCab (2), hyvona) << (int) format;
    }
}

TEST (ManagedItemListTest, ItemsFollowTheirRowRecords)
{
    ManagedItemList list;
    list.reset (1, 0);
    auto* plain = list.rows.add (new SLC_ITEM());
    plain->name = "  Vintage 4x12 ";
    auto* tagged = list.rows.add (new SLC_ITEM());
    tagged->name = "Hyvona";
    tagged->numberBox = true;
    tagged->numberBoxColour = juce::Colour (0xff112233);
    tagged->badge.shown = true;
    tagged->badge.extraIndex = 1;

    list.syncItemsFromRows();
    ASSERT_EQ (list.getNumItems(), 2);
    EXPECT_EQ (list.getItem (0)->name, "Vintage 4x12");
    EXPECT_FALSE (list.getItem (0)->colourTagSet);
    EXPECT_EQ (list.getItem (0)->cabKind, -1);
    EXPECT_TRUE (list.getItem (1)->colourTagSet);
    EXPECT_EQ ((uint32_t) list.getItem (1)->colourTag, 0xff112233u);
    EXPECT_EQ (list.getItem (1)->cabKind, 1);

    list.setName (0, "edited", true);
    list.syncItemFromRow (0);
    EXPECT_EQ (list.getItem (0)->name, "Vintage 4x12");
    EXPECT_EQ (list.getItem (0)->flags, 0);
}
}
