#include "device/link/TransportFixture.h"
#include "support/TransportCheck.h"

#include "device/link/DeviceMessageCodec.h"
#include "sim/SimFootController.h"

#include <cstring>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace simfootcontrollertest
{
// The simulated unit's foot-controller blocks, asked through the editor's
// transport and envelope codec as the device operations ask them.
namespace
{
constexpr uint16_t footController = 199;
constexpr uint16_t presetPk = 200;

uint32_t floatBits (float f)
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof bits);
    return bits;
}

class SimFootControllerTest : public TransportFixture
{
protected:
    // One round trip; false when the request did not complete with a reply.
    bool roundTrip (const juce::MidiMessage& message, juce::MidiMessage& reply)
    {
        auto request = makeRequest (message);
        if (! transport->enqueue (testsupport::sentByTheTest (request.get())) || ! waitEnded (*request))
            return false;
        return request->getState() == SysExRequest::complete && request->getReply (0, reply);
    }

    // Command 9 or 15 with the value as a float; the reply's status.
    uint32_t set (uint16_t effect, uint16_t param, float value, uint32_t command = 9)
    {
        juce::MidiMessage message, reply;
        codec.buildCommand (message, command, effect, param, floatBits (value));
        if (! roundTrip (message, reply))
            return 0xFFFF;
        return codec.readStatus (reply);
    }

    // Command 27, the reply's value taken as a signed 16-bit number.
    bool get (uint16_t effect, uint16_t param, int& value, uint32_t* status = nullptr)
    {
        juce::MidiMessage message, reply;
        codec.buildGetParameter (message, effect, param);
        if (! roundTrip (message, reply))
            return false;
        uint32_t block = 0, parameter = 0, raw = 0;
        const auto s = codec.readCommand27Reply (reply, block, parameter, raw);
        if (status != nullptr)
            *status = s;
        if (s != 0 || block != effect || parameter != param)
            return false;
        value = static_cast<int16_t> (raw);
        return true;
    }

    // Command 26: the display text.
    bool getText (uint16_t effect, uint16_t param, juce::String& text)
    {
        juce::MidiMessage message, reply;
        codec.buildGetParameterValue (message, effect, param);
        if (! roundTrip (message, reply))
            return false;
        uint32_t block = 0, parameter = 0;
        float value = 0;
        char buffer[32] = {};
        if (codec.readCommand26Reply (reply, block, parameter, value, buffer) != 0)
            return false;
        text = juce::String (buffer);
        return true;
    }

    // A text written one character per parameter, 0 past its end.
    bool setText (uint16_t effect, uint16_t first, int length, const juce::String& text)
    {
        for (int i = 0; i < length; ++i)
            if (set (effect, (uint16_t) (first + i), i < text.length() ? (float) text[i] : 0.0f) != 0)
                return false;
        return true;
    }

    int unitValue (int effect, int param)
    {
        return unit->withState ([=] (SimUnitState& s) { return SimFootController::getValue (s, effect, param); });
    }

    DeviceMessageCodec codec;
};
}

TEST_F (SimFootControllerTest, ValuesAreWrittenAndReadAsSigned16BitNumbers)
{
    // Layout 3, switch 5 (N = 41): category, a parameter value, ring colour,
    // a hold layout link.
    struct Case { uint16_t param; float value; int expected; };
    for (auto c : { Case { 41, 4.0f, 4 }, Case { 324 + 3 * 72 + 5 * 6 + 2, -12.0f, -12 },
                    Case { 41 + 4618, 12.0f, 12 }, Case { 41 + 5270, 65535.0f, -1 }, Case { 6516, 32767.0f, 32767 } })
    {
        ASSERT_EQ (set (footController, c.param, c.value), 0u) << c.param;
        int value = 0;
        ASSERT_TRUE (get (footController, c.param, value)) << c.param;
        EXPECT_EQ (value, c.expected) << c.param;
        EXPECT_EQ (unitValue (footController, c.param), c.expected);
    }
}

TEST_F (SimFootControllerTest, OverridesStartAtNoneAndClearBackToIt)
{
    const uint16_t override37 = 960 + 37; // layout 3, switch 1
    int value = 0;
    ASSERT_TRUE (get (presetPk, override37, value));
    EXPECT_EQ (value, -1);

    ASSERT_EQ (set (presetPk, override37, 5.0f), 0u);
    ASSERT_TRUE (get (presetPk, override37, value));
    EXPECT_EQ (value, 5);

    ASSERT_EQ (set (presetPk, override37, 0.0f, 15), 0u); // reset to the default
    ASSERT_TRUE (get (presetPk, override37, value));
    EXPECT_EQ (value, -1);

    ASSERT_EQ (set (presetPk, override37, -1.0f), 0u);
    juce::MidiMessage message, reply;
    codec.buildGetParameter (message, presetPk, override37);
    ASSERT_TRUE (roundTrip (message, reply));
    uint32_t block = 0, parameter = 0, raw = 0;
    ASSERT_EQ (codec.readCommand27Reply (reply, block, parameter, raw), 0u);
    EXPECT_EQ (raw, 0xFFFFu); // the unit reports the word

    // Every other parameter resets to 0.
    ASSERT_EQ (set (footController, 7, 3.0f), 0u);
    ASSERT_EQ (set (footController, 7, 0.0f, 15), 0u);
    ASSERT_TRUE (get (footController, 7, value));
    EXPECT_EQ (value, 0);
}

TEST_F (SimFootControllerTest, TextsAreWrittenByCharacterAndReadAsTheFirstParametersDisplayText)
{
    // The name of layout 7 and the tap and hold texts of layout 2, switch 11.
    const uint16_t name7 = 1944 + 7 * 32;
    ASSERT_TRUE (setText (footController, name7, 32, "Worship Set"));
    juce::String text;
    ASSERT_TRUE (getText (footController, name7, text));
    EXPECT_EQ (text, "Worship Set");
    EXPECT_EQ (unitValue (footController, name7 + 11), 0);

    const int n = 2 * 12 + 11;
    ASSERT_TRUE (setText (footController, (uint16_t) (2241 + n * 11), 11, "ABC"));
    ASSERT_TRUE (setText (footController, (uint16_t) (3429 + n * 11), 11, "LONGEST TXT"));
    ASSERT_TRUE (getText (footController, (uint16_t) (2241 + n * 11), text));
    EXPECT_EQ (text, "ABC");
    ASSERT_TRUE (getText (footController, (uint16_t) (3429 + n * 11), text));
    EXPECT_EQ (text, "LONGEST TXT"); // ends with its block, not in the next switch's text
    EXPECT_EQ (unitValue (footController, 2241 + n * 11), 'A');
    EXPECT_EQ (unitValue (footController, 2241 + n * 11 + 3), 0);

    // A per-preset switch's tap text, and a number's text.
    ASSERT_TRUE (setText (presetPk, 432 + 23 * 11, 11, "Boost"));
    ASSERT_TRUE (getText (presetPk, 432 + 23 * 11, text));
    EXPECT_EQ (text, "Boost");
    ASSERT_EQ (set (footController, 100, -3.0f), 0u);
    ASSERT_TRUE (getText (footController, 100, text));
    EXPECT_EQ (text, "-3");
}

TEST_F (SimFootControllerTest, CategoriesAndFunctionsReadAsTheirNamesWithTheirValues)
{
    struct Case
    {
        uint16_t effect, category, function;
        int categoryValue, functionValue;
        const char* categoryText;
        const char* functionText;
    };
    // Layout switches (tap, hold) and per-preset switches (tap, hold).
    for (auto c : { Case { footController, 5, 113, 4, 1, "Effect", "Chan Select" },
                    Case { footController, 972 + 30, 1080 + 30, 13, 2, "Song Section", "Inc / Dec" },
                    Case { presetPk, 3, 27, 8, 1, "Looper", "Play/Stop" },
                    Case { presetPk, 216 + 20, 240 + 20, 9, 0, "Per-Preset", "Placeholder" } })
    {
        ASSERT_EQ (set (c.effect, c.category, (float) c.categoryValue), 0u);
        ASSERT_EQ (set (c.effect, c.function, (float) c.functionValue), 0u);
        juce::MidiMessage message, reply;
        codec.buildGetParameterValue (message, c.effect, c.category);
        ASSERT_TRUE (roundTrip (message, reply));
        uint32_t block = 0, parameter = 0;
        float value = 0;
        char buffer[32] = {};
        ASSERT_EQ (codec.readCommand26Reply (reply, block, parameter, value, buffer), 0u);
        EXPECT_EQ (juce::String (buffer), c.categoryText);
        EXPECT_EQ (value, (float) c.categoryValue); // the stored value, not 0
        juce::String text;
        ASSERT_TRUE (getText (c.effect, c.function, text));
        EXPECT_EQ (text, c.functionText);
    }
}

TEST_F (SimFootControllerTest, ParametersPastTheBlocksAreRefused)
{
    struct Case { uint16_t effect, param; };
    for (auto c : { Case { footController, 6517 }, Case { presetPk, 1525 }, Case { presetPk, 0xFFFF } })
    {
        int value = 0;
        uint32_t status = 0;
        EXPECT_FALSE (get (c.effect, c.param, value, &status)) << c.effect << ":" << c.param;
        EXPECT_NE (status, 0u);
        EXPECT_NE (set (c.effect, c.param, 1.0f), 0u) << c.effect << ":" << c.param;
    }
    // A value the 16-bit word cannot hold changes nothing.
    EXPECT_NE (set (footController, 5, 70000.0f), 0u);
    EXPECT_NE (set (footController, 5, -40000.0f), 0u);
    EXPECT_EQ (unitValue (footController, 5), 0);
}

TEST_F (SimFootControllerTest, PerPresetBlockBelongsToThePresetAndLayoutsToTheUnit)
{
    ASSERT_EQ (set (presetPk, 3, 7.0f), 0u);          // per-preset switch 4's category
    ASSERT_EQ (set (presetPk, 960, 2.0f), 0u);        // layout 1, switch 1 override
    ASSERT_EQ (set (footController, 0, 4.0f), 0u);    // layout 1, switch 1 category

    juce::MidiMessage message, reply;
    codec.buildStorePreset (message, 0);
    ASSERT_TRUE (roundTrip (message, reply));
    ASSERT_EQ (codec.readStatus (reply), 0u);
    codec.buildChangePreset (message, 1);
    ASSERT_TRUE (roundTrip (message, reply));
    ASSERT_EQ (codec.readStatus (reply), 0u);

    int value = 0;
    ASSERT_TRUE (get (presetPk, 3, value));
    EXPECT_EQ (value, 0);
    ASSERT_TRUE (get (presetPk, 960, value));
    EXPECT_EQ (value, -1);
    ASSERT_TRUE (get (footController, 0, value));
    EXPECT_EQ (value, 4);

    codec.buildChangePreset (message, 0);
    ASSERT_TRUE (roundTrip (message, reply));
    ASSERT_TRUE (get (presetPk, 3, value));
    EXPECT_EQ (value, 7);
    ASSERT_TRUE (get (presetPk, 960, value));
    EXPECT_EQ (value, 2);
}

TEST_F (SimFootControllerTest, WritesCountAsChangesAndOtherBlocksAnswerAsBefore)
{
    juce::MidiMessage message, reply;
    auto changeCount = [&] (uint16_t effect) {
        codec.buildCommand132 (message, effect);
        uint32_t block = 0, count = 0;
        EXPECT_TRUE (roundTrip (message, reply));
        EXPECT_EQ (codec.readCommand132Reply (reply, block, count), 0u);
        return count;
    };

    const auto before = changeCount (footController);
    ASSERT_EQ (set (footController, 12, 1.0f), 0u);
    EXPECT_GT (changeCount (footController), before);
    const auto unchanged = changeCount (footController);
    ASSERT_EQ (set (footController, 12, 1.0f), 0u); // the same value again
    EXPECT_EQ (changeCount (footController), unchanged);

    ASSERT_EQ (set (presetPk, 12, 1.0f), 0u);
    EXPECT_TRUE (unit->withState ([] (SimUnitState& s) { return s.isEdited(); }));

    // The Global block is still answered by the ordinary parameter commands.
    int value = 0;
    EXPECT_TRUE (get (1, 0, value));
}
} // namespace simfootcontrollertest
