#pragma once

#include "platform/Launcher.h"
#include "platform/WebRequest.h"

#include <memory>
#include <thread>
#include <vector>

namespace testsupport
{
// A web browser for sign-in tests: a Launcher that GETs the address it is
// asked to open on a thread of its own and follows the redirect to the
// loopback listener, as a desktop browser would. It can refuse to open, hold
// the address until the test lets it go, and first ask the listener for
// another path.
class TestBrowser final : public Launcher
{
public:
    ~TestBrowser() override;

    bool openUrl (const juce::String& url) override;
    bool openFile (const juce::File&) override { return false; }
    bool openFolder (const juce::File&) override { return false; }
    bool revealFile (const juce::File&) override { return false; }

    // openUrl answers false and does nothing.
    bool refuse = false;
    // The address is kept until followPending is called.
    bool hold = false;
    // Before the sign-in page, a GET of this path on the redirect's listener.
    juce::String firstListenerPath;

    void followPending();

    juce::StringArray getOpened() const;
    // The answers of the visits that ended, in the order they ended.
    std::vector<WebRequest::Response> getResponses() const;
    int getFinishedCount() const;
    void waitForAll();

private:
    void visit (juce::String url);

    mutable juce::CriticalSection lock;
    juce::StringArray opened, pending;
    std::vector<WebRequest::Response> responses;
    std::vector<std::thread> threads;
};
}
