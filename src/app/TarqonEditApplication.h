#pragma once

#include "app/K3SingletonContainer.h"
#include "app/Tier3Application.h"

#include <functional>

// The application object of the device. Its container creates every
// long-lived manager when the object is constructed and destroys them when it
// is deleted; initialise() opens the main window and shutdown() saves the
// settings.
class TarqonEditApplication : public Tier3Application
{
public:
    TarqonEditApplication();
    ~TarqonEditApplication() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}

    // Called at the start of initialise, before anything else; the simulated
    // build registers its units here.
    static void setStartupHook (std::function<void()> hook);
    // Called at the end of shutdown, after every window is gone.
    static void setShutdownHook (std::function<void()> hook);

private:
    class MainWindow;
    // Members in this order: the container is destroyed before a main window
    // that would still exist.
    std::unique_ptr<MainWindow> mainWindow;
    K3SingletonContainer container;
};
