#include "device/engine/BlockSetCnt.h"

#include "app/Tier3Application.h"
#include "device/engine/K3DeviceManager.h"

bool BlockSetCnt::countersSupported()
{
    if (cachedSupport == -1)
    {
        if (auto* app = Tier3Application::getInstance())
        {
            if (Tier3DeviceManager* manager = app->getDeviceManager())
            {
                cachedSupport = 0;
                if (manager->supportsBlockSetCounters())
                    cachedSupport = 1;
            }
        }
    }
    return cachedSupport == 1;
}
