#pragma once

#include "platform/WebRequest.h"

#include <set>
#include <vector>

// The exchanges of one web client in flight, by the request group each
// belongs to, so that a group, or all of them, can be ended at once.
//
// A group is a number from open(), live until cancel(). Numbers of 0 and
// below are work outside every group (a client's own shared work): always
// live, ended only by close() or, while they run, by cancelRunning().
// Thread-safe.
class WebRequestGroups
{
public:
    int open();
    // The group's exchanges in flight end at once, and its later ones fail
    // at once without being sent.
    void cancel (int group);
    // Cancels several groups as one step: all of them are cancelled before
    // any exchange of them ends, so a thread that one of those exchanges
    // frees sends nothing of the others.
    void cancel (const std::vector<int>& groups);
    // Ends the exchanges of the group that run now; later ones still run.
    void cancelRunning (int group);
    // Every exchange in flight ends, and every later one fails at once.
    void close();
    // Every later exchange fails at once and those of the groups in flight
    // end; work outside every group that is in flight already (a client's
    // own: a token refresh the service may have taken) runs on to its end,
    // unless close() or cancelRunning() ends it.
    void closeGroups();

    bool isLive (int group) const;
    bool isClosing() const;
    // The groups opened and not cancelled yet.
    std::vector<int> liveGroups() const;

    // Runs one exchange of the group on the calling thread, unless the group
    // is cancelled or the client closed: then it fails at once as cancelled.
    WebRequest::Response exchange (const WebRequest::Options& options, int group);

    // A job of a client's thread pool, with the group its request belongs to.
    class Job : public juce::ThreadPoolJob
    {
    public:
        Job (const juce::String& name, int g) : juce::ThreadPoolJob (name), group (g) {}
        const int group;
    };

    // Removes the group's jobs still waiting in the pool without running
    // them; the running ones are not waited for.
    static void removeQueuedJobs (juce::ThreadPool& pool, int group);

private:
    bool isLiveLocked (int group) const { return group <= 0 || live.count (group) > 0; }

    struct Running
    {
        WebRequest* request = nullptr;
        int group = 0;
    };

    mutable juce::CriticalSection lock;
    std::vector<Running> running;
    std::set<int> live;
    int last = 0;
    bool closing = false;
};
