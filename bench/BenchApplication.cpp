#include "BenchApplication.h"

#include "app/MainAppWindow.h"
#include "base/SingletonHolder.h"
#include "device/engine/K3DeviceManager.h"
#include "platform/EmbeddedArchives.h"
#include "skin/K3SkinManager.h"
#include "widgets/QvlLookAndFeel.h"
#include "base/GlobalConfiguration.h"
#include "sim/SimDefinitionCache.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
juce::JUCEApplicationBase* noApplication() { return nullptr; }
}

BenchApplication::BenchApplication (bool withUnit)
{
    root = juce::File::createTempFile ("tarqon-bench");
    root.createDirectory();
    folders = std::make_unique<RootedFolders> (root);
    Folders::setInstance (folders.get());
    UserPrompts::setInstance (&prompts);
    MidiDevices::setInstance (&devices);
    TarqonEditApplication::setQuitHandler ([] {});

    if (withUnit)
    {
        SimulatedUnit::Options options;
        options.portName = "Tarqon III bench " + juce::String ((int) ::getpid());
        unit = std::make_unique<SimulatedUnit> (devices, options);
    }

    SingletonHolderBase::beginNewRunForTesting();
    const auto previous = juce::JUCEApplicationBase::createInstance;
    juce::JUCEApplicationBase::createInstance = &noApplication;
    app = std::make_unique<TarqonEditApplication>();
    juce::JUCEApplicationBase::createInstance = previous;
}

BenchApplication::~BenchApplication()
{
    if (lookAndFeelSet)
        juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    if (started)
        app->shutdown();
    app.reset();
    unit.reset();
    TarqonEditApplication::setQuitHandler (nullptr);
    MidiDevices::setInstance (nullptr);
    UserPrompts::setInstance (nullptr);
    Folders::setInstance (nullptr);
    folders.reset();
    root.deleteRecursively();
}

bool BenchApplication::startConnected (int deadlineMs)
{
    // The definitions the unit's first connection would have left, so that
    // start-up reads none.
    if (auto* settings = app->getConfiguration(); settings != nullptr && unit != nullptr)
    {
        const auto identity = unit->withState ([] (SimUnitState& s) { return s.identity; });
        writeSimDefinitionCache (identity, juce::File (settings->effectDefsDir));
        settings->editorVersion = GlobalConfiguration::editorVersionNumber;
        settings->readPresetsAtStartup = false;
        settings->readCabsAtStartup = false;
        settings->save();
    }

    auto archive = EmbeddedArchives::openAppArchive();
    if (archive == nullptr || ! app->startUp (*archive))
    {
        error = "start-up failed";
        return false;
    }
    started = true;

    auto* window = app->getMainWindow();
    auto* manager = app->getDeviceManager();
    if (window == nullptr || manager == nullptr
        || ! pumpUntil ([&] { return window->isConnected() && manager->isInitialized()
                                     && manager->isIdle(); }, deadlineMs))
    {
        error = "the simulated unit did not connect";
        return false;
    }
    return true;
}

bool BenchApplication::loadResources()
{
    auto archive = EmbeddedArchives::openAppArchive();
    if (archive == nullptr || ! app->loadApplicationResources (*archive, "__components.xml", 2.0))
    {
        error = "the skin did not load";
        return false;
    }
    auto& lookAndFeel = app->getQvlLookAndFeel();
    lookAndFeel.applySkin (app->getSkinManager());
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    lookAndFeelSet = true;
    return true;
}

bool BenchApplication::startConnected (benchmark::State& state)
{
    return startOrSkip (state, [this] { return startConnected(); });
}

bool BenchApplication::loadResources (benchmark::State& state)
{
    return startOrSkip (state, [this] { return loadResources(); });
}

bool BenchApplication::startOrSkip (benchmark::State& state, const std::function<bool()>& start)
{
    if (! hasDisplay())
        error = "needs a display (run under xvfb-run)";
    else if (start())
        return true;
    state.SkipWithError (error);
    return false;
}

bool BenchApplication::hasDisplay()
{
    return std::getenv ("DISPLAY") != nullptr;
}

bool BenchApplication::pumpUntil (const std::function<bool()>& condition, int deadlineMs)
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
