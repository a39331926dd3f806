#pragma once

#include <cstdint>

// Capability flags derived from a device description: the model, the
// firmware major (the beta bit 0x40 is masked off) and the user-cab capacity
// that the unit reports (1024 marks the extended capacity of the Mark II).
// The firmware updater's device object and the backup dialog read them.
class DeviceCapabilityRules
{
public:
    DeviceCapabilityRules (uint8_t model, uint32_t firmwareMajor, int userCabCapacity) noexcept
        : model (model), major (firmwareMajor & ~0x40u), capacity (userCabCapacity) {}

    // Model 16 with capacity 1024.
    bool isExtendedUnit() const noexcept       { return isTarqonIII() && capacity == extendedCapacity; }
    // Model 16 with major above 21, above 32.
    bool isFirmwareAbove21() const noexcept    { return isTarqonIII() && major > 21; }
    bool isFirmwareAbove32() const noexcept    { return isTarqonIII() && major > 32; }

    // Model 16 with major above 32: 2 with capacity 1024, else 1; otherwise 2.
    int getTwoOrOneCount() const noexcept      { return isFirmwareAbove32() ? (capacity == extendedCapacity ? 2 : 1) : 2; }
    // Model 16 with major above 32: 256 slots with capacity 1024, else 128; otherwise 0.
    int getSlotCount() const noexcept          { return isFirmwareAbove32() ? (capacity == extendedCapacity ? 256 : 128) : 0; }

    // Model 16 with major above 16: (capacity is 1024, true); otherwise (false, false).
    struct Pair { bool first; bool second; };
    Pair getPairAbove16() const noexcept
    {
        if (isTarqonIII() && major > 16)
            return { capacity == extendedCapacity, true };

        return { false, false };
    }

private:
    static constexpr int extendedCapacity = 1024;

    bool isTarqonIII() const noexcept { return model == 16; }

    uint8_t model;
    uint32_t major;
    int capacity;
};
