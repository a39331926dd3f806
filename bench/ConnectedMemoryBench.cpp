// Resident memory of the simulated editor connected to its unit and idle:
// TarqonEditSimulated runs with TARQON_EXIT_AFTER=connected:10000, so it
// reports its resident memory ten seconds after the unit was accepted and
// quits. Several runs; the median is reported in MB. Needs a display (run
// under xvfb-run).
#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <vector>
#include "BenchPaths.h"

namespace
{
constexpr int runs = 3;

// One run: the resident memory in KiB the program reports, -1 on failure.
double residentKiBWhenIdle (const juce::String& program)
{
    juce::ChildProcess child;
    if (! child.start (program, juce::ChildProcess::wantStdOut))
        return -1.0;
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (90000);
    const auto line = output.fromFirstOccurrenceOf ("connected ms=", false, false);
    const auto kib = line.fromFirstOccurrenceOf ("rss_kib=", false, false);
    if (kib.isEmpty())
        return -1.0;
    return std::strtod (kib.upToFirstOccurrenceOf (" ", false, false).toRawUTF8(), nullptr);
}

void BM_ConnectedIdleResidentMemory (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display (run under xvfb-run)");
        return;
    }

    const auto home = juce::File::createTempFile ("tarqon-memory-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::setenv ("TARQON_EXIT_AFTER", "connected:10000", 1);
    ::setenv ("TARQON_SIM_PORT_NAME", ("Tarqon III memory " + juce::String ((int) ::getpid())).toRawUTF8(), 1);

    std::vector<double> values;
    for (auto _ : state)
        for (int i = 0; i < runs; ++i)
            values.push_back (residentKiBWhenIdle (TARQON_SIMULATED_PROGRAM));

    home.deleteRecursively();
    if (values.empty() || std::count (values.begin(), values.end(), -1.0) > 0)
    {
        state.SkipWithError ("the program did not report its memory once connected");
        return;
    }
    std::sort (values.begin(), values.end());
    state.counters["rss_MB"] = values[values.size() / 2] / 1024.0;
    state.counters["rss_max_MB"] = values.back() / 1024.0;
}
}

BENCHMARK (BM_ConnectedIdleResidentMemory)->Iterations (1)->Unit (benchmark::kMillisecond);
