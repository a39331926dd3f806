#include <gtest/gtest.h>

#include "device/link/SysExBuffer.h"
#include "device/link/SysExLayout.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExWriter.h"

#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace sysexframetest
{
namespace
{
std::vector<uint8_t> bytesOf (const juce::MidiMessage& m)
{
    return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
}

std::vector<uint8_t> bytesOf (const juce::MemoryBlock& b)
{
    auto* d = static_cast<const uint8_t*> (b.getData());
    return { d, d + b.getSize() };
}

std::vector<uint8_t> frame (uint8_t model, uint8_t function, std::vector<uint8_t> payload = {})
{
    juce::MidiMessage m;
    buildSysExMessage (m, function, payload.empty() ? nullptr : payload.data(), static_cast<uint32_t> (payload.size()), model);
    return bytesOf (m);
}

std::vector<uint8_t> concat (std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (auto& p : parts)
        out.insert (out.end(), p.begin(), p.end());
    return out;
}
}

TEST (SysExFrame, ExampleFramesAreBuiltByteForByte)
{
    EXPECT_EQ (frame (16, 0x08), (std::vector<uint8_t> { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x08, 0x37, 0xF7 }));
    EXPECT_EQ (frame (16, 0x1F, { 0x25, 0x00 }),
               (std::vector<uint8_t> { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x1F, 0x25, 0x00, 0x05, 0xF7 }));
}

TEST (SysExFrame, AbsentPayloadWithLengthStillBuildsEightBytes)
{
    juce::MidiMessage m;
    EXPECT_EQ (buildSysExMessage (m, 0x08, nullptr, 40, 16), 8);
    EXPECT_EQ (bytesOf (m), frame (16, 0x08));
}

TEST (SysExFrame, ChecksumCoversTheStartByte)
{
    // Model and function chosen so that every byte after F0 XORs to zero:
    // 00 ^ 7E ^ 21 ^ 5F ^ 00 = 0, so the checksum is F0 & 7F = 70.
    const auto f = frame (0x5F, 0x00);
    EXPECT_EQ (f[6], 0x70);
    const uint8_t bytes[] = { 0xF0 };
    EXPECT_EQ (sysexChecksum (bytes, 1), 0x70);
}

TEST (SysExFrame, SeptetFieldsWriteAndRead)
{
    SysExWriter w;
    w.writeSeptets (0, 0xFFFFFFFFu, 5);
    EXPECT_EQ (bytesOf (w.getBlock()), (std::vector<uint8_t> { 0x7F, 0x7F, 0x7F, 0x7F, 0x0F }));

    SysExWriter w2;
    w2.writeSeptets (3, 1000, 2);
    EXPECT_EQ (bytesOf (w2.getBlock()), (std::vector<uint8_t> { 0, 0, 0, 0x68, 0x07 }));

    const uint8_t allHigh[] = { 0x7F, 0x7F, 0x7F, 0x7F, 0x7F };
    EXPECT_EQ (decodeSeptets (allHigh, 5, 0, 5), 0xFFFFFFFFu);

    struct Case { uint32_t value; int width; };
    for (auto c : { Case { 0, 1 }, Case { 127, 1 }, Case { 128, 2 }, Case { 16383, 2 }, Case { 2097151, 3 }, Case { 0x12345678, 5 } })
    {
        uint8_t buf[5] = {};
        encodeSeptets (buf, c.value, c.width);
        EXPECT_EQ (decodeSeptets (buf, c.width, 0, c.width), c.value) << c.value;
    }
}

TEST (SysExFrame, DecodeSeptetsBounds)
{
    juce::MidiMessage m;
    buildSysExMessage (m, 0x1F, std::vector<uint8_t> { 0x25, 0x00 }.data(), 2, 16); // 10 bytes
    EXPECT_EQ (decodeSeptets (&m, 6, 2), 0x25u);
    EXPECT_EQ (decodeSeptets (&m, 8, 2), 0x05u | (0xF7u & 0x7F) << 7); // ends exactly at the last byte
    EXPECT_EQ (decodeSeptets (&m, 9, 2), 0u);                          // one byte past the end
    EXPECT_EQ (decodeSeptets (&m, 6, 0), 0u);
    EXPECT_EQ (decodeSeptets (&m, 6, -1), 0u);
    EXPECT_EQ (decodeSeptets (nullptr, 6, 1), 0u);
}

TEST (SysExFrame, DataWords)
{
    uint8_t b[5];
    encodeWord16 (b, 0xFFFF);
    EXPECT_EQ (b[0], 0x7F);
    EXPECT_EQ (b[1], 0x7F);
    EXPECT_EQ (b[2], 0x03);
    EXPECT_EQ (decodeWord16 (b), 0xFFFF);
    for (uint32_t v : { 0u, 1u, 0x8000u, 0x1234u })
    {
        encodeWord16 (b, static_cast<uint16_t> (v));
        EXPECT_EQ (decodeWord16 (b), v);
    }
    for (uint32_t v : { 0u, 0xFFFFFFFFu, 0x80000000u, 0x0ABCDEF1u })
    {
        encodeWord32 (b, v);
        EXPECT_EQ (decodeWord32 (b), v);
    }
}

TEST (SysExFrame, HeaderAccessorsNeedTheMakerHeader)
{
    const auto f = frame (16, 0x47);
    juce::MemoryBlock block (f.data(), f.size());
    uint8_t model = 0, function = 0;
    EXPECT_TRUE (getModelByte (block, model));
    EXPECT_TRUE (getFunctionByte (block, function));
    EXPECT_EQ (model, 16);
    EXPECT_EQ (function, 0x47);

    juce::MidiMessage m (f.data(), static_cast<int> (f.size()));
    model = 0;
    EXPECT_TRUE (getMessageModel (m, model));
    EXPECT_EQ (model, 16);

    const uint8_t otherMaker[] = { 0xF0, 0x00, 0x20, 0x33, 0x10, 0x08, 0x00, 0xF7 };
    juce::MemoryBlock other (otherMaker, sizeof (otherMaker));
    EXPECT_FALSE (getModelByte (other, model));
    const uint8_t tooShort[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10 };
    juce::MemoryBlock shortBlock (tooShort, sizeof (tooShort));
    EXPECT_FALSE (getFunctionByte (shortBlock, function));
}

TEST (SysExFrame, WriterFinishesAFrame)
{
    SysExWriter w;
    w.writeHeader (16, 0x1F);
    w.writeSeptets (6, 0x25, 2);
    EXPECT_EQ (w.finishMessage (8), 10);
    EXPECT_EQ (bytesOf (w.getBlock()), frame (16, 0x1F, { 0x25, 0x00 }));
}

TEST (SysExLayoutTable, VariantsByModel)
{
    struct Case { uint8_t function; uint8_t model; int payload; int lastPos; };
    const Case cases[] = {
        { 0x03, 3, 2, 7 }, { 0x03, 16, 3, 8 },
        { 0x19, 7, 2, 7 }, { 0x19, 3, 1, 6 }, { 0x19, 16, 2, 6 },
        { 0x7A, 6, 4, 8 }, { 0x7A, 3, 3, 7 }, { 0x7A, 16, 4, 8 },
        { 0x78, 3, 2 + 192, 8 }, { 0x78, 16, 2 + 3072, 8 },
        { 0x75, 16, 2 + 768, 8 }, { 0x7B, 16, 2 + 1280, 8 },
        { 0x47, 16, 10, 14 }, { 0x08, 16, 6, 11 }, { 0x3F, 16, 33, 8 },
    };
    for (const auto& c : cases)
    {
        const auto* layout = getSysExLayout (c.function, c.model);
        ASSERT_NE (layout, nullptr) << int (c.function);
        EXPECT_EQ (layoutPayloadLength (layout), c.payload) << int (c.function) << " model " << int (c.model);
        int last = -1;
        for (auto* f = layout; f->id != -1; ++f)
            last = f->position;
        EXPECT_EQ (last, c.lastPos) << int (c.function);
    }
    EXPECT_EQ (getSysExLayout (0x76, 16), nullptr);
    EXPECT_EQ (layoutFieldPosition (getSysExLayout (0x23, 16), 0), -1);
    EXPECT_EQ (layoutFieldPosition (getSysExLayout (0x23, 16), 2), 7);
    EXPECT_EQ (layoutFieldWidth (getSysExLayout (0x32, 16), 1), 2);
}

TEST (SysExBufferSplit, SelectorsCountTheRightMessages)
{
    const auto data = concat ({ frame (16, 0x08), frame (3, 0x08), { 0xF0, 0x43, 0x10, 0xF7 }, frame (16, 0x47) });
    SysExBuffer buffer;

    ASSERT_TRUE (buffer.appendMessages (data.data(), data.size(), 255));
    EXPECT_EQ (buffer.messageCount(), 4);
    ASSERT_TRUE (buffer.appendMessages (data.data(), data.size(), 254));
    EXPECT_EQ (buffer.messageCount(), 3);
    ASSERT_TRUE (buffer.appendMessages (data.data(), data.size(), 16));
    EXPECT_EQ (buffer.messageCount(), 2);
    ASSERT_TRUE (buffer.appendMessages (data.data(), data.size(), 3));
    EXPECT_EQ (buffer.messageCount(), 1);

    EXPECT_FALSE (buffer.appendMessages (nullptr, 10, 16));
}

TEST (SysExBufferSplit, FramesBackToBackComeOneAtATime)
{
    const auto a = frame (16, 0x08);
    const auto b = frame (16, 0x1F, { 0x25, 0x00 });
    const auto data = concat ({ a, b });
    SysExBuffer buffer;
    buffer.appendMessages (data.data(), data.size(), 16);

    juce::MemoryBlock out;
    ASSERT_TRUE (buffer.findNextMessage (out));
    EXPECT_EQ (bytesOf (out), a);
    juce::MemoryBlock out2;
    ASSERT_TRUE (buffer.findNextMessage (out2));
    EXPECT_EQ (bytesOf (out2), b);
    juce::MemoryBlock out3;
    EXPECT_FALSE (buffer.findNextMessage (out3));
}

TEST (SysExBufferSplit, StrayByteJoinsTwoFrames)
{
    const auto a = frame (16, 0x08);
    const auto b = frame (16, 0x47);
    const auto data = concat ({ a, { 0x55 }, b });
    SysExBuffer buffer;
    buffer.appendMessages (data.data(), data.size(), 16);

    juce::MemoryBlock out;
    ASSERT_TRUE (buffer.findNextMessage (out));
    EXPECT_EQ (bytesOf (out), data);
    EXPECT_FALSE (buffer.findNextMessage (out));
}

TEST (SysExBufferSplit, FindNextMessageAppends)
{
    const auto a = frame (16, 0x08);
    const auto b = frame (16, 0x47);
    const auto data = concat ({ a, b });
    SysExBuffer buffer;
    buffer.appendMessages (data.data(), data.size(), 254);

    juce::MemoryBlock out;
    ASSERT_TRUE (buffer.findNextMessage (out));
    ASSERT_TRUE (buffer.findNextMessage (out));
    EXPECT_EQ (bytesOf (out), data);
}

TEST (SysExBufferSplit, PartialLastFrameIsReturned)
{
    const auto a = frame (16, 0x08);
    const auto b = frame (16, 0x1F, { 0x25, 0x00, 0x11, 0x22 });
    std::vector<uint8_t> partial (b.begin(), b.begin() + 8);
    const auto data = concat ({ a, partial });
    SysExBuffer buffer;
    buffer.appendMessages (data.data(), data.size(), 16);

    juce::MemoryBlock out;
    ASSERT_TRUE (buffer.findNextMessage (out));
    juce::MemoryBlock last;
    ASSERT_TRUE (buffer.findNextMessage (last));
    EXPECT_EQ (bytesOf (last), partial);
}

TEST (SysExBufferSplit, PatternEndingAtTheLastByteEndsTheSearch)
{
    // A model-selector pattern is 5 bytes; data that ends with it holds no message.
    const auto a = frame (16, 0x08);
    const auto data = concat ({ a, { 0xF0, 0x00, 0x7E, 0x21, 0x10 } });
    SysExBuffer buffer;
    buffer.appendMessages (data.data(), data.size(), 16);
    EXPECT_EQ (buffer.messageCount(), 1);

    juce::MemoryBlock out;
    ASSERT_TRUE (buffer.findNextMessage (out));
    const auto position = buffer.getReadPosition();
    EXPECT_FALSE (buffer.findNextMessage (out));
    EXPECT_EQ (buffer.getReadPosition(), position);
}

TEST (SysExBufferSplit, F7WithoutAFollowingHeaderDoesNotEndAMessage)
{
    const auto a = frame (16, 0x08);
    const auto data = concat ({ a, { 0x01, 0xF7 } });
    SysExBuffer buffer;
    buffer.appendMessages (data.data(), data.size(), 16);
    juce::MemoryBlock out;
    ASSERT_TRUE (buffer.findNextMessage (out));
    EXPECT_EQ (bytesOf (out), data);
}

TEST (BytePatternSearch, KmpTableAndSearch)
{
    const uint8_t pattern[] = { 'a', 'b', 'a', 'b', 'c', 'a' };
    int table[6];
    buildKmpTable (pattern, table, 6);
    EXPECT_EQ (std::vector<int> (table, table + 6), (std::vector<int> { 0, 0, 1, 2, 0, 1 }));

    const char* hay = "abababcabc";
    EXPECT_EQ (findBytePattern (reinterpret_cast<const uint8_t*> (hay), 10, pattern, 5), 2);
    EXPECT_EQ (findBytePattern (reinterpret_cast<const uint8_t*> (hay), 10, pattern, 6), 2);
    const uint8_t missing[] = { 'x' };
    EXPECT_EQ (findBytePattern (reinterpret_cast<const uint8_t*> (hay), 10, missing, 1), -1);
    EXPECT_EQ (findBytePattern (nullptr, 10, missing, 1), -1);
    EXPECT_EQ (findBytePattern (reinterpret_cast<const uint8_t*> (hay), 10, nullptr, 1), -1);
}

TEST (CurrentModelByte, StartsAtThreeAndScopesRestore)
{
    EXPECT_EQ (getCurrentModelByte(), 3);
    {
        ScopedCurrentModelByte scoped (16);
        EXPECT_EQ (getCurrentModelByte(), 16);
    }
    EXPECT_EQ (getCurrentModelByte(), 3);
}
} // namespace sysexframetest
