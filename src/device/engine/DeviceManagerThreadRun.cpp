#include "device/engine/DeviceManagerThread.h"

// The job of every operation code, in code order.
void DeviceManagerThread::run()
{
    // Without a transport there is no unit to talk to.
    if (transport == nullptr)
    {
        markFailed ("The operation was not completed: the unit is not connected.");
        return;
    }
    // The requests go through the worker's transport as it is when the job
    // starts (a worker may be handed its transport after it was made).
    roundTrips.setTransport (transport);

    setStatusText ("Initializing...");

    switch (operation)
    {
        case 1:  jobPollCurrentPreset(); break;
        case 2:  jobReadAllParamDefinitions(); break;
        case 3:  jobReadParamDefinition(); break;
        case 4:  jobReadPresetNames(); break;
        case 5:  jobReadCabNames(); break;
        case 6:  jobUploadTransferData(); break;
        case 7:  jobSetChannelInAllScenes(); break;
        case 8:  jobSetBypassInAllScenes(); break;
        case 9:  jobBypassAllBlocks(); break;
        case 10: jobCopyScene(); break;
        case 11: jobSwapScenes(); break;
        case 12: jobLoadBlockLibrary(); break;
        case 13: jobCopyBlocks(); break;
        case 14: jobPasteBlocks(); break;
        case 15: jobPasteChannel(); break;
        case 16: jobCopyChannelToAll(); break;
        case 17: jobConnectBlocks(); break;
        case 18: jobRevertPreset(); break;
        case 19: jobClearPreset(); break;
        case 20: jobCopySwitch(); break;
        case 21: jobPasteSwitch(); break;
        case 22: jobClearSwitch(); break;
        case 23: jobMoveOrSwapSwitch(); break;
        case 24: jobCopyLayouts(); break;
        case 25: jobPasteLayouts(); break;
        case 26: jobClearLayouts(); break;
        case 27: jobCopyPresetSwitches(); break;
        case 28: jobPastePresetSwitches(); break;
        case 29: jobClearPresetSwitches(); break;
        case 30: jobUnlinkAllGlobalBlocks(); break;
        case 31: jobBatchSetParameter(); break;
        case 32: jobListPresetSceneNames(); break;
        case 33: jobExportEffectXml(); break;
        case 34: jobReadNamModels(); break;
        // No such job: nothing is sent, and the owner learns that nothing
        // was done.
        default: markFailed(); break;
    }
}

void DeviceManagerThread::jobReadCabNames()
{
    if (argument == -1)
    {
        readAllCabNames (true, true);
    }
    else if (argument == -2)
    {
        readAllCabNames (false, true);
    }
    else
    {
        cabNames.clearQuick();
        readCabNames (argument);
    }

    // Stopped before every slot was read.
    if (threadShouldExit())
        markFailed();
}

void DeviceManagerThread::jobExportEffectXml()
{
    // Nothing is asked of the unit for this step.
}
