#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// One parameter of a modifier slot as the unit reports it. Entry 0 of a
// modifier record holds the modifier's source in its value.
struct ModifierEntry
{
    int16_t effectId = 0;
    int16_t paramId = 0;
    int16_t modifierParam = 0;
    uint16_t value = 0;
    juce::String text;
};

// One modifier slot (ids 3..34): the parameter it is assigned to and its 25
// modifier parameters.
class ModifierRecord
{
public:
    static constexpr int numEntries = 25;

    explicit ModifierRecord (uint16_t modifierId = 0) noexcept : modifierId (modifierId) {}

    uint16_t getModifierId() const noexcept { return modifierId; }

    // False (out untouched) for an index outside 0..24.
    bool getEntry (int index, ModifierEntry& out) const;
    bool setEntry (int index, const ModifierEntry& entry);

    // The parameter the modifier is assigned to.
    int16_t getAssignedEffectId() const noexcept { return assignedEffectId; }
    int16_t getAssignedParamId() const noexcept { return assignedParamId; }
    void setAssignment (int16_t effectId, int16_t paramId) noexcept;

    // The source: entry 0's value; 0 means the modifier is not used.
    uint16_t getSource() const noexcept { return entries[0].value; }
    bool hasSource() const noexcept { return getSource() != 0; }

    // Zeroes the assignment and every entry, emptying the texts.
    void clear();
    // As clear(), and takes a new id.
    void reset (uint16_t newModifierId);

private:
    uint16_t modifierId = 0;
    int16_t assignedEffectId = 0;
    int16_t assignedParamId = 0;
    std::array<ModifierEntry, numEntries> entries {};
};

// The name of one modifier source.
struct ModifierSourceName
{
    int32_t id = 0;
    juce::String name;
};
