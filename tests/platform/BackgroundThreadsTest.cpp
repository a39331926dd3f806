#include <gtest/gtest.h>

#include "platform/BackgroundThreads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#if defined (__linux__)
 #include <pthread.h>
 #include <sched.h>
#endif

namespace backgroundthreadstest
{
namespace
{
#if defined (__linux__)
cpu_set_t affinityOfThisThread()
{
    cpu_set_t set;
    CPU_ZERO (&set);
    ::pthread_getaffinity_np (::pthread_self(), sizeof (set), &set);
    return set;
}

// Limits the calling thread to the given processors while it lives.
class ScopedAffinity
{
public:
    explicit ScopedAffinity (const cpu_set_t& set) : previous (affinityOfThisThread())
    {
        applied = ::pthread_setaffinity_np (::pthread_self(), sizeof (set), &set) == 0;
    }
    ~ScopedAffinity() { ::pthread_setaffinity_np (::pthread_self(), sizeof (previous), &previous); }
    bool wasApplied() const { return applied; }

private:
    cpu_set_t previous;
    bool applied = false;
};
#endif
}

TEST (BackgroundThreads, TheWorkRunsOnAnotherThreadAndItsResultOrFailureComesBack)
{
    const auto caller = std::this_thread::get_id();
    auto result = BackgroundThreads::launch ([caller] {
        return std::make_unique<std::string> (std::this_thread::get_id() != caller ? "elsewhere" : "here");
    });
    EXPECT_EQ (*result.get(), "elsewhere");

    std::atomic<bool> ran { false };
    auto done = BackgroundThreads::launch ([&ran] { ran = true; });
    done.get();
    EXPECT_TRUE (ran.load());

    auto failed = BackgroundThreads::launch ([]() -> int { throw std::runtime_error ("unreadable entry"); });
    try
    {
        failed.get();
        FAIL() << "the work's exception was lost";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "unreadable entry");
    }
}

TEST (BackgroundThreads, WhatTheWorkHeldIsReleasedBeforeItsResultIsReady)
{
    // The owner lets go of what the work used once the result is taken: the
    // work must hold none of it any more by then. What the work holds looks
    // at the result as it is released.
    struct Held
    {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
        std::shared_future<int> result;
        std::atomic<int> releasedAfterResult { -1 };
    };
    struct Probe
    {
        std::shared_ptr<Held> held;
        ~Probe()
        {
            if (held == nullptr)
                return;
            const std::lock_guard<std::mutex> guard (held->lock);
            held->releasedAfterResult = held->result.wait_for (std::chrono::seconds (0)) == std::future_status::ready ? 1 : 0;
        }
    };

    auto held = std::make_shared<Held>();
    auto probe = std::make_shared<Probe>();
    probe->held = held;
    auto result = BackgroundThreads::launch ([probe = std::move (probe)] {
        std::unique_lock<std::mutex> guard (probe->held->lock);
        probe->held->opened.wait (guard, [&] { return probe->held->open; });
        return 8;
    }).share();
    {
        const std::lock_guard<std::mutex> guard (held->lock);
        held->result = result;
        held->open = true;
    }
    held->opened.notify_all();

    EXPECT_EQ (result.get(), 8);
    EXPECT_EQ (held->releasedAfterResult.load(), 0);
}

#if defined (__linux__)
TEST (BackgroundThreads, TheThreadMayUseEveryProcessorItsCreatorMay)
{
    const auto creators = affinityOfThisThread();
    auto workers = BackgroundThreads::launch ([] { return affinityOfThisThread(); }).get();
    EXPECT_TRUE (CPU_EQUAL (&workers, &creators));

    // A creator limited to one processor still has its work done there.
    cpu_set_t one;
    CPU_ZERO (&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET (cpu, &creators))
        {
            CPU_SET (cpu, &one);
            break;
        }
    const ScopedAffinity limited (one);
    ASSERT_TRUE (limited.wasApplied());
    auto onOne = BackgroundThreads::launch ([] { return affinityOfThisThread(); }).get();
    EXPECT_TRUE (CPU_EQUAL (&onOne, &one));
}
#endif
}
