#include "platform/WorkerStop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace workerstop
{
namespace
{
void defaultReporter (const juce::String& threadName, int waitMs)
{
    juce::Logger::writeToLog ("Worker \"" + threadName + "\" did not stop within " + juce::String (waitMs)
                              + " ms; waiting for it to end.");
    jassertfalse;
}

std::atomic<OverrunReporter> reporter { &defaultReporter };
std::atomic<int> overruns { 0 };
}

OverrunReporter setOverrunReporter (OverrunReporter r) noexcept
{
    return reporter.exchange (r != nullptr ? r : &defaultReporter);
}

int getOverrunCount() noexcept
{
    return overruns.load();
}

bool stop (juce::Thread& thread, int waitMs, const std::function<void()>& cancel)
{
    // A worker may stop itself only by returning from run().
    jassert (juce::Thread::getCurrentThread() != &thread);

    thread.signalThreadShouldExit();
    // A worker sleeping in its own wait() wakes now.
    thread.notify();
    if (cancel)
        cancel();
    if (! thread.isThreadRunning())
        return true;
    if (thread.waitForThreadToExit (juce::jmax (0, waitMs)))
        return true;

    ++overruns;
    reporter.load() (thread.getThreadName(), waitMs);
    // Never killed: its waits are bounded, so it ends.
    thread.waitForThreadToExit (-1);
    return false;
}

bool stop (juce::Thread* thread, int waitMs, const std::function<void()>& cancel)
{
    return thread == nullptr || stop (*thread, waitMs, cancel);
}

bool stopPool (juce::ThreadPool& pool, int waitMs)
{
    bool inTime = true;
    const auto overrun = [&] (const juce::String& what) {
        inTime = false;
        ++overruns;
        reporter.load() (what, waitMs);
    };

    if (! pool.removeAllJobs (true, juce::jmax (0, waitMs)))
    {
        overrun ("a job of a thread pool");
        pool.removeAllJobs (true, -1);
    }

    // Each thread runs one retiring job: it marks its own thread to exit (a
    // pool thread leaves its loop after the job) and names it, so that it
    // can be waited for. A thread that has taken one takes no other.
    struct Retired
    {
        std::mutex mutex;
        std::condition_variable named;
        std::vector<juce::Thread*> threads;
    };
    auto retired = std::make_shared<Retired>();
    const int count = pool.getNumThreads();
    for (int i = 0; i < count; ++i)
        pool.addJob ([retired] {
            auto* self = juce::Thread::getCurrentThread();
            if (self != nullptr)
                self->signalThreadShouldExit();
            {
                const std::lock_guard<std::mutex> lg (retired->mutex);
                retired->threads.push_back (self);
            }
            retired->named.notify_all();
        });

    {
        std::unique_lock<std::mutex> ul (retired->mutex);
        const auto allNamed = [&] { return (int) retired->threads.size() >= count; };
        if (! retired->named.wait_for (ul, std::chrono::milliseconds (juce::jmax (0, waitMs)), allNamed))
        {
            ul.unlock();
            overrun ("a thread of a thread pool");
            ul.lock();
            retired->named.wait (ul, allNamed);
        }
    }
    for (auto* thread : retired->threads)
        if (thread != nullptr && ! stop (*thread, waitMs))
            inTime = false;
    return inTime;
}
}
