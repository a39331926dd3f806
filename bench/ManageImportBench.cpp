#include <benchmark/benchmark.h>

#include "BenchApplication.h"

#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "irnam/nam/NamMetadataViews.h"
#include "manager/TarqonManageDialog.h"
#include "sim/SimNamStore.h"
#include "sim/SimUnitState.h"
#include "sim/SimulatedUnit.h"
#include "widgets/QvlScrollableListCtrl.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

// The memory manager's file imports and NAM details:
// - ten mono WAV files (one second at 48 kHz each) dropped on the
//   full-resolution cab tab: read, converted to 65,536-sample IRs and
//   placed (target under 300 ms per file; "s/file" is the figure);
// - the metadata panel's per-tick refresh with an unchanged selection
//   (target under 20 µs per tick).
namespace manageimport
{
namespace
{
TarqonManageDialog* openDialog (BenchApplication& app, benchmark::State& state)
{
    if (! app.startConnected (state))
        return nullptr;
    auto* content = app.get().getMainWindow()->getContent();
    return content != nullptr ? content->getManageDialog() : nullptr;
}

void writeWav (const juce::File& file, int index)
{
    juce::WavAudioFormat format;
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 48000.0, 1, 24, {}, 0));
    if (writer == nullptr)
        return;
    stream.release();
    juce::AudioBuffer<float> buffer (1, 48000);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, (float) (std::exp (-i / (200.0 + index)) * std::cos (i * 0.1)));
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
}

void BM_ManageDropTenWavsOnTheFullResolutionTab (benchmark::State& state)
{
    BenchApplication app (true);
    if (app.getUnit() != nullptr)
        app.getUnit()->withState ([] (SimUnitState& s) {
            s.identity.markII = true;
            return 0;
        });
    auto* dialog = openDialog (app, state);
    if (dialog == nullptr)
        return;
    auto* manager = app.get().getDeviceManager();
    if (! manager->getOperation (OperationId::refreshCabinetNames).isRunning())
        manager->queueRefreshCabinetNames (false);
    BenchApplication::pumpUntil ([&] { return manager->isIdle(); }, 240000);
    dialog->setTab (nullptr, TarqonManageDialog::plenaraTab);

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("manage-import-bench", "", false);
    folder.createDirectory();
    juce::StringArray paths;
    for (int i = 0; i < 10; ++i)
    {
        const auto file = folder.getChildFile ("IR " + juce::String (i + 1) + ".wav");
        writeWav (file, i);
        paths.add (file.getFullPathName());
    }

    int placed = 0, read = 0;
    for (auto _ : state)
    {
        placed = 0;
        juce::OwnedArray<BROWSER_DATA> entries;
        read = entries.size();
        for (const auto& path : paths)
            dialog->readDroppedFile (path, true, entries);
        read = entries.size();
        for (int i = 0; i < entries.size(); ++i)
            placed += dialog->importEntry (entries[i], i) ? 1 : 0;
        state.PauseTiming();
        dialog->revertToSaved (true, false);
        state.ResumeTiming();
    }
    state.counters["read"] = read;
    state.counters["placed"] = placed;
    state.counters["slots"] = dialog->getCurrentList()->getSlotCount();
    // Seconds per file: ten files per iteration.
    state.counters["s/file"] = benchmark::Counter (10.0, benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
    dialog->requestClose();
    folder.deleteRecursively();
}

void BM_ManageRefreshNamPanelUnchanged (benchmark::State& state)
{
    BenchApplication app (true);
    if (app.getUnit() != nullptr)
        app.getUnit()->withState ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity) ? 0 : 1; });
    auto* dialog = openDialog (app, state);
    if (dialog == nullptr)
        return;
    auto* manager = app.get().getDeviceManager();
    manager->refreshNamModels();
    BenchApplication::pumpUntil ([&] { return manager->isIdle(); }, 60000);
    dialog->setTab (nullptr, TarqonManageDialog::namTab);
    auto* list = dialog->getMemoryList();
    if (list == nullptr || dialog->getNamMetadataView() == nullptr)
    {
        state.SkipWithError ("no NAM panel");
        return;
    }
    list->selectCell (0, true, true, false);
    list->grabKeyboardFocus();
    dialog->refreshNamMetadataPanel();

    for (auto _ : state)
        dialog->refreshNamMetadataPanel();
    dialog->requestClose();
}
}

BENCHMARK (manageimport::BM_ManageDropTenWavsOnTheFullResolutionTab)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (manageimport::BM_ManageRefreshNamPanelUnchanged)->Unit (benchmark::kMicrosecond);
