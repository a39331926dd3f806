// The main window's tick while connected to the simulated unit: how long one
// timerCallback takes, with its 99th percentile. Needs a display.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "editor/K3EffectEditorContent.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
// The tick with nothing selected, or (withAmpPage) with the block editor
// showing the Amp 1 page, whose values, meters and counters the tick polls
// at the settings' rates, beside the grid and the control strip.
void measureTicks (benchmark::State& state, bool withAmpPage)
{
    std::vector<double> durations;
    {
        BenchApplication app (true);
        if (app.startConnected (state))
        {
            // The window's own timer stops; the benchmark calls the tick
            // itself, letting the message loop run between ticks as it would.
            auto& window = *app.get().getMainWindow();
            window.stopTimer();
            if (withAmpPage)
            {
                auto* editor = window.getContent()->getEffectEditor();
                editor->selectBlock (58, true);
                if (! editor->isPageDrawn())
                    state.SkipWithError ("the Amp 1 page was not built");
            }
            for (auto _ : state)
            {
                const auto start = std::chrono::steady_clock::now();
                window.timerCallback();
                const auto end = std::chrono::steady_clock::now();
                durations.push_back (std::chrono::duration<double, std::milli> (end - start).count());
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
        }
    }

    if (! durations.empty())
    {
        std::sort (durations.begin(), durations.end());
        state.counters["p50_ms"] = durations[durations.size() / 2];
        state.counters["p99_ms"] = durations[(durations.size() * 99) / 100];
        state.counters["max_ms"] = durations.back();
    }
}

void BM_MainWindowTickWhileConnected (benchmark::State& state)
{
    measureTicks (state, false);
}

void BM_MainWindowTickWithAmp1Page (benchmark::State& state)
{
    measureTicks (state, true);
}
}

BENCHMARK (BM_MainWindowTickWhileConnected)->Iterations (3000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MainWindowTickWithAmp1Page)->Iterations (3000)->Unit (benchmark::kMillisecond);
