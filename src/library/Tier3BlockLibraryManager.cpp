#include "library/Tier3BlockLibraryManager.h"

int Tier3BlockLibraryManager::checkCompatibility (const int32_t* device, int32_t blockType, bool& needsTranslation)
{
    if (device == nullptr)
        return BlockData::resultDeviceMismatch;

    const auto connected = getUnit();
    if (device[0] != static_cast<int32_t> (connected.deviceId))
        return BlockLibraryManager::checkCompatibility (device, blockType, needsTranslation);

    const bool newer = firmwareKey (device[1], device[2]) > firmwareKey (connected.firmwareMajor, connected.firmwareMinor);
    return newer ? BlockData::resultFirmwareMismatch : BlockData::resultOk;
}
