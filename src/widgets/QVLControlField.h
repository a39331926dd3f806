#pragma once

#include "widgets/BoxProperties.h"
#include "widgets/QVLLabelComponent.h"

#include <memory>

class SkinManager;

// The frame of a group of controls: a box with up to two labels.
struct ControlFieldProperties
{
    juce::Rectangle<int> bounds;
    bool useAlpha = false;
    float alphaDisabled = 0.66f;
    BoxProperties fieldControl;          // the "field_control" widget
    LabelProperties label;               // the "label" widget
    LabelProperties label2;              // the "label2" widget
};

// Resets the record; with both skin and element, reads "bounds" (when not
// empty), "useAlpha" and "alphaDisabled", then the "Widget" children named
// "field_control" (a box), "label" and "label2" (labels); other children are
// ignored.
void readControlFieldProperties (const SkinManager* skin, const juce::XmlElement* element,
                                 ControlFieldProperties& record);

// A control field paints its box and owns its two labels. While it or a
// parent is disabled and use disabled alpha is on, every box colour that is
// not 0 except the gradient's is painted at the disabled alpha.
class QVLControlField : public juce::Component
{
public:
    QVLControlField() = default;
    ~QVLControlField() override;

    // Copies the record (a box width or height of 0 becomes the field's),
    // replaces both labels with new ones made from the record's label
    // records, takes the record's bounds and disabled alpha, and repaints.
    void applyProperties (const ControlFieldProperties& record);

    // Stores both, without repainting.
    void setDisabledAlpha (bool use, float alpha);

    const ControlFieldProperties& getProperties() const noexcept { return properties; }
    QVLLabelComponent* getLabel() const noexcept { return label.get(); }
    QVLLabelComponent* getLabel2() const noexcept { return label2.get(); }

    void paint (juce::Graphics& g) override;
    void enablementChanged() override;

private:
    ControlFieldProperties properties;
    std::unique_ptr<QVLLabelComponent> label;
    std::unique_ptr<QVLLabelComponent> label2;
    bool useDisabledAlpha = false;
    float disabledAlpha = 0.66f;

    JUCE_DECLARE_NON_COPYABLE (QVLControlField)
};

// A new control field with the record applied; the caller owns it.
std::unique_ptr<QVLControlField> createQVLControlField (const ControlFieldProperties& record);
