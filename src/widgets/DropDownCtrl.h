#pragma once

#include "widgets/ParamControlProperties.h"
#include "widgets/QVLPaintedDropDown.h"

#include <memory>

class SkinManager;

// Resets the record; with both skin and element, reads "bounds" (when not
// empty), "accessibilityLabel", the "Widget" children "label", "labelValue",
// "labelImage" (labels), "field" and "fieldDisabled" (boxes) and "modifier"
// (the modifier glyph), and one image per "LabelImage" child, in document
// order: the skin drawable its "image" names, or none when the attribute is
// empty or the name is not among the skin's drawables.
void readParamControlProperties (const SkinManager* skin, const juce::XmlElement* element,
                                 ParamControlProperties& record);

// The device-bound drop-down of the editor pages and dialogs: a painted
// drop-down with its skin record, a modifier glyph painted while the
// parameter is modifiable (on while a modifier is assigned), and an optional
// image label that shows the image the selected item's id picks from the
// record's image list.
class DropDownCtrl : public QVLPaintedDropDown
{
public:
    DropDownCtrl() = default;
    ~DropDownCtrl() override;

    // Keeps a copy of the record and applies it: bounds, normal and disabled
    // boxes, caption, value label, image label and glyph style.
    void applyProperties (const ParamControlProperties& record);
    const ParamControlProperties& getProperties() const noexcept { return properties; }

    // Replaces the image label by one made from the record; it ignores the
    // mouse and lies on top of the other children.
    void setImageLabel (const LabelProperties& record);
    QVLLabelComponent* getImageLabel() const noexcept { return imageLabel.get(); }

    // Stores the style; a glyph at (0, 0) is placed centred on the bottom
    // edge of the normal box. Repaints.
    void setModifierGlyphStyle (const ModifierGlyphProperties& style);
    const ModifierGlyphProperties& getModifierGlyphStyle() const noexcept { return glyph; }

    void paint (juce::Graphics& g) override;

    void shownChoiceChanged() override;
    void modifiableChanged() override;
    void modifierEnabledChanged() override;

private:
    void updateImageLabel();

    ParamControlProperties properties;
    ModifierGlyphProperties glyph;
    std::unique_ptr<QVLLabelComponent> imageLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropDownCtrl)
};

// A new drop-down with the record applied and its accessibility label set.
// The caller owns it.
std::unique_ptr<DropDownCtrl> createDropDownCtrl (const ParamControlProperties& record);
