// The Huffman coder over any stream: the first two bytes are the count of
// bytes to decode, the third the enable value, the fourth the room given to
// the encoder; the rest is the coded stream. Decoding (with any count and
// the model-3 image's fixed count) must stay inside its input and output;
// the rest, encoded, must stay inside the room it is given and decode back.
#include "library/HuffmanCoder.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr uint8_t guard = 0xA5;
constexpr size_t guardBytes = 16;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const size_t count = static_cast<size_t> (data[0] | (data[1] << 8));
    const uint32_t enable = data[2];
    const uint8_t roomByte = data[3];
    const uint8_t* stream = data + 4;
    const size_t length = size - 4;

    // Exactly count bytes, so that a write past them is caught.
    std::unique_ptr<uint8_t[]> out (new uint8_t[count + 1]);
    std::memset (out.get(), guard, count + 1);
    const bool decoded = huffmanDecode (stream, length, out.get(), enable, count);
    if (enable == 0 && (! decoded || out[0] != guard))
        __builtin_trap();
    if (out[count] != guard)
        __builtin_trap();

    std::unique_ptr<uint8_t[]> image (new uint8_t[Huffman::model3DecodedBytes]);
    huffmanDecodeModel3Image (stream, length, image.get(), enable);

    // Encoding: room from nothing to the worst case. The worst case of these
    // lengths is the tree (under 320 bytes) and codes of at most 3 bytes.
    const size_t ample = 320 + 3 * length;
    const size_t room = roomByte == 0xFF ? ample : ample * roomByte / 254;
    std::vector<uint8_t> coded (room + guardBytes, guard);
    const int32_t n = huffmanEncode (stream, length, coded.data(), room);
    for (size_t i = room; i < coded.size(); ++i)
        if (coded[i] != guard)
            __builtin_trap();
    if (room == ample && n < 0)
        __builtin_trap();
    if (n < 0)
        return 0;
    if (static_cast<size_t> (n) > room || (length == 0) != (n == 0))
        __builtin_trap();

    std::vector<uint8_t> back (length + 1, guard);
    if (! huffmanDecode (coded.data(), static_cast<size_t> (n), back.data(), 1, length))
        __builtin_trap();
    if (length > 0 && std::memcmp (back.data(), stream, length) != 0)
        __builtin_trap();
    return 0;
}
