#include "manager/ManagedItemList.h"

#include "device/link/SyxFileInfo.h"
#include "irnam/ir/CabIrSysEx.h"

#include <cstring>
#include <vector>

namespace managediteminternal
{
bool isEmptySlotName (const juce::String& name)
{
    return name == "EMPTY" || name == "<EMPTY>";
}

// The insertion place of the item in the sorted run: a binary search that
// ends early on an equal first element, so equal names do not always keep
// their order.
int findInsertPosition (const std::vector<ManagedItem*>& sorted, const ManagedItem& item)
{
    int first = 0;
    int last = (int) sorted.size();
    while (first < last)
    {
        if (ManagedItemList::compareNames (item.name, sorted[(size_t) first]->name) == 0)
            return first + 1;

        const int halfway = (first + last) / 2;
        const bool notLess = ManagedItemList::compareNames (item.name, sorted[(size_t) halfway]->name) >= 0;
        if (halfway == first)
            return notLess ? first + 1 : first;

        if (notLess)
            first = halfway;
        else
            last = halfway;
    }
    return first;
}
}

//==============================================================================
void ManagedItem::reset()
{
    flags = 0;
    name.clear();
    colourTagSet = false;
    colourTag = 0;
    cabKind = -1;
    data.reset();
}

//==============================================================================
void ManagedItemList::reset (int32_t kind, int32_t newSlotCount)
{
    listKind = kind;
    if (newSlotCount < 0)
        newSlotCount = 0;

    if (newSlotCount != slotCount)
    {
        slotCount = newSlotCount;
        items.clear (true);
        items.ensureStorageAllocated (newSlotCount);
        for (int i = 0; i < newSlotCount; ++i)
            items.add (new ManagedItem());
        items.minimiseStorageOverheads();
    }

    for (auto* item : items)
        if (item != nullptr)
            item->reset();
}

ManagedItem* ManagedItemList::getItem (int index) const noexcept
{
    return isIndexValid (index) ? items.getUnchecked (index) : nullptr;
}

int ManagedItemList::findFirstFlagged() const
{
    const int count = items.size();
    for (int i = 0; i < count; ++i)
    {
        const juce::ScopedLock sl (lock);
        if (auto* item = items[i]; item != nullptr && item->flags != 0)
            return i;
    }
    return -1;
}

void ManagedItemList::collectFlagged (juce::Array<int>& indexes) const
{
    const int count = items.size();
    for (int i = 0; i < count; ++i)
    {
        const juce::ScopedLock sl (lock);
        if (auto* item = items[i]; item != nullptr && item->flags != 0)
            indexes.add (i);
    }
}

bool ManagedItemList::getFlags (int index, int32_t& out) const
{
    const juce::ScopedLock sl (lock);
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    out = item->flags;
    return true;
}

bool ManagedItemList::clearFlags (int index)
{
    const juce::ScopedLock sl (lock);
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    item->flags = 0;
    return true;
}

bool ManagedItemList::markQueued (int index)
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    item->flags |= ManagedItem::flagQueued;
    return true;
}

bool ManagedItemList::clearSlot (int index)
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    item->reset();
    item->flags = ManagedItem::flagCleared;
    return true;
}

bool ManagedItemList::swapItems (int a, int b)
{
    if (! isIndexValid (a) || ! isIndexValid (b))
        return false;

    items.swap (a, b);
    for (auto index : { a, b })
        if (auto* item = items.getUnchecked (index); item != nullptr && (item->flags & ManagedItem::flagCleared) == 0)
            item->flags |= ManagedItem::flagChanged;
    return true;
}

int ManagedItemList::assignItem (int index, const ManagedItem* source)
{
    auto* item = getItem (index);
    if (item == nullptr || source == nullptr)
        return 0;

    *item = *source;
    if ((item->flags & ManagedItem::flagCleared) == 0)
        item->flags |= ManagedItem::flagChanged;
    return 1;
}

bool ManagedItemList::setData (int index, const juce::MemoryBlock& block, bool markChanged)
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    item->data = block;
    if (markChanged)
        item->flags = (item->flags & ~ManagedItem::flagCleared) | ManagedItem::flagChanged;
    return true;
}

bool ManagedItemList::getData (int index, juce::MemoryBlock& out) const
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    out = item->data;
    return true;
}

bool ManagedItemList::hasData (int index) const
{
    auto* item = getItem (index);
    return item != nullptr && ! item->data.isEmpty();
}

bool ManagedItemList::dropData (int index)
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    item->data.reset();
    return true;
}

bool ManagedItemList::setName (int index, const juce::String& name, bool markNameChanged)
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    if (markNameChanged)
        item->flags |= ManagedItem::flagNameChanged;
    item->name = name;
    return true;
}

bool ManagedItemList::getName (int index, juce::String& out) const
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    out = item->name;
    return true;
}

bool ManagedItemList::setColourTag (int index, bool set, int32_t tag)
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    item->colourTagSet = set;
    item->colourTag = tag;
    return true;
}

bool ManagedItemList::getColourTag (int index, bool& set, int32_t& tag) const
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    set = item->colourTagSet;
    tag = item->colourTag;
    return true;
}

bool ManagedItemList::setCabKind (int index, int32_t kind)
{
    auto* item = getItem (index);
    if (item == nullptr)
        return false;
    item->cabKind = kind;
    return true;
}

int32_t ManagedItemList::getCabKind (int index) const
{
    auto* item = getItem (index);
    return item != nullptr ? item->cabKind : -1;
}

bool ManagedItemList::isHyvonaCabData (const juce::MemoryBlock& data)
{
    if (data.isEmpty())
        return false;

    const int kind = SyxFileInfo (data).analyse();
    if (kind != syxCab)
        return false;

    juce::MemoryBlock decoded;
    if (! decodeSysExDump (data, decoded) || decoded.getSize() < 32)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (decoded.getData());
    // The eighth 32-bit word, little-endian: its top byte is byte 31.
    return bytes[31] == 0xA0;
}

bool ManagedItemList::isHyvonaCab (int index) const
{
    auto* item = getItem (index);
    return item != nullptr && isHyvonaCabData (item->data);
}

//==============================================================================
int ManagedItemList::compareNames (const juce::String& a, const juce::String& b)
{
    const bool emptyA = managediteminternal::isEmptySlotName (a);
    const bool emptyB = managediteminternal::isEmptySlotName (b);
    if (emptyA || emptyB)
        return emptyA == emptyB ? 0 : (emptyA ? 1 : -1);
    return a.compareNatural (b, false);
}

bool ManagedItemList::alphabetize (int start, int count)
{
    if (start < 0 || start >= items.size())
        return false;

    const int end = (int) std::min<int64_t> (items.size(), (int64_t) start + std::max (count, 0));

    std::vector<ManagedItem*> sorted;
    std::vector<int> originalIndex;
    sorted.reserve ((size_t) (end - start));
    for (int i = start; i < end; ++i)
    {
        auto* item = items.getUnchecked (i);
        if (item == nullptr)
            continue;
        const auto position = managediteminternal::findInsertPosition (sorted, *item);
        sorted.insert (sorted.begin() + position, item);
        originalIndex.insert (originalIndex.begin() + position, i);
    }

    // Only the pointers move: the sorted run goes back from start on, and
    // the places of missing items (if any) follow it.
    const int taken = (int) sorted.size();
    for (int k = 0; k < end - start; ++k)
        items.set (start + k, k < taken ? sorted[(size_t) k] : nullptr, false);
    for (int k = 0; k < taken; ++k)
        if (start + k != originalIndex[(size_t) k])
            sorted[(size_t) k]->flags |= ManagedItem::flagChanged | ManagedItem::flagNameChanged;
    return true;
}

//==============================================================================
void ManagedItemList::syncItemFromRow (int index)
{
    if (index < 0 || index >= rows.size())
        return;
    auto* item = getItem (index);
    if (item == nullptr)
        return;
    const auto* row = rows.getUnchecked (index);
    item->reset();
    if (row == nullptr)
        return;
    item->name = row->name.trim();
    // The row shows the name's colour tag as the box behind its number.
    item->colourTagSet = row->numberBox;
    item->colourTag = row->numberBox ? (int32_t) row->numberBoxColour.getARGB() : 0;
    item->cabKind = row->badge.shown ? row->badge.extraIndex : -1;
}

void ManagedItemList::syncItemsFromRows()
{
    reset (listKind, rows.size());
    for (int i = 0; i < rows.size(); ++i)
        syncItemFromRow (i);
}
