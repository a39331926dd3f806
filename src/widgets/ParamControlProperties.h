#pragma once

#include "widgets/BoxProperties.h"
#include "widgets/MeterProperties.h"
#include "widgets/QVLLine.h"
#include "widgets/SkinPropertyRecords.h"

#include <array>
#include <cstdint>

// The records of the device-bound parameter controls (knobs, sliders,
// toggles, painted buttons, readouts, meters, graphs, cabinet number
// fields): composites of the toolkit's own records. The control factory
// reads and applies them. Fields are in declaration order; nested records
// start with their own defaults. The conventions of SkinPropertyRecords.h
// hold here too.

//==============================================================================
// The modifier indicator a device-bound control shows when a modifier is
// attached.
struct ModifierGlyphProperties
{
    juce::Colour onColor;
    bool onFill = false;
    float onLineThickness = 0.0f;
    juce::Colour offColor;
    bool offFill = false;
    float offLineThickness = 0.0f;
    juce::Rectangle<float> bounds;
};

// A device-bound painted button: the painted button record followed by the
// modifier glyph.
struct PaintedButtonCtrlProperties : PaintedButtonProperties
{
    ModifierGlyphProperties modifier;
};

// What every device-bound parameter control shares.
struct ParamControlProperties
{
    juce::Rectangle<int> bounds;
    BoxProperties field;
    BoxProperties fieldDisabled;
    ModifierGlyphProperties modifier;
    LabelProperties label;
    LabelProperties labelValue;
    LabelProperties labelImage;
    // One drawable reference per image-label child, null where the named
    // drawable is missing.
    juce::Array<const juce::Drawable*> labelImages;
    juce::String accessibilityLabel;
};

// A readout with its caption: readout first.
struct ReadoutCtrlProperties
{
    juce::Rectangle<int> bounds;
    ReadoutProperties readout;
    LabelProperties label;
};

// A cabinet number field: its label comes before its readout.
struct CabNumReadoutProperties
{
    juce::Rectangle<int> bounds;
    LabelProperties label;
    ReadoutProperties readout;
};

// A device-bound meter.
struct MeterCtrlProperties
{
    juce::Rectangle<int> bounds;
    ReadoutProperties readout;
    ShapeSlotProperties slotMeter;
    MeterProperties meter;
    LabelProperties label;
    LineProperties lineIndicator;        // black, 1.0 thick
};

//==============================================================================
// The look of a device-bound graph.
struct GraphProperties
{
    juce::Rectangle<int> graphBounds;
    juce::Colour graphLineColor1;
    juce::Colour graphLineColor2;
    juce::Colour graphLineColor3;
    juce::Colour graphLineColor4;
    float graphLineThickness1 = 0.0f;
    float graphLineThickness2 = 0.0f;
    float graphLineThickness3 = 0.0f;
    float graphLineThickness4 = 0.0f;
    bool graphCenterYZero = true;
    bool graphBar = false;
    uint8_t barGraphSpace = 1;
    bool graphSnapToRegion = false;
    bool graphConcatenate = false;
    juce::Colour graphLfoColor;
    bool graphLfoFill = false;
    bool cursorShow = false;
    float cursorLimitLow = 0.0f;
    float cursorLimitHigh = 0.0f;
    juce::String cursorStrUnits;
    juce::Font cursorFont;
    juce::Colour cursorColor;
    juce::Rectangle<float> bgBounds;
    float bgRadius = 0.0f;
    juce::Colour bgFillColor;
    float bgStroke = 0.0f;
    juce::Colour bgStrokeColor;
    juce::Colour bgDividerColor;
    float bgDividerStroke = 0.0f;
    int32_t bgDividerVert = 0;
    int32_t bgDividerHorz = 0;
};

// A device-bound graph: always 20 label records, filled in the order of the
// label child elements.
struct GraphCtrlProperties
{
    static constexpr int numLabels = 20;

    juce::Rectangle<int> bounds;
    std::array<LabelProperties, numLabels> labels;
    GraphProperties graph;
};

// A device-bound toggle.
struct ToggleCtrlProperties
{
    juce::Rectangle<int> bounds;
    DrawableButtonProperties svgButton;
    LabelProperties label;
    ModifierGlyphProperties modifier;
};

//==============================================================================
// The value field of a rotary knob.
struct KnobImageProperties
{
    juce::Rectangle<int> fieldRect;
    juce::Image image;                   // a background image of the field
    juce::Colour fieldColor;
    juce::Font fieldFont;
    float fieldFontSize = 0.0f;
    juce::Colour fieldFontColor;
    int32_t fieldTextJustify = 0;
    float fieldMinHorzScaling = 1.0f;
    juce::Rectangle<int> fieldTextRect;
    bool fieldHide = false;
};

// A device-bound rotary knob.
struct RotaryKnobProperties
{
    enum ArcDirection : int32_t
    {
        forward = 0,
        reverse = 1,
        bipolar = 2
    };

    bool loaded = false;
    juce::Rectangle<int> bounds;
    juce::Image background;
    juce::Rectangle<float> backgroundRect;
    const juce::Drawable* knobBase = nullptr;        // drawable reference
    juce::Rectangle<float> knobBaseRect;
    const juce::Drawable* knobTop = nullptr;         // drawable reference
    juce::Rectangle<float> knobTopRect;
    juce::Point<float> knobCenter;
    juce::Font labelFont;
    juce::Colour labelFontColor;
    float labelFontSize = 0.0f;
    int32_t labelTextJustify = 0;
    juce::Rectangle<int> labelTextRect;
    KnobImageProperties field;
    ModifierGlyphProperties modifier;
    const juce::Drawable* globalmixUp = nullptr;     // drawable references
    const juce::Drawable* globalmixDown = nullptr;
    juce::Rectangle<int> globalmixPlacement;
    juce::Rectangle<float> arcBounds;
    juce::Colour arcValueColor;
    juce::Colour arcTrackColor;
    float arcAlpha = 1.0f;
    float arcWidth = 0.0f;
    int32_t arcDirection = forward;
};

// A device-bound slider control of the generic controls (a fader). The
// slot and head rectangles are real, as the skin writes them.
struct KnobStyleProperties
{
    enum IndicatorType : int32_t
    {
        indicatorVertical = 0,
        indicatorVerticalInverted = 1,
        indicatorHorizontal = 2,
        indicatorHorizontalInverted = 3,
        indicatorHorizontalCentreOut = 4,
        indicatorVerticalCentreOut = 5
    };

    bool loaded = false;
    juce::Rectangle<int> bounds;
    juce::Image background;
    juce::Rectangle<int> backgroundRect;
    const juce::Drawable* imageSlot = nullptr;       // drawable reference
    juce::Rectangle<float> slotRect;
    const juce::Drawable* imageFader = nullptr;      // drawable reference
    juce::Rectangle<float> faderRect;
    int32_t faderTravelMin = 0;
    int32_t faderTravelMax = 0;
    bool vertical = false;
    juce::Font labelFont;
    juce::Colour labelFontColor;
    float labelFontSize = 0.0f;
    int32_t labelTextJustify = 0;
    juce::Rectangle<int> labelTextRect;
    juce::Rectangle<int> fieldRect;
    juce::Colour fieldColor;
    juce::Font fieldFont;
    float fieldFontSize = 0.0f;
    int32_t fieldTextJustify = 0;
    juce::Colour fieldFontColor;
    float fieldMinHorzScaling = 1.0f;
    juce::Rectangle<int> fieldTextRect;
    ModifierGlyphProperties modifier;
    int32_t indicatorType = indicatorVertical;
    juce::Rectangle<float> indicatorRect;
    float indicatorRadius = 1.0f;
    juce::Colour indicatorColor { 0xff000000 };
    // The indicator's opacity while the slider or a parent is disabled; no
    // reader fills it.
    float indicatorAlphaDisabled = 0.6f;
    float indicatorCenter = 0.5f;
};

// The faders' name for the same record.
using FaderCtrlProperties = KnobStyleProperties;

// The expert slider bar's row: its bounds, the name label, the modifier
// glyph and the bar.
struct SliderCtrlProperties
{
    juce::Rectangle<int> bounds;
    LabelProperties label;
    ModifierGlyphProperties modifier;
    SliderBarProperties slider;
};
