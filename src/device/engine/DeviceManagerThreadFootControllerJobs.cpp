// The foot-controller jobs of the worker (operations 20 to 29): copying,
// pasting, clearing, moving and swapping layout switches and whole layouts,
// and the per-preset switches. The unit keeps all of it as plain parameters
// of two fixed blocks, so every job is a series of parameter reads and of
// parameter commands (9 sets a value, 15 clears it).
//
// Foot Controller block (effect 199), layout L, switch S, N = L * 12 + S,
// H = 972 for the hold half:
//   category N + H, function N + 108 + H, display function N + 216 + H,
//   display text (11 characters) tap N * 11 + 2241, hold N * 11 + 3429,
//   values 324 + L * 72 + S * 6 + j + H, ring colour N + 4618 (tap only),
//   layout name (32 characters) 1944 + L * 32; layout and view links from
//   the address families of the model.
// Preset PK block (effect 200): the override of layout switch N at 960 + N;
// per-preset switch P, Q = 216 for the hold half:
//   category P + Q, function P + 24 + Q, display function P + 48 + Q,
//   display text tap P * 11 + 432, hold P * 11 + 696, values P * 6 + 72 + j + Q,
//   ring colour P + 1069, link groups A..D (cleared only).
#include "device/engine/DeviceManagerThread.h"
#include "device/engine/DeviceManagerThreadNumbers.h"
#include "device/engine/Tier3DeviceManager.h"

#include "model/EffectIdentifiers.h"
#include "model/ParamAddressFamilies.h"

#include <array>
#include <functional>
#include <utility>

using namespace DeviceManagerThreadNumbers;

namespace
{
constexpr int32_t clearCommand = 15;

constexpr int layoutCount = PkLayoutData::numLayouts;        // 9
constexpr int switchesPerLayout = PkLayoutData::numSwitches; // 12
constexpr int presetSwitchCount = PkSwitchData::numPresetSwitches; // 24
constexpr int textLength = PkFunctionData::maxCustomLength;  // 11
constexpr int valueCount = PkFunctionData::numParams;        // 6
constexpr int linkCount = PkFunctionData::numLinks;          // 4
constexpr int nameLength = PkLayoutData::maxNameLength;      // 32

const auto footController = static_cast<uint16_t> (EffectId::footController);
const auto presetPk = static_cast<uint16_t> (EffectId::presetPk);

// The parameters of one half of a switch.
struct HalfMap
{
    uint16_t effectId = 0;
    uint16_t category = 0, function = 0, displayFunc = 0;
    uint16_t firstText = 0;
    uint16_t firstValue = 0;
    bool hasRing = false;
    uint16_t ring = 0;
};

bool isLayoutSwitch (int layout, int layoutSwitch) noexcept
{
    return juce::isPositiveAndBelow (layout, layoutCount) && juce::isPositiveAndBelow (layoutSwitch, switchesPerLayout);
}

bool isPresetSwitch (int presetSwitch) noexcept
{
    return juce::isPositiveAndBelow (presetSwitch, presetSwitchCount);
}

HalfMap layoutHalfMap (int layout, int layoutSwitch, bool tap)
{
    const int n = layout * switchesPerLayout + layoutSwitch;
    const int h = tap ? 0 : 972;
    HalfMap map;
    map.effectId = footController;
    map.category = static_cast<uint16_t> (n + h);
    map.function = static_cast<uint16_t> (n + 108 + h);
    map.displayFunc = static_cast<uint16_t> (n + 216 + h);
    map.firstText = static_cast<uint16_t> (n * textLength + (tap ? 2241 : 3429));
    map.firstValue = static_cast<uint16_t> (324 + layout * 72 + layoutSwitch * valueCount + h);
    map.hasRing = tap;
    map.ring = static_cast<uint16_t> (n + 4618);
    return map;
}

HalfMap presetHalfMap (int presetSwitch, bool tap)
{
    const int q = tap ? 0 : 216;
    HalfMap map;
    map.effectId = presetPk;
    map.category = static_cast<uint16_t> (presetSwitch + q);
    map.function = static_cast<uint16_t> (presetSwitch + 24 + q);
    map.displayFunc = static_cast<uint16_t> (presetSwitch + 48 + q);
    map.firstText = static_cast<uint16_t> (presetSwitch * textLength + (tap ? 432 : 696));
    map.firstValue = static_cast<uint16_t> (presetSwitch * valueCount + 72 + q);
    map.hasRing = tap;
    map.ring = static_cast<uint16_t> (presetSwitch + 1069);
    return map;
}

uint16_t overrideParam (int layout, int layoutSwitch)
{
    return static_cast<uint16_t> (960 + layout * switchesPerLayout + layoutSwitch);
}

uint16_t layoutNameParam (int layout, int k)
{
    return static_cast<uint16_t> (1944 + layout * nameLength + k);
}

// The link groups of a per-preset switch, for k = 1..4: A and B always, C
// and D only where the unit keeps view links.
constexpr std::array<int, 4> presetLinkGroupA { 1093, 1117, 1141, 1165 };
constexpr std::array<int, 4> presetLinkGroupB { 1189, 1213, 1237, 1261 };
constexpr std::array<int, 4> presetLinkGroupC { 1333, 1357, 1381, 1405 };
constexpr std::array<int, 4> presetLinkGroupD { 1429, 1453, 1477, 1501 };

int32_t asSigned16 (int32_t value) noexcept
{
    return static_cast<int16_t> (static_cast<uint16_t> (value & 0xFFFF));
}

// The character of a text at a position as the unit stores it: its code,
// 0 past the end.
float characterCode (const juce::String& text, int index)
{
    return index < text.length() ? static_cast<float> (text[index]) : 0.0f;
}

void clearHalf (PkFunctionData& half)
{
    half = PkFunctionData();
}

// The packed argument of the move, copy and swap job.
struct MoveArgument
{
    int layout, source, target, mode;
};

MoveArgument unpackMove (int32_t argument) noexcept
{
    const auto bits = static_cast<uint32_t> (argument);
    return { static_cast<int> ((bits >> 24) & 0xFF), static_cast<int> ((bits >> 16) & 0xFF),
             static_cast<int> ((bits >> 8) & 0xFF), static_cast<int> (bits & 0xFF) };
}

constexpr int moveMode = 1;
constexpr int copyMode = 2;
constexpr int swapMode = 3;

bool isWhole (const PkSwitchData& s) noexcept
{
    return s.tap.valid && s.hold.valid;
}

// Whether the connected unit's firmware keeps view links (the refusal's
// message is for the user interface, not for a job).
bool unitKeepsViewLinks (Tier3DeviceManager* manager)
{
    juce::String reason;
    return manager != nullptr && manager->supportsLayoutViewLinks (reason);
}

// The layout (high 16 bits) and switch (low 16 bits) of a switch job.
std::pair<int, int> splitSwitchArgument (int32_t argument) noexcept
{
    const auto bits = static_cast<uint32_t> (argument);
    return { static_cast<int> (bits >> 16), static_cast<int> (bits & 0xFFFF) };
}
}

//==============================================================================
// Round trips.

bool DeviceManagerThread::writeFootParam (uint16_t effectId, uint16_t paramId, int32_t command, float value)
{
    return writeValue (effectId, paramId, command, value);
}

bool DeviceManagerThread::readFootParam (uint16_t effectId, uint16_t paramId, int32_t& value)
{
    if (threadShouldExit())
        return false;
    return getParameter (effectId, paramId, value);
}

//==============================================================================
// Halves of a switch, on either block.

namespace
{
// Reads the part of a half that both blocks share; false at the first read
// that failed.
bool readHalfFields (const HalfMap& map, PkFunctionData& half,
                     const std::function<bool (uint16_t, uint16_t, int32_t&)>& read,
                     const std::function<bool (uint16_t, uint16_t, juce::String&)>& readText)
{
    if (! read (map.effectId, map.category, half.category) || ! read (map.effectId, map.function, half.function)
        || ! read (map.effectId, map.displayFunc, half.displayFunc))
        return false;

    // The unit reports a text from its first parameter to its end.
    if (! readText (map.effectId, map.firstText, half.displayCustom))
        return false;

    // Every value must be read: a value the unit did not give is unknown,
    // and a half holding a stand-in for it would write that stand-in over
    // the unit's value when it is pasted, moved or saved.
    for (int j = 0; j < valueCount; ++j)
    {
        int32_t value = 0;
        if (! read (map.effectId, static_cast<uint16_t> (map.firstValue + j), value))
            return false;
        half.params[(size_t) j] = asSigned16 (value);
    }

    return ! map.hasRing || read (map.effectId, map.ring, half.ringColor);
}

// The number of fields of a half that both blocks share.
int halfFieldCount (const HalfMap& map) noexcept
{
    return 3 + textLength + valueCount + (map.hasRing ? 1 : 0);
}

// Writes the part of a half that both blocks share. The writes go on after
// a group of characters or values unless the group's last write failed;
// the result says whether they went through to the end, and every write
// whether each of them succeeded. unsent receives the number of fields that
// were not sent at all.
bool writeHalfFields (const HalfMap& map, const PkFunctionData& half,
                      const std::function<bool (uint16_t, uint16_t, float)>& sendWrite, bool& everyWrite, int& unsent)
{
    int sent = 0;
    const auto write = [&sendWrite, &sent] (uint16_t e, uint16_t p, float v) {
        ++sent;
        return sendWrite (e, p, v);
    };
    const auto stop = [&] {
        unsent = halfFieldCount (map) - sent;
        return false;
    };

    unsent = 0;
    everyWrite = false;
    if (! write (map.effectId, map.category, static_cast<float> (half.category))
        || ! write (map.effectId, map.function, static_cast<float> (half.function))
        || ! write (map.effectId, map.displayFunc, static_cast<float> (half.displayFunc)))
        return stop();

    bool all = true, last = false;
    for (int k = 0; k < textLength; ++k)
    {
        last = write (map.effectId, static_cast<uint16_t> (map.firstText + k), characterCode (half.displayCustom, k));
        all = all && last;
    }
    if (! last)
        return stop();

    for (int j = 0; j < valueCount; ++j)
    {
        last = write (map.effectId, static_cast<uint16_t> (map.firstValue + j), static_cast<float> (half.params[(size_t) j]));
        all = all && last;
    }
    if (! last)
        return stop();

    if (map.hasRing && ! write (map.effectId, map.ring, static_cast<float> (half.ringColor)))
        return stop();

    everyWrite = all;
    return true;
}

// Sends the clear command to every field of a half, group by group; false
// when a group ended with a failed command. unsent receives the number of
// fields that were not sent at all.
bool clearHalfFields (const HalfMap& map, const std::function<bool (uint16_t, uint16_t)>& sendClear, int& unsent)
{
    int sent = 0;
    const auto clear = [&sendClear, &sent] (uint16_t e, uint16_t p) {
        ++sent;
        return sendClear (e, p);
    };
    const auto stop = [&] {
        unsent = halfFieldCount (map) - sent;
        return false;
    };

    unsent = 0;
    if (! clear (map.effectId, map.category) || ! clear (map.effectId, map.function)
        || ! clear (map.effectId, map.displayFunc))
        return stop();

    bool last = false;
    for (int k = 0; k < textLength; ++k)
        last = clear (map.effectId, static_cast<uint16_t> (map.firstText + k));
    if (! last)
        return stop();

    for (int j = 0; j < valueCount; ++j)
        last = clear (map.effectId, static_cast<uint16_t> (map.firstValue + j));
    if (! last)
        return stop();

    if (map.hasRing && ! clear (map.effectId, map.ring))
        return stop();
    return true;
}

// "Layout 5", "Layouts 2 and 5", "Layouts 1, 2 and 5" (numbers from 0).
juce::String numberedListText (const juce::String& singular, const juce::String& plural, const juce::Array<int>& items)
{
    juce::StringArray numbers;
    for (const int item : items)
        numbers.add (juce::String (item + 1));
    if (numbers.size() == 1)
        return singular + " " + numbers[0];
    const auto last = numbers[numbers.size() - 1];
    numbers.remove (numbers.size() - 1);
    return plural + " " + numbers.joinIntoString (", ") + " and " + last;
}

juce::String layoutListText (const juce::Array<int>& layouts)
{
    return numberedListText ("Layout", "Layouts", layouts);
}

juce::String switchListText (const juce::Array<int>& presetSwitches)
{
    return numberedListText ("Per-preset switch", "Per-preset switches", presetSwitches);
}

// The number of link parameters of a switch (both halves).
int switchLinkCount (bool withViews) noexcept
{
    return 2 * linkCount * (withViews ? 2 : 1);
}
}

bool DeviceManagerThread::readSwitchHalf (int layout, int layoutSwitch, bool tap, PkFunctionData& half)
{
    clearHalf (half);
    if (! isLayoutSwitch (layout, layoutSwitch))
        return false;

    const auto read = [this] (uint16_t e, uint16_t p, int32_t& v) { return readFootParam (e, p, v); };
    const auto readText = [this] (uint16_t e, uint16_t p, juce::String& text) {
        float unused = 0.0f;
        return ! threadShouldExit() && getParameterValue (e, p, unused, text);
    };
    if (! readHalfFields (layoutHalfMap (layout, layoutSwitch, tap), half, read, readText))
        return false;

    // A link or view the unit did not give is unknown: the half is then no
    // reading of the unit (a stand-in would be written over the unit's own
    // link when the half is pasted or moved). A link without an address on
    // this unit is neither read nor written.
    for (int k = 1; k <= linkCount; ++k)
    {
        uint16_t effectId = 0, paramId = 0;
        int32_t link = -1;
        if (getPkSwitchParamId2 (tap, layout, layoutSwitch, k, effectId, paramId) && ! readFootParam (effectId, paramId, link))
            return false;
        half.links[(size_t) (k - 1)] = link;

        int32_t view = 0;
        if (viewLinksSupported && getPkSwitchParamId (tap, layout, layoutSwitch, k, effectId, paramId)
            && ! readFootParam (effectId, paramId, view))
            return false;
        half.views[(size_t) (k - 1)] = view;
    }

    // Stopped half-way, the half is no reading of the unit.
    if (threadShouldExit())
        return false;

    half.valid = true;
    return true;
}

bool DeviceManagerThread::writeSwitchHalf (int layout, int layoutSwitch, bool tap, const PkFunctionData& half)
{
    if (! isLayoutSwitch (layout, layoutSwitch) || ! half.valid)
        return false;

    const auto write = [this] (uint16_t e, uint16_t p, float v) { return writeFootParam (e, p, setValueCommand, v); };
    bool everyWrite = false;
    int unsent = 0;
    if (! writeHalfFields (layoutHalfMap (layout, layoutSwitch, tap), half, write, everyWrite, unsent))
    {
        // Neither the rest of the half nor its links were sent.
        countValuesNotWritten (unsent + linkCount * (viewLinksSupported ? 2 : 1));
        return false;
    }

    bool linksWritten = everyWrite;
    for (int k = 1; k <= linkCount; ++k)
    {
        uint16_t effectId = 0, paramId = 0;
        if (getPkSwitchParamId2 (tap, layout, layoutSwitch, k, effectId, paramId))
            linksWritten = write (effectId, paramId, static_cast<float> (half.links[(size_t) (k - 1)])) && linksWritten;

        if (viewLinksSupported && getPkSwitchParamId (tap, layout, layoutSwitch, k, effectId, paramId))
            linksWritten = write (effectId, paramId, static_cast<float> (half.views[(size_t) (k - 1)])) && linksWritten;
    }
    return linksWritten;
}

bool DeviceManagerThread::setSwitchOverride (int layout, int layoutSwitch, int32_t value)
{
    if (! isLayoutSwitch (layout, layoutSwitch))
        return false;
    return writeFootParam (presetPk, overrideParam (layout, layoutSwitch), setValueCommand, static_cast<float> (value));
}

bool DeviceManagerThread::getSwitchOverride (int layout, int layoutSwitch, int32_t& value)
{
    value = -1;
    int32_t read = 0;
    if (! isLayoutSwitch (layout, layoutSwitch) || ! readFootParam (presetPk, overrideParam (layout, layoutSwitch), read))
        return false;
    value = asSigned16 (read);
    return true;
}

void DeviceManagerThread::writeSwitchLinks (bool tap, int layout, int layoutSwitch, int link, int32_t layoutLink,
                                            int32_t viewLink)
{
    if (! isLayoutSwitch (layout, layoutSwitch))
        return;

    uint16_t effectId = 0, paramId = 0;
    if (getPkSwitchParamId2 (tap, layout, layoutSwitch, link, effectId, paramId))
        writeFootParam (effectId, paramId, setValueCommand, static_cast<float> (layoutLink));
    if (viewLinksSupported && getPkSwitchParamId (tap, layout, layoutSwitch, link, effectId, paramId))
        writeFootParam (effectId, paramId, setValueCommand, static_cast<float> (viewLink));
}

bool DeviceManagerThread::clearSwitch (int layout, int layoutSwitch)
{
    if (! isLayoutSwitch (layout, layoutSwitch))
        return false;

    const auto clear = [this] (uint16_t e, uint16_t p) { return writeFootParam (e, p, clearCommand, 0.0f); };
    const auto holdMap = layoutHalfMap (layout, layoutSwitch, false);
    int unsent = 0;
    bool cleared = clearHalfFields (layoutHalfMap (layout, layoutSwitch, true), clear, unsent);
    if (cleared)
        cleared = clearHalfFields (holdMap, clear, unsent);
    else
        unsent += halfFieldCount (holdMap);
    countValuesNotWritten (unsent);

    // The override goes whatever happened to the halves.
    setSwitchOverride (layout, layoutSwitch, -1);

    if (! cleared)
        return false;

    for (int k = 1; k <= linkCount; ++k)
        for (const bool tap : { true, false })
            writeSwitchLinks (tap, layout, layoutSwitch, k, 0, 0);
    return true;
}

bool DeviceManagerThread::readPresetSwitchHalf (int presetSwitch, bool tap, PkFunctionData& half)
{
    clearHalf (half);
    if (! isPresetSwitch (presetSwitch))
        return false;

    const auto read = [this] (uint16_t e, uint16_t p, int32_t& v) { return readFootParam (e, p, v); };
    const auto readText = [this] (uint16_t e, uint16_t p, juce::String& text) {
        float unused = 0.0f;
        return ! threadShouldExit() && getParameterValue (e, p, unused, text);
    };
    if (! readHalfFields (presetHalfMap (presetSwitch, tap), half, read, readText) || threadShouldExit())
        return false;

    half.valid = true;
    return true;
}

bool DeviceManagerThread::writePresetSwitchHalf (int presetSwitch, bool tap, const PkFunctionData& half)
{
    if (! isPresetSwitch (presetSwitch) || ! half.valid)
        return false;

    const auto write = [this] (uint16_t e, uint16_t p, float v) { return writeFootParam (e, p, setValueCommand, v); };
    bool everyWrite = false;
    int unsent = 0;
    const bool wentThrough = writeHalfFields (presetHalfMap (presetSwitch, tap), half, write, everyWrite, unsent);
    countValuesNotWritten (unsent);
    return wentThrough && everyWrite;
}

//==============================================================================
// Outcomes of the jobs.

void DeviceManagerThread::countValuesNotWritten (int count)
{
    // A stopped job is reported as not finished; what it left unsent is no
    // failure of the unit.
    if (count > 0 && ! threadShouldExit())
        roundTrips.countValuesNotWritten (count);
}

juce::String DeviceManagerThread::valuesNotWrittenText (int count, const juce::String& outcome)
{
    return UnitRoundTrip::valuesNotWrittenText (count, outcome);
}

void DeviceManagerThread::endWritingJob (const juce::String& outcome)
{
    if (threadShouldExit())
        markFailed();
    else if (const int count = roundTrips.getValuesNotWritten(); count > 0)
        markFailed (valuesNotWrittenText (count, outcome));
}

//==============================================================================
// The jobs. Each asks once whether the unit keeps view links, and reports a
// job stopped before its end as not finished.

// 20
void DeviceManagerThread::jobCopySwitch()
{
    viewLinksSupported = unitKeepsViewLinks (deviceManager);

    const auto [layout, layoutSwitch] = splitSwitchArgument (argument);

    readSwitchHalf (layout, layoutSwitch, true, workSwitch.tap);
    readSwitchHalf (layout, layoutSwitch, false, workSwitch.hold);
    const bool overrideRead = getSwitchOverride (layout, layoutSwitch, workSwitch.perPresetOverride);

    switches.clearQuick();
    switches.add (workSwitch);

    if (threadShouldExit())
        markFailed();
    else if (! isWhole (workSwitch) || ! overrideRead)
        markFailed (juce::String::formatted ("Switch %d could not be read from the unit: there is nothing to paste.",
                                             layoutSwitch + 1));
}

// 21
void DeviceManagerThread::jobPasteSwitch()
{
    viewLinksSupported = unitKeepsViewLinks (deviceManager);

    if (switches.isEmpty())
    {
        markFailed ("Switch clipboard has no data: nothing was pasted.");
        return;
    }

    const auto [layout, layoutSwitch] = splitSwitchArgument (argument);

    workSwitch = switches.getReference (0);

    // Only a switch read whole is written: a half that was not read would
    // leave the target half one switch and half another.
    if (! isWhole (workSwitch))
    {
        markFailed ("The copied switch was not read whole from the unit: nothing was pasted.");
        return;
    }

    writeSwitchHalf (layout, layoutSwitch, true, workSwitch.tap);
    writeSwitchHalf (layout, layoutSwitch, false, workSwitch.hold);
    setSwitchOverride (layout, layoutSwitch, workSwitch.perPresetOverride);

    endFootJob ("the switch holds only part of the pasted switch.");
}

// 22
void DeviceManagerThread::jobClearSwitch()
{
    viewLinksSupported = unitKeepsViewLinks (deviceManager);

    const auto [layout, layoutSwitch] = splitSwitchArgument (argument);
    if (! clearSwitch (layout, layoutSwitch) && isLayoutSwitch (layout, layoutSwitch))
        countValuesNotWritten (switchLinkCount (viewLinksSupported)); // the links stay

    endFootJob ("the switch was not reset completely.");
}

// 23
void DeviceManagerThread::jobMoveOrSwapSwitch()
{
    viewLinksSupported = unitKeepsViewLinks (deviceManager);

    const auto move = unpackMove (argument);
    if (move.layout >= layoutCount)
        return;

    // A switch moved or swapped onto itself stays as it is (moving it would
    // write it onto itself and then clear it).
    if (move.source == move.target && (move.mode == moveMode || move.mode == swapMode))
        return;

    // A move or swap without a place to go changes nothing (a move would
    // otherwise clear its source).
    const bool targetExists = move.target < switchesPerLayout;
    if (! targetExists && (move.mode == moveMode || move.mode == swapMode))
        return;

    PkSwitchData source;
    readSwitchHalf (move.layout, move.source, true, source.tap);
    readSwitchHalf (move.layout, move.source, false, source.hold);
    const bool sourceOverrideRead = getSwitchOverride (move.layout, move.source, source.perPresetOverride);

    const auto notRead = [this, &move] (int layoutSwitch) {
        if (threadShouldExit())
            markFailed();
        else
            markFailed (juce::String::formatted ("Switch %d could not be read from the unit: nothing was %s.",
                                                 layoutSwitch + 1,
                                                 move.mode == swapMode ? "swapped" : move.mode == copyMode ? "copied" : "moved"));
    };

    // Only a switch read whole is written anywhere: a half that could not be
    // read is still on the unit, and a move or swap must not lose it.
    if (! isWhole (source) || ! sourceOverrideRead)
    {
        notRead (move.source);
        return;
    }

    const auto writeSwitch = [this, &move] (int layoutSwitch, const PkSwitchData& data) {
        const bool tapWritten = writeSwitchHalf (move.layout, layoutSwitch, true, data.tap);
        const bool holdWritten = tapWritten && writeSwitchHalf (move.layout, layoutSwitch, false, data.hold);
        return holdWritten && setSwitchOverride (move.layout, layoutSwitch, data.perPresetOverride);
    };

    switch (move.mode)
    {
        case moveMode:
            // The source is cleared only once the target holds its data.
            if (writeSwitch (move.target, source))
            {
                if (! clearSwitch (move.layout, move.source))
                    countValuesNotWritten (switchLinkCount (viewLinksSupported)); // the source's links stay
                setSwitchOverride (move.layout, move.source, -1);
            }
            break;

        case copyMode:
            writeSwitch (move.target, source);
            break;

        case swapMode:
        {
            PkSwitchData target;
            readSwitchHalf (move.layout, move.target, true, target.tap);
            readSwitchHalf (move.layout, move.target, false, target.hold);
            const bool targetOverrideRead = getSwitchOverride (move.layout, move.target, target.perPresetOverride);

            if (! isWhole (target) || ! targetOverrideRead)
            {
                notRead (move.target);
                return;
            }
            if (writeSwitch (move.target, source))
                writeSwitch (move.source, target);
            break;
        }

        default:
            break;
    }

    endFootJob (move.mode == swapMode ? "the two switches hold only part of the swap."
                                      : "the target switch holds only part of the switch.");
}

// 24
void DeviceManagerThread::jobCopyLayouts()
{
    viewLinksSupported = unitKeepsViewLinks (deviceManager);

    layouts.clearQuick();

    // Reads one layout; true only when its name, every half of every switch
    // and every override were read: a layout read in part is no reading of
    // the unit, and a copy, a paste or an export of it would pass a stand-in
    // for what could not be read.
    const auto copyLayout = [this] (int layout, PkLayoutData& data) {
        setStatusText ("Copying layout...");
        data = PkLayoutData();
        if (! juce::isPositiveAndBelow (layout, layoutCount))
            return false;

        float unused = 0.0f;
        if (threadShouldExit() || ! getParameterValue (footController, layoutNameParam (layout, 0), unused, data.name))
        {
            data = PkLayoutData();
            return false;
        }

        bool whole = true;
        for (int s = 0; s < switchesPerLayout && whole && ! threadShouldExit(); ++s)
        {
            auto& target = data.switches[(size_t) s];
            whole = readSwitchHalf (layout, s, true, target.tap) && readSwitchHalf (layout, s, false, target.hold)
                    && getSwitchOverride (layout, s, target.perPresetOverride);
        }

        data.valid = whole && ! threadShouldExit();
        return data.valid;
    };

    juce::Array<int> unread;
    if (argument == -1)
    {
        // Entry i is layout i: a layout that could not be read keeps its
        // place as an invalid entry.
        for (int layout = 0; layout < layoutCount && ! threadShouldExit(); ++layout)
        {
            PkLayoutData data;
            if (! copyLayout (layout, data))
                unread.add (layout);
            if (! threadShouldExit())
                layouts.add (data);
        }
    }
    else
    {
        PkLayoutData data;
        if (copyLayout (argument, data))
            layouts.add (data);
        else
            unread.add (argument);
    }

    if (threadShouldExit())
        markFailed();
    else if (! unread.isEmpty())
        markFailed (layoutListText (unread) + " could not be read whole from the unit: nothing was copied.");
}

// 25
void DeviceManagerThread::jobPasteLayouts()
{
    viewLinksSupported = unitKeepsViewLinks (deviceManager);

    setStatusText ("Pasting layout...");

    int target = juce::isPositiveAndBelow (argument, layoutCount) ? argument : 0;
    bool nameWritesFailed = false;
    juce::Array<int> skipped;

    for (int i = 0; i < layouts.size() && target < layoutCount && ! threadShouldExit(); ++i, ++target)
    {
        const auto& layout = layouts.getReference (i);
        if (! layout.valid)
        {
            skipped.add (target);
            continue;
        }

        // Once a name could not be written the unit is not taking names;
        // the switches still go.
        if (! nameWritesFailed)
        {
            bool last = false;
            for (int k = 0; k < nameLength; ++k)
                last = writeFootParam (footController, layoutNameParam (target, k), setValueCommand,
                                       characterCode (layout.name, k));
            nameWritesFailed = ! last;
        }
        else
        {
            countValuesNotWritten (nameLength);
        }

        for (int s = 0; s < switchesPerLayout; ++s)
        {
            const auto& data = layout.switches[(size_t) s];
            writeSwitchHalf (target, s, true, data.tap);
            writeSwitchHalf (target, s, false, data.hold);
            setSwitchOverride (target, s, data.perPresetOverride);
        }
    }

    endFootJob ("the unit holds only part of the layouts.");

    // An entry that holds no layout leaves the unit's own: the paste is not
    // complete, and says which layouts it left alone.
    if (! threadShouldExit() && ! skipped.isEmpty())
    {
        auto text = layoutListText (skipped) + " " + (skipped.size() == 1 ? "was" : "were")
                    + " not pasted: nothing whole was copied for " + (skipped.size() == 1 ? "it." : "them.");
        if (const int count = roundTrips.getValuesNotWritten(); count > 0)
            text << " " << valuesNotWrittenText (count, "the unit holds only part of the layouts.");
        markFailed (text);
    }
}

// 26
void DeviceManagerThread::jobClearLayouts()
{
    viewLinksSupported = unitKeepsViewLinks (deviceManager);

    const auto clearLayout = [this] (int layout) {
        setStatusText ("Clearing layout...");
        if (! juce::isPositiveAndBelow (layout, layoutCount))
            return;

        for (int k = 0; k < nameLength; ++k)
            writeFootParam (footController, layoutNameParam (layout, k), clearCommand, 0.0f);

        for (int s = 0; s < switchesPerLayout; ++s)
        {
            // A switch cleared whole has its override and links reset
            // already; otherwise they are reset here.
            if (clearSwitch (layout, s))
                continue;

            setSwitchOverride (layout, s, -1);
            for (int k = 1; k <= linkCount; ++k)
                for (const bool tap : { true, false })
                    writeSwitchLinks (tap, layout, s, k, 0, 0);
        }
    };

    if (argument == -1)
    {
        for (int layout = 0; layout < layoutCount && ! threadShouldExit(); ++layout)
            clearLayout (layout);
    }
    else
    {
        clearLayout (argument);
    }

    endFootJob ("the layouts were not reset completely.");
}

// 27
void DeviceManagerThread::jobCopyPresetSwitches()
{
    switches.clearQuick();

    // A switch copied in part is no reading of the unit: the copy then
    // fails and names every switch it could not read whole.
    juce::Array<int> unread;
    const auto copySwitch = [this, &unread] (int presetSwitch) {
        const bool tapRead = readPresetSwitchHalf (presetSwitch, true, workSwitch.tap);
        const bool holdRead = readPresetSwitchHalf (presetSwitch, false, workSwitch.hold);
        if (! tapRead || ! holdRead)
            unread.add (presetSwitch);
        switches.add (workSwitch);
    };

    if (argument == -1)
    {
        for (int s = 0; s < presetSwitchCount && ! threadShouldExit(); ++s)
            copySwitch (s);
    }
    else
    {
        copySwitch (argument);
    }

    if (threadShouldExit())
        markFailed();
    else if (! unread.isEmpty())
        markFailed (switchListText (unread) + " could not be read whole from the unit: nothing was copied.");
}

// 28
void DeviceManagerThread::jobPastePresetSwitches()
{
    setStatusText ("Pasting switch...");

    int target = juce::isPositiveAndBelow (argument, presetSwitchCount) ? argument : 0;
    juce::Array<int> skipped;
    for (int i = 0; i < switches.size() && target < presetSwitchCount && ! threadShouldExit(); ++i, ++target)
    {
        const auto& data = switches.getReference (i);
        if (! isWhole (data))
        {
            skipped.add (target);
            continue;
        }
        writePresetSwitchHalf (target, true, data.tap);
        writePresetSwitchHalf (target, false, data.hold);
    }

    endFootJob ("the per-preset switches hold only part of what was pasted.");

    if (! threadShouldExit() && ! skipped.isEmpty())
    {
        auto text = switchListText (skipped) + " " + (skipped.size() == 1 ? "was" : "were")
                    + " not pasted: nothing whole was copied for " + (skipped.size() == 1 ? "it." : "them.");
        if (const int count = roundTrips.getValuesNotWritten(); count > 0)
            text << " " << valuesNotWrittenText (count, "the per-preset switches hold only part of what was pasted.");
        markFailed (text);
    }
}

// 29
void DeviceManagerThread::jobClearPresetSwitches()
{
    viewLinksSupported = unitKeepsViewLinks (deviceManager);

    const auto clearPresetSwitch = [this] (int presetSwitch) {
        setStatusText (juce::String::formatted ("Clearing switch %d...", presetSwitch + 1));
        if (! isPresetSwitch (presetSwitch))
            return;

        const auto clear = [this] (uint16_t e, uint16_t p) { return writeFootParam (e, p, clearCommand, 0.0f); };
        const auto holdMap = presetHalfMap (presetSwitch, false);
        const int links = linkCount * (viewLinksSupported ? 4 : 2);
        int unsent = 0;
        if (! clearHalfFields (presetHalfMap (presetSwitch, true), clear, unsent))
        {
            countValuesNotWritten (unsent + halfFieldCount (holdMap) + links);
            return;
        }
        if (! clearHalfFields (holdMap, clear, unsent))
        {
            countValuesNotWritten (unsent + links);
            return;
        }

        for (int k = 0; k < linkCount; ++k)
        {
            clear (presetPk, static_cast<uint16_t> (presetSwitch + presetLinkGroupA[(size_t) k]));
            clear (presetPk, static_cast<uint16_t> (presetSwitch + presetLinkGroupB[(size_t) k]));
            if (viewLinksSupported)
            {
                clear (presetPk, static_cast<uint16_t> (presetSwitch + presetLinkGroupC[(size_t) k]));
                clear (presetPk, static_cast<uint16_t> (presetSwitch + presetLinkGroupD[(size_t) k]));
            }
        }
    };

    if (argument == -1)
    {
        for (int s = 0; s < presetSwitchCount && ! threadShouldExit(); ++s)
            clearPresetSwitch (s);
    }
    else
    {
        clearPresetSwitch (argument);
    }

    endFootJob ("the per-preset switches were not reset completely.");
}
