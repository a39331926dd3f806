#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "manager/TarqonManageDialog.h"
#include "base/GlobalConfiguration.h"
#include "device/link/PresetDumpMessages.h"
#include "manager/TarqonManageThread.h"
#include "widgets/QvlScrollableListCtrl.h"

// The memory manager on a Mark II's cab tab (2048 slots of two user banks):
// entering the tab, rows and cells made from the name cache (target under
// 150 ms), one search over every cell (target under 10 ms), and the
// selection text of one tick over the 2048 cells (target under 0.2 ms).
// A save of 128 renamed presets against the simulated unit gives the time
// per preset.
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

void BM_ManageDialogSelectionTextCabTab (benchmark::State& state)
{
    BenchApplication app (true);
    auto* dialog = startOnMarkTwo (app, state);
    if (dialog == nullptr)
        return;
    dialog->setTab (nullptr, TarqonManageDialog::cabsTab);
    auto* list = dialog->getMemoryList();
    // Several cells selected, so the count runs over every slot.
    for (int i = 0; i < list->getNumCells(); i += 97)
        list->selectCell (i, true, false, false);
    for (auto _ : state)
        dialog->updateSelectionText();
    state.counters["cells"] = list->getNumCells();
    dialog->requestClose();
}

void BM_ManageDialogSave128Presets (benchmark::State& state)
{
    BenchApplication app (true);
    if (! app.startConnected (state))
        return;
    auto* manager = app.get().getDeviceManager();
    manager->queueRefreshPresetNames();
    BenchApplication::pumpUntil ([&] { return manager->isIdle(); }, 240000);
    auto* content = app.get().getMainWindow()->getContent();
    auto* dialog = content != nullptr ? content->getManageDialog() : nullptr;
    if (dialog == nullptr)
        return;
    if (auto* settings = app.get().getConfiguration())
        settings->promptManagerSave = false;
    constexpr int presets = 128;

    // Every preset's own dump, as the unit holds it.
    std::vector<juce::MemoryBlock> dumps;
    for (int i = 0; i < presets; ++i)
    {
        const auto words = app.getUnit()->withState ([i] (SimUnitState& s) { return s.getStoredPreset (i).getImage(); });
        PresetImage image;
        image.words.append (words.data(), words.size() * sizeof (uint16_t));
        juce::Array<juce::MidiMessage> frames;
        buildPresetDumpFrames (image, frames, 16);
        juce::MemoryBlock bytes;
        for (const auto& f : frames)
            bytes.append (f.getRawData(), (size_t) f.getRawDataSize());
        dumps.push_back (bytes);
    }

    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        dialog->setTab (nullptr, TarqonManageDialog::presetsTab);
        auto& list = *dialog->getCurrentList();
        for (int i = 0; i < presets; ++i)
        {
            list.setData (i, dumps[(size_t) i], false);
            list.setName (i, "Bench " + juce::String (round) + "." + juce::String (i), true);
        }
        ++round;
        state.ResumeTiming();

        dialog->confirmAndSave();
        BenchApplication::pumpUntil ([&] { return ! dialog->hasWorkerThread(); }, 600000);
    }
    state.counters["presets"] = presets;
    state.counters["seconds_per_preset"] = benchmark::Counter ((double) presets * (double) state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    dialog->requestClose();
}
}

BENCHMARK (managedialogbench::BM_ManageDialogSelectionTextCabTab)->Unit (benchmark::kMicrosecond);
BENCHMARK (managedialogbench::BM_ManageDialogSave128Presets)->Unit (benchmark::kSecond)->Iterations (1);
BENCHMARK (managedialogbench::BM_ManageDialogEnterCabTab)->Unit (benchmark::kMillisecond);
BENCHMARK (managedialogbench::BM_ManageDialogSearchCabTab)->Unit (benchmark::kMillisecond);
