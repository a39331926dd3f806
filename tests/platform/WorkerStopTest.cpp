#include <gtest/gtest.h>

#include "platform/WorkerStop.h"
#include "support/LogCapture.h"

#include <atomic>

namespace
{
// Sleeps on a signal until told to exit; the cancel given to the stop wakes it.
class WaitingWorker final : public juce::Thread
{
public:
    WaitingWorker() : juce::Thread ("Waiting Worker") {}
    ~WaitingWorker() override { workerstop::stop (*this, 2000, [this] { wake.signal(); }); }

    void run() override
    {
        while (! threadShouldExit())
            wake.wait (60000);
        finished = true;
    }

    juce::WaitableEvent wake;
    std::atomic<bool> finished { false };
};

// Ignores its exit flag for a while, then ends its run normally.
class SlowWorker final : public juce::Thread
{
public:
    SlowWorker() : juce::Thread ("Slow Worker") {}
    ~SlowWorker() override { workerstop::stop (*this, 5000, [this] { release.signal(); }); }

    void run() override
    {
        started.signal();
        release.wait (10000);
        finished = true;
    }

    juce::WaitableEvent started, release;
    std::atomic<bool> finished { false };
};

std::atomic<int> reported { 0 };
std::atomic<juce::WaitableEvent*> releaseOnReport { nullptr };
// Counts the overrun, then lets the slow worker end.
void countOverrun (const juce::String&, int)
{
    ++reported;
    if (auto* release = releaseOnReport.load())
        release->signal();
}
}

TEST (WorkerStop, ACancelEndsTheWorkersWaitAndTheStopReportsNothing)
{
    WaitingWorker worker;
    ASSERT_TRUE (worker.startThread());
    const auto before = workerstop::getOverrunCount();
    EXPECT_TRUE (workerstop::stop (worker, 2000, [&] { worker.wake.signal(); }));
    EXPECT_TRUE (worker.finished.load());
    EXPECT_EQ (before, workerstop::getOverrunCount());
}

TEST (WorkerStop, AWorkerThatOutlastsTheWaitIsReportedAndWaitedForNeverKilled)
{
    SlowWorker worker;
    ASSERT_TRUE (worker.startThread());
    ASSERT_TRUE (worker.started.wait (5000));

    const auto previous = workerstop::setOverrunReporter (&countOverrun);
    reported = 0;
    releaseOnReport = &worker.release;
    // No cancel: the worker ignores its exit flag until the report releases it.
    EXPECT_FALSE (workerstop::stop (worker, 20));
    workerstop::setOverrunReporter (previous);
    releaseOnReport = nullptr;

    EXPECT_EQ (1, reported.load());
    // It ran to the end of its run: a killed thread would not have.
    EXPECT_TRUE (worker.finished.load());
    EXPECT_FALSE (worker.isThreadRunning());
}

TEST (WorkerStop, AThreadNotRunningOrNullIsStopped)
{
    WaitingWorker worker;
    EXPECT_TRUE (workerstop::stop (worker));
    EXPECT_TRUE (workerstop::stop (static_cast<juce::Thread*> (nullptr)));
}

// A pool's threads end through the stop as well: a job that outlasts the
// wait is reported and waited through, and then no thread of the pool is
// left running for the pool's destructor, which would kill one that had not
// ended within half a second.
TEST (WorkerStop, APoolsThreadsAllEndAndItsDestructorKillsNone)
{
    testsupport::LogCapture log;
    juce::WaitableEvent release, started;
    std::atomic<bool> finished { false };
    {
        juce::ThreadPool pool (3);
        // It ignores the request to end until the report releases it.
        pool.addJob ([&] {
            started.signal();
            release.wait (10000);
            finished = true;
        });
        ASSERT_TRUE (started.wait (5000));

        const auto previous = workerstop::setOverrunReporter (&countOverrun);
        reported = 0;
        releaseOnReport = &release;
        EXPECT_FALSE (workerstop::stopPool (pool, 20));
        workerstop::setOverrunReporter (previous);
        releaseOnReport = nullptr;
        EXPECT_EQ (1, reported.load());
        EXPECT_TRUE (finished.load());
        EXPECT_EQ (pool.getNumJobs(), 0);

        // An idle pool ends in time, and says nothing.
        juce::ThreadPool idle (4);
        const auto before = workerstop::getOverrunCount();
        EXPECT_TRUE (workerstop::stopPool (idle));
        EXPECT_EQ (before, workerstop::getOverrunCount());
    }
    EXPECT_FALSE (log.getText().contains ("killing thread")) << log.getText();
}
