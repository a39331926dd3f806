#pragma once

#include "widgets/QVLResizableComponent.h"

// A small indicator with two looks: "on" while the component (with its
// parents) is enabled, "off" while it is disabled. Panels switch it by
// enabling or disabling it or a parent; it has no value and does nothing with
// the mouse (it still receives the pointer, so its tooltip shows; an owner that
// puts it inside a button lets clicks through with setInterceptsMouseClicks).
// It draws one of two images, or paints a filled, outlined ellipse. Message
// thread only.
class QVLLedComponent : public juce::Component,
                        public QVLResizableComponent,
                        public juce::SettableTooltipClient
{
public:
    // A painted LED at the bounds given; no component name.
    QVLLedComponent (int x, int y, int width, int height, float strokeWidth, juce::Colour strokeColour,
                     juce::Colour fillColourOn, juce::Colour fillColourOff);

    // An image LED at (x, y) with the on image's size (0 x 0 without one). A
    // null off image draws nothing while off.
    QVLLedComponent (int x, int y, const juce::String& componentName, const juce::Image& onImage,
                     const juce::Image& offImage);

    bool isImageLed() const noexcept { return imageMode; }
    const juce::Image& getOnImage() const noexcept { return onImage; }
    const juce::Image& getOffImage() const noexcept { return offImage; }
    float getStrokeWidth() const noexcept { return strokeWidth; }
    juce::Colour getStrokeColour() const noexcept { return strokeColour; }
    juce::Colour getFillColourOn() const noexcept { return fillColourOn; }
    juce::Colour getFillColourOff() const noexcept { return fillColourOff; }

    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

private:
    bool imageMode = false;
    juce::Image onImage;
    juce::Image offImage;
    float strokeWidth = 0.0f;
    juce::Colour strokeColour;
    juce::Colour fillColourOn;
    juce::Colour fillColourOff;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLLedComponent)
};
