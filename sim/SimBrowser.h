#pragma once

#include "platform/Launcher.h"
#include "platform/WebRequest.h"

#include <memory>
#include <thread>
#include <vector>

// A web browser for the simulated model service's sign-in, in the process: a
// Launcher that GETs the address it is asked to open on a thread of its own
// and follows the redirect to the loopback listener, as a desktop browser
// would. Tests use it as it is; it can refuse to open, hold the address until
// the test lets it go, and first ask the listener for another path.
//
// Given an address, it visits only that address (with any query or further
// path) and hands every other one to the launcher given for them (nothing is
// opened without one): the demonstration program answers its simulated
// service's sign-in page here and opens the rest in the desktop's browser.
class SimBrowser final : public Launcher
{
public:
    SimBrowser() = default;
    SimBrowser (const juce::String& visitedAddress, Launcher* otherAddresses);

    // Whether the browser visits the url itself.
    bool visits (const juce::String& url) const;
    ~SimBrowser() override;

    bool openUrl (const juce::String& url) override;
    bool openFile (const juce::File&) override;
    bool openFolder (const juce::File&) override;
    bool revealFile (const juce::File&) override;

    // openUrl answers false and does nothing.
    bool refuse = false;
    // The address is kept until followPending is called.
    bool hold = false;
    // Before the sign-in page, a GET of this path on the redirect's listener.
    juce::String firstListenerPath;

    void followPending();

    // The addresses it was asked to visit (not those handed on).
    juce::StringArray getOpened() const;
    // The answers of the visits that ended, in the order they ended.
    std::vector<WebRequest::Response> getResponses() const;
    int getFinishedCount() const;
    void waitForAll();

private:
    void visit (juce::String url);

    const juce::String visitedAddress;
    Launcher* const otherAddresses = nullptr;

    mutable juce::CriticalSection lock;
    juce::StringArray opened, pending;
    std::vector<WebRequest::Response> responses;
    std::vector<std::thread> threads;
};
