#pragma once

#include "widgets/SlcItem.h"

#include <juce_core/juce_core.h>
#include <cstdint>

// One slot of the unit's memory as the memory manager edits it: what the
// user did to it (flags), the name to show, the colour tag of that name, the
// cabinet kind and the SysEx bytes that saving writes to the slot.
struct ManagedItem
{
    enum Flags : int32_t
    {
        flagCleared = 1 << 0,     // written with the tab's empty-slot template
        flagChanged = 1 << 1,     // the content is written
        flagNameChanged = 1 << 2, // the name is written
        flagQueued = 1 << 4       // part of the operation now running
    };

    ManagedItem() = default;
    ManagedItem (const ManagedItem&) = default;
    ManagedItem& operator= (const ManagedItem&) = default;

    // Flags 0, no name, no colour tag, cab kind -1, no data.
    void reset();

    int32_t flags = 0;
    juce::String name;
    bool colourTagSet = false;
    int32_t colourTag = 0;
    int32_t cabKind = -1;
    juce::MemoryBlock data;
};

// The working copy of one tab's part of the unit's memory (0 presets, 1 cabs,
// 2 full-resolution cabs, 3 NAM models): one ManagedItem per slot, at the
// slot's row index, beside the row records last read from the unit.
//
// Every operation takes a row index; an index that is negative or at or past
// the number of items changes nothing, and the operations that report
// success answer false for it.
//
// The items belong to the message thread. The lock guards the flag reads and
// clears only (findFirstFlagged, collectFlagged, getFlags, clearFlags), one
// item access at a time.
class ManagedItemList
{
public:
    ManagedItemList() = default;
    ~ManagedItemList() = default;

    // Stores the kind; with another slot count replaces every item by a new
    // one, otherwise keeps the item objects; then resets every item.
    void reset (int32_t kind, int32_t slotCount);

    int32_t getSlotCount() const noexcept { return slotCount; }
    int32_t getListKind() const noexcept { return listKind; }
    int getNumItems() const noexcept { return items.size(); }
    ManagedItem* getItem (int index) const noexcept;

    int findFirstFlagged() const;
    void collectFlagged (juce::Array<int>& indexes) const;
    bool getFlags (int index, int32_t& out) const;
    bool clearFlags (int index);
    bool markQueued (int index);
    bool clearSlot (int index);
    bool swapItems (int a, int b);
    int assignItem (int index, const ManagedItem* item);
    bool setData (int index, const juce::MemoryBlock& block, bool markChanged);
    bool getData (int index, juce::MemoryBlock& out) const;
    bool hasData (int index) const;
    bool dropData (int index);
    bool setName (int index, const juce::String& name, bool markNameChanged);
    bool getName (int index, juce::String& out) const;
    bool setColourTag (int index, bool set, int32_t tag);
    bool getColourTag (int index, bool& set, int32_t& tag) const;
    bool setCabKind (int index, int32_t kind);
    int32_t getCabKind (int index) const;
    // Whether the item's data is a cab file whose decoded IR header marks the
    // Hyvona format (top byte 0xA0 of its eighth word).
    bool isHyvonaCab (int index) const;

    // Sorts the items from start (at most count of them) by name; every item
    // that lands on another index gets bits 1 and 2. False when start is
    // past the end.
    bool alphabetize (int start, int count);

    // The items rebuilt from the row records (names trimmed, colour tags,
    // the badges' cab kinds).
    void syncItemsFromRows();
    void syncItemFromRow (int index);

    // The name order of alphabetize: negative, 0 or positive. "EMPTY" and
    // "<EMPTY>" are equal to each other and after every other name; other
    // names compare naturally without regard to case.
    static int compareNames (const juce::String& a, const juce::String& b);
    // Whether the data is a cab dump in the Hyvona format.
    static bool isHyvonaCabData (const juce::MemoryBlock& data);

    // Row records, one per slot as last read from the unit.
    juce::OwnedArray<SLC_ITEM> rows;

    struct JumpEntry
    {
        juce::String name;
        int32_t id = 0;
    };
    juce::Array<JumpEntry> jumpEntries;

    bool unitChanged = false;

    // The slot operation waiting for its data.
    bool pendingOperation = false;
    juce::Array<int> pendingReadSlots;
    // The slots whose contents the unit did not report when the rows were
    // filled: a save never writes them (it would overwrite what nobody saw).
    juce::Array<int> unreadSlots;
    int32_t pendingOperationType = 0;
    juce::Array<int> pendingSourceSlots;
    int32_t pendingTargetSlot = -1;

    juce::OwnedArray<ManagedItem> clipboard;
    juce::OwnedArray<ManagedItem> stagedCopies;

    // The bytes written for a cleared slot; kept across resets.
    juce::MemoryBlock emptySlotTemplate;

private:
    bool isIndexValid (int index) const noexcept { return index >= 0 && index < items.size(); }

    int32_t listKind = 0;
    int32_t slotCount = 0;
    mutable juce::CriticalSection lock;
    juce::OwnedArray<ManagedItem> items;

    JUCE_DECLARE_NON_COPYABLE (ManagedItemList)
};
