#include "TransportFixture.h"
#include "support/PortPassForTests.h"
#include "support/TransportCheck.h"

#include "device/link/PresetDumpMessages.h"
#include "platform/ProgramClock.h"

#include <cstring>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace midiprocessingtest
{
namespace
{
std::vector<uint16_t> wordsOf (const juce::MemoryBlock& block)
{
    std::vector<uint16_t> words (block.getSize() / 2);
    std::memcpy (words.data(), block.getData(), words.size() * 2);
    return words;
}

bool listsInput (MidiProcessing& transport, const juce::String& name)
{
    juce::Array<MidiPortEntry> inputs;
    transport.getInputList (inputs);
    for (const auto& entry : inputs)
        if (entry.name == name)
            return true;
    return false;
}

using MidiProcessingTest = TransportFixture;
}

//==============================================================================
// Queue order and time-outs

TEST_F (MidiProcessingTest, QueuedRequestsAreSentOneAtATimeInQueueOrder)
{
    // The first gets no answer: the second may go out only once it has
    // timed out.
    unit->setSilentFunction (0x47, true);
    auto first = makeRequest (deviceInfoRequestFrame(), 100);
    auto second = makeRequest (firmwareRequestFrame());
    auto third = makeRequest (firmwareRequestFrame());

    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (first.get())));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (second.get())));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (third.get())));

    ASSERT_TRUE (waitEnded (*third));
    EXPECT_EQ (first->getState(), SysExRequest::timedOut);
    EXPECT_EQ (second->getState(), SysExRequest::complete);
    EXPECT_EQ (third->getState(), SysExRequest::complete);

    EXPECT_EQ (receivedFunctions(), (std::vector<int> { 0x47, 0x08, 0x08 }));
    EXPECT_GE (ProgramClock::elapsed (first->getSentTime(), second->getSentTime()), 100u);
    EXPECT_GE (third->getSentTime(), second->getCompletedTime());

    juce::MidiMessage reply;
    ASSERT_TRUE (second->getReply (0, reply));
    FirmwareVersion version;
    ASSERT_TRUE (parseFirmwareVersion (reply, version));
    EXPECT_EQ (version.major, 33u);
    EXPECT_EQ (transport->getNumQueuedRequests(), 0);
}

TEST_F (MidiProcessingTest, SilenceTimesARequestOutCountedFromItsLastActivity)
{
    auto& clock = useManualClock (100000);

    // The reply is held back and delivered by hand, at a chosen reading.
    const auto reply = answerOf (firmwareRequestFrame());
    ASSERT_EQ (reply.size(), 1u);
    unit->setSilentFunction (0x08, true);

    // Two replies expected, one will come: the request stays in flight.
    auto request = makeRequest (firmwareRequestFrame());
    request->setExpectedReplyCount (2);
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (request.get())));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }));
    EXPECT_EQ (request->getSentTime(), 100000u);

    clock.advance (2000);
    unit->sendUnsolicited (reply[0]);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return request->getNumReplies() == 1; }));
    EXPECT_EQ (request->getLastActivityTime(), 102000u);

    // 4999 ms after sending, 2999 after the reply: still waiting.
    clock.advance (2999);
    EXPECT_TRUE (staysPending (*request));

    // Past 3000 ms of silence since the reply.
    clock.advance (2);
    ASSERT_TRUE (waitEnded (*request));
    EXPECT_EQ (request->getState(), SysExRequest::timedOut);
    EXPECT_FALSE (request->isInTransport());
}

TEST_F (MidiProcessingTest, AnExpectedCountOfZeroCompletesOnceSent)
{
    auto request = makeRequest (firmwareRequestFrame());
    request->setExpectedReplyCount (0);
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (request.get())));
    ASSERT_TRUE (waitEnded (*request));
    EXPECT_EQ (request->getState(), SysExRequest::complete);
    EXPECT_NE (request->getCompletedTime(), 0u);
    // It did go out (the unit logs it on its own thread).
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }));
}

TEST_F (MidiProcessingTest, FramesThatAnswerNothingOrFailTheirChecksumAreDropped)
{
    // Frames nobody asked for come before every answer: only the answer
    // counts.
    unit->setUnsolicitedFrames (true);
    auto request = makeRequest (firmwareRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (request.get())));
    ASSERT_TRUE (waitEnded (*request));
    EXPECT_EQ (request->getState(), SysExRequest::complete);
    ASSERT_EQ (request->getNumReplies(), 1u);
    juce::MidiMessage reply;
    request->getReply (0, reply);
    EXPECT_EQ (reply.getRawData()[5], 0x08);

    // A reply with a wrong checksum is not a reply.
    unit->setUnsolicitedFrames (false);
    unit->setBadReplyChecksum (true);
    auto spoiled = makeRequest (firmwareRequestFrame(), 100);
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (spoiled.get())));
    ASSERT_TRUE (waitEnded (*spoiled));
    EXPECT_EQ (spoiled->getState(), SysExRequest::timedOut);
    EXPECT_EQ (spoiled->getNumReplies(), 0u);
}

TEST_F (MidiProcessingTest, APresetDumpRequestTakesItsReplyCountFromTheHeader)
{
    // A stored image of 5000 words: header, five data messages, footer,
    // where the request was built for the usual 18.
    std::vector<uint16_t> words (5000);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t> (i * 31u + 7u);
    ASSERT_EQ (unit->withState ([&] (SimUnitState& s) { return s.storePresetImage (256, words); }), SimStatus::ok);

    SysExRequest request (SysExRequest::defaultTimeoutMs);
    PresetLocation location;
    location.bank = 2;
    location.slot = 0;
    ASSERT_TRUE (buildGetPresetDump (request, location, 16));
    ASSERT_EQ (request.getExpectedReplyCount(), 18);

    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (&request)));
    ASSERT_TRUE (waitEnded (request));
    EXPECT_EQ (request.getState(), SysExRequest::complete);
    EXPECT_EQ (request.getExpectedReplyCount(), 7);
    EXPECT_EQ (request.getNumReplies(), 7u);

    PresetImage image;
    ASSERT_TRUE (parsePresetDump (request, image));
    EXPECT_EQ (wordsOf (image.words), words);
}

//==============================================================================
// Withdrawing requests: pause, purge, cancel, stop

TEST_F (MidiProcessingTest, PauseCancelsWhatIsQueuedAndLetsTheRequestInFlightFinish)
{
    const auto reply = answerOf (firmwareRequestFrame());
    unit->setSilentFunction (0x08, true);

    auto inFlight = makeRequest (firmwareRequestFrame());
    auto queuedBefore = makeRequest (deviceInfoRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (inFlight.get())));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (queuedBefore.get())));

    transport->setCommunicationPaused (true, PortPassForTests::pass());
    EXPECT_TRUE (transport->isCommunicationPaused());
    EXPECT_FALSE (transport->isPausedWithPortsReleased());
    EXPECT_TRUE (transport->arePortsOpen()); // a pause releases no MIDI port

    auto queuedWhilePaused = makeRequest (deviceInfoRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (queuedWhilePaused.get())));

    unit->sendUnsolicited (reply[0]);
    ASSERT_TRUE (waitEnded (*inFlight));
    ASSERT_TRUE (waitEnded (*queuedBefore));
    ASSERT_TRUE (waitEnded (*queuedWhilePaused));
    EXPECT_EQ (inFlight->getState(), SysExRequest::complete);
    EXPECT_EQ (queuedBefore->getState(), SysExRequest::cancelled);
    EXPECT_EQ (queuedWhilePaused->getState(), SysExRequest::cancelled);
    EXPECT_EQ (unit->countReceived (0x47), 0);

    // Resumed, requests go out again.
    transport->setCommunicationPaused (false, PortPassForTests::pass());
    auto after = makeRequest (deviceInfoRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (after.get())));
    ASSERT_TRUE (waitEnded (*after));
    EXPECT_EQ (after->getState(), SysExRequest::complete);
}

TEST_F (MidiProcessingTest, PurgeDropsMarkedRequestsButNotTheOneInFlight)
{
    const auto reply = answerOf (firmwareRequestFrame());
    unit->setSilentFunction (0x08, true);

    auto inFlight = makeRequest (firmwareRequestFrame());
    auto second = makeRequest (deviceInfoRequestFrame());
    auto third = makeRequest (deviceInfoRequestFrame());
    auto kept = makeRequest (deviceInfoRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (inFlight.get())));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }));
    for (auto* r : { second.get(), third.get(), kept.get() })
        ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (r)));

    // Refused while the thread runs.
    EXPECT_FALSE (transport->cancel (second.get()));

    transport->markCancelRequested ({ inFlight.get(), second.get(), third.get() });
    transport->requestPurge();
    ASSERT_TRUE (waitEnded (*second));
    ASSERT_TRUE (waitEnded (*third));
    EXPECT_EQ (second->getState(), SysExRequest::cancelled);
    EXPECT_EQ (third->getState(), SysExRequest::cancelled);
    EXPECT_FALSE (inFlight->isCancelRequested());
    EXPECT_EQ (inFlight->getState(), SysExRequest::pending);
    EXPECT_EQ (transport->getNumQueuedRequests(), 1);

    unit->sendUnsolicited (reply[0]);
    ASSERT_TRUE (waitEnded (*kept));
    EXPECT_EQ (inFlight->getState(), SysExRequest::complete);
    EXPECT_EQ (kept->getState(), SysExRequest::complete);
    EXPECT_EQ (unit->countReceived (0x47), 1);
}

TEST_F (MidiProcessingTest, StoppingCancelsEverythingAndCancelWorksOnlyWhileStopped)
{
    unit->setSilentFunction (0x08, true);
    auto inFlight = makeRequest (firmwareRequestFrame());
    auto queued = makeRequest (deviceInfoRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (inFlight.get())));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (queued.get())));

    transport->stopProcessing (PortPassForTests::pass());
    EXPECT_FALSE (transport->isThreadRunning());
    EXPECT_FALSE (transport->arePortsOpen());
    EXPECT_EQ (inFlight->getState(), SysExRequest::cancelled);
    EXPECT_EQ (queued->getState(), SysExRequest::cancelled);
    EXPECT_FALSE (inFlight->isInTransport());
    EXPECT_FALSE (queued->isInTransport());
    EXPECT_FALSE (transport->isCommunicationPaused());

    // While stopped a queued request waits, and cancel takes it out.
    auto waiting = makeRequest (deviceInfoRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (waiting.get())));
    EXPECT_TRUE (staysPending (*waiting, 60));
    EXPECT_TRUE (waiting->isInTransport());
    EXPECT_TRUE (transport->cancel (waiting.get()));
    EXPECT_EQ (waiting->getState(), SysExRequest::cancelled);
    EXPECT_EQ (transport->getNumQueuedRequests(), 0);

    // One queued while stopped goes out when processing starts again.
    auto later = makeRequest (deviceInfoRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (later.get())));
    ASSERT_TRUE (transport->startProcessing (true, true));
    ASSERT_TRUE (waitEnded (*later));
    EXPECT_EQ (later->getState(), SysExRequest::complete);
    EXPECT_EQ (unit->countReceived (0x47), 1);
}

// An edit (a request that cannot be cancelled) queued behind a request the
// unit never answers is neither withdrawn by a pause nor lost when the
// transport stops: it reaches the unit.
TEST_F (MidiProcessingTest, AQueuedEditSurvivesThePauseAndReachesTheUnitWhenStopping)
{
    unit->setSilentFunction (0x08, true);
    auto inFlight = makeRequest (firmwareRequestFrame());
    auto read = makeRequest (deviceInfoRequestFrame());
    auto edit = makeRequest (deviceInfoRequestFrame());
    edit->setCancellable (false);
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (inFlight.get())));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (read.get())));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (edit.get())));

    transport->setCommunicationPaused (true, PortPassForTests::pass());
    transport->markCancelRequested ({ read.get(), edit.get() });
    EXPECT_FALSE (edit->isCancelRequested());
    EXPECT_TRUE (read->isCancelRequested());

    transport->stopProcessing (PortPassForTests::pass());
    EXPECT_EQ (read->getState(), SysExRequest::cancelled);
    EXPECT_FALSE (edit->isInTransport());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x47) == 1; }));
}

TEST_F (MidiProcessingTest, DeletingTheTransportEndsRequestsQueuedWhileStopped)
{
    transport->stopProcessing (PortPassForTests::pass());
    auto waiting = makeRequest (deviceInfoRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (waiting.get())));
    transport.reset();
    EXPECT_FALSE (waiting->isInTransport());
    EXPECT_EQ (waiting->getState(), SysExRequest::cancelled);
}

//==============================================================================
// Ports

TEST_F (MidiProcessingTest, WithoutAnOutputEveryRequestTimesOutAtOnce)
{
    // The clock stands still: only the missing output can end the requests.
    useManualClock (100000);

    transport->stopProcessing (PortPassForTests::pass());
    transport->closeOutput (PortPassForTests::pass());
    ASSERT_TRUE (transport->startProcessing (true, true));
    EXPECT_TRUE (transport->isInputOpen());
    EXPECT_FALSE (transport->isOutputOpen());

    std::vector<std::unique_ptr<SysExRequest>> requests;
    for (int i = 0; i < 3; ++i)
    {
        requests.push_back (makeRequest (firmwareRequestFrame()));
        ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (requests.back().get())));
    }
    for (auto& request : requests)
    {
        ASSERT_TRUE (waitEnded (*request));
        EXPECT_EQ (request->getState(), SysExRequest::timedOut);
        EXPECT_EQ (request->getSentTime(), 0u);
    }
    EXPECT_EQ (unit->countReceived (0x08), 0);
}

TEST_F (MidiProcessingTest, StartingNeedsAnOpenPortAndAnUnknownNameLeavesThePortsAlone)
{
    MidiProcessing unopened;
    EXPECT_FALSE (unopened.startProcessing (true, true));
    EXPECT_FALSE (unopened.isThreadRunning());
    EXPECT_FALSE (unopened.arePortsOpen());

    EXPECT_FALSE (transport->openPortsByName ("Nothing Like It", portName, true, PortPassForTests::pass()));
    EXPECT_TRUE (devices.isInputOpen (portName));
    EXPECT_TRUE (devices.isOutputOpen (portName));
    juce::String name;
    ASSERT_TRUE (transport->getInputName (true, name));
    EXPECT_EQ (name, portName);

    auto request = makeRequest (firmwareRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (request.get())));
    ASSERT_TRUE (waitEnded (*request));
    EXPECT_EQ (request->getState(), SysExRequest::complete);
    EXPECT_TRUE (transport->takeSentFlag());
    EXPECT_TRUE (transport->takeReceivedFlag());
    EXPECT_FALSE (transport->takeSentFlag());
}

TEST_F (MidiProcessingTest, AnUnpluggedUnitIsNoticedAndReopenedByNameWhenItReturns)
{
    auto& clock = useManualClock (100000);

    // The list timer notices the unit is gone (it refreshes every 2000 ms).
    unit->unplug();
    clock.advance (2001);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listsInput (*transport, portName); }));

    // The next port check (every 1000 ms) counts the ports as lost.
    clock.advance (1001);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport->isOutputOpen(); }));
    EXPECT_FALSE (transport->isInputOpen());

    // Requests end at once, unsent, while the clock stands still.
    auto lost = makeRequest (firmwareRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (lost.get())));
    ASSERT_TRUE (waitEnded (*lost));
    EXPECT_EQ (lost->getState(), SysExRequest::timedOut);
    EXPECT_EQ (lost->getSentTime(), 0u);

    // Back in the list: the first check reopens the ports by name, the one
    // after it counts them as open.
    ASSERT_TRUE (unit->plugIn());
    transport->refreshDeviceListsNow();
    clock.advance (1001);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return devices.isInputOpen (portName) && devices.isOutputOpen (portName); }));
    EXPECT_FALSE (transport->isOutputOpen());

    clock.advance (1001);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport->arePortsOpen(); }));

    auto request = makeRequest (firmwareRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (request.get())));
    ASSERT_TRUE (waitEnded (*request));
    EXPECT_EQ (request->getState(), SysExRequest::complete);
}

TEST_F (MidiProcessingTest, ARequestInFlightEndsWhenItsPortIsFoundGone)
{
    auto& clock = useManualClock (100000);

    // The unit takes the request and never answers it.
    unit->setSilentFunction (0x08, true);
    auto request = makeRequest (firmwareRequestFrame());
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (request.get())));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }));

    // Unplugged: the port check that finds the ports gone ends the request,
    // long before its 3000 ms time-out would have passed.
    unit->unplug();
    transport->refreshDeviceListsNow();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! listsInput (*transport, portName); }));
    EXPECT_EQ (request->getState(), SysExRequest::pending);
    clock.advance (1001);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport->isOutputOpen(); }));
    ASSERT_TRUE (waitEnded (*request));
    EXPECT_EQ (request->getState(), SysExRequest::timedOut);
}

TEST_F (MidiProcessingTest, ProcessingWithoutPortsSendsNowhere)
{
    transport->closePorts (PortPassForTests::pass());
    ASSERT_TRUE (transport->startProcessing (false, false));
    EXPECT_TRUE (transport->arePortsOpen());

    auto answered = makeRequest (firmwareRequestFrame(), 50);
    auto unanswered = makeRequest (firmwareRequestFrame());
    unanswered->setExpectedReplyCount (0);
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (answered.get())));
    ASSERT_TRUE (transport->enqueue (testsupport::sentByTheTest (unanswered.get())));
    ASSERT_TRUE (waitEnded (*unanswered));
    EXPECT_EQ (answered->getState(), SysExRequest::timedOut);
    EXPECT_EQ (unanswered->getState(), SysExRequest::complete);
    EXPECT_EQ (unit->countReceived (0x08), 0);
}
} // namespace midiprocessingtest
