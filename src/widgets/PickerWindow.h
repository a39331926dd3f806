#pragma once

#include "widgets/ChoicePlaceOwner.h"
#include "widgets/BoxProperties.h"
#include "device/engine/ListPicker.h"
#include "widgets/PickerItemList.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class DropDownCtrl;
class QVLDrawableButton;
class QVLLabelComponent;
class QVLPaintedButton;
class QvlScrollableListCtrl;
class RectTextButton;
class SkinManager;
class SLCStatusLine;
class TarqonReadout;
class Tier3GlobalConfiguration;
class ImageDepot;

// The shared list picker: a skinned overlay that covers its parent, dims it,
// and shows a dialog panel with a long list of items in columns (presets,
// long value lists, cabinet and model slots, songs). The user picks an item
// with a click (or, while Save is shown, a double click or Save), narrows the
// list by bank, search text and the caller's filter, sorts it, jumps through
// it with the quick-jump row, and may pin the picker open for several picks.
//
// The picker never acts on a pick. It stores a result under its lock and
// sends a change message; the one listener the last openPicker named reads
// the result and decides:
//   1 closed or cancelled (Escape, close, Cancel, a press on the dimmed area)
//   2 picked, with the ids of the picked items in list order
//   3 refresh requested, 4 manage requested
// On 1 the caller closes the picker; on 2 it applies the ids and closes the
// picker unless it is pinned. closePicker itself sends no change message.
//
// Every child comes from the skin section named at construction; a child the
// skin lacks stays absent and every use of it is skipped. Within the section,
// "dlgBounds" places the dialog panel and every widget is positioned
// relative to it; "viewportBounds" places the list in picker coordinates.
//
// The picker also serves the engine as its ListPicker (a preset list with
// several presets confirmed by Save).
//
// Each opening takes the place its pick acts on from the place scope open
// around openPicker (UserPrompts::PlaceScope). A pick made once that place no
// longer holds is not delivered: the person is told once and the listener
// reads result 1 (closed). An opening without a place while a unit is
// connected is reported.
//
// Message thread only; the result is read and written under the lock.
class PickerWindow : public juce::Component,
                     public juce::ChangeListener,
                     public juce::ChangeBroadcaster,
                     public juce::Button::Listener,
                     public QVLResizableComponent,
                     public ListPicker,
                     public ChoicePlaceOwner
{
public:
    enum PickerResult
    {
        resultNone = 0,
        resultClosed = 1,
        resultPicked = 2,
        resultRefresh = 3,
        resultManage = 4
    };

    // How commitPick was asked: several selected cells (Save), a click, a
    // double click.
    enum CommitKind
    {
        commitSeveral = 0,
        commitClick = 1,
        commitDoubleClick = 2
    };

    static constexpr int titleBarHeight = 57;
    static constexpr uint32_t openGuardMs = 200;
    static constexpr int allBanksId = 0xffff;
    static constexpr int numJumpButtons = 6;
    static constexpr int searchMaxLength = 31;

    // The picker takes the skin document, the settings store and the image
    // depot from the application; the skin given here serves only when there
    // is no application. Nothing is read when the skin lacks the section.
    PickerWindow (int width, int height, const juce::String& skinElementName, SkinManager* skin);
    ~PickerWindow() override;

    //==============================================================================
    // Opening and closing.

    // Copies the items (null entries skipped) and banks, makes the listener
    // the only one told of results, shows the picker with the list in focus.
    // Holding Control while it opens pins it.
    void openPicker (juce::ChangeListener* listener, const juce::Array<const SLC_ITEM*>& items,
                     const juce::Array<PickerBank>& banks, int currentId, bool numbered,
                     const juce::String& initialSearchText = {});
    void openPicker (juce::ChangeListener* listener, const PickerItemList& list, int currentId, bool numbered,
                     const juce::String& initialSearchText = {});

    // Resets and hides an open picker; nothing when it is hidden. Sends no
    // change message.
    void closePicker() override;
    // Counts every opening: an opener that kept the count after its
    // openPicker tells whether the picker still shows its list.
    int getOpenCount() const noexcept { return openCount; }

    // Result 1 with a change message, as the close button does.
    void requestClose();
    // Store the code (with no ids) or result 2 with the ids, then send a
    // change message.
    void setResult (int code);
    void setResultPicked (const juce::Array<int32_t>& ids);

    // The result code; the first picked id (0 when none) or all of them.
    int getSelectedItem (int32_t& id) const;
    int getResult (juce::Array<int32_t>& ids) const override;

    //==============================================================================
    // Adjusting the window.
    bool isPinned() const noexcept { return pinned; }
    void setPinned (bool flag);

    void setTitle (bool visible, const juce::String& text, juce::Colour colour);
    // The quick-jump label and its six buttons.
    void setControlsVisible (bool visible);
    // The message line in the place of the quick-jump row: shows the text in
    // the colour (ARGB; 0 is the default text colour) and hides the quick-jump
    // row, or hides the line and shows the row again. closePicker hides it.
    void showMessage (bool visible, const juce::String& text, juce::uint32 colourArgb);
    void setControlsEnabled (bool enabled);
    void setSaveCancelShown (bool shown);
    void setManageShown (bool shown);
    void setRefreshShown (bool shown);
    void setPushpinShown (bool shown);
    void showSortAlphaButton (bool visible, bool on);
    void showPkBankButton (bool visible, bool on);
    bool isSortAlphaOn() const;
    bool isPkBanksOn() const;
    void setSearchPlaceholder (const juce::String& text);
    juce::String getSearchText() const;
    void clearSearch (bool dropColourFilter);
    void setCurrentItem (int id);
    void clearSelection();
    void showColumnDividers (bool on);
    void setFitColumnWidths (bool on);
    void useFourColumnLayout();
    void enableMultiSelect();
    // Whether a press on the dimmed area closes the picker (on by default).
    void setCloseOnOutsideClick (bool close) noexcept { closeOnOutsideClick = close; }
    bool getCloseOnOutsideClick() const noexcept { return closeOnOutsideClick; }

    //==============================================================================
    // The visible list.

    // Builds the list from the items: bank range, search (number and name, or
    // name only, by the settings), colour filter, the caller's filter, its
    // sort or Sort A-Z, and the foot-controller bank presentation.
    void rebuildList (const juce::String& searchText, juce::uint32 colourFilterArgb);
    // Rebuilds with the search field's text and the active colour filter,
    // then gives the list the focus.
    void refreshList();
    void setSortAndFilter (const PickerSortFilter& configuration);
    void refreshSortFilterDropDowns();
    void chooseSortOrFilter (DropDownCtrl* dropDown);
    void fillBankDropDown (int bankIndex);
    // The items a bank id stands for: all of them without banks or for
    // "<All Banks>", the bank's run for one of the banks, none for any other id.
    static juce::Range<int> getBankRange (const juce::Array<PickerBank>& banks, int bankId, int numItems);
    int findBankOfItem (int id) const;
    void toggleSortAlpha();
    void togglePkBanks();
    void updatePkBankEnablement();
    void selectRunAtClick();
    void setRunLength (int length);
    int getRunLength() const noexcept { return runLength; }
    // Keeps every item and marks the matches in red instead of hiding the rest.
    void setHighlightMode();

    //==============================================================================
    // Colour mode. Switching it marks each item with the colour the settings
    // store assigns to its name for the kind of list (0 presets, 11 cabinets,
    // others of the callers' choosing), and shows the colour filter and the
    // multi-select button. The colours are the swatches of the image depot's
    // colour menu; colour 0 is none.
    void setPickMode (bool on, int kind);
    bool isColourMode() const noexcept { return colourMode; }
    int getColourListKind() const noexcept { return colourListKind; }
    juce::uint32 getColourFilter() const noexcept { return colourFilter; }
    void setColourControlsVisible (bool visible);
    // The filter's swatch on its button: the name, or the "Any" text for
    // colour 0; on skins without that text, the button's text takes the colour.
    void showColourFilter (juce::uint32 colourArgb, const juce::String& name);
    // The menu of the colour filter button: one swatch per entry (ids 1 ..);
    // a choice filters the list by that colour, dismissing changes nothing.
    void showColourFilterMenu();
    // The context menu of the list in colour mode: "Assign Color" with one
    // swatch per entry (ids assignColourFirstId + the swatch's index); a
    // choice assigns its colour to the selection.
    void showAssignColourMenu();
    // Marks every selected cell with the colour (0 removes the mark),
    // deselects it, and keeps the colour for its name in the settings store.
    // With a colour filter on, a different colour rebuilds the list, so that
    // the recoloured items leave it.
    void assignColourToSelection (juce::uint32 colourArgb);
    // Multi-select mode, in colour mode only: the list takes several cells
    // (Shift for ranges, Control for single cells) and the picker stays
    // pinned meanwhile.
    void toggleMultiSelect();
    bool isMultiSelectOn() const noexcept;

    static constexpr int assignColourFirstId = 1317;

    //==============================================================================
    // Picks, jumps, status line and export.
    bool commitPick (int kind);
    // What Save does.
    void confirmSelection();
    void jumpTo (QVLPaintedButton* button);
    void updateJumpButtons();
    void updateStatusText();
    void layoutStatusLine();
    // Writes every item (whatever is shown) to a text file the user chooses.
    void exportListItems();
    void updateSearchClearVisibility (bool forceHidden);

    //==============================================================================
    // ListPicker: the engine's preset lists.
    void openPicker (juce::ChangeListener* listener, const juce::Array<PickerListItem>& items, int currentValue,
                     int mode) override;
    void setMultipleSelection (bool multiple) override;
    juce::ChangeBroadcaster& getChangeBroadcaster() override { return *this; }

    //==============================================================================
    // Children and state, for the owners' layout and the tests; null when the
    // skin has no such widget.
    QvlScrollableListCtrl* getList() const noexcept;
    QVLLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    QVLLabelComponent* getMessageLabel() const noexcept { return messageLabel.get(); }
    QVLLabelComponent* getJumpLabel() const noexcept { return jumpLabel.get(); }
    QVLPaintedButton* getJumpButton (int index) const noexcept;
    QVLPaintedButton* getManageButton() const noexcept { return manageButton.get(); }
    QVLPaintedButton* getSaveButton() const noexcept { return saveButton.get(); }
    QVLPaintedButton* getCancelButton() const noexcept { return cancelButton.get(); }
    QVLPaintedButton* getSortAlphaButton() const noexcept { return sortAlphaButton.get(); }
    QVLPaintedButton* getPkBankButton() const noexcept { return pkBankButton.get(); }
    DropDownCtrl* getBankDropDown() const noexcept { return bankDropDown.get(); }
    DropDownCtrl* getSortDropDown() const noexcept { return sortDropDown.get(); }
    DropDownCtrl* getFilterDropDown() const noexcept { return filterDropDown.get(); }
    TarqonReadout* getSearchField() const noexcept { return searchField.get(); }
    QVLDrawableButton* getSearchClearButton() const noexcept { return searchClearButton.get(); }
    QVLLabelComponent* getSearchIconLabel() const noexcept { return searchIconLabel.get(); }
    QVLLabelComponent* getColourLabel() const noexcept { return colourLabel.get(); }
    RectTextButton* getRefreshButton() const noexcept { return refreshButton.get(); }
    RectTextButton* getPushpinButton() const noexcept { return pushpinButton.get(); }
    RectTextButton* getCloseButton() const noexcept { return closeButton.get(); }
    RectTextButton* getMultiSelectButton() const noexcept { return multiSelectButton.get(); }
    RectTextButton* getColourFilterButton() const noexcept { return colourFilterButton.get(); }
    SLCStatusLine* getStatusLine() const noexcept { return statusLine.get(); }

    juce::Rectangle<int> getDialogBounds() const noexcept { return dialogBounds; }
    juce::Rectangle<int> getViewportBounds() const noexcept { return viewportBounds; }
    juce::Rectangle<int> getStatusLineSkinBounds() const noexcept { return statusLineSkinBounds; }
    const juce::String& getEmptyStatusText() const noexcept { return emptyStatusText; }
    juce::Colour getAssignedNumberColour() const noexcept { return assignedNumberColour; }
    int getNumItems() const noexcept { return items.size(); }
    const SLC_ITEM* getItem (int index) const noexcept { return items[index]; }
    int getCurrentId() const noexcept { return currentId; }
    bool isNumbered() const noexcept { return numbered; }
    uint32_t getOpenTime() const noexcept { return openTime; }
    int getPreviousBankSize() const noexcept { return previousBankSize; }
    const PickerSortFilter& getSortAndFilter() const noexcept { return sortFilter; }

    //==============================================================================
    void applyScale (bool applyTransform) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    // The picker's own drop-downs (bank, sort, filter) change only its list.
    ChoicePlace takeChoicePlace (const juce::Component&) override { return choiceplace::unitFree(); }

private:
    class PickerList;

    void readSkin (const juce::String& elementName);
    void readWidget (const juce::XmlElement& widget);
    void createList (const juce::XmlElement& element);
    void readStatusLine (const juce::XmlElement& widget);
    void createJumpButtons (const PaintedButtonProperties& record, int selectionWidth);
    void placeChild (juce::Component& child, bool visible);
    std::unique_ptr<QVLPaintedButton> makePaintedButton (const juce::XmlElement& widget);
    std::unique_ptr<RectTextButton> makeRectButton (const juce::XmlElement& widget);
    std::unique_ptr<DropDownCtrl> makeDropDown (const juce::XmlElement& widget);

    void listEvent();
    void childEvent (juce::ChangeBroadcaster* source);
    void applyBankLayout (std::vector<std::unique_ptr<SLC_ITEM>>& shown, bool inOrder);
    void endBankPresentation();
    juce::uint32 activeColourFilter() const noexcept { return colourMode ? colourFilter : 0u; }
    // A message box over the picker.
    void showAlert (const juce::String& text);
    void createMessageLabel();
    void focusList();
    const SLC_ITEM* findItemById (int id) const;

    SkinManager* skin = nullptr;
    Tier3GlobalConfiguration* settings = nullptr;
    ImageDepot* imageDepot = nullptr;

    // Result block.
    mutable juce::CriticalSection resultLock;
    int resultCode = resultNone;
    juce::Array<int32_t> pickedIds;

    // Geometry and colours from the skin.
    juce::Rectangle<int> dialogBounds;
    juce::Rectangle<int> viewportBounds;
    juce::Colour overlayColour, titleBarColour, viewportColour;
    juce::Colour dialogOutlineColour { 0xff000000 };
    juce::Colour barEdgeColour;
    int viewportPaddingY = 0;
    int cellHeight = 0;
    juce::Colour columnDividerColour;
    juce::Colour assignedNumberColour { 0xff888888 };
    juce::Colour stripeColour { 0xffd3d3d3 };
    juce::Colour bankOutlineColour;
    float bankOutlineRadius = 4.0f;
    juce::String placeholderText;
    juce::Colour placeholderColour { 0xff999999 };
    juce::String emptyStatusText { "Nothing selected" };
    juce::String anyColourText;
    bool hideClearWhenEmpty = false;
    juce::Colour titleSkinColour;
    juce::Rectangle<int> statusLineSkinBounds;
    BoxProperties searchBox;
    ShapeSlotProperties jumpSlot, manageSlot, saveSlot, cancelSlot;

    // Pick state.
    juce::OwnedArray<SLC_ITEM> items;
    juce::Array<PickerBank> banks;
    int currentId = 0;
    bool numbered = false;
    uint32_t openTime = 0;
    bool colourMode = false;
    juce::uint32 colourFilter = 0;
    int colourListKind = 0;
    bool pinned = false;
    int filterMode = 0;
    juce::Colour highlightColour;
    bool closeOnOutsideClick = true;
    int runLength = 0;
    PickerSortFilter sortFilter;
    int previousBankSize = 0;
    // Counts openings and closings: a menu that runs its own message loop
    // acts only on the picker it was opened for.
    int openCount = 0;
    // The place the last opening was made for.
    ChoicePlace openedPlace;

    // Children.
    std::unique_ptr<PickerList> list;
    std::unique_ptr<QVLLabelComponent> titleLabel, jumpLabel, searchIconLabel, colourLabel, messageLabel;
    std::vector<std::unique_ptr<QVLPaintedButton>> jumpButtons;
    std::unique_ptr<QVLPaintedButton> manageButton, saveButton, cancelButton, sortAlphaButton, pkBankButton;
    std::unique_ptr<DropDownCtrl> bankDropDown, sortDropDown, filterDropDown;
    std::unique_ptr<TarqonReadout> searchField;
    std::unique_ptr<QVLDrawableButton> searchClearButton;
    std::unique_ptr<RectTextButton> refreshButton, pushpinButton, closeButton, multiSelectButton, colourFilterButton;
    std::unique_ptr<SLCStatusLine> statusLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PickerWindow)
};
