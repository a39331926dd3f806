#include "app/TarqonEditApplication.h"

#include "library/K3BlockLibraryManager.h"
#include "library/PresetTranslatorTier3.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "app/ModelServiceSettings.h"
#include "app/StartupReading.h"
#include "app/Tier3CommandTarget.h"
#include "app/WindowSystemLibraries.h"
#include "controls/K3ControlManager.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "irnam/nam/NamModelDropdown.h"
#include "model/K3EffectLayoutManager.h"
#include "model/LayoutDocuments.h"
#include "platform/EmbeddedArchives.h"
#include "platform/Folders.h"
#include "platform/StartupTrace.h"
#include "skin/K3SkinManager.h"

#include <atomic>
#include <csignal>
#include <iostream>

#include <signal.h>

namespace
{
std::function<void()>& startupHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& windowHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& shutdownHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& quitHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The devices this editor supports: {model id, major, minor, flag}.
constexpr Tier3DeviceManager::SupportedModel supportedModels[] = { { 16, 3, 2, 0 } };
}

//==============================================================================
namespace
{
std::atomic<bool> interruptReceived { false };

void onTerminalInterrupt (int)
{
    interruptReceived.store (true);
}
} // namespace

// Takes SIGINT from the framework's handler; its timer hands it to the
// application's quit on the message thread.
class TarqonEditApplication::InterruptWatch final : private juce::Timer
{
public:
    static constexpr int pollIntervalMs = 100;

    InterruptWatch()
    {
        interruptReceived.store (false);
        struct sigaction action {};
        action.sa_handler = onTerminalInterrupt;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;
        installed = sigaction (SIGINT, &action, &previous) == 0;
        startTimer (pollIntervalMs);
    }

    ~InterruptWatch() override
    {
        stopTimer();
        if (installed)
            sigaction (SIGINT, &previous, nullptr);
    }

private:
    void timerCallback() override
    {
        if (! interruptReceived.exchange (false))
            return;
        // Posted: the quit's question runs its own loop, never inside this
        // timer's callback.
        juce::MessageManager::callAsync ([] {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
    }

    struct sigaction previous {};
    bool installed = false;
};

// The base receives the container's address before the container is built.
TarqonEditApplication::TarqonEditApplication() : Tier3Application (&container) {}

TarqonEditApplication::TarqonEditApplication (std::unique_ptr<StartupPreload> preload)
    : Tier3Application (&container), startupPreload (std::move (preload))
{
}

TarqonEditApplication* TarqonEditApplication::createForProgramStart()
{
    // Before any worker begins: see WindowSystemLibraries.
    {
        const StartupTrace::Section section ("windowSystem.libraries");
        WindowSystemLibraries::loadAhead();
    }
    std::shared_ptr<juce::ZipFile> archive;
    {
        const StartupTrace::Section section ("archive.open");
        archive = EmbeddedArchives::openAppArchive();
    }
    auto preload = StartupPreload::beginSkinDocument (std::move (archive));
    // The application object's making sets up the window system, which may
    // start a helper program and wait for it: the rest of the reading begins
    // then, on workers, instead of after that wait. The fonts, the longest
    // chain, begin at once.
    if (preload != nullptr)
    {
        preload->beginFonts();
        // The layout model is filled on the layout documents' worker, into a
        // model of its own that start-up's takes over.
        preload->fillLayoutModelAhead ([] { return std::make_unique<K3EffectLayoutManager>(); });
        preload->beginResourcesAtFirstChildStart();
    }
    return new TarqonEditApplication (std::move (preload));
}

TarqonEditApplication::~TarqonEditApplication()
{
    instanceLock.reset();
}

void TarqonEditApplication::setStartupHook (std::function<void()> hook)  { startupHook() = std::move (hook); }
void TarqonEditApplication::setWindowHook (std::function<void()> hook)   { windowHook() = std::move (hook); }
void TarqonEditApplication::setShutdownHook (std::function<void()> hook) { shutdownHook() = std::move (hook); }
void TarqonEditApplication::setQuitHandler (std::function<void()> handler) { quitHandler() = std::move (handler); }

void TarqonEditApplication::requestQuit()
{
    if (quitHandler())
        quitHandler()();
    else
        quit();
}

void TarqonEditApplication::initialise (const juce::String&)
{
    // Without a display no window can be made: say so, and leave the
    // settings as they are.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << noDisplayText << std::endl;
        startRefused = true;
        saveSettingsAtShutdown = false;
        setApplicationReturnValue (1);
        requestQuit();
        return;
    }

    if (startupHook())
    {
        const StartupTrace::Section section ("startup-hook");
        startupHook()();
    }

    if (! isMoreThanOneInstanceAllowedBySettings())
    {
        instanceLock = std::make_unique<SingleInstanceLock> (Folders::get().getAppDataFolder());
        const auto outcome = instanceLock->acquire ([this] (const juce::String&) { anotherInstanceStarted ({}); });
        if (outcome == SingleInstanceLock::Outcome::heldElsewhere)
        {
            // The running instance tells the user; this one ends quietly.
            instanceLock->notifyRunningInstance();
            instanceLock.reset();
            startRefused = true;
            requestQuit();
            return;
        }
    }

    // The entry point began reading the skin document; the rest of the
    // linked archive's reading begins now that the start goes on, unless a
    // helper program's start began it already.
    auto preload = std::move (startupPreload);
    if (preload == nullptr)
    {
        const StartupTrace::Section section ("archive.open");
        preload = StartupPreload::beginSkinDocument (EmbeddedArchives::openAppArchive());
    }
    if (preload == nullptr)
    {
        // A program without its archive cannot load its skin either.
        juce::ZipFile empty (new juce::MemoryInputStream (nullptr, 0, false), true);
        startUp (empty);
        return;
    }
    preload->beginResources();
    startUp (preload->getArchive(), preload.get());
}

bool TarqonEditApplication::startUp (juce::ZipFile& archive, StartupPreload* preload)
{
    const StartupTrace::Section wholeSection ("startUp");
    // The layout documents are read into the layout model on a worker while
    // the skin, look-and-feel, settings and texts load and the main window
    // is made; the model is not touched here until the reading is waited
    // for: by the window's first reader of the model, or before the window
    // is shown.
    layoutReading = preload != nullptr
                        ? std::make_unique<StartupReading> ([preload] { return preload->takePreparedLayouts(); },
                                                            getLayoutManager())
                        : std::make_unique<StartupReading> (archive, getLayoutManager());
    if (! loadApplicationResources (archive, StartupPreload::skinDocumentName, 2.0, preload))
    {
        layoutReading.reset();
        startRefused = true;
        requestQuit();
        return false;
    }

    auto& lookAndFeel = getQvlLookAndFeel();
    {
        const StartupTrace::Section section ("lookandfeel.applySkin");
        lookAndFeel.applySkin (getSkinManager());
    }

    // The controls' records are read when the first control is made, or
    // once the first window has painted: that window shows no block's
    // controls.
    if (auto* controls = getControlManager())
        controls->readGenericControlsOnFirstUse (getSkinManager());
    // The NAM Player's controls come from their own subsystem.
    NamModelDropdown::installControlCreators();
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);

    if (auto* manager = getDeviceManager())
        for (const auto& model : supportedModels)
            manager->addSupportedModel (model);

    auto* settings = getConfiguration();
    if (settings != nullptr)
    {
        // The second load of the run (the container made the first).
        const StartupTrace::Section section ("settings.load");
        settings->load();
        t3k::ServiceConfig::setCurrent (modelServiceConfigFrom (*settings));
        if (settings->showTooltips)
            setTooltipsEnabled (true);
    }

    // The block library: its folder from the settings, the models whose
    // blocks it takes; it stays empty until the first library load.
    if (auto* library = getBlockLibrary())
    {
        library->setSettings (settings);
        library->setAcceptedModels (K3BlockLibraryManager::ownModelRows);
        library->setAcceptedModels (K3BlockLibraryManager::siblingModelRows);
        library->checkLibraryDirectory();
    }

    if (auto* texts = getTextStore())
    {
        texts->setTables (textStoreKeyNames, textStoreDefaultTexts);
        texts->setLanguage (settings != nullptr ? settings->language : 1);
    }

    // The names of a bank file's presets, for choosing one of them.
    if (auto* target = getCommandTarget())
        target->setPresetDumpReader (&presetNameReader);

    // Presets of the unit's sibling models are converted for the connected
    // unit by the container's translator.
    if (auto* manager = getDeviceManager())
        manager->setPresetConverter (getPresetTranslator());

    if (windowHook())
    {
        const StartupTrace::Section section ("window-hook");
        windowHook()();
    }

    mainWindow.reset();
    {
        const StartupTrace::Section section ("mainwindow.create");
        mainWindow = std::make_unique<MainAppWindow> (false);
    }
    // The messages of layout documents that failed come before the window.
    {
        const StartupTrace::Section section ("layouts.load");
        layoutReading->reportLayoutFailures();
    }
    layoutReading.reset();
    mainWindow->show();
    interruptWatch = std::make_unique<InterruptWatch>();
    return true;
}

void TarqonEditApplication::layoutModelNeeded()
{
    if (layoutReading != nullptr)
        layoutReading->waitForModel();
}

void TarqonEditApplication::shutdown()
{
    interruptWatch.reset();
    mainWindow = nullptr;

    // The engine's threads are told to stop first, then the transport stops:
    // its thread cancels the request in flight and everything queued, so a
    // thread waiting on a unit that no longer answers returns at once
    // instead of waiting out the request's time-out (or, past its own stop
    // wait, being killed mid-job). Only then are the engine's threads joined.
    auto* manager = getDeviceManager();
    if (manager != nullptr)
        manager->signalThreadsToStop();

    // The quit passed the gate before the shut-down began: this is its end.
    const PortPass pass { PortPass::Issued {} };
    auto* transport = getMidiProcessing();
    if (transport != nullptr)
        transport->stopProcessing (pass);

    if (manager != nullptr)
        manager->stopThreads();

    if (transport != nullptr)
    {
        transport->closeOutput (pass);
        transport->closeInput (pass);
    }

    // The message loop has ended, so no box can be shown any more; a failed
    // save is at least not silent.
    if (saveSettingsAtShutdown)
        if (auto* settings = getConfiguration())
            if (! settings->save())
                std::cerr << "Tarqon-Edit III: " << settings->getLastSaveError() << std::endl;

    instanceLock.reset();

    if (shutdownHook())
        shutdownHook()();
}

void TarqonEditApplication::systemRequestedQuit()
{
    if (mainWindow != nullptr && ! mainWindow->canQuit())
        return;
    requestQuit();
}
