// The device manager's single event record: the engine posts, the main
// window's timer delivers it to the change listeners, which read it back.
#include "device/engine/Tier3DeviceManager.h"

void Tier3DeviceManager::postEvent (int32_t code, uint8_t param1, uint8_t param2)
{
    // One record: a later post overwrites an event not yet delivered.
    const juce::ScopedLock sl (eventLock);
    eventCode = code;
    eventParam1 = param1;
    eventParam2 = param2;
    eventPending = true;
}

bool Tier3DeviceManager::hasPendingEvent() const
{
    const juce::ScopedLock sl (eventLock);
    return eventPending;
}

bool Tier3DeviceManager::takePendingEvent()
{
    const juce::ScopedLock sl (eventLock);
    const bool wasPending = eventPending;
    eventPending = false;
    return wasPending;
}

int32_t Tier3DeviceManager::getEvent (uint8_t* param1, uint8_t* param2) const
{
    const juce::ScopedLock sl (eventLock);
    if (param1 != nullptr)
        *param1 = eventParam1;
    if (param2 != nullptr)
        *param2 = eventParam2;
    return eventCode;
}

bool Tier3DeviceManager::isIdle() const
{
    // The listeners of an end event run at the next tick and may queue what
    // follows the operation (the end of Initialization queues the NAM model
    // refresh): until they have run, the engine is not idle.
    return runQueue.isEmpty() && ! hasPendingEvent();
}
