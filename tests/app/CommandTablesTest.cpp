// The command tables, built-command texts and key maps against the product's
// command list, typed in here a second time in the list's own notation:
// "id Name" rows, "|" a separator, "[Title:" ... "]" a submenu.
#include <gtest/gtest.h>

#include "app/CommandTables.h"
#include "app/Tier3CommandTarget.h"

#include <map>
#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace commandtablestest
{
namespace
{
struct ExpectedTable
{
    const CommandRecord* table;
    const char* category;
    const char* rows;
};

const ExpectedTable expectedTables[] = {
    { presetMenuTable, "Preset",
      "1105 Revert Preset; 1100 Clear Preset; |; 2544 Unlink All Blocks from Global; |; 1118 Save Preset; "
      "1119 Save a Copy...; 1000 Save Snapshot; 1102 Save All Blocks to Library; |; 1001 Import Preset...; "
      "1002 Export Preset...; 1005 Export Preset Bundle...; |; 1003 New from Template...; 1004 Save as Template..." },
    { blockMenuTable, "Block",
      "2542 Undo; 2543 Redo; |; 1200 Cut; 1201 Copy; 1202 Paste; |; 1203 Delete; 1208 Reset Current Channel; "
      "1205 Disconnect All; [Move:; 1210 Move Entire Row Up; 1211 Move Entire Row Down; |; 1212 Move Entire Column Left; "
      "1213 Move Entire Column Right; ]; |; 1206 Bypass/Engage; [Channel:; 2408 Channel A; 2409 Channel B; 2410 Channel C; "
      "2411 Channel D; 2412 Channel E; 2413 Channel F; |; 1207 Next Channel; ]; |; [All Scenes:; 1214 Bypass; 1215 Engage; |; "
      "2490 Set to A; 2491 Set to B; 2492 Set to C; 2493 Set to D; 2494 Set to E; 2495 Set to F; ]" },
    { toolsMenuTable, "Tools",
      "1300 Quorvel-Bot...; |; 1302 Manage Presets; 1303 Manage Cabs; 1315 Manage NAM; |; 2551 TONE3000; |; 1301 Tuner; "
      "2515 Preset Leveling; 2552 I/O Meters; 2536 IR Capture...; |; 2403 Setup; 2404 Controllers; 2405 Quick Build; "
      "2407 Scene Manager; 2512 Block Information; 2514 Performance Controls; 2406 PK Edit; 2513 PK Per-Preset; "
      "2547 PK Sets/Songs; |; 1310 Tarqon-Change; |; 1312 Show Available Devices...; |; [Export As Text:; 1304 Preset List...; "
      "1314 Preset and Scenes List...; 1306 Factory Cabs List...; 1305 User Cabs List...; ]; |; 1316 Get Sysex File Information..." },
    { settingsMenuTable, "Settings",
      "1400 Preferences...; 1404 Pause Communications; |; 1405 Refresh After New Firmware; |; [View:; 1401 Full Screen; "
      "1402 Normal Size; ]" },
    { helpMenuTable, "Help",
      "2300 Check for Editor Updates...; |; 2303 Check for Firmware Updates...; |; 2302 View Release Notes...; 2301 About...; |; "
      "[View Log:; 2548 Block Library Log...; 2549 Preset Translation Log...; ]" },
    { sceneMenuTable, "Scene",
      "1109 ; 1110 ; 1111 ; 1112 ; 1113 ; 1114 ; 1115 ; 1116 ; |; 1611 Bypass All Blocks; |; [Copy:; "
      "2480 Copy current scene to Scene 1; 2481 Copy current scene to Scene 2; 2482 Copy current scene to Scene 3; "
      "2483 Copy current scene to Scene 4; 2484 Copy current scene to Scene 5; 2485 Copy current scene to Scene 6; "
      "2486 Copy current scene to Scene 7; 2487 Copy current scene to Scene 8; |; 2488 Copy current scene to ALL; "
      "2489 Copy current scene to END; ]; |; [Swap:; 1603 Swap current scene with Scene 1; 1604 Swap current scene with Scene 2; "
      "1605 Swap current scene with Scene 3; 1606 Swap current scene with Scene 4; 1607 Swap current scene with Scene 5; "
      "1608 Swap current scene with Scene 6; 1609 Swap current scene with Scene 7; 1610 Swap current scene with Scene 8; ]; |; "
      "2407 Manage" },
    { channelMenuTable, "Channel",
      "2509 Copy Current Channel to Clipboard; 2510 Paste Clipboard to Current Channel; |; [Copy Channel A to:; 2414 Channel B; "
      "2415 Channel C; 2416 Channel D; 2417 Channel E; 2418 Channel F; ]; [Copy Channel B to:; 2420 Channel A; 2421 Channel C; "
      "2422 Channel D; 2423 Channel E; 2424 Channel F; ]; [Copy Channel C to:; 2426 Channel A; 2427 Channel B; 2428 Channel D; "
      "2429 Channel E; 2430 Channel F; ]; [Copy Channel D to:; 2432 Channel A; 2433 Channel B; 2434 Channel C; 2435 Channel E; "
      "2436 Channel F; ]; [Copy Channel E to:; 2438 Channel A; 2439 Channel B; 2440 Channel C; 2441 Channel D; 2442 Channel F; ]; "
      "[Copy Channel F to:; 2444 Channel A; 2445 Channel B; 2446 Channel C; 2447 Channel D; 2448 Channel E; ]; |; "
      "2511 Copy Current Channel to All Channels; |; [All Scenes:; 1214 Bypass; 1215 Engage; |; 2490 Set to A; 2491 Set to B; "
      "2492 Set to C; 2493 Set to D; 2494 Set to E; 2495 Set to F; ]; 1208 Reset Current Channel" },
    { blockLibraryMenuTable, "Blocks Library",
      "1700 Save; 1701 Save As...; 1702 Rename; 1703 Delete; |; 1705 Refresh Library; |; 1704 Show Folder" },
    { snapshotsMenuTable, "Snapshots", "1900 Show Folder; |; 1901 Clear Snapshot List" },
    { presetBrowserMenuTable, "Browser",
      "2200 Show / Hide; |; 2201 Open Folder...; [Bank:; 2202 Open...; 2203 Save As...; ]; 2224 Show in Folder; |; "
      "2211 Show Only Favorites; [Favorites:; 2207 Mark Selected as Favorite(s); 2208 Unmark Selected as Favorite(s); "
      "2209 Toggle Mark/Unmark Favorites; 2210 Clear Favorites; ]; |; [Select:; 2204 All; 2205 None; 2206 Inverse; ]; "
      "2216 Clear All Entries; 2215 Clear Selected Entries; |; 2221 Sort Alphabetically; 2222 Sort in Order Added; "
      "2230 Sort by Date; 2231 Sort by File Name; |; 2212 Auto-Audition" },
    { cabBrowserMenuTable, "Browser",
      "2200 Show / Hide; |; 2201 Open Folder...; [Cab Bank:; 2202 Open...; 2203 Save As...; ]; 2224 Show in Folder; |; "
      "2211 Show Only Favorites; [Favorites:; 2207 Mark Selected as Favorite(s); 2208 Unmark Selected as Favorite(s); "
      "2209 Toggle Mark/Unmark Favorites; 2210 Clear Favorites; ]; |; [Select:; 2204 All; 2205 None; 2206 Inverse; ]; "
      "2216 Clear All Entries; 2215 Clear Selected Entries; |; 2221 Sort Alphabetically; 2222 Sort in Order Added; "
      "2230 Sort by Date; 2231 Sort by File Name; |; 2212 Auto-Audition; [Audition to:; 2217 Scratchpad 1; 2218 Scratchpad 2; "
      "2219 Scratchpad 3; 2220 Scratchpad 4; 2497 Scratchpad 5; 2498 Scratchpad 6; 2499 Scratchpad 7; 2500 Scratchpad 8; "
      "2501 Scratchpad 9; 2502 Scratchpad 10; 2503 Scratchpad 11; 2504 Scratchpad 12; 2505 Scratchpad 13; 2506 Scratchpad 14; "
      "2507 Scratchpad 15; 2508 Scratchpad 16; ]; |; [IR Processing Mode:; 2225 None; 2226 Auto Trim; 2227 Min Phase; ]; "
      "[IR Output Format:; 2228 Normal; 2229 Hyvona; ]; [WAV Import Format:; 2232 Left Only; 2233 Right Only; "
      "2234 Both Left and Right; ]" },
    { performMenuTable, "Perform",
      "[Add Performance Controls: Per-Preset:; 2516 Top A; 2517 Top B; 2518 Top C; 2519 Top D; 2520 Top E; |; 2521 Bottom A; "
      "2522 Bottom B; 2523 Bottom C; 2524 Bottom D; 2525 Bottom E; ]; [Add Performance Controls: Global:; 2526 Top A; "
      "2527 Top B; 2528 Top C; 2529 Top D; 2530 Top E; |; 2531 Bottom A; 2532 Bottom B; 2533 Bottom C; 2534 Bottom D; "
      "2535 Bottom E; ]" },
};

// The program's table in the notation above.
juce::String notationOf (const CommandRecord* table)
{
    juce::StringArray tokens;
    for (auto* row = table; row->commandID != kTableEnd; ++row)
    {
        if (row->commandID == kMenuSeparator)
            tokens.add ("|");
        else if (row->commandID == kSubMenuBegin)
            tokens.add ("[" + juce::String (row->name) + ":");
        else if (row->commandID == kSubMenuEnd)
            tokens.add ("]");
        else
            tokens.add (juce::String (row->commandID) + " " + juce::String (row->name));
    }
    return tokens.joinIntoString ("; ");
}

juce::String normalised (const char* rows)
{
    juce::StringArray tokens;
    tokens.addTokens (rows, ";", "");
    for (auto& token : tokens)
        token = token.trimStart();
    return tokens.joinIntoString ("; ");
}

// The ids the product registers, as its list gives them.
std::set<int> expectedRegisteredIds()
{
    const std::vector<std::pair<int, int>> ranges = {
        { 1000, 1005 }, { 1100, 1100 }, { 1102, 1102 }, { 1105, 1105 }, { 1108, 1119 }, { 1122, 1124 }, { 1200, 1203 },
        { 1205, 1215 }, { 1218, 1219 }, { 1300, 1306 }, { 1310, 1310 }, { 1312, 1312 }, { 1314, 1316 }, { 1400, 1402 },
        { 1404, 1408 }, { 1500, 1500 }, { 1603, 1611 }, { 1700, 1705 }, { 1900, 1901 }, { 2000, 2004 }, { 2200, 2212 },
        { 2215, 2222 }, { 2224, 2234 }, { 2300, 2303 }, { 2401, 2418 }, { 2420, 2424 }, { 2426, 2430 }, { 2432, 2436 },
        { 2438, 2442 }, { 2444, 2448 }, { 2480, 2495 }, { 2497, 2537 }, { 2542, 2544 }, { 2547, 2552 },
    };
    std::set<int> ids;
    for (const auto& [first, last] : ranges)
        for (int id = first; id <= last; ++id)
            ids.insert (id);
    return ids;
}

juce::ApplicationCommandInfo infoOf (Tier3CommandTarget& target, int id)
{
    juce::ApplicationCommandInfo info (id);
    target.getCommandInfo (id, info);
    return info;
}
}

TEST (CommandTablesTest, EveryTableHoldsTheListedRowsInOrderWithItsCategory)
{
    ASSERT_EQ (std::size (expectedTables), (size_t) numCommandTables);
    for (int i = 0; i < numCommandTables; ++i)
    {
        const auto& expected = expectedTables[i];
        EXPECT_EQ (commandTables[i], expected.table) << "table " << i;
        EXPECT_EQ (notationOf (expected.table), normalised (expected.rows)) << "table " << expected.category;

        bool allScenesOfChannelTable = false;
        for (auto* row = expected.table; row->commandID != kTableEnd; ++row)
        {
            if (expected.table == channelMenuTable && row->commandID == kSubMenuBegin
                && juce::String (row->name) == "All Scenes")
                allScenesOfChannelTable = true;
            if (row->commandID == kMenuSeparator || row->commandID == kSubMenuEnd)
                continue;
            const auto category = allScenesOfChannelTable ? "Block" : expected.category;
            EXPECT_EQ (juce::String (row->category), category) << row->commandID << " " << row->name;
            if (! isMenuMarker (row->commandID))
            {
                // Only "Save a Copy..." is disabled, and nothing is ticked.
                EXPECT_EQ (row->enabled, row->commandID != 1119) << row->commandID;
                EXPECT_FALSE (row->ticked) << row->commandID;
            }
        }
    }
}

TEST (CommandTablesTest, OnlyTheListedRowsCarryDescriptions)
{
    const std::map<int, juce::String> descriptions = {
        { 1000, "Exports the current preset to the Snapshots folder set in the Workspace Preferences" },
        { 1001, "Import Preset" },
        { 1002, "Export Preset" },
        { 1301, "Show Tuner" },
        { 2515, "Show Leveling Panel" },
        { 2552, "Show the analog and USB input and output level meters" },
        { 2405, "Use Quick Build to drag and drop available blocks to create presets." },
        { 2512, "Shows the channel and instance number for each block in the preset." },
        { 2551, "Browse and download NAM models from TONE3000" },
        { 2301, "About" },
    };
    for (const auto* table : commandTables)
        for (auto* row = table; row->commandID != kTableEnd; ++row)
        {
            const auto found = descriptions.find (row->commandID);
            EXPECT_EQ (juce::String (row->description), found != descriptions.end() ? found->second : juce::String())
                << row->commandID;
        }
}

TEST (CommandTablesTest, TheTargetRegistersTheListedIdsTablesFirstThenTheExtras)
{
    Tier3CommandTarget target;
    juce::Array<juce::CommandID> commands;
    target.getAllCommands (commands);

    std::set<int> distinct (commands.begin(), commands.end());
    EXPECT_EQ (distinct, expectedRegisteredIds());
    EXPECT_EQ (distinct.size(), 229u);

    // The extras follow the tables' rows unchecked, so the scene commands
    // appear twice.
    const std::vector<int> extras = { 2000, 2001, 2004, 2002, 2003, 1108, 2401, 2402, 1122, 1123, 1124, 1218, 1219, 1117,
                                      1500, 1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1209, 1406, 1407, 1408, 2537, 2550 };
    ASSERT_GE (commands.size(), (int) extras.size());
    const std::vector<int> tail (commands.end() - (int) extras.size(), commands.end());
    EXPECT_EQ (tail, extras);
    EXPECT_EQ (commands.size(), 208 + (int) extras.size());
    EXPECT_EQ (commands.getFirst(), 1105);
}

TEST (CommandTablesTest, BuiltCommandsHaveTheirOwnTexts)
{
    struct Row
    {
        int id;
        const char* shortName;
        const char* description;
        const char* category;
    };
    const Row rows[] = {
        { 1108, "Rename Preset", "Click to rename preset", "" },
        { 1109, "Change Scene", "Select Scene 1", "" },
        { 1116, "Change Scene", "Select Scene 8", "" },
        { 1117, "Show Preset List", "", "" },
        { 1122, "Click to change Preset", "Click to change Preset", "Preset Navigation" },
        { 1123, "Next Preset", "Next Preset", "Preset Navigation" },
        { 1124, "Previous Preset", "Previous Preset", "Preset Navigation" },
        { 1209, "Insert Shunt", "", "" },
        { 1218, "Next Page", "Next Page", "Page Navigation" },
        { 1219, "Previous Page", "Previous Page", "Page Navigation" },
        { 1406, "Midi Open", "", "" },
        { 1407, "Midi Open", "", "" },
        { 1408, "Tooltip Status", "", "" },
        { 1500, "Move focus to Grid", "", "" },
        { 2000, "Insert", "", "" },
        { 2001, "Move", "", "" },
        { 2002, "Insert", "", "" },
        { 2003, "Load Snapshot", "", "" },
        { 2004, "Select Effect", "", "" },
        { 2401, "Rename Scene", "Click to rename scene", "" },
        { 2402, "Click to change Scene", "Click to change Scene", "Scene Navigation" },
        { 2537, "Manage Plenara Cabs", "", "" },
        { 2550, "Soft Reset Amp Channel", "Soft Reset Amp Channel", "Channel" },
    };

    // No application: no preset, so the scene commands keep their fallback.
    Tier3CommandTarget target;
    for (const auto& row : rows)
    {
        const auto info = infoOf (target, row.id);
        EXPECT_EQ (info.shortName, row.shortName) << row.id;
        EXPECT_EQ (info.description, row.description) << row.id;
        EXPECT_EQ (info.categoryName, row.category) << row.id;
    }

    // Every registered command has a name to register under.
    juce::Array<juce::CommandID> commands;
    target.getAllCommands (commands);
    for (auto id : commands)
        EXPECT_TRUE (infoOf (target, id).shortName.isNotEmpty()) << id;

    // Texts of table rows come from the table of the command's rule.
    EXPECT_EQ (infoOf (target, 2407).categoryName, "Tools");
    EXPECT_EQ (infoOf (target, 2407).shortName, "Scene Manager");
    EXPECT_EQ (infoOf (target, 1214).categoryName, "Block");
    EXPECT_EQ (infoOf (target, 2226).shortName, "Auto Trim");
    EXPECT_EQ (infoOf (target, 2203).shortName, "Save As...");
}

TEST (CommandTablesTest, DefaultKeysComeFromThePrimaryMapThenTheSecondary)
{
    using KP = juce::KeyPress;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;
    struct Row
    {
        int id;
        int keyCode;
        int modifiers;
    };
    const std::vector<Row> rows = {
        { 1000, 'S', ctrl | shift | alt }, { 1001, 'I', ctrl | shift | alt }, { 1002, 'X', ctrl | shift | alt },
        { 1003, 'N', ctrl }, { 1004, 'T', ctrl | shift }, { 1100, KP::deleteKey, ctrl | shift },
        { 1105, KP::F12Key, ctrl | shift }, { 1108, KP::F2Key, 0 }, { 1118, 'S', ctrl }, { 1119, 'S', ctrl | shift },
        { 1109, '1', ctrl }, { 1112, '4', ctrl }, { 1116, '8', ctrl }, { 1117, 'P', 0 }, { 1122, 'G', ctrl },
        { 1123, KP::pageUpKey, ctrl }, { 1124, KP::pageDownKey, ctrl }, { 1218, KP::pageDownKey, 0 },
        { 1219, KP::pageUpKey, 0 }, { 1200, 'X', ctrl }, { 1201, 'C', ctrl }, { 1202, 'V', ctrl },
        { 1203, KP::deleteKey, 0 }, { 1208, 'I', ctrl }, { 1205, 'D', ctrl }, { 1206, KP::spaceKey, 0 },
        { 1215, KP::spaceKey, shift }, { 1214, KP::spaceKey, ctrl | shift }, { 1207, 'X', 0 }, { 1700, 'B', ctrl },
        { 1301, 'T', ctrl }, { 1302, 'M', ctrl }, { 1312, 'K', ctrl }, { 1400, 'P', ctrl }, { 1402, 'W', shift },
        { 1401, 'W', ctrl | shift }, { 1404, KP::F8Key, 0 }, { 1500, 'G', ctrl | shift }, { 2209, KP::spaceKey, 0 },
        { 2207, 'F', 0 }, { 2208, 'U', 0 }, { 2200, 'B', ctrl },
        { 2408, 'A', 0 }, { 2413, 'F', 0 }, { 1209, 'U', ctrl }, { 2515, 'L', ctrl }, { 1303, 'M', ctrl | shift },
        { 1315, 'N', ctrl | shift }, { 2405, 'Q', 0 }, { 2407, 'S', 0 }, { 2542, 'Z', ctrl }, { 2543, 'Y', ctrl },
        { 2512, KP::F1Key, 0 }, { 2401, KP::F2Key, ctrl }, { 1300, KP::F10Key, 0 }, { 2550, 'R', ctrl },
    };

    Tier3CommandTarget target;
    for (const auto& row : rows)
    {
        const auto info = infoOf (target, row.id);
        ASSERT_EQ (info.defaultKeypresses.size(), 1) << row.id;
        EXPECT_EQ (info.defaultKeypresses[0], KP (row.keyCode, juce::ModifierKeys (row.modifiers), 0)) << row.id;
    }
    // A command that no map names has no default key.
    EXPECT_TRUE (infoOf (target, 2301).defaultKeypresses.isEmpty());
    EXPECT_TRUE (infoOf (target, 2409).defaultKeypresses.size() == 1);
    // Asked again with its own answer, the key stays single.
    auto info = infoOf (target, 1404);
    target.getCommandInfo (1404, info);
    EXPECT_EQ (info.defaultKeypresses.size(), 1);
}
} // namespace commandtablestest
