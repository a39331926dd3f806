#pragma once

#include "widgets/ChoicePlaceOwner.h"
#include "widgets/QVLEffectParam_Impl.h"

#include <memory>

class QVLLabelComponent;

// The look of a flat knob. The defaults follow the editor's dark theme.
struct FlatKnobLook
{
    juce::Rectangle<int> knobBounds { 10, 10, 48, 48 };   // the disc's square
    float ringThickness = 4.0f;                          // the track and value arc
    float outerBorderWidth = 3.0f;                       // the rim, outside the square
    float innerBorderWidth = 1.0f;                       // the face, outside the square
    juce::Colour outerBorderFocused { 0xff4fa3ff };
    juce::Colour outerBorderUnfocused { 0xff4a4d55 };
    juce::Colour innerBorderFocused { 0xff34363c };
    juce::Colour innerBorderUnfocused { 0xff2a2b30 };
    juce::Point<float> shadowOffset { 0.0f, 2.0f };
    juce::Colour shadowFocused { 0x80000000 };
    juce::Colour shadowUnfocused { 0x60000000 };
    juce::Colour trackColour { 0xff1e1f23 };
    juce::Colour arcFocused { 0xff4fa3ff };
    juce::Colour arcUnfocused { 0xff8c8c8c };
};

// A knob drawn flat with vector shapes: a shadowed, bordered disc with a
// track ring and a value arc from the start angle to the value, bound to one
// parameter. An optional text box (the parameter name) and an optional value
// label (the value text, editable) go with it.
//
// The value is an angle on a span (start to end angle); the arc never shows
// less than 2.5 % of the span, so a knob at its minimum still shows a sliver.
//
// Events (posted, value 0):
//   4  each drag step (linear, or around the centre; the binding's alt keys
//      swap the two, its step keys make linear drags fine)
//   5, 6 / 7, 8  Up / Down and the wheel, by the binding's step mode
//   3  M without Ctrl, a click on the text box, or a right press on the knob,
//      while the parameter is modifiable
//   9  a double click on the knob, or on the text box (unless a modifier
//      drives the parameter)
//   1  a press on the disabled knob, or outside the knob's square
// While a modifier drives the parameter the knob does not drag or take the
// wheel. Return opens the value label's editor.
//
// Nothing in the editor creates one: the toolkit offers it with the least
// setters it needs. Message thread only.
class QVLFlatKnob : public juce::Component,
                    public juce::SettableTooltipClient,
                    public QVLEffectParam_Impl
{
public:
    QVLFlatKnob();
    ~QVLFlatKnob() override;

    //==============================================================================
    void setLook (const FlatKnobLook& look);
    const FlatKnobLook& getLook() const noexcept { return look; }

    // The span in radians, 0 straight up and clockwise positive (-135 to
    // +135 degrees unless set); the value keeps its fraction.
    void setAngleRange (float startRadians, float endRadians);
    float getStartAngle() const noexcept { return startAngle; }
    float getEndAngle() const noexcept { return endAngle; }
    float getAngle() const noexcept { return angle; }
    float getDisplayAngle() const noexcept { return displayAngle; }

    // 0 linear, 1 circular.
    void setDragMode (int mode) noexcept { dragMode = mode; }

    // The text box, which shows the parameter name.
    void setTextBox (juce::Rectangle<int> area, const juce::Font& font, float fontSize, juce::Colour normal,
                     juce::Colour highlight, int justification);
    bool isTextBoxHovered() const noexcept { return textBoxHovered; }

    // The value label (a width or height of 0 takes the knob's), editable on
    // a single click while the knob is enabled when editable is set.
    void setValueLabel (juce::Rectangle<int> area, const juce::Font& font, float fontSize, juce::Colour colour,
                        int justification, bool editable);
    QVLLabelComponent* getValueLabel() const noexcept { return valueLabel.get(); }

    // While on, the knob is enabled exactly when its value text differs from
    // the special text.
    void setEnableByText (bool on, const juce::String& specialText);

    //==============================================================================
    // A 0 .. 127 value (limited to 127) onto the span, then setValueText with
    // the binding's value text.
    void setFromMidiValue (int value);
    // The position on the unit's scale of 0 .. 65534; 0 for an empty span.
    int getNormalisedValue() const noexcept;
    float getFraction() const noexcept;
    void setFraction (float fraction);
    // Keeps the text as the binding's value text, applies the enable-by-text
    // rule and shows the text on the value label.
    void setValueText (const juce::String& text);
    // The value label's text as a number; 0 without a label.
    float getValueLabelNumber() const;
    // Opens the value label's editor when it exists and is editable.
    bool showValueEditor();

    //==============================================================================
    // Binding.
    void setControlValue (int16_t value) override { setFromMidiValue (value); }
    int16_t getControlValue() const override;
    void getEditorText (juce::String& out) const override;
    float getNumericValue() const override { return getValueLabelNumber(); }
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    void modifierEnabledChanged() override;
    void modifiableChanged() override;
    void paramNameChanged() override { repaint(); }

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void setAngleWithinSpan (float newAngle);
    void updateHover (const juce::MouseEvent& e);
    void updateLabelEditability();
    void notify (int code);

    FlatKnobLook look;
    float startAngle = -0.75f * juce::MathConstants<float>::pi;
    float endAngle = 0.75f * juce::MathConstants<float>::pi;
    float angle = -0.75f * juce::MathConstants<float>::pi;
    float displayAngle = 0.0f;

    bool hasTextBox = false;
    juce::Rectangle<int> textBoxArea;
    juce::Font textBoxFont;
    float textBoxFontSize = 12.0f;
    juce::Colour textBoxColour { 0xffe4e4e4 };
    juce::Colour textBoxHighlight { 0xfff0a030 };
    int textBoxJustification = juce::Justification::centred;
    bool textBoxHovered = false;

    std::unique_ptr<QVLLabelComponent> valueLabel;
    // A value typed into the label is the knob's: it takes the knob's place.
    WidgetPartPlace valueLabelPlace { *this };
    bool valueLabelEditable = false;

    bool enableByText = false;
    juce::String specialText;

    bool dragging = false;
    bool dragStarted = false;
    juce::Point<float> lastMouse;
    float lastAngle = 0.0f;
    int dragMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLFlatKnob)
};
