#include <gtest/gtest.h>

#include "device/link/IrCaptureMessages.h"
#include "device/link/SmallReplies.h"
#include "device/link/SysExRequest.h"
#include "EnvelopeTestFrames.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace ircapturemessagestest
{
using namespace linktest;

namespace
{
Bytes word32 (uint32_t w)
{
    Bytes b;
    septets (b, w, 5);
    return b;
}

// A data message of the given function: count, then the words in five septets.
juce::MidiMessage dataMessage (uint8_t model, uint8_t function, const std::vector<uint32_t>& words)
{
    Bytes payload;
    septets (payload, static_cast<uint32_t> (words.size()), 2);
    for (auto w : words)
    {
        const auto b = word32 (w);
        payload.insert (payload.end(), b.begin(), b.end());
    }
    return frame (model, function, payload);
}

uint32_t xorOf (const std::vector<uint32_t>& words)
{
    uint32_t x = 0;
    for (auto w : words)
        x ^= w;
    return x;
}

// A completed capture request holding the replies.
std::unique_ptr<SysExRequest> completedCapture (const std::vector<juce::MidiMessage>& replies, uint8_t command = 5)
{
    auto request = std::make_unique<SysExRequest> (frame (16, 0x40, { command, 0x02 }));
    request->setExpectedReplyCount (static_cast<int32_t> (replies.size()));
    for (const auto& r : replies)
        request->addReply (r);
    return request;
}

std::vector<uint32_t> samples (const juce::MemoryBlock& block)
{
    std::vector<uint32_t> out (block.getSize() / 4);
    std::memcpy (out.data(), block.getData(), out.size() * 4);
    return out;
}
}

//==============================================================================
TEST (IrCaptureMessages, RequestsAndTheirExpectedCounts)
{
    SysExRequest request (frame (16, 0x00));
    ASSERT_TRUE (buildIrCaptureRequest (request, { 4, 0 }, 16));
    EXPECT_EQ (bytesOf (request.message), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x40, 0x04, 0x00, 0x7B, 0xF7 }));

    struct Case { uint8_t command; uint8_t model; int32_t count; };
    const Case cases[] = {
        { 4, 16, 3 }, { 4, 3, 67 }, { 5, 17, 3 }, { 5, 7, 259 }, { 8, 16, 3 }, { 8, 15, 259 }, { 6, 16, 1 }, { 0x84, 16, 1 },
    };
    for (const auto& c : cases)
    {
        SysExRequest r (frame (16, 0x00));
        buildIrCaptureRequest (r, { c.command, 0x85 }, c.model);
        EXPECT_EQ (r.getExpectedReplyCount(), c.count) << int (c.command) << " on " << int (c.model);
        EXPECT_EQ (r.message.getRawData()[4], c.model);
        EXPECT_EQ (r.message.getRawData()[6], c.command & 0x7F);
        EXPECT_EQ (r.message.getRawData()[7], 0x05);
    }

    SysExRequest fileCheck (frame (16, 0x00));
    fileCheck.setExpectedReplyCount (9);
    ASSERT_TRUE (buildFileCheckRequest (fileCheck, 16));
    EXPECT_EQ (bytesOf (fileCheck.message), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x46, 0x7F, 0x7F, 0x79, 0xF7 }));
    EXPECT_EQ (fileCheck.getExpectedReplyCount(), 9);
}

TEST (IrCaptureMessages, CaptureTargetPayload)
{
    CaptureTarget target;
    target.slot = 1025;
    std::strcpy (target.name, "unnamed");
    juce::MidiMessage m;
    ASSERT_TRUE (buildCaptureTarget (m, target, 16));
    const auto bytes = bytesOf (m);
    ASSERT_EQ (bytes.size(), 8u + 33u);
    EXPECT_EQ (bytes[5], 0x3F);
    Bytes expected { 0x01, 0x08, 'u', 'n', 'n', 'a', 'm', 'e', 'd' };
    expected.resize (33, 0);
    EXPECT_EQ (Bytes (bytes.begin() + 6, bytes.begin() + 39), expected);

    // A byte with its top bit set would break the frame; it goes out masked.
    target.name[0] = static_cast<char> (0xF7);
    target.name[30] = 'Z';
    target.name[31] = 'Q'; // the 32nd byte is never sent
    buildCaptureTarget (m, target, 16);
    EXPECT_EQ (m.getRawData()[8], 0x77);
    EXPECT_EQ (m.getRawData()[38], 'Z');
    EXPECT_EQ (m.getRawDataSize(), 41);
}

TEST (SmallReplies, StatusCountAndSizeHeaders)
{
    StatusReply status;
    EXPECT_FALSE (parseStatusReply (rawMessage ({ 0xF0, 0, 0x7E, 0x21, 0x10, 0x64, 0x1F }), status));
    ASSERT_TRUE (parseStatusReply (rawMessage ({ 0xF0, 0x01, 0x02, 0x03, 0x10, 0x64, 0x9F, 0x85 }), status));
    EXPECT_EQ (status.answeredFunction, 0x9F); // not masked, maker not checked
    EXPECT_EQ (status.status, 0x85);

    uint32_t value = 0, count = 0;
    ASSERT_TRUE (parseCountHeader32 (frame (3, 0x32, { 0x11, 0x01, 0x02 }), value, count));
    EXPECT_EQ (value, 0x11u);
    EXPECT_EQ (count, 0x101u);
    EXPECT_FALSE (parseCountHeader32 (frame (3, 0x33, { 0x11, 0x01, 0x02 }), value, count));

    struct Case { uint8_t model; uint8_t function; bool ok; };
    const Case cases[] = { { 16, 0x51, true }, { 3, 0x51, false }, { 3, 0x61, true }, { 16, 0x61, false }, { 20, 0x51, true } };
    for (const auto& c : cases)
    {
        uint32_t size = 0;
        EXPECT_EQ (parseSizeHeader (frame (c.model, c.function, { 0x01, 0x02, 0x03 }), size), c.ok);
        if (c.ok)
        {
            EXPECT_EQ (size, 1u + (2u << 7) + (3u << 14));
        }
    }
    uint32_t size = 99;
    EXPECT_FALSE (parseSizeHeader (rawMessage ({ 0xF0, 0, 0x7E, 0x21, 0x10 }), size));
    ASSERT_TRUE (parseSizeHeader (rawMessage ({ 0xF0, 0, 0x7E, 0x21, 0x10, 0x51, 0x01, 0xF7 }), size));
    EXPECT_EQ (size, 0u); // a field past the end reads 0

    uint8_t a = 0, b = 0;
    ASSERT_TRUE (parseIrCaptureStatus (frame (16, 0x40, { 0x03, 0x04 }), a, b));
    EXPECT_EQ (a, 3);
    EXPECT_EQ (b, 4);
    ASSERT_TRUE (parseFileCheckReply (frame (16, 0x46, { 0x0F, 0x01 }), a, b));
    EXPECT_EQ (a, 0x0F);
    EXPECT_FALSE (parseFileCheckReply (frame (16, 0x40, { 0x0F, 0x01 }), a, b));
}

//==============================================================================
TEST (IrCaptureReply, CaptureDumpIsCheckedAgainstItsFooter)
{
    const std::vector<uint32_t> words { 1, 0xFFFFFFFF, 0x12345678, 7 };
    const auto header = frame (16, 0x67, { 0x00, 0x04, 0x00 });
    const auto data = dataMessage (16, 0x68, words);
    const auto footer = frame (16, 0x69, word32 (xorOf (words)));

    auto request = completedCapture ({ frame (16, 0x64, { 0x40, 0x00 }), header, data, footer });
    CaptureDump dump;
    ASSERT_TRUE (parseCaptureDump (*request, dump));
    EXPECT_EQ (samples (dump.samples), words);

    auto wrong = completedCapture ({ header, data, frame (16, 0x69, word32 (xorOf (words) ^ 1)) });
    EXPECT_FALSE (parseCaptureDump (*wrong, dump));

    // Older models carry the slot in the header.
    auto older = completedCapture ({ frame (3, 0x67, { 0x09, 0x02, 0x00 }), dataMessage (3, 0x68, { 5, 6 }),
                                     frame (3, 0x69, word32 (3)) });
    ASSERT_TRUE (parseCaptureDump (*older, dump));
    EXPECT_EQ (dump.slot, 9);
    EXPECT_EQ (samples (dump.samples), (std::vector<uint32_t> { 5, 6 }));

    // A data message promising more words than it holds gives only the words
    // it holds.
    auto shortData = completedCapture ({ header, frame (16, 0x68, { 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00 }),
                                         frame (16, 0x69, word32 (1)) });
    ASSERT_TRUE (parseCaptureDump (*shortData, dump));
    EXPECT_EQ (samples (dump.samples), (std::vector<uint32_t> { 1 }));
}

TEST (IrCaptureReply, ReadsTheStatusAndTheDumpOfEachFormat)
{
    const std::vector<uint32_t> words { 10, 20, 30 };
    const auto status = frame (16, 0x64, { 0x40, 0x02 });

    {
        auto request = completedCapture ({ status, frame (16, 0x7A, { 0x05, 0x00, 0x03, 0x00 }),
                                           dataMessage (16, 0x7B, words), frame (16, 0x7C, word32 (xorOf (words))) }, 4);
        IrCaptureReply reply;
        ASSERT_TRUE (parseIrCaptureReply (*request, reply));
        EXPECT_EQ (reply.command, 4);
        EXPECT_EQ (reply.argument, 2);
        EXPECT_EQ (reply.answeredFunction, 0x40);
        EXPECT_EQ (reply.status, 2); // recorded, not a failure
        EXPECT_EQ (reply.cab.slot, 5);
        EXPECT_EQ (samples (reply.cab.samples), words);
    }
    {
        auto request = completedCapture ({ frame (16, 0x5A, { 0x06, 0x01, 0x00, 0x03, 0x00, 0x00 }),
                                           dataMessage (16, 0x5B, words), frame (16, 0x5C, word32 (xorOf (words))) });
        IrCaptureReply reply;
        ASSERT_TRUE (parseIrCaptureReply (*request, reply));
        EXPECT_EQ (reply.plenara.slot, 6u);
        EXPECT_EQ (reply.plenara.index, 1u);
        EXPECT_EQ (samples (reply.plenara.samples), words);
    }
    {
        auto request = completedCapture ({ frame (16, 0x67, { 0x00, 0x03, 0x00 }), dataMessage (16, 0x68, words),
                                           frame (16, 0x69, word32 (xorOf (words))) });
        IrCaptureReply reply;
        ASSERT_TRUE (parseIrCaptureReply (*request, reply));
        EXPECT_EQ (samples (reply.capture.samples), words);
    }
}

TEST (IrCaptureReply, FailuresOfTheWhole)
{
    const std::vector<uint32_t> words { 10, 20, 30 };
    IrCaptureReply reply;

    // A user cabinet header with capture data: the cabinet reader refuses 0x68.
    auto mixed = completedCapture ({ frame (16, 0x7A, { 0x05, 0x00, 0x03, 0x00 }), dataMessage (16, 0x68, words),
                                     frame (16, 0x7C, word32 (xorOf (words))) });
    EXPECT_FALSE (parseIrCaptureReply (*mixed, reply));

    // A status reply too short to read.
    auto shortStatus = completedCapture ({ rawMessage ({ 0xF0, 0, 0x7E, 0x21, 0x10, 0x64, 0xF7 }) });
    EXPECT_FALSE (parseIrCaptureReply (*shortStatus, reply));

    // Fewer replies than expected (a time-out).
    auto incomplete = completedCapture ({ frame (16, 0x64, { 0x40, 0x00 }) });
    incomplete->setExpectedReplyCount (3);
    EXPECT_FALSE (parseIrCaptureReply (*incomplete, reply));

    // Not a capture request.
    SysExRequest other (frame (16, 0x41, { 1, 2 }));
    EXPECT_FALSE (parseIrCaptureReply (other, reply));
    CaptureDump dump;
    EXPECT_FALSE (parseCaptureDump (other, dump));
}

//==============================================================================
TEST (FileCheck, SplitsAFileIntoItsDumps)
{
    const std::vector<juce::MidiMessage> messages {
        frame (16, 0x46, { 0x03, 0x01 }),
        frame (16, 0x77, { 0x00, 0x05, 0x02, 0x00, 0x00 }), frame (16, 0x78, { 1 }), frame (16, 0x78, { 2 }), frame (16, 0x79, { 3 }),
        frame (16, 0x7A, { 0x05, 0x00, 0x01, 0x00 }), frame (16, 0x7B, { 4 }), frame (16, 0x7C, { 5 }),
    };
    SysExRequest request (frame (16, 0x46, { 0x7F, 0x7F }));
    request.setExpectedReplyCount (static_cast<int32_t> (messages.size()));
    for (const auto& m : messages)
        request.addReply (m);

    uint8_t first = 0, second = 0;
    juce::OwnedArray<juce::MemoryBlock> dumps;
    ASSERT_TRUE (splitFileCheckDumps (request, first, second, dumps));
    EXPECT_EQ (first, 3);
    EXPECT_EQ (second, 1);
    ASSERT_EQ (dumps.size(), 2);

    const auto concatenated = [&] (size_t from, size_t to)
    {
        juce::MemoryBlock b;
        for (size_t i = from; i < to; ++i)
            b.append (messages[i].getRawData(), static_cast<size_t> (messages[i].getRawDataSize()));
        return b;
    };
    EXPECT_EQ (*dumps[0], concatenated (1, 5));
    EXPECT_EQ (*dumps[1], concatenated (5, 8));
}

TEST (FileCheck, RefusesForeignMessagesAndIncompleteReplies)
{
    const auto split = [] (const std::vector<juce::MidiMessage>& replies, int32_t expected)
    {
        SysExRequest request (frame (16, 0x46, { 0x7F, 0x7F }));
        request.setExpectedReplyCount (expected);
        for (const auto& m : replies)
            request.addReply (m);
        uint8_t a = 0, b = 0;
        juce::OwnedArray<juce::MemoryBlock> dumps;
        return std::make_pair (splitFileCheckDumps (request, a, b, dumps), dumps.size());
    };

    EXPECT_EQ (split ({ frame (16, 0x77, { 0, 0, 0, 0, 0 }), frame (16, 0x74, { 0 }) }, 2).first, false);
    EXPECT_EQ (split ({ frame (16, 0x77, { 0, 0, 0, 0, 0 }) }, 2).first, false);
    EXPECT_EQ (split ({ rawMessage ({ 0xF0, 0x00, 0x7E, 0x21, 0xF7 }) }, 1).first, false);
    // Data before any header is dropped; the split still succeeds.
    const auto dropped = split ({ frame (16, 0x78, { 1 }), frame (16, 0x79, { 2 }) }, 2);
    EXPECT_TRUE (dropped.first);
    EXPECT_EQ (dropped.second, 0);
    // No replies: an empty list.
    EXPECT_TRUE (split ({}, 0).first);
}

// A data frame declares its word count; only the words that lie in the frame
// are read, so a short frame promising 16,383 words gives none, and many such
// frames after many header frames read in one pass (each dump reader runs
// once, however many header frames there are).
TEST (IrCaptureReply, DeclaredWordCountsAreBoundedByTheFrame)
{
    const auto header = frame (16, 0x67, { 0x00, 0x04, 0x00 });
    const auto empty = frame (16, 0x68, { 0x7F, 0x7F });

    std::vector<juce::MidiMessage> replies;
    for (int i = 0; i < 200; ++i)
    {
        replies.push_back (header);
        replies.push_back (empty);
    }
    const std::vector<uint32_t> words { 3, 9 };
    replies.push_back (dataMessage (16, 0x68, words));
    replies.push_back (frame (16, 0x69, word32 (xorOf (words))));

    auto request = completedCapture (replies);
    CaptureDump dump;
    ASSERT_TRUE (parseCaptureDump (*request, dump));
    EXPECT_EQ (samples (dump.samples), words);

    IrCaptureReply reply;
    ASSERT_TRUE (parseIrCaptureReply (*request, reply));
    EXPECT_EQ (samples (reply.capture.samples), words);

    EXPECT_EQ (dataFrameWordCount (empty, 0x3FFF), 0u);
    EXPECT_EQ (dataFrameWordCount (dataMessage (16, 0x68, words), 0x3FFF), 2u);
    EXPECT_EQ (dataFrameWordCount (dataMessage (16, 0x68, words), 1), 1u);
}
} // namespace ircapturemessagestest
