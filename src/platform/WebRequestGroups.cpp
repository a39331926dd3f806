#include "platform/WebRequestGroups.h"

#include <algorithm>

int WebRequestGroups::open()
{
    const juce::ScopedLock sl (lock);
    const int group = ++last;
    live.insert (group);
    return group;
}

void WebRequestGroups::cancel (int group)
{
    cancel (std::vector<int> { group });
}

void WebRequestGroups::cancel (const std::vector<int>& groups)
{
    const juce::ScopedLock sl (lock);
    for (const int group : groups)
        if (group > 0)
            live.erase (group);
    for (auto& r : running)
        if (r.group > 0 && std::find (groups.begin(), groups.end(), r.group) != groups.end())
            r.request->cancel();
}

void WebRequestGroups::cancelRunning (int group)
{
    const juce::ScopedLock sl (lock);
    for (auto& r : running)
        if (r.group == group)
            r.request->cancel();
}

void WebRequestGroups::close()
{
    const juce::ScopedLock sl (lock);
    closing = true;
    for (auto& r : running)
        r.request->cancel();
}

void WebRequestGroups::closeGroups()
{
    const juce::ScopedLock sl (lock);
    closing = true;
    for (auto& r : running)
        if (r.group > 0)
            r.request->cancel();
}

bool WebRequestGroups::isLive (int group) const
{
    const juce::ScopedLock sl (lock);
    return isLiveLocked (group);
}

std::vector<int> WebRequestGroups::liveGroups() const
{
    const juce::ScopedLock sl (lock);
    return { live.begin(), live.end() };
}

bool WebRequestGroups::isClosing() const
{
    const juce::ScopedLock sl (lock);
    return closing;
}

void WebRequestGroups::removeQueuedJobs (juce::ThreadPool& pool, int group)
{
    struct GroupSelector final : juce::ThreadPool::JobSelector
    {
        explicit GroupSelector (int g) : group (g) {}
        bool isJobSuitable (juce::ThreadPoolJob* job) override
        {
            auto* grouped = dynamic_cast<Job*> (job);
            return grouped != nullptr && grouped->group == group;
        }
        const int group;
    } selector (group);
    pool.removeAllJobs (false, 0, &selector);
}

WebRequest::Response WebRequestGroups::exchange (const WebRequest::Options& options, int group)
{
    WebRequest request;
    {
        const juce::ScopedLock sl (lock);
        if (closing || ! isLiveLocked (group))
            request.cancel();
        else
            running.push_back ({ &request, group });
    }

    auto response = request.perform (options);

    {
        const juce::ScopedLock sl (lock);
        running.erase (std::remove_if (running.begin(), running.end(), [&request] (const Running& r) { return r.request == &request; }),
                       running.end());
    }
    return response;
}
