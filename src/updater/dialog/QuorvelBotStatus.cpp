#include "updater/dialog/QuorvelBotDialog.h"

#include "device/link/MidiProcessing.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "device/link/SysExRequest.h"
#include "platform/ProgramClock.h"
#include "updater/panels/UpdaterTexts.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLProgressBar.h"

// The step controls' states and the status line, recomputed from the
// engine's state on every poll tick.

namespace quorvelbotstatus
{
constexpr uint32_t eyesBlinkMs = 50;
}

void QuorvelBotDialog::updateStepControls()
{
    using namespace quorvelbotstatus;
    auto& c = controlStates;
    const auto now = ProgramClock::reading();
    const bool released = engineTransport != nullptr && engineTransport->isPausedWithPortsReleased();
    const bool inputOpen = engineTransport != nullptr && (released || engineTransport->isInputOpen());
    const bool outputOpen = engineTransport != nullptr && (released || engineTransport->isOutputOpen());
    const bool overlay = isOverlayShown();

    // The eyes blink at least 50 ms per burst of incoming traffic, with at
    // least 50 ms between blinks.
    if (c.eyesShown && ProgramClock::elapsed (eyesShownMs, now) >= eyesBlinkMs)
    {
        c.eyesShown = false;
        eyesHiddenMs = now;
    }
    else if (! c.eyesShown && ProgramClock::elapsed (eyesHiddenMs, now) >= eyesBlinkMs && engineTransport != nullptr)
    {
        const bool incoming = engineTransport->takeReceivedFlag();
        if (incoming)
        {
            c.eyesShown = true;
            eyesShownMs = now;
        }
    }

    c.sendTabOn = sendMode;
    c.sendTabEnabled = ! busy;
    c.receiveTabOn = ! sendMode;
    c.receiveTabEnabled = ! busy && firmwarePanel == nullptr;
    c.modeDescription = sendMode ? "Send files from your computer." : "Receive files on your computer.";
    c.description2 = sendMode ? "CHOOSE A FILE TO SEND" : "CHOOSE WHERE TO SAVE FILES";
    c.description3 = sendMode ? "SEND THE FILE" : "RECEIVE FILES";

    c.deviceEnabled = ! busy;
    c.deviceCaption = device == nullptr ? juce::String ("Select Device") : deviceCaption;

    const auto portState = [&] (bool input, bool open, juce::String& caption, bool& enabled) {
        caption = input ? "Select an Input Port" : "Select an Output Port";
        enabled = false;
        if (device == nullptr)
            return;
        const bool uses = input ? device->usesInputPort() : device->usesOutputPort();
        if (! uses)
        {
            caption = "Port is not needed";
            return;
        }
        enabled = portsSelectable && model.id != noModel && ! busy;
        if (open && engineTransport != nullptr)
        {
            juce::String name;
            if (released)
                engineTransport->getPausedPortName (input, name);
            else if (input)
                engineTransport->getInputName (true, name);
            else
                engineTransport->getOutputName (true, name);
            if (name.isNotEmpty())
                caption = name;
        }
    };
    portState (true, inputOpen, c.inputCaption, c.inputEnabled);
    portState (false, outputOpen, c.outputCaption, c.outputEnabled);

    c.connectedCheckShown = model.id != noModel && ! overlay;
    c.inputReady = inputOpen;
    c.outputReady = outputOpen;
    c.inputCheckShown = device != nullptr && device->usesInputPort() && inputOpen && ! overlay;
    c.outputCheckShown = device != nullptr && device->usesOutputPort() && outputOpen && ! overlay;
    c.browseEnabled = ! busy && outputOpen;
    c.directoryText = sendMode ? (firmwareInMemory ? "Firmware " + releaseVersionText + " (downloaded)" : fileDisplayName)
                               : getFolder (false);
    c.beginEnabled = sendMode ? (fileData.getSize() > 0 && ! busy) : (inputOpen && ! busy);
    c.progressEnabled = busy;
    c.cancelEnabled = busy && (! sendMode || (fileType != syxSinglePreset && fileType != syxSingleCab));
    c.bufferDelayShown = device != nullptr && sendMode && outputOpen && ! overlay && model.showsBufferDelay;
    c.bufferDelayEnabled = outputOpen && ! busy;
    c.copyrightEnabled = ! busy && ! overlay;
    bufferDelayVisible = c.bufferDelayShown;
    applyControlStates();
}

void QuorvelBotDialog::updateStatusLine()
{
    juce::String text;
    double progress = 0.0;
    bool percent = true;

    if (sendMode && busy)
    {
        text = "Transferring SysEx...";
        if (engineTransport != nullptr)
            progress = engineTransport->getMultiMsgTimer().getProgress();
    }
    else if (sendMode && postTransferWait)
    {
        text = programmingWaitText (updaterFamilyName (model.id, model.name));
        progress = 1.0;
        percent = false;
    }
    else if (! sendMode && busy)
    {
        text = "Now receiving " + receiveDescription;
        if (receiveRequest != nullptr)
        {
            if (receiveProgress >= 0.0)
            {
                progress = receiveProgress;
            }
            else
            {
                const auto received = static_cast<int> (receiveRequest->getNumReplies());
                const auto expected = receiveRequest->getExpectedReplyCount();
                if (expected != 0)
                {
                    progress = static_cast<double> (received) / expected;
                    text << " (" << received << " of " << expected << ")";
                }
            }
        }
        if (cancelPending)
            text << " (Cancel pending)";
    }
    else if (! sendMode && controlStates.beginEnabled)
    {
        text = "Ready to receive. Click Begin to continue.";
    }

    if (dragHover)
        text = "Drop the file to choose it.";

    statusProgress = progress;
    statusPercent = percent;
    statusText = text;
    statusShown = text.isNotEmpty() && ! isOverlayShown();

    if (progressBar != nullptr)
    {
        progressBar->setProgressValue (progress);
        if (progressShowsPercent != percent)
        {
            progressShowsPercent = percent;
            progressBar->setPercentageDisplay (percent);
            progressBar->repaint();
        }
    }
    if (labelProgress != nullptr)
    {
        if (labelProgress->getText() != text)
            labelProgress->setText (text, juce::dontSendNotification);
        if (labelProgress->isVisible() != statusShown)
            labelProgress->setVisible (statusShown);
    }
}
