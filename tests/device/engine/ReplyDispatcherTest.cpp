#include <gtest/gtest.h>
#include "support/PortPassForTests.h"

#include "device/engine/K3DeviceManager.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "model/EffectIdentifiers.h"
#include "platform/MidiDevices.h"
#include "sim/SimulatedUnit.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace replydispatchertest
{
namespace
{
// The application's device manager on the transport, opened on the ports of
// a simulated unit; the test ticks the dispatcher itself.
class ReplyDispatcherTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        unit = std::make_unique<SimulatedUnit> (devices, SimulatedUnit::Options {});
        app = std::make_unique<testsupport::TestApplication>();
        manager = app->get().getDeviceManager();
        ASSERT_NE (manager, nullptr);
        ASSERT_NE (manager->getTransport(), nullptr);
        ASSERT_TRUE (manager->getTransport()->openPortsByName ("Tarqon III", "Tarqon III", true, PortPassForTests::pass()));
    }

    void TearDown() override
    {
        app.reset();
        unit.reset();
        TempHomeTest::TearDown();
    }

    // Sends the message as the manager's own request and runs the dispatcher
    // until the request was handled.
    bool sendAndDispatch (const juce::MidiMessage& message, int timeoutMs = 3000)
    {
        auto* request = manager->sendRequest (message, SysExRequest::flagKept, timeoutMs);
        if (request == nullptr)
            return false;
        const bool handled = testsupport::pumpUntil ([&] {
            manager->handleReply();
            return (request->getFlags() & SysExRequest::flagProcessed) != 0;
        }, 8000);
        if (handled)
            lastState = request->getState();
        if (handled)
            delete request;      // kept: handled, so the transport let it go
        return handled;
    }

    static juce::MidiMessage envelope (uint32_t command, uint32_t first, uint32_t second)
    {
        CommandDescriptor d;
        d.command = command;
        d.firstArg = first;
        d.secondArg = second;
        DeviceMessageCodec codec;
        juce::MidiMessage m;
        codec.encodeParamRequest (&m, &d);
        return m;
    }

    VirtualMidiDevices devices;
    ScopedMidiDevices scopedDevices { devices };
    std::unique_ptr<SimulatedUnit> unit;
    std::unique_ptr<testsupport::TestApplication> app;
    K3DeviceManager* manager = nullptr;
    int32_t lastState = -1;
};
}

TEST_F (ReplyDispatcherTest, IdentificationRepliesAreStored)
{
    juce::MidiMessage modelQuery;
    ASSERT_GT (buildSysExMessage (modelQuery, 0x00, nullptr, 0, 0x7F), 0);
    ASSERT_TRUE (sendAndDispatch (modelQuery, 10000));
    EXPECT_TRUE (manager->isModelKnown());

    juce::MidiMessage firmware;
    ASSERT_TRUE (buildGetFirmwareVersion (firmware, 16));
    ASSERT_TRUE (sendAndDispatch (firmware));
    EXPECT_TRUE (manager->isFirmwareKnown());

    juce::MidiMessage info;
    ASSERT_TRUE (buildGetDeviceInfo (info, 16));
    ASSERT_TRUE (sendAndDispatch (info));
    EXPECT_TRUE (manager->isDeviceInfoKnown());
}

TEST_F (ReplyDispatcherTest, EnvelopeRepliesReachTheReplyStores)
{
    unit->setDeviceName ("Back line");
    ASSERT_TRUE (sendAndDispatch (envelope (26, EffectId::global, 1334)));
    EXPECT_EQ (lastState, SysExRequest::complete);
    juce::String name;
    manager->getDeviceName (name);
    EXPECT_EQ (name, "Back line");
}

TEST_F (ReplyDispatcherTest, RequestsAreHandledInOrderAndUnkeptOnesDeletedByTheDispatcher)
{
    juce::MidiMessage firmware;
    ASSERT_TRUE (buildGetFirmwareVersion (firmware, 16));
    // Not kept: the dispatcher deletes it once handled.
    ASSERT_NE (manager->sendRequest (firmware, 0, 3000), nullptr);
    ASSERT_TRUE (sendAndDispatch (envelope (26, EffectId::global, 1334)));
    // The first request was handled before the second.
    EXPECT_TRUE (manager->isFirmwareKnown());
}

TEST_F (ReplyDispatcherTest, WithoutATransportNoRequestIsMade)
{
    app.reset();
    K3DeviceManager lonely;
    juce::MidiMessage firmware;
    ASSERT_TRUE (buildGetFirmwareVersion (firmware, 16));
    EXPECT_EQ (lonely.sendRequest (firmware, 1, 3000), nullptr);
    lonely.handleReply();   // nothing outstanding: nothing happens
}
} // namespace replydispatchertest
