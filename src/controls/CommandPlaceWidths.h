#pragma once

#include "controls/UnitPlace.h"

#include <cstddef>
#include <optional>

// How wide the place each command acts on is, as one table: every command
// the application registers (the command tables' rows and the commands
// registered besides them) and the plain items the menu bar's submenus add
// has a row here. A command chosen in a menu is carried out only while the
// unit still holds its place as wide as this (MenuCommandGuard), and the
// questions, choosers and menus a command opens are bound to the same place
// (Tier3CommandTarget::perform). A command that acts on no unit (a setting,
// a window, a local file, the web) has width none: an unplug, a re-plug or a
// connection while its menu or chooser is open changes nothing for it.
struct CommandWidthRow
{
    int first; // the first command id of the row
    int last;  // the last one (the same for a row of one command)
    PlaceWidth width;
};

extern const CommandWidthRow commandWidthRows[];
extern const std::size_t numCommandWidthRows;

// The width of the command (its low 16 bits); nothing for an id the table
// does not hold.
std::optional<PlaceWidth> findCommandPlaceWidth (int command) noexcept;
