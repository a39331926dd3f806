#include "widgets/SkinAttributeReaders.h"

#include "skin/SkinValueParsers.h"

juce::Colour getSkinColour (const juce::XmlElement& element, juce::StringRef name)
{
    return juce::Colour (parseSkinColour (element.getStringAttribute (name)));
}

bool readSkinColourIfSet (const juce::XmlElement& element, juce::StringRef name, juce::Colour& out)
{
    const auto text = element.getStringAttribute (name);
    if (text.isEmpty())
        return false;
    out = juce::Colour (parseSkinColour (text));
    return true;
}

bool readSkinRectangleIfSet (const juce::XmlElement& element, juce::StringRef name, juce::Rectangle<int>& out)
{
    const auto text = element.getStringAttribute (name);
    if (text.isEmpty())
        return false;
    out = parseSkinRectangleInt (text);
    return true;
}

bool readSkinRectangleIfSet (const juce::XmlElement& element, juce::StringRef name, juce::Rectangle<float>& out)
{
    const auto text = element.getStringAttribute (name);
    if (text.isEmpty())
        return false;
    out = parseSkinRectangle (text);
    return true;
}
