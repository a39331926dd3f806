#include "footctl/PPSwitchEditor.h"

#include "base/GlobalConfiguration.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/PPFootSwitchCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/NamedOperations.h"
#include "device/link/MidiProcessing.h"
#include "model/ObjectSetCnt.h"
#include "platform/ProgramClock.h"
#include "skin/K3SkinManager.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <cmath>

// Showing and closing the page, what it reads from the unit on each refresh
// pass, and the unit's replies.

namespace ppswitchlink
{
// The refresh interval of the foot-controller pages in the settings' record.
constexpr int ppRefreshIntervalIndex = 7;
constexpr int ppCategoryLooper = 8;

// The number of a value-and-text reply: a finite value is rounded and
// clamped to the unit's 16-bit range, anything else reads as 0.
int32_t ppNumberOf (const ParamValue& value)
{
    if (! std::isfinite (value.value))
        return 0;
    return (int32_t) juce::jlimit (-32768.0f, 65535.0f, std::round (value.value));
}

// The unit's 16-bit word as the signed value it stands for.
int32_t ppSignedWord (int32_t value)
{
    return (int32_t) (int16_t) (uint16_t) (value & 0xffff);
}
} // namespace ppswitchlink

using namespace ppswitchlink;

//==============================================================================
void PPSwitchEditor::showPage()
{
    // 1. Any preset is new to the page.
    lastPresetSeen = -1;

    // 2. Who the unit is.
    DeviceInfo info;
    bool haveInfo = false;
    if (device != nullptr)
    {
        if (device->getFirmwareInfo (firmware, false))
        {
            firmware.major &= ~0x40u;
            modelByte = (uint8_t) firmware.model;
            codec.setModel (modelByte);
        }
        haveInfo = device->getDeviceInfo (info);
    }

    // 3. The preset names the preset lists need.
    if (device != nullptr)
    {
        juce::StringArray names;
        device->getPresetNames (names, false);
        const auto count = (int) presetCountForModel (firmware, haveInfo ? &info : nullptr);
        if (names.size() != count && ! device->getOperation (OperationId::refreshPresetNames).isRunning()
            && device->isConnected())
            device->queueRefreshPresetNames();
    }

    // 4, 5. Listen, and fill the category lists.
    if (device != nullptr)
        device->addChangeListener (this);
    if (functionFields != nullptr)
    {
        functionFields->fillCategoryList (findFunctionDropDown ("ddTapCategory"), effectPresetPk, paramTapCategory);
        functionFields->fillCategoryList (findFunctionDropDown ("ddHoldCategory"), effectPresetPk, paramHoldCategory);
    }

    // 6. Show.
    setVisible (true);
    toFront (false);
    if (view == 1)
        if (auto* first = findFunctionDropDown ("ddTapCategory"); first != nullptr && first->isShowing())
            first->grabKeyboardFocus();
}

void PPSwitchEditor::closePage()
{
    if (device != nullptr)
        device->removeChangeListener (this);
    setVisible (false);
    markPendingCancellable();
}

//==============================================================================
void PPSwitchEditor::refreshFromDevice()
{
    const bool dialogOpen = owner != nullptr && owner->getOpenDialog() != nullptr;
    if (isVisible() && ! dialogOpen)
    {
        // 1.1 A preset the page has not seen asks the unit to report the
        // Preset PK block of it.
        int preset = -1;
        if (device != nullptr && device->getCurrentPresetNumber (preset) && preset != lastPresetSeen)
        {
            lastPresetSeen = preset;
            device->sendCommand86ForEffect (effectPresetPk);
        }

        // 1.2 A pass when the interval has run out and the transport is
        // not busy; a busy transport leaves the force flags and counters
        // for the next pass.
        const auto now = ProgramClock::reading();
        const int interval = configuration != nullptr ? (int) configuration->refreshIntervals[ppRefreshIntervalIndex] : 0;
        const auto elapsed = (int64_t) std::abs ((int64_t) (int32_t) (now - lastRefreshTime));
        if (interval != 0 && elapsed > interval)
        {
            lastRefreshTime = now;
            auto* midi = device != nullptr ? device->getTransport() : nullptr;
            const int queued = midi != nullptr ? midi->getNumQueuedRequests() : 0;
            if (queued < maxQueuedRequests)
            {
                refreshPass (now, viewChanged || rereadAll);
                viewChanged = false;
                rereadAll = false;
                watchedBlocks.markAllSeen();
                pollWatchedItems();
            }
        }
    }

    // 2. The paste button follows the override clipboard, the copy button
    // the rows read; then the replies.
    if (btnPasteAll != nullptr && btnPasteAll->isEnabled() != overrideClipboard.filled)
        btnPasteAll->setEnabled (overrideClipboard.filled);
    processReplies();
    if (btnCopyAll != nullptr && btnCopyAll->isEnabled() != allOverridesRead())
        btnCopyAll->setEnabled (allOverridesRead());
    // A column is copied only once all of it was read.
    for (const bool tap : { true, false })
        if (auto* button = (tap ? btnTapCopy : btnHoldCopy).get())
            if (button->isEnabled() != isColumnRead (tap))
                button->setEnabled (isColumnRead (tap));
}

bool PPSwitchEditor::due (uint16_t effectId, EditHold& hold, bool force)
{
    HoldTimer timer (hold.length);
    timer.active = hold.held;
    timer.start = hold.start;
    const bool result = needsRefresh (&watchedBlocks, (int16_t) effectId, &timer);
    hold.held = timer.active;
    // A value the page has never had is asked until a request is on its
    // way, and again when that request's reply was lost.
    return force || result || hold.awaitsReading();
}

void PPSwitchEditor::askValue (uint16_t effectId, uint16_t paramId, EditHold& hold, uint32_t now)
{
    requestParameter (effectId, paramId);
    hold.held = true;
    hold.start = now;
}

void PPSwitchEditor::askValueAndText (uint16_t effectId, uint16_t paramId, EditHold& hold, uint32_t now)
{
    requestParameterValue (effectId, paramId);
    hold.held = true;
    hold.start = now;
}

void PPSwitchEditor::refreshPass (uint32_t now, bool force)
{
    ++passCount;
    if (view == 1)
        refreshDefinitions (now, force);
    else
        refreshOverrides (now, force);
}

void PPSwitchEditor::refreshDefinitions (uint32_t now, bool force)
{
    if (parentDefinitions == nullptr || ! parentDefinitions->isVisible())
        return;

    // 1. The Global values: by their counters and holds only.
    if (due (effectGlobal, bankSize.hold, false))
        askValue (effectGlobal, bankSize.paramId, bankSize.hold, now);
    for (auto& ring : defaultRings)
        if (due (effectGlobal, ring.hold, false))
            askValue (effectGlobal, ring.paramId, ring.hold, now);

    // 2. Every switch's ring, tap and hold texts.
    for (int d = 0; d < numPresetSwitches; ++d)
    {
        auto& s = presetSwitches[(size_t) d];
        if (due (effectPresetPk, s.ring, force))
            askValue (effectPresetPk, (uint16_t) (paramRingColour + d), s.ring, now);
        if (due (effectPresetPk, s.tapCategory, force))
            askValueAndText (effectPresetPk, (uint16_t) (paramTapCategory + d), s.tapCategory, now);
        if (due (effectPresetPk, s.tapFunction, force))
            askValueAndText (effectPresetPk, (uint16_t) (paramTapFunction + d), s.tapFunction, now);
        if (s.readTapFunctionDefinition)
        {
            s.readTapFunctionDefinition = false;
            requestParamInfo (effectPresetPk, (uint16_t) (paramTapFunction + d));
        }
        if (due (effectPresetPk, s.holdCategory, force))
            askValueAndText (effectPresetPk, (uint16_t) (paramHoldCategory + d), s.holdCategory, now);
        if (due (effectPresetPk, s.holdFunction, force))
            askValueAndText (effectPresetPk, (uint16_t) (paramHoldFunction + d), s.holdFunction, now);
    }

    // 3. The selected switch's columns; of the values only those shown.
    const int s = selected;
    for (const bool tap : { true, false })
    {
        auto& c = column (tap);
        const int base = tap ? 0 : paramHoldCategory;
        if (due (effectPresetPk, c.category, force))
            askValue (effectPresetPk, (uint16_t) (base + paramTapCategory + s), c.category, now);
        if (due (effectPresetPk, c.function, force))
            askValue (effectPresetPk, (uint16_t) (base + paramTapFunction + s), c.function, now);
        if (due (effectPresetPk, c.display, force))
            askValue (effectPresetPk, (uint16_t) (base + paramTapDisplay + s), c.display, now);
        if (due (effectPresetPk, c.custom, force))
            askValueAndText (effectPresetPk, (uint16_t) ((tap ? paramTapCustom : paramHoldCustom) + 11 * s), c.custom,
                             now);
        for (int i = 0; i < numValues; ++i)
        {
            auto* field = findFunctionDropDown ((tap ? "ddTapValue" : "ddHoldValue") + juce::String (i + 1));
            if (field == nullptr || ! field->isVisible())
                continue;
            if (due (effectPresetPk, c.values[(size_t) i], force))
                askValue (effectPresetPk, (uint16_t) ((tap ? paramTapValues : paramHoldValues) + 6 * s + i),
                          c.values[(size_t) i], now);
        }
    }
}

void PPSwitchEditor::refreshOverrides (uint32_t now, bool force)
{
    if (parentOverrides == nullptr || ! parentOverrides->isVisible())
        return;

    for (int l = 0; l < numLayouts; ++l)
        if (due (effectFootController, layoutNames[(size_t) l], force))
            askValueAndText (effectFootController, (uint16_t) (1944 + 32 * l), layoutNames[(size_t) l], now);

    for (int l = 0; l < numLayouts; ++l)
        for (int s = 0; s < numSwitches; ++s)
        {
            auto& row = rows[(size_t) (12 * l + s)];
            if (due (effectFootController, row.tapCategory, force))
                askValueAndText (effectFootController, (uint16_t) (12 * l + s), row.tapCategory, now);
            if (due (effectFootController, row.tapFunction, force))
                askValueAndText (effectFootController, (uint16_t) (108 + 12 * l + s), row.tapFunction, now);
            if (due (effectPresetPk, row.override_, force))
                askValue (effectPresetPk, (uint16_t) (paramOverrides + 12 * l + s), row.override_, now);
        }
}

//==============================================================================
bool PPSwitchEditor::receive (EditHold& hold, int32_t value)
{
    hold.held = false;
    hold.previousValue = hold.currentValue;
    hold.currentValue = value;
    ++hold.updateCount;
    return isNewOrChanged (hold);
}

bool PPSwitchEditor::isNewOrChanged (const EditHold& hold) noexcept
{
    return hold.updateCount == 1 || (hold.updateCount > 1 && hold.previousValue != hold.currentValue);
}

void PPSwitchEditor::parameterValueReceived (ParamValue& value)
{
    const int id = value.paramId;
    const auto number = ppNumberOf (value);

    if (value.effectId == effectPresetPk)
    {
        if (id < paramTapFunction + numPresetSwitches)
        {
            // Tap category or function of switch d.
            const bool category = id < paramTapFunction;
            const int d = category ? id : id - paramTapFunction;
            auto& s = presetSwitches[(size_t) d];
            auto& hold = category ? s.tapCategory : s.tapFunction;
            const bool changed = receive (hold, number);
            hold.text = value.displayText;
            if (category && changed && number == ppCategoryLooper)
                s.readTapFunctionDefinition = true;
            updateSwitchTexts (d);
            updatePresetRing (d);
        }
        else if (id >= paramHoldCategory && id < paramHoldFunction + numPresetSwitches)
        {
            const bool category = id < paramHoldFunction;
            const int d = category ? id - paramHoldCategory : id - paramHoldFunction;
            auto& s = presetSwitches[(size_t) d];
            auto& hold = category ? s.holdCategory : s.holdFunction;
            receive (hold, number);
            hold.text = value.displayText;
            updateSwitchTexts (d);
        }
        else if (id >= paramTapCustom && id < paramOverrides)
        {
            // A custom label: only the selected switch's first character
            // carries the whole text.
            const bool tap = id < paramHoldCustom;
            const int first = (tap ? paramTapCustom : paramHoldCustom) + 11 * selected;
            if (id == first)
            {
                auto& hold = column (tap).custom;
                receive (hold, number);
                hold.text = value.displayText;
                if (auto* field = findFunctionDropDown (tap ? "ddTapCustom" : "ddHoldCustom"))
                    field->selectItemByText (value.displayText);
            }
        }
    }
    else if (value.effectId == effectFootController)
    {
        if (id < 2 * numRows)
        {
            const bool category = id < numRows;
            const int row = category ? id : id - numRows;
            auto& hold = category ? rows[(size_t) row].tapCategory : rows[(size_t) row].tapFunction;
            receive (hold, number);
            hold.text = value.displayText;
            updateRow (row / 12, row % 12);
        }
        else if (id >= 1944 && id < 1944 + 32 * numLayouts)
        {
            // The first parameter of a name carries the whole name.
            const int l = (id - 1944) / 32;
            if ((id - 1944) % 32 == 0)
            {
                auto& hold = layoutNames[(size_t) l];
                receive (hold, number);
                hold.text = value.displayText;
                if (auto* header = headers[(size_t) l].get())
                    header->setText (juce::String::formatted ("LAYOUT %d: ", l + 1) + value.displayText.trim(),
                                     juce::dontSendNotification);
            }
        }
    }

    // The unit answers every write with the new value and text: the last
    // write of a paste is the sign to read everything again.
    if (confirmationWatch.armed && confirmationWatch.effectId == value.effectId
        && confirmationWatch.paramId == value.paramId)
    {
        confirmationWatch.armed = false;
        rereadAll = true;
    }
}

void PPSwitchEditor::parameterReceived (ParamValue& value)
{
    const int id = value.paramId;
    const int32_t number = ppSignedWord (value.valueIndex);

    if (value.effectId == effectPresetPk)
    {
        if (id < paramTapCustom)
        {
            // A value of the tap (below 216) or hold column. Only the
            // selected switch's values are taken: a reply of a switch shown
            // before would otherwise land in this one's fields.
            const bool tap = id < paramHoldCategory;
            const int relative = tap ? id : id - paramHoldCategory;
            takeColumnValue (tap, relative, number);
        }
        else if (id >= paramOverrides && id < paramOverrides + numRows)
        {
            const int row = id - paramOverrides;
            receive (rows[(size_t) row].override_, number);
            updateRow (row / 12, row % 12);
        }
        else if (id >= paramRingColour && id < paramRingColour + numPresetSwitches)
        {
            const int d = id - paramRingColour;
            receive (presetSwitches[(size_t) d].ring, number);
            updatePresetRing (d);
        }
    }
    else if (value.effectId == effectGlobal)
    {
        if (id == bankSize.paramId)
            receive (bankSize.hold, number);
        for (auto& ring : defaultRings)
            if (id == ring.paramId)
            {
                receive (ring.hold, number);
                for (int d = 0; d < numPresetSwitches; ++d)
                    updatePresetRing (d);
            }
    }
}

void PPSwitchEditor::takeColumnValue (bool tap, int relative, int32_t number)
{
    // relative: the family's parameter with the hold offset taken off.
    const int s = selected;
    auto& c = column (tap);
    const auto fields = fieldsOf (tap);

    if (relative < paramTapFunction)
    {
        if (relative != s)
            return;
        const bool changed = receive (c.category, number);
        if (fields.category != nullptr)
            fields.category->setSelectedId (number, false);
        if (changed && functionFields != nullptr)
            functionFields->rebuildFunctionFields (fields, c, heldBankSize());
    }
    else if (relative < paramTapDisplay)
    {
        if (relative - paramTapFunction != s)
            return;
        receive (c.function, number);
        if (functionFields != nullptr)
            functionFields->updateFunctionFields (fields, c, bankSize.hold);
    }
    else if (relative < paramTapValues)
    {
        if (relative - paramTapDisplay != s)
            return;
        receive (c.display, number);
        if (functionFields != nullptr)
            functionFields->updateCustomLabelField (fields, c);
    }
    else if (relative < paramHoldCategory)
    {
        const int k = (relative - paramTapValues) / 6, i = (relative - paramTapValues) % 6;
        if (k != s)
            return;
        receive (c.values[(size_t) i], number);
        if (c.category.currentValue == 4 && functionFields != nullptr)
            functionFields->limitChannelLists (fields, c, i);
        if (auto* field = fields.values[(size_t) i])
            field->setSelectedId (number, false);
    }
}

//==============================================================================
PkFunctionFields::Fields PPSwitchEditor::fieldsOf (bool tap) const
{
    const juce::String h = tap ? "Tap" : "Hold";
    PkFunctionFields::Fields f;
    f.category = findFunctionDropDown ("dd" + h + "Category");
    f.function = findFunctionDropDown ("dd" + h + "Function");
    f.display = findFunctionDropDown ("dd" + h + "Display");
    f.custom = findFunctionDropDown ("dd" + h + "Custom");
    for (int i = 0; i < numValues; ++i)
        f.values[(size_t) i] = findFunctionDropDown ("dd" + h + "Value" + juce::String (i + 1));
    return f;
}

int PPSwitchEditor::globalValue (int paramId) const
{
    if (paramId == bankSize.paramId)
        return bankSize.hold.currentValue;
    for (const auto& ring : defaultRings)
        if (ring.paramId == paramId)
            return ring.hold.currentValue;
    return 0;
}

int PPSwitchEditor::heldBankSize() const
{
    return bankSize.hold.currentValue;
}

int PPSwitchEditor::defaultRingColour (int category, int function) const
{
    // As the layout page's rule, but a category without a colour of its own
    // shows the Default ring.
    if (category == 0)
        return 12;
    if (category == 9 || category > 13 || category < 0)
        return 0;
    return PkFunctionFields::defaultRingColour (category, function, [this] (int id) { return globalValue (id); });
}

int PPSwitchEditor::getOverride (int layout, int switchIndex) const
{
    if (! juce::isPositiveAndBelow (layout, numLayouts) || ! juce::isPositiveAndBelow (switchIndex, numSwitches))
        return -1;
    const auto& hold = rows[(size_t) (12 * layout + switchIndex)].override_;
    return hold.updateCount > 0 ? (int) (int16_t) hold.currentValue : -1;
}

bool PPSwitchEditor::allOverridesRead() const noexcept
{
    for (const auto& row : rows)
        if (row.override_.updateCount == 0)
            return false;
    return true;
}

int PPSwitchEditor::getRingColour (int d) const
{
    return juce::isPositiveAndBelow (d, numPresetSwitches) ? presetSwitches[(size_t) d].ring.currentValue : -1;
}

int PPSwitchEditor::getShownRing (int d) const
{
    return juce::isPositiveAndBelow (d, numPresetSwitches) ? shownRings[(size_t) d] : -1;
}

//==============================================================================
void PPSwitchEditor::updateSwitchTexts (int d)
{
    auto* footswitch = getFootswitch (d);
    if (footswitch == nullptr)
        return;
    const auto& s = presetSwitches[(size_t) d];
    footswitch->setCategoryText (s.tapCategory.text, true);
    footswitch->setFunctionText (s.tapFunction.text, true);
    footswitch->setCategoryText (s.holdCategory.text, false);
    footswitch->setFunctionText (s.holdFunction.text, false);
}

void PPSwitchEditor::updateRow (int layout, int switchIndex)
{
    const int index = 12 * layout + switchIndex;
    const auto& row = rows[(size_t) index];
    auto& widgets = rowWidgets[(size_t) index];
    if (widgets.type != nullptr)
        widgets.type->setText (row.tapCategory.text.trim() + ", " + row.tapFunction.text.trim(),
                               juce::dontSendNotification);

    const int value = getOverride (layout, switchIndex);
    if (widgets.dropDown != nullptr)
    {
        widgets.dropDown->setSelectedId (value, false);
        widgets.dropDown->setValueTextColour (value >= 0 ? juce::Colour (0xfff0a030) : juce::Colour (0xffe4e4e4));
    }
    if (widgets.edit != nullptr)
    {
        widgets.edit->setVisible (value >= 0);
        widgets.edit->getProperties().set ("target", value);
    }
}

void PPSwitchEditor::updatePresetRing (int d)
{
    if (! juce::isPositiveAndBelow (d, numPresetSwitches))
        return;
    const auto& s = presetSwitches[(size_t) d];
    const int stored = s.ring.currentValue;
    const int shown = stored == 0 ? defaultRingColour (s.tapCategory.currentValue, s.tapFunction.currentValue) : stored;

    if (d == selected)
    {
        // The button of the stored colour is lit; the swatch marked.
        const juce::Drawable* mark = skinManager != nullptr && selectionImage.isNotEmpty()
                                         ? skinManager->getDrawable (selectionImage, false)
                                         : nullptr;
        auto light = [&] (QVLPaintedButton* button, bool isSwatch) {
            if (button == nullptr)
                return;
            const bool on = (int) button->getProperties().getWithDefault ("colourValue", -1) == stored;
            button->setToggleState (on, juce::dontSendNotification);
            if (isSwatch)
                button->setIcons (on ? mark : nullptr, on ? mark : nullptr, on ? mark : nullptr,
                                  selectionPlacement.toFloat());
        };
        for (auto* swatch : swatches)
            light (swatch, true);
        light (btnColorDefault.get(), false);
        light (btnColorOff.get(), false);
    }

    if (! juce::isPositiveAndBelow (shown, ringImages.size()))
        return;
    shownRings[(size_t) d] = shown;
    if (auto* footswitch = getFootswitch (d))
    {
        const auto& name = ringImages[shown];
        if (footswitch->getRingImageName() != name && skinManager != nullptr)
            footswitch->setRingImage (name, skinManager->getDrawable (name, false));
    }
}
