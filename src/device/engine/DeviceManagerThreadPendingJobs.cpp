#include "device/engine/DeviceManagerThread.h"

// Jobs this worker cannot run yet: each ends at once and reports that it
// could not finish, so that the step that started it does not take its
// empty results for a reading of the unit.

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
