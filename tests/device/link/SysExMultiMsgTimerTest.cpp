#include "TransportFixture.h"
#include "support/TransportCheck.h"

#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExMessage.h"
#include "platform/ProgramClock.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace sysexmultimsgtimertest
{
namespace
{
class SysExMultiMsgTimerTest : public TransportFixture
{
protected:
    SysExMultiMsgTimer& transfer() { return transport->getMultiMsgTimer(); }

    static juce::MemoryBlock bytesOf (const juce::Array<juce::MidiMessage>& frames)
    {
        juce::MemoryBlock bytes;
        for (const auto& frame : frames)
            bytes.append (frame.getRawData(), static_cast<size_t> (frame.getRawDataSize()));
        return bytes;
    }

    std::vector<uint16_t> storedImage (int preset)
    {
        return unit->withState ([&] (SimUnitState& s) { return s.getStoredPreset (preset).getImage(); });
    }

    // The dump of stored preset `from`, addressed to preset `to`.
    juce::MemoryBlock presetDump (int from, int to)
    {
        const auto words = storedImage (from);
        PresetImage image;
        image.bank = to / 128;
        image.slot = to % 128;
        image.words.append (words.data(), words.size() * 2);
        juce::Array<juce::MidiMessage> frames;
        EXPECT_TRUE (buildPresetDumpFrames (image, frames, 16));
        return bytesOf (frames);
    }

    bool load (const juce::MemoryBlock& bytes) { return transfer().loadMessages (bytes.getData(), bytes.getSize(), 16, testsupport::testTransfer()); }

    bool waitFinal (int deadlineMs = 10000)
    {
        return testsupport::pumpUntil ([&] { return transfer().getState() >= SysExMultiMsgTimer::cancelled; }, deadlineMs);
    }

    bool staysRunning (int forMs = 150)
    {
        return ! testsupport::pumpUntil ([&] { return transfer().getState() != SysExMultiMsgTimer::running; }, forMs);
    }

    static juce::MidiMessage frameWithFunction (uint8_t function)
    {
        const uint8_t payload[] = { 1, 2, 3 };
        juce::MidiMessage m;
        buildSysExMessage (m, function, payload, sizeof (payload), 16);
        return m;
    }
};

// A transfer of its own, without a transport, for the rules of its states
// and settings.
class LoneTransfer : public ::testing::Test
{
protected:
    LoneTransfer() { transfer.setEventDriven (true); }
    ~LoneTransfer() override { transfer.cancel(); }

    SysExMultiMsgTimer transfer;
};
}

//==============================================================================
// Transfers against the unit

TEST_F (SysExMultiMsgTimerTest, APresetDumpIsSentMessageByMessageAndChangesThePreset)
{
    ASSERT_NE (storedImage (5), storedImage (3));
    const auto name3 = unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (3); });

    ASSERT_TRUE (load (presetDump (3, 5)));
    EXPECT_EQ (transfer().getTotalCount(), 18);
    ASSERT_TRUE (transfer().startTransfer (1));
    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::running);

    ASSERT_TRUE (waitFinal());
    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::done);
    EXPECT_EQ (transfer().getSentCount(), 18);
    EXPECT_DOUBLE_EQ (transfer().getProgress(), 0.999);
    EXPECT_EQ (transfer().getFailureStatus(), 0);

    EXPECT_EQ (storedImage (5), storedImage (3));
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (5); }), name3);
    EXPECT_EQ (unit->countReceived (0x78), 16);

    // Loading and starting again replays it from the first message.
    unit->clearLog();
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (waitFinal());
    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::done);
    EXPECT_EQ (unit->countReceived (0x77), 1);
}

TEST_F (SysExMultiMsgTimerTest, ARefusingStatusFailsTheTransfer)
{
    unit->setForcedFunctionStatus (0x78, 3);
    ASSERT_TRUE (load (presetDump (3, 5)));
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (waitFinal());

    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::failed);
    EXPECT_EQ (transfer().getFailureStatus(), 3);
    EXPECT_EQ (transfer().getSentCount(), 2); // header, then the refused data message
    EXPECT_EQ (unit->countReceived (0x79), 0);
    EXPECT_NE (storedImage (5), storedImage (3));
}

TEST_F (SysExMultiMsgTimerTest, SilenceEndsTheTransferTimedOut)
{
    // Time stands still until the unsilenced header is answered and the
    // silenced message is out, so a slow machine cannot time out earlier.
    auto& clock = useManualClock (100000);

    unit->setSilentFunction (0x78, true);
    transfer().setDefaultTimeout (100);
    ASSERT_TRUE (load (presetDump (3, 5)));
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x78) == 1; }));
    EXPECT_TRUE (staysRunning (50));
    clock.advance (101);
    ASSERT_TRUE (waitFinal());

    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::timedOut);
    EXPECT_EQ (transfer().getSentCount(), 2);
    EXPECT_EQ (unit->countReceived (0x78), 1);
}

TEST_F (SysExMultiMsgTimerTest, APortLostDuringTheTransferStopsIt)
{
    auto& clock = useManualClock (100000);

    // The unit holds its answer to the first data message, so that the
    // transfer waits there: on a loaded machine one pass of the message loop
    // could otherwise see the whole dump sent before the test looks. Paused
    // while it waits, then held once the unit has answered all it was sent.
    unit->setHeldReplies (0x78, true);
    ASSERT_TRUE (load (presetDump (3, 5)));
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x78) == 1; }));
    ASSERT_TRUE (transfer().pause());
    unit->setHeldReplies (0x78, false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->getRepliesSent() == transfer().getSentCount(); }));
    EXPECT_EQ (transfer().getSentCount(), 2);

    // The unit goes away and the transport notices.
    unit->unplug();
    transport->refreshDeviceListsNow();
    clock.advance (1001);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport->isOutputOpen(); }));

    // The next message is due with no output: the caller sees state 6.
    const auto sentBefore = transfer().getSentCount();
    ASSERT_TRUE (transfer().resume());
    ASSERT_TRUE (waitFinal());
    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::stopped);
    EXPECT_EQ (transfer().getSentCount(), sentBefore);
    EXPECT_LT (transfer().getProgress(), 0.999);
}

TEST_F (SysExMultiMsgTimerTest, AFunctionTimeoutAppliesToEveryMessageOfItsFunction)
{
    auto& clock = useManualClock (100000);

    transfer().setFunctionTimeout (0x7A, 10000);
    transfer().setFunctionTimeout (0x7A, 500); // the first entry wins
    EXPECT_EQ (transfer().indexOfFunctionTimeout (0x7A), 0);
    EXPECT_EQ (transfer().indexOfFunctionTimeout (0x77), -1);

    struct Case
    {
        uint8_t function;
        uint32_t timeoutMs;
    };
    for (const auto c : { Case { 0x7A, 10000 }, Case { 0x77, 3000 } })
    {
        SCOPED_TRACE (c.function);
        unit->setSilentFunction (c.function, true);
        unit->clearLog();
        const auto frame = frameWithFunction (c.function);
        ASSERT_TRUE (transfer().loadMessages (frame.getRawData(), static_cast<size_t> (frame.getRawDataSize()), 16, testsupport::testTransfer()));
        ASSERT_TRUE (transfer().startTransfer (1));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (c.function) == 1; }));

        clock.advance (c.timeoutMs);
        EXPECT_TRUE (staysRunning());
        clock.advance (1);
        ASSERT_TRUE (waitFinal());
        EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::timedOut);
        transfer().deleteCurrentRequest();
    }
}

TEST_F (SysExMultiMsgTimerTest, AFirstMessageGoesOutBeforeTheData)
{
    const auto probe = firmwareRequestFrame();
    transfer().setFirstMessage (&probe, true, 0);
    ASSERT_TRUE (load (presetDump (3, 5)));
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (waitFinal());

    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::done);
    EXPECT_EQ (transfer().getSentCount(), 19);
    const auto functions = receivedFunctions();
    ASSERT_EQ (functions.size(), 19u);
    EXPECT_EQ (functions.front(), 0x08);
    EXPECT_EQ (functions[1], 0x77);
    EXPECT_EQ (functions.back(), 0x79);
}

TEST_F (SysExMultiMsgTimerTest, WithoutRepliesEveryMessageGoesOutWithoutWaiting)
{
    transfer().setNoReplies (true);
    EXPECT_EQ (transfer().getEffectivePeriod(), 0);
    ASSERT_TRUE (load (presetDump (3, 7)));
    ASSERT_TRUE (transfer().startTransfer (1));
    EXPECT_EQ (transfer().getEffectivePeriod(), 1);
    ASSERT_TRUE (waitFinal());

    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::done);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x79) == 1; }));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return storedImage (7) == storedImage (3); }));
}

TEST_F (SysExMultiMsgTimerTest, DataWithoutAnotherMessageEndsTheTransfer)
{
    // Nothing at all.
    const uint8_t none = 0;
    ASSERT_TRUE (transfer().loadMessages (&none, 0, 16, testsupport::testTransfer()));
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (waitFinal (2000));
    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::done);
    EXPECT_DOUBLE_EQ (transfer().getProgress(), 0.999);
    EXPECT_EQ (transfer().getSentCount(), 0);

    // Bytes without a message (a text file, say): nothing goes out and the
    // transfer ends instead of running for good.
    const uint8_t text[] = { 'h', 'i', 0x0D, 0x0A };
    ASSERT_TRUE (transfer().loadMessages (text, sizeof (text), 16, testsupport::testTransfer()));
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (waitFinal (2000));
    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::done);
    EXPECT_EQ (transfer().getSentCount(), 0);

    // A dump followed by a lone header, cut off: the dump goes out, then
    // the transfer ends.
    auto bytes = presetDump (3, 6);
    const uint8_t cut[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10 };
    bytes.append (cut, sizeof (cut));
    ASSERT_TRUE (load (bytes));
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (waitFinal());
    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::done);
    EXPECT_EQ (transfer().getSentCount(), 18);
    EXPECT_EQ (storedImage (6), storedImage (3));
    EXPECT_EQ (unit->getLog().size(), 18u);
}

TEST_F (SysExMultiMsgTimerTest, ACancelledTransferCanStartAgainWhileItsLastRequestIsStillOut)
{
    unit->setSilentFunction (0x78, true);
    transfer().setDefaultTimeout (200);
    ASSERT_TRUE (load (presetDump (3, 5)));
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x78) == 1; }));

    // Cancelled with its data message unanswered in the transport, and that
    // request let go of at once.
    ASSERT_TRUE (transfer().cancel());
    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::cancelled);
    transfer().deleteCurrentRequest();

    // Again, this time restarted straight away.
    ASSERT_TRUE (transfer().startTransfer (1));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x78) == 2; }));
    ASSERT_TRUE (transfer().cancel());
    unit->setSilentFunction (0x78, false);
    ASSERT_TRUE (transfer().startTransfer (1));

    ASSERT_TRUE (waitFinal());
    EXPECT_EQ (transfer().getState(), SysExMultiMsgTimer::done);
    EXPECT_EQ (storedImage (5), storedImage (3));
}

//==============================================================================
// States and settings

TEST_F (LoneTransfer, IntervalsAreLimitedAndEventDrivenSteppingUsesTheFallbackPeriod)
{
    EXPECT_TRUE (transfer.setInterval (1000));
    EXPECT_FALSE (transfer.setInterval (1000));
    EXPECT_FALSE (transfer.setInterval (1001));
    EXPECT_FALSE (transfer.setInterval (-1));
    EXPECT_EQ (transfer.getEffectivePeriod(), 1000);

    EXPECT_TRUE (transfer.setInterval (1));
    EXPECT_EQ (transfer.getEffectivePeriod(), 50);
    transfer.setNoReplies (true);
    EXPECT_EQ (transfer.getEffectivePeriod(), 1);
    transfer.setNoReplies (false);

    ASSERT_TRUE (transfer.startTransfer (0));
    EXPECT_EQ (transfer.getTimerInterval(), 50);
    // Changing the interval while running restarts the timer with it.
    EXPECT_TRUE (transfer.setInterval (200));
    EXPECT_EQ (transfer.getState(), SysExMultiMsgTimer::running);
    EXPECT_EQ (transfer.getTimerInterval(), 200);
    transfer.setNoReplies (true); // ignored while running
    EXPECT_EQ (transfer.getEffectivePeriod(), 200);
    EXPECT_TRUE (transfer.setInterval (1));
    EXPECT_EQ (transfer.getEffectivePeriod(), 50);
}

TEST_F (LoneTransfer, PauseResumeAndCancelMoveBetweenTheirStates)
{
    EXPECT_FALSE (transfer.pause());
    EXPECT_FALSE (transfer.cancel());
    ASSERT_TRUE (transfer.startTransfer (1));
    EXPECT_FALSE (transfer.startTransfer (1));

    ASSERT_TRUE (transfer.pause());
    EXPECT_EQ (transfer.getState(), SysExMultiMsgTimer::paused);
    EXPECT_FALSE (transfer.isTimerRunning());
    EXPECT_FALSE (transfer.startTransfer (1));
    const uint8_t none = 0;
    EXPECT_FALSE (transfer.loadMessages (&none, 0, 16, testsupport::testTransfer()));
    EXPECT_EQ (transfer.getState(), SysExMultiMsgTimer::paused);

    ASSERT_TRUE (transfer.resume());
    EXPECT_EQ (transfer.getState(), SysExMultiMsgTimer::running);
    EXPECT_TRUE (transfer.isTimerRunning());
    ASSERT_TRUE (transfer.pause());

    ASSERT_TRUE (transfer.cancel());
    EXPECT_EQ (transfer.getState(), SysExMultiMsgTimer::cancelled);
    EXPECT_FALSE (transfer.isTimerRunning());
    EXPECT_FALSE (transfer.resume());

    transfer.resetState();
    EXPECT_EQ (transfer.getState(), SysExMultiMsgTimer::idle);
    EXPECT_TRUE (transfer.loadMessages (&none, 0, 16, testsupport::testTransfer()));
}
} // namespace sysexmultimsgtimertest
