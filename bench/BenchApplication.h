#pragma once

// The program's application object for a benchmark, as the program makes
// it: settings and files under a temporary root, the prompts scripted, the
// MIDI ports virtual, and, when asked, a simulated unit on ports named after
// this process. Start-up opens the main window as the program does; or only
// the skin and the look-and-feel are loaded, for widgets measured alone.
//
//     BenchApplication app (true);
//     if (! app.startConnected (state))
//         return;
//     ... app.get().getMainWindow() ...
//
// Benchmarks that open windows need a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include "app/TarqonEditApplication.h"
#include "platform/Folders.h"
#include "platform/MidiDevices.h"
#include "platform/UserPrompts.h"
#include "sim/SimulatedUnit.h"

#include <functional>
#include <memory>

class BenchApplication
{
public:
    explicit BenchApplication (bool withUnit);
    ~BenchApplication();

    TarqonEditApplication& get() noexcept { return *app; }
    SimulatedUnit* getUnit() noexcept { return unit.get(); }

    // Start-up from the embedded archive, then waits until the window has
    // the unit connected and the device manager is idle.
    bool startConnected (int deadlineMs = 30000);
    // Only the skin from the embedded archive, with the look-and-feel made
    // the default.
    bool loadResources();

    // The same for a benchmark's body: without a display, or when the
    // start-up fails, the benchmark is skipped with the reason and the
    // answer is false.
    bool startConnected (benchmark::State& state);
    bool loadResources (benchmark::State& state);

    // Why the last call failed.
    const char* getError() const noexcept { return error; }

    static bool hasDisplay();
    static bool pumpUntil (const std::function<bool()>& condition, int deadlineMs);

private:
    bool startOrSkip (benchmark::State& state, const std::function<bool()>& start);

    juce::File root;
    std::unique_ptr<RootedFolders> folders;
    ScriptedUserPrompts prompts;
    VirtualMidiDevices devices;
    std::unique_ptr<SimulatedUnit> unit;
    std::unique_ptr<TarqonEditApplication> app;
    bool started = false, lookAndFeelSet = false;
    const char* error = "";
};
