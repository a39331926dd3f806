#include "manager/ManagedItemList.h"

#include "device/link/SyxFileInfo.h"
#include "irnam/ir/CabIrSysEx.h"

#include <cstring>
#include <string>
#include <vector>

namespace managediteminternal
{
bool isEmptySlotName (const juce::String& name)
{
    return name == "EMPTY" || name == "<EMPTY>";
}

// The character tests of JUCE's natural string order, answered without the
// C library for the ASCII range (where its answers are the same in every
// locale).
bool isSpaceChar (char32_t c) noexcept
{
    return c < 128 ? (c == ' ' || (c >= 9 && c <= 13)) : juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) c);
}

bool isDigitChar (char32_t c) noexcept
{
    return c < 128 ? (c >= '0' && c <= '9') : juce::CharacterFunctions::isDigit ((juce::juce_wchar) c);
}

bool isAlphaNumChar (char32_t c) noexcept
{
    if (c < 128)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) c);
}

char32_t upperChar (char32_t c) noexcept
{
    if (c < 128)
        return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    return (char32_t) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c);
}

int compareDigitRunsRight (const char32_t* s1, const char32_t* s2) noexcept
{
    for (int bias = 0;;)
    {
        const auto c1 = *s1++, c2 = *s2++;
        const bool digit1 = isDigitChar (c1), digit2 = isDigitChar (c2);
        if (! (digit1 || digit2)) return bias;
        if (! digit1) return -1;
        if (! digit2) return 1;
        if (c1 != c2 && bias == 0)
            bias = c1 < c2 ? -1 : 1;
    }
}

int compareDigitRunsLeft (const char32_t* s1, const char32_t* s2) noexcept
{
    for (;;)
    {
        const auto c1 = *s1++, c2 = *s2++;
        const bool digit1 = isDigitChar (c1), digit2 = isDigitChar (c2);
        if (! (digit1 || digit2)) return 0;
        if (! digit1) return -1;
        if (! digit2) return 1;
        if (c1 < c2) return -1;
        if (c1 > c2) return 1;
    }
}

// juce::String::compareNatural without regard to case, step for step, on
// names decoded once.
int compareNaturally (const char32_t* s1, const char32_t* s2) noexcept
{
    bool firstLoop = true;
    for (;;)
    {
        const bool space1 = isSpaceChar (*s1), space2 = isSpaceChar (*s2);
        if (! firstLoop && (space1 != space2))
        {
            if (*s1 == 0) return -1;
            if (*s2 == 0) return 1;
            return space2 ? 1 : -1;
        }
        firstLoop = false;

        if (space1)
            while (isSpaceChar (*s1)) ++s1;
        if (space2)
            while (isSpaceChar (*s2)) ++s2;

        if (*s1 >= '0' && *s1 <= '9' && *s2 >= '0' && *s2 <= '9')
        {
            const int result = (*s1 == '0' || *s2 == '0') ? compareDigitRunsLeft (s1, s2) : compareDigitRunsRight (s1, s2);
            if (result != 0)
                return result;
        }

        auto c1 = *s1++, c2 = *s2++;
        if (c1 != c2)
        {
            c1 = upperChar (c1);
            c2 = upperChar (c2);
        }

        if (c1 == c2)
        {
            if (c1 == 0)
                return 0;
        }
        else
        {
            const bool alphaNum1 = isAlphaNumChar (c1), alphaNum2 = isAlphaNumChar (c2);
            if (alphaNum2 && ! alphaNum1) return -1;
            if (alphaNum1 && ! alphaNum2) return 1;
            return c1 < c2 ? -1 : 1;
        }
    }
}

// A name as the sort compares it.
struct SortKey
{
    explicit SortKey (const juce::String& name) : empty (isEmptySlotName (name))
    {
        for (auto p = name.getCharPointer(); ! p.isEmpty();)
            text.push_back ((char32_t) p.getAndAdvance());
    }

    bool empty;
    std::u32string text;
};

int compareKeys (const SortKey& a, const SortKey& b) noexcept
{
    if (a.empty || b.empty)
        return a.empty == b.empty ? 0 : (a.empty ? 1 : -1);
    return compareNaturally (a.text.c_str(), b.text.c_str());
}

// The insertion place of key k in the sorted run (indexes into keys): a
// binary search that ends early on an equal first element, so equal names do
// not always keep their order. A comparison with the same element is made
// once.
int findInsertPosition (const std::vector<SortKey>& keys, const std::vector<int>& sorted, int k)
{
    int first = 0;
    int last = (int) sorted.size();
    int comparedIndex = -1;
    int compared = 0;
    const auto compareWith = [&] (int index) {
        if (index != comparedIndex)
        {
            comparedIndex = index;
            compared = compareKeys (keys[(size_t) k], keys[(size_t) sorted[(size_t) index]]);
        }
        return compared;
    };

    while (first < last)
    {
        if (compareWith (first) == 0)
            return first + 1;

        const int halfway = (first + last) / 2;
        const bool notLess = compareWith (halfway) >= 0;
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

    // An IR read from the unit is kept as its raw block (the dialog decodes
    // the dump): its header is right there.
    const auto* raw = static_cast<const uint8_t*> (data.getData());
    if (raw[0] != 0xF0)
        return data.getSize() >= 32 && raw[31] == 0xA0;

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
    return managediteminternal::compareKeys (managediteminternal::SortKey (a), managediteminternal::SortKey (b));
}

bool ManagedItemList::alphabetize (int start, int count)
{
    if (start < 0 || start >= items.size())
        return false;

    const int end = (int) std::min<int64_t> (items.size(), (int64_t) start + std::max (count, 0));

    // The items of the range (missing ones skipped) with their names decoded
    // once; the sorted run holds indexes into them.
    std::vector<ManagedItem*> taken;
    std::vector<int> originalIndex;
    std::vector<managediteminternal::SortKey> keys;
    taken.reserve ((size_t) (end - start));
    originalIndex.reserve ((size_t) (end - start));
    keys.reserve ((size_t) (end - start));
    for (int i = start; i < end; ++i)
        if (auto* item = items.getUnchecked (i))
        {
            taken.push_back (item);
            originalIndex.push_back (i);
            keys.emplace_back (item->name);
        }

    std::vector<int> sorted;
    sorted.reserve (taken.size());
    for (int k = 0; k < (int) taken.size(); ++k)
        sorted.insert (sorted.begin() + managediteminternal::findInsertPosition (keys, sorted, k), k);

    // Only the pointers move: the sorted run goes back from start on, and
    // the places of missing items (if any) follow it.
    const int sortedCount = (int) sorted.size();
    for (int position = 0; position < end - start; ++position)
        items.set (start + position, position < sortedCount ? taken[(size_t) sorted[(size_t) position]] : nullptr, false);
    for (int position = 0; position < sortedCount; ++position)
    {
        const auto k = (size_t) sorted[(size_t) position];
        if (start + position != originalIndex[k])
            taken[k]->flags |= ManagedItem::flagChanged | ManagedItem::flagNameChanged;
    }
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
