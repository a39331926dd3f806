#include "support/TestBrowser.h"

namespace testsupport
{
TestBrowser::~TestBrowser()
{
    waitForAll();
}

bool TestBrowser::openUrl (const juce::String& url)
{
    const juce::ScopedLock sl (lock);
    opened.add (url);
    if (refuse)
        return false;
    if (hold)
        pending.add (url);
    else
        threads.emplace_back ([this, url] { visit (url); });
    return true;
}

void TestBrowser::followPending()
{
    const juce::ScopedLock sl (lock);
    for (const auto& url : pending)
        threads.emplace_back ([this, url] { visit (url); });
    pending.clear();
}

void TestBrowser::visit (juce::String url)
{
    if (firstListenerPath.isNotEmpty())
    {
        // The listener's address from the redirect_uri of the sign-in page.
        const auto query = url.fromFirstOccurrenceOf ("?", false, false);
        juce::String redirect;
        for (const auto& part : juce::StringArray::fromTokens (query, "&", {}))
            if (part.startsWith ("redirect_uri="))
                redirect = juce::URL::removeEscapeChars (part.fromFirstOccurrenceOf ("=", false, false));
        WebRequest::Options first;
        first.url = redirect.upToLastOccurrenceOf ("/", false, false) + firstListenerPath;
        first.connectionTimeoutMs = 5000;
        first.totalTimeoutMs = 10000;
        const auto response = WebRequest().perform (first);
        const juce::ScopedLock sl (lock);
        responses.push_back (response);
    }

    WebRequest::Options options;
    options.url = url;
    options.connectionTimeoutMs = 5000;
    options.totalTimeoutMs = 10000;
    const auto response = WebRequest().perform (options);
    const juce::ScopedLock sl (lock);
    responses.push_back (response);
}

juce::StringArray TestBrowser::getOpened() const
{
    const juce::ScopedLock sl (lock);
    return opened;
}

std::vector<WebRequest::Response> TestBrowser::getResponses() const
{
    const juce::ScopedLock sl (lock);
    return responses;
}

int TestBrowser::getFinishedCount() const
{
    const juce::ScopedLock sl (lock);
    return (int) responses.size();
}

void TestBrowser::waitForAll()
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
}
