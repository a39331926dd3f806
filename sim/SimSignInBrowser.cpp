#include "sim/SimSignInBrowser.h"

#include "platform/WebRequest.h"

SimSignInBrowser::SimSignInBrowser (const juce::String& serviceBaseUrl) : serviceBase (serviceBaseUrl + "/") {}

SimSignInBrowser::~SimSignInBrowser()
{
    waitForAll();
}

bool SimSignInBrowser::openUrl (const juce::String& url)
{
    if (! url.startsWith (serviceBase))
        return desktop.openUrl (url);

    const juce::ScopedLock sl (lock);
    threads.emplace_back ([url] {
        WebRequest::Options options;
        options.url = url;
        options.connectionTimeoutMs = 5000;
        options.totalTimeoutMs = 10000;
        WebRequest().perform (options);
    });
    return true;
}

void SimSignInBrowser::waitForAll()
{
    std::vector<std::thread> running;
    {
        const juce::ScopedLock sl (lock);
        running.swap (threads);
    }
    for (auto& t : running)
        if (t.joinable())
            t.join();
}
