#include "sim/SimFrame.h"
#include "sim/SimSongParameters.h"
#include "sim/SimulatedUnit.h"

#include <gtest/gtest.h>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simsongparameterstest
{
// The songs and set lists the simulated unit keeps as Global parameters,
// asked with the unit's own frame writer and reader.
namespace
{
class SimSongParametersTest : public ::testing::Test
{
protected:
    // One envelope request on the Global block; the unit's single reply.
    SimEnvelope ask (uint32_t command, int paramId, float value = 0.0f)
    {
        const auto replies = unit.respondTo (makeSimEnvelope (16, command, 1, (uint32_t) paramId, simFloatBits (value), 0));
        SimEnvelope reply;
        if (replies.size() == 1)
            SimEnvelope::read (SimFrame::read (replies[0]), reply);
        return reply;
    }

    uint32_t changeCount()
    {
        const auto replies = unit.respondTo (makeSimEnvelope (16, 132, 1, 0, 0, 0));
        SimEnvelope reply;
        if (replies.size() == 1)
            SimEnvelope::read (SimFrame::read (replies[0]), reply);
        return reply.value;
    }

    static std::string textOf (const SimEnvelope& reply)
    {
        std::string out;
        for (auto b : reply.payload)
        {
            if (b == 0)
                break;
            out += (char) b;
        }
        return out;
    }

    VirtualMidiDevices devices;
    SimulatedUnit unit { devices, [] { SimulatedUnit::Options o; o.plugIn = false; return o; }() };
};

TEST_F (SimSongParametersTest, ValuesStayWithinTheRangeOfTheirItem)
{
    struct Case
    {
        const char* what;
        int paramId;
        float value;
        uint32_t stored;
    };
    const Case cases[] = {
        { "name word", 8470, 65535.0f, 65535 },     { "name word above", 9110 + 29, 70000.0f, 65535 },
        { "section preset", 12950, 1024.0f, 1024 }, { "section preset above", 13717, 1025.0f, 1024 },
        { "section scene", 13719, 8.0f, 8 },        { "section scene above", 14486, 9.0f, 8 },
        { "slot", 14488, 128.0f, 128 },             { "slot above", 14615, 500.0f, 128 },
        { "set-list name word", 14636, 0x4241, 0x4241 }, { "current set list", 14637, 3.0f, 3 },
        { "current set list above", 14637, 4.0f, 3 },    { "below zero", 12951, -5.0f, 0 },
        { "rounded", 12952, 6.6f, 7 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto set = ask (9, c.paramId, c.value);
        EXPECT_EQ (set.status, 0u);
        const auto read = ask (27, c.paramId);
        EXPECT_EQ (read.status, 0u);
        EXPECT_EQ (read.value, c.stored);
    }

    // The ids between the runs are no parameters of the map.
    for (const int gap : { 13718, 14487, 14616 })
        EXPECT_EQ (SimSongParameters::maximumOf (gap), -1) << gap;
    // 15 resets to 0.
    ask (15, 12950);
    EXPECT_EQ (ask (27, 12950).value, 0u);
}

TEST_F (SimSongParametersTest, EveryChangeMovesTheGlobalChangeCounter)
{
    const auto start = changeCount();
    ask (9, 14488, 5.0f);
    EXPECT_EQ (changeCount(), start + 1);
    ask (9, 14488, 5.0f); // the same value: no change
    EXPECT_EQ (changeCount(), start + 1);
    ask (15, 14488);
    EXPECT_EQ (changeCount(), start + 2);
    ask (27, 14488);
    ask (26, 8470);
    EXPECT_EQ (changeCount(), start + 2);
}

TEST_F (SimSongParametersTest, ReadingTheFirstParameterOfANameAnswersTheWholeName)
{
    const int first = 9110 + 30 * 4 + 5 * 2; // song 4, section 2
    const float words[] = { 'C' + 256.0f * 'h', 'o' + 256.0f * 'r', 'u' + 256.0f * 's', 0.0f, 'x' };
    for (int k = 0; k < 5; ++k)
        ask (9, first + k, words[k]);

    // Up to the first zero byte; the fifth word is past it.
    EXPECT_EQ (textOf (ask (26, first)), "Chorus");
    // Any other parameter answers its number.
    EXPECT_EQ (textOf (ask (26, first + 1)), std::to_string ('o' + 256 * 'r'));
    const auto whole = ask (26, first);
    EXPECT_EQ (whole.valueAsFloat(), words[0]);

    // An odd length ends in the low byte of its last word.
    ask (9, 14617 + 5, 'G' + 256.0f * 'i');
    ask (9, 14617 + 6, 'g');
    EXPECT_EQ (textOf (ask (26, 14617 + 5)), "Gig");

    int textIndex = -1, part = -1;
    const auto* run = findSimTextRun (1, 8470 + 5 * 127 + 4, textIndex, part);
    ASSERT_NE (run, nullptr);
    EXPECT_EQ (textIndex, 127);
    EXPECT_EQ (part, 4);
    EXPECT_EQ (findSimTextRun (1, 12950, textIndex, part), nullptr);
}
}
}
