#pragma once

#include <juce_core/juce_core.h>

// Timestamps of the steps of start-up, for finding where the time to the
// first painted window goes. Off unless a measuring program switches it on
// (the product never does); while off, a section costs one atomic load.
//
// A section records, on the thread that runs it, when it began (milliseconds
// since the process started), how long it took, and how much processor time
// its thread spent in it. Sections may nest and may run on any thread.
namespace StartupTrace
{
void setEnabled (bool on);
bool isEnabled() noexcept;

// Forgets every recorded section (tests).
void clear();

class Section
{
public:
    // The name must outlive the trace (a string literal).
    explicit Section (const char* name) noexcept;
    ~Section();

    Section (const Section&) = delete;
    Section& operator= (const Section&) = delete;

private:
    const char* name;
    bool active;
    double startMs = 0.0;
    double startCpuMs = 0.0;
    long startFaults = 0;
};

// One line per section name and kind of thread, in the order they first
// began: "trace <name> thread=<main|worker> [n=<count>] at=<ms of the first>
// wall=<ms> cpu=<ms> faults=<page faults>", the figures summed over the
// count. The first line, "trace thread-total", gives the calling thread's
// processor time and faults since it started.
juce::StringArray describe();
}
