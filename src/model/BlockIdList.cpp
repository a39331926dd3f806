#include "model/BlockIdList.h"

#include "model/EffectIdentifiers.h"

#include <array>

BlockIdList::~BlockIdList()
{
    clear();
}

void BlockIdList::add (const BlockIdItem& item)
{
    items.add (new BlockIdItem (item));
}

void BlockIdList::addEmptySlot()
{
    items.add (nullptr);
}

bool BlockIdList::contains (uint16_t effectId) const
{
    for (auto* item : items)
        if (item != nullptr && item->effectId == effectId)
            return true;
    return false;
}

uint16_t BlockIdList::getEffectId (int index) const
{
    auto* item = items[index];
    return item != nullptr ? item->effectId : 0;
}

bool BlockIdList::setEffectId (int index, uint16_t effectId)
{
    auto* item = items[index];
    if (item == nullptr)
        return false;
    item->effectId = effectId;
    return true;
}

uint16_t BlockIdList::getSecondValue (int index) const
{
    auto* item = items[index];
    return item != nullptr ? item->secondValue : 0;
}

bool BlockIdList::setSecondValue (int index, uint16_t value)
{
    auto* item = items[index];
    if (item == nullptr)
        return false;
    item->secondValue = value;
    return true;
}

bool BlockIdList::moveItem (int targetIndex, int sourceIndex)
{
    auto* target = items[targetIndex];
    auto* source = items[sourceIndex];
    if (target == nullptr || source == nullptr)
        return false;

    *target = *source;
    if (source != target)
        source->effectId = 0;
    return true;
}

int BlockIdList::findFirstEmpty() const
{
    for (int i = 0; i < items.size(); ++i)
    {
        auto* item = items.getUnchecked (i);
        if (item != nullptr && item->effectId == 0)
            return i;
    }
    return -1;
}

int BlockIdList::findFreeShuntId (const juce::Array<uint16_t>* extraIds) const
{
    constexpr int numShunts = EffectId::lastShunt - EffectId::firstShunt + 1;
    std::array<bool, numShunts> used {};

    const auto mark = [&used] (uint16_t id)
    {
        if (id >= EffectId::firstShunt && id <= EffectId::lastShunt)
            used[static_cast<size_t> (id - EffectId::firstShunt)] = true;
    };

    for (auto* item : items)
        if (item != nullptr)
            mark (item->effectId);

    if (extraIds != nullptr)
        for (auto id : *extraIds)
            mark (id);

    for (int i = 0; i < numShunts; ++i)
        if (! used[static_cast<size_t> (i)])
            return EffectId::firstShunt + i;
    return -1;
}

void BlockIdList::clear()
{
    items.clear();
    plainIds.clear();
}

//==============================================================================
void BlockIdIterator::setFilter (bool on, int32_t low, int32_t high) noexcept
{
    filterOn = on;
    filterLow = low;
    filterHigh = high;
}

bool BlockIdIterator::nextUnfiltered (uint16_t& out)
{
    const int numItems = list.size();
    const int total = numItems + (mode == itemsOnly ? 0 : list.getNumPlainIds());
    if (position >= total)
        return false;

    out = position < numItems ? list.getEffectId (position) : list.getPlainId (position - numItems);
    ++position;
    return true;
}

bool BlockIdIterator::next (uint16_t& out)
{
    uint16_t id = 0;
    while (nextUnfiltered (id))
    {
        if (id == 0)
            continue;
        if (filterOn && id >= filterLow && id <= filterHigh)
            continue;
        out = id;
        return true;
    }
    return false;
}
