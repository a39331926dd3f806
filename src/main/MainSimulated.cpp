// The editor with a simulated unit registered in the MIDI port list, for
// machines without the hardware, and the simulated model service, firmware
// catalogue and preset exchange on 127.0.0.1 in place of the real ones.
//
// This build (never the product) reads three environment variables:
//   TARQON_SIM_PORT_NAME   one simulated unit on ports of this name instead of
//                          the usual set; runs side by side need their own
//                          names, since a unit's device lock is system-wide.
//   TARQON_STARTUP_TRACE   when set (to anything but "0"), the line of
//                          TARQON_EXIT_AFTER is preceded by one line per step
//                          of start-up ("trace <step> ..."): where the time
//                          to the first paint goes.
//   TARQON_EXIT_AFTER      "first-paint" or "connected[:ms]": when the main
//                          window is first painted, or ms milliseconds after a
//                          unit was accepted, print the milliseconds since the
//                          process started and the resident memory, then quit
//                          normally. Start-up and memory measurements use it.
#include "app/TarqonEditApplication.h"
#include "base/ServiceRegistry.h"
#include "device/link/MidiProcessing.h"
#include "main/ExitAfter.h"
#include "online/PresetExchangeClient.h"
#include "online/QVLAutoUpdate.h"
#include "platform/BackgroundThreads.h"
#include "platform/FirstChildStart.h"
#include "platform/Folders.h"
#include "platform/MidiDevices.h"
#include "platform/StartupTrace.h"
#include "updater/catalogue/FirmwareFeed.h"
#include "sim/SimFirmwareCatalogue.h"
#include "sim/SimEditorModelService.h"
#include "sim/SimPresetExchange.h"
#include "sim/SimBrowser.h"
#include "sim/SimUpdateFeed.h"
#include "sim/SimulatedSetup.h"
#include "sim/SimulatedUnit.h"

#include <future>

namespace
{
using exitafter::environment;

// The measurement's moments come from the main window.
class ExitAfter final : public exitafter::ExitAfter, public MainAppWindow::Observer
{
public:
    using exitafter::ExitAfter::ExitAfter;

    void windowPainted() override { exitafter::ExitAfter::windowPainted(); }
    void unitAccepted() override { exitafter::ExitAfter::unitAccepted(); }
};

struct SimulatedSetup
{
    SimulatedSetup()
    {
        // The registry is in place before the application object exists, so
        // that the transport it creates lists the simulated ports only; it
        // stays in place until the process ends, after the transport is gone.
        MidiDevices::setInstance (&devices);

        const auto trace = environment ("TARQON_STARTUP_TRACE");
        StartupTrace::setEnabled (trace.isNotEmpty() && trace != "0");
        {
            // The moment the program's own code first runs.
            const StartupTrace::Section section ("static-init");
        }

        // The simulation is begun while the window system's set-up waits for
        // its helper program, or else once that set-up is done.
        simulationAtChildStart = std::make_unique<FirstChildStart> ([this] { beginSimulation(); });

        TarqonEditApplication::setStartupHook ([this] {
            simulationAtChildStart->runNow();

            auto request = std::make_unique<ExitAfter> (environment ("TARQON_EXIT_AFTER"));
            if (request->isActive())
            {
                exitAfter = std::move (request);
                MainAppWindow::setObserver (exitAfter.get());
                exitAfter->start();
            }
        });

        TarqonEditApplication::setWindowHook ([this] {
            {
                const StartupTrace::Section section ("sim.wait");
                waitForSimulation();
            }
            // The transport listed the ports as the application's services
            // were made, before the units may have been: it lists them again,
            // so that the main window finds the units at its first look.
            if (auto* services = ServiceRegistry::getInstance())
                if (auto* transport = services->getMidiProcessing())
                    transport->refreshDeviceListsNow();
            // Signing in to the model service needs no desktop browser: its
            // sign-in page is fetched here and redirects to the editor's
            // loopback listener.
            signInBrowser = modelService->makeSignInBrowser (&desktopLauncher);
            Launcher::setInstance (signInBrowser.get());
        });

        TarqonEditApplication::setShutdownHook ([this] {
            // A start that ended before its window still had the units made.
            waitForSimulation();
            MainAppWindow::setObserver (nullptr);
            // The timer goes while JUCE's timer thread still runs: as part of
            // this static object it would end in static destruction, after
            // the timer thread and its lock are gone.
            exitAfter.reset();
            // Each unit unplugs itself and stops its thread.
            unit.reset();
            unregisterSimulatedUnits (devices);
            Launcher::setInstance (nullptr);
            signInBrowser.reset();
            // Unpins its configuration.
            modelService.reset();
            FirmwareSite::pin (std::nullopt);
            firmwareCatalogue.reset();
            PresetExchangeClient::pinBaseUrl (std::nullopt);
            presetExchange.reset();
            QVLAutoUpdate::pinFeedUrl (std::nullopt);
            updateFeed.reset();
        });
    }

    // The units build their presets and definitions, then the simulated
    // services start, on one worker while the editor loads its skin; the
    // window hook waits for it, so the units' ports are listed and the
    // services' addresses pinned before the main window opens. Nothing of the
    // editor reads those addresses before then. The two together end well
    // before that wait, and a second worker would only take a processor from
    // the window system's helper program. Without a thread the work runs at
    // the wait instead.
    void beginSimulation()
    {
        simulationReady = BackgroundThreads::launch ([this, portName = environment ("TARQON_SIM_PORT_NAME")] {
            makeUnits (portName);
            startServices();
        });
    }

    void makeUnits (const juce::String& portName)
    {
        const StartupTrace::Section section ("sim.units");
        if (portName.isNotEmpty())
        {
            SimulatedUnit::Options options;
            options.portName = portName;
            unit = std::make_unique<SimulatedUnit> (devices, options);
        }
        else
        {
            registerSimulatedUnits (devices);
        }
    }

    void startServices()
    {
        const StartupTrace::Section section ("sim.services");

        // The model service, pinned; its sign-in and model cache are kept
        // apart from the real editor's.
        modelService = std::make_unique<SimEditorModelService> (Folders::get().getAppDataFolder());

        // The firmware feed offers the next release for the unit.
        firmwareCatalogue = std::make_unique<SimFirmwareCatalogue>();
        FirmwareSite::pin (firmwareCatalogue->getBaseUrl());

        // The editor's update check reads the simulated update feed.
        updateFeed = std::make_unique<SimUpdateFeed>();
        QVLAutoUpdate::pinFeedUrl (updateFeed->getFeedUrl());

        // The preset exchange window searches the simulated exchange.
        presetExchange = std::make_unique<SimPresetExchange>();
        PresetExchangeClient::pinBaseUrl (presetExchange->getBaseUrl());
    }

    // The worker's future does not wait when dropped: a process that ends
    // without having waited for it waits here, before what it fills goes.
    ~SimulatedSetup()
    {
        // No child started from here on begins the simulation.
        simulationAtChildStart.reset();
        if (simulationReady.valid())
            simulationReady.wait();
    }

    void waitForSimulation()
    {
        if (simulationReady.valid())
            simulationReady.get();
    }

    VirtualMidiDevices devices;
    // The unit and the services are set by the worker that makes them, and
    // read once it was waited for (simulationReady).
    std::unique_ptr<SimulatedUnit> unit;
    std::unique_ptr<SimEditorModelService> modelService;
    // Opens every address but the sign-in page; outlives the browser.
    DesktopLauncher desktopLauncher;
    std::unique_ptr<SimBrowser> signInBrowser;
    std::unique_ptr<SimFirmwareCatalogue> firmwareCatalogue;
    std::unique_ptr<SimPresetExchange> presetExchange;
    std::unique_ptr<SimUpdateFeed> updateFeed;
    std::unique_ptr<FirstChildStart> simulationAtChildStart;
    // Only while the application runs, and only when a measurement is asked for.
    std::unique_ptr<ExitAfter> exitAfter;
    // Waited for as the setup ends, before what it fills goes.
    std::future<void> simulationReady;
};

SimulatedSetup setup;
}

// As the program starts (see Main.cpp): the skin document's preload begun
// with the application object.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return TarqonEditApplication::createForProgramStart();
}

JUCE_MAIN_FUNCTION_DEFINITION
