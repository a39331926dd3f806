#include "platform/WorkerStop.h"

#include <atomic>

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
}
