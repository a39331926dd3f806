#include "footctl/PkSwitchEditor.h"
#include "controls/UnitPlace.h"

#include "base/GlobalConfiguration.h"
#include "base/TextStore.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "footctl/PkConfigDlg.h"
#include "footctl/PkCsMidiDlg.h"
#include "footctl/PkDevicesDlg.h"
#include "platform/UserPrompts.h"
#include "widgets/PanelHost.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/TarqonReadout.h"

// The page's reactions to its widgets, the device manager and the mouse:
// layouts, views, show-as modes, the show-edits links, EZ mode and renaming.

namespace pkswitchevents
{
const char* const productTitle = "Tarqon-Edit III";

// Device events the page acts on.
constexpr int eventChangePresetBegin = 25;
constexpr int eventRevertPresetBegin = 27;
constexpr int eventClearPresetBegin = 29;
constexpr int eventLayoutCopyEnd = 94;
constexpr int eventSwitchCopyEnd = 100;

// Switch indices of the twelve widgets and which widgets the controller
// shows, per show-as mode and view.
struct Arrangement
{
    std::array<int, 12> indexOf;
    std::array<bool, 12> shown;
};

Arrangement arrangementFor (int mode, int view, bool pk6InOrder)
{
    Arrangement a {};
    for (int i = 0; i < 12; ++i)
    {
        a.indexOf[(size_t) i] = i;
        a.shown[(size_t) i] = false;
    }
    auto show = [&a] (std::initializer_list<int> widgets) {
        for (int w : widgets)
            a.shown[(size_t) w] = true;
    };

    switch (mode)
    {
        case 0:
            for (int i = 0; i < 3; ++i)
                a.shown[(size_t) (3 * juce::jlimit (0, 3, view) + i)] = true;
            break;
        case 1:
            if (! pk6InOrder)
                a.indexOf = { 0, 1, 2, 6, 7, 8, 3, 4, 5, 9, 10, 11 };
            if (view == 1)
                show ({ 3, 4, 5, 9, 10, 11 });
            else
                show ({ 0, 1, 2, 6, 7, 8 });
            break;
        case 2:
            if (view == 1)
            {
                a.indexOf = { 9, 10, 11, 3, 4, 5, 0, 1, 2, 6, 7, 8 };
                show ({ 0, 1, 2 });
            }
            else
            {
                a.indexOf = { 0, 1, 2, 3, 4, 5, 9, 10, 11, 6, 7, 8 };
                show ({ 0, 1, 2, 3, 4, 5, 9, 10, 11 });
            }
            break;
        default:
            show ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
            break;
    }
    return a;
}
} // namespace pkswitchevents

using namespace pkswitchevents;

//==============================================================================
void PkSwitchEditor::sendValue (uint16_t effectId, uint16_t paramId, float value, bool coalesce, int command)
{
    setParameter ({ effectId, paramId, command, value }, coalesce, nullptr);
}

void PkSwitchEditor::showInformation (int textKey)
{
    juce::String text;
    if (textStore != nullptr)
        textStore->getText (textKey, text);
    if (text.isNotEmpty())
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::info, productTitle, text);
}

void PkSwitchEditor::showHelpText (int which)
{
    showInformation (which == 1 ? TextKeys::PROMPT_PK_SWITCHES_HELP : TextKeys::PROMPT_PK_SHOWAS_HELP);
}

int PkSwitchEditor::layoutButtonIndex (const juce::Component* component) const
{
    for (int i = 0; i <= masterLayout; ++i)
        if (component != nullptr && component == getLayoutButton (i))
            return i;
    return -1;
}

//==============================================================================
void PkSwitchEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (device != nullptr && source == static_cast<juce::ChangeBroadcaster*> (device))
    {
        handleDeviceEvent();
        return;
    }
    if (auto* widget = dynamic_cast<QVLEffectParam*> (source))
        handleWidgetEvent (*widget);
}

void PkSwitchEditor::handleDeviceEvent()
{
    switch (device->getEvent (nullptr, nullptr))
    {
        case eventChangePresetBegin:
        case eventRevertPresetBegin:
        case eventClearPresetBegin:
            markPendingCancellable();
            break;
        case eventLayoutCopyEnd:
            exportLayouts();
            break;
        case eventSwitchCopyEnd:
            takeSwitchClipboard();
            break;
        default:
            break;
    }
}

void PkSwitchEditor::handleWidgetEvent (QVLEffectParam& widget)
{
    // The menus, questions and choosers a field opens answer for the unit
    // the page showed then: an unplug or a re-plug meanwhile drops the
    // answer, told once. (Those bound to the layout or switch check that
    // too.)
    const PromptPlace widgetPlace (applicationDeviceManager(), "the question", PlaceWidth::connection);
    auto* component = dynamic_cast<juce::Component*> (&widget);
    if (component == nullptr)
        return;
    const int event = widget.getValue();

    if (component == ddShowAs.get())
    {
        onShowAsChanged();
        return;
    }
    if (component == editLayoutNumber.get())
    {
        if (event == 10)
            chooseLayout (editLayoutNumber->getEnteredText().trim().getIntValue() - 1);
        return;
    }
    if (component == editLayoutName.get())
    {
        if (event == 10)
            renameLayout();
        return;
    }
    if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (component))
    {
        if (dropDown == ddOverride.get() || functionDropDowns.contains (dropDown))
        {
            if (event == 4)
                sendChosenValue (*dropDown);
            else if (event >= 5 && event <= 9)
                sendDropDownStep (*dropDown, event);
        }
        return;
    }

    if (event != 2)
        return;

    const int layout = layoutButtonIndex (component);
    if (layout >= 0)
    {
        chooseLayout (layout);
        return;
    }
    for (int k = 0; k < numControllers; ++k)
        if (component == btnShowEdits[(size_t) k].get())
        {
            // The buttons keep their own toggle state: the page sets it.
            btnShowEdits[(size_t) k]->setToggleState (! btnShowEdits[(size_t) k]->getToggleState(),
                                                      juce::dontSendNotification);
            rebuildShowEdits();
            return;
        }
    for (int v = 0; v < 4; ++v)
        if (component == btnViews[(size_t) v].get())
        {
            chooseView (v);
            return;
        }
    for (auto* swatch : swatches)
        if (component == swatch)
        {
            setRingColour (*swatch);
            return;
        }

    if (component == btnFSConfig.get())
    {
        if (auto* dialog = owner != nullptr ? owner->getPkConfigDlg() : nullptr)
            dialog->open();
    }
    else if (component == btnDevices.get())
    {
        if (auto* dialog = owner != nullptr ? owner->getPkDevicesDlg() : nullptr)
            dialog->open (modelByte);
    }
    else if (component == btnCsMidi.get())
    {
        if (auto* dialog = owner != nullptr ? owner->getPkCsMidiDlg() : nullptr)
            dialog->open (modelByte);
    }
    else if (component == btnEZMode.get())
        sendValue (effectFootController, paramEzMode, ezMode.currentValue == 1 ? 0.0f : 1.0f, false);
    else if (component == btnShow3.get())
        setShowAsMode (0);
    else if (component == btnShow6.get())
        setShowAsMode (1);
    else if (component == btnShow12.get())
        setShowAsMode (3);
    else if (component == btnFunctionLcd.get())
        setDisplayMode (0);
    else if (component == btnFunctionFuncs.get())
        setDisplayMode (1);
    else if (component == btnTapClear.get() || component == btnHoldClear.get())
        resetFunction (component == btnTapClear.get());
    else if (component == btnTapCopy.get() || component == btnHoldCopy.get())
        copyFunction (component == btnTapCopy.get());
    else if (component == btnTapPaste.get() || component == btnHoldPaste.get())
        pasteFunction (component == btnTapPaste.get());
    else if (component == btnColorDefault.get() || component == btnColorOff.get())
        setRingColour (*static_cast<QVLPaintedButton*> (component));
    else if (component == btnLayoutLinks.get())
        openLayoutLinks();
    else if (component == btnOverrideEdit.get())
        openOverrideSwitch();
    else if (component == btnOverrideClear.get())
        setOverride (-1);
    else if (component == btnTapPPEdit.get() || component == btnHoldPPEdit.get())
        openPerPresetSwitch (component == btnTapPPEdit.get());
    else if (component == btnPPOverlayDismiss.get())
        dismissOverlay();
}

void PkSwitchEditor::sendDropDownStep (K3DropDownCtrl& dropDown, int event)
{
    if (dropDown.getParamId() == QVLEffectParam::unboundParamId)
        return;
    static constexpr int kinds[] = { 10, 12, 11, 13 };
    if (event == 9)
        sendValue (dropDown.getEffectId(), dropDown.getParamId(), 0.0f, false, 15);
    else
        sendValue (dropDown.getEffectId(), dropDown.getParamId(), 0.0f, true, kinds[event - 5]);
}

void PkSwitchEditor::buttonClicked (juce::Button* button)
{
    for (auto& footswitch : footswitches)
        if (button == footswitch.get())
        {
            selectSwitch (footswitch->getSwitchIndex());
            resetSwitchHolds();
            return;
        }

    if (button == btnLayoutUp.get())
        chooseLayout (currentLayout + 1);
    else if (button == btnLayoutDown.get())
        chooseLayout (currentLayout - 1);
    else if (button == btnEditMenu.get())
        showLayoutMenu();
    else if (button == btnLayoutMenu.get())
        showLayoutListMenu();
    else if (button == btnSwitchMenu.get())
        showSwitchMenu (btnSwitchMenu.get());
    else if (button == btnShowEditsHelp.get())
        showHelpText (0);
    else if (button == btnShowAsHelp.get())
        showHelpText (1);
}

void PkSwitchEditor::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || ! isEnabled())
        return;
    for (auto& footswitch : footswitches)
        if (footswitch != nullptr && e.eventComponent == footswitch.get())
        {
            // The menu acts on the switch pointed at: it is selected first.
            if (! footswitch->getToggleState())
                footswitch->setToggleState (true, juce::sendNotificationSync);
            showSwitchMenu (nullptr);
            return;
        }
}

//==============================================================================
void PkSwitchEditor::selectSwitch (int switchIndex)
{
    overlayDismissed = false;
    const int previous = currentSwitch;
    currentSwitch = juce::jlimit (0, numSwitches - 1, switchIndex);
    const int l = juce::jlimit (0, numLayouts - 1, currentLayout);
    const int s = currentSwitch;

    // Every function field to its parameter of (layout, switch).
    for (const bool tap : { true, false })
    {
        const juce::String h = tap ? "Tap" : "Hold";
        const int offset = tap ? 0 : 972;
        auto bind = [this] (const juce::String& name, int paramId) {
            if (auto* field = findFunctionDropDown (name))
            {
                field->setEffectId (effectFootController);
                field->setParamId ((uint16_t) paramId);
            }
        };
        bind ("dd" + h + "Category", 12 * l + s + offset);
        bind ("dd" + h + "Function", 108 + 12 * l + s + offset);
        bind ("dd" + h + "Display", 216 + 12 * l + s + offset);
        bind ("dd" + h + "Custom", (tap ? 2241 : 3429) + 132 * l + 11 * s);
        for (int i = 0; i < numValues; ++i)
            bind ("dd" + h + "Value" + juce::String (i + 1), 324 + offset + 72 * l + 6 * s + i);
    }
    if (ddOverride != nullptr)
    {
        ddOverride->setEffectId (200);
        ddOverride->setParamId ((uint16_t) (960 + 12 * l + s));
    }
    updateOverrideArea();
    updateRingColour (s);
    for (const bool tap : { true, false })
        if (auto* edit = (tap ? btnTapPPEdit : btnHoldPPEdit).get())
            edit->setVisible (switches[(size_t) s].tapCategory.updateCount > 0
                              && (tap ? switches[(size_t) s].tapCategory : switches[(size_t) s].holdCategory).currentValue == 9);
    // The function columns held the switch shown before (a view change
    // rearranges the switches under the lit footswitch): they are unread
    // until this switch's own replies come, and nothing copies them.
    if (currentSwitch != previous)
        resetSwitchHolds();
}

void PkSwitchEditor::resetSwitchHolds()
{
    rereadAll = true;
    for (auto* c : { &tapColumn, &holdColumn })
    {
        for (auto* hold : { &c->category, &c->function, &c->display, &c->custom })
            EditHold::reset (*hold, 0);
        for (auto& hold : c->values)
            EditHold::reset (hold, 0);
    }
    lastPassTime = 0;
    watchedBlocks.forget (199);
    watchedBlocks.forget (200);
}

void PkSwitchEditor::selectLayout (int layout, bool force)
{
    layout = juce::jlimit (0, numLayouts - 1, layout);
    if (layout != currentLayout || force)
    {
        const bool changed = layout != currentLayout;
        currentLayout = layout;
        if (changed)
        {
            // What was read of the other layout's switches no longer holds.
            for (auto& s : switches)
            {
                for (auto* hold : { &s.texts, &s.ring, &s.tapCategory, &s.tapFunction, &s.holdCategory,
                                    &s.holdFunction, &s.tapValue1, &s.holdValue1, &s.presetCategory,
                                    &s.presetFunction })
                    EditHold::reset (*hold, 0);
                EditHold::reset (s.override_, -1);
                s.definitionWanted = s.definitionAsked = false;
            }
            for (int k = 0; k < numSwitches; ++k)
                updateSwitchLabels (k);
        }
        selectSwitch (currentSwitch);
        resetSwitchHolds();
        if (editLayoutName != nullptr)
            editLayoutName->setDisplayText (layoutNameTexts[(size_t) currentLayout]);
    }
    for (int i = 0; i <= masterLayout; ++i)
        if (auto* button = getLayoutButton (i))
            button->setToggleState (i == currentLayout, juce::dontSendNotification);
    if (editLayoutNumber != nullptr)
        editLayoutNumber->setDisplayText (juce::String::formatted ("%d", currentLayout + 1));
}

void PkSwitchEditor::chooseLayout (int layout)
{
    if (ezMode.currentValue == 1)
    {
        // The unit takes the layout and reports it back.
        sendValue (effectFootController, paramEzLayout, (float) juce::jlimit (0, numLayouts - 1, layout), false);
    }
    else
    {
        // Clamped first, so that every way to the master layout warns.
        layout = juce::jlimit (0, numLayouts - 1, layout);
        if (layout == masterLayout && configuration != nullptr
            && configuration->promptPkMlm)
        {
            juce::String text;
            if (textStore != nullptr)
                textStore->getText (TextKeys::PROMPT_PK_MLM_WARNING, text);
            // The warning is about leaving the layout and switch shown now:
            // the page may follow the unit elsewhere, or close with it, while
            // the question is open.
            const int askedLayout = currentLayout, askedSwitch = currentSwitch;
            juce::Component::SafePointer<PkSwitchEditor> safeThis (this);
            const bool ok = UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, productTitle, text);
            if (safeThis == nullptr)
                return;
            if (! ok)
            {
                selectLayout (currentLayout, false);
                return;
            }
            // What the page shows now stays; nothing is selected or sent.
            if (! stillShows (BoundPrompt::masterLayoutQuestion, askedLayout, askedSwitch, "Nothing was changed."))
                return;
        }
        selectLayout (layout, false);
    }
    sendShowEdits();
}

void PkSwitchEditor::chooseView (int newView)
{
    if (ezMode.currentValue == 1)
        sendValue (effectFootController, paramEzView, (float) newView, false);
    else
        setView (newView);
    sendShowEdits();
}

void PkSwitchEditor::lightViewButton()
{
    for (int v = 0; v < 4; ++v)
        if (btnViews[(size_t) v] != nullptr)
            btnViews[(size_t) v]->setToggleState (v == view, juce::dontSendNotification);
}

void PkSwitchEditor::setView (int newView)
{
    newView = juce::jlimit (0, 3, newView);
    if (newView != view)
        rereadAll = true;
    view = newView;
    lightViewButton();
    arrangeSwitches();
}

void PkSwitchEditor::setShowAsMode (int mode)
{
    showAsMode = juce::jlimit (0, 3, mode);
    static constexpr int counts[] = { 3, 6, 9, 12 };
    if (configuration != nullptr)
        configuration->pkDevice = counts[showAsMode];

    if (btnShow3 != nullptr)
        btnShow3->setToggleState (showAsMode == 0 || showAsMode == 2, juce::dontSendNotification);
    if (btnShow6 != nullptr)
        btnShow6->setToggleState (showAsMode == 1, juce::dontSendNotification);
    if (btnShow12 != nullptr)
        btnShow12->setToggleState (showAsMode == 3, juce::dontSendNotification);
    if (ddShowAs != nullptr)
        ddShowAs->setSelectedId (showAsMode, false);

    for (int v = 0; v < 4; ++v)
        if (auto* button = btnViews[(size_t) v].get())
            button->setEnabled (showAsMode == 0 || ((showAsMode == 1 || showAsMode == 2) && v < 2));

    if (view != 0)
        rereadAll = true;
    view = 0;
    lightViewButton();
    arrangeSwitches();
    selectLayout (currentLayout, true);
    arrangeSwitches();
}

void PkSwitchEditor::onShowAsChanged()
{
    if (ddShowAs == nullptr)
        return;
    const int event = ddShowAs->getValue();
    const int selected = ddShowAs->getSelectedIndex();
    int index = -1;
    if (event == 4)
        index = ddShowAs->getPendingIndex();
    else if (event == 5 || event == 6)
        index = selected + 1;
    else if (event == 7 || event == 8)
        index = selected - 1;
    int id = 0;
    if (! ddShowAs->getItemIdAt (index, id))
        return;
    int selectedId = -1;
    ddShowAs->getItemIdAt (selected, selectedId);
    if (id != selectedId)
        setShowAsMode (id);
}

void PkSwitchEditor::arrangeSwitches()
{
    const bool inOrder = pk6OrderNamed && pk6Order.hold.currentValue != 0;
    const auto arrangement = arrangementFor (showAsMode, view, inOrder);
    for (int i = 0; i < numSwitches; ++i)
    {
        auto* footswitch = footswitches[(size_t) i].get();
        if (footswitch == nullptr)
            continue;
        footswitch->setSwitchIndex (arrangement.indexOf[(size_t) i]);
        if (footswitch->getAlpha() != dimmedAlpha)
            footswitch->setAlpha (dimmedAlpha);
        if (arrangement.shown[(size_t) i])
            footswitch->setAlpha (1.0f);
    }
    for (int k = 0; k < numSwitches; ++k)
        updateSwitchLabels (k);
    for (auto& footswitch : footswitches)
        if (footswitch != nullptr && footswitch->getToggleState())
        {
            updateRingColour (footswitch->getSwitchIndex());
            selectSwitch (footswitch->getSwitchIndex());
            break;
        }
}

void PkSwitchEditor::setDisplayMode (int mode)
{
    displayMode = mode == 1 ? 1 : 0;
    if (btnFunctionLcd != nullptr)
        btnFunctionLcd->setToggleState (displayMode == 0, juce::dontSendNotification);
    if (btnFunctionFuncs != nullptr)
        btnFunctionFuncs->setToggleState (displayMode == 1, juce::dontSendNotification);
    for (auto& footswitch : footswitches)
        if (footswitch != nullptr)
            footswitch->setLayoutMode (displayMode == 0);
}

//==============================================================================
void PkSwitchEditor::rebuildShowEdits()
{
    showEditsActive = false;
    for (auto* links : { &layoutLinks, &viewLinks })
        for (auto& link : *links)
        {
            link.paramId = -1;
            link.skip = 0;
            EditHold::reset (link.value, 0);
        }
    for (int k = 0; k < numControllers; ++k)
    {
        auto* button = btnShowEdits[(size_t) k].get();
        if (button == nullptr || ! button->getToggleState())
            continue;
        layoutLinks[(size_t) k].effectId = effectFootController;
        layoutLinks[(size_t) k].paramId = paramControllerLayout + k;
        if (viewParamBase >= 0)
        {
            viewLinks[(size_t) k].effectId = effectFootController;
            viewLinks[(size_t) k].paramId = viewParamBase + k;
        }
        showEditsActive = true;
    }
    sendShowEdits();
}

void PkSwitchEditor::sendShowEdits()
{
    if (! showEditsActive || ezMode.currentValue == 1)
        return;
    for (auto& link : layoutLinks)
        if (link.paramId >= 0)
        {
            sendValue (link.effectId, (uint16_t) link.paramId, (float) (currentLayout + 1), false);
            link.skip = 2;
        }
    for (auto& link : viewLinks)
        if (link.paramId >= 0)
        {
            sendValue (link.effectId, (uint16_t) link.paramId, (float) (view + 1), false);
            link.skip = 2;
        }
}

//==============================================================================
void PkSwitchEditor::updateEzMode()
{
    // What the unit reports is applied as each value arrives; a value not
    // read yet is left alone.
    const auto known = [] (const EditHold& hold) { return hold.updateCount > 0; };
    if (ezMode.currentValue == 1)
    {
        const int index = ezController.currentValue, count = ezControllerCount.currentValue;
        if (labelEzMode != nullptr)
            labelEzMode->setText (index >= 0 && index < count ? juce::String::formatted ("(PK# %d of %d)", index + 1, count)
                                                              : juce::String(),
                                  juce::dontSendNotification);
        ezAppliedController = index;

        const int switchCount = ezSwitchCount.currentValue;
        if (known (ezSwitchCount) && switchCount != ezAppliedSwitchCount)
        {
            const int mode = switchCount == 3 ? 0 : switchCount == 6 ? 1 : switchCount == 9 ? 2 : switchCount == 12 ? 3 : -1;
            ezAppliedSwitchCount = switchCount;
            if (mode >= 0)
                setShowAsMode (mode);
        }
        const int layout = ezLayout.currentValue;
        if (known (ezLayout) && layout >= 0 && layout < numLayouts && layout != currentLayout)
            selectLayout (layout, false);
        ezAppliedLayout = layout;
        const int v = ezView.currentValue;
        if (known (ezView) && v >= 0 && v < 2 && v != view)
            setView (v);
        ezAppliedView = v;
        const int pressed = ezPressed.currentValue;
        if (known (ezPressed))
        {
            if (pressed > 11 || pressed < 0)
            {
                for (auto& footswitch : footswitches)
                    if (footswitch != nullptr)
                        footswitch->setToggleState (false, juce::dontSendNotification);
            }
            else if (pressed != currentSwitch || ezAppliedSwitch != pressed)
            {
                for (auto& footswitch : footswitches)
                    if (footswitch != nullptr && footswitch->getSwitchIndex() == pressed)
                    {
                        footswitch->setToggleState (true, juce::sendNotificationSync);
                        break;
                    }
            }
            ezAppliedSwitch = pressed;
        }
    }
    else
    {
        ezAppliedController = 4;
        ezAppliedSwitch = 12;
        ezAppliedLayout = 9;
        ezAppliedView = 2;
        ezAppliedSwitchCount = 13;
    }
    updateEzModeControls();
}

void PkSwitchEditor::updateEzModeControls()
{
    const bool on = ezMode.currentValue == 1;
    if (labelEzMode != nullptr)
        labelEzMode->setVisible (on);
    if (labelEzModeHelp != nullptr)
        labelEzModeHelp->setVisible (on);
    if (btnEZMode != nullptr)
        btnEZMode->setToggleState (on, juce::dontSendNotification);
    for (auto& button : btnShowEdits)
        if (button != nullptr)
            button->setEnabled (! on);
    for (auto* button : { btnShow3.get(), btnShow6.get(), btnShow12.get() })
        if (button != nullptr)
            button->setEnabled (! on);
    if (ddShowAs != nullptr)
        ddShowAs->setEnabled (! on);
    for (auto& footswitch : footswitches)
        if (footswitch != nullptr)
        {
            footswitch->setEnabled (! on);
            footswitch->setBlinking (on);
        }
}

//==============================================================================
void PkSwitchEditor::renameLayout()
{
    if (editLayoutName == nullptr)
        return;
    const auto name = editLayoutName->getEnteredText().trim().substring (0, maxLayoutNameCharacters);
    for (int i = 0; i < layoutNameLength; ++i)
    {
        const float code = i < name.length() ? (float) (int) name[i] : 0.0f;
        sendValue (effectFootController, (uint16_t) (1944 + layoutNameLength * currentLayout + i), code, false);
    }
}
