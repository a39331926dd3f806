#include "irnam/ir/IrDataCipher.h"
#include "irnam/ir/LittleEndianWords.h"

#include <cstring>

namespace
{
constexpr uint32_t delta = 0x9E3779B9u;
constexpr int cycles = 32;

uint32_t readWord (const uint8_t* p) noexcept { return IrWords::read (p); }
void writeWord (uint8_t* p, uint32_t w) noexcept { IrWords::write (p, w); }

// Runs the block operation over the buffer's whole blocks; block j uses the
// base key plus j in every word.
template <typename BlockOperation>
void forEachBlock (void* buffer, int wordCount, const IrCipherKey& baseKey, BlockOperation&& operation) noexcept
{
    if (buffer == nullptr || wordCount < 2)
        return;
    auto* bytes = static_cast<uint8_t*> (buffer);
    uint32_t key[4] = { baseKey[0], baseKey[1], baseKey[2], baseKey[3] };
    const int blocks = wordCount / 2;
    for (int j = 0; j < blocks; ++j)
    {
        uint8_t* at = bytes + 8 * static_cast<size_t> (j);
        uint32_t block[2] = { readWord (at), readWord (at + 4) };
        operation (block, key);
        writeWord (at, block[0]);
        writeWord (at + 4, block[1]);
        for (auto& k : key)
            ++k;
    }
}
}

void encipherIrBlock (uint32_t* block, const uint32_t* key) noexcept
{
    if (block == nullptr || key == nullptr)
        return;
    uint32_t y = block[0], z = block[1], sum = 0;
    for (int i = 0; i < cycles; ++i)
    {
        y += (((z << 4) ^ (z >> 5)) + z) ^ (sum + key[sum & 3]);
        sum += delta;
        z += (((y << 4) ^ (y >> 5)) + y) ^ (sum + key[(sum >> 11) & 3]);
    }
    block[0] = y;
    block[1] = z;
}

void decipherIrBlock (uint32_t* block, const uint32_t* key) noexcept
{
    if (block == nullptr || key == nullptr)
        return;
    uint32_t y = block[0], z = block[1], sum = delta * static_cast<uint32_t> (cycles);
    for (int i = 0; i < cycles; ++i)
    {
        z -= (((y << 4) ^ (y >> 5)) + y) ^ (sum + key[(sum >> 11) & 3]);
        sum -= delta;
        y -= (((z << 4) ^ (z >> 5)) + z) ^ (sum + key[sum & 3]);
    }
    block[0] = y;
    block[1] = z;
}

void encipherIrData (void* buffer, int wordCount, const IrCipherKey& baseKey) noexcept
{
    forEachBlock (buffer, wordCount, baseKey, [] (uint32_t* b, const uint32_t* k) { encipherIrBlock (b, k); });
}

void decipherIrData (void* buffer, int wordCount, const IrCipherKey& baseKey) noexcept
{
    forEachBlock (buffer, wordCount, baseKey, [] (uint32_t* b, const uint32_t* k) { decipherIrBlock (b, k); });
}

void encipherIrData (void* buffer, int wordCount) noexcept
{
    encipherIrData (buffer, wordCount, getIrCipherBaseKey());
}

void decipherIrData (void* buffer, int wordCount) noexcept
{
    decipherIrData (buffer, wordCount, getIrCipherBaseKey());
}

bool encipherHyvonaBlock (juce::MemoryBlock& block) noexcept
{
    if (block.getSize() != static_cast<size_t> (hyvonaBlockWords) * 4)
        return false;
    auto* bytes = static_cast<uint8_t*> (block.getData());
    bytes[31] = 0xA0;
    encipherIrData (bytes + 32, hyvonaBlockWords - 8);
    return true;
}
