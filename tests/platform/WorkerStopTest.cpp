#include <gtest/gtest.h>

#include "support/SourceScan.h"

#include "platform/WorkerStop.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <atomic>
#include <regex>
#include <string>
#include <vector>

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

//==============================================================================
// JUCE ends a thread it was told to stop after a wait by killing it (and a
// pool's destructor does so after half a second), wherever the thread is. So
// the program and its simulated unit and services stop every thread through
// the stop helper: this scan of their sources finds a thread stopped any
// other way, and a pool whose owner does not end its threads through
// workerstop::stopPool before the pool's destructor runs.
namespace workerstopscan
{
using testsupport::codeOf;

// What a file does wrong: each stopThread call, and each pool it declares
// that neither it nor its sibling (the .h of a .cpp, the .cpp of a .h) ends
// through stopPool.
std::vector<std::string> faultsIn (const std::string& code, const std::string& siblingCode)
{
    std::vector<std::string> faults;
    static const std::regex stopThread (R"(\bstopThread\s*\([^)]*\))");
    for (std::sregex_iterator it (code.begin(), code.end(), stopThread), end; it != end; ++it)
        faults.push_back ("stops a thread with JUCE's killing wait: " + it->str());
    static const std::regex pool (R"(\bThreadPool\s+([A-Za-z_]\w*)\s*[;{(])");
    for (std::sregex_iterator it (code.begin(), code.end(), pool), end; it != end; ++it)
    {
        const std::regex stopped ("\\bstopPool\\s*\\(\\s*" + (*it)[1].str() + "\\b");
        if (! std::regex_search (code, stopped) && ! std::regex_search (siblingCode, stopped))
            faults.push_back ("a pool left to its destructor, which kills a thread: " + it->str());
    }
    return faults;
}

TEST (WorkerStop, NoSourceStopsAThreadButThroughTheStopHelper)
{
    const juce::File sourceRoot (TARQON_SOURCE_DIR);
    int scanned = 0;
    for (const auto* folder : { "src", "sim" })
        for (const auto& entry : juce::RangedDirectoryIterator (sourceRoot.getChildFile (folder), true, "*.cpp;*.h;*.hpp;*.cc;*.inl;*.mm",
                                                                juce::File::findFiles))
        {
            const auto file = entry.getFile();
            const auto path = file.getRelativePathFrom (sourceRoot).replaceCharacter ('\\', '/');
            ++scanned;
            const auto text = file.loadFileAsString();
            if (! text.contains ("stopThread") && ! text.contains ("ThreadPool"))
                continue;
            const auto sibling = file.withFileExtension (file.hasFileExtension ("h") ? "cpp" : "h");
            const auto siblingText = sibling.existsAsFile() ? sibling.loadFileAsString() : juce::String();
            for (const auto& fault : faultsIn (codeOf (text.toStdString()), codeOf (siblingText.toStdString())))
                ADD_FAILURE() << path << " " << fault;
        }
    EXPECT_GT (scanned, 100) << "the scan found the sources";
}

// The scan finds each way, and none in comments or through the helper.
TEST (WorkerStop, TheScanFindsThreadsStoppedAroundTheHelper)
{
    const std::string header = R"(
class Owner
{
    juce::ThreadPool ended { 2 };
    juce::ThreadPool forgotten { 2 };
    // juce::ThreadPool commented;
};
)";
    const std::string source = R"(
Owner::~Owner()
{
    workerstop::stopPool (ended);
    worker.stopThread (5000);
    /* other.stopThread (-1); */
    workerstop::stop (helper);
}
)";
    const auto inHeader = faultsIn (codeOf (header), codeOf (source));
    ASSERT_EQ (inHeader.size(), 1u);
    EXPECT_NE (inHeader[0].find ("forgotten"), std::string::npos);
    const auto inSource = faultsIn (codeOf (source), codeOf (header));
    ASSERT_EQ (inSource.size(), 1u);
    EXPECT_NE (inSource[0].find ("stopThread (5000)"), std::string::npos);
}
}
