#include "skin/QVLChangeBroadcaster.h"
#include "platform/ProgramClock.h"
#include "support/TestSupport.h"

#include <algorithm>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlchangebroadcastertest
{
namespace
{
struct CountingListener : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    int messages = 0;
};

class QVLChangeBroadcasterTest : public ::testing::Test
{
protected:
    QVLChangeBroadcasterTest() : scopedClock (clock) {}

    void SetUp() override
    {
        broadcaster.addChangeListener (&listener);
        // The test drives the callback itself; the real timer is only watched
        // for running or stopped, so it gets an interval that never elapses.
        broadcaster.startTimer (QVLChangeBroadcaster::queueTimerId, 1000000);
    }

    void TearDown() override { broadcaster.removeChangeListener (&listener); }

    void enqueue (int64_t value, int32_t wait, bool armed, uint32_t delay, uint32_t start)
    {
        auto entry = std::make_unique<QVLChangeBroadcasterEntry>();
        entry->value = value;
        entry->wait = wait;
        entry->armed = armed;
        entry->delay = delay;
        entry->start = start;
        broadcaster.enqueue (std::move (entry));
    }

    void tick() { broadcaster.timerCallback (QVLChangeBroadcaster::queueTimerId); }

    ManualProgramClock clock { 10000 };
    ScopedProgramClock scopedClock;
    QVLChangeBroadcaster broadcaster;
    CountingListener listener;
};

TEST_F (QVLChangeBroadcasterTest, EntryWithoutWaitIsDroppedOnTheNextTickWhateverItsDelay)
{
    enqueue (1, 0, true, 60000, clock.now());
    enqueue (2, 0, false, 0, clock.now());

    tick();
    EXPECT_EQ (broadcaster.getNumQueued(), 1);
    tick();
    EXPECT_EQ (broadcaster.getNumQueued(), 0);
}

TEST_F (QVLChangeBroadcasterTest, ArmedEntryWaitsUntilItsDelayHasPassed)
{
    enqueue (1, 1, true, 500, clock.now() - 400);
    tick();
    EXPECT_EQ (broadcaster.getNumQueued(), 1);

    clock.advance (100);   // exactly 500: not yet more than the delay
    tick();
    EXPECT_EQ (broadcaster.getNumQueued(), 1);

    clock.advance (1);
    tick();
    EXPECT_EQ (broadcaster.getNumQueued(), 0);
}

TEST_F (QVLChangeBroadcasterTest, UnarmedWaitingEntryStaysAtTheFront)
{
    enqueue (1, 1, false, 10, clock.now());
    enqueue (2, 0, false, 0, clock.now());

    clock.advance (100000);
    tick();
    tick();
    EXPECT_EQ (broadcaster.getNumQueued(), 2);
}

TEST_F (QVLChangeBroadcasterTest, DelayIsMeasuredAcrossTheClockWrap)
{
    clock.set (0xffffff00u);
    enqueue (1, 1, true, 500, clock.now());

    clock.set (0x100u);   // 512 ms later, after the counter wrapped
    tick();
    EXPECT_EQ (broadcaster.getNumQueued(), 0);
}

TEST_F (QVLChangeBroadcasterTest, DroppingOneOfTwoAnnouncesTheNextAndTheLastStopsTheTimer)
{
    enqueue (1, 0, false, 0, clock.now());
    enqueue (2, 0, false, 0, clock.now());

    tick();
    EXPECT_TRUE (broadcaster.isTimerRunning (QVLChangeBroadcaster::queueTimerId));
    ASSERT_TRUE (testsupport::pumpUntil ([this] { return listener.messages == 1; }));

    tick();
    EXPECT_FALSE (broadcaster.isTimerRunning (QVLChangeBroadcaster::queueTimerId));
    testsupport::pumpPending();
    EXPECT_EQ (listener.messages, 1);
}

TEST_F (QVLChangeBroadcasterTest, OtherTimerIdsChangeNothing)
{
    enqueue (1, 0, false, 0, clock.now());
    broadcaster.timerCallback (2);
    EXPECT_EQ (broadcaster.getNumQueued(), 1);
    EXPECT_TRUE (broadcaster.isTimerRunning (QVLChangeBroadcaster::queueTimerId));
}

TEST_F (QVLChangeBroadcasterTest, EmptyQueueTickDoesNothing)
{
    tick();
    EXPECT_TRUE (broadcaster.isTimerRunning (QVLChangeBroadcaster::queueTimerId));
    testsupport::pumpPending();
    EXPECT_EQ (listener.messages, 0);
}

TEST_F (QVLChangeBroadcasterTest, ClearQueueDeletesEveryEntry)
{
    for (int i = 0; i < 5; ++i)
        enqueue (i, 1, false, 0, clock.now());
    broadcaster.enqueue (nullptr);
    EXPECT_EQ (broadcaster.getNumQueued(), 5);

    broadcaster.clearQueue();
    EXPECT_EQ (broadcaster.getNumQueued(), 0);
}

TEST_F (QVLChangeBroadcasterTest, OwnersMayQueueFromOtherThreads)
{
    constexpr int perThread = 200;
    std::vector<std::unique_ptr<juce::Thread>> threads;

    struct Producer : public juce::Thread
    {
        explicit Producer (QVLChangeBroadcaster& b) : juce::Thread ("producer"), broadcaster (b) {}
        void run() override
        {
            for (int i = 0; i < perThread; ++i)
                broadcaster.enqueue (std::make_unique<QVLChangeBroadcasterEntry>());
        }
        QVLChangeBroadcaster& broadcaster;
    };

    for (int t = 0; t < 3; ++t)
    {
        threads.push_back (std::make_unique<Producer> (broadcaster));
        threads.back()->startThread();
    }

    // Entries with wait 0 are dropped by the ticks while producers add more.
    int ticks = 0;
    while (ticks < 10000 && (broadcaster.getNumQueued() > 0 || std::any_of (threads.begin(), threads.end(),
                                                                              [] (auto& th) { return th->isThreadRunning(); })))
    {
        tick();
        ++ticks;
    }

    for (auto& th : threads)
        EXPECT_TRUE (th->stopThread (5000));
    while (broadcaster.getNumQueued() > 0)
        tick();
    EXPECT_EQ (broadcaster.getNumQueued(), 0);
}
}
} // namespace qvlchangebroadcastertest
