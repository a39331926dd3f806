#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;

// A straight line read from the skin, solid or dashed.
struct LineProperties
{
    juce::Rectangle<int> bounds;
    float ptStartX = 0.0f;
    float ptStartY = 0.0f;
    float ptStopX = 0.0f;
    float ptStopY = 0.0f;
    juce::Array<float> dashLengths;      // empty: a solid line
    juce::Colour color { 0xff000000 };
    float lineThickness = 1.0f;
};

// Resets the record; with both skin and element, reads "bounds" (when not
// empty), "color" (always: an absent colour gives a transparent line),
// "lineThickness" (0 when absent), "ptStartX", "ptStartY", "ptStopX",
// "ptStopY" (0 when absent) and "dashLengths": numbers separated by ",", ";"
// or a space, an empty piece reading as 0.
void readLineProperties (const SkinManager* skin, const juce::XmlElement* element, LineProperties& record);

//==============================================================================
// A line component: from the start point to the stop point in its own
// coordinates, dashed with the dash lengths (starting with a drawn dash) or
// solid without them.
class QVLLine : public juce::Component
{
public:
    QVLLine() = default;

    // Copies the record's points, dashes, colour and thickness and takes its
    // bounds.
    void applyProperties (const LineProperties& record);

    void paint (juce::Graphics& g) override;

    juce::Point<float> startPoint;
    juce::Point<float> stopPoint;
    juce::Array<float> dashLengths;
    juce::Colour colour { 0xff000000 };
    float thickness = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE (QVLLine)
};

// A new line with the record applied; the caller owns it.
std::unique_ptr<QVLLine> createQVLLine (const LineProperties& record);

//==============================================================================
// Fills the rectangle as an ellipse in the colour.
void paintCircle (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area);

// A filled ellipse component.
class QVLCircle : public juce::Component
{
public:
    QVLCircle() = default;

    void paint (juce::Graphics& g) override;

    juce::Colour colour;
    juce::Rectangle<float> area;

private:
    JUCE_DECLARE_NON_COPYABLE (QVLCircle)
};
