#include <gtest/gtest.h>

#include "model/ItemInfoRecord.h"

#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace iteminforecordtest
{
namespace
{
int32_t int32At (const uint8_t* record, int offset)
{
    return (int32_t) ((uint32_t) record[offset] | ((uint32_t) record[offset + 1] << 8)
                      | ((uint32_t) record[offset + 2] << 16) | ((uint32_t) record[offset + 3] << 24));
}

void fillWithJunk (uint8_t (&out)[itemInfoRecordSize])
{
    for (auto& b : out)
        b = 0xAB;
}
}

TEST (ItemInfoRecord, CurrentRecordIsCopied)
{
    std::vector<uint8_t> block (80);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (uint8_t) (i * 3 + 1);

    uint8_t out[itemInfoRecordSize];
    fillWithJunk (out);
    upgradeItemInfoRecord (block.data(), block.size(), out);
    EXPECT_EQ (std::vector<uint8_t> (out, out + 80), block);
}

TEST (ItemInfoRecord, OlderRecordIsWidenedFieldByField)
{
    std::vector<uint8_t> block (56);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (uint8_t) (0x10 + i);
    block[48] = 0xFF; // unsigned: 255, not -1
    block[54] = 0xFE; // signed: -2
    block[55] = 0x90; // unsigned: 144

    uint8_t out[itemInfoRecordSize];
    fillWithJunk (out);
    upgradeItemInfoRecord (block.data(), block.size(), out);

    EXPECT_EQ (std::vector<uint8_t> (out, out + 4), std::vector<uint8_t> (block.begin(), block.begin() + 4));
    EXPECT_EQ (int32At (out, 4), 255);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ (int32At (out, 4 + 4 * i), block[(size_t) (48 + i)]) << i;
    EXPECT_EQ (std::vector<uint8_t> (out + 28, out + 32), std::vector<uint8_t> (block.begin() + 4, block.begin() + 8));
    EXPECT_EQ (std::vector<uint8_t> (out + 32, out + 64), std::vector<uint8_t> (block.begin() + 8, block.begin() + 40));
    EXPECT_EQ (std::vector<uint8_t> (out + 64, out + 72), std::vector<uint8_t> (block.begin() + 40, block.begin() + 48));
    EXPECT_EQ (int32At (out, 72), -2);
    EXPECT_EQ (int32At (out, 76), 144);
}

TEST (ItemInfoRecord, OtherSizesLeaveTheRecordZeroed)
{
    std::vector<uint8_t> block (100, 0x55);

    for (size_t size : { (size_t) 0, (size_t) 55, (size_t) 57, (size_t) 79, (size_t) 81, (size_t) 100 })
    {
        uint8_t out[itemInfoRecordSize];
        fillWithJunk (out);
        upgradeItemInfoRecord (block.data(), size, out);
        EXPECT_EQ (std::vector<uint8_t> (out, out + 80), std::vector<uint8_t> (80, 0)) << size;
    }

    uint8_t out[itemInfoRecordSize];
    fillWithJunk (out);
    upgradeItemInfoRecord (nullptr, 80, out);
    EXPECT_EQ (std::vector<uint8_t> (out, out + 80), std::vector<uint8_t> (80, 0));
}
} // namespace iteminforecordtest
