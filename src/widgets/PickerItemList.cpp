#include "widgets/PickerItemList.h"

namespace
{
// The name as the alphabetical order sees it: trimmed, "<EMPTY>" as blank.
juce::String sortableName (const SLC_ITEM& item)
{
    auto name = item.name.trim();
    return name == "<EMPTY>" ? juce::String() : name;
}

juce::String exportField (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (! trimmed.containsAnyOf (",\"\r\n"))
        return trimmed;
    return "\"" + trimmed.replace ("\"", "\"\"") + "\"";
}
}

void PickerItemList::clear()
{
    items.clear();
    banks.clear();
}

int compareItemNames (const SLC_ITEM* a, const SLC_ITEM* b)
{
    if (a == nullptr || b == nullptr)
        return 0;

    const auto nameA = sortableName (*a);
    const auto nameB = sortableName (*b);
    if (nameA.isNotEmpty() && nameB.isNotEmpty())
        return nameA.compareNatural (nameB, false);
    if (nameA.isEmpty() && nameB.isEmpty())
        return 0;
    return nameA.isEmpty() ? 1 : -1;
}

juce::String formatExportLine (const juce::String& number, const juce::String& name)
{
    return exportField (number) + "," + exportField (name);
}
