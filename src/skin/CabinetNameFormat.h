#pragma once

#include <juce_core/juce_core.h>

// Cabinet (impulse response) names arrive from the unit in capital letters.
// capitaliseCabName rewrites such a name in title case for display while
// keeping technical abbreviations in their usual form:
// "4X12 KESTREL K30" becomes "4x12 Kestrel K30".
//
// Character classes are ASCII only: letters, digits, white space and
// punctuation; characters above 127 belong to none and never change case.

// Rewrites the name in place.
void capitaliseCabName (juce::String& name);

// Appends the words of the text to the list. A word ends where a letter,
// digit, white-space or punctuation character is followed by a character of
// another class; concatenating the words gives back the text. An empty text
// gives one empty word.
void splitIntoWords (const juce::String& text, juce::StringArray& words);

// True when the word equals an entry of the abbreviation table exactly
// (case-sensitive: "FRFR" is known, "frfr" is not).
bool isKnownAbbreviation (const juce::String& word);

// The abbreviation table (110 words), in table order.
int getKnownAbbreviationCount() noexcept;
const char* getKnownAbbreviation (int index) noexcept;
