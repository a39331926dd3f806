#pragma once

#include "model/VersionControl.h"

#include <juce_core/juce_core.h>
#include <cstdint>

// One control of an editor page as a layout document describes it: its
// widget kind, the parameter it shows, where it sits and when it exists.
// A plain record: the parser fills it, the control factory and the pages
// read it. Parameter and effect ids are 16-bit; 0xFFFF means none.
class EditorControl : public VersionControl
{
public:
    static constexpr uint16_t noParam = 0xFFFF;

    EditorControl() = default;
    ~EditorControl() override = default;

    juce::String name;     // "name", the label (may hold line feeds)
    juce::String longName; // "nameLong"

    bool hasEffect = false; // "effectName" resolved
    uint16_t effectId = 0;

    bool hasParameter = false; // "parameterName" resolved
    uint16_t parameterId = 0;  // records of the parser start at noParam

    bool hasModifierParameter = false; // "modifierName" resolved
    uint16_t modifierParameterId = 0;

    // Further parameter references that the documents do not set; the
    // control factory reads the first as the control-change number.
    bool hasOptionalParam2 = false;
    uint16_t optionalParam2 = 0;
    bool hasOptionalParam3 = false;
    uint16_t optionalParam3 = 0;

    bool dynamicParamInfo = false; // "dynamicParamInfo"

    int32_t kind = 0;     // "type", by the kind table; 0 none
    int32_t row = -1;     // assigned by the parser; -1 unassigned
    int32_t column = -1;  // "col", else assigned by the parser

    bool hasOffsetX = false; // "offsetX" present
    int32_t offsetX = 0;
    bool hasOffsetY = false; // "offsetY" present
    int32_t offsetY = 0;

    bool hasPosition = false; // "positionExact", or placed by a table
    int32_t x = 0;
    int32_t y = 0;

    int32_t spareNumber = 1;  // not set by the documents
    uint16_t spareValue = 0;  // not set by the documents

    bool hasControllingParam = false;      // "controllingParamName" resolved
    uint16_t controllingParamId = 0;
    juce::StringArray controllingTexts;    // "controllingParamStrValue"
    juce::Array<uint16_t> controllingValues; // "controllingParamValue", duplicates kept

    bool spareFlag = false; // not set by the documents

    juce::Array<uint16_t> lockParamIds; // "lock": a non-zero value of any disables the control
};

// The text block of the "labelAttributed" kind. The parser sets only the
// text and the size; the rest belongs to the attributed label's reader.
struct AttributedLabelBlock
{
    juce::String text;       // "text"
    juce::String secondText; // not set by the documents
    int32_t width = 0;       // "width"
    int32_t height = 0;      // "height"
    int32_t numbers[4] {};   // not set by the documents
    bool flags[2] {};        // not set by the documents
    int32_t index = -1;      // not set by the documents
};

// The device layer's control record, the only kind the parser creates.
class K3EditorControl : public EditorControl
{
public:
    K3EditorControl() = default;
    ~K3EditorControl() override = default;

    juce::Array<int32_t> graphIndexes; // "graphIndex", duplicates kept
    bool graphOScope = false;          // "graphOScope"
    bool graphConcatenate = false;     // "graphConcatenate"
    uint16_t markerXParamId = noParam; // "graphMarkerX" resolved
    uint16_t markerYParamId = noParam; // "graphMarkerY" resolved
    float minDb = 0.0f;                // "min_dB"
    float maxDb = 0.0f;                // "max_dB"
    bool useMarker = false;            // "useMarker"
    uint32_t markerColour = 0;         // "markerColor", ARGB

    int32_t sectionLabelColCount = 0;   // "sectionLabel_col_count"
    int32_t sectionLabelPixelCount = 0; // "sectionLabel_pixel_count"

    AttributedLabelBlock attributedLabel; // "text", "width", "height" of "labelAttributed"

    int32_t separatorHeight = 0; // "seperator_height"
    int32_t knobDirection = 0;   // "knobDirection": forward 0, reverse -1, bipolar 1

    int32_t spareNumber2 = 0;  // not set by the documents
    uint16_t spareValue2 = 0;  // not set by the documents

    juce::String disabledText; // "disabledText"
    juce::String spareText;    // not set by the documents

    int32_t messageId = -1; // "message": 16 execute, 14 toggle, -1 none

    bool hasSecondaryParam = false; // "secondaryParameterName" resolved
    uint16_t secondaryParamId = 0;

    bool hasDynamicParamId = false; // "dynamicParamId"
    uint16_t dynamicParamId = 0;    // parameter id + parameter offset

    uint16_t parameterOffset = 0; // "parameterOffset", kept only when not negative

    bool hasLabelColour = false; // "ctrl_label_color"
    uint32_t labelColour = 0;
};
