#include "sim/SimBrowser.h"

SimBrowser::SimBrowser (const juce::String& address, Launcher* other) : visitedAddress (address), otherAddresses (other) {}

bool SimBrowser::visits (const juce::String& url) const
{
    if (visitedAddress.isEmpty())
        return true;
    if (! url.startsWith (visitedAddress))
        return false;
    // The address itself, not one that merely begins like it.
    const auto next = url[visitedAddress.length()];
    return next == 0 || next == '?' || next == '/' || next == '#';
}

SimBrowser::~SimBrowser()
{
    waitForAll();
}

bool SimBrowser::openUrl (const juce::String& url)
{
    if (! visits (url))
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
