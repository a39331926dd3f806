// Start-up: milliseconds from process start to the first painted main window
// of the simulated editor, against a bare JUCE window program of the same
// build. Each program runs several times (alternating); the medians and
// their ratio are reported. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <vector>
#include "BenchPaths.h"

namespace
{
constexpr int runsPerProgram = 9;

// One run: the program's own figure for its first paint, -1 on failure.
double firstPaintMs (const juce::String& program)
{
    juce::ChildProcess child;
    if (! child.start (program, juce::ChildProcess::wantStdOut))
        return -1.0;
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    const auto line = output.fromFirstOccurrenceOf ("first-paint ms=", false, false);
    if (line.isEmpty())
        return -1.0;
    return std::strtod (line.upToFirstOccurrenceOf (" ", false, false).toRawUTF8(), nullptr);
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_StartupToFirstPaint (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display (run under xvfb-run)");
        return;
    }

    const auto home = juce::File::createTempFile ("tarqon-bench-home");
    home.createDirectory();
    const auto port = "Tarqon III bench " + juce::String ((int) ::getpid());
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::setenv ("TARQON_EXIT_AFTER", "first-paint", 1);
    ::setenv ("TARQON_SIM_PORT_NAME", port.toRawUTF8(), 1);

    std::vector<double> editor, bare;
    for (auto _ : state)
    {
        editor.clear();
        bare.clear();
        for (int i = 0; i < runsPerProgram; ++i)
        {
            editor.push_back (firstPaintMs (TARQON_SIMULATED_PROGRAM));
            bare.push_back (firstPaintMs (TARQON_BARE_WINDOW_PROGRAM));
        }
    }

    home.deleteRecursively();
    if (std::count (editor.begin(), editor.end(), -1.0) > 0 || std::count (bare.begin(), bare.end(), -1.0) > 0)
    {
        state.SkipWithError ("a program did not report its first paint");
        return;
    }
    const auto editorMedian = median (editor);
    const auto bareMedian = median (bare);
    state.counters["editor_ms"] = editorMedian;
    state.counters["bare_ms"] = bareMedian;
    state.counters["ratio"] = bareMedian > 0.0 ? editorMedian / bareMedian : 0.0;
}
}

BENCHMARK (BM_StartupToFirstPaint)->Iterations (1)->Unit (benchmark::kMillisecond);
