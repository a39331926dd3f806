#include "widgets/SkinAttributeReaders.h"

#include "base/SkinValueParsers.h"

juce::Colour getSkinColour (const juce::XmlElement& element, juce::StringRef name)
{
    return juce::Colour (parseSkinColour (element.getStringAttribute (name)));
}

namespace
{
template <typename Value, typename Parser>
bool readIfSet (const juce::XmlElement& element, juce::StringRef name, Value& out, Parser parse)
{
    const auto text = element.getStringAttribute (name);
    if (text.isEmpty())
        return false;
    out = parse (text);
    return true;
}
}

bool readSkinColourIfSet (const juce::XmlElement& element, juce::StringRef name, juce::Colour& out)
{
    return readIfSet (element, name, out, [] (const juce::String& text) { return juce::Colour (parseSkinColour (text)); });
}

bool readSkinRectangleIfSet (const juce::XmlElement& element, juce::StringRef name, juce::Rectangle<int>& out)
{
    return readIfSet (element, name, out, parseSkinRectangleInt);
}

bool readSkinRectangleIfSet (const juce::XmlElement& element, juce::StringRef name, juce::Rectangle<float>& out)
{
    return readIfSet (element, name, out, parseSkinRectangle);
}

void setSkinColoursIfSet (juce::Component& component, const juce::XmlElement& element,
                          std::initializer_list<std::pair<const char*, int>> attributesAndIds)
{
    for (const auto& [attribute, colourId] : attributesAndIds)
    {
        juce::Colour colour;
        if (readSkinColourIfSet (element, attribute, colour))
            component.setColour (colourId, colour);
    }
}

juce::Rectangle<int> readSkinBounds (const juce::XmlElement& element)
{
    juce::Rectangle<int> bounds;
    if (! readSkinRectangleIfSet (element, "bounds", bounds))
        bounds = { getSkinInt (element, "positionX"), getSkinInt (element, "positionY"), getSkinInt (element, "width"),
                   getSkinInt (element, "height") };
    return bounds;
}
