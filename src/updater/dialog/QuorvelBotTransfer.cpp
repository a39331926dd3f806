#include "updater/dialog/QuorvelBotDialog.h"

#include "base/SharedUtilities.h"
#include "controls/BoundPrompts.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SmallReplies.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "device/link/SysExRequest.h"
#include "platform/Folders.h"
#include "platform/ProgramClock.h"
#include "updater/device/SendPlan.h"
#include "updater/device/TarqonIIIBackupDialog.h"
#include "updater/catalogue/QVLFirmwareUpdate.h"
#include "updater/panels/UpdaterTexts.h"
#include "updater/panels/qbFirmwarePanel.h"
#include "updater/panels/qbMultiFirmwarePanel.h"
#include "updater/panels/qbTextPanel.h"
#include "updater/panels/UpdaterMessages.h"
#include "platform/TickMark.h"

#include <cstring>

// The updater's transfer engine: the poll tick with the connection test and
// the identity queries, the send flow over the transport's multi-message
// sender, the backup's receive flow with its retries, the result messages
// and the port operations.

namespace quorvelbottransfer
{
constexpr const char* productTitle = "Tarqon-Edit III";
constexpr const char* errorStatusText = "The connected device returned the following error status:\n";
constexpr const char* noResponseText =
    "No response received.\nPlease ensure the device is connected and powered on, then try again.";
constexpr const char* partialLine = "\nPartial backup file written to disk.";
constexpr const char* notWrittenLine = "Backup file could not be written:\n";
constexpr const char* partialNotWrittenLine = "Partial backup file could not be written:\n";
constexpr const char* noPort = "<< none >>";
constexpr const char* otherTransferRunningText =
    "Another transfer to the unit is running, so nothing was sent.\nPlease try again when it has finished.";
constexpr int statusFunction = 0x64;

bool sameVersion (const FirmwareVersion& a, const FirmwareVersion& b) noexcept
{
    return a.major == b.major && a.minor == b.minor && a.info1 == b.info1 && a.info2 == b.info2 && a.info3 == b.info3
           && a.info4 == b.info4 && a.info5 == b.info5 && std::memcmp (a.text, b.text, sizeof (a.text)) == 0
           && a.version == b.version && a.model == b.model;
}

bool sameInfo (const DeviceInfo& a, const DeviceInfo& b) noexcept
{
    return a.value1 == b.value1 && a.value2 == b.value2 && a.value3 == b.value3 && a.value4 == b.value4
           && a.presetCount == b.presetCount;
}

bool isFirmwareLike (int type) noexcept
{
    return type == syxFirmware || type == syxAppliedAfterReboot || type == syxCabPack || type == syxFootControllerUpdate;
}

bool isRealMessage (const juce::MidiMessage& m)
{
    return m.getRawDataSize() > 2 && m.getRawData()[0] == 0xF0;
}

// The only reply of a request, when it is a 0x64 status reply: the unit
// answered a read with a status in place of data.
bool statusInPlaceOfData (const SysExRequest& request, uint8_t& status)
{
    if (request.getNumReplies() != 1)
        return false;
    juce::MidiMessage reply;
    if (! request.getReply (0, reply) || reply.getRawDataSize() < 8 || reply.getRawData()[5] != statusFunction)
        return false;
    StatusReply parsed;
    if (! parseStatusReply (reply, parsed))
        return false;
    status = parsed.status;
    return true;
}
}

// The 2 ms tick of the receive flow (JUCE 7.0.5 has no timed callback).
struct QuorvelBotDialog::ReceiveTick final : juce::Timer
{
    explicit ReceiveTick (QuorvelBotDialog& d) : dialog (d) {}
    ~ReceiveTick() override { stopTimer(); }
    void timerCallback() override
    {
        // A tick: no prompt may wait on a person from here.
        const tickmark::Scope marked ("updater receive");
        dialog.onReceiveTick();
    }
    QuorvelBotDialog& dialog;
};

//==============================================================================
void QuorvelBotDialog::timerCallback()
{
    // A box that the tick opens (the catalogue's end-of-life notice) runs a
    // modal loop in which this timer fires again: that callback must not run
    // a second tick inside the first.
    if (insideTick)
        return;
    const juce::ScopedValueSetter<bool> inside (insideTick, true);
    const tickmark::Scope marked ("updater poll");
    pollTick();
}

bool QuorvelBotDialog::needsInput() const
{
    return device != nullptr && device->usesInputPort();
}

bool QuorvelBotDialog::needsOutput() const
{
    return device != nullptr && device->usesOutputPort();
}

bool QuorvelBotDialog::testConnection() const
{
    if (engineTransport == nullptr)
        return false;
    const bool released = engineTransport->isPausedWithPortsReleased();
    const bool inputOpen = released || engineTransport->isInputOpen();
    const bool outputOpen = released || engineTransport->isOutputOpen();
    return engineTransport->isThreadRunning() && (inputOpen || ! needsInput()) && (outputOpen || ! needsOutput());
}

void QuorvelBotDialog::pollTick()
{
    if (firmwareCheckThread != nullptr)
        collectFirmwareCheck();

    updateStepControls();
    updateStatusLine();

    if (testConnection())
    {
        connected = true;
        if (device != nullptr)
            runIdentitySteps();
        if (sendMode)
        {
            sendStep();
        }
        else
        {
            receiveStep();
            if (receiveRequest != nullptr && ! isReceiveTickRunning())
                startReceiveTick();
        }
    }
    else
    {
        if (connected)
            ++connectionLosses;
        connected = false;
        // A send of ours that the closing port cut off ends with its text
        // before the unit is forgotten.
        if (sendMode && busy)
            endSendOnLostConnection();
        closeSelectionPanels();
        if (model.id != noModel)
            clearFileAndTransferState();
    }

    if (auto* panel = getMultiFirmwarePanelShown())
        panel->updateTransferState (deviceIdentified, busy, postTransferWait);

    processReplies();
}

void QuorvelBotDialog::runIdentitySteps()
{
    if (device->reportsIdentity() && ! versionValid && ! versionQueryHold.isActive())
    {
        sendFirmwareVersionRequest();
        versionQueryHold.begin();
    }
    if (device->queriesDeviceInfo() && ! deviceInfoValid && ! deviceInfoQueryHold.isActive())
    {
        sendDeviceInfoRequest();
        deviceInfoQueryHold.begin();
    }
    if (device->checksFirmwareCatalogue())
    {
        if (! deviceIdentified)
            return;
        if (! firmwareCheckDone && ! firmwareCheckHold.isActive())
        {
            // A multi-file release being installed is not checked again.
            if (multiFirmwarePanel != nullptr)
            {
                firmwareCheckDone = true;
            }
            else
            {
                startFirmwareCheck();
                firmwareCheckHold.begin();
            }
        }
    }
    if (deviceIdentified && ! numberingRequestSent)
    {
        juce::MidiMessage request;
        device->buildNumberingOffsetRequest (request);
        if (quorvelbottransfer::isRealMessage (request))
            sendRequest (request);
        numberingRequestSent = true;
    }
}

void QuorvelBotDialog::firmwareVersionReceived (const FirmwareVersion& info, bool ok)
{
    const bool changed = ok != versionValid || ! quorvelbottransfer::sameVersion (info, versionInfo);
    versionValid = ok;
    versionInfo = info;
    versionQueryHold.end();
    if (ok && info.model == model.id)
    {
        deviceIdentified = true;
        juce::String modelText, versionText;
        formatDeviceVersion (versionInfo, modelText, versionText, deviceInfoValid ? &deviceInfo : nullptr);
        firmwareVersionText = versionText;
    }
    if (auto* panel = getMultiFirmwarePanelShown())
        panel->setDeviceInfo (versionInfo, deviceInfo);
    if (changed)
        applyDeviceInfo();
}

void QuorvelBotDialog::deviceInfoReceived (const DeviceInfo& info, bool ok)
{
    const bool changed = ok != deviceInfoValid || ! quorvelbottransfer::sameInfo (info, deviceInfo);
    deviceInfoValid = ok;
    deviceInfo = info;
    deviceInfoQueryHold.end();
    if (changed)
        applyDeviceInfo();
}

void QuorvelBotDialog::replyReceived (SysExRequest* request, int)
{
    if (device != nullptr)
        device->replyReceived (request);
}

void QuorvelBotDialog::applyDeviceInfo()
{
    if (device == nullptr)
        return;
    device->setDeviceInfo (model.id, versionInfo, deviceInfo);
    if (auto* panel = dynamic_cast<qbBackupPanel*> (backupPanel))
        panel->setDeviceInfo (versionInfo, deviceInfo);
}

//==============================================================================
void QuorvelBotDialog::beginTransfer()
{
    using namespace quorvelbottransfer;
    if (device == nullptr)
        return;

    if (! sendMode)
    {
        closeSelectionPanels();
        device->setDeviceInfo (model.id, versionInfo, deviceInfo);
        if (auto* panel = device->getBackupPanel())
        {
            panel->setDeviceInfo (versionInfo, deviceInfo);
            panel->setListener (this);
            backupPanel = panel;
            panel->setBounds (qbPanel::panelX, qbPanel::panelY, qbPanel::panelWidth, qbPanel::panelHeight);
            addAndMakeVisible (panel);
            setMainControlsVisible (false);
            repaint();
        }
        return;
    }

    if (busy || engineTransport == nullptr)
        return;
    // The transport's sender is shared: while another owner's transfer runs
    // the updater sends nothing and says why, before its sheets and again
    // after them (a transfer may have begun while they were open).
    const auto othersTransferRuns = [this] {
        const auto state = engineTransport->getMultiMsgTimer().getState();
        return state == SysExMultiMsgTimer::running || state == SysExMultiMsgTimer::paused;
    };
    const auto tellOthersTransferRuns = [this] {
        showUpdaterMessage (UserMessages::Icon::warning, productTitle, otherTransferRunningText, {}, this);
    };
    if (othersTransferRuns())
    {
        tellOthersTransferRuns();
        return;
    }

    auto* const preparing = device;
    preparing->setDeviceInfo (model.id, versionInfo, deviceInfo);
    preparing->setSendFileName (fileDisplayName);
    SendPlan plan;
    juce::Component::SafePointer<QuorvelBotDialog> safeThis (this);
    // The sheets run a modal loop in which the poll tick goes on: the unit
    // may be unplugged (the file is forgotten then) and come back. The send
    // is bound to the unit connected now and to the file as it is now.
    // (The ports themselves are asked: Begin may come before the first poll
    // tick has looked at them, as in the editor, which hands over the unit
    // it has identified.)
    const bool connectedAtBegin = testConnection();
    const auto lossesAtBegin = connectionLosses;
    const juce::MemoryBlock dataToSend (fileData);
    const auto nameToSend = fileDisplayName;
    const auto unitName = model.name;
    const bool prepared = preparing->prepareSend (nameToSend, dataToSend, plan);
    // After the sheets: the same device, and nothing started meanwhile.
    if (safeThis == nullptr || device != preparing || busy || engineTransport == nullptr)
        return;
    if (! prepared)
    {
        // Cancel at the warning that asks for a backup first: Receive.
        if (preparing->takeBackupFirstRequest())
            panelReceiveModeRequested();
        return;
    }
    if (! connectedAtBegin || ! testConnection() || connectionLosses != lossesAtBegin)
    {
        // Nothing goes out: no bulk mode switch, no lead message, no data.
        const auto text = "The " + unitName + " was disconnected while "
                          + entryOf (BoundPrompt::updaterSendSheet).shownAs + " was open: nothing was sent.";
        shownResults.add (text);
        showUpdaterMessage (UserMessages::Icon::warning, productTitle, text, {}, this);
        return;
    }
    if (othersTransferRuns())
    {
        tellOthersTransferRuns();
        return;
    }
    auto& sender = engineTransport->getMultiMsgTimer();

    if (isRealMessage (plan.preRequest))
    {
        sendRequest (plan.preRequest);
        param114ResetPending = true;
    }

    if (isRealMessage (plan.leadMessage))
        sender.setFirstMessage (&plan.leadMessage, plan.leadWaitsReply, plan.leadDelayMs);
    else
        sender.setFirstMessage (nullptr, true, 0);

    if (plan.data.getSize() == 0)
        return;

    sender.clearFunctionTimeouts();
    sender.setDefaultTimeout (SysExMultiMsgTimer::defaultRequestTimeoutMs);
    for (const auto& entry : plan.replyTimeouts)
    {
        if (entry.function == 0)
            sender.setDefaultTimeout (entry.timeoutMs);
        else
            sender.setFunctionTimeout (entry.function, entry.timeoutMs);
    }
    sender.setNoReplies (! (device->usesInputPort() && plan.ackEach));
    const uint8_t target = versionValid ? versionInfo.model : noModel;
    const int delay = bufferDelayVisible ? juce::jlimit (0, SysExMultiMsgTimer::maxIntervalMs, bufferDelayMs) : 1;
    if (sender.loadMessages (plan.data.getData(), plan.data.getSize(), target, RequestOwner::job ("Send to the unit"))
        && sender.startTransfer (delay))
    {
        ownTransferId = sender.getTransferId();
        busy = true;
        progressValue = 0.0;
    }
}

void QuorvelBotDialog::cancelTransfer()
{
    if (device == nullptr)
        return;
    if (sendMode)
    {
        if (isOwnSendRunning())
            engineTransport->getMultiMsgTimer().cancel();
    }
    else
    {
        cancelPending = true;
    }
}

bool QuorvelBotDialog::isOwnSendRunning() const
{
    if (engineTransport == nullptr || ! sendMode || ! busy)
        return false;
    const auto state = engineTransport->getMultiMsgTimer().getStateOf (ownTransferId);
    return state == SysExMultiMsgTimer::running || state == SysExMultiMsgTimer::paused;
}

bool QuorvelBotDialog::isTransferRunning() const
{
    return isOwnSendRunning() || receiveRequest != nullptr;
}

bool QuorvelBotDialog::confirmClose()
{
    if (! isTransferRunning())
        return true;
    if (! askUpdaterOkCancel (UserMessages::Icon::warning, quorvelbottransfer::productTitle,
                              "A transfer is running. Stop it and close?", "Yes", "No", this))
        return false;
    // The question waited: what ran may have ended meanwhile, and then there
    // is nothing to stop.
    const auto text = stopTransfers();
    if (text.isNotEmpty())
    {
        shownResults.add (text);
        showUpdaterMessage (UserMessages::Icon::info, quorvelbottransfer::productTitle, text, {}, this);
    }
    return true;
}

juce::String QuorvelBotDialog::stopTransfers()
{
    using namespace quorvelbottransfer;
    juce::String text;
    if (isOwnSendRunning())
    {
        auto& sender = engineTransport->getMultiMsgTimer();
        sender.cancel();
        sender.resetStateOf (ownTransferId);
        ownTransferId = 0;
        busy = false;
        if (param114ResetPending && device != nullptr)
        {
            juce::MidiMessage off;
            device->buildParam114Message (false, off);
            if (isRealMessage (off))
                sendCleanup (off);
        }
        param114ResetPending = false;
        if (isFirmwareLike (fileType))
            text = "The firmware transfer was stopped before it finished.\nThe " + model.name
                   + " may need the firmware sent again.";
        else if (device != nullptr)
            device->cancellationText (text);
    }
    if (receiveRequest != nullptr)
    {
        if (receiveTick != nullptr)
            receiveTick->stopTimer();
        forgetRequest (receiveRequest);
        receiveRequest = nullptr;
        retryPending = false;
        cancelPending = false;
        receiveItemDone = false;
        busy = false;
        text = "Backup has been cancelled.";
        if (! receiveData.empty())
        {
            const auto failure = writeReceivedFile (true);
            text << (failure.isEmpty() ? juce::String (partialLine) : "\n" + juce::String (partialNotWrittenLine) + failure);
        }
    }
    return text;
}

juce::String QuorvelBotDialog::connectionLostText() const
{
    return "[[heading]]TRANSFER FAILED\n\nThe transfer did not finish: the connection to the " + model.name
           + " was lost.\n\n[[action]]Send the file again once the " + model.name + " is back.";
}

void QuorvelBotDialog::endSendOnLostConnection()
{
    if (engineTransport == nullptr)
        return;
    auto& sender = engineTransport->getMultiMsgTimer();
    const auto state = sender.getStateOf (ownTransferId);
    // A send that ended on its own just before keeps its own outcome.
    if (state == SysExMultiMsgTimer::done || state == SysExMultiMsgTimer::failed || state == SysExMultiMsgTimer::cancelled)
    {
        sendStep();
        return;
    }
    // Running towards a closed port, stopped by it, or timed out on it: the
    // send did not finish.
    if (state == SysExMultiMsgTimer::running || state == SysExMultiMsgTimer::paused)
        sender.cancel();
    sender.resetStateOf (ownTransferId);
    ownTransferId = 0;
    busy = false;
    param114ResetPending = false;
    postTransferWait = false;
    postResultMessage (connectionLostText());
}

void QuorvelBotDialog::sendStep()
{
    using namespace quorvelbottransfer;
    if (engineTransport == nullptr)
        return;
    auto& sender = engineTransport->getMultiMsgTimer();
    // Only the updater's own transfer is followed: another owner's, running
    // or ended, is neither taken nor reset.
    const auto state = sender.getStateOf (ownTransferId);
    juce::String text;
    bool produced = false;

    if (ownTransferId == 0)
    {
        busy = false;
    }
    else if (state == SysExMultiMsgTimer::running || state == SysExMultiMsgTimer::paused)
    {
        busy = true;
        progressValue = sender.getProgress();
    }
    else
    {
        switch (state)
        {
            case SysExMultiMsgTimer::cancelled:
                if (device != nullptr)
                    produced = device->cancellationText (text);
                break;

            case SysExMultiMsgTimer::done:
                progressValue = 1.0;
                if (auto* panel = getMultiFirmwarePanelShown())
                    panel->markCurrentSent();
                if (device != nullptr)
                    produced = device->completionText (text);
                switch (fileType)
                {
                    case syxSinglePreset:
                    case syxPresetBank:
                    case syxAllPresetBanks: refreshPresetNames = true; break;
                    case syxSingleCab:
                    case syxCabBank: refreshCabNames = true; break;
                    case syxFirmware:
                    case syxAppliedAfterReboot:
                    case syxCabPack:
                        sentFirmware = true;
                        postTransferWait = true;
                        postTransferStartMs = ProgramClock::reading();
                        break;
                    case syxFootControllerUpdate: sentFirmware = true; break;
                    case syxSingleNamModel:
                    case syxNamBank: refreshNamModels = true; break;
                    default: break;
                }
                break;

            case SysExMultiMsgTimer::failed:
            {
                juce::String codeText;
                if (device != nullptr)
                    device->resultCodeText (codeText, sender.getFailureStatus());
                text = errorStatusText + codeText;
                produced = true;
                break;
            }

            case SysExMultiMsgTimer::timedOut:
                sender.cancel();
                postResultMessage (noResponseText);
                break;

            case SysExMultiMsgTimer::stopped:
                // The port closed before the last message went out.
                text = connectionLostText();
                produced = true;
                break;

            default:
                break;
        }

        sender.resetStateOf (ownTransferId);
        ownTransferId = 0;
        busy = false;
        if (param114ResetPending)
        {
            if (device != nullptr)
            {
                juce::MidiMessage off;
                device->buildParam114Message (false, off);
                if (isRealMessage (off))
                    sendCleanup (off);
            }
            param114ResetPending = false;
        }
        if (produced && text.isNotEmpty())
            postResultMessage (text);
        else
            produced = false;
    }

    // The wait after a firmware-like transfer, then its closing text.
    if (postTransferWait && device != nullptr
        && ProgramClock::elapsed (postTransferStartMs, ProgramClock::reading())
               >= static_cast<uint32_t> (juce::jmax (0, device->postTransferDelay())))
    {
        postTransferWait = false;
        if (! produced)
        {
            juce::String after;
            device->postTransferText (after);
            if (after.isNotEmpty())
                postResultMessage (after);
        }
    }
}

//==============================================================================
void QuorvelBotDialog::panelAccepted()
{
    if (releaseNotesPanel != nullptr)
    {
        closeReleaseNotes();
        return;
    }
    if (backupPanel != nullptr)
    {
        if (device != nullptr)
        {
            receiveData = {};
            retryPending = false;
            retryCount = 0;
            cancelPending = false;
            device->buildReceiveList();
            requestNextItem();
            if (receiveRequest != nullptr)
            {
                busy = true;
                startReceiveTick();
            }
        }
        closeSelectionPanels();
        return;
    }
    if (firmwarePanel != nullptr)
    {
        closeSelectionPanels();
        if (catalogue != nullptr)
        {
            firmwareDownloading = true;
            juce::Component::SafePointer<QVLFirmwareUpdate> view (catalogue.get());
            showDownloadPopup (view, [view] {
                if (auto* c = view.getComponent())
                    c->cancelDownload();
            });
            catalogue->startDownload();
            catalogue->setProgressText ("Downloading " + updaterFamilyName (model.id, model.name)
                                        + " firmware " + releaseVersionText + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")));
        }
        return;
    }
    if (multiFirmwarePanel != nullptr)
        closeMultiFirmwarePanel();
}

void QuorvelBotDialog::panelDeclined()
{
    if (releaseNotesPanel != nullptr)
    {
        closeReleaseNotes();
        return;
    }
    if (firmwarePanel != nullptr)
    {
        if (catalogue != nullptr)
        {
            if (firmwarePanel->isSkipChecked())
                setSkipEntry (versionInfo.model, releaseMajor, releaseRevision);
            else
                removeSkipEntry (versionInfo.model);
        }
        closeSelectionPanels();
    }
    else if (backupPanel != nullptr)
        closeSelectionPanels();
    else if (multiFirmwarePanel != nullptr)
        closeMultiFirmwarePanel();
}

void QuorvelBotDialog::panelFileChosen (const juce::MemoryBlock& data)
{
    // Only a firmware file of the release goes to the unit.
    if (! acceptDownloadedFirmware (data))
        return;
    beginTransfer();
}

void QuorvelBotDialog::panelCancelTransfer()
{
    cancelTransfer();
}

void QuorvelBotDialog::panelSendModeRequested()
{
    setSendMode (true);
}

void QuorvelBotDialog::panelReceiveModeRequested()
{
    closeSelectionPanels();
    closeMultiFirmwarePanel();
    setSendMode (false);
}

void QuorvelBotDialog::closeSelectionPanels()
{
    bool closed = false;
    if (auto* panel = dynamic_cast<qbPanel*> (backupPanel))
    {
        panel->setListener (nullptr);
        removeChildComponent (panel);
        closed = true;
    }
    backupPanel = nullptr;
    if (firmwarePanel != nullptr)
    {
        firmwarePanel->setListener (nullptr);
        removeChildComponent (firmwarePanel.get());
        firmwarePanel.reset();
        closed = true;
    }
    setMainControlsVisible (! isOverlayShown());
    if (closed)
        repaint();
}

void QuorvelBotDialog::closeMultiFirmwarePanel()
{
    if (multiFirmwarePanel == nullptr)
        return;
    if (auto* panel = dynamic_cast<qbPanel*> (multiFirmwarePanel))
        panel->setListener (nullptr);
    removeChildComponent (multiFirmwarePanel);
    multiFirmwarePanel = nullptr;
    repaint();
    setMainControlsVisible (! isOverlayShown());
}

//==============================================================================
bool QuorvelBotDialog::isReceiveTickRunning() const
{
    return receiveTick != nullptr && receiveTick->isTimerRunning();
}

void QuorvelBotDialog::startReceiveTick()
{
    if (receiveRequest == nullptr)
        return;
    if (receiveTick == nullptr)
        receiveTick = std::make_unique<ReceiveTick> (*this);
    if (! receiveTick->isTimerRunning())
        receiveTick->startTimer (receiveTickMs);
}

void QuorvelBotDialog::onReceiveTick()
{
    const auto holds = [this] { return connected && ! sendMode && receiveRequest != nullptr; };
    if (holds())
        receiveStep();
    if (! holds() && receiveTick != nullptr)
        receiveTick->stopTimer();
}

void QuorvelBotDialog::forgetRequest (SysExRequest* request)
{
    if (request == nullptr)
        return;
    if (request->getState() == SysExRequest::pending && engineTransport != nullptr && ! engineTransport->cancel (request))
    {
        // The transport still holds it: it ends soon (a time-out at the
        // latest). Waiting here would hold up the message thread, and
        // freeing it would leave the transport a dangling request, so it is
        // marked and handed over to be freed when it ends.
        juce::Array<SysExRequest*> marked;
        marked.add (request);
        engineTransport->markCancelRequested (marked);
        engineTransport->requestPurge();
        const auto start = juce::Time::getMillisecondCounter();
        while (request->isInTransport() && juce::Time::getMillisecondCounter() - start < teardownWaitMs)
            juce::Thread::sleep (1);
        if (request->isInTransport())
            return; // left to the transport rather than freed under it
    }
    deleteSysExRequest (request);
}

void QuorvelBotDialog::requestNextItem()
{
    if (! retryPending)
    {
        forgetRequest (receiveRequest);
        receiveRequest = nullptr;
        if (device != nullptr)
            receiveRequest = device->buildReceiveRequests (receiveBaseName, receiveFileName, receiveDescription,
                                                           receiveProgress, receiveItemDone);
        retryPending = false;
        retryCount = 0;
        retryStartMs = 0;
    }
    else if (receiveRequest != nullptr)
    {
        // The same request goes out again, without what came last time.
        receiveRequest->clearReplies();
    }

    if (receiveRequest != nullptr && receiveRequest->message.getRawDataSize() > 2
        && receiveRequest->message.getRawData()[0] == 0xF0 && engineTransport != nullptr)
    {
        // The receive step reads the request's state (and tries again).
        receiveRequest->setOwner (RequestOwner::job ("Receive from the unit"));
        receiveRequest->markRefusalLanded();
        engineTransport->enqueue (receiveRequest);
    }
}

void QuorvelBotDialog::receiveStep()
{
    using namespace quorvelbottransfer;
    const auto now = ProgramClock::reading();

    if (retryPending)
    {
        if (ProgramClock::elapsed (retryStartMs, now) > retryPauseMs)
        {
            requestNextItem();
            retryPending = false;
        }
    }
    else if (receiveRequest != nullptr)
    {
        const auto state = receiveRequest->getState();
        juce::String error;

        if (state == SysExRequest::complete
            && static_cast<int32_t> (receiveRequest->getNumReplies()) == receiveRequest->getExpectedReplyCount())
        {
            uint8_t status = 0;
            if (statusInPlaceOfData (*receiveRequest, status))
            {
                // The unit answered with a status instead of the data: a
                // refusal ends the backup, a success without data is retried
                // like an incomplete answer.
                if (status != 0)
                {
                    juce::String codeText;
                    if (device != nullptr)
                        device->resultCodeText (codeText, status);
                    error = errorStatusText + codeText;
                }
                else if (retryCount >= maxRetries)
                {
                    error = "Message timeout: " + receiveDescription;
                }
                else
                {
                    retryPending = true;
                    retryStartMs = now;
                    ++retryCount;
                }
            }
            else
            {
                receiveRequest->appendReplyBytes (receiveData);
                juce::String writeFailure;
                if (receiveItemDone)
                {
                    receiveItemDone = false;
                    writeFailure = writeReceivedFile (false);
                }
                if (writeFailure.isNotEmpty())
                {
                    // A file of the backup could not be written: the backup
                    // ends here, and says so instead of claiming the file.
                    cancelPending = false;
                    forgetRequest (receiveRequest);
                    receiveRequest = nullptr;
                    postResultMessage (notWrittenLine + writeFailure);
                }
                else if (cancelPending)
                {
                    cancelPending = false;
                    forgetRequest (receiveRequest);
                    receiveRequest = nullptr;
                    if (! receiveData.empty())
                    {
                        const auto failure = writeReceivedFile (true);
                        postResultMessage (juce::String ("Backup has been cancelled.")
                                           + (failure.isEmpty() ? juce::String (partialLine)
                                                                : "\n" + juce::String (partialNotWrittenLine) + failure));
                    }
                    else
                    {
                        postResultMessage ("Backup has been cancelled.");
                    }
                }
                else
                {
                    requestNextItem();
                    if (receiveRequest == nullptr)
                        postResultMessage ("Backup complete.");
                }
            }
        }
        else if (state == SysExRequest::complete || state == SysExRequest::timedOut)
        {
            if (retryCount >= maxRetries)
            {
                error = "Message timeout: " + receiveDescription;
            }
            else
            {
                retryPending = true;
                retryStartMs = now;
                ++retryCount;
            }
        }

        if (error.isNotEmpty())
        {
            forgetRequest (receiveRequest);
            receiveRequest = nullptr;
            retryPending = false;
            cancelPending = false;
            if (! receiveData.empty())
            {
                const auto failure = writeReceivedFile (true);
                if (failure.isEmpty())
                    error << partialLine;
                else
                    error << "\n" << partialNotWrittenLine << failure;
            }
            postResultMessage (error);
        }
    }

    busy = receiveRequest != nullptr;
}

juce::String QuorvelBotDialog::writeReceivedFile (bool partial)
{
    const juce::MemoryBlock data (receiveData.data(), receiveData.size());
    receiveData = {};

    juce::String path;
    if (receiveFileName.isNotEmpty())
    {
        // The device object's names are made of its own texts and a time
        // stamp; they still go into the folder as one component.
        const auto folder = getFolder (false);
        const juce::File dir (juce::File::isAbsolutePath (folder) ? folder : Folders::get().getHomeFolder().getFullPathName());
        const auto name = makeLegalFileName (receiveFileName);
        path = dir.getChildFile (name == "." || name == ".." ? juce::String ("Unnamed.syx") : name).getFullPathName();
    }
    else
    {
        path = makeReceivedFilePath (data, receiveBaseName);
    }

    if (partial)
    {
        if (path.endsWithIgnoreCase (".syx"))
            path = path.dropLastCharacters (4);
        path << "-partial" << ".syx";
    }

    // A backup made in the same second as an earlier one has the same name:
    // the earlier file is kept, and this one gets a number.
    juce::File target (path);
    if (target.exists())
    {
        target = target.getParentDirectory().getNonexistentChildFile (target.getFileNameWithoutExtension(),
                                                                     target.getFileExtension(), true);
        path = target.getFullPathName();
    }

    const auto error = writeMemoryBlockToFile (target, data);
    if (error.isEmpty())
        return {};
    return path + "\n" + error;
}

//==============================================================================
void QuorvelBotDialog::postResultMessage (const juce::String& text)
{
    {
        const juce::ScopedLock sl (messageLock);
        pendingMessage = text;
    }
    messagePending = true;
    triggerAsyncUpdate();
}

void QuorvelBotDialog::handleAsyncUpdate()
{
    messagePending = false;
    juce::String text;
    {
        const juce::ScopedLock sl (messageLock);
        text = pendingMessage;
    }
    shownResults.add (text);
    showUpdaterMessage (UserMessages::Icon::info, quorvelbottransfer::productTitle, text, {}, this);
}

//==============================================================================
bool QuorvelBotDialog::openPorts (const juce::String& inputName, const juce::String& outputName)
{
    clearFileAndTransferState();
    inputPortName = inputName;
    outputPortName = outputName;
    inputExactName = outputExactName = true;
    if (engineTransport == nullptr || portsPass == nullptr)
        return false;

    const bool wantInput = device == nullptr || device->usesInputPort();
    const bool wantOutput = device == nullptr || device->usesOutputPort();
    if (engineTransport->isThreadRunning())
        engineTransport->stopProcessing (*portsPass);
    engineTransport->closeInput (*portsPass);
    engineTransport->closeOutput (*portsPass);
    bool ok = true;
    if (wantInput)
        ok = engineTransport->openPortByName (true, inputName) && ok;
    if (wantOutput)
        ok = engineTransport->openPortByName (false, outputName) && ok;
    return ok && engineTransport->startProcessing (wantInput, wantOutput);
}

bool QuorvelBotDialog::setInputPort (const juce::String& name)
{
    clearFileAndTransferState();
    inputPortName = name;
    inputExactName = false;
    if (engineTransport == nullptr || portsPass == nullptr)
        return false;
    if (engineTransport->isThreadRunning())
        engineTransport->stopProcessing (*portsPass);
    engineTransport->closeInput (*portsPass);
    if (name.isEmpty() || name == quorvelbottransfer::noPort)
        return false;
    if (! engineTransport->openInputByName (name))
        return false;
    return engineTransport->startProcessing (device == nullptr || device->usesInputPort(),
                                             device == nullptr || device->usesOutputPort());
}

bool QuorvelBotDialog::setOutputPort (const juce::String& name)
{
    clearFileAndTransferState();
    outputPortName = name;
    outputExactName = false;
    if (engineTransport == nullptr || portsPass == nullptr)
        return false;
    if (engineTransport->isThreadRunning())
        engineTransport->stopProcessing (*portsPass);
    engineTransport->closeOutput (*portsPass);
    if (name.isEmpty() || name == quorvelbottransfer::noPort)
        return false;
    if (! engineTransport->openOutputByName (name))
        return false;
    return engineTransport->startProcessing (device == nullptr || device->usesInputPort(),
                                             device == nullptr || device->usesOutputPort());
}

void QuorvelBotDialog::resetPorts (bool clearSelection)
{
    setInputPort (quorvelbottransfer::noPort);
    setOutputPort (quorvelbottransfer::noPort);
    clearFileAndTransferState();
    if (clearSelection)
    {
        device = nullptr;
        model = ModelDescriptor();
        deviceCaption.clear();
    }
    inputPortName.clear();
    outputPortName.clear();
    inputExactName = outputExactName = false;
}

//==============================================================================
int QuorvelBotDialog::indexOfModelRecord (int modelNumber) const
{
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i].id == modelNumber)
            return static_cast<int> (i);
    return -1;
}

qbDevice* QuorvelBotDialog::findDeviceForModel (int modelNumber) const
{
    for (auto* d : devices)
        if (d != nullptr && modelNumber >= 0 && modelNumber < 256 && d->supportsModel (static_cast<uint8_t> (modelNumber)))
            return d;
    return nullptr;
}

void QuorvelBotDialog::addDevice (qbDevice* newDevice)
{
    if (newDevice == nullptr)
        return;
    devices.push_back (newDevice);
    newDevice->copyModelDescriptors (models);
}
