// The device manager's copy, paste, clear, move and scene jobs in the running
// application against the simulated unit, beside ReadThenWriteTest:
// - a copy whose reads fail in turn (refused or unanswered) fills no
//   clipboard, writes nothing and tells the user which part it could not read;
// - a writing job whose unit refuses or leaves unanswered one write fails and
//   says how many values were not written; every operation the engine marks
//   as writing to the unit is one row of that table;
// - every queued paste writes the data it was queued with.
#include "ConnectedUnitFixture.h"

#include "device/engine/K3DeviceManager.h"
#include "sim/SimFootController.h"
#include "sim/SimFrame.h"
#include "WritingOperationStarters.h"
#include "device/engine/QvlStateMachine.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <vector>

namespace readthenwritejobstest
{
using apptest::ConnectedUnitFixture;

namespace
{
constexpr int fc = SimFootController::footControllerBlock;
constexpr int pk = SimFootController::presetPkBlock;

// The envelope commands that change the unit (model-16 numbers).
const std::set<uint32_t> unitWrites { 9, 15, 22, 40, 43, 51, 52, 53, 79, 82, 131 };

// The parameters of a layout switch's half, as the unit numbers them.
struct SwitchParams
{
    int category, value, ring, link, view;
};

SwitchParams layoutSwitchParams (int layout, int sw, bool tap)
{
    const int n = layout * 12 + sw;
    const int h = tap ? 0 : 972;
    return { n + h, 324 + layout * 72 + sw * 6 + 2 + h, n + 4618, n + (tap ? 4730 : 5162) + 1 * 108,
             n + (tap ? 5653 : 6085) + 2 * 108 };
}

int overrideParam (int layout, int sw)
{
    return SimFootController::overrideBase + layout * 12 + sw;
}

class JobsFixture : public ConnectedUnitFixture
{
protected:
    Tier3DeviceManager& device() { return *manager(); }

    int writesReceived() const { return framesReceivedOf (unitWrites); }

    // Gives every layout, switch and per-preset switch values that differ
    // from the unit's defaults (links and views within their lists).
    void seedFootController()
    {
        unit->withState ([] (SimUnitState& s) {
            for (int layout = 0; layout < 9; ++layout)
            {
                SimFootController::setText (s, fc, SimFootController::layoutNameBase + layout * 32, 32,
                                            "Layout " + juce::String (layout + 1));
                for (int sw = 0; sw < 12; ++sw)
                {
                    const int n = layout * 12 + sw;
                    for (const bool tap : { true, false })
                    {
                        const int h = tap ? 0 : 972;
                        SimFootController::setValue (s, fc, n + h, 1 + sw % 5);
                        SimFootController::setValue (s, fc, n + 108 + h, 1 + sw % 3);
                        for (int j = 0; j < 6; ++j)
                            SimFootController::setValue (s, fc, 324 + layout * 72 + sw * 6 + j + h, j + n % 7 + 1);
                        for (int k = 0; k < 4; ++k)
                        {
                            SimFootController::setValue (s, fc, n + (tap ? 4730 : 5162) + k * 108, 1 + (n + k) % 9);
                            SimFootController::setValue (s, fc, n + (tap ? 5653 : 6085) + k * 108, 1 + (n + k) % 2);
                        }
                    }
                    SimFootController::setValue (s, fc, n + 4618, 1 + n % 11);
                    SimFootController::setValue (s, pk, overrideParam (layout, sw), n % 24);
                }
            }
            for (int p = 0; p < 24; ++p)
                for (const bool tap : { true, false })
                {
                    const int q = tap ? 0 : 216;
                    SimFootController::setValue (s, pk, p + q, 1 + p % 5);
                    for (int j = 0; j < 6; ++j)
                        SimFootController::setValue (s, pk, p * 6 + 72 + j + q, p + j + 2);
                }
        });
    }

    // Waits for the shown text, letting the program's clock run so that a
    // request the unit leaves unanswered times out.
    bool shownContaining (const juce::String& part)
    {
        return pollUntil ([&] { return promptShownContaining (part); }, 120000);
    }

public:
    // Until the engine is idle, with the program's clock running.
    void settle()
    {
        ASSERT_TRUE (pollUntil ([&] { return manager()->isIdle(); }, 120000));
    }

protected:
    // Connected, with the foot controller seeded, and one writing operation
    // of the engine's table made ready: whatever it needs first (a copy, a
    // read) is done, so that only its own request is left to start. Null
    // when it cannot be made ready (the test has failed then).
    const apptest::WritingOperationStarters::WriteStarter* readyWritingOperation (OperationId id)
    {
        connectIdle();
        seedFootController();
        starters = std::make_unique<apptest::WritingOperationStarters> (*manager(), *unit, [this] { waitIdle(); });
        operations = starters->writingOperations();
        const auto found = std::find_if (operations.begin(), operations.end(),
                                         [id] (const auto& entry) { return entry.first->id == id; });
        if (HasFatalFailure() || found == operations.end())
            return nullptr;
        found->second.prepare();
        if (HasFatalFailure())
            return nullptr;
        waitIdle();
        prompts.clearShown();
        return &found->second;
    }

private:
    std::unique_ptr<apptest::WritingOperationStarters> starters;
    std::vector<std::pair<const NamedOperation*, apptest::WritingOperationStarters::WriteStarter>> operations;
};

//==============================================================================
// Reads failing in turn.

// How the unit fails one read: it refuses it, or gives no answer at all.
enum class Failure
{
    refused,
    silent
};

struct ReadFault
{
    const char* label;
    uint32_t command;   // 26 (value with text) or 27 (value)
    int effect, param;
    Failure failure;
    std::function<void (Tier3DeviceManager&)> queue;
    // A part of the text the user is shown.
    const char* told;
    bool layoutCopy;    // else a switch copy
};

void failRead (SimulatedUnit& unit, uint32_t command, int effect, int param, Failure failure)
{
    unit.addHandlers ([=] (SimHandlerTable& table) {
        auto previous = *table.findEnvelope (command);
        table.setEnvelopeHandler (command, [=] (SimContext& ctx, const SimFrame& f, const SimEnvelope& r) {
            if ((int) r.firstArg != effect || (int) r.secondArg != param)
                previous (ctx, f, r);
            else if (failure == Failure::refused)
                ctx.replyEnvelopeStatus (r, 1);
        });
    });
}

class UnreadFootControllerValuesTest : public JobsFixture, public ::testing::WithParamInterface<ReadFault>
{
};

TEST_P (UnreadFootControllerValuesTest, ACopyWithAFailedReadFillsNoClipboardWritesNothingAndSaysWhy)
{
    connectIdle();
    seedFootController();
    const auto& c = GetParam();

    unit->clearLog();
    prompts.clearShown();
    failRead (*unit, c.command, c.effect, c.param, c.failure);
    c.queue (device());

    ASSERT_TRUE (shownContaining (c.told)) << promptTexts().joinIntoString (" | ");
    settle();

    EXPECT_EQ (writesReceived(), 0);
    juce::Array<PkLayoutData> layouts;
    device().getLayoutClipboard (layouts);
    juce::Array<PkSwitchData> switches;
    device().getSwitchClipboard (switches);
    EXPECT_TRUE (c.layoutCopy ? layouts.isEmpty() : switches.isEmpty()) << "a copy read in part fills no clipboard";
}

const auto copyLayout4 = [] (Tier3DeviceManager& m) { ASSERT_TRUE (m.queueCopyLayout (3)); };
const auto copyAllLayouts = [] (Tier3DeviceManager& m) { ASSERT_TRUE (m.queueCopyLayout (-1)); };
const auto copySwitch5 = [] (Tier3DeviceManager& m) { ASSERT_TRUE (m.queueCopySwitch (2, 4)); };
const auto moveSwitch5 = [] (Tier3DeviceManager& m) { ASSERT_TRUE (m.queueSwapSwitches (2, 4, 9, 1)); };
const auto swapSwitch5 = [] (Tier3DeviceManager& m) { ASSERT_TRUE (m.queueSwapSwitches (2, 4, 9, 3)); };
const auto copyPresetSwitch4 = [] (Tier3DeviceManager& m) { ASSERT_TRUE (m.queueCopyPresetSwitch (3)); };
const auto copyAllPresetSwitches = [] (Tier3DeviceManager& m) { ASSERT_TRUE (m.queueCopyPresetSwitch (-1)); };

ReadFault layoutRead (const char* label, int effect, int param, Failure failure, bool all)
{
    return { label, 27, effect, param, failure, all ? std::function<void (Tier3DeviceManager&)> (copyAllLayouts)
                                                    : std::function<void (Tier3DeviceManager&)> (copyLayout4),
             "Layout 4 could not be read whole from the unit", true };
}

INSTANTIATE_TEST_SUITE_P (
    Reads, UnreadFootControllerValuesTest,
    ::testing::Values (
        layoutRead ("CopyLayoutCategoryRefused", fc, layoutSwitchParams (3, 0, false).category, Failure::refused, false),
        layoutRead ("CopyLayoutValueRefused", fc, layoutSwitchParams (3, 6, true).value, Failure::refused, false),
        layoutRead ("CopyLayoutValueSilent", fc, layoutSwitchParams (3, 6, true).value, Failure::silent, false),
        layoutRead ("CopyLayoutRingRefused", fc, layoutSwitchParams (3, 2, true).ring, Failure::refused, false),
        layoutRead ("CopyLayoutLinkRefused", fc, layoutSwitchParams (3, 1, true).link, Failure::refused, false),
        layoutRead ("CopyLayoutLinkSilent", fc, layoutSwitchParams (3, 1, true).link, Failure::silent, false),
        layoutRead ("CopyLayoutViewRefused", fc, layoutSwitchParams (3, 11, false).view, Failure::refused, false),
        layoutRead ("CopyLayoutViewSilent", fc, layoutSwitchParams (3, 11, false).view, Failure::silent, false),
        layoutRead ("CopyLayoutOverrideRefused", pk, overrideParam (3, 5), Failure::refused, false),
        layoutRead ("CopyLayoutOverrideSilent", pk, overrideParam (3, 5), Failure::silent, false),
        layoutRead ("CopyAllLayoutsLinkRefused", fc, layoutSwitchParams (3, 7, false).link, Failure::refused, true),
        layoutRead ("CopyAllLayoutsOverrideRefused", pk, overrideParam (3, 0), Failure::refused, true),
        ReadFault { "CopySwitchLinkRefused", 27, fc, layoutSwitchParams (2, 4, true).link, Failure::refused, copySwitch5,
                    "Switch 5 could not be read from the unit", false },
        ReadFault { "CopySwitchViewSilent", 27, fc, layoutSwitchParams (2, 4, false).view, Failure::silent, copySwitch5,
                    "Switch 5 could not be read from the unit", false },
        ReadFault { "MoveSwitchLinkRefused", 27, fc, layoutSwitchParams (2, 4, false).link, Failure::refused, moveSwitch5,
                    "nothing was moved", false },
        ReadFault { "MoveSwitchViewSilent", 27, fc, layoutSwitchParams (2, 4, true).view, Failure::silent, moveSwitch5,
                    "nothing was moved", false },
        ReadFault { "SwapSwitchTargetLinkRefused", 27, fc, layoutSwitchParams (2, 9, true).link, Failure::refused,
                    swapSwitch5, "nothing was swapped", false },
        ReadFault { "CopyPresetSwitchValueRefused", 27, pk, 3 * 6 + 72 + 4, Failure::refused, copyPresetSwitch4,
                    "Per-preset switch 4 could not be read whole", false },
        ReadFault { "CopyAllPresetSwitchesHoldSilent", 27, pk, 3 + 216, Failure::silent, copyAllPresetSwitches,
                    "Per-preset switch 4 could not be read whole", false }),
    [] (const auto& info) { return std::string (info.param.label); });

//==============================================================================
// Writes the unit refuses.

struct WriteFault
{
    const char* label;
    // Queues the job (after whatever copy it needs, run without a fault).
    std::function<void (JobsFixture&, Tier3DeviceManager&)> queue;
    uint32_t command;
    int nth;
    int status; // -1: no answer at all
};

class RefusedWritesTest : public JobsFixture, public ::testing::WithParamInterface<WriteFault>
{
};

TEST_P (RefusedWritesTest, AJobWithAWriteTheUnitDidNotTakeFailsAndCountsIt)
{
    connectIdle();
    seedFootController();
    const auto& c = GetParam();

    prompts.clearShown();
    c.queue (*this, device());
    unit->setCommandFaultOnNth (c.command, c.nth, c.status);

    ASSERT_TRUE (shownContaining ("could not be written")) << promptTexts().joinIntoString (" | ");
    settle();
    unit->setCommandFaultOnNth (c.command, 0, -1);

    // The job's own text, with the number of values.
    const std::regex counted (R"((^|\s)(1 value|([2-9]|[1-9][0-9]+) values) could not be written to the unit: )");
    bool told = false;
    for (const auto& text : promptTexts())
        told = told || std::regex_search (text.toStdString(), counted);
    EXPECT_TRUE (told) << promptTexts().joinIntoString (" | ");
}

// The copies the pastes take, read from the unit without a fault.
juce::Array<PkLayoutData> copiedLayout (JobsFixture& f, Tier3DeviceManager& m)
{
    EXPECT_TRUE (m.queueCopyLayout (2));
    f.settle();
    juce::Array<PkLayoutData> layouts;
    m.getLayoutClipboard (layouts);
    EXPECT_EQ (layouts.size(), 1);
    return layouts;
}

PkSwitchData copiedSwitch (JobsFixture& f, Tier3DeviceManager& m)
{
    EXPECT_TRUE (m.queueCopySwitch (1, 2));
    f.settle();
    juce::Array<PkSwitchData> switches;
    m.getSwitchClipboard (switches);
    EXPECT_EQ (switches.size(), 1);
    return switches.isEmpty() ? PkSwitchData() : switches.getFirst();
}

juce::Array<PkSwitchData> copiedPresetSwitch (JobsFixture& f, Tier3DeviceManager& m)
{
    EXPECT_TRUE (m.queueCopyPresetSwitch (2));
    f.settle();
    juce::Array<PkSwitchData> switches;
    m.getSwitchClipboard (switches);
    EXPECT_EQ (switches.size(), 1);
    return switches;
}

INSTANTIATE_TEST_SUITE_P (
    Writes, RefusedWritesTest,
    ::testing::Values (
        WriteFault { "CopySceneNameRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueCopyScene (0, 0b110)); },
                     43, 2, 1 },
        WriteFault { "CopySceneStateRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueCopyScene (0, 0b10)); },
                     79, 1, 1 },
        WriteFault { "CopySceneControlSilent", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueCopyScene (0, 0b10)); },
                     9, 3, -1 },
        WriteFault { "SwapScenesRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueSwapScenes (0, 1)); },
                     131, 1, 1 },
        WriteFault { "SwapScenesControlRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueSwapScenes (0, 1)); },
                     9, 2, 1 },
        WriteFault { "ClearPresetSceneNameRefused", [] (JobsFixture&, Tier3DeviceManager& m) { m.queueClearPreset(); }, 43, 3, 1 },
        WriteFault { "ClearPresetResetSilent", [] (JobsFixture&, Tier3DeviceManager& m) { m.queueClearPreset(); }, 52, 1, -1 },
        WriteFault { "ClearLayoutRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueClearLayout (2)); },
                     15, 5, 1 },
        WriteFault { "ClearAllLayoutsSilent", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueClearLayout (-1)); },
                     15, 300, -1 },
        WriteFault { "PasteLayoutRefused",
                     [] (JobsFixture& f, Tier3DeviceManager& m) { ASSERT_TRUE (m.queuePasteLayout (7, copiedLayout (f, m))); },
                     9, 40, 1 },
        WriteFault { "ClearSwitchRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueClearSwitch (1, 3)); },
                     15, 1, 1 },
        WriteFault { "PasteSwitchRefused",
                     [] (JobsFixture& f, Tier3DeviceManager& m) {
                         const auto data = copiedSwitch (f, m);
                         ASSERT_TRUE (m.queuePasteSwitch (6, 11, &data));
                     },
                     9, 1, 1 },
        WriteFault { "PasteSwitchLinkSilent",
                     [] (JobsFixture& f, Tier3DeviceManager& m) {
                         const auto data = copiedSwitch (f, m);
                         ASSERT_TRUE (m.queuePasteSwitch (6, 11, &data));
                     },
                     9, 22, -1 },
        WriteFault { "CopySwitchToRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueSwapSwitches (4, 1, 8, 2)); },
                     9, 10, 1 },
        WriteFault { "MoveSwitchRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueSwapSwitches (4, 1, 8, 1)); },
                     15, 2, 1 },
        WriteFault { "SwapSwitchRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueSwapSwitches (4, 1, 8, 3)); },
                     9, 60, 1 },
        WriteFault { "ClearPresetSwitchRefused", [] (JobsFixture&, Tier3DeviceManager& m) { ASSERT_TRUE (m.queueClearPresetSwitch (5)); },
                     15, 30, 1 },
        WriteFault { "PastePresetSwitchRefused",
                     [] (JobsFixture& f, Tier3DeviceManager& m) { ASSERT_TRUE (m.queuePastePresetSwitch (10, copiedPresetSwitch (f, m))); },
                     9, 4, 1 }),
    [] (const auto& info) { return std::string (info.param.label); });

//==============================================================================
// Queued pastes.

class QueuedPasteDataTest : public JobsFixture
{
};

TEST_F (QueuedPasteDataTest, ALayoutImportQueuedWhileAllLayoutsAreCopiedWritesTheImportedLayouts)
{
    connectIdle();
    seedFootController();

    // What a file would hold: six layouts unlike the unit's.
    juce::Array<PkLayoutData> imported;
    ASSERT_TRUE (device().queueCopyLayout (0));
    settle();
    juce::Array<PkLayoutData> first;
    device().getLayoutClipboard (first);
    ASSERT_EQ (first.size(), 1);
    for (int i = 0; i < 6; ++i)
    {
        auto layout = first.getFirst();
        layout.name = "Imported " + juce::String (i + 1);
        for (auto& sw : layout.switches)
            sw.tap.params[0] = 1000 + i;
        imported.add (layout);
    }

    // The export's copy is queued first; the import while it runs.
    ASSERT_TRUE (device().queueCopyLayout (-1));
    ASSERT_TRUE (device().queuePasteLayout (3, imported));
    settle();

    unit->withState ([] (SimUnitState& s) {
        for (int layout = 3; layout < 9; ++layout)
        {
            SCOPED_TRACE (layout);
            EXPECT_EQ (SimFootController::getText (s, fc, SimFootController::layoutNameBase + layout * 32, 32),
                       "Imported " + juce::String (layout - 2));
            EXPECT_EQ (SimFootController::getValue (s, fc, 324 + layout * 72), 1000 + layout - 3);
        }
    });
    juce::Array<PkLayoutData> exported;
    device().getLayoutClipboard (exported);
    ASSERT_EQ (exported.size(), 9) << "the export's copy keeps what it read";
    EXPECT_EQ (exported[5].name, "Layout 6");
}
}
} // namespace readthenwritejobstest

namespace readthenwritejobstest
{
//==============================================================================
// Every operation of the engine's table that writes to the unit, with the
// unit refusing one of its writes: the operation fails, and the one text the
// user reads is its own (how many values were not written, or the status
// the unit gave), never a time-out of the ports.

// Which write the unit refuses: the n-th envelope request of a command, or
// the n-th message of a dump's function.
struct RefusedWrite
{
    bool envelope;
    uint32_t command;
    int nth;
};

// One row per writing operation; an operation the table marks as writing
// without a row here fails the test, so a new one is not forgotten.
const std::map<OperationId, RefusedWrite>& refusedWrites()
{
    using Id = OperationId;
    static const std::map<Id, RefusedWrite> rows {
        { Id::revertPreset, { true, 39, 1 } },           // the preset change that reverts
        { Id::clearPreset, { true, 52, 1 } },            // a block's reset
        { Id::setPresetName, { true, 40, 1 } },
        { Id::savePreset, { true, 38, 1 } },
        { Id::importPresetBundle, { true, 38, 1 } },     // the bundled preset's store
        { Id::pastePreset, { false, 121, 1 } },          // the preset dump's end
        { Id::setSceneName, { true, 43, 1 } },
        { Id::copyScene, { true, 79, 1 } },
        { Id::swapScenes, { true, 131, 1 } },
        { Id::setTempo, { true, 9, 1 } },
        { Id::deleteBlock, { true, 51, 1 } },
        { Id::insertBlock, { true, 50, 1 } },            // the insert itself, after the room query
        { Id::bypassBlock, { true, 18, 1 } },
        { Id::setBypassInAllScenes, { true, 18, 3 } },   // the third scene's
        { Id::bypassAllBlocksInScene, { true, 18, 1 } },
        { Id::resetBlock, { true, 52, 1 } },
        { Id::setChannel, { true, 22, 1 } },
        { Id::setChannelInAllScenes, { true, 22, 3 } },
        { Id::copyChannel, { true, 78, 1 } },
        { Id::blockConnect, { true, 53, 1 } },
        { Id::moveBlock, { true, 54, 1 } },
        { Id::swapBlocks, { true, 122, 1 } },
        { Id::blockPaste, { false, 118, 1 } },           // the block dump's end
        { Id::importUserCab, { false, 92, 1 } },         // the cabinet dump's end
        { Id::channelPaste, { false, 118, 1 } },
        { Id::channelCopyToAll, { false, 118, 1 } },     // the channels' dump
        { Id::clearLayout, { true, 15, 5 } },
        { Id::pasteLayout, { true, 9, 40 } },
        { Id::clearSwitch, { true, 15, 1 } },
        { Id::pasteSwitch, { true, 9, 1 } },
        { Id::swapSwitch, { true, 9, 60 } },
        { Id::clearPresetSwitch, { true, 15, 30 } },
        { Id::pastePresetSwitch, { true, 9, 4 } },
        { Id::download, { false, 121, 1 } },
        { Id::unlinkAllGlobalBlocks, { true, 114, 1 } },
        { Id::batchSetBlockParameter, { true, 82, 2 } }, // the second preset's value
    };
    return rows;
}

std::vector<OperationId> writingOperationIds()
{
    std::vector<OperationId> ids;
    const auto* table = getNamedOperations();
    for (int i = 0; i < numNamedOperations; ++i)
        if (table[i].writesToUnit)
            ids.push_back (table[i].id);
    return ids;
}

class EveryWritingOperationRefusedTest : public JobsFixture, public ::testing::WithParamInterface<OperationId>
{
protected:
    void arm (const RefusedWrite& write, bool on)
    {
        if (write.envelope)
            unit->setCommandFaultOnNth (write.command, on ? write.nth : 0, on ? 1 : -1);
        else
            unit->setForcedStatusOnNth ((uint8_t) write.command, on ? write.nth : 0, on ? 1 : -1);
    }
};

TEST_P (EveryWritingOperationRefusedTest, FailsAndSaysWhatWasNotWrittenAndWhy)
{
    const auto& row = getNamedOperations()[toIndex (GetParam())];
    const auto fault = refusedWrites().find (row.id);
    ASSERT_NE (fault, refusedWrites().end())
        << "No refused write for \"" << row.name << "\", which writes to the unit: give it a row.";

    const auto* starter = readyWritingOperation (row.id);
    ASSERT_NE (starter, nullptr);
    arm (fault->second, true);
    ASSERT_TRUE (starter->start());
    settle();
    arm (fault->second, false);

    EXPECT_EQ (manager()->getOperation (row.id).getResult(), QvlStateMachine::resultFailed);
    ASSERT_TRUE (pollUntil ([&] { return ! promptTexts().isEmpty(); })) << "nothing was said";
    const std::regex counted (R"((^|\s)(1 value|([2-9]|[1-9][0-9]+) values) could not be written to the unit: )");
    const std::regex status (R"(\(status [0-9]+\))");
    bool told = false;
    for (const auto& text : promptTexts())
    {
        EXPECT_FALSE (text.startsWith ("Communication time-out")) << text;
        const auto plain = text.toStdString();
        told = told || std::regex_search (plain, counted) || std::regex_search (plain, status);
    }
    EXPECT_TRUE (told) << promptTexts().joinIntoString (" | ");
}

INSTANTIATE_TEST_SUITE_P (Writes, EveryWritingOperationRefusedTest, ::testing::ValuesIn (writingOperationIds()),
                          [] (const auto& info) { return apptest::operationCaseName (info.param); });
} // namespace readthenwritejobstest

namespace readthenwritejobstest
{
//==============================================================================
// Every operation of the engine's table that writes to the unit, with each
// value it reads before writing refused or left unanswered in turn: nothing
// more is written to the unit after that read, the operation fails, and the user is told why (a
// refusal in the job's own words; an unanswered read as a time-out of the
// ports, which it is).

// The reads an operation makes before it writes, each failed in turn (an
// envelope command, or a dump function). A clear writes what it writes
// whatever its reads gave (none of it comes from them): it names what it
// could not read instead.
struct UnitRead
{
    bool envelope;
    uint32_t number;
};

struct ReadsBeforeWrite
{
    std::vector<UnitRead> reads; // none: the operation writes only
    bool writesAnyway = false;
    // The operation ends as done and its page names what it left out (an
    // insert the unit refused: the grid says the block was not added).
    const char* namesWhatItLeftOut = nullptr;
};

constexpr UnitRead command (uint32_t number) { return { true, number }; }
constexpr UnitRead blockDataRead { false, 31 }; // a block's channel data, as a dump

// One row per writing operation; an operation the table marks as writing
// without a row here fails the test, so a new one is not forgotten. The
// check below runs each operation once and fails for a read it makes
// before its last write that its row does not name.
const std::map<OperationId, ReadsBeforeWrite>& readsBeforeWriting()
{
    using Id = OperationId;
    const ReadsBeforeWrite writesOnly {};
    static const std::map<Id, ReadsBeforeWrite> rows {
        { Id::revertPreset, { { command (27) } } },                        // the parked value
        { Id::clearPreset, { { command (1) }, true } },                    // the block records
        { Id::setPresetName, writesOnly },
        { Id::savePreset, writesOnly },
        { Id::importPresetBundle, writesOnly },                            // everything comes from the bundle
        { Id::pastePreset, writesOnly },
        { Id::setSceneName, writesOnly },
        { Id::copyScene, { { command (46), command (26) } } },             // the preset's blocks, the scene's values
        { Id::swapScenes, { { command (46), command (26) } } },
        { Id::setTempo, writesOnly },
        { Id::deleteBlock, writesOnly },
        { Id::insertBlock, { { command (56) }, false, "Unable to add block" } }, // the room query
        { Id::bypassBlock, writesOnly },
        { Id::setBypassInAllScenes, { { command (37) } } },                // the scene to come back to
        { Id::bypassAllBlocksInScene, { { command (46) } } },              // the preset's blocks
        { Id::resetBlock, writesOnly },
        { Id::setChannel, writesOnly },
        { Id::setChannelInAllScenes, { { command (37) } } },
        { Id::copyChannel, writesOnly },
        { Id::blockConnect, writesOnly },
        { Id::moveBlock, writesOnly },
        { Id::swapBlocks, writesOnly },
        { Id::blockPaste, writesOnly },
        { Id::importUserCab, writesOnly },
        { Id::channelPaste, { { command (1), blockDataRead } } },          // the target block's record and data
        { Id::channelCopyToAll, { { command (1), blockDataRead } } },      // the source block's record and data
        { Id::clearLayout, writesOnly },
        { Id::pasteLayout, writesOnly },
        { Id::clearSwitch, writesOnly },
        { Id::pasteSwitch, writesOnly },
        { Id::swapSwitch, { { command (27), command (26) } } },            // both switches' values
        { Id::clearPresetSwitch, writesOnly },
        { Id::pastePresetSwitch, writesOnly },
        { Id::download, writesOnly },
        { Id::unlinkAllGlobalBlocks, { { command (46), command (115) } } }, // the preset's blocks, each one's link
        { Id::batchSetBlockParameter, { { command (46), command (1), command (23) } } }, // the blocks, the record, the channel
    };
    return rows;
}

// What changes the unit: the envelope commands and the dump functions.
const std::set<uint32_t> everyUnitWrite { 9, 15, 18, 22, 38, 39, 40, 43, 48, 50, 51, 52, 53, 54, 57, 78, 79, 82, 114, 122, 131 };
const std::set<uint8_t> everyDumpWrite { 90, 91, 92, 116, 117, 118, 119, 120, 121 };
// Neither a read an operation depends on nor a write: the unit's idle
// traffic, the block editor's own requests and a scene change on the way.
const std::set<uint32_t> notAnOperationsRead { 0, 36, 86, 132 };

struct ReadFaultCase
{
    OperationId id;
    UnitRead read;
    Failure failure;
};

// The writing operations that read first, each read refused and each left
// unanswered, in turn.
std::vector<ReadFaultCase> readingOperationCases()
{
    std::vector<ReadFaultCase> cases;
    for (const auto id : writingOperationIds())
        if (const auto row = readsBeforeWriting().find (id); row != readsBeforeWriting().end())
            for (const auto& read : row->second.reads)
                for (const auto failure : { Failure::refused, Failure::silent })
                    cases.push_back ({ id, read, failure });
    return cases;
}

TEST (EveryWritingOperationRead, EachSaysWhatItReadsFirstOrThatItWritesOnly)
{
    for (const auto id : writingOperationIds())
        EXPECT_NE (readsBeforeWriting().find (id), readsBeforeWriting().end())
            << "No read named for \"" << getNamedOperations()[toIndex (id)].name
            << "\", which writes to the unit: give it a row (or say it writes only).";
}

class ReadingFixture : public JobsFixture
{
protected:
    static bool isWrite (const SimFrame& frame, const SimEnvelope* envelope)
    {
        return envelope != nullptr ? everyUnitWrite.count (envelope->command) != 0
                                   : everyDumpWrite.count (frame.getFunction()) != 0;
    }

    int unitWritesReceived() const
    {
        int count = 0;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            SimEnvelope envelope;
            count += isWrite (frame, SimEnvelope::read (frame, envelope) ? &envelope : nullptr) ? 1 : 0;
        }
        return count;
    }

    // Only the operation's own requests reach the unit from here on.
    void quietenPolling()
    {
        manager()->setPollingEnabled (false);
        manager()->setSecondaryPollingEnabled (false);
        waitIdle();
        pollUntil ([] { return false; }, 300);
    }
};

class EveryWritingOperationReadFailingTest : public ReadingFixture, public ::testing::WithParamInterface<ReadFaultCase>
{
protected:
    // A status that means nothing but "refused" to any request (an insert's
    // room query, for one, has statuses of its own meaning).
    static constexpr int refusal = SimStatus::badRequest;

    void fail (const UnitRead& read, Failure failure, bool on)
    {
        if (read.envelope)
        {
            if (failure == Failure::refused)
                unit->setForcedCommandStatus (read.number, on ? refusal : -1);
            else
                unit->setSilentCommand (read.number, on);
        }
        else if (failure == Failure::refused)
            unit->setForcedFunctionStatus ((uint8_t) read.number, on ? refusal : -1);
        else
            unit->setSilentFunction ((uint8_t) read.number, on);
    }

    // The writes the unit received after the read first failed: what the
    // operation wrote before it may stand, nothing after it may go out.
    int writesAfterTheFailedRead (const UnitRead& read) const
    {
        int count = 0;
        bool failed = false;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            SimEnvelope envelope;
            const bool isEnvelope = SimEnvelope::read (frame, envelope);
            if (isEnvelope == read.envelope && (isEnvelope ? envelope.command : (uint32_t) frame.getFunction()) == read.number)
                failed = true;
            else if (failed && isWrite (frame, isEnvelope ? &envelope : nullptr))
                ++count;
        }
        EXPECT_TRUE (failed) << "the read was never asked";
        return count;
    }
};

TEST_P (EveryWritingOperationReadFailingTest, WritesNothingFailsAndSaysWhy)
{
    const auto& row = getNamedOperations()[toIndex (GetParam().id)];
    const auto reads = readsBeforeWriting().find (row.id);
    ASSERT_NE (reads, readsBeforeWriting().end());

    const auto* starter = readyWritingOperation (row.id);
    ASSERT_NE (starter, nullptr);
    unit->clearLog();
    fail (GetParam().read, GetParam().failure, true);
    ASSERT_TRUE (starter->start());
    settle();
    fail (GetParam().read, GetParam().failure, false);

    if (! reads->second.writesAnyway)
    {
        EXPECT_EQ (writesAfterTheFailedRead (GetParam().read), 0);
    }
    ASSERT_TRUE (pollUntil ([&] { return ! promptTexts().isEmpty(); })) << "nothing was said";
    // It fails, or it names what it left out.
    const auto* leftOut = reads->second.namesWhatItLeftOut;
    EXPECT_TRUE (manager()->getOperation (row.id).getResult() == QvlStateMachine::resultFailed
                 || (leftOut != nullptr && promptShownContaining (leftOut)))
        << promptTexts().joinIntoString (" | ");
    if (GetParam().failure == Failure::refused)
    {
        for (const auto& text : promptTexts())
            EXPECT_FALSE (text.startsWith ("Communication time-out")) << text;
    }
}

INSTANTIATE_TEST_SUITE_P (Reads, EveryWritingOperationReadFailingTest, ::testing::ValuesIn (readingOperationCases()),
                          [] (const auto& info) {
                              return apptest::operationCaseName (info.param.id)
                                     + (info.param.read.envelope ? "_Command" : "_Function")
                                     + std::to_string (info.param.read.number)
                                     + (info.param.failure == Failure::refused ? "_Refused" : "_Silent");
                          });

// Each writing operation run once, with nothing failing and the program's
// polling off: a read it makes before its last write must be one of its
// row's, so a read added to an operation later gets its cases above.
class EveryWritingOperationReadIsNamedTest : public ReadingFixture, public ::testing::WithParamInterface<OperationId>
{
};

TEST_P (EveryWritingOperationReadIsNamedTest, ItsRowNamesEveryReadBeforeItsLastWrite)
{
    const auto& row = getNamedOperations()[toIndex (GetParam())];
    const auto reads = readsBeforeWriting().find (row.id);
    ASSERT_NE (reads, readsBeforeWriting().end());

    const auto* starter = readyWritingOperation (row.id);
    ASSERT_NE (starter, nullptr);
    quietenPolling();
    unit->clearLog();
    ASSERT_TRUE (starter->start());
    settle();

    std::set<std::pair<bool, uint32_t>> readBeforeLastWrite, pending;
    for (const auto& entry : unit->getLog())
    {
        const auto frame = SimFrame::read (entry.frame);
        SimEnvelope envelope;
        const bool isEnvelope = SimEnvelope::read (frame, envelope);
        if (isWrite (frame, isEnvelope ? &envelope : nullptr))
        {
            readBeforeLastWrite.insert (pending.begin(), pending.end());
            continue;
        }
        if (isEnvelope && notAnOperationsRead.count (envelope.command) != 0)
            continue;
        pending.insert ({ isEnvelope, isEnvelope ? envelope.command : (uint32_t) frame.getFunction() });
    }
    EXPECT_GT (unitWritesReceived(), 0) << row.name << " wrote nothing";
    for (const auto& [isEnvelope, number] : readBeforeLastWrite)
    {
        const auto& named = reads->second.reads;
        EXPECT_TRUE (std::any_of (named.begin(), named.end(),
                                  [&] (const UnitRead& r) { return r.envelope == isEnvelope && r.number == number; }))
            << "\"" << row.name << "\" reads " << (isEnvelope ? "command " : "function ") << number
            << " before it writes, and its row does not name that read.";
    }
}

INSTANTIATE_TEST_SUITE_P (Reads, EveryWritingOperationReadIsNamedTest, ::testing::ValuesIn (writingOperationIds()),
                          [] (const auto& info) { return apptest::operationCaseName (info.param); });
} // namespace readthenwritejobstest
