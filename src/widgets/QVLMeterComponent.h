#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/QVLResizableComponent.h"

// An image meter bound to a parameter: a background image with the part of a
// bar image that the parameter's value fills, from one of four sides, and an
// optional text. The fill fraction is the value's place in the binding's
// range (auxValues). A press reports event 1. Message thread only.
class QVLMeterComponent : public juce::Component,
                          public QVLEffectParam_Impl,
                          public QVLResizableComponent
{
public:
    enum Direction
    {
        fromLeft = 0,
        fromRight = 1,
        fromTop = 2,
        fromBottom = 3
    };

    QVLMeterComponent() = default;

    // Both images are drawn at (x, y) in the meter's own coordinates.
    void setImages (const juce::Image& background, const juce::Image& bar, int x, int y);
    void setDirection (int direction);
    int getDirection() const noexcept { return direction; }
    // The text is drawn fitted into the rectangle, at most two lines.
    void setTextStyle (bool show, const juce::Font& font, juce::Colour colour, juce::Justification justification,
                       juce::Rectangle<int> area);
    void setText (const juce::String& text);

    double getFillFraction() const noexcept { return fillFraction; }

    // The part of the bar image to draw for the current fraction, and where
    // it goes; kept sizes are truncated.
    void getBarRectangles (juce::Rectangle<int>& source, juce::Rectangle<int>& destination) const;

    // (value - low) / (high - low) with the binding's range, clamped to 0..1;
    // 0 when the range is empty. Repaints.
    void updateFraction();

    // Binding slots: the value shown from the unit is kept as the control
    // value; a new range recomputes the fraction.
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override;
    void setControlValue (int16_t newValue) override;
    int16_t getControlValue() const override { return static_cast<int16_t> (value); }
    void auxValuesChanged (float low, float high) override;
    void paramNameChanged() override { repaint(); }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

private:
    juce::Image backgroundImage;
    juce::Image barImage;
    int imageX = 0;
    int imageY = 0;
    int direction = fromLeft;
    uint16_t value = 0;
    double fillFraction = 0.0;
    bool showText = false;
    juce::Font font;
    juce::Colour textColour;
    juce::Justification justification { juce::Justification::centred };
    juce::Rectangle<int> textArea;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLMeterComponent)
};
