// One poll of the I/O meters window with every section on, connected to the
// simulated unit: the 31 level requests queued, then, once the unit has
// answered them all, the 31 replies applied to the meters. The time is the
// editor's work only (queueing and applying); waiting for the unit is not
// counted. Needs a display.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "base/GlobalConfiguration.h"
#include "device/link/MidiProcessing.h"
#include "perform/MetersWindow.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
void BM_MetersPollWithReplies (benchmark::State& state)
{
    std::vector<double> durations;
    {
        BenchApplication app (true);
        if (! app.startConnected (state))
            return;
        auto& window = *app.get().getMainWindow();
        window.stopTimer();
        app.get().getConfiguration()->metersEnabledSections = 15;
        app.get().getCommandTarget()->performFromMenu (2552);
        auto* meters = window.getContent()->getMetersWindow();
        if (meters == nullptr || ! BenchApplication::pumpUntil ([&] { return meters->isVisible(); }, 5000))
        {
            state.SkipWithError ("the meters window did not open");
            return;
        }
        auto& panel = meters->getPanel();
        auto* transport = app.get().getMidiProcessing();

        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            panel.requestLevels();
            auto elapsed = std::chrono::steady_clock::now() - start;

            // The unit answers; only the applying is timed.
            state.PauseTiming();
            BenchApplication::pumpUntil ([&] { return transport->getNumQueuedRequests() == 0; }, 5000);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            state.ResumeTiming();

            const auto applyStart = std::chrono::steady_clock::now();
            panel.processReplies();
            elapsed += std::chrono::steady_clock::now() - applyStart;
            durations.push_back (std::chrono::duration<double, std::milli> (elapsed).count());
        }
    }

    if (! durations.empty())
    {
        std::sort (durations.begin(), durations.end());
        state.counters["p50_ms"] = durations[durations.size() / 2];
        state.counters["p99_ms"] = durations[(durations.size() * 99) / 100];
    }
}
}

BENCHMARK (BM_MetersPollWithReplies)->Iterations (500)->Unit (benchmark::kMillisecond);
