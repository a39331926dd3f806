#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/DropDownVariantItems.h"
#include "widgets/MenuTable.h"
#include "widgets/QVLResizableComponent.h"

#include <array>
#include <memory>

// An image-backed selector bound to one parameter: one of four state images
// behind the current item's text, a caption, and up to four child buttons
// (previous, next, menu, modifier) that the owner supplies.
//
// Unlike the painted drop-down it moves its current item itself and then
// reports the choice:
//   4  previous / next item (wrapping), or a different item from the popup
//   3  the modifier button (M without Ctrl clicks it)
//   11 a choice from the menu button's popup (the menu table's, else the
//      second list's); 1 when the second list's popup was dismissed
//   9  a double click outside the display area
//   1  keyboard focus gained by a click or the Tab key
// Up and Down click the previous and next buttons, "+" the menu button,
// Return opens the item popup. Nothing reacts while it is disabled, and an
// action whose own button exists but is disabled does nothing.
//
// Nothing in the editor creates one: the toolkit offers it with the least
// setters it needs. Message thread only.
class QVLDropDownEx : public juce::Component,
                      public juce::Button::Listener,
                      public QVLEffectParam_Impl,
                      public QVLResizableComponent
{
public:
    enum ButtonRole
    {
        previousButton = 0,
        nextButton,
        menuButton,
        modifierButton,
        numButtonRoles
    };

    QVLDropDownEx();
    ~QVLDropDownEx() override;

    //==============================================================================
    // Look.
    void setStateImage (int state, const juce::Image& image);
    // 0 .. 3: which state image is painted.
    void setState (int state);
    int getState() const noexcept { return state; }
    void setDisplayArea (juce::Rectangle<int> area);
    juce::Rectangle<int> getDisplayArea() const noexcept { return displayArea; }
    void setCaption (const juce::String& text, juce::Rectangle<int> area, const juce::Font& font, float fontHeight,
                     juce::Colour colour, int justification, int maximumLines);
    // Draws the caption 2 pixels further right.
    void setCaptionOffset (bool offset);
    void setItemLook (const juce::Font& normal, const juce::Font& alternate, float fontHeight, juce::Colour colour,
                      int justification);
    void setShowGroupName (bool show);

    // Takes the button, places it at its design area, listens to it and
    // shows it; null removes the role's button.
    void setButton (ButtonRole role, std::unique_ptr<juce::Button> button, juce::Rectangle<int> area);
    juce::Button* getButton (ButtonRole role) const noexcept;

    //==============================================================================
    // Items.
    void setItems (const juce::Array<DropDownVariantItem>& items, int currentIndex);
    int getCurrentIndex() const noexcept { return list.currentIndex; }
    int getNumItems() const noexcept { return list.items.size(); }

    // The second list: texts and the values they stand for, and the current index.
    void setSecondList (const juce::StringArray& texts, const juce::Array<int16_t>& values, int currentIndex);
    int getSecondIndex() const noexcept { return secondIndex; }

    // A menu table for the menu button, with its command manager (both may be null).
    void setMenuTable (const MenuRecord* table, juce::ApplicationCommandManager* commands);

    //==============================================================================
    // Actions (the buttons', the keys' and the mouse's).
    void previousItem();
    void nextItem();
    void modifierCommand();
    void showItemPopup();
    void showTablePopup();
    void showSecondListPopup();

    //==============================================================================
    // Binding.
    void getChoiceText (juce::String& out) const override;
    int16_t getControlValue() const override { return list.currentId(); }
    float getNumericValue() const override { return static_cast<float> (list.currentId()); }
    void setControlValue (int16_t value) override;
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    int16_t getSecondControlValue() const override;
    void modifierEnabledChanged() override;
    void modifiableChanged() override { repaint(); }
    void paramNameChanged() override { repaint(); }

    //==============================================================================
    void applyScale (bool applyTransform) override;
    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;

private:
    // Whether an action may run: its own button is missing or enabled.
    bool actionAllowed (ButtonRole role) const;
    // Clicks the role's button (asynchronously) or, without one, runs the action.
    void clickOrRun (ButtonRole role);
    void runAction (ButtonRole role);
    void notify (int code);

    int state = 0;
    std::array<juce::Image, 4> stateImages;
    juce::Rectangle<int> displayArea;
    juce::String captionText;
    juce::Rectangle<int> captionArea;
    juce::Font captionFont;
    juce::Colour captionColour;
    int captionJustification = juce::Justification::centredLeft;
    int captionMaximumLines = 1;
    bool captionOffset = false;
    DropDownVariantList list;
    juce::StringArray secondTexts;
    juce::Array<int16_t> secondValues;
    int secondIndex = -1;
    const MenuRecord* menuTable = nullptr;
    juce::ApplicationCommandManager* commandManager = nullptr;
    std::array<std::unique_ptr<juce::Button>, numButtonRoles> buttons;
    std::array<juce::Rectangle<int>, numButtonRoles> buttonAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLDropDownEx)
};
