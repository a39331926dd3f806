#pragma once

#include "app/K3SingletonContainer.h"
#include "app/MainAppWindow.h"
#include "app/Tier3Application.h"
#include "platform/SingleInstanceLock.h"

#include <functional>
#include <memory>

// The application object of the device. Its container creates every
// long-lived manager when the object is constructed and destroys them when it
// is deleted; initialise() loads the resources, the skinned look-and-feel and
// the layouts and opens the main window; shutdown() stops the device threads
// and the transport and saves the settings.
class TarqonEditApplication : public Tier3Application
{
public:
    TarqonEditApplication();
    ~TarqonEditApplication() override;

    // Start-up: a display is needed; then the single-instance rule; then
    // startUp() with the embedded resource archive.
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    // Asks the main window first; without one the program quits at once.
    void systemRequestedQuit() override;

    // The part of start-up that works from the resource archive: skin,
    // look-and-feel, settings, tooltips, texts, device models and layouts,
    // then the main window. False (the quit already asked for, no window)
    // when the skin cannot be loaded.
    bool startUp (juce::ZipFile& archive);

    MainAppWindow* getMainWindow() const noexcept { return mainWindow.get(); }

    // Whether start-up asked to quit before the message loop: no display,
    // another instance, or resources that failed.
    bool wasStartRefused() const noexcept { return startRefused; }

    // Called at the start of initialise, before anything else; the simulated
    // build registers its units here.
    static void setStartupHook (std::function<void()> hook);
    // Called at the end of shutdown, after every window is gone.
    static void setShutdownHook (std::function<void()> hook);
    // Replaces posting JUCE's quit message (tests, whose message loop must go
    // on); nullptr restores it.
    static void setQuitHandler (std::function<void()> handler);

    // The line written to the standard error when there is no display.
    static constexpr const char* noDisplayText =
        "Tarqon-Edit III needs a graphical desktop: no display was found (DISPLAY is not set or cannot be opened). "
        "On a machine without one, run it under xvfb-run.";

    // The supported devices: {model, major, minor, flag}.
    static constexpr int supportedModel = 16;

private:
    void requestQuit();

    // Members in this order: the container is destroyed before a main window
    // that would still exist.
    std::unique_ptr<MainAppWindow> mainWindow;
    K3SingletonContainer container;
    std::unique_ptr<SingleInstanceLock> instanceLock;
    bool startRefused = false;
    bool saveSettingsAtShutdown = true;
};
