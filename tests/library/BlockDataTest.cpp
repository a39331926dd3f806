#include <gtest/gtest.h>

#include "library/BlockData.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blockdatatest
{
TEST (BlockData, NewBlocksAreEmptyWithTheirOwnIdentity)
{
    BlockData a, b;
    EXPECT_EQ (a.blockType, 0);
    EXPECT_FALSE (a.modified);
    EXPECT_TRUE (a.appendTimestamp);
    EXPECT_TRUE (a.messages.isEmpty());
    EXPECT_FALSE (a.uuid.isNull());
    EXPECT_NE (a.uuid, b.uuid);
    EXPECT_EQ (BlockData (10).blockType, 10);
}

TEST (BlockData, CopiesAreDeepAndMarkedModified)
{
    BlockData source (10);
    source.effectId = 58;
    source.channel = 2;
    source.currentChannelOnly = true;
    source.name = "Lead amp";
    source.values.add (7);
    source.messages.add (new juce::MemoryBlock ("\xF0\x01\xF7", 3));
    source.chunks.add (new BlockChunk { 5, 12, juce::MemoryBlock ("ab", 2) });
    ASSERT_FALSE (source.modified);

    BlockData copy;
    copy.messages.add (new juce::MemoryBlock ("old", 3));
    copy = source;

    EXPECT_TRUE (copy.modified);
    EXPECT_EQ (copy.uuid, source.uuid);
    EXPECT_EQ (copy.blockType, 10);
    EXPECT_EQ (copy.effectId, 58);
    EXPECT_EQ (copy.channel, 2);
    EXPECT_TRUE (copy.currentChannelOnly);
    EXPECT_EQ (copy.name, "Lead amp");
    EXPECT_EQ (copy.values, source.values);
    ASSERT_EQ (copy.messages.size(), 1);
    ASSERT_EQ (copy.chunks.size(), 1);
    EXPECT_EQ (copy.chunks[0]->reserved, 5);
    EXPECT_EQ (copy.chunks[0]->id, 12);

    // Changing the copy leaves the source alone.
    copy.messages[0]->fillWith (0);
    copy.chunks[0]->data.fillWith (0);
    EXPECT_EQ (static_cast<const uint8_t*> (source.messages[0]->getData())[1], 0x01);
    EXPECT_EQ (static_cast<const char*> (source.chunks[0]->data.getData())[0], 'a');

    const BlockData constructed (source);
    EXPECT_TRUE (constructed.modified);
    EXPECT_EQ (constructed.messages.size(), 1);
}
} // namespace blockdatatest
