#include "base/CaseFoldedSearch.h"

#include <algorithm>

namespace
{
void fold (const juce::String& text, std::vector<juce::juce_wchar>& out)
{
    out.clear();
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        out.push_back (juce::CharacterFunctions::toUpperCase (p.getAndAdvance()));
}
}

CaseFoldedSearch::CaseFoldedSearch (const juce::String& search)
{
    fold (search, folded);
}

bool CaseFoldedSearch::foundIn (const juce::String& text) const
{
    if (folded.empty())
        return true;
    fold (text, scratch);
    return std::search (scratch.begin(), scratch.end(), folded.begin(), folded.end()) != scratch.end();
}
