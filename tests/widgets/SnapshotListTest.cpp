#include <gtest/gtest.h>

#include "widgets/SnapshotList.h"

namespace
{
struct MenuItem
{
    juce::String text;
    int id;
    bool enabled;
    bool ticked;
};

// The items of the "Load Snapshot" submenu that buildLoadSnapshotMenu appended.
std::vector<MenuItem> loadSnapshotItems (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    juce::PopupMenu::MenuItemIterator it (menu);
    while (it.next())
    {
        auto& item = it.getItem();
        EXPECT_EQ (item.text, "Load Snapshot");
        // JUCE greys out a submenu without items; one with items is enabled.
        EXPECT_EQ (item.isEnabled, item.subMenu != nullptr && item.subMenu->getNumItems() > 0);
        if (item.subMenu == nullptr)
        {
            ADD_FAILURE() << "no submenu";
            continue;
        }
        juce::PopupMenu::MenuItemIterator sub (*item.subMenu);
        while (sub.next())
        {
            auto& s = sub.getItem();
            items.push_back ({ s.text, s.itemID, s.isEnabled, s.isTicked });
        }
    }
    return items;
}

// A command target that answers for command 2003 and says whether it is enabled.
class SnapshotCommandTarget final : public juce::ApplicationCommandTarget
{
public:
    bool enabled = true;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override { commands.add (SnapshotList::loadSnapshotCommandId); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        if (id == SnapshotList::loadSnapshotCommandId)
        {
            info.setInfo ("Load Snapshot", "Loads a snapshot", "Presets", 0);
            info.setActive (enabled);
        }
    }
    bool perform (const InvocationInfo&) override { return true; }
};
}

TEST (SnapshotList, NewestEntryComesFirst)
{
    SnapshotList list;
    EXPECT_FALSE (list.hasEntries());
    list.addFirst ("A", "/s/A.syx");
    list.addFirst ("B", "/s/B.syx");
    list.addFirst ("C", "/s/C.syx");

    juce::String name, path;
    ASSERT_TRUE (list.getName (0, name));
    EXPECT_EQ (name, "C");
    ASSERT_TRUE (list.getPath (2, path));
    EXPECT_EQ (path, "/s/A.syx");

    name = "unchanged";
    EXPECT_FALSE (list.getName (3, name));
    EXPECT_FALSE (list.getPath (-1, name));
    EXPECT_EQ (name, "unchanged");

    EXPECT_FALSE (list.remove (3));
    EXPECT_TRUE (list.remove (1));
    ASSERT_TRUE (list.getName (1, name));
    EXPECT_EQ (name, "A");

    list.clear();
    EXPECT_FALSE (list.hasEntries());
    EXPECT_EQ (list.size(), 0);
}

TEST (LoadSnapshotMenu, ItemsAreNumberedNewestHighestWithIndexInTheId)
{
    SnapshotList list;
    list.addFirst ("A", "/s/A.syx");
    list.addFirst ("B", "/s/B.syx");
    list.addFirst ("C", "/s/C.syx");

    juce::ApplicationCommandManager commands;
    SnapshotCommandTarget target;
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);

    juce::PopupMenu menu;
    buildLoadSnapshotMenu (list, &menu, &commands);
    const auto items = loadSnapshotItems (menu);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].text, "3: C");
    EXPECT_EQ (items[0].id, 2003);
    EXPECT_EQ (items[1].text, "2: B");
    EXPECT_EQ (items[1].id, 67539);
    EXPECT_EQ (items[2].text, "1: A");
    EXPECT_EQ (items[2].id, 133075);
    for (auto& item : items)
    {
        EXPECT_TRUE (item.enabled);
        EXPECT_FALSE (item.ticked);
    }

    // A chosen id carries the entry's index above the command.
    EXPECT_EQ (items[2].id & 0xFFFF, 2003);
    juce::String path;
    ASSERT_TRUE (list.getPath (items[2].id >> 16, path));
    EXPECT_EQ (path, "/s/A.syx");

    commands.setFirstCommandTarget (nullptr);
}

TEST (LoadSnapshotMenu, ItemsAreDisabledWhenTheCommandIsUnavailable)
{
    SnapshotList list;
    list.addFirst ("A", "/s/A.syx");

    SnapshotCommandTarget target;
    target.enabled = false;
    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);

    juce::PopupMenu disabledByTarget;
    buildLoadSnapshotMenu (list, &disabledByTarget, &commands);
    ASSERT_EQ (loadSnapshotItems (disabledByTarget).size(), 1u);
    EXPECT_FALSE (loadSnapshotItems (disabledByTarget)[0].enabled);
    commands.setFirstCommandTarget (nullptr);

    juce::ApplicationCommandManager notRegistered;
    juce::PopupMenu unregistered;
    buildLoadSnapshotMenu (list, &unregistered, &notRegistered);
    EXPECT_FALSE (loadSnapshotItems (unregistered)[0].enabled);

    juce::PopupMenu withoutManager;
    buildLoadSnapshotMenu (list, &withoutManager, nullptr);
    EXPECT_FALSE (loadSnapshotItems (withoutManager)[0].enabled);

    buildLoadSnapshotMenu (list, nullptr, nullptr); // no menu: nothing happens
}

TEST (LoadSnapshotMenu, EmptyListStillGivesTheSubmenu)
{
    SnapshotList list;
    list.addFirst ("A", "/s/A.syx");
    list.clear();

    juce::PopupMenu menu;
    buildLoadSnapshotMenu (list, &menu, nullptr);
    EXPECT_EQ (menu.getNumItems(), 1);
    EXPECT_TRUE (loadSnapshotItems (menu).empty());
}
