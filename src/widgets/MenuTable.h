#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

// Static menu tables: one row format serves the application's command tables
// and every menu built from a table (menu bar, context menus, button menus).
//
// A table is a plain array of rows ended by a row whose id is kTableEnd.
// Besides commands it holds markers: a separator, the start of a submenu
// (its name is the submenu's title) and the end of the innermost submenu.
// Marker rows carry enabled 0, command rows enabled 1.
struct CommandRecord
{
    int32_t commandID;
    char name[64];           // menu text and short name, zero-terminated
    char description[256];   // longer description, often empty
    char category[64];       // the command manager's category name
    bool enabled;            // used only when a menu is built without a command manager
    bool ticked;             // likewise
};

// The menu builders call the row a menu record; it is the same type.
using MenuRecord = CommandRecord;

constexpr int32_t kMenuSeparator = 0x7fffffff;
constexpr int32_t kTableEnd = 0x7ffffffe;
constexpr int32_t kSubMenuBegin = 0x7ffffffd;
constexpr int32_t kSubMenuEnd = 0x7ffffffc;

// Whether the id is one of the four markers.
constexpr bool isMenuMarker (int32_t id) noexcept
{
    return id == kMenuSeparator || id == kTableEnd || id == kSubMenuBegin || id == kSubMenuEnd;
}

// Keeps or drops a command row by its id; an empty function keeps every row.
using MenuItemFilter = std::function<bool (int commandId)>;

// Appends the table to the menu, row by row up to the end marker: separators,
// nested submenus (each added enabled to its parent when it closes, even when
// the filter left it empty) and command rows. With a command manager a row
// becomes a command item with the row's name as its text, its enablement,
// tick and key shortcuts coming from the command's own information; without
// one a plain item with the row's enabled and ticked flags. Rows the filter
// refuses are skipped. Submenus still open at the end marker are closed
// there. Nothing happens for a null table or menu.
void buildMenuFromTable (juce::PopupMenu* menu, const MenuRecord* table,
                         juce::ApplicationCommandManager* commandManager, const MenuItemFilter& filter);

// A new menu filled by buildMenuFromTable; null for a null table.
std::unique_ptr<juce::PopupMenu> createMenuFromTable (const MenuRecord* table,
                                                      juce::ApplicationCommandManager* commandManager,
                                                      const MenuItemFilter& filter);

// Copies the name, description and category of the first row with that id
// before the end marker; false (outputs untouched) when there is none.
bool lookupMenuRecord (const MenuRecord* table, int commandId, juce::String& name, juce::String& description,
                       juce::String& category);

// Appends the id of every row that is not a marker, up to the end marker;
// false when the table or the array is null.
bool collectMenuIds (const MenuRecord* table, juce::Array<int>* ids);
