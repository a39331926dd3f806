// The NAM model drop-down decorating the picker items of a unit of 256
// slots and TEMP: each item's metadata looked up, its gear type given as
// text and as three icon cells (or one wide one). The target is well under
// 5 ms for the 257 items, which the picker does every time it opens.
#include <benchmark/benchmark.h>

#include "device/engine/NamDevice.h"
#include "irnam/nam/NamModelDropdown.h"
#include "widgets/SlcItem.h"

#include <cstring>
#include <vector>

namespace
{
void BM_DecorateNamPickerItems (benchmark::State& state)
{
    // Every other slot holds a model, the gear types in turn.
    const char* const types[] = { "amp", "amp-cab", "Amp_Pedal_Cab", "full rig", "pedal", "preamp", "rack unit" };
    std::vector<QVL_NAM::NAM_METADATA> records (257, makeEmptyNamModelInfo());
    std::vector<DropDownItem> items (257);
    for (int i = 0; i < 257; ++i)
    {
        auto& item = items[(size_t) i];
        item.id = i;
        item.text = juce::String (i + 1).paddedLeft ('0', 3);
        if (i % 2 == 0)
        {
            item.name = "Model " + juce::String (i + 1);
            auto& r = records[(size_t) i];
            std::strncpy (r.name, item.name.toRawUTF8(), sizeof (r.name) - 1);
            std::strncpy (r.gearType, types[(i / 2) % 7], sizeof (r.gearType) - 1);
        }
        else
        {
            item.name = "<EMPTY>";
        }
    }

    NamModelDropdown dropDown;
    juce::Image icon (juce::Image::ARGB, 16, 16, true);
    icon.clear (icon.getBounds(), juce::Colours::orange);
    dropDown.setGearIcons (icon, icon, icon, icon, -1, 2);
    dropDown.setMetadataGetter ([&records] (int slot, QVL_NAM::NAM_METADATA& out) {
        if (slot < 0 || slot >= (int) records.size())
            return false;
        out = records[(size_t) slot];
        return true;
    });

    std::vector<SLC_ITEM> pickerItems (items.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < items.size(); ++i)
        {
            pickerItems[i] = SLC_ITEM();
            pickerItems[i].name = items[i].name;
            dropDown.decoratePickerItem (items[i], pickerItems[i]);
        }
        benchmark::DoNotOptimize (pickerItems.data());
    }
    state.counters["items"] = (double) pickerItems.size();
}
} // namespace

BENCHMARK (BM_DecorateNamPickerItems)->Unit (benchmark::kMicrosecond);
