#include "controls/ControlSkinAttributes.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

bool readKnownSkinFont (const SkinManager& skin, const juce::XmlElement& element, juce::StringRef attribute,
                        juce::Font& font)
{
    const auto name = element.getStringAttribute (attribute);
    if (name.isEmpty())
        return false;
    auto typeface = skin.findTypeface (name);
    if (typeface == nullptr)
        return false;
    font = juce::Font (typeface);
    return true;
}

bool readSkinImageIfSet (const SkinManager& skin, const juce::XmlElement& element, juce::StringRef attribute,
                         juce::Image& image)
{
    const auto name = element.getStringAttribute (attribute);
    if (name.isEmpty())
        return false;
    auto found = skin.getImage (SkinManager::hashName (name));
    if (! found.isValid())
        return false;
    image = found;
    return true;
}

juce::Rectangle<int> readControlBounds (const juce::XmlElement& element)
{
    juce::Rectangle<int> bounds;
    if (! readSkinRectangleIfSet (element, "bounds", bounds))
        bounds = { 0, 0, getSkinInt (element, "controlWidth"), getSkinInt (element, "controlHeight") };
    return bounds;
}
