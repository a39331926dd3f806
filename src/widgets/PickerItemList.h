#pragma once

#include "widgets/SlcItem.h"

#include <cstdint>
#include <functional>

// What a caller hands the shared list picker (PickerWindow): its items, the
// banks they fall into, and how the picker may sort and filter them.
//
// The picker reads these SLC_ITEM fields:
//   id                        what a pick returns; the current item is found by it
//   number, name              the two texts (searched, sorted, exported)
//   numberBox, numberBoxColour the item's assigned colour
//   hasNumberColour, numberColour  the number's colour while a colour is assigned
//   hasNameColour, nameColour the highlight of a search or colour match
//   hasBackground, background the stripes of alternate foot-controller banks
//   badge (extraText)         the item's description on the status line
// and carries every other field along to its list.

// A run of consecutive items: bank k holds the count items that follow those
// of banks 0 to k - 1.
struct PickerBank
{
    juce::String name;
    int32_t count = 0;
};

// A caller's list for PickerWindow::openPicker. The picker copies both arrays;
// the caller clears its own list afterwards.
class PickerItemList
{
public:
    // Deletes every item and empties both arrays.
    void clear();

    juce::OwnedArray<SLC_ITEM> items;
    juce::Array<PickerBank> banks;
};

// The sort and filter choices a caller may give an open picker: the entries
// of its sort and filter drop-downs, the chosen entries, and the functions
// that order and filter the items.
struct PickerSortFilter
{
    // Negative when a goes before b for the sort entry chosen.
    using Comparator = std::function<int (const SLC_ITEM& a, const SLC_ITEM& b, int sortIndex)>;
    // True to keep the item for the filter entry chosen.
    using Filter = std::function<bool (const SLC_ITEM& item, int filterIndex)>;
    // Told when the user chooses a sort or filter entry.
    using ChangeCallback = std::function<void (int sortIndex, int filterIndex)>;

    juce::StringArray sortNames;
    int32_t sortIndex = 0;
    juce::StringArray filterNames;
    int32_t filterIndex = 0;
    Comparator comparator;
    Filter filter;
    ChangeCallback onChange;

    bool isSortActive() const { return comparator != nullptr && ! sortNames.isEmpty(); }
    bool isFilterActive() const { return filter != nullptr && ! filterNames.isEmpty(); }
};

// The alphabetical order of the picker's Sort A-Z: names trimmed, "<EMPTY>"
// and blank names after every other name, the rest in natural order ignoring
// letter case (runs of digits by value, so "Lead 2" before "Lead 10").
// Negative when a goes first; a null item compares equal to everything.
int compareItemNames (const SLC_ITEM* a, const SLC_ITEM* b);

// One line of the picker's export for an item's number and name: each text
// trimmed, the two joined by a comma. A text holding a comma, a double quote
// or a line break is put in double quotes with its inner quotes doubled, so
// that the line reads back as two fields.
juce::String formatExportLine (const juce::String& number, const juce::String& name);
