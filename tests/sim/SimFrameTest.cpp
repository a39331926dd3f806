#include "SimTestLink.h"

#include "sim/SimFrame.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simframetest
{
// The simulated unit's own reader and writer, pinned to the example frames of
// the protocol so that they cannot share a fault with the editor's codec.
namespace
{
using Bytes = std::vector<uint8_t>;

SimFrame frameOf (const Bytes& bytes)
{
    return SimFrame::read (bytes.data(), static_cast<int> (bytes.size()));
}
}

TEST (SimFrame, WriterMatchesTheExampleFrames)
{
    const struct
    {
        juce::MidiMessage built;
        Bytes expected;
    } cases[] = {
        { SimFrameWriter (16, 0x08).finish(), { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x08, 0x37, 0xF7 } },
        { SimFrameWriter (16, 0x1F).septets (37, 2).finish(), { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x1F, 0x25, 0x00, 0x05, 0xF7 } },
        // Block dump of id 37 with the words 1, 2 and 0x1234.
        { SimFrameWriter (16, 0x74).septets (37, 2).septets (3, 2).finish(),
          { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x74, 0x25, 0x00, 0x03, 0x00, 0x6D, 0xF7 } },
        { SimFrameWriter (16, 0x75).septets (3, 2).word16 (1).word16 (2).word16 (0x1234).finish(),
          { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x75, 0x03, 0x00, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x34, 0x24, 0x00, 0x5A, 0xF7 } },
        { SimFrameWriter (16, 0x76).finish(), { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x76, 0x49, 0xF7 } },
        // User cabinet header for slot 5 with 2 words; the footer of the words 1 and 3.
        { SimFrameWriter (16, 0x7A).septets (5, 2).septets (2, 2).finish(),
          { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x7A, 0x05, 0x00, 0x02, 0x00, 0x42, 0xF7 } },
        { SimFrameWriter (16, 0x7C).word32 (1 ^ 3).finish(),
          { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x7C, 0x02, 0x00, 0x00, 0x00, 0x00, 0x41, 0xF7 } },
        // The file check request.
        { SimFrameWriter (16, 0x46).byte (0x7F).byte (0x7F).finish(), { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x46, 0x7F, 0x7F, 0x79, 0xF7 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (simBytes (c.built), c.expected);

    // A preset footer for words that XOR to 0x1234 carries 34 24 00; the
    // word 0xFFFF is 7F 7F 03; 0xFFFFFFFF as five septets is 7F 7F 7F 7F 0F.
    auto footer = simBytes (SimFrameWriter (16, 0x79).septets (0x1234, 3).finish());
    EXPECT_EQ (Bytes (footer.begin() + 6, footer.begin() + 9), (Bytes { 0x34, 0x24, 0x00 }));
    auto word = simBytes (SimFrameWriter (16, 0x75).word16 (0xFFFF).finish());
    EXPECT_EQ (Bytes (word.begin() + 6, word.begin() + 9), (Bytes { 0x7F, 0x7F, 0x03 }));
    auto wide = simBytes (SimFrameWriter (16, 0x7C).word32 (0xFFFFFFFF).finish());
    EXPECT_EQ (Bytes (wide.begin() + 6, wide.begin() + 11), (Bytes { 0x7F, 0x7F, 0x7F, 0x7F, 0x0F }));
}

TEST (SimFrame, PackingMatchesTheExamples)
{
    const struct
    {
        Bytes in, packed;
    } cases[] = {
        { { 0x41, 0x42, 0x43 }, { 0x20, 0x50, 0x48, 0x30 } },
        { { 0xFF, 0x00 }, { 0x7F, 0x40, 0x00 } },
        { { 1, 2, 3, 4, 5, 6, 7 }, { 0x00, 0x40, 0x40, 0x30, 0x20, 0x14, 0x0C, 0x07 } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (simPack8to7 (c.in.data(), c.in.size()), c.packed);
        EXPECT_EQ (simUnpack7to8 (c.packed.data(), c.packed.size(), 1024), c.in);
    }

    // Change scene 3: the body 24 00 00 00 01 00 03 00 00 00 00 00 00 00 00.
    const auto scene = simBytes (makeSimEnvelope (16, 36, 0, 1, 3, 0));
    EXPECT_EQ (Bytes (scene.begin() + 6, scene.begin() + 21),
               (Bytes { 0x24, 0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }));
    EXPECT_EQ (scene.size(), 23u);

    // "Clean" in a 32-byte blank-padded name packs into 37 septets.
    uint8_t name[32];
    std::memset (name, ' ', sizeof name);
    std::memcpy (name, "Clean", 5);
    EXPECT_EQ (simPack8to7 (name, sizeof name).size(), 37u);
}

TEST (SimFrame, ReaderChecksFramingAndChecksum)
{
    const Bytes good { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x08, 0x37, 0xF7 };
    auto f = frameOf (good);
    EXPECT_TRUE (f.isFrame());
    EXPECT_TRUE (f.hasValidChecksum());
    EXPECT_EQ (f.getModel(), 16);
    EXPECT_EQ (f.getFunction(), 8);
    EXPECT_EQ (f.getPayloadSize(), 0);

    auto bad = good;
    bad[6] = 0x36;
    EXPECT_TRUE (frameOf (bad).isFrame());
    EXPECT_FALSE (frameOf (bad).hasValidChecksum());

    // A checksum covers the F0: a frame whose other bytes XOR to 0 has 0x70.
    EXPECT_TRUE (frameOf ({ 0xF0, 0x00, 0x7E, 0x21, 0x5F, 0x00, 0x70, 0xF7 }).hasValidChecksum());

    for (const auto& notFrame : { Bytes {}, Bytes { 0xF0, 0xF7 }, Bytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x08, 0x37 },
                                  Bytes { 0xF0, 0x00, 0x7E, 0x22, 0x10, 0x08, 0x37, 0xF7 }, Bytes { 0x90, 0x40, 0x7F } })
        EXPECT_FALSE (frameOf (notFrame).isFrame());

    // Fields past the payload read 0.
    const auto short1 = frameOf (simBytes (SimFrameWriter (16, 0x03).byte (5).finish()));
    EXPECT_EQ (short1.field (0, 1), 5u);
    EXPECT_EQ (short1.field (0, 2), 0u);
    EXPECT_EQ (short1.field (-1, 1), 0u);
    EXPECT_EQ (short1.byteAt (3), 0u);
}

TEST (SimFrame, EnvelopeReaderRefusesBodiesThatDoNotFit)
{
    const uint8_t payload[] = { 'a', 'b', 'c' };
    SimEnvelope e;
    ASSERT_TRUE (SimEnvelope::read (SimFrame::read (makeSimEnvelope (16, 40, 1, 2, 0xFFFFFFFF, 0, payload, 3)), e));
    EXPECT_EQ (e.command, 40u);
    EXPECT_EQ (e.firstArg, 1u);
    EXPECT_EQ (e.secondArg, 2u);
    EXPECT_EQ (e.value, 0xFFFFFFFFu);
    EXPECT_EQ (e.payload, (Bytes { 'a', 'b', 'c' }));

    // The payload length says more than the frame carries.
    auto bytes = simBytes (makeSimEnvelope (16, 40, 0, 0, 0, 0, payload, 3));
    bytes[19] = 10;
    EXPECT_FALSE (SimEnvelope::read (frameOf (bytes), e));
    bytes[19] = 0x7F;
    bytes[20] = 0x7F;
    EXPECT_FALSE (SimEnvelope::read (frameOf (bytes), e));
    // A body shorter than its fixed part.
    EXPECT_FALSE (SimEnvelope::read (frameOf (simBytes (SimFrameWriter (16, 0x01).septets (26, 2).finish())), e));
}
} // namespace simframetest
