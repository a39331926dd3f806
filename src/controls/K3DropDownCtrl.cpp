#include "controls/K3DropDownCtrl.h"

#include "widgets/PickerWindow.h"
#include "widgets/QvlScrollableListCtrl.h"

K3DropDownCtrl::~K3DropDownCtrl()
{
    closePicker();
}

bool K3DropDownCtrl::setItemsWithPicker (PickerWindow* newPicker, const juce::StringArray& texts,
                                         const juce::StringArray& names, const juce::Array<int>& ids,
                                         const juce::Array<uint8_t>& flags, int selectedIndex)
{
    closePicker();
    picker = newPicker;
    return setItems (texts, names, ids, flags, selectedIndex);
}

void K3DropDownCtrl::setItemListWithPicker (PickerWindow* newPicker, const juce::Array<DropDownItem>& newItems,
                                            int selectedIndex)
{
    closePicker();
    picker = newPicker;
    setItemList (newItems, selectedIndex);
}

bool K3DropDownCtrl::closePicker()
{
    if (! pickerOpen)
        return false;

    pickerOpen = false;
    if (picker != nullptr)
    {
        picker->removeChangeListener (this);
        restorePickerList();
        picker->closePicker();
    }
    repaint();
    return true;
}

void K3DropDownCtrl::restorePickerList()
{
    if (auto* list = picker->getList())
        list->setBoldCurrentItem (savedBoldCurrent);
}

//==============================================================================
void K3DropDownCtrl::showPopup()
{
    if (popupListener != nullptr)
        popupListener->dropDownAboutToOpen (*this);

    const bool shift = juce::ModifierKeys::getCurrentModifiers().isShiftDown();
    if (picker != nullptr && (getItemCount() >= pickerThreshold || shift))
        openPicker();
    else
        DropDownCtrl::showPopup();
}

void K3DropDownCtrl::openPicker()
{
    // An earlier open of this drop-down ends first (its list look comes back).
    closePicker();

    PickerItemList pickerItems;
    for (int i = 0; i < getItemCount(); ++i)
    {
        const auto& item = *getItem (i);
        auto* entry = pickerItems.items.add (new SLC_ITEM());
        entry->number = item.text;
        entry->numberJustification = juce::Justification::centred;
        entry->name = item.name;
        entry->id = i;
        entry->badge.extraIndex = item.flag;
        entry->reservedValue = static_cast<uint64_t> (item.value);
        if (item.image != nullptr)
        {
            entry->icon = item.image->createCopy();
            entry->showIcon = true;
        }
        decoratePickerItem (item, *entry);
    }

    if (auto* list = picker->getList())
    {
        savedBoldCurrent = list->getBoldCurrentItem();
        list->setBoldCurrentItem (pickerMarksCurrentValue);
    }

    // The picker delivers a pick only while the place this drop-down was
    // opened for holds.
    pickerOpening = true;
    takeOpenedPlace ("list picker of the drop-down \"" + getName() + "\"");
    pickerOpening = false;
    {
        UserPrompts::PlaceScope scope (getOpenedPlace());
        picker->openPicker (this, pickerItems, getSelectedIndex(), false);
    }
    picker->setFitColumnWidths (pickerAutoColumns);
    picker->setRefreshShown (pickerShowsExtraButton);
    picker->setManageShown (false);
    picker->setControlsVisible (pickerShowsControls);

    PickerSortFilter extras;
    if (getPickerExtras (extras))
        picker->setSortAndFilter (extras);

    picker->setPickMode (pickModeOn, pickModeValue);
    pickerOpen = true;
}

void K3DropDownCtrl::decoratePickerItem (const DropDownItem&, SLC_ITEM&) {}

bool K3DropDownCtrl::getPickerExtras (PickerSortFilter&)
{
    return false;
}

//==============================================================================
void K3DropDownCtrl::visibilityChanged()
{
    DropDownCtrl::visibilityChanged();
    closePicker();
}

void K3DropDownCtrl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! pickerOpen || picker == nullptr || source != picker)
        return;

    int32_t id = 0;
    const auto result = picker->getSelectedItem (id);

    switch (result)
    {
        case PickerWindow::resultClosed:
            closePicker();
            notifyChange (1, true, 0);
            break;

        case PickerWindow::resultPicked:
        {
            // The drop-down may go away while its page handles the choice.
            juce::Component::SafePointer<K3DropDownCtrl> safeThis (this);
            setPendingIndex (id);
            if (safeThis != nullptr && ! picker->isPinned())
                closePicker();
            break;
        }

        case PickerWindow::resultManage:
            closePicker();
            notifyChange (12, true, 1);
            break;

        default:
            break;
    }
}

//==============================================================================
std::unique_ptr<K3DropDownCtrl> createK3DropDownCtrl (const ParamControlProperties& record)
{
    auto control = std::make_unique<K3DropDownCtrl>();
    control->applyProperties (record);
    return control;
}
