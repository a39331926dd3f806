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
