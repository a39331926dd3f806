#include "manager/ManageThreadFixture.h"

#include "base/GlobalConfiguration.h"
#include "model/EditorControlKinds.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"
#include "model/K3EffectLayoutManager.h"
#include "sim/SimEnvelopeWrap.h"

#include <atomic>
#include <cstring>
#include <mutex>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace managethreadamptest
{
namespace
{
using managethreadtest::ManageThreadFixture;

constexpr uint16_t amp1 = 58, amp2 = 59;

float floatOf (uint32_t bits)
{
    float f = 0.0f;
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}

class ManageThreadAmpTest : public ManageThreadFixture
{
protected:
    int channelsOf (uint16_t amp)
    {
        return unit->withState ([amp] (SimUnitState& s) {
            auto* block = s.findBlock (amp);
            return block != nullptr ? block->channelCount() : 0;
        });
    }

    // The received envelope commands of the operation as letters: P change
    // preset, I block information, C channel, R a run of parameter reads, X
    // reset, W a run of writes, T soft reset, S store.
    std::string commandPattern() const
    {
        std::string out;
        for (auto command : receivedSequence())
        {
            char c = 0;
            switch (command)
            {
                case 39: c = 'P'; break;
                case 1: c = 'I'; break;
                case 22: c = 'C'; break;
                case 26: case 27: c = 'R'; break;
                case 52: c = 'X'; break;
                case 9: case 82: c = 'W'; break;
                case 135: c = 'T'; break;
                case 38: c = 'S'; break;
                default: break;
            }
            if (c == 0 || ((c == 'R' || c == 'W') && ! out.empty() && out.back() == c))
                continue;
            out += c;
        }
        return out;
    }

    static std::string repeat (const std::string& s, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    }

    // The parameter of the amp's bypass button on its first editor page.
    uint16_t bypassButtonParam()
    {
        auto* layouts = app->get().getLayoutManager();
        auto* layout = layouts->findLayoutForType (layouts->getBlockTypeOfEffect (amp1));
        EXPECT_NE (layout, nullptr);
        if (layout == nullptr || layout->variants.isEmpty())
            return 0xFFFF;
        juce::Array<EffectPage*> pages;
        layout->findVariantForValueAnyVersion (0)->collectPagesNumbered (0, pages);
        for (auto* page : pages)
            for (auto* control : page->pageControls)
                if (control->kind == EditorControlKind::btnBypass && control->hasParameter)
                    return control->parameterId;
        return 0xFFFF;
    }
};
}

TEST_F (ManageThreadAmpTest, UpdateReadsResetsAndRewritesEveryChannelOfBothAmps)
{
    withBothAmps (5);
    const int channels1 = channelsOf (amp1), channels2 = channelsOf (amp2);
    ASSERT_GT (channels1, 1);
    ASSERT_GT (channels2, 1);
    unit->clearLog();

    auto thread = makeThread();
    thread->addJob (0, 5);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::updateAmpChannels));
    EXPECT_TRUE (thread->isJobDone (0));

    EXPECT_EQ (commandPattern(), "PI" + repeat ("CRXW", channels1) + "C" + "I" + repeat ("CRXW", channels2) + "CS");
    // Every channel's writes are those of the values read before its reset:
    // as many writes as reads, less the model read (parameter 0).
    const auto reads = receivedEnvelopes (26).size() + receivedEnvelopes (27).size();
    const auto writes = receivedEnvelopes (9).size() + receivedEnvelopes (82).size();
    EXPECT_EQ (writes + (size_t) (channels1 + channels2), reads);
}

TEST_F (ManageThreadAmpTest, AFailedReadLeavesTheAmpUnresetAndTheJobNotDone)
{
    withBothAmps (6);
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            ctx.replyEnvelopeStatus (r, 2);
        });
    });
    unit->clearLog();

    auto thread = makeThread();
    thread->addJob (0, 6);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::updateAmpChannels));
    EXPECT_FALSE (thread->isJobDone (0));
    EXPECT_EQ (unit->countEnvelopeRequests (52), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (38), 0);
}

TEST_F (ManageThreadAmpTest, AnAmpWithoutChannelsOnlyGetsItsChannelSet)
{
    withBothAmps (7);
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (1, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            std::vector<uint8_t> record;
            const auto status = ctx.state.getBlockRecord ((int) r.firstArg, record);
            if (status != 0)
                return ctx.replyEnvelopeStatus (r, status);
            if (r.firstArg == amp2 && record.size() >= 28)
                std::fill (record.begin() + 24, record.begin() + 28, (uint8_t) 0);
            ctx.replyEnvelope (r, r.firstArg, 0, 0, 0, record);
        });
    });
    const int channels1 = channelsOf (amp1);
    unit->clearLog();

    for (auto code : { TarqonManageThread::updateAmpChannels, TarqonManageThread::softResetAmps })
    {
        SCOPED_TRACE (code);
        unit->clearLog();
        auto thread = makeThread();
        thread->addJob (0, 7);
        ASSERT_TRUE (runOperation (*thread, code));
        EXPECT_TRUE (thread->isJobDone (0));
        const std::string first = code == TarqonManageThread::updateAmpChannels ? repeat ("CRXW", channels1) : repeat ("CT", channels1);
        EXPECT_EQ (commandPattern(), "PI" + first + "C" + "I" + "C" + "S");
    }
}

TEST_F (ManageThreadAmpTest, SoftResetSendsItsCommandToEveryChannel)
{
    withBothAmps (8);
    const int channels1 = channelsOf (amp1), channels2 = channelsOf (amp2);
    unit->clearLog();

    auto thread = makeThread();
    thread->addJob (0, 8);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::softResetAmps));
    EXPECT_TRUE (thread->isJobDone (0));
    EXPECT_EQ (commandPattern(), "PI" + repeat ("CT", channels1) + "CI" + repeat ("CT", channels2) + "CS");

    const auto resets = receivedEnvelopes (135);
    ASSERT_EQ ((int) resets.size(), channels1 + channels2);
    for (size_t i = 0; i < resets.size(); ++i)
    {
        EXPECT_EQ (resets[i].firstArg, i < (size_t) channels1 ? amp1 : amp2);
        EXPECT_EQ (resets[i].secondArg, 16301u);
        EXPECT_EQ (resets[i].value, 0u);
    }
}

TEST_F (ManageThreadAmpTest, StatusNamesPresetAmpAndChannelLetterWithTheDisplayOffset)
{
    withBothAmps (12);
    settings().presetNumberOffset = 1;
    auto thread = makeThread();
    auto* raw = thread.get();

    std::mutex seenLock;
    juce::StringArray seen;
    unit->addHandlers ([raw, &seenLock, &seen] (SimHandlerTable& table) {
        table.setEnvelopeHandler (22, [raw, &seenLock, &seen] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            juce::String text;
            raw->getProgress (text);
            {
                std::lock_guard<std::mutex> guard (seenLock);
                seen.addIfNotAlreadyThere (text);
            }
            ctx.replyEnvelopeStatus (r, ctx.state.setChannel ((int) r.firstArg, (int) r.value));
        });
    });

    thread->addJob (0, 12);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::updateAmpChannels));
    std::lock_guard<std::mutex> guard (seenLock);
    EXPECT_TRUE (seen.contains ("Preset 13: Updating AMP2 channel D")) << seen.joinIntoString (" | ");
    EXPECT_TRUE (seen.contains ("Preset 13: Updating AMP1 channel A"));
}

TEST_F (ManageThreadAmpTest, ABypassButtonValueIsWrittenBackTruncated)
{
    withBothAmps (9);
    const auto bypass = bypassButtonParam();
    ASSERT_NE (bypass, 0xFFFF);
    unit->addHandlers ([bypass] (SimHandlerTable& table) {
        table.setEnvelopeHandler (26, [bypass] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            SimParamReading reading;
            const auto status = ctx.state.readParameter ((int) r.firstArg, (int) r.secondArg, reading);
            if (status != 0)
                return ctx.replyEnvelopeStatus (r, status);
            const float value = r.secondArg == bypass ? 3.7f : reading.normalised;
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (value), 0, SimEnvelopeWrap::textPayload (reading.text));
        });
    });
    unit->clearLog();

    auto thread = makeThread();
    thread->addJob (0, 9);
    ASSERT_TRUE (runOperation (*thread, TarqonManageThread::updateAmpChannels));

    const auto writes = receivedEnvelopes (9);
    int bypassWrites = 0;
    for (const auto& w : writes)
        if (w.secondArg == bypass)
        {
            ++bypassWrites;
            EXPECT_EQ (floatOf (w.value), 3.0f);
        }
    EXPECT_EQ (bypassWrites, channelsOf (amp1) + channelsOf (amp2));
}
}
