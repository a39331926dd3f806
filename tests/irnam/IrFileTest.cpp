#include <gtest/gtest.h>

#include "device/link/FrameTestBytes.h"
#include "irnam/ir/IrDataCipher.h"
#include "irnam/ir/IrFile.h"
#include "support/TestSupport.h"

#include <cmath>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace irfiletest
{
using namespace frametest;

namespace
{
std::vector<double> someSamples (size_t n)
{
    std::vector<double> s (n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<double> (static_cast<float> (std::cos (0.02 * static_cast<double> (i)) / (1.0 + static_cast<double> (i))));
    return s;
}

juce::MemoryBlock imageOf (const std::vector<double>& samples, const juce::String& name)
{
    juce::MemoryBlock image;
    EXPECT_TRUE (buildIrFileImage (samples.data(), samples.size(), name, image));
    return image;
}

// An image with the given header fields and size, the rest zero.
juce::MemoryBlock rawImage (size_t size, int32_t n, const char* name = "Raw", uint8_t flags = 0)
{
    juce::MemoryBlock image (size, true);
    auto* b = static_cast<uint8_t*> (image.getData());
    std::memcpy (b, name, std::min (std::strlen (name), size));
    for (size_t i = 0; i < 4 && 64 + i < size; ++i)
        b[64 + i] = static_cast<uint8_t> (static_cast<uint32_t> (n) >> (8 * i));
    if (size > 112)
        b[112] = flags;
    return image;
}

struct ReadResult
{
    bool ok = false;
    std::vector<double> samples { 9.0 };
    int n = -12345;
    bool processed = true;
    juce::String name = "unset";
};

class IrFileOnDisk : public testsupport::TempHomeTest
{
};

ReadResult read (const juce::MemoryBlock& image, bool processedBefore = true)
{
    ReadResult r;
    r.processed = processedBefore;
    r.ok = readIrFileData (image, r.samples, r.n, r.processed, r.name);
    return r;
}
}

TEST (IrFile, LayoutOfAWrittenFile)
{
    const auto samples = someSamples (10);
    const auto image = imageOf (samples, "Room 1");
    ASSERT_EQ (image.getSize(), 176u + 40);
    const auto bytes = bytesOf (image);

    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 64), "Room 1" + std::string (58, ' '));
    EXPECT_EQ (bytes[64], 10);
    EXPECT_EQ (bytes[65] | bytes[66] | bytes[67], 0);
    EXPECT_EQ (std::string (bytes.begin() + 68, bytes.begin() + 112), IrFileLayout::kindText);
    EXPECT_TRUE (std::all_of (bytes.begin() + 112, bytes.begin() + 176, [] (uint8_t b) { return b == 0; }));

    // The samples are 32-bit floats, enciphered over N words.
    std::vector<float> stored (10);
    std::memcpy (stored.data(), bytes.data() + 176, 40);
    decipherIrData (stored.data(), 10);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ (stored[i], static_cast<float> (samples[i])) << i;

    // An empty name leaves the field zero.
    const auto unnamed = bytesOf (imageOf (samples, ""));
    EXPECT_TRUE (std::all_of (unnamed.begin(), unnamed.begin() + 64, [] (uint8_t b) { return b == 0; }));
}

TEST_F (IrFileOnDisk, WrittenAndReadBackIsEqual)
{
    const auto samples = someSamples (65536);
    const auto file = root().getChildFile ("IRs").getChildFile ("Big Room.ir");
    ASSERT_EQ (writeIrFile (file, samples.data(), samples.size(), "Big Room"), juce::String());

    juce::MemoryBlock image;
    ASSERT_TRUE (file.loadFileAsData (image));
    const auto r = read (image);
    ASSERT_TRUE (r.ok);
    EXPECT_EQ (r.samples, samples);
    EXPECT_EQ (r.n, 65536);
    EXPECT_FALSE (r.processed);
    EXPECT_EQ (r.name, "Big Room");

    // Writing again replaces the file whole and leaves no temporary file.
    const auto fewer = someSamples (3);
    ASSERT_EQ (writeIrFile (file, fewer.data(), fewer.size(), "Small"), juce::String());
    image.reset(); // loading appends
    ASSERT_TRUE (file.loadFileAsData (image));
    EXPECT_EQ (read (image).samples, fewer);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (IrFile, NamesKeepSixtyFourCharactersAndLeadingSpaces)
{
    const auto seventy = juce::String::repeatedString ("abcdefghij", 7);
    auto r = read (imageOf (someSamples (2), seventy));
    ASSERT_TRUE (r.ok);
    EXPECT_EQ (r.name, seventy.substring (0, 64));

    r = read (imageOf (someSamples (2), "  Lead  "));
    EXPECT_EQ (r.name, "  Lead");

    const auto latin = "Caf" + juce::String::charToString (0xE9);
    r = read (imageOf (someSamples (2), latin));
    EXPECT_EQ (r.name, latin);

    juce::String name;
    ASSERT_TRUE (readIrFileName (rawImage (17, 0, "Seventeen bytes"), name));
    EXPECT_EQ (name, "Seventeen bytes");
    name = "kept";
    EXPECT_FALSE (readIrFileName (rawImage (16, 0, "Sixteen"), name));
    EXPECT_EQ (name, "kept");
}

TEST (IrFile, ShortAndTruncatedFilesAreRefused)
{
    // Claims more samples than it holds: false, but the name is read.
    auto truncated = imageOf (someSamples (100), "Cut");
    truncated.setSize (truncated.getSize() - 1);
    auto r = read (truncated);
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.name, "Cut");
    EXPECT_EQ (r.n, 100);
    EXPECT_EQ (r.samples, std::vector<double> { 9.0 });

    // 17 bytes: a name, no flags, false.
    r = read (rawImage (17, 0, "Tiny"), true);
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.name, "Tiny");
    EXPECT_EQ (r.n, 0);
    EXPECT_TRUE (r.processed);

    // 16 bytes or less: nothing is set.
    r = read (rawImage (16, 0, "Tiny"));
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.name, "unset");
    EXPECT_EQ (r.n, -12345);

    // Exactly the header with N = 0: true and no samples.
    r = read (rawImage (176, 0, "Nothing", 1), false);
    EXPECT_TRUE (r.ok);
    EXPECT_TRUE (r.samples.empty());
    EXPECT_TRUE (r.processed);

    // Negative or absurd counts.
    for (int32_t n : { -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() })
    {
        r = read (rawImage (400, n));
        EXPECT_FALSE (r.ok) << n;
        EXPECT_EQ (r.n, n);
        EXPECT_EQ (r.name, "Raw");
    }
}

TEST (IrFile, ProcessedFlagIsBitZeroOfByte112)
{
    struct Case { uint8_t flags; bool processed; };
    for (auto c : { Case { 0x01, true }, Case { 0x03, true }, Case { 0x02, false }, Case { 0x00, false } })
    {
        const auto r = read (rawImage (176, 0, "F", c.flags), ! c.processed);
        EXPECT_TRUE (r.ok);
        EXPECT_EQ (r.processed, c.processed) << int (c.flags);
    }
    // An image that ends before byte 112 leaves the flag.
    EXPECT_TRUE (read (rawImage (112, 0), true).processed);
    EXPECT_FALSE (read (rawImage (113, 0, "F", 0), true).processed);
}

TEST_F (IrFileOnDisk, FailedWriteKeepsTheOldFile)
{
    const auto file = root().getChildFile ("keep.ir");
    const auto samples = someSamples (4);
    ASSERT_EQ (writeIrFile (file, samples.data(), samples.size(), "Old"), juce::String());
    const auto before = file.loadFileAsString();

    EXPECT_NE (writeIrFile (file, nullptr, 5, "New"), juce::String());
    EXPECT_EQ (file.loadFileAsString(), before);

    // A file inside a plain file cannot be written.
    EXPECT_NE (writeIrFile (file.getChildFile ("inner.ir"), samples.data(), samples.size(), "New"), juce::String());
    EXPECT_EQ (file.loadFileAsString(), before);
}
} // namespace irfiletest
