#include <gtest/gtest.h>

#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "platform/ProgramClock.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace sysexrequesttest
{
namespace
{
juce::MidiMessage testFrame (uint8_t function = 0x08)
{
    juce::MidiMessage m;
    buildSysExMessage (m, function, nullptr, 0, 16);
    return m;
}

class SysExRequestTest : public ::testing::Test
{
protected:
    ManualProgramClock clock { 50000 };
    ScopedProgramClock scopedClock { clock };
};
}

TEST_F (SysExRequestTest, ConstructionDefaults)
{
    SysExRequest fromMessage (testFrame());
    EXPECT_EQ (fromMessage.getTimeout(), 3000u);
    EXPECT_EQ (fromMessage.getExpectedReplyCount(), 1);
    EXPECT_EQ (fromMessage.getFunctionId(), 0x08);
    EXPECT_TRUE (fromMessage.isCancellable());

    SysExRequest empty (1234);
    EXPECT_EQ (empty.getTimeout(), 1234u);
    ASSERT_EQ (empty.message.getRawDataSize(), 2);
    EXPECT_EQ (empty.message.getRawData()[0], 0xF0);
    EXPECT_EQ (empty.message.getRawData()[1], 0xF7);
    EXPECT_EQ (empty.getFunctionId(), 0); // too short to hold a function byte
    EXPECT_EQ (empty.getState(), SysExRequest::pending);
}

TEST_F (SysExRequestTest, ExpectedCountsTable)
{
    struct Case { int expected; int replies; int state; int completingReply; };
    const Case cases[] = {
        { 1, 2, SysExRequest::complete, 1 },   // a second accepted reply is dropped
        { 3, 3, SysExRequest::complete, 3 },
        { 3, 2, SysExRequest::pending, 0 },
        { -1, 5, SysExRequest::pending, 0 },   // no count completes it
    };
    for (const auto& c : cases)
    {
        SysExRequest r (testFrame());
        r.setExpectedReplyCount (c.expected);
        r.markSent();
        int completedAt = 0;
        for (int i = 1; i <= c.replies; ++i)
            if (r.addReply (testFrame (0x64)))
                completedAt = i;
        EXPECT_EQ (r.getRawState(), c.state) << "expected " << c.expected;
        EXPECT_EQ (completedAt, c.completingReply) << "expected " << c.expected;
        EXPECT_EQ (static_cast<int> (r.getNumReplies()), c.completingReply != 0 ? c.completingReply : c.replies);
    }
}

TEST_F (SysExRequestTest, ZeroExpectedNeverCompletesByReplies)
{
    // The transport completes a request with count 0 after sending; replies
    // never reach 0, so addReply does not complete it.
    SysExRequest r (testFrame());
    r.setExpectedReplyCount (0);
    r.markSent();
    EXPECT_FALSE (r.addReply (testFrame (0x64)));
    EXPECT_EQ (r.getRawState(), SysExRequest::pending);
}

TEST_F (SysExRequestTest, TimeoutCountsFromTheLastActivity)
{
    SysExRequest r (testFrame());
    r.setExpectedReplyCount (3);
    r.markSent();
    clock.advance (2000);
    r.addReply (testFrame (0x64));
    clock.advance (2000);
    r.addReply (testFrame (0x64));
    clock.advance (2999);
    EXPECT_FALSE (r.checkTimeout());   // 4999 ms after sending, 2999 after the last reply
    clock.advance (1);
    EXPECT_EQ (r.getRemainingTime(), 1u);
    EXPECT_FALSE (r.checkTimeout());   // exactly the time-out: not yet
    clock.advance (1);
    EXPECT_EQ (r.getRemainingTime(), 0u);
    EXPECT_TRUE (r.checkTimeout());
    EXPECT_EQ (r.getRawState(), SysExRequest::timedOut);
    EXPECT_FALSE (r.checkTimeout());   // only the moving call reports it
}

TEST_F (SysExRequestTest, NeverSentNeverTimesOut)
{
    SysExRequest r (testFrame());
    clock.advance (100000);
    EXPECT_FALSE (r.checkTimeout());
    EXPECT_EQ (r.getRemainingTime(), 0u);
}

TEST_F (SysExRequestTest, TimeoutSurvivesClockWrap)
{
    clock.set (0xFFFFFF00u);
    SysExRequest r (testFrame());
    r.markSent();
    clock.advance (0x100 + 2000); // wraps past zero
    EXPECT_FALSE (r.checkTimeout());
    clock.advance (1001);
    EXPECT_TRUE (r.checkTimeout());
}

TEST_F (SysExRequestTest, CompleteRequestDropsRepliesAndDoesNotTimeOut)
{
    SysExRequest r (testFrame());
    r.markSent();
    ASSERT_TRUE (r.addReply (testFrame (0x64)));
    EXPECT_FALSE (r.addReply (testFrame (0x64)));
    EXPECT_EQ (r.getNumReplies(), 1u);
    clock.advance (10000);
    EXPECT_FALSE (r.checkTimeout());
    EXPECT_EQ (r.getRawState(), SysExRequest::complete);
}

TEST_F (SysExRequestTest, StateReadsPendingWhileInTransport)
{
    SysExRequest r (testFrame());
    r.setInTransport (true);
    r.markSent();
    ASSERT_TRUE (r.addReply (testFrame (0x64)));
    EXPECT_EQ (r.getRawState(), SysExRequest::complete);
    EXPECT_EQ (r.getState(), SysExRequest::pending);
    r.setInTransport (false);
    EXPECT_EQ (r.getState(), SysExRequest::complete);
}

TEST_F (SysExRequestTest, CancelFlagsAndReset)
{
    SysExRequest r (testFrame());
    EXPECT_FALSE (r.isCancelRequested());
    r.requestCancel();
    EXPECT_TRUE (r.isCancelRequested());

    r.setFlags (SysExRequest::flagKept | SysExRequest::flagProcessed);
    r.setUserFlag (true);
    r.setExpectedReplyCount (7);
    r.markSent();
    r.setState (SysExRequest::cancelled);
    r.reset (500);
    EXPECT_FALSE (r.isCancelRequested());
    EXPECT_EQ (r.getFlags(), 0);
    EXPECT_FALSE (r.getUserFlag());
    EXPECT_EQ (r.getExpectedReplyCount(), 1);
    EXPECT_EQ (r.getRawState(), SysExRequest::pending);
    EXPECT_EQ (r.getLastActivityTime(), 0u);
    EXPECT_EQ (r.getTimeout(), 500u);
    EXPECT_EQ (r.getFunctionId(), 0x08); // the message stays
}

TEST_F (SysExRequestTest, RepliesAreCopiedAndConcatenatedInOrder)
{
    SysExRequest r (testFrame());
    r.setExpectedReplyCount (-1);
    r.markSent();
    r.addReply (testFrame (0x74));
    r.addReply (testFrame (0x75));
    juce::MidiMessage out;
    EXPECT_FALSE (r.getReply (2, out));
    ASSERT_TRUE (r.getReply (1, out));
    EXPECT_EQ (out.getRawData()[5], 0x75);

    juce::MemoryBlock bytes;
    bytes.append ("x", 1);
    r.appendReplyBytes (bytes);
    ASSERT_EQ (bytes.getSize(), 17u);
    EXPECT_EQ (static_cast<const uint8_t*> (bytes.getData())[6], 0x74);
    EXPECT_EQ (static_cast<const uint8_t*> (bytes.getData())[14], 0x75);

    // Gathered into a vector, the same bytes follow what it held.
    std::vector<uint8_t> gathered { 'x' };
    r.appendReplyBytes (gathered);
    ASSERT_EQ (gathered.size(), bytes.getSize());
    EXPECT_EQ (std::memcmp (gathered.data(), bytes.getData(), gathered.size()), 0);

    r.clearReplies();
    EXPECT_EQ (r.getNumReplies(), 0u);
}

TEST (SysExRequestThreads, EventIsSignalledOnEveryStateChange)
{
    SysExRequest r (testFrame());
    r.setExpectedReplyCount (2);
    std::atomic<int> seenPending { 0 };
    std::atomic<int> finalState { -1 };

    std::thread waiter ([&] {
        // A worker waits on the request's event and re-reads the state after
        // every wake-up, as the engine's workers do.
        for (int i = 0; i < 500; ++i)
        {
            r.waitForChange (100);
            const auto s = r.getState();
            if (s != SysExRequest::pending)
            {
                finalState = s;
                return;
            }
            ++seenPending;
        }
    });

    r.setInTransport (true);
    r.setState (SysExRequest::pending);
    r.markSent();
    r.addReply (testFrame (0x64));
    r.addReply (testFrame (0x64));
    r.setInTransport (false);
    waiter.join();
    EXPECT_EQ (finalState.load(), SysExRequest::complete);
}

TEST (SysExRequestThreads, WaitForChangeTimesOutWithoutAChange)
{
    SysExRequest r (testFrame());
    EXPECT_FALSE (r.waitForChange (1));
    r.setState (SysExRequest::cancelled);
    EXPECT_TRUE (r.waitForChange (1));
}
} // namespace sysexrequesttest
