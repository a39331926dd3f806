// The main window's port code: the one gate for ending the connection.
//
// Every path that closes, reopens or pauses the unit's ports (the quit, the
// window's close, the device list, a pause, a port change or reset, a clock
// gap, the firmware updater taking the ports) first asks the register of
// running writes here and gets a pass for its one end; the transport's
// close, stop and pause take that pass (the compiler asks for it), and the
// device scan and the updater's port choice are lent it.

#include "app/MainAppWindow.h"

#include "app/MainContentComponent.h"
#include "controls/UnitPlace.h"
#include "base/GlobalConfiguration.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/NamedOperations.h"
#include "device/engine/PresetStateMachine.h"
#include "device/link/DeviceLock.h"
#include "device/link/MidiProcessing.h"
#include "manager/TarqonManageDialog.h"
#include "perform/SongSetListDlg.h"
#include "platform/ProgramClock.h"
#include "platform/TickMark.h"
#include "platform/UserPrompts.h"
#include "updater/dialog/QuorvelBotDialog.h"

namespace
{
constexpr const char* noPortName = "<< none >>";

bool isPortWanted (const juce::String& name)
{
    return name.isNotEmpty() && name != noPortName;
}

// What each end does, in the words of its question.
struct EndWords
{
    const char* name;      // for the log and test messages
    const char* doing;     // "<doing> now stops it ..."
    const char* verb;      // "Stop it and <verb>, or keep it running?"
    const char* button;    // the stopping button
    const char* endedBy;   // "... was stopped by <endedBy> ..."
};

EndWords wordsFor (MainAppWindow::ConnectionEnd end)
{
    using End = MainAppWindow::ConnectionEnd;
    switch (end)
    {
        case End::quit:
            return { "quit", "Quitting", "quit", "Stop and Quit", "quitting" };
        case End::closeWindow:
            return { "main window close", "Quitting", "quit", "Stop and Quit", "quitting" };
        case End::showAvailableDevices:
            return { "Show Available Devices", "Showing the available devices", "show the devices",
                     "Stop and Show Devices", "showing the available devices" };
        case End::pause:
            return { "pause", "Pausing communication", "pause", "Stop and Pause", "pausing communication" };
        case End::inputPortChange:
            return { "input port change", "Changing the MIDI input port", "change the port", "Stop and Change Port",
                     "changing the MIDI input port" };
        case End::outputPortChange:
            return { "output port change", "Changing the MIDI output port", "change the port", "Stop and Change Port",
                     "changing the MIDI output port" };
        case End::clockGap:
            return { "clock gap", "Releasing the ports after the computer slept", "release the ports",
                     "Stop and Release Ports", "releasing the ports after the computer slept" };
        case End::firmwareUpdater:
            return { "firmware updater", "Opening the firmware updater", "open the updater", "Stop and Open Updater",
                     "opening the firmware updater" };
        case End::portsReset:
            return { "ports reset", "Resetting the MIDI ports", "reset the ports", "Stop and Reset Ports",
                     "resetting the MIDI ports" };
        case End::unitRefused:
            return { "unit refused", "Closing the ports of a unit the editor refused", "close the ports",
                     "Stop and Close Ports", "closing the ports of a refused unit" };
        case End::numEnds:
            break;
    }
    return { "", "", "", "", "" };
}
} // namespace

//==============================================================================
const char* MainAppWindow::getConnectionEndName (ConnectionEnd end)
{
    return wordsFor (end).name;
}

juce::String MainAppWindow::getEndedByText (ConnectionEnd end)
{
    return wordsFor (end).endedBy;
}

juce::String MainAppWindow::getStopButtonText (ConnectionEnd end)
{
    return wordsFor (end).button;
}

juce::String MainAppWindow::getRunningWritesQuestion (const juce::StringArray& names, ConnectionEnd end)
{
    const auto words = wordsFor (end);
    juce::String list;
    for (int i = 0; i < names.size(); ++i)
        list << (i == 0 ? "" : i == names.size() - 1 ? " and " : ", ") << names[i];
    const bool one = names.size() == 1;
    return list + (one ? " is" : " are") + " still writing to the unit. " + words.doing + " now stops "
           + (one ? "it" : "them") + " before " + (one ? "it has" : "they have") + " finished.\n\nStop "
           + (one ? "it" : "them") + " and " + words.verb + ", or keep " + (one ? "it" : "them") + " running?";
}

juce::String MainAppWindow::getStoppedOperationText (const juce::String& name)
{
    return getStoppedWriteText (name, getEndedByText (ConnectionEnd::quit));
}

//==============================================================================
std::vector<MainAppWindow::RunningWrite> MainAppWindow::findRunningWrites() const
{
    std::vector<RunningWrite> writes;

    // Queued or running, with or without a progress bar: a pause or a quit
    // would withdraw a queued one before it begins. Stopped, it sends
    // nothing more (whatever the end then does with the ports, a port
    // reopened at once or handed to the updater carries none of it).
    if (deviceManager != nullptr)
    {
        auto* engine = deviceManager;
        const auto* table = getNamedOperations();
        for (int i = 0; i < numNamedOperations; ++i)
        {
            if (! table[i].writesToUnit)
                continue;
            const auto id = table[i].id;
            const auto& operation = engine->getOperation (id);
            if (operation.isRunning())
                writes.push_back ({ RunningWriteKind::engineOperation, operation.getName(),
                                    [engine, id, name = operation.getName()] (const juce::String& endedBy) {
                                        engine->stopOperation (engine->getOperation (id));
                                        return getStoppedWriteText (name, endedBy);
                                    } });
        }
    }

    // The memory manager's save or amp-channel work.
    if (auto* manager = content != nullptr ? content->getManageDialog() : nullptr)
    {
        if (const auto name = manager->getRunningWriteName(); name.isNotEmpty())
        {
            auto* owner = content;
            writes.push_back ({ RunningWriteKind::managerWork, name, [owner] (const juce::String& endedBy) {
                                   auto* dialog = owner->getManageDialog();
                                   const auto stopped = dialog != nullptr ? dialog->stopWriteForQuit() : juce::String();
                                   return stopped.isEmpty() ? stopped : getStoppedWriteText (stopped, endedBy);
                               } });
        }
    }

    // A song or set list job, also behind its closed dialog: stopping it
    // ends its worker before the ports change under it.
    if (auto* songs = content != nullptr ? content->getSongSetListDlg() : nullptr; songs != nullptr && songs->isWriteJobRunning())
    {
        auto* owner = content;
        writes.push_back ({ RunningWriteKind::songsJob, "A song or set list job", [owner] (const juce::String& endedBy) {
                               if (auto* dialog = owner->getSongSetListDlg())
                                   dialog->stopWriteJob();
                               return getStoppedWriteText ("A song or set list job", endedBy);
                           } });
    }

    // The firmware updater's send or backup: its window is modal, yet the
    // window manager's close and the desktop's quit still reach the quit.
    if (auto* updater = content != nullptr ? content->getUpdaterDialog() : nullptr;
        updater != nullptr && updater->isTransferRunning())
    {
        auto* owner = content;
        const bool send = updater->isSendMode();
        writes.push_back ({ send ? RunningWriteKind::updaterSend : RunningWriteKind::updaterBackup,
                            send ? "The firmware updater's send" : "The firmware updater's backup",
                            [owner] (const juce::String&) {
                                juce::String text;
                                if (auto* dialog = owner->getUpdaterDialog())
                                    text = dialog->stopTransfers();
                                owner->closeUpdaterDialog();
                                return text;
                            } });
    }

    // The writers that outlive one operation (the NAM installer's run ...).
    for (auto& write : RunningWriteRegister::get().getEnrolled())
        writes.push_back (std::move (write));
    return writes;
}

bool MainAppWindow::confirmStoppingWrites (juce::StringArray& agreed, ConnectionEnd end)
{
    juce::StringArray names;
    for (const auto& write : findRunningWrites())
        if (! agreed.contains (write.name))
            names.addIfNotAlreadyThere (write.name);
    if (names.isEmpty())
        return true;
    // Ending the connection is the program's: whatever the unit did
    // meanwhile, the answer holds.
    const auto bound = PromptPlace::unitIndependent();
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, "Tarqon-Edit III", getRunningWritesQuestion (names, end),
                                          getStopButtonText (end), keepRunningText))
        return false;
    agreed.addArray (names);
    return true;
}

void MainAppWindow::stopRunningWrites (ConnectionPass& pass)
{
    // Each stop ends its job and queues its clean-ups now, while the ports
    // are still the unit's: the end touches them only after this returns.
    const auto endedBy = getEndedByText (pass.getEnd());
    for (const auto& write : findRunningWrites())
    {
        pass.stopped.addIfNotAlreadyThere (write.name);
        if (write.stop)
            if (const auto text = write.stop (endedBy); text.isNotEmpty())
                juce::Logger::writeToLog (text);
    }
}

MainAppWindow::ConnectionPass& MainAppWindow::ConnectionPass::operator= (ConnectionPass&& other) noexcept
{
    if (this != &other)
    {
        spend();
        window = std::exchange (other.window, nullptr);
        end = other.end;
        stopped = std::move (other.stopped);
        port = std::move (other.port);
    }
    return *this;
}

void MainAppWindow::ConnectionPass::spend()
{
    port.spend();
    if (auto* owner = std::exchange (window, nullptr))
        owner->passSpent (end);
}

void MainAppWindow::passSpent (ConnectionEnd end)
{
    // The end is done. A disconnection it left behind was chosen and is not
    // told as a lost unit; when the ports are open and processing again (a
    // port picked again, a reset, a pause) nothing later is agreed.
    const bool portsDown = transport == nullptr
                           || ! (transport->isInputOpen() && transport->isOutputOpen() && transport->isThreadRunning());
    connectionEndAgreed = end != ConnectionEnd::pause && portsDown;
}

MainAppWindow::ConnectionPass MainAppWindow::askBeforeEndingConnection (ConnectionEnd end)
{
    // One question at a time: a second ending asked for while it is open
    // (a second Ctrl+K, the pause button) is refused; the first answer
    // decides.
    if (askingToEnd || insideCanQuit)
        return {};
    const juce::ScopedValueSetter<bool> asking (askingToEnd, true);

    juce::StringArray agreed;
    // The question waited for a person while the program ran on: a write
    // that began meanwhile is asked about too.
    for (int round = 0; round < 2; ++round)
        if (! confirmStoppingWrites (agreed, end))
            return {};
    ConnectionPass pass (*this, end);
    if (! agreed.isEmpty())
        stopRunningWrites (pass);
    return pass;
}

void MainAppWindow::tellWritesEndedByDisconnect()
{
    // An end that holds its pass (the device list's scan, the updater) or
    // left the ports closed when it was done was chosen: not told as a loss.
    if (connectionEndAgreed || portHandlingPass || updaterPass || ! connected)
        return;
    juce::StringArray texts;
    for (const auto& write : findRunningWrites())
    {
        // The manager and the firmware updater follow a lost unit
        // themselves (the manager closes, the updater says what it sent).
        if (write.kind == RunningWriteKind::managerWork || write.kind == RunningWriteKind::updaterSend
            || write.kind == RunningWriteKind::updaterBackup || ! write.stop)
            continue;
        if (const auto text = write.stop (disconnectEndedByText); text.isNotEmpty())
            texts.addIfNotAlreadyThere (text);
    }
    if (texts.isEmpty())
        return;
    for (const auto& text : texts)
        juce::Logger::writeToLog (text);
    // Inside the tick: posted, shown once the tick has returned.
    UserPrompts::postMessage (UserPrompts::Icon::warning, "Tarqon-Edit III",
                              juce::String (writesCutByDisconnectText) + "\n\n" + texts.joinIntoString ("\n\n"));
}

//==============================================================================
void MainAppWindow::requestPauseToggle()
{
    if (transport == nullptr)
        return;
    // Resuming cuts nothing; a pause refused for an open dialog is told in
    // the tick.
    if (! transport->isCommunicationPaused() && ! isDialogOpen())
    {
        if (askingToEnd || insideCanQuit || pauseToggleRequested)
            return;
        // Pausing with writes under way asks first. Stop stops them; Keep
        // Running keeps them; either way the pause stays asked for and the
        // tick takes it once the writes still running have ended.
        auto pass = askBeforeEndingConnection (ConnectionEnd::pause);
        pausePass = pass ? std::move (pass) : ConnectionPass (*this, ConnectionEnd::pause);
    }
    pauseToggleRequested = true;
}

bool MainAppWindow::pauseMustWait() const
{
    const auto& stopped = pausePass.getStoppedWrites();
    for (const auto& write : findRunningWrites())
        if (! stopped.contains (write.name))
            return true;
    if (deviceManager == nullptr)
        return false;
    const auto& queue = deviceManager->getRunQueue();
    auto* head = queue.isEmpty() ? nullptr : queue.getFirst();
    // In the middle of an operation (a read too): a later tick acts on it.
    return head != nullptr && head->isRunning() && ! stopped.contains (head->getName())
           && (head->getStepIndex() >= head->getNumSteps() || head->getCurrentStep() != 0);
}

void MainAppWindow::applyPause (const ConnectionPass& pass)
{
    if (transport != nullptr && pass)
        transport->setCommunicationPaused (true, pass.getPortPass());
}

void MainAppWindow::resumeCommunication()
{
    // Resuming ends nothing: the gate lets it through.
    if (transport != nullptr)
        transport->setCommunicationPaused (false, issuePortPass());
}

void MainAppWindow::pauseForQuit (const ConnectionPass& pass)
{
    if (transport == nullptr || ! pass)
        return;
    transport->setCommunicationPaused (true, pass.getPortPass());
    transport->requestPurge();
}

const PortPass* MainAppWindow::takePortsForDeviceList()
{
    auto pass = askBeforeEndingConnection (ConnectionEnd::showAvailableDevices);
    if (! pass)
        return nullptr;
    // The dialog reports that it opened only by a posted message: a tick of
    // the window before that message arrives would open the ports again
    // under the starting scan. Port handling stops before they close, and
    // the pass is held until the list is done.
    if (transport != nullptr)
        transport->closePorts (pass.getPortPass());
    suspendPortHandling (std::move (pass));
    return &portHandlingPass.getPortPass();
}

const PortPass& MainAppWindow::holdPassForUpdater (ConnectionPass pass)
{
    updaterPass = std::move (pass);
    return updaterPass.getPortPass();
}

void MainAppWindow::suspendPortHandling (ConnectionPass pass)
{
    if (! pass)
        return;
    portHandlingPass = std::move (pass);
    portHandlingSuspended = true;
}

void MainAppWindow::resumePortHandling()
{
    portHandlingSuspended = false;
    portHandlingPass.spend();
}

void MainAppWindow::releasePortsAfterClockGap()
{
    if (findRunningWrites().empty())
    {
        releasePorts (ConnectionPass (*this, ConnectionEnd::clockGap));
        return;
    }
    // Inside the tick no question may wait: it is asked once the tick has
    // returned, and the ports stay as they are until it is answered.
    if (clockGapQuestionPosted || closing)
        return;
    clockGapQuestionPosted = true;
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainAppWindow> (this)] {
        if (safe == nullptr)
            return;
        safe->clockGapQuestionPosted = false;
        if (safe->closing || safe->portHandlingSuspended)
            return;
        if (auto pass = safe->askBeforeEndingConnection (ConnectionEnd::clockGap); pass && safe != nullptr)
            safe->releasePorts (pass);
    });
}

//==============================================================================
void MainAppWindow::reopenPorts()
{
    if (transport == nullptr || settings == nullptr)
        return;

    const bool inputWanted = isPortWanted (settings->midiIn);
    const bool outputWanted = isPortWanted (settings->midiOut);

    if (deviceLock != nullptr && deviceLock->isHeld())
        releaseDeviceLock (*deviceLock);

    auto open = [this] (bool input, bool wanted) {
        if (! wanted)
            return false;
        if (input ? transport->isInputOpen() : transport->isOutputOpen())
            return true;
        if (settings->usePortIndexes)
            return input ? transport->openInputByIndex (settings->inputPortIndex)
                         : transport->openOutputByIndex (settings->outputPortIndex);
        return input ? transport->openInputByName (settings->midiIn) : transport->openOutputByName (settings->midiOut);
    };
    const bool inputOpen = open (true, inputWanted);
    const bool outputOpen = open (false, outputWanted);

    // The transport processes the sides that did open; the window connects
    // only once both are open.
    if (inputOpen || outputOpen)
    {
        transport->startProcessing (inputOpen, outputOpen);
        settings->usePortIndexes = false;
    }

    lastReopenAttempt = ProgramClock::reading();
    retryInterval = retryIntervalMs;
}

void MainAppWindow::releasePorts (const ConnectionPass& pass)
{
    if (transport == nullptr || ! pass)
        return;

    transport->stopProcessing (pass.getPortPass());
    transport->closeInput (pass.getPortPass());
    transport->closeOutput (pass.getPortPass());
    transport->refreshDeviceListsNow();
    lastReopenAttempt = ProgramClock::reading();
    retryInterval = retryIntervalAfterReleaseMs;
}

bool MainAppWindow::reopenInputPort()
{
    if (auto pass = askBeforeEndingConnection (ConnectionEnd::inputPortChange))
        return reopenPort (pass, true);
    keepOpenPortInSettings (true);
    return false;
}

bool MainAppWindow::reopenOutputPort()
{
    if (auto pass = askBeforeEndingConnection (ConnectionEnd::outputPortChange))
        return reopenPort (pass, false);
    keepOpenPortInSettings (false);
    return false;
}

bool MainAppWindow::resetPorts()
{
    // One action, one question: both ports change on Stop, neither on Keep
    // Running.
    auto pass = askBeforeEndingConnection (ConnectionEnd::portsReset);
    if (! pass)
    {
        keepOpenPortInSettings (true);
        keepOpenPortInSettings (false);
        return false;
    }
    const bool input = reopenPort (pass, true);
    const bool output = reopenPort (pass, false);
    return input && output;
}

void MainAppWindow::keepOpenPortInSettings (bool input)
{
    // The port change was not made: the settings name the port still open,
    // so that the next start (and the preferences) find the one in use.
    if (transport == nullptr || settings == nullptr)
        return;
    juce::String open;
    if (input ? transport->getInputName (true, open) : transport->getOutputName (true, open))
        (input ? settings->midiIn : settings->midiOut) = open;
}

bool MainAppWindow::reopenPort (const ConnectionPass& pass, bool input)
{
    if (transport == nullptr || settings == nullptr || ! pass)
        return false;

    const auto& name = input ? settings->midiIn : settings->midiOut;
    if (transport->isThreadRunning())
        transport->stopProcessing (pass.getPortPass());
    if (input)
        transport->closeInput (pass.getPortPass());
    else
        transport->closeOutput (pass.getPortPass());
    if (deviceLock != nullptr)
        releaseDeviceLock (*deviceLock);
    if (! isPortWanted (name))
        return false;

    const bool opened = input ? transport->openInputByName (name) : transport->openOutputByName (name);
    if (opened)
        transport->startProcessing (true, true);
    return opened;
}

void MainAppWindow::forgetPortsAndClose()
{
    // Only for a unit the window refused (in use by another program, or
    // firmware it does not support): nothing of this editor writes to it,
    // and inside the tick nobody can be asked.
    jassert (findRunningWrites().empty());
    const ConnectionPass pass (*this, ConnectionEnd::unitRefused);
    if (settings != nullptr)
    {
        settings->midiIn.clear();
        settings->midiOut.clear();
    }
    reopenPort (pass, true);
    reopenPort (pass, false);
}

bool MainAppWindow::setDeviceLockForPause (bool paused)
{
    if (deviceLock == nullptr)
        return false;

    if (paused)
    {
        releaseDeviceLock (*deviceLock);
        return true;
    }

    juce::String input, output;
    if (transport != nullptr)
        transport->getLockPortNames (input, output);
    // Another program holds the unit: the tick shows nothing itself, the
    // alert is posted and shown once the tick has returned.
    const bool taken = acquireDeviceLock (*deviceLock, getCurrentModelByte(), input, output, false);
    if (! taken)
        UserPrompts::postMessage (UserPrompts::Icon::info, "Tarqon-Edit III", deviceInUseText ("Tarqon-Edit III"));
    return taken;
}
