#include <gtest/gtest.h>

#include "irnam/ir/DeviceIrBlock.h"

#include <cstring>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace deviceirblocktest
{
namespace
{
uint32_t wordAt (const juce::MemoryBlock& b, size_t w)
{
    uint32_t v;
    std::memcpy (&v, static_cast<const uint8_t*> (b.getData()) + 4 * w, 4);
    return v;
}

uint32_t floatBits (float f)
{
    uint32_t v;
    std::memcpy (&v, &f, 4);
    return v;
}

std::vector<uint8_t> header (const char* text, size_t length)
{
    std::vector<uint8_t> h (32, 0);
    std::memcpy (h.data(), text, length);
    h[31] = 0x80;
    return h;
}
}

TEST (DeviceIrBlock, BuildPutsNameMarkerAndFloatSamplesInPlace)
{
    const std::vector<double> samples { 0.5, -0.25, 1.0e-3 };
    juce::MemoryBlock block;
    ASSERT_TRUE (buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::standard, "Cab 1",
                                     DeviceIrFormat::standardWords, block));
    ASSERT_EQ (block.getSize(), 2048u * 4);

    const auto* b = static_cast<const uint8_t*> (block.getData());
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (b), 31), "Cab 1" + std::string (26, ' '));
    EXPECT_EQ (b[31], 0x80);
    EXPECT_EQ (wordAt (block, 8), floatBits (0.5f));
    EXPECT_EQ (wordAt (block, 9), floatBits (-0.25f));
    EXPECT_EQ (wordAt (block, 10), floatBits (1.0e-3f));
    for (size_t w = 11; w < 2048; ++w)
        ASSERT_EQ (wordAt (block, w), 0u) << w;

    // Samples beyond the block's places are left out.
    std::vector<double> many (70000, 0.125);
    ASSERT_TRUE (buildDeviceIrBlock (many.data(), many.size(), DeviceIrFormat::plenara, "", DeviceIrFormat::plenaraWords, block));
    EXPECT_EQ (block.getSize(), 65536u * 4);
    EXPECT_EQ (wordAt (block, 65535), floatBits (0.125f));
    EXPECT_EQ (static_cast<const uint8_t*> (block.getData())[0], ' ');

    // Without samples, or too short for the header, nothing is built.
    const juce::MemoryBlock before (block);
    EXPECT_FALSE (buildDeviceIrBlock (samples.data(), 0, 0x80, "x", 2048, block));
    EXPECT_FALSE (buildDeviceIrBlock (nullptr, 3, 0x80, "x", 2048, block));
    EXPECT_FALSE (buildDeviceIrBlock (samples.data(), samples.size(), 0x80, "x", 7, block));
    EXPECT_TRUE (block == before);
}

TEST (DeviceIrBlock, SamplesAreReadByTheMarker)
{
    const std::vector<double> samples { 0.5, -0.75 };
    juce::MemoryBlock block;
    ASSERT_TRUE (buildDeviceIrBlock (samples.data(), samples.size(), DeviceIrFormat::standard, "F", 2048, block));

    std::vector<double> out;
    ASSERT_TRUE (readDeviceIrSamples (block, out));
    ASSERT_EQ (out.size(), 2048u);
    EXPECT_EQ (out[0], 0.5);
    EXPECT_EQ (out[1], -0.75);
    for (size_t i = 2040; i < 2048; ++i)
        EXPECT_EQ (out[i], 0.0) << i;

    // A marker without its top bit means fixed point: integer * 2^-31.
    auto* b = static_cast<uint8_t*> (block.getData());
    b[31] = 0x00;
    const uint32_t half = 0x40000000u, minusOne = 0x80000000u;
    std::memcpy (b + 32, &half, 4);
    std::memcpy (b + 36, &minusOne, 4);
    ASSERT_TRUE (readDeviceIrSamples (block, out));
    EXPECT_EQ (out[0], 0.5);
    EXPECT_EQ (out[1], -1.0);

    // A block of header only gives its words as zeros; no whole word, false.
    juce::MemoryBlock headerOnly (b, 32);
    ASSERT_TRUE (readDeviceIrSamples (headerOnly, out));
    EXPECT_EQ (out, std::vector<double> (8, 0.0));
    EXPECT_FALSE (readDeviceIrSamples (juce::MemoryBlock (b, 3), out));
}

TEST (DeviceIrBlock, NamesAreReadTrimmedAndOnlyFromPrintableStarts)
{
    struct Case { std::vector<uint8_t> header; juce::String name; };
    const Case cases[] = {
        { header ("\x01" "Cab", 4), "" },
        { header ("  Cab 1            ", 19), "Cab 1" },
        { header ("Open\0Back", 9), "Open" },
        { header ("1234567890123456789012345678901", 31), "1234567890123456789012345678901" },
        { header ("", 0), "" },
        { header ("Caf\xE9", 4), "Caf" + juce::String::charToString (0xE9) },
    };
    for (auto& c : cases)
    {
        juce::String name = "unchanged";
        ASSERT_TRUE (readIrName (c.header.data(), name));
        EXPECT_EQ (name, c.name);
    }

    juce::String name;
    EXPECT_FALSE (readIrName (static_cast<const uint8_t*> (nullptr), name));
    const auto h = header ("Short", 5);
    EXPECT_FALSE (readIrName (juce::MemoryBlock (h.data(), 31), name));
    ASSERT_TRUE (readIrName (juce::MemoryBlock (h.data(), 32), name));
    EXPECT_EQ (name, "Short");
}

TEST (DeviceIrBlock, WritingANameKeepsThirtyOneCharactersAndTheMarker)
{
    auto h = header ("Old name that is rather long....", 31);
    h[31] = 0xA0;
    ASSERT_TRUE (writeIrName (h.data(), "0123456789012345678901234567890123456789"));
    EXPECT_EQ (std::string (h.begin(), h.begin() + 31), "0123456789012345678901234567890");
    EXPECT_EQ (h[31], 0xA0);

    ASSERT_TRUE (writeIrName (h.data(), "Caf" + juce::String::charToString (0xE9)));
    EXPECT_EQ (h[3], 0xE9);
    EXPECT_EQ (h[4], ' ');
    EXPECT_EQ (h[30], ' ');
    juce::String back;
    ASSERT_TRUE (readIrName (h.data(), back));
    EXPECT_EQ (back, "Caf" + juce::String::charToString (0xE9));

    uint8_t marker = 0;
    juce::MemoryBlock block (h.data(), h.size());
    ASSERT_TRUE (writeIrName (block, "Block"));
    ASSERT_TRUE (readIrMarker (block, marker));
    EXPECT_EQ (marker, 0xA0);
    EXPECT_FALSE (writeIrName (static_cast<uint8_t*> (nullptr), "x"));
    juce::MemoryBlock small (4, true);
    EXPECT_FALSE (writeIrName (small, "x"));
    EXPECT_FALSE (readIrMarker (small, marker));
}

TEST (DeviceIrBlock, PaddingGrowsNonEmptyNamesToTheFieldWidth)
{
    struct Case { juce::String name; int n; int length; };
    const Case cases[] = {
        { "Cab", 0, 32 }, { "Cab", 1, 64 }, { "", 0, 0 }, { "", 1, 0 },
        { juce::String::repeatedString ("x", 40), 0, 40 }, { juce::String::repeatedString ("x", 70), 1, 70 },
    };
    for (auto& c : cases)
    {
        const auto padded = padIrName (c.name, c.n);
        EXPECT_EQ (padded.length(), c.length) << c.name;
        EXPECT_TRUE (padded.startsWith (c.name));
        EXPECT_EQ (padded.trimEnd(), c.name.trimEnd());
    }
}
} // namespace deviceirblocktest
