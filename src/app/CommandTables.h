#pragma once

#include "widgets/MenuTable.h"

#include <cstdint>

// The application's commands as data: the twelve command tables (which are
// also the menus built from them), the texts of the commands that have no
// table row of their own, the ids registered besides the tables' rows, and
// the two default key maps.

//==============================================================================
// The command tables, in the order in which the command target reads them.
extern const CommandRecord presetMenuTable[];
extern const CommandRecord blockMenuTable[];
extern const CommandRecord toolsMenuTable[];
extern const CommandRecord settingsMenuTable[];
extern const CommandRecord helpMenuTable[];
extern const CommandRecord sceneMenuTable[];
extern const CommandRecord channelMenuTable[];
extern const CommandRecord blockLibraryMenuTable[];
extern const CommandRecord snapshotsMenuTable[];
extern const CommandRecord presetBrowserMenuTable[];
extern const CommandRecord cabBrowserMenuTable[];
extern const CommandRecord performMenuTable[];

// The twelve tables in reading order.
constexpr int numCommandTables = 12;
extern const CommandRecord* const commandTables[numCommandTables];

//==============================================================================
// Texts of the commands registered without a table row (and of the scene
// commands, whose rows have empty names). The scene commands' short names
// are made from the current preset's scene names instead.
struct BuiltCommandText
{
    int32_t commandID;
    const char* shortName;
    const char* description;
    const char* category;
};

// The row of the id; nullptr when the id has none.
const BuiltCommandText* findBuiltCommandText (int commandId) noexcept;

// The ids registered after the tables' rows, in order (the scene commands
// appear a second time).
extern const int32_t extraRegisteredCommands[];
extern const int numExtraRegisteredCommands;

//==============================================================================
// A default key press: JUCE key code (a character code, or one of JUCE's
// extended key codes) and JUCE modifier flags (1 Shift, 2 Ctrl, 4 Alt).
// A command id of 0 ends a map.
struct CommandKeyRecord
{
    int32_t commandID;
    int32_t keyCode;
    int32_t modifiers;
};

extern const CommandKeyRecord primaryKeyMap[];
extern const CommandKeyRecord secondaryKeyMap[];

// The first row naming the command in the primary map, else in the
// secondary map; nullptr when neither names it.
const CommandKeyRecord* findDefaultKey (int commandId) noexcept;
