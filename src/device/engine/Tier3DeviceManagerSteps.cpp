// The engine tick and the step executor: the main window's timer calls the
// tick on the message thread; one tick runs one step of the first queued
// operation, removes a finished one and hands one answered request to the
// reply dispatcher.
#include "device/engine/Tier3DeviceManager.h"
#include "platform/WorkerStop.h"
#include "device/engine/QvlStateMachine.h"

#include "base/GlobalConfiguration.h"
#include "device/engine/DeviceManagerThread.h"
#include "device/engine/PresetBundleThread.h"
#include "device/engine/StepNames.h"
#include "device/link/DeviceLock.h"
#include "device/link/IdentificationMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "model/EffectIdentifiers.h"
#include "platform/ProgramClock.h"
#include "platform/UserMessages.h"
#include "device/link/SmallReplies.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int maxTimeouts = 3;
constexpr int32_t abortedEvent = 1;
constexpr int32_t deviceInUseEvent = 2;
// The statuses an insert is refused with for want of room or of CPU; the
// grid tells them in its own words.
constexpr uint32_t insertNoRoomStatus = 2;
constexpr uint32_t insertNoCpuStatus = 7;

bool isFinishedState (int32_t state) noexcept
{
    return state == SysExRequest::complete || state == SysExRequest::timedOut || state == SysExRequest::cancelled;
}

bool isHandled (const SysExRequest& request) noexcept
{
    return (request.getFlags() & SysExRequest::flagProcessed) != 0;
}

// Envelope commands that exist on models 16 to 18 only: number 0 elsewhere.
uint32_t commandForModel (uint8_t model, uint32_t command) noexcept
{
    return model >= 16 && model <= 18 ? command : 0;
}

// How every step call ends: an operation that is no longer running takes its
// progress bar and its wait cursor away.
class StepExit
{
public:
    StepExit (Tier3DeviceManager& m, const PresetStateMachine& op) noexcept : manager (m), operation (op) {}

    ~StepExit()
    {
        if (operation.isRunning())
            return;
        if (operation.showsProgress())
            manager.setProgressVisible (false);
        if (operation.showsWaitCursor())
            manager.setWaitCursor (false);
    }

private:
    Tier3DeviceManager& manager;
    const PresetStateMachine& operation;
};
}

void Tier3DeviceManager::executeStep (PresetStateMachine* operation)
{
    if (operation == nullptr || ! operation->isRunning())
        return;

    // Once its status delay is over, an operation shows its status text and
    // its progress: full, or the running transfer's.
    if (operation->showsProgress() && operation->isStatusDelayOver())
    {
        setProgress (operation->fixedProgress || transferTimer == nullptr ? 1.0 : transferTimer->getProgress());
        setProgressText (operation->getStatusText());
        setProgressVisible (true);
    }
    if (operation->showsWaitCursor())
        setWaitCursor (true);

    const StepExit stepExit (*this, *operation);

    // Ports closed: no step runs; the operation ends once its request settled.
    if (transport == nullptr || ! transport->arePortsOpen())
    {
        if (currentRequest != nullptr)
        {
            if (! isFinishedState (currentRequest->getState()) || ! isHandled (*currentRequest))
                return;
            deleteRequestSafely (currentRequest);
            currentRequest = nullptr;
        }
        operation->finish (QvlStateMachine::resultRequestError);
        return;
    }

    if (operation == &getOperation (OperationId::queryDeviceVersion) && rerunVersionQuery && currentRequest == nullptr)
    {
        rerunVersionQuery = false;
        operation->start();
        resetDeviceState();
    }

    const int32_t step = operation->getStepIndex() < operation->getNumSteps() ? operation->getCurrentStep() : 1;
    const bool idle = currentRequest == nullptr;

    auto sendEnvelope = [this] (uint32_t command, uint32_t first, uint32_t second, uint32_t value,
                                std::initializer_list<uint8_t> payload = {}) {
        auto& d = codec.getRequest();
        d.command = command;
        d.firstArg = first;
        d.secondArg = second;
        d.value = value;
        d.payloadLength = (int32_t) payload.size();
        std::copy (payload.begin(), payload.end(), d.payload);
        juce::MidiMessage message;
        if (codec.encodeParamRequest (&message, &d))
            currentRequest = sendRequest (message, SysExRequest::flagKept, 3000);
    };

    // Sends a message built by one of the codec's builders.
    auto sendBuilt = [this] (bool built, const juce::MidiMessage& message, int timeoutMs) {
        if (built)
            currentRequest = sendRequest (message, SysExRequest::flagKept, timeoutMs);
    };
    juce::MidiMessage built;

    switch (step)
    {
        case 0:
        {
            int32_t begin = 0, end = 0;
            operation->getEvents (begin, end);
            if (begin != 0)
                postEvent (begin, 1, 1);
            break;
        }

        case 1:
        {
            int32_t begin = 0, end = 0;
            operation->getEvents (begin, end);
            if (end != 0)
                postEvent (end, 1, 0);
            operation->finish (QvlStateMachine::resultCompleted);
            return;
        }

        case 2:
            break;

        case 3:
            ++operation->loopCount;
            break;

        case 4:
            if (supportedModels.size() == 1 && deviceLockHolder != nullptr)
            {
                juce::String input, output;
                transport->getLockPortNames (input, output);
                if (! acquireDeviceLock (*deviceLockHolder, supportedModels[0]->modelId, input, output, false))
                    postEvent (deviceInUseEvent, 1, 0);
            }
            break;

        case 5:
            if (idle)
            {
                juce::MidiMessage message;
                if (buildSysExMessage (message, 0x00, nullptr, 0, 0x7F) > 0)
                    currentRequest = sendRequest (message, SysExRequest::flagKept, 10000);
            }
            break;

        case 6:
            if (idle)
            {
                uint8_t model = 0;
                if (modelKnown)
                {
                    model = modelId;
                }
                else
                {
                    // Each supported model is probed three times.
                    if (operation->getTimeoutCount() > 0)
                    {
                        operation->clearTimeoutCount();
                        if (++probeTries > 2)
                        {
                            ++probeIndex;
                            probeTries = 0;
                        }
                    }
                    if (probeIndex >= supportedModels.size())
                    {
                        operation->finish (QvlStateMachine::resultFailed);
                        return;
                    }
                    model = (uint8_t) supportedModels[probeIndex]->modelId;
                }

                setCurrentModelByte (model);
                codec.setModel (model);
                juce::MidiMessage message;
                if (buildGetFirmwareVersion (message, model))
                    currentRequest = sendRequest (message, SysExRequest::flagKept, 3000);
            }
            break;

        case 7:
            if (idle && supportsDeviceNameQuery())
                sendEnvelope (commandForModel (codec.getModel(), 26), 1, 1334, 0);
            break;

        case 8:
            if (idle)
            {
                juce::MidiMessage message;
                if (buildGetDeviceInfo (message, getCurrentModelByte()))
                    currentRequest = sendRequest (message, SysExRequest::flagKept, 3000);
            }
            break;

        case 72:
        case 73:
            if (idle)
            {
                uint16_t block = 0, param = 0;
                if (getGlobalFlagParamAddress (block, param))
                {
                    if (step == 72)
                        sendEnvelope (commandForModel (codec.getModel(), 26), block, param, 0);
                    else
                        sendEnvelope (9, block, param, 0);
                }
            }
            break;

        case 16:
            clearAvailableEffects();
            markAvailableEffects();
            break;

        case 17:
            if (idle)
                sendBuilt (codec.buildStorePreset (built, (uint32_t) operation->number), built, 10000);
            break;

        case 18:
            if (idle)
                sendBuilt (codec.buildChangePreset (built, (uint32_t) operation->number), built, 3000);
            break;

        case 21:
            if (idle)
                sendBuilt (codec.buildSetPresetName (built, operation->text), built, 3000);
            break;

        case 22:
            if (idle)
                sendBuilt (codec.buildChangeScene (built, (uint32_t) operation->number), built, 3000);
            break;

        case 23:
            if (idle)
                sendBuilt (codec.buildSetSceneName (built, (uint32_t) operation->number, operation->text), built, 3000);
            break;

        case 26:
            if (idle)
                currentRequest = requestPresetDump (operation->dumpLocationA, operation->dumpLocationB);
            break;

        case 27:
            if (idle)
                currentRequest = requestCabDump (operation->number);
            break;

        case 36:
            if (idle)
            {
                uint32_t bits = 0;
                std::memcpy (&bits, &operation->tempo, sizeof (bits));
                sendEnvelope (9, EffectId::control, 32, bits);
            }
            break;

        case 37:
            if (idle)
                sendBuilt (codec.buildCommand48 (built, (uint32_t) operation->position), built, 3000);
            break;

        case 38:
            if (idle)
                sendBuilt (codec.buildCommand51 (built), built, 3000);
            break;

        case 39:
            if (! operation->itemList.isEmpty())
            {
                operation->itemList.remove (0);
                if (! operation->itemList.isEmpty())
                    operation->position = operation->itemList.getFirst();
            }
            break;

        case 40:
            break;

        case 41:
            if (idle)
            {
                insertAvailable = false;
                insertStatus = 2;
                sendEnvelope (commandForModel (codec.getModel(), 56), 0, 0,
                              (uint32_t) getBlockTypeOfEffect (operation->blockId));
            }
            break;

        case 42:
            if (idle)
            {
                if (insertAvailable)
                {
                    sendEnvelope (commandForModel (codec.getModel(), 50), operation->blockId, 0, codec.getRequest().value);
                }
                else
                {
                    // The unit has no room for the block: remember it and the first failure.
                    if (insertErrorStatus == 0)
                        insertErrorStatus = insertStatus;
                    failedInsertIds.add (operation->blockId);
                }
            }
            break;

        case 43:
            if (! operation->insertList.isEmpty())
            {
                operation->insertList.remove (0);
                if (operation->insertList.isEmpty())
                {
                    operation->blockId = 0;
                }
                else
                {
                    const auto entry = (uint32_t) operation->insertList.getFirst();
                    operation->position = (int32_t) (entry & 0xFF);
                    operation->blockId = (uint16_t) (entry >> 16);
                }
            }
            break;

        case 44:
            if (idle)
            {
                if (operation->number == 0 || operation->number == 1)
                    sendBuilt (codec.buildCommand18 (built, operation->blockId, (uint32_t) operation->number), built, 3000);
                else
                    sendBuilt (codec.buildCommand20 (built, operation->blockId), built, 3000);
            }
            break;

        case 47:
            if (idle && ! operation->channelList.isEmpty())
            {
                const auto change = operation->channelList.getFirst();
                operation->channelList.remove (0);
                sendBuilt (codec.buildSetBlockChannel (built, change.blockId, (uint32_t) change.channel), built, 3000);
            }
            break;

        case 49:
            if (idle)
                sendEnvelope (commandForModel (codec.getModel(), 78), operation->copyBlockId, 0, codec.getRequest().value,
                              { (uint8_t) operation->copyChannelB, (uint8_t) operation->copyChannelA });
            break;

        case 50:
            if (idle)
                sendBuilt (codec.buildResetBlock (built, operation->blockId), built, 3000);
            break;

        case 51:
            if (idle)
                sendEnvelope (commandForModel (codec.getModel(), 54), 0, 0, (uint32_t) operation->number);
            break;

        case 52:
            if (idle)
            {
                const auto model = codec.getModel();
                const uint32_t command = model == 16 || model == 17 ? 122 : model == 18 ? 129 : 0;
                const auto& items = operation->itemList;
                sendEnvelope (command, operation->blockId, 0, 0,
                              { (uint8_t) (items.size() > 0 ? items[0] : 0), (uint8_t) (items.size() > 1 ? items[1] : 0),
                                operation->swapChannel });
            }
            break;

        default:
            // Worker and transfer steps; any other step this engine does not
            // run fails the operation rather than passing as done.
            if (! executeWorkerStep (*operation, step, idle))
            {
                operation->finish (QvlStateMachine::resultFailed);
                return;
            }
            break;
    }

    if (! operation->isRunning())
        return;

    // Common tail.
    if (currentRequest == nullptr)
    {
        operation->advance();
        return;
    }

    const auto state = currentRequest->getState();
    if (! isFinishedState (state) || ! isHandled (*currentRequest))
        return;

    // What the answer says, read before the request goes: a dump that did
    // not parse, or the unit refusing to store the preset, fails the
    // operation, so that nothing stale is written and no "saved" is shown.
    juce::String refusal;
    StatusReply refused;
    // A read the unit answered with a refusal in place of its dump ends with
    // that one reply. (A write's refusal is read below.) Only the dump steps
    // whose data the operation needs fail on it: the identification steps'
    // handlers take a refused model probe or device information as an
    // answer, and identification goes on without it.
    const bool needsItsDump = step == 26 || step == 27;
    const bool dumpRefused = state == SysExRequest::complete && needsItsDump && ! operationWritesToUnit (*operation)
                             && isRefusedRequest (*currentRequest, refused);
    if (state == SysExRequest::complete)
    {
        if (dumpRefused)
        {
            const auto status = " (status " + juce::String ((int) refused.status) + ").";
            refusal = step == 27 ? "Unable to export the cab: the unit refused to send it" + status
                                 : "Unable to complete " + operation->getName() + ": the unit refused to send what it asked for"
                                       + status;
        }
        else if ((currentRequest->getFlags() & SysExRequest::flagUnusable) != 0)
        {
            refusal = step == 27 ? "Unable to export the cab: the data received from the unit is damaged."
                                 : "Unable to read the preset from the unit: the data received is damaged.";
        }
        else if (step == 17)
        {
            juce::MidiMessage reply;
            uint32_t status = 1;
            if (currentRequest->getNumReplies() > 0 && currentRequest->getReply (0, reply))
                status = codec.readStatus (reply);
            if (status != 0)
                refusal = "Unable to save the preset: the unit refused to store it (status "
                          + juce::String ((int) status) + ").";
            else if (operation->argument != 0)
                setCachedPresetName (operation->number, operation->text);
        }
        else if (step != 41 && operationWritesToUnit (*operation))
        {
            // A change the unit did not take fails the operation with its
            // status, rather than passing as done; nothing after it is sent.
            // (The insert's room query answers with a status of its own, and
            // an insert refused for want of room or CPU is told by the grid
            // in its own words.)
            juce::MidiMessage reply;
            uint32_t status = 1;
            if (currentRequest->getNumReplies() > 0 && currentRequest->getReply (0, reply))
                status = codec.readStatus (reply);
            const bool toldByTheInsert = step == 42 && (status == insertNoRoomStatus || status == insertNoCpuStatus);
            if (status != 0 && ! toldByTheInsert)
                refusal = DeviceManagerThread::valuesNotWrittenText (
                    1, "the unit refused " + operation->getName() + " (status " + juce::String ((int) status) + ").");
        }
    }

    deleteRequestSafely (currentRequest);
    currentRequest = nullptr;

    if (refusal.isNotEmpty())
    {
        UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Tarqon-Edit III", refusal);
        failureAlertShown = true;
        operation->finish (QvlStateMachine::resultFailed);
        return;
    }

    if (state == SysExRequest::timedOut)
    {
        if (operation->incrementTimeoutCount() < maxTimeouts)
            return;   // the step runs again and sends again
        if (operation->isCurrentStepMandatory())
            operation->finish (QvlStateMachine::resultFailed);
        else
            operation->advance();
        return;
    }

    if (state == SysExRequest::cancelled && operation->isCurrentStepMandatory())
    {
        // Nothing was answered: the operation cannot go on as if it had been.
        operation->finish (QvlStateMachine::resultAborted);
        postEvent (abortedEvent, 0, 0);
        return;
    }

    // The probe moves on only with a known version.
    if (step == 6 && ! firmwareKnown)
    {
        operation->finish (QvlStateMachine::resultFailed);
        return;
    }

    operation->advance();
}

namespace
{
// Stops the job's thread (waiting up to waitMs for it) and lets it go.
template <typename ThreadPointer>
void stopAndRelease (ThreadPointer& thread, int waitMs)
{
    if (thread == nullptr)
        return;
    if (thread->isThreadRunning())
        workerstop::stop (*thread, waitMs);
    thread.reset();
}
} // namespace

void Tier3DeviceManager::stopBundleThread()
{
    stopAndRelease (bundleThread, bundleThreadStopWaitMs);
}

void Tier3DeviceManager::stopWorkerThread()
{
    stopAndRelease (workerThread, workerThreadStopWaitMs);
}

void Tier3DeviceManager::stopOperation (PresetStateMachine& operation)
{
    if (! operation.isRunning())
        return;
    auto* head = runQueue.isEmpty() ? nullptr : runQueue.getFirst();
    if (&operation != head || operation.getCurrentStep() == 0)
    {
        // Not begun: nothing of it is on the way.
        endStoppedOperation (operation);
        return;
    }
    operation.stopRequested = true;
    windDownStoppedOperation();
}

bool Tier3DeviceManager::windDownStoppedOperation()
{
    auto* head = runQueue.isEmpty() ? nullptr : runQueue.getFirst();
    if (head == nullptr || ! head->stopRequested)
        return false;

    stopBundleThread();
    stopWorkerThread();
    if (transferTimer != nullptr)
    {
        const auto state = transferTimer->getState();
        if (state == SysExMultiMsgTimer::running || state == SysExMultiMsgTimer::paused)
        {
            transferTimer->cancel();
            return true;   // a later tick sees it ended
        }
    }
    if (currentRequest != nullptr)
    {
        if (currentRequest->getState() == SysExRequest::pending)
        {
            // Withdrawn by the transport's next purge (or answered, or
            // cancelled as the ports close); a later tick lets it go.
            if (currentRequest->isCancellable() && ! currentRequest->isCancelRequested())
            {
                currentRequest->requestCancel();
                if (transport != nullptr)
                    transport->requestPurge();
            }
            if (transport == nullptr || ! transport->cancel (currentRequest))
                return true;
            delete currentRequest;
        }
        else
        {
            delete currentRequest;
        }
        currentRequest = nullptr;
    }
    endStoppedOperation (*head);
    return true;
}

void Tier3DeviceManager::endStoppedOperation (PresetStateMachine& operation)
{
    operation.stopRequested = false;
    operation.hold = false;
    operation.finish (QvlStateMachine::resultAborted);
    removeFinishedOperation (&operation);
    if (operation.showsProgress())
        setProgressVisible (false);
    if (operation.showsWaitCursor())
        setWaitCursor (false);
    postEvent (abortedEvent, 0, 0);
}

void Tier3DeviceManager::tickGuarded (bool abort)
{
    if (tickRunning)
        return;
    tickRunning = true;
    tick (abort);
    tickRunning = false;
}

void Tier3DeviceManager::tick (bool abort)
{
    if (abort)
    {
        bool aborted = false;
        for (int i = runQueue.size(); --i >= 0;)
        {
            auto* entry = runQueue[i];
            if (entry == nullptr || ! entry->isRunning())
                continue;

            // An entry that has not begun is aborted at once; one that has
            // gets one more step to wind down its thread or its request.
            bool abortEntry = true;
            if (entry->getCurrentStep() != 0)
            {
                // A bundle job stops and goes with its operation: a thread
                // left behind would be collected by the next bundle
                // operation as if it were that operation's own.
                if (bundleThread != nullptr)
                {
                    stopBundleThread();
                }
                else if (workerThread != nullptr)
                {
                    stopWorkerThread();
                    abortEntry = aborted;
                    if (! aborted)
                        executeStep (entry);
                }
                else if (currentRequest != nullptr)
                {
                    aborted = false;
                    abortEntry = false;
                    executeStep (entry);
                }
            }

            if (abortEntry)
                entry->finish (QvlStateMachine::resultAborted);

            // An entry that its last step finished goes the way an aborted
            // one goes: left in the queue, where only a connected tick
            // removes it, it would keep the editor locked while no unit is
            // there.
            if (! entry->isRunning())
            {
                removeFinishedOperation (entry);
                if (entry->showsProgress())
                    setProgressVisible (false);
                if (entry->showsWaitCursor())
                    setWaitCursor (false);
                postEvent (abortedEvent, 0, 0);
                aborted = true;
            }
        }
        handleReply();
        return;
    }

    const bool eventWaiting = hasPendingEvent();
    const bool paused = transport != nullptr && transport->isCommunicationPaused();

    if (! runQueue.isEmpty() && ! windDownStoppedOperation())
    {
        auto* head = runQueue.getFirst();
        const bool skip = paused ? head->getCurrentStep() == 0 : eventWaiting;
        if (! skip)
        {
            executeStep (head);
            if (! head->isRunning())
            {
                const auto result = head->getResult();
                const auto finalStep = head->getFinalStep();
                const bool reports = head->reportsTimeout();
                const auto name = head->getName();
                removeFinishedOperation (head);

                if (head == &getOperation (OperationId::queryDeviceVersion) && rerunVersionQuery)
                {
                    queueVersionQuery();
                }
                else if (result == QvlStateMachine::resultFailed && reports)
                {
                    // A step that explained its failure already gets no
                    // second, misleading time-out alert.
                    if (! failureAlertShown)
                        UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Tarqon-Edit III",
                                                        buildTimeoutAlertText (name, finalStep));
                    postEvent (abortedEvent, 0, 0);
                }
                failureAlertShown = false;
            }
        }
    }

    // The polling worker's state, taken over once the third refresh interval
    // has passed since the last take-over (an interval of 0: never).
    if (pollingThread != nullptr && settings != nullptr)
    {
        const auto interval = settings->refreshIntervals[2];
        const auto now = ProgramClock::reading();
        if (interval > 0 && ProgramClock::elapsed (lastPollTime, now) > (uint32_t) interval)
        {
            lastPollTime = now;
            collectPolledState();
        }
    }

    handleReply();
}
