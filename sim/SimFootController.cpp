#include "sim/SimFootController.h"

#include "device/engine/PkSwitchFunctionTables.h"

#include <cmath>

namespace
{
// The unit-wide Foot Controller block, kept beside the unit's state.
struct FootControllerWords
{
    std::vector<uint16_t> words;
};

int asSigned (uint16_t word) noexcept
{
    return static_cast<int16_t> (word);
}

uint16_t asWord (int value) noexcept
{
    return static_cast<uint16_t> (value & 0xFFFF);
}

bool inText (int paramId, int base, int count, int length, int& first) noexcept
{
    if (paramId < base || paramId >= base + count * length)
        return false;
    first = base + (paramId - base) / length * length;
    return true;
}
}

const juce::StringArray& SimFootController::categoryNames()
{
    static const juce::StringArray names { "--", "Bank", "Preset", "Scene", "Effect", "Utility", "Layout",
                                           "Control Switch", "Looper", "Per-Preset", "View", "Setlist", "Song",
                                           "Song Section" };
    return names;
}

bool SimFootController::isCategoryParam (int effectId, int paramId) noexcept
{
    if (effectId == footControllerBlock)
        return (paramId >= 0 && paramId < 108) || (paramId >= 972 && paramId < 972 + 108);
    if (effectId == presetPkBlock)
        return (paramId >= 0 && paramId < 24) || (paramId >= 216 && paramId < 216 + 24);
    return false;
}

bool SimFootController::isFunctionParam (int effectId, int paramId) noexcept
{
    if (effectId == footControllerBlock)
        return (paramId >= 108 && paramId < 216) || (paramId >= 1080 && paramId < 1080 + 108);
    if (effectId == presetPkBlock)
        return (paramId >= 24 && paramId < 48) || (paramId >= 240 && paramId < 240 + 24);
    return false;
}

juce::String SimFootController::catalogueFunctionName (const SimUnitState& state, int category, int function)
{
    FirmwareVersion firmware;
    firmware.major = static_cast<uint32_t> (state.identity.firmwareMajor);
    firmware.minor = static_cast<uint32_t> (state.identity.firmwareMinor);
    const auto* record = PkSwitchFunctionTables::getCategory (PkSwitchFunctionTables::groupForFirmware (firmware), category);
    if (record != nullptr && juce::isPositiveAndBelow (function, record->functionNames.size()))
        return record->functionNames[function];
    return "--";
}

bool SimFootController::handles (int effectId) noexcept
{
    return effectId == footControllerBlock || effectId == presetPkBlock;
}

int SimFootController::paramCount (int effectId) noexcept
{
    return effectId == footControllerBlock ? footControllerParams : (effectId == presetPkBlock ? presetPkParams : 0);
}

uint16_t SimFootController::defaultWord (int effectId, int paramId) noexcept
{
    if (effectId == presetPkBlock && paramId >= overrideBase && paramId < overrideBase + layoutSwitches)
        return asWord (-1);
    return 0;
}

bool SimFootController::findText (int effectId, int paramId, int& first, int& length) noexcept
{
    if (effectId == footControllerBlock)
    {
        length = layoutNameLength;
        if (inText (paramId, layoutNameBase, layouts, length, first))
            return true;
        length = switchTextLength;
        return inText (paramId, tapTextBase, layoutSwitches, length, first)
               || inText (paramId, holdTextBase, layoutSwitches, length, first);
    }
    if (effectId == presetPkBlock)
    {
        length = switchTextLength;
        return inText (paramId, presetTapTextBase, presetSwitches, length, first)
               || inText (paramId, presetHoldTextBase, presetSwitches, length, first);
    }
    return false;
}

std::vector<uint16_t>* SimFootController::words (SimUnitState& state, int effectId)
{
    std::vector<uint16_t>* block = nullptr;
    if (effectId == footControllerBlock)
        block = &state.extension<FootControllerWords>().words;
    else if (effectId == presetPkBlock)
        block = &state.getEditBuffer().presetPk;
    else
        return nullptr;

    if (block->empty())
    {
        block->resize (static_cast<size_t> (paramCount (effectId)));
        for (size_t i = 0; i < block->size(); ++i)
            (*block)[i] = defaultWord (effectId, static_cast<int> (i));
    }
    return block;
}

bool SimFootController::offers (const SimUnitState& state, int effectId, int paramId) noexcept
{
    if (effectId != footControllerBlock)
        return true;
    const auto& id = state.identity;
    const auto atLeast = [&id] (int major, int minor) {
        return id.firmwareMajor > major || (id.firmwareMajor == major && id.firmwareMinor >= minor);
    };
    if (paramId == ezSwitchParam0605)
        return atLeast (6, 5);
    if (paramId >= controllerViewBase && paramId < controllerViewBase + 4)
        return atLeast (12, 4);
    return true;
}

juce::String SimFootController::functionName (int category, int function)
{
    // A few names per category, as the unit's display shows them.
    static const char* const names[][4] = {
        { "--", nullptr, nullptr, nullptr },
        { "Bank Select", "Bank Toggle", "Bank Inc", "Bank Dec" },
        { "Preset #", "Preset Bank", "Preset Tog", "Preset Inc" },
        { "Scene Sel", "Scene Tog", "Scene Inc", nullptr },
        { "Bypass", "Chan Select", "Chan Toggle", "Chan Inc" },
        { "Tap Tempo", "Tuner", "Metronome", nullptr },
        { "Looper Rec", "Looper Play", "Looper Undo", "Looper Once" },
        { "CS 1", "CS 2", "CS 3", "CS 4" },
        { "Layout 1", "Layout 2", "Layout 3", "Layout 4" },
        { "Per-Preset", nullptr, nullptr, nullptr },
    };
    if (juce::isPositiveAndBelow (category, (int) (sizeof (names) / sizeof (names[0])))
        && juce::isPositiveAndBelow (function, 4) && names[category][function] != nullptr)
        return names[category][function];
    return "Function " + juce::String (function + 1);
}

juce::String SimFootController::switchTexts (SimUnitState& state, int switchIndex)
{
    const int layout = juce::jlimit (0, layouts - 1, getValue (state, footControllerBlock, selectedLayoutParam));
    const int w = 12 * layout + switchIndex;
    auto half = [&] (bool tap) {
        const int customBase = (tap ? tapTextBase : holdTextBase) + switchTextLength * w;
        auto text = getText (state, footControllerBlock, customBase, switchTextLength);
        if (text.isEmpty())
        {
            const int offset = tap ? 0 : 972;
            text = functionName (getValue (state, footControllerBlock, offset + w),
                                 getValue (state, footControllerBlock, offset + 108 + w));
        }
        return text.substring (0, switchTextLength).paddedRight (' ', switchTextLength);
    };
    return half (true) + half (false);
}

void SimFootController::playerReport (SimUnitState& state, const EzPlayer& p)
{
    auto put = [&state] (int param, int value) {
        if (value >= 0)
            setValue (state, footControllerBlock, param, value);
    };
    put (ezControllerParam, p.controller);
    put (ezCountParam, p.controllerCount);
    if (p.controller >= 0 && p.controller < 4)
    {
        put (switchCountBase + p.controller, p.switchCount);
        put (controllerLayoutBase + p.controller, p.layout >= 0 ? p.layout + 1 : -1);
        if (offers (state, footControllerBlock, controllerViewBase))
            put (controllerViewBase + p.controller, p.view >= 0 ? p.view + 1 : -1);
    }
    put (ezLayoutParam, p.layout);
    put (ezViewParam, p.view);
    put (ezSwitchParam, p.pressedSwitch);
    if (offers (state, footControllerBlock, ezSwitchParam0605))
        put (ezSwitchParam0605, p.pressedSwitch);
    state.bumpChangeCount (footControllerBlock);
}

uint8_t SimFootController::read (SimUnitState& state, int effectId, int paramId, uint16_t& word)
{
    if (! offers (state, effectId, paramId))
        return SimStatus::notAvailable;
    auto* block = words (state, effectId);
    if (block == nullptr || ! juce::isPositiveAndBelow (paramId, static_cast<int> (block->size())))
        return SimStatus::notAvailable;
    word = (*block)[static_cast<size_t> (paramId)];
    return SimStatus::ok;
}

uint8_t SimFootController::set (SimUnitState& state, int effectId, int paramId, int command, float value, uint16_t& word)
{
    if (! offers (state, effectId, paramId))
        return SimStatus::notAvailable;
    auto* block = words (state, effectId);
    if (block == nullptr || ! juce::isPositiveAndBelow (paramId, static_cast<int> (block->size())))
        return SimStatus::notAvailable;

    auto& stored = (*block)[static_cast<size_t> (paramId)];
    const int current = asSigned (stored);
    uint16_t next = stored;
    switch (command)
    {
        case 9:
        {
            if (! std::isfinite (value))
                return SimStatus::outOfRange;
            const long rounded = std::lround (value);
            if (rounded < -32768 || rounded > 65535)
                return SimStatus::outOfRange;
            next = asWord (static_cast<int> (rounded));
            break;
        }
        case 10: next = asWord (juce::jmin (32767, current + 1)); break;
        case 11: next = asWord (juce::jmax (-32768, current - 1)); break;
        case 12: next = asWord (juce::jmin (32767, current + 10)); break;
        case 13: next = asWord (juce::jmax (-32768, current - 10)); break;
        case 15: next = defaultWord (effectId, paramId); break;
        case 14: case 16: break;
        default: return SimStatus::badRequest;
    }

    if (next != stored)
    {
        stored = next;
        // Choosing the layout whose texts to report changes nothing stored.
        if (! (effectId == footControllerBlock && paramId == selectedLayoutParam))
            state.bumpChangeCount (effectId);
        if (effectId == presetPkBlock)
            state.markEdited();
    }
    word = stored;
    return SimStatus::ok;
}

juce::String SimFootController::displayText (SimUnitState& state, int effectId, int paramId)
{
    if (effectId == footControllerBlock && paramId >= switchTextBase && paramId < switchTextBase + 12)
        return switchTexts (state, paramId - switchTextBase);
    if (isCategoryParam (effectId, paramId))
    {
        const int category = getValue (state, effectId, paramId);
        return juce::isPositiveAndBelow (category, categoryNames().size()) ? categoryNames()[category]
                                                                             : juce::String (category);
    }
    if (isFunctionParam (effectId, paramId))
    {
        // The category parameter lies 108 (layouts) or 24 (per-preset
        // switches) below the function's.
        const int categoryParam = paramId - (effectId == footControllerBlock ? 108 : 24);
        return catalogueFunctionName (state, getValue (state, effectId, categoryParam), getValue (state, effectId, paramId));
    }
    int first = 0, length = 0;
    if (! findText (effectId, paramId, first, length))
        return juce::String (getValue (state, effectId, paramId));
    return getText (state, effectId, paramId, first + length - paramId);
}

int SimFootController::getValue (SimUnitState& state, int effectId, int paramId)
{
    uint16_t word = 0;
    return read (state, effectId, paramId, word) == SimStatus::ok ? asSigned (word) : 0;
}

void SimFootController::setValue (SimUnitState& state, int effectId, int paramId, int value)
{
    auto* block = words (state, effectId);
    if (block != nullptr && juce::isPositiveAndBelow (paramId, static_cast<int> (block->size())))
        (*block)[static_cast<size_t> (paramId)] = asWord (value);
}

juce::String SimFootController::getText (SimUnitState& state, int effectId, int firstParam, int length)
{
    juce::String text;
    for (int i = 0; i < length; ++i)
    {
        uint16_t word = 0;
        if (read (state, effectId, firstParam + i, word) != SimStatus::ok || word == 0)
            break;
        // Codes outside 7-bit text read as blanks, as on the unit's display.
        text += juce::String::charToString (static_cast<juce::juce_wchar> (word >= 0x20 && word < 0x7F ? word : ' '));
    }
    return text;
}

void SimFootController::setText (SimUnitState& state, int effectId, int firstParam, int length, const juce::String& text)
{
    for (int i = 0; i < length; ++i)
        setValue (state, effectId, firstParam + i, i < text.length() ? static_cast<int> (text[i]) : 0);
}
