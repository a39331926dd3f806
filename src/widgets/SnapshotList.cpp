#include "widgets/SnapshotList.h"

TARQON_IMPLEMENT_SINGLETON (SnapshotList)

void SnapshotList::addFirst (const juce::String& name, const juce::String& path)
{
    entries.insert (0, { name, path });
}

bool SnapshotList::getName (int index, juce::String& name) const
{
    if (! isValidIndex (index))
        return false;
    name = entries.getReference (index).name;
    return true;
}

bool SnapshotList::getPath (int index, juce::String& path) const
{
    if (! isValidIndex (index))
        return false;
    path = entries.getReference (index).path;
    return true;
}

bool SnapshotList::remove (int index)
{
    if (! isValidIndex (index))
        return false;
    entries.remove (index);
    return true;
}

void SnapshotList::clear()
{
    entries.clear();
    entries.minimiseStorageOverheads();
}

namespace
{
bool isLoadSnapshotEnabled (juce::ApplicationCommandManager* commandManager)
{
    if (commandManager == nullptr)
        return false;

    const auto commandId = SnapshotList::loadSnapshotCommandId;
    for (int i = commandManager->getNumCommands(); --i >= 0;)
    {
        const auto* registered = commandManager->getCommandForIndex (i);
        if (registered == nullptr || registered->commandID != commandId)
            continue;

        juce::ApplicationCommandInfo info (*registered);
        commandManager->getTargetForCommand (commandId, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }
    return false;
}
}

void buildLoadSnapshotMenu (const SnapshotList& list, juce::PopupMenu* menu,
                            juce::ApplicationCommandManager* commandManager)
{
    if (menu == nullptr)
        return;

    const bool enabled = isLoadSnapshotEnabled (commandManager);
    const auto count = list.size();

    juce::PopupMenu submenu;
    for (int i = 0; i < count; ++i)
    {
        juce::String name;
        list.getName (i, name);
        const auto itemId = static_cast<int> ((static_cast<juce::uint32> (i) & 0xFFFFu) << 16)
                            | SnapshotList::loadSnapshotCommandId;
        submenu.addItem (itemId, juce::String (count - i) + ": " + name, enabled, false);
    }
    menu->addSubMenu ("Load Snapshot", submenu, true);
}
