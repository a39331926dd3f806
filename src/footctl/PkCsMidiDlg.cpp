#include "footctl/PkCsMidiDlg.h"

#include "base/SkinValueParsers.h"
#include "controls/ControlEventSets.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/UnitPlace.h"
#include "model/ObjectSetCnt.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

namespace pkcsmididlg
{
const char* const csMidiProductTitle = "Tarqon-Edit III";
const char* const csMidiMenuTooltip = "Click to show menu.";
const char* const csMidiNumberTooltip = "Click to enter value.";
const char* const csMidiValueTooltip = "Click to enter a value of 0-127 or \"--\" for OFF.";
const char* const csMidiOffText = "--";
constexpr int csMidiTypedCharacters = 3;
constexpr int csMidiTableLabels = 9;

// The column's entry: typed (NUMBER, ON VALUE, OFF VALUE) or a menu.
bool csMidiIsTypedColumn (int column) noexcept { return column >= 2; }
// The columns whose values of 128 and above mean off.
bool csMidiHasOffValue (int column) noexcept { return column == 1 || column == 3 || column == 4; }

} // namespace pkcsmididlg

using namespace pkcsmididlg;

PkCsMidiDlg::PkCsMidiDlg()
    : PkDialogFrame ("PkCsMidiDlg", "the CS MIDI dialog", panelWidth, panelHeight)
{
    unitValues.fill (-1);
    // Global, Foot Controller and Preset PK.
    for (int16_t effect : { (int16_t) globalEffect, (int16_t) footControllerEffect, (int16_t) presetPkEffect })
        watchedBlocks.addObject (effect);
    buildFromSkin();
    buildSkinLists();
    bindToControlSwitch (0);
    setFocusOrder();
}

PkCsMidiDlg::~PkCsMidiDlg()
{
    if (resetButton != nullptr)
        resetButton->removeChangeListener (this);
}

//==============================================================================
bool PkCsMidiDlg::buildSkinWidget (const juce::String& name, const juce::XmlElement& element)
{
    if (name == "btnReset")
    {
        if (resetButton != nullptr)
            return true;
        PaintedButtonProperties record;
        readPaintedButtonProperties (skin, &element, record);
        record.bounds.translate (inner.getX(), inner.getY());
        resetButton = createQVLPaintedButton (record);
        if (resetButton == nullptr)
            return false;
        resetButton->setName (name);
        resetButton->setWantsKeyboardFocus (true);
        resetButton->setHasFocusOutline (true);
        resetButton->addChangeListener (this);
        addAndMakeVisible (*resetButton);
        return true;
    }
    if (name == "dropdown_props")
    {
        readParamControlProperties (skin, &element, dropDownProps);
        return true;
    }
    if (name == "label_props_table")
    {
        readLabelProperties (skin, &element, tableLabelProps);
        return true;
    }
    if (name == "dropdown_props_table")
    {
        readParamControlProperties (skin, &element, tableDropDownProps);
        return true;
    }
    return false;
}

void PkCsMidiDlg::buildSkinLists()
{
    const auto* section = findSkinSection();
    if (section == nullptr)
        return;

    for (const auto* element : section->getChildWithTagNameIterator ("Widget-dd"))
    {
        const auto name = element->getStringAttribute ("name");
        if (name != "ddControlSwitch" && name != "ddEnable")
            continue; // any other drop-down would be made and deleted at once
        auto*& slot = name == "ddControlSwitch" ? selector : enable;
        if (slot != nullptr)
        {
            // A later element of the same name replaces the earlier one.
            removeSkinDropDown (slot);
            slot = nullptr;
        }
        slot = addDropDown (dropDownProps, *element);
        if (slot != nullptr)
            slot->setName (name);
    }

    for (const auto* element : section->getChildWithTagNameIterator ("Widget-label"))
    {
        if (tableLabels.size() >= csMidiTableLabels)
            break;
        auto label = createQVLLabel (tableLabelProps);
        if (label == nullptr)
            continue;
        const auto at = parseSkinRectangleInt (element->getStringAttribute ("bounds")).getPosition();
        label->setTopLeftPosition (inner.getX() + at.x, inner.getY() + at.y);
        label->setText (element->getStringAttribute ("label"), juce::dontSendNotification);
        label->fitWidthToText();
        label->setInterceptsMouseClicks (false, false);
        label->setWantsKeyboardFocus (false);
        addAndMakeVisible (*label);
        tableLabels.add (label.release());
    }

    for (const auto* element : section->getChildWithTagNameIterator ("Widget-dd-table"))
    {
        if (cellCount >= rows * columns)
            break;
        if (auto* cell = addDropDown (tableDropDownProps, *element))
        {
            cell->setName ("cell" + juce::String (cellCount / columns) + juce::String (cellCount % columns));
            cells[(size_t) cellCount++] = cell;
        }
    }
}

K3DropDownCtrl* PkCsMidiDlg::addDropDown (const ParamControlProperties& properties, const juce::XmlElement& element)
{
    auto* dropDown = addSkinDropDown (properties, element);
    if (dropDown == nullptr)
        return nullptr;
    dropDown->setEffectId (globalEffect);
    // Its choices reach the dialog at once, not through a later message: a
    // numeric cell keeps only one value, which the unit's answer to a read
    // taken meanwhile would overwrite, and the typed value would be lost
    // (the unit's old value sent in its place).
    dropDown->setEventTag();
    return dropDown;
}

void PkCsMidiDlg::setFocusOrder()
{
    int order = 0;
    for (auto* dropDown : { selector, enable })
    {
        ++order;
        if (dropDown != nullptr)
            dropDown->setExplicitFocusOrder (order);
    }
    for (int i = 0; i < cellCount; ++i)
        cells[(size_t) i]->setExplicitFocusOrder (3 + i);
}

K3DropDownCtrl* PkCsMidiDlg::getCell (int row, int column) const noexcept
{
    if (! juce::isPositiveAndBelow (row, rows) || ! juce::isPositiveAndBelow (column, columns))
        return nullptr;
    return cells[(size_t) (row * columns + column)];
}

uint16_t PkCsMidiDlg::cellParam (int cs, int row, int column) noexcept
{
    return (uint16_t) (columnParams[(size_t) column] + rows * cs + row);
}

//==============================================================================
void PkCsMidiDlg::open (uint8_t deviceModel)
{
    codec.setModel (deviceModel);
    lastRefreshTime = 0;
    firstRefresh = true;
    buildTable();
    showInFront();
    if (selector != nullptr && isShowing())
        selector->grabKeyboardFocus();
    bindToControlSwitch ((uint16_t) juce::jmax (0, selectorValue));
}

void PkCsMidiDlg::fillItems (K3DropDownCtrl& dropDown, uint16_t paramId)
{
    juce::StringArray labels, names;
    juce::Array<int> ids;
    juce::Array<uint8_t> flags;
    if (controlManager != nullptr)
        controlManager->getItemList (globalEffect, paramId, labels, names, ids, flags);
    dropDown.closePicker();
    const int shown = dropDown.getSelectedItemValue();
    const bool hadSelection = dropDown.getSelectedIndex() >= 0;
    dropDown.setItems (labels, names, ids, flags, -1);
    // The item shown before stays shown until the unit's value is read.
    if (hadSelection && ! dropDown.isNumericMode())
        dropDown.setSelectedId (shown, false);
}

void PkCsMidiDlg::buildTable()
{
    if (selector != nullptr)
    {
        selector->setEffectId (globalEffect);
        selector->setParamId (selectorParam);
        fillItems (*selector, selectorParam);
        selector->setTooltip (csMidiMenuTooltip);
    }
    if (enable != nullptr)
    {
        fillItems (*enable, enableParam);
        enable->setTooltip (csMidiMenuTooltip);
    }

    for (int i = 0; i < cellCount; ++i)
    {
        auto& cell = *cells[(size_t) i];
        const int column = i % columns;
        fillItems (cell, columnParams[(size_t) column]);
        const bool typed = csMidiIsTypedColumn (column);
        cell.setNumericMode (typed);
        if (typed)
        {
            // "--" can be typed only where off is a value.
            cell.setInputRestrictions (csMidiTypedCharacters, column == 2 ? "0123456789" : "-0123456789");
            cell.setTooltip (column == 2 ? csMidiNumberTooltip : csMidiValueTooltip);
        }
        else
        {
            cell.setInputRestrictions (0, {});
            cell.setTooltip (csMidiMenuTooltip);
        }
    }
}

void PkCsMidiDlg::bindToControlSwitch (uint16_t cs)
{
    if (cs >= controlSwitches)
        return;
    boundSwitch = cs;
    if (enable != nullptr)
    {
        enable->setEffectId (globalEffect);
        enable->setParamId ((uint16_t) (enableParam + cs));
        enable->requestHold.end();
    }
    for (int i = 0; i < cellCount; ++i)
    {
        auto& cell = *cells[(size_t) i];
        cell.setEffectId (globalEffect);
        cell.setParamId (cellParam (cs, i / columns, i % columns));
        cell.requestHold.end();
        unitValues[(size_t) i] = -1;
    }
    watchedBlocks.resetAll();
}

//==============================================================================
void PkCsMidiDlg::requestIfDue (K3DropDownCtrl* dropDown, bool force)
{
    if (dropDown == nullptr)
        return;
    const bool due = needsParamRefresh (&watchedBlocks, dropDown);
    if (! (due || force) || dropDown->getParamId() == noParam)
        return;
    requestParameter (dropDown->getEffectId(), dropDown->getParamId());
    dropDown->requestHold.begin();
}

void PkCsMidiDlg::refreshWork()
{
    const bool first = firstRefresh;
    firstRefresh = false;
    requestIfDue (selector, first);
    requestIfDue (enable, false);
    for (int i = 0; i < cellCount; ++i)
        requestIfDue (cells[(size_t) i], false);
    watchedBlocks.markAllSeen();
    pollWatchedItems();
}

//==============================================================================
bool PkCsMidiDlg::findCell (const QVLEffectParam* binding, int& row, int& column) const
{
    for (int i = 0; i < cellCount; ++i)
        if (static_cast<const QVLEffectParam*> (cells[(size_t) i]) == binding)
        {
            row = i / columns;
            column = i % columns;
            return true;
        }
    return false;
}

void PkCsMidiDlg::showUnitValue (int row, int column)
{
    auto* cell = getCell (row, column);
    if (cell == nullptr)
        return;
    const int value = unitValues[(size_t) (row * columns + column)];
    if (value < 0 && cell->isNumericMode())
    {
        // Nothing read yet: an empty cell.
        cell->selectItemByText ({});
        return;
    }
    if (csMidiHasOffValue (column) && value >= offValue)
    {
        cell->selectItemByText (csMidiOffText);
        // A list without a "--" item (the channels) shows it all the same.
        if (! cell->isNumericMode() && cell->getSelectedIndex() < 0)
            cell->setText (csMidiOffText);
    }
    else
        cell->setSelectedId (value, false);
}

void PkCsMidiDlg::applyType (int row, int type)
{
    for (int column = 1; column < columns; ++column)
        if (auto* cell = getCell (row, column))
            cell->setEnabled (type != 0 && ! (type == 2 && column == 2));
}

void PkCsMidiDlg::parameterReceived (ParamValue& value)
{
    QVLEffectParam* target = nullptr;
    for (auto* candidate : controls)
        if (candidate->getEffectId() == value.effectId && candidate->getParamId() == value.paramId)
        {
            target = candidate;
            break;
        }
    if (target == nullptr)
        return;
    target->requestHold.end();
    const int number = value.valueIndex;

    if (target == selector)
    {
        selector->setSelectedId (number, false);
        const int previous = selectorValue;
        selectorValue = number;
        const bool firstUpdate = ! selectorUpdated;
        selectorUpdated = true;
        // A value outside 0 to 5 binds nothing.
        if ((firstUpdate || number != previous) && juce::isPositiveAndBelow (number, controlSwitches))
            bindToControlSwitch ((uint16_t) number);
        return;
    }
    if (target == enable)
    {
        enable->setSelectedId (number, false);
        return;
    }

    int row = 0, column = 0;
    if (! findCell (target, row, column))
        return;
    unitValues[(size_t) (row * columns + column)] = number;
    showUnitValue (row, column);
    if (column == 0)
        applyType (row, number);
}

void PkCsMidiDlg::parameterValueReceived (ParamValue&)
{
}

//==============================================================================
bool PkCsMidiDlg::typedValue (K3DropDownCtrl& cell, float& value) const
{
    if (cell.getTypedText().containsChar ('-'))
    {
        value = -1.0f;
        return true;
    }
    const int number = cell.getTypedNumber();
    // Three digits pass the editor, but the unit takes 0 to 127.
    if (number > largestTypedValue)
        return false;
    value = (float) number;
    return true;
}

void PkCsMidiDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (resetButton != nullptr && source == static_cast<juce::ChangeBroadcaster*> (resetButton.get()))
    {
        if (resetButton->getValue() == 2)
            resetCommands();
        return;
    }

    K3DropDownCtrl* dropDown = nullptr;
    for (auto* control : controls)
        if (static_cast<juce::ChangeBroadcaster*> (control) == source)
            dropDown = dynamic_cast<K3DropDownCtrl*> (control);
    if (dropDown == nullptr || dropDown->getParamId() == noParam)
        return;

    const int code = dropDown->getValue();
    if (code != 2 && code != 4)
    {
        PkDialogFrame::changeListenerCallback (source);
        return;
    }

    ParamAddress address;
    address.effectId = dropDown->getEffectId();
    address.paramId = dropDown->getParamId();
    address.command = 9;
    if (dropDown->isNumericMode())
    {
        float typed = 0.0f;
        if (! typedValue (*dropDown, typed))
        {
            int row = 0, column = 0;
            if (findCell (dropDown, row, column))
                showUnitValue (row, column);
            return;
        }
        address.value = typed;
    }
    else
    {
        const auto* chosen = dropDown->getItem (dropDown->getPendingIndex());
        if (chosen != nullptr && chosen->name.containsChar ('-'))
            address.value = -1.0f;
        else
            address.value = (float) dropDown->getSelectedId();
    }
    K3ComponentComm::setParameter (address, true, nullptr);
}

ChoicePlace PkCsMidiDlg::takeChoicePlace (const juce::Component&)
{
    auto* manager = applicationDeviceManager();
    const auto place = UnitPlace::capture (BoundPrompt::csMidiResetQuestion, manager);
    const int askedSwitch = boundSwitch;
    juce::Component::SafePointer<PkCsMidiDlg> dialog (this);
    return std::make_shared<PromptPlaceBinding> (
        [place, manager, askedSwitch, dialog] {
            return dialog != nullptr && dialog->boundSwitch == askedSwitch && place.holds (manager, PlaceWidth::connection);
        },
        [place, manager] {
            if (! place.holds (manager, PlaceWidth::connection))
                tellPlaceMoved (manager, place, "the command's field");
            else
                UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                                     "The unit moved to another control switch while the command's "
                                                     "field was open: nothing was changed.");
        });
}

void PkCsMidiDlg::resetCommands()
{
    if (selector == nullptr)
        return;
    const auto text = juce::String::formatted ("Reset all the commands for CS%d External MIDI?", selectorValue + 1);
    // The question runs a message loop of its own, in which the unit may
    // move its selector to another control switch (the table follows it) or
    // go away: the reset goes to the control switch it named, or nowhere.
    // Bound while it lives: the prompts opened here answer for this place.
    const PromptPlace placeBound (applicationDeviceManager(), BoundPrompt::csMidiResetQuestion, PlaceWidth::connection);
    const auto& place = placeBound.getPlace();
    const int askedSwitch = boundSwitch;
    juce::Component::SafePointer<PkCsMidiDlg> safeThis (this);
    if (! UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, csMidiProductTitle, text))
        return;
    if (! place.stillConnected (applicationDeviceManager()) || ! place.known)
    {
        tellPlaceMoved (applicationDeviceManager(), place);
        return;
    }
    if (safeThis == nullptr || boundSwitch != askedSwitch)
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, "Tarqon-Edit III",
                                             juce::String ("The unit moved to another control switch while ")
                                                 + entryOf (place.prompt).shownAs + " was open: nothing was changed.");
        return;
    }

    // The resets are one action: a value the unit does not take is told
    // once, in its words.
    const Gesture gesture (*this, juce::String::formatted ("Reset all the commands for CS%d External MIDI",
                                                           selectorValue + 1));
    auto reset = [this] (QVLEffectParam* binding) {
        if (binding == nullptr || binding->getParamId() == noParam)
            return;
        ParamAddress address;
        address.effectId = binding->getEffectId();
        address.paramId = binding->getParamId();
        address.command = 15;
        address.value = 0.0f;
        K3ComponentComm::setParameter (address, false, nullptr);
    };
    reset (enable);
    for (int i = 0; i < cellCount; ++i)
        reset (cells[(size_t) i]);
}
