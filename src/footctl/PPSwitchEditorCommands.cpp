#include "footctl/PPSwitchEditor.h"
#include "controls/UnitPlace.h"
#include "footctl/PkLayoutLinksDlg.h"
#include "widgets/PanelHost.h"

#include "controls/K3DropDownCtrl.h"
#include "controls/PPFootSwitchCtrl.h"
#include "controls/UnitPlace.h"
#include "device/engine/K3DeviceManager.h"
#include "platform/UserPrompts.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

// What the user's actions on the page send: the change dispatch, the
// override commands, the switch menu with its device operations, the
// function clipboard, the ring colour and the layout links.

namespace ppswitchcommands
{
const char* const ppProductTitle = "Tarqon-Edit III";

// Device events the page acts on.
constexpr int ppEventChangePresetBegin = 25;
constexpr int ppEventRevertPresetBegin = 27;
constexpr int ppEventClearPresetBegin = 29;
constexpr int ppEventResetEnd = 106;
constexpr int ppEventCopyEnd = 108;
constexpr int ppEventPasteEnd = 110;

constexpr int ppDefaultCommand = 15;

void ppTell (const juce::String& text)
{
    UserPrompts::get().showMessage (UserPrompts::Icon::warning, ppProductTitle, text);
}

bool ppConfirm (const juce::String& text)
{
    // Answered for the unit the page showed (the preset the question named
    // is checked by the page after it).
    const PromptPlace bound (applicationDeviceManager(), "the question", PlaceWidth::connection);
    return UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, ppProductTitle, text);
}

// A record of the switch clipboard the paste of one switch can use: both
// halves read whole.
bool ppIsUsable (const PkSwitchData& record)
{
    return record.tap.valid && record.hold.valid;
}
} // namespace ppswitchcommands

using namespace ppswitchcommands;

//==============================================================================
void PPSwitchEditor::sendValue (uint16_t effectId, uint16_t paramId, float value, bool coalesce, int command)
{
    setParameter ({ effectId, paramId, command, value }, coalesce, nullptr);
}

void PPSwitchEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (device != nullptr && source == static_cast<juce::ChangeBroadcaster*> (device))
    {
        handleDeviceEvent();
        return;
    }
    if (auto* widget = dynamic_cast<QVLEffectParam*> (source))
        handleWidgetEvent (*widget);
}

void PPSwitchEditor::handleDeviceEvent()
{
    switch (device->getEvent (nullptr, nullptr))
    {
        case ppEventChangePresetBegin:
        case ppEventRevertPresetBegin:
        case ppEventClearPresetBegin:
            markPendingCancellable();
            break;
        case ppEventResetEnd:
        case ppEventPasteEnd:
            rereadAll = true;
            break;
        case ppEventCopyEnd:
            takeSwitchClipboard();
            break;
        default:
            break;
    }
}

void PPSwitchEditor::takeSwitchClipboard()
{
    // Only the end of the copy this page asked for.
    if (! switchCopyWanted)
        return;
    switchCopyWanted = false;
    juce::Array<PkSwitchData> copied;
    device->getSwitchClipboard (copied);
    switchClipboard = copied;
}

void PPSwitchEditor::handleWidgetEvent (QVLEffectParam& widget)
{
    // The menus, questions and choosers a field opens answer for the unit
    // the page showed then: an unplug or a re-plug meanwhile drops the
    // answer, told once. (Those bound to the preset check that too.)
    const PromptPlace widgetPlace (applicationDeviceManager(), "the question", PlaceWidth::connection);
    auto* component = dynamic_cast<juce::Component*> (&widget);
    if (component == nullptr)
        return;
    const int event = widget.getValue();

    if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (component))
    {
        if (event == 4)
        {
            if (functionFields != nullptr)
                functionFields->sendChosenValue (*dropDown);
        }
        else if (event >= 5 && event <= 9)
            sendDropDownStep (*dropDown, event);
        return;
    }

    if (auto* label = dynamic_cast<QVLLabelComponent*> (component))
    {
        if (event != 1)
            return;
        for (int index = 0; index < 2; ++index)
            if (label == pageLabels[(size_t) index].get())
            {
                setView (index);
                return;
            }
        openLinkTarget (*label);
        return;
    }

    if (event != 2)
        return;
    if (component == btnTapClear.get() || component == btnHoldClear.get())
        resetFunction (component == btnTapClear.get());
    else if (component == btnTapCopy.get() || component == btnHoldCopy.get())
        copyFunction (component == btnTapCopy.get());
    else if (component == btnTapPaste.get() || component == btnHoldPaste.get())
        pasteFunction (component == btnTapPaste.get());
    else if (component == btnLayoutLinks.get())
        openLayoutLinks();
    else if (component == btnColorDefault.get() || component == btnColorOff.get() || swatches.contains (
                 static_cast<QVLPaintedButton*> (component)))
        setRingColour ((int) component->getProperties().getWithDefault ("colourValue", 0));
}

void PPSwitchEditor::sendDropDownStep (K3DropDownCtrl& dropDown, int event)
{
    if (dropDown.getParamId() == QVLEffectParam::unboundParamId)
        return;
    static constexpr int kinds[] = { 10, 12, 11, 13 };
    if (event == 9)
        sendValue (dropDown.getEffectId(), dropDown.getParamId(), 0.0f, false, ppDefaultCommand);
    else
        sendValue (dropDown.getEffectId(), dropDown.getParamId(), 0.0f, true, kinds[event - 5]);
}

void PPSwitchEditor::openLinkTarget (QVLLabelComponent& link)
{
    const int target = (int) link.getProperties().getWithDefault ("target", -1);
    if (! juce::isPositiveAndBelow (target, numPresetSwitches))
        return;
    setView (1);
    if (auto* footswitch = getFootswitch (target))
        footswitch->triggerClick();
}

void PPSwitchEditor::openLayoutLinks()
{
    // The links of the selected per-preset switch.
    if (! juce::isPositiveAndBelow (selected, numPresetSwitches))
        return;
    if (auto* dialog = owner != nullptr ? owner->getPkLayoutLinksDlg() : nullptr)
        dialog->setup (modelByte, -1, selected);
}

void PPSwitchEditor::buttonClicked (juce::Button* button)
{
    for (auto& footswitch : footswitches)
        if (button == footswitch.get())
        {
            if (footswitch->getToggleState())
                selectPresetSwitch (footswitch->getPresetSwitchIndex());
            return;
        }
    if (button == btnCopyAll.get())
        copyAllOverrides();
    else if (button == btnPasteAll.get())
        pasteAllOverrides();
    else if (button == btnClearAll.get())
        clearAllOverrides();
}

void PPSwitchEditor::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || ! isEnabled())
        return;
    for (auto& footswitch : footswitches)
        if (footswitch != nullptr && (e.eventComponent == footswitch.get() || footswitch->isParentOf (e.eventComponent)))
        {
            // The menu acts on the switch pointed at: it is selected first.
            if (! footswitch->getToggleState())
                footswitch->setToggleState (true, juce::sendNotificationSync);
            showSwitchMenu();
            return;
        }
}

//==============================================================================
void PPSwitchEditor::copyAllOverrides()
{
    // A row not read yet holds no override of the unit's: copying it as
    // "none" would clear that override on the next paste.
    if (! allOverridesRead())
        return;
    for (int row = 0; row < numRows; ++row)
        overrideClipboard.values[(size_t) row] = getOverride (row / 12, row % 12);
    overrideClipboard.filled = true;
}

int PPSwitchEditor::presetShown() const
{
    int preset = -1;
    if (device == nullptr || ! device->getCurrentPresetNumber (preset))
        return -1;
    return preset;
}

bool PPSwitchEditor::stillShows (BoundPrompt prompt, int preset, int presetSwitch)
{
    // The page's edits are parameters of the current preset: one that the
    // unit left while the menu or question was open is not written.
    const bool shown = showsStill (preset, presetSwitch);
    if (! shown)
        ppTell (juce::String ("The unit moved to another preset or switch, or went away, while ") + entryOf (prompt).shownAs
                + " was open.\nNothing was changed.");
    return shown;
}

bool PPSwitchEditor::showsStill (int preset, int presetSwitch) const
{
    return isVisible() && device != nullptr && device->isConnected() && presetShown() == preset
           && (presetSwitch < 0 || selected == presetSwitch);
}

ChoicePlace PPSwitchEditor::takeChoicePlace (const juce::Component&)
{
    const int preset = presetShown(), presetSwitch = selected;
    const auto unit = UnitPlace::capture (BoundPrompt::presetSwitchField, device);
    juce::Component::SafePointer<PPSwitchEditor> page (this);
    return std::make_shared<PromptPlaceBinding> (
        [page, preset, presetSwitch, unit] {
            return page != nullptr && page->showsStill (preset, presetSwitch) && unit.stillConnected (page->device);
        },
        [] {
            UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, ppProductTitle,
                                                 juce::String ("The unit moved to another preset or switch, or went away, while ")
                                                     + entryOf (BoundPrompt::presetSwitchField).shownAs
                                                     + " was open.\nNothing was changed.");
        });
}

void PPSwitchEditor::pasteAllOverrides()
{
    if (! overrideClipboard.filled)
        return;
    const int preset = presetShown();
    if (! ppConfirm ("Are you sure you want to overwrite all the overrides?") || ! stillShows (BoundPrompt::presetOverridesQuestion, preset, -1))
        return;
    for (int row = 0; row < numRows; ++row)
        sendValue (effectPresetPk, (uint16_t) (paramOverrides + row), (float) overrideClipboard.values[(size_t) row],
                   false);
}

void PPSwitchEditor::clearAllOverrides()
{
    const int preset = presetShown();
    if (! ppConfirm ("Are you sure you want to clear all the overrides?") || ! stillShows (BoundPrompt::presetOverridesQuestion, preset, -1))
        return;
    for (int row = 0; row < numRows; ++row)
        sendValue (effectPresetPk, (uint16_t) (paramOverrides + row), -1.0f, false);
}

//==============================================================================
void PPSwitchEditor::showSwitchMenu()
{
    const int s = selected;
    juce::PopupMenu menu;
    menu.addItem (menuCopySwitch, "Copy Switch");
    menu.addItem (menuPasteSwitch, "Paste Switch", switchClipboard.size() == 1);
    menu.addSeparator();
    menu.addItem (menuResetSwitch, "Reset Switch");
    menu.addSeparator();
    menu.addItem (menuCopyAllSwitches, "Copy All Switches");
    menu.addItem (menuPasteAllSwitches, "Paste All Switches", switchClipboard.size() > 1);
    menu.addSeparator();
    menu.addItem (menuResetAllSwitches, "Reset All Switches");

    const int preset = presetShown();
    const PromptPlace bound (applicationDeviceManager(), BoundPrompt::presetSwitchMenu, PlaceWidth::connection);
    const int chosen = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withMousePosition());
    // The items act on the preset (and switch) the menu was opened on.
    const bool allSwitches = chosen == menuCopyAllSwitches || chosen == menuPasteAllSwitches || chosen == menuResetAllSwitches;
    if (chosen != 0 && ! stillShows (BoundPrompt::presetSwitchMenu, preset, allSwitches ? -1 : s))
        return;
    switch (chosen)
    {
        case menuCopySwitch:
            // Emptied either way: after a refusal the clipboard must not
            // take the end of the copy that is running.
            switchClipboard.clear();
            switchCopyWanted = device != nullptr && device->queueCopyPresetSwitch (s);
            if (device != nullptr && ! switchCopyWanted)
                ppTell ("Another copy from the unit is still running: nothing was copied.");
            break;
        case menuPasteSwitch:
            if (switchClipboard.isEmpty() || ! ppIsUsable (switchClipboard.getFirst()))
                ppTell ("Switch clipboard has no data.");
            else if (device != nullptr)
                device->queuePastePresetSwitch (s, switchClipboard);
            break;
        case menuResetSwitch:
            if (ppConfirm ("Are you sure you want to reset the tap and hold in the current switch?") && device != nullptr
                && stillShows (BoundPrompt::presetSwitchMenu, preset, s))
                device->queueClearPresetSwitch (s);
            break;
        case menuCopyAllSwitches:
            // Emptied either way: after a refusal the clipboard must not
            // take the end of the copy that is running.
            switchClipboard.clear();
            switchCopyWanted = device != nullptr && device->queueCopyPresetSwitch (-1);
            if (device != nullptr && ! switchCopyWanted)
                ppTell ("Another copy from the unit is still running: nothing was copied.");
            break;
        case menuPasteAllSwitches:
            if (switchClipboard.size() < 2)
                ppTell ("Switch clipboard has no data.");
            else if (device != nullptr)
                device->queuePastePresetSwitch (-1, switchClipboard);
            break;
        case menuResetAllSwitches:
            if (ppConfirm ("Are you sure you want to reset the tap and hold of all switches?") && device != nullptr
                && stillShows (BoundPrompt::presetSwitchMenu, preset, -1))
                device->queueClearPresetSwitch (-1);
            break;
        default:
            break;
    }
}

//==============================================================================
std::array<bool, PkFunctionFields::numValues> PPSwitchEditor::shownValues (bool tap) const
{
    std::array<bool, PkFunctionFields::numValues> shown {};
    for (int i = 0; i < PkFunctionFields::numValues; ++i)
    {
        auto* field = findFunctionDropDown ((tap ? "ddTapValue" : "ddHoldValue") + juce::String (i + 1));
        shown[(size_t) i] = field != nullptr && field->isVisible();
    }
    return shown;
}

bool PPSwitchEditor::isColumnRead (bool tap) const
{
    return (tap ? tapColumn : holdColumn).isRead (shownValues (tap));
}

void PPSwitchEditor::copyFunction (bool tap)
{
    const auto& c = column (tap);
    // Nothing unread is copied (the button waits, disabled, until then).
    if (! isColumnRead (tap))
        return;
    functionClipboard.valid = true;
    functionClipboard.category = c.category.currentValue;
    functionClipboard.function = c.function.currentValue;
    functionClipboard.displayFunc = c.display.currentValue;
    functionClipboard.displayCustom = c.custom.text;
    for (int i = 0; i < numValues; ++i)
    {
        functionClipboard.values[(size_t) i] = c.values[(size_t) i].currentValue;
        functionClipboard.valueRead[(size_t) i] = c.values[(size_t) i].isRead();
    }
}

void PPSwitchEditor::pasteFunction (bool tap)
{
    if (! functionClipboard.valid)
    {
        ppTell ("Function clipboard has no data.");
        return;
    }
    const int s = selected;
    const int base = tap ? 0 : paramHoldCategory;
    const auto& f = functionClipboard;
    auto put = [this] (int paramId, int value) { sendValue (effectPresetPk, (uint16_t) paramId, (float) value, false); };
    put (base + paramTapCategory + s, f.category);
    put (base + paramTapFunction + s, f.function);
    put (base + paramTapDisplay + s, f.displayFunc);
    const auto text = f.displayCustom.trim();
    const int customBase = (tap ? paramTapCustom : paramHoldCustom) + 11 * s;
    for (int c = 0; c < PkFunctionFields::customCharacters; ++c)
        put (customBase + c, c < text.length() ? (int) text[c] : 0);
    // Only the values that were read are written.
    int lastParam = customBase + PkFunctionFields::customCharacters - 1;
    const int valueBase = (tap ? paramTapValues : paramHoldValues) + 6 * s;
    for (int i = 0; i < numValues; ++i)
        if (f.valueRead[(size_t) i])
        {
            put (valueBase + i, f.values[(size_t) i]);
            lastParam = valueBase + i;
        }

    // Everything is read again once the last write is answered.
    confirmationWatch.armed = true;
    confirmationWatch.effectId = effectPresetPk;
    confirmationWatch.paramId = (uint16_t) lastParam;
}

void PPSwitchEditor::resetFunction (bool tap)
{
    const int s = selected;
    const int preset = presetShown();
    const auto text = juce::String::formatted (tap ? "Reset tap function for switch %d?" : "Reset hold function for switch %d?",
                                               s + 1);
    if (! ppConfirm (text) || ! stillShows (BoundPrompt::presetFunctionResetQuestion, preset, s))
        return;
    const int base = tap ? 0 : paramHoldCategory;
    // The custom label keeps its text.
    for (int paramId : { base + paramTapCategory + s, base + paramTapFunction + s, base + paramTapDisplay + s })
        sendValue (effectPresetPk, (uint16_t) paramId, 0.0f, false, ppDefaultCommand);
    const int valueBase = (tap ? paramTapValues : paramHoldValues) + 6 * s;
    for (int i = 0; i < numValues; ++i)
        sendValue (effectPresetPk, (uint16_t) (valueBase + i), 0.0f, false, ppDefaultCommand);
}

void PPSwitchEditor::setRingColour (int colourValue)
{
    sendValue (effectPresetPk, (uint16_t) (paramRingColour + selected), (float) colourValue, false);
    // The buttons show the stored colour until the unit's reply changes it.
    updatePresetRing (selected);
}
