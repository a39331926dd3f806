#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include "base/GlobalConfiguration.h"
#include "library/BrowserListComponent.h"
#include "skin/K3SkinManager.h"
#include "widgets/QvlScrollableListCtrl.h"

// The browser pane over 10,000 items: one filter pass per keystroke of a
// search (target under 10 ms), and sorting the list by name (target under
// 20 ms).
namespace browserlistbench
{
constexpr int itemCount = 10000;

void fill (BrowserListComponent& pane)
{
    juce::OwnedArray<BROWSER_DATA> items;
    for (int i = 0; i < itemCount; ++i)
    {
        auto* item = items.add (new BROWSER_DATA());
        item->id = i;
        // Names in no particular order, with numbers that sort naturally.
        item->name = "Tone " + juce::String ((i * 7919) % itemCount) + (i % 3 == 0 ? " Lead" : " Clean");
        item->path = "/presets/bank" + juce::String (i / 128) + ".syx";
        item->kind = BROWSER_DATA::preset;
    }
    pane.appendItems (items);
}

void BM_BrowserListFilterKeystroke (benchmark::State& state)
{
    BenchApplication app (false);
    if (! app.loadResources (state))
        return;
    K3BrowserList pane (app.get().getTextStore(), app.get().getConfiguration(), app.get().getSkinManager());
    pane.setBounds (0, 0, 300, 600);
    fill (pane);

    // The texts a user types, one keystroke after another.
    const juce::StringArray typed { "", "l", "le", "lea", "lead", "lead" };
    int shown = 0;
    size_t n = 0;
    for (auto _ : state)
    {
        pane.applyFilter (typed[(int) (n++ % (size_t) typed.size())]);
        shown = pane.getListControl()->getNumCellsWithText();
    }
    state.counters["shown"] = shown;
}

void BM_BrowserListSortByName (benchmark::State& state)
{
    BenchApplication app (false);
    if (! app.loadResources (state))
        return;
    K3BrowserList pane (app.get().getTextStore(), app.get().getConfiguration(), app.get().getSkinManager());
    pane.setBounds (0, 0, 300, 600);
    fill (pane);

    // Each round puts the list back into the order of finding (not timed),
    // then sorts it by name, with the refilter every sort ends with.
    for (auto _ : state)
    {
        state.PauseTiming();
        pane.sortItems (BrowserListComponent::sortByOrderFound);
        state.ResumeTiming();
        pane.sortItems (BrowserListComponent::sortByName);
    }
}
}

BENCHMARK (browserlistbench::BM_BrowserListFilterKeystroke)->Unit (benchmark::kMillisecond);
BENCHMARK (browserlistbench::BM_BrowserListSortByName)->Unit (benchmark::kMillisecond);
