#pragma once

#include <array>
#include <cstdint>

// The base key of the IR data cipher (irnam/ir/IrDataCipher.h). The settings
// store loads it and the cipher reads it; it lives here, below both, so that
// the settings store does not reach up into the codecs.
using IrCipherKey = std::array<uint32_t, 4>;

// The key built into the program, in use until the settings have loaded.
constexpr IrCipherKey builtInIrCipherKey { 0x7F320F9Bu, 0xEE6BB1DFu, 0x47BE4545u, 0x60907A07u };

// The base key in use: the settings store's value once it has loaded, the
// built-in key before. Read and replaced under a lock.
IrCipherKey getIrCipherBaseKey() noexcept;
void setIrCipherBaseKey (const IrCipherKey& key) noexcept;
