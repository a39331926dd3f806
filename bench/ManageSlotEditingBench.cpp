#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "manager/TarqonManageDialog.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimUnitState.h"
#include "sim/SimulatedUnit.h"
#include "widgets/QvlScrollableListCtrl.h"

// The memory manager's slot editing on the cab tab (1024 slots of one user
// bank): every slot cleared, then 1024 IRs from the clipboard pasted from
// the first slot (target under 50 ms for the pair). The clipboard is filled
// once, as a copy of 1024 read IRs leaves it.
namespace manageslotediting
{
void BM_ManageClearThenPaste1024Cabs (benchmark::State& state)
{
    BenchApplication app (true);
    // Every slot holds an IR, so that the clear clears each of them.
    if (app.getUnit() != nullptr)
        app.getUnit()->withState ([] (SimUnitState& s) {
            for (int i = 0; i < SimCabinetStore::slotsPerBank; ++i)
                s.cabinets.write (SimCabinetStore::user1, i, s.identity,
                                  SimCabinetStore::makeIr ("Unit " + juce::String (i + 1), 0x80, (uint32_t) i + 7));
            return 0;
        });
    if (! app.startConnected (state))
        return;
    auto* manager = app.get().getDeviceManager();
    if (! manager->getOperation (OperationId::refreshCabinetNames).isRunning())
        manager->queueRefreshCabinetNames (false);
    BenchApplication::pumpUntil ([&] { return manager->isIdle(); }, 240000);
    auto* content = app.get().getMainWindow()->getContent();
    auto* dialog = content != nullptr ? content->getManageDialog() : nullptr;
    if (dialog == nullptr)
        return;
    dialog->setTab (nullptr, TarqonManageDialog::cabsTab);
    auto* list = dialog->getMemoryList();
    auto& items = *dialog->getCurrentList();
    const int slots = items.getSlotCount();

    // The clipboard as a copy of every slot leaves it.
    TarqonManageDialog::clearItemCopies (items.clipboard);
    for (int i = 0; i < slots; ++i)
    {
        ManagedItem item;
        item.name = "Cab " + juce::String (i + 1);
        const auto words = SimCabinetStore::makeIr (item.name, 0x80, (uint32_t) i + 1);
        item.data.append (words.data(), words.size() * sizeof (uint32_t));
        TarqonManageDialog::appendItemCopy (items.clipboard, &item);
    }

    for (auto _ : state)
    {
        list->selectAll();
        dialog->clearSelected();
        list->selectCell (0, true, true, false);
        dialog->pasteClipboard();
        state.PauseTiming();
        dialog->revertToSaved (true, false);
        state.ResumeTiming();
    }
    state.counters["slots"] = slots;
    dialog->requestClose();
}
}

BENCHMARK (manageslotediting::BM_ManageClearThenPaste1024Cabs)->Unit (benchmark::kMillisecond);
