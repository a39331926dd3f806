#pragma once

#include "widgets/ParamControlProperties.h"

// The small dot or ring a control shows when its parameter can take a
// modifier: the on look while a modifier is assigned, the off look while
// none is. The controls decide when to paint it (as a rule only while the
// binding says the parameter is modifiable).

// With an element, reads "onColor", "onFill", "onLineThickness", "offColor",
// "offFill" and "offLineThickness" (absent colours read as 0, flags as false,
// thicknesses as 0) and, when present and not empty, "bounds" as a rectangle
// of reals; without "bounds" the record keeps its bounds. Without an element
// nothing is read.
void readModifierGlyphProperties (const juce::XmlElement* element, ModifierGlyphProperties& record);

// Paints the glyph, the ellipse inscribed in its bounds, in one look:
//  - on: in the on colour; without on fill, the ellipse's outline at the on
//    line thickness. With on fill, the filled ellipse, first ringed with the
//    off line thickness when the off look is a ring, so that the filled glyph
//    covers exactly the off look's area, ring width included.
//  - off: in the off colour, filled with off fill, else its outline at the
//    off line thickness.
// Outlines are centred on the ellipse, as juce::Graphics::drawEllipse draws
// them.
void paintControlField (juce::Graphics& g, const ModifierGlyphProperties& glyph, bool on);
