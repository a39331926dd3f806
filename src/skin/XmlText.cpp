#include "skin/XmlText.h"

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    if (text.isEmpty())
        return nullptr;
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;
    return parseXmlText (file.loadFileAsString());
}
