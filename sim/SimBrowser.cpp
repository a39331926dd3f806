#include "sim/SimBrowser.h"

SimBrowser::SimBrowser (const juce::String& o, Launcher* other) : origin (o), otherAddresses (other) {}

SimBrowser::~SimBrowser()
{
    waitForAll();
}

bool SimBrowser::openUrl (const juce::String& url)
{
    if (origin.isNotEmpty() && WebRequest::getOrigin (url) != origin)
        return otherAddresses != nullptr && otherAddresses->openUrl (url);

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

bool SimBrowser::openFile (const juce::File& file)
{
    return otherAddresses != nullptr && otherAddresses->openFile (file);
}

bool SimBrowser::openFolder (const juce::File& folder)
{
    return otherAddresses != nullptr && otherAddresses->openFolder (folder);
}

bool SimBrowser::revealFile (const juce::File& file)
{
    return otherAddresses != nullptr && otherAddresses->revealFile (file);
}

void SimBrowser::followPending()
{
    const juce::ScopedLock sl (lock);
    for (const auto& url : pending)
        threads.emplace_back ([this, url] { visit (url); });
    pending.clear();
}

void SimBrowser::visit (juce::String url)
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

juce::StringArray SimBrowser::getOpened() const
{
    const juce::ScopedLock sl (lock);
    return opened;
}

std::vector<WebRequest::Response> SimBrowser::getResponses() const
{
    const juce::ScopedLock sl (lock);
    return responses;
}

int SimBrowser::getFinishedCount() const
{
    const juce::ScopedLock sl (lock);
    return (int) responses.size();
}

void SimBrowser::waitForAll()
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
