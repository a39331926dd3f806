#include "device/engine/BlockSetCnt.h"

#include "base/ServiceRegistry.h"
#include "device/engine/K3DeviceManager.h"

bool BlockSetCnt::countersSupported()
{
    if (cachedSupport == -1)
    {
        if (auto* services = ServiceRegistry::getInstance())
        {
            if (Tier3DeviceManager* manager = services->getDeviceManager())
            {
                cachedSupport = 0;
                if (manager->supportsBlockSetCounters())
                    cachedSupport = 1;
            }
        }
    }
    return cachedSupport == 1;
}
