#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SkinManager;
class ImageDepot;

// How one kind of grid cell is drawn ("empty-block" or "effect-block"): a
// border per state, the corner radius, the fill and the label font. Read
// from a "BlockProperty" element of the grid's skin section; copied by
// value into each cell.
struct BlockProperties
{
    struct Border
    {
        float width = 0.0f;
        juce::Colour colour;
    };

    Border normal, over, down, bypassed;
    float borderRadius = 0.0f;
    juce::Colour fillColour;
    bool hasFont = false;
    juce::Font font;
    juce::Colour fontColour;

    // The widest of the four borders.
    float getLargestBorderWidth() const noexcept;
};

// Fills the record from the element; every attribute is optional and an
// absent one leaves its field as it was ("fillColor" and "fontColor" change
// only when present). "font" names a typeface of the skin (height 14, then
// "fontSize" when given). Nothing happens without an element.
void readBlockProperties (const SkinManager* skin, const juce::XmlElement* element, BlockProperties& out);

// The "BlockProperty" element with that name inside the section's
// "BlockIcons" element, or nullptr.
const juce::XmlElement* findBlockPropertyElement (const juce::XmlElement* section, const juce::String& name);

// Reads every "BlockIcon" of the section's "BlockIcons" element into a
// device-layer image set (backgrounds and menu icon from the skin's images,
// the two overlays from its drawables when they are composite drawables)
// and hands it to the depot. Returns the number of sets added. The caller
// ties the sets to effect ids afterwards, once (ImageDepot::loadImageSets).
int readBlockImageSets (const SkinManager* skin, const juce::XmlElement* section, ImageDepot& depot);

// Reads the "Cursor" elements of the section's "MouseCursors" element
// ("Move", "Copy", "Swap", "NotAllowed") into the depot's cursor slots: the
// skin image "image" with the hot spot ("hotSpotX", "hotSpotY"), kept inside
// the image. Unknown names and cursors without a usable image are skipped.
// Returns the number of cursors set.
int readGridCursors (const SkinManager* skin, const juce::XmlElement* section, ImageDepot& depot);
