#include "sim/SimulatedUnit.h"
#include "sim/SimModifiers.h"

#include <gtest/gtest.h>

#include <cstring>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simmodifierblockstest
{
// The simulated unit's modifier blocks (effect ids 3 to 34): attached with
// 58, their parameters set and read like any block's, their curve and
// marker, and 59 freeing them. Requests and replies are the unit's own
// frames.
namespace
{
constexpr uint8_t model = 16;
constexpr uint32_t amp1 = 58;

float floatOf (uint32_t bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

class SimModifierBlocksTest : public ::testing::Test
{
protected:
    // The unit's envelope reply to one request (command 0 when none).
    SimEnvelope ask (uint32_t command, uint32_t first, uint32_t second, uint32_t value = 0)
    {
        SimEnvelope reply;
        for (const auto& frame : unit.respondTo (makeSimEnvelope (model, command, first, second, value, 0, nullptr, 0)))
        {
            const auto read = SimFrame::read (frame);
            if (read.isFrame() && read.getFunction() == 0x01 && SimEnvelope::read (read, reply))
                return reply;
        }
        return {};
    }

    int attach (uint32_t param) { return (int) ask (58, amp1, param).value; }

    std::vector<float> curveOf (int block)
    {
        const auto reply = ask (35, (uint32_t) block, 0);
        std::vector<float> points;
        for (size_t i = 0; i + 3 < reply.payload.size(); i += 4)
        {
            uint32_t bits = 0;
            for (size_t b = 0; b < 4; ++b)
                bits |= (uint32_t) reply.payload[i + b] << (8 * b);
            points.push_back (floatOf (bits));
        }
        return points;
    }

    VirtualMidiDevices devices;
    SimulatedUnit unit { devices };
};
}

TEST_F (SimModifierBlocksTest, AFreeBlockAnswersNotAvailable)
{
    EXPECT_EQ (ask (26, 3, 1).status, SimStatus::notAvailable);
    EXPECT_EQ (ask (9, 3, 1, simFloatBits (10.0f)).status, SimStatus::notAvailable);
    EXPECT_EQ (ask (34, 3, 0).status, SimStatus::notAvailable);
    EXPECT_EQ (ask (59, 3, 0).status, SimStatus::notAvailable);
    // The definitions are there all the same, the source's list "None" first.
    EXPECT_EQ (ask (28, 3, 0).status, 0u);
    const auto none = ask (31, 3, 0, 0);
    ASSERT_EQ (none.status, 0u);
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (none.payload.data()), none.payload.size()).trimEnd(), "None");
}

TEST_F (SimModifierBlocksTest, AnAttachedBlockTakesSetsAndDrawsItsCurve)
{
    const int block = attach (1);
    ASSERT_TRUE (SimModifiers::isModifierId (block));
    EXPECT_EQ ((int) ask (57, amp1, 1).value, block);

    // The source by value, a point by position; both read back whole.
    EXPECT_EQ (ask (9, (uint32_t) block, 0, simFloatBits (2.0f)).status, 0u);
    EXPECT_EQ (ask (27, (uint32_t) block, 0).value, 2u);
    EXPECT_EQ (ask (82, (uint32_t) block, 3, simFloatBits (0.5f)).status, 0u);
    EXPECT_EQ (ask (27, (uint32_t) block, 3).value, 50u);
    EXPECT_EQ (ask (27, (uint32_t) block, 8).value, amp1); // the target
    EXPECT_EQ (ask (26, (uint32_t) block, 3).status, 0u);

    // Below the start point the minimum, at the end the maximum.
    auto curve = curveOf (block);
    ASSERT_EQ (curve.size(), 128u);
    EXPECT_EQ (curve[0], 0.0f);
    EXPECT_EQ (curve[60], 0.0f);
    EXPECT_NEAR (curve[127], 1.0f, 1.0e-4f);
    const auto token = ask (34, (uint32_t) block, 0).value;

    // A lower maximum changes the curve and its number.
    const auto countBefore = ask (132, (uint32_t) block, 0).value;
    EXPECT_EQ (ask (82, (uint32_t) block, 2, simFloatBits (0.5f)).status, 0u);
    EXPECT_GT (ask (132, (uint32_t) block, 0).value, countBefore);
    EXPECT_NE (ask (34, (uint32_t) block, 0).value, token);
    curve = curveOf (block);
    EXPECT_NEAR (curve[127], 0.5f, 1.0e-3f);

    // The marker: MOD_XMARK's position; other parameters are refused.
    EXPECT_NEAR (floatOf (ask (25, (uint32_t) block, 18).value), 0.25f, 1.0e-3f);
    EXPECT_EQ (ask (25, (uint32_t) block, 3).status, SimStatus::notAvailable);
}

TEST_F (SimModifierBlocksTest, RemovingFreesTheBlock)
{
    const int block = attach (2);
    ASSERT_NE (block, 0);
    EXPECT_EQ (ask (59, (uint32_t) block, 0).status, 0u);
    EXPECT_EQ (ask (57, amp1, 2).value, 0u);
    EXPECT_EQ (ask (26, (uint32_t) block, 1).status, SimStatus::notAvailable);
    // Attaching again takes a free block with its defaults.
    const int again = attach (2);
    ASSERT_NE (again, 0);
    EXPECT_EQ (ask (27, (uint32_t) again, 0).value, 0u);
    EXPECT_EQ (ask (27, (uint32_t) again, 2).value, 100u);
}
} // namespace simmodifierblockstest
