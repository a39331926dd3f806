#include <gtest/gtest.h>

#include "FrameTestBytes.h"
#include "device/link/CabDumpMessages.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace cabdumpmessagestest
{
using namespace frametest;

namespace
{
juce::MemoryBlock makeSamples (int n)
{
    std::vector<uint32_t> w;
    for (int i = 0; i < n; ++i)
        w.push_back (static_cast<uint32_t> (i) * 2654435761u + 0x80000001u);
    return words32 (w);
}

std::unique_ptr<SysExRequest> requestWith (uint8_t function, const juce::Array<juce::MidiMessage>& frames)
{
    auto request = std::make_unique<SysExRequest> (SysExRequest::defaultTimeoutMs);
    request->message = messageOf (rawFrame (16, function, { 0x00, 0x00 }));
    setReplies (*request, frames);
    return request;
}

// Changes one sample word inside a data frame and makes the frame's own
// checksum right again, so that only the footer can tell.
void changeOneWord (juce::Array<juce::MidiMessage>& frames, int frameIndex, int wordIndex)
{
    auto bytes = bytesOf (frames[frameIndex]);
    bytes[static_cast<size_t> (8 + 5 * wordIndex)] ^= 0x10;
    refreshChecksum (bytes);
    frames.set (frameIndex, messageOf (bytes));
}
}

TEST (CabDumpMessages, RequestsCarryTheSlotByModel)
{
    struct Case { uint8_t model; Bytes frame; int replies; };
    const Case cases[] = {
        { 16, { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x19, 0x5C, 0x0B, 0x71, 0xF7 }, 10 },
        { 7, { 0xF0, 0x00, 0x7E, 0x21, 0x07, 0x19, 0x0B, 0x5C, 0x66, 0xF7 }, 66 },
        { 3, { 0xF0, 0x00, 0x7E, 0x21, 0x03, 0x19, 0x5C, 0x69, 0xF7 }, 66 },
        { 17, rawFrame (17, 0x19, { 0x5C, 0x0B }), 10 },
        { 18, rawFrame (18, 0x19, { 0x5C, 0x0B }), 10 },
        { 20, rawFrame (20, 0x19, { 0x5C, 0x0B }), 66 },
    };
    for (auto& c : cases)
    {
        SysExRequest request (SysExRequest::defaultTimeoutMs);
        ASSERT_TRUE (buildGetCab (request, 1500, c.model));
        EXPECT_EQ (bytesOf (request.message), c.frame) << int (c.model);
        EXPECT_EQ (request.getExpectedReplyCount(), c.replies) << int (c.model);
    }

    SysExRequest request (SysExRequest::defaultTimeoutMs);
    ASSERT_TRUE (buildGetPlenaraCab (request, 6, 5, 16));
    EXPECT_EQ (bytesOf (request.message), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x1A, 0x06, 0x05, 0x00, 0x26, 0xF7 }));
    EXPECT_EQ (request.getExpectedReplyCount(), 3);

    request.setExpectedReplyCount (1);
    ASSERT_TRUE (buildGetNamModel (request, 0, 170, 16));
    EXPECT_EQ (bytesOf (request.message), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x1C, 0x00, 0x2A, 0x01, 0x08, 0xF7 }));
    EXPECT_EQ (request.getExpectedReplyCount(), 3);

    juce::MidiMessage m;
    ASSERT_TRUE (buildSlotRequest1B (m, 0x81, 170, 16));
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x1B, 0x01, 0x2A, 0x01, 0x0E, 0xF7 }));
}

TEST (CabDumpMessages, HeaderAndFooterAreByteExact)
{
    juce::MidiMessage m;
    ASSERT_TRUE (buildCabDumpHeader (m, 5, 2, 16));
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x7A, 0x05, 0x00, 0x02, 0x00, 0x42, 0xF7 }));
    ASSERT_TRUE (buildCabDumpFooter (m, sampleWordsXor (words32 ({ 1, 3 })), 16));
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x7C, 0x02, 0x00, 0x00, 0x00, 0x00, 0x41, 0xF7 }));

    // The older wide models put the slot's high septet first.
    ASSERT_TRUE (buildCabDumpHeader (m, 1500, 2, 7));
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x07, 0x7A, 0x0B, 0x5C, 0x02, 0x00, 0x07, 0xF7 }));
    ASSERT_TRUE (buildCabDumpHeader (m, 5, 2, 3));
    EXPECT_EQ (bytesOf (m), (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x03, 0x7A, 0x05, 0x02, 0x00, 0x51, 0xF7 }));
}

TEST (CabDumpMessages, HeadersParseInEachVariant)
{
    struct Case { uint8_t model; uint32_t slot; uint32_t words; };
    for (auto c : { Case { 16, 2047, 1000 }, Case { 18, 5, 3 }, Case { 6, 1500, 8000 }, Case { 8, 0, 1 }, Case { 3, 99, 16383 } })
    {
        juce::MidiMessage m;
        buildCabDumpHeader (m, c.slot, c.words, c.model);
        CabDumpHeader h;
        ASSERT_TRUE (parseCabDumpHeader (m, h));
        EXPECT_EQ (h.slot, c.slot) << int (c.model);
        EXPECT_EQ (h.wordCount, c.words) << int (c.model);
    }
    CabDumpHeader h;
    EXPECT_FALSE (parseCabDumpHeader (messageOf (rawFrame (16, 0x7B)), h));
}

TEST (CabDumpMessages, DataMessagesArePaddedToTheirWordPlaces)
{
    const auto samples = makeSamples (10);
    struct Case { uint8_t model; int size; };
    for (auto c : { Case { 16, 1290 }, Case { 3, 170 } })
    {
        juce::MidiMessage m;
        ASSERT_TRUE (buildCabDumpData (m, static_cast<const uint32_t*> (samples.getData()), 10, c.model));
        EXPECT_EQ (m.getRawDataSize(), c.size) << int (c.model);
        EXPECT_EQ (decodeSeptets (&m, 6, 2), 10u);
        for (int i = 8 + 50; i < c.size - 2; ++i)
            ASSERT_EQ (m.getRawData()[i], 0) << i;

        CabDataChunk chunk;
        ASSERT_TRUE (parseCabDumpData (m, chunk));
        EXPECT_EQ (chunk.count, 10u);
        EXPECT_EQ (bytesOf (chunk.words), bytesOf (samples));
    }

    // Words past the word places are not sent.
    const auto many = makeSamples (40);
    juce::MidiMessage m;
    ASSERT_TRUE (buildCabDumpData (m, static_cast<const uint32_t*> (many.getData()), 40, 3));
    EXPECT_EQ (m.getRawDataSize(), 170);
    EXPECT_EQ (decodeSeptets (&m, 6, 2), 40u);

    EXPECT_FALSE (buildCabDumpData (m, nullptr, 1, 16));
    EXPECT_TRUE (buildCabDumpData (m, nullptr, 0, 16));
}

TEST (CabDumpMessages, PlenaraMessagesCarryBankIndexAndUnpaddedWords)
{
    juce::MidiMessage m;
    ASSERT_TRUE (buildPlenaraCabHeader (m, { 6, 5, 1000 }, 16));
    EXPECT_EQ (bytesOf (m), rawFrame (16, 0x5A, { 0x06, 0x05, 0x00, 0x68, 0x07, 0x00 }));
    PlenaraCabHeader h;
    ASSERT_TRUE (parsePlenaraCabHeader (m, h));
    EXPECT_EQ (h.slot, 6u);
    EXPECT_EQ (h.index, 5u);
    EXPECT_EQ (h.wordCount, 1000u);

    // Fields the message does not reach read 0.
    ASSERT_TRUE (parsePlenaraCabHeader (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x5A, 0x06, 0x05, 0x00, 0x68, 0x07 }), h));
    EXPECT_EQ (h.slot, 6u);
    EXPECT_EQ (h.index, 5u);
    EXPECT_EQ (h.wordCount, 0u);

    const auto samples = makeSamples (10);
    ASSERT_TRUE (buildPlenaraCabData (m, samples, 16));
    EXPECT_EQ (m.getRawDataSize(), 52 + 8);
    juce::MemoryBlock back ("junk", 4);
    ASSERT_TRUE (parsePlenaraCabData (m, back));
    EXPECT_EQ (bytesOf (back), bytesOf (samples));

    uint32_t value = 1;
    ASSERT_TRUE (parsePlenaraCabFooter (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x5C, 0x01, 0x02, 0x03, 0x04 }), value));
    EXPECT_EQ (value, 0u);
}

TEST (CabDumpMessages, CaptureHeaderReadsItsWordCountHighSeptetFirst)
{
    CabDump2Header h;
    ASSERT_TRUE (parseCabDump2Header (messageOf (rawFrame (16, 0x67, { 0x01, 0x02, 0x03 })), h));
    EXPECT_EQ (h.wordCount, 0x4182u);
    EXPECT_EQ (h.slot, 0);

    ASSERT_TRUE (parseCabDump2Header (messageOf (rawFrame (3, 0x67, { 0x09, 0x68, 0x07 })), h));
    EXPECT_EQ (h.slot, 9);
    EXPECT_EQ (h.wordCount, 1000u);

    // A model-16 header too short for its word count still matches but sets nothing.
    CabDump2Header untouched { 4, 44 };
    EXPECT_TRUE (parseCabDump2Header (messageOf (Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x67, 0x01, 0x02 }), untouched));
    EXPECT_EQ (untouched.wordCount, 44u);

    // Data and footer read as the user cabinet's do.
    const auto samples = makeSamples (3);
    juce::MidiMessage m;
    buildCabDumpData (m, static_cast<const uint32_t*> (samples.getData()), 3, 16);
    auto bytes = bytesOf (m);
    bytes[5] = 0x68;
    refreshChecksum (bytes);
    CabDataChunk chunk;
    ASSERT_TRUE (parseCabDump2Data (messageOf (bytes), chunk));
    EXPECT_EQ (bytesOf (chunk.words), bytesOf (samples));
    uint32_t footer = 0;
    ASSERT_TRUE (parseCabDump2Footer (messageOf (rawFrame (16, 0x69, { 0x7F, 0x7F, 0x7F, 0x7F, 0x7F })), footer));
    EXPECT_EQ (footer, 0xFFFFFFFFu);
}

TEST (CabDumpMessages, UserCabinetDumpsRoundTrip)
{
    struct Case { uint8_t model; uint32_t slot; int words; int frames; };
    for (auto c : { Case { 16, 1025, 1000, 6 }, Case { 7, 1500, 1000, 34 }, Case { 3, 42, 64, 4 }, Case { 16, 3, 0, 2 } })
    {
        const auto samples = makeSamples (c.words);
        juce::Array<juce::MidiMessage> frames;
        ASSERT_TRUE (buildCabDumpFrames (c.slot, samples, frames, c.model));
        ASSERT_EQ (frames.size(), c.frames) << int (c.model);

        auto request = requestWith (0x19, splitFrames (concatenate (frames), c.model));
        CabDump dump;
        ASSERT_TRUE (parseCabDump (*request, dump)) << int (c.model);
        EXPECT_EQ (dump.slot, static_cast<int32_t> (c.slot));
        EXPECT_EQ (bytesOf (dump.samples), bytesOf (samples));

        if (c.words > 0)
        {
            changeOneWord (frames, 1, 7);
            auto changed = requestWith (0x19, frames);
            CabDump bad;
            EXPECT_FALSE (parseCabDump (*changed, bad)) << int (c.model);
        }
    }
}

TEST (CabDumpMessages, PlenaraDumpsRoundTrip)
{
    const auto samples = makeSamples (1000);
    juce::Array<juce::MidiMessage> frames;
    ASSERT_TRUE (buildPlenaraCabDumpFrames (6, 1000, samples, frames, 16));
    ASSERT_EQ (frames.size(), 6);

    for (uint8_t function : { uint8_t (0x1A), uint8_t (0x40) })
    {
        auto request = requestWith (function, splitFrames (concatenate (frames)));
        PlenaraCabDump dump;
        ASSERT_TRUE (parsePlenaraCabDump (*request, dump));
        EXPECT_EQ (dump.slot, 6u);
        EXPECT_EQ (dump.index, 1000u);
        EXPECT_EQ (bytesOf (dump.samples), bytesOf (samples));
    }

    changeOneWord (frames, 3, 255);
    auto request = requestWith (0x1A, frames);
    PlenaraCabDump dump;
    EXPECT_FALSE (parsePlenaraCabDump (*request, dump));
}

TEST (CabDumpMessages, DumpReadersSkipStatusRepliesAndRefuseOtherMessages)
{
    const auto samples = makeSamples (300);
    juce::Array<juce::MidiMessage> frames;
    buildCabDumpFrames (9, samples, frames, 16);
    const auto status = messageOf (rawFrame (16, 0x64, { 0x19, 0x00 }));

    {
        auto withStatus = frames;
        withStatus.insert (0, status);
        withStatus.insert (2, status);
        auto request = requestWith (0x40, withStatus);
        CabDump dump;
        EXPECT_TRUE (parseCabDump (*request, dump));
        EXPECT_EQ (bytesOf (dump.samples), bytesOf (samples));
    }
    {
        auto withPlenara = frames;
        withPlenara.insert (1, messageOf (rawFrame (16, 0x5B, { 0x00, 0x00 })));
        auto request = requestWith (0x19, withPlenara);
        CabDump dump;
        EXPECT_FALSE (parseCabDump (*request, dump));
    }
    // A refusal (non-zero status) is the unit's whole answer, never an empty dump.
    {
        auto request = requestWith (0x19, { messageOf (rawFrame (16, 0x64, { 0x19, 0x02 })) });
        CabDump dump;
        EXPECT_FALSE (parseCabDump (*request, dump));
        auto plenara = requestWith (0x1A, { messageOf (rawFrame (16, 0x64, { 0x1A, 0x02 })) });
        PlenaraCabDump plenaraDump;
        EXPECT_FALSE (parsePlenaraCabDump (*plenara, plenaraDump));
    }
    // The request must be a cabinet or capture request holding its replies.
    {
        auto request = requestWith (0x1A, frames);
        CabDump dump;
        EXPECT_FALSE (parseCabDump (*request, dump));
    }
    {
        auto request = requestWith (0x19, frames);
        request->setExpectedReplyCount (frames.size() + 1);
        CabDump dump;
        EXPECT_FALSE (parseCabDump (*request, dump));
    }
    // Without a footer the samples must XOR to 0.
    {
        auto noFooter = frames;
        noFooter.removeLast();
        auto request = requestWith (0x19, noFooter);
        CabDump dump;
        EXPECT_EQ (parseCabDump (*request, dump), sampleWordsXor (samples) == 0);

        juce::Array<juce::MidiMessage> zeroXor;
        buildCabDumpFrames (9, words32 ({ 5, 5 }), zeroXor, 16);
        zeroXor.removeLast();
        auto zeroRequest = requestWith (0x19, zeroXor);
        EXPECT_TRUE (parseCabDump (*zeroRequest, dump));
    }
}

TEST (CabDumpMessages, ChecksumIgnoresATrailingPartWord)
{
    EXPECT_EQ (sampleWordsXor (juce::MemoryBlock()), 0u);
    EXPECT_EQ (sampleWordsXor (words32 ({ 1, 2, 3 })), 0u);
    auto block = words32 ({ 0x12345678 });
    block.append ("\xFF\xFF", 2);
    EXPECT_EQ (sampleWordsXor (block), 0x12345678u);
}
} // namespace cabdumpmessagestest
