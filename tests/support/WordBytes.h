#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace testsupport
{
// 32-bit words as little-endian bytes: a raw IR block, as the cab jobs and
// the memory manager's items take it.
inline juce::MemoryBlock bytesOfWords (const std::vector<uint32_t>& words)
{
    juce::MemoryBlock block (words.size() * 4);
    auto* bytes = static_cast<uint8_t*> (block.getData());
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = (uint8_t) (words[i] >> (8 * b));
    return block;
}
}
