#include "platform/StartupTrace.h"

#include "platform/ProcessFigures.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace
{
struct Record
{
    const char* name;
    bool onMainThread;
    double startMs;
    double wallMs;
    double cpuMs;
    long faults;
};

struct TraceState
{
    std::mutex lock;
    std::vector<Record> records;
    // The process's age when the trace was switched on, and the steady clock
    // then: later readings are that age plus the steady clock's advance.
    double baseAgeMs = 0.0;
    std::chrono::steady_clock::time_point baseTime;
    std::thread::id mainThread;
};

std::atomic<bool> enabled { false };

TraceState& state()
{
    static TraceState s;
    return s;
}

double nowMs()
{
    auto& s = state();
    const auto advance = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - s.baseTime);
    return s.baseAgeMs + advance.count();
}

double threadCpuMs()
{
    timespec now {};
    if (::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0.0;
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

// The calling thread's page faults so far: memory touched for the first
// time costs a fault each page, which shows in the processor time.
long threadFaults()
{
    rusage usage {};
    if (::getrusage (RUSAGE_THREAD, &usage) != 0)
        return 0;
    return usage.ru_minflt + usage.ru_majflt;
}
}

namespace StartupTrace
{
void setEnabled (bool on)
{
    if (on && ! enabled.load())
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        s.baseTime = std::chrono::steady_clock::now();
        s.baseAgeMs = juce::jmax (0.0, ProcessFigures::getMillisecondsSinceStart());
        s.mainThread = std::this_thread::get_id();
    }
    enabled.store (on);
}

bool isEnabled() noexcept
{
    return enabled.load (std::memory_order_relaxed);
}

void clear()
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    s.records.clear();
}

Section::Section (const char* sectionName) noexcept : name (sectionName), active (isEnabled())
{
    if (! active)
        return;
    startMs = nowMs();
    startCpuMs = threadCpuMs();
    startFaults = threadFaults();
}

Section::~Section()
{
    if (! active || ! isEnabled())
        return;
    const auto endFaults = threadFaults();
    const auto endCpuMs = threadCpuMs();
    const auto endMs = nowMs();
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    s.records.push_back ({ name, std::this_thread::get_id() == s.mainThread, startMs, endMs - startMs,
                           endCpuMs - startCpuMs, endFaults - startFaults });
}

juce::StringArray describe()
{
    // While off there is nothing to describe; the clocks were never set.
    if (! isEnabled())
        return {};

    std::vector<Record> records;
    {
        auto& s = state();
        const std::lock_guard<std::mutex> guard (s.lock);
        records = s.records;
    }
    std::stable_sort (records.begin(), records.end(),
                      [] (const Record& a, const Record& b) { return a.startMs < b.startMs; });

    // Sections of one name on one kind of thread are summed into one line
    // (a step run once per resource is one line).
    struct Sum
    {
        Record first;
        int count;
        double wallMs;
        double cpuMs;
        long faults;
    };
    std::vector<Sum> sums;
    for (const auto& r : records)
    {
        auto it = std::find_if (sums.begin(), sums.end(), [&r] (const Sum& sum) {
            return std::strcmp (sum.first.name, r.name) == 0 && sum.first.onMainThread == r.onMainThread;
        });
        if (it == sums.end())
            sums.push_back ({ r, 1, r.wallMs, r.cpuMs, r.faults });
        else
        {
            ++it->count;
            it->wallMs += r.wallMs;
            it->cpuMs += r.cpuMs;
            it->faults += r.faults;
        }
    }

    juce::StringArray lines;
    // The calling thread's processor time since it started: called on the
    // message thread at the first paint, the work on the path to it.
    lines.add ("trace thread-total thread=" + juce::String (std::this_thread::get_id() == state().mainThread ? "main" : "worker")
               + " at=0.0 wall=" + juce::String (nowMs(), 1) + " cpu=" + juce::String (threadCpuMs(), 1) + " faults=" + juce::String (threadFaults()));
    for (const auto& sum : sums)
        lines.add ("trace " + juce::String (sum.first.name) + " thread=" + (sum.first.onMainThread ? "main" : "worker")
                   + (sum.count > 1 ? " n=" + juce::String (sum.count) : juce::String())
                   + " at=" + juce::String (sum.first.startMs, 1) + " wall=" + juce::String (sum.wallMs, 1)
                   + " cpu=" + juce::String (sum.cpuMs, 1) + " faults=" + juce::String (sum.faults));
    return lines;
}
}
