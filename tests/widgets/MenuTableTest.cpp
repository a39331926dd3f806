#include <gtest/gtest.h>

#include "widgets/MenuTable.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace menutabletest
{
namespace
{
// The menu as one line: items by text, "---" for a separator, a submenu as
// its title with its items in brackets, "*" after a ticked item, "(-)" after
// a disabled one.
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& i = it.getItem();
        if (i.isSeparator)
        {
            parts.add ("---");
            continue;
        }
        auto text = i.text;
        if (i.subMenu != nullptr)
            text << "[" << describe (*i.subMenu) << "]";
        if (i.isTicked)
            text << "*";
        if (! i.isEnabled)
            text << "(-)";
        parts.add (text);
    }
    return parts.joinIntoString (",");
}

const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, int id)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID == id)
            return &it.getItem();
    return nullptr;
}

const MenuRecord blockTable[] = {
    { 1205, "Disconnect All", "Removes every cable", "Block", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { kSubMenuBegin, "Move", "", "Block", false, false },
    { 1210, "Row Up", "", "Block", true, false },
    { kSubMenuBegin, "Far", "", "Block", false, false },
    { 1212, "Column Left", "", "Block", true, true },
    { kSubMenuEnd, "", "", "", false, false },
    { 1211, "Row Down", "", "Block", false, false },
    { kSubMenuEnd, "", "", "", false, false },
    { 1206, "Bypass/Engage", "", "Block", true, false },
    { kTableEnd, "", "", "", false, false },
};

struct TestCommands final : juce::ApplicationCommandTarget
{
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }

    void getAllCommands (juce::Array<juce::CommandID>& commands) override
    {
        commands.addArray ({ 1205, 1206, 1210, 1211, 1212 });
    }

    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo ("Short " + juce::String (id), "", "Block", 0);
        if (id == 1205)
            info.addDefaultKeypress ('d', juce::ModifierKeys::commandModifier);
        if (id == 1206)
        {
            info.setTicked (true);
            info.addDefaultKeypress ('b', juce::ModifierKeys());
        }
        if (id == 1210)
            info.setActive (false);
    }

    bool perform (const InvocationInfo&) override { return true; }
};
}

//==============================================================================
TEST (MenuTable, SeparatorsAndNestedSubmenusWithoutCommandManager)
{
    juce::PopupMenu menu;
    buildMenuFromTable (&menu, blockTable, nullptr, {});
    EXPECT_EQ (describe (menu), "Disconnect All,---,Move[Row Up,Far[Column Left*],Row Down(-)],Bypass/Engage");

    const auto* moveItem = findItem (menu, 1210);
    ASSERT_NE (moveItem, nullptr);
    EXPECT_EQ (moveItem->commandManager, nullptr);
}

TEST (MenuTable, BuildingAppendsToWhatTheMenuHolds)
{
    juce::PopupMenu menu;
    menu.addItem (1, "First");
    buildMenuFromTable (&menu, blockTable, nullptr, {});
    EXPECT_TRUE (describe (menu).startsWith ("First,Disconnect All,---,Move["));
}

TEST (MenuTable, FilterSkipsItemsButKeepsTheSubmenusTheyEmptied)
{
    juce::PopupMenu menu;
    buildMenuFromTable (&menu, blockTable, nullptr, [] (int id) { return id < 1210 || id > 1212; });
    // JUCE shows an empty submenu greyed out.
    EXPECT_EQ (describe (menu), "Disconnect All,---,Move[Far[](-)],Bypass/Engage");

    juce::PopupMenu all;
    buildMenuFromTable (&all, blockTable, nullptr, MenuItemFilter());
    EXPECT_EQ (describe (all), "Disconnect All,---,Move[Row Up,Far[Column Left*],Row Down(-)],Bypass/Engage")
        << "an empty filter keeps every row";
}

TEST (MenuTable, WithACommandManagerItemsTakeTheCommandsOwnInformation)
{
    TestCommands commands;
    juce::ApplicationCommandManager manager;
    manager.registerAllCommandsForTarget (&commands);
    manager.setFirstCommandTarget (&commands);

    juce::PopupMenu menu;
    buildMenuFromTable (&menu, blockTable, &manager, {});

    // The row's name is the text; enablement and tick come from the command,
    // not from the row (1211 is disabled in the table, 1212 ticked there).
    EXPECT_EQ (describe (menu), "Disconnect All,---,Move[Row Up(-),Far[Column Left],Row Down],Bypass/Engage*");

    for (auto id : { 1205, 1206, 1210, 1211, 1212 })
    {
        const auto* found = findItem (menu, id);
        ASSERT_NE (found, nullptr) << id;
        EXPECT_EQ (found->commandManager, &manager) << id;
    }
    EXPECT_EQ (manager.getKeyMappings()->getKeyPressesAssignedToCommand (1206).getFirst(),
               juce::KeyPress ('b', juce::ModifierKeys(), 0))
        << "the shortcut shown beside the item is the command's";

    manager.setFirstCommandTarget (nullptr);
}

TEST (MenuTable, ACommandRowWithAnEmptyNameShowsTheCommandsShortName)
{
    TestCommands commands;
    juce::ApplicationCommandManager manager;
    manager.registerAllCommandsForTarget (&commands);
    manager.setFirstCommandTarget (&commands);

    const MenuRecord table[] = {
        { 1206, "", "", "Scene", true, false },
        { kTableEnd, "", "", "", false, false },
    };
    juce::PopupMenu menu;
    buildMenuFromTable (&menu, table, &manager, {});
    EXPECT_EQ (describe (menu), "Short 1206*");

    manager.setFirstCommandTarget (nullptr);
}

TEST (MenuTable, UnbalancedTables)
{
    // An end without an open submenu ends the build.
    const MenuRecord extraEnd[] = {
        { 1, "One", "", "", true, false },
        { kSubMenuEnd, "", "", "", false, false },
        { 2, "Two", "", "", true, false },
        { kTableEnd, "", "", "", false, false },
    };
    juce::PopupMenu first;
    buildMenuFromTable (&first, extraEnd, nullptr, {});
    EXPECT_EQ (describe (first), "One");

    // A submenu still open at the end marker is closed and added there.
    const MenuRecord unclosed[] = {
        { 1, "One", "", "", true, false },
        { kSubMenuBegin, "More", "", "", false, false },
        { 2, "Two", "", "", true, false },
        { kTableEnd, "", "", "", false, false },
    };
    juce::PopupMenu second;
    buildMenuFromTable (&second, unclosed, nullptr, {});
    EXPECT_EQ (describe (second), "One,More[Two]");
}

TEST (MenuTable, MissingTableOrMenu)
{
    juce::PopupMenu menu;
    buildMenuFromTable (&menu, nullptr, nullptr, {});
    EXPECT_EQ (menu.getNumItems(), 0);
    buildMenuFromTable (nullptr, blockTable, nullptr, {});

    EXPECT_EQ (createMenuFromTable (nullptr, nullptr, {}), nullptr);
    const auto created = createMenuFromTable (blockTable, nullptr, {});
    ASSERT_NE (created, nullptr);
    EXPECT_EQ (describe (*created), "Disconnect All,---,Move[Row Up,Far[Column Left*],Row Down(-)],Bypass/Engage");
}

TEST (MenuTable, LookupCopiesTheFirstRowsTexts)
{
    const MenuRecord table[] = {
        { 1000, "Save Snapshot", "Exports the current preset", "Preset", true, false },
        { kSubMenuBegin, "Move", "", "Block", false, false },
        { 1000, "Second", "Not this one", "Other", true, false },
        { kSubMenuEnd, "", "", "", false, false },
        { kTableEnd, "", "", "", false, false },
        { 1001, "Behind the end", "", "", true, false },
    };

    juce::String name ("untouched"), description ("untouched"), category ("untouched");
    EXPECT_TRUE (lookupMenuRecord (table, 1000, name, description, category));
    EXPECT_EQ (name, "Save Snapshot");
    EXPECT_EQ (description, "Exports the current preset");
    EXPECT_EQ (category, "Preset");

    name = description = category = "untouched";
    EXPECT_FALSE (lookupMenuRecord (table, 1001, name, description, category)) << "rows after the end marker";
    EXPECT_FALSE (lookupMenuRecord (nullptr, 1000, name, description, category));
    EXPECT_EQ (name, "untouched");
    EXPECT_EQ (description, "untouched");
    EXPECT_EQ (category, "untouched");
}

TEST (MenuTable, ANameThatFillsItsFieldEndsAtTheFieldsEnd)
{
    MenuRecord table[2] = { { 5, "", "", "", true, false }, { kTableEnd, "", "", "", false, false } };
    std::fill (std::begin (table[0].name), std::end (table[0].name), 'x');
    std::fill (std::begin (table[0].description), std::end (table[0].description), 'y');

    juce::String name, description, category;
    ASSERT_TRUE (lookupMenuRecord (table, 5, name, description, category));
    EXPECT_EQ (name.length(), 64);
    EXPECT_EQ (description.length(), 256);
}

TEST (MenuTable, CollectIdsSkipsMarkers)
{
    juce::Array<int> ids { 7 };
    EXPECT_TRUE (collectMenuIds (blockTable, &ids));
    EXPECT_EQ (ids, (juce::Array<int> { 7, 1205, 1210, 1212, 1211, 1206 }));

    EXPECT_FALSE (collectMenuIds (nullptr, &ids));
    EXPECT_FALSE (collectMenuIds (blockTable, nullptr));
}
} // namespace menutabletest
