#include "model/ItemInfoRecord.h"

#include <cstring>

namespace
{
void writeInt32 (uint8_t* dest, int32_t value) noexcept
{
    const auto bits = (uint32_t) value;
    dest[0] = (uint8_t) (bits & 0xFF);
    dest[1] = (uint8_t) ((bits >> 8) & 0xFF);
    dest[2] = (uint8_t) ((bits >> 16) & 0xFF);
    dest[3] = (uint8_t) ((bits >> 24) & 0xFF);
}
} // namespace

void upgradeItemInfoRecord (const uint8_t* block, size_t size, uint8_t (&out)[itemInfoRecordSize]) noexcept
{
    std::memset (out, 0, sizeof (out));

    if (block == nullptr)
        return;

    if (size == itemInfoRecordSize)
    {
        std::memcpy (out, block, itemInfoRecordSize);
        return;
    }

    if (size != legacyItemInfoRecordSize)
        return;

    std::memcpy (out, block, 4);

    for (int i = 0; i < 6; ++i)
        writeInt32 (out + 4 + 4 * i, (int32_t) block[48 + i]);

    std::memcpy (out + 28, block + 4, 4);
    std::memcpy (out + 32, block + 8, 32);
    std::memcpy (out + 64, block + 40, 8);
    writeInt32 (out + 72, (int32_t) (int8_t) block[54]);
    writeInt32 (out + 76, (int32_t) block[55]);
}
