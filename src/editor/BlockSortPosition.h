#pragma once

#include <juce_core/juce_core.h>

// One row of a block list kept in display order: the name shown for the
// block instance and its effect id.
struct BlockSortEntry
{
    juce::String name;
    int effectId = 0;
};

// Orders two rows of a block list. Inputs and outputs (effect ids 37..45)
// are ordered by effect id whenever either row is one of them, so that
// "Input 2" stays behind "Input 1" and before "Output 1"; every other pair
// is ordered by name, case-sensitive, character by character.
// Negative: a before b; zero: equal; positive: a after b.
int compareBlockSortEntries (const BlockSortEntry& a, const BlockSortEntry& b);

// The index at which a new row goes into the first `count` rows of `sorted`
// (kept in the order above), found by binary search. A row equal to the new
// one puts the new one after it. An empty list (count 0) gives 0.
int findBlockSortPosition (const BlockSortEntry* sorted, const BlockSortEntry& entry, int count);
