#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// A search text folded to upper case once, for finding it in many texts:
// foundIn gives what text.containsIgnoreCase (search) gives, with each
// character of the text folded once instead of once per place it is
// compared at.
class CaseFoldedSearch
{
public:
    explicit CaseFoldedSearch (const juce::String& search);

    bool isEmpty() const noexcept { return folded.empty(); }
    bool foundIn (const juce::String& text) const;

private:
    std::vector<juce::juce_wchar> folded;
    mutable std::vector<juce::juce_wchar> scratch;
};
