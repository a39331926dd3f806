// The foot-controller layout page's refresh on the message thread, connected
// to the simulated unit: a pass that asks every value of the layout (as
// after a preset change or a new layout), and a tick between passes, which
// only hands over replies. Targets: 2 ms and 0.1 ms. Also: rebuilding a
// column whose function has two 512-name preset lists (target 10 ms), and
// "Export All Layouts" reading the nine layouts from the unit (about 4,000
// exchanges; target 0.5 ms an exchange). Needs a display.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "device/engine/K3DeviceManager.h"
#include "controls/K3DropDownCtrl.h"
#include "device/link/MidiProcessing.h"
#include "footctl/PkSwitchEditor.h"
#include "device/engine/NamedOperations.h"
#include "sim/SimFootController.h"
#include "sim/SimulatedUnit.h"

namespace
{
PkSwitchEditor* openPage (BenchApplication& app, benchmark::State& state)
{
    if (! app.startConnected (state))
        return nullptr;
    auto& window = *app.get().getMainWindow();
    // The benchmark ticks the page itself.
    window.stopTimer();
    auto* page = window.getContent()->getPkSwitchEditor();
    if (page == nullptr)
    {
        state.SkipWithError ("no foot-controller page");
        return nullptr;
    }
    app.get().getCommandTarget()->performFromMenu (2406);
    if (! page->isVisible())
    {
        state.SkipWithError ("the page did not open");
        return nullptr;
    }
    return page;
}

// Until the transport has sent everything and the page took the replies.
void drain (BenchApplication& app, PkSwitchEditor& page)
{
    auto* midi = app.get().getDeviceManager()->getTransport();
    BenchApplication::pumpUntil ([&] {
        page.processReplies();
        return midi == nullptr || midi->getNumQueuedRequests() == 0;
    }, 10000);
}

void BM_PkSwitchEditorForcedPass (benchmark::State& state)
{
    BenchApplication app (true);
    auto* page = openPage (app, state);
    if (page == nullptr)
        return;
    for (auto _ : state)
    {
        state.PauseTiming();
        drain (app, *page);
        page->resetSwitchHolds();
        const int passes = page->getRefreshPassCount();
        state.ResumeTiming();
        page->refreshFromDevice();
        state.PauseTiming();
        if (page->getRefreshPassCount() != passes + 1)
            state.SkipWithError ("no pass ran");
        state.ResumeTiming();
    }
}

void BM_PkSwitchEditorQuietTick (benchmark::State& state)
{
    BenchApplication app (true);
    auto* page = openPage (app, state);
    if (page == nullptr)
        return;
    page->refreshFromDevice();
    drain (app, *page);
    const int passes = page->getRefreshPassCount();
    for (auto _ : state)
        page->refreshFromDevice();
    if (page->getRefreshPassCount() > passes + 1)
        state.SkipWithError ("the ticks ran passes");
}
}

void BM_PkSwitchEditorRebuildPresetLists (benchmark::State& state)
{
    BenchApplication app (true);
    // Tap function "Toggle by #" of switch 1: two preset lists.
    app.getUnit()->withState ([] (SimUnitState& s) {
        SimFootController::setValue (s, 199, 0, 2);
        SimFootController::setValue (s, 199, 108, 2);
        return 0;
    });
    auto* page = openPage (app, state);
    if (page == nullptr)
        return;
    // The window's tick runs the device operations while the names are read.
    auto& window = *app.get().getMainWindow();
    window.startTimer (33);
    auto* device = app.get().getDeviceManager();
    BenchApplication::pumpUntil ([&] { return device->isIdle(); }, 30000);
    device->queueRefreshPresetNames();
    BenchApplication::pumpUntil ([&] { return device->isIdle(); }, 60000);
    BenchApplication::pumpUntil ([&] {
        auto* function = page->getDropDown ("ddTapFunction");
        return function != nullptr && function->getSelectedItemValue() == 2;
    }, 30000);
    window.stopTimer();
    for (auto _ : state)
        page->rebuildFunctionFields (true);
    for (const char* name : { "ddTapValue1", "ddTapValue2" })
        if (auto* field = page->getDropDown (name); field == nullptr || field->getItemCount() != 512)
            state.SkipWithError ("no preset list");
}

void BM_PkSwitchEditorExportAllLayoutsCopy (benchmark::State& state)
{
    BenchApplication app (true);
    auto* page = openPage (app, state);
    if (page == nullptr)
        return;
    // The window's tick runs the device operations.
    app.get().getMainWindow()->startTimer (33);
    auto* device = app.get().getDeviceManager();
    auto* unit = app.getUnit();
    BenchApplication::pumpUntil ([&] { return device->isIdle(); }, 30000);
    size_t exchanges = 0;
    double wallMs = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        unit->clearLog();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        state.ResumeTiming();
        if (! device->queueCopyLayout (-1))
            state.SkipWithError ("the copy was refused");
        BenchApplication::pumpUntil ([&] { return device->isIdle(); }, 120000);
        state.PauseTiming();
        wallMs += juce::Time::getMillisecondCounterHiRes() - start;
        exchanges += unit->getLog().size();
        state.ResumeTiming();
    }
    // What the target speaks of: wall-clock time per exchange with the unit.
    state.counters["exchanges"] = benchmark::Counter ((double) exchanges, benchmark::Counter::kAvgIterations);
    state.counters["ms_per_exchange"] = exchanges > 0 ? wallMs / (double) exchanges : 0.0;
}

BENCHMARK (BM_PkSwitchEditorRebuildPresetLists)->Iterations (50)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PkSwitchEditorExportAllLayoutsCopy)->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PkSwitchEditorForcedPass)->Iterations (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PkSwitchEditorQuietTick)->Iterations (20000)->Unit (benchmark::kMicrosecond);
