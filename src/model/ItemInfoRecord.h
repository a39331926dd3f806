#pragma once

#include <cstddef>
#include <cstdint>

// The 80-byte item (block) information record that the unit sends for a
// block; older firmware sends a 56-byte layout of the same fields.
constexpr size_t itemInfoRecordSize = 80;
constexpr size_t legacyItemInfoRecordSize = 56;

// Turns a received block into the 80-byte record. The record is zeroed
// first; an 80-byte block is copied as it is; a 56-byte block is widened
// field by field (bytes 0..3 stay; the unsigned bytes 48..53 become six
// int32 at 4..27; bytes 4..7 move to 28..31, 8..39 to 32..63, 40..47 to
// 64..71; the signed byte 54 becomes the int32 at 72 and the unsigned byte
// 55 the int32 at 76). A block of any other size, or no block, leaves the
// record zeroed. Int32 fields are little-endian, as the unit sends them.
void upgradeItemInfoRecord (const uint8_t* block, size_t size, uint8_t (&out)[itemInfoRecordSize]) noexcept;
