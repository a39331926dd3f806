#include "device/engine/DeviceLayerFixture.h"

#include "model/ParamNameTables.h"
#include "sim/SimBlockCatalogue.h"

#include <optional>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3devicecommandstest
{
namespace
{
using Identity = enginetest::DeviceLayerFixture::Identity;

class K3DeviceCommandsTest : public enginetest::DeviceLayerFixture
{
protected:
    void SetUp() override
    {
        DeviceLayerFixture::SetUp();
        timer = std::make_unique<enginetest::EngineTimer> (*manager);
    }

    void TearDown() override
    {
        timer.reset();
        DeviceLayerFixture::TearDown();
    }

    // Sends a firmware-version query through the manager after whatever it
    // queued before, and waits until the unit received it: everything queued
    // earlier has reached the unit by then.
    void waitForQueuedRequests()
    {
        const int before = unit->countReceived (0x08);
        juce::MidiMessage marker;
        ASSERT_TRUE (buildGetFirmwareVersion (marker, 16));
        ASSERT_NE (manager->sendRequest (marker, 0, 3000), nullptr);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) > before; }, 5000));
    }

    struct Sent
    {
        uint32_t command, firstArg, secondArg, value;
        bool operator== (const Sent& o) const
        {
            return command == o.command && firstArg == o.firstArg && secondArg == o.secondArg && value == o.value;
        }
        friend void PrintTo (const Sent& s, std::ostream* os)
        {
            *os << "command " << s.command << " (" << s.firstArg << ", " << s.secondArg << ", " << s.value << ")";
        }
    };

    // The requests of commands 86 and 0 the unit received.
    std::vector<Sent> sentBlockCommands()
    {
        std::vector<Sent> out;
        for (uint32_t command : { 0u, 86u })
            for (const auto& e : receivedEnvelopes (command))
                out.push_back ({ e.command, e.firstArg, e.secondArg, e.value });
        return out;
    }

    uint16_t ampWord (int channel, int paramId)
    {
        return unit->withState ([&] (SimUnitState& s) { return s.findBlock (EffectId::firstAmp)->getWord (channel, paramId); });
    }

    std::unique_ptr<enginetest::EngineTimer> timer;
};
}

TEST_F (K3DeviceCommandsTest, CommandEightySixFollowsTheFirmware)
{
    struct Case
    {
        Identity identity;
        uint16_t effectId;
        std::optional<Sent> sent;
    };
    const Case cases[] = {
        { { 19, 6 }, 1, std::nullopt },
        { { 19, 6 }, 58, Sent { 86, 58, 16301, 0 } },
        { { 20, 0, true }, 66, Sent { 86, 66, 16301, 0 } },   // beta 0x54
        { { 19, 5 }, 58, Sent { 86, 58, 10001, 0 } },
        { { 19, 5 }, 1, std::nullopt },
        { { 11, 2 }, 62, Sent { 86, 62, 10001, 0 } },
        { { 11, 2 }, 1, std::nullopt },
        { { 11, 1 }, 1, Sent { 0, 1, 10001, 0 } },             // command 0, even for the Global block
        { { 11, 1 }, 58, Sent { 0, 58, 10001, 0 } },
    };

    for (const auto& c : cases)
    {
        identify (c.identity);
        unit->clearLog();
        manager->sendCommand86ForEffect (c.effectId);
        waitForQueuedRequests();

        const auto expected = c.sent ? std::vector<Sent> { *c.sent } : std::vector<Sent> {};
        EXPECT_EQ (sentBlockCommands(), expected) << c.identity.major << "." << c.identity.minor << " effect " << c.effectId;
    }
}

TEST_F (K3DeviceCommandsTest, NothingIsSentBeforeTheUnitIsIdentified)
{
    identify ({ 33, 0 }, false);
    unit->clearLog();
    manager->sendCommand86ForEffect (58);
    manager->softResetAmpChannel (EffectId::firstAmp, 0, 0);
    waitForQueuedRequests();
    EXPECT_TRUE (sentBlockCommands().empty());
    EXPECT_TRUE (receivedEnvelopes (135).empty());
}

TEST_F (K3DeviceCommandsTest, ASoftResetReturnsTheAmpsCurrentChannelToItsDefaults)
{
    const int driveParam = getParamIdByName (BlockType::amp, "DISTORT_DRIVE");
    ASSERT_GE (driveParam, 0);
    const auto* definition = SimBlockCatalogue::get().findParam (EffectId::firstAmp, driveParam);
    ASSERT_NE (definition, nullptr);
    const uint16_t defaultWord = definition->defaultWord();

    // Channel 0 (the current one) and channel 1 turned away from the default.
    ASSERT_TRUE (unit->setParameter (EffectId::firstAmp, driveParam, 0.93f));
    const uint16_t otherChannelWord = definition->wordFromNormalised (0.61f);
    unit->withState ([&] (SimUnitState& s) { s.findBlock (EffectId::firstAmp)->setWord (1, driveParam, otherChannelWord); });
    ASSERT_NE (ampWord (0, driveParam), defaultWord);

    // Older firmware has no soft reset: nothing goes out.
    identify ({ 28, 5 });
    EXPECT_FALSE (manager->supportsAmpChannelSoftReset (0, 0));
    unit->clearLog();
    manager->softResetAmpChannel (EffectId::firstAmp, 0, 0);
    waitForQueuedRequests();
    EXPECT_TRUE (receivedEnvelopes (135).empty());
    EXPECT_NE (ampWord (0, driveParam), defaultWord);

    identify ({ 28, 6 });
    unit->clearLog();
    manager->softResetAmpChannel (EffectId::firstAmp, 0, 0);
    // The unit logs a request once it has answered it.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! receivedEnvelopes (135).empty(); }, 5000));
    EXPECT_EQ (ampWord (0, driveParam), defaultWord);
    EXPECT_EQ (ampWord (1, driveParam), otherChannelWord);

    const auto sent = receivedEnvelopes (135);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].firstArg, (uint32_t) EffectId::firstAmp);
    EXPECT_EQ (sent[0].secondArg, 16301u);
    EXPECT_EQ (sent[0].value, 0u);
}

TEST_F (K3DeviceCommandsTest, TheUnitRefusesASoftResetOfABlockThatIsNoAmp)
{
    identify ({ 33, 0 });
    const auto before = unit->withState ([] (SimUnitState& s) { return s.findBlock (EffectId::firstReverb)->values; });

    juce::MidiMessage request;
    DeviceMessageCodec codec;
    ASSERT_TRUE (codec.buildCommand (request, 135, EffectId::firstReverb, 16301, 0));
    const auto replies = unit->respondTo (request);
    ASSERT_EQ (replies.size(), 1u);
    ASSERT_TRUE (decodeParamReply (&replies[0], &codec.getReply()));
    EXPECT_EQ (codec.getReply().status, 2u);
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.findBlock (EffectId::firstReverb)->values; }), before);
}
} // namespace k3devicecommandstest
