#include "skin/ImageDepot.h"

#include "skin/SkinManager.h"
#include "model/EffectIdentifiers.h"

namespace
{
template <typename Enum>
size_t indexOf (Enum value) noexcept
{
    return static_cast<size_t> (value);
}
}

juce::Drawable* K3BLOCK_IMAGES::getNormalOverlay() const { return resolve (normalOverlay); }
juce::Drawable* K3BLOCK_IMAGES::getBypassedOverlay() const { return resolve (bypassedOverlay); }

void K3BLOCK_IMAGES::nameOverlays (const SkinManager& skin, const juce::String& normalName, const juce::String& bypassedName)
{
    overlaySkin = &skin;
    normalOverlay = { normalName, nullptr };
    bypassedOverlay = { bypassedName, nullptr };
}

void K3BLOCK_IMAGES::setOverlays (juce::Drawable* normal, juce::Drawable* bypassed) noexcept
{
    normalOverlay = { {}, normal };
    bypassedOverlay = { {}, bypassed };
}

juce::Drawable* K3BLOCK_IMAGES::resolve (Overlay& overlay) const
{
    if (overlay.name.isNotEmpty() && overlaySkin != nullptr)
    {
        // An overlay is a composite of the document's paths, drawn to fit
        // its own bounds; anything else the name holds is no overlay.
        auto* composite = dynamic_cast<juce::DrawableComposite*> (overlaySkin->getDrawable (overlay.name, false));
        if (composite != nullptr)
            composite->setBoundingBox (composite->getDrawableBounds());
        overlay.drawable = composite;
        overlay.name.clear();
    }
    return overlay.drawable;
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
    const auto effectId = getFirstEffectIdOfType (blockType);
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
