#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <cstdint>

// The value syntax of the skin document and the layout documents.
//
// Colours are eight hexadecimal digits AARRGGBB or one of a few names;
// justifications are juce::Justification flags written as a name or as a
// decimal number. Neither parser fails: text that does not fit gives a
// defined value (often 0), which skin data relies on in places.
//
// Numbers and rectangles are read with the functions below, never with
// JUCE's own decimal reader (its exponent overflows on long input): a
// leading number the way strtod reads one, with range checks. Booleans come
// from the juce::XmlElement attribute getter.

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

// The decimal number at the start of the text (leading blanks, an optional
// sign, digits with an optional fraction and exponent; anything after it is
// ignored). The fallback when the text starts with no number or the number
// is not finite in double range.
double parseSkinDouble (const juce::String& text, double fallback = 0.0) noexcept;

// parseSkinDouble as a float: values beyond float range give the fallback.
float parseSkinFloat (const juce::String& text, float fallback = 0.0f) noexcept;

// The integer part of the number at the start of the text (a fraction is cut
// off toward zero), clamped to the int range; the fallback without a number.
int parseSkinInt (const juce::String& text, int fallback = 0) noexcept;

// Attribute readers over the functions above: the fallback when the element
// has no such attribute or its text starts with no number.
double getSkinDouble (const juce::XmlElement& element, juce::StringRef name, double fallback = 0.0);
float getSkinFloat (const juce::XmlElement& element, juce::StringRef name, float fallback = 0.0f);
int getSkinInt (const juce::XmlElement& element, juce::StringRef name, int fallback = 0);

// "x,y,width,height": up to four numbers separated by blanks or commas (as
// juce::Rectangle::fromString splits them); missing numbers are 0.
juce::Rectangle<float> parseSkinRectangle (const juce::String& text);
juce::Rectangle<int> parseSkinRectangleInt (const juce::String& text);
