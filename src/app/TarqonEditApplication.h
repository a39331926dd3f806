#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// The application object. It owns the main window for the length of the run.
class TarqonEditApplication : public juce::JUCEApplication
{
public:
    TarqonEditApplication();
    ~TarqonEditApplication() override;

    const juce::String getApplicationName() override { return "Tarqon-Edit III"; }
    const juce::String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return false; }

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
    std::unique_ptr<MainWindow> mainWindow;
};
