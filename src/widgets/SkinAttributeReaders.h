#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Small attribute readers that the widgets' skin readers share. Numbers and
// rectangles go through the skin value parsers (src/skin/SkinValueParsers.h),
// colours through parseSkinColour; booleans come from the XmlElement's own
// getter (true for a value starting with 1, t, T, y or Y).
//
// "If set" means: only an attribute whose text is not empty changes the
// output; the function then returns true.

// The colour of the attribute, always: an absent or empty attribute gives 0
// (transparent black).
juce::Colour getSkinColour (const juce::XmlElement& element, juce::StringRef name);

bool readSkinColourIfSet (const juce::XmlElement& element, juce::StringRef name, juce::Colour& out);
bool readSkinRectangleIfSet (const juce::XmlElement& element, juce::StringRef name, juce::Rectangle<int>& out);

// For each {attribute, colour id} pair whose attribute is set, parses the
// colour and sets it as the component's own colour under that id.
void setSkinColoursIfSet (juce::Component& component, const juce::XmlElement& element,
                          std::initializer_list<std::pair<const char*, int>> attributesAndIds);
bool readSkinRectangleIfSet (const juce::XmlElement& element, juce::StringRef name, juce::Rectangle<float>& out);

// "bounds" when it is set, else the integers "positionX", "positionY",
// "width" and "height" (each 0 when absent).
juce::Rectangle<int> readSkinBounds (const juce::XmlElement& element);
