// The device list dialog in the running program: opened at start-up when
// two units are plugged in, or by "Show Available Devices..." (Ctrl+K); its
// scan over the simulated units' ports, connecting, pinging, cancelling,
// and how it looks.
#include "MainWindowFixture.h"

#include "app/DeviceEnumerator.h"
#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLProgressBar.h"
#include "support/Snapshot.h"
#include "support/TestPaths.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace devicelistdialogtest
{
using apptest::MainWindowFixture;

namespace
{
class DeviceListDialogTest : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        input.reset();
        MainWindowFixture::TearDown();
        for (auto folder : { "/var/tmp", "/tmp" })
            juce::File (folder).getChildFile (deviceLockName (16, secondName(), secondName())).deleteFile();
        secondUnit.reset();
    }

    juce::String secondName() const { return portName + " B"; }

    // The scan waits out the time-out of each pair whose input and output
    // belong to different units: these tests run on the real clock.
    void useRealClock() { scopedClock.reset(); }

    void makeTwoUnits (int replyDelayMs = 0)
    {
        makeUnit().setDeviceName ("Front Stage");
        SimulatedUnit::Options options;
        options.portName = secondName();
        secondUnit = std::make_unique<SimulatedUnit> (devices, options);
        secondUnit->setDeviceName ("");
        unit->setReplyDelay (replyDelayMs);
        secondUnit->setReplyDelay (replyDelayMs);
    }

    // Input goes through a helper window's virtual pointer and focus; the
    // main window takes that focus.
    void takeInput()
    {
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        window().getPeer()->grabFocus();
        window().getPeer()->handleFocusGain();
        testsupport::pumpPending();
    }

    DeviceEnumerator& dialog() { return *window().getContent()->getDeviceList(); }
    Tier3CommandTarget& target() { return *app->get().getCommandTarget(); }
    juce::ListBox& list() { return *dialog().getListBox(); }

    bool scanRunning() { return dialog().isThreadRunning(); }

    // Until the dialog started its scans-th scan (they start with a posted
    // click) and took the results.
    bool waitForScanEnd (int scans)
    {
        return testsupport::pumpUntil (
            [&] { return dialog().getNumScansStarted() >= scans && dialog().getThread() == nullptr; }, 30000);
    }

    int rowOf (const juce::String& inputName)
    {
        auto& devicesFound = dialog().getListModel().devices;
        for (int i = 0; i < devicesFound.size(); ++i)
            if (devicesFound[i]->inputName == inputName)
                return i;
        return -1;
    }

    void click (juce::Component& component)
    {
        input->click (component, component.getLocalBounds().getCentre().toFloat());
    }

    // Start-up with both units plugged in: the dialog opens and scans.
    void startWithTwoUnitsAndScan (int replyDelayMs = 0)
    {
        useRealClock();
        makeTwoUnits (replyDelayMs);
        startApplication();
        takeInput();
        ASSERT_TRUE (waitForScanEnd (1));
        ASSERT_EQ (dialog().getListModel().getNumRows(), 2);
    }

    std::unique_ptr<SimulatedUnit> secondUnit;
    std::unique_ptr<testsupport::WidgetWindow> input;
};
}

//==============================================================================
TEST_F (DeviceListDialogTest, StartUpWithTwoUnitsOpensTheDialogOnce)
{
    useRealClock();
    makeTwoUnits();
    startApplication();

    // Open at once, scanning, with the window's port handling stopped.
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (window().getContent()->getOpenDialog(), &dialog());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getResult() == DeviceEnumerator::opened; }));
    ASSERT_TRUE (waitForScanEnd (1));
    EXPECT_EQ (dialog().getListModel().getNumRows(), 2);

    // Nothing opens it again, and nothing touches the units while it waits
    // for a choice.
    unit->clearLog();
    secondUnit->clearLog();
    runTicks (40);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getThread(), nullptr);
    EXPECT_EQ (dialog().getListModel().getNumRows(), 2);
    EXPECT_FALSE (window().isConnected());
    EXPECT_TRUE (unit->getLog().empty());
    EXPECT_TRUE (secondUnit->getLog().empty());
}

TEST_F (DeviceListDialogTest, StartUpWithOneUnitConnectsAndCtrlKOpensTheDialog)
{
    makeUnit();
    startApplication();
    EXPECT_FALSE (dialog().isVisible());
    ASSERT_TRUE (waitUntilAccepted());
    EXPECT_FALSE (dialog().isVisible());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target().areCommandsEnabled(); }));

    takeInput();
    ASSERT_TRUE (input->pressKey (juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().isVisible(); }));
    EXPECT_FALSE (transport()->isInputOpen() && transport()->isThreadRunning());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! window().isConnected(); }));
}

TEST_F (DeviceListDialogTest, OpeningSuspendsPortHandlingBeforeTheOutcomeArrives)
{
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));

    // Long past any retry interval: a tick that handled the ports would
    // reopen them (or take the scan's ports for the unit's).
    clock.advance (MainAppWindow::retryIntervalAfterReleaseMs + 1000);
    const auto lastAttempt = window().getLastReopenAttempt();

    target().performFromMenu (1312);
    EXPECT_EQ (dialog().getResult(), DeviceEnumerator::opened);
    // The outcome's change message has not been delivered yet; a tick comes first.
    window().timerCallback();

    EXPECT_EQ (window().getLastReopenAttempt(), lastAttempt);
    EXPECT_FALSE (window().isConnected());
}

TEST_F (DeviceListDialogTest, ScanHidesTestShowsProgressThenListsBothUnitsAndFocusesTheFirst)
{
    useRealClock();
    // The scan must outlast the steps below; a sanitized build runs them
    // several times slower.
    makeTwoUnits (150 * testpaths::waitScale);
    startApplication();
    takeInput();

    // While the slowed scan runs: no Test button, a progress bar, no rows.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return scanRunning() && dialog().getProgressBar()->progressValue > 0.0; }));
    EXPECT_FALSE (dialog().getTestButton()->isVisible());
    EXPECT_TRUE (dialog().getProgressBar()->isVisible());
    EXPECT_EQ (dialog().getListModel().getNumRows(), 0);
    // The bar shows the value on its own timer.
    testsupport::pumpUntil ([&] { return ! scanRunning(); }, 300);
    testsupport::takeSnapshot (*window().getContent(), "device-list-scanning", testsupport::darkBackground);

    // Scan again meanwhile: the same scan goes on.
    auto* running = dialog().getThread();
    click (*dialog().getScanButton());
    testsupport::pumpPending();
    runTicks (5);
    EXPECT_EQ (dialog().getThread(), running);

    ASSERT_TRUE (waitForScanEnd (1));
    EXPECT_TRUE (dialog().getTestButton()->isVisible());
    EXPECT_FALSE (dialog().getProgressBar()->isVisible());

    auto& rows = dialog().getListModel().devices;
    ASSERT_EQ (rows.size(), 2);
    const int first = rowOf (portName);
    const int second = rowOf (secondName());
    ASSERT_GE (first, 0);
    ASSERT_GE (second, 0);
    EXPECT_EQ (rows[first]->describe(), "Front Stage - Tarqon III (33.00) Ports[ " + portName + ", " + portName + " ]");
    EXPECT_EQ (rows[second]->describe(), "Tarqon III (33.00) Ports[ " + secondName() + ", " + secondName() + " ]");

    EXPECT_EQ (list().getSelectedRow(), 0);
    EXPECT_EQ (list().getNumSelectedRows(), 1);
    EXPECT_TRUE (list().hasKeyboardFocus (true));
}

TEST_F (DeviceListDialogTest, ConnectStoresThePortsAndTheWindowConnectsToTheChosenUnitOnly)
{
    startWithTwoUnitsAndScan();
    const int row = rowOf (secondName());
    ASSERT_GE (row, 0);
    const auto chosen = *dialog().getListModel().devices[row];
    list().selectRow (row);

    // The window's ticks wait until the outcome is applied, so that the
    // settings are seen as the outcome left them.
    window().stopTimer();
    unit->clearLog();
    click (*dialog().getConnectButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getResult() == DeviceEnumerator::connected; }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return settings()->newDeviceChosen; }));

    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (settings()->midiIn, secondName());
    EXPECT_EQ (settings()->midiOut, secondName());
    EXPECT_EQ (settings()->inputPortIndex, chosen.inputIndex);
    EXPECT_EQ (settings()->outputPortIndex, chosen.outputIndex);
    EXPECT_TRUE (settings()->usePortIndexes);

    window().startTimer (testsupport::tickIntervalMs);
    ASSERT_TRUE (waitUntilAccepted (20000));
    EXPECT_GT (secondUnit->countReceived (0x08), 0);
    EXPECT_TRUE (unit->getLog().empty());
    juce::String openInput;
    transport()->getInputName (true, openInput);
    EXPECT_EQ (openInput, secondName());
}

TEST_F (DeviceListDialogTest, ReturnInTheListAndDoubleClickConnectReturnElsewhereScansEscapeCancels)
{
    startWithTwoUnitsAndScan();

    // Return in the focused list connects to the selected row 0.
    ASSERT_TRUE (list().hasKeyboardFocus (true));
    window().stopTimer();
    input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getResult() == DeviceEnumerator::connected; }));
    EXPECT_EQ (dialog().getChosenDevice().inputName, dialog().getListModel().devices[0]->inputName);

    // A double click on row 1 connects to that row.
    target().performFromMenu (1312);
    ASSERT_TRUE (waitForScanEnd (2));
    ASSERT_EQ (dialog().getListModel().getNumRows(), 2);
    const auto rowHeight = list().getRowHeight();
    input->doubleClick (list(), { 60.0f, rowHeight * 1.5f });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getResult() == DeviceEnumerator::connected; }));
    EXPECT_EQ (dialog().getChosenDevice().inputName, dialog().getListModel().devices[1]->inputName);

    // Return with the focus on the dialog itself scans again.
    target().performFromMenu (1312);
    ASSERT_TRUE (waitForScanEnd (3));
    dialog().grabKeyboardFocus();
    ASSERT_TRUE (dialog().hasKeyboardFocus (false));
    input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return scanRunning(); }));
    EXPECT_EQ (dialog().getListModel().getNumRows(), 0);
    ASSERT_TRUE (waitForScanEnd (4));
    EXPECT_EQ (dialog().getListModel().getNumRows(), 2);

    // Escape cancels: hidden, outcome 3, the ports are the window's again.
    input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getResult() == DeviceEnumerator::closedWithoutChoice; }));
    EXPECT_FALSE (dialog().isVisible());
}

TEST_F (DeviceListDialogTest, CancelAndClosingByTheContentResumeWithoutChange)
{
    startWithTwoUnitsAndScan();
    const auto before = settings()->midiIn;

    click (*dialog().getCancelButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog().getResult() == DeviceEnumerator::closedWithoutChoice; }));
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (settings()->midiIn, before);
    EXPECT_FALSE (settings()->newDeviceChosen);
    // The window takes its configured unit again.
    ASSERT_TRUE (waitUntilAccepted (20000));

    // Opened again and closed by the main content, in the middle of a scan:
    // the scan ends with it and the window connects again.
    target().performFromMenu (1312);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! window().isConnected(); }));
    // The scan starts with a posted click.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return scanRunning(); }));
    window().getContent()->closeDialogs (true, true);
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_FALSE (scanRunning());
    EXPECT_EQ (dialog().getResult(), DeviceEnumerator::closedWithoutChoice);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window().isConnected(); }, 20000));
    juce::String openInput;
    transport()->getInputName (true, openInput);
    EXPECT_EQ (openInput, portName);
    EXPECT_EQ (settings()->midiIn, before);
}

TEST_F (DeviceListDialogTest, ConnectWithAnEmptyListAsksForADeviceAndStaysOpen)
{
    // No unit at all: the scan finds nothing.
    useRealClock();
    startApplication();
    takeInput();
    target().performFromMenu (1312);
    ASSERT_TRUE (waitForScanEnd (1));
    EXPECT_EQ (dialog().getListModel().getNumRows(), 0);

    click (*dialog().getConnectButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return promptShownContaining ("Please select a device."); }));
    const auto shown = prompts.getShown().back();
    EXPECT_EQ (shown.title, "Tarqon-Edit III");
    EXPECT_EQ (shown.icon, UserPrompts::Icon::warning);
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getResult(), DeviceEnumerator::opened);
}

TEST_F (DeviceListDialogTest, TestPingsTheSelectedUnitThreeTimes)
{
    startWithTwoUnitsAndScan();
    const int row = rowOf (secondName());
    ASSERT_GE (row, 0);
    list().selectRow (row);
    unit->clearLog();
    secondUnit->clearLog();

    click (*dialog().getTestButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return scanRunning(); }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! scanRunning(); }, 20000));

    EXPECT_EQ (secondUnit->countReceived (0x00), 3);
    EXPECT_TRUE (unit->getLog().empty());
    // Still open, the list as it was.
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getListModel().getNumRows(), 2);
}

TEST_F (DeviceListDialogTest, SnapshotShowsTheDimmedBackgroundTitleBarBodyAndSelectedRow)
{
    startWithTwoUnitsAndScan();
    auto shot = testsupport::takeSnapshot (dialog(), "device-list-dialog");
    testsupport::takeSnapshot (*window().getContent(), "device-list-in-window", testsupport::darkBackground);

    const auto d = dialog().getDialogBounds();
    EXPECT_EQ (d, juce::Rectangle<int> (315, 266, 650, 400));
    // Dimmed background: half-transparent black outside the dialog.
    EXPECT_TRUE (shot.hasColourAt (10, 10, juce::Colour (0x7f000000)));
    EXPECT_TRUE (shot.hasColourAt (d.getX() - 10, d.getBottom() + 10, juce::Colour (0x7f000000)));
    // Title bar, its frame around the body, and the body.
    EXPECT_TRUE (shot.hasColourAt (d.getX() + 8, d.getY() + 14, juce::Colour (0xffcccccc)));
    EXPECT_TRUE (shot.hasColourAt (d.getX(), d.getCentreY(), juce::Colour (0xffcccccc)));
    EXPECT_TRUE (shot.hasColourAt (d.getX() + 8, d.getY() + 60, juce::Colour (0xffededed)));
    EXPECT_TRUE (shot.hasColourAt (d.getX() + 12, d.getBottom() - 8, juce::Colour (0xffededed)));
    // The selected row 0, right of its text.
    const auto listBounds = list().getBounds();
    EXPECT_TRUE (shot.hasColourAt (listBounds.getRight() - 30, listBounds.getY() + list().getRowHeight() / 2,
                                   juce::Colour (0xffadd8e6)));
    // Row 1 stays white.
    EXPECT_TRUE (shot.hasColourAt (listBounds.getRight() - 30, listBounds.getY() + list().getRowHeight() * 3 / 2,
                                   juce::Colours::white));
}

TEST_F (DeviceListDialogTest, SkinGivesTheTextsAndTheTwoLineTestTooltip)
{
    makeUnit();
    startApplication();
    EXPECT_EQ (dialog().getTitleBarHeight(), 28);
    EXPECT_EQ (dialog().getBackgroundBounds(), juce::Rectangle<int> (0, 0, 1280, 932));
    EXPECT_EQ (dialog().getBodyBounds(), juce::Rectangle<int> (316, 293, 648, 372));
    EXPECT_EQ (dialog().getCornerRadius(), 6.0f);
    EXPECT_EQ (dialog().getTitleLabel()->getText(), "Available Devices");
    EXPECT_EQ (dialog().getTitleLabel()->getBounds(), juce::Rectangle<int> (315, 266, 650, 28));
    EXPECT_EQ (dialog().getDescriptionLabel()->getText(), "Select a device from the list below and choose Connect:");
    EXPECT_EQ (dialog().getScanButton()->getParamName(), "Scan");
    EXPECT_EQ (dialog().getTestButton()->getParamName(), "Test");
    EXPECT_EQ (dialog().getCancelButton()->getParamName(), "Cancel");
    EXPECT_EQ (dialog().getConnectButton()->getParamName(), "Connect");
    EXPECT_EQ (dialog().getTestButton()->getTooltip(),
               "Pings the selected device.\nPlease watch the device for its MIDI IN signal.");
    EXPECT_FALSE (dialog().getProgressBar()->isVisible());
    EXPECT_FALSE (dialog().isVisible());
}
} // namespace devicelistdialogtest
