// The operations that read from the unit and then write (to the unit or to a
// file), in the running application against the simulated unit: whichever
// read fails, nothing is written anywhere, and the user is told.
#include "ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "device/link/PresetDumpMessages.h"
#include "grid/K3ControlUnitContent.h"
#include "sim/SimFrame.h"

#include <functional>
#include <set>

namespace readthenwritetest
{
using apptest::ConnectedUnitFixture;

namespace
{
// The envelope commands that change the unit's preset or scenes.
const std::set<uint32_t> unitWrites { 9, 38, 43, 79, 82, 131 };

struct ReadFailure
{
    const char* label;
    std::function<void (SimulatedUnit&)> fault;
    int command;
    // A part of the text the user is shown.
    const char* told;
    // The unit does not answer: the program's clock runs on, so that its
    // requests time out.
    bool silent = false;
};

class ReadThenWriteTest : public ConnectedUnitFixture, public ::testing::WithParamInterface<ReadFailure>
{
protected:
    int writesReceived() const { return framesReceivedOf (unitWrites); }

    static juce::Array<juce::File> filesUnder (const juce::File& folder)
    {
        return folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
    }
};

// The unit answers every preset dump request with a dump whose footer does
// not match its words.
void damagePresetDumps (SimulatedUnit& unit)
{
    unit.addHandlers ([] (SimHandlerTable& table) {
        table.setRawHandler (PresetDump::requestFunction, [] (SimContext& ctx, const SimFrame&) {
            ctx.reply (SimFrameWriter (ctx.model(), PresetDump::headerFunction).septets (127, 1).septets (127, 1).septets (2, 3).finish());
            SimFrameWriter data (ctx.model(), PresetDump::dataFunction);
            data.septets (2, 2).word16 (0x1234).word16 (0x4321).zeros (3 * 1022);
            ctx.reply (data.finish());
            ctx.reply (SimFrameWriter (ctx.model(), PresetDump::footerFunction).septets (0x0BAD, 3).finish());
        });
    });
}

void refuseCommand (SimulatedUnit& unit, uint32_t command)
{
    unit.setForcedCommandStatus (command, SimStatus::notAvailable);
}
}

TEST_P (ReadThenWriteTest, AFailedReadWritesNothingAndSaysSo)
{
    connectIdle();
    refreshNames();
    const auto& c = GetParam();

    const auto snapshots = root().getChildFile ("work/snapshots");
    settings()->snapshotsDir = snapshots.getFullPathName() + "/";
    const auto exports = root().getChildFile ("exports");
    ASSERT_TRUE (exports.createDirectory());
    settings()->mruDirectory = exports.getFullPathName() + "/";
    settings()->templatesDir = exports.getFullPathName() + "/";
    const auto filesBefore = filesUnder (root()).size();
    // Whatever chooser would open is answered with a file in the folder.
    prompts.answerFile (exports.getChildFile ("chosen.syx"));
    prompts.answerFile (exports.getChildFile ("chosen.txt"));
    if (c.command == 1304)
        manager()->clearPresetNames();

    unit->clearLog();
    prompts.clearShown();
    c.fault (*unit);
    target().performFromMenu (c.command);

    const auto told = [&] { return promptShownContaining (c.told); };
    ASSERT_TRUE (c.silent ? pollUntil (told, 120000) : testsupport::pumpUntil (told, 120000))
        << promptTexts().joinIntoString (" | ");
    waitIdle();
    runTicks (10);

    EXPECT_EQ (writesReceived(), 0);
    EXPECT_EQ (filesUnder (root()).size(), filesBefore) << filesUnder (root()).getLast().getFullPathName();
    EXPECT_EQ (prompts.getNumPendingAnswers(), 2) << "no chooser opened";
    if (auto* strip = dynamic_cast<K3ControlUnitContent*> (window().getContent()->getControlStrip()))
    {
        EXPECT_NE (strip->getLastBubble().text, "Snapshot saved.");
    }
}

INSTANTIATE_TEST_SUITE_P (
    Operations, ReadThenWriteTest,
    ::testing::Values (
        ReadFailure { "CopySceneStateRefused", [] (SimulatedUnit& u) { refuseCommand (u, 46); }, 2484, "Copy Scene" },
        ReadFailure { "CopySceneValueRefused", [] (SimulatedUnit& u) { refuseCommand (u, 26); }, 2484, "Copy Scene" },
        ReadFailure { "SwapScenesStateRefused", [] (SimulatedUnit& u) { refuseCommand (u, 46); }, 1604, "Swap Scenes" },
        ReadFailure { "SwapScenesValueRefused", [] (SimulatedUnit& u) { refuseCommand (u, 26); }, 1604, "Swap Scenes" },
        ReadFailure { "SnapshotDamagedDump", damagePresetDumps, 1000, "damaged" },
        ReadFailure { "ExportPresetDamagedDump", damagePresetDumps, 1002, "damaged" },
        ReadFailure { "ExportTemplateDamagedDump", damagePresetDumps, 1004, "damaged" },
        ReadFailure { "BundleExportStateRefused", [] (SimulatedUnit& u) { refuseCommand (u, 46); }, 1005,
                      "Unable to export the preset bundle.\nUnable to read the current preset" },
        ReadFailure { "BundleExportStateSilent", [] (SimulatedUnit& u) { u.setSilentCommand (46, true); }, 1005,
                      "Unable to export the preset bundle.\nUnable to read the current preset", true },
        ReadFailure { "PresetListNamesRefused", [] (SimulatedUnit& u) { refuseCommand (u, 42); }, 1304, "Refresh Preset Names" }),
    [] (const auto& info) { return std::string (info.param.label); });
} // namespace readthenwritetest
