#pragma once

// The application started as the program starts it (resources, look-and-feel,
// layouts, main window), against a simulated unit on ports named after this
// process, with the program clock and the wall clock in the test's hands.
// The main window's own timer drives everything (at the tests' tick
// interval, support/TestSupport.h); tests pump the message loop until what
// they wait for holds.

#include <gtest/gtest.h>

#include "base/GlobalConfiguration.h"
#include "app/MainAppWindow.h"
#include "app/Tier3CommandTarget.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceLock.h"
#include "device/link/MidiProcessing.h"
#include "platform/EmbeddedArchives.h"
#include "platform/MidiDevices.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "sim/SimulatedUnit.h"
#include "sim/SimDefinitionCache.h"
#include "support/StartupCopies.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>
#include <unistd.h>

namespace apptest
{
class MainWindowFixture : public testsupport::TempHomeTest
{
protected:
    // Far enough from 0 that the first tick may already try the ports.
    static constexpr uint32_t clockStart = 100000;
    // Whether the application starts with a usable definitions cache of
    // the unit (set false before starting to have the editor read them).
    bool seedDefinitionCache = true;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        clock.set (clockStart);
        scopedClock = std::make_unique<ScopedProgramClock> (clock);
        TarqonEditApplication::setQuitHandler ([this] { ++quitRequests; });
    }

    void TearDown() override
    {
        input.reset();
        if (app != nullptr)
        {
            app->get().shutdown();
            app.reset();
        }
        for (auto folder : { "/var/tmp", "/tmp" })
            juce::File (folder).getChildFile (deviceLockName (16, portName, portName)).deleteFile();
        unit.reset();
        TarqonEditApplication::setQuitHandler (nullptr);
        // The transport thread read the clock until the application went.
        scopedClock.reset();
        TempHomeTest::TearDown();
    }

    // The unit, plugged in.
    SimulatedUnit& makeUnit (SimIdentity identity = {})
    {
        SimulatedUnit::Options options;
        options.portName = portName;
        options.identity = identity;
        unit = std::make_unique<SimulatedUnit> (devices, options);
        return *unit;
    }

    // The application object, its settings naming the unit's ports; the
    // window is not made yet.
    void makeApplication()
    {
        app = std::make_unique<testsupport::TestApplication>();
        settings()->midiIn = portName;
        settings()->midiOut = portName;
        if (seedDefinitionCache)
        {
            // The definitions the unit's first connection would have left:
            // Initialization finds them usable and reads none.
            const auto identity = unit != nullptr ? unit->withState ([] (SimUnitState& s) { return s.identity; })
                                                  : SimIdentity {};
            ASSERT_TRUE (writeSimDefinitionCache (identity, juce::File (settings()->effectDefsDir)));
            settings()->editorVersion = GlobalConfiguration::editorVersionNumber;
        }
        saveSettings();
    }

    // Start-up reads the settings file again: what a test sets before it
    // goes there first.
    void saveSettings() { ASSERT_TRUE (settings()->save()); }

    // Start-up from the embedded archive, as the program starts (with its
    // preload, read once per test process): the main window opens.
    MainAppWindow& startApplication()
    {
        if (app == nullptr)
            makeApplication();
        auto* archive = testsupport::startupArchive();
        EXPECT_NE (archive, nullptr);
        const auto preload = testsupport::copiedStartupPreload();
        EXPECT_TRUE (app->get().startUp (*archive, preload.get()));
        auto* window = app->get().getMainWindow();
        EXPECT_NE (window, nullptr);
        if (window != nullptr)
            window->startTimer (testsupport::tickIntervalMs);
        return *window;
    }

    MainAppWindow& window() { return *app->get().getMainWindow(); }
    K3GlobalConfiguration* settings() { return app->get().getConfiguration(); }
    K3DeviceManager* manager() { return app->get().getDeviceManager(); }
    MidiProcessing* transport() { return app->get().getMidiProcessing(); }

    bool isInitializationQueued()
    {
        return manager()->isInitialized();
    }

    // Until the window has accepted a unit (Initialization queued).
    bool waitUntilAccepted (int deadlineMs = 10000)
    {
        return testsupport::pumpUntil ([&] { return isInitializationQueued(); }, deadlineMs);
    }

    // Runs the message loop until the window has run the given number more
    // ticks, and for at least as long as that many ticks take at the
    // program's own pace: a test that lets the program settle for a few
    // ticks keeps that time whatever interval the tests tick at. A test that
    // waits for something to happen waits for it instead (pumpUntil).
    void runTicks (int count)
    {
        const int target = window().getNumTicksRun() + count;
        const double until = juce::Time::getMillisecondCounterHiRes() + count * (double) MainAppWindow::tickIntervalMs;
        testsupport::pumpUntil ([&] {
            return window().getNumTicksRun() >= target && juce::Time::getMillisecondCounterHiRes() >= until;
        }, 5000 + count * MainAppWindow::tickIntervalMs);
    }

    // The unit (made unless a test made it already) connected and idle with
    // the commands enabled, a window for the test's virtual pointer and
    // focus (input), and the main window holding that focus.
    void startConnectedWithInput()
    {
        if (unit == nullptr)
            makeUnit();
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        // Idle: the operations that the end of Initialization queues have
        // run as well.
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return app->get().getCommandTarget()->areCommandsEnabled(); }));
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    void focusMainWindow()
    {
        // The input window's virtual focus takes the grab; the focus-in
        // event the X server would send then is delivered here, since the
        // server's one real focus is shared by every test process.
        window().getPeer()->grabFocus();
        window().getPeer()->handleFocusGain();
        testsupport::pumpPending();
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_TRUE (focused != nullptr && focused->getTopLevelComponent() == &window());
    }

    juce::StringArray promptTexts() const { return prompts.getShownTexts(); }

    bool promptShownContaining (const juce::String& part) const
    {
        return promptsShownContaining (part) > 0;
    }

    // How many of the prompts shown contain the part.
    int promptsShownContaining (const juce::String& part) const
    {
        int n = 0;
        for (const auto& text : prompts.getShownTexts())
            n += text.contains (part) ? 1 : 0;
        return n;
    }

    const juce::String portName { "Tarqon III " + juce::String ((int) ::getpid()) };
    ManualProgramClock clock;
    std::unique_ptr<ScopedProgramClock> scopedClock;
    VirtualMidiDevices devices;
    ScopedMidiDevices scopedDevices { devices };
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    std::unique_ptr<SimulatedUnit> unit;
    std::unique_ptr<testsupport::TestApplication> app;
    std::unique_ptr<testsupport::WidgetWindow> input;
    int quitRequests = 0;
};
}
