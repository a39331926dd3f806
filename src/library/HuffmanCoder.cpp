#include "library/HuffmanCoder.h"

#include <cstring>
#include <limits>

//==============================================================================
bool HuffmanBitReader::readBit (uint32_t& bit) noexcept
{
    if (byteIndex >= length)
        return false;
    bit = (bytes[byteIndex] >> (7 - bitPosition)) & 1u;
    if (++bitPosition == 8)
    {
        bitPosition = 0;
        ++byteIndex;
    }
    return true;
}

bool HuffmanBitReader::readBits (int count, uint32_t& value) noexcept
{
    if (count < 0 || count > 32)
        return false;
    const size_t bitsLeft = byteIndex < length ? (length - byteIndex) * 8 - static_cast<size_t> (bitPosition) : 0;
    if (bitsLeft < static_cast<size_t> (count))
        return false;

    uint32_t result = 0;
    while (count > 0)
    {
        const int room = 8 - bitPosition;
        const int n = count < room ? count : room;
        const uint32_t chunk = (static_cast<uint32_t> (bytes[byteIndex]) >> (room - n)) & ((1u << n) - 1u);
        result = (result << n) | chunk;
        count -= n;
        bitPosition += n;
        if (bitPosition == 8)
        {
            bitPosition = 0;
            ++byteIndex;
        }
    }
    value = result;
    return true;
}

bool HuffmanBitWriter::writeBits (uint32_t value, int count) noexcept
{
    if (count < 0 || count > 32)
        return false;
    while (count > 0)
    {
        if (byteIndex >= capacity)
            return false;
        const int room = 8 - bitPosition;
        const int n = count < room ? count : room;
        const uint32_t chunk = (value >> (count - n)) & ((1u << n) - 1u);
        const int shift = room - n;
        const auto mask = static_cast<uint8_t> (((1u << n) - 1u) << shift);
        bytes[byteIndex] = static_cast<uint8_t> ((bytes[byteIndex] & ~mask) | (chunk << shift));
        count -= n;
        bitPosition += n;
        if (bitPosition == 8)
        {
            bitPosition = 0;
            ++byteIndex;
        }
    }
    return true;
}

//==============================================================================
namespace
{
struct FrequencyEntry
{
    uint32_t value;
    uint32_t count;
    uint32_t code;
    uint32_t codeLength;
};

// A node of the encoder's tree; leaves have no children and name their byte
// value, internal nodes have both children.
struct EncoderNode
{
    int16_t left;
    int16_t right;
    uint32_t weight;
    int16_t value;
};

// A node of the decoder's tree: value -1 for an internal node.
struct DecoderNode
{
    int16_t left;
    int16_t right;
    int32_t value;
};

struct WalkStep
{
    int16_t node;
    uint8_t codeLength;
    uint32_t code;
};
}

int32_t huffmanEncode (const uint8_t* input, size_t length, uint8_t* output, size_t capacity) noexcept
{
    if (length == 0)
        return 0;
    if (input == nullptr || output == nullptr || length > std::numeric_limits<uint32_t>::max())
        return -1;
    // The result is a 32-bit count: a larger capacity is never needed.
    const size_t room = capacity < static_cast<size_t> (std::numeric_limits<int32_t>::max())
                            ? capacity
                            : static_cast<size_t> (std::numeric_limits<int32_t>::max());

    // 1. Count the byte values.
    FrequencyEntry table[256];
    for (uint32_t v = 0; v < 256; ++v)
        table[v] = { v, 0, 0, 0 };
    for (size_t i = 0; i < length; ++i)
        ++table[input[i]].count;

    // 2. One leaf per value that occurs, in ascending value order.
    EncoderNode nodes[Huffman::maxNodes];
    int numNodes = 0;
    for (int v = 0; v < 256; ++v)
        if (table[v].count > 0)
            nodes[numNodes++] = { -1, -1, table[v].count, static_cast<int16_t> (v) };
    const int numLeaves = numNodes;

    // 3. Merge the two lightest live nodes until one is left. The scan runs
    // in creation order and "less than or equal" hands ties to the node
    // made later.
    for (int merges = numLeaves - 1; merges > 0; --merges)
    {
        int smallest = -1;
        int second = -1;
        for (int i = 0; i < numNodes; ++i)
        {
            const uint32_t w = nodes[i].weight;
            if (w == 0)
                continue;
            if (smallest < 0 || w <= nodes[smallest].weight)
            {
                second = smallest;
                smallest = i;
            }
            else if (second < 0 || w <= nodes[second].weight)
            {
                second = i;
            }
        }
        nodes[numNodes] = { static_cast<int16_t> (smallest), static_cast<int16_t> (second),
                            nodes[smallest].weight + nodes[second].weight, -1 };
        nodes[smallest].weight = 0;
        nodes[second].weight = 0;
        ++numNodes;
    }

    // 4. and 5. The root is the last node made; write the tree in
    // pre-order and give each leaf its code on the way.
    HuffmanBitWriter writer (output, room);
    const int root = numNodes - 1;
    if (numLeaves == 1)
    {
        if (! writer.writeBits (1, 1) || ! writer.writeBits (static_cast<uint32_t> (nodes[root].value), 8))
            return -1;
        table[nodes[root].value].code = 0;
        table[nodes[root].value].codeLength = 1;
    }
    else
    {
        WalkStep stack[Huffman::maxNodes];
        int depth = 0;
        stack[depth++] = { static_cast<int16_t> (root), 0, 0 };
        while (depth > 0)
        {
            const WalkStep step = stack[--depth];
            const EncoderNode& node = nodes[step.node];
            if (node.left < 0)
            {
                if (! writer.writeBits (1, 1) || ! writer.writeBits (static_cast<uint32_t> (node.value), 8))
                    return -1;
                table[node.value].code = step.code;
                table[node.value].codeLength = step.codeLength;
                continue;
            }
            if (! writer.writeBits (0, 1))
                return -1;
            // A code longer than 32 bits needs an input of millions of bytes
            // with a skewed count; such an input cannot be coded here.
            if (step.codeLength >= 32)
                return -1;
            const auto childLength = static_cast<uint8_t> (step.codeLength + 1);
            // The right child goes first on the stack so that the left one is
            // written first.
            stack[depth++] = { node.right, childLength, (step.code << 1) | 1u };
            stack[depth++] = { node.left, childLength, step.code << 1 };
        }
    }

    // 6. The codes of the input bytes in input order.
    for (size_t i = 0; i < length; ++i)
    {
        const FrequencyEntry& entry = table[input[i]];
        if (! writer.writeBits (entry.code, static_cast<int> (entry.codeLength)))
            return -1;
    }
    return static_cast<int32_t> (writer.getBytesUsed());
}

bool huffmanDecode (const uint8_t* coded, size_t codedLength, uint8_t* output, uint32_t enable, size_t count) noexcept
{
    if (enable == 0 || count == 0)
        return true;
    if (output == nullptr)
        return false;

    HuffmanBitReader reader (coded, codedLength);
    uint32_t bit = 0;
    if (! reader.readBit (bit))
        return false;

    // A tree of one leaf: every byte is its value and no code follows.
    if (bit == 1)
    {
        uint32_t value = 0;
        if (! reader.readBits (8, value))
            return false;
        std::memset (output, static_cast<int> (value), count);
        return true;
    }

    // The tree in pre-order. The stack holds the internal nodes whose
    // children are still to be read; a child fills the left slot first.
    DecoderNode nodes[Huffman::maxNodes];
    int numNodes = 0;
    nodes[numNodes++] = { -1, -1, -1 };
    int16_t stack[Huffman::maxNodes];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0)
    {
        DecoderNode& parent = nodes[stack[depth - 1]];
        if (parent.right >= 0)
        {
            --depth;
            continue;
        }
        if (numNodes >= Huffman::maxNodes || ! reader.readBit (bit))
            return false;

        const auto child = static_cast<int16_t> (numNodes++);
        if (bit == 1)
        {
            uint32_t value = 0;
            if (! reader.readBits (8, value))
                return false;
            nodes[child] = { -1, -1, static_cast<int32_t> (value) };
        }
        else
        {
            nodes[child] = { -1, -1, -1 };
        }
        if (parent.left < 0)
            parent.left = child;
        else
            parent.right = child;
        if (bit == 0)
            stack[depth++] = child;
    }

    // The codes: one bit per internal node from the root to a leaf. A table
    // of the 256 eight-bit prefixes takes the first up to 8 steps from the
    // root at once: the node they reach and the bits they consume.
    struct PrefixStep
    {
        int16_t node;
        uint8_t bits;
    };
    PrefixStep prefixes[256];
    for (uint32_t prefix = 0; prefix < 256; ++prefix)
    {
        int16_t node = 0;
        uint8_t bits = 0;
        while (bits < 8 && nodes[node].value < 0)
        {
            node = ((prefix >> (7 - bits)) & 1u) != 0 ? nodes[node].right : nodes[node].left;
            ++bits;
        }
        prefixes[prefix] = { node, bits };
    }

    const size_t totalBits = codedLength * 8;
    size_t position = reader.getByteIndex() * 8 + static_cast<size_t> (reader.getBitPosition());
    for (size_t i = 0; i < count; ++i)
    {
        int16_t node = 0;
        if (position + 8 <= totalBits)
        {
            const size_t at = position >> 3;
            const int offset = static_cast<int> (position & 7);
            // With an offset the prefix spans two bytes, both inside the stream.
            uint32_t window = static_cast<uint32_t> (coded[at]) << 8;
            if (offset != 0)
                window |= coded[at + 1];
            const PrefixStep step = prefixes[(window >> (8 - offset)) & 0xFFu];
            node = step.node;
            position += step.bits;
        }
        while (nodes[node].value < 0)
        {
            if (position >= totalBits)
                return false;
            const uint32_t b = (coded[position >> 3] >> (7 - (position & 7))) & 1u;
            ++position;
            node = b != 0 ? nodes[node].right : nodes[node].left;
        }
        output[i] = static_cast<uint8_t> (nodes[node].value);
    }
    return true;
}

bool huffmanDecodeModel3Image (const uint8_t* coded, size_t codedLength, uint8_t* output, uint32_t enable) noexcept
{
    return huffmanDecode (coded, codedLength, output, enable, Huffman::model3DecodedBytes);
}
