// The command target in the running application against the simulated unit:
// registration and keys, the gates while disconnected, paused or locked by an
// operation, the scene commands, the invocations, the device list's outcomes
// and the memory manager's refresh requests.
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "device/engine/ListPicker.h"
#include "manager/TarqonManageDialog.h"

#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace commandtargettest
{
using apptest::MainWindowFixture;

namespace
{
class CommandTargetTest : public MainWindowFixture
{
protected:
    Tier3CommandTarget& target() { return *app->get().getCommandTarget(); }

    bool isEnabled (int id)
    {
        juce::ApplicationCommandInfo info (id);
        target().getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    bool isTicked (int id)
    {
        juce::ApplicationCommandInfo info (id);
        target().getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isTicked) != 0;
    }

    juce::String shortName (int id)
    {
        juce::ApplicationCommandInfo info (id);
        target().getCommandInfo (id, info);
        return info.shortName;
    }

    std::set<int> enabledCommands()
    {
        juce::Array<juce::CommandID> commands;
        target().getAllCommands (commands);
        std::set<int> enabled;
        for (auto id : commands)
            if (isEnabled (id))
                enabled.insert (id);
        return enabled;
    }

    void connectIdle (SimIdentity identity = {})
    {
        makeUnit (identity);
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return target().areCommandsEnabled(); }));
    }

    // Lets the polling thread take over the unit's state.
    bool pollUntil (const std::function<bool()>& condition)
    {
        return testsupport::pumpUntil ([&] {
            clock.advance (100);
            return condition();
        }, 10000);
    }

    void unplugAndWaitForDisconnection()
    {
        unit->unplug();
        for (int i = 0; i < 20 && window().isConnected(); ++i)
        {
            clock.advance (1100);
            runTicks (3);
        }
        ASSERT_FALSE (window().isConnected());
    }

    static SimIdentity firmwareWithoutNam()
    {
        SimIdentity identity;
        identity.firmwareMajor = 32;
        return identity;
    }
};

// Records what is performed instead of carrying it out.
class RecordingTarget final : public Tier3CommandTarget
{
public:
    bool perform (const InvocationInfo& info) override
    {
        invoked.push_back ({ info.commandID, info.invocationMethod });
        return true;
    }

    struct Invocation
    {
        int commandID;
        InvocationInfo::InvocationMethod method;
    };
    std::vector<Invocation> invoked;
};

const std::set<int> offlineCommands { 1316, 1400, 1401, 1402, 1900, 2300, 2301, 2302, 2303, 2548, 2549 };
}

TEST_F (CommandTargetTest, TheWindowRegistersEveryCommandWithItsKeysAndSharedKeysGoToTheFirstMapping)
{
    startApplication();
    auto& commands = app->get().getCommandManager();
    EXPECT_EQ (commands.getFirstCommandTarget (0), &target());
    EXPECT_EQ (target().getMainWindow(), &window());
    EXPECT_EQ (target().getMainContent(), window().getContent());
    EXPECT_EQ (commands.getNumCommands(), 229);

    auto* keys = commands.getKeyMappings();
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('B', ctrl, 0)), 1700);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::spaceKey)), 1206);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::F2Key, ctrl, 0)), 2401);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('x', {}, 0)), 1207);
    EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::F8Key)), 1404);

    juce::String text ("old");
    Tier3CommandTarget::appendShortcutsToText (&target(), 1301, text);
    EXPECT_EQ (text, "Show Tuner [" + juce::KeyPress ('T', ctrl, 0).getTextDescription() + "]");
    // Without a description the short name stands; without a key, no brackets.
    Tier3CommandTarget::appendShortcutsToText (&target(), 1303, text);
    EXPECT_TRUE (text.startsWith ("Manage Cabs ["));
    Tier3CommandTarget::appendShortcutsToText (&target(), 2302, text);
    EXPECT_EQ (text, "View Release Notes...");

    // The window goes: the command manager no longer reaches it.
    app->get().shutdown();
    EXPECT_NE (commands.getFirstCommandTarget (0), &target());
    EXPECT_EQ (target().getMainWindow(), nullptr);
    EXPECT_EQ (target().getMainContent(), nullptr);
}

TEST_F (CommandTargetTest, WithThePortsClosedOnlyTheOfflineCommandsAreEnabled)
{
    // No unit: the ports never open.
    startApplication();
    runTicks (3);
    ASSERT_FALSE (transport()->arePortsOpen());
    EXPECT_EQ (enabledCommands(), offlineCommands);
    EXPECT_FALSE (isEnabled (2551));
}

TEST_F (CommandTargetTest, AnUnpluggedUnitWithNamModelsKeepsTone3000Enabled)
{
    connectIdle();
    EXPECT_TRUE (isEnabled (1315));
    EXPECT_TRUE (isEnabled (2551));
    EXPECT_TRUE (isEnabled (1302));

    unplugAndWaitForDisconnection();
    auto expected = offlineCommands;
    expected.insert (2551);
    EXPECT_EQ (enabledCommands(), expected);
}

TEST_F (CommandTargetTest, FirmwareWithoutNamModelsOffersNeitherNamCommand)
{
    connectIdle (firmwareWithoutNam());
    EXPECT_FALSE (target().isCommandAvailable (1315));
    EXPECT_FALSE (target().isCommandAvailable (2551));
    EXPECT_FALSE (isEnabled (1315));
    EXPECT_FALSE (isEnabled (2551));
    EXPECT_TRUE (isEnabled (1303));
}

TEST_F (CommandTargetTest, WhilePausedOnlyTheViewSizesAndThePauseAreEnabledAndThePauseIsTicked)
{
    connectIdle();
    EXPECT_FALSE (isTicked (1404));

    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }, 10000));
    EXPECT_EQ (enabledCommands(), (std::set<int> { 1401, 1402, 1404 }));
    EXPECT_TRUE (isTicked (1404));

    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isCommunicationPaused(); }, 10000));
    EXPECT_FALSE (isTicked (1404));
    EXPECT_TRUE (isEnabled (1302));
}

TEST_F (CommandTargetTest, ASlowedPresetNameRefreshLeavesOnlyThePauseUntilItsEndOrAnUnplug)
{
    connectIdle();

    unit->setReplyDelay (1500);
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! target().areCommandsEnabled(); }, 10000));
    EXPECT_EQ (enabledCommands(), (std::set<int> { 1404 }));

    // Event 20 gives them back.
    unit->setReplyDelay (0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target().areCommandsEnabled(); }, 20000));
    EXPECT_TRUE (isEnabled (1302));
    EXPECT_TRUE (isEnabled (1400));

    // Once more, and this time the unit goes: the aborted operations (event
    // 1) give them back too.
    unit->setReplyDelay (1500);
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! target().areCommandsEnabled(); }, 10000));
    unplugAndWaitForDisconnection();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target().areCommandsEnabled(); }, 20000));
    auto expected = offlineCommands;
    expected.insert (2551);
    EXPECT_EQ (enabledCommands(), expected);
}

TEST_F (CommandTargetTest, SceneCommandsShowTheUnitsSceneNamesAndTickTheCurrentScene)
{
    makeUnit();
    unit->withState ([] (SimUnitState& state) {
        state.getEditBuffer().sceneNames[2] = "Big Solo   ";
        return 0;
    });
    makeApplication();
    startApplication();

    // Before the unit's state is known there is no preset: "Change Scene",
    // and the first scene is the ticked one.
    EXPECT_EQ (shortName (1111), "Change Scene");
    EXPECT_TRUE (isTicked (1109));

    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (pollUntil ([&] { return shortName (1111) == "Scene 3: Big Solo"; }));
    const auto firstName = unit->withState ([] (SimUnitState& state) { return state.getEditBuffer().sceneNames[0]; });
    EXPECT_EQ (shortName (1109), "Scene 1: " + firstName.trim());
    EXPECT_TRUE (isTicked (1109));
    EXPECT_FALSE (isEnabled (1603));
    EXPECT_FALSE (isEnabled (2480));

    ASSERT_TRUE (unit->changeScene (2));
    ASSERT_TRUE (pollUntil ([&] { return isTicked (1111); }));
    EXPECT_FALSE (isTicked (1109));
    EXPECT_TRUE (isEnabled (1603));
    EXPECT_FALSE (isEnabled (1605));
    EXPECT_FALSE (isEnabled (2482));
    EXPECT_TRUE (isEnabled (2489));

    ASSERT_TRUE (unit->changeScene (7));
    ASSERT_TRUE (pollUntil ([&] { return isTicked (1116); }));
    EXPECT_FALSE (isEnabled (2489));
    EXPECT_TRUE (isEnabled (2488));
}

TEST_F (CommandTargetTest, AnUnhandledCommandSaysComingSoonTitledWithItsShortName)
{
    startApplication();
    prompts.clearShown();

    // "TONE3000", with an argument too, goes to the main content as a
    // command message instead.
    juce::ApplicationCommandTarget::InvocationInfo withArgument (2551 | (37 << 16));
    EXPECT_TRUE (target().perform (withArgument));
    EXPECT_TRUE (prompts.getShown().empty());
    target().performFromMenu (4321);

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[0].text, "Coming soon.");
    EXPECT_EQ (shown[0].title, "");
}

TEST_F (CommandTargetTest, RefreshAfterNewFirmwareQueriesTheDefinitionsAgain)
{
    connectIdle();
    const auto& query = manager()->getOperation (OperationId::queryAllParamDefinitions);
    ASSERT_FALSE (query.isRunning());
    target().performFromMenu (1405);
    EXPECT_TRUE (query.isRunning());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! query.isRunning() && target().areCommandsEnabled(); }, 30000));
    EXPECT_EQ (settings()->editorVersion, GlobalConfiguration::editorVersionNumber);
}

TEST_F (CommandTargetTest, MidiOpenReopensOnePortByItsStoredName)
{
    connectIdle();
    ASSERT_TRUE (transport()->isInputOpen());

    settings()->midiIn = "<< none >>";
    target().performFromMenu (1406);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isInputOpen(); }));

    settings()->midiIn = portName;
    target().performFromMenu (1406);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return transport()->isInputOpen() && transport()->isOutputOpen(); }));

    settings()->midiOut = "<< none >>";
    target().performFromMenu (1407);
    EXPECT_FALSE (transport()->isOutputOpen());
}

TEST_F (CommandTargetTest, TooltipStatusFollowsTheSetting)
{
    startApplication();
    settings()->showTooltips = false;
    target().performFromMenu (1408);
    EXPECT_EQ (app->get().getTooltipWindow(), nullptr);

    settings()->showTooltips = true;
    target().performFromMenu (1408);
    auto* tooltips = app->get().getTooltipWindow();
    ASSERT_NE (tooltips, nullptr);
    EXPECT_EQ (tooltips->getDelayMs(), 1250);
    target().performFromMenu (1408);
    EXPECT_EQ (app->get().getTooltipWindow(), tooltips);

    settings()->showTooltips = false;
    target().performFromMenu (1408);
    EXPECT_EQ (app->get().getTooltipWindow(), nullptr);
}

TEST_F (CommandTargetTest, InvocationsPackTheirArgumentsIntoTheHighBits)
{
    startApplication();
    RecordingTarget recording;
    recording.setMainWindow (&window());

    recording.performFromMenu (1302);
    recording.loadSnapshot (3);
    recording.recallLibraryEntry (0x1234);
    recording.invokeMoveBlock (83, 9, 5);
    EXPECT_TRUE (recording.invokeSelectEffect (1));
    EXPECT_TRUE (recording.invokeSelectEffect (2));

    const std::vector<uint32_t> expected = { 1302u, 2003u | (3u << 16), 2002u | (0x1234u << 16),
                                             2001u | (83u << 16) | (5u << 24) | (9u << 28), 2004u | (1u << 16),
                                             2004u | (2u << 16) };
    ASSERT_EQ (recording.invoked.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ ((uint32_t) recording.invoked[i].commandID, expected[i]) << i;
        EXPECT_EQ (recording.invoked[i].method, juce::ApplicationCommandTarget::InvocationInfo::fromMenu);
    }
}

namespace
{
// Fills the unit's grid: the first count cells with shunts 1024 upwards,
// every other cell empty.
void placeShuntsOnly (SimulatedUnit& unit, int count)
{
    unit.withState ([count] (SimUnitState& state) {
        auto& preset = state.getEditBuffer();
        for (size_t cell = 0; cell < preset.grid.size(); ++cell)
        {
            preset.grid[cell].blockId = (int) cell < count ? (uint16_t) (1024 + cell) : 0;
            preset.grid[cell].inputMask = 0;
        }
        preset.touch();
        return 0;
    });
}

int countShunts (K3DeviceManager& manager)
{
    juce::Array<GridCell> cells;
    manager.getGridBlocks (cells);
    int shunts = 0;
    for (const auto& cell : cells)
        if (cell.blockId >= 1024 && cell.blockId <= 1087)
            ++shunts;
    return shunts;
}
}

TEST_F (CommandTargetTest, InsertBlockTakesInstancesAndTheFirstFreeShunt)
{
    connectIdle();
    RecordingTarget recording;
    EXPECT_FALSE (recording.insertBlock (37)); // no main window
    recording.setMainWindow (&window());

    placeShuntsOnly (*unit, 2);
    ASSERT_TRUE (pollUntil ([&] { return countShunts (*manager()) == 2; }));

    struct Case
    {
        int effectId;
        bool result;
        int invokedArgument; // 0: nothing invoked
    };
    const Case cases[] = {
        { 36, false, 0 }, { 210, false, 0 }, { 0, false, 0 }, { 1088, false, 0 },
        { 37, true, 37 }, { 209, true, 209 }, { 1024, true, 1026 }, { 1087, true, 1026 },
    };
    for (const auto& c : cases)
    {
        recording.invoked.clear();
        EXPECT_EQ (recording.insertBlock (c.effectId), c.result) << c.effectId;
        if (c.invokedArgument == 0)
        {
            EXPECT_TRUE (recording.invoked.empty()) << c.effectId;
        }
        else
        {
            ASSERT_EQ (recording.invoked.size(), 1u) << c.effectId;
            EXPECT_EQ (recording.invoked[0].commandID, 2000 | (c.invokedArgument << 16)) << c.effectId;
        }
    }

    // Every shunt placed: none is left to insert.
    placeShuntsOnly (*unit, 64);
    ASSERT_TRUE (pollUntil ([&] { return countShunts (*manager()) == 64; }));
    recording.invoked.clear();
    EXPECT_FALSE (recording.insertBlock (1024));
    EXPECT_TRUE (recording.invoked.empty());

    // Selecting a block that is not in the grid invokes nothing.
    EXPECT_FALSE (recording.invokeSelectEffect (66));
    EXPECT_TRUE (recording.invoked.empty());
    EXPECT_TRUE (recording.invokeSelectEffect (1030));
}

TEST_F (CommandTargetTest, TheDeviceListsOutcomesSuspendAndResumePortHandlingAndStoreTheChosenPorts)
{
    startApplication();
    Tier3CommandTarget::DeviceListChoice chosen;
    chosen.inputName = "Tarqon III (2)";
    chosen.inputIndex = 3;
    chosen.outputName = "Tarqon III (2) out";
    chosen.outputIndex = 4;

    // The ports are handed to the list as the command does (the gate passes
    // with nothing running); the list then reports that it scans.
    ASSERT_NE (window().takePortsForDeviceList(), nullptr);
    target().applyDeviceListOutcome (1, chosen);
    clock.advance (5000);
    runTicks (3);
    // Suspended: no reopening while the dialog scans.
    const auto lastTry = window().getLastReopenAttempt();
    clock.advance (5000);
    runTicks (3);
    EXPECT_EQ (window().getLastReopenAttempt(), lastTry);
    EXPECT_TRUE (settings()->midiIn == portName);

    target().applyDeviceListOutcome (2, chosen);
    EXPECT_EQ (settings()->midiIn, "Tarqon III (2)");
    EXPECT_EQ (settings()->inputPortIndex, 3);
    EXPECT_EQ (settings()->midiOut, "Tarqon III (2) out");
    EXPECT_EQ (settings()->outputPortIndex, 4);
    EXPECT_TRUE (settings()->usePortIndexes);
    EXPECT_TRUE (settings()->newDeviceChosen);
    clock.advance (1100);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return window().getLastReopenAttempt() != lastTry; }));

    // Closed without a choice: port handling resumes, nothing else changes.
    settings()->newDeviceChosen = false;
    target().applyDeviceListOutcome (1, chosen);
    target().applyDeviceListOutcome (3, chosen);
    EXPECT_FALSE (settings()->newDeviceChosen);
    const auto before = window().getLastReopenAttempt();
    clock.advance (1100);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return window().getLastReopenAttempt() != before; }));
}

TEST_F (CommandTargetTest, TheMemoryManagersRefreshRequestsQueueTheRefreshAndRememberTheTab)
{
    connectIdle();
    const auto& presetNames = manager()->getOperation (OperationId::refreshPresetNames);
    const auto& cabNames = manager()->getOperation (OperationId::refreshCabinetNames);

    target().requestDeviceRefresh (0, 0, 0);
    EXPECT_TRUE (presetNames.isRunning());
    EXPECT_EQ (target().getPendingManagerTab(), 1);
    target().resetRequest();
    EXPECT_EQ (target().getPendingManagerTab(), 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! presetNames.isRunning(); }, 20000));

    // Asked while the cab names are already being refreshed: the running
    // refresh serves, and its end opens the cab tab.
    unit->setReplyDelay (300);
    ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
    prompts.clearShown();
    target().requestDeviceRefresh (1, 0, 0);
    EXPECT_EQ (target().getPendingManagerTab(), 2);
    unit->setReplyDelay (0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! cabNames.isRunning() && target().areCommandsEnabled(); }, 30000));
    runTicks (2);
    // The memory manager opens on the cab tab.
    auto* manageDialog = window().getContent()->getManageDialog();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manageDialog->isVisible(); }));
    EXPECT_EQ (manageDialog->getCurrentTab(), TarqonManageDialog::cabsTab);
    EXPECT_EQ (target().getPendingManagerTab(), 0);
    ASSERT_TRUE (manageDialog->requestClose());

    target().requestDeviceRefresh (2, 0, 0);
    EXPECT_EQ (target().getPendingManagerTab(), 3);
    target().resetRequest();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! cabNames.isRunning(); }, 30000));
}

namespace
{
// A stand-in for the list picker that reports a result when told to.
class ScriptedPicker final : public ListPicker
{
public:
    void openPicker (juce::ChangeListener* listener, const juce::Array<PickerListItem>&, int, int) override
    {
        broadcaster.addChangeListener (listener);
    }
    void setMultipleSelection (bool) override {}
    int getResult (juce::Array<int32_t>& chosenIds) const override
    {
        chosenIds = ids;
        return result;
    }
    void closePicker() override { ++closes; }
    juce::ChangeBroadcaster& getChangeBroadcaster() override { return broadcaster; }

    void report (int code, juce::Array<int32_t> chosen)
    {
        result = code;
        ids = chosen;
        broadcaster.sendSynchronousChangeMessage();
    }

    juce::ChangeBroadcaster broadcaster;
    int result = 0;
    juce::Array<int32_t> ids;
    int closes = 0;
};
}

TEST_F (CommandTargetTest, APresetChosenInThePickerBecomesTheUnitsPreset)
{
    connectIdle();
    ScriptedPicker picker;
    target().setPicker (&picker);
    picker.openPicker (&target(), {}, 0, 0);

    target().setPickerPurpose (1);
    picker.report (2, { 17 });
    EXPECT_EQ (picker.closes, 1);
    EXPECT_EQ (target().getPickerPurpose(), 0);
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return unit->withState ([] (SimUnitState& state) { return state.getCurrentPreset(); }) == 17;
    }, 20000));

    // Closed without a choice; the refresh request; the manager request.
    target().setPickerPurpose (1);
    picker.report (1, {});
    EXPECT_EQ (picker.closes, 2);
    EXPECT_EQ (target().getPickerPurpose(), 0);
    EXPECT_EQ (target().getDroppedPresetModel(), 254);

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
    picker.report (3, {});
    EXPECT_TRUE (manager()->getOperation (OperationId::refreshPresetNames).isRunning());
    EXPECT_EQ (picker.closes, 2);

    prompts.clearShown();
    picker.report (4, {});
    EXPECT_EQ (picker.closes, 3);
    // "Manage Presets" opens the memory manager on its presets tab.
    auto* manageDialog = window().getContent()->getManageDialog();
    EXPECT_TRUE (manageDialog->isVisible());
    EXPECT_EQ (manageDialog->getCurrentTab(), TarqonManageDialog::presetsTab);
    EXPECT_EQ (manageDialog->getTitle(), "Manage Presets");
    manageDialog->requestClose();

    target().setPicker (nullptr);
}
} // namespace commandtargettest
