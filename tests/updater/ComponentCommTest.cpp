// The firmware updater's communication mixin against the simulated unit,
// through the real transport.

#include "device/engine/EngineFixture.h"
#include "support/PortPassForTests.h"

#include "device/link/IdentificationMessages.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "platform/ProgramClock.h"
#include "updater/ComponentComm.h"

#include <optional>
#include <string>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace componentcommtest
{
namespace
{
class RecordingComm : public ComponentComm
{
public:
    struct Call
    {
        std::string kind;
        bool parsed = false;
        uint32_t value = 0;
    };
    std::vector<Call> calls;

    void firmwareVersionReceived (const FirmwareVersion& version, bool parsed) override
    {
        calls.push_back ({ "version", parsed, version.major });
    }
    void deviceInfoReceived (const DeviceInfo& info, bool parsed) override
    {
        calls.push_back ({ "info", parsed, info.presetCount });
    }
    void replyReceived (SysExRequest* request, int unused) override
    {
        calls.push_back ({ "reply", unused == 0, request != nullptr ? request->getFunctionId() : 0u });
    }

    std::vector<std::string> kinds() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            out.push_back (c.kind);
        return out;
    }

    size_t numPending() const { return pending.size(); }
    MidiProcessing* getTransport() const { return transport; }
};

class UpdaterCommTest : public enginetest::EngineFixture
{
protected:
    bool settle (RecordingComm& comm, int deadlineMs = 10000)
    {
        return testsupport::pumpUntil ([&] {
            comm.processReplies();
            return comm.numPending() == 0;
        }, deadlineMs);
    }

    juce::MidiMessage modeSelect (uint8_t mode)
    {
        juce::MidiMessage m;
        buildSysExMessage (m, 0x12, &mode, 1, 16);
        return m;
    }

    // Raw frames reach the unit with the current model byte.
    ScopedCurrentModelByte modelByte { 16 };
};
}

TEST_F (UpdaterCommTest, RepliesAreDeliveredInSendingOrderToTheirCallbacks)
{
    RecordingComm comm;
    ASSERT_EQ (comm.getTransport(), manager->getTransport());

    juce::MidiMessage modelQuery;
    ASSERT_TRUE (buildQueryModelId (modelQuery));
    comm.sendRequest (modelQuery); // function 0x00: no callback
    comm.sendFirmwareVersionRequest();
    comm.sendRequest (modeSelect (8));
    comm.sendDeviceInfoRequest();
    ASSERT_TRUE (settle (comm));

    ASSERT_EQ (comm.kinds(), (std::vector<std::string> { "version", "reply", "info" }));
    EXPECT_TRUE (comm.calls[0].parsed);
    EXPECT_EQ (comm.calls[0].value, 33u);
    EXPECT_TRUE (comm.calls[1].parsed);
    EXPECT_EQ (comm.calls[1].value, 0x12u);
    EXPECT_TRUE (comm.calls[2].parsed);
    EXPECT_EQ (comm.calls[2].value, 512u);
}

TEST_F (UpdaterCommTest, RefusedQueriesStillCallBackAsNotParsed)
{
    unit->setForcedFunctionStatus (0x08, 5);
    unit->setForcedFunctionStatus (0x47, 5);
    RecordingComm comm;
    comm.sendFirmwareVersionRequest();
    comm.sendDeviceInfoRequest();
    ASSERT_TRUE (settle (comm));
    ASSERT_EQ (comm.kinds(), (std::vector<std::string> { "version", "info" }));
    EXPECT_FALSE (comm.calls[0].parsed);
    EXPECT_FALSE (comm.calls[1].parsed);
    EXPECT_EQ (comm.calls[1].value, 0u);
}

TEST_F (UpdaterCommTest, AQueryThatTimesOutCallsNothingAndReleasesTheOnesBehindIt)
{
    auto& clock = useManualClock();
    unit->setSilentFunction (0x08, true);
    RecordingComm comm;
    comm.sendFirmwareVersionRequest();
    comm.sendDeviceInfoRequest();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }, 5000));
    comm.processReplies();
    EXPECT_TRUE (comm.calls.empty());
    EXPECT_EQ (comm.numPending(), 2u);

    clock.advance (3001);
    ASSERT_TRUE (settle (comm));
    EXPECT_EQ (comm.kinds(), (std::vector<std::string> { "info" }));
}

TEST_F (UpdaterCommTest, AFinishedRequestWaitsForTheOneBeforeItAndACancelledHeadIsDropped)
{
    RecordingComm comm;
    auto* transport = manager->getTransport();

    // The version answer is held back; the query behind it is withdrawn and
    // ends first. Nothing is delivered until the head has finished.
    unit->setReplyReordering (true);
    auto* version = comm.sendRequest ([] { juce::MidiMessage m; buildGetFirmwareVersion (m, 16); return m; }());
    auto* info = comm.sendRequest ([] { juce::MidiMessage m; buildGetDeviceInfo (m, 16); return m; }());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }, 5000));
    transport->markCancelRequested (juce::Array<SysExRequest*> { info });
    transport->requestPurge();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return info->getState() == SysExRequest::cancelled; }, 5000));
    comm.processReplies();
    EXPECT_TRUE (comm.calls.empty());
    EXPECT_EQ (comm.numPending(), 2u);

    unit->setReplyReordering (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return version->getState() == SysExRequest::complete; }, 5000));
    comm.processReplies();
    EXPECT_EQ (comm.kinds(), (std::vector<std::string> { "version" }));
    EXPECT_EQ (comm.numPending(), 0u);

    // A request cancelled at its turn leaves the head of the queue without
    // a callback, and the one behind it is delivered.
    comm.calls.clear();
    transport->setCommunicationPaused (true, PortPassForTests::pass());
    comm.sendRequest (modeSelect (30));
    transport->setCommunicationPaused (false, PortPassForTests::pass());
    comm.sendDeviceInfoRequest();
    ASSERT_TRUE (settle (comm));
    EXPECT_EQ (comm.kinds(), (std::vector<std::string> { "info" }));
}

TEST_F (UpdaterCommTest, WithoutATransportNothingIsSent)
{
    app.reset();
    {
        RecordingComm comm;
        EXPECT_EQ (comm.getTransport(), nullptr);
        EXPECT_EQ (comm.sendRequest (modeSelect (8)), nullptr);
        comm.sendFirmwareVersionRequest();
        EXPECT_EQ (comm.numPending(), 0u);
        comm.processReplies();
        EXPECT_TRUE (comm.calls.empty());
    }
    app = std::make_unique<testsupport::TestApplication>(); // for the fixture's teardown
}

TEST_F (UpdaterCommTest, DestroyingItWithdrawsWhatIsStillQueued)
{
    unit->setSilentFunction (0x08, true);
    {
        RecordingComm comm;
        comm.sendFirmwareVersionRequest(); // on its way, unanswered: left to the transport
        comm.sendDeviceInfoRequest();      // queued: withdrawn
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (0x08) == 1; }, 5000));
    }
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return manager->getTransport()->getNumQueuedRequests() == 0; }, 5000));
    EXPECT_EQ (unit->countReceived (0x47), 0);
}
} // namespace componentcommtest
