#include "footctl/PkFunctionFields.h"

#include "base/GlobalConfiguration.h"
#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/PkSwitchFunctionTables.h"
#include "device/link/IdentificationMessages.h"
#include "model/BlockChoiceLists.h"
#include "model/EffectIdentifiers.h"
#include "widgets/QVLPaintedButton.h"

const char* const PkFunctionFields::listTooltip = "Click to show menu.";
const char* const PkFunctionFields::numberTooltip = "Double-click to enter value.";
const char* const PkFunctionFields::customTooltip =
    "To use custom display text, set Mini-Display Label to \"Custom\".";

namespace pkfunctionfields
{
// Category and function numbers the fields treat specially.
constexpr int categoryPreset = 2;
constexpr int categoryEffect = 4;
constexpr int categoryPerPreset = 9;
constexpr int numCategories = 14;

bool isNewOrChanged (const EditHold& hold) noexcept
{
    return hold.updateCount == 1 || (hold.updateCount > 1 && hold.previousValue != hold.currentValue);
}

int digitsOf (int n) noexcept
{
    int digits = 1;
    while (n >= 10)
    {
        n /= 10;
        ++digits;
    }
    return digits;
}
} // namespace pkfunctionfields

using namespace pkfunctionfields;

PkFunctionFields::PkFunctionFields (K3DeviceManager* d, K3ControlManager* c, K3GlobalConfiguration* s,
                                    PickerSource p, Sender send)
    : device (d), controls (c), settings (s), pickerSource (std::move (p)), sender (std::move (send))
{
}

//==============================================================================
void PkFunctionFields::fillNameList (K3DropDownCtrl* dropDown, const juce::StringArray& names, int count, int firstId,
                                     int currentId) const
{
    if (dropDown == nullptr)
        return;
    dropDown->closePicker();
    dropDown->clearItems();

    const int used = juce::jmin (juce::jmax (0, count), names.size());
    if (used == 0)
    {
        dropDown->setNumericMode (true);
        dropDown->setTooltip (numberTooltip);
        dropDown->setSelectedId (currentId, false);
        return;
    }

    int kept = 0;
    for (int i = 0; i < used; ++i)
        if (names[i].isNotEmpty())
            ++kept;
    const int digits = digitsOf (kept);

    juce::Array<DropDownItem> items;
    int position = 0;
    for (int i = 0; i < used; ++i)
    {
        if (names[i].isEmpty())
            continue;
        ++position;
        DropDownItem item;
        item.text = juce::String (position).paddedLeft ('0', digits) + "  ";
        item.name = names[i];
        item.id = firstId + i;
        items.add (item);
    }
    dropDown->setNumericMode (false);
    dropDown->setItemListWithPicker (nullptr, items, -1);
    dropDown->setTooltip (listTooltip);
    dropDown->setSelectedId (currentId, false);
}

void PkFunctionFields::fillPresetList (K3DropDownCtrl* dropDown, int currentId) const
{
    if (dropDown == nullptr)
        return;
    juce::StringArray names;
    if (device != nullptr)
        device->getPresetNames (names, false);
    const int start = settings != nullptr ? (int) settings->presetNumberOffset : 0;

    // The number texts as the rest of the editor numbers presets.
    juce::StringArray numbers;
    buildNumberedNameList (start, names.size(), {}, "  ", numbers);
    juce::Array<int> ids;
    for (int j = 0; j < names.size(); ++j)
        ids.add (j);
    dropDown->setNumericMode (false);
    dropDown->setItemsWithPicker (pickerSource != nullptr ? pickerSource() : nullptr, numbers, names, ids, {}, -1);
    dropDown->setTooltip (listTooltip);
    dropDown->setSelectedItemIndex (-1, false);
    dropDown->setSelectedId (currentId, false);
}

void PkFunctionFields::fillCategoryList (K3DropDownCtrl* dropDown, uint16_t effectId, uint16_t paramId) const
{
    if (dropDown == nullptr || controls == nullptr)
        return;
    juce::StringArray labels, names;
    juce::Array<int> ids;
    juce::Array<uint8_t> flags;
    if (! controls->getItemList (effectId, paramId, labels, names, ids, flags))
        return;
    dropDown->setNumericMode (false);
    dropDown->setItemsWithPicker (nullptr, labels, names, ids, flags, -1);
}

//==============================================================================
bool PkFunctionFields::rebuildFunctionFields (const Fields& fields, const Holds& holds, int bound) const
{
    const int category = holds.category.currentValue;
    if (device == nullptr || ! juce::isPositiveAndBelow (category, numCategories))
        return false;
    const auto* record = device->getPkSwitchCategory (category);
    if (record == nullptr)
        return false;

    const int function = holds.function.currentValue;
    fillNameList (fields.function, record->functionNames, record->functionCount, 0, function);

    if (juce::isPositiveAndBelow (function, record->functionCount)
        && function < (int) record->functions.size())
    {
        const auto& f = record->functions[(size_t) function];
        fillNameList (fields.display, f.displayOptions, f.displayOptionCount, 0, holds.display.currentValue);
        for (int i = 0; i < f.valueCount && i < (int) f.detail.values.size() && i < numValues; ++i)
        {
            auto* field = fields.values[(size_t) i];
            if (field == nullptr)
                continue;
            const auto& value = f.detail.values[(size_t) i];
            const int current = holds.values[(size_t) i].currentValue;
            const bool presetList = category == categoryPreset
                                    && ((function == 0 && i == 0) || (function == 2 && i < 2)
                                        || (function == 4 && (i == 2 || i == 3)));
            const bool bounded = category == categoryPreset
                                 && ((function == 1 && i == 0) || (function == 3 && i < 2));
            if (presetList)
                fillPresetList (field, current);
            else if (bounded)
                fillNameList (field, value.names, bound - value.minimum + 1, value.minimum, current);
            else
                fillNameList (field, value.names, value.maximum - value.minimum + 1, value.minimum, current);
        }
    }
    return true;
}

bool PkFunctionFields::updateFunctionFields (const Fields& fields, const Holds& holds, const EditHold& bound) const
{
    if (fields.function != nullptr)
        fields.function->setSelectedId (holds.function.currentValue, false);

    bool rebuilt = false;
    if (isNewOrChanged (holds.function) || isNewOrChanged (bound))
        rebuilt = rebuildFunctionFields (fields, holds, bound.currentValue);

    const int category = holds.category.currentValue, function = holds.function.currentValue;
    for (int i = 0; i < numValues; ++i)
    {
        auto* field = fields.values[(size_t) i];
        if (field == nullptr)
            continue;
        juce::String label;
        if (device != nullptr)
            device->getPkSwitchFunctionLabel (category, function, i, label);
        field->setVisible (label.isNotEmpty());
        if (field->getParamName() != label)
        {
            field->setParamName (label);
            field->repaint();
        }
    }
    if (fields.perPresetEdit != nullptr)
        fields.perPresetEdit->setVisible (category == categoryPerPreset);
    return rebuilt;
}

void PkFunctionFields::updateCustomLabelField (const Fields& fields, const Holds& holds) const
{
    if (fields.display != nullptr)
        fields.display->setSelectedId (holds.display.currentValue, false);
    if (fields.custom == nullptr)
        return;
    juce::String shown;
    if (fields.display != nullptr)
        if (const auto* item = fields.display->getItem (fields.display->getSelectedIndex()))
            shown = item->name;
    const bool custom = shown == "Custom";
    fields.custom->setEnabled (custom);
    fields.custom->setTooltip (custom ? juce::String() : juce::String (customTooltip));
}

int PkFunctionFields::channelCountOfEffect (int position) const
{
    if (device == nullptr)
        return 0;
    FirmwareVersion firmware;
    if (! device->getFirmwareInfo (firmware, false))
        return 0;
    const uint32_t major = firmware.major & ~0x40u;
    const int effectId = getBlockChoiceEntry (major, firmware.minor, false, 0, position);
    if (effectId <= 0)
        return 0;
    return getBlockTypeChannelCount (getBlockTypeOfEffect ((uint16_t) effectId));
}

void PkFunctionFields::limitChannelLists (const Fields& fields, const Holds& holds, int valueIndex) const
{
    if (valueIndex != 0 || device == nullptr || holds.category.currentValue != categoryEffect)
        return;
    const int n = channelCountOfEffect (holds.values[0].currentValue);
    if (n <= 0)
        return;
    const auto* record = device->getPkSwitchCategory (categoryEffect);
    const int function = holds.function.currentValue;
    if (record == nullptr || ! juce::isPositiveAndBelow (function, (int) record->functions.size()))
        return;
    const auto& values = record->functions[(size_t) function].detail.values;

    auto cut = [&] (int i, int count) {
        if (! juce::isPositiveAndBelow (i, (int) values.size()) || fields.values[(size_t) i] == nullptr)
            return;
        const auto& value = values[(size_t) i];
        fillNameList (fields.values[(size_t) i], value.names, count, value.minimum,
                      holds.values[(size_t) i].currentValue);
    };
    switch (function)
    {
        case 1: cut (1, n); break;
        case 2: cut (1, n); cut (2, n); break;
        case 3: cut (3, n); cut (4, n < 2 ? 1 : n - 1); break;
        default: break;
    }
}

//==============================================================================
void PkFunctionFields::sendChosenValue (K3DropDownCtrl& dropDown) const
{
    const int paramId = dropDown.getParamId();
    if (paramId == QVLEffectParam::unboundParamId || sender == nullptr)
        return;
    const uint16_t effectId = dropDown.getEffectId();

    if (isCustomLabelAddress (paramId))
    {
        // Eleven characters, 0 after the end of the text.
        const auto text = dropDown.getTypedText().trim();
        for (int i = 0; i < customCharacters; ++i)
        {
            const float code = i < text.length() ? (float) (int) text[i] : 0.0f;
            sender (effectId, (uint16_t) (paramId + i), code, false, 9);
        }
        return;
    }
    if (! dropDown.hasChoice())
        return;
    sender (effectId, (uint16_t) paramId, (float) dropDown.getSelectedId(), true, 9);
}

int PkFunctionFields::defaultRingColour (int category, int function, const std::function<int (int)>& globalValue)
{
    auto global = [&] (int id) { return globalValue != nullptr ? globalValue (id) : 12; };
    if (category >= 1 && category <= 7)
        return global (6104 + category);
    switch (category)
    {
        case 10: return global (7502);
        case 11: return global (14645);
        case 12: return global (14646);
        case 13: return global (14647);
        case 8:
        {
            static constexpr int looper[] = { 1, 4, 2, 5, 7, 9 };
            return juce::isPositiveAndBelow (function, 6) ? looper[function] : 12;
        }
        default: return 12;
    }
}

void createColourSwatches (const SkinManager* skin, const juce::XmlElement& section, const juce::XmlElement& props,
                           juce::Point<int> origin, int count, juce::ChangeListener* listener,
                           juce::Component& parent, juce::OwnedArray<QVLPaintedButton>& swatches)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skin, &props, record);
    for (auto* element : section.getChildWithTagNameIterator ("Widget-color"))
    {
        if (swatches.size() >= count)
            break;
        auto copy = record;
        const auto at = parseSkinRectangleInt (element->getStringAttribute ("bounds")).getPosition();
        copy.bounds.setPosition (origin.x + at.x, origin.y + at.y);
        copy.fillNormalColor1 = juce::Colour (parseSkinColour (element->getStringAttribute ("fillColor")));
        copy.fillNormalColor2 = copy.fillNormalColor1;
        copy.fillDownColor1 = copy.fillNormalColor1;
        copy.fillDownColor2 = copy.fillNormalColor1;
        copy.fillOverColor1 = copy.fillNormalColor1;
        copy.fillOverColor2 = copy.fillNormalColor1;
        copy.toolTip = element->getStringAttribute ("name");
        copy.accessibilityLabel = copy.toolTip;
        auto button = createQVLPaintedButton (copy);
        if (button == nullptr)
            continue;
        button->setName ("swatch" + juce::String (swatches.size() + 1));
        button->setTooltip (copy.toolTip);
        button->getProperties().set ("colourValue", swatches.size() + 1);
        button->addChangeListener (listener);
        parent.addAndMakeVisible (*button);
        swatches.add (button.release());
    }
}
