#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

// The value syntax of the skin document and the layout documents.
//
// Colours are eight hexadecimal digits AARRGGBB or one of a few names;
// justifications are juce::Justification flags written as a name or as a
// decimal number. Neither parser fails: text that does not fit gives a
// defined value (often 0), which skin data relies on in places.
//
// Rectangles are read with juce::Rectangle<float>::fromString or
// juce::Rectangle<int>::fromString, plain numbers and booleans with the
// juce::XmlElement attribute getters.

// Turns colour text into an ARGB value. A name from the table is matched
// exactly (letter case included); anything else is read as hexadecimal,
// skipping every character that is not a hexadecimal digit and keeping the
// last eight digits.
uint32_t parseSkinColour (const juce::String& text);

// Turns justification text into juce::Justification flags. A name from the
// table is matched exactly; anything else is read as a decimal number the
// way the C library's atoi does (leading blanks, one optional sign, digits up
// to the first other character, 0 when there are none).
int parseSkinJustification (const juce::String& text);
