#include <gtest/gtest.h>

#include "FrameTestBytes.h"
#include "device/link/BlockDumpMessages.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blockdumpmessagestest
{
using namespace frametest;

namespace
{
std::vector<int32_t> makeWords (int n)
{
    std::vector<int32_t> w;
    for (int i = 0; i < n; ++i)
        w.push_back ((i * 40503 + 17) & 0xFFFF);
    return w;
}

std::unique_ptr<SysExRequest> blockRequestWith (const juce::Array<juce::MidiMessage>& frames)
{
    auto request = std::make_unique<SysExRequest> (SysExRequest::defaultTimeoutMs);
    buildGetBlockData (*request, 37, 16);
    setReplies (*request, frames);
    return request;
}

juce::MidiMessage dataMessage (int count, uint8_t model = 16)
{
    BlockDataChunk chunk;
    chunk.count = static_cast<uint32_t> (count);
    for (int i = 0; i < count; ++i)
        chunk.words.add (static_cast<int16_t> (i));
    juce::MidiMessage m;
    buildBlockDumpData (m, chunk, model);
    return m;
}

juce::MidiMessage headerMessage (uint16_t id, uint16_t wordCount, uint8_t model = 16, uint8_t flags = 0)
{
    BlockDumpHeader h;
    h.id = id;
    h.wordCount = wordCount;
    h.flags = flags;
    juce::MidiMessage m;
    buildBlockDumpHeader (m, h, model);
    return m;
}

juce::MidiMessage endMessage (uint8_t model = 16)
{
    juce::MidiMessage m;
    buildBlockDumpEnd (m, model);
    return m;
}
}

TEST (BlockDumpMessages, RequestAndExampleDumpAreByteExact)
{
    SysExRequest request (SysExRequest::defaultTimeoutMs);
    ASSERT_TRUE (buildGetBlockData (request, 37, 16));
    EXPECT_EQ (bytesOf (request.message), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x1F, 0x25, 0x00, 0x05, 0xF7 }));
    EXPECT_EQ (request.getExpectedReplyCount(), 3);

    BlockDumpHeader header;
    header.id = 37;
    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildBlockDumpFrames (header, { 1, 2, 0x1234 }, frames, 16));
    ASSERT_EQ (frames.size(), 3);
    EXPECT_EQ (bytesOf (frames[0]), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x74, 0x25, 0x00, 0x03, 0x00, 0x6D, 0xF7 }));
    EXPECT_EQ (bytesOf (frames[1]), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x75, 0x03, 0x00, 0x01, 0x00, 0x00, 0x02, 0x00,
                                             0x00, 0x34, 0x24, 0x00, 0x5A, 0xF7 }));
    EXPECT_EQ (bytesOf (frames[2]), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x76, 0x49, 0xF7 }));
}

TEST (BlockDumpMessages, HeaderFlagsExistBelowModel16Only)
{
    EXPECT_EQ (headerMessage (5, 6, 3, 0x5B).getRawDataSize(), headerMessage (5, 6, 16, 0x5B).getRawDataSize() + 1);

    BlockDumpHeader h;
    ASSERT_TRUE (parseBlockDumpHeader (headerMessage (5, 6, 3, 0x5B), h));
    EXPECT_EQ (h.id, 5);
    EXPECT_EQ (h.wordCount, 6);
    EXPECT_EQ (h.flags, 0x5B);
    EXPECT_EQ (h.flagBit0, 1);
    EXPECT_EQ (h.flagBit1, 1);
    EXPECT_EQ (h.flagBit2, 0);
    EXPECT_EQ (h.flagHigh, 0x0D);

    // A model-16 header carries no flags; stale values in the record are cleared.
    ASSERT_TRUE (parseBlockDumpHeader (messageOf (rawFrame (16, 0x74, { 0x05, 0x00, 0x06, 0x00, 0x5B })), h));
    EXPECT_EQ (h.flags, 0);
    EXPECT_EQ (h.flagBit0, 0);
    EXPECT_EQ (h.flagHigh, 0);

    EXPECT_FALSE (parseBlockDumpHeader (messageOf (rawFrame (16, 0x75)), h));
    EXPECT_FALSE (parseBlockDumpHeader (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10 }), h));
}

TEST (BlockDumpMessages, DataWordsEncodeAsThreeSeptets)
{
    BlockDataChunk chunk;
    chunk.count = 2;
    chunk.words.add (static_cast<int16_t> (-1)); // 0xFFFF
    juce::MidiMessage m;
    ASSERT_TRUE (buildBlockDumpData (m, chunk, 16));
    // The second word lies past the chunk's array and goes out as 0.
    EXPECT_EQ (bytesOf (m), rawFrame (16, 0x75, { 0x02, 0x00, 0x7F, 0x7F, 0x03, 0x00, 0x00, 0x00 }));

    BlockDataChunk back;
    ASSERT_TRUE (parseBlockDumpData (m, back));
    EXPECT_EQ (back.count, 2u);
    ASSERT_EQ (back.words.size(), 2);
    EXPECT_EQ (static_cast<uint16_t> (back.words[0]), 0xFFFF);
    EXPECT_EQ (back.words[1], 0);

    // A count larger than the words the message holds yields zeros.
    ASSERT_TRUE (parseBlockDumpData (messageOf (rawFrame (16, 0x75, { 0x05, 0x00, 0x01, 0x00, 0x00 })), back));
    ASSERT_EQ (back.words.size(), 5);
    EXPECT_EQ (back.words[0], 1);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ (back.words[i], 0);
}

TEST (BlockDumpMessages, EndMessageIsRecognised)
{
    EXPECT_TRUE (isBlockDumpEnd (endMessage()));
    EXPECT_TRUE (isBlockDumpEnd (endMessage (3)));
    EXPECT_FALSE (isBlockDumpEnd (dataMessage (1)));
    EXPECT_FALSE (isBlockDumpEnd (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10 })));
}

TEST (BlockDumpMessages, RequestRepliesAreJudgedByTheHeaderWordCount)
{
    struct Case { uint16_t headerCount; bool ok; };
    for (auto c : { Case { 120, true }, Case { 121, false }, Case { 119, false } })
    {
        juce::Array<juce::MidiMessage> replies { headerMessage (37, c.headerCount), dataMessage (100), dataMessage (20), endMessage() };
        auto request = blockRequestWith (replies);
        BlockDump dump;
        EXPECT_EQ (parseBlockData (*request, dump), c.ok) << c.headerCount;
        EXPECT_EQ (dump.words.size(), 120u);
        EXPECT_EQ (dump.id, 37);
    }

    // A status reply in place of the dump fails, as does a short count.
    {
        juce::Array<juce::MidiMessage> replies { messageOf (rawFrame (16, 0x64, { 0x1F, 0x01 })) };
        auto request = blockRequestWith (replies);
        BlockDump dump;
        EXPECT_FALSE (parseBlockData (*request, dump));
    }
    {
        juce::Array<juce::MidiMessage> replies { headerMessage (37, 0), endMessage() };
        auto request = blockRequestWith (replies);
        request->setExpectedReplyCount (3);
        BlockDump dump;
        EXPECT_FALSE (parseBlockData (*request, dump));
    }
}

TEST (BlockDumpMessages, DumpsRoundTripThroughFramesRepliesAndFiles)
{
    for (uint8_t model : { uint8_t (16), uint8_t (3) })
    {
        for (int n : { 0, 1, 256, 300 })
        {
            BlockDumpHeader header;
            header.id = 1234;
            header.flags = 0x2A;
            const auto words = makeWords (n);
            juce::Array<juce::MidiMessage> frames;
            ASSERT_TRUE (buildBlockDumpFrames (header, words, frames, model));
            EXPECT_EQ (frames.size(), 2 + (n + 255) / 256);

            const auto bytes = concatenate (frames);
            auto request = blockRequestWith (splitFrames (bytes));
            BlockDump fromReplies;
            ASSERT_TRUE (parseBlockData (*request, fromReplies)) << int (model) << "/" << n;
            EXPECT_EQ (fromReplies.words, words);
            EXPECT_EQ (fromReplies.id, 1234);

            BlockDump fromFile;
            ASSERT_TRUE (parseBlockDumpFile (bytes, fromFile)) << int (model) << "/" << n;
            EXPECT_EQ (fromFile.words, words);
            EXPECT_EQ (fromFile.id, 1234);
            // Older models keep the flags septet's bits.
            EXPECT_EQ (fromFile.flagBit1, model < 16 ? 1 : 0);
            EXPECT_EQ (fromFile.flagHigh, model < 16 ? 0x0A : 0);
        }
    }
}

TEST (BlockDumpMessages, StoredDumpsAreReadAsTheyStand)
{
    BlockDumpHeader header;
    header.id = 7;
    juce::Array<juce::MidiMessage> frames;
    buildBlockDumpFrames (header, makeWords (300), frames, 16);

    // Without its end message the dump still reads when the count matches.
    {
        auto noEnd = frames;
        noEnd.removeLast();
        BlockDump dump;
        EXPECT_TRUE (parseBlockDumpFile (concatenate (noEnd), dump));
    }
    // A message of another function fails.
    {
        auto withPreset = frames;
        withPreset.insert (1, messageOf (rawFrame (16, 0x77, { 0, 0, 0, 0, 0 })));
        BlockDump dump;
        EXPECT_FALSE (parseBlockDumpFile (concatenate (withPreset), dump));
    }
    // Data without a header fails: its count (0) differs from the words.
    {
        auto noHeader = frames;
        noHeader.remove (0);
        BlockDump dump;
        EXPECT_FALSE (parseBlockDumpFile (concatenate (noHeader), dump));
    }
    // A header and an end message alone are a dump of 0 words.
    {
        juce::Array<juce::MidiMessage> empty { headerMessage (9, 0), endMessage() };
        BlockDump dump;
        EXPECT_TRUE (parseBlockDumpFile (concatenate (empty), dump));
        EXPECT_EQ (dump.id, 9);
        EXPECT_TRUE (dump.words.empty());
    }
    // Frames of different models each read with their own layout.
    {
        juce::Array<juce::MidiMessage> mixed { headerMessage (9, 3, 3, 0x01), dataMessage (3, 16), endMessage (16) };
        BlockDump dump;
        EXPECT_TRUE (parseBlockDumpFile (concatenate (mixed), dump));
        EXPECT_EQ (dump.flagBit0, 1);
    }
}

TEST (BlockDumpMessages, BytesWithoutADumpAreRefused)
{
    BlockDump dump;
    EXPECT_FALSE (parseBlockDumpFile (juce::MemoryBlock(), dump));

    // Bytes holding no message of the maker are no block, although their
    // word count (none) would match the words found (none).
    const Bytes text { 'n', 'o', 't', ' ', 'a', ' ', 'b', 'l', 'o', 'c', 'k' };
    EXPECT_FALSE (parseBlockDumpFile (juce::MemoryBlock (text.data(), text.size()), dump));

    // A message of 5 bytes before an end message.
    auto stub = Bytes { 0xF0, 0x00, 0x7E, 0x21, 0xF7 };
    const auto end = bytesOf (endMessage());
    stub.insert (stub.end(), end.begin(), end.end());
    EXPECT_FALSE (parseBlockDumpFile (juce::MemoryBlock (stub.data(), stub.size()), dump));
}

TEST (BlockDumpMessages, DumpsTooLargeForTheHeaderAreRefused)
{
    juce::Array<juce::MidiMessage> frames;
    EXPECT_FALSE (buildBlockDumpFrames ({}, makeWords (0x4000), frames));
    EXPECT_TRUE (frames.isEmpty());
}
} // namespace blockdumpmessagestest
