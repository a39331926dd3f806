#pragma once

#include "widgets/DropDownCtrl.h"
#include "widgets/PickerItemList.h"

#include <memory>

class PickerWindow;

// The drop-down of the editor pages: a DropDownCtrl that shows long lists
// in the page's shared list picker instead of a popup menu.
//
// The picker opens in place of the popup when a picker is set and the list
// holds at least pickerThreshold items, or whenever Shift is held. It shows
// one picker item per drop-down item (number text = the item's text, name,
// id = the item's position). The picker's answers reach the binding:
//   picker closed (Escape, a press outside it, its close button)
//       -> the picker is closed; event 1 with value 0, synchronous
//   an item picked
//       -> the item at that position becomes the pending choice; event 4
//          (synchronous with the event tag, as every choice of the
//          drop-down); the picker is closed unless it is pinned open
//   the picker's manage button
//       -> the picker is closed; event 12 with value 1, synchronous
// Every other answer is ignored, as are answers of a picker this drop-down
// did not open. The picker is opened with the place the drop-down takes
// (see QVLPaintedDropDown), and refuses a pick once it no longer holds.
//
// An open picker closes when the drop-down is shown or hidden, when new
// items are set with a picker, and when the drop-down is destroyed.
//
// Message thread only.
class K3DropDownCtrl : public DropDownCtrl,
                       public juce::ChangeListener
{
public:
    // Told just before the drop-down opens its popup menu or picker.
    class PopupListener
    {
    public:
        virtual ~PopupListener() = default;
        virtual void dropDownAboutToOpen (K3DropDownCtrl& dropDown) = 0;
    };

    K3DropDownCtrl() = default;
    ~K3DropDownCtrl() override;

    // Close an open picker, keep the picker (not owned; it outlives the
    // drop-down) and set the items as setItems / setItemList do.
    bool setItemsWithPicker (PickerWindow* picker, const juce::StringArray& texts, const juce::StringArray& names,
                             const juce::Array<int>& ids, const juce::Array<uint8_t>& flags, int selectedIndex);
    void setItemListWithPicker (PickerWindow* picker, const juce::Array<DropDownItem>& items, int selectedIndex);

    PickerWindow* getPicker() const noexcept { return picker; }
    bool isPickerOpen() const noexcept { return pickerOpen; }
    // True while the picker is being opened (its place is taken then).
    bool isPickerOpening() const noexcept { return pickerOpening; }

    // Closes the shared picker when this drop-down opened it: true then.
    bool closePicker();

    void setPopupListener (PopupListener* listener) noexcept { popupListener = listener; }
    // The picker's colour marking for one kind of list while this drop-down
    // shows it.
    void setPickMode (bool on, int value) noexcept
    {
        pickModeOn = on;
        pickModeValue = value;
    }

    // Number of items from which the picker replaces the popup menu.
    int pickerThreshold = 40;
    // The picker's refresh button is shown.
    bool pickerShowsExtraButton = false;
    // The picker marks the current item (bold).
    bool pickerMarksCurrentValue = false;
    // The picker fits each column's width to its items.
    bool pickerAutoColumns = false;
    // The picker's quick-jump controls are shown.
    bool pickerShowsControls = true;

    //==============================================================================
    // Where the popup menu would open; see the class comment.
    void showPopup() override;

    // A derived drop-down may decorate each picker item and give the picker
    // a sort and filter configuration (true when it filled one).
    virtual void decoratePickerItem (const DropDownItem& item, SLC_ITEM& pickerItem);
    virtual bool getPickerExtras (PickerSortFilter& extras);

    void visibilityChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void openPicker();
    void restorePickerList();

    PickerWindow* picker = nullptr;
    bool pickerOpen = false;
    bool pickerOpening = false;
    PopupListener* popupListener = nullptr;
    bool pickModeOn = false;
    int pickModeValue = 0;
    // The picker list's own current-item look, given back when it closes.
    bool savedBoldCurrent = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3DropDownCtrl)
};

// A new drop-down with the record applied (as createDropDownCtrl does,
// without the accessibility label). The caller owns it.
std::unique_ptr<K3DropDownCtrl> createK3DropDownCtrl (const ParamControlProperties& record);
