#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/ParamControlProperties.h"
#include "widgets/QVLResizableComponent.h"

#include <memory>

class QVLDrawableButton;
class QVLLabelComponent;
class TarqonReadout;

// The toolkit's rotary control.
//
// It paints a fill colour, a background image, a fixed knob base and a knob
// top that is rotated by the knob's angle, and owns a value readout (a
// TarqonReadout the user can type into), a caption label and, on request, a
// "Global Mix" toggle button beside it. There is no image strip: the
// position is an angle in radians, 0 straight up and clockwise positive,
// between a start and an end angle (-135 and +135 degrees unless a sweep is
// set).
//
// The user turns it by dragging (linearly, or around the centre), by the
// wheel and by the arrow keys. The knob never changes its value for the
// wheel or the keys: it reports every action to its owner through the
// binding, and the owner sets the confirmed value back
// (setValueAndText, or the binding's set-value operation). Drags do move the
// knob at once; a value that arrives while the user still drags is not
// applied to the position (unless a modifier drives the parameter).
//
// Events (posted, value 0):
//   1  keyboard focus gained by a click or the Tab key; a click on the
//      caption; the readout's editor was opened by a click
//   9  a double click on the caption; a double click elsewhere while exactly
//      the binding's plain keys are held (else it opens the value editor)
//   3  right press with the right-click modifier on, or M without Ctrl, while
//      the parameter is modifiable; 13 any other right press
//   4  each drag step that turned the knob
//   5, 6 / 7, 8  Up / Down and the wheel, by the effective step mode
//   10 a text committed in the readout
//   11 the Global Mix button was clicked (G clicks it too)
//
// Message thread only.
class QVLRotaryKnob : public juce::Component,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public juce::SettableTooltipClient,
                      public QVLEffectParam_Impl,
                      public QVLResizableComponent
{
public:
    QVLRotaryKnob();
    ~QVLRotaryKnob() override;

    //==============================================================================
    // Position.

    // The angle for p (clamped to 0 .. 1) on the sweep; repaints when it moved.
    void setValueProportion (float proportion);
    // Where the angle lies on the sweep; 0 for an empty sweep.
    float getValueProportion() const noexcept;

    // Stores the angle as it is: no clamp, no repaint.
    virtual void setPointerAngle (float radians);
    float getAngle() const noexcept { return angle; }

    // The sweep in degrees (clamped to 0 .. 360), centred on straight up.
    virtual void setAngleRange (float degrees);
    float getStartAngle() const noexcept { return startAngle; }
    float getEndAngle() const noexcept { return endAngle; }

    // Moves to p (unless the user is dragging and no modifier drives the
    // parameter), then shows the text.
    void setValueAndText (float proportion, const juce::String& text);

    // Shows the text in the readout and keeps it as the binding's value text;
    // in special-text mode the text also enables or disables the knob.
    void setValueText (const juce::String& text);

    // 0 linear, 1 circular.
    void setDragMode (int mode) noexcept { dragMode = mode; }
    int getDragMode() const noexcept { return dragMode; }
    bool isDragging() const noexcept { return dragging; }

    //==============================================================================
    // Parts and look.

    // Replaces the value readout by one made from the record.
    virtual void setValueField (const KnobImageProperties& record);
    virtual void setValueFieldFromParts (juce::Rectangle<int> fieldRect, const juce::Image& image,
                                         const juce::Font& font, float fontSize, juce::Colour fontColour,
                                         int justification, juce::Rectangle<int> textRect,
                                         float minimumHorizontalScale);
    void removeValueField();
    TarqonReadout* getValueReadout() const noexcept { return readout.get(); }

    // Replaces the caption by a new label (a width or height of 0 takes the
    // knob's); its text is the parameter name.
    void setLabel (juce::Rectangle<int> rectangle, int justification, const juce::Font& font, juce::Colour colour,
                   float fontSize);
    void setLabelTextColour (juce::Colour colour);
    QVLLabelComponent* getLabel() const noexcept { return label.get(); }

    // Copies of the drawables (none for null, keeping the old rectangle).
    void setKnobDrawables (const juce::Drawable* base, juce::Rectangle<float> baseRect, const juce::Drawable* top,
                           juce::Rectangle<float> topRect);
    const juce::Drawable* getKnobBase() const noexcept { return knobBase.get(); }
    const juce::Drawable* getKnobTop() const noexcept { return knobTop.get(); }
    juce::Rectangle<float> getKnobTopRect() const noexcept { return knobTopRect; }

    void setBackgroundImage (const juce::Image& image, juce::Rectangle<float> rectangle);

    void setReadoutTooltip (const juce::String& text);
    // From now on the readout takes this alpha while the knob is enabled.
    void setReadoutAlpha (float alpha);
    void disableValueEditing();
    bool isValueEditingAllowed() const noexcept { return valueEditingAllowed; }

    void setSpecialTextMode (bool on, juce::juce_wchar markerCharacter);
    bool isSpecialTextMode() const noexcept { return specialTextMode; }

    // Opens the readout's editor; false without a readout or while value
    // editing is not allowed.
    bool openValueEditor();

    // Rotation by the angle about the source's centre, then scaling from the
    // source's size to the target's, then translation to the target's
    // top-left corner.
    juce::AffineTransform getTopTransform (juce::Rectangle<float> source, juce::Rectangle<float> target) const;

    //==============================================================================
    // Global Mix.

    // Replaces the button: named "Global Mix", stretched images (up for the
    // normal and disabled states, over, down, and down for every "on"
    // state), toggling on each click, at the rectangle.
    void setGlobalMixButton (const juce::Drawable* up, const juce::Drawable* over, const juce::Drawable* down,
                             juce::Rectangle<int> rectangle);
    QVLDrawableButton* getGlobalMixButton() const noexcept { return globalMixButton.get(); }
    bool showGlobalMixButton();

    //==============================================================================
    // Binding.
    void closeValueEditor() override;
    bool isValueEditorOpen() const override;
    void updateAccessibilityTitle() override;
    void setControlValue (int16_t value) override;
    int16_t getControlValue() const override;
    void setSecondControlValue (int16_t value) override;
    int16_t getSecondControlValue() const override;
    float getNumericValue() const override;
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    QVLEffectParam* getCompanionBinding() override;
    juce::Component* getMouseSourceComponent() const override;
    void modifierEnabledChanged() override { repaint(); }
    void unitTextChanged() override;
    void auxValuesChanged (float low, float high) override;
    void modifiableChanged() override { repaint(); }
    void editAllowedChanged() override;
    void paramNameChanged() override;

    //==============================================================================
    void applyScale (bool applyTransform) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

protected:
    // Set by subclasses only: the fill, the modifier ring and pointer, the
    // overlay, the tooltip of a knob that special-text mode disabled, and
    // whether a disabled knob hides its top.
    juce::Image backgroundImage;
    juce::Rectangle<float> backgroundRect;
    juce::Colour fillColour;
    juce::Image overlayImage;
    juce::Rectangle<float> overlayRect;
    juce::Rectangle<float> knobBaseRect;
    juce::Rectangle<float> knobTopRect;
    juce::Rectangle<int> modifierRingRect;
    juce::Image modifierRingEnabled;
    juce::Image modifierRingDisabled;
    juce::Image modifierPointer;
    bool hideTopWhenDisabled = false;
    juce::String disabledTooltip;

private:
    void notify (int code);
    // The readout's editable flag and the alphas of knob and readout for the
    // current enablement.
    void applyEnablementLook();

    std::unique_ptr<juce::Drawable> knobBase;
    std::unique_ptr<juce::Drawable> knobTop;
    bool specialTextMode = false;
    juce::juce_wchar markerCharacter = 0;
    juce::String savedTooltip;
    std::unique_ptr<TarqonReadout> readout;
    std::unique_ptr<QVLLabelComponent> label;
    std::unique_ptr<QVLDrawableButton> globalMixButton;
    bool valueEditingAllowed = true;
    bool readoutAlphaOverride = false;
    float readoutAlpha = 1.0f;
    int lastDragX = 0;
    int lastDragY = 0;
    float angle = 0.0f;
    float referenceAngle = 0.0f;
    bool dragging = false;
    float startAngle = -0.75f * juce::MathConstants<float>::pi;
    float endAngle = 0.75f * juce::MathConstants<float>::pi;
    int dragMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLRotaryKnob)
};
