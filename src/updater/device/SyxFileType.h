#pragma once

#include <cstdint>

// What a ".syx" file is as the updater sees it, decided by the device
// object's classifyFile. Values 6, 9, 15, 16 and 17 are never produced for
// the Tarqon III; the numbers are the ones the send preparation and the
// closing texts switch on.
enum SyxFileType : int32_t
{
    syxUnrecognised = 0,   // nothing recognised; no message
    syxRefused = 1,        // the message says why
    syxOtherModel = 2,     // made for another unit model
    syxSinglePreset = 3,
    syxPresetBank = 4,     // 2 to 128 presets
    syxAllPresetBanks = 5, // more than 128 presets
    syxSingleCab = 7,
    syxCabBank = 8,
    syxSystemBackup = 10,
    syxFirmware = 11,
    syxAppliedAfterReboot = 12,
    syxFootControllerUpdate = 13,
    syxCabPack = 14,
    syxSingleNamModel = 18,
    syxNamBank = 19
};
