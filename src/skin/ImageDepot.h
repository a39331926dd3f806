#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <cstdint>
#include <memory>

// The pictures of one kind of block ("Amp", "shunt", "Input1" ...), read
// from a "BlockIcon" element of the grid's skin section.
struct BLOCK_IMAGES
{
    virtual ~BLOCK_IMAGES() = default;

    // Whether this set depicts the effect id (compared as 16-bit values).
    bool holdsEffectId (int effectId) const;

    juce::String name;
    juce::Array<int16_t> effectIds;     // filled by ImageDepot::loadImageSets
    juce::Image normalBackground;       // "bgNormal"
    juce::Image highlightedBackground;  // no skin reader fills these two
    juce::Image pressedBackground;
    juce::Image bypassedBackground;     // "bgBypasssed"
    juce::Image menuIcon;               // "iconMenu"
};

class SkinManager;

// The device layer's set adds the two vector overlays ("svgNormal",
// "svgBypassed"); both drawables are owned by the skin document, not by the
// set. A set read from the skin names the document's drawings, which are
// made when first asked for: the grid reads every block type's set as the
// main window is made, and most of them are not on its first picture.
// Message thread only, as the depot.
struct K3BLOCK_IMAGES : public BLOCK_IMAGES
{
    // Null when the set has no such drawing (or the document no such name).
    juce::Drawable* getNormalOverlay() const;
    juce::Drawable* getBypassedOverlay() const;

    // Names the skin document's drawings the overlays are made from (an
    // empty name: none); the skin outlives the set.
    void nameOverlays (const SkinManager& skin, const juce::String& normalName, const juce::String& bypassedName);
    // The overlays themselves, made elsewhere.
    void setOverlays (juce::Drawable* normal, juce::Drawable* bypassed) noexcept;

private:
    struct Overlay
    {
        juce::String name;           // still to be made from the skin when not empty
        juce::Drawable* drawable = nullptr;
    };
    juce::Drawable* resolve (Overlay& overlay) const;

    const SkinManager* overlaySkin = nullptr;
    mutable Overlay normalOverlay, bypassedOverlay;
};

// The one shared store of the small skin resources that several windows use
// at once: block image sets, the grid's drag cursors, the cabinet and NAM
// picker icons and badges, the block library menu icons and the colour
// filter menu entries. Filled once at start-up by the skin readers of the
// main content and of the grid, then read-only; message thread only.
class ImageDepot
{
public:
    enum class Cursor { move, copy, swap, notAllowed };
    enum class CabKind { standard, hyvona, plenara };
    enum class NamKind { amp, cab, pedal, other };
    enum class MenuIcon { block, channel };

    struct Badge
    {
        juce::String imageName;
        uint32_t colour = 0;
        juce::String text;
    };

    ImageDepot() = default;
    virtual ~ImageDepot();

    // Ties every registered block image set to the effect ids it depicts.
    // Called once, after the sets are registered.
    virtual void loadImageSets() = 0;

    // Appends a set, which the depot owns from then on; a null set is
    // refused (false).
    bool addImageSet (std::unique_ptr<BLOCK_IMAGES> set);

    // The first set, in registration order, that depicts the effect id;
    // nullptr when none does.
    BLOCK_IMAGES* findImageSet (int effectId) const;

    // The set of the first effect id of the block type; nullptr when the
    // type has no effect id or no set depicts it.
    BLOCK_IMAGES* findImageSetForBlockType (int blockType) const;

    int getNumImageSets() const noexcept { return imageSets.size(); }
    BLOCK_IMAGES* getImageSet (int index) const noexcept { return imageSets[index]; }

    // Grid drag cursors; setting one replaces the previous one.
    juce::MouseCursor* getCursor (Cursor which) const noexcept;
    void setCursor (Cursor which, std::unique_ptr<juce::MouseCursor> cursor);

    // Cabinet picker.
    int getCabIconWidth() const noexcept { return cabIconWidth; }
    void setCabIconWidth (int width) noexcept { cabIconWidth = width; }
    juce::Drawable* getCabIcon (CabKind kind) const noexcept;
    void setCabIcon (CabKind kind, std::unique_ptr<juce::Drawable> icon);
    const Badge& getCabBadge (CabKind kind) const noexcept;
    void setCabBadge (CabKind kind, const Badge& badge);

    // NAM picker.
    int getNamIconSize() const noexcept { return namIconSize; }
    void setNamIconSize (int size) noexcept { namIconSize = size; }
    int getNamIconSpacing() const noexcept { return namIconSpacing; }
    void setNamIconSpacing (int spacing) noexcept { namIconSpacing = spacing; }
    juce::Image getNamIcon (NamKind kind) const;
    void setNamIcon (NamKind kind, const juce::Image& image);

    // Block library menu.
    juce::Drawable* getMenuIcon (MenuIcon which) const noexcept;
    void setMenuIcon (MenuIcon which, std::unique_ptr<juce::Drawable> icon);

    // Colour filter menu: the item size and the entries (the main content's
    // coloured menu item components), owned by the depot.
    int getColourMenuWidth() const noexcept { return colourMenuWidth; }
    int getColourMenuHeight() const noexcept { return colourMenuHeight; }
    void setColourMenuSize (int width, int height) noexcept { colourMenuWidth = width; colourMenuHeight = height; }
    const juce::OwnedArray<juce::Component>& getColourMenuItems() const noexcept { return colourMenuItems; }
    void addColourMenuItem (std::unique_ptr<juce::Component> item);

protected:
    juce::OwnedArray<BLOCK_IMAGES> imageSets;

private:
    std::array<std::unique_ptr<juce::MouseCursor>, 4> cursors;
    int cabIconWidth = -1;
    std::array<std::unique_ptr<juce::Drawable>, 3> cabIcons;
    std::array<Badge, 3> cabBadges;
    int namIconSize = -1;
    int namIconSpacing = 2;
    std::array<juce::Image, 4> namIcons;
    std::array<std::unique_ptr<juce::Drawable>, 2> menuIcons;
    int colourMenuWidth = 0;
    int colourMenuHeight = 0;
    juce::OwnedArray<juce::Component> colourMenuItems;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageDepot)
};
