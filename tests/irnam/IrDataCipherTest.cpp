#include <gtest/gtest.h>

#include "base/GlobalConfiguration.h"
#include "irnam/ir/IrDataCipher.h"

#include <vector>

namespace
{
std::vector<uint32_t> sampleWords (size_t n)
{
    std::vector<uint32_t> w (n);
    for (size_t i = 0; i < n; ++i)
        w[i] = static_cast<uint32_t> (i) * 0x9E3779B1u + 0x3F800000u;
    return w;
}

IrCipherKey plusOne (IrCipherKey k)
{
    for (auto& w : k)
        ++w;
    return k;
}
}

// The published XTEA vectors (32 cycles) pin the block operation itself.
TEST (IrDataCipher, BlockOperationIsPlainXtea)
{
    struct Case { IrCipherKey key; uint32_t plain[2]; uint32_t cipher[2]; };
    const Case cases[] = {
        { { 0x00010203u, 0x04050607u, 0x08090A0Bu, 0x0C0D0E0Fu }, { 0x41424344u, 0x45464748u }, { 0x497DF3D0u, 0x72612CB5u } },
        { { 0, 0, 0, 0 }, { 0, 0 }, { 0xDEE9D4D8u, 0xF7131ED9u } },
    };
    for (auto& c : cases)
    {
        uint32_t block[2] = { c.plain[0], c.plain[1] };
        encipherIrBlock (block, c.key.data());
        EXPECT_EQ (block[0], c.cipher[0]);
        EXPECT_EQ (block[1], c.cipher[1]);
        decipherIrBlock (block, c.key.data());
        EXPECT_EQ (block[0], c.plain[0]);
        EXPECT_EQ (block[1], c.plain[1]);
    }
}

TEST (IrDataCipher, BufferRoundTripsAndEachBlockTakesTheKeyPlusItsIndex)
{
    const auto key = getIrCipherBaseKey();
    EXPECT_EQ (key, GlobalConfiguration::builtInIrCipherKey);

    for (size_t n : { size_t (2), size_t (8), size_t (2040), size_t (8192), size_t (65536) })
    {
        const auto plain = sampleWords (n);
        auto buffer = plain;
        encipherIrData (buffer.data(), static_cast<int> (n));
        EXPECT_NE (buffer, plain) << n;
        decipherIrData (buffer.data(), static_cast<int> (n));
        EXPECT_EQ (buffer, plain) << n;
    }

    // The same two words as block 0 and block 1 encipher differently; block 1
    // is the block operation under the base key plus one in every word.
    std::vector<uint32_t> twice { 0x11111111u, 0x22222222u, 0x11111111u, 0x22222222u };
    encipherIrData (twice.data(), 4);
    EXPECT_NE (twice[0], twice[2]);
    EXPECT_NE (twice[1], twice[3]);

    uint32_t block0[2] = { 0x11111111u, 0x22222222u };
    uint32_t block1[2] = { 0x11111111u, 0x22222222u };
    encipherIrBlock (block0, key.data());
    const auto key1 = plusOne (key);
    encipherIrBlock (block1, key1.data());
    EXPECT_EQ (std::vector<uint32_t> ({ block0[0], block0[1], block1[0], block1[1] }), twice);
}

TEST (IrDataCipher, EveryCallStartsFromTheBaseKeyAgain)
{
    const auto plain = sampleWords (8);
    auto once = plain;
    encipherIrData (once.data(), 8);

    auto inTwo = plain;
    encipherIrData (inTwo.data(), 4);
    encipherIrData (inTwo.data() + 4, 4);

    EXPECT_TRUE (std::equal (once.begin(), once.begin() + 4, inTwo.begin()));
    EXPECT_FALSE (std::equal (once.begin() + 4, once.end(), inTwo.begin() + 4));
}

TEST (IrDataCipher, AnOddLastWordStaysPlainAndNothingOutsideIsTouched)
{
    auto plain = sampleWords (7);
    auto buffer = plain;
    encipherIrData (buffer.data(), 5);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE (buffer[i], plain[i]) << i;
    EXPECT_EQ (buffer[4], plain[4]);
    EXPECT_EQ (buffer[5], plain[5]);
    EXPECT_EQ (buffer[6], plain[6]);

    // Word counts that hold no whole block and a null buffer change nothing.
    for (int n : { -3, 0, 1 })
    {
        auto b = plain;
        encipherIrData (b.data(), n);
        decipherIrData (b.data(), n);
        EXPECT_EQ (b, plain) << n;
    }
    encipherIrData (nullptr, 8);
    decipherIrData (nullptr, 8);
}

// The buffer is little-endian words, whatever the alignment of its bytes.
TEST (IrDataCipher, BuffersNeedNoAlignment)
{
    const auto plain = sampleWords (6);
    std::vector<uint8_t> bytes (1 + 4 * plain.size());
    std::memcpy (bytes.data() + 1, plain.data(), 4 * plain.size());
    encipherIrData (bytes.data() + 1, 6);

    auto aligned = plain;
    encipherIrData (aligned.data(), 6);
    EXPECT_EQ (0, std::memcmp (bytes.data() + 1, aligned.data(), 4 * aligned.size()));
}

TEST (IrDataCipher, ExplicitKeyAndBaseKeyInUse)
{
    const IrCipherKey other { 1, 2, 3, 4 };
    const auto plain = sampleWords (16);

    auto withOther = plain;
    encipherIrData (withOther.data(), 16, other);
    auto withBase = plain;
    encipherIrData (withBase.data(), 16);
    EXPECT_NE (withOther, withBase);

    setIrCipherBaseKey (other);
    auto afterChange = plain;
    encipherIrData (afterChange.data(), 16);
    setIrCipherBaseKey (GlobalConfiguration::builtInIrCipherKey);
    EXPECT_EQ (afterChange, withOther);

    decipherIrData (withOther.data(), 16, other);
    EXPECT_EQ (withOther, plain);
}

TEST (IrDataCipher, HyvonaBlockGetsItsMarkerAndEnciphersEverySampleWord)
{
    auto words = sampleWords (hyvonaBlockWords);
    juce::MemoryBlock block (words.data(), words.size() * 4);
    ASSERT_TRUE (encipherHyvonaBlock (block));

    const auto* b = static_cast<const uint8_t*> (block.getData());
    EXPECT_EQ (b[31], 0xA0);
    EXPECT_EQ (0, std::memcmp (b, words.data(), 31)); // name bytes stay

    auto tail = std::vector<uint32_t> (words.begin() + 8, words.end());
    encipherIrData (tail.data(), static_cast<int> (tail.size()));
    EXPECT_EQ (0, std::memcmp (b + 32, tail.data(), tail.size() * 4));

    juce::MemoryBlock shortBlock (words.data(), 2047 * 4);
    const juce::MemoryBlock before (shortBlock);
    EXPECT_FALSE (encipherHyvonaBlock (shortBlock));
    EXPECT_TRUE (shortBlock == before);
}
