// The performance view's tick while it shows, connected to the simulated
// unit, with all twenty slots assigned (knobs on the first amp's
// parameters): each tick reads the values the counters and holds ask for and
// applies the replies of the ticks before. One tick is measured, with its
// 99th percentile (target: under 2 ms); the message loop runs between ticks,
// so that replies arrive and every tick has some to apply. Needs a display.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "model/EffectIdentifiers.h"
#include "perform/PerformCtrl.h"
#include "perform/PerformCtrlsPanel.h"
#include "platform/ProgramClock.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{
void putParam (SimulatedUnit& unit, int effect, int param, float value)
{
    unit.withState ([&] (SimUnitState& s) {
        uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        SimParamReading reading;
        return s.setParameter (effect, param, 9, bits, reading);
    });
}

void BM_PerformViewTickWithReplies (benchmark::State& state)
{
    std::vector<double> durations;
    int replies = 0;
    {
        BenchApplication app (true);
        auto* unit = app.getUnit();
        if (unit == nullptr)
        {
            state.SkipWithError ("no simulated unit");
            return;
        }
        const int amp = getFirstEffectIdOfType (BlockType::amp);
        for (bool global : { false, true })
            for (int s = 0; s < PerformCtrl::numSlots; ++s)
            {
                const int e = global ? 1 : 201, b = global ? 7148 : 0;
                putParam (*unit, e, b + s, 1.0f);
                putParam (*unit, e, b + 10 + s, (float) amp);
                putParam (*unit, e, b + 20 + s, (float) (s % 8));
            }
        if (! app.startConnected (state))
            return;
        auto& window = *app.get().getMainWindow();
        window.stopTimer();
        app.get().getCommandTarget()->performFromMenu (PerformCtrlsPanel::commandPerformView);
        auto* panel = window.getContent()->getPerformCtrlsPanel();
        if (panel == nullptr || ! panel->isVisible())
        {
            state.SkipWithError ("the performance view did not open");
            return;
        }
        // Every slot shows its knob before measuring.
        const auto allBuilt = [&] {
            for (bool global : { false, true })
                for (int s = 0; s < PerformCtrl::numSlots; ++s)
                    if (panel->getCtrl (global, s)->getControl() == nullptr)
                        return false;
            return true;
        };
        BenchApplication::pumpUntil ([&] {
            panel->refresh();
            return allBuilt();
        }, 10000);
        if (! allBuilt())
        {
            state.SkipWithError ("the slots were not built");
            return;
        }

        int valuesBefore = 0;
        const auto countValues = [&] {
            int n = 0;
            for (bool global : { false, true })
                for (int s = 0; s < PerformCtrl::numSlots; ++s)
                    n += (int) panel->getCtrl (global, s)->getRecord (0).hold.updateCount;
            return n;
        };
        valuesBefore = countValues();

        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            panel->refresh();
            const auto end = std::chrono::steady_clock::now();
            durations.push_back (std::chrono::duration<double, std::milli> (end - start).count());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        replies = countValues() - valuesBefore;
    }

    if (! durations.empty())
    {
        std::sort (durations.begin(), durations.end());
        state.counters["p50_ms"] = durations[durations.size() / 2];
        state.counters["p99_ms"] = durations[(durations.size() * 99) / 100];
        state.counters["max_ms"] = durations.back();
        state.counters["slot_rereads"] = replies;
    }
}
}

BENCHMARK (BM_PerformViewTickWithReplies)->Iterations (3000)->Unit (benchmark::kMillisecond);
