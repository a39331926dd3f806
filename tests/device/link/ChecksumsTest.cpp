#include <gtest/gtest.h>

#include "device/link/Checksums.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace checksumstest
{
TEST (Checksums, Crc16KnownCheckValues)
{
    const char* text = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*> (text);
    EXPECT_EQ (crc16Ccitt (0x0000, bytes, 9), 0x31C3);  // CRC-16/XMODEM
    EXPECT_EQ (crc16Ccitt (0xFFFF, bytes, 9), 0x29B1);  // CRC-16/CCITT-FALSE
    EXPECT_EQ (crc16Ccitt (0x1234, bytes, 0), 0x1234);
    EXPECT_EQ (crc16Ccitt (0x1234, bytes, -5), 0x1234);
    EXPECT_EQ (crc16Ccitt (0xFFFF, nullptr, 9), 0xFFFF);

    // Running the CRC over two halves continues it.
    EXPECT_EQ (crc16Ccitt (crc16Ccitt (0xFFFF, bytes, 4), bytes + 4, 5), 0x29B1);
}

TEST (Checksums, XorOfWords)
{
    const uint32_t words32[] = { 1, 2, 3 };
    EXPECT_EQ (xorChecksum32 (words32, 3), 0u);
    const uint32_t mixed[] = { 0xF0F0F0F0, 0x0F0F0F0F, 0x80000000 };
    EXPECT_EQ (xorChecksum32 (mixed, 3), 0x7FFFFFFFu);
    EXPECT_EQ (xorChecksum32 (nullptr, 3), 0u);
    EXPECT_EQ (xorChecksum32 (mixed, 0), 0u);

    const uint16_t words16[] = { 0xFFFF, 0x00FF };
    EXPECT_EQ (xorChecksum16 (words16, 2), 0xFF00u);
    EXPECT_EQ (xorChecksum16 (nullptr, 2), 0u);
}
} // namespace checksumstest
