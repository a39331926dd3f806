#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class K3DeviceManager;
class K3EffectManager;

// The item lists of the Tarqon III's drop-downs: for one parameter address
// {effect id, parameter id} it decides where the items come from (the value
// names of the parameter's definition, sorted or in the unit's order, or a
// list built here: numbers over the parameter's range, note names, MIDI
// channels, controller sources, modifier channels), trims the lists the
// connected unit does not fully support (cabinet banks, NAM model slots) and
// writes the items in display case where the list asks for it.
//
// The four lists are parallel: labels (the item's number in the finished
// list, zero-padded to the width of the item count, then two blanks), names
// (what the user reads), values (the parameter value each item sends) and
// flags (left empty). They are appended to only when the call succeeds.
//
// Holds no state of its own: every call reads the definitions, the cached
// values and the unit's capabilities as they are at that moment. Message
// thread only; the managers' accessors take their own locks.
class DeviceItemLists
{
public:
    // Neither manager is owned; either may be null (every list is then false).
    DeviceItemLists (K3EffectManager* effects, K3DeviceManager* device);

    // Appends the items of the parameter's drop-down. False (lists untouched)
    // without either manager, and when the list needs the parameter's
    // definition and there is none; true otherwise, also for a list that
    // comes out empty (a range whose maximum is below its minimum, a NAM
    // player on a unit without NAM models).
    bool getItemList (juce::uint16 effectId, juce::uint16 parameterId, juce::StringArray& labels,
                      juce::StringArray& names, juce::Array<int>& values, juce::Array<uint8_t>& flags) const;

    // A list of the numbers of a parameter's range ends after this many items:
    // a corrupt range from the unit or a cache file must not build millions.
    static constexpr int maxRangeItems = 65536;

    // The label of the extra NAM Player item (the model in the unit's
    // scratchpad, past its regular slots).
    static const char* const namScratchpadLabel;

private:
    K3EffectManager* effects = nullptr;
    K3DeviceManager* device = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DeviceItemLists)
};
