// The main window's tick while connected to the simulated unit: how long one
// timerCallback takes, with its 99th percentile. Needs a display.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/SingletonHolder.h"
#include "app/TarqonEditApplication.h"
#include "device/engine/K3DeviceManager.h"
#include "platform/EmbeddedArchives.h"
#include "platform/Folders.h"
#include "platform/MidiDevices.h"
#include "platform/UserPrompts.h"
#include "sim/SimulatedUnit.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace
{
bool pumpUntil (const std::function<bool()>& condition, int deadlineMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) deadlineMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}

void BM_MainWindowTickWhileConnected (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display (run under xvfb-run)");
        return;
    }

    const auto root = juce::File::createTempFile ("tarqon-tick-bench");
    root.createDirectory();
    RootedFolders folders (root);
    Folders::setInstance (&folders);
    ScriptedUserPrompts prompts;
    UserPrompts::setInstance (&prompts);
    VirtualMidiDevices devices;
    MidiDevices::setInstance (&devices);
    TarqonEditApplication::setQuitHandler ([] {});

    SimulatedUnit::Options options;
    options.portName = "Tarqon III tick " + juce::String ((int) ::getpid());
    auto unit = std::make_unique<SimulatedUnit> (devices, options);

    std::vector<double> durations;
    {
        auto app = makeBenchApplication();

        auto archive = EmbeddedArchives::openAppArchive();
        if (archive == nullptr || ! app->startUp (*archive))
        {
            state.SkipWithError ("start-up failed");
        }
        else
        {
            auto& window = *app->getMainWindow();
            auto* manager = app->getDeviceManager();
            const bool ready = pumpUntil ([&] { return window.isConnected() && manager->isInitialized()
                                                       && manager->getRunQueue().isEmpty(); }, 30000);
            if (! ready)
                state.SkipWithError ("the simulated unit did not connect");

            // The window's own timer stops; the benchmark calls the tick
            // itself, letting the message loop run between ticks as it would.
            window.stopTimer();
            for (auto _ : state)
            {
                if (! ready)
                    break;
                const auto start = std::chrono::steady_clock::now();
                window.timerCallback();
                const auto end = std::chrono::steady_clock::now();
                durations.push_back (std::chrono::duration<double, std::milli> (end - start).count());
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
            app->shutdown();
        }
        app.reset();
    }

    unit.reset();
    TarqonEditApplication::setQuitHandler (nullptr);
    MidiDevices::setInstance (nullptr);
    UserPrompts::setInstance (nullptr);
    Folders::setInstance (nullptr);
    root.deleteRecursively();

    if (! durations.empty())
    {
        std::sort (durations.begin(), durations.end());
        state.counters["p50_ms"] = durations[durations.size() / 2];
        state.counters["p99_ms"] = durations[(durations.size() * 99) / 100];
        state.counters["max_ms"] = durations.back();
    }
}
}

BENCHMARK (BM_MainWindowTickWhileConnected)->Iterations (3000)->Unit (benchmark::kMillisecond);
