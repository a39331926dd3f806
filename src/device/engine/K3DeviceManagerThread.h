#pragma once

#include "device/engine/DeviceManagerThread.h"

// The worker the device manager creates for its polling thread and for every
// worker step: the engine's worker with the three operations of this unit
// (which parameters the definition readers read, and reading the cabinet
// names of one bank or of all user banks and the Scratchpad).
class K3DeviceManagerThread : public DeviceManagerThread
{
public:
    using DeviceManagerThread::DeviceManagerThread;
    // Stops a thread its owner left running, before this layer goes.
    ~K3DeviceManagerThread() override;

    // The engine's job dispatch.
    void run() override;

    bool shouldReadParameter (int blockType, int paramId) override;
    void readAllCabNames (bool userBanks, bool scratchpad) override;
    void readCabNames (int bank) override;
};
