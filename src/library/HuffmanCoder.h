#pragma once

#include <cstddef>
#include <cstdint>

// The static Huffman code of preset images: the code tree travels in front of
// the coded bytes. The tree is written in pre-order, a 0 bit for an internal
// node (then its left and its right subtree), a 1 bit for a leaf followed by
// the leaf's byte value in 8 bits. A code is the path from the root, 0 left
// and 1 right; a tree of one leaf codes its value as the single bit 0. Bits
// run from the most significant bit of each byte to the least significant,
// bytes in ascending order, with no gap between tree and codes.
//
// The functions keep no state between calls and allocate nothing: their
// tables (256 counts, at most 511 tree nodes) live on the stack.

// Reads bits from a run of bytes; never reads past its length.
class HuffmanBitReader
{
public:
    HuffmanBitReader (const uint8_t* data, size_t size) noexcept : bytes (data), length (data != nullptr ? size : 0) {}

    // The next bit; false (and no bit) at the end of the bytes.
    bool readBit (uint32_t& bit) noexcept;
    // The next count bits (at most 32), most significant first; false when
    // fewer are left, and then nothing is consumed.
    bool readBits (int count, uint32_t& value) noexcept;

    size_t getByteIndex() const noexcept { return byteIndex; }
    int getBitPosition() const noexcept { return bitPosition; }

private:
    const uint8_t* bytes;
    size_t length;
    size_t byteIndex = 0;
    int bitPosition = 0; // 0 is the most significant bit of the byte
};

// Writes bits into a buffer of a given capacity; never writes past it. Only
// the bits written change: the unused low bits of a partly filled last byte
// keep what the buffer held.
class HuffmanBitWriter
{
public:
    HuffmanBitWriter (uint8_t* data, size_t size) noexcept : bytes (data), capacity (data != nullptr ? size : 0) {}

    // Writes the low count bits of value (count at most 32), most significant
    // first; false when they do not fit (the bits that fit may be written).
    bool writeBits (uint32_t value, int count) noexcept;

    // Whole bytes written plus one for a partly filled last byte.
    size_t getBytesUsed() const noexcept { return byteIndex + (bitPosition > 0 ? 1 : 0); }

private:
    uint8_t* bytes;
    size_t capacity;
    size_t byteIndex = 0;
    int bitPosition = 0;
};

namespace Huffman
{
// A tree has at most 256 leaves and 255 internal nodes.
constexpr int maxNodes = 511;
// The bytes a coded model-3 image expands to (the image after its first 68 bytes).
constexpr size_t model3DecodedBytes = 8124;
}

// Codes length input bytes into output, which holds capacity bytes. Returns
// the number of output bytes (whole bytes plus one for a partly filled last
// byte); 0 for an empty input; -1 when the code does not fit the capacity
// (nothing is written past it), when a pointer is missing, or when a code
// would be longer than 32 bits (inputs far beyond any preset image).
int32_t huffmanEncode (const uint8_t* input, size_t length, uint8_t* output, size_t capacity) noexcept;

// Decodes exactly count bytes into output (which holds at least count bytes)
// from the codedLength coded bytes. With enable 0 it does nothing and
// succeeds. False when the stream is corrupt: its tree has more than 511
// nodes, or the tree or the codes run past the end of the coded bytes; the
// output bytes not yet decoded are then left as they were.
bool huffmanDecode (const uint8_t* coded, size_t codedLength, uint8_t* output, uint32_t enable, size_t count) noexcept;

// The same decoding with the fixed count of a model-3 image's expansion:
// output holds at least Huffman::model3DecodedBytes bytes.
bool huffmanDecodeModel3Image (const uint8_t* coded, size_t codedLength, uint8_t* output, uint32_t enable) noexcept;
