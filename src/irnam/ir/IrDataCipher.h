#pragma once

#include <juce_core/juce_core.h>

#include "base/IrCipherBaseKey.h"

#include <array>
#include <cstdint>

// The block cipher that obscures IR sample data: the samples of ".ir" files,
// the tail words of Hyvona device IR blocks, the data of the capture dump and
// the capture results read from the unit. It is XTEA (64-bit blocks, 32
// cycles, delta 0x9E3779B9) under a 128-bit base key that the unit's firmware
// shares. It only keeps the data from being read as plain floats; it protects
// nothing, since the key is built into the program.
//
// A buffer is a run of 32-bit little-endian words; block j of a buffer is
// words 2j and 2j + 1 and uses the base key with j added to each of its four
// words. Every buffer operation starts from the base key again. An odd last
// word stays plain. Everything works in place, without allocation, and is
// safe on any thread.

// One block of two words (y first, then z) in place, under the given key.
void encipherIrBlock (uint32_t* block, const uint32_t* key) noexcept;
void decipherIrBlock (uint32_t* block, const uint32_t* key) noexcept;

// floor(wordCount / 2) blocks from the start of the buffer under the base key
// in use. Nothing happens for a null buffer or a word count below 2.
void encipherIrData (void* buffer, int wordCount) noexcept;
void decipherIrData (void* buffer, int wordCount) noexcept;

// The same under an explicit base key.
void encipherIrData (void* buffer, int wordCount, const IrCipherKey& baseKey) noexcept;
void decipherIrData (void* buffer, int wordCount, const IrCipherKey& baseKey) noexcept;

// Words in a Hyvona device IR block.
constexpr int hyvonaBlockWords = 2048;

// Sets the format marker (byte 31) of a 2048-word device IR block to 0xA0 and
// enciphers words 8 to 2047. False (block unchanged) for a block of another size.
bool encipherHyvonaBlock (juce::MemoryBlock& block) noexcept;
