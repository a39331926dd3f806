// The shared list picker: rebuilding its visible list over 2,048 preset-like
// items in sixteen banks, with "<All Banks>" chosen, a search text and
// Sort A-Z on, as a search typed into a full preset list does.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "base/GlobalConfiguration.h"
#include "widgets/PickerWindow.h"
#include "widgets/QvlScrollableListCtrl.h"

namespace
{
class NoListener final : public juce::ChangeListener
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
};

PickerItemList presetItems (int count)
{
    static const char* words[] = { "Clean", "Crunch", "Lead", "Plexi", "Ambient Swell", "Octave Fuzz", "Wah", "Rhythm" };
    PickerItemList list;
    for (int i = 0; i < count; ++i)
    {
        auto* item = list.items.add (new SLC_ITEM());
        item->id = i;
        item->number = "  " + juce::String (i).paddedLeft ('0', 3) + "  ";
        item->numberJustification = juce::Justification::centred;
        // Every sixteenth slot is empty, as on a unit in use.
        item->name = i % 16 == 15 ? juce::String ("<EMPTY>")
                                  : juce::String (words[i % 8]) + " " + words[(i / 8) % 8] + " " + juce::String (i % 100);
    }
    for (int first = 0, bank = 0; first < count; first += 128, ++bank)
        list.banks.add ({ "Bank " + juce::String (bank), juce::jmin (128, count - first) });
    return list;
}

void BM_PickerRebuildWithSearchAndSortAlpha (benchmark::State& state)
{
    BenchApplication app (false);
    if (! app.loadResources (state))
        return;
    app.get().getConfiguration()->defaultAllBanks = true;

    NoListener listener;
    PickerWindow picker (1280, 932, "PickerWindow", nullptr);
    picker.openPicker (&listener, presetItems ((int) state.range (0)), 700, true);
    picker.showSortAlphaButton (true, true);

    int shown = 0;
    for (auto _ : state)
    {
        picker.rebuildList ("a", 0);
        shown = picker.getList()->getNumCellsWithText();
    }
    state.counters["shown"] = shown;
    picker.closePicker();
}
}

BENCHMARK (BM_PickerRebuildWithSearchAndSortAlpha)->Arg (2048)->Unit (benchmark::kMillisecond);
