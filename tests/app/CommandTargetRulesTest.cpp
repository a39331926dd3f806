// The rules and gates of the command information, over states made up here:
// what the selected block, the channels, the clipboards, the scenes and the
// open panels allow.
#include <gtest/gtest.h>

#include "app/Tier3CommandTarget.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace commandtargetrulestest
{
namespace
{
using State = Tier3CommandTarget::CommandState;

bool ruleEnables (int id, const State& state)
{
    return Tier3CommandTarget::applyRule (id, state).enabled;
}

// A Reverb (effect 66, type 12 in the unit's table) in the cell at row 2,
// column 4, on its second of four channels.
State blockSelected()
{
    State state;
    state.cellSelected = true;
    state.row = 2;
    state.column = 4;
    state.effectId = 66;
    state.blockType = 12;
    state.currentChannel = 1;
    state.channelCount = 4;
    state.model = 16;
    return state;
}
}

TEST (CommandTargetRulesTest, AShuntAllowsDeleteButNotCutCopyBypassOrChannelCopies)
{
    auto state = blockSelected();
    state.effectId = 1030;
    state.channelCount = 1;

    for (int id : { 1200, 1201, 1206, 1214, 1215, 2414, 2511, 1208, 1700 })
        EXPECT_FALSE (ruleEnables (id, state)) << id;
    EXPECT_TRUE (ruleEnables (1203, state));

    // The same cell holding a block: all of them.
    state = blockSelected();
    for (int id : { 1200, 1201, 1203, 1206, 1214, 1215, 2414, 2511, 1208, 1700 })
        EXPECT_TRUE (ruleEnables (id, state)) << id;
}

TEST (CommandTargetRulesTest, RowAndColumnMovesStopAtTheGridsEdges)
{
    struct Case
    {
        int row, column;
        bool up, down, left, right;
    };
    const Case cases[] = {
        { 0, 0, false, true, false, true },
        { 5, 13, true, false, true, false },
        { 2, 13, true, true, true, false },
        { 3, 6, true, true, true, true },
    };
    for (const auto& c : cases)
    {
        auto state = blockSelected();
        state.row = c.row;
        state.column = c.column;
        EXPECT_EQ (ruleEnables (1210, state), c.up) << c.row << "," << c.column;
        EXPECT_EQ (ruleEnables (1211, state), c.down) << c.row << "," << c.column;
        EXPECT_EQ (ruleEnables (1212, state), c.left) << c.row << "," << c.column;
        EXPECT_EQ (ruleEnables (1213, state), c.right) << c.row << "," << c.column;
    }
    // The performance panel on screen, or no cell: none.
    auto state = blockSelected();
    state.performPanelVisible = true;
    EXPECT_FALSE (ruleEnables (1211, state));
    state = State();
    EXPECT_FALSE (ruleEnables (1211, state));
}

TEST (CommandTargetRulesTest, ChannelsAToFFollowTheChannelCountTickTheCurrentOneAndCarryTheEditorsNames)
{
    auto state = blockSelected();
    state.channelCount = 6;
    state.currentChannel = 4;
    state.editorChannelNames[0] = "Clean";
    state.editorChannelNames[1] = "Channel B"; // the letter's own text adds nothing
    state.editorChannelNames[5] = "Lead";

    const char* expectedNames[] = { "Channel A: Clean", "Channel B", "Channel C", "Channel D", "Channel E",
                                    "Channel F: Lead" };
    for (int k = 0; k < 6; ++k)
    {
        const auto outcome = Tier3CommandTarget::applyRule (2408 + k, state);
        EXPECT_EQ (outcome.shortName, expectedNames[k]);
        EXPECT_TRUE (outcome.enabled) << k;
        EXPECT_EQ (outcome.ticked, k == 4) << k;
    }

    // Four channels: E and F, their "Set to" and copies to them are off.
    state.channelCount = 4;
    state.currentChannel = 3;
    EXPECT_FALSE (ruleEnables (2412, state));
    EXPECT_FALSE (ruleEnables (2413, state));
    EXPECT_FALSE (Tier3CommandTarget::applyRule (2412, state).ticked);
    EXPECT_TRUE (Tier3CommandTarget::applyRule (2411, state).ticked);
    EXPECT_TRUE (ruleEnables (2493, state));
    EXPECT_FALSE (ruleEnables (2494, state));
    EXPECT_TRUE (ruleEnables (2416, state));  // A to D
    EXPECT_FALSE (ruleEnables (2417, state)); // A to E
    EXPECT_FALSE (ruleEnables (2438, state)); // E to A
    EXPECT_TRUE (ruleEnables (2434, state));  // D to C
    EXPECT_TRUE (ruleEnables (1207, state));
    state.channelCount = 1;
    EXPECT_FALSE (ruleEnables (1207, state));
}

TEST (CommandTargetRulesTest, PasteFollowsTheClipboardsBlockType)
{
    auto state = blockSelected();
    EXPECT_FALSE (ruleEnables (1202, state));
    EXPECT_FALSE (ruleEnables (2510, state));

    state.blockClipboardType = 12;
    state.channelClipboardType = 12;
    EXPECT_TRUE (ruleEnables (1202, state));
    EXPECT_TRUE (ruleEnables (2510, state));

    // A Drive's channel does not go into a Reverb; a block pastes into any
    // selected cell.
    state.blockClipboardType = 25;
    state.channelClipboardType = 25;
    EXPECT_TRUE (ruleEnables (1202, state));
    EXPECT_FALSE (ruleEnables (2510, state));

    // The Control block's clipboard needs the Control block.
    state.blockClipboardType = 2;
    state.channelClipboardType = 2;
    EXPECT_FALSE (ruleEnables (1202, state));
    EXPECT_FALSE (ruleEnables (2510, state));
    state.editorShowsControl = true;
    EXPECT_TRUE (ruleEnables (1202, state));
    EXPECT_TRUE (ruleEnables (2510, state));
}

TEST (CommandTargetRulesTest, SceneCommandsReadTheScenesAndTheCurrentOne)
{
    State state;
    state.presetLoaded = true;
    state.currentScene = 2;
    state.sceneNames[2] = "  Solo  ";
    state.sceneNames[0] = "";

    const auto third = Tier3CommandTarget::applyRule (1111, state);
    EXPECT_EQ (third.shortName, "Scene 3: Solo");
    EXPECT_EQ (third.description, "Select Scene 3");
    EXPECT_TRUE (third.ticked);
    EXPECT_EQ (Tier3CommandTarget::applyRule (1109, state).shortName, "Scene 1: ");
    EXPECT_FALSE (Tier3CommandTarget::applyRule (1109, state).ticked);

    // Copying or swapping the current scene with itself is off; END is off
    // only from the last scene.
    EXPECT_FALSE (ruleEnables (1605, state));
    EXPECT_FALSE (ruleEnables (2482, state));
    EXPECT_TRUE (ruleEnables (1603, state));
    EXPECT_TRUE (ruleEnables (2487, state));
    EXPECT_TRUE (ruleEnables (2488, state));
    EXPECT_TRUE (ruleEnables (2489, state));
    state.currentScene = 7;
    EXPECT_FALSE (ruleEnables (2489, state));
    EXPECT_FALSE (ruleEnables (1610, state));
    EXPECT_FALSE (ruleEnables (2487, state));

    // No preset: "Change Scene", and the first scene counts as current.
    const State none;
    EXPECT_EQ (Tier3CommandTarget::applyRule (1111, none).shortName, "Change Scene");
    EXPECT_TRUE (Tier3CommandTarget::applyRule (1109, none).ticked);
}

TEST (CommandTargetRulesTest, GatesSwitchCommandsOffInTheirOrder)
{
    const auto gate = [] (int id, const State& state, bool commandsEnabled = true, bool ruleEnabled = true,
                          bool available = true) {
        return Tier3CommandTarget::applyGates (id, state, commandsEnabled, ruleEnabled, available);
    };

    State open;
    EXPECT_TRUE (gate (1302, open));
    EXPECT_FALSE (gate (1302, open, true, false));
    EXPECT_FALSE (gate (2551, open, true, true, false));

    // Locked: only the pause, even while paused and offline.
    State paused;
    paused.paused = true;
    paused.portsOpen = false;
    EXPECT_TRUE (gate (1404, paused, false));
    EXPECT_FALSE (gate (1401, paused, false));
    EXPECT_TRUE (gate (1401, paused));
    EXPECT_TRUE (gate (1402, paused, true, false));
    EXPECT_FALSE (gate (1400, paused));

    State offline;
    offline.portsOpen = false;
    for (int id : { 1316, 1400, 1401, 1402, 1900, 2300, 2301, 2302, 2303, 2548, 2549, 2551 })
        EXPECT_TRUE (gate (id, offline, true, false)) << id;
    for (int id : { 1404, 1302, 1315, 1301, 1118, 1901 })
        EXPECT_FALSE (gate (id, offline)) << id;
    EXPECT_FALSE (gate (2551, offline, true, true, false));

    State modal;
    modal.modalOpen = true;
    EXPECT_TRUE (gate (1303, modal, true, false));
    EXPECT_FALSE (gate (1315, modal, true, true, false));
    EXPECT_FALSE (gate (1118, modal));
    EXPECT_FALSE (gate (2204, modal));
    EXPECT_TRUE (gate (2542, modal));
    EXPECT_FALSE (gate (2542, modal, true, false));
    EXPECT_FALSE (gate (2516, modal, true, true, false));
    modal.managerVisible = true;
    modal.sequencerVisible = true;
    EXPECT_TRUE (gate (2204, modal));
    EXPECT_FALSE (gate (2204, modal, true, false));
    EXPECT_TRUE (gate (2516, modal, true, false));
}

TEST (CommandTargetRulesTest, OtherRulesReadTheirOwnState)
{
    State state;
    EXPECT_FALSE (ruleEnables (2542, state));
    state.canUndo = true;
    EXPECT_TRUE (ruleEnables (2542, state));
    EXPECT_FALSE (ruleEnables (2543, state));

    EXPECT_FALSE (ruleEnables (1901, state));
    state.snapshotsListed = true;
    EXPECT_TRUE (ruleEnables (1901, state));

    // Reloading the block library needs one.
    EXPECT_FALSE (ruleEnables (1705, state));
    EXPECT_TRUE (ruleEnables (1704, state));
    state.blockLibraryExists = true;
    EXPECT_TRUE (ruleEnables (1705, state));

    EXPECT_FALSE (ruleEnables (2000, state));
    EXPECT_FALSE (ruleEnables (1209, state));
    state = blockSelected();
    EXPECT_TRUE (ruleEnables (2000, state));
    EXPECT_TRUE (ruleEnables (1209, state));
    EXPECT_FALSE (ruleEnables (1205, state));
    state.cellHasConnections = true;
    EXPECT_TRUE (ruleEnables (1205, state));

    // Soft reset needs an amplifier in the editor.
    EXPECT_FALSE (ruleEnables (2550, state));
    state.editorEffect = 58; // Amp 1
    EXPECT_TRUE (ruleEnables (2550, state));

    // Browser commands need the memory manager; the settings tick theirs.
    state = State();
    state.irProcessingMode = 2;
    state.wavImportFormat = 3;
    EXPECT_FALSE (ruleEnables (2226, state));
    EXPECT_TRUE (Tier3CommandTarget::applyRule (2226, state).ticked);
    EXPECT_FALSE (Tier3CommandTarget::applyRule (2227, state).ticked);
    EXPECT_TRUE (Tier3CommandTarget::applyRule (2234, state).ticked);
    state.managerVisible = true;
    EXPECT_TRUE (ruleEnables (2226, state));

    State paused;
    paused.paused = true;
    EXPECT_TRUE (Tier3CommandTarget::applyRule (1404, paused).ticked);
    EXPECT_FALSE (Tier3CommandTarget::applyRule (1404, State()).ticked);
}
} // namespace commandtargetrulestest
