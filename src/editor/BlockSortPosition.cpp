#include "editor/BlockSortPosition.h"

#include "model/EffectIdentifiers.h"

namespace
{
// Inputs 1..5 are 37..41, outputs 1..4 are 42..45.
constexpr int lastOutputEffectId = EffectId::firstOutput + 3;

bool isInputOrOutputBlock (int effectId)
{
    return effectId >= EffectId::firstInput && effectId <= lastOutputEffectId;
}
}

int compareBlockSortEntries (const BlockSortEntry& a, const BlockSortEntry& b)
{
    if (isInputOrOutputBlock (a.effectId) || isInputOrOutputBlock (b.effectId))
        return a.effectId < b.effectId ? -1 : (a.effectId > b.effectId ? 1 : 0);

    const int byName = a.name.compare (b.name);
    return byName < 0 ? -1 : (byName > 0 ? 1 : 0);
}

int findBlockSortPosition (const BlockSortEntry* sorted, const BlockSortEntry& entry, int count)
{
    if (sorted == nullptr || count <= 0)
        return 0;

    int first = 0;
    int last = count;

    while (first < last)
    {
        if (compareBlockSortEntries (sorted[first], entry) == 0)
            return first + 1;

        const int halfway = (first + last) / 2;

        if (halfway == first)
            return compareBlockSortEntries (entry, sorted[first]) < 0 ? first : first + 1;

        if (compareBlockSortEntries (entry, sorted[halfway]) < 0)
            last = halfway;
        else
            first = halfway;
    }

    return first;
}
