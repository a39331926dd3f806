#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// One block of a preset's block list: its effect instance id (0: an empty
// slot) and a second value its users keep.
struct BlockIdItem
{
    uint16_t effectId = 0;
    uint16_t secondValue = 0;
};

// The blocks of a preset as the operation engine and the grid list them:
// items (each allocated by itself; an index may hold no item) and a list of
// plain 16-bit ids. Used on one thread at a time.
class BlockIdList
{
public:
    BlockIdList() = default;
    ~BlockIdList();

    // Appends a copy of the item.
    void add (const BlockIdItem& item);
    // Appends an index that holds no item.
    void addEmptySlot();
    int size() const noexcept { return items.size(); }

    // Whether an item has that effect id.
    bool contains (uint16_t effectId) const;

    // Index operations: an index outside the list, or one without an item,
    // gives 0 or false.
    uint16_t getEffectId (int index) const;
    bool setEffectId (int index, uint16_t effectId);
    uint16_t getSecondValue (int index) const;
    bool setSecondValue (int index, uint16_t value);

    // Copies the source item over the target item and empties the source
    // (effect id 0); false when either is missing.
    bool moveItem (int targetIndex, int sourceIndex);

    // The first index whose effect id is 0; -1 when none.
    int findFirstEmpty() const;

    // The lowest shunt id (1024..1087) that no item and no entry of the extra
    // ids (may be null; ids outside the shunt range are ignored) uses; -1
    // when all 64 are taken.
    int findFreeShuntId (const juce::Array<uint16_t>* extraIds) const;

    // The plain ids.
    void addPlainId (uint16_t id) { plainIds.add (id); }
    int getNumPlainIds() const noexcept { return plainIds.size(); }
    uint16_t getPlainId (int index) const { return plainIds[index]; }

    // Deletes the items and empties both lists.
    void clear();

private:
    juce::OwnedArray<BlockIdItem> items;
    juce::Array<uint16_t> plainIds;

    JUCE_DECLARE_NON_COPYABLE (BlockIdList)
};

// Walks the ids of a BlockIdList: its items, then (unless itemsOnly) its
// plain ids. next() skips ids of 0 and, while the range filter is on, ids
// inside the filter (by default on, over the shunts 1024..1087);
// nextUnfiltered() gives every entry in turn, 0 included.
class BlockIdIterator
{
public:
    enum Mode
    {
        itemsOnly = 1,
        itemsThenPlainIds = 0
    };

    explicit BlockIdIterator (const BlockIdList& list, int mode = itemsThenPlainIds) noexcept
        : list (list), mode (mode) {}

    bool next (uint16_t& out);
    bool nextUnfiltered (uint16_t& out);

    void setFilter (bool on, int32_t low, int32_t high) noexcept;
    void rewind() noexcept { position = 0; }

private:
    const BlockIdList& list;
    int32_t mode;
    int32_t position = 0;
    bool filterOn = true;
    int32_t filterLow = 1024;
    int32_t filterHigh = 1087;
};
