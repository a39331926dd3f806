// The scene manager's tick while it shows, connected to the simulated unit:
// eight rows of four block columns, each row reading its blocks' bypass,
// channel and Bypass modifier in its scene at the refresh interval and
// applying the unit's replies. One refresh is measured, with its 99th
// percentile; the message loop runs between ticks as it would, so that the
// replies arrive and every tick has some to apply. Needs a display.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "perform/SceneManagerPanel.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
void BM_SceneManagerTickWithReplies (benchmark::State& state)
{
    std::vector<double> durations;
    int replies = 0;
    {
        BenchApplication app (true);
        if (! app.startConnected (state))
            return;
        auto& window = *app.get().getMainWindow();
        window.stopTimer();
        app.get().getCommandTarget()->performFromMenu (SceneManagerPanel::commandSceneManager);
        auto* panel = window.getContent()->getSceneManagerPanel();
        if (panel == nullptr || ! panel->isVisible())
        {
            state.SkipWithError ("the scene manager did not open");
            return;
        }
        // The lists are built and every row has its blocks before measuring.
        BenchApplication::pumpUntil ([&] {
            panel->refresh();
            return panel->isLoaded() && ! panel->areListsDirty();
        }, 5000);
        int filled = 0;
        for (int c = 0; c < SceneManagerPanel::numColumns; ++c)
            filled += panel->getRow (0)->getColumn (c).effectId != 0 ? 1 : 0;
        if (filled < SceneManagerPanel::numColumns)
        {
            state.SkipWithError ("the preset fills fewer than four columns");
            return;
        }

        const auto countReplies = [&] {
            int n = 0;
            for (int i = 0; i < SceneManagerPanel::numRows; ++i)
                for (int c = 0; c < SceneManagerPanel::numColumns; ++c)
                    n += (int) panel->getRow (i)->getChannelHold (c).updateCount;
            return n;
        };
        const int before = countReplies();

        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            panel->refresh();
            const auto end = std::chrono::steady_clock::now();
            durations.push_back (std::chrono::duration<double, std::milli> (end - start).count());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        replies = countReplies() - before;
    }

    if (! durations.empty())
    {
        std::sort (durations.begin(), durations.end());
        state.counters["p50_ms"] = durations[durations.size() / 2];
        state.counters["p99_ms"] = durations[(durations.size() * 99) / 100];
        state.counters["max_ms"] = durations.back();
        state.counters["channel_replies"] = replies;
    }
}
}

BENCHMARK (BM_SceneManagerTickWithReplies)->Iterations (3000)->Unit (benchmark::kMillisecond);
