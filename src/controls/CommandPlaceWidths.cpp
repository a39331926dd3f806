#include "controls/CommandPlaceWidths.h"

#include <iterator>

namespace
{
constexpr auto none = PlaceWidth::none;
constexpr auto connection = PlaceWidth::connection;
constexpr auto preset = PlaceWidth::preset;
constexpr auto scene = PlaceWidth::scene;
constexpr auto channel = PlaceWidth::channel;
}

const CommandWidthRow commandWidthRows[] = {
    // Nothing of the unit: settings, the window, the program's own lists,
    // local files and folders, the web, texts shown.
    { 1218, 1219, none },       // the editor's next and previous page
    { 1312, 1312, none },       // Show Available Devices...: the device list chooses ports itself
    { 1316, 1316, none },       // Get Sysex File Information...: a local file described
    { 1400, 1402, none },       // Preferences..., Full Screen, Normal Size
    { 1408, 1408, none },       // the tooltips setting
    { 1500, 1500, none },       // the keyboard focus to the grid
    { 1702, 1704, none },       // a library entry's rename, delete, its folder shown
    { 1900, 1901, none },       // the snapshots folder shown, the snapshot list cleared
    { 2200, 2234, none },       // the memory manager's browser pane: files, favourites, sorting, settings
    { 2497, 2508, none },       // the browser's audition scratchpad setting
    { 2300, 2304, none },       // the update checks, About..., View Release Notes...
    { 2512, 2512, none },       // Block Information: the grid's display
    { 2546, 2546, none },       // the program's list of recent presets cleared
    { 2548, 2549, none },       // the two logs opened
    { 2551, 2551, none },       // TONE3000: the model service's browser
    // The unit as a whole: a panel or tool that reads or writes the unit,
    // a preset or scene chosen by number, the ports.
    { 1109, 1116, connection }, // a scene chosen
    { 1117, 1117, connection }, // the preset list, to load one
    { 1122, 1122, connection }, // the preset number typed into the strip
    { 1300, 1306, connection }, // the updater, tuner, memory manager, cab list and preset list exports
    { 1310, 1310, connection }, // Tarqon-Change
    { 1314, 1315, connection }, // the preset and scenes list, the NAM manager
    { 1404, 1407, connection }, // pause, refresh after new firmware, the ports reopened
    { 1705, 1705, connection }, // the block library read again from the unit
    { 2003, 2003, connection }, // a snapshot loaded into the unit
    { 2004, 2004, connection }, // a block of the unit's grid selected
    { 2402, 2402, connection }, // the scene number typed into the strip
    { 2403, 2407, connection }, // Setup, Controllers, Quick Build, PK Edit, Scene Manager
    { 2513, 2515, connection }, // PK Per-Preset, Performance Controls, Preset Leveling
    { 2536, 2537, connection }, // IR Capture..., the cab manager's second tab
    { 2542, 2543, connection }, // undo and redo
    { 2545, 2545, connection }, // a recent preset loaded
    { 2547, 2547, connection }, // PK Sets/Songs
    { 2552, 2552, connection }, // I/O Meters
    // The preset shown: its files, its save, its blocks' places and
    // copies between named channels, the settings of all scenes, its
    // performance slots.
    { 1000, 1005, preset },     // snapshot, import, export, templates, bundle
    { 1100, 1100, preset },     // Clear Preset
    { 1102, 1102, preset },     // Save All Blocks to Library
    { 1105, 1105, preset },     // Revert Preset
    { 1108, 1108, preset },     // the preset's name typed into the strip
    { 1118, 1119, preset },     // Save Preset, Save a Copy...
    { 1123, 1124, preset },     // the next and previous preset, from the one shown
    { 1200, 1205, preset },     // cut, copy, paste, delete, disconnect
    { 1209, 1209, preset },     // Insert Shunt
    { 1210, 1215, preset },     // row and column moves, bypass and engage in all scenes
    { 2000, 2001, preset },     // a block inserted, a block moved
    { 2414, 2448, preset },     // a copy from one named channel to another
    { 2490, 2495, preset },     // a channel set in all scenes
    { 2516, 2535, preset },     // a performance slot assigned
    { 2544, 2544, preset },     // Unlink All Blocks from Global
    // The scene shown, whichever channel a block plays there.
    { 1206, 1206, scene },      // a block's bypass
    { 1603, 1611, scene },      // the current scene swapped, all its blocks bypassed
    { 2401, 2401, scene },      // the scene's name typed into the strip
    { 2480, 2489, scene },      // the current scene copied
    // The scene shown and the block on the same channel there.
    { 1207, 1208, channel },    // next channel, the current channel's reset
    { 1700, 1701, channel },    // the block's current channel saved to the library
    { 2002, 2002, channel },    // a library entry recalled into the block
    { 2408, 2413, channel },    // a channel chosen
    { 2509, 2511, channel },    // the current channel copied, pasted, copied to all
    { 2550, 2550, channel },    // the amp's current channel soft-reset
};

const std::size_t numCommandWidthRows = std::size (commandWidthRows);

std::optional<PlaceWidth> findCommandPlaceWidth (int command) noexcept
{
    const int id = (int) (int16_t) (command & 0xffff);
    for (const auto& row : commandWidthRows)
        if (id >= row.first && id <= row.last)
            return row.width;
    return std::nullopt;
}
