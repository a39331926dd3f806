#pragma once

#include "widgets/ParamControlProperties.h"
#include "widgets/QVLSliderComponent.h"

#include <memory>

class SkinManager;

// With both skin and element, reads one fader kind into the record and marks
// it loaded. Each attribute it reads overwrites its field; an absent one
// gives the field's "empty" value (rectangles, colours, sizes and travel 0,
// "fieldMinHorzScaling" 1, "indicatorRadius" 1, "indicatorCenter" 0.5,
// "vertical" false, justifications as the parser reads an empty text).
// Images, drawables and fonts are the exception: an empty attribute or a
// name the skin does not hold leaves them as they were, and a slot or head
// drawable that is not a composite (SVG) drawable clears the field.
//
// Attributes: "bounds" (or "controlWidth"/"controlHeight"), "background",
// "backgroundRect" (only when set; a width or height of 0 takes the
// image's), "imageSlot", "slotRect", "imageFader", "faderRect",
// "faderTravelMin", "faderTravelMax", "vertical", the value field's
// "fieldRect", "fieldColor", "fieldFont", "fieldFontSize", "fieldTextJustify",
// "fieldFontColor", "fieldMinHorzScaling", "fieldTextRect", the caption's
// "labelFont", "labelFontColor", "labelFontSize", "labelTextJustify",
// "labelTextRect", the indicator's "indicatorRect", "indicatorColor",
// "indicatorRadius", "indicatorType" (trimmed: "vertical" 0, "vertical_inv"
// 1, "horizontal" 2, "horizontal_inv" 3, "h_center_out" 4, "v_center_out" 5,
// anything else 2) and "indicatorCenter", then every child "Widget" named
// "modifier" (the last one wins).
void readSliderCtrlProperties (const SkinManager* skin, const juce::XmlElement* element, FaderCtrlProperties& record);

// The parameter fader of the editor pages: the toolkit's image slider (slot,
// head, indicator, value field and caption, with every drag, wheel, key and
// typed value) with the modifier glyph painted after it while the parameter
// is modifiable (the on look while a modifier is assigned).
//
// Message thread only.
class K3SliderComponent : public QVLSliderComponent
{
public:
    K3SliderComponent();
    ~K3SliderComponent() override;

    void setModifierGlyphStyle (const ModifierGlyphProperties& style);
    const ModifierGlyphProperties& getModifierGlyphStyle() const noexcept { return glyph; }

    void paint (juce::Graphics& g) override;

private:
    ModifierGlyphProperties glyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3SliderComponent)
};

// A new fader made from the record, or none when the record is not loaded:
// bounds; slot, head (rectangles rounded to whole pixels) and orientation;
// the head's travel; the value field with its background and text colours;
// the background image; the caption (a width or height of 0 takes the
// fader's); the parameter name; keyboard focus; the glyph and the
// indicator. The caller owns the fader.
std::unique_ptr<K3SliderComponent> createK3SliderComponent (const FaderCtrlProperties& record,
                                                            const juce::String& paramName);
