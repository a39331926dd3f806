#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

// A byte block in which a frame is composed byte by byte. It grows on demand
// and new bytes are zero.
class SysExWriter
{
public:
    SysExWriter() = default;

    juce::MemoryBlock& getBlock() noexcept { return block; }
    const juce::MemoryBlock& getBlock() const noexcept { return block; }
    const uint8_t* getData() const noexcept { return static_cast<const uint8_t*> (block.getData()); }
    size_t getSize() const noexcept { return block.getSize(); }

    // Grows the block to at least `size` bytes (new bytes zero).
    void ensureSize (size_t size);
    void writeByte (int position, uint8_t value);
    void writeBytes (int position, const void* data, size_t size);

    // Writes the frame start F0 00 7E 21 model function at offsets 0..5.
    void writeHeader (uint8_t model, uint8_t function);

    // Writes value as `count` septets, least significant first, at position.
    void writeSeptets (int position, uint32_t value, int count);

    // Writes the checksum of bytes 0..length-1 at offset length and F7 at
    // length + 1; returns length + 2.
    int finishMessage (int length);


private:
    juce::MemoryBlock block;
};
