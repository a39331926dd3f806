#pragma once

#include "platform/Launcher.h"

#include <thread>
#include <vector>

// The simulated program's web browser: addresses on the simulated model
// service (its sign-in page) are fetched on a thread of their own, following
// the redirect to the sign-in's loopback listener as a desktop browser
// would, so that signing in works without one. Every other address goes to
// the desktop's opener.
class SimSignInBrowser final : public Launcher
{
public:
    explicit SimSignInBrowser (const juce::String& serviceBaseUrl);
    // Waits for the visits still running.
    ~SimSignInBrowser() override;

    bool openUrl (const juce::String& url) override;
    bool openFile (const juce::File& file) override { return desktop.openFile (file); }
    bool openFolder (const juce::File& folder) override { return desktop.openFolder (folder); }
    bool revealFile (const juce::File& file) override { return desktop.revealFile (file); }

    void waitForAll();

private:
    const juce::String serviceBase;
    DesktopLauncher desktop;
    juce::CriticalSection lock;
    std::vector<std::thread> threads;

    JUCE_DECLARE_NON_COPYABLE (SimSignInBrowser)
};
