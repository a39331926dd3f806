#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The modifiers of the simulated unit's edit buffer: 32 slots (block ids 3
// to 34), each attached to one parameter of one block, or free. A slot's
// dump is a run of 16-bit values, one per parameter of the Modifier block
// type; the ninth (position 8, MOD_EFFECTID) names the block it belongs to
// and the tenth (MOD_PARAM) the parameter.
struct SimModifiers
{
    static constexpr int firstId = 3;
    static constexpr int count = 32;
    static constexpr int valueCount = 25;
    static constexpr size_t targetPosition = 8;
    static constexpr size_t paramPosition = 9;

    struct Slot
    {
        int effectId = 0; // 0: free
        int paramId = 0;
        std::vector<uint16_t> values;
        uint32_t changeCount = 0; // moves with every change of the slot's values
    };

    std::array<Slot, count> slots;

    static bool isModifierId (int id) noexcept { return id >= firstId && id < firstId + count; }

    Slot* slotOf (int id) noexcept { return isModifierId (id) ? &slots[static_cast<size_t> (id - firstId)] : nullptr; }

    // The id of the slot attached to the parameter; 0 when none.
    int findAttached (int effectId, int paramId) const noexcept;

    // The attached slot, or a free one newly attached with default values;
    // 0 when every slot is taken.
    int attach (int effectId, int paramId);

    // Frees an attached slot; false when the id names no attached slot.
    bool remove (int id);
};
