#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "base/SingletonHolder.h"

// The preset snapshots saved during the run, newest first, as pairs of a
// display name and a file path. Message thread only.
class SnapshotList
{
public:
    SnapshotList() = default;

    // Command "Load Snapshot"; the entry's index travels in the high 16 bits
    // of the invoked id.
    static constexpr int loadSnapshotCommandId = 2003;

    // Inserts an entry at index 0; the others move up by one.
    void addFirst (const juce::String& name, const juce::String& path);
    // Writes the name (or path) of the entry and returns true; false, writing
    // nothing, when the index is out of range.
    bool getName (int index, juce::String& name) const;
    bool getPath (int index, juce::String& path) const;
    // Removes the entry; false, changing nothing, when the index is out of range.
    bool remove (int index);
    void clear();
    bool hasEntries() const noexcept { return ! entries.isEmpty(); }
    int size() const noexcept { return entries.size(); }

private:
    struct Entry
    {
        juce::String name;
        juce::String path;
    };

    bool isValidIndex (int index) const noexcept { return index >= 0 && index < entries.size(); }

    juce::Array<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE (SnapshotList)
    TARQON_DECLARE_SINGLETON (SnapshotList)
};

// Appends the "Load Snapshot" submenu to the menu: one item per entry, newest
// first and numbered highest ("3: name", "2: name", "1: name"), each with the
// id (index << 16) | 2003. The items are enabled when the command manager has
// command 2003 registered and its target does not report it disabled. With no
// menu nothing happens.
void buildLoadSnapshotMenu (const SnapshotList& list, juce::PopupMenu* menu,
                            juce::ApplicationCommandManager* commandManager);
