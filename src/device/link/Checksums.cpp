#include "device/link/Checksums.h"

#include <array>

namespace
{
constexpr std::array<uint16_t, 256> makeCrcTable()
{
    std::array<uint16_t, 256> table {};
    for (int i = 0; i < 256; ++i)
    {
        uint16_t crc = static_cast<uint16_t> (i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t> ((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
        table[static_cast<size_t> (i)] = crc;
    }
    return table;
}

constexpr auto crcTable = makeCrcTable();
static_assert (crcTable[1] == 0x1021 && crcTable[2] == 0x2042 && crcTable[3] == 0x3063, "CRC table");
}

uint32_t xorChecksum32 (const uint32_t* words, size_t count) noexcept
{
    uint32_t x = 0;
    if (words != nullptr)
        for (size_t i = 0; i < count; ++i)
            x ^= words[i];
    return x;
}

uint32_t xorChecksum16 (const uint16_t* words, size_t count) noexcept
{
    uint32_t x = 0;
    if (words != nullptr)
        for (size_t i = 0; i < count; ++i)
            x ^= words[i];
    return x;
}

uint16_t crc16Ccitt (uint16_t initial, const uint8_t* bytes, int length) noexcept
{
    uint16_t crc = initial;
    if (bytes == nullptr)
        return crc;
    for (int i = 0; i < length; ++i)
        crc = static_cast<uint16_t> ((crc << 8) ^ crcTable[(bytes[i] ^ (crc >> 8)) & 0xFF]);
    return crc;
}
