// The pages' communication mixin against the simulated unit, through the
// real transport: coalescing, delivery order, undo steps, block counters,
// names and the other writers.

#include "device/engine/EngineFixture.h"
#include "support/PortPassForTests.h"

#include "device/engine/K3ComponentComm.h"
#include "device/link/ParamAddressForTests.h"
#include "device/link/SysExRequest.h"
#include "model/K3EffectManager.h"
#include "model/ParamNameTables.h"
#include "widgets/QVLEffectParam_Impl.h"
#include "platform/ProgramClock.h"
#include "sim/SimFrame.h"
#include "sim/SimModifiers.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3componentcommtest
{
namespace
{
const uint16_t amp = static_cast<uint16_t> (EffectId::firstAmp);
const uint16_t reverb = static_cast<uint16_t> (EffectId::firstReverb);
const uint16_t drive = static_cast<uint16_t> (getParamIdByName (BlockType::amp, "DISTORT_DRIVE"));
const uint16_t bass = static_cast<uint16_t> (getParamIdByName (BlockType::amp, "DISTORT_BASS"));
const uint16_t ampType = static_cast<uint16_t> (getParamIdByName (BlockType::amp, "DISTORT_TYPE"));
const uint16_t reverbGlobalMix = static_cast<uint16_t> (getParamIdByName (BlockType::reverb, "REVERB_GLOBALMIX"));

// A control's binding, as the page's controls carry one.
struct Binding : public QVLEffectParam_Impl
{
    void paramNameChanged() override {}
};

// A device page as far as the mixin sees one: it records every callback and,
// as the editor pages do, stores each value it receives in the effect
// manager.
class TestPage : public K3ComponentComm
{
public:
    TestPage() : K3ComponentComm ("the test page") {}
    struct Call
    {
        std::string kind;
        uint32_t first = 0;
        uint32_t second = 0;
        float value = 0.0f;
        int32_t index = 0;
        juce::String text;
    };

    std::vector<Call> calls;
    std::vector<uint8_t> rawFunctions;

    void parameterValueReceived (ParamValue& v) override
    {
        calls.push_back ({ "value", v.effectId, v.paramId, v.value, v.valueIndex, v.displayText });
        if (effectManager != nullptr)
            effectManager->storeParamValue (0, v);
    }
    void command25Received (ParamValue& v) override { calls.push_back ({ "25", v.effectId, v.paramId, v.value, v.valueIndex, {} }); }
    void parameterReceived (ParamValue& v) override { calls.push_back ({ "param", v.effectId, v.paramId, 0.0f, v.valueIndex, {} }); }
    void paramInfoReceived (uint16_t e, uint16_t p) override { calls.push_back ({ "info", e, p, 0.0f, 0, {} }); }
    void statusReceived (uint32_t status) override { calls.push_back ({ "status", status, 0, 0.0f, 0, {} }); }
    void blockCounterReceived (uint16_t block, uint32_t count) override { calls.push_back ({ "counter", block, count, 0.0f, 0, {} }); }
    void blockDataReceived (uint16_t block, const BlockDump& dump, const juce::MemoryBlock& bytes) override
    {
        calls.push_back ({ "block", block, static_cast<uint32_t> (dump.words.size()), 0.0f, 0, {} });
        blockBytes.assign (static_cast<const uint8_t*> (bytes.getData()), static_cast<const uint8_t*> (bytes.getData()) + bytes.getSize());
    }
    void command35DataReceived (uint32_t first, uint32_t second, const uint8_t* data, int words) override
    {
        calls.push_back ({ "35", first, second, 0.0f, words, {} });
        // The whole buffer, beyond the words the reply carried as well.
        dataBytes.assign (data, data + K3ComponentComm::dataBufferSize);
    }
    void command57Received (uint32_t first, uint32_t second, uint32_t value) override
    {
        calls.push_back ({ "57", first, second, 0.0f, static_cast<int32_t> (value), {} });
    }
    void blockStringReceived (uint32_t effect, uint32_t param, int unused, const juce::String& text) override
    {
        calls.push_back ({ "string", effect, param, 0.0f, unused, text });
    }
    void cabNameReceived (const juce::String& name, uint32_t value) override
    {
        calls.push_back ({ "cab", 0, 0, 0.0f, static_cast<int32_t> (value), name });
    }
    void command88Received (uint32_t first, uint32_t value) override { calls.push_back ({ "88", first, value, 0.0f, 0, {} }); }
    void command90Received (uint32_t first, uint32_t value) override { calls.push_back ({ "90", first, value, 0.0f, 0, {} }); }
    void command115Received (uint32_t first, uint32_t value) override { calls.push_back ({ "115", first, value, 0.0f, 0, {} }); }
    void rawReplyReceived (SysExRequest* request, uint8_t function) override
    {
        calls.push_back ({ "raw", function, 0, 0.0f, 0, {} });
        rawFunctions.push_back (function);
        juce::ignoreUnused (request);
    }

    std::vector<std::string> kinds() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            out.push_back (c.kind);
        return out;
    }

    int numPending() const { return pending.size(); }
    bool holdsBackASet() const { return setSlots[0].deferred.effectId != 0 || setSlots[1].deferred.effectId != 0; }
    bool idle() const { return pending.isEmpty() && ! holdsBackASet(); }
    BlockSetCnt& blocks() { return watchedBlocks; }
    void setModel (uint8_t model) { codec.setModel (model); }

    // Sends any envelope command the codec builds.
    SysExRequest* sendEnvelope (uint32_t command, uint32_t first, uint32_t second, uint32_t value)
    {
        juce::MidiMessage message;
        codec.buildCommand (message, command, first, second, value);
        return sendRequest (message);
    }

    SysExRequest* requestBlockString (uint16_t effect, uint16_t param, uint32_t index)
    {
        juce::MidiMessage message;
        codec.buildGetBlockString (message, effect, param, index);
        return sendRequest (message);
    }

    int32_t getLastDataArg() const { return lastDataArg; }
    bool holdsBackInSlot (int slot) const { return setSlots[slot].deferred.effectId != 0; }

    std::vector<uint8_t> blockBytes;
    std::vector<uint8_t> dataBytes;
};

class K3ComponentCommTest : public enginetest::EngineFixture
{
protected:
    Tier3GlobalConfiguration& settings() { return *app->get().getConfiguration(); }

    // Runs the page's timer until the condition holds.
    bool pump (TestPage& page, const std::function<bool()>& condition, int deadlineMs = 10000)
    {
        return testsupport::pumpUntil ([&] {
            page.processReplies();
            return condition();
        }, deadlineMs);
    }

    bool settle (TestPage& page) { return pump (page, [&] { return page.idle(); }); }

    // The envelope requests of one command the unit received, in order.
    std::vector<SimEnvelope> received (uint32_t command)
    {
        std::vector<SimEnvelope> out;
        for (const auto& entry : unit->getLog())
        {
            SimEnvelope envelope;
            if (SimEnvelope::read (SimFrame::read (entry.frame), envelope) && envelope.command == command)
                out.push_back (envelope);
        }
        return out;
    }

    std::vector<float> setValuesReceived (uint32_t command, uint16_t effect, uint16_t param)
    {
        std::vector<float> out;
        for (const auto& e : received (command))
            if (e.firstArg == effect && e.secondArg == param)
                out.push_back (e.valueAsFloat());
        return out;
    }

    float unitValue (uint16_t effect, uint16_t param)
    {
        return unit->withState ([=] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (effect, param, reading);
            return reading.normalised;
        });
    }

    // The unit's value as the editor caches it after a read.
    void readIntoCache (TestPage& page, uint16_t effect, uint16_t param)
    {
        const auto before = page.calls.size();
        ASSERT_NE (page.requestParameterValue (effect, param), nullptr);
        ASSERT_TRUE (pump (page, [&] { return page.calls.size() > before; }));
    }
};

constexpr float wordPrecision = 1.0f / 65535.0f;
}

//==============================================================================
TEST_F (K3ComponentCommTest, FiftyQuickSetsOfOneParameterReachTheUnitAsTheFirstAndTheLastValue)
{
    TestPage page;
    unit->clearLog();
    ASSERT_EQ (settings().busyOperationCount, 0);

    for (int i = 0; i < 50; ++i)
        page.setParameter (address (amp, drive, 82, static_cast<float> (i) / 49.0f), true, nullptr);

    // One set is on its way, the newest value is held back, and the
    // application counts as busy meanwhile.
    EXPECT_EQ (page.numPending(), 1);
    EXPECT_TRUE (page.holdsBackASet());
    EXPECT_EQ (settings().busyOperationCount, 1);

    ASSERT_TRUE (settle (page));
    EXPECT_EQ (setValuesReceived (82, amp, drive), (std::vector<float> { 0.0f, 1.0f }));
    EXPECT_EQ (settings().busyOperationCount, 0);
    EXPECT_NEAR (unitValue (amp, drive), 1.0f, wordPrecision);

    // Both sets were answered with the value the unit now holds.
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "value", "value" }));
    EXPECT_FLOAT_EQ (page.calls[1].value, 1.0f);
    EXPECT_EQ (page.calls[1].first, amp);
    EXPECT_EQ (page.calls[1].second, drive);
}

TEST_F (K3ComponentCommTest, OnlyCoalescingSetsOfTheSameEffectParameterAndCommandAreHeldBack)
{
    struct Case
    {
        const char* what;
        ParamAddress second;
        bool coalesce;
        bool heldBack;
    };
    const Case cases[] = {
        { "same address, coalescing", address (amp, drive, 82, 0.7f), true, true },
        { "another parameter", address (amp, bass, 82, 0.7f), true, false },
        { "without coalescing", address (amp, drive, 82, 0.7f), false, false },
        { "another command", address (amp, drive, 9, 7.0f), true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestPage page;
        unit->clearLog();
        page.setParameter (address (amp, drive, 82, 0.2f), true, nullptr);
        page.setParameter (c.second, c.coalesce, nullptr);
        EXPECT_EQ (page.numPending(), c.heldBack ? 1 : 2);
        EXPECT_EQ (page.holdsBackASet(), c.heldBack);
        ASSERT_TRUE (settle (page));
        EXPECT_EQ (received (82).size() + received (9).size(), 2u);
        EXPECT_EQ (settings().busyOperationCount, 0);
    }
}

TEST_F (K3ComponentCommTest, ASetOnItsWayThatTimesOutReleasesTheHeldBackValueWithoutACallback)
{
    auto& clock = useManualClock();
    TestPage page;
    unit->setSilentCommand (82, true);

    page.setParameter (address (amp, drive, 82, 0.25f), true, nullptr);
    page.setParameter (address (amp, drive, 82, 0.75f), true, nullptr);
    ASSERT_TRUE (pump (page, [&] { return received (82).size() == 1; }));
    EXPECT_TRUE (page.holdsBackASet());

    unit->setSilentCommand (82, false);
    clock.advance (3001);
    ASSERT_TRUE (settle (page));

    EXPECT_EQ (setValuesReceived (82, amp, drive), (std::vector<float> { 0.25f, 0.75f }));
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "value" }));
    EXPECT_NEAR (page.calls[0].value, 0.75f, wordPrecision);
    EXPECT_EQ (settings().busyOperationCount, 0);
}

//==============================================================================
TEST_F (K3ComponentCommTest, CallbacksComeInSendingOrderWhateverOrderTheRepliesTake)
{
    auto& clock = useManualClock();
    TestPage page;

    // The unit answers frames in swapped pairs: the answer to the value
    // request is held back until the status request has been answered, which
    // the transport sends only once the value request has timed out.
    unit->setReplyReordering (true);
    page.requestParameterValue (amp, drive);      // answered late: no callback
    page.requestStatus();
    page.requestParameter (amp, ampType);         // held back in turn: no callback
    page.sendControlChange (7, 100);
    page.sendModeSelect (8);

    ASSERT_TRUE (pump (page, [&] { return received (26).size() == 1; }));
    page.processReplies();
    EXPECT_TRUE (page.calls.empty());
    EXPECT_EQ (page.numPending(), 5);

    clock.advance (3001);
    ASSERT_TRUE (pump (page, [&] { return received (27).size() == 1; }));
    page.processReplies();
    EXPECT_EQ (page.kinds(), (std::vector<std::string> { "status" }));

    clock.advance (3001);
    ASSERT_TRUE (settle (page));
    EXPECT_EQ (page.kinds(), (std::vector<std::string> { "status", "raw", "raw" }));
    EXPECT_EQ (page.rawFunctions, (std::vector<uint8_t> { 0x00, 0x12 }));
    unit->setReplyReordering (false);
}

TEST_F (K3ComponentCommTest, AFinishedRequestWaitsForTheOneSentBeforeIt)
{
    TestPage page;
    auto* transport = manager->getTransport();

    // The first request's answer is held back; the ones behind it are
    // withdrawn and end (cancelled) while it is still on its way.
    unit->setReplyReordering (true);
    auto* first = page.requestParameterValue (amp, drive);
    auto* second = page.requestStatus();
    auto* third = page.requestParameter (amp, ampType);
    ASSERT_TRUE (pump (page, [&] { return received (26).size() == 1; }));
    juce::Array<SysExRequest*> later { second, third };
    transport->markCancelRequested (later);
    transport->requestPurge();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return second->getState() == SysExRequest::cancelled
                                                      && third->getState() == SysExRequest::cancelled; }, 5000));

    page.processReplies();
    EXPECT_EQ (page.numPending(), 3);
    EXPECT_TRUE (page.calls.empty());
    EXPECT_EQ (first->getState(), SysExRequest::pending);

    // The held answer goes out: the first is delivered, the withdrawn ones
    // are dropped without callbacks, all in one pass.
    unit->setReplyReordering (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return first->getState() == SysExRequest::complete; }, 5000));
    page.processReplies();
    EXPECT_EQ (page.kinds(), (std::vector<std::string> { "value" }));
    EXPECT_EQ (page.numPending(), 0);
}

//==============================================================================
TEST_F (K3ComponentCommTest, TwoEditsFiftyMsApartAreOneUndoStepThatUndoAndRedoApply)
{
    auto& clock = useManualClock();
    TestPage page;
    juce::UndoManager undo;

    ASSERT_TRUE (unit->setParameter (amp, drive, 0.3f));
    readIntoCache (page, amp, drive);

    page.setParameter (address (amp, drive, 82, 0.6f), true, &undo);
    ASSERT_TRUE (settle (page));
    clock.advance (50);
    page.setParameter (address (amp, drive, 82, 0.8f), true, &undo);
    ASSERT_TRUE (settle (page));
    EXPECT_NEAR (unitValue (amp, drive), 0.8f, wordPrecision);

    EXPECT_EQ (undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 2);

    ASSERT_TRUE (undo.undo());
    ASSERT_TRUE (settle (page));
    EXPECT_NEAR (unitValue (amp, drive), 0.3f, wordPrecision);
    EXPECT_FALSE (undo.canUndo());

    ASSERT_TRUE (undo.redo());
    ASSERT_TRUE (settle (page));
    EXPECT_NEAR (unitValue (amp, drive), 0.8f, wordPrecision);
}

TEST_F (K3ComponentCommTest, EditsJoinAnUndoStepOnlyWithinOneHundredMsOfTheSameAddressAndCommand)
{
    struct Edit
    {
        uint32_t delayMs;
        ParamAddress address;
    };
    struct Case
    {
        const char* what;
        std::vector<Edit> edits;
        int steps;
    };
    const Case cases[] = {
        { "99 ms apart", { { 0, address (amp, drive, 82, 0.1f) }, { 99, address (amp, drive, 82, 0.2f) } }, 1 },
        { "100 ms apart", { { 0, address (amp, drive, 82, 0.1f) }, { 100, address (amp, drive, 82, 0.2f) } }, 2 },
        { "another parameter between",
          { { 0, address (amp, drive, 82, 0.1f) }, { 10, address (amp, bass, 82, 0.5f) }, { 10, address (amp, drive, 82, 0.2f) } }, 3 },
        { "another command", { { 0, address (amp, drive, 82, 0.1f) }, { 10, address (amp, drive, 9, 4.0f) } }, 2 },
    };

    auto& clock = useManualClock();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clock.advance (1000);
        TestPage page;
        juce::UndoManager undo;
        readIntoCache (page, amp, drive);
        readIntoCache (page, amp, bass);

        for (const auto& edit : c.edits)
        {
            clock.advance (edit.delayMs);
            page.setParameter (edit.address, true, &undo);
        }
        EXPECT_EQ (undo.getUndoDescriptions().size(), c.steps);
        ASSERT_TRUE (settle (page));
    }
}

TEST_F (K3ComponentCommTest, UndoRightAfterAHeldBackEditLeavesTheOldValueOnTheUnit)
{
    auto& clock = useManualClock();
    TestPage page;
    juce::UndoManager undo;
    ASSERT_TRUE (unit->setParameter (amp, drive, 0.3f));
    readIntoCache (page, amp, drive);

    // A fast turn: the second value is held back behind the first ...
    page.setParameter (address (amp, drive, 82, 0.6f), true, &undo);
    clock.advance (10);
    page.setParameter (address (amp, drive, 82, 0.7f), true, &undo);
    ASSERT_TRUE (page.holdsBackASet());

    // ... and undone before the first set has even been answered. The
    // held-back value must not reach the unit after the restoring sets.
    ASSERT_TRUE (undo.undo());
    ASSERT_TRUE (settle (page));
    EXPECT_NEAR (unitValue (amp, drive), 0.3f, wordPrecision);
    EXPECT_EQ (settings().busyOperationCount, 0);
}

TEST_F (K3ComponentCommTest, AnEditWithoutACachedOldValueIsSentButNotRecordedForUndo)
{
    TestPage page;
    juce::UndoManager undo;
    ASSERT_TRUE (unit->setParameter (amp, bass, 0.4f));

    page.setParameter (address (amp, bass, 82, 0.9f), false, &undo);
    ASSERT_TRUE (settle (page));
    EXPECT_NEAR (unitValue (amp, bass), 0.9f, wordPrecision);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (K3ComponentCommTest, ListParametersAreUndoneByValueIndexWithTheirOwnCommand)
{
    TestPage page;
    juce::UndoManager undo;
    ASSERT_TRUE (unit->setParameter (amp, ampType, 3.0f / 7.0f));
    page.requestParamInfo (amp, ampType);
    ASSERT_TRUE (settle (page));
    // The value texts, as the definition job reads them.
    for (auto* text : { "Brit Crunch", "Class A 30", "Brit 100", "US Clean", "Modern Hi-Gain", "Tweed 5W", "Euro Lead", "Boutique OD" })
        ASSERT_TRUE (app->get().getEffectManager()->addParamValueString (amp, ampType, text));
    readIntoCache (page, amp, ampType);
    ASSERT_EQ (page.calls.back().index, 3);

    page.setParameter (address (amp, ampType, 9, 6.0f), false, &undo);
    ASSERT_TRUE (settle (page));
    EXPECT_NEAR (unitValue (amp, ampType), 6.0f / 7.0f, wordPrecision);

    unit->clearLog();
    ASSERT_TRUE (undo.undo());
    ASSERT_TRUE (settle (page));
    EXPECT_EQ (setValuesReceived (9, amp, ampType), (std::vector<float> { 3.0f }));
    EXPECT_NEAR (unitValue (amp, ampType), 3.0f / 7.0f, wordPrecision);
}

//==============================================================================
TEST_F (K3ComponentCommTest, WithBlockCountersAWatchedBlockIsAskedAgainAfterItsAnswerOrAfter3000Ms)
{
    {
        enginetest::EngineTimer timer (*manager);
        ASSERT_TRUE (manager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle());
    }
    // The simulated unit's firmware has block change counters.
    ASSERT_TRUE (manager->supportsBlockSetCounters());

    auto& clock = useManualClock();
    TestPage page;
    // Both blocks edited once, so that neither counter reads 0.
    ASSERT_TRUE (unit->setParameter (amp, drive, 0.1f));
    ASSERT_TRUE (unit->setParameter (reverb, reverbGlobalMix, 1.0f));
    page.blocks().addObject (static_cast<int16_t> (amp));
    page.blocks().addObject (static_cast<int16_t> (reverb));
    unit->clearLog();

    // Answered: asked again at the next poll.
    page.pollWatchedItems();
    ASSERT_TRUE (settle (page));
    EXPECT_EQ (received (132).size(), 2u);
    EXPECT_EQ (page.kinds(), (std::vector<std::string> { "counter", "counter" }));
    page.pollWatchedItems();
    ASSERT_TRUE (settle (page));
    EXPECT_EQ (received (132).size(), 4u);

    // A front-panel edit moves the amp's counter only.
    page.blocks().markAllSeen();
    ASSERT_TRUE (unit->setParameter (amp, drive, 0.9f));
    page.pollWatchedItems();
    ASSERT_TRUE (settle (page));
    EXPECT_TRUE (page.blocks().hasChanged (static_cast<int16_t> (amp)));
    EXPECT_FALSE (page.blocks().hasChanged (static_cast<int16_t> (reverb)));

    // Unanswered: not asked again before 3000 ms have passed.
    page.blocks().removeObject (static_cast<int16_t> (reverb));
    unit->setSilentCommand (132, true);
    unit->clearLog();
    page.calls.clear();
    page.pollWatchedItems();
    ASSERT_TRUE (pump (page, [&] { return received (132).size() == 1; }));
    clock.advance (3000);
    page.pollWatchedItems();
    EXPECT_EQ (page.numPending(), 1);

    unit->setSilentCommand (132, false);
    clock.advance (1);
    page.pollWatchedItems();
    EXPECT_EQ (page.numPending(), 2);
    ASSERT_TRUE (settle (page));
    EXPECT_EQ (received (132).size(), 2u);
    EXPECT_EQ (page.kinds(), (std::vector<std::string> { "counter" })); // the unanswered one called nothing
}

TEST_F (K3ComponentCommTest, WithoutBlockCountersAPageHoldsItsOwnValuesFor3000MsAfterAnEdit)
{
    auto& clock = useManualClock();
    TestPage page;
    Binding binding;
    binding.setEffectId (amp);
    binding.setParamId (drive);
    page.blocks().addParamOf (&binding);
    unit->clearLog();

    // The unit is not identified, so it offers no counters: nothing is polled.
    page.pollWatchedItems();
    EXPECT_FALSE (page.blocks().countersSupported());
    EXPECT_TRUE (received (132).empty());

    // The user's edit, after which the page holds the value it showed.
    page.setParameter (address (amp, drive, 82, 0.6f), true, nullptr);
    binding.requestHold.begin();
    ASSERT_TRUE (settle (page));
    ASSERT_TRUE (unit->setParameter (amp, drive, 0.2f)); // changed at the unit meanwhile

    clock.advance (3000);
    EXPECT_FALSE (collectParamRefresh (&page.blocks(), binding).value);

    clock.advance (1);
    ASSERT_TRUE (collectParamRefresh (&page.blocks(), binding).value);
    const auto before = page.calls.size();
    page.requestParameterValue (amp, drive);
    ASSERT_TRUE (pump (page, [&] { return page.calls.size() > before; }));
    EXPECT_NEAR (page.calls.back().value, 0.2f, wordPrecision);
    EXPECT_TRUE (received (132).empty());
}

//==============================================================================
TEST_F (K3ComponentCommTest, NamesGoToTheUnitAsBlankPadded32ByteSevenBitFields)
{
    TestPage page;
    unit->clearLog();
    page.sendCommand80 (juce::CharPointer_UTF8 ("Cr\xc3\xa9me \xe4\xb8\xad Lead  "));
    ASSERT_TRUE (settle (page));

    const auto frames = received (80);
    ASSERT_EQ (frames.size(), 1u);
    const std::string expected = "Cr?me ? Lead" + std::string (20, ' ');
    EXPECT_EQ (std::string (frames[0].payload.begin(), frames[0].payload.end()), expected);
}

TEST_F (K3ComponentCommTest, NamesInParametersCarryTwoCharactersEachInFiveParameters)
{
    struct Case
    {
        const char* what;
        juce::String name;
        std::vector<float> values;
    };
    auto pair = [] (char a, char b) { return static_cast<float> ((uint8_t) a + 256 * (uint8_t) b); };
    const Case cases[] = {
        { "short", "AB", { 65.0f + 256.0f * 66.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { "cut to ten characters", "  Verse Chorus ", { pair ('V', 'e'), pair ('r', 's'), pair ('e', ' '), pair ('C', 'h'), pair ('o', 'r') } },
        { "outside printable ASCII", juce::CharPointer_UTF8 ("\xc3\x9c" "b\x01r"), { pair (' ', 'b'), pair (' ', 'r'), 0.0f, 0.0f, 0.0f } },
        { "empty", "", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestPage page;
        unit->clearLog();
        page.setNameParameters (EffectId::performance, 500, c.name);
        ASSERT_TRUE (settle (page));
        const auto frames = received (9);
        ASSERT_EQ (frames.size(), 5u);
        for (size_t j = 0; j < 5; ++j)
        {
            EXPECT_EQ (frames[j].firstArg, static_cast<uint32_t> (EffectId::performance));
            EXPECT_EQ (frames[j].secondArg, 500u + j);
            EXPECT_EQ (frames[j].valueAsFloat(), c.values[j]);
        }
    }
}

TEST_F (K3ComponentCommTest, PerformanceControlAssignmentsAreWrittenParameterByParameter)
{
    auto writes = [&] (const PerformControlSetting& setting) {
        TestPage page;
        unit->clearLog();
        page.setPerformanceControl (setting);
        EXPECT_TRUE (settle (page));
        std::vector<std::pair<uint32_t, float>> out;
        for (const auto& e : received (9))
            out.push_back ({ e.secondArg, e.valueAsFloat() });
        return out;
    };

    PerformControlSetting setting;
    setting.index = 10;
    EXPECT_TRUE (writes (setting).empty());

    // Preset controls: index 2, a label of 20 characters (16 written, no
    // terminator) and an empty second label (its terminator only).
    setting.index = 2;
    setting.type = 5;
    setting.first = 11;
    setting.second = 12;
    setting.label = "ABCDEFGHIJKLMNOPQRST";
    auto w = writes (setting);
    ASSERT_EQ (w.size(), 1u + 2u + 16u + 1u + 1u);
    EXPECT_EQ (w[0], (std::pair<uint32_t, float> { 2, 0.0f }));
    EXPECT_EQ (w[1], (std::pair<uint32_t, float> { 12, 11.0f }));
    EXPECT_EQ (w[2], (std::pair<uint32_t, float> { 22, 12.0f }));
    for (int j = 0; j < 16; ++j)
        EXPECT_EQ (w[3 + (size_t) j], (std::pair<uint32_t, float> { 30u + 32u + (uint32_t) j, (float) ('A' + j) }));
    EXPECT_EQ (w[19], (std::pair<uint32_t, float> { 190u + 32u, 0.0f }));
    EXPECT_EQ (w[20], (std::pair<uint32_t, float> { 2, 5.0f }));

    // Global controls start at 7148; a short label ends with its 0.
    setting.global = true;
    setting.index = 0;
    setting.label = "Hi";
    w = writes (setting);
    ASSERT_EQ (w.size(), 1u + 2u + 3u + 1u + 1u);
    EXPECT_EQ (w[3], (std::pair<uint32_t, float> { 7148u + 30u, (float) 'H' }));
    EXPECT_EQ (w[5], (std::pair<uint32_t, float> { 7148u + 32u, 0.0f }));
}

TEST_F (K3ComponentCommTest, ControlChangesGoOutOnTheConfiguredChannelAndCompleteWithoutAReply)
{
    struct Case
    {
        uint8_t channel;
        uint8_t status;
    };
    const Case cases[] = { { 0, 0xB0 }, { 1, 0xB0 }, { 5, 0xB4 }, { 16, 0xBF }, { 17, 0xBF } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.channel);
        TestPage page;
        unit->clearLog();
        settings().midiChannel = c.channel;
        ASSERT_NE (page.sendControlChange (0x85, 0x1FF), nullptr);
        ASSERT_TRUE (settle (page));
        EXPECT_EQ (page.rawFunctions, (std::vector<uint8_t> { 0x00 }));

        // Complete once sent; the unit takes it in on its own thread.
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! unit->getLog().empty(); }, 5000));
        const auto log = unit->getLog();
        ASSERT_EQ (log.size(), 1u);
        const auto& m = log[0].frame;
        ASSERT_EQ (m.getRawDataSize(), 3);
        EXPECT_EQ (m.getRawData()[0], c.status);
        EXPECT_EQ (m.getRawData()[1], 0x05);
        EXPECT_EQ (m.getRawData()[2], 0x7F);
    }
}

//==============================================================================
TEST_F (K3ComponentCommTest, ValueRepliesCarryTheValueIndexOfTheParametersDefinition)
{
    TestPage page;
    for (auto param : { ampType, drive })
        page.requestParamInfo (amp, param);
    page.requestParamInfo (reverb, reverbGlobalMix);
    ASSERT_TRUE (settle (page));
    EXPECT_EQ (page.kinds(), (std::vector<std::string> { "info", "info", "info" }));
    ASSERT_NE (app->get().getEffectManager()->findParamDefinition (amp, ampType), nullptr);
    page.calls.clear();

    ASSERT_TRUE (unit->setParameter (amp, ampType, 5.0f / 7.0f));
    ASSERT_TRUE (unit->setParameter (amp, drive, 0.5f));
    page.requestParameterValue (amp, ampType);                                  // list: scaled
    page.requestParameterValue (amp, drive);                                    // knob: no index
    page.setParameter (address (reverb, reverbGlobalMix, 82, 1.0f), false, nullptr); // on/off: 1 from 0.5 up
    page.requestParameter (amp, ampType);                                       // the index itself
    ASSERT_TRUE (settle (page));

    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "value", "value", "value", "param" }));
    EXPECT_EQ (page.calls[0].index, 5);
    EXPECT_EQ (page.calls[0].text, "Tweed 5W");
    EXPECT_EQ (page.calls[1].index, 0);
    EXPECT_NEAR (page.calls[1].value, 0.5f, wordPrecision);
    EXPECT_EQ (page.calls[2].index, 1);
    EXPECT_EQ (page.calls[3].index, 5);
}

TEST_F (K3ComponentCommTest, RepliesWithAStatusCallNothingExceptTheStatusQuery)
{
    TestPage page;
    unit->setForcedCommandStatus (26, 2);
    unit->setForcedCommandStatus (81, 5);
    page.requestParameterValue (amp, drive);
    page.requestStatus();
    page.sendCommand34 (1, 2); // the unit does not know it: a status reply
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "status" }));
    EXPECT_EQ (page.calls[0].first, 5u);
}

TEST_F (K3ComponentCommTest, GlobalTextParametersTakeTheirValueFromTheText)
{
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            const std::vector<uint8_t> text { '1', '2', '3', '4', 0 };
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (0.25f), 0, text);
        });
    });
    TestPage page;
    page.requestParameterValue (EffectId::global, 1320);
    page.requestParameterValue (EffectId::global, 1334);
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.calls.size(), 2u);
    EXPECT_FLOAT_EQ (page.calls[0].value, 12.34f);
    EXPECT_EQ (page.calls[0].text, "1234");
    EXPECT_FLOAT_EQ (page.calls[1].value, 0.25f);
}

TEST_F (K3ComponentCommTest, BlockDataArrivesParsedWithEveryReplyByte)
{
    TestPage page;
    std::unique_ptr<SysExRequest, decltype (&deleteSysExRequest)> request (page.requestBlockData (amp), &deleteSysExRequest);
    ASSERT_NE (request, nullptr);
    // Kept: after its delivery the request is left to this test.
    request->setFlags (SysExRequest::flagKept);
    ASSERT_TRUE (settle (page));
    EXPECT_EQ (request->getFlags(), SysExRequest::flagKept | SysExRequest::flagProcessed);

    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "block" }));
    EXPECT_EQ (page.calls[0].first, amp);
    EXPECT_GT (page.calls[0].second, 0u);
    juce::MemoryBlock bytes;
    request->appendReplyBytes (bytes);
    ASSERT_GE (request->getNumReplies(), 3u); // header, data, end
    EXPECT_EQ (page.blockBytes, std::vector<uint8_t> (static_cast<const uint8_t*> (bytes.getData()),
                                                      static_cast<const uint8_t*> (bytes.getData()) + bytes.getSize()));
}

//==============================================================================
TEST_F (K3ComponentCommTest, DestroyingAPageWithAHeldBackSetGivesBackTheBusyCount)
{
    unit->setSilentCommand (82, true);
    {
        TestPage page;
        page.setParameter (address (amp, drive, 82, 0.1f), true, nullptr);
        page.setParameter (address (amp, drive, 82, 0.2f), true, nullptr);
        ASSERT_EQ (settings().busyOperationCount, 1);
        page.requestStatus(); // queued behind the set: withdrawn by the purge
    }
    EXPECT_EQ (settings().busyOperationCount, 0);
    unit->setSilentCommand (82, false);
}

// Whatever withdraws a page's requests (the view closing, the transport
// pausing, the page going) withdraws only its reads: every edit queued
// behind slow reads (parameter sets, a modifier assigned and one removed),
// and the value held back, reach the unit.
TEST_F (K3ComponentCommTest, EditsAndTheHeldBackValueReachTheUnitWhateverWithdrawsTheReads)
{
    enum class Withdraw { viewClosed, paused, destroyed };
    struct Case
    {
        const char* label;
        Withdraw withdraw;
        float first, held, other;
    };
    const Case cases[] = {
        { "view closed", Withdraw::viewClosed, 0.1f, 0.9f, 0.3f },
        { "transport paused", Withdraw::paused, 0.2f, 0.8f, 0.4f },
        { "page destroyed", Withdraw::destroyed, 0.15f, 0.85f, 0.35f },
    };
    auto* transport = manager->getTransport();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        unit->clearLog();
        // A modifier the page removes; none yet on the reverb's mix, which
        // the page assigns one.
        const auto modifierToRemove = unit->withState ([] (SimUnitState& s) {
            auto& modifiers = s.extension<SimModifiers>();
            if (const auto old = modifiers.findAttached (reverb, reverbGlobalMix))
                modifiers.remove (old);
            return modifiers.attach (amp, bass);
        });
        ASSERT_NE (modifierToRemove, 0);
        const auto attached = [&] (uint16_t effect, uint16_t param) {
            return unit->withState ([=] (SimUnitState& s) { return s.extension<SimModifiers>().findAttached (effect, param); });
        };
        unit->setReplyDelay (40);
        auto page = std::make_unique<TestPage>();

        page->requestParameterValue (amp, bass);
        page->setParameter (address (amp, drive, 82, c.first), true, nullptr);
        page->requestParameterValue (amp, bass);
        page->setParameter (address (reverb, reverbGlobalMix, 82, c.other), true, nullptr);
        page->requestParameterValue (amp, bass);
        page->sendCommand58 (reverb, reverbGlobalMix);
        page->requestParameterValue (amp, bass);
        page->sendCommand59 ((uint32_t) modifierToRemove);
        page->requestParameterValue (amp, bass);
        page->setParameter (address (amp, drive, 82, c.held), true, nullptr);
        ASSERT_TRUE (page->holdsBackASet());

        switch (c.withdraw)
        {
            case Withdraw::viewClosed: page->cancelPendingRequests(); break;
            case Withdraw::paused:     transport->setCommunicationPaused (true, PortPassForTests::pass()); break;
            case Withdraw::destroyed:  page.reset(); break;
        }
        unit->setReplyDelay (0);

        const auto reached = [&] {
            if (page != nullptr)
                page->processReplies();
            const auto drives = setValuesReceived (82, amp, drive);
            return ! drives.empty() && drives.back() == c.held && ! setValuesReceived (82, reverb, reverbGlobalMix).empty()
                   && attached (reverb, reverbGlobalMix) != 0 && attached (amp, bass) == 0;
        };
        ASSERT_TRUE (testsupport::pumpUntil (reached, 10000))
            << setValuesReceived (82, amp, drive).size() << " " << setValuesReceived (82, reverb, reverbGlobalMix).size()
            << " assigned " << received (58).size() << " removed " << received (59).size();
        EXPECT_EQ (setValuesReceived (82, amp, drive).front(), c.first);
        EXPECT_EQ (setValuesReceived (82, reverb, reverbGlobalMix), (std::vector<float> { c.other }));
        EXPECT_NEAR (unitValue (amp, drive), c.held, wordPrecision);
        EXPECT_EQ (received (58).size(), 1u);
        EXPECT_EQ (received (59).size(), 1u);
        // The reads queued behind the first were withdrawn.
        EXPECT_LT (received (26).size(), 5u);

        if (c.withdraw == Withdraw::paused)
            transport->setCommunicationPaused (false, PortPassForTests::pass());
        if (page != nullptr)
        {
            ASSERT_TRUE (settle (*page));
        }
        EXPECT_EQ (settings().busyOperationCount, 0);
    }
}

TEST_F (K3ComponentCommTest, WithoutATransportNothingIsSentAndNothingIsHeldBack)
{
    app.reset();
    ASSERT_EQ (Tier3Application::getInstance(), nullptr);
    TestPage page;
    EXPECT_EQ (page.requestStatus(), nullptr);
    EXPECT_EQ (page.sendControlChange (1, 2), nullptr);
    EXPECT_EQ (page.requestBlockData (amp), nullptr);
    page.setParameter (address (amp, drive, 82, 0.1f), true, nullptr);
    page.setParameter (address (amp, drive, 82, 0.2f), true, nullptr);
    EXPECT_TRUE (page.idle());
    page.processReplies();
    EXPECT_TRUE (page.calls.empty());
    app = std::make_unique<testsupport::TestApplication>(); // for the fixture's teardown
}

//==============================================================================
// The replies whose meaning the owners give: each reaches its callback with
// the reply's arguments and value, and only when its status is 0.
TEST_F (K3ComponentCommTest, OwnerCommandRepliesReachTheirCallbacks)
{
    unit->addHandlers ([] (SimHandlerTable& table) {
        for (uint32_t command : { 88u, 90u })
            table.setEnvelopeHandler (command, [command] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
                ctx.replyEnvelope (r, r.firstArg, r.secondArg, r.firstArg * 10 + command, 0);
            });
    });

    TestPage page;
    page.sendEnvelope (88, 7, 0, 0);
    page.sendEnvelope (90, 9, 0, 0);
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "88", "90" }));
    EXPECT_EQ (page.calls[0].first, 7u);
    EXPECT_EQ (page.calls[0].second, 158u);
    EXPECT_EQ (page.calls[1].first, 9u);
    EXPECT_EQ (page.calls[1].second, 180u);

    // A reply with a status calls nothing.
    page.calls.clear();
    unit->setForcedCommandStatus (88, 2);
    unit->setForcedCommandStatus (90, 4);
    page.sendEnvelope (88, 7, 0, 0);
    page.sendEnvelope (90, 9, 0, 0);
    ASSERT_TRUE (settle (page));
    EXPECT_TRUE (page.calls.empty());
}

TEST_F (K3ComponentCommTest, BlockGlobalLinkRepliesCarryTheLink)
{
    TestPage page;
    page.sendCommand114 (amp, 3, 0); // link the amp to global block 2: decoded, no callback
    page.sendEnvelope (115, amp, 0, 0);
    page.sendEnvelope (115, EffectId::global, 0, 0); // the unit refuses it: no callback
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "115" }));
    EXPECT_EQ (page.calls[0].first, amp);
    EXPECT_EQ (page.calls[0].second, 2u); // global block 2 (value 3 links to block 3 - 1)
}

TEST_F (K3ComponentCommTest, ModifierRepliesOfBothCommandsGoToOneCallback)
{
    TestPage page;
    page.sendCommand57 (amp, drive); // none attached yet
    page.sendCommand58 (amp, drive); // attach one
    ASSERT_TRUE (settle (page));
    page.sendCommand57 (amp, drive); // the one now attached
    page.sendCommand57 (amp, 0x3FFF); // no such parameter: a status, no callback
    ASSERT_TRUE (settle (page));

    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "57", "57", "57" }));
    EXPECT_EQ (page.calls[0].first, amp);
    EXPECT_EQ (page.calls[0].second, drive);
    EXPECT_EQ (page.calls[0].index, 0);
    EXPECT_GT (page.calls[1].index, 0);
    EXPECT_EQ (page.calls[2].index, page.calls[1].index);
}

TEST_F (K3ComponentCommTest, CabinetNameRepliesCarryTheNameAndItsKind)
{
    juce::String expectedName;
    uint32_t expectedKind = 0;
    ASSERT_TRUE (unit->withState ([&] (SimUnitState& s) {
        return s.cabinets.getName (0, 0, s.identity, expectedName, expectedKind);
    }));
    ASSERT_TRUE (expectedName.isNotEmpty());

    TestPage page;
    page.requestCabName (0);
    page.requestCabName (7 * 1024 + 5); // no such bank: a status, no callback
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "cab" }));
    EXPECT_EQ (page.calls[0].text, expectedName.substring (0, 31));
    EXPECT_EQ (page.calls[0].index, static_cast<int32_t> (expectedKind));
}

TEST_F (K3ComponentCommTest, BlockStringRepliesAreTextsOfAtMost32Bytes)
{
    TestPage page;
    page.requestBlockString (amp, ampType, 5);
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "string" }));
    EXPECT_EQ (page.calls[0].first, amp);
    EXPECT_EQ (page.calls[0].second, ampType);
    EXPECT_EQ (page.calls[0].index, 0);
    EXPECT_EQ (page.calls[0].text, "Tweed 5W");

    // Bytes with the top bit set read as blanks; a payload over 32 bytes
    // gives an empty text.
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (31, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            std::vector<uint8_t> payload { 'A', 0xC1, 'B' };
            if (r.value == 1)
                payload.assign (33, 'x');
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, r.value, 0, payload);
        });
    });
    page.calls.clear();
    page.requestBlockString (amp, ampType, 0);
    page.requestBlockString (amp, ampType, 1);
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "string", "string" }));
    EXPECT_EQ (page.calls[0].text, "A B");
    EXPECT_EQ (page.calls[1].text, "");
}

TEST_F (K3ComponentCommTest, Command25RepliesAreScaledByTheDefinitionOnly)
{
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (25, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (r.secondArg == ampType ? 5.0f / 7.0f : 1.0f), 0);
        });
    });

    TestPage page;
    page.requestParamInfo (amp, ampType);
    page.requestParamInfo (reverb, reverbGlobalMix);
    ASSERT_TRUE (settle (page));
    page.calls.clear();

    page.sendCommand25 (amp, ampType);           // a list: scaled
    page.sendCommand25 (reverb, reverbGlobalMix); // on/off: not read as such here
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "25", "25" }));
    EXPECT_EQ (page.calls[0].first, amp);
    EXPECT_EQ (page.calls[0].second, ampType);
    EXPECT_FLOAT_EQ (page.calls[0].value, 5.0f / 7.0f);
    EXPECT_EQ (page.calls[0].index, 5);
    EXPECT_FLOAT_EQ (page.calls[1].value, 1.0f);
    EXPECT_EQ (page.calls[1].index, 0);
}

TEST_F (K3ComponentCommTest, Command35RepliesFillTheDataBufferWithAtMost512BytesAndCountTheWordsReceived)
{
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (35, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            std::vector<uint8_t> payload (r.firstArg == 1 ? 600 : 8);
            for (size_t i = 0; i < payload.size(); ++i)
                payload[i] = static_cast<uint8_t> ((i * 7 + r.firstArg) & 0xFF);
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, 0, 0, payload);
        });
    });

    TestPage page;
    page.sendCommand35 (1, 44);
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "35" }));
    EXPECT_EQ (page.calls[0].first, 1u);
    EXPECT_EQ (page.calls[0].second, 44u);
    EXPECT_EQ (page.calls[0].index, 128);
    EXPECT_EQ (page.getLastDataArg(), 44);
    ASSERT_EQ (page.dataBytes.size(), 512u);
    for (size_t i = 0; i < 512; ++i)
        ASSERT_EQ (page.dataBytes[i], static_cast<uint8_t> ((i * 7 + 1) & 0xFF)) << i;

    // A shorter payload counts its own two words and leaves nothing of the
    // previous one behind.
    page.calls.clear();
    page.sendCommand35 (2, 45);
    ASSERT_TRUE (settle (page));
    ASSERT_EQ (page.calls.size(), 1u);
    EXPECT_EQ (page.calls[0].index, 2);
    ASSERT_EQ (page.dataBytes.size(), 512u);
    EXPECT_EQ (page.dataBytes[7], static_cast<uint8_t> ((7 * 7 + 2) & 0xFF));
    EXPECT_EQ (page.dataBytes[8], 0);
    EXPECT_EQ (page.dataBytes[511], 0);
    EXPECT_EQ (page.getLastDataArg(), 45);
}

// On this unit the Amp's parameter 128 carries a whole number in its value:
// its value index is the value cut toward zero, where every other parameter
// of a scaled kind is scaled by its range.
TEST_F (K3ComponentCommTest, TheAmpParameter128IsTruncatedInsteadOfScaled)
{
    auto* effects = app->get().getEffectManager();
    for (auto [effect, param] : { std::pair<uint16_t, uint16_t> { amp, 128 }, { amp, 127 }, { reverb, 128 } })
    {
        EffectManager::ParsedDefinition definition;
        definition.effectId = effect;
        definition.paramId = param;
        definition.typeWord = 0x10; // a scaled kind
        definition.minimum = 0.0f;
        definition.maximum = 10.0f;
        definition.displayScale = 1.0f;
        ASSERT_TRUE (effects->setDefinitionValues (definition, 0));
    }

    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (26, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            const float value = r.firstArg == amp && r.secondArg == 128 ? (r.value == 1 ? -2.7f : 5.9f) : 0.59f;
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (value), 0);
        });
    });

    TestPage page;
    page.requestParameterValue (amp, 128);
    page.requestParameterValue (amp, 127);
    page.requestParameterValue (reverb, 128);
    ASSERT_TRUE (settle (page));
    juce::MidiMessage negative;
    DeviceMessageCodec codec;
    codec.buildCommand (negative, 26, amp, 128, 1);
    page.sendRequest (negative);
    ASSERT_TRUE (settle (page));

    ASSERT_EQ (page.kinds(), (std::vector<std::string> { "value", "value", "value", "value" }));
    EXPECT_EQ (page.calls[0].index, 5);   // 5.9 cut to 5
    EXPECT_EQ (page.calls[1].index, 6);   // 0.59 x 10 = 5.9, rounded
    EXPECT_EQ (page.calls[2].index, 6);
    EXPECT_EQ (page.calls[3].index, -2);  // toward zero
}

// Slot 1 serves a control that drives a second parameter: it holds back sets
// of its own parameter while slot 0 does the same for the first.
TEST_F (K3ComponentCommTest, SlotOneCoalescesItsOwnParameterBesideSlotZero)
{
    TestPage page;
    unit->clearLog();

    page.setParameterInSlot (address (amp, drive, 82, 0.1f), 0);
    page.setParameterInSlot (address (amp, bass, 82, 0.2f), 1);
    page.setParameterInSlot (address (amp, drive, 82, 0.3f), 0);
    page.setParameterInSlot (address (amp, bass, 82, 0.4f), 1);
    page.setParameterInSlot (address (amp, bass, 82, 0.6f), 1);

    EXPECT_EQ (page.numPending(), 2);
    EXPECT_TRUE (page.holdsBackInSlot (0));
    EXPECT_TRUE (page.holdsBackInSlot (1));
    // The busy count is raised once, by the first slot that held a set back.
    EXPECT_EQ (settings().busyOperationCount, 1);

    ASSERT_TRUE (settle (page));
    EXPECT_EQ (setValuesReceived (82, amp, drive), (std::vector<float> { 0.1f, 0.3f }));
    EXPECT_EQ (setValuesReceived (82, amp, bass), (std::vector<float> { 0.2f, 0.6f }));
    EXPECT_NEAR (unitValue (amp, bass), 0.6f, wordPrecision);
    EXPECT_EQ (settings().busyOperationCount, 0);
}
} // namespace k3componentcommtest
