#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <cstring>

// IR blocks and files hold their 32-bit words little-endian, at any alignment.
namespace IrWords
{
inline uint32_t read (const uint8_t* p) noexcept
{
    uint32_t w;
    std::memcpy (&w, p, 4);
    return juce::ByteOrder::swapIfBigEndian (w);
}

inline void write (uint8_t* p, uint32_t w) noexcept
{
    w = juce::ByteOrder::swapIfBigEndian (w);
    std::memcpy (p, &w, 4);
}
}
