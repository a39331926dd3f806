#include "skin/ImageDepot.h"

namespace
{
// First effect id of each block type of the Tarqon III, in the order of the
// unit's effect-id-to-block-type map (the first row of a type wins).
// Mirrors the identifier tables of the effect model.
struct FirstEffectOfType
{
    int blockType;
    int effectId;
};

const FirstEffectOfType firstEffectOfType[] = {
    { 0, 0 },     { 1, 1 },     { 2, 2 },     { 3, 3 },     { 4, 35 },    { 5, 36 },
    { 41, 37 },   { 42, 38 },   { 43, 39 },   { 44, 40 },   { 45, 41 },
    { 46, 42 },   { 47, 43 },   { 48, 44 },   { 49, 45 },
    { 7, 46 },    { 8, 50 },    { 9, 54 },    { 10, 58 },   { 11, 62 },   { 12, 66 },
    { 13, 70 },   { 14, 74 },   { 16, 78 },   { 17, 82 },   { 18, 86 },   { 19, 90 },
    { 20, 94 },   { 21, 98 },   { 40, 102 },  { 22, 106 },  { 23, 110 },  { 24, 114 },
    { 25, 118 },  { 26, 122 },  { 28, 126 },  { 31, 130 },  { 32, 134 },  { 33, 138 },
    { 34, 142 },  { 35, 146 },  { 36, 150 },  { 37, 154 },  { 38, 158 },  { 39, 162 },
    { 50, 166 },  { 51, 170 },  { 52, 174 },  { 15, 178 },  { 29, 182 },  { 30, 186 },
    { 53, 190 },  { 54, 191 },  { 55, 195 },  { 56, 199 },  { 57, 200 },  { 58, 201 },
    { 59, 202 },  { 60, 206 },  { 6, 1024 },
};

int getFirstEffectIdOfBlockType (int blockType) noexcept
{
    for (const auto& row : firstEffectOfType)
        if (row.blockType == blockType)
            return row.effectId;

    return -1;
}

template <typename Enum>
size_t indexOf (Enum value) noexcept
{
    return static_cast<size_t> (value);
}
}

bool BLOCK_IMAGES::holdsEffectId (int effectId) const
{
    const auto wanted = static_cast<int16_t> (effectId);
    return effectIds.contains (wanted);
}

ImageDepot::~ImageDepot()
{
    imageSets.clear();
    colourMenuItems.clear();
    for (auto& icon : menuIcons)
        icon.reset();
    for (auto& icon : cabIcons)
        icon.reset();
    for (auto& cursor : cursors)
        cursor.reset();
}

bool ImageDepot::addImageSet (std::unique_ptr<BLOCK_IMAGES> set)
{
    if (set == nullptr)
        return false;

    imageSets.add (set.release());
    return true;
}

BLOCK_IMAGES* ImageDepot::findImageSet (int effectId) const
{
    for (auto* set : imageSets)
        if (set != nullptr && set->holdsEffectId (effectId))
            return set;

    return nullptr;
}

BLOCK_IMAGES* ImageDepot::findImageSetForBlockType (int blockType) const
{
    const auto effectId = getFirstEffectIdOfBlockType (blockType);
    return effectId < 0 ? nullptr : findImageSet (effectId);
}

juce::MouseCursor* ImageDepot::getCursor (Cursor which) const noexcept
{
    return cursors[indexOf (which)].get();
}

void ImageDepot::setCursor (Cursor which, std::unique_ptr<juce::MouseCursor> cursor)
{
    cursors[indexOf (which)] = std::move (cursor);
}

juce::Drawable* ImageDepot::getCabIcon (CabKind kind) const noexcept
{
    return cabIcons[indexOf (kind)].get();
}

void ImageDepot::setCabIcon (CabKind kind, std::unique_ptr<juce::Drawable> icon)
{
    cabIcons[indexOf (kind)] = std::move (icon);
}

const ImageDepot::Badge& ImageDepot::getCabBadge (CabKind kind) const noexcept
{
    return cabBadges[indexOf (kind)];
}

void ImageDepot::setCabBadge (CabKind kind, const Badge& badge)
{
    cabBadges[indexOf (kind)] = badge;
}

juce::Image ImageDepot::getNamIcon (NamKind kind) const
{
    return namIcons[indexOf (kind)];
}

void ImageDepot::setNamIcon (NamKind kind, const juce::Image& image)
{
    namIcons[indexOf (kind)] = image;
}

juce::Drawable* ImageDepot::getMenuIcon (MenuIcon which) const noexcept
{
    return menuIcons[indexOf (which)].get();
}

void ImageDepot::setMenuIcon (MenuIcon which, std::unique_ptr<juce::Drawable> icon)
{
    menuIcons[indexOf (which)] = std::move (icon);
}

void ImageDepot::addColourMenuItem (std::unique_ptr<juce::Component> item)
{
    if (item != nullptr)
        colourMenuItems.add (item.release());
}
