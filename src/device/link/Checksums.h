#pragma once

#include <cstddef>
#include <cstdint>

// Checksums over stored data (the frame's own 7-bit checksum is
// sysexChecksum in SysExMessage.h).

// XOR of the 32-bit words; 0 when words is null or count is 0.
uint32_t xorChecksum32 (const uint32_t* words, size_t count) noexcept;

// XOR of the 16-bit words widened to 32 bits; 0 when words is null or count is 0.
uint32_t xorChecksum16 (const uint16_t* words, size_t count) noexcept;

// CRC-16 with the polynomial 0x1021, most significant bit first, no
// reflection and no final XOR: with initial value 0 this is CRC-16/XMODEM,
// with 0xFFFF CRC-16/CCITT-FALSE. A length of 0 or less (or no bytes) gives
// the initial value.
uint16_t crc16Ccitt (uint16_t initial, const uint8_t* bytes, int length) noexcept;
