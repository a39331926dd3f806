#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Stopping a worker thread without ever killing it.
//
// JUCE's stopThread with a time-out kills a thread that outlasts the wait,
// wherever it is: inside curl, holding a lock, half-way through a write. So
// every worker is stopped here instead: the thread is told to exit, then
// whatever it waits on is cancelled (requests, web fetches, a signal it
// sleeps on), then the stop waits. The wait given must be longer than any
// wait the worker can be inside once cancelled, so that it runs out only
// when a worker ignores its exit flag: that is a fault, and it is reported
// (in test and debug builds a test fails on it) instead of being covered by a
// kill. The thread is then waited for until it ends, since its object may
// not be destroyed while it runs.
namespace workerstop
{
// Long enough for a worker whose blocking waits all end at once on a cancel
// or on its exit flag, and whose longest single step is a few hundred ms.
inline constexpr int defaultWaitMs = 5000;

// Signals the thread to exit, calls cancel (when given) to end what it waits
// on, and waits up to waitMs for it to end. True when it ended within the
// wait (or was not running). When the wait runs out the overrun is reported
// and the thread is waited for until it ends: never killed.
bool stop (juce::Thread& thread, int waitMs = defaultWaitMs, const std::function<void()>& cancel = {});

// The same for a thread held by pointer; null is already stopped.
bool stop (juce::Thread* thread, int waitMs = defaultWaitMs, const std::function<void()>& cancel = {});

// The same for every thread of a pool, whose own destructor gives each
// thread half a second and then kills it (a loaded machine can leave an idle
// pool thread unscheduled that long). The pool's jobs are removed first,
// running ones asked to end (what they wait on must already be cancelled);
// then each thread is retired by a job of its own and waited for. A wait
// that runs out is reported and waited through, as above. Afterwards the
// pool runs no thread, so its destructor kills none; it takes no more jobs.
bool stopPool (juce::ThreadPool& pool, int waitMs = defaultWaitMs);

// What is done with an overrun: the thread's name and the wait that ran out.
// The default logs it and, in debug builds, stops in the debugger; the tests
// install one that fails the running test. Returns the previous reporter.
using OverrunReporter = void (*) (const juce::String& threadName, int waitMs);
OverrunReporter setOverrunReporter (OverrunReporter reporter) noexcept;

// How many overruns were reported in this process.
int getOverrunCount() noexcept;
}
