#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "modelsvc/browser/ResultsPage.h"
#include "modelsvc/client/ImageLoader.h"
#include "sim/SimModelService.h"

#include <vector>

// The tone list as the browser pages through search results: 40 pages of 25
// tones appended one after another, each followed by relayout and
// setScrollTop. Measured: the 40th page (target under 5 ms). Rows ask for
// their cover and avatar when they are created, so the figure includes those
// requests: once with every image already in the loader's cache (the
// callbacks run inside the calls), once with cover addresses the cache does
// not hold (each row registers a waiter, and a fetch is queued unless one is
// already under way for the address).
namespace listpagesbench
{
constexpr int pageSize = 25;
constexpr int pageCount = 40;

std::vector<t3k::Tone> makePage (const SimModelService& service, int page, bool uniqueCovers)
{
    const auto ids = service.getToneIds();
    std::vector<t3k::Tone> tones;
    for (int i = 0; i < pageSize; ++i)
    {
        const int n = page * pageSize + i;
        const int id = ids[(size_t) n % ids.size()];
        t3k::Tone tone;
        tone.id = 100000 + n;
        tone.title = "Stack Eight Hundred " + juce::String (n % 2 == 0 ? "Crunch " : "Clean ") + juce::String (n)
                     + (n % 5 == 0 ? " with the bright switch on and the presence at noon" : "");
        tone.user.username = "creator" + juce::String (n % 12);
        tone.user.display_name = n % 4 == 0 ? juce::String() : "Creator " + juce::String (n % 12);
        tone.user.is_verified = n % 3 == 1;
        tone.user.avatar_url = service.getImageUrl ("avatar-" + juce::String (n % 12) + ".png");
        tone.gear = n % 7 == 3 ? "pedal" : "amp";
        tone.format = n % 9 == 4 ? "ir" : "nam";
        tone.images.add (uniqueCovers ? service.getImageUrl ("unseen/" + juce::String (n) + ".png")
                                      : service.getImageUrl (juce::String (id) + "." + SimModelService::coverExtension (id)));
        tone.models_count = 1 + n % 30;
        tone.irs_count = n % 9;
        tone.downloads_count = n * 137;
        tone.favorites_count = n * 13;
        tones.push_back (tone);
    }
    return tones;
}

void appendPage (t3b::ResultsPage& list, const std::vector<t3k::Tone>& tones)
{
    list.addTones (tones);
    const int height = list.relayout();
    list.setScrollTop (juce::jmax (0, height - 900));
}

void runFortiethPage (benchmark::State& state, bool uniqueCovers)
{
    SimModelService service;
    ui::ImageLoader loader;
    std::vector<std::vector<t3k::Tone>> pages;
    for (int p = 0; p < pageCount; ++p)
        pages.push_back (makePage (service, p, uniqueCovers));

    t3b::ResultsPage list;
    if (! uniqueCovers)
    {
        // Every cover and avatar in the cache first.
        for (const auto& page : pages)
            list.addTones (page);
        const bool arrived = BenchApplication::pumpUntil (
            [&] {
                for (const auto& row : list.rows)
                    if (row->art.loading || row->avatar.loading)
                        return false;
                return true;
            },
            60000);
        if (! arrived)
        {
            state.SkipWithError ("the images did not arrive from the simulated service");
            return;
        }
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        list.clear();
        for (int p = 0; p < pageCount - 1; ++p)
            appendPage (list, pages[(size_t) p]);
        state.ResumeTiming();

        appendPage (list, pages.back());
    }
    state.counters["rows"] = list.getNumRows();
    list.clear();
}

void BM_ResultsFortiethPageCachedImages (benchmark::State& state)
{
    runFortiethPage (state, false);
}
BENCHMARK (BM_ResultsFortiethPageCachedImages)->Unit (benchmark::kMillisecond);

void BM_ResultsFortiethPageNewImages (benchmark::State& state)
{
    runFortiethPage (state, true);
}
BENCHMARK (BM_ResultsFortiethPageNewImages)->Unit (benchmark::kMillisecond);
}
