#include <benchmark/benchmark.h>
#include "../tests/support/PortPassForTests.h"

#include "bench/BenchWorker.h"
#include "device/link/MidiProcessing.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimulatedUnit.h"

#include <malloc.h>
#include <memory>

// The memory one simulated unit holds, after it has answered a full
// definition reading and a dump of every preset of a Mark II memory:
//   catalogue_MB  the block catalogue all units share (built once);
//   unit_MB       what the unit itself holds: the heap it gives back when
//                 it goes away (its state, its log, its thread);
//   total_MB      the two together;
//   rss_growth_MB how far the process's resident set grew meanwhile, the
//                 editor's side of the reading (transport, definitions)
//                 included.
namespace
{
double heapInUse()
{
    const auto info = mallinfo2();
    return static_cast<double> (info.uordblks + info.hblkhd);
}

double residentBytes()
{
    juce::StringArray fields;
    fields.addTokens (juce::File ("/proc/self/statm").loadFileAsString(), " ", "");
    return fields.size() > 1 ? static_cast<double> (fields[1].getLargeIntValue()) * 4096.0 : 0.0;
}

constexpr double megabyte = 1024.0 * 1024.0;

bool readPresetDump (MidiProcessing& transport, int number)
{
    SysExRequest request (SysExRequest::defaultTimeoutMs);
    PresetLocation location;
    location.bank = static_cast<uint32_t> (number / 128);
    location.slot = number % 128;
    request.setOwner (RequestOwner::job ("The benchmark"));
    if (! buildGetPresetDump (request, location, 16) || ! transport.enqueue (&request))
        return false;
    while (request.getState() == SysExRequest::pending)
        request.waitForChange (50);
    PresetImage image;
    return parsePresetDump (request, image);
}

void BM_SimulatedUnitMemory (benchmark::State& state)
{
    double catalogueBytes = 0, unitBytes = 0, rssGrowth = 0;
    for (auto _ : state)
    {
        const double beforeCatalogue = heapInUse();
        {
            const auto separate = SimBlockCatalogue::buildSeparate();
            catalogueBytes = heapInUse() - beforeCatalogue;
        }
        SimBlockCatalogue::get();

        VirtualMidiDevices devices;
        ScopedMidiDevices scoped { devices };
        K3EffectManager effects;
        const double rssBefore = residentBytes();
        double withUnit = 0;
        {
            SimulatedUnit::Options options;
            options.identity.markII = true;
            SimulatedUnit unit { devices, options };
            auto transport = std::make_unique<MidiProcessing>();
            if (! transport->openPortsByName ("Tarqon III", "Tarqon III", true, PortPassForTests::pass()))
            {
                state.SkipWithError ("ports did not open");
                return;
            }

            BenchWorker worker (*transport, effects);
            if (! worker.runJob (2, 0))
            {
                state.SkipWithError ("the definition reading did not finish");
                return;
            }
            for (int n = 0; n < 1024; ++n)
                if (! readPresetDump (*transport, n))
                {
                    state.SkipWithError ("a preset dump failed");
                    return;
                }

            transport.reset();
            rssGrowth = residentBytes() - rssBefore;
            withUnit = heapInUse();
        }
        unitBytes = withUnit - heapInUse();
    }
    state.counters["catalogue_MB"] = catalogueBytes / megabyte;
    state.counters["unit_MB"] = unitBytes / megabyte;
    state.counters["total_MB"] = (catalogueBytes + unitBytes) / megabyte;
    state.counters["rss_growth_MB"] = rssGrowth / megabyte;
}
BENCHMARK (BM_SimulatedUnitMemory)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1);
}
