// The list picker switching colour mode on: 2,048 preset items marked from a
// colour-assignment index of 5,000 names (every fourth one a preset's name),
// the list rebuilt with the marks. The application object gives the picker
// its settings store and skin, as in the program.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "base/GlobalConfiguration.h"
#include "widgets/PickerWindow.h"

#include <memory>

namespace
{
void BM_PickerColourModeOn (benchmark::State& state)
{
    const int numItems = (int) state.range (0);
    const int numNames = (int) state.range (1);

    {
        BenchApplication bench (false);
        if (! bench.loadResources())
        {
            state.SkipWithError (bench.getError());
        }
        else
        {
            // The six colours of the shipped skin; every fourth name is one
            // of a preset, the others of presets the list does not hold.
            auto& index = bench.get().getConfiguration()->colourAssignments;
            const juce::uint32 colours[] = { 0xff611215, 0xff7a3f0e, 0xff6b5a12, 0xff1f5a2a, 0xff1a4376, 0xff4d2470 };
            for (int n = 0; n < numNames; ++n)
            {
                const auto name = n % 4 == 0 ? "Preset " + juce::String (n + 1) : "Stored preset " + juce::String (n);
                index.addName (0, name, (juce::int32) colours[n % 6]);
            }

            PickerItemList items;
            for (int i = 0; i < numItems; ++i)
            {
                auto* item = items.items.add (new SLC_ITEM());
                item->id = i;
                item->number = "  " + juce::String (i).paddedLeft ('0', 3) + "  ";
                item->name = "Preset " + juce::String (i + 1);
            }

            PickerWindow picker (1280, 932, "PickerWindow", nullptr);
            picker.openPicker (nullptr, items, 0, true);
            for (auto _ : state)
            {
                state.PauseTiming();
                picker.setPickMode (false, 0);
                state.ResumeTiming();
                picker.setPickMode (true, 0);
            }
            picker.closePicker();
        }
    }
}
}

BENCHMARK (BM_PickerColourModeOn)->Args ({ 2048, 5000 })->Unit (benchmark::kMillisecond);
