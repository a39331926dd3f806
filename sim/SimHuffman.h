#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The simulated unit's own coder of preset bodies: a static Huffman code whose
// tree travels in front of the codes, written in pre-order (0: an internal
// node, then its left and right subtrees; 1: a leaf and its 8-bit value),
// bits from the most significant bit of each byte on. A tree of one leaf codes
// its value as the bit 0. Written apart from the editor's coder, so that a
// fault of one shows against the other; both are pinned by the same example
// (four bytes 0x61 code as B0 80).

// The coded bytes of the input (empty for an empty input).
std::vector<uint8_t> simHuffmanEncode (const std::vector<uint8_t>& input);

// Decodes count bytes from the coded bytes; false for a corrupt stream (more
// than 511 tree nodes, or bits running past the coded bytes).
bool simHuffmanDecode (const uint8_t* coded, size_t codedLength, size_t count, std::vector<uint8_t>& out);
