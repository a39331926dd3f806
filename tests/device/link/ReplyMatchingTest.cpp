#include <gtest/gtest.h>

#include "device/link/ReplyMatching.h"
#include "device/link/SysExRequest.h"
#include "EnvelopeTestFrames.h"

#include <memory>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace replymatchingtest
{
using namespace linktest;

namespace
{
constexpr int32_t untouched = 7; // the count a request starts the tests with

std::unique_ptr<SysExRequest> requestFor (uint8_t function, uint8_t model = 16, const Bytes& payload = {})
{
    auto r = std::make_unique<SysExRequest> (frame (model, function, payload));
    r->setExpectedReplyCount (untouched);
    return r;
}

juce::MidiMessage withBadChecksum (const juce::MidiMessage& m)
{
    auto b = bytesOf (m);
    b[b.size() - 2] = static_cast<uint8_t> ((b[b.size() - 2] + 1) & 0x7F);
    return rawMessage (b);
}

struct AcceptanceCase
{
    uint8_t frameFunction;
    uint8_t requestFunction;
    bool accepted;
};
}

//==============================================================================
// Models 16 and above

TEST (ReplyMatchingTier3, AcceptanceTable)
{
    const AcceptanceCase cases[] = {
        { 0x04, 0x04, true }, { 0x04, 0x08, false }, { 0x08, 0x08, true }, { 0x47, 0x47, true }, { 0x47, 0x08, false },
        { 0x51, 0x43, true }, { 0x51, 0x03, false }, { 0x52, 0x43, true }, { 0x53, 0x43, true }, { 0x53, 0x1C, false },
        { 0x54, 0x1C, true }, { 0x54, 0x43, false }, { 0x55, 0x1C, true }, { 0x56, 0x1C, true }, { 0x56, 0x1A, false },
        { 0x5A, 0x1A, true }, { 0x5A, 0x40, true }, { 0x5A, 0x19, false }, { 0x5B, 0x1A, true }, { 0x5C, 0x40, true },
        { 0x67, 0x40, true }, { 0x67, 0x1A, false }, { 0x68, 0x40, true }, { 0x69, 0x40, true },
        { 0x74, 0x1F, true }, { 0x74, 0x03, false }, { 0x75, 0x1F, true }, { 0x76, 0x1F, true },
        { 0x77, 0x03, true }, { 0x77, 0x1C, false }, { 0x78, 0x03, true }, { 0x79, 0x03, true }, { 0x79, 0x46, false },
        { 0x7A, 0x19, true }, { 0x7A, 0x40, true }, { 0x7A, 0x44, true }, { 0x7A, 0x46, false },
        { 0x7B, 0x44, true }, { 0x7C, 0x19, true },
        // Functions outside the table, notifications among them, are never accepted.
        { 0x0D, 0x0D, false }, { 0x14, 0x14, false }, { 0x32, 0x01, false }, { 0x46, 0x46, false }, { 0x61, 0x43, false },
        { 0x02, 0x02, false }, { 0x10, 0x10, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.frameFunction) + " for " + juce::String::toHexString (c.requestFunction));
        auto request = requestFor (c.requestFunction);
        const auto reply = frame (16, c.frameFunction, { 0, 0, 0, 0, 0, 0 });
        EXPECT_EQ (matchReplyTier3 (*request, reply), c.accepted);
        EXPECT_EQ (matchReply (request.get(), reply), c.accepted);
    }
}

TEST (ReplyMatchingTier3, EnvelopeRepliesMatchByCommandNumber)
{
    auto request = std::make_unique<SysExRequest> (envelope (16, 300, 0, 0, 0, 0, 0));
    EXPECT_TRUE (matchReplyTier3 (*request, envelope (16, 300, 5, 6, 7, 0, 0)));
    EXPECT_FALSE (matchReplyTier3 (*request, envelope (16, 301, 5, 6, 7, 0, 0)));
    // Eight bytes is too short to carry a command number.
    EXPECT_FALSE (matchReplyTier3 (*request, frame (16, 0x01)));

    auto other = requestFor (0x08);
    EXPECT_FALSE (matchReplyTier3 (*other, envelope (16, 300, 0, 0, 0, 0, 0)));
}

TEST (ReplyMatchingTier3, StatusReplyMatchesTheAnsweredFunction)
{
    auto blockRequest = requestFor (0x1F, 16, { 0x25, 0x00 });
    blockRequest->setExpectedReplyCount (3);
    EXPECT_TRUE (matchReplyTier3 (*blockRequest, frame (16, 0x64, { 0x1F, 0x00 })));
    EXPECT_EQ (blockRequest->getExpectedReplyCount(), 3); // one of three; the dump must follow
    // A refusal is the whole answer: the request ends with it.
    auto refused = requestFor (0x1F, 16, { 0x25, 0x00 });
    refused->setExpectedReplyCount (3);
    EXPECT_TRUE (matchReplyTier3 (*refused, frame (16, 0x64, { 0x1F, 0x02 })));
    EXPECT_EQ (refused->getExpectedReplyCount(), 1);
    // The IR capture's status is its state, which its dump may follow.
    auto capture = requestFor (0x40, 16, { 0x04, 0x02 });
    capture->setExpectedReplyCount (3);
    EXPECT_TRUE (matchReplyTier3 (*capture, frame (16, 0x64, { 0x40, 0x02 })));
    EXPECT_EQ (capture->getExpectedReplyCount(), 3);
    EXPECT_FALSE (matchReplyTier3 (*blockRequest, frame (16, 0x64, { 0x03, 0x00 })));
    EXPECT_FALSE (matchReplyTier3 (*blockRequest, rawMessage ({ 0xF0, 0, 0x7E, 0x21, 0x10, 0x64, 0x1F, 0xF7 })));
}

TEST (ReplyMatchingTier3, HeadersSetTheRunLength)
{
    struct Case
    {
        const char* what;
        uint8_t requestFunction;
        juce::MidiMessage header;
        int32_t count;
    };
    const auto words14 = [] (uint32_t w) { Bytes b; septets (b, w, 2); return b; };
    const auto words21 = [] (uint32_t w) { Bytes b; septets (b, w, 3); return b; };
    auto cat = [] (Bytes a, const Bytes& b) { a.insert (a.end(), b.begin(), b.end()); return a; };

    const Case cases[] = {
        { "block 256", 0x1F, frame (16, 0x74, cat ({ 0x25, 0x00 }, words14 (256))), 3 },
        { "block 257", 0x1F, frame (16, 0x74, cat ({ 0x25, 0x00 }, words14 (257))), 4 },
        { "block 0", 0x1F, frame (16, 0x74, cat ({ 0x25, 0x00 }, words14 (0))), 2 },
        { "preset 2048", 0x03, frame (16, 0x77, cat ({ 0x7F, 0x00 }, words21 (2048))), 4 },
        { "preset 2049", 0x03, frame (16, 0x77, cat ({ 0x7F, 0x00 }, words21 (2049))), 5 },
        { "user cab 1000", 0x19, frame (16, 0x7A, cat ({ 0x05, 0x00 }, words14 (1000))), 6 },
        { "user cab for capture", 0x40, frame (16, 0x7A, cat ({ 0x05, 0x00 }, words14 (256))), 3 },
        { "capture 0x4182", 0x40, frame (16, 0x67, { 0x01, 0x02, 0x03 }), 68 },
        { "plenara 2049", 0x1A, frame (16, 0x5A, cat ({ 0x06, 0x01, 0x00 }, words21 (2049))), 11 },
        { "plenara too short", 0x1A, frame (16, 0x5A, { 0x06, 0x01, 0x00 }), 2 },
        { "size 1024", 0x43, frame (16, 0x51, words21 (1024)), 3 },
        { "size 1025", 0x43, frame (16, 0x51, words21 (1025)), 4 },
        { "NAM header", 0x1C, frame (16, 0x54, { 0x00 }), -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto request = requestFor (c.requestFunction);
        ASSERT_TRUE (matchReplyTier3 (*request, c.header));
        EXPECT_EQ (request->getExpectedReplyCount(), c.count);
    }
}

TEST (ReplyMatchingTier3, ANamModelRunStaysOpenUntilItsLastFrame)
{
    auto request = requestFor (0x1C, 16, { 0x00, 0x05, 0x00 });
    request->markSent();
    const auto deliver = [&] (const juce::MidiMessage& m)
    {
        EXPECT_TRUE (matchReply (request.get(), m));
        return request->addReply (m);
    };
    EXPECT_FALSE (deliver (frame (16, 0x54, { 0x01 })));
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE (deliver (frame (16, 0x55, { 0x02 })));
    EXPECT_TRUE (deliver (frame (16, 0x56, { 0x03 })));
    EXPECT_EQ (request->getNumReplies(), 22u);
    EXPECT_EQ (request->getRawState(), SysExRequest::complete);
}

TEST (ReplyMatchingTier3, AStrayHeaderLeavesAnotherRequestsCountAlone)
{
    // A NAM header while a size request is in flight.
    auto sizeRequest = requestFor (0x43);
    EXPECT_FALSE (matchReplyTier3 (*sizeRequest, frame (16, 0x54, { 0x00 })));
    EXPECT_EQ (sizeRequest->getExpectedReplyCount(), untouched);

    // Every count-setting frame, each arriving for a request it does not answer.
    const juce::MidiMessage strays[] = {
        frame (16, 0x51, { 0x00, 0x10, 0x00 }), frame (16, 0x54, { 0x00 }), frame (16, 0x56, { 0x00 }),
        frame (16, 0x5A, { 0, 0, 0, 0x10, 0, 0 }), frame (16, 0x67, { 1, 2, 3 }), frame (16, 0x74, { 1, 0, 0x10, 0 }),
        frame (16, 0x77, { 0, 0, 0x10, 0, 0 }), frame (16, 0x7A, { 1, 0, 0x10, 0 }),
    };
    auto presetNames = envelope (16, 42, 0, 0, 0, 0, 0);
    SysExRequest envelopeRequest (presetNames);
    envelopeRequest.setExpectedReplyCount (untouched);
    for (const auto& stray : strays)
    {
        EXPECT_FALSE (matchReplyTier3 (envelopeRequest, stray));
        EXPECT_EQ (envelopeRequest.getExpectedReplyCount(), untouched);
    }
}

TEST (ReplyMatchingTier3, ChecksumAndNoRequest)
{
    auto request = requestFor (0x08);
    const auto good = frame (16, 0x08, { 0x01, 0x02 });
    EXPECT_TRUE (matchReplyTier3 (*request, good));
    EXPECT_FALSE (matchReplyTier3 (*request, withBadChecksum (good)));
    EXPECT_FALSE (matchReplyTier3 (*request, rawMessage ({ 0xF0, 0x00, 0x7E, 0x21, 0x10 })));
    EXPECT_FALSE (matchReply (nullptr, good));
    EXPECT_FALSE (matchReplyTier3 (static_cast<SysExRequest*> (nullptr), good));
}

//==============================================================================
// Older models

TEST (ReplyMatchingLegacy, AcceptanceTable)
{
    const AcceptanceCase cases[] = {
        { 0x01, 0x01, true }, { 0x08, 0x08, true }, { 0x0F, 0x0F, true }, { 0x11, 0x11, true }, { 0x12, 0x12, true },
        { 0x13, 0x13, true }, { 0x15, 0x15, true }, { 0x16, 0x16, true }, { 0x17, 0x17, true }, { 0x18, 0x18, true },
        { 0x1A, 0x1A, true }, { 0x1C, 0x1C, true }, { 0x20, 0x20, true }, { 0x28, 0x28, true }, { 0x2A, 0x2A, true },
        { 0x2F, 0x2F, true }, { 0x30, 0x30, true }, { 0x31, 0x31, true }, { 0x35, 0x35, true }, { 0x36, 0x36, true },
        { 0x3A, 0x3A, true }, { 0x44, 0x44, true }, { 0x45, 0x45, true }, { 0x47, 0x47, true }, { 0x48, 0x48, true },
        { 0x08, 0x47, false }, { 0x01, 0x02, false },
        { 0x02, 0x02, true }, { 0x02, 0x2E, true }, { 0x02, 0x03, false },
        { 0x07, 0x07, true }, { 0x07, 0x3B, true }, { 0x07, 0x08, false },
        { 0x0D, 0x0D, false }, { 0x10, 0x10, false }, { 0x21, 0x21, false },
        { 0x0E, 0x0E, true }, { 0x14, 0x14, true }, { 0x23, 0x23, true }, { 0x23, 0x14, false },
        { 0x29, 0x29, true }, { 0x29, 0x0E, true }, { 0x29, 0x2A, false },
        { 0x2C, 0x2B, true }, { 0x2C, 0x2C, true }, { 0x2C, 0x2D, false },
        { 0x32, 0x01, true }, { 0x32, 0x12, true }, { 0x32, 0x2B, true }, { 0x32, 0x32, false },
        { 0x33, 0x01, true }, { 0x33, 0x2B, true }, { 0x33, 0x33, false },
        { 0x38, 0x38, true }, { 0x39, 0x39, true }, { 0x46, 0x46, true }, { 0x46, 0x03, false },
        { 0x61, 0x43, true }, { 0x62, 0x43, true }, { 0x63, 0x43, true }, { 0x63, 0x61, false },
        { 0x67, 0x40, true }, { 0x68, 0x40, true }, { 0x69, 0x40, true }, { 0x69, 0x19, false },
        { 0x74, 0x1F, true }, { 0x75, 0x1F, true }, { 0x76, 0x1F, true }, { 0x76, 0x74, false },
        { 0x77, 0x03, true }, { 0x78, 0x1C, true }, { 0x79, 0x46, true }, { 0x77, 0x19, false },
        { 0x7A, 0x19, true }, { 0x7B, 0x40, true }, { 0x7C, 0x44, true }, { 0x7A, 0x46, true }, { 0x7A, 0x03, false },
        { 0x51, 0x43, false }, { 0x54, 0x1C, false }, { 0x5A, 0x1A, false }, { 0x00, 0x00, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.frameFunction) + " for " + juce::String::toHexString (c.requestFunction));
        auto request = requestFor (c.requestFunction, 3);
        const auto reply = frame (3, c.frameFunction, { 0, 0, 0, 0, 0 });
        EXPECT_EQ (matchReplyLegacy (*request, reply), c.accepted);
        EXPECT_EQ (matchReply (request.get(), reply), c.accepted);
    }
}

TEST (ReplyMatchingLegacy, CountsAreSetOnlyByAcceptedFrames)
{
    const ScopedCurrentModelByte model (3);
    struct Case
    {
        const char* what;
        uint8_t requestFunction;
        juce::MidiMessage reply;
        bool accepted;
        int32_t count;
    };
    const Case cases[] = {
        { "block 64 words", 0x1F, frame (3, 0x74, { 0x25, 0x00, 0x40, 0x00, 0x00 }), true, 4 },
        { "block 63 words", 0x1F, frame (3, 0x74, { 0x25, 0x00, 0x3F, 0x00, 0x00 }), true, 3 },
        { "status for a block", 0x1F, frame (3, 0x64, { 0x1F, 0x00 }), true, 1 },
        { "status for a preset", 0x03, frame (3, 0x64, { 0x03, 0x05 }), true, untouched },
        { "status for another", 0x03, frame (3, 0x64, { 0x1F, 0x00 }), false, untouched },
        { "count header", 0x12, frame (3, 0x32, { 0x01, 0x05, 0x00 }), true, 7 },
        { "short count header", 0x12, frame (3, 0x32, {}), true, 2 },
        { "size 640", 0x43, frame (3, 0x61, { 0x00, 0x05, 0x00 }), true, 12 },
        { "size header of the wrong model", 0x43, frame (16, 0x61, { 0x00, 0x05, 0x00 }), true, untouched },
        { "file check 0101", 0x46, frame (3, 0x46, { 0x05, 0x00 }), true, 34 + 1 + 2 * 66 },
        { "stray block header", 0x03, frame (3, 0x74, { 0x25, 0x00, 0x40, 0x00, 0x00 }), false, untouched },
        { "stray count header", 0x43, frame (3, 0x32, { 0x01, 0x05, 0x00 }), false, untouched },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto request = requestFor (c.requestFunction, 3);
        EXPECT_EQ (matchReplyLegacy (*request, c.reply), c.accepted);
        EXPECT_EQ (request->getExpectedReplyCount(), c.count);
    }
}

TEST (ReplyMatchingLegacy, FileCheckCountFollowsTheCurrentModel)
{
    struct Case { uint8_t model; uint8_t sections; int32_t count; };
    const Case cases[] = {
        { 16, 0x0F, 18 + 1 + 4 * 10 },
        { 17, 0x01, 10 + 1 + 10 },
        { 18, 0x00, 10 + 1 },
        { 7, 0x72, 66 + 1 + 66 }, // only bits 0 to 3 count
    };
    for (const auto& c : cases)
    {
        const ScopedCurrentModelByte model (c.model);
        auto request = requestFor (0x46, 3);
        ASSERT_TRUE (matchReplyLegacy (*request, frame (3, 0x46, { c.sections, 0x00 })));
        EXPECT_EQ (request->getExpectedReplyCount(), c.count) << int (c.model);
    }
}

TEST (ReplyMatchingLegacy, ChecksumIsSkippedOnlyFor0x0E)
{
    auto request = requestFor (0x0E, 3);
    EXPECT_TRUE (matchReplyLegacy (*request, withBadChecksum (frame (3, 0x0E, { 1, 2 }))));
    auto other = requestFor (0x14, 3);
    EXPECT_FALSE (matchReplyLegacy (*other, withBadChecksum (frame (3, 0x14, { 1, 2 }))));
    EXPECT_TRUE (matchReplyLegacy (*other, frame (3, 0x14, { 1, 2 })));
}

TEST (ReplyMatching, TheFrameAloneChoosesTheRules)
{
    // 0x14 is a reply on the older units and nothing on a model 16.
    auto request = requestFor (0x14, 3);
    EXPECT_TRUE (matchReply (request.get(), frame (3, 0x14, { 1, 2 })));
    EXPECT_FALSE (matchReply (request.get(), frame (16, 0x14, { 1, 2 })));
    EXPECT_TRUE (matchReply (request.get(), frame (15, 0x14, { 1, 2 })));

    // Without the maker header a frame goes to the older rules.
    auto b = bytesOf (frame (16, 0x14, { 1, 2 }));
    b[2] = 0x7D;
    b[b.size() - 2] = sysexChecksum (b.data(), b.size() - 2);
    EXPECT_TRUE (matchReply (request.get(), rawMessage (b)));
    EXPECT_FALSE (matchReply (nullptr, frame (3, 0x14, { 1, 2 })));
}
} // namespace replymatchingtest
