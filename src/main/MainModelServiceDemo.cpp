// The model service demonstration screens as a program of their own: the
// editor never opens them. It runs the simulated TONE3000 service on
// 127.0.0.1 with a demonstration catalogue, points the one model service
// client at it, and shows the screens in one window, the full API
// demonstration screen at their root.
//
// Sign-in works without a desktop browser: the simulated service's sign-in
// page is visited in the process, which follows its redirect to the sign-in
// listener as a browser would. Every other address goes to the desktop's
// browser. The tokens and the model cache live in a folder of the program's
// own under the application-data folder, apart from the editor's.
//
// Like the simulated editor (never the product), it reads TARQON_EXIT_AFTER:
// "first-paint" prints the time to the first painted window and the resident
// memory, then quits.
#include "app/TarqonEditApplication.h"
#include "main/ExitAfter.h"
#include "modelsvc/demo/DemoWindow.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "sim/SimModelServiceDemoSetup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

namespace
{
constexpr const char* applicationName = "Tarqon-Edit III";
constexpr const char* applicationSubtitle = "TONE3000 demonstration screens";

class ModelServiceDemoApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Tarqon-Edit III TONE3000 Demonstration"; }
    const juce::String getApplicationVersion() override { return "0.1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            std::cerr << TarqonEditApplication::noDisplayText << std::endl;
            setApplicationReturnValue (1);
            quit();
            return;
        }

        setup = std::make_unique<SimModelServiceDemoSetup> (Folders::get().getAppDataFolder(), desktopLauncher);
        if (! setup->isRunning())
        {
            std::cerr << "The simulated TONE3000 service could not open a local port." << std::endl;
            setApplicationReturnValue (1);
            quit();
            return;
        }

        exitAfter = std::make_unique<exitafter::ExitAfter> (exitafter::environment ("TARQON_EXIT_AFTER"));
        look = std::make_unique<ui::ThemeAsDefaultLook>();
        window = std::make_unique<ui::DemoWindow> (applicationName, applicationSubtitle);
        if (exitAfter->isActive())
        {
            window->navigator->onFirstPaint = [this] { exitAfter->windowPainted(); };
            exitAfter->start();
        }
        window->setVisible (true);
    }

    void shutdown() override
    {
        // The screens first (a sign-in still waiting stops its listener),
        // then what they used, then the service they talked to.
        window.reset();
        look.reset();
        exitAfter.reset();
        setup.reset();
    }

    void systemRequestedQuit() override { quit(); }

    void anotherInstanceStarted (const juce::String&) override {}

private:
    DesktopLauncher desktopLauncher;
    std::unique_ptr<SimModelServiceDemoSetup> setup;
    std::unique_ptr<exitafter::ExitAfter> exitAfter;
    std::unique_ptr<ui::ThemeAsDefaultLook> look;
    std::unique_ptr<ui::DemoWindow> window;
};
}

START_JUCE_APPLICATION (ModelServiceDemoApplication)
