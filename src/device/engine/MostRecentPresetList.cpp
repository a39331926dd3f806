#include "device/engine/MostRecentPresetList.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"
#include "base/SkinValueParsers.h"

#include <limits>

namespace
{
// One piece of the stored form as a preset number: an optional minus sign
// and decimal digits that fit an int32. Anything else (a hand-edited or
// damaged settings value) is no preset and is skipped rather than read as 0.
bool readPresetNumber (const juce::String& piece, int32_t& out)
{
    const auto text = piece.trim();
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    if (digits.isEmpty() || digits.length() > 10 || ! digits.containsOnly ("0123456789"))
        return false;

    // At most ten digits: the number is exact as a double.
    const auto value = parseSkinDouble (text);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return false;

    out = static_cast<int32_t> (value);
    return true;
}
}

void MostRecentPresetList::add (int preset)
{
    entries.removeAllInstancesOf (preset);
    entries.insert (0, preset);
    setMaxEntries (maxEntries);
}

void MostRecentPresetList::remove (int preset)
{
    entries.removeAllInstancesOf (preset);
}

void MostRecentPresetList::setMaxEntries (int n)
{
    maxEntries = n < 2 ? 1 : n;
    if (entries.size() > maxEntries)
        entries.removeRange (maxEntries, entries.size() - maxEntries);
    entries.minimiseStorageOverheads();
}

void MostRecentPresetList::clear()
{
    entries.clear();
}

void MostRecentPresetList::loadFromText (const juce::String& text)
{
    clear();

    juce::StringArray pieces;
    pieces.addTokens (text, ",", {});

    for (const auto& piece : pieces)
    {
        int32_t preset = 0;
        // The text ends with a comma, which leaves an empty last piece.
        if (! readPresetNumber (piece, preset))
            continue;
        // A repeated number keeps its first (most recent) place.
        entries.addIfNotAlreadyThere (preset);
    }

    setMaxEntries (maxEntries);
}

void MostRecentPresetList::toText (juce::String& out) const
{
    out.clear();
    for (const auto preset : entries)
        out << juce::String (preset) << ",";
}

juce::Array<MostRecentPresetList::MenuEntry> MostRecentPresetList::getMenuEntries() const
{
    juce::Array<MenuEntry> items;
    auto* services = ServiceRegistry::getInstance();
    auto* manager = services != nullptr ? services->getDeviceManager() : nullptr;

    if (manager == nullptr || entries.isEmpty())
    {
        items.add ({ clearItemId, "<Empty>", false, false });
        return items;
    }

    auto* settings = services->getConfiguration();
    const int offset = settings != nullptr ? settings->presetNumberOffset : 0;

    DeviceInfo info;
    manager->getDeviceInfo (info);
    const bool wide = info.presetCount >= 1000;

    for (const auto preset : entries)
    {
        auto label = juce::String::formatted (wide ? "%04d: " : "%03d: ", preset + offset);

        juce::String name;
        if (preset >= 0 && manager->getCachedPresetName (preset, name))
            label << name.trimEnd();

        items.add ({ static_cast<int> ((static_cast<uint32_t> (preset) << 16) | presetItemId), label, true, false });
    }

    items.add ({ clearItemId, "Clear", true, true });
    return items;
}
