#pragma once

#include "widgets/QVLEffectParam_Impl.h"
#include "widgets/QVLResizableComponent.h"

// An image view with a border and an optional background fill, bound to a
// parameter. The whole image is drawn inside the border. Message thread only.
class QVLBorderedImageComponent : public juce::ImageComponent,
                                  public QVLResizableComponent,
                                  public QVLEffectParam_Impl
{
public:
    QVLBorderedImageComponent() = default;

    // A thickness of 0 draws no border.
    void setBorder (int thickness, juce::Colour colour);
    void setBackground (bool fill, juce::Colour colour);

    int getBorderThickness() const noexcept { return borderThickness; }

    void paint (juce::Graphics& g) override;
    void paramNameChanged() override { repaint(); }
    void applyScale (bool applyTransform) override;

private:
    int32_t borderThickness = 0;
    juce::Colour borderColour;
    bool fillBackground = false;
    juce::Colour backgroundColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVLBorderedImageComponent)
};
