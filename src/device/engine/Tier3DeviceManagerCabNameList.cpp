#include "device/engine/Tier3DeviceManager.h"

#include "device/engine/DeviceManagerThread.h"

// The Scratchpad's names from the worker that read them: all 16 of them, or
// none when the worker holds fewer or is still running.
void Tier3DeviceManager::takeCabNameList()
{
    if (workerThread == nullptr)
        return;

    cabNames.clearQuick();
    workerThread->getCabNames (cabNames);
}
