// The simulated unit's own coder of preset bodies, pinned by the coder's
// example and checked against the editor's coder in both directions, and the
// unit's preset images, whose bodies it now keeps coded.
#include <gtest/gtest.h>

#include "library/HuffmanCoder.h"
#include "library/PresetTranslatorTier3.h"
#include "sim/SimHuffman.h"
#include "sim/SimPreset.h"
#include "sim/SimPresetGenerator.h"

#include <random>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simhuffmantest
{

TEST (SimHuffmanTest, FourEqualBytesCodeAsTheExampleAndDecodeBack)
{
    const std::vector<uint8_t> input (4, 0x61);
    EXPECT_EQ (simHuffmanEncode (input), (std::vector<uint8_t> { 0xB0, 0x80 }));
    std::vector<uint8_t> out;
    const uint8_t coded[] = { 0xB0, 0x80 };
    ASSERT_TRUE (simHuffmanDecode (coded, 2, 4, out));
    EXPECT_EQ (out, input);
}

TEST (SimHuffmanTest, EachCoderReadsTheOthersCode)
{
    std::mt19937 random (11);
    for (size_t size : { 1u, 2u, 17u, 300u, 5000u, 32768u })
    {
        std::vector<uint8_t> input (size);
        // Skewed values, as preset bodies are.
        for (auto& b : input)
            b = (uint8_t) (random() % 7 == 0 ? random() : random() % 5);

        const auto ours = simHuffmanEncode (input);
        std::vector<uint8_t> decoded (size);
        ASSERT_TRUE (huffmanDecode (ours.data(), ours.size(), decoded.data(), (uint32_t) ours.size(), size)) << size;
        EXPECT_EQ (decoded, input) << size;

        std::vector<uint8_t> theirs (size + 400, 0);
        const auto length = huffmanEncode (input.data(), input.size(), theirs.data(), theirs.size());
        ASSERT_GT (length, 0);
        std::vector<uint8_t> back;
        ASSERT_TRUE (simHuffmanDecode (theirs.data(), (size_t) length, size, back)) << size;
        EXPECT_EQ (back, input) << size;
    }
}

TEST (SimHuffmanTest, CorruptStreamsAreRefused)
{
    std::vector<uint8_t> out;
    const uint8_t cut[] = { 0x00 };                 // a tree that never ends
    EXPECT_FALSE (simHuffmanDecode (cut, 1, 4, out));
    const uint8_t shortCodes[] = { 0x58, 0x62, 0xC0 }; // two leaves, too few code bits
    EXPECT_FALSE (simHuffmanDecode (shortCodes, 3, 40, out));
    EXPECT_FALSE (simHuffmanDecode (nullptr, 0, 1, out));
}

TEST (SimHuffmanTest, PresetImagesKeepTheirBodyCodedAndTheEditorReadsTheirGrid)
{
    SimPresetGenerator generator;
    const auto preset = generator.make (5);
    const auto words = preset.getImage();
    ASSERT_EQ (words.size(), 16384u);
    EXPECT_NE (words[37], 0) << "word 37: the coded length";
    EXPECT_LE (words[37], 32768 - 76);

    // The editor's coder reads the body: its grid is the preset's.
    const auto* bytes = reinterpret_cast<const uint8_t*> (words.data());
    std::vector<uint8_t> body (words[36]);
    ASSERT_TRUE (huffmanDecode (bytes + 76, words[37], body.data(), words[37], body.size()));
    for (size_t cell = 0; cell < preset.grid.size(); ++cell)
    {
        const size_t at = 2 * (130 + 2 * cell);
        EXPECT_EQ (body[at] | (body[at + 1] << 8), preset.grid[cell].blockId) << cell;
    }
    EXPECT_EQ (PresetTranslatorTier3::imageCrc (bytes, words.size() * 2), words[2]);

    SimPreset parsed;
    ASSERT_TRUE (SimPreset::parseImage (words, parsed));
    EXPECT_EQ (parsed.getImage(), words);

    // An image without a body (word 37 0) is not read as a preset.
    auto bodiless = words;
    bodiless[37] = 0;
    SimPreset none;
    EXPECT_FALSE (SimPreset::parseImage (bodiless, none));
}
} // namespace simhuffmantest
