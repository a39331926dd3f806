#include "controls/DeviceItemLists.h"

#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "model/ParamValue.h"
#include "skin/CabinetNameFormat.h"
#include "base/SharedUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

const char* const DeviceItemLists::namScratchpadLabel = "TEMP  ";

namespace
{
const char* const noteNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// A number of the unit's float fields as the lists use it: truncated toward
// zero, kept within the int range, 0 for a value that is not a number.
int truncToInt (double value) noexcept
{
    if (std::isnan (value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int> (std::trunc (juce::jlimit (lowest, highest, value)));
}

// The same for a number shown as text, kept within the int64 range.
juce::int64 truncToInt64 (double value) noexcept
{
    if (std::isnan (value))
        return 0;
    return static_cast<juce::int64> (std::trunc (juce::jlimit (-9.0e18, 9.0e18, value)));
}

int clampToInt (juce::int64 value) noexcept
{
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max(), value));
}

// Calls item (i) for i = first .. last, at most maxRangeItems times.
template <typename Function>
void forEachInRange (int first, int last, Function&& item)
{
    const juce::int64 end = juce::jmin<juce::int64> (last, (juce::int64) first + DeviceItemLists::maxRangeItems - 1);
    for (juce::int64 i = first; i <= end; ++i)
        item (static_cast<int> (i));
}

bool inRange (int value, int first, int last) noexcept { return value >= first && value <= last; }

// The items of one list before they are labelled.
struct Items
{
    juce::StringArray names;
    juce::Array<int> values;
    // Whether the last item is the NAM scratchpad item, labelled apart.
    bool scratchpadItem = false;

    void add (const juce::String& name, int value)
    {
        names.add (name);
        values.add (value);
    }

    void removeValue (int value)
    {
        for (int i = values.size(); --i >= 0;)
            if (values.getUnchecked (i) == value)
            {
                names.remove (i);
                values.remove (i);
            }
    }
};

// The working flags with which a definition's value names become the list.
struct DefinitionRule
{
    bool sorted = true;
    bool displayCase = true;
    bool namModelSlots = false;
};

constexpr DefinitionRule sortedNames { true, true, false };
constexpr DefinitionRule unsortedNames { false, true, false };
// Without display case: the unit's own spelling.
constexpr DefinitionRule sortedOwnCase { true, false, false };
constexpr DefinitionRule unsortedOwnCase { false, false, false };
constexpr DefinitionRule namModelSlots { false, false, true };

// What one call works with.
class ItemListRequest
{
public:
    ItemListRequest (K3EffectManager& effectManager, K3DeviceManager& deviceManager, uint16_t effect, uint16_t param)
        : effects (effectManager), device (deviceManager), effectId (effect), paramId (param),
          blockType (getBlockTypeOfEffect (effect)), typeParam (getVariantParamId (effect) == (int) param),
          // The lists that keep the unit's order are those of the tempo
          // divisions: the tempo parameter table (none for id 0 and shunts).
          keepOrder (isTempoParam (effect, param)), definition (effects.findParamDefinition (effect, param))
    {
        if (definition != nullptr)
        {
            const auto fields = definition->getFields();
            minimum = fields.minimum;
            maximum = fields.maximum;
            // A display scale of 0 means the values are shown as they are.
            scale = fields.displayScale != 0.0f ? (double) fields.displayScale : 1.0;
            scaledMin = truncToInt ((double) minimum * scale);
            scaledMax = truncToInt ((double) maximum * scale);
        }
    }

    // Fills items and tells whether the list exists and whether its names
    // take display case.
    bool build (Items& items, bool& displayCase)
    {
        displayCase = true;
        const int p = paramId;

        switch (blockType)
        {
            case BlockType::global:
                if (inRange (p, 56, 59) || inRange (p, 62, 64) || p == 99 || p == 122 || p == 132)
                    return definitionList (sortedOwnCase, items, displayCase);
                if (p == 72)
                {
                    items.add ("0", 0);
                    items.add ("1", 1);
                    return true;
                }
                if (p == 96)
                {
                    for (int i = 0; i < 32; ++i)
                        items.add (juce::String (i + 1), i);
                    return true;
                }
                if (p == 127)
                    return irCaptureProcessing (items, displayCase);
                if (inRange (p, 134, 645) || inRange (p, 1286, 1317))
                {
                    addControllerSources (items);
                    displayCase = false;
                    return true;
                }
                if (inRange (p, 774, 901))
                {
                    items.add ("As Saved", 0);
                    for (int i = 1; i <= 8; ++i)
                        items.add (juce::String (i), i);
                    displayCase = false;
                    return true;
                }
                if (inRange (p, 3602, 3605) || inRange (p, 8465, 8468) || inRange (p, 7010, 7033))
                    return numbersOfRange (items);
                if (inRange (p, 8370, 8373))
                    return definitionList (unsortedNames, items, displayCase);
                break;

            case BlockType::controllers:
                if (p == 65530)
                {
                    items.add ("Off", 0);
                    for (int i = 2; i <= 16; ++i)
                        items.add (juce::String (i), i);
                    return true;
                }
                break;

            case BlockType::modifier:
                if (p == 0 || p == 20)
                    return definitionList (unsortedOwnCase, items, displayCase);
                if (p == 17 && definition != nullptr)
                {
                    items.add ("All", 0);
                    forEachInRange (truncToInt (minimum) + 1, truncToInt (maximum), [&] (int i) {
                        // The letter of the channel: A for 1. A code that is
                        // not a character gives no item.
                        const juce::int64 code = (juce::int64) 64 + i;
                        if (code > 0 && code <= 0x10FFFF && ! (code >= 0xD800 && code <= 0xDFFF))
                            items.add ("Chan " + juce::String::charToString ((juce::juce_wchar) code), i);
                    });
                    return true;
                }
                break;

            case BlockType::amp:
                if (p == 0 || p == 68 || p == 128)
                    return definitionList (sortedOwnCase, items, displayCase);
                break;

            case BlockType::reverb:
                if (keepOrder || p == 43 || p == 44)
                    return definitionList (unsortedNames, items, displayCase);
                if (typeParam)
                    return definitionList (sortedNames, items, displayCase);
                if (p == 19 || p == 23)
                    return scaledNumbers (items);
                break;

            case BlockType::delay:
                if (keepOrder || p == 27)
                    return definitionList (unsortedNames, items, displayCase);
                if (p == 0)
                    return definitionList (sortedOwnCase, items, displayCase);
                break;

            case BlockType::multiDelay:
                if (p == 0 || p == 114)
                    return definitionList (sortedOwnCase, items, displayCase);
                if (p == 59 || p == 60)
                {
                    if (definition == nullptr)
                        return false;
                    forEachInRange (scaledMin, scaledMax,
                                    [&] (int u) { items.add (juce::String ((juce::int64) u + 1), u); });
                    return true;
                }
                break;

            case BlockType::plexDelay:
                if (p == 0 || p == 90)
                    return definitionList (sortedOwnCase, items, displayCase);
                if (p == 1)
                    return scaledNumbers (items);
                if (p == 88)
                    return definitionList (unsortedNames, items, displayCase);
                break;

            case BlockType::chorus:
                if (keepOrder)
                    return definitionList (unsortedNames, items, displayCase);
                return definitionList (typeParam ? sortedOwnCase : sortedNames, items, displayCase);

            case BlockType::flanger:
                if (typeParam)
                    return definitionList (sortedOwnCase, items, displayCase);
                if (keepOrder)
                    return definitionList (unsortedNames, items, displayCase);
                break;

            case BlockType::formant:
                if (p == 0 || p == 1 || p == 2)
                    return definitionList (sortedOwnCase, items, displayCase);
                break;

            case BlockType::pitch:
                if (keepOrder || p == 8)
                    return definitionList (unsortedNames, items, displayCase);
                if (typeParam)
                    return definitionList (sortedNames, items, displayCase);
                if (p == 63)
                    return numbersOfRange (items);
                if (inRange (p, 64, 70))
                    return noteNamesOfRange (items);
                if (p == 76)
                {
                    if (definition == nullptr)
                        return false;
                    const auto strings = definition->getValueStrings();
                    const int first = truncToInt (minimum);
                    for (int i = 0; i < strings.size(); ++i)
                        items.add (strings[i], clampToInt ((juce::int64) first + i));
                    return true;
                }
                if (p == 107)
                {
                    for (int i = 0; i < 12; ++i)
                        items.add (noteNames[i], i);
                    return true;
                }
                break;

            case BlockType::filter:
                if (keepOrder)
                    return definitionList (unsortedNames, items, displayCase);
                if (p == 22 && ! typeParam)
                    return plainNumbers (items);
                break;

            case BlockType::drive:
                if (p == 0)
                    return definitionList (sortedOwnCase, items, displayCase);
                if (p == 33 || p == 35)
                    return plainNumbers (items);
                break;

            case BlockType::sceneMidi:
                if (p <= 63)
                {
                    items.add ("--", 0);
                    items.add ("CC", 1);
                    items.add ("PC", 2);
                }
                else if (p <= 127)
                {
                    for (int i = 0; i < 16; ++i)
                        items.add (juce::String (i + 1), i);
                }
                else if (p <= 255)
                {
                    for (int i = 0; i < 128; ++i)
                        items.add (juce::String (i), i);
                }
                return true;

            case BlockType::footController:
                if (keepOrder)
                    return definitionList (unsortedNames, items, displayCase);
                if ((inRange (p, 0, 107) || inRange (p, 972, 1079)) && ! typeParam)
                    return definitionList (unsortedNames, items, displayCase);
                if ((inRange (p, 2237, 2240) || inRange (p, 5648, 5651)) && ! typeParam)
                    return numbersOfRange (items);
                break;

            case BlockType::presetPk:
                if (keepOrder)
                    return definitionList (unsortedNames, items, displayCase);
                if ((inRange (p, 0, 23) || inRange (p, 216, 239)) && ! typeParam)
                    return definitionList (unsortedNames, items, displayCase);
                break;

            case BlockType::namPlayer:
                if (p == 0)
                    return definitionList (namModelSlots, items, displayCase);
                break;

            default:
                break;
        }

        return definitionList (keepOrder ? unsortedNames : sortedNames, items, displayCase);
    }

private:
    // The value names of the definition as the list.
    bool definitionList (const DefinitionRule& rule, Items& items, bool& displayCase)
    {
        displayCase = rule.displayCase;
        if (definition == nullptr)
            return false;

        const auto strings = definition->getValueStrings();

        if (rule.sorted)
        {
            // Each name keeps the value of its own place in the definition,
            // also when another name reads the same.
            std::vector<int> order ((size_t) strings.size());
            std::iota (order.begin(), order.end(), 0);
            std::stable_sort (order.begin(), order.end(),
                              [&] (int a, int b) { return strings[a].compare (strings[b]) < 0; });
            for (const int index : order)
                items.add (strings[index], clampToInt ((juce::int64) scaledMin + index));
        }
        else
        {
            int count = strings.size();
            int limit = -1;
            if (rule.namModelSlots)
                limit = device.getNamModelSlotCount();
            if (limit >= 0)
                count = juce::jmin (count, limit);
            for (int i = 0; i < count; ++i)
                items.add (strings[i], i);

            // The model in the unit's scratchpad follows its regular slots.
            if (rule.namModelSlots && device.supportsNamModels() && items.names.size() == limit
                && strings.size() > limit)
            {
                items.add (strings[limit], limit);
                items.scratchpadItem = true;
            }
        }

        // The cabinet banks that the connected unit lacks.
        if (blockType == BlockType::cab && paramId <= 3)
        {
            if (! device.hasExtendedCabBank())
                items.removeValue (3);
            if (! device.hasUser3CabBank())
                items.removeValue (6);
        }

        return true;
    }

    // Global 127: the definition's names when it has any, else the built-in
    // processing kinds; the last only while the capture mode (Global 37) is
    // not 2.
    bool irCaptureProcessing (Items& items, bool& displayCase)
    {
        if (definition == nullptr)
            return false;
        if (definition->getValueStringCount() > 0)
            return definitionList (sortedNames, items, displayCase);

        items.add ("None", scaledMin);
        items.add ("Auto-Trim", 1);
        if (currentValue (EffectId::global, 37) != 2)
            items.add ("Minimum-Phase", 2);
        return true;
    }

    static void addControllerSources (Items& items)
    {
        int value = 0;
        for (int cc = 0; cc < 128; ++cc)
            items.add ("CC #" + juce::String (cc), value++);
        items.add ("None", value++);
        items.add ("Pedal 1", value++);
        items.add ("Pedal 2", value++);
        for (int unit = 1; unit <= 4; ++unit)
        {
            const auto prefix = "PK " + juce::String (unit);
            for (int pedal = 1; pedal <= 4; ++pedal)
                items.add (prefix + " Pedal " + juce::String (pedal), value++);
            for (int footSwitch = 1; footSwitch <= 4; ++footSwitch)
                items.add (prefix + " Sw " + juce::String (footSwitch), value++);
        }
    }

    // The numbers min to max (scaled), each its own value; empty without a
    // definition.
    bool numbersOfRange (Items& items)
    {
        if (definition != nullptr)
            forEachInRange (scaledMin, scaledMax, [&] (int v) { items.add (juce::String (v), v); });
        return true;
    }

    // The unscaled range, each number its own value and text.
    bool plainNumbers (Items& items)
    {
        if (definition == nullptr)
            return false;
        forEachInRange (truncToInt (minimum), truncToInt (maximum), [&] (int i) { items.add (juce::String (i), i); });
        return true;
    }

    // The unscaled range, each shown as its scaled number.
    bool scaledNumbers (Items& items)
    {
        if (definition == nullptr)
            return false;
        forEachInRange (truncToInt (minimum), truncToInt (maximum), [&] (int i) {
            items.add (juce::String (truncToInt64 ((double) i * scale)), i);
        });
        return true;
    }

    // Pitch notes: the note of each value of the range in the block's key.
    bool noteNamesOfRange (Items& items)
    {
        if (definition == nullptr)
            return true;
        const juce::int64 key = currentValue (effectId, 107);
        forEachInRange (scaledMin, scaledMax, [&] (int v) {
            const auto note = (int) ((((juce::int64) v + key) % 12 + 12) % 12);
            items.add (noteNames[note], v);
        });
        return true;
    }

    // The cached value of a parameter of the block on its current channel;
    // 0 when none is cached.
    int currentValue (uint16_t effect, uint16_t param) const
    {
        int channel = 0;
        if (! device.getBlockChannel (effect, channel))
            channel = 0;
        ParamValue value;
        if (! effects.getParamValue (effect, param, channel, value))
            return 0;
        return value.valueIndex;
    }

    K3EffectManager& effects;
    K3DeviceManager& device;
    const uint16_t effectId;
    const uint16_t paramId;
    const int blockType;
    const bool typeParam;
    const bool keepOrder;
    const ParamDefinition::Ptr definition;

    float minimum = 0.0f, maximum = 0.0f;
    double scale = 1.0;
    int scaledMin = 0, scaledMax = 0;
};
}

//==============================================================================
DeviceItemLists::DeviceItemLists (K3EffectManager* effectManager, K3DeviceManager* deviceManager)
    : effects (effectManager), device (deviceManager)
{
}

bool DeviceItemLists::getItemList (juce::uint16 effectId, juce::uint16 parameterId, juce::StringArray& labels,
                                   juce::StringArray& names, juce::Array<int>& values, juce::Array<uint8_t>&) const
{
    if (effects == nullptr || device == nullptr)
        return false;

    Items items;
    bool displayCase = true;
    ItemListRequest request (*effects, *device, effectId, parameterId);
    if (! request.build (items, displayCase))
        return false;

    const int numbered = items.names.size() - (items.scratchpadItem ? 1 : 0);
    buildNumberedNameList (1, numbered, {}, "  ", labels);
    if (items.scratchpadItem)
        labels.add (namScratchpadLabel);

    if (displayCase)
        for (auto& name : items.names)
            capitaliseCabName (name);

    names.addArray (items.names);
    values.addArray (items.values);
    return true;
}
