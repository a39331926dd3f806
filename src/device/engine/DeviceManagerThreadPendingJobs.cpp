#include "device/engine/DeviceManagerThread.h"

// Jobs this worker cannot run yet: each ends at once and reports that it
// could not finish, so that the step that started it does not take its
// empty results for a reading of the unit.

// 2
void DeviceManagerThread::jobReadAllParamDefinitions()
{
    markFailed();
}

// 3
void DeviceManagerThread::jobReadParamDefinition()
{
    markFailed();
}

// 4
void DeviceManagerThread::jobReadPresetNames()
{
    markFailed();
}

// 6
void DeviceManagerThread::jobUploadTransferData()
{
    markFailed();
}

// 7
void DeviceManagerThread::jobSetChannelInAllScenes()
{
    markFailed();
}

// 8
void DeviceManagerThread::jobSetBypassInAllScenes()
{
    markFailed();
}

// 9
void DeviceManagerThread::jobBypassAllBlocks()
{
    markFailed();
}

// 10
void DeviceManagerThread::jobCopyScene()
{
    markFailed();
}

// 11
void DeviceManagerThread::jobSwapScenes()
{
    markFailed();
}

// 12
void DeviceManagerThread::jobLoadBlockLibrary()
{
    markFailed();
}

// 13
void DeviceManagerThread::jobCopyBlocks()
{
    markFailed();
}

// 14
void DeviceManagerThread::jobPasteBlocks()
{
    markFailed();
}

// 15
void DeviceManagerThread::jobPasteChannel()
{
    markFailed();
}

// 16
void DeviceManagerThread::jobCopyChannelToAll()
{
    markFailed();
}

// 17
void DeviceManagerThread::jobConnectBlocks()
{
    markFailed();
}

// 18
void DeviceManagerThread::jobRevertPreset()
{
    markFailed();
}

// 19
void DeviceManagerThread::jobClearPreset()
{
    markFailed();
}

// 30
void DeviceManagerThread::jobUnlinkAllGlobalBlocks()
{
    markFailed();
}

// 31
void DeviceManagerThread::jobBatchSetParameter()
{
    markFailed();
}

// 32
void DeviceManagerThread::jobListPresetSceneNames()
{
    markFailed();
}

// 34
void DeviceManagerThread::jobReadNamModels()
{
    markFailed();
}
