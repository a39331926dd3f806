#include <benchmark/benchmark.h>
#include "../tests/support/PortPassForTests.h"

#include "bench/BenchWorker.h"
#include "device/link/MidiProcessing.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimulatedUnit.h"

#include <memory>

// "Query All Param Definitions" against the simulated unit at full scale,
// answering at once: every definition the editor reads, every value string
// and the factory and legacy cabinet names, one blocking round trip after
// the other on the worker thread. Counters: the requests one reading sends,
// the definitions and value strings it stores, the cabinet names among them,
// and the definitions the unit describes in all.
namespace
{
void BM_ReadAllParamDefinitions (benchmark::State& state)
{
    VirtualMidiDevices devices;
    ScopedMidiDevices scoped { devices };
    SimulatedUnit unit { devices };
    auto transport = std::make_unique<MidiProcessing>();
    if (! transport->openPortsByName ("Tarqon III", "Tarqon III", true, PortPassForTests::pass()))
    {
        state.SkipWithError ("ports did not open");
        return;
    }

    K3EffectManager effects;
    for (auto _ : state)
    {
        unit.clearLog();
        BenchWorker worker (*transport, effects);
        if (! worker.runJob (2, 0))
        {
            state.SkipWithError ("the reading did not finish");
            break;
        }
        // A reading that sent nothing measured nothing.
        if (unit.getLog().empty())
        {
            state.SkipWithError ("the reading sent no request to the unit");
            break;
        }
    }

    int definitions = 0, strings = 0, cabinetNames = 0;
    for (const auto type : effects.getBlockTypes())
        for (const auto& definition : effects.getDefinitionsOfType (type))
        {
            ++definitions;
            strings += definition->getValueStringCount();
            if (definition->getParamId() >= EffectManager::firstCabListParamId)
                cabinetNames += definition->getValueStringCount();
        }
    state.counters["requests"] = static_cast<double> (unit.getLog().size());
    state.counters["definitions"] = definitions;
    state.counters["value_strings"] = strings;
    state.counters["cabinet_names"] = cabinetNames;
    state.counters["described"] = SimBlockCatalogue::get().getDefinitionCount();
    transport.reset();
}
BENCHMARK (BM_ReadAllParamDefinitions)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (3.0);
}
