#include <gtest/gtest.h>

#include "FrameTestBytes.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExWriter.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace presetdumpmessagestest
{
using namespace frametest;

namespace
{
PresetImage makeImage (int numWords, int bank, int slot)
{
    PresetImage image;
    image.bank = bank;
    image.slot = slot;
    std::vector<uint16_t> w (static_cast<size_t> (numWords));
    for (int i = 0; i < numWords; ++i)
        w[static_cast<size_t> (i)] = static_cast<uint16_t> (i * 2654435761u >> 7);
    image.words = words16 (w);
    return image;
}

// A 0x03 request for the location whose replies are the given frames.
std::unique_ptr<SysExRequest> presetRequestWith (const juce::Array<juce::MidiMessage>& frames, uint8_t model)
{
    auto request = std::make_unique<SysExRequest> (SysExRequest::defaultTimeoutMs);
    buildGetPresetDump (*request, { 1, 2, 0 }, model);
    setReplies (*request, frames);
    return request;
}
}

TEST (PresetDumpMessages, PresetNumbersSplitIntoBankAndSlot)
{
    struct Case { int n, bank, slot; };
    for (auto c : { Case { 0, 0, 0 }, Case { 127, 0, 127 }, Case { 128, 1, 0 }, Case { 300, 2, 44 }, Case { 1023, 7, 127 } })
    {
        int bank = -1, slot = -1;
        EXPECT_TRUE (splitPresetNumber (c.n, bank, slot));
        EXPECT_EQ (bank, c.bank) << c.n;
        EXPECT_EQ (slot, c.slot) << c.n;
    }
    int bank = 9, slot = 9;
    EXPECT_FALSE (splitPresetNumber (-1, bank, slot));
    EXPECT_EQ (bank, 9);
}

TEST (PresetDumpMessages, ExpectedReplyCountsFollowTheModel)
{
    struct Case { uint8_t model; int replies; };
    for (auto c : { Case { 3, 34 }, Case { 5, 34 }, Case { 10, 34 }, Case { 6, 66 }, Case { 7, 66 }, Case { 8, 66 },
                    Case { 16, 18 }, Case { 17, 10 }, Case { 18, 10 }, Case { 20, 6 }, Case { 21, 6 },
                    Case { 0, -1 }, Case { 19, -1 }, Case { 127, -1 } })
        EXPECT_EQ (presetDumpReplyCount (c.model), c.replies) << int (c.model);

    const ScopedCurrentModelByte model (17);
    EXPECT_EQ (presetDumpReplyCount(), 10);
}

TEST (PresetDumpMessages, RequestCarriesBankSlotAndFlagByModel)
{
    SysExRequest request (SysExRequest::defaultTimeoutMs);
    ASSERT_TRUE (buildGetPresetDump (request, { 127, 0, 0 }, 16));
    EXPECT_EQ (bytesOf (request.message), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x03, 0x7F, 0x00, 0x00, 0x43, 0xF7 }));
    EXPECT_EQ (request.getExpectedReplyCount(), 18);

    // Older models have no flag septet; values above 127 keep their low 7 bits.
    ASSERT_TRUE (buildGetPresetDump (request, { 127 + 128, 128, 1 }, 3));
    EXPECT_EQ (bytesOf (request.message), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x03, 0x03, 0x7F, 0x00, 0x50, 0xF7 }));
    EXPECT_EQ (request.getExpectedReplyCount(), 34);

    // The builder writes the current model byte by default.
    const ScopedCurrentModelByte model (16);
    ASSERT_TRUE (buildGetPresetDump (request, { 2, 5, 1 }));
    EXPECT_EQ (bytesOf (request.message), rawFrame (16, 0x03, { 0x02, 0x05, 0x01 }));
}

TEST (PresetDumpMessages, MessagesHaveTheSizesOfTheirLayout)
{
    struct Case { uint8_t model; int header, data; };
    for (auto c : { Case { 3, 12, 202 }, Case { 7, 12, 202 }, Case { 16, 13, 3082 }, Case { 20, 13, 3082 } })
    {
        juce::MidiMessage m;
        buildPresetDumpHeader (m, { 1, 2, 3 }, c.model);
        EXPECT_EQ (m.getRawDataSize(), c.header) << int (c.model);

        PresetDataChunk chunk;
        chunk.wordCount = 3;
        chunk.words = words16 ({ 1, 2, 3 });
        buildPresetDumpData (m, chunk, c.model);
        EXPECT_EQ (m.getRawDataSize(), c.data) << int (c.model);
        EXPECT_EQ (m.getRawData()[6], 3);
        // Unused word places are zero.
        EXPECT_EQ (m.getRawData()[8 + 9], 0);

        buildPresetDumpFooter (m, 0x1234, c.model);
        EXPECT_EQ (m.getRawDataSize(), 11);
    }
}

TEST (PresetDumpMessages, HeaderFieldsRoundTripInBothLayouts)
{
    juce::MidiMessage m;
    buildPresetDumpHeader (m, { 2, 5, 2049 }, 16);
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x77, 0x02, 0x05, 0x01, 0x10, 0x00, 0x5E, 0xF7 }));

    for (uint8_t model : { uint8_t (3), uint8_t (16) })
    {
        buildPresetDumpHeader (m, { 127, 44, 4000 }, model);
        PresetDumpHeader h;
        ASSERT_TRUE (parsePresetDumpHeader (m, h));
        EXPECT_EQ (h.bank, 127);
        EXPECT_EQ (h.slot, 44);
        EXPECT_EQ (h.wordCount, 4000);
    }

    // A header cut short reads its missing fields as 0.
    PresetDumpHeader h { 9, 9, 9 };
    ASSERT_TRUE (parsePresetDumpHeader (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x77, 0x05 }), h));
    EXPECT_EQ (h.bank, 5);
    EXPECT_EQ (h.slot, 0);
    EXPECT_EQ (h.wordCount, 0);

    EXPECT_FALSE (parsePresetDumpHeader (messageOf (rawFrame (16, 0x78)), h));
    EXPECT_FALSE (parsePresetDumpHeader (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10 }), h));
}

TEST (PresetDumpMessages, FooterCarriesTheWordXor)
{
    juce::MidiMessage m;
    buildPresetDumpFooter (m, presetImageChecksum (words16 ({ 0x1000, 0x0234 })), 16);
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x79, 0x34, 0x24, 0x00, 0x56, 0xF7 }));
    uint32_t value = 0;
    ASSERT_TRUE (parsePresetDumpFooter (m, value));
    EXPECT_EQ (value, 0x1234u);

    EXPECT_EQ (presetImageChecksum (juce::MemoryBlock()), 0u);
    EXPECT_EQ (presetImageChecksum (juce::MemoryBlock (1, true)), 0u);
}

TEST (PresetDumpMessages, DataMessageShortOfItsCountReadsZeros)
{
    // Count 4, but only one word lies inside the message.
    PresetDataChunk chunk;
    ASSERT_TRUE (parsePresetDumpData (messageOf (rawFrame (16, 0x78, { 0x04, 0x00, 0x7F, 0x7F, 0x03 })), chunk));
    EXPECT_EQ (chunk.wordCount, 4);
    ASSERT_EQ (chunk.words.getSize(), 8u);
    const auto* w = static_cast<const uint16_t*> (chunk.words.getData());
    EXPECT_EQ (w[0], 0xFFFF);
    EXPECT_EQ (w[1], 0);
    EXPECT_EQ (w[2], 0);
    EXPECT_EQ (w[3], 0);
}

TEST (PresetDumpMessages, DumpsRoundTripThroughFramesAndReassembly)
{
    struct Case { uint8_t model; int words; int frames; };
    for (auto c : { Case { 16, 2049, 5 }, Case { 16, 2048, 4 }, Case { 16, 0, 2 }, Case { 6, 200, 6 }, Case { 17, 1024, 3 } })
    {
        const auto image = makeImage (c.words, 3, 17);
        juce::Array<juce::MidiMessage> frames;
        ASSERT_TRUE (buildPresetDumpFrames (image, frames, c.model));
        ASSERT_EQ (frames.size(), c.frames) << int (c.model) << "/" << c.words;

        // Written out as a file would be and split back into frames.
        const auto split = splitFrames (concatenate (frames), c.model);
        ASSERT_EQ (split.size(), c.frames);

        auto request = presetRequestWith (split, c.model);
        PresetImage back;
        ASSERT_TRUE (parsePresetDump (*request, back)) << int (c.model) << "/" << c.words;
        EXPECT_EQ (back.bank, 3);
        EXPECT_EQ (back.slot, 17);
        EXPECT_EQ (bytesOf (back.words), bytesOf (image.words));
    }
}

TEST (PresetDumpMessages, OneChangedWordFailsTheFooter)
{
    const auto image = makeImage (2049, 0, 5);
    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildPresetDumpFrames (image, frames, 16));

    // Word 1500 lies in the second data message at 8 + 3 * 476; the frame
    // checksum is made right again so that only the footer can tell.
    auto data = bytesOf (frames[2]);
    data[8 + 3 * 476] ^= 0x01;
    refreshChecksum (data);
    frames.set (2, messageOf (data));

    auto request = presetRequestWith (frames, 16);
    PresetImage back;
    EXPECT_FALSE (parsePresetDump (*request, back));
}

TEST (PresetDumpMessages, ReassemblyKeepsOnlyDataAfterTheLastHeader)
{
    const auto image = makeImage (30, 1, 1);
    juce::Array<juce::MidiMessage> frames;
    buildPresetDumpFrames (image, frames, 16);

    juce::Array<juce::MidiMessage> replies;
    juce::MidiMessage stale;
    PresetDataChunk junk;
    junk.wordCount = 2;
    junk.words = words16 ({ 0xAAAA, 0x5555 });
    buildPresetDumpData (stale, junk, 16);
    replies.add (frames[0]);
    replies.add (stale);
    replies.addArray (frames);

    auto request = presetRequestWith (replies, 16);
    PresetImage back;
    ASSERT_TRUE (parsePresetDump (*request, back));
    EXPECT_EQ (bytesOf (back.words), bytesOf (image.words));
}

TEST (PresetDumpMessages, ReassemblyRefusesIncompleteOrForeignReplies)
{
    const auto image = makeImage (100, 0, 0);
    juce::Array<juce::MidiMessage> frames;
    buildPresetDumpFrames (image, frames, 16);

    // Fewer replies than expected (a time-out): the image stays as it was.
    {
        auto request = presetRequestWith (frames, 16);
        request->setExpectedReplyCount (frames.size() + 1);
        PresetImage back;
        back.bank = 77;
        EXPECT_FALSE (parsePresetDump (*request, back));
        EXPECT_EQ (back.bank, 77);
    }
    // A status reply among the dump's replies.
    {
        auto withStatus = frames;
        withStatus.insert (1, messageOf (rawFrame (16, 0x64, { 0x03, 0x00 })));
        auto request = presetRequestWith (withStatus, 16);
        PresetImage back;
        EXPECT_FALSE (parsePresetDump (*request, back));
    }
    // A request that is not a preset request.
    {
        auto request = presetRequestWith (frames, 16);
        request->message = messageOf (rawFrame (16, 0x1F, { 0x01, 0x00 }));
        PresetImage back;
        EXPECT_FALSE (parsePresetDump (*request, back));
    }
    // No footer: the words must then XOR to 0.
    {
        auto noFooter = frames;
        noFooter.removeLast();
        auto request = presetRequestWith (noFooter, 16);
        PresetImage back;
        EXPECT_EQ (parsePresetDump (*request, back), presetImageChecksum (image.words) == 0);
    }
}

TEST (PresetDumpMessages, RedirectToEditBufferRewritesBankAndChecksum)
{
    for (uint8_t model : { uint8_t (16), uint8_t (3) })
    {
        juce::MidiMessage header;
        buildPresetDumpHeader (header, { 4, 9, 2049 }, model);
        SysExWriter writer;
        writer.writeBytes (0, header.getRawData(), static_cast<size_t> (header.getRawDataSize()));

        redirectPresetHeaderToEditBuffer (writer);
        Bytes expected = bytesOf (header);
        expected[6] = 0x7F;
        refreshChecksum (expected);
        EXPECT_EQ (bytesOf (writer.getBlock()), expected) << int (model);

        PresetDumpHeader h;
        ASSERT_TRUE (parsePresetDumpHeader (messageOf (writer.getBlock()), h));
        EXPECT_EQ (h.bank, 127);
        EXPECT_EQ (h.slot, 9);
    }

    SysExWriter empty;
    redirectPresetHeaderToEditBuffer (empty);
    EXPECT_EQ (empty.getSize(), 0u);
}

TEST (PresetDumpMessages, ImagesTooLargeForOneHeaderAreRefused)
{
    juce::Array<juce::MidiMessage> frames;
    EXPECT_FALSE (buildPresetDumpFrames (makeImage (0x4000, 0, 0), frames, 3));
    EXPECT_TRUE (frames.isEmpty());
    EXPECT_TRUE (buildPresetDumpFrames (makeImage (0x4000, 0, 0), frames, 16));
}
} // namespace presetdumpmessagestest
