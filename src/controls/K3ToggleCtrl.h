#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/ParamControlProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <memory>

class QVLDrawableButton;
class QVLLabelComponent;
class SkinManager;

// Resets the record, then, with both skin and element, reads "bounds" and
// the direct child "Widget" elements by name: "svgButton" (the image
// button), "label" (the caption) and "modifier" (the glyph); other names
// are ignored.
void readToggleCtrlProperties (const SkinManager* skin, const juce::XmlElement* element, ToggleCtrlProperties& record);

// The on/off switch of the editor pages: an image button that toggles
// itself, a caption label and the modifier glyph (painted by the toggle
// itself while the parameter is modifiable; button and caption paint
// themselves).
//
// Events through the binding, all synchronous with value 0:
//   2   the button was clicked (it has toggled first); Return on the focused
//       toggle clicks the button, and the key goes on to the parents
//   1   a left press on the caption, keyboard focus gained by a click or the
//       Tab key (not when code moves the focus)
//   9   a double click on the caption
//   3   a right press while the binding's right-click modifier flag is set
//       and the parameter is modifiable; M without Ctrl while the parameter
//       is modifiable (the key is consumed)
//   13  any other right press
// Presses count only while the toggle and its parents are enabled and the
// binding allows edits. The button reacts to the left mouse button only, so
// that a right click opens a menu without switching the parameter.
//
// The accessible title is the parameter name on one line, ": ", "On" or
// "Off", and for a modifiable parameter ", Modifier Enabled" or
// ", Modifier Disabled".
//
// Message thread only.
class K3ToggleCtrl : public juce::Component,
                     public juce::Button::Listener,
                     public QVLEffectParam_Impl,
                     public QVLResizableComponent
{
public:
    K3ToggleCtrl();
    ~K3ToggleCtrl() override;

    // Replaces the button by one made from the record; a record without any
    // image makes none, and the toggle then has no button.
    void setButton (const DrawableButtonProperties& record);
    // Replaces the caption by one made from the record.
    void setLabel (const LabelProperties& record);
    void setModifierGlyphStyle (const ModifierGlyphProperties& style);

    QVLDrawableButton* getButton() const noexcept { return button.get(); }
    QVLLabelComponent* getLabel() const noexcept { return label.get(); }
    const ModifierGlyphProperties& getModifierGlyphStyle() const noexcept { return glyph; }

    // Sets the button's state without notification and refreshes the title;
    // without a button only the title is refreshed.
    void setToggleState (bool on);
    // The button's state; false without a button.
    bool getToggleState() const noexcept;

    // The tooltip is the button's.
    void setTooltip (const juce::String& text);

    //==============================================================================
    // Binding.
    void updateAccessibilityTitle() override;
    // The value shows as the state: on for any value but 0.
    void setControlValue (int16_t value) override;
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    juce::Component* getMouseSourceComponent() const override;
    void modifiableChanged() override;
    void modifierEnabledChanged() override;
    // The binding's edit flag is the button's too.
    void editAllowedChanged() override;
    void paramNameChanged() override;

    void applyScale (bool applyTransform) override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void buttonClicked (juce::Button* clicked) override;

private:
    void notify (int code);
    void removeButton();
    void removeLabel();

    std::unique_ptr<QVLDrawableButton> button;
    std::unique_ptr<QVLLabelComponent> label;
    ModifierGlyphProperties glyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3ToggleCtrl)
};

// A new toggle at the record's bounds with its button, caption and glyph
// style. The caller owns it.
std::unique_ptr<K3ToggleCtrl> createK3ToggleCtrl (const ToggleCtrlProperties& record);
