#include "app/CommandTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Row makers: a command with its name and category (enabled, not ticked), one
// with a description too, and the four markers. Marker rows are not enabled.
#define CMD(id, name, category) { id, name, "", category, true, false }
#define CMD_DESC(id, name, description, category) { id, name, description, category, true, false }
#define SEPARATOR { kMenuSeparator, "", "", "", false, false }
#define SUBMENU(title, category) { kSubMenuBegin, title, "", category, false, false }
#define SUBMENU_END { kSubMenuEnd, "", "", "", false, false }
#define TABLE_END { kTableEnd, "", "", "", false, false }

const CommandRecord presetMenuTable[] = {
    CMD (1105, "Revert Preset", "Preset"),
    CMD (1100, "Clear Preset", "Preset"),
    SEPARATOR,
    CMD (2544, "Unlink All Blocks from Global", "Preset"),
    SEPARATOR,
    CMD (1118, "Save Preset", "Preset"),
    // Shown disabled only where a menu is built without the command manager.
    { 1119, "Save a Copy...", "", "Preset", false, false },
    CMD_DESC (1000, "Save Snapshot", "Exports the current preset to the Snapshots folder set in the Workspace Preferences", "Preset"),
    CMD (1102, "Save All Blocks to Library", "Preset"),
    SEPARATOR,
    CMD_DESC (1001, "Import Preset...", "Import Preset", "Preset"),
    CMD_DESC (1002, "Export Preset...", "Export Preset", "Preset"),
    CMD (1005, "Export Preset Bundle...", "Preset"),
    SEPARATOR,
    CMD (1003, "New from Template...", "Preset"),
    CMD (1004, "Save as Template...", "Preset"),
    TABLE_END
};

const CommandRecord blockMenuTable[] = {
    CMD (2542, "Undo", "Block"),
    CMD (2543, "Redo", "Block"),
    SEPARATOR,
    CMD (1200, "Cut", "Block"),
    CMD (1201, "Copy", "Block"),
    CMD (1202, "Paste", "Block"),
    SEPARATOR,
    CMD (1203, "Delete", "Block"),
    CMD (1208, "Reset Current Channel", "Block"),
    CMD (1205, "Disconnect All", "Block"),
    SUBMENU ("Move", "Block"),
    CMD (1210, "Move Entire Row Up", "Block"),
    CMD (1211, "Move Entire Row Down", "Block"),
    SEPARATOR,
    CMD (1212, "Move Entire Column Left", "Block"),
    CMD (1213, "Move Entire Column Right", "Block"),
    SUBMENU_END,
    SEPARATOR,
    CMD (1206, "Bypass/Engage", "Block"),
    SUBMENU ("Channel", "Block"),
    CMD (2408, "Channel A", "Block"),
    CMD (2409, "Channel B", "Block"),
    CMD (2410, "Channel C", "Block"),
    CMD (2411, "Channel D", "Block"),
    CMD (2412, "Channel E", "Block"),
    CMD (2413, "Channel F", "Block"),
    SEPARATOR,
    CMD (1207, "Next Channel", "Block"),
    SUBMENU_END,
    SEPARATOR,
    SUBMENU ("All Scenes", "Block"),
    CMD (1214, "Bypass", "Block"),
    CMD (1215, "Engage", "Block"),
    SEPARATOR,
    CMD (2490, "Set to A", "Block"),
    CMD (2491, "Set to B", "Block"),
    CMD (2492, "Set to C", "Block"),
    CMD (2493, "Set to D", "Block"),
    CMD (2494, "Set to E", "Block"),
    CMD (2495, "Set to F", "Block"),
    SUBMENU_END,
    TABLE_END
};

const CommandRecord toolsMenuTable[] = {
    CMD (1300, "Quorvel-Bot...", "Tools"),
    SEPARATOR,
    CMD (1302, "Manage Presets", "Tools"),
    CMD (1303, "Manage Cabs", "Tools"),
    CMD (1315, "Manage NAM", "Tools"),
    SEPARATOR,
    CMD_DESC (2551, "TONE3000", "Browse and download NAM models from TONE3000", "Tools"),
    SEPARATOR,
    CMD_DESC (1301, "Tuner", "Show Tuner", "Tools"),
    CMD_DESC (2515, "Preset Leveling", "Show Leveling Panel", "Tools"),
    CMD_DESC (2552, "I/O Meters", "Show the analog and USB input and output level meters", "Tools"),
    CMD (2536, "IR Capture...", "Tools"),
    SEPARATOR,
    CMD (2403, "Setup", "Tools"),
    CMD (2404, "Controllers", "Tools"),
    CMD_DESC (2405, "Quick Build", "Use Quick Build to drag and drop available blocks to create presets.", "Tools"),
    CMD (2407, "Scene Manager", "Tools"),
    CMD_DESC (2512, "Block Information", "Shows the channel and instance number for each block in the preset.", "Tools"),
    CMD (2514, "Performance Controls", "Tools"),
    CMD (2406, "PK Edit", "Tools"),
    CMD (2513, "PK Per-Preset", "Tools"),
    CMD (2547, "PK Sets/Songs", "Tools"),
    SEPARATOR,
    CMD (1310, "Tarqon-Change", "Tools"),
    SEPARATOR,
    CMD (1312, "Show Available Devices...", "Tools"),
    SEPARATOR,
    SUBMENU ("Export As Text", "Tools"),
    CMD (1304, "Preset List...", "Tools"),
    CMD (1314, "Preset and Scenes List...", "Tools"),
    CMD (1306, "Factory Cabs List...", "Tools"),
    CMD (1305, "User Cabs List...", "Tools"),
    SUBMENU_END,
    SEPARATOR,
    CMD (1316, "Get Sysex File Information...", "Tools"),
    TABLE_END
};

const CommandRecord settingsMenuTable[] = {
    CMD (1400, "Preferences...", "Settings"),
    CMD (1404, "Pause Communications", "Settings"),
    SEPARATOR,
    CMD (1405, "Refresh After New Firmware", "Settings"),
    SEPARATOR,
    SUBMENU ("View", "Settings"),
    CMD (1401, "Full Screen", "Settings"),
    CMD (1402, "Normal Size", "Settings"),
    SUBMENU_END,
    TABLE_END
};

const CommandRecord helpMenuTable[] = {
    CMD (2300, "Check for Editor Updates...", "Help"),
    SEPARATOR,
    CMD (2303, "Check for Firmware Updates...", "Help"),
    SEPARATOR,
    CMD (2302, "View Release Notes...", "Help"),
    CMD_DESC (2301, "About...", "About", "Help"),
    SEPARATOR,
    SUBMENU ("View Log", "Help"),
    CMD (2548, "Block Library Log...", "Help"),
    CMD (2549, "Preset Translation Log...", "Help"),
    SUBMENU_END,
    TABLE_END
};

// The scene rows have no names: the command target makes them from the
// current preset's scene names.
const CommandRecord sceneMenuTable[] = {
    CMD (1109, "", "Scene"),
    CMD (1110, "", "Scene"),
    CMD (1111, "", "Scene"),
    CMD (1112, "", "Scene"),
    CMD (1113, "", "Scene"),
    CMD (1114, "", "Scene"),
    CMD (1115, "", "Scene"),
    CMD (1116, "", "Scene"),
    SEPARATOR,
    CMD (1611, "Bypass All Blocks", "Scene"),
    SEPARATOR,
    SUBMENU ("Copy", "Scene"),
    CMD (2480, "Copy current scene to Scene 1", "Scene"),
    CMD (2481, "Copy current scene to Scene 2", "Scene"),
    CMD (2482, "Copy current scene to Scene 3", "Scene"),
    CMD (2483, "Copy current scene to Scene 4", "Scene"),
    CMD (2484, "Copy current scene to Scene 5", "Scene"),
    CMD (2485, "Copy current scene to Scene 6", "Scene"),
    CMD (2486, "Copy current scene to Scene 7", "Scene"),
    CMD (2487, "Copy current scene to Scene 8", "Scene"),
    SEPARATOR,
    CMD (2488, "Copy current scene to ALL", "Scene"),
    CMD (2489, "Copy current scene to END", "Scene"),
    SUBMENU_END,
    SEPARATOR,
    SUBMENU ("Swap", "Scene"),
    CMD (1603, "Swap current scene with Scene 1", "Scene"),
    CMD (1604, "Swap current scene with Scene 2", "Scene"),
    CMD (1605, "Swap current scene with Scene 3", "Scene"),
    CMD (1606, "Swap current scene with Scene 4", "Scene"),
    CMD (1607, "Swap current scene with Scene 5", "Scene"),
    CMD (1608, "Swap current scene with Scene 6", "Scene"),
    CMD (1609, "Swap current scene with Scene 7", "Scene"),
    CMD (1610, "Swap current scene with Scene 8", "Scene"),
    SUBMENU_END,
    SEPARATOR,
    CMD (2407, "Manage", "Scene"),
    TABLE_END
};

const CommandRecord channelMenuTable[] = {
    CMD (2509, "Copy Current Channel to Clipboard", "Channel"),
    CMD (2510, "Paste Clipboard to Current Channel", "Channel"),
    SEPARATOR,
    SUBMENU ("Copy Channel A to", "Channel"),
    CMD (2414, "Channel B", "Channel"),
    CMD (2415, "Channel C", "Channel"),
    CMD (2416, "Channel D", "Channel"),
    CMD (2417, "Channel E", "Channel"),
    CMD (2418, "Channel F", "Channel"),
    SUBMENU_END,
    SUBMENU ("Copy Channel B to", "Channel"),
    CMD (2420, "Channel A", "Channel"),
    CMD (2421, "Channel C", "Channel"),
    CMD (2422, "Channel D", "Channel"),
    CMD (2423, "Channel E", "Channel"),
    CMD (2424, "Channel F", "Channel"),
    SUBMENU_END,
    SUBMENU ("Copy Channel C to", "Channel"),
    CMD (2426, "Channel A", "Channel"),
    CMD (2427, "Channel B", "Channel"),
    CMD (2428, "Channel D", "Channel"),
    CMD (2429, "Channel E", "Channel"),
    CMD (2430, "Channel F", "Channel"),
    SUBMENU_END,
    SUBMENU ("Copy Channel D to", "Channel"),
    CMD (2432, "Channel A", "Channel"),
    CMD (2433, "Channel B", "Channel"),
    CMD (2434, "Channel C", "Channel"),
    CMD (2435, "Channel E", "Channel"),
    CMD (2436, "Channel F", "Channel"),
    SUBMENU_END,
    SUBMENU ("Copy Channel E to", "Channel"),
    CMD (2438, "Channel A", "Channel"),
    CMD (2439, "Channel B", "Channel"),
    CMD (2440, "Channel C", "Channel"),
    CMD (2441, "Channel D", "Channel"),
    CMD (2442, "Channel F", "Channel"),
    SUBMENU_END,
    SUBMENU ("Copy Channel F to", "Channel"),
    CMD (2444, "Channel A", "Channel"),
    CMD (2445, "Channel B", "Channel"),
    CMD (2446, "Channel C", "Channel"),
    CMD (2447, "Channel D", "Channel"),
    CMD (2448, "Channel E", "Channel"),
    SUBMENU_END,
    SEPARATOR,
    CMD (2511, "Copy Current Channel to All Channels", "Channel"),
    SEPARATOR,
    SUBMENU ("All Scenes", "Block"),
    CMD (1214, "Bypass", "Block"),
    CMD (1215, "Engage", "Block"),
    SEPARATOR,
    CMD (2490, "Set to A", "Block"),
    CMD (2491, "Set to B", "Block"),
    CMD (2492, "Set to C", "Block"),
    CMD (2493, "Set to D", "Block"),
    CMD (2494, "Set to E", "Block"),
    CMD (2495, "Set to F", "Block"),
    SUBMENU_END,
    CMD (1208, "Reset Current Channel", "Block"),
    TABLE_END
};

const CommandRecord blockLibraryMenuTable[] = {
    CMD (1700, "Save", "Blocks Library"),
    CMD (1701, "Save As...", "Blocks Library"),
    CMD (1702, "Rename", "Blocks Library"),
    CMD (1703, "Delete", "Blocks Library"),
    SEPARATOR,
    CMD (1705, "Refresh Library", "Blocks Library"),
    SEPARATOR,
    CMD (1704, "Show Folder", "Blocks Library"),
    TABLE_END
};

const CommandRecord snapshotsMenuTable[] = {
    CMD (1900, "Show Folder", "Snapshots"),
    SEPARATOR,
    CMD (1901, "Clear Snapshot List", "Snapshots"),
    TABLE_END
};

// The rows both browser panes share; the bank submenu's title differs.
#define BROWSER_ROWS(bankTitle)                                   \
    CMD (2200, "Show / Hide", "Browser"),                         \
    SEPARATOR,                                                    \
    CMD (2201, "Open Folder...", "Browser"),                      \
    SUBMENU (bankTitle, "Browser"),                               \
    CMD (2202, "Open...", "Browser"),                             \
    CMD (2203, "Save As...", "Browser"),                          \
    SUBMENU_END,                                                  \
    CMD (2224, "Show in Folder", "Browser"),                      \
    SEPARATOR,                                                    \
    CMD (2211, "Show Only Favorites", "Browser"),                 \
    SUBMENU ("Favorites", "Browser"),                             \
    CMD (2207, "Mark Selected as Favorite(s)", "Browser"),        \
    CMD (2208, "Unmark Selected as Favorite(s)", "Browser"),      \
    CMD (2209, "Toggle Mark/Unmark Favorites", "Browser"),        \
    CMD (2210, "Clear Favorites", "Browser"),                     \
    SUBMENU_END,                                                  \
    SEPARATOR,                                                    \
    SUBMENU ("Select", "Browser"),                                \
    CMD (2204, "All", "Browser"),                                 \
    CMD (2205, "None", "Browser"),                                \
    CMD (2206, "Inverse", "Browser"),                             \
    SUBMENU_END,                                                  \
    CMD (2216, "Clear All Entries", "Browser"),                   \
    CMD (2215, "Clear Selected Entries", "Browser"),              \
    SEPARATOR,                                                    \
    CMD (2221, "Sort Alphabetically", "Browser"),                 \
    CMD (2222, "Sort in Order Added", "Browser"),                 \
    CMD (2230, "Sort by Date", "Browser"),                        \
    CMD (2231, "Sort by File Name", "Browser"),                   \
    SEPARATOR,                                                    \
    CMD (2212, "Auto-Audition", "Browser")

const CommandRecord presetBrowserMenuTable[] = {
    BROWSER_ROWS ("Bank"),
    TABLE_END
};

const CommandRecord cabBrowserMenuTable[] = {
    BROWSER_ROWS ("Cab Bank"),
    SUBMENU ("Audition to", "Browser"),
    CMD (2217, "Scratchpad 1", "Browser"),
    CMD (2218, "Scratchpad 2", "Browser"),
    CMD (2219, "Scratchpad 3", "Browser"),
    CMD (2220, "Scratchpad 4", "Browser"),
    CMD (2497, "Scratchpad 5", "Browser"),
    CMD (2498, "Scratchpad 6", "Browser"),
    CMD (2499, "Scratchpad 7", "Browser"),
    CMD (2500, "Scratchpad 8", "Browser"),
    CMD (2501, "Scratchpad 9", "Browser"),
    CMD (2502, "Scratchpad 10", "Browser"),
    CMD (2503, "Scratchpad 11", "Browser"),
    CMD (2504, "Scratchpad 12", "Browser"),
    CMD (2505, "Scratchpad 13", "Browser"),
    CMD (2506, "Scratchpad 14", "Browser"),
    CMD (2507, "Scratchpad 15", "Browser"),
    CMD (2508, "Scratchpad 16", "Browser"),
    SUBMENU_END,
    SEPARATOR,
    SUBMENU ("IR Processing Mode", "Browser"),
    CMD (2225, "None", "Browser"),
    CMD (2226, "Auto Trim", "Browser"),
    CMD (2227, "Min Phase", "Browser"),
    SUBMENU_END,
    SUBMENU ("IR Output Format", "Browser"),
    CMD (2228, "Normal", "Browser"),
    CMD (2229, "Hyvona", "Browser"),
    SUBMENU_END,
    SUBMENU ("WAV Import Format", "Browser"),
    CMD (2232, "Left Only", "Browser"),
    CMD (2233, "Right Only", "Browser"),
    CMD (2234, "Both Left and Right", "Browser"),
    SUBMENU_END,
    TABLE_END
};

const CommandRecord performMenuTable[] = {
    SUBMENU ("Add Performance Controls: Per-Preset", "Perform"),
    CMD (2516, "Top A", "Perform"),
    CMD (2517, "Top B", "Perform"),
    CMD (2518, "Top C", "Perform"),
    CMD (2519, "Top D", "Perform"),
    CMD (2520, "Top E", "Perform"),
    SEPARATOR,
    CMD (2521, "Bottom A", "Perform"),
    CMD (2522, "Bottom B", "Perform"),
    CMD (2523, "Bottom C", "Perform"),
    CMD (2524, "Bottom D", "Perform"),
    CMD (2525, "Bottom E", "Perform"),
    SUBMENU_END,
    SUBMENU ("Add Performance Controls: Global", "Perform"),
    CMD (2526, "Top A", "Perform"),
    CMD (2527, "Top B", "Perform"),
    CMD (2528, "Top C", "Perform"),
    CMD (2529, "Top D", "Perform"),
    CMD (2530, "Top E", "Perform"),
    SEPARATOR,
    CMD (2531, "Bottom A", "Perform"),
    CMD (2532, "Bottom B", "Perform"),
    CMD (2533, "Bottom C", "Perform"),
    CMD (2534, "Bottom D", "Perform"),
    CMD (2535, "Bottom E", "Perform"),
    SUBMENU_END,
    TABLE_END
};

#undef BROWSER_ROWS
#undef CMD
#undef CMD_DESC
#undef SEPARATOR
#undef SUBMENU
#undef SUBMENU_END
#undef TABLE_END

const CommandRecord* const commandTables[numCommandTables] = {
    presetMenuTable,      blockMenuTable,         toolsMenuTable,         settingsMenuTable,
    helpMenuTable,        sceneMenuTable,         channelMenuTable,       blockLibraryMenuTable,
    snapshotsMenuTable,   presetBrowserMenuTable, cabBrowserMenuTable,    performMenuTable,
};

//==============================================================================
namespace
{
// The scene commands' rows carry the description and the fallback short name
// ("Change Scene"); their names come from the scene names when a preset is
// loaded.
const BuiltCommandText builtCommandTexts[] = {
    { 1108, "Rename Preset", "Click to rename preset", "" },
    { 1109, "Change Scene", "Select Scene 1", "" },
    { 1110, "Change Scene", "Select Scene 2", "" },
    { 1111, "Change Scene", "Select Scene 3", "" },
    { 1112, "Change Scene", "Select Scene 4", "" },
    { 1113, "Change Scene", "Select Scene 5", "" },
    { 1114, "Change Scene", "Select Scene 6", "" },
    { 1115, "Change Scene", "Select Scene 7", "" },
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
}

const BuiltCommandText* findBuiltCommandText (int commandId) noexcept
{
    for (const auto& row : builtCommandTexts)
        if (row.commandID == commandId)
            return &row;
    return nullptr;
}

const int32_t extraRegisteredCommands[] = {
    2000, 2001, 2004, 2002, 2003, 1108, 2401, 2402, 1122, 1123, 1124, 1218, 1219, 1117, 1500,
    1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116,
    1209, 1406, 1407, 1408, 2537, 2550,
};
const int numExtraRegisteredCommands = (int) (sizeof (extraRegisteredCommands) / sizeof (extraRegisteredCommands[0]));

//==============================================================================
namespace
{
constexpr int32_t shift = juce::ModifierKeys::shiftModifier;
constexpr int32_t ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int32_t alt = juce::ModifierKeys::altModifier;
}

// JUCE's extended key codes are the platform's own numbers; the constants
// are read at load time, before any key map is used.
const CommandKeyRecord primaryKeyMap[] = {
    { 1000, 'S', ctrl | shift | alt },
    { 1001, 'I', ctrl | shift | alt },
    { 1002, 'X', ctrl | shift | alt },
    { 1003, 'N', ctrl },
    { 1004, 'T', ctrl | shift },
    { 1100, juce::KeyPress::deleteKey, ctrl | shift },
    { 1105, juce::KeyPress::F12Key, ctrl | shift },
    { 1108, juce::KeyPress::F2Key, 0 },
    { 1118, 'S', ctrl },
    { 1119, 'S', ctrl | shift },
    { 1109, '1', ctrl },
    { 1110, '2', ctrl },
    { 1111, '3', ctrl },
    { 1112, '4', ctrl },
    { 1113, '5', ctrl },
    { 1114, '6', ctrl },
    { 1115, '7', ctrl },
    { 1116, '8', ctrl },
    { 1117, 'P', 0 },
    { 1122, 'G', ctrl },
    { 1123, juce::KeyPress::pageUpKey, ctrl },
    { 1124, juce::KeyPress::pageDownKey, ctrl },
    { 1218, juce::KeyPress::pageDownKey, 0 },
    { 1219, juce::KeyPress::pageUpKey, 0 },
    { 1200, 'X', ctrl },
    { 1201, 'C', ctrl },
    { 1202, 'V', ctrl },
    { 1203, juce::KeyPress::deleteKey, 0 },
    { 1208, 'I', ctrl },
    { 1205, 'D', ctrl },
    { 1206, juce::KeyPress::spaceKey, 0 },
    { 1215, juce::KeyPress::spaceKey, shift },
    { 1214, juce::KeyPress::spaceKey, ctrl | shift },
    { 1207, 'X', 0 },
    { 1700, 'B', ctrl },
    { 1301, 'T', ctrl },
    { 1302, 'M', ctrl },
    { 1312, 'K', ctrl },
    { 1400, 'P', ctrl },
    { 1402, 'W', shift },
    { 1401, 'W', ctrl | shift },
    { 1404, juce::KeyPress::F8Key, 0 },
    { 1500, 'G', ctrl | shift },
    { 2209, juce::KeyPress::spaceKey, 0 },
    { 2207, 'F', 0 },
    { 2208, 'U', 0 },
    { 2200, 'B', ctrl },
    { 0, 0, 0 }
};

const CommandKeyRecord secondaryKeyMap[] = {
    { 2408, 'A', 0 },
    { 2409, 'B', 0 },
    { 2410, 'C', 0 },
    { 2411, 'D', 0 },
    { 2412, 'E', 0 },
    { 2413, 'F', 0 },
    { 1209, 'U', ctrl },
    { 2515, 'L', ctrl },
    { 1303, 'M', ctrl | shift },
    { 1315, 'N', ctrl | shift },
    { 2405, 'Q', 0 },
    { 2407, 'S', 0 },
    { 2542, 'Z', ctrl },
    { 2543, 'Y', ctrl },
    { 2512, juce::KeyPress::F1Key, 0 },
    { 2401, juce::KeyPress::F2Key, ctrl },
    { 1300, juce::KeyPress::F10Key, 0 },
    { 2550, 'R', ctrl },
    { 0, 0, 0 }
};

const CommandKeyRecord* findDefaultKey (int commandId) noexcept
{
    for (const auto* map : { primaryKeyMap, secondaryKeyMap })
        for (auto* row = map; row->commandID != 0; ++row)
            if (row->commandID == commandId)
                return row;
    return nullptr;
}
