#include <gtest/gtest.h>

#include "model/DeviceCapabilityRules.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace devicecapabilityrulestest
{
TEST (DeviceCapabilityRules, RulesByModelFirmwareAndCapacity)
{
    struct Case
    {
        uint8_t model;
        uint32_t major;
        int capacity;
        bool extended, above21, above32;
        int twoOrOne, slots;
        bool pairFirst, pairSecond;
    };

    const Case cases[] = {
        { 16, 33, 1024, true, true, true, 2, 256, true, true },
        { 16, 33, 512, false, true, true, 1, 128, false, true },
        { 16, 0x40 | 33, 512, false, true, true, 1, 128, false, true },   // beta bit masked off
        { 16, 32, 1024, true, true, false, 2, 0, true, true },
        { 16, 22, 512, false, true, false, 2, 0, false, true },
        { 16, 21, 1024, true, false, false, 2, 0, true, true },
        { 16, 17, 512, false, false, false, 2, 0, false, true },
        { 16, 16, 1024, true, false, false, 2, 0, false, false },
        { 16, 0x40 | 16, 1024, true, false, false, 2, 0, false, false },
        { 17, 40, 1024, false, false, false, 2, 0, false, false },
        { 18, 33, 1024, false, false, false, 2, 0, false, false },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        auto& c = cases[i];
        SCOPED_TRACE (i);
        DeviceCapabilityRules rules (c.model, c.major, c.capacity);
        EXPECT_EQ (rules.isExtendedUnit(), c.extended);
        EXPECT_EQ (rules.isFirmwareAbove21(), c.above21);
        EXPECT_EQ (rules.isFirmwareAbove32(), c.above32);
        EXPECT_EQ (rules.getTwoOrOneCount(), c.twoOrOne);
        EXPECT_EQ (rules.getSlotCount(), c.slots);
        EXPECT_EQ (rules.getPairAbove16().first, c.pairFirst);
        EXPECT_EQ (rules.getPairAbove16().second, c.pairSecond);
    }
}
} // namespace devicecapabilityrulestest
