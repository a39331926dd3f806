#include <gtest/gtest.h>

#include "base/NameIdIndex.h"

#include <vector>

namespace
{
const juce::int32 red = static_cast<juce::int32> (0xFF611215u);
const juce::int32 userCabs = 11;

// "Café": a character above 127 that still has its one byte.
juce::String cafe() { return juce::CharPointer_UTF8 ("Caf\xc3\xa9"); }

std::vector<juce::uint8> bytesOf (const NameIdIndex& index)
{
    juce::MemoryBlock block;
    index.writeTo (block);
    const auto* p = static_cast<const juce::uint8*> (block.getData());
    return { p, p + block.getSize() };
}

juce::MemoryBlock blockOf (const std::vector<juce::uint8>& bytes)
{
    return { bytes.data(), bytes.size() };
}

// Recomputes the trailing file checksum after a test changed the bytes.
void fixFileChecksum (std::vector<juce::uint8>& bytes)
{
    bytes.back() = NameIdIndex::checksum (bytes.data(), bytes.size() - 1);
}

// A populated index: two kinds, several entries, an empty entry, a name with
// a character above 127.
void populate (NameIdIndex& index)
{
    index.addName (userCabs, "Lead", red);
    index.addName (userCabs, cafe(), red);
    index.addName (userCabs, "Rhythm", 0x7F00FF00);
    index.addName (3, "Clean Preset", 42);
    index.addName (3, "Solo", 43);
    index.addName (3, "Solo", 0); // leaves the entry of 43 empty
    index.addName (3, "Lead", 42);
}

const std::vector<juce::uint8> goldenPopulated {
    0x01, 0x00,                                     // version 1
    0x01, 0x00, 0x00, 0x00,                         // one list
    0x21, 0x00, 0x00, 0x00,                         // block of 33 bytes
    0x0B, 0x00, 0x00, 0x00,                         // kind 11
    0x01, 0x00, 0x00, 0x00,                         // one entry
    0x15, 0x12, 0x61, 0xFF,                         // id 0xFF611215
    0x02, 0x00, 0x00, 0x00,                         // two names
    0x04, 0x00, 0x00, 0x00, 0x4C, 0x65, 0x61, 0x64, // "Lead"
    0x04, 0x00, 0x00, 0x00, 0x43, 0x61, 0x66, 0xE9, // "Café", one byte per character
    0x10,                                           // block checksum
    0x21                                            // file checksum
};
}

TEST (NameIdIndexFile, EmptyIndexIsSevenGoldenBytes)
{
    NameIdIndex index;
    EXPECT_EQ (bytesOf (index), (std::vector<juce::uint8> { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01 }));
}

TEST (NameIdIndexFile, PopulatedIndexMatchesGoldenBytes)
{
    NameIdIndex index;
    index.addName (userCabs, "Lead", red);
    index.addName (userCabs, cafe(), red);
    EXPECT_EQ (bytesOf (index), goldenPopulated);
}

TEST (NameIdIndexFile, GoldenBytesReadBack)
{
    NameIdIndex index;
    ASSERT_TRUE (index.readFrom (blockOf (goldenPopulated)));
    EXPECT_EQ (index.findIdByName (userCabs, "Lead"), red);
    EXPECT_EQ (index.findIdByName (userCabs, cafe()), red);
}

TEST (NameIdIndexFile, PopulatedIndexRoundTrips)
{
    NameIdIndex original;
    populate (original);
    const auto bytes = bytesOf (original);

    NameIdIndex copy;
    ASSERT_TRUE (copy.readFrom (blockOf (bytes)));
    EXPECT_EQ (bytesOf (copy), bytes);

    ASSERT_EQ (copy.size(), 2);
    EXPECT_EQ (copy.findIdByName (userCabs, "Lead"), red);
    EXPECT_EQ (copy.findIdByName (userCabs, cafe()), red);
    EXPECT_EQ (copy.findIdByName (userCabs, "Rhythm"), 0x7F00FF00);
    EXPECT_EQ (copy.findIdByName (3, "Clean Preset"), 42);
    EXPECT_EQ (copy.findIdByName (3, "Lead"), 42);
    EXPECT_EQ (copy.findIdByName (3, "Solo"), 0);
    auto* presets = copy.findList (3);
    ASSERT_NE (presets, nullptr);
    ASSERT_NE (presets->findEntry (43), nullptr);
    EXPECT_TRUE (presets->findEntry (43)->names.isEmpty());
}

TEST (NameIdIndexFile, EveryChangedByteIsDetected)
{
    NameIdIndex original;
    populate (original);
    const auto bytes = bytesOf (original);

    for (size_t i = 0; i < bytes.size(); ++i)
    {
        auto damaged = bytes;
        damaged[i] ^= 0x01;
        NameIdIndex index;
        EXPECT_FALSE (index.readFrom (blockOf (damaged))) << "byte " << i;
        EXPECT_EQ (index.size(), 0) << "byte " << i;
    }
}

TEST (NameIdIndexFile, StoredChecksumWithTopBitNeverMatches)
{
    auto bytes = bytesOf (NameIdIndex());
    bytes.back() |= 0x80;
    NameIdIndex index;
    EXPECT_FALSE (index.readFrom (blockOf (bytes)));
}

TEST (NameIdIndexFile, EmptyAndShortData)
{
    NameIdIndex index;
    EXPECT_FALSE (index.readFrom (juce::MemoryBlock()));

    // Version and checksum only: no list count, so no lists.
    EXPECT_TRUE (index.readFrom (blockOf ({ 0x02, 0x00, 0x02 })));
    EXPECT_EQ (index.getVersion(), 2);
    EXPECT_EQ (index.size(), 0);

    // Only the checksum byte: its checksum is 0.
    EXPECT_TRUE (index.readFrom (blockOf ({ 0x00 })));
}

TEST (NameIdIndexFile, FailingBlockKeepsEarlierListsAndLeavesNoBogusList)
{
    NameIdIndex original;
    populate (original);
    auto bytes = bytesOf (original);

    // Damage the second list's block checksum and repair the file checksum,
    // so that only the block check can find it.
    const auto firstLength = static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes.data() + 6));
    const auto secondStart = 6 + 4 + firstLength;
    const auto secondLength = static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes.data() + secondStart));
    bytes[secondStart + 4 + secondLength - 1] ^= 0x01;
    fixFileChecksum (bytes);

    NameIdIndex index;
    EXPECT_FALSE (index.readFrom (blockOf (bytes)));
    ASSERT_EQ (index.size(), 1);
    EXPECT_EQ (index.getList (0)->getKind(), userCabs);
    EXPECT_EQ (index.findIdByName (userCabs, "Lead"), red);
    EXPECT_EQ (index.findList (0), nullptr);
}

TEST (NameIdIndexFile, CountsRunningPastTheEndReadNothingBeyond)
{
    struct Case { const char* what; size_t offset; juce::uint32 value; int listsKept; };
    const Case cases[] = {
        { "list count", 2, 5, 1 }, // the whole first block is kept
        { "block length", 6, 0x7FFFFFFF, 0 },
        { "negative block length", 6, 0xFFFFFFFF, 0 },
        { "entry count", 14, 1000, 0 },
        { "name count", 22, 0x10000, 0 },
        { "character count", 26, 0x7FFFFFF0, 0 },
    };

    for (const auto& c : cases)
    {
        auto bytes = goldenPopulated;
        const auto le = juce::ByteOrder::swapIfBigEndian (c.value);
        std::memcpy (bytes.data() + c.offset, &le, 4);
        // Keep the block checksum right where the block is still whole.
        if (c.offset >= 10)
            bytes[bytes.size() - 2] = NameIdIndex::checksum (bytes.data() + 10, bytes.size() - 12);
        fixFileChecksum (bytes);

        NameIdIndex index;
        EXPECT_FALSE (index.readFrom (blockOf (bytes))) << c.what;
        EXPECT_EQ (index.size(), c.listsKept) << c.what;
    }
}

TEST (NameIdIndexFile, ZeroByteEndsANameEarly)
{
    auto bytes = goldenPopulated;
    bytes[32] = 0x00; // "Le\0d"
    bytes[bytes.size() - 2] = NameIdIndex::checksum (bytes.data() + 10, bytes.size() - 12);
    fixFileChecksum (bytes);

    NameIdIndex index;
    ASSERT_TRUE (index.readFrom (blockOf (bytes)));
    EXPECT_EQ (index.findIdByName (userCabs, "Le"), red);
    // The next name starts after the full count.
    EXPECT_EQ (index.findIdByName (userCabs, cafe()), red);
}

TEST (NameIdIndexFile, CharacterAbove255IsWrittenAsQuestionMark)
{
    NameIdIndex index;
    index.addName (1, juce::CharPointer_UTF8 ("A\xe2\x82\xac"), 5); // "A€"
    NameIdIndex copy;
    ASSERT_TRUE (copy.readFrom ([&] { juce::MemoryBlock b; index.writeTo (b); return b; }()));
    EXPECT_EQ (copy.findIdByName (1, "A?"), 5);
}

//==============================================================================
TEST (NameIdIndexNames, EmptyCabSlotAndEmptyNamesAreIgnored)
{
    NameIdIndex index;
    index.addName (userCabs, "EMPTY", 3);
    index.addName (5, "", 3);
    EXPECT_EQ (index.size(), 0);

    index.addName (5, "EMPTY", 3);
    EXPECT_EQ (index.findIdByName (5, "EMPTY"), 3);
}

TEST (NameIdIndexNames, ReassigningMovesTheNameAndIdZeroRemovesIt)
{
    NameIdIndex index;
    index.addName (5, "Lead", 2);
    index.addName (5, "Lead", 4);
    auto* list = index.findList (5);
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (list->findEntry (2)->names.isEmpty());
    EXPECT_EQ (list->findEntry (4)->names, juce::StringArray ("Lead"));

    index.addName (5, "Lead", 0);
    EXPECT_EQ (index.findIdByName (5, "Lead"), 0);
    ASSERT_NE (list->findEntry (4), nullptr);
    EXPECT_TRUE (list->findEntry (4)->names.isEmpty());
    EXPECT_EQ (list->findEntry (0), nullptr);

    // The empty entry is written with a name count of 0.
    juce::MemoryBlock block;
    list->writeTo (block);
    const auto* b = static_cast<const juce::uint8*> (block.getData());
    // kind, 2 entries, {2, 0 names}, {4, 0 names}, checksum
    ASSERT_EQ (block.getSize(), 8u + 8u + 8u + 1u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 16), 4u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 20), 0u);
}

TEST (NameIdIndexNames, KindsAreSeparateAndNamesCaseSensitive)
{
    NameIdIndex index;
    index.addName (1, "Lead", 2);
    index.addName (2, "Lead", 3);
    index.addName (1, "lead", 4);
    EXPECT_EQ (index.findIdByName (1, "Lead"), 2);
    EXPECT_EQ (index.findIdByName (2, "Lead"), 3);
    EXPECT_EQ (index.findIdByName (1, "lead"), 4);
    EXPECT_EQ (index.findIdByName (1, "LEAD"), 0);
    EXPECT_EQ (index.findIdByName (9, "Lead"), 0);
}

TEST (NameIdIndexNames, ChangeIdMovesAnEntryToANewColour)
{
    NameIdIndex index;
    index.addName (1, "Lead", 2);
    EXPECT_TRUE (index.changeId (1, 2, 7));
    EXPECT_EQ (index.findIdByName (1, "Lead"), 7);
    EXPECT_FALSE (index.changeId (1, 2, 8));
    EXPECT_FALSE (index.changeId (4, 7, 8));
}

TEST (NameIdIndexNames, OutOfRangeElementsAreNone)
{
    NameIdIndex index;
    index.addName (1, "Lead", 2);
    EXPECT_EQ (index.getList (1), nullptr);
    EXPECT_EQ (index.getList (-1), nullptr);
    EXPECT_EQ (index.getList (0)->getEntry (1), nullptr);
}
