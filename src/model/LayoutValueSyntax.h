#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

// The small value syntaxes of the layout documents. None of them fails: text
// that does not fit reads as 0 or as nothing.
namespace LayoutValueSyntax
{
// A decimal integer the way the C library's atoi reads it: leading blanks,
// one optional sign, digits up to the first other character; 0 when there
// are no digits. Saturates instead of overflowing.
int32_t readDecimal (juce::String::CharPointerType text) noexcept;
int32_t readDecimal (const juce::String& text) noexcept;

// Up to maxCount numbers of a version, position or placement text: the text
// is split at commas, semicolons, blanks, tabs, carriage returns and line
// feeds (runs of separators count as one) and each piece is read with
// readDecimal. A dot is no separator: "11.3" is the single number 11.
juce::Array<int32_t> readNumbers (const juce::String& text, int maxCount = 4);
// The same pieces read as floating-point numbers ("12.5" stays 12.5).
juce::Array<float> readFloatNumbers (const juce::String& text, int maxCount = 4);

// A version "major,minor": a missing number is 0, so "24" is 24.00 and
// "24,5" and "24,05" are both 24.05.
void readVersion (const juce::String& text, uint32_t& major, uint32_t& minor) noexcept;

// An integer list split at every one of the separator characters; each piece
// trimmed and read with readDecimal. An empty piece is skipped when
// skipEmpty is set, and otherwise reads as 0 ("1,,3" gives 1, 0, 3).
juce::Array<int32_t> readIntegerList (const juce::String& text, const char* separators, bool skipEmpty);

// A list of names split at every one of the separator characters, each
// trimmed; empty pieces are left out.
juce::StringArray readNameList (const juce::String& text, const char* separators);

// Texts split at commas, each kept exactly as written (not trimmed).
juce::StringArray readTextList (const juce::String& text);
}
