#include "footctl/PkSwitchEditor.h"

#include "base/GlobalConfiguration.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "device/engine/NamedOperations.h"
#include "device/link/MidiProcessing.h"
#include "model/ObjectSetCnt.h"
#include "platform/ProgramClock.h"
#include "widgets/PanelHost.h"
#include "widgets/TarqonReadout.h"

// Showing and hiding the page, and what it reads from the unit on each
// refresh pass.

namespace pkswitchlink
{
// The refresh interval of the pages' value reads in the settings' record.
constexpr int refreshIntervalIndex = 7;

// The parameter addresses of one switch (layout L, switch S).
uint16_t tapCategoryId (int l, int s) { return (uint16_t) (12 * l + s); }
uint16_t tapFunctionId (int l, int s) { return (uint16_t) (108 + 12 * l + s); }
uint16_t tapDisplayId (int l, int s) { return (uint16_t) (216 + 12 * l + s); }
uint16_t tapValueId (int l, int s, int i) { return (uint16_t) (324 + 72 * l + 6 * s + i); }
uint16_t holdOffset() { return 972; }
uint16_t tapCustomId (int l, int s) { return (uint16_t) (2241 + 132 * l + 11 * s); }
uint16_t holdCustomId (int l, int s) { return (uint16_t) (3429 + 132 * l + 11 * s); }
uint16_t ringId (int l, int s) { return (uint16_t) (4618 + 12 * l + s); }
uint16_t overrideId (int l, int s) { return (uint16_t) (960 + 12 * l + s); }
uint16_t presetRingId (int k) { return (uint16_t) (1069 + k); }
} // namespace pkswitchlink

using namespace pkswitchlink;

//==============================================================================
void PkSwitchEditor::activate()
{
    // 1. Who the unit is.
    if (device != nullptr)
    {
        device->getFirmwareInfo (firmware, false);
        firmware.major &= ~0x40u;
        modelByte = firmware.model;
        codec.setModel (modelByte);
    }

    // 2. The preset names the lists of preset functions need.
    if (device != nullptr)
    {
        juce::StringArray names;
        device->getPresetNames (names, false);
        DeviceInfo info;
        const bool haveInfo = device->getDeviceInfo (info);
        const auto count = (int) presetCountForModel (firmware, haveInfo ? &info : nullptr);
        if (names.size() != count && device->isConnected()
            && ! device->getOperation (OperationId::refreshPresetNames).isRunning())
            device->queueRefreshPresetNames();
    }

    // 3. The per-block state poll of the grid is of no use on this page.
    if (device != nullptr)
        device->setSecondaryPollingEnabled (false);

    // 4. The addresses newer firmware adds: the PK-6 order and the pressed
    // switch, and the controllers' view parameters.
    pk6OrderNamed = false;
    pressedSwitchParam = paramEzSwitch;
    viewParamBase = -1;
    if (device != nullptr)
    {
        uint16_t e1 = 0, p1 = 0, e2 = 0, p2 = 0;
        if (device->getParamAddressesSince0605 (e1, p1, e2, p2))
        {
            pk6OrderNamed = true;
            pk6Order.effectId = e1;
            pk6Order.paramId = p1;
            pressedSwitchParam = p2;
        }
        uint16_t base = 0;
        if (device->getParamIdSince1204 (base))
            viewParamBase = base;
    }

    // 5. Listen, fill the category lists, read the layout afresh and show.
    if (device != nullptr)
        device->addChangeListener (this);
    fillCategoryList (findFunctionDropDown ("ddTapCategory"), 0);
    fillCategoryList (findFunctionDropDown ("ddHoldCategory"), holdOffset());
    EditHold::reset (pk6Order.hold, 0);
    selectLayout (currentLayout, true);
    active = true;
    setVisible (true);
    toFront (false);
    if (auto* first = findFunctionDropDown ("ddTapCategory"); first != nullptr && first->isShowing())
        first->grabKeyboardFocus();
}

void PkSwitchEditor::deactivate()
{
    active = false;
    if (device != nullptr)
        device->removeChangeListener (this);
    // The copy's end will not reach the page any more.
    dropWantedExport();
    setVisible (false);

    for (auto* field : { editLayoutNumber.get(), editLayoutName.get() })
        if (field != nullptr && field->isEditorOpen())
            field->hideEditor();

    if (device != nullptr)
        device->setSecondaryPollingEnabled (true);

    markPendingCancellable();

    // A player's EZ mode ends with the page.
    if (ezMode.currentValue == 1)
    {
        sendValue (effectFootController, paramEzMode, 0.0f, false);
        EditHold::reset (ezMode, 0);
        updateEzModeControls();
    }
}

//==============================================================================
void PkSwitchEditor::refreshFromDevice()
{
    const bool dialogOpen = owner != nullptr && owner->getOpenDialog() != nullptr;
    if (isVisible() && ! dialogOpen)
    {
        const auto now = ProgramClock::reading();
        const int interval = configuration != nullptr ? (int) configuration->refreshIntervals[refreshIntervalIndex] : 0;
        auto* midi = device != nullptr ? device->getTransport() : nullptr;
        const int queued = midi != nullptr ? midi->getNumQueuedRequests() : 0;
        const auto elapsed = (int64_t) std::abs ((int64_t) (int32_t) (now - lastPassTime));
        if (interval != 0 && elapsed > interval && queued < maxQueuedRequests)
            refreshPass (now);
    }
    processReplies();

    // A column is copied only once all of it was read.
    for (const bool tap : { true, false })
        if (auto* button = (tap ? btnTapCopy : btnHoldCopy).get())
            if (button->isEnabled() != isColumnRead (tap))
                button->setEnabled (isColumnRead (tap));
}

bool PkSwitchEditor::due (uint16_t effectId, EditHold& hold)
{
    // The counters decide where the unit keeps them; elsewhere the hold of
    // the last request does.
    HoldTimer timer (hold.length);
    timer.active = hold.held;
    timer.start = hold.start;
    const bool result = needsRefresh (&watchedBlocks, (int16_t) effectId, &timer);
    hold.held = timer.active;
    // A value the page has never had is asked until a request is on its
    // way, and again when that request's reply was lost.
    return rereadAll || result || hold.awaitsReading();
}

bool PkSwitchEditor::dueByCounters (EditHold& hold)
{
    if (rereadAll || hold.awaitsReading())
        return true;
    if (watchedBlocks.countersSupported())
        return watchedBlocks.hasChanged ((int16_t) effectFootController);
    return ! hold.held || ProgramClock::elapsed (hold.start, ProgramClock::reading()) > hold.length;
}

void PkSwitchEditor::askValue (uint16_t effectId, uint16_t paramId, EditHold& hold, uint32_t now)
{
    requestParameter (effectId, paramId);
    hold.held = true;
    hold.start = now;
}

void PkSwitchEditor::askValueAndText (uint16_t effectId, uint16_t paramId, EditHold& hold, uint32_t now)
{
    requestParameterValue (effectId, paramId);
    hold.held = true;
    hold.start = now;
}

void PkSwitchEditor::askColumn (bool tap, uint32_t now)
{
    const int l = currentLayout, s = currentSwitch;
    auto& c = column (tap);
    const uint16_t offset = tap ? 0 : holdOffset();
    if (due (effectFootController, c.category))
        askValue (effectFootController, (uint16_t) (tapCategoryId (l, s) + offset), c.category, now);
    if (due (effectFootController, c.function))
        askValue (effectFootController, (uint16_t) (tapFunctionId (l, s) + offset), c.function, now);
    if (due (effectFootController, c.display))
        askValue (effectFootController, (uint16_t) (tapDisplayId (l, s) + offset), c.display, now);
    if (due (effectFootController, c.custom))
        askValueAndText (effectFootController, tap ? tapCustomId (l, s) : holdCustomId (l, s), c.custom, now);
    for (int i = 0; i < numValues; ++i)
    {
        auto* field = findFunctionDropDown ((tap ? "ddTapValue" : "ddHoldValue") + juce::String (i + 1));
        if (field == nullptr || ! field->isVisible())
            continue;
        if (due (effectFootController, c.values[(size_t) i]))
            askValue (effectFootController, (uint16_t) (tapValueId (l, s, i) + offset), c.values[(size_t) i], now);
    }
}

void PkSwitchEditor::askSwitch (int k, uint32_t now)
{
    const int l = currentLayout;
    auto& s = switches[(size_t) k];

    if (due (effectFootController, s.ring))
        askValue (effectFootController, ringId (l, k), s.ring, now);
    if (due (effectPresetPk, s.override_))
        askValue (effectPresetPk, overrideId (l, k), s.override_, now);

    // The per-preset switch Z that overrides this one: its category and
    // function (for its default ring colour) and its ring colour.
    const int z = (int) (int16_t) s.override_.currentValue;
    if (z >= 0 && z < 24)
    {
        if (due (effectPresetPk, s.presetCategory))
            askValueAndText (effectPresetPk, (uint16_t) z, s.presetCategory, now);
        if (due (effectPresetPk, s.presetFunction))
            askValueAndText (effectPresetPk, (uint16_t) (z + 24), s.presetFunction, now);
        if (due (effectPresetPk, presetRings[(size_t) z]))
            askValue (effectPresetPk, presetRingId (z), presetRings[(size_t) z], now);
    }

    if (due (effectFootController, s.tapCategory))
        askValueAndText (effectFootController, tapCategoryId (l, k), s.tapCategory, now);
    if (s.tapCategory.currentValue == 9)
    {
        if (due (effectFootController, s.tapValue1))
            askValue (effectFootController, tapValueId (l, k, 0), s.tapValue1, now);
        const int p = s.tapValue1.currentValue;
        if (p >= 1 && p <= 24 && due (effectPresetPk, presetRings[(size_t) (p - 1)]))
            askValue (effectPresetPk, (uint16_t) (1068 + p), presetRings[(size_t) (p - 1)], now);
    }
    if (due (effectFootController, s.tapFunction))
        askValueAndText (effectFootController, tapFunctionId (l, k), s.tapFunction, now);
    if (s.definitionWanted && ! s.definitionAsked)
    {
        s.definitionAsked = true;
        s.definitionWanted = false;
        requestParamInfo (effectFootController, tapFunctionId (l, k));
    }
    if (due (effectFootController, s.holdCategory))
        askValueAndText (effectFootController, (uint16_t) (tapCategoryId (l, k) + holdOffset()), s.holdCategory, now);
    if (s.holdCategory.currentValue == 9 && due (effectFootController, s.holdValue1))
        askValue (effectFootController, (uint16_t) (tapValueId (l, k, 0) + holdOffset()), s.holdValue1, now);
    if (due (effectFootController, s.holdFunction))
        askValueAndText (effectFootController, (uint16_t) (tapFunctionId (l, k) + holdOffset()), s.holdFunction, now);
}

void PkSwitchEditor::askEzValues (uint32_t now)
{
    if (dueByCounters (ezMode))
        askValue (effectFootController, paramEzMode, ezMode, now);

    if (ezMode.currentValue == 1)
    {
        if (dueByCounters (ezControllerCount))
            askValue (effectFootController, paramEzControllerCount, ezControllerCount, now);
        if (dueByCounters (ezController))
            askValue (effectFootController, paramEzController, ezController, now);
        if (ezController.currentValue >= 0 && ezController.currentValue < numControllers
            && dueByCounters (ezSwitchCount))
            askValue (effectFootController, (uint16_t) (paramEzSwitchCount + ezController.currentValue), ezSwitchCount, now);
        if (dueByCounters (ezView))
            askValue (effectFootController, paramEzView, ezView, now);
        if (dueByCounters (ezLayout))
            askValue (effectFootController, paramEzLayout, ezLayout, now);
        if (dueByCounters (ezPressed))
            askValue (effectFootController, pressedSwitchParam, ezPressed, now);
        return;
    }

    if (! showEditsActive)
        return;
    // Only the first controller that follows the editor is read back.
    for (int k = 0; k < numControllers; ++k)
    {
        auto& layoutLink = layoutLinks[(size_t) k];
        if (layoutLink.paramId < 0)
            continue;
        if (due (layoutLink.effectId, layoutLink.value))
            askValue (layoutLink.effectId, (uint16_t) layoutLink.paramId, layoutLink.value, now);
        auto& viewLink = viewLinks[(size_t) k];
        if (viewLink.paramId >= 0 && due (viewLink.effectId, viewLink.value))
            askValue (viewLink.effectId, (uint16_t) viewLink.paramId, viewLink.value, now);
        break;
    }
}

void PkSwitchEditor::refreshPass (uint32_t now)
{
    lastPassTime = now;
    ++passCount;

    // A preset change at the unit re-reads everything.
    if (device != nullptr)
    {
        PresetState state;
        if (device->getCurrentPresetState (state))
        {
            if (previousStateKept
                && std::memcmp (state.bytes.data(), previousState.bytes.data(), sizeof (uint32_t)) != 0)
                rereadAll = true;
            previousState = state;
            previousStateKept = true;
        }
    }

    // 1. The Global values.
    for (int i = 0; i < globals.size(); ++i)
    {
        auto* watched = globals[i];
        if (due (effectGlobal, watched->hold))
            askValue (effectGlobal, watched->paramId, watched->hold, now);
        // The PK-6 order follows the first Global value, as the unit
        // lists them.
        if (i == 0 && pk6OrderNamed && due (pk6Order.effectId, pk6Order.hold))
            askValue (pk6Order.effectId, pk6Order.paramId, pk6Order.hold, now);
    }

    // 2. The current switch's columns.
    askColumn (true, now);
    askColumn (false, now);

    // 3. The layout names.
    for (int k = 0; k < numLayouts; ++k)
        if (due (effectFootController, layoutNames[(size_t) k]))
            askValueAndText (effectFootController, (uint16_t) (1944 + 32 * k), layoutNames[(size_t) k], now);

    // 4. The display texts of the twelve switches of the layout.
    if (rereadAll || watchedBlocks.hasChanged ((int16_t) effectFootController)
        || watchedBlocks.hasChanged ((int16_t) effectPresetPk))
    {
        setParameter ({ effectFootController, paramSelectedLayout, 9, (float) currentLayout }, false, nullptr);
        for (int k = 0; k < numSwitches; ++k)
            askValueAndText (effectFootController, (uint16_t) (paramSwitchTexts + k), switches[(size_t) k].texts, now);
    }

    // 5. Every switch of the layout.
    for (int k = 0; k < numSwitches; ++k)
        askSwitch (k, now);

    // 6, 7. EZ mode, or the controllers following the editor.
    askEzValues (now);

    rereadAll = false;
    watchedBlocks.markAllSeen();
    pollWatchedItems();
}
