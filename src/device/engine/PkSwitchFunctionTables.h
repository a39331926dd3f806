#pragma once

#include "device/link/IdentificationMessages.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// What a switch of the unit's foot-controller layouts can do: the
// categories of switch functions, the functions of each category with the
// display options of a switch's label, and the values each function takes
// with their captions. The unit's firmware added functions, options and
// values over time, so the tables exist in five firmware groups; the device
// layer hands out the group of the connected unit.
//
// The records are read-only once built; any thread may read them.

// One value of a switch function.
struct PkSwitchValue
{
    juce::String label;      // the caption of the value's field
    int32_t minimum = 0;
    int32_t maximum = 0;
    // One name per value from minimum to maximum, or none: the value is
    // entered as a number. A value whose name is empty is not offered.
    juce::StringArray names;
};

// The values a function takes (for "Bypass" the blocks it can switch).
struct PkSwitchFunctionDetail
{
    std::vector<PkSwitchValue> values;
};

// One function of a category; its number is its position in the category.
struct PkSwitchFunction
{
    int32_t displayOptionCount = 0;   // entries of displayOptions
    juce::StringArray displayOptions; // what the switch's display can show, by id from 0
    PkSwitchFunctionDetail detail;
    int32_t valueCount = 0;           // entries of detail.values, at most 6
};

// One category of switch functions.
struct PkSwitchCategory
{
    int32_t category = 0;
    std::vector<PkSwitchFunction> functions;
    juce::StringArray functionNames;
    int32_t functionCount = 0;        // entries of functions and functionNames
};

class PkSwitchFunctionTables
{
public:
    enum Group
    {
        groupA, // firmware below 12.04
        groupB, // 12.04 to 19.01
        groupC, // 19.02 to 19.08
        groupD, // 19.09 to 32.06
        groupE  // 32.07 and later
    };

    static constexpr int numGroups = 5;
    static constexpr int numCategories = 14;
    static constexpr int maxFunctions = 6;
    static constexpr int maxLabels = 6;

    // The group of a firmware record, judged by its major version with the
    // beta bit 0x40 cleared and its minor version.
    static Group groupForFirmware (const FirmwareVersion& firmware) noexcept;

    // The category record of the group, or null for a category the group
    // lacks or outside 0..13.
    static const PkSwitchCategory* getCategory (Group group, int category);

    // The caption of value labelIndex of (category, function) in the group.
    // The text is emptied first. False for any index out of its range
    // (category 0..13, function 0..5, label 0..5); true with the text empty
    // when the group has no such function or value.
    static bool getFunctionLabel (Group group, int category, int function, int labelIndex, juce::String& out);

    // The device layer's two answers for the connected unit: nothing (null,
    // false with the text emptied) until the unit is identified, then the
    // lookups above in the unit's group, chosen on every call.
    static const PkSwitchCategory* getCategoryForUnit (bool identified, const FirmwareVersion& firmware, int category);
    static bool getFunctionLabelForUnit (bool identified, const FirmwareVersion& firmware, int category, int function,
                                         int labelIndex, juce::String& out);

private:
    PkSwitchFunctionTables();
    static const PkSwitchFunctionTables& get();

    std::array<std::array<std::unique_ptr<PkSwitchCategory>, numCategories>, numGroups> categories;
};
