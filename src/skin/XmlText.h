#pragma once

#include <juce_core/juce_core.h>
#include <memory>

// The one reader of XML text from outside the program (the skin and layout
// documents, settings and language files, files the user opens or drops).
// It builds the juce::XmlElement tree the rest of the code works on; no other
// code parses XML text itself.
//
// Both answer nullptr when the text is not well-formed XML or has no root
// element.
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);
