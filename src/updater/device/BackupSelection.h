#pragma once

#include <cstdint>

// What a backup asks for: the backup panel's choice, handed to the device
// object, which turns it into a queue of receive items.
struct BackupSelection
{
    bool banks[8] = {}; // preset banks A to H
    bool editBuffer = false;
    bool system = false; // system, global blocks and foot-controller settings
    bool cabBank1 = false;
    bool cabBank2 = false;
    bool cabBankPN = false;
    bool namBank = false;

    bool singlePreset = false;
    int32_t presetNumber = -1; // as shown, numbering offset included
    bool singleCab = false;
    int32_t cabLocation = -1; // drop-down item id x 1024 + slot (1-based)
    bool singleNam = false;
    int32_t namSlot = -1; // 1-based
};

// One item of a backup's receive queue.
enum ReceiveItemKind : int32_t
{
    receivePresetBankA = 1, // 1 to 8: preset banks A to H, 128 requests each
    receivePresetBankH = 8,
    receiveSinglePreset = 9,
    receiveEditBuffer = 10,
    receiveSystem = 11,     // system, global blocks and foot-controller settings
    receiveUserCabBank1 = 12, // 1024 requests
    receiveUserCabBank2 = 13,
    receiveUserCabBankPN = 14, // 64 requests
    receiveSingleUserCab = 15,
    receiveNamBank = 16,       // one request per NAM slot
    receiveSingleNamModel = 17
};
