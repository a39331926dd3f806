#pragma once

#include <cstdint>

// The payload layout of a raw message: fields {id, position in the frame,
// width in septets}, ended by an entry whose id is -1. In the last entry of
// the data messages (0x68, 0x75, 0x78, 0x7B) the field is the start of the
// word array and the width its largest size in bytes; in 0x3F the second
// field is 31 bytes of text.
struct SysExLayoutField
{
    int32_t id;
    int32_t position;
    int32_t width;
};

// The layout of a function for a model, or nullptr when the function has no
// raw layout. Variants are chosen by model: below 16, 16 and above, and for
// 0x19 and 0x7A the older models 6 to 8.
const SysExLayoutField* getSysExLayout (uint8_t function, uint8_t model) noexcept;

// First entry with the id; -1 when absent.
int layoutFieldPosition (const SysExLayoutField* layout, int id) noexcept;
int layoutFieldWidth (const SysExLayoutField* layout, int id) noexcept;
// Sum of all widths.
int layoutPayloadLength (const SysExLayoutField* layout) noexcept;
