#include "device/engine/DeviceLayerFixture.h"
#include "device/engine/DeviceManagerThread.h"
#include "platform/ProgramClock.h"
#include "sim/SimFootController.h"

#include <atomic>
#include <functional>
#include <memory>
#include <tuple>
#include <set>
#include <utility>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace footcontrollerjobstest
{
// The foot-controller jobs of the worker against the simulated unit: the
// unit's Foot Controller block (199) and Preset PK block (200) are seeded
// and read back through the unit's own state, with the parameter map
// written out here independently of the worker's.
namespace
{
constexpr int fc = SimFootController::footControllerBlock;
constexpr int pk = SimFootController::presetPkBlock;

using Param = std::pair<int, int>; // effect, parameter

// Every parameter of one half of a layout switch, grouped by field.
struct LayoutSwitchParams
{
    std::vector<int> fields;    // category, function, display function
    std::vector<int> text;      // 11 characters
    std::vector<int> values;    // 6
    std::vector<int> ring;      // tap only
    std::vector<int> layoutLinks;
    std::vector<int> viewLinks;
};

LayoutSwitchParams layoutSwitchParams (int layout, int sw, bool tap)
{
    const int n = layout * 12 + sw;
    const int h = tap ? 0 : 972;
    LayoutSwitchParams p;
    p.fields = { n + h, n + 108 + h, n + 216 + h };
    for (int k = 0; k < 11; ++k)
        p.text.push_back (n * 11 + (tap ? 2241 : 3429) + k);
    for (int j = 0; j < 6; ++j)
        p.values.push_back (324 + layout * 72 + sw * 6 + j + h);
    if (tap)
        p.ring.push_back (n + 4618);
    const int linkTap[] = { 4730, 4838, 4946, 5054 }, linkHold[] = { 5162, 5270, 5378, 5486 };
    const int viewTap[] = { 5653, 5761, 5869, 5977 }, viewHold[] = { 6085, 6193, 6301, 6409 };
    for (int k = 0; k < 4; ++k)
    {
        p.layoutLinks.push_back (n + (tap ? linkTap : linkHold)[k]);
        p.viewLinks.push_back (n + (tap ? viewTap : viewHold)[k]);
    }
    return p;
}

int overrideParam (int layout, int sw)
{
    return 960 + layout * 12 + sw;
}

// Every parameter of a layout switch (both halves, links included) and its
// override, in a fixed order.
std::vector<Param> allSwitchParams (int layout, int sw)
{
    std::vector<Param> out;
    for (const bool tap : { true, false })
    {
        const auto p = layoutSwitchParams (layout, sw, tap);
        for (const auto* group : { &p.fields, &p.text, &p.values, &p.ring, &p.layoutLinks, &p.viewLinks })
            for (int id : *group)
                out.push_back ({ fc, id });
    }
    out.push_back ({ pk, overrideParam (layout, sw) });
    return out;
}

std::vector<Param> allLayoutParams (int layout)
{
    std::vector<Param> out;
    for (int k = 0; k < 32; ++k)
        out.push_back ({ fc, 1944 + layout * 32 + k });
    for (int sw = 0; sw < 12; ++sw)
        for (const auto& p : allSwitchParams (layout, sw))
            out.push_back (p);
    return out;
}

// Every parameter of a per-preset switch that copy and paste carry.
std::vector<int> presetSwitchParams (int sw)
{
    std::vector<int> out;
    for (const bool tap : { true, false })
    {
        const int q = tap ? 0 : 216;
        for (int id : { sw + q, sw + 24 + q, sw + 48 + q })
            out.push_back (id);
        for (int k = 0; k < 11; ++k)
            out.push_back (sw * 11 + (tap ? 432 : 696) + k);
        for (int j = 0; j < 6; ++j)
            out.push_back (sw * 6 + 72 + j + q);
        if (tap)
            out.push_back (sw + 1069);
    }
    return out;
}

std::vector<int> presetSwitchLinkParams (int sw, bool withViews)
{
    std::vector<int> out;
    for (int base : { 1093, 1117, 1141, 1165, 1189, 1213, 1237, 1261 })
        out.push_back (sw + base);
    if (withViews)
        for (int base : { 1333, 1357, 1381, 1405, 1429, 1453, 1477, 1501 })
            out.push_back (sw + base);
    return out;
}

class FootControllerJobsTest : public enginetest::DeviceLayerFixture
{
protected:
    void SetUp() override
    {
        DeviceLayerFixture::SetUp();
        identify ({ 33, 0 });
    }

    static FirmwareVersion firmware()
    {
        FirmwareVersion fw;
        fw.model = 16;
        fw.major = 33;
        return fw;
    }

    // Runs one job on a fresh worker to its end; the worker is kept for its
    // results.
    std::unique_ptr<DeviceManagerThread> runJob (int32_t operation, int32_t argument,
                                                 const std::function<void (DeviceManagerThread&)>& prepare = {})
    {
        auto worker = manager->createWorkerThread (firmware(), {});
        if (prepare)
            prepare (*worker);
        EXPECT_TRUE (worker->startOperation (operation, argument));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! worker->isThreadRunning(); }, 60000));
        return worker;
    }

    int value (const Param& p)
    {
        return unit->withState ([&] (SimUnitState& s) { return SimFootController::getValue (s, p.first, p.second); });
    }

    std::vector<int> values (const std::vector<Param>& params)
    {
        return unit->withState ([&] (SimUnitState& s) {
            std::vector<int> out;
            for (const auto& p : params)
                out.push_back (SimFootController::getValue (s, p.first, p.second));
            return out;
        });
    }

    // Gives a layout switch data that differs in every field from every
    // other seeded switch (seed picks the numbers), texts and negative
    // values included.
    void seedSwitch (int layout, int sw, int seed)
    {
        unit->withState ([&] (SimUnitState& s) {
            for (const bool tap : { true, false })
            {
                const auto p = layoutSwitchParams (layout, sw, tap);
                const int half = tap ? 0 : 50;
                for (size_t i = 0; i < p.fields.size(); ++i)
                    SimFootController::setValue (s, fc, p.fields[i], seed + half + (int) i + 1);
                SimFootController::setText (s, fc, p.text[0], 11,
                                            juce::String (tap ? "Tap " : "Hold ") + juce::String (seed));
                for (size_t j = 0; j < p.values.size(); ++j)
                    SimFootController::setValue (s, fc, p.values[j], -(seed * 10 + half + (int) j + 1));
                for (int id : p.ring)
                    SimFootController::setValue (s, fc, id, (seed % 11) + 1);
                for (size_t k = 0; k < 4; ++k)
                {
                    SimFootController::setValue (s, fc, p.layoutLinks[k], seed + half + 100 + (int) k);
                    SimFootController::setValue (s, fc, p.viewLinks[k], seed + half + 200 + (int) k);
                }
            }
            SimFootController::setValue (s, pk, overrideParam (layout, sw), seed % 24);
        });
    }

    void seedLayout (int layout, const juce::String& name, int seed)
    {
        unit->withState ([&] (SimUnitState& s) { SimFootController::setText (s, fc, 1944 + layout * 32, 32, name); });
        for (int sw = 0; sw < 12; ++sw)
            seedSwitch (layout, sw, seed + sw * 7);
    }

    void seedPresetSwitch (int sw, int seed)
    {
        unit->withState ([&] (SimUnitState& s) {
            int i = 0;
            for (int id : presetSwitchParams (sw))
                SimFootController::setValue (s, pk, id, seed + i++);
            SimFootController::setText (s, pk, sw * 11 + 432, 11, "P" + juce::String (seed));
            SimFootController::setText (s, pk, sw * 11 + 696, 11, "H" + juce::String (seed));
            for (int id : presetSwitchLinkParams (sw, true))
                SimFootController::setValue (s, pk, id, seed + 300);
        });
    }

    std::vector<Param> fcParams (const std::vector<int>& ids)
    {
        std::vector<Param> out;
        for (int id : ids)
            out.push_back ({ fc, id });
        return out;
    }

    std::vector<Param> pkParams (const std::vector<int>& ids)
    {
        std::vector<Param> out;
        for (int id : ids)
            out.push_back ({ pk, id });
        return out;
    }

    // The parameters of the Foot Controller block that the unit was asked
    // about or told, by envelope command.
    std::set<int> touchedFootControllerParams (std::initializer_list<uint32_t> commands)
    {
        std::set<int> out;
        for (auto command : commands)
            for (const auto& e : receivedEnvelopes (command))
                if ((int) e.firstArg == fc)
                    out.insert ((int) e.secondArg);
        return out;
    }

    int countWrites()
    {
        return unit->countEnvelopeRequests (9) + unit->countEnvelopeRequests (15);
    }

    // The unit swallows the command on one Foot Controller parameter, so
    // that request times out once the test advances the clock.
    void silenceFootControllerWrite (uint32_t command, int paramId)
    {
        unit->addHandlers ([command, paramId] (SimHandlerTable& table) {
            auto previous = *table.findEnvelope (command);
            table.setEnvelopeHandler (command, [previous, paramId] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
                if (r.firstArg != (uint32_t) fc || (int) r.secondArg != paramId)
                    previous (ctx, f, r);
            });
        });
    }

    // Starts a job and times out the one request the unit leaves unanswered.
    std::unique_ptr<DeviceManagerThread> runJobTimingOut (int32_t operation, int32_t argument, uint32_t command,
                                                          int paramId)
    {
        auto worker = manager->createWorkerThread (firmware(), {});
        EXPECT_TRUE (worker->startOperation (operation, argument));
        const auto asked = [&] {
            for (const auto& e : receivedEnvelopes (command))
                if ((int) e.firstArg == fc && (int) e.secondArg == paramId)
                    return true;
            return false;
        };
        EXPECT_TRUE (testsupport::pumpUntil (asked, 20000));
        clock.advance (SysExRequest::defaultTimeoutMs + 1);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! worker->isThreadRunning(); }, 60000));
        return worker;
    }

    // Requests time out only when the test advances this clock; made before
    // the transport is, so it stays installed for the transport's life.
    ManualProgramClock clock { 100000 };
    ScopedProgramClock scopedClock { clock };
};

int pack (int layout, int source, int target, int mode)
{
    return (layout << 24) | (source << 16) | (target << 8) | mode;
}
}

//==============================================================================
// Layouts.

TEST_F (FootControllerJobsTest, ALayoutCopiedFromTheUnitAndPastedElsewhereHasEqualParameters)
{
    seedLayout (3, "Gig Layout", 5);

    auto copier = runJob (24, 3);
    EXPECT_FALSE (copier->hasFailed());
    juce::Array<PkLayoutData> clipboard;
    copier->getLayouts (clipboard);
    ASSERT_EQ (clipboard.size(), 1);

    // The record holds what the unit holds.
    const auto& layout = clipboard.getReference (0);
    EXPECT_TRUE (layout.valid);
    EXPECT_EQ (layout.name, "Gig Layout");
    const auto& first = layout.switches[0];
    EXPECT_TRUE (first.tap.valid);
    EXPECT_TRUE (first.hold.valid);
    EXPECT_EQ (first.tap.displayCustom, "Tap 5");
    EXPECT_EQ (first.hold.displayCustom, "Hold 5");
    EXPECT_EQ (first.tap.params[0], -51) << "values are signed 16-bit numbers";
    EXPECT_EQ (first.hold.params[5], -106);
    EXPECT_EQ (first.tap.ringColor, 6);
    EXPECT_EQ (first.tap.links[3], 108);
    EXPECT_EQ (first.hold.views[0], 255);
    EXPECT_EQ (first.perPresetOverride, 5);

    auto paster = runJob (25, 7, [&] (DeviceManagerThread& w) { w.setLayouts (clipboard); });
    EXPECT_FALSE (paster->hasFailed());

    EXPECT_EQ (values (allLayoutParams (7)), values (allLayoutParams (3)));
    EXPECT_NE (values (allLayoutParams (7)), values (allLayoutParams (6))) << "the seeded layout is not all defaults";
    unit->withState ([] (SimUnitState& s) {
        EXPECT_EQ (SimFootController::getText (s, fc, 1944 + 7 * 32, 32), "Gig Layout");
    });
}

TEST_F (FootControllerJobsTest, PastedLayoutsFillConsecutiveLayoutsUpToTheLastOne)
{
    seedLayout (0, "First", 1);
    seedLayout (1, "Second", 2);
    seedLayout (2, "Third", 3);
    const auto layoutSix = values (allLayoutParams (6));

    juce::Array<PkLayoutData> clipboard;
    runJob (24, -1)->getLayouts (clipboard);
    ASSERT_EQ (clipboard.size(), 9);

    juce::Array<PkLayoutData> three;
    for (int i = 0; i < 3; ++i)
        three.add (clipboard[i]);
    runJob (25, 7, [&] (DeviceManagerThread& w) { w.setLayouts (three); });

    EXPECT_EQ (values (allLayoutParams (7)), values (allLayoutParams (0)));
    EXPECT_EQ (values (allLayoutParams (8)), values (allLayoutParams (1)));
    EXPECT_EQ (values (allLayoutParams (6)), layoutSix) << "nothing is pasted before the first target";
}

TEST_F (FootControllerJobsTest, ALayoutWhoseNameCannotBeReadKeepsItsPlaceAndIsNotPasted)
{
    for (int layout = 0; layout < 9; ++layout)
        seedLayout (layout, "Layout " + juce::String (layout + 1), layout * 5 + 1);
    std::vector<std::vector<int>> copied;
    for (int layout = 0; layout < 9; ++layout)
        copied.push_back (values (allLayoutParams (layout)));

    // The unit refuses the name of layout 5 (index 4).
    unit->addHandlers ([] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (26);
        table.setEnvelopeHandler (26, [previous] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg == (uint32_t) fc && r.secondArg == 1944 + 4 * 32)
                ctx.replyEnvelopeStatus (r, 1);
            else
                previous (ctx, f, r);
        });
    });

    // The copy is not complete and says which layout it could not read (the
    // device manager then hands none of it to a clipboard or a file).
    juce::Array<PkLayoutData> clipboard;
    auto worker = runJob (24, -1);
    EXPECT_TRUE (worker->hasFailed());
    EXPECT_EQ (worker->getFailureText(), "Layout 5 could not be read whole from the unit: nothing was copied.");
    worker->getLayouts (clipboard);
    ASSERT_EQ (clipboard.size(), 9) << "entry i stays layout i";
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (clipboard[i].valid, i != 4);
        EXPECT_EQ (clipboard[i].name, i == 4 ? juce::String() : "Layout " + juce::String (i + 1));
    }
    EXPECT_EQ (clipboard[5].switches[0].tap.displayCustom, "Tap 26") << "layout 6's own switches";

    // The unit's layouts change; pasting the list back puts every read
    // layout under its own number, leaves layout 5 alone and says so.
    for (int layout = 0; layout < 9; ++layout)
        seedLayout (layout, "Changed " + juce::String (layout + 1), layout * 5 + 300);
    const auto changedFifth = values (allLayoutParams (4));
    ASSERT_NE (changedFifth, copied[4]);

    unit->clearLog();
    auto paster = runJob (25, -1, [&] (DeviceManagerThread& w) { w.setLayouts (clipboard); });
    EXPECT_TRUE (paster->hasFailed());
    EXPECT_EQ (paster->getFailureText(), "Layout 5 was not pasted: nothing whole was copied for it.");

    for (int layout = 0; layout < 9; ++layout)
    {
        SCOPED_TRACE (layout);
        EXPECT_EQ (values (allLayoutParams (layout)), layout == 4 ? changedFifth : copied[(size_t) layout]);
    }
    const auto written = receivedEnvelopes (9);
    for (const auto& p : allLayoutParams (4))
        for (const auto& e : written)
            ASSERT_FALSE ((int) e.firstArg == p.first && (int) e.secondArg == p.second)
                << "layout 5's parameter " << p.second << " was written";
}

TEST_F (FootControllerJobsTest, ALayoutCopiedAloneWhoseNameCannotBeReadGivesNothing)
{
    seedLayout (2, "Third", 9);
    unit->addHandlers ([] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (26);
        table.setEnvelopeHandler (26, [previous] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg == (uint32_t) fc && r.secondArg == 1944 + 2 * 32)
                ctx.replyEnvelopeStatus (r, 1);
            else
                previous (ctx, f, r);
        });
    });

    juce::Array<PkLayoutData> clipboard;
    clipboard.add (PkLayoutData());
    runJob (24, 2)->getLayouts (clipboard);
    EXPECT_TRUE (clipboard.isEmpty());
}

TEST_F (FootControllerJobsTest, ClearingAllLayoutsEmptiesThemAndSetsEveryOverrideToMinusOne)
{
    for (int layout = 0; layout < 9; ++layout)
        seedLayout (layout, "Layout " + juce::String (layout), layout * 3 + 1);

    auto worker = runJob (26, -1);
    EXPECT_FALSE (worker->hasFailed());

    for (int layout = 0; layout < 9; ++layout)
    {
        SCOPED_TRACE (layout);
        for (int sw = 0; sw < 12; ++sw)
        {
            EXPECT_EQ (value ({ pk, overrideParam (layout, sw) }), -1);
            for (const auto& p : allSwitchParams (layout, sw))
            {
                if (p.first == fc)
                {
                    ASSERT_EQ (value (p), 0) << "parameter " << p.second;
                }
            }
        }
        for (int k = 0; k < 32; ++k)
            EXPECT_EQ (value ({ fc, 1944 + layout * 32 + k }), 0);
    }
}

//==============================================================================
// Single layout switches.

TEST_F (FootControllerJobsTest, ASwitchCopiedAndPastedElsewhereMatchesItsSource)
{
    seedSwitch (2, 4, 9);

    auto copier = runJob (20, (2 << 16) | 4);
    juce::Array<PkSwitchData> clipboard;
    copier->getSwitches (clipboard);
    ASSERT_EQ (clipboard.size(), 1);
    EXPECT_EQ (clipboard[0].perPresetOverride, 9);

    runJob (21, (6 << 16) | 11, [&] (DeviceManagerThread& w) { w.setSwitches (clipboard); });
    EXPECT_EQ (values (allSwitchParams (6, 11)), values (allSwitchParams (2, 4)));
}

TEST_F (FootControllerJobsTest, ClearingASwitchResetsItAndItsOverride)
{
    seedSwitch (1, 3, 12);
    seedSwitch (1, 4, 20);
    const auto neighbour = values (allSwitchParams (1, 4));

    runJob (22, (1 << 16) | 3);

    for (const auto& p : allSwitchParams (1, 3))
        EXPECT_EQ (value (p), p.first == pk ? -1 : 0) << "parameter " << p.second;
    EXPECT_EQ (values (allSwitchParams (1, 4)), neighbour);
}

TEST_F (FootControllerJobsTest, ASwitchIsMovedCopiedAndSwappedWithinItsLayout)
{
    struct Case
    {
        const char* name;
        int mode;
        bool sourceCleared, targetTakesSource, sourceTakesTarget;
    };
    const Case cases[] = {
        { "move", 1, true, true, false },
        { "copy", 2, false, true, false },
        { "swap", 3, false, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        seedSwitch (5, 0, 30);
        seedSwitch (5, 7, 40);
        const auto source = values (allSwitchParams (5, 0));
        const auto target = values (allSwitchParams (5, 7));
        ASSERT_NE (source, target);

        auto worker = runJob (23, pack (5, 0, 7, c.mode));
        EXPECT_FALSE (worker->hasFailed());

        EXPECT_EQ (values (allSwitchParams (5, 7)), c.targetTakesSource ? source : target);
        if (c.sourceCleared)
        {
            for (const auto& p : allSwitchParams (5, 0))
                EXPECT_EQ (value (p), p.first == pk ? -1 : 0) << "parameter " << p.second;
        }
        else
        {
            EXPECT_EQ (values (allSwitchParams (5, 0)), c.sourceTakesTarget ? target : source);
        }
    }
}

TEST_F (FootControllerJobsTest, ASwitchMovedOrSwappedOntoItselfStaysAsItIs)
{
    for (int mode : { 1, 3 })
    {
        SCOPED_TRACE (mode);
        seedSwitch (4, 6, 17);
        const auto before = values (allSwitchParams (4, 6));
        unit->clearLog();

        auto worker = runJob (23, pack (4, 6, 6, mode));
        EXPECT_FALSE (worker->hasFailed());
        EXPECT_EQ (values (allSwitchParams (4, 6)), before);
        EXPECT_EQ (countWrites(), 0);
    }
}

TEST_F (FootControllerJobsTest, AMoveOrSwapThatCannotReadOrPlaceTheSwitchLosesNothing)
{
    seedSwitch (3, 2, 50);
    seedSwitch (3, 9, 60);
    const auto source = values (allSwitchParams (3, 2));
    const auto target = values (allSwitchParams (3, 9));

    // A target past the last switch: nothing to move to, so the source stays.
    unit->clearLog();
    runJob (23, pack (3, 2, 12, 1));
    EXPECT_EQ (values (allSwitchParams (3, 2)), source);
    EXPECT_EQ (countWrites(), 0);

    // The unit refuses to report one field of the source (its hold function,
    // or one of its values, first or in the middle of their group): the
    // half is still on the unit, so neither a move nor a swap may write over
    // or clear anything, and the job says why it did nothing.
    auto unreadable = std::make_shared<std::atomic<int>> (-1);
    unit->addHandlers ([unreadable] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (27);
        table.setEnvelopeHandler (27, [previous, unreadable] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg == (uint32_t) fc && (int) r.secondArg == unreadable->load())
                ctx.replyEnvelopeStatus (r, 1);
            else
                previous (ctx, f, r);
        });
    });
    const struct
    {
        const char* name;
        int param;
    } fields[] = {
        { "hold function", layoutSwitchParams (3, 2, false).fields[1] },
        { "tap value 3", layoutSwitchParams (3, 2, true).values[2] },
        { "hold value 1", layoutSwitchParams (3, 2, false).values[0] },
    };
    for (const auto& field : fields)
    {
        *unreadable = field.param;
        for (int mode : { 1, 3 })
        {
            SCOPED_TRACE (juce::String (field.name) + ", mode " + juce::String (mode));
            unit->clearLog();
            auto worker = runJob (23, pack (3, 2, 9, mode));
            EXPECT_EQ (countWrites(), 0);
            EXPECT_EQ (values (allSwitchParams (3, 2)), source);
            EXPECT_EQ (values (allSwitchParams (3, 9)), target);
            EXPECT_TRUE (worker->hasFailed());
            EXPECT_EQ (worker->getFailureText(), juce::String ("Switch 3 could not be read from the unit: nothing was ")
                                                     + (mode == 1 ? "moved." : "swapped."));
        }
    }
}

TEST_F (FootControllerJobsTest, ASwitchWithAValueTheUnitDidNotGiveIsNoWholeSwitch)
{
    seedSwitch (4, 5, 21);
    const int unreadable = layoutSwitchParams (4, 5, true).values[1];
    unit->addHandlers ([unreadable] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (27);
        table.setEnvelopeHandler (27, [previous, unreadable] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if (r.firstArg == (uint32_t) fc && (int) r.secondArg == unreadable)
                ctx.replyEnvelopeStatus (r, 1);
            else
                previous (ctx, f, r);
        });
    });

    // The copy holds no valid tap half and says so; a paste of it writes
    // nothing.
    auto copier = runJob (20, (4 << 16) | 5);
    juce::Array<PkSwitchData> clipboard;
    copier->getSwitches (clipboard);
    ASSERT_EQ (clipboard.size(), 1);
    EXPECT_FALSE (clipboard[0].tap.valid);
    EXPECT_TRUE (clipboard[0].hold.valid);
    EXPECT_TRUE (copier->hasFailed());
    EXPECT_TRUE (copier->getFailureText().startsWith ("Switch 6 could not be read"));

    unit->clearLog();
    auto paster = runJob (21, (0 << 16) | 0, [&] (DeviceManagerThread& w) { w.setSwitches (clipboard); });
    EXPECT_EQ (countWrites(), 0);
    EXPECT_TRUE (paster->hasFailed());
    EXPECT_EQ (paster->getFailureText(), "The copied switch was not read whole from the unit: nothing was pasted.");
}

TEST_F (FootControllerJobsTest, AMoveWhoseTargetCannotBeWrittenKeepsItsSource)
{
    seedSwitch (6, 1, 33);
    const auto source = values (allSwitchParams (6, 1));
    const int unwritable = layoutSwitchParams (6, 10, true).values[2];
    silenceFootControllerWrite (9, unwritable);

    runJobTimingOut (23, pack (6, 1, 10, 1), 9, unwritable);

    EXPECT_EQ (values (allSwitchParams (6, 1)), source);
    EXPECT_EQ (unit->countEnvelopeRequests (15), 0) << "nothing of the source was cleared";
}

TEST_F (FootControllerJobsTest, AClearThatFailsStillSetsTheOverrideButLeavesTheLinks)
{
    seedSwitch (2, 2, 44);
    const auto p = layoutSwitchParams (2, 2, true);
    silenceFootControllerWrite (15, p.fields[0]);

    auto worker = runJobTimingOut (22, (2 << 16) | 2, 15, p.fields[0]);
    // Nothing of either half was cleared (the first clear failed, the rest
    // were not sent), nor were the links reset: the job fails and says so.
    EXPECT_TRUE (worker->hasFailed());
    // The failed clear, the other 20 fields of the tap half, the 20 of the
    // hold half, and the 8 layout and 8 view links.
    EXPECT_EQ (worker->getValuesNotWritten(), 1 + 20 + 20 + 16);
    EXPECT_EQ (worker->getFailureText(),
               juce::String (worker->getValuesNotWritten()) + " values could not be written to the unit: the switch was not reset completely.");

    EXPECT_EQ (value ({ pk, overrideParam (2, 2) }), -1);
    EXPECT_EQ (value ({ fc, p.fields[1] }), 46) << "the chain stopped at the first failure";
    EXPECT_EQ (value ({ fc, p.layoutLinks[0] }), 144);
}

TEST_F (FootControllerJobsTest, AStoppedJobSendsNothingMoreAndReportsItDidNotFinish)
{
    // Clearing every layout; the unit keeps the job waiting on layout 2's
    // first switch.
    const int stuck = layoutSwitchParams (1, 0, true).fields[0];
    silenceFootControllerWrite (15, stuck);
    seedSwitch (1, 0, 7);
    seedLayout (8, "Last", 3);

    auto worker = manager->createWorkerThread (firmware(), {});
    ASSERT_TRUE (worker->startOperation (26, -1));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return countWrites() > 0 && [&] {
        for (const auto& e : receivedEnvelopes (15))
            if ((int) e.secondArg == stuck)
                return true;
        return false;
    }(); }, 20000));

    worker->signalThreadShouldExit();
    const int sentBefore = countWrites();
    clock.advance (SysExRequest::defaultTimeoutMs + 1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! worker->isThreadRunning(); }, 20000));

    EXPECT_TRUE (worker->hasFailed());
    EXPECT_EQ (countWrites(), sentBefore);
    EXPECT_EQ (value ({ pk, overrideParam (1, 0) }), 7) << "not even the override of the switch being cleared";
    unit->withState ([] (SimUnitState& s) { EXPECT_EQ (SimFootController::getText (s, fc, 1944 + 8 * 32, 32), "Last"); });
}

//==============================================================================
// View links.

TEST_F (FootControllerJobsTest, ViewLinksAreReadAndWrittenOnlyFromFirmware1206)
{
    std::set<int> viewLinkParams;
    for (int layout = 0; layout < 9; ++layout)
        for (int sw = 0; sw < 12; ++sw)
            for (const bool tap : { true, false })
                for (int id : layoutSwitchParams (layout, sw, tap).viewLinks)
                    viewLinkParams.insert (id);

    struct Case
    {
        int major, minor;
        bool viewLinks;
    };
    for (const auto& c : { Case { 12, 5, false }, Case { 12, 6, true }, Case { 33, 0, true } })
    {
        SCOPED_TRACE (juce::String (c.major) + "." + juce::String (c.minor));
        identify ({ c.major, c.minor });
        seedSwitch (0, 1, 70);
        unit->withState ([] (SimUnitState& s) {
            for (const bool tap : { true, false })
                for (int id : layoutSwitchParams (8, 8, tap).viewLinks)
                    SimFootController::setValue (s, fc, id, 0);
        });
        unit->clearLog();

        auto copier = runJob (20, (0 << 16) | 1);
        juce::Array<PkSwitchData> clipboard;
        copier->getSwitches (clipboard);
        ASSERT_EQ (clipboard.size(), 1);
        runJob (21, (8 << 16) | 8, [&] (DeviceManagerThread& w) { w.setSwitches (clipboard); });
        runJob (22, (7 << 16) | 5);

        std::set<int> touched;
        for (int id : touchedFootControllerParams ({ 9, 15, 26, 27 }))
            if (viewLinkParams.count (id) != 0)
                touched.insert (id);

        const auto& copied = clipboard.getReference (0);
        if (c.viewLinks)
        {
            EXPECT_EQ (copied.tap.views[0], 200 + 70);
            EXPECT_EQ (copied.hold.views[3], 253 + 70);
            EXPECT_EQ (touched.size(), 3u * 8u) << "read, written and cleared for each of three switches";
            for (const bool tap : { true, false })
            {
                const auto from = layoutSwitchParams (0, 1, tap).viewLinks;
                const auto to = layoutSwitchParams (8, 8, tap).viewLinks;
                EXPECT_EQ (values (fcParams (to)), values (fcParams (from)));
            }
        }
        else
        {
            EXPECT_TRUE (touched.empty());
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_EQ (copied.tap.views[(size_t) k], 0);
                EXPECT_EQ (copied.hold.views[(size_t) k], 0);
            }
            EXPECT_EQ (copied.tap.links[0], 170) << "layout links travel whatever the firmware";
        }
    }
}

//==============================================================================
// Per-preset switches.

TEST_F (FootControllerJobsTest, PerPresetSwitchesAreCopiedAndPastedWithoutTheirLinks)
{
    seedPresetSwitch (3, 11);
    seedPresetSwitch (4, 40);
    const auto linksBefore = values (pkParams (presetSwitchLinkParams (10, true)));

    auto copier = runJob (27, 3);
    juce::Array<PkSwitchData> one;
    copier->getSwitches (one);
    ASSERT_EQ (one.size(), 1);
    EXPECT_TRUE (one[0].tap.valid);
    EXPECT_EQ (one[0].tap.displayCustom, "P11");
    EXPECT_EQ (one[0].hold.displayCustom, "H11");

    runJob (28, 10, [&] (DeviceManagerThread& w) { w.setSwitches (one); });
    EXPECT_EQ (values (pkParams (presetSwitchParams (10))), values (pkParams (presetSwitchParams (3))));
    EXPECT_EQ (values (pkParams (presetSwitchLinkParams (10, true))), linksBefore);

    // All 24, pasted from 22 on: only 22 and 23 take the first two.
    juce::Array<PkSwitchData> all;
    runJob (27, -1)->getSwitches (all);
    ASSERT_EQ (all.size(), 24);
    const auto before21 = values (pkParams (presetSwitchParams (21)));
    runJob (28, 22, [&] (DeviceManagerThread& w) { w.setSwitches (all); });
    EXPECT_EQ (values (pkParams (presetSwitchParams (22))), values (pkParams (presetSwitchParams (0))));
    EXPECT_EQ (values (pkParams (presetSwitchParams (23))), values (pkParams (presetSwitchParams (1))));
    EXPECT_EQ (values (pkParams (presetSwitchParams (21))), before21);
}

TEST_F (FootControllerJobsTest, ClearingPerPresetSwitchesClearsTheirFieldsAndLinks)
{
    for (const auto& [major, minor, withViews] : { std::tuple { 12, 5, false }, std::tuple { 12, 6, true } })
    {
        SCOPED_TRACE (juce::String (major) + "." + juce::String (minor));
        identify ({ major, minor });
        seedPresetSwitch (5, 80);
        seedPresetSwitch (6, 90);
        const auto neighbour = values (pkParams (presetSwitchParams (6)));

        auto worker = runJob (29, 5);
        EXPECT_FALSE (worker->hasFailed());

        for (int id : presetSwitchParams (5))
            EXPECT_EQ (value ({ pk, id }), 0) << "parameter " << id;
        for (int id : presetSwitchLinkParams (5, true))
        {
            const bool groupCOrD = id >= 5 + 1333;
            EXPECT_EQ (value ({ pk, id }), groupCOrD && ! withViews ? 380 : 0) << "parameter " << id;
        }
        EXPECT_EQ (values (pkParams (presetSwitchParams (6))), neighbour);
    }
}
} // namespace footcontrollerjobstest
