#include "model/ModifierRecord.h"

bool ModifierRecord::getEntry (int index, ModifierEntry& out) const
{
    if (! juce::isPositiveAndBelow (index, numEntries))
        return false;
    out = entries[static_cast<size_t> (index)];
    return true;
}

bool ModifierRecord::setEntry (int index, const ModifierEntry& entry)
{
    if (! juce::isPositiveAndBelow (index, numEntries))
        return false;
    entries[static_cast<size_t> (index)] = entry;
    return true;
}

void ModifierRecord::setAssignment (int16_t effectId, int16_t paramId) noexcept
{
    assignedEffectId = effectId;
    assignedParamId = paramId;
}

void ModifierRecord::clear()
{
    assignedEffectId = 0;
    assignedParamId = 0;
    entries.fill (ModifierEntry {});
}

void ModifierRecord::reset (uint16_t newModifierId)
{
    clear();
    modifierId = newModifierId;
}
