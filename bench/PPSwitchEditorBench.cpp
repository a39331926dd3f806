// The per-preset switch page on the message thread, connected to the
// simulated unit: the forced pass of the Overrides view (the nine layout
// names and three values of each of the 108 rows: 333 requests), and the
// update of the 108 override rows their replies run. Target: under 5 ms
// together. Needs a display.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "footctl/PPSwitchEditor.h"
#include "model/ParamValue.h"
#include "sim/SimulatedUnit.h"

namespace
{
PPSwitchEditor* openPerPresetPage (BenchApplication& app, benchmark::State& state)
{
    if (! app.startConnected (state))
        return nullptr;
    auto& window = *app.get().getMainWindow();
    // The benchmark ticks the page itself.
    window.stopTimer();
    auto* page = window.getContent()->getPPSwitchEditor();
    if (page == nullptr)
    {
        state.SkipWithError ("no per-preset page");
        return nullptr;
    }
    app.get().getCommandTarget()->performFromMenu (2513);
    if (! page->isVisible())
    {
        state.SkipWithError ("the page did not open");
        return nullptr;
    }
    page->setView (0);
    return page;
}

// Until the transport has sent everything and the page took the replies.
void drainPage (BenchApplication& app, PPSwitchEditor& page)
{
    auto* midi = app.get().getDeviceManager()->getTransport();
    BenchApplication::pumpUntil ([&] {
        page.processReplies();
        return midi == nullptr || midi->getNumQueuedRequests() == 0;
    }, 20000);
}

void BM_PPSwitchEditorForcedOverridesPassAndRows (benchmark::State& state)
{
    BenchApplication app (true);
    auto* page = openPerPresetPage (app, state);
    if (page == nullptr)
        return;
    auto* unit = app.getUnit();
    std::vector<ParamValue> replies (PPSwitchEditor::numRows);
    for (int row = 0; row < PPSwitchEditor::numRows; ++row)
    {
        replies[(size_t) row].effectId = PPSwitchEditor::effectPresetPk;
        replies[(size_t) row].paramId = (uint16_t) (PPSwitchEditor::paramOverrides + row);
    }
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        drainPage (app, *page);
        // Selecting a switch forces the next pass and lets it run at once.
        page->selectPresetSwitch (page->getSelected());
        const int passes = page->getRefreshPassCount();
        if (unit != nullptr)
            unit->clearLog();
        ++round;
        for (int row = 0; row < PPSwitchEditor::numRows; ++row)
            replies[(size_t) row].valueIndex = (row + round) % 25 - 1;
        state.ResumeTiming();

        page->refreshFromDevice();
        for (auto& reply : replies)
            page->parameterReceived (reply);

        state.PauseTiming();
        if (page->getRefreshPassCount() != passes + 1)
            state.SkipWithError ("no pass ran");
        // The reads the pass sent, as the unit received them.
        drainPage (app, *page);
        if (unit != nullptr)
            state.counters["requests"] = (double) (unit->countEnvelopeRequests (26) + unit->countEnvelopeRequests (27));
        state.ResumeTiming();
    }
}
}

BENCHMARK (BM_PPSwitchEditorForcedOverridesPassAndRows)->Iterations (100)->Unit (benchmark::kMillisecond);
