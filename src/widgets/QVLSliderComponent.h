#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/TarqonReadout.h"

#include <memory>

class QVLSliderComponent;

//==============================================================================
// The fader head of the image slider: a stretched-image button that moves
// along its owner's travel. It hands its presses and drags to the owner in
// the owner's coordinates, so the head follows the pointer.
class QVLSliderButton : public juce::DrawableButton,
                        public QVLResizableComponent
{
public:
    // At (x, y), sized to the normal picture, showing the pressed picture
    // while held. The pictures are copied.
    QVLSliderButton (int x, int y, const juce::Drawable* normal, const juce::Drawable* pressed, bool vertical,
                     QVLSliderComponent* owner);
    ~QVLSliderButton() override;

    bool isVertical() const noexcept { return vertical; }
    bool isDragging() const noexcept { return dragging; }

    // Where on the head the pointer holds it, along the moving axis; -1
    // stands for half the head's width or height.
    int getGrabOffsetX() const noexcept { return grabOffsetX; }
    int getGrabOffsetY() const noexcept { return grabOffsetY; }
    // The offset along the moving axis in pixels.
    int getGrabOffset() const noexcept;

    void applyScale (bool applyTransform) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void followPointer (const juce::MouseEvent& e);

    QVLSliderComponent* owner = nullptr;
    bool vertical = true;
    int grabOffsetX = -1;
    int grabOffsetY = -1;
    bool dragging = false;
    bool followsPointer = false;   // the current press moves the head

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLSliderButton)
};

//==============================================================================
// The image fader of device pages: a background picture, a slot picture, a
// draggable head (QVLSliderButton) on a fixed pixel travel, an optional value
// indicator bar, the parameter's name drawn by the component, and a numeric
// text box (a TarqonReadout) for the value.
//
// The position runs from 0 to 1: 1 puts the head at the travel minimum
// (top) of a vertical slider and at the travel maximum (right) of a
// horizontal one.
//
// Events through the binding (posted, value 0):
//   1      keyboard focus gained by a click or the Tab key; the text box was
//          clicked
//   3      a right click while the right-click switch is on and the parameter
//          is modifiable; M without Ctrl while modifiable
//   4      a click on the background or the head, or a drag of the head,
//          moved the head
//   5 / 6  Up or a wheel step up; 7 / 8 Down or a wheel step down (as
//          getKnobDragStyle says; the wheel only while the binding allows it,
//          reversed when it says so)
//   9      a double click
//   10     a value was typed in the text box (getNumericValue() gives it)
//   13     any other right click
// Mouse and keys count only while the component is enabled.
//
// Message thread only.
class QVLSliderComponent : public juce::Component,
                           public juce::ChangeListener,
                           public QVLEffectParam_Impl,
                           public QVLResizableComponent
{
public:
    // How the indicator bar grows with the value.
    enum IndicatorMode
    {
        indicatorVertical = 0,            // from the top down
        indicatorVerticalInverted = 1,    // from the top down, shrinking
        indicatorHorizontal = 2,          // from the left
        indicatorHorizontalInverted = 3,  // from the left, shrinking
        indicatorHorizontalCentreOut = 4, // between the centre and the value, across
        indicatorVerticalCentreOut = 5    // between the centre and the value, up and down
    };

    QVLSliderComponent();
    ~QVLSliderComponent() override;

    //==============================================================================
    // Set-up.

    // The background picture (copied), stretched into its rectangle.
    void setBackground (const juce::Image& picture, juce::Rectangle<int> area);
    // A given slot picture replaces the slot; a given head picture replaces
    // the head (normal and pressed copies) with the orientation, and the head
    // is rebuilt at the head rectangle. Repaints.
    void setImages (const juce::Drawable* slotPicture, juce::Rectangle<int> slotArea,
                    const juce::Drawable* headPicture, juce::Rectangle<int> headArea, bool isVertical);
    // The head's pixel travel: the range of its top (vertical) or left
    // (horizontal) edge.
    void setTravel (int minimum, int maximum);
    // The component's sizes while the parameter has a unit text and while it
    // has none; an empty one takes the component's size at the next resize.
    void setSizes (juce::Rectangle<int> withUnit, juce::Rectangle<int> withoutUnit);
    // Replaces the text box by a new readout that takes at most 100 of
    // "0123456789.-".
    void createReadout (juce::Rectangle<int> area, const juce::Font* font, float fontHeight, juce::Colour textColour,
                        juce::Colour backgroundColour, juce::Justification justification,
                        juce::Rectangle<int> textArea, float minimumHorizontalScale);
    // Where and how the name is drawn; a width or height of 0 takes the
    // component's. The label background becomes transparent.
    void setLabel (juce::Rectangle<int> area, juce::Justification justification, const juce::Font& font,
                   juce::Colour textColour, float fontHeight);
    void setLabelTextColour (juce::Colour colour);
    void setLabelBackgroundColour (juce::Colour colour);
    void setIndicator (int mode, juce::Rectangle<float> area, float cornerSize, juce::Colour colour,
                       float disabledAlpha, float centre);
    // The indicator bar's fill colour alone (its alpha still follows the
    // enabled state); stores and repaints only when it changed, and says
    // whether it did.
    bool setIndicatorColour (juce::Colour colour);
    juce::Colour getIndicatorColour() const noexcept { return indicatorColour; }
    // The head's tooltip, kept for the heads that later rebuilds make.
    void setThumbTooltip (const juce::String& text);

    //==============================================================================
    // Run time.

    // Unless the head is dragged or the text box's editor is open, moves the
    // head to the proportion; shows the text in the text box and keeps its
    // number; updates the accessible title.
    void setValueAndText (float proportion, const juce::String& text);

    // The head's place on its travel, 0..1 (0 without a head or travel).
    float getValueProportion() const;
    // Clamps to 0..1, stores it and moves the head there.
    void setThumbPosition (float proportion);
    float getThumbPosition() const noexcept { return position; }
    // Moves the head so the pointer holds it at the coordinate (y for a
    // vertical slider, x for a horizontal one); true when the head moved.
    // Nothing while the binding refuses edits.
    bool moveThumbTo (int coordinate);

    // The value of the text last shown or typed.
    float getTextValue() const noexcept { return textValue; }

    bool isVertical() const noexcept { return vertical; }
    QVLSliderButton* getThumb() const noexcept { return thumb.get(); }
    TarqonReadout* getReadout() const noexcept { return textBox.get(); }
    int getTravelMinimum() const noexcept { return travelMinimum; }
    int getTravelMaximum() const noexcept { return travelMaximum; }
    juce::Rectangle<int> getLabelArea() const noexcept { return labelArea; }
    juce::Rectangle<int> getSizeWithUnit() const noexcept { return sizeWithUnit; }
    juce::Rectangle<int> getSizeWithoutUnit() const noexcept { return sizeWithoutUnit; }
    int getIndicatorMode() const noexcept { return indicatorMode; }

    // The rectangle the indicator fills at value v (0..1) in the given mode,
    // or an empty one for an unknown mode.
    juce::Rectangle<float> getIndicatorArea (float v) const;

    //==============================================================================
    // Binding.
    void closeValueEditor() override;
    bool isValueEditorOpen() const override;
    // Takes the text box's text as the value text, then the binding's title.
    void updateAccessibilityTitle() override;
    // A 7-bit value: the head goes to min (v, 127) / 127.
    void setControlValue (int16_t value) override;
    // With a range (minimum or maximum not 0) a value of that range, without
    // one round (proportion x 65534), unsigned in the slot's 16 bits.
    int16_t getControlValue() const override;
    int getDeviceValue() const;
    float getNumericValue() const override { return textValue; }
    // The head to min (position, 127) / 127, the text to the text box.
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    // Whether the event lies inside the label rectangle.
    bool isMouseEventFromThis (const juce::MouseEvent& event) const override;
    void modifierEnabledChanged() override { repaint(); }
    void modifiableChanged() override { repaint(); }
    void paramNameChanged() override { repaint(); }
    void unitTextChanged() override;
    void auxValuesChanged (float low, float high) override;
    void editAllowedChanged() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void applyScale (bool applyTransform) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    friend class QVLSliderButton;

    void rebuildThumb();
    // One step of a press or drag of the head, in this component's
    // coordinates: moves the head, 4 when it moved.
    void dragThumbTo (juce::Point<int> position);

    bool vertical = true;
    juce::Rectangle<int> sizeWithUnit;
    juce::Rectangle<int> sizeWithoutUnit;
    float textValue = 0.0f;
    float position = 0.0f;
    int travelMinimum = 0;
    int travelMaximum = 0;
    juce::String tooltip;
    juce::Rectangle<int> labelArea;
    juce::Justification labelJustification { juce::Justification::centred };
    juce::Font labelFont;
    juce::Colour labelTextColour { 0xffffffff };
    float labelFontHeight = 12.0f;
    juce::Colour labelBackgroundColour;
    int indicatorMode = indicatorVertical;
    juce::Rectangle<float> indicatorArea;
    float indicatorCornerSize = 1.0f;
    juce::Colour indicatorColour { 0xff000000 };
    float indicatorDisabledAlpha = 0.6f;
    float indicatorCentre = 0.5f;
    std::unique_ptr<QVLSliderButton> thumb;
    std::unique_ptr<TarqonReadout> textBox;
    juce::Image backgroundPicture;
    juce::Rectangle<int> backgroundArea;
    std::unique_ptr<juce::Drawable> slotPicture;
    juce::Rectangle<int> slotArea;
    std::unique_ptr<juce::Drawable> thumbPicture;
    juce::Rectangle<int> thumbArea;
    std::unique_ptr<juce::Drawable> thumbPressedPicture;
    juce::Rectangle<int> thumbPressedArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLSliderComponent)
};
