// The block editor page's value traffic on the application connected to the
// simulated unit: the page reads its values with the commands its table
// names and follows the unit's front panel through the change counters (or
// its holds where the unit keeps none), polls meters, graphs and modifier
// states at the configured rates, reacts to the unit's operations, writes
// performance slots, and survives replies it cannot use.

#include "../app/ConnectedUnitFixture.h"

#include "base/GlobalConfiguration.h"
#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"
#include "controls/CabNameLabel.h"
#include "controls/K3ControlManager.h"
#include "controls/GlobalBlockCtrl.h"
#include "grid/GridUnitContent.h"
#include "grid/QuickBuildPanel.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3GraphCtrl.h"
#include "controls/K3MeterCtrl.h"
#include "controls/K3RotaryKnob.h"
#include "editor/EditHold.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayout.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimGlobalLinks.h"
#include "sim/SimFrame.h"
#include "sim/SimHandlers.h"
#include "sim/SimModifiers.h"
#include "platform/ProgramClock.h"
#include "support/Snapshot.h"
#include "widgets/QVLGraphDisplay.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLMeter.h"
#include "widgets/TarqonReadout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace apptest::effecteditortraffictest
{
namespace
{
constexpr uint16_t amp1 = 58;

struct LoggedRequest
{
    uint32_t command = 0;
    uint32_t effectId = 0;
    uint32_t paramId = 0;
};

class EffectEditorTrafficTest : public ConnectedUnitFixture
{
protected:
    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }

    // The polling thread's first block records can take a while on a busy
    // machine (CI runs four tests at once).
    bool waitForRecord (int effectId)
    {
        return pollUntil ([&] {
            BlockStatus record;
            return manager()->getBlockInfo (effectId, record)
                   && juce::ByteOrder::littleEndianInt (record.bytes.data() + 24) > 0;
        }, 60000);
    }

    // The envelope requests the unit received, in order.
    std::vector<LoggedRequest> envelopeRequests() const
    {
        std::vector<LoggedRequest> out;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            SimEnvelope envelope;
            if (frame.getFunction() == SimWire::envelopeFunction && SimEnvelope::read (frame, envelope))
                out.push_back ({ envelope.command, envelope.firstArg, envelope.secondArg });
        }
        return out;
    }

    int countRequests (uint32_t command, uint32_t effectId, int paramId = -1) const
    {
        int n = 0;
        for (const auto& r : envelopeRequests())
            if (r.command == command && r.effectId == effectId && (paramId < 0 || r.paramId == (uint32_t) paramId))
                ++n;
        return n;
    }

    // What the unit shows for a parameter now.
    SimParamReading unitReading (int effectId, int paramId)
    {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (effectId, paramId, reading);
            return reading;
        });
    }

    // The knobs of the page with a parameter the unit has.
    juce::Array<K3RotaryKnob*> knobs()
    {
        juce::Array<K3RotaryKnob*> out;
        for (auto* control : editor().getControls())
            if (auto* knob = dynamic_cast<K3RotaryKnob*> (control))
                if (knob->getParamId() < getEffectParamCount (amp1))
                    out.add (knob);
        return out;
    }

    juce::String tabTexts()
    {
        juce::StringArray texts;
        for (int i = 0; i < EffectEditorContent::numPageTabs; ++i)
            if (auto* tab = editor().getPageTab (i); tab != nullptr && tab->isVisible())
                texts.add (tab->getText() + (tab->isSelected() ? "*" : ""));
        return texts.joinIntoString ("|");
    }

    // Shows the block in the editor as a click on its grid cell does (the
    // grid keeps its selection then); a block outside the grid directly.
    void show (uint16_t id)
    {
        settle();
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            auto* grid = window().getContent()->getGrid();
            if (grid == nullptr || ! grid->selectBlockByEffectId (id) || editor().getEffectId() != id)
                editor().selectBlock (id, true);
            settle();
            if (editor().getEffectId() == id)
                return;
        }
    }

    // Until the page's first reads are answered (the tabs that hang on
    // values are there).
    void settle()
    {
        advance (300, 100);
        testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }, 5000);
        runTicks (2);
    }

    // Every knob shows the unit's text of its parameter.
    bool knobsShowTheUnit()
    {
        for (auto* knob : knobs())
            if (knob->getValueText() != unitReading (amp1, knob->getParamId()).text)
                return false;
        return true;
    }

    // Runs ticks with the clock advanced by step ms before each.
    void advance (int totalMs, int stepMs = 10)
    {
        for (int t = 0; t < totalMs; t += stepMs)
        {
            clock.advance ((uint32_t) stepMs);
            runTicks (1);
        }
    }

    // Posts a device event and hands it to the page (the window's own
    // reaction to it is not wanted here).
    void deliverEvent (int code)
    {
        manager()->postEvent (code, 0, 0);
        manager()->takePendingEvent();
        editor().handleDeviceManagerChange();
    }

    // Shows the named page of the first block of the type.
    bool showPage (int type, const juce::String& pageName)
    {
        const auto id = (uint16_t) getFirstEffectIdOfType (type);
        if (! waitForRecord (id))
            return false;
        auto& page = editor();
        show (id);
        // Opened through its tab, as a click does, so that the page stays
        // when the block's type arrives.
        int shown = 0;
        for (int i = 0; i < EffectEditorContent::numPageTabs; ++i)
            if (auto* tab = page.getPageTab (i); tab != nullptr && tab->isVisible())
            {
                if (tab->getText() == pageName)
                    return page.showPage (shown) && page.getBuiltPage() != nullptr
                           && page.getBuiltPage()->name == pageName;
                ++shown;
            }
        return false;
    }

    template <typename Control>
    juce::Array<Control*> controlsOf()
    {
        juce::Array<Control*> out;
        for (auto* control : editor().getControls())
            if (auto* c = dynamic_cast<Control*> (control))
                out.add (c);
        return out;
    }

    // The first Cab's "Response" page: its first meter.
    K3MeterCtrl* showResponseMeter()
    {
        if (! showPage (BlockType::cab, "Response"))
            return nullptr;
        const auto meters = controlsOf<K3MeterCtrl>();
        return meters.getFirst();
    }

    // The page's own tick alone (the window's timer stopped), with the clock
    // advanced by stepMs before each.
    void tickPageFor (int totalMs, int stepMs)
    {
        for (int t = 0; t < totalMs; t += stepMs)
        {
            clock.advance ((uint32_t) stepMs);
            editor().updateGlobalBlockLink();
            testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }, 500);
            testsupport::pumpPending();
        }
    }

    // A unit whose firmware (14.00) keeps no block change counters.
    void connectIdleWithoutCounters()
    {
        SimIdentity identity;
        identity.firmwareMajor = 14;
        identity.firmwareMinor = 0;
        makeUnit (identity);
        connectIdle();
    }

    void showAmp1()
    {
        ASSERT_TRUE (waitForRecord (amp1));
        show (amp1);
        ASSERT_EQ (editor().getEffectId(), amp1);
        ASSERT_TRUE (editor().isPageDrawn());
        ASSERT_FALSE (knobs().isEmpty());
    }
};
} // namespace

//==============================================================================
TEST_F (EffectEditorTrafficTest, Amp1ShowsTheUnitsValuesAndFollowsItsFrontPanel)
{
    connectIdle();
    showAmp1();

    // Every knob shows the unit's text and position.
    ASSERT_TRUE (pollUntil ([&] { return knobsShowTheUnit(); }));
    for (auto* knob : knobs())
        EXPECT_NEAR (knob->getValueProportion(), unitReading (amp1, knob->getParamId()).normalised, 1.0e-3)
            << knob->getParamId();

    // The type drop-down selects the unit's amp type from the factory's list.
    auto* type = editor().getTypeDropDown();
    ASSERT_NE (type, nullptr);
    EXPECT_GT (type->getItemCount(), 0);

    // A knob turned at the unit moves the block's counter; the page reads
    // the block again and the knob follows.
    auto* knob = knobs().getFirst();
    const auto paramId = knob->getParamId();
    ASSERT_NE (editor().getWatchedBlocks().findItem ((int16_t) amp1), nullptr);
    const auto countBefore = onUnit ([] (SimUnitState& s) { return s.getChangeCount (amp1); });
    const float target = unitReading (amp1, paramId).normalised > 0.5f ? 0.1f : 0.9f;
    ASSERT_TRUE (unit->setParameter (amp1, paramId, target));
    const auto expected = unitReading (amp1, paramId);
    ASSERT_TRUE (pollUntil ([&] { return knob->getValueText() == expected.text; }));
    EXPECT_NEAR (knob->getValueProportion(), expected.normalised, 1.0e-3);
    EXPECT_NE (onUnit ([] (SimUnitState& s) { return s.getChangeCount (amp1); }), countBefore);

    // The value reached the effect manager's cache.
    ParamValue cached;
    ASSERT_TRUE (app->get().getEffectManager()->getParamValue (amp1, paramId, 0, cached));
    EXPECT_EQ (cached.displayText, expected.text);
}

TEST_F (EffectEditorTrafficTest, WithoutCountersAPageReadsItsValuesAtEachRefresh)
{
    connectIdleWithoutCounters();
    showAmp1();
    auto* knob = knobs().getFirst();
    const auto paramId = knob->getParamId();

    // No counters are watched; the values are read.
    ASSERT_TRUE (pollUntil ([&] { return knob->getValueText() == unitReading (amp1, paramId).text; }));
    EXPECT_EQ (editor().getWatchedBlocks().size(), 0);

    // A value changed at the unit shows after a later refresh.
    const float target = unitReading (amp1, paramId).normalised > 0.5f ? 0.1f : 0.9f;
    ASSERT_TRUE (unit->setParameter (amp1, paramId, target));
    const auto expected = unitReading (amp1, paramId);
    ASSERT_TRUE (pollUntil ([&] { return knob->getValueText() == expected.text; }));
    EXPECT_EQ (unit->countEnvelopeRequests (132), 0);
}

// Without counters a value read the unit does not answer with a value keeps
// the control waiting for its hold (3000 ms); after it the value is read
// again.
TEST_F (EffectEditorTrafficTest, WithoutCountersAnUnansweredValueIsReadAgainOnceItsHoldRunsOut)
{
    connectIdleWithoutCounters();
    showAmp1();
    const auto paramId = knobs().getFirst()->getParamId();
    auto reads = [&] { return countRequests (26, amp1, paramId) + countRequests (27, amp1, paramId); };

    // The page's tick alone, driven here; the unit refuses every value read.
    window().stopTimer();
    settings()->applyRefreshRate();
    auto tickFor = [&] (int totalMs) { tickPageFor (totalMs, 10); };
    tickFor (300);
    unit->setForcedCommandStatus (26, 2);
    unit->setForcedCommandStatus (27, 2);
    unit->clearLog();

    // The first refused read, then none for most of its hold, though the
    // page refreshes every 100 ms.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        tickFor (10);
        return reads() > 0;
    }, 20000));
    tickFor (2800);
    EXPECT_EQ (reads(), 1);

    // The hold has run out: read again, once.
    tickFor (400);
    EXPECT_EQ (reads(), 2);

    unit->setForcedCommandStatus (26, -1);
    unit->setForcedCommandStatus (27, -1);
    window().startTimer (testsupport::tickIntervalMs);
}

//==============================================================================
TEST_F (EffectEditorTrafficTest, MetersMoveWithTheUnitsLevels)
{
    connectIdle();
    const auto cab1 = (uint16_t) getFirstEffectIdOfType (BlockType::cab);
    auto* control = showResponseMeter();
    ASSERT_NE (control, nullptr);
    const auto paramId = control->getParamId();
    auto* meter = control->getMeter();
    ASSERT_NE (meter, nullptr);

    std::set<float> levels;
    unit->clearLog();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (40);
        runTicks (1);
        levels.insert (meter->getLevel());
        return levels.size() >= 4 && countRequests (25, cab1, paramId) >= 4;
    }, 20000)) << levels.size() << " levels, " << countRequests (25, cab1, paramId) << " requests, tabs " << tabTexts();
    EXPECT_EQ (editor().getBuiltPage()->name, "Response");
}

// A level request the unit does not answer with a level keeps the meter
// waiting for its hold (3000 ms); after it the meter is asked again.
TEST_F (EffectEditorTrafficTest, AMeterWithoutALevelIsAskedAgainOnceItsHoldRunsOut)
{
    connectIdle();
    const auto cab1 = (uint16_t) getFirstEffectIdOfType (BlockType::cab);
    auto* meter = showResponseMeter();
    ASSERT_NE (meter, nullptr);
    const auto paramId = meter->getParamId();

    // The page's tick alone, driven here; the unit refuses every level.
    window().stopTimer();
    settings()->applyRefreshRate();
    auto tickFor = [&] (int totalMs) { tickPageFor (totalMs, 10); };
    // Levels asked before the refusal are answered first.
    tickFor (100);
    unit->setForcedCommandStatus (25, 2);
    unit->clearLog();

    // The first refused request, then nothing for most of its hold, though
    // the meter poll runs every 33 ms.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        tickFor (10);
        return countRequests (25, cab1, paramId) > 0;
    }, 20000));
    tickFor (2800);
    EXPECT_EQ (countRequests (25, cab1, paramId), 1);

    // The hold has run out: asked again, once.
    tickFor (400);
    EXPECT_EQ (countRequests (25, cab1, paramId), 2);

    unit->setForcedCommandStatus (25, -1);
    window().startTimer (testsupport::tickIntervalMs);
}

TEST_F (EffectEditorTrafficTest, GraphsDrawTheUnitsCurvesAndALinkedGraphAsksOncePerRefresh)
{
    connectIdle();
    const auto cab1 = (uint16_t) getFirstEffectIdOfType (BlockType::cab);
    ASSERT_TRUE (showPage (BlockType::cab, "Response"));
    const auto graphs = controlsOf<K3GraphCtrl>();
    ASSERT_FALSE (graphs.isEmpty());
    auto* graph = graphs.getFirst();
    ASSERT_TRUE (graph->usesCurve (0));

    // The curve's value (34) and then its points (35) arrive and are drawn.
    ASSERT_TRUE (pollUntil ([&] {
        auto* trace = graph->getDisplay() != nullptr ? graph->getDisplay()->getTrace (0) : nullptr;
        return trace != nullptr && trace->valueCount == 128;
    }));
    const auto* trace = graph->getDisplay()->getTrace (0);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < trace->valueCount; ++i)
    {
        lowest = std::min (lowest, trace->values[(size_t) i]);
        highest = std::max (highest, trace->values[(size_t) i]);
    }
    EXPECT_LT (lowest + 0.2f, highest);

    // A parameter changed at the unit changes the curve's value: the page
    // asks for the points again.
    unit->clearLog();
    ASSERT_TRUE (unit->setParameter (cab1, 1, 0.9f));
    ASSERT_TRUE (pollUntil ([&] { return countRequests (35, cab1) > 0; }));

    // Linked curves: one 34 per refresh, whatever number of curves.
    graph->linkCurves();
    settle();
    unit->clearLog();
    for (int i = 0; i < 6; ++i)
    {
        editor().requestGraphData (true);
        runTicks (1);
    }
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return countRequests (34, cab1) >= 6; }));
    int curvesAsked = 0;
    for (const auto& r : envelopeRequests())
        if (r.command == 34 && r.effectId == cab1 && r.paramId != 0)
            ++curvesAsked;
    EXPECT_EQ (curvesAsked, 0);
}

TEST_F (EffectEditorTrafficTest, ModifierGlyphsFollowTheUnitsAssignments)
{
    connectIdle();
    showAmp1();
    juce::Array<QVLEffectParam*> modifiable;
    for (auto* control : editor().getControls())
        if (control->isModifiable() && control->getParamId() < getEffectParamCount (amp1))
            modifiable.add (control);
    ASSERT_FALSE (modifiable.isEmpty());
    auto* control = modifiable.getFirst();
    const auto paramId = control->getParamId();

    ASSERT_TRUE (pollUntil ([&] { return countRequests (57, amp1, paramId) > 0; }));
    runTicks (3);
    EXPECT_FALSE (control->isModifierEnabled());

    onUnit ([&] (SimUnitState& s) { return s.extension<SimModifiers>().attach (amp1, paramId); });
    ASSERT_TRUE (pollUntil ([&] { return control->isModifierEnabled(); }));
}


TEST_F (EffectEditorTrafficTest, RefreshRateTwoPacesThePollsAndBusyStopsThem)
{
    connectIdle();
    const auto cab1 = (uint16_t) getFirstEffectIdOfType (BlockType::cab);
    auto* meter = showResponseMeter();
    ASSERT_NE (meter, nullptr);
    const auto meterParam = meter->getParamId();
    uint16_t modifierParam = EffectEditorContent::noParam;
    for (auto* control : editor().getControls())
        if (control->isModifiable() && control->getParamId() < getEffectParamCount (cab1))
        {
            modifierParam = control->getParamId();
            break;
        }

    // The page's tick alone, driven here: the window's timer stops.
    window().stopTimer();
    settings()->refreshRate = 2;
    settings()->applyRefreshRate();
    auto tickFor = [&] (int totalMs) { tickPageFor (totalMs, 11); };
    tickFor (400);
    unit->clearLog();

    // 1320 ms in 11 ms steps: a meter poll after each 66 ms, a page refresh
    // (with its counter round) after each 200 ms, a modifier poll after
    // 1200 ms.
    tickFor (1320);
    const int meterPolls = countRequests (25, cab1, meterParam);
    EXPECT_GE (meterPolls, 15);
    EXPECT_LE (meterPolls, 20);
    const int counterRounds = countRequests (132, cab1);
    EXPECT_GE (counterRounds, 5);
    EXPECT_LE (counterRounds, 7);
    if (modifierParam != EffectEditorContent::noParam)
    {
        EXPECT_LE (countRequests (57, cab1, modifierParam), 2);
    }

    // Every interval 0 (communication paused, or the application busy): no
    // poll runs.
    settings()->clearRefreshIntervals();
    unit->clearLog();
    tickFor (700);
    EXPECT_EQ (countRequests (25, cab1), 0);
    EXPECT_EQ (countRequests (57, cab1), 0);
    EXPECT_EQ (countRequests (132, cab1), 0);

    // A modal panel open over the page: busy as well.
    settings()->applyRefreshRate();
    auto* preferences = window().getContent()->getPreferences();
    ASSERT_NE (preferences, nullptr);
    preferences->setVisible (true);
    EXPECT_TRUE (editor().isPageBusy());
    unit->clearLog();
    tickFor (500);
    EXPECT_EQ (countRequests (25, cab1), 0);
    preferences->setVisible (false);
    window().startTimer (testsupport::tickIntervalMs);
}

// The quick build panel floats over the page: while it shows, the page asks
// the unit for nothing; once it hides, the polls come back.
TEST_F (EffectEditorTrafficTest, AShownQuickBuildPanelStopsThePagesPolls)
{
    connectIdle();
    const auto cab1 = (uint16_t) getFirstEffectIdOfType (BlockType::cab);
    auto* meter = showResponseMeter();
    ASSERT_NE (meter, nullptr);
    unit->clearLog();
    ASSERT_TRUE (pollUntil ([&] { return countRequests (25, cab1) > 0; }));

    auto* quickBuild = window().getContent()->getQuickBuildPanel();
    ASSERT_NE (quickBuild, nullptr);
    target().performFromMenu (2405);
    ASSERT_TRUE (quickBuild->isVisible());
    ASSERT_EQ (editor().getEffectId(), cab1);
    EXPECT_TRUE (editor().isPageBusy());
    // Requests asked before it showed are answered first.
    settle();
    unit->clearLog();
    for (int i = 0; i < 20; ++i)
    {
        clock.advance (40);
        runTicks (1);
    }
    EXPECT_EQ (countRequests (25, cab1), 0);
    EXPECT_EQ (countRequests (132, cab1), 0);

    target().performFromMenu (2405);
    ASSERT_FALSE (quickBuild->isVisible());
    ASSERT_TRUE (showResponseMeter() != nullptr);
    EXPECT_FALSE (editor().isPageBusy());
    ASSERT_TRUE (pollUntil ([&] { return countRequests (25, cab1) > 0; }));
}

// A curve reply shorter than the 128 points a reply can carry is drawn with
// the points it brought: none made up as zeros after them.
TEST_F (EffectEditorTrafficTest, AShortCurveIsDrawnWithThePointsReceived)
{
    connectIdle();
    unit->addHandlers ([] (SimHandlerTable& table) {
        table.setEnvelopeHandler (35, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            std::vector<uint8_t> payload;
            for (int i = 0; i < 40; ++i)
            {
                const auto bits = simFloatBits (0.25f + 0.01f * (float) i);
                for (int b = 0; b < 4; ++b)
                    payload.push_back ((uint8_t) (bits >> (8 * b)));
            }
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, 0, 0, payload);
        });
    });
    ASSERT_TRUE (showPage (BlockType::cab, "Response"));
    const auto graphs = controlsOf<K3GraphCtrl>();
    ASSERT_FALSE (graphs.isEmpty());
    auto* graph = graphs.getFirst();
    ASSERT_TRUE (graph->usesCurve (0));

    ASSERT_TRUE (pollUntil ([&] {
        auto* trace = graph->getDisplay() != nullptr ? graph->getDisplay()->getTrace (0) : nullptr;
        return trace != nullptr && trace->valueCount > 0;
    }));
    const auto* trace = graph->getDisplay()->getTrace (0);
    ASSERT_EQ (trace->valueCount, 40);
    for (int i = 0; i < trace->valueCount; ++i)
        EXPECT_FLOAT_EQ (trace->values[(size_t) i], 0.25f + 0.01f * (float) i) << i;
}

// A level that is no number, whether measured (command 25) or read with the
// page's values (command 26), shows the meter's floor: "-24.0 dB" on the
// cab's gain meter (-24 to 0 dB), "-40.0 dB" on its VU meter (-40 to
// +10 dB), with empty bars.
TEST_F (EffectEditorTrafficTest, ALevelThatIsNoNumberShowsTheMetersFloor)
{
    connectIdle();
    ASSERT_NE (showResponseMeter(), nullptr);
    const auto meters = controlsOf<K3MeterCtrl>();
    ASSERT_EQ (meters.size(), 2);
    std::set<uint32_t> meterParams;
    for (auto* m : meters)
        meterParams.insert (m->getParamId());

    constexpr uint32_t notANumber = 0x7FC00000u;
    unit->addHandlers ([meterParams] (SimHandlerTable& table) {
        const auto plainValue = *table.findEnvelope (26);
        table.setEnvelopeHandler (25, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            ctx.replyEnvelope (r, r.firstArg, r.secondArg, notANumber, 0);
        });
        table.setEnvelopeHandler (26, [meterParams, plainValue] (SimContext& ctx, const SimFrame& frame, const SimEnvelope& r) {
            if (meterParams.count (r.secondArg) != 0)
                ctx.replyEnvelope (r, r.firstArg, r.secondArg, notANumber, 0);
            else
                plainValue (ctx, frame, r);
        });
    });

    const auto shown = [] (K3MeterCtrl* m) {
        return m->getReadout() != nullptr ? m->getReadout()->getDisplayText() : juce::String();
    };
    juce::StringArray texts;
    ASSERT_TRUE (pollUntil ([&] {
        texts.clear();
        for (auto* m : meters)
            texts.add (shown (m));
        texts.sort (false);
        return texts == juce::StringArray ({ "-24.0 dB", "-40.0 dB" });
    })) << texts.joinIntoString (" / ");
    for (auto* m : meters)
        EXPECT_EQ (m->getMeter()->getLevel(), 0.0f);
}

TEST_F (EffectEditorTrafficTest, FiftyWaitingRequestsStopThePageRefresh)
{
    connectIdle();
    showAmp1();
    window().stopTimer();
    settings()->applyRefreshRate();

    // The unit answers slowly; 60 requests wait in the transport.
    unit->setReplyDelay (2000);
    for (int i = 0; i < 60; ++i)
        editor().requestParameter (1, 3);
    const int before = transport()->getNumQueuedRequests();
    ASSERT_GE (before, 50);

    // Every counter reads as moved, the refresh is due: nothing is asked.
    editor().midiRemoteChanged();
    clock.advance (250);
    editor().updateGlobalBlockLink();
    EXPECT_LE (transport()->getNumQueuedRequests(), before);

    unit->setReplyDelay (0);
    editor().cancelPendingRequests();
    window().startTimer (testsupport::tickIntervalMs);
}

TEST_F (EffectEditorTrafficTest, SnapshotOfTheAmp1PageWithTheUnitsValues)
{
    connectIdle();
    showAmp1();
    ASSERT_TRUE (pollUntil ([&] { return knobsShowTheUnit(); }));
    auto& page = editor();
    const auto shot = testsupport::takeSnapshot (page, "editor-amp1-values", testsupport::darkBackground);

    int arcsChecked = 0, readoutsChecked = 0;
    for (auto* knob : knobs())
    {
        if (! knob->isVisible() || knob->getArcWidth() <= 0.0f)
            continue;
        // Just inside the value end of the arc: the value colour; just past
        // it (towards the maximum): not the value colour.
        const auto bounds = knob->getArcBounds();
        const float angle = knob->getArcValueAngle();
        const float radius = bounds.getWidth() * 0.5f - knob->getArcWidth() * 0.5f;
        auto pointAt = [&] (float a)
        {
            const auto centre = bounds.getCentre();
            const auto local = juce::Point<float> (centre.x + radius * std::sin (a), centre.y - radius * std::cos (a));
            return page.getLocalPoint (knob, local.roundToInt());
        };
        if (std::abs (angle - knob->getArcOrigin()) < 0.3f)
            continue;
        // The value arc runs from the origin towards the value.
        const float towards = angle > knob->getArcOrigin() ? 1.0f : -1.0f;
        const auto inside = pointAt (angle - 0.12f * towards);
        EXPECT_TRUE (testsupport::coloursMatch (shot.pixelAt (inside.x, inside.y), knob->getArcValueColour(), 40))
            << knob->getParamId() << " at " << inside.toString();
        const float room = towards > 0 ? knob->getArcMaximum() - angle : angle - knob->getArcMinimum();
        if (room > 0.3f)
        {
            const auto beyond = pointAt (angle + 0.15f * towards);
            EXPECT_FALSE (testsupport::coloursMatch (shot.pixelAt (beyond.x, beyond.y), knob->getArcValueColour(), 40))
                << knob->getParamId() << " at " << beyond.toString();
        }
        ++arcsChecked;

        // The readout's text is drawn: text-coloured pixels in the knob's
        // lower part, where its value field is.
        const auto area = page.getLocalArea (knob, knob->getLocalBounds().withTrimmedTop (knob->getHeight() * 3 / 4));
        bool text = false;
        for (int y = area.getY(); y < area.getBottom() && ! text; ++y)
            for (int x = area.getX(); x < area.getRight() && ! text; ++x)
                text = shot.pixelAt (x, y).getBrightness() > 0.6f;
        readoutsChecked += text ? 1 : 0;
    }
    EXPECT_GT (arcsChecked, 2);
    EXPECT_GT (readoutsChecked, 2);
}


TEST_F (EffectEditorTrafficTest, EveryPageReadsWithTheCommandsOfItsBlockTypeAndOnlyExistingParameters)
{
    connectIdle();
    auto& page = editor();

    // (parameter, command) of the Global block's reads of 96 and 97.
    std::set<std::pair<uint32_t, uint32_t>> globalScaleReads;
    struct Case { int type; int limit; };
    for (const auto& c : { Case { BlockType::global, -1 }, Case { BlockType::cab, 106 }, Case { BlockType::controllers, 178 },
                           Case { BlockType::amp, -1 } })
    {
        const auto id = (uint16_t) getFirstEffectIdOfType (c.type);
        if (c.type != BlockType::global && c.type != BlockType::controllers)
        {
            ASSERT_TRUE (waitForRecord (id)) << c.type;
        }
        show (id);
        ASSERT_EQ (page.getEffectId(), id) << c.type;
        ASSERT_NE (page.getVariant(), nullptr) << c.type;
        std::set<uint32_t> shownParams;
        unit->clearLog();
        for (auto* candidate : page.getVariant()->pages)
        {
            if (! candidate->appliesTo (33, 0))
                continue;
            // The sequencer dialog shows that page, over the whole window.
            if (page.isSequencerPage (*candidate))
                continue;
            page.buildPageOf (candidate);
            for (auto* control : page.getControls())
                shownParams.insert (control->getParamId());
            advance (250, 50);
            testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }, 5000);
        }

        int reads = 0;
        for (const auto& r : envelopeRequests())
        {
            if ((r.command != 26 && r.command != 27) || r.effectId != id || shownParams.count (r.paramId) == 0)
                continue;
            // A page's selector that the built page shows no control of is
            // read by its hidden carrier, with 27 (the integer is all it needs).
            if (r.command == 27 && page.isVariantControllingParam ((uint16_t) r.paramId))
                continue;
            if (r.effectId == EffectId::global && (r.paramId == 96 || r.paramId == 97))
                globalScaleReads.insert ({ r.paramId, r.command });
            EXPECT_LT ((int) r.paramId, getEffectParamCount (id)) << c.type;
            ++reads;
            if (c.limit >= 0)
            {
                EXPECT_LT ((int) r.paramId, c.limit) << c.type;
            }
            if (c.type == BlockType::global)
            {
                const bool plain = r.paramId == 96 || (r.paramId >= 134 && r.paramId <= 901)
                                   || (r.paramId >= 1286 && r.paramId <= 1317);
                // (The control strip reads 67 and 72 with 27 for itself.)
                if (plain)
                {
                    EXPECT_EQ (r.command, 27u) << r.paramId;
                }
                else if (r.paramId != 67 && r.paramId != 72)
                {
                    EXPECT_EQ (r.command, 26u) << r.paramId;
                }
            }
        }
        EXPECT_GT (reads, 0) << c.type;
    }
    // Global 96 was read with 27, never with 26 (97, the program-change
    // mapping beside it, is read with 26 by the MIDI/Remote panel, whose
    // tests look at it).
    EXPECT_EQ (globalScaleReads, (std::set<std::pair<uint32_t, uint32_t>> { { 96u, 27u } }));
}

//==============================================================================
TEST_F (EffectEditorTrafficTest, EveryOperationLocksThePageFromItsBeginToItsEnd)
{
    connectIdle();
    showAmp1();
    auto& page = editor();

    struct Row
    {
        int code;
        int after; // -1 unchanged, 0 disabled, 1 enabled
    };
    const std::set<int> disables { 3, 7, 9, 11, 13, 15, 19, 21, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49,
                                   57, 59, 61, 65, 71, 75, 81, 85, 87, 115 };
    const std::set<int> enables { 1, 4, 8, 10, 12, 14, 16, 20, 22, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50,
                                  58, 60, 62, 66, 72, 76, 82, 86, 88, 116 };

    for (int code = 1; code <= 118; ++code)
    {
        if (code == 8)
            continue; // the end of Initialization starts real work; below
        for (bool before : { false, true })
        {
            page.setControlsEnabled (before);
            deliverEvent (code);
            const bool expected = disables.count (code) != 0 ? false : (enables.count (code) != 0 ? true : before);
            EXPECT_EQ (page.areControlsEnabled(), expected) << "event " << code << " from " << before;
            EXPECT_EQ (page.getTypeDropDown()->isEnabled(), expected) << "event " << code;
            EXPECT_EQ (dynamic_cast<juce::Component*> (knobs().getFirst())->isEnabled(), expected) << "event " << code;
        }
    }

    // An end without its begin enables all the same.
    page.setControlsEnabled (false);
    deliverEvent (8);
    EXPECT_TRUE (page.areControlsEnabled());
}

TEST_F (EffectEditorTrafficTest, ReadingDefinitionsShowsItsMessageForTenSeconds)
{
    connectIdle();
    deliverEvent (15);
    const auto& bubble = window().getContent()->getLastBubble();
    EXPECT_EQ (bubble.text, juce::String (EffectEditorContent::readingDefinitionsText));
    EXPECT_TRUE (bubble.text.startsWith ("Reading Block Definitions.\n\nThis occurs when saved definitions"));
    EXPECT_EQ (bubble.timeMs, 10000);
    EXPECT_FALSE (editor().areControlsEnabled());
    deliverEvent (16);
    EXPECT_TRUE (editor().areControlsEnabled());
}

TEST_F (EffectEditorTrafficTest, UsableDefinitionsAtStartUpReadPresetNamesAndNoDefinitions)
{
    makeUnit();
    makeApplication();
    settings()->readPresetsAtStartup = true;
    saveSettings();
    connectIdle();

    // The end of Initialization reaches the page with the tick after it.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return cachedNameCount() == 512; }, 60000));
    EXPECT_EQ (unit->countEnvelopeRequests (28), 0);

    // The seeded definitions were loaded: the amp types are listed.
    EXPECT_TRUE (app->get().getEffectManager()->hasDefinitions());
    EXPECT_FALSE (window().getActionQueue().contains (MainAppWindow::queryParamDefinitions));
    EXPECT_NE (window().getPendingAction(), (int) MainAppWindow::queryParamDefinitions);
}

namespace
{
// The device events that the manager's listeners are told of, in order.
struct DeviceEventRecorder final : public juce::ChangeListener
{
    explicit DeviceEventRecorder (K3DeviceManager& m) : manager (m) { manager.addChangeListener (this); }
    ~DeviceEventRecorder() override { manager.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (manager.getEvent (nullptr, nullptr)); }

    int indexOf (int code, int from = 0) const
    {
        for (size_t i = (size_t) juce::jmax (0, from); i < codes.size(); ++i)
            if (codes[i] == code)
                return (int) i;
        return -1;
    }

    K3DeviceManager& manager;
    std::vector<int> codes;
};
} // namespace

TEST_F (EffectEditorTrafficTest, AfterInitializationTheNamModelsAreReadAndTheirEndReachesThePage)
{
    constexpr uint16_t namPlayer1 = EffectId::firstNamPlayer;
    makeUnit();
    onUnit ([&] (SimUnitState& s) { return s.insertBlock (namPlayer1); });
    startApplication();
    DeviceEventRecorder events (*manager());
    ASSERT_TRUE (waitUntilAccepted());
    waitIdle();

    // Every model slot and the scratchpad read once, after Initialization.
    const int slots = onUnit ([] (SimUnitState& s) { return s.identity.namSlotCount(); });
    ASSERT_GT (slots, 0);
    std::vector<int> readsOfSlot ((size_t) slots + 1, 0);
    int reads = 0;
    for (const auto& entry : unit->getLog())
    {
        const auto frame = SimFrame::read (entry.frame);
        SimEnvelope envelope;
        if (frame.getFunction() == SimWire::envelopeFunction && SimEnvelope::read (frame, envelope) && envelope.command == 136)
        {
            ++reads;
            if (envelope.value < readsOfSlot.size())
                ++readsOfSlot[envelope.value];
        }
    }
    EXPECT_EQ (reads, slots + 1);
    EXPECT_EQ (std::count (readsOfSlot.begin(), readsOfSlot.end(), 1), slots + 1);

    // The refresh began after Initialization's end and its end (24) was
    // delivered to the listeners, the page among them.
    const int initialized = events.indexOf (8);
    ASSERT_GE (initialized, 0);
    const int begun = events.indexOf (23, initialized);
    ASSERT_GT (begun, initialized);
    EXPECT_GT (events.indexOf (24, begun), begun);

    // The page answers the end of a model refresh by rebuilding the NAM
    // player's model list (on the binding of the model parameter) from the
    // names read.
    ASSERT_TRUE (waitForRecord (namPlayer1));
    show (namPlayer1);
    ASSERT_EQ (editor().getEffectId(), namPlayer1);
    auto* models = dynamic_cast<K3DropDownCtrl*> (editor().findControl (namPlayer1, 0));
    ASSERT_NE (models, nullptr);
    editor().refreshNamPlayer();
    const int listed = models->getItemCount();
    ASSERT_EQ (listed, slots + 1);
    models->clearItems();
    ASSERT_TRUE (manager()->refreshNamModels());
    waitIdle();
    EXPECT_EQ (models->getItemCount(), listed);
}

TEST_F (EffectEditorTrafficTest, AnotherStoredEditorVersionQueuesTheDefinitionReadAndNoStartUpReads)
{
    makeUnit();
    makeApplication();
    settings()->readPresetsAtStartup = true;
    saveSettings();
    startApplication();
    // As read from a file an older editor wrote.
    settings()->editorVersion = 0x10E00;
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return window().getPendingAction() == (int) MainAppWindow::queryParamDefinitions
               || window().getActionQueue().contains (MainAppWindow::queryParamDefinitions);
    }, 20000));
    // The cache was loaded all the same, but nothing else was read.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return app->get().getEffectManager()->hasDefinitions(); }));
    EXPECT_EQ (cachedNameCount(), 0);
}

//==============================================================================
// A request to clear the cached name lists, stored in the settings: the end
// of Initialization empties the saved preset names and the User 1 and User 2
// cab names (the unit's names fill them again), clears the request and keeps
// every other definition. Without the request the saved names stay.
namespace
{
constexpr uint16_t presetNameList = 0xFFFF;
constexpr uint16_t user1CabList = 0xFFF3;
constexpr uint16_t user3CabList = 0xFFF5;

class CacheClearRequestTest : public EffectEditorTrafficTest
{
protected:
    // Connects with saved definitions that hold three preset names and a
    // User 1 cab name, the request stored (or not) and no start-up reads.
    void connectWithSavedNames (bool requested)
    {
        makeUnit();
        makeApplication();
        const auto identity = onUnit ([] (SimUnitState& s) { return s.identity; });
        const juce::File folder (settings()->effectDefsDir);
        {
            K3EffectManager saved;
            ASSERT_TRUE (saved.loadDefinitionCache (folder, identity.model, identity.majorByte(), identity.firmwareMinor));
            for (auto name : { "Morning Crunch", "Lead Solo", "Ambient Pad" })
                ASSERT_TRUE (saved.addParamValueString (EffectId::global, presetNameList, name));
            auto user1 = saved.findParamDefinition (EffectId::firstCab, user1CabList);
            ASSERT_NE (user1, nullptr);
            ASSERT_TRUE (user1->setValueString (0, "Crunch 4x12"));
            ASSERT_TRUE (saved.saveDefinitionCache (folder, identity.model, identity.majorByte(), identity.firmwareMinor));
        }
        settings()->clearCacheRequest = requested;
        settings()->readPresetsAtStartup = false;
        settings()->readCabsAtStartup = false;
        saveSettings();
        connectIdle();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return app->get().getEffectManager()->hasDefinitions(); }));
    }

    int listLength (uint16_t effectId, uint16_t paramId)
    {
        auto list = app->get().getEffectManager()->findParamDefinition (effectId, paramId);
        return list != nullptr ? list->getValueStringCount() : -1;
    }
};
} // namespace

TEST_F (CacheClearRequestTest, WithoutTheRequestTheSavedNamesStay)
{
    connectWithSavedNames (false);
    EXPECT_EQ (cachedNameCount(), 3);
    EXPECT_EQ (listLength (EffectId::firstCab, user1CabList), 1);
    EXPECT_EQ (listLength (EffectId::firstCab, user3CabList), 1);
}

TEST_F (CacheClearRequestTest, AStoredRequestEmptiesTheSavedNameListsOnceAndIsCleared)
{
    connectWithSavedNames (true);
    EXPECT_FALSE (settings()->clearCacheRequest);
    EXPECT_EQ (cachedNameCount(), 0);
    EXPECT_EQ (listLength (EffectId::firstCab, user1CabList), 0);
    auto user1 = app->get().getEffectManager()->findParamDefinition (EffectId::firstCab, user1CabList);
    ASSERT_NE (user1, nullptr);
    EXPECT_TRUE (user1->isChanged());
    // The User 3 bank's list and the block definitions stay: nothing is
    // read again.
    EXPECT_EQ (listLength (EffectId::firstCab, user3CabList), 1);
    EXPECT_EQ (unit->countEnvelopeRequests (28), 0);
    EXPECT_FALSE (window().getActionQueue().contains (MainAppWindow::queryParamDefinitions));

    // The unit's names fill the lists again.
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    waitIdle();
    EXPECT_EQ (cachedNameCount(), 512);

    // The cleared request reaches the file.
    saveSettings();
    K3GlobalConfiguration reloaded;
    reloaded.load();
    EXPECT_FALSE (reloaded.clearCacheRequest);
}

//==============================================================================
TEST_F (EffectEditorTrafficTest, TheLinkControlShowsTheBlocksGlobalLinkOnlyWhereItCounts)
{
    connectIdle();
    showAmp1();
    auto& page = editor();
    EXPECT_TRUE (testsupport::pumpUntil ([&] {
        auto* shown = page.getGlobalBlockCtrl();
        return shown != nullptr && shown->isVisible() && shown->getValueLabel()->getText() == "(Unlinked)";
    }));
    auto* link = page.getGlobalBlockCtrl();
    ASSERT_NE (link, nullptr);
    EXPECT_TRUE (link->isVisible());
    EXPECT_EQ (link->getLinkedGlobal(), 0);
    EXPECT_EQ (link->getValueLabel()->getText(), "(Unlinked)");

    // The Global block and the shunts never show it.
    page.selectBlock (EffectId::global, true);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! link->isVisible(); }));
    page.selectBlock (1024, true);
    runTicks (2);
    EXPECT_FALSE (link->isVisible());

    // A block the unit cannot link (Amp 2, not in the preset: its record
    // carries -1) hides it too.
    page.selectBlock (59, true);
    runTicks (2);
    EXPECT_FALSE (link->isVisible());

    // Linked at the unit to G3: once the unit's record of Amp 1 has been read
    // again the control names the global block.
    onUnit ([] (SimUnitState& s) {
        s.extension<SimGlobalLinks>().set (58, 2);
        return true;
    });
    page.selectBlock (58, true);
    EXPECT_TRUE (pollUntil ([&] {
        runTicks (1);
        return link->isVisible() && link->getValueLabel()->getText() == "Linked to: G3";
    })) << link->getValueLabel()->getText();
    EXPECT_EQ (link->getLinkedGlobal(), 3);
}

TEST_F (EffectEditorTrafficTest, HeaderLabelsShowThePresetAndItsScenes)
{
    connectIdleWithDisplayOffset (1);
    auto& page = editor();
    page.selectBlock (0, false);
    const auto names = onUnit ([] (SimUnitState& s) {
        PresetState dummy;
        juce::ignoreUnused (dummy);
        const auto record = s.getPresetStateRecord();
        return record;
    });
    const int number = (int) juce::ByteOrder::littleEndianInt (names.data());
    ASSERT_TRUE (pollUntil ([&] {
        return page.getPresetNumberLabel()->getText() == juce::String::formatted ("Preset %0.3d:", number + 1);
    }));
    for (int k = 0; k < EffectEditorContent::numScenes; ++k)
        EXPECT_EQ (page.getSceneNumberLabel (k)->getText(), juce::String::formatted ("Scene %d:", k + 1));
    const auto sceneName = juce::String ((const char*) names.data() + 48, 32).upToFirstOccurrenceOf (juce::String::charToString (0), false, false).trim();
    EXPECT_EQ (page.getSceneNameLabel (0)->getText(), sceneName);
    EXPECT_TRUE (page.getPresetNumberLabel()->isVisible());

    // Unplugged: the no-block view goes with the connection.
    unit->unplug();
    ASSERT_TRUE (pollUntil ([&] { return ! window().isConnected(); }));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! page.isConnectedState() && page.getEffectId() == 0; }));
    EXPECT_EQ (page.getEffectId(), 0);
    EXPECT_FALSE (page.getInstructionLabel()->isVisible());
    EXPECT_FALSE (page.getBlockNameLabel()->isVisible());
    EXPECT_FALSE (page.areControlsEnabled());
}

//==============================================================================
TEST_F (EffectEditorTrafficTest, PerformSlotAssignmentWritesTheSlotIntoTheUnit)
{
    connectIdle();
    showAmp1();
    auto& page = editor();
    auto* knob = knobs().getFirst();
    const auto paramId = knob->getParamId();

    // Nothing touched yet: no control for "Top A".
    EXPECT_FALSE (page.assignParamToPerformSlot (0, false, -1, -1));

    knob->setParamName ("Drive Of The\nFirst Amp Block");
    ASSERT_TRUE (page.assignParamToPerformSlot (3, false, amp1, paramId));

    auto readPlain = [&] (int fx, int p) { return (int) std::lround (unitReading (fx, p).plain); };
    auto readText = [&] (int fx, int first)
    {
        juce::String text;
        for (int j = 0; j < 16; ++j)
        {
            const int c = readPlain (fx, first + j);
            if (c == 0)
                break;
            text += juce::String::charToString ((juce::juce_wchar) c);
        }
        return text;
    };
    ASSERT_TRUE (pollUntil ([&] { return readPlain (201, 3) == 1; }));
    EXPECT_EQ (readPlain (201, 13), amp1);
    EXPECT_EQ (readPlain (201, 23), paramId);
    EXPECT_EQ (readText (201, 30 + 16 * 3), "AMP1");
    EXPECT_EQ (readText (201, 190 + 16 * 3), "Drive Of TheFir");

    // The Global block's slots from 7148 on.
    ASSERT_TRUE (page.assignParamToPerformSlot (9, true, amp1, paramId));
    ASSERT_TRUE (pollUntil ([&] { return readPlain (1, 7148 + 9) == 1; }));
    EXPECT_EQ (readPlain (1, 7148 + 19), amp1);
    EXPECT_EQ (readText (1, 7148 + 190 + 16 * 9), "Drive Of TheFir");

    // Refused: ids the block does not have, parameters no control shows.
    EXPECT_FALSE (page.assignParamToPerformSlot (0, false, amp1, 0xFF00));
    EXPECT_FALSE (page.assignParamToPerformSlot (0, false, amp1, getEffectParamCount (amp1) + 5));
}

TEST_F (EffectEditorTrafficTest, TheTenTapLearnButtonIsNoPerformControl)
{
    constexpr int tenTapType = 38;
    constexpr uint16_t learnParam = 46;
    const auto tenTap = (uint16_t) getFirstEffectIdOfType (tenTapType);
    ASSERT_GT (tenTap, 0);
    makeUnit();
    onUnit ([&] (SimUnitState& s) { return s.insertBlock (tenTap); });
    connectIdle();
    ASSERT_TRUE (waitForRecord (tenTap));
    show (tenTap);
    auto& page = editor();
    ASSERT_EQ (page.getEffectId(), tenTap);
    ASSERT_NE (page.getVariant(), nullptr);

    // The page with the learn button.
    QVLEffectParam* learn = nullptr;
    for (auto* candidate : page.getVariant()->pages)
    {
        page.buildPageOf (candidate);
        if ((learn = page.findControl (tenTap, learnParam)) != nullptr)
            break;
    }
    ASSERT_NE (learn, nullptr);
    EXPECT_FALSE (page.assignParamToPerformSlot (2, false, tenTap, learnParam));
    EXPECT_FALSE (page.assignParamToPerformSlot (2, true, tenTap, learnParam));

    // Another control of the same page is taken.
    QVLEffectParam* other = nullptr;
    for (auto* control : page.getControls())
        if (control->getParamId() != learnParam && control->getParamId() < getEffectParamCount (tenTap)
            && EffectEditorContent::performKindOf (control) != 0)
        {
            other = control;
            break;
        }
    ASSERT_NE (other, nullptr);
    EXPECT_TRUE (page.assignParamToPerformSlot (2, false, tenTap, other->getParamId()));
}

//==============================================================================
TEST_F (EffectEditorTrafficTest, RepliesOutsideTheirBoundsLeaveThePageSound)
{
    connectIdle();
    showAmp1();
    auto& page = editor();

    // Block data shorter than its channels: the names stop at the end.
    BlockDump shortDump;
    shortDump.words = { 1, 2, 3 };
    page.blockDataReceived (amp1, shortDump, {});
    EXPECT_LE (page.getChannelTypeNames().size(), 1);
    BlockDump empty;
    page.blockDataReceived (amp1, empty, {});
    EXPECT_TRUE (page.getChannelTypeNames().isEmpty());
    page.blockDataReceived (0, shortDump, {});
    EXPECT_TRUE (page.getChannelTypeNames().isEmpty());
    page.blockDataReceived (1030, shortDump, {});
    EXPECT_TRUE (page.getChannelTypeNames().isEmpty());

    // The unit's own block data, read by the page, name each channel's amp
    // type: the unit carries the type as its index in the list.
    const auto* type = SimBlockCatalogue::get().findTypeOfEffect (amp1);
    ASSERT_NE (type, nullptr);
    const auto& def = type->params[(size_t) type->variantParam];
    const int entries = def.valueStrings().size();
    ASSERT_GE (entries, 2 * type->channelCount);
    onUnit ([&] (SimUnitState& s) {
        for (int c = 0; c < type->channelCount; ++c)
            s.findBlock (amp1)->setWord (c, type->variantParam, def.wordFromPlain ((float) (2 * c + 1)));
        return 0;
    });
    page.resetPageRefresh();
    ASSERT_TRUE (pollUntil ([&] { return page.getChannelTypeNames().size() == type->channelCount; }));
    for (int c = 0; c < type->channelCount; ++c)
        EXPECT_EQ (page.getChannelTypeNames()[c], def.valueStrings()[2 * c + 1]) << c;
}

TEST (EffectEditorTrafficValues, AnalyserPointsStayWithinTheReplyAndTheScale)
{
    std::array<float, 128> raw {};
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = i % 4 == 0 ? 0.0f : (i % 4 == 1 ? -1.0f : (i % 4 == 2 ? std::nanf ("") : 1.0f));
    std::array<float, 256> out {};
    out.fill (-7.0f);

    struct Case { int received, bands, expected; };
    for (const auto& c : { Case { 128, 0, 32 }, Case { 128, 2, 128 }, Case { 128, 3, 128 }, Case { 128, 30, 128 },
                           Case { 40, 2, 40 }, Case { 0, 1, 0 }, Case { 128, -4, 32 } })
    {
        out.fill (-7.0f);
        const int count = EffectEditorContent::analyserPoints (raw.data(), c.received, c.bands, out.data());
        EXPECT_EQ (count, c.expected) << c.received << " " << c.bands;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_TRUE (std::isfinite (out[(size_t) i])) << i;
            EXPECT_GE (out[(size_t) i], 0.0f);
            EXPECT_LE (out[(size_t) i], 1.0f);
        }
        EXPECT_EQ (out[(size_t) count], -7.0f);
    }
    // 0, negative and NaN read -110 dB (0 on the scale); 1.0 is 0 dB.
    EffectEditorContent::analyserPoints (raw.data(), 128, 2, out.data());
    EXPECT_FLOAT_EQ (out[0], 0.0f);
    EXPECT_FLOAT_EQ (out[1], 0.0f);
    EXPECT_FLOAT_EQ (out[2], 0.0f);
    EXPECT_FLOAT_EQ (out[3], 110.0f / 120.0f);
}

TEST_F (EffectEditorTrafficTest, ACabinetSlotTextThatIsNoNumberReadsAsNoSlot)
{
    connectIdle();
    const auto cab1 = (uint16_t) getFirstEffectIdOfType (BlockType::cab);
    onUnit ([&] (SimUnitState& s) { return s.insertBlock (cab1); });
    ASSERT_TRUE (waitForRecord (cab1));
    auto& page = editor();
    page.selectBlock (cab1, true);

    const auto channel = page.getChannel() < 0 ? 0 : page.getChannel();
    // A slot set at the unit: its text counts from 1, the index from 0.
    auto slotAtUnit = [&] (float plain) {
        onUnit ([&] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &plain, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (cab1, 4, 9, bits, reading);
        });
    };
    for (auto [plain, text] : { std::pair<float, const char*> { 11.0f, "12" }, { 0.0f, "1" } })
    {
        slotAtUnit (plain);
        ASSERT_TRUE (pollUntil ([&] {
            ParamValue stored;
            return app->get().getEffectManager()->getParamValue (cab1, 4, channel, stored) && stored.displayText == text
                   && stored.valueIndex == (int) plain;
        })) << text;
    }

    // Texts that are no slot number, which the simulated unit never sends,
    // handed to the page as its replies would carry them.
    struct Case { const char* text; int expected; };
    for (const auto& c : { Case { "NONE", -1 }, Case { "", -1 }, Case { "0", -1 }, Case { "-3", -1 },
                           Case { "99999999999", -1 } })
    {
        ParamValue value;
        value.effectId = cab1;
        value.paramId = 4;
        value.displayText = c.text;
        value.valueIndex = 77;
        page.parameterValueReceived (value);
        ParamValue stored;
        ASSERT_TRUE (app->get().getEffectManager()->getParamValue (cab1, 4, channel, stored));
        EXPECT_EQ (stored.valueIndex, c.expected) << c.text;
    }

    // Cab 1's name label names the slot of a number (bank 0, slot "3" from
    // the unit), and nothing (no name, no badge) for a text that is none.
    auto* label = dynamic_cast<CabNameLabel*> (page.findControl (cab1, 0xFF04));
    ASSERT_NE (label, nullptr);
    onUnit ([&] (SimUnitState& s) {
        const float bank = 0.0f;
        uint32_t bits = 0;
        std::memcpy (&bits, &bank, sizeof (bits));
        SimParamReading reading;
        return s.setParameter (cab1, 0, 9, bits, reading);
    });
    slotAtUnit (2.0f);
    ASSERT_TRUE (pollUntil ([&] { return label->getCabSlot() == 2; })) << label->getCabSlot();
    EXPECT_TRUE (label->getText().isNotEmpty());
    ParamValue slot;
    slot.effectId = cab1;
    slot.paramId = 4;
    slot.displayText = "NONE";
    page.parameterValueReceived (slot);
    EXPECT_EQ (label->getCabSlot(), -1);
    EXPECT_TRUE (label->getText().isEmpty());
    EXPECT_TRUE (label->getTooltip().isEmpty());
}

TEST (EffectEditorTrafficValues, AnEditHoldRunsOutAfterItsLengthAndResets)
{
    ManualProgramClock manual;
    manual.set (5000);
    ScopedProgramClock scoped (manual);

    EditHold hold;
    EXPECT_EQ (hold.length, 3000u);
    EXPECT_FALSE (hold.isActive());
    hold.startHold();
    EXPECT_TRUE (hold.isActive());
    manual.advance (2999);
    EXPECT_TRUE (hold.isActive());
    manual.advance (1);
    EXPECT_FALSE (hold.isActive());

    hold.startHold();
    EditHold::setText (hold, "4.5 dB");
    EXPECT_EQ (hold.text, "4.5 dB");
    EXPECT_FALSE (hold.isActive());

    hold.secondText = "x";
    hold.updateCount = 7;
    hold.startHold();
    EditHold::reset (hold, 42);
    EXPECT_EQ (hold.previousValue, 42);
    EXPECT_EQ (hold.currentValue, 42);
    EXPECT_TRUE (hold.text.isEmpty());
    EXPECT_TRUE (hold.secondText.isEmpty());
    EXPECT_EQ (hold.updateCount, 0u);
    EXPECT_FALSE (hold.isActive());
}

TEST (EffectEditorTrafficValues, SonalignExportStatusesNameTheirFault)
{
    EXPECT_EQ (EffectEditorContent::sonalignStatusText (0), "Sonalign successfully exported.");
    EXPECT_EQ (EffectEditorContent::sonalignStatusText (7), "Error: Sonalign Export failed due to excessive CPU.");
    EXPECT_EQ (EffectEditorContent::sonalignStatusText (9), "Error: Sonalign Export encountered unknown error (9).");
}
} // namespace apptest::effecteditortraffictest
