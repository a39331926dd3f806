#include "footctl/PkSwitchEditor.h"
#include "footctl/PkLayoutLinksDlg.h"

#include "base/ServiceRegistry.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/NamedOperations.h"
#include "footctl/PPSwitchEditor.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

// Editing the current switch: its tap and hold fields, its ring colour and
// the per-preset override, the footswitch rings, and dragging a switch onto
// another.

namespace pkswitchfieldsimpl
{
const char* const noOverrideHelp = "Select a Per-Preset Switch # above to enable the current preset to override "
                                   "this footswitch with custom settings.";
const char* const overrideHelp = "Don't forget to save the preset after making any changes!";

constexpr int commandPerPresetPage = 2513;
constexpr int perPresetCategory = 9;

const juce::Colour activeColour (0xfff0a030);
const juce::Colour inactiveColour (0xff8c8c8c);

bool isNewOrChanged (const EditHold& hold) noexcept
{
    return hold.updateCount == 1 || (hold.updateCount > 1 && hold.previousValue != hold.currentValue);
}
} // namespace pkswitchfieldsimpl

using namespace pkswitchfieldsimpl;

//==============================================================================
PkFunctionFields::Fields PkSwitchEditor::fieldsOf (bool tap) const
{
    const juce::String h = tap ? "Tap" : "Hold";
    PkFunctionFields::Fields f;
    f.category = findFunctionDropDown ("dd" + h + "Category");
    f.function = findFunctionDropDown ("dd" + h + "Function");
    f.display = findFunctionDropDown ("dd" + h + "Display");
    f.custom = findFunctionDropDown ("dd" + h + "Custom");
    for (int i = 0; i < numValues; ++i)
        f.values[(size_t) i] = findFunctionDropDown ("dd" + h + "Value" + juce::String (i + 1));
    f.perPresetEdit = tap ? btnTapPPEdit.get() : btnHoldPPEdit.get();
    return f;
}

int PkSwitchEditor::globalValue (int paramId) const
{
    for (auto* watched : globals)
        if (watched->paramId == paramId)
            return watched->hold.currentValue;
    return 0;
}

//==============================================================================
// The reply of one value of the current switch's columns.
void PkSwitchEditor::takeColumnValue (bool tap, int id, int32_t number)
{
    const int l = currentLayout, s = currentSwitch;
    const int offset = tap ? 0 : 972;
    auto& c = column (tap);
    const auto fields = fieldsOf (tap);

    if (id == 12 * l + s + offset)
    {
        const bool changed = receive (c.category, number);
        if (fields.category != nullptr)
            fields.category->setSelectedId (number, false);
        if (changed)
            rebuildFunctionFields (tap);
        return;
    }
    if (id == 108 + 12 * l + s + offset)
    {
        receive (c.function, number);
        updateFunctionFields (tap);
        return;
    }
    if (id == 216 + 12 * l + s + offset)
    {
        receive (c.display, number);
        updateCustomLabelField (tap);
        return;
    }
    const int valueBase = 324 + offset + 72 * l;
    if (id >= valueBase && id < valueBase + 72)
    {
        const int k = (id - valueBase) / 6, i = (id - valueBase) % 6;
        if (k == s)
        {
            receive (c.values[(size_t) i], number);
            if (c.category.currentValue == 4)
                limitChannelLists (tap, i);
            if (auto* field = fields.values[(size_t) i])
                field->setSelectedId (number, false);
        }
        if (i == 0)
        {
            auto& first = tap ? switches[(size_t) k].tapValue1 : switches[(size_t) k].holdValue1;
            receive (first, number);
            updateSwitchLabels (k);
            if (tap)
                updateRingColour (k);
        }
    }
}

void PkSwitchEditor::rebuildFunctionFields (bool tap)
{
    if (functionFields == nullptr)
        return;
    auto* bound = findWatched (effectGlobal, 67);
    if (functionFields->rebuildFunctionFields (fieldsOf (tap), column (tap), bound != nullptr ? bound->hold.currentValue : 0))
        rereadAll = true;
}

void PkSwitchEditor::updateFunctionFields (bool tap)
{
    if (functionFields == nullptr)
        return;
    static const EditHold none;
    auto* bound = findWatched (effectGlobal, 67);
    if (functionFields->updateFunctionFields (fieldsOf (tap), column (tap), bound != nullptr ? bound->hold : none))
        rereadAll = true;
}

void PkSwitchEditor::updateCustomLabelField (bool tap)
{
    if (functionFields != nullptr)
        functionFields->updateCustomLabelField (fieldsOf (tap), column (tap));
}

void PkSwitchEditor::limitChannelLists (bool tap, int valueIndex)
{
    if (functionFields != nullptr)
        functionFields->limitChannelLists (fieldsOf (tap), column (tap), valueIndex);
}

int PkSwitchEditor::defaultRingColour (int category, int function) const
{
    return PkFunctionFields::defaultRingColour (category, function, [this] (int id) { return globalValue (id); });
}

//==============================================================================
void PkSwitchEditor::sendChosenValue (K3DropDownCtrl& dropDown)
{
    if (functionFields != nullptr)
        functionFields->sendChosenValue (dropDown);
}

void PkSwitchEditor::setRingColour (QVLPaintedButton& swatch)
{
    // The buttons keep their toggle state until the unit's reply shows it.
    swatch.setToggleState (! swatch.getToggleState(), juce::dontSendNotification);
    const int value = (int) swatch.getProperties().getWithDefault ("colourValue", 0);
    sendValue (effectFootController, (uint16_t) (4618 + 12 * currentLayout + currentSwitch), (float) value, false);
    updateRingColour (currentSwitch);
}

void PkSwitchEditor::setOverride (int value)
{
    sendValue (effectPresetPk, (uint16_t) (960 + 12 * currentLayout + currentSwitch), (float) value, true);
}

int PkSwitchEditor::getOverride (int switchIndex) const
{
    if (! juce::isPositiveAndBelow (switchIndex, numSwitches))
        return -1;
    const auto& hold = switches[(size_t) switchIndex].override_;
    return hold.updateCount > 0 ? (int) (int16_t) hold.currentValue : -1;
}

int PkSwitchEditor::getEffectiveRing (int switchIndex) const
{
    return juce::isPositiveAndBelow (switchIndex, numSwitches) ? effectiveRings[(size_t) switchIndex] : -1;
}

bool PkSwitchEditor::isOverlayShown() const
{
    return labelPPOverlay != nullptr && labelPPOverlay->isVisible();
}

void PkSwitchEditor::openPerPresetSwitch (bool tap)
{
    const auto& c = column (tap);
    if (c.category.currentValue != pkswitchfieldsimpl::perPresetCategory || c.values[0].currentValue < 1)
        return;
    // Value 1 names the per-preset switch, 1..24.
    openPerPresetPage (c.values[0].currentValue - 1);
}

void PkSwitchEditor::openOverrideSwitch()
{
    const int value = getOverride (currentSwitch);
    if (value < 0)
        return;
    openPerPresetPage (value);
}

void PkSwitchEditor::openPerPresetPage (int presetSwitch)
{
    // The per-preset page's Definitions view on that switch, then the
    // command that shows it.
    if (auto* page = owner != nullptr ? owner->getPPSwitchEditor() : nullptr)
    {
        page->setView (1);
        if (juce::isPositiveAndBelow (presetSwitch, PPSwitchEditor::numPresetSwitches))
            page->clickPresetSwitch (presetSwitch);
    }
    if (auto* services = ServiceRegistry::getInstance())
        if (auto* commands = services->getPanelCommands())
            commands->performFromMenu (commandPerPresetPage);
}

void PkSwitchEditor::openLayoutLinks()
{
    // The links of the switch being edited: none while no switch is.
    if (currentLayout < 0 || currentSwitch < 0)
        return;
    if (auto* dialog = owner != nullptr ? owner->getPkLayoutLinksDlg() : nullptr)
        dialog->setup (modelByte, currentLayout, currentSwitch);
}

void PkSwitchEditor::dismissOverlay()
{
    if (labelPPOverlay != nullptr)
        labelPPOverlay->setVisible (false);
    overlayDismissed = true;
}

void PkSwitchEditor::updateOverrideArea()
{
    if (! juce::isPositiveAndBelow (currentSwitch, numSwitches))
        return;
    const auto& hold = switches[(size_t) currentSwitch].override_;
    const int value = getOverride (currentSwitch);
    const bool active = value >= 0;

    if (labelOverrideHelp != nullptr)
        labelOverrideHelp->setText (active ? overrideHelp : noOverrideHelp, juce::dontSendNotification);
    if (ddOverride != nullptr)
    {
        ddOverride->setSelectedId (value, false);
        ddOverride->setValueTextColour (active ? activeColour : juce::Colour (0xffe4e4e4));
    }
    if (labelOverride != nullptr)
        labelOverride->setColour (juce::Label::textColourId, active ? activeColour : inactiveColour);
    if (btnOverrideEdit != nullptr)
        btnOverrideEdit->setEnabled (active);
    if (btnOverrideClear != nullptr)
        btnOverrideClear->setEnabled (active);
    if (isNewOrChanged (hold))
        overlayDismissed = false;
    if (labelPPOverlay != nullptr)
        labelPPOverlay->setVisible (active && ! overlayDismissed);
}

void PkSwitchEditor::updateRingColour (int switchIndex)
{
    if (! juce::isPositiveAndBelow (switchIndex, numSwitches))
        return;
    const auto& s = switches[(size_t) switchIndex];
    const int d = s.ring.currentValue;

    if (switchIndex == currentSwitch)
    {
        // The swatch of the switch's own colour is lit and marked.
        const juce::Drawable* mark = skinManager != nullptr && selectionImage.isNotEmpty()
                                         ? skinManager->getDrawable (selectionImage, false)
                                         : nullptr;
        auto light = [&] (QVLPaintedButton* button) {
            if (button == nullptr)
                return;
            const int value = (int) button->getProperties().getWithDefault ("colourValue", -1);
            const bool on = value == d;
            button->setToggleState (on, juce::dontSendNotification);
            const bool isColour = swatches.contains (button);
            if (isColour)
                button->setIcons (on ? mark : nullptr, on ? mark : nullptr, on ? mark : nullptr,
                                  selectionPlacement.toFloat());
        };
        for (auto* swatch : swatches)
            light (swatch);
        light (btnColorDefault.get());
        light (btnColorOff.get());
    }

    // The colour the controller shows.
    int e = d;
    const int z = (int) (int16_t) s.override_.currentValue;
    if (s.override_.updateCount > 0 && z >= 0 && z < 24)
    {
        e = presetRings[(size_t) z].currentValue;
        if (e == 0)
            e = defaultRingColour (s.presetCategory.currentValue, s.presetFunction.currentValue);
    }
    else if (s.tapCategory.currentValue == pkswitchfieldsimpl::perPresetCategory)
    {
        const int p = s.tapValue1.currentValue;
        if (p >= 1 && p <= 24)
            e = presetRings[(size_t) (p - 1)].currentValue;
    }
    else if (d == 0)
    {
        e = defaultRingColour (s.tapCategory.currentValue, s.tapFunction.currentValue);
    }

    if (! juce::isPositiveAndBelow (e, ringImages.size()))
        return;
    effectiveRings[(size_t) switchIndex] = e;
    for (auto& footswitch : footswitches)
    {
        if (footswitch == nullptr || footswitch->getSwitchIndex() != switchIndex)
            continue;
        const auto& name = ringImages[e];
        if (footswitch->getRingImageName() != name && skinManager != nullptr)
        {
            footswitch->setRingImage (name, skinManager->getDrawable (name, false));
            footswitch->repaint();
        }
    }
}

//==============================================================================
void PkSwitchEditor::switchDropped (FootswitchCtrl* source, FootswitchCtrl* target, int mode)
{
    if (device == nullptr || source == nullptr || target == nullptr || source == target)
        return;
    if (device->getOperation (OperationId::swapSwitch).isRunning())
        return;
    device->queueSwapSwitches (currentLayout, source->getSwitchIndex(), target->getSwitchIndex(), mode);
}
