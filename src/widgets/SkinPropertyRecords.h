#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

// The skin property records of the toolkit's own widgets.
//
// Every skinned widget is built in two steps: a reader resets a record to
// the defaults below and fills it from one "Widget" element of the skin
// document; a factory or an apply operation turns the record into a widget.
// The records carry no behaviour. Which attribute fills which field is the
// reader's business (the widget's own file); the defaults here are those of
// a freshly constructed record, in declaration order.
//
// Conventions of every record:
//  - colours are juce::Colour ARGB values; a default colour is transparent
//    black (0x00000000) unless stated;
//  - justifications are int32 juce::Justification flags;
//  - a "drawable reference" is a pointer to a drawable the skin document
//    owns: records never delete it;
//  - a loaded flag is false in a default record; a reader sets it when an
//    element filled the record, and factories refuse records without it.
//
// Records are plain values: copy assignment copies every field; move
// assignment hands the strings, fonts, images and paths over and leaves the
// source destructible. Readers start with `record = Record();`, so a record
// read from a missing element holds exactly the defaults.

//==============================================================================
// The text label record (QVLLabelComponent reads and applies it).
struct LabelProperties
{
    bool loaded = false;
    juce::Rectangle<int> bounds;
    juce::String text;
    juce::String tooltip;
    juce::String accessibilityLabel;
    juce::Font font;
    float fontSize = 0.0f;
    juce::Colour fontColor;
    int32_t textJustify = 0;
    double minHorzScale = 0.7;               // minimum horizontal scale of the text
    int32_t maxLineCount = -1;               // -1: derived from the height
    int32_t borderSize = -1;                 // -1: leave the label's border alone
    juce::Image backgroundImage;
    const juce::Drawable* backgroundSvg = nullptr;   // drawable reference
    juce::Rectangle<int> placement;          // where the background image or drawable goes
    bool hasBackgroundColour = false;
    juce::Colour backgroundColour;
    bool hasGroupLines = false;
    int32_t groupLinesStyle = 0;             // 0 down, 1 up, 2 none
    juce::Colour groupLinesColor;
    float groupLinesWidth = 0.0f;
    bool useStateColours = false;
    juce::Colour normalTextColor;
    juce::Colour normalBgColor;
    juce::Colour selectedTextColor;
    juce::Colour selectedBgColor;
    juce::Colour mouseOverTextColor;
    juce::Colour mouseOverBgColor;
    bool hasBgField = false;
    juce::Rectangle<int> bgField;            // rounded background field
    float bgFieldRadius = 0.0f;
    bool useAlpha = false;
    float alpha = 1.0f;
    bool useCharMask = false;
    int32_t charMaskIndex = 0;
    float charMaskAlpha = 1.0f;
    float emptyTextAlpha = 1.0f;
    juce::String emptyText;                  // placeholder text
    bool useDropshadow = false;
    juce::Colour dropshadowColor { 0xff000000 };
    juce::Point<int> dropshadowOffset;
    int32_t dropshadowRadius = 4;
};

//==============================================================================
// The numeric readout record.
struct ReadoutProperties
{
    // The 95 printable ASCII characters, codes 32 to 126.
    static juce::String printableAscii();

    juce::Rectangle<int> bounds;
    juce::Colour backgroundColor;
    juce::Font font;
    float fontSize = 0.0f;
    int32_t textJustify = 0;
    juce::Colour fontColor;
    float minHorzScaling = 0.0f;
    juce::Rectangle<int> textRect;
    float strokeWidth = 0.0f;
    juce::Colour strokeColor;
    juce::Colour strokeColorFocus;
    juce::String toolTip;
    juce::String accessibilityLabel;
    bool editable = true;
    bool useAlpha = false;
    float alpha = 1.0f;
    bool useCharMask = false;
    int32_t charMaskIndex = 0;
    float charMaskAlpha = 1.0f;
    bool hasInputLength = false;
    int32_t inputRestrictionsLength = 0;
    // No reader fills it: a readout's editor accepts these characters.
    juce::String allowedCharacters = printableAscii();
};

//==============================================================================
// The painted button record.
struct PaintedButtonProperties
{
    bool loaded = false;
    juce::Rectangle<int> bounds;
    bool toggleMode = false;
    bool hasOverColours = false;             // an over colour was given for border, fill or label
    bool useFocusRect = false;
    juce::String toolTip;
    juce::String accessibilityLabel;
    float radius = 0.0f;                     // corner radius
    float borderThickness = 0.0f;
    juce::Colour borderNormalColor;
    juce::Colour borderOverColor;
    juce::Colour borderDownColor;
    bool fillNormalGradient = false;         // the normal fill is a gradient
    juce::Colour fillNormalColor1;
    juce::Colour fillNormalColor2;
    bool fillOverGradient = false;
    juce::Colour fillOverColor1;
    juce::Colour fillOverColor2;
    bool fillDownGradient = false;
    juce::Colour fillDownColor1;
    juce::Colour fillDownColor2;
    juce::Colour labelNormalColor;
    juce::Colour labelOverColor;
    juce::Colour labelDownColor;
    juce::String labelText;
    int32_t labelJustify = 36;
    juce::Font labelFont;
    float labelFontSize = 0.0f;
    int32_t labelLineCount = 1;
    juce::Rectangle<int> labelBounds;        // empty: the whole button
    const juce::Drawable* imageNormal = nullptr;   // drawable references, icons per state
    const juce::Drawable* imageOver = nullptr;
    const juce::Drawable* imageDown = nullptr;
    juce::Rectangle<float> imageBounds;
    bool useOpacity = false;
    float opacityNormal = 0.0f;
    float opacityDown = 0.0f;
    float opacityOver = 0.0f;
    bool useAlpha = false;
    float alphaEnabled = 0.0f;
    float alphaDisabled = 0.0f;
    bool mouseOverChangesLabelOnly = false;
    bool hasPressedColours = false;          // a pressed colour was given
    juce::Colour borderPressedColor;         // colours while toggled on
    juce::Colour fillPressedColor;
    juce::Colour labelPressedColor;
    bool overWhenToggledOn = true;
};

//==============================================================================
// The check box record.
struct CheckBoxProperties
{
    juce::Rectangle<int> bounds;
    juce::String text;
    juce::String toolTip;
    juce::Font font;
    int32_t fontSize = 10;
    int32_t maxLines = 1;
    int32_t textJustify = 33;
    juce::Colour focusedOutlineColor { 0xffd3d3d3 };
    juce::Colour textColor { 0xff000000 };
    juce::Colour buttonColor { 0xffbbbbff };
    juce::Colour tickColor { 0xff000000 };
    juce::Colour tickDisabledColor { 0xff555555 };
    bool squareTickBox = false;
    bool leftTickBox = true;
    bool tickFollowsText = false;            // a right-hand tick box sits right after the text
    float disabledOpacity = 0.5f;            // the opacity a disabled check box paints with
};

//==============================================================================
// The drawable button record. It owns its six drawables: a copy makes fresh
// copies of them, a move hands them over (the target's former drawables are
// deleted, the source's slots become empty).
struct DrawableButtonProperties
{
    DrawableButtonProperties() = default;
    DrawableButtonProperties (const DrawableButtonProperties& other);
    DrawableButtonProperties& operator= (const DrawableButtonProperties& other);
    DrawableButtonProperties (DrawableButtonProperties&&) noexcept = default;
    DrawableButtonProperties& operator= (DrawableButtonProperties&&) noexcept = default;
    ~DrawableButtonProperties() = default;

    juce::Rectangle<int> bounds;
    std::unique_ptr<juce::Drawable> imageNormal;
    std::unique_ptr<juce::Drawable> imageOver;
    std::unique_ptr<juce::Drawable> imageDown;
    std::unique_ptr<juce::Drawable> imageNormalOn;
    std::unique_ptr<juce::Drawable> imageOverOn;
    std::unique_ptr<juce::Drawable> imageDownOn;
    int32_t style = juce::DrawableButton::ImageRaw;   // a juce::DrawableButton::ButtonStyle
    juce::String toolTip;
    juce::String accessibilityLabel;
    bool useOpacity = false;
    float opacityNormal = 0.0f;
    float opacityDown = 0.0f;                // the opacity of the pressed state
    float opacityOver = 0.0f;                // the opacity of the mouse-over state
};

//==============================================================================
// The slider bar of the toolkit's slider widgets.
struct SliderBarProperties
{
    juce::Rectangle<int> bounds;
    juce::Rectangle<int> boundsSlider;
    juce::Rectangle<int> boundsTextBox;
    juce::Colour backgroundColour;
    juce::Colour trackColour;
    juce::Colour borderColour;
    float borderLineThickness = 1.0f;
    juce::Colour textBackgroundColour;
    juce::Colour textColour;
    juce::Colour textOutlineColour;
    juce::Colour textEditBackgroundColour;
    juce::Colour textEditColour;
    juce::Colour textEditHighlightColour;
    juce::Colour textEditHighlightedTextColour;
    juce::Colour textEditOutlineColour;
    int32_t textJustify = 36;
    juce::Font font;
    float fontSize = 10.0f;
    // Where the fill starts: 0 the left (a vertical bar's bottom), 1 the
    // right (the top), 2 the centre. Not in the skin: the control factory
    // sets it from the layout.
    int32_t fillMode = 0;
};

//==============================================================================
// One caption of a rectangle text button.
struct RectButtonLabelProperties
{
    juce::String text;
    juce::Colour color { 0xff000000 };
    int32_t textJustify = 36;
    juce::Font font;
    float fontSize = 12.0f;
    juce::Rectangle<float> bounds;
    bool mouseOver = false;
    bool useDropshadow = false;
    juce::Colour dropshadowColor { 0xff000000 };
    juce::Point<int> dropshadowOffset;
    int32_t dropshadowRadius = 4;
};

//==============================================================================
// One painted layer of a rectangle text button.
struct RectButtonShapeProperties
{
    enum Type : int32_t
    {
        rectangleFill = 0,
        rectangleOutline = 1,
        roundedCornerPath = 2,
        ellipseFill = 3,
        ellipseOutline = 4,
        downArrow = 5,
        freePath = 6
    };

    // Two gradient stops, each a point and a colour, and whether the
    // gradient is radial: a juce::ColourGradient from stop 1 to stop 2.
    struct Gradient
    {
        float x1 = 0.0f;
        float y1 = 0.0f;
        juce::Colour colour1;
        float x2 = 0.0f;
        float y2 = 0.0f;
        juce::Colour colour2;
        bool radial = false;

        juce::ColourGradient toColourGradient() const
        {
            return { colour1, x1, y1, colour2, x2, y2, radial };
        }
    };

    juce::Rectangle<float> bounds;
    juce::Colour color { 0xff000000 };
    float opacity = 1.0f;                    // multiplies the alpha of the colour or both gradient colours
    bool mouseOver = false;
    int32_t type = rectangleFill;
    float lineThickness = 1.0f;
    float radius = 0.0f;                     // corner radius of types 0 and 1 (0: square corners)
    bool useGradient = false;                // fill with the gradient instead of color
    Gradient gradient;
    float cornerSizeX = 0.0f;                // corner sizes of type 2
    float cornerSizeY = 0.0f;
    bool curveTopLeft = false;               // which corners type 2 rounds
    bool curveTopRight = false;
    bool curveBottomLeft = false;
    bool curveBottomRight = false;
    juce::Path path;                         // outline of type 6 (non-zero winding)
    juce::AffineTransform transform;         // applied to path
};
