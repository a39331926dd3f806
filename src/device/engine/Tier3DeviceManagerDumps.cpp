// Reading a preset or a cabinet IR from the unit: one request whose replies
// are the whole dump. The reply dispatcher stores a dump that adds up as the
// manager's preset or cabinet dump; the requester keeps the request (flag
// kept) and deletes it once the dispatcher has handled it.
#include "device/engine/Tier3DeviceManager.h"

#include "device/link/CabDumpMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExRequest.h"

namespace
{
constexpr int dumpTimeoutMs = 3000;
}

SysExRequest* Tier3DeviceManager::requestPresetDump (int32_t locationA, int32_t locationB)
{
    if (transport == nullptr)
        return nullptr;

    PresetLocation location;
    location.bank = (uint32_t) locationA;
    location.slot = locationB;
    auto* request = new SysExRequest (dumpTimeoutMs);
    buildGetPresetDump (*request, location);
    return queueRequest (request);
}

SysExRequest* Tier3DeviceManager::requestCabDump (int32_t slot)
{
    if (transport == nullptr)
        return nullptr;

    auto* request = new SysExRequest (dumpTimeoutMs);
    buildGetCab (*request, (uint32_t) slot);
    return queueRequest (request);
}
