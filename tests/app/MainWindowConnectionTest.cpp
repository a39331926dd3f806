// The main window's tick against the simulated unit: connecting, the
// firmware check, losing and finding the unit again, sleep, and a unit held
// by another program.
#include "ConnectedUnitFixture.h"
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"

#include "device/link/IdentificationMessages.h"
#include "support/LockHoldingHelper.h"

#include <cstdlib>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace mainwindowconnectiontest
{
using apptest::MainWindowFixture;

namespace
{
struct FirmwareCase
{
    const char* label;
    int major;
    int minor;
    bool beta;
    bool accepted;
};

class FirmwareCheckTest : public MainWindowFixture, public ::testing::WithParamInterface<FirmwareCase>
{
};
}

TEST_P (FirmwareCheckTest, AcceptsOnlyFirmwareFromThreeZeroTwo)
{
    const auto& c = GetParam();
    SimIdentity identity;
    if (c.major >= 0)
    {
        identity.firmwareMajor = c.major;
        identity.firmwareMinor = c.minor;
        identity.beta = c.beta;
    }
    makeUnit (identity);
    startApplication();

    if (c.accepted)
    {
        ASSERT_TRUE (waitUntilAccepted()) << c.label;
        EXPECT_TRUE (window().isConnected());
        EXPECT_TRUE (promptTexts().isEmpty()) << promptTexts().joinIntoString ("|");
        EXPECT_EQ (settings()->midiIn, portName);
        EXPECT_EQ (settings()->midiOut, portName);
        return;
    }

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining (" requires "); }, 10000)) << c.label;
    const auto shown = prompts.getShown();
    ASSERT_FALSE (shown.empty());
    EXPECT_EQ (shown.back().title, "Incompatible Firmware Version");
    EXPECT_EQ (shown.back().text, "Tarqon-Edit III version 1.15.03 requires Tarqon III firmware version 3.02 or later."
                                  "\nPlease update the connected device.");
    EXPECT_FALSE (isInitializationQueued());
    EXPECT_TRUE (settings()->midiIn.isEmpty());
    EXPECT_TRUE (settings()->midiOut.isEmpty());

    // No reconnect follows by itself, however long the window waits.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! window().isConnected(); }));
    const int probes = unit->countReceived (IdentificationMessage::firmwareVersionFunction);
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (1500);
        runTicks (2);
    }
    EXPECT_FALSE (transport()->isInputOpen());
    EXPECT_EQ (unit->countReceived (IdentificationMessage::firmwareVersionFunction), probes);
    EXPECT_EQ (prompts.getShown().size(), shown.size());
}

INSTANTIATE_TEST_SUITE_P (Versions, FirmwareCheckTest,
                          ::testing::Values (FirmwareCase { "3.02", 3, 2, false, true },
                                             FirmwareCase { "4.00", 4, 0, false, true },
                                             FirmwareCase { "the unit's default", -1, 0, false, true },
                                             FirmwareCase { "3.01", 3, 1, false, false },
                                             // The beta flag is no newer version.
                                             FirmwareCase { "2.10 beta", 2, 10, true, false }),
                          [] (const auto& info) {
                              return juce::String (info.param.label).retainCharacters ("0123456789abcdefghijklmnopqrstuvwxyz").toStdString()
                                   + "_" + std::to_string (info.index);
                          });

TEST_F (MainWindowFixture, AUnitWhoseVersionIsUnknownGetsTheUnknownDeviceBox)
{
    // No unit answered: the device manager holds no version.
    makeApplication();
    settings()->midiIn.clear();
    settings()->midiOut.clear();
    saveSettings();
    startApplication();
    ASSERT_FALSE (manager()->isFirmwareKnown());

    EXPECT_FALSE (window().checkFirmwareCompatibility());
    // Shown once the running callback (in the program, the tick) returns.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }));
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown.back().title, "Unknown device");
    EXPECT_EQ (shown.back().icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown.back().text, "The version information could not be queried.");
}

TEST_F (MainWindowFixture, AModelOutsideTheTableIsNotCompatible)
{
    SimIdentity identity;
    identity.model = 17;
    makeUnit (identity);
    startApplication();

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining ("not compatible"); }, 10000))
        << promptTexts().joinIntoString ("|");
    const auto shown = prompts.getShown();
    EXPECT_EQ (shown.back().title, "Incompatible Firmware Version");
    EXPECT_EQ (shown.back().text, "The connected device is not compatible with Tarqon-Edit III version 1.15.03");
    EXPECT_FALSE (isInitializationQueued());
}

TEST_F (MainWindowFixture, AnOutputThatDoesNotOpenConnectsNothingAndKeepsTheNames)
{
    makeUnit();
    makeApplication();
    settings()->midiOut = "No Such Port";
    saveSettings();
    startApplication();

    runTicks (10);
    clock.advance (1500);
    runTicks (10);

    EXPECT_TRUE (transport()->isInputOpen());
    EXPECT_FALSE (transport()->isOutputOpen());
    EXPECT_FALSE (window().isConnected());
    EXPECT_EQ (unit->countReceived (IdentificationMessage::queryModelFunction), 0);
    EXPECT_EQ (settings()->midiIn, portName);
    EXPECT_EQ (settings()->midiOut, "No Such Port");
    EXPECT_TRUE (promptTexts().isEmpty());
}

TEST_F (MainWindowFixture, AnUnpluggedUnitIsTriedEverySecondAndReconnectsWhenPluggedInAgain)
{
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());

    unit->unplug();
    // The transport finds the ports gone at its next list refresh and check.
    for (int i = 0; i < 20 && window().isConnected(); ++i)
    {
        clock.advance (1100);
        runTicks (3);
    }
    ASSERT_FALSE (window().isConnected());

    // Disconnected, the window tries the ports again once more than 1000 ms
    // have passed since its last try, and not before.
    runTicks (3);
    const auto lastTry = window().getLastReopenAttempt();
    EXPECT_EQ (window().getRetryInterval(), 1000u);
    clock.advance (1000);
    runTicks (3);
    EXPECT_EQ (window().getLastReopenAttempt(), lastTry);
    clock.advance (1);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return window().getLastReopenAttempt() == lastTry + 1001; }));
    EXPECT_EQ (window().getLastReopenAttempt(), lastTry + 1001);

    const int queriesBefore = unit->countReceived (IdentificationMessage::queryModelFunction);
    ASSERT_TRUE (unit->plugIn());
    for (int i = 0; i < 20 && ! window().isConnected(); ++i)
    {
        clock.advance (1100);
        runTicks (3);
    }
    EXPECT_TRUE (window().isConnected());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countReceived (IdentificationMessage::queryModelFunction) > queriesBefore; }));
    EXPECT_TRUE (waitUntilAccepted());
    EXPECT_TRUE (promptTexts().isEmpty()) << promptTexts().joinIntoString ("|");
}

TEST_F (MainWindowFixture, AWallClockJumpReleasesThePortsAndRetriesFiveSecondsLater)
{
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());

    // As after sleep: the wall clock jumps, the millisecond counter does not.
    clock.advanceWallClock (10001);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! window().isConnected(); }));
    EXPECT_FALSE (transport()->isThreadRunning());
    EXPECT_EQ (window().getRetryInterval(), 5000u);
    const auto released = window().getLastReopenAttempt();
    EXPECT_EQ (released, clock.now());

    clock.advance (5000);
    runTicks (3);
    EXPECT_EQ (window().getLastReopenAttempt(), released);
    EXPECT_FALSE (transport()->isInputOpen());

    clock.advance (1);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().isConnected(); }));
    EXPECT_EQ (window().getLastReopenAttempt(), released + 5001);
    EXPECT_EQ (window().getRetryInterval(), 1000u);
}

TEST_F (MainWindowFixture, AJumpOfTenSecondsExactlyIsNoGap)
{
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());

    clock.advanceWallClock (10000);
    runTicks (5);
    EXPECT_TRUE (window().isConnected());
    EXPECT_TRUE (transport()->isThreadRunning());
}

TEST_F (MainWindowFixture, AUnitHeldByAnotherProgramIsLetGoWithTheInUseText)
{
    makeUnit();
    const auto signals = root().getChildFile ("lock-helper");
    signals.createDirectory();
    testsupport::LockHoldingHelper helper (portName, signals);
    ASSERT_TRUE (helper.waitUntilHeld());

    startApplication();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining ("in use by another"); }, 10000))
        << promptTexts().joinIntoString ("|");

    const auto shown = prompts.getShown();
    EXPECT_EQ (shown.back().title, "Tarqon-Edit III");
    EXPECT_EQ (shown.back().icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown.back().text, "The device you selected is in use by another Quorvel Audio application.\n\n"
                                  "Please quit that application before continuing with Tarqon-Edit III.");
    EXPECT_TRUE (settings()->midiIn.isEmpty());
    EXPECT_TRUE (settings()->midiOut.isEmpty());
    EXPECT_FALSE (app->get().getDeviceLock()->isHeld());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! window().isConnected(); }));
    EXPECT_FALSE (isInitializationQueued());
    // The preferences are open for the user to pick other ports.
    EXPECT_TRUE (window().getContent()->getPreferences()->isVisible());
}
//==============================================================================
// Quitting while the unit has stopped answering.

using QuitWhileSilentTest = apptest::ConnectedUnitFixture;

// The worker waits on a name read the unit will never answer, and the
// program's clock stands still, so the read cannot time out either. Quitting must
// still end every thread by itself: the transport stops and cancels the
// read, and the worker returns (a thread left to its stop wait would be
// killed mid-job, which ends the process).
TEST_F (QuitWhileSilentTest, QuittingCancelsAReadTheSilentUnitNeverAnswers)
{
    connectIdle();
    unit->setSilentCommand (42, true);
    const int namesBefore = unit->countEnvelopeRequests (42);
    ASSERT_TRUE (manager()->queueRefreshPresetNames());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (42) > namesBefore; }));

    auto* transport = manager()->getTransport();
    auto* polling = manager()->getPollingThread();
    app->get().shutdown();

    EXPECT_FALSE (transport->isThreadRunning());
    EXPECT_EQ (transport->getNumQueuedRequests(), 0);
    ASSERT_NE (polling, nullptr);
    EXPECT_FALSE (polling->isThreadRunning());
    app.reset();
}
} // namespace mainwindowconnectiontest
