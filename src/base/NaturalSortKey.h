#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// A text decoded once for many natural-order comparisons: comparing two keys
// gives what juce::String::compareNatural (other, false) gives for their
// texts, without decoding UTF-8 and asking the C library about each
// character again on every comparison. Sorting many items by name builds one
// key per item and compares keys.
class NaturalSortKey
{
public:
    NaturalSortKey() = default;
    explicit NaturalSortKey (const juce::String& text);

    // Negative, 0 or positive, as compareNatural without regard to case.
    static int compare (const NaturalSortKey& a, const NaturalSortKey& b) noexcept;

private:
    enum Flags : uint8_t
    {
        space = 1,         // iswspace of the character
        digit = 2,         // iswdigit of the character
        asciiDigit = 4,    // '0' to '9'
        letterOrDigit = 8  // iswalnum of its upper case
    };

    struct Char
    {
        juce::juce_wchar raw = 0;
        juce::juce_wchar upper = 0;
        uint8_t flags = 0;
    };

    // The characters and a terminating zero.
    std::vector<Char> chars;
};
