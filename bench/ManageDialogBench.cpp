#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "manager/TarqonManageDialog.h"
#include "widgets/QvlScrollableListCtrl.h"

// The memory manager on a Mark II's cab tab (2048 slots of two user banks):
// entering the tab, rows and cells made from the name cache (target under
// 150 ms), and one search over every cell (target under 10 ms).
namespace managedialogbench
{
// The program connected to a Mark II with its cab names read; the dialog or
// null (the benchmark is skipped then).
TarqonManageDialog* startOnMarkTwo (BenchApplication& app, benchmark::State& state)
{
    if (app.getUnit() != nullptr)
        app.getUnit()->withState ([] (SimUnitState& s) {
            s.identity.markII = true;
            return 0;
        });
    if (! app.startConnected (state))
        return nullptr;
    auto* manager = app.get().getDeviceManager();
    if (! manager->getOperation (OperationId::refreshCabinetNames).isRunning())
        manager->queueRefreshCabinetNames (false);
    BenchApplication::pumpUntil ([&] { return manager->isIdle(); }, 240000);
    auto* content = app.get().getMainWindow()->getContent();
    return content != nullptr ? content->getManageDialog() : nullptr;
}

void BM_ManageDialogEnterCabTab (benchmark::State& state)
{
    BenchApplication app (true);
    auto* dialog = startOnMarkTwo (app, state);
    if (dialog == nullptr)
        return;
    for (auto _ : state)
        dialog->setTab (nullptr, TarqonManageDialog::cabsTab);
    state.counters["cells"] = dialog->getMemoryList()->getNumCells();
    dialog->requestClose();
}

void BM_ManageDialogSearchCabTab (benchmark::State& state)
{
    BenchApplication app (true);
    auto* dialog = startOnMarkTwo (app, state);
    if (dialog == nullptr)
        return;
    dialog->setTab (nullptr, TarqonManageDialog::cabsTab);
    const juce::StringArray typed { "e", "em", "emp", "zz" };
    size_t n = 0;
    for (auto _ : state)
        dialog->searchSlots (typed[(int) (n++ % (size_t) typed.size())]);
    state.counters["cells"] = dialog->getMemoryList()->getNumCells();
    dialog->requestClose();
}
}

BENCHMARK (managedialogbench::BM_ManageDialogEnterCabTab)->Unit (benchmark::kMillisecond);
BENCHMARK (managedialogbench::BM_ManageDialogSearchCabTab)->Unit (benchmark::kMillisecond);
