#include "footctl/PkSwitchEditor.h"

#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "platform/ProgramClock.h"
#include "widgets/TarqonReadout.h"

#include <cmath>

// The unit's replies: what the page holds of them and what it shows.

namespace pkswitchreplies
{

// A number of a value-and-text reply. The unit reports the foot-controller
// values as plain numbers; a finite value outside the 16-bit range is
// clamped, anything else reads as 0.
int32_t numberOf (const ParamValue& value)
{
    if (! std::isfinite (value.value))
        return 0;
    return (int32_t) juce::jlimit (-32768.0f, 65535.0f, std::round (value.value));
}

// The unit's 16-bit word as the signed value it stands for.
int32_t signedWord (int32_t value)
{
    return (int32_t) (int16_t) (uint16_t) (value & 0xffff);
}

// The text the reply carried, as raw characters up to the first 0.
juce::String rawTextOf (const ParamValue& value)
{
    juce::String text;
    for (size_t i = 0; i < sizeof (value.text) && value.text[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (value.text[i] & 0x7f));
    return text;
}
} // namespace pkswitchreplies

using namespace pkswitchreplies;

//==============================================================================
bool PkSwitchEditor::receive (EditHold& hold, int32_t value)
{
    hold.held = false;
    hold.previousValue = hold.currentValue;
    hold.currentValue = value;
    ++hold.updateCount;
    return isNewOrChanged (hold);
}

bool PkSwitchEditor::isNewOrChanged (const EditHold& hold) noexcept
{
    return hold.updateCount == 1 || (hold.updateCount > 1 && hold.previousValue != hold.currentValue);
}

PkSwitchEditor::Watched* PkSwitchEditor::findWatched (uint16_t effectId, uint16_t paramId)
{
    for (auto* watched : globals)
        if (watched->effectId == effectId && watched->paramId == paramId)
            return watched;
    return nullptr;
}

//==============================================================================
void PkSwitchEditor::parameterValueReceived (ParamValue& value)
{
    const int id = value.paramId;
    if (value.effectId == effectFootController)
    {
        if (id >= 1944 && id < 1944 + 32 * numLayouts)
        {
            const int layout = (id - 1944) / 32;
            // Only the first parameter of a name carries the whole name.
            if ((id - 1944) % 32 == 0)
            {
                EditHold::setText (layoutNames[(size_t) layout], value.displayText);
                receive (layoutNames[(size_t) layout], numberOf (value));
                layoutNameTexts[(size_t) layout] = value.displayText;
                if (layout == currentLayout && editLayoutName != nullptr)
                    editLayoutName->setDisplayText (value.displayText);
            }
        }
        else if (id >= paramSwitchTexts && id < paramSwitchTexts + numSwitches)
        {
            takeSwitchTexts (id - paramSwitchTexts, value);
        }
        else if (id >= 2241 && id < 4617)
        {
            // The custom label of the current switch's column. Only its
            // first parameter carries the whole text: the replies of the
            // later characters carry what follows them.
            const bool tap = id < 3429;
            const int first = (tap ? 2241 : 3429) + 132 * currentLayout + 11 * currentSwitch;
            if (id == first)
            {
                auto& hold = column (tap).custom;
                receive (hold, numberOf (value));
                hold.text = value.displayText;
                if (auto* field = findFunctionDropDown (tap ? "ddTapCustom" : "ddHoldCustom"))
                    field->selectItemByText (value.displayText);
            }
        }
        else if (id < 216 || (id >= 972 && id < 1188))
        {
            // Category and function of a switch of the layout.
            const bool tap = id < 216;
            const int base = tap ? (id < 108 ? 0 : 108) : (id < 1080 ? 972 : 1080);
            const bool isCategory = base == 0 || base == 972;
            const int relative = id - base;
            if (relative / 12 == currentLayout)
            {
                auto& s = switches[(size_t) (relative % 12)];
                auto& hold = isCategory ? (tap ? s.tapCategory : s.holdCategory) : (tap ? s.tapFunction : s.holdFunction);
                const bool changed = receive (hold, numberOf (value));
                hold.text = value.displayText;
                if (tap && isCategory && changed && hold.currentValue == 8)
                {
                    s.definitionWanted = true;
                    s.definitionAsked = false;
                }
                updateSwitchLabels (relative % 12);
                updateRingColour (relative % 12);
            }
        }
    }
    else if (value.effectId == effectPresetPk && id < 48)
    {
        // The category and function of the per-preset switch that overrides
        // a layout switch.
        const int z = id % 24;
        for (int k = 0; k < numSwitches; ++k)
        {
            auto& s = switches[(size_t) k];
            if ((int) (int16_t) s.override_.currentValue != z)
                continue;
            auto& hold = id < 24 ? s.presetCategory : s.presetFunction;
            receive (hold, numberOf (value));
            hold.text = value.displayText;
            updateRingColour (k);
        }
    }

    followShowEdits (value.effectId, value.paramId, numberOf (value));

    // A pasted function is read again once its last write is answered.
    if (confirmationWatch.armed && confirmationWatch.effectId == value.effectId
        && confirmationWatch.paramId == value.paramId)
    {
        confirmationWatch.armed = false;
        rereadAll = true;
    }
}

void PkSwitchEditor::takeSwitchTexts (int switchIndex, const ParamValue& value)
{
    auto& hold = switches[(size_t) switchIndex].texts;
    const auto raw = rawTextOf (value);
    hold.held = false;
    ++hold.updateCount;
    hold.text = raw.substring (0, 11).trim();
    hold.secondText = raw.substring (11, 22).trim();
    updateSwitchLabels (switchIndex);
}

void PkSwitchEditor::parameterReceived (ParamValue& value)
{
    const int id = value.paramId;
    const int32_t number = signedWord (value.valueIndex);

    if (value.effectId == effectFootController)
    {
        switch (id)
        {
            case paramEzMode:
                receive (ezMode, number);
                updateEzMode();
                break;
            case paramEzController:
                // Another controller: its switch count is read anew.
                if (receive (ezController, number))
                    EditHold::reset (ezSwitchCount, 0);
                break;
            case paramEzControllerCount:
                receive (ezControllerCount, number);
                if (ezMode.currentValue == 1)
                    updateEzMode();
                break;
            case paramEzView:
                receive (ezView, number);
                if (ezMode.currentValue == 1)
                    updateEzMode();
                break;
            case paramEzLayout:
                receive (ezLayout, number);
                updateEzMode();
                break;
            default:
                if (id == paramEzSwitch || id == pressedSwitchParam)
                {
                    // The pressed switch comes after the layout in a pass:
                    // it is applied as it arrives, not one report later.
                    receive (ezPressed, number);
                    if (ezMode.currentValue == 1)
                        updateEzMode();
                }
                else if (id >= paramEzSwitchCount && id < paramEzSwitchCount + numControllers)
                {
                    if (id - paramEzSwitchCount == ezController.currentValue)
                    {
                        receive (ezSwitchCount, number);
                        if (ezMode.currentValue == 1)
                            updateEzMode();
                    }
                }
                else if (id >= 4618 && id < 4618 + 12 * numLayouts)
                {
                    if ((id - 4618) / 12 == currentLayout)
                    {
                        receive (switches[(size_t) ((id - 4618) % 12)].ring, number);
                        updateRingColour ((id - 4618) % 12);
                    }
                }
                else
                {
                    // The current switch's columns and the first values of
                    // every switch of the layout.
                    takeColumnValue (id < 972, id, number);
                }
                break;
        }
    }
    else if (value.effectId == effectPresetPk)
    {
        if (id >= 960 && id < 960 + 12 * numLayouts)
        {
            if ((id - 960) / 12 == currentLayout)
            {
                const int k = (id - 960) % 12;
                auto& s = switches[(size_t) k];
                if (receive (s.override_, number))
                {
                    // Another per-preset switch: its function is read anew.
                    EditHold::reset (s.presetCategory, 0);
                    EditHold::reset (s.presetFunction, 0);
                }
                updateSwitchLabels (k);
                updateRingColour (k);
                if (k == currentSwitch)
                    updateOverrideArea();
            }
        }
        else if (id >= 1069 && id < 1069 + 24)
        {
            // Every switch that shows this per-preset switch's ring (by its
            // override or its per-preset tap function) follows it.
            receive (presetRings[(size_t) (id - 1069)], number);
            for (int k = 0; k < numSwitches; ++k)
                updateRingColour (k);
        }
    }
    else if (value.effectId == effectGlobal)
    {
        takeGlobal (value.paramId, number);
    }

    followShowEdits (value.effectId, value.paramId, number);
}

void PkSwitchEditor::takeGlobal (uint16_t paramId, int32_t value)
{
    if (auto* watched = findWatched (effectGlobal, paramId))
    {
        receive (watched->hold, value);
        return;
    }
    if (pk6OrderNamed && paramId == pk6Order.paramId)
    {
        // A new PK-6 order arranges the switches again.
        if (receive (pk6Order.hold, value))
        {
            setShowAsMode (showAsMode);
            for (auto& footswitch : footswitches)
                if (footswitch != nullptr && footswitch->getToggleState())
                {
                    buttonClicked (footswitch.get());
                    break;
                }
        }
    }
}

//==============================================================================
void PkSwitchEditor::updateSwitchLabels (int switchIndex)
{
    if (! juce::isPositiveAndBelow (switchIndex, numSwitches))
        return;
    const auto& s = switches[(size_t) switchIndex];
    for (auto& footswitch : footswitches)
    {
        if (footswitch == nullptr || footswitch->getSwitchIndex() != switchIndex)
            continue;
        footswitch->setLcdText (s.texts.text, true);
        footswitch->setLcdText (s.texts.secondText, false);
        const int overrideValue = (int) (int16_t) s.override_.currentValue;
        footswitch->setOverrideText (s.override_.updateCount > 0 && overrideValue >= 0
                                         ? juce::String::formatted ("Override: PP# %d", overrideValue + 1)
                                         : juce::String());
        footswitch->setCategoryText (s.tapCategory.text, true);
        footswitch->setFunctionText (s.tapCategory.currentValue == 9
                                         ? juce::String::formatted ("PP#%d", s.tapValue1.currentValue)
                                         : s.tapFunction.text,
                                     true);
        footswitch->setCategoryText (s.holdCategory.text, false);
        footswitch->setFunctionText (s.holdCategory.currentValue == 9
                                         ? juce::String::formatted ("PP#%d", s.holdValue1.currentValue)
                                         : s.holdFunction.text,
                                     false);
    }
}

void PkSwitchEditor::fillCategoryList (K3DropDownCtrl* dropDown, uint16_t paramId)
{
    if (dropDown == nullptr || controlManager == nullptr)
        return;
    juce::StringArray labels, names;
    juce::Array<int> ids;
    juce::Array<uint8_t> flags;
    if (! controlManager->getItemList (effectFootController, paramId, labels, names, ids, flags))
        return;
    dropDown->setItemsWithPicker (nullptr, labels, names, ids, flags, -1);
}

//==============================================================================
void PkSwitchEditor::followShowEdits (uint16_t effectId, uint16_t paramId, int32_t value)
{
    if (! showEditsActive || ezMode.currentValue == 1)
        return;
    for (auto* links : { &layoutLinks, &viewLinks })
        for (auto& link : *links)
        {
            if (link.paramId < 0 || link.effectId != effectId || link.paramId != (int) paramId)
                continue;
            receive (link.value, value);
            if (link.skip > 0)
            {
                --link.skip;
                continue;
            }
            if (links == &layoutLinks)
                selectLayout (value - 1, false);
            else
                setView (value - 1);
        }
}
