#include "grid/BlockProperties.h"

#include "skin/ImageDepot.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"

#include <algorithm>

namespace
{
bool hasText (const juce::XmlElement& element, const char* name)
{
    return element.getStringAttribute (name).isNotEmpty();
}

void readBorder (const juce::XmlElement& element, const char* widthName, const char* colourName,
                 BlockProperties::Border& out)
{
    if (hasText (element, widthName))
        out.width = std::max (0.0f, getSkinFloat (element, widthName, out.width));
    if (hasText (element, colourName))
        out.colour = juce::Colour (parseSkinColour (element.getStringAttribute (colourName)));
}

juce::Image skinImage (const SkinManager& skin, const juce::XmlElement& element, const char* name)
{
    const auto text = element.getStringAttribute (name);
    return text.isEmpty() ? juce::Image() : skin.getImage (SkinManager::hashName (text));
}
}

float BlockProperties::getLargestBorderWidth() const noexcept
{
    return std::max ({ normal.width, over.width, down.width, bypassed.width });
}

void readBlockProperties (const SkinManager* skin, const juce::XmlElement* element, BlockProperties& out)
{
    if (element == nullptr)
        return;

    readBorder (*element, "borderWidth", "borderColor", out.normal);
    readBorder (*element, "borderWidthOver", "borderColorOver", out.over);
    readBorder (*element, "borderWidthDown", "borderColorDown", out.down);
    readBorder (*element, "borderWidthBypassed", "borderColorBypassed", out.bypassed);
    if (hasText (*element, "borderRadius"))
        out.borderRadius = std::max (0.0f, getSkinFloat (*element, "borderRadius", out.borderRadius));
    if (hasText (*element, "fillColor"))
        out.fillColour = juce::Colour (parseSkinColour (element->getStringAttribute ("fillColor")));

    if (hasText (*element, "font") && skin != nullptr)
    {
        if (auto typeface = skin->getTypeface (element->getStringAttribute ("font")))
        {
            out.font = juce::Font (typeface).withHeight (14.0f);
            out.hasFont = true;
        }
    }
    if (hasText (*element, "fontSize"))
    {
        const auto size = getSkinInt (*element, "fontSize", 0);
        if (size > 0)
            out.font = out.font.withHeight ((float) size);
    }
    if (hasText (*element, "fontColor"))
        out.fontColour = juce::Colour (parseSkinColour (element->getStringAttribute ("fontColor")));
}

const juce::XmlElement* findBlockPropertyElement (const juce::XmlElement* section, const juce::String& name)
{
    if (section == nullptr)
        return nullptr;
    // The grid's skin keeps them inside its (first) "BlockIcons" element.
    const auto* icons = section->getChildByName ("BlockIcons");
    if (icons == nullptr)
        return nullptr;
    for (auto* child : icons->getChildWithTagNameIterator ("BlockProperty"))
        if (child->getStringAttribute ("name") == name)
            return child;
    return nullptr;
}

int readBlockImageSets (const SkinManager* skin, const juce::XmlElement* section, ImageDepot& depot)
{
    if (skin == nullptr || section == nullptr)
        return 0;
    const auto* icons = section->getChildByName ("BlockIcons");
    if (icons == nullptr)
        return 0;

    int added = 0;
    for (auto* icon : icons->getChildWithTagNameIterator ("BlockIcon"))
    {
        auto set = std::make_unique<K3BLOCK_IMAGES>();
        set->name = icon->getStringAttribute ("name");
        set->normalBackground = skinImage (*skin, *icon, "bgNormal");
        set->bypassedBackground = skinImage (*skin, *icon, "bgBypasssed");
        set->menuIcon = skinImage (*skin, *icon, "iconMenu");
        // The overlays are made when a block first shows them.
        set->nameOverlays (*skin, icon->getStringAttribute ("svgNormal"), icon->getStringAttribute ("svgBypassed"));
        if (depot.addImageSet (std::move (set)))
            ++added;
    }
    return added;
}

int readGridCursors (const SkinManager* skin, const juce::XmlElement* section, ImageDepot& depot)
{
    if (skin == nullptr || section == nullptr)
        return 0;
    const auto* cursors = section->getChildByName ("MouseCursors");
    if (cursors == nullptr)
        return 0;

    static const std::pair<const char*, ImageDepot::Cursor> names[] = {
        { "Move", ImageDepot::Cursor::move },
        { "Copy", ImageDepot::Cursor::copy },
        { "Swap", ImageDepot::Cursor::swap },
        { "NotAllowed", ImageDepot::Cursor::notAllowed },
    };

    int set = 0;
    for (auto* element : cursors->getChildWithTagNameIterator ("Cursor"))
    {
        const auto name = element->getStringAttribute ("name");
        const auto* entry = std::find_if (std::begin (names), std::end (names),
                                          [&] (const auto& n) { return name == n.first; });
        if (entry == std::end (names))
            continue;
        const auto image = skinImage (*skin, *element, "image");
        if (! image.isValid())
            continue;
        // JUCE asserts on a hot spot outside the image.
        const auto x = juce::jlimit (0, image.getWidth() - 1, getSkinInt (*element, "hotSpotX", 0));
        const auto y = juce::jlimit (0, image.getHeight() - 1, getSkinInt (*element, "hotSpotY", 0));
        depot.setCursor (entry->second, std::make_unique<juce::MouseCursor> (image, x, y));
        ++set;
    }
    return set;
}
