#pragma once

#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/BoxProperties.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLResizableComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>


// One item of a painted drop-down.
struct DropDownItem
{
    juce::String text;                        // short text, for example a number
    juce::String name;                        // the full name the popup shows
    int32_t flag = 0;                         // carried for the owner
    int32_t id = 0;                           // the value sent to and from the unit
    int64_t value = 0;                        // carried for the owner
    const juce::Drawable* image = nullptr;    // icon beside the name in the popup; not owned
};

// The toolkit's list chooser: a painted box with a caption label and a value
// label. A press on the value label (or Return) opens a popup menu of the
// items, or, in numeric mode, the value label's text editor.
//
// It never changes the item it shows by itself. Every choice is reported to
// the owner through the binding, and the owner confirms it by selecting the
// item (or setting the value through the binding):
//  - the pending index holds the chosen item between the event and the
//    confirmation (getSelectedId reads it);
//  - in numeric mode the typed text and typed number hold the entered value.
//
// A choice acts on the place it was opened for. The popup menu and the
// value editor take that place when they open (from the owner set with
// setChoicePlaceOwner, else the nearest parent ChoicePlaceOwner, else the
// place open around them, UserPrompts::PlaceScope); a choice made after the
// place stopped holding is not delivered (no event 4) and the person is told
// once. A value editor opened without a place while a unit is connected is
// reported (choiceplace::checkTaken), as the prompts report an unbound menu.
//
// Events (code, with the event tag as the synchronous flag, value 0):
//   1  keyboard focus gained by a click or the Tab key; a click on the caption
//   9  a double click on the caption
//   3  the modifier command (right press with the right-click modifier on, or
//      M without Ctrl, while the parameter is modifiable)
//   13 any other right press
//   4  a choice: popup selection, Up or Down in list mode (none while the
//      list has no items), setPendingIndex, an edited value label,
//      setTypedText or setSelectedItemIndex with notify
//   5, 6 / 7, 8  Up / Down in numeric mode, by the effective step mode
//
// Message thread only.
class QVLPaintedDropDown : public juce::Component,
                           public juce::Label::Listener,
                           public juce::SettableTooltipClient,
                           private juce::Timer,
                           public QVLEffectParam_Impl,
                           public QVLResizableComponent
{
public:
    QVLPaintedDropDown();
    ~QVLPaintedDropDown() override;

    //==============================================================================
    // Look.

    // Replaces the value label by a new one made from the record, listening to
    // its mouse (nested children too) and text changes; the label takes the
    // look-and-feel's text-editor background, text and highlight colours as
    // its editing colours.
    void setValueLabel (const LabelProperties& record);
    // Replaces the caption label by a new one made from the record, listening
    // to its mouse.
    void setCaptionLabel (const LabelProperties& record);
    QVLLabelComponent* getValueLabel() const noexcept { return valueLabel.get(); }
    QVLLabelComponent* getCaptionLabel() const noexcept { return captionLabel.get(); }

    // The normal box (true) or the disabled box (false); repaints.
    void setColours (const BoxProperties& box, bool normal);
    const BoxProperties& getNormalBox() const noexcept { return normalBox; }
    const BoxProperties& getDisabledBox() const noexcept { return disabledBox; }

    // The value label's normal text colour (with state colours) or its text colour.
    void setValueTextColour (juce::Colour colour);
    // The value label's text, without notification.
    void setValueLabelText (const juce::String& text);
    // A length other than 0 restricts the value label's editor; 0 lifts it.
    void setInputRestrictions (int maximumLength, const juce::String& allowedCharacters);

    // Also passed to the value label.
    void setTooltip (const juce::String& text) override;

    // The closed box shows the item's text trimmed, ": " and its name.
    void setNumberAndNameMode (bool on) noexcept { numberAndNameMode = on; }
    bool isNumberAndNameMode() const noexcept { return numberAndNameMode; }
    // The closed box shows the item's text; its name becomes the tooltip.
    void setNameAsTooltipMode (bool on) noexcept { nameAsTooltipMode = on; }
    bool isNameAsTooltipMode() const noexcept { return nameAsTooltipMode; }

    //==============================================================================
    // Items and selection.

    // One item per name with the id of the same position, the text and flag
    // when their arrays are long enough (else empty and 0); then selects the
    // index without notification (an index outside the list other than -1
    // becomes 0). False, and no items, when names and ids differ in count.
    bool setItems (const juce::StringArray& texts, const juce::StringArray& names, const juce::Array<int>& ids,
                   const juce::Array<uint8_t>& flags, int selectedIndex);
    // Ids 0 .. n-1, texts "1  " .. "n  " zero-padded to the width of n.
    bool setNumberedItems (const juce::StringArray& names, int selectedIndex);
    // Copies of the items (images stay shared), then the selection as setItems.
    void setItemList (const juce::Array<DropDownItem>& items, int selectedIndex);
    // Appends the item unless one has the same text, name or id.
    bool addItem (const juce::String& text, const juce::String& name, int id);
    void clearItems();

    int getItemCount() const noexcept { return items.size(); }
    const DropDownItem* getItem (int index) const noexcept { return items[index]; }
    bool getItemIdAt (int index, int& id) const;

    // Index outside the list: nothing selected, empty text, false. With
    // notify, the pending index follows and event 4 is sent.
    bool setSelectedItemIndex (int index, bool notify);
    // Numeric mode: shows the number and takes it as the typed value (no
    // event, true). List mode: selects the first item with the id (none when
    // there is none); whether one was found.
    bool setSelectedId (int id, bool notify);
    // List mode: selects the first item with exactly that name, without
    // notification. Numeric mode: shows the text and takes it as typed.
    void selectItemByText (const juce::String& text);

    int getSelectedIndex() const noexcept { return selectedIndex; }
    // The selected item's id, 0 when none.
    int getSelectedItemValue() const;
    // Numeric mode: the typed number; list mode: the id of the pending item, 0 when none.
    int getSelectedId() const;
    // Whether the choice names a value: numeric mode, or an item at the
    // pending index.
    bool hasChoice() const noexcept { return numericMode || items[pendingIndex] != nullptr; }
    int getPendingIndex() const noexcept { return pendingIndex; }

    // Stores the index and sends event 4.
    void setPendingIndex (int index);
    // Stores the text and its integer value; with notify sends event 4.
    void setTypedText (const juce::String& text, bool notify);
    const juce::String& getTypedText() const noexcept { return typedText; }
    int getTypedNumber() const noexcept { return typedNumber; }

    // On a change closes an open value editor, discarding its text.
    void setNumericMode (bool numeric);
    bool isNumericMode() const noexcept { return numericMode; }

    // From now on every event is delivered synchronously.
    void setEventTag() noexcept { eventTag = 1; }

    // Shows the text on the value label (the binding's second name instead
    // while disabled, when it has one) and keeps it as the value text.
    void setText (const juce::String& text);
    // Switches text updates off for good.
    void freezeText() noexcept { textUpdatesOn = false; }

    // The Up and Down actions.
    void stepPrevious();
    void stepNext();

    // Opens the popup menu or, in numeric mode, the value editor; nothing
    // while disabled or while the binding does not allow edits.
    void openEditorOrPopup();
    // The popup menu of the items; a choice becomes the pending index.
    virtual void showPopup();
    // True from the popup menu's opening until it closed without a choice,
    // or until the owner took the choice it made (takeMenuChoice, when its
    // change event arrives, which may come later): an owner binds the
    // choice to where the menu opened.
    bool isMenuOpen() const noexcept { return menuOpen || menuChoiceUntaken; }
    // True once for a change that came from a choice in the menu.
    bool takeMenuChoice() noexcept { return std::exchange (menuChoiceUntaken, false); }
    // Called after the menu when an item was chosen but the drop-down went
    // away while the menu was open (its page was rebuilt): the choice went
    // nowhere, and the owner tells the user so.
    std::function<void()> onChoiceDropped;

    // The owner that gives the place of this drop-down's choices (not
    // owned), for a drop-down that is not inside its owner; nullptr finds
    // it among the parents.
    void setChoicePlaceOwner (ChoicePlaceOwner* owner) noexcept { placeOwner = owner; }
    ChoicePlaceOwner* getChoicePlaceOwner() const noexcept { return placeOwner; }
    // The place the open popup, editor or picker was opened for.
    const ChoicePlace& getOpenedPlace() const noexcept { return openedPlace; }

    //==============================================================================
    // Binding.
    void getChoiceText (juce::String& out) const override;
    int16_t getControlValue() const override;
    float getNumericValue() const override;
    // Selects the item with that id, without notification.
    void setControlValue (int16_t value) override;
    // The unit's value: the item whose id is the value's index in the list
    // (the list may be shown sorted); in numeric mode its text.
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    juce::Component* getMouseSourceComponent() const override { return captionLabel.get(); }

    //==============================================================================
    void applyScale (bool applyTransform) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void resized() override {}
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void labelTextChanged (juce::Label* label) override;

protected:
    void paramNameChanged() override;

    // The box the drop-down paints now: the disabled box while it or a
    // parent is disabled and that box has a size, else the normal box.
    const BoxProperties& getBoxToPaint() const;

    void notifyEvent (int code);

    // Takes the place of a choice that opens now (popup, editor, picker),
    // and reports it when none was taken while a unit is connected.
    void takeOpenedPlace (const juce::String& prompt);

private:
    void timerCallback() override;
    void stepUp();
    void stepDown();

    bool numericMode = false;
    bool nameAsTooltipMode = false;
    bool numberAndNameMode = false;
    uint8_t eventTag = 0;
    juce::OwnedArray<DropDownItem> items;
    int selectedIndex = -1;
    int pendingIndex = -1;
    bool menuOpen = false;
    bool menuChoiceUntaken = false;
    ChoicePlaceOwner* placeOwner = nullptr;
    ChoicePlace openedPlace;
    // A value typed into the value label is this drop-down's choice: the
    // label takes the drop-down's place (and reports one opened without
    // any).
    struct ValueFieldPlace final : ChoicePlaceOwner
    {
        explicit ValueFieldPlace (QVLPaintedDropDown& owner) : dropDown (owner) {}
        ChoicePlace takeChoicePlace (const juce::Component&) override;
        QVLPaintedDropDown& dropDown;
    };
    ValueFieldPlace valueFieldPlace { *this };
    bool textUpdatesOn = true;
    int typedNumber = -1;
    juce::String typedText;
    BoxProperties normalBox;
    BoxProperties disabledBox;
    std::unique_ptr<QVLLabelComponent> captionLabel;
    std::unique_ptr<QVLLabelComponent> valueLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLPaintedDropDown)
};
