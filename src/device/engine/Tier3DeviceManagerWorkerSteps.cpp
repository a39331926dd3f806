// Steps whose work runs off the message thread: on a worker thread made for
// the step, or as a multi-message transfer of the transport. The executor
// calls such a step once per tick; the step starts its job, holds the
// operation while the job runs, and collects the results once it has ended.
#include "device/engine/Tier3DeviceManager.h"
#include "device/engine/QvlStateMachine.h"

#include "device/engine/DeviceManagerThread.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "library/K3BlockLibraryManager.h"
#include "platform/UserMessages.h"

#include <functional>

namespace
{

// The worker job of each worker step and how its argument is chosen.
enum class ArgumentSource
{
    zero,
    argument,
    blockId,
    scratchpad,
    currentPreset
};

struct WorkerStep
{
    int32_t step;
    int32_t job;
    ArgumentSource source;
};

constexpr WorkerStep workerSteps[] = {
    { 9, 12, ArgumentSource::zero },          { 10, 2, ArgumentSource::zero },
    { 11, 3, ArgumentSource::argument },      { 12, 4, ArgumentSource::zero },
    { 13, 5, ArgumentSource::argument },      { 14, 5, ArgumentSource::scratchpad },
    { 15, 34, ArgumentSource::argument },     { 19, 18, ArgumentSource::currentPreset },
    { 20, 19, ArgumentSource::zero },         { 24, 10, ArgumentSource::argument },
    { 25, 11, ArgumentSource::argument },     { 30, 31, ArgumentSource::zero },
    { 31, 32, ArgumentSource::zero },         { 45, 8, ArgumentSource::argument },
    { 46, 9, ArgumentSource::argument },      { 48, 7, ArgumentSource::argument },
    { 53, 17, ArgumentSource::zero },         { 54, 13, ArgumentSource::blockId },
    { 55, 13, ArgumentSource::blockId },      { 56, 14, ArgumentSource::blockId },
    { 57, 13, ArgumentSource::blockId },      { 58, 15, ArgumentSource::argument },
    { 59, 16, ArgumentSource::argument },     { 60, 26, ArgumentSource::argument },
    { 61, 24, ArgumentSource::argument },     { 62, 25, ArgumentSource::argument },
    { 63, 22, ArgumentSource::argument },     { 64, 20, ArgumentSource::argument },
    { 65, 21, ArgumentSource::argument },     { 66, 23, ArgumentSource::argument },
    { 67, 29, ArgumentSource::argument },     { 68, 27, ArgumentSource::argument },
    { 69, 28, ArgumentSource::argument },     { 70, 30, ArgumentSource::zero },
    { 71, 33, ArgumentSource::blockId },
};

const WorkerStep* findWorkerStep (int32_t step) noexcept
{
    for (const auto& entry : workerSteps)
        if (entry.step == step)
            return &entry;
    return nullptr;
}

bool isTransferRunning (const SysExMultiMsgTimer* transfer)
{
    if (transfer == nullptr)
        return false;
    const auto state = transfer->getState();
    return state == SysExMultiMsgTimer::running || state == SysExMultiMsgTimer::paused;
}

void showFailureAlert (const juce::String& text)
{
    UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Tarqon-Edit III", text);
}
}

void Tier3DeviceManager::startDataTransfer (const juce::MemoryBlock& data)
{
    if (data.isEmpty())
        return;

    transferOutcome = TransferOutcome::refused;
    lastTransferEnd = -1;
    if (transferTimer != nullptr && transferTimer->loadMessages (data.getData(), data.getSize(), firmwareVersion.model,
                                                                     RequestOwner::job ("The transfer to the unit"))
        && transferTimer->startTransfer (1))
        transferOutcome = TransferOutcome::started;
}

bool Tier3DeviceManager::executeWorkerStep (PresetStateMachine& operation, int32_t step, bool idle)
{
    //==========================================================================
    // Transfer steps: each waits while a transfer runs.
    if (step >= 32 && step <= 35)
    {
        if (isTransferRunning (transferTimer))
        {
            operation.hold = true;
            return true;
        }
        operation.hold = false;

        if (step == 35)
        {
            // A transfer that did not end done (cancelled, failed, stopped,
            // timed out) or could not start fails the operation.
            const auto outcome = transferOutcome;
            transferOutcome = TransferOutcome::none;
            const bool done = transferTimer != nullptr && transferTimer->getState() == SysExMultiMsgTimer::done;
            lastTransferEnd = outcome == TransferOutcome::started && transferTimer != nullptr
                                ? (int32_t) transferTimer->getState() : -1;
            if (outcome == TransferOutcome::refused || (outcome == TransferOutcome::started && ! done))
            {
                // A dump the unit refused is told with the unit's status, not
                // as a time-out of the ports (which a dump left unanswered
                // still is).
                if (outcome == TransferOutcome::started && transferTimer != nullptr
                    && transferTimer->getState() == SysExMultiMsgTimer::failed)
                {
                    showFailureAlert (DeviceManagerThread::valuesNotWrittenText (
                        1, "the unit refused " + operation.getName() + " (status "
                               + juce::String ((int) transferTimer->getFailureStatus()) + ")."));
                    failureAlertShown = true;
                }
                operation.finish (QvlStateMachine::resultFailed);
            }
            return true;
        }

        transferOutcome = TransferOutcome::none;

        if (step == 32)
        {
            // Nothing is sent, so the paste has not happened: the operation
            // fails, with this alert in place of the time-out alert.
            const bool converted = convertPresetForDevice (operation.data);
            if (! converted
                || ! rewritePresetDumpHeader (operation.dumpLocationA, operation.dumpLocationB, operation.data))
            {
                showFailureAlert (converted ? "Import Preset Error: Unable to set destination preset number."
                                           : "Import Preset Error: Unable to convert preset data.");
                failureAlertShown = true;
                operation.finish (QvlStateMachine::resultFailed);
                return true;
            }
        }

        startDataTransfer (operation.data);
        return true;
    }

    //==========================================================================
    // Bundle steps: import (28) and export (29) on the bundle thread.
    if (step == 28 || step == 29)
    {
        executeBundleStep (operation, step == 29, idle);
        return true;
    }

    //==========================================================================
    // Worker steps.
    const auto* entry = findWorkerStep (step);
    if (entry == nullptr)
        return false;

    // Without NAM support the list is emptied and no worker runs, even with
    // a request in flight.
    if (step == 15 && ! supportsNamModels())
    {
        resetNamModelList();
        operation.hold = false;
        return true;
    }

    if (! idle)
        return true;

    // A paste onto a block that Insert Block could not place is passed over.
    if (step == 56 || step == 58)
    {
        const auto target = step == 56 ? operation.blockId : (uint16_t) (operation.argument & 0xFFFF);
        if (skipFailedInsertPaste (&operation, target))
        {
            operation.hold = false;
            return true;
        }
    }

    if (workerThread == nullptr)
    {
        workerThread = createWorkerThread (firmwareVersion, {});
        if (workerThread == nullptr)
        {
            operation.hold = false;
            operation.finish (QvlStateMachine::resultFailed);
            return true;
        }

        // The library load reads into the application's block library.
        if (blockLibrary != nullptr && ! workerThread->hasBlockLibraryLoader())
            workerThread->setBlockLibraryLoader (blockLibrary);

        if (step == 9 && ! workerThread->hasBlockLibraryLoader())
        {
            // Nothing to load into: say why, rather than let the operation
            // pass as done or blame the connection.
            workerThread.reset();
            showFailureAlert ("Unable to load the block library: this version of Tarqon-Edit III has no block library.");
            failureAlertShown = true;
            operation.hold = false;
            operation.finish (QvlStateMachine::resultFailed);
            return true;
        }

        if (! workerThread->isThreadRunning())
        {
            int32_t argument = 0;
            switch (entry->source)
            {
                case ArgumentSource::zero: break;
                case ArgumentSource::argument: argument = operation.argument; break;
                case ArgumentSource::blockId: argument = operation.blockId; break;
                case ArgumentSource::scratchpad: argument = -2; break;
                case ArgumentSource::currentPreset:
                    // The preset the unit shows now; the one of the request
                    // when no state was read since.
                    argument = operation.number;
                    getCurrentPresetNumber (argument);
                    break;
            }

            switch (step)
            {
                case 30: workerThread->setPresetUpdateArgs (operation.presetList, operation.number, operation.paramAddress); break;
                case 53: workerThread->setConnectionList (operation.connectionList); break;
                case 56:
                case 58: workerThread->setBlock (&operation.pasteBlock); break;
                case 62: workerThread->setLayouts (operation.layouts); break;
                case 65:
                case 69: workerThread->setSwitches (operation.switches); break;
                default: break;
            }

            if (! workerThread->startOperation (entry->job, argument))
            {
                // Never ran: nothing was done, and nothing is taken from it.
                workerThread.reset();
                operation.hold = false;
                operation.finish (QvlStateMachine::resultFailed);
                return true;
            }
        }
    }

    if (workerThread->isThreadRunning())
    {
        juce::String status;
        workerThread->getStatusText (status);
        operation.setStatusText (status);
        operation.hold = true;
        return true;
    }

    // The job has ended: its results, then the worker goes.
    switch (step)
    {
        case 13:
        case 14: takeCabNameList(); break;
        case 15: refillNamModelList(); break;
        // A listing, library read or copy that failed hands over nothing:
        // the list, the blocks for the library and the clipboards stay as
        // they were.
        case 31:
            if (! workerThread->hasFailed())
                presetSceneNames = workerThread->getTextResult();
            break;
        case 54:
            libraryBlocks.clear();
            if (! workerThread->hasFailed())
                workerThread->getBlocks (libraryBlocks);
            break;
        case 55:
            if (! workerThread->hasFailed())
                workerThread->getFirstBlock (blockClipboard);
            break;
        case 57:
            if (! workerThread->hasFailed())
            {
                workerThread->getFirstBlock (channelClipboard);
                channelClipboard.currentChannelOnly = true;
                channelClipboard.channel = operation.channel;
            }
            break;
        // A copy that could not read all it was asked for gives nothing:
        // its reason is shown, and no clipboard or file takes a part of it.
        case 61:
            layoutClipboard.clearQuick();
            if (! workerThread->hasFailed())
                workerThread->getLayouts (layoutClipboard);
            break;
        case 64:
        case 68:
            switchClipboard.clearQuick();
            if (! workerThread->hasFailed())
                workerThread->getSwitches (switchClipboard);
            break;
        default: break;
    }

    const bool failed = workerThread->hasFailed();
    auto failureText = workerThread->getFailureText();
    // A writing job that stopped at a change the unit refused or left
    // unanswered, and says nothing of its own, is told by what it could not
    // write.
    // One that stopped because the unit refused a value it had to read
    // first says so; only a unit that did not answer at all is told as a
    // time-out of the ports. So does a copy, listing or library read: it
    // hands nothing of what it read to a file, the library or a clipboard.
    // A job that stopped without any request the unit refused says nothing
    // of a refused read: it gives its own reason, or none is made up.
    const bool readRefused = workerThread->getReadsFailed() > 0 && workerThread->getRepliesMissed() == 0
                             && ! workerThread->threadShouldExit();
    if (failed && failureText.isEmpty() && operationWritesToUnit (operation))
    {
        if (const int notWritten = workerThread->getValuesNotWritten(); notWritten > 0)
            failureText = DeviceManagerThread::valuesNotWrittenText (notWritten, operation.getName() + " was not completed.");
        else if (readRefused)
            failureText = operation.getName() + " was not completed: the unit refused a read it depends on, so nothing "
                          "more was written to it.";
    }
    else if (failed && failureText.isEmpty() && operationWritesElsewhere (operation) && readRefused)
    {
        failureText = operation.getName() + " was not completed: the unit refused a read it depends on, so nothing "
                      "of what was read was kept.";
    }
    // Nothing refused, nothing unanswered and no reason of its own: the job
    // is told as not completed, never as a fault of the ports.
    if (failed && failureText.isEmpty() && workerThread->getRepliesMissed() == 0 && ! workerThread->threadShouldExit()
        && (operationWritesToUnit (operation) || operationWritesElsewhere (operation)))
        failureText = operation.getName() + " was not completed.";
    workerThread.reset();
    operation.hold = false;

    // A job that could not finish fails its operation, so that the user is
    // told instead of seeing it pass as done; one that says why is shown
    // with its own words rather than as a time-out.
    if (failed)
    {
        if (failureText.isNotEmpty())
        {
            showFailureAlert (failureText);
            failureAlertShown = true;
        }
        operation.finish (QvlStateMachine::resultFailed);
    }
    return true;
}
