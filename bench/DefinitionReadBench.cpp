#include <benchmark/benchmark.h>

#include "device/engine/K3DeviceManagerThread.h"
#include "device/link/MidiProcessing.h"
#include "model/K3EffectManager.h"
#include "sim/SimulatedUnit.h"

#include <memory>

// "Query All Param Definitions" against the simulated unit answering at once:
// every definition, every value string and the factory and legacy cabinet
// names, one blocking round trip after the other on the worker thread.
namespace
{
// The unit's worker, wired to the bench's own transport and effect
// manager (there is no application object here).
class BenchWorker : public K3DeviceManagerThread
{
public:
    BenchWorker (MidiProcessing& midi, EffectManager& effects)
        : K3DeviceManagerThread (firmware(), "BenchWorker")
    {
        transport = &midi;
        effectManager = &effects;
    }

    static FirmwareVersion firmware()
    {
        FirmwareVersion fw;
        fw.model = 16;
        fw.major = 33;
        return fw;
    }
};

void BM_ReadAllParamDefinitions (benchmark::State& state)
{
    VirtualMidiDevices devices;
    ScopedMidiDevices scoped { devices };
    SimulatedUnit unit { devices };
    auto transport = std::make_unique<MidiProcessing>();
    if (! transport->openPortsByName ("Tarqon III", "Tarqon III", true))
    {
        state.SkipWithError ("ports did not open");
        return;
    }

    K3EffectManager effects;
    int definitions = 0;
    for (auto _ : state)
    {
        BenchWorker worker (*transport, effects);
        worker.startOperation (2, 0);
        while (worker.isThreadRunning())
            juce::Thread::sleep (1);
        if (worker.hasFailed())
        {
            state.SkipWithError ("the reading did not finish");
            break;
        }
        definitions = effects.getTotalDefinitionCount();
    }
    state.counters["definitions"] = definitions;
    state.counters["requests_per_run"] = static_cast<double> (unit.getLog().size()) / static_cast<double> (state.iterations());
    transport.reset();
}
BENCHMARK (BM_ReadAllParamDefinitions)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (3.0);
}
