#pragma once

// The items of a popup menu as a test sees them: id, text and tick, in order
// (submenus not entered).
//
//     const auto items = widgettest::menuItemsOf (prompts.getLastMenu());
//     EXPECT_TRUE (items[2].ticked);

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace widgettest
{
struct MenuItemState
{
    int id;
    juce::String text;
    bool ticked;
};

inline std::vector<MenuItemState> menuItemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItemState> result;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        result.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isTicked });
    return result;
}
}
