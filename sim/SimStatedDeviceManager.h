#pragma once

#include "device/engine/K3DeviceManager.h"

#include <cstring>

// A device manager whose cached unit state is handed to it directly instead
// of being polled from a unit: for views that read that state (the routing
// grid) when measured or fuzzed without a connection.
class SimStatedDeviceManager : public K3DeviceManager
{
public:
    SimStatedDeviceManager() { setConnected (true); }

    // A preset state block (640 bytes; shorter data is padded with zeros).
    void setPresetState (const uint8_t* data, size_t size)
    {
        const juce::ScopedLock sl (stateLock);
        presetState.bytes.fill (0);
        std::memcpy (presetState.bytes.data(), data, juce::jmin (size, presetState.bytes.size()));
        presetStateValid = true;
    }

    void clearPresetState()
    {
        const juce::ScopedLock sl (stateLock);
        presetStateValid = false;
    }

    // The block record the manager holds for a grid position.
    void setGridRecord (int position, const BlockStatus& record)
    {
        if (! juce::isPositiveAndBelow (position, Grid::numCells))
            return;
        const juce::ScopedLock sl (gridLock);
        gridRecords[(size_t) position] = record;
    }
};
