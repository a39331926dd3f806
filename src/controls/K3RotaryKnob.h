#pragma once

#include "widgets/ParamControlProperties.h"
#include "widgets/QVLRotaryKnob.h"

#include <memory>

class SkinManager;

// Resets the record, then, with both skin and element, reads one knob kind:
//  - "bounds", or (0, 0, "controlWidth", "controlHeight") without it;
//  - "background" (a skin image) and "backgroundRect" (a width or height of
//    0 takes the image's);
//  - "knobBase", "knobTop" (skin drawables; an unknown name leaves none) and
//    their rectangles "knobBaseRect", "knobTopRect";
//  - the value field: "fieldRect", "fieldColor", "fieldFont", "fieldFontSize",
//    "fieldTextJustify", "fieldFontColor", "fieldMinHorzScaling" (1 when
//    absent), "fieldTextRect", "fieldHide";
//  - the caption: "labelFont", "labelFontColor", "labelFontSize",
//    "labelTextJustify", "labelTextRect" (fonts only for typefaces the skin
//    holds); the record is now loaded;
//  - every child "Widget" named "modifier" (the last one wins);
//  - "globalmix_up", "globalmix_down" (drawables), "globalmix_placement";
//  - "arcBounds", "arcValueColor", "arcTrackColor", "arcWidth", and
//    "arcDirection": exactly "forward" 0, "reverse" 1, "bipolar" 2, anything
//    else 0;
//  - "knobCenter": when set, its first two numbers are a centre on which the
//    knob base, the knob top and the arc bounds are centred (sizes kept).
void readRotaryKnobProperties (const SkinManager* skin, const juce::XmlElement* element,
                               RotaryKnobProperties& record);

// The parameter knob of the editor pages: the toolkit's image knob (which
// does every drag, wheel, click and key, and sends the events) with a value
// arc drawn round it and the modifier glyph.
//
// Angles are radians, 0 straight up, clockwise positive. The arc runs 6
// degrees beyond the pointer's sweep at each end (138 degrees each way until
// a sweep is set), so that a forward arc at the lowest value still shows a
// stub. The value arc runs from the arc origin (the arc's minimum, maximum or
// top centre, by direction) to the pointer's angle, clamped to the arc.
//
// Painting, in order: the fill colour, the background image, the knob base
// and (unless a disabled knob hides it) the rotated knob top at the
// component's alpha, the track arc, the value arc at the arc alpha, and the
// modifier glyph while the parameter is modifiable (the on look while a
// modifier is assigned).
//
// Message thread only.
class K3RotaryKnob : public QVLRotaryKnob
{
public:
    K3RotaryKnob();
    ~K3RotaryKnob() override;

    // The pointer's sweep (the toolkit's) and the arc's limits 6 degrees
    // beyond it; degrees clamped to 0 .. 360. The arc origin stays where it
    // is: set the direction again afterwards.
    void setAngleRange (float degrees) override;

    // The pointer's angle (the toolkit's) and the value arc's end, clamped to
    // the arc's limits.
    void setPointerAngle (float radians) override;

    // Moves the arc origin: 1 to the arc maximum, 2 to the top centre, any
    // other value to the arc minimum. Repaints. The direction code itself is
    // not stored.
    void setArcDirection (int direction);

    // Clamps to 0 .. 1; stores and repaints only when the value changed.
    void setArcAlpha (float alpha);

    // Stores all six, sets the origin by the direction and repaints.
    void setArcStyle (juce::Rectangle<float> bounds, juce::Colour valueColour, juce::Colour trackColour, float alpha,
                      float width, int direction);

    void setModifierGlyphStyle (const ModifierGlyphProperties& style);
    const ModifierGlyphProperties& getModifierGlyphStyle() const noexcept { return glyph; }

    juce::Rectangle<float> getArcBounds() const noexcept { return arcBounds; }
    juce::Colour getArcValueColour() const noexcept { return arcValueColour; }
    juce::Colour getArcTrackColour() const noexcept { return arcTrackColour; }
    float getArcAlpha() const noexcept { return arcAlpha; }
    float getArcWidth() const noexcept { return arcWidth; }
    int getArcDirection() const noexcept { return arcDirection; }
    float getArcMinimum() const noexcept { return arcMinimum; }
    float getArcMaximum() const noexcept { return arcMaximum; }
    float getArcOrigin() const noexcept { return arcOrigin; }
    float getArcValueAngle() const noexcept { return arcValueAngle; }

    void paint (juce::Graphics& g) override;

private:
    void paintArcs (juce::Graphics& g) const;

    ModifierGlyphProperties glyph;
    juce::Rectangle<float> arcBounds;
    juce::Colour arcValueColour;
    juce::Colour arcTrackColour;
    float arcAlpha = 1.0f;
    float arcWidth = 0.0f;
    int arcDirection = RotaryKnobProperties::forward;
    float arcMinimum = -2.4085543f;
    float arcMaximum = 2.4085543f;
    float arcOrigin = -2.4085543f;
    float arcValueAngle = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3RotaryKnob)
};

// A new knob made from the record, or none when the record is not loaded:
// bounds, copies of the knob base and top, the value field, the glyph, the
// arc (origin by the record's direction), the background image, the caption
// (a width or height of 0 takes the knob's), the parameter name; it takes
// keyboard focus. With the global-mix flag it gets the "Global Mix" button
// (released image for the normal, over and disabled looks, pressed image
// for the down look and every look while on) at the record's placement, and
// the global-mix parameter id as its binding's companion parameter. The
// caller owns the knob.
std::unique_ptr<K3RotaryKnob> createK3RotaryKnob (const RotaryKnobProperties& record, const juce::String& paramName,
                                                  bool hasGlobalMix, int16_t globalMixParamId);
