#include "widgets/MenuTable.h"

#include <cstring>
#include <vector>

namespace
{
// A text field of a row; a field that fills its array without a terminator
// ends at the array's end.
template <size_t size>
juce::String fieldText (const char (&field)[size])
{
    return juce::String::fromUTF8 (field, static_cast<int> (strnlen (field, size)));
}
}

void buildMenuFromTable (juce::PopupMenu* menu, const MenuRecord* table,
                         juce::ApplicationCommandManager* commandManager, const MenuItemFilter& filter)
{
    if (menu == nullptr || table == nullptr)
        return;

    // The menus under construction: the caller's at the bottom, one more per
    // open submenu, each with the title it gets when it closes.
    struct Open
    {
        juce::PopupMenu submenu;
        juce::String title;
    };
    std::vector<Open> open;

    const auto current = [&]() -> juce::PopupMenu& { return open.empty() ? *menu : open.back().submenu; };
    const auto closeSubmenu = [&] {
        auto closing = std::move (open.back());
        open.pop_back();
        current().addSubMenu (closing.title, std::move (closing.submenu), true);
    };

    for (auto* row = table;; ++row)
    {
        const auto id = row->commandID;
        const auto text = fieldText (row->name);

        if (id == kTableEnd)
        {
            while (! open.empty())
                closeSubmenu();
            return;
        }

        if (id == kSubMenuEnd)
        {
            // An end without a submenu to close ends the build, as the end
            // marker does.
            if (open.empty())
                return;
            closeSubmenu();
        }
        else if (id == kMenuSeparator)
        {
            current().addSeparator();
        }
        else if (id == kSubMenuBegin)
        {
            open.push_back ({ juce::PopupMenu(), text });
        }
        else if (! filter || filter (id))
        {
            if (commandManager != nullptr)
                current().addCommandItem (commandManager, id, text);
            else
                current().addItem (id, text, row->enabled, row->ticked);
        }
    }
}

std::unique_ptr<juce::PopupMenu> createMenuFromTable (const MenuRecord* table,
                                                      juce::ApplicationCommandManager* commandManager,
                                                      const MenuItemFilter& filter)
{
    if (table == nullptr)
        return {};

    auto menu = std::make_unique<juce::PopupMenu>();
    buildMenuFromTable (menu.get(), table, commandManager, filter);
    return menu;
}

bool lookupMenuRecord (const MenuRecord* table, int commandId, juce::String& name, juce::String& description,
                       juce::String& category)
{
    if (table == nullptr)
        return false;

    for (auto* row = table; row->commandID != kTableEnd; ++row)
    {
        if (row->commandID == commandId)
        {
            name = fieldText (row->name);
            description = fieldText (row->description);
            category = fieldText (row->category);
            return true;
        }
    }
    return false;
}

bool collectMenuIds (const MenuRecord* table, juce::Array<int>* ids)
{
    if (table == nullptr || ids == nullptr)
        return false;

    for (auto* row = table; row->commandID != kTableEnd; ++row)
        if (! isMenuMarker (row->commandID))
            ids->add (row->commandID);
    return true;
}
