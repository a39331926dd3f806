#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/ParamControlProperties.h"
#include "widgets/QVLLabelComponent.h"

#include <memory>

class SkinManager;

//==============================================================================
// The slider of the expert slider bar: a juce::Slider that never formats its
// own number. Its text is whatever the owner last set as the display text,
// and a value typed into its text box is only recorded (and announced to the
// bar listeners): the slider does not move by itself, the page decides what
// the unit does with the number.
class QVLSlider : public juce::Slider
{
public:
    // Told when the user has typed a value into the slider's text box.
    class BarListener
    {
    public:
        virtual ~BarListener() = default;
        virtual void sliderValueEntered (QVLSlider& slider) = 0;
    };

    QVLSlider() = default;
    ~QVLSlider() override = default;

    void addBarListener (BarListener* listener) { barListeners.add (listener); }
    void removeBarListener (BarListener* listener) { barListeners.remove (listener); }

    // What the text box shows for any value. Call updateText() to show it.
    void setDisplayText (const juce::String& text) { displayText = text; }
    const juce::String& getDisplayText() const noexcept { return displayText; }

    // The number the user last typed (0 before the first entry).
    float getEnteredValue() const noexcept { return enteredValue; }

    // The display text, whatever the value.
    juce::String getTextFromValue (double value) override;

    // Stores the text's number (an optional sign, digits, a point; 0 when it
    // starts with none) as the entered value, tells every bar listener, and
    // returns the current value, so that typing leaves the slider where it is.
    double getValueFromText (const juce::String& text) override;

    // Uses no key: the row turns arrows into step events for its page, so
    // they must not move the slider on their way there (the focused text
    // box hands them up through the slider).
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    juce::String displayText;
    float enteredValue = 0.0f;
    juce::ListenerList<BarListener> barListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLSlider)
};

//==============================================================================
// The one-line slider of the expert parameter rows: from left to right the
// modifier glyph (painted while the parameter is modifiable, filled while a
// modifier is active), the parameter's name label and a flat bar that fills
// with the value, with the value text inside or beside it; a click on the
// text opens an editor that takes a typed number.
//
// Events through the binding (posted, value 0):
//   1      keyboard focus gained by a click or the Tab key; a single click
//          (not with the right button) on the row or its slider
//   3      a right click while the binding's right-click switch is on and the
//          parameter is modifiable; M without Ctrl while modifiable
//   4      the slider's value changed by the user (getNormalisedValue() holds
//          the new proportion)
//   5 / 6  Up or Right; 7 / 8 Down or Left (as getKnobDragStyle says)
//   9      a double (or further) left click
//   10     a value was typed (getNumericValue() gives it)
//   13     any other right click
//
// Pages push what the unit reports with setValueAndText; a text that starts
// with the disable prefix (when that is switched on) disables the row and
// hides its tooltip until a text without it arrives. Message thread only.
class QVLSliderBar : public juce::Component,
                     public juce::SettableTooltipClient,
                     public juce::Slider::Listener,
                     public QVLSlider::BarListener,
                     public QVLEffectParam_Impl
{
public:
    // The bar's look: a filled track with an outline, the framework's text
    // box in the skin's colours and font, and a numbers-only editor.
    class LnF : public juce::LookAndFeel_V4,
                public juce::Label::Listener
    {
    public:
        LnF();

        void setProperties (const SliderBarProperties& newProperties) { properties = newProperties; }
        const SliderBarProperties& getProperties() const noexcept { return properties; }

        // The parameter's unit text: while it is not empty, the editor opens
        // on the number part of the shown text.
        void setUnitText (const juce::String& text) { unitText = text; }
        const juce::String& getUnitText() const noexcept { return unitText; }

        // Background colour over the whole slider area, the value in the
        // track colour from where the fill mode says, then the outline.
        void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;

        // The slider and text box areas of the properties (an empty one: the
        // whole slider).
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

        // The framework's text box in the properties' justification, colours
        // and font; this look-and-feel listens to it.
        juce::Label* createSliderTextBox (juce::Slider& slider) override;

        void labelTextChanged (juce::Label*) override {}
        // At most 8 characters of ".-0123456789", the five edit colours, and
        // with a unit text only the number of the shown text, selected.
        void editorShown (juce::Label* label, juce::TextEditor& editor) override;

        // The value rectangle that drawLinearSlider fills.
        juce::Rectangle<float> getFillArea (float x, float y, float width, float height, float sliderPos,
                                            bool horizontal) const;

    private:
        SliderBarProperties properties;
        juce::String unitText;

        JUCE_DECLARE_NON_COPYABLE (LnF)
    };

    QVLSliderBar();
    ~QVLSliderBar() override;

    // Bounds, name label, glyph, then the slider, from the record.
    void applyProperties (const SliderCtrlProperties& record);

    // Stores the properties, replaces the slider by a new one built from them
    // and gives it this row's look-and-feel.
    void setSliderProperties (const SliderBarProperties& newProperties);

    // Stores the label record and replaces the name label by one made from
    // it (it ignores the mouse).
    void setLabelProperties (const LabelProperties& record);
    void setModifierGlyph (const ModifierGlyphProperties& glyph);

    // When different: stores it, hands the properties to the look-and-feel
    // and repaints.
    void setFillMode (int mode);
    int getFillMode() const noexcept { return properties.slider.fillMode; }

    // Unless the slider is being dragged or its editor is open: moves the
    // slider to the proportion (clamped to 0..1) without an event and updates
    // the accessible title. Then always setValueText.
    void setValueAndText (float proportion, const juce::String& text);

    // Applies the disable prefix, then shows the text in the text box.
    void setValueText (const juce::String& text);

    // A text starting with the prefix character disables the row.
    void setDisableOnPrefix (bool on, juce::juce_wchar prefix);
    bool isDisablingOnPrefix() const noexcept { return disableOnPrefix; }

    // The proportion 0..1 of the slider's last position that the user set.
    float getNormalisedValue() const noexcept { return normalisedValue; }

    const SliderCtrlProperties& getProperties() const noexcept { return properties; }
    QVLSlider* getSlider() const noexcept { return slider.get(); }
    QVLLabelComponent* getNameLabel() const noexcept { return nameLabel.get(); }
    LnF& getBarLookAndFeel() noexcept { return lookAndFeel; }

    //==============================================================================
    // Binding. The device value is round (proportion x 65534), an unsigned
    // 16-bit value carried in the slot's 16 bits (0 without a slider).
    int16_t getControlValue() const override;
    uint16_t getDeviceValue() const;
    // The typed number (0 without a slider).
    float getNumericValue() const override;
    void modifierEnabledChanged() override { repaint(); }
    void modifiableChanged() override { repaint(); }
    void unitTextChanged() override;
    void paramNameChanged() override;

    void sliderValueChanged (juce::Slider* changed) override;
    void sliderValueEntered (QVLSlider& entered) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    float proportionOfSlider() const;
    void destroySlider();

    SliderCtrlProperties properties;
    float normalisedValue = 0.0f;
    bool disableOnPrefix = false;
    juce::juce_wchar prefixCharacter = 0;
    juce::String savedTooltip;
    LnF lookAndFeel;
    std::unique_ptr<QVLLabelComponent> nameLabel;
    std::unique_ptr<QVLSlider> slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLSliderBar)
};

//==============================================================================
// Resets the record; with both skin and element, reads "bounds" and the
// "Widget" children "label" (the name label), "modifier" (the glyph) and
// "slider": "bounds", "boundsSlider" and "boundsTextBox" (the slider's own
// area when absent or of zero width or height), the colours
// "backgroundColour", "trackColour", "borderColour", "textBackgroundColour",
// "textColour", "textOutlineColour", "textEditBackgroundColour",
// "textEditColour", "textEditHighlightColour",
// "textEditHighlightedTextColour", "textEditOutlineColour",
// "borderLineThickness" (1 when absent), "textJustify" (centred when
// absent), "font" (a skin typeface at height 14) and "fontSize" (0 when
// absent). Other children are ignored.
void readSliderBarProperties (const SkinManager* skin, const juce::XmlElement* element,
                              SliderCtrlProperties& record);

// A new row built from the record: bounds, name label, glyph, then the
// slider. The caller owns it.
std::unique_ptr<QVLSliderBar> createSliderBar (const SliderCtrlProperties& record);
