#pragma once

#include "model/EditorControl.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <cstdint>

// A framed rectangle drawn on a page ("Field"). Its version range is never set.
class EditorField : public VersionControl
{
public:
    juce::Rectangle<float> placement; // "placement": x, y, width, height
    float cornerRadius = 0.0f;        // "radius"
    float strokeWidth = 0.0f;         // "strokeWidth"
    uint32_t strokeColour = 0;        // "strokeColor", hexadecimal ARGB

    bool hasControllingParam = false;        // "controllingParamName" resolved
    uint16_t controllingParamId = 0xFFFF;
    juce::StringArray controllingTexts;      // "controllingParamStrValue"
    juce::Array<uint16_t> controllingValues; // "controllingParamValue"
};

// A skin image drawn on a page ("Image"). Its version range is never set.
class EditorImage : public VersionControl
{
public:
    juce::String imageName;           // "image", a skin resource name
    juce::Rectangle<float> placement; // "placement"

    bool hasControllingParam = false;
    uint16_t controllingParamId = 0xFFFF;
    juce::StringArray controllingTexts;
    juce::Array<uint16_t> controllingValues;
};

// A column of controls placed from one origin ("Table"). Its version range
// is never set; the parser places its controls (hasPosition) as it reads them.
class ControlTable : public VersionControl
{
public:
    juce::OwnedArray<EditorControl> controls; // one per table row
    uint16_t effectId = 0;                    // "effectName"
    int16_t parameterId = -1;                 // "parameterName"
    juce::Array<int16_t> values;              // "value", no duplicates
};

// One page of a block's editor: its tab title and number, the skin page
// layout it is drawn on, and its controls in three lists (the page's own,
// the rows of "Parameters", the rows of "Mixer").
class EffectPage : public VersionControl
{
public:
    EffectPage() = default;
    ~EffectPage() override = default;

    // False when the page has no selector parameter; true when it lists no
    // selector values; otherwise whether the 16-bit value is among them.
    bool matchesSelectorValue (int32_t value) const noexcept;

    juce::String name;     // "name", the tab title
    int32_t pageNumber = 0; // "pageNum", else the page's order within its variant
    int32_t layoutId = 0;   // "layout", by the layout name table; 0 unknown
    juce::String typeText;  // "typeContains"
    uint16_t effectId = 0;  // "effectName"
    uint8_t graphIndex = 0; // "graphIndex"

    juce::OwnedArray<EditorControl> pageControls;      // direct "EditorControl" children, row 0
    juce::OwnedArray<EditorControl> parameterControls; // rows of "Parameters"
    juce::OwnedArray<EditorControl> mixerControls;     // rows of "Mixer"
    juce::OwnedArray<ControlTable> tables;             // "Table" children of "Parameters" and "Mixer"
    juce::OwnedArray<EditorImage> images;
    juce::OwnedArray<EditorField> fields;

    int16_t selectorParamId = -1;        // "parameterName"
    juce::Array<int16_t> selectorValues; // "value", no duplicates
    bool showBlockLibrary = true;        // "show_block_library"

    JUCE_DECLARE_NON_COPYABLE (EffectPage)
};
