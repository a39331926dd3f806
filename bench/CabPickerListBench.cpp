// The block editor's cabinet picker list on the application connected to a
// simulated Mark II: every bank the Cab block's third cab offers (Factory 1
// and 2, User 1 and 2, User 3 (PN), Legacy, Scratchpad: about 4,400 items,
// each numbered, named and given its kind's badge or the empty colour).
// The unit's definitions (with the factory names) and its user cab names
// are read once before the measurement. Needs a display (run under
// xvfb-run).
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "device/engine/K3DeviceManager.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "sim/SimCabinetStore.h"

namespace
{
bool waitIdle (K3DeviceManager& manager, int deadlineMs)
{
    return BenchApplication::pumpUntil ([&] { return manager.isIdle(); }, deadlineMs);
}

void BM_CabPickerListAllBanks (benchmark::State& state)
{
    BenchApplication app (true);
    auto* unit = app.getUnit();
    unit->setMarkII (true);
    unit->withState ([] (SimUnitState& s) {
        // Every tenth user slot named, a third of them Hyvona.
        for (int i = 0; i < SimCabinetStore::slotsPerBank; i += 10)
            for (auto bank : { SimCabinetStore::user1, SimCabinetStore::user2 })
                s.cabinets.write (bank, i, s.identity,
                                  SimCabinetStore::makeIr ("User Cab " + juce::String (i + 1), i % 3 == 0 ? 0xA0 : 0x80,
                                                           (uint32_t) i));
        return 0;
    });
    if (! app.startConnected (state))
        return;
    auto& manager = *app.get().getDeviceManager();
    if (! manager.queueQueryAllParamDefinitions() || ! waitIdle (manager, 600000)
        || ! manager.queueRefreshCabinetNames (false) || ! waitIdle (manager, 600000))
    {
        state.SkipWithError ("the cabinet names were not read");
        return;
    }

    auto& window = *app.get().getMainWindow();
    window.stopTimer();
    auto& editor = *window.getContent()->getEffectEditor();
    editor.selectBlock ((uint16_t) EffectId::firstCab, false);

    for (auto _ : state)
        editor.buildCabPickerList (true, true, true, true, true, 2 * 1024 + 5);

    state.counters["items"] = (double) editor.getCabPickerItems().items.size();
    state.counters["banks"] = (double) editor.getCabPickerItems().banks.size();
}
} // namespace

BENCHMARK (BM_CabPickerListAllBanks)->Unit (benchmark::kMillisecond)->Iterations (50);
