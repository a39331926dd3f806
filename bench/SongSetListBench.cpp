#include <benchmark/benchmark.h>
#include "../tests/support/PortPassForTests.h"

#include "device/link/MidiProcessing.h"
#include "perform/SongSetListThread.h"
#include "sim/SimSongParameters.h"
#include "sim/SimulatedUnit.h"

#include <memory>

// Exporting all songs (job 13) against the simulated unit, answering at
// once: 128 songs of 19 values, each one blocking round trip on the job's
// worker thread. The figure that matters is the time per round trip
// (counter "time_per_round_trip"; the target is a median under 2 ms on the
// CI machine).
namespace
{
// The song job thread on a benchmark's own transport (there is no
// application object here).
class BenchSongThread : public SongSetListThread
{
public:
    explicit BenchSongThread (MidiProcessing& midi) : SongSetListThread (firmware())
    {
        transport = &midi;
    }

    static FirmwareVersion firmware()
    {
        FirmwareVersion fw;
        fw.model = 16;
        fw.major = 33;
        return fw;
    }
};

void BM_ExportAllSongs (benchmark::State& state)
{
    VirtualMidiDevices devices;
    ScopedMidiDevices scoped { devices };
    SimulatedUnit unit { devices };
    unit.withState ([] (SimUnitState& s) {
        for (int song = 0; song < 128; ++song)
        {
            SimSongParameters::putName (s, 8470 + 5 * song, "Song " + juce::String (song));
            for (int section = 0; section < 6; ++section)
                SimSongParameters::putName (s, 9110 + 30 * song + 5 * section, "Part " + juce::String (section));
        }
    });
    auto transport = std::make_unique<MidiProcessing>();
    if (! transport->openPortsByName ("Tarqon III", "Tarqon III", true, PortPassForTests::pass()))
    {
        state.SkipWithError ("ports did not open");
        return;
    }

    int roundTrips = 0;
    for (auto _ : state)
    {
        unit.clearLog();
        BenchSongThread thread (*transport);
        thread.startExportSongs();
        while (thread.isThreadRunning())
            juce::Thread::sleep (1);
        if (thread.getFailedRequestCount() != 0)
        {
            state.SkipWithError ("requests failed");
            break;
        }
        roundTrips = static_cast<int> (unit.getLog().size());
    }

    state.counters["round_trips"] = roundTrips;
    // Seconds per round trip (shown with its SI prefix, "us" or "ms").
    state.counters["time_per_round_trip"] = benchmark::Counter (static_cast<double> (roundTrips),
                                                                benchmark::Counter::kIsIterationInvariantRate
                                                                    | benchmark::Counter::kInvert);
    transport.reset();
}
BENCHMARK (BM_ExportAllSongs)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (1.0)->Repetitions (5)->ReportAggregatesOnly (true);
}
