#include "device/engine/Tier3DeviceManager.h"

#include "device/engine/DeviceManagerThread.h"

// The Scratchpad's names from the worker that read them: all 16 of them, or
// none when the worker holds fewer or is still running. The new list is
// taken aside and swapped in under the Scratchpad lock, so a reader of an
// entry on another thread sees the old list or the new one, never a mix.
void Tier3DeviceManager::takeCabNameList()
{
    if (workerThread == nullptr)
        return;

    juce::Array<CabNameEntry> names;
    workerThread->getCabNames (names);

    const juce::ScopedLock sl (scratchpadLock);
    cabNames.swapWith (names);
}
