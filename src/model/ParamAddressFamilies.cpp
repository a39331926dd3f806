#include "model/ParamAddressFamilies.h"

using namespace ParamFamily;

namespace
{
bool address (uint16_t effect, int param, uint16_t& effectId, uint16_t& paramId) noexcept
{
    effectId = effect;
    paramId = (uint16_t) param;
    return true;
}

// Tap and hold bases of the four links of a switch, k = 1..4.
constexpr int presetLayoutLinkBases[4] = { 1093, 1117, 1141, 1165 };
constexpr int presetViewLinkBases[4] = { 1333, 1357, 1381, 1405 };
constexpr int presetLinkHoldOffset = 96;

constexpr int layoutLinkTapBases[4] = { 4730, 4838, 4946, 5054 };
constexpr int layoutLinkHoldBases[4] = { 5162, 5270, 5378, 5486 };
constexpr int viewLinkTapBases[4] = { 5653, 5761, 5869, 5977 };
constexpr int viewLinkHoldBases[4] = { 6085, 6193, 6301, 6409 };

bool isValidLink (int link) noexcept { return link >= 1 && link <= 4; }

bool presetLinkParam (const int (&bases)[4], bool tap, int presetSwitch, int link,
                      uint16_t& effectId, uint16_t& paramId) noexcept
{
    if (! isValidLink (link))
    {
        address (presetPkEffect, presetSwitch, effectId, paramId);
        return false;
    }

    return address (presetPkEffect, presetSwitch + bases[link - 1] + (tap ? 0 : presetLinkHoldOffset), effectId, paramId);
}

bool layoutLinkParam (const int (&tapBases)[4], const int (&holdBases)[4], bool tap, int layout, int layoutSwitch,
                      int link, uint16_t& effectId, uint16_t& paramId) noexcept
{
    const int switchNumber = layoutSwitch + layoutSwitches * layout;

    if (! isValidLink (link))
    {
        address (footControllerEffect, switchNumber, effectId, paramId);
        return false;
    }

    return address (footControllerEffect, switchNumber + (tap ? tapBases : holdBases)[link - 1], effectId, paramId);
}
} // namespace

//==============================================================================
bool encodeSongNameParam (int song, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (globalEffect, 8470 + 5 * song, effectId, paramId);
}

bool decodeSongNameParam (uint16_t paramId, int& song) noexcept
{
    song = ((int) paramId - 8470) / 5;
    return true;
}

bool encodeSongSectionNameParam (int song, int section, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (globalEffect, 9110 + 30 * song + 5 * section, effectId, paramId);
}

bool decodeSongSectionNameParam (uint16_t paramId, int& song, int& section) noexcept
{
    const int q = (int) paramId - 9110;
    song = q / 30;
    section = (q % 30) / 5;
    return true;
}

bool encodeSongSectionPresetParam (int song, int section, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (globalEffect, 12950 + songSections * song + section, effectId, paramId);
}

bool decodeSongSectionPresetParam (uint16_t paramId, int& song, int& section) noexcept
{
    const int q = (int) paramId - 12950;
    song = q / songSections;
    section = q % songSections;
    return true;
}

bool encodeSongSectionSceneParam (int song, int section, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (globalEffect, 13719 + songSections * song + section, effectId, paramId);
}

bool decodeSongSectionSceneParam (uint16_t paramId, int& song, int& section) noexcept
{
    const int q = (int) paramId - 13719;
    song = q / songSections;
    section = q % songSections;
    return true;
}

bool encodeSetListSongParam (int setList, int entry, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (globalEffect, 14488 + setListEntries * setList + entry, effectId, paramId);
}

bool decodeSetListSongParam (uint16_t paramId, int& setList, int& entry) noexcept
{
    const int q = (int) paramId - 14488;
    setList = q / setListEntries;
    entry = q % setListEntries;
    return true;
}

bool encodeSetListNameParam (int setList, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (globalEffect, 14617 + 5 * setList, effectId, paramId);
}

bool decodeSetListNameParam (uint16_t paramId, int& setList) noexcept
{
    setList = ((int) paramId - 14617) / 5;
    return true;
}

//==============================================================================
bool encodePresetSwitchCategoryParam (bool tap, int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (presetPkEffect, (tap ? 0 : 216) + presetSwitch, effectId, paramId);
}

bool decodePresetSwitchCategoryParam (bool tap, uint16_t paramId, int& presetSwitch) noexcept
{
    presetSwitch = ((int) paramId - (tap ? 0 : 216)) % presetSwitches;
    return true;
}

bool encodePresetSwitchFunctionParam (bool tap, int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (presetPkEffect, (tap ? 24 : 240) + presetSwitch, effectId, paramId);
}

bool decodePresetSwitchFunctionParam (bool tap, uint16_t paramId, int& presetSwitch) noexcept
{
    presetSwitch = ((int) paramId - (tap ? 24 : 240)) % presetSwitches;
    return true;
}

bool encodePresetSwitchDisplayFuncParam (bool tap, int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (presetPkEffect, (tap ? 48 : 264) + presetSwitch, effectId, paramId);
}

bool encodePresetSwitchValueParam (bool tap, int presetSwitch, int valueIndex, uint16_t& effectId, uint16_t& paramId) noexcept
{
    // 72 + 6 w + i for tap, 288 + 6 w + i for hold.
    return address (presetPkEffect, switchValues * (presetSwitch + (tap ? 12 : 48)) + valueIndex, effectId, paramId);
}

bool encodePresetSwitchCustomLabelParam (bool tap, int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (presetPkEffect, (tap ? 432 : 696) + customLabelLength * presetSwitch, effectId, paramId);
}

bool encodePresetSwitchOverrideParam (int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (presetPkEffect, 960 + layoutSwitches * layout + layoutSwitch, effectId, paramId);
}

bool decodePresetSwitchOverrideParam (uint16_t paramId, int& layout, int& layoutSwitch) noexcept
{
    const int q = (int) paramId - 960;
    layout = q / layoutSwitches;
    layoutSwitch = q % layoutSwitches;
    return true;
}

bool encodePresetSwitchRingColourParam (int presetSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (presetPkEffect, 1069 + presetSwitch, effectId, paramId);
}

bool encodePresetSwitchLayoutLinkParam (bool tap, int presetSwitch, int link, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return presetLinkParam (presetLayoutLinkBases, tap, presetSwitch, link, effectId, paramId);
}

bool encodePresetSwitchViewLinkParam (bool tap, int presetSwitch, int link, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return presetLinkParam (presetViewLinkBases, tap, presetSwitch, link, effectId, paramId);
}

//==============================================================================
bool encodeLayoutSwitchCategoryParam (bool tap, int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (footControllerEffect, (tap ? 0 : 972) + layoutSwitches * layout + layoutSwitch, effectId, paramId);
}

bool decodeLayoutSwitchCategoryParam (bool tap, uint16_t paramId, int& layout, int& layoutSwitch) noexcept
{
    const int q = tap ? (int) paramId : (int) paramId - 972;
    layout = q / layoutSwitches;
    layoutSwitch = q % layoutSwitches;
    return true;
}

bool encodeLayoutSwitchFunctionParam (bool tap, int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    // 12 (y + 9) + w for tap, 12 (y + 90) + w for hold.
    return address (footControllerEffect, layoutSwitches * (layout + (tap ? 9 : 90)) + layoutSwitch, effectId, paramId);
}

bool decodeLayoutSwitchFunctionParam (bool tap, uint16_t paramId, int& layout, int& layoutSwitch) noexcept
{
    const int q = (int) paramId - (tap ? 108 : 1080);
    layout = q / layoutSwitches;
    layoutSwitch = q % layoutSwitches;
    return true;
}

bool encodeLayoutSwitchDisplayFuncParam (bool tap, int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    // 12 (y + 18) + w for tap, 12 (y + 99) + w for hold.
    return address (footControllerEffect, layoutSwitches * (layout + (tap ? 18 : 99)) + layoutSwitch, effectId, paramId);
}

bool encodeLayoutSwitchValueParam (bool tap, int layout, int layoutSwitch, int valueIndex, uint16_t& effectId, uint16_t& paramId) noexcept
{
    const int base = tap ? 324 : 1296;
    return address (footControllerEffect, base + 72 * layout + switchValues * layoutSwitch + valueIndex, effectId, paramId);
}

bool decodeLayoutSwitchValueParam (bool tap, uint16_t paramId, int& layout, int& layoutSwitch, int& valueIndex) noexcept
{
    const int q = (int) paramId - (tap ? 324 : 1296);
    layout = q / 72;
    layoutSwitch = (q / switchValues) % layoutSwitches;
    valueIndex = q % switchValues;
    return true;
}

bool encodeLayoutNameParam (int layout, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (footControllerEffect, 1944 + layoutNameLength * layout, effectId, paramId);
}

bool decodeLayoutNameParam (uint16_t paramId, int& layout) noexcept
{
    layout = ((int) paramId - 1944) / layoutNameLength;
    return true;
}

bool encodeLayoutSwitchCustomLabelParam (bool tap, int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    const int base = tap ? 2241 : 3429;
    return address (footControllerEffect, base + 132 * layout + customLabelLength * layoutSwitch, effectId, paramId);
}

bool encodeLayoutSwitchRingColourParam (int layout, int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (footControllerEffect, 4618 + layoutSwitches * layout + layoutSwitch, effectId, paramId);
}

bool encodeSwitchTextParam (int layoutSwitch, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return address (footControllerEffect, 5603 + layoutSwitch, effectId, paramId);
}

bool decodeSwitchTextParam (uint16_t paramId, int& layoutSwitch) noexcept
{
    layoutSwitch = ((int) paramId - 5603) % layoutSwitches;
    return true;
}

bool getPkSwitchParamId2 (bool tap, int layout, int layoutSwitch, int link, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return layoutLinkParam (layoutLinkTapBases, layoutLinkHoldBases, tap, layout, layoutSwitch, link, effectId, paramId);
}

bool getPkSwitchParamId (bool tap, int layout, int layoutSwitch, int link, uint16_t& effectId, uint16_t& paramId) noexcept
{
    return layoutLinkParam (viewLinkTapBases, viewLinkHoldBases, tap, layout, layoutSwitch, link, effectId, paramId);
}
