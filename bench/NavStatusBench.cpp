#include <benchmark/benchmark.h>

#include "modelsvc/browser/Nav.h"

// The top bar's status line with a query far too wide for it: the query is
// shortened by a binary search over its length (target under 1 ms).
namespace navstatusbench
{
// The bar without the screen-reader announcement, so that only the
// composing is measured.
class QuietNav : public t3b::Nav
{
public:
    QuietNav() : t3b::Nav (nullptr, 0, 0) {}
    void announce (const juce::String&) override {}
};

juce::String longQuery (int length)
{
    juce::String query;
    for (int i = 0; query.length() < length; ++i)
        query << "brit crunch " << i << " ";
    return query.substring (0, length);
}

void BM_NavSetStatusLongQuery (benchmark::State& state)
{
    QuietNav nav;
    const auto query = longQuery (2000);
    int round = 0;
    for (auto _ : state)
    {
        // A different suffix each round, so every call composes anew.
        nav.setStatus ("Showing results for ", query, (round++ & 1) != 0 ? " (120 tones)" : " (121 tones)");
        benchmark::DoNotOptimize (nav.statusText);
    }
    if (! nav.statusTruncated)
        state.SkipWithError ("the query was not shortened");
}
BENCHMARK (BM_NavSetStatusLongQuery)->Unit (benchmark::kMicrosecond);
}
