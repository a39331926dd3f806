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

// 20
void DeviceManagerThread::jobCopySwitch()
{
    markFailed();
}

// 21
void DeviceManagerThread::jobPasteSwitch()
{
    markFailed();
}

// 22
void DeviceManagerThread::jobClearSwitch()
{
    markFailed();
}

// 23
void DeviceManagerThread::jobMoveOrSwapSwitch()
{
    markFailed();
}

// 24
void DeviceManagerThread::jobCopyLayouts()
{
    markFailed();
}

// 25
void DeviceManagerThread::jobPasteLayouts()
{
    markFailed();
}

// 26
void DeviceManagerThread::jobClearLayouts()
{
    markFailed();
}

// 27
void DeviceManagerThread::jobCopyPresetSwitches()
{
    markFailed();
}

// 28
void DeviceManagerThread::jobPastePresetSwitches()
{
    markFailed();
}

// 29
void DeviceManagerThread::jobClearPresetSwitches()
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
