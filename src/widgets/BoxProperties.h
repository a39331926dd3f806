#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// Boxes and shape slots: static decoration that pages and dialogs read from
// the skin and paint from their own paint code.
//
// A colour of 0 (transparent black) means that part is absent: painters skip
// it. The readers take colours through parseSkinColour, so an absent colour
// attribute reads as 0.

//==============================================================================
// A rounded panel with fill or gradient, outline and two divider bars.
struct BoxProperties
{
    float radius = 0.0f;                         // "radius"
    juce::Colour fillColor;                      // "fillColor"
    bool gradientValid = false;                  // "gradient_valid"
    bool gradientVertical = false;               // "gradient_vertical"
    juce::Colour gradientColor1;                 // "gradient_clr1"
    juce::Colour gradientColor2;                 // "gradient_clr2"
    float gradientOffset1 = 0.0f;                // "gradient_offset1"
    float gradientOffset2 = 0.0f;                // "gradient_offset2"
    float stroke = 0.0f;                         // "stroke", the outline's thickness
    juce::Colour strokeColor;                    // "strokeColor"
    juce::Rectangle<float> bounds;               // "bounds"
    juce::Rectangle<float> boundsDivider1;       // "boundsDivider1"
    juce::Rectangle<float> boundsDivider2;       // "boundsDivider2"
    juce::Colour dividerColor;                   // "dividerColor"
    float dividerRadius = 0.0f;                  // "dividerRadius"
};

// Clears the record to zero, then, with an element, reads every attribute
// above (a bounds only when its text is not empty; numbers 0 and booleans
// false when absent).
void readBoxProperties (const juce::XmlElement* element, BoxProperties& record);

// In this order: the fill, the gradient, the outline, the two dividers, each
// as a rounded rectangle and each only when its colour is not 0 (the
// gradient when it is valid). The gradient runs along the x axis from
// (offset 1, 0) to (offset 2, 0), along y when vertical, in the context's
// coordinates.
void paintBox (juce::Graphics& g, const BoxProperties& box);

//==============================================================================
// A filled rectangle, rounded rectangle or ellipse.
struct ShapeSlotProperties
{
    juce::Colour fillColor;                      // "fillColor"
    float radius = 0.0f;                         // "radius"
    juce::Rectangle<float> bounds;               // "bounds"
    int32_t deltaX = 0;                          // "deltaX", carried for the caller
    int32_t deltaY = 0;                          // "deltaY", carried for the caller
};

// With an element, sets every field from its attribute (the bounds only when
// its text is not empty). The record is not reset first: without an element
// it stays as it was.
void readShapeSlotProperties (const juce::XmlElement* element, ShapeSlotProperties& record);

// Fills the bounds in the fill colour: as an ellipse when the radius is at
// least the height, as a rounded rectangle for any other radius but 0, else
// as a plain rectangle.
void paintShapeSlot (juce::Graphics& g, const ShapeSlotProperties& slot);
