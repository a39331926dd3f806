// The updater dialog's control states and status line, recomputed on every
// poll tick, against the simulated unit through the real transport.

#include "updater/dialog/UpdaterDialogFixture.h"
#include "support/TransportCheck.h"

#include "device/link/SysExRequest.h"

#include <memory>

namespace updaterstatuslinetest
{
namespace
{
class UpdaterStatusLineTest : public updaterdialogtest::UpdaterDialogFixture
{
protected:
    void SetUp() override
    {
        UpdaterDialogFixture::SetUp();
        openDialog();
        ASSERT_TRUE (waitIdentified());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (27) >= 1; }));
    }

    // One more tick of the dialog's own.
    void tick()
    {
        dialog->updateStepControls();
        dialog->updateStatusLine();
    }

    void startBankBackup()
    {
        dialog->beginTransfer();
        auto* panel = device.getBackupPanel();
        ASSERT_NE (panel, nullptr);
        panel->setAllItems (0);
        panel->getToggle ("PresetBankAToggle")->setToggleState (true, juce::sendNotificationSync);
        dialog->panelAccepted();
    }
};
}

TEST_F (UpdaterStatusLineTest, ReceiveModeFollowsTheInputAndTheRequestInFlight)
{
    dialog->setSendMode (false);
    tick();
    EXPECT_TRUE (dialog->getControlStates().beginEnabled);
    EXPECT_EQ (dialog->getStatusText(), "Ready to receive. Click Begin to continue.");
    EXPECT_EQ (dialog->getControlStates().modeDescription, "Receive files on your computer.");
    EXPECT_EQ (dialog->getControlStates().description3, "RECEIVE FILES");

    // A bank request with its own progress: no reply count.
    unit->setReplyDelay (20);
    startBankBackup();
    ASSERT_TRUE (dialog->isBusy());
    tick();
    EXPECT_TRUE (dialog->getReceiveDescription().startsWith ("Bank A, patch "));
    EXPECT_EQ (dialog->getStatusText(), "Now receiving " + dialog->getReceiveDescription());
    EXPECT_GT (dialog->getStatusProgress(), 0.0);
    const auto& c = dialog->getControlStates();
    EXPECT_FALSE (c.sendTabEnabled);
    EXPECT_FALSE (c.receiveTabEnabled);
    EXPECT_FALSE (c.beginEnabled);
    EXPECT_TRUE (c.cancelEnabled);
    EXPECT_FALSE (c.deviceEnabled);

    dialog->cancelTransfer();
    tick();
    EXPECT_EQ (dialog->getStatusText(), "Now receiving " + dialog->getReceiveDescription() + " (Cancel pending)");
    ASSERT_TRUE (waitResults (1));
    unit->setReplyDelay (0);

    // A request without progress of its own shows its replies so far.
    dialog->beginTransfer();
    device.getBackupPanel()->setAllItems (0);
    device.getBackupPanel()->getToggle ("PresetToggle")->setToggleState (true, juce::sendNotificationSync);
    unit->setSilentFunction (0x03, true);
    dialog->panelAccepted();
    ASSERT_TRUE (dialog->hasReceiveRequest());
    tick();
    EXPECT_TRUE (dialog->getStatusText().startsWith ("Now receiving Preset (0 of ")) << dialog->getStatusText();
    unit->setSilentFunction (0x03, false);
    closeDialog();
}

TEST_F (UpdaterStatusLineTest, ReceiveModeWithTheInputClosedOffersNothing)
{
    dialog->setSendMode (false);
    unit->unplug();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! manager->getTransport()->isInputOpen(); }, 10000));
    tick();
    EXPECT_FALSE (dialog->getControlStates().beginEnabled);
    EXPECT_TRUE (dialog->getStatusText().isEmpty());
    EXPECT_FALSE (dialog->getControlStates().inputCheckShown);
    EXPECT_EQ (dialog->getControlStates().inputCaption, "Select an Input Port");
}

TEST_F (UpdaterStatusLineTest, SendModeControlsAndTheDropText)
{
    tick();
    auto c = dialog->getControlStates();
    EXPECT_EQ (c.modeDescription, "Send files from your computer.");
    EXPECT_FALSE (c.beginEnabled) << "no file yet";
    EXPECT_TRUE (c.browseEnabled);
    EXPECT_FALSE (c.bufferDelayShown) << "this unit shows no buffer delay";
    EXPECT_EQ (c.deviceCaption, "Tarqon III");
    EXPECT_EQ (c.inputCaption, portName);
    EXPECT_FALSE (c.inputEnabled) << "the editor's ports";
    EXPECT_TRUE (c.connectedCheckShown);
    EXPECT_TRUE (dialog->getStatusText().isEmpty());

    // A single preset cannot be cancelled while it goes out.
    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 3, 0 }, 16);
    dialog->openFileToSend (writeFile ("one.syx", unitAnswer (request.message)).getFullPathName());
    tick();
    EXPECT_TRUE (dialog->getControlStates().beginEnabled);
    EXPECT_EQ (dialog->getControlStates().directoryText, "one.syx");
    unit->setReplyDelay (30);
    dialog->beginTransfer();
    ASSERT_TRUE (dialog->isBusy());
    tick();
    EXPECT_EQ (dialog->getStatusText(), "Transferring SysEx...");
    EXPECT_TRUE (dialog->getControlStates().progressEnabled);
    EXPECT_FALSE (dialog->getControlStates().cancelEnabled);
    EXPECT_FALSE (dialog->getControlStates().receiveTabEnabled);
    ASSERT_TRUE (waitResults (1));

    // A file dragged over the dialog.
    dialog->fileDragEnter ({ "/x.syx" }, 1, 1);
    tick();
    EXPECT_EQ (dialog->getStatusText(), "Drop the file to choose it.");
    dialog->fileDragExit ({ "/x.syx" });
    tick();
    EXPECT_TRUE (dialog->getStatusText().isEmpty());
}

TEST_F (UpdaterStatusLineTest, APanelOverTheControlsHidesThemAndTheStatus)
{
    dialog->setSendMode (false);
    dialog->beginTransfer();
    ASSERT_NE (dialog->getBackupPanelShown(), nullptr);
    tick();
    EXPECT_FALSE (dialog->areMainControlsVisible());
    EXPECT_FALSE (dialog->isStatusShown());
    EXPECT_FALSE (dialog->getControlStates().connectedCheckShown);
    EXPECT_FALSE (dialog->getControlStates().copyrightEnabled);
    dialog->panelDeclined();
    tick();
    EXPECT_TRUE (dialog->areMainControlsVisible());
    EXPECT_TRUE (dialog->isStatusShown());
}

TEST_F (UpdaterStatusLineTest, TheEyesBlinkOnIncomingTrafficForAtLeastFiftyMilliseconds)
{
    auto& clock = useManualClock();
    dialog->stopTimer();
    // The connection's own replies can still be making the eyes blink (on a
    // busy machine they come late): the ticks go on until the eyes are out.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        tick();
        clock.advance (60);
        tick();
        return ! dialog->getControlStates().eyesShown;
    }));

    // Traffic from the unit.
    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 0, 0 }, 16);
    manager->getTransport()->enqueue (testsupport::sentByTheTest (&request));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return request.getState() != SysExRequest::pending; }));
    clock.advance (60);
    tick();
    EXPECT_TRUE (dialog->getControlStates().eyesShown);
    clock.advance (49);
    tick();
    EXPECT_TRUE (dialog->getControlStates().eyesShown);
    clock.advance (1);
    tick();
    EXPECT_FALSE (dialog->getControlStates().eyesShown);

    // More traffic right away waits for the pause.
    request.clearReplies();
    manager->getTransport()->enqueue (testsupport::sentByTheTest (&request));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return request.getState() != SysExRequest::pending; }));
    clock.advance (49);
    tick();
    EXPECT_FALSE (dialog->getControlStates().eyesShown);
    clock.advance (1);
    tick();
    EXPECT_TRUE (dialog->getControlStates().eyesShown);
}
}
