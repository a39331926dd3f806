#include <gtest/gtest.h>

#include "library/HuffmanCoder.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// The worst case of a coded input: the tree (at most 256 leaves of 9 bits
// and 255 internal nodes of 1 bit) and codes that for these test inputs stay
// under 32 bits each.
size_t roomFor (size_t length) { return 400 + length * 4; }

Bytes encode (const Bytes& input)
{
    Bytes out (roomFor (input.size()), 0);
    const int32_t n = huffmanEncode (input.data(), input.size(), out.data(), out.size());
    EXPECT_GE (n, 0);
    out.resize (static_cast<size_t> (n < 0 ? 0 : n));
    return out;
}

Bytes decode (const Bytes& coded, size_t count, bool* ok = nullptr)
{
    Bytes out (count, 0);
    const bool result = huffmanDecode (coded.data(), coded.size(), out.data(), 1, count);
    if (ok != nullptr)
        *ok = result;
    return out;
}

// Inputs of a given length and character.
Bytes makeInput (size_t length, int kind, uint32_t seed)
{
    std::mt19937 random (seed);
    Bytes bytes (length);
    for (size_t i = 0; i < length; ++i)
    {
        switch (kind)
        {
            case 0: bytes[i] = static_cast<uint8_t> (random()); break;                   // every value, flat
            case 1: bytes[i] = static_cast<uint8_t> (std::geometric_distribution<int> (0.3) (random)); break; // skewed
            case 2: bytes[i] = static_cast<uint8_t> (i % 256); break;                    // every value once per 256
            case 3: bytes[i] = 0x42; break;                                              // one value
            default: bytes[i] = static_cast<uint8_t> (random() % 3 == 0 ? random() : 0); break; // mostly zeros, like an image
        }
    }
    return bytes;
}
}

//==============================================================================
TEST (HuffmanCoder, FourEqualBytesGiveTheOneLeafTreeAndFourZeroBitsAndDecodeBack)
{
    const Bytes input (4, 0x61);
    // The tree bits 1 and 01100001, then four codes 0: 13 bits in 2 bytes.
    EXPECT_EQ (encode (input), (Bytes { 0xB0, 0x80 }));

    const Bytes coded { 0xB0, 0x80 };
    bool ok = false;
    EXPECT_EQ (decode (coded, 4, &ok), input);
    EXPECT_TRUE (ok);
}

TEST (HuffmanCoder, OfTwoValuesWithEqualCountsTheHigherGetsCodeZero)
{
    // Tree 0, leaf 0x20 (left, code 0), leaf 0x10 (right, code 1), then the
    // codes 1 0: 0 100100000 100010000 1 0, 21 bits.
    const Bytes expected { 0x48, 0x22, 0x10 };
    EXPECT_EQ (encode ({ 0x10, 0x20 }), expected);
    EXPECT_EQ (encode ({ 0x20, 0x10 }), (Bytes { 0x48, 0x22, 0x08 }));
    EXPECT_EQ (decode (expected, 2), (Bytes { 0x10, 0x20 }));
}

TEST (HuffmanCoder, TheUnusedLowBitsOfTheLastByteKeepWhatTheBufferHeld)
{
    const Bytes input (4, 0x61);
    Bytes out (4, 0xFF);
    ASSERT_EQ (huffmanEncode (input.data(), input.size(), out.data(), out.size()), 2);
    EXPECT_EQ (out, (Bytes { 0xB0, 0x87, 0xFF, 0xFF }));
}

TEST (HuffmanCoder, AnEmptyInputWritesNothing)
{
    Bytes out (4, 0xEE);
    EXPECT_EQ (huffmanEncode (nullptr, 0, out.data(), out.size()), 0);
    EXPECT_EQ (out, Bytes (4, 0xEE));
}

TEST (HuffmanCoder, RandomInputsFromOneByteTo64KiBRoundTrip)
{
    const size_t lengths[] = { 1, 2, 3, 7, 255, 256, 257, 1000, 4096, 8124, 32768, 65536 };
    for (const auto length : lengths)
    {
        for (int kind = 0; kind < 5; ++kind)
        {
            SCOPED_TRACE ("length " + std::to_string (length) + ", kind " + std::to_string (kind));
            const auto input = makeInput (length, kind, static_cast<uint32_t> (length * 7 + static_cast<size_t> (kind)));
            const auto coded = encode (input);
            bool ok = false;
            EXPECT_EQ (decode (coded, input.size(), &ok), input);
            EXPECT_TRUE (ok);
        }
    }
}

//==============================================================================
TEST (HuffmanCoder, TheEncoderFailsWhenTheCodeDoesNotFitAndNeverWritesPastItsCapacity)
{
    const auto input = makeInput (3000, 1, 11);
    const auto coded = encode (input);
    ASSERT_GT (coded.size(), 10u);

    // Every capacity short of the code fails; the bytes beyond it stay as they were.
    for (size_t capacity = 0; capacity < coded.size(); capacity += capacity < 12 ? 1 : 97)
    {
        SCOPED_TRACE ("capacity " + std::to_string (capacity));
        Bytes out (coded.size() + 8, 0xA5);
        EXPECT_EQ (huffmanEncode (input.data(), input.size(), out.data(), capacity), -1);
        for (size_t i = capacity; i < out.size(); ++i)
            ASSERT_EQ (out[i], 0xA5) << "byte " << i;
    }

    // The exact size fits.
    Bytes exact (coded.size(), 0);
    EXPECT_EQ (huffmanEncode (input.data(), input.size(), exact.data(), exact.size()), (int32_t) coded.size());
    EXPECT_EQ (exact, coded);

    // A one-leaf tree needs two bytes already.
    const Bytes same (5, 7);
    Bytes one (1, 0);
    EXPECT_EQ (huffmanEncode (same.data(), same.size(), one.data(), one.size()), -1);
}

TEST (HuffmanCoder, DecodingWithEnableZeroLeavesTheOutputUntouched)
{
    const auto coded = encode (makeInput (100, 0, 3));
    Bytes out (100, 0x5A);
    EXPECT_TRUE (huffmanDecode (coded.data(), coded.size(), out.data(), 0, out.size()));
    EXPECT_EQ (out, Bytes (100, 0x5A));
    EXPECT_TRUE (huffmanDecodeModel3Image (coded.data(), coded.size(), out.data(), 0));
    EXPECT_EQ (out, Bytes (100, 0x5A));
}

TEST (HuffmanCoder, TheModel3DecoderEmitsExactly8124Bytes)
{
    // Whatever the coded stream holds: more bytes than 8124, or one value.
    for (const auto& input : { makeInput (10000, 4, 5), Bytes (8124, 0x11), makeInput (8124, 1, 6) })
    {
        const auto coded = encode (input);
        Bytes out (8124 + 64, 0xEE);
        EXPECT_TRUE (huffmanDecodeModel3Image (coded.data(), coded.size(), out.data(), (uint32_t) coded.size()));
        EXPECT_TRUE (std::equal (out.begin(), out.begin() + 8124, input.begin()));
        EXPECT_EQ (Bytes (out.begin() + 8124, out.end()), Bytes (64, 0xEE));
    }
}

//==============================================================================
TEST (HuffmanCoder, ACorruptStreamIsReportedAndNeverReadPastItsEnd)
{
    const auto input = makeInput (2000, 1, 9);
    const auto coded = encode (input);

    struct Case
    {
        const char* name;
        Bytes stream;
        size_t count;
    };
    const Case cases[] = {
        { "no bytes", {}, 10 },
        { "a one-leaf tree cut before its value", { 0x80 }, 10 },
        { "a tree cut in the middle", Bytes (coded.begin(), coded.begin() + 20), 10 },
        { "codes that run past the end", Bytes (coded.begin(), coded.end() - 1), input.size() },
        { "more bytes asked than coded", coded, input.size() + 64 },
        // Nothing but 0 bits: internal nodes without end, stopped at 511.
        { "a tree of more than 511 nodes", Bytes (4096, 0x00), 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The decoder gets a copy of exactly the stream's bytes, so that a
        // read past them is seen by the address sanitizer.
        std::unique_ptr<uint8_t[]> stream (new uint8_t[c.stream.size()]);
        std::copy (c.stream.begin(), c.stream.end(), stream.get());
        Bytes out (c.count, 0);
        EXPECT_FALSE (huffmanDecode (stream.get(), c.stream.size(), out.data(), 1, c.count));
    }
}
