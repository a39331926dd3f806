#include "sim/SimHuffman.h"

#include <algorithm>
#include <array>
#include <queue>

namespace
{
struct Node
{
    int left = -1;
    int right = -1;
    int value = -1; // a leaf's byte
};

class BitOut
{
public:
    void put (uint32_t bits, int count)
    {
        for (int i = count - 1; i >= 0; --i)
        {
            if (used % 8 == 0)
                bytes.push_back (0);
            if ((bits >> i) & 1u)
                bytes.back() = static_cast<uint8_t> (bytes.back() | (0x80u >> (used % 8)));
            ++used;
        }
    }
    std::vector<uint8_t> bytes;

private:
    size_t used = 0;
};

class BitIn
{
public:
    BitIn (const uint8_t* data, size_t size) : data (data), bits (size * 8) {}
    bool get (uint32_t& bit)
    {
        if (position >= bits)
            return false;
        bit = (data[position / 8] >> (7 - position % 8)) & 1u;
        ++position;
        return true;
    }

private:
    const uint8_t* data;
    size_t bits;
    size_t position = 0;
};

void writeTree (const std::vector<Node>& nodes, int index, uint64_t code, int length,
                std::array<std::pair<uint64_t, int>, 256>& codes, BitOut& out)
{
    const auto& node = nodes[static_cast<size_t> (index)];
    if (node.value >= 0)
    {
        out.put (1, 1);
        out.put (static_cast<uint32_t> (node.value), 8);
        codes[static_cast<size_t> (node.value)] = { code, length };
        return;
    }
    out.put (0, 1);
    writeTree (nodes, node.left, code << 1, length + 1, codes, out);
    writeTree (nodes, node.right, (code << 1) | 1u, length + 1, codes, out);
}

bool readTree (BitIn& in, std::vector<Node>& nodes, int& index, int depth)
{
    if (nodes.size() >= 511 || depth > 256)
        return false;
    index = static_cast<int> (nodes.size());
    nodes.push_back ({});
    uint32_t bit = 0;
    if (! in.get (bit))
        return false;
    if (bit == 1)
    {
        uint32_t value = 0;
        for (int i = 0; i < 8; ++i)
        {
            uint32_t b = 0;
            if (! in.get (b))
                return false;
            value = (value << 1) | b;
        }
        nodes[static_cast<size_t> (index)].value = static_cast<int> (value);
        return true;
    }
    int left = -1, right = -1;
    if (! readTree (in, nodes, left, depth + 1) || ! readTree (in, nodes, right, depth + 1))
        return false;
    nodes[static_cast<size_t> (index)].left = left;
    nodes[static_cast<size_t> (index)].right = right;
    return true;
}
}

std::vector<uint8_t> simHuffmanEncode (const std::vector<uint8_t>& input)
{
    if (input.empty())
        return {};
    std::array<uint64_t, 256> counts {};
    for (auto b : input)
        ++counts[b];

    // The usual construction: merge the two lightest nodes until one is left.
    std::vector<Node> nodes;
    using Entry = std::pair<uint64_t, int>; // weight, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (int v = 0; v < 256; ++v)
    {
        if (counts[static_cast<size_t> (v)] == 0)
            continue;
        nodes.push_back ({ -1, -1, v });
        queue.push ({ counts[static_cast<size_t> (v)], static_cast<int> (nodes.size()) - 1 });
    }

    BitOut out;
    std::array<std::pair<uint64_t, int>, 256> codes {};
    if (queue.size() == 1)
    {
        out.put (1, 1);
        out.put (static_cast<uint32_t> (nodes[0].value), 8);
        for (size_t i = 0; i < input.size(); ++i)
            out.put (0, 1);
        return out.bytes;
    }
    while (queue.size() > 1)
    {
        const auto a = queue.top();
        queue.pop();
        const auto b = queue.top();
        queue.pop();
        nodes.push_back ({ a.second, b.second, -1 });
        queue.push ({ a.first + b.first, static_cast<int> (nodes.size()) - 1 });
    }
    writeTree (nodes, queue.top().second, 0, 0, codes, out);
    for (auto b : input)
    {
        const auto& [code, length] = codes[b];
        for (int i = length - 1; i >= 0; --i)
            out.put (static_cast<uint32_t> ((code >> i) & 1u), 1);
    }
    return out.bytes;
}

bool simHuffmanDecode (const uint8_t* coded, size_t codedLength, size_t count, std::vector<uint8_t>& out)
{
    out.clear();
    BitIn in (coded, coded != nullptr ? codedLength : 0);
    std::vector<Node> nodes;
    int root = -1;
    if (! readTree (in, nodes, root, 0))
        return false;
    out.reserve (count);
    if (nodes[0].value >= 0)
    {
        out.assign (count, static_cast<uint8_t> (nodes[0].value));
        return true;
    }
    while (out.size() < count)
    {
        int at = root;
        while (nodes[static_cast<size_t> (at)].value < 0)
        {
            uint32_t bit = 0;
            if (! in.get (bit))
                return false;
            at = bit == 0 ? nodes[static_cast<size_t> (at)].left : nodes[static_cast<size_t> (at)].right;
        }
        out.push_back (static_cast<uint8_t> (nodes[static_cast<size_t> (at)].value));
    }
    return true;
}
