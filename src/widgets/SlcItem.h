#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

// The item records of the scrollable list control (QvlScrollableListCtrl).
//
// Owners fill one SLC_ITEM per item and hand the list an array of pointers to
// them; every cell keeps its own copy. Copies are deep: drawables are copied,
// never shared, so an owner may free its items as soon as setItemList
// returns.

// A short text drawn in a cell's badge area, or centred on its leading area.
struct SlcItemTag
{
    bool shown = false;
    juce::String text;
    // An ARGB colour in the low 32 bits.
    uint64_t colour = 0;
    // Carried along for owners; the list never reads them.
    juce::String extraText;
    int extraIndex = -1;

    juce::Colour getColour() const noexcept { return juce::Colour (static_cast<juce::uint32> (colour & 0xffffffffu)); }
};

// One extra column right of an item's name: icons, then a text.
struct SlcColumn
{
    SlcColumn() = default;
    SlcColumn (const SlcColumn& other);
    SlcColumn& operator= (const SlcColumn& other);
    SlcColumn (SlcColumn&&) noexcept = default;
    SlcColumn& operator= (SlcColumn&&) noexcept = default;

    juce::String text;
    // juce::Justification flags: 4 centres the content horizontally, 2
    // right-aligns it; vertically it is always centred.
    int justification = 33;
    bool hasColour = false;
    juce::Colour colour;
    // An entry may be empty; it still takes its slots.
    std::vector<std::unique_ptr<juce::Drawable>> icons;
    // How many icon slots icon i spans; a missing entry counts 1.
    std::vector<int> iconSpans;
    // -1: the column font's height, rounded, but no more than the cell height.
    int iconSize = -1;
    int gap = 2;
    // The index and mode of the image set the icons came from; carried for
    // owners, never read by the list.
    int imageSetIndex = -1;
    int imageSetMode = 0;

    // The span of icon i (at least 1).
    int getSpan (size_t index) const noexcept;
    // The icon edge length in use for that font and cell height (a cell
    // height of 0 or less sets no limit).
    int getEffectiveIconSize (const juce::Font& columnFont, int cellHeight) const;
    // The width the column's icons and text need, in whole pixels.
    int getContentWidth (const juce::Font& columnFont, int cellHeight) const;
};

// One item of the list.
struct SLC_ITEM
{
    SLC_ITEM() = default;
    SLC_ITEM (const SLC_ITEM& other);
    SLC_ITEM& operator= (const SLC_ITEM& other);
    SLC_ITEM (SLC_ITEM&&) noexcept = default;
    SLC_ITEM& operator= (SLC_ITEM&&) noexcept = default;

    juce::String tooltip;
    int id = 0;                                   // the owner's identifier; selectItemById finds it
    juce::String number;                          // first text, in the number area
    int numberJustification = 33;                 // juce::Justification flags
    juce::String name;                            // second text; the in-place editor edits it
    int nameJustification = 33;
    bool italic = false;
    bool bold = false;
    bool showIcon = false;
    std::unique_ptr<juce::Drawable> icon;
    int iconAreaWidth = -1;                       // -1: the list's leading width
    int iconSize = -1;                            // -1: the drawable's own width
    SlcItemTag badge;
    std::vector<SlcColumn> columns;
    bool dragEnabled = true;                      // can be dragged and accepts drops
    bool allowMoveDrag = true;                    // drag operation 3
    bool allowShiftDrag = true;                   // drag operation 2
    bool allowCtrlDrag = true;                    // drag operation 1
    bool dropZones = false;                       // top and bottom thirds are insertion zones
    bool reservedFlag = true;                     // the slot can be read from the unit (the memory manager's queryable mark); the list carries it along
    bool noStandardIcon = false;                  // a cabinet item of the standard kind without its icon
    bool hasBackground = false;
    juce::Colour background;                      // background of an unselected cell
    bool numberBox = false;
    juce::Colour numberBoxColour;
    float numberBoxRadius = 4.0f;
    bool nameBox = false;
    juce::Colour nameBoxColour;
    float nameBoxRadius = 4.0f;
    bool hasNumberColour = false;
    juce::Colour numberColour;                    // in every state
    bool hasNameColour = false;
    juce::Colour nameColour;                      // normal, and selected when that is unset
    uint64_t reservedValue = 0;                   // carried along, never read
    bool hasEditorLimits = false;
    int editorMaxLength = 0;
    juce::String editorAllowedChars;
    bool renamable = false;

    bool hasText() const noexcept { return number.isNotEmpty() || name.isNotEmpty(); }
};

// A fresh copy of a drawable, or none.
std::unique_ptr<juce::Drawable> copyDrawable (const juce::Drawable* drawable);
