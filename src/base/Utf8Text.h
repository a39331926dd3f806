#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>

// Text from outside the program (the unit, cache files, documents) as UTF-8
// bytes, decoded strictly: every sequence that is not well-formed UTF-8 (a
// stray or missing continuation byte, an overlong form, a surrogate, a value
// above U+10FFFF) and every zero byte becomes one U+FFFD, so that nothing is
// dropped silently and the text never holds a character 0. Encoding the
// result as UTF-8 and decoding it again gives the same text.
juce::String decodeUtf8Text (const void* bytes, size_t size);
