#pragma once

// Builds one named page of a block type in the block editor, as the tests
// that look at hand-laid-out pages need it.

#include "editor/EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"

namespace apptest
{
// Shows the first instance of the block type afresh (from no block, so that
// its header, variant and tabs are made anew) and builds the variant's page
// of that name as firmware 33.0 offers it. Null, with nothing built, when
// the block has no variant or the variant no such page.
inline EffectPage* buildNamedPage (EffectEditorContent& page, int blockType, const juce::String& pageName)
{
    page.selectBlock (0, false);
    page.selectBlock ((uint16_t) getFirstEffectIdOfType (blockType), false);
    if (page.getVariant() == nullptr)
        return nullptr;
    EffectPage* shown = nullptr;
    for (auto* candidate : page.getVariant()->pages)
        if (candidate->name == pageName && candidate->appliesTo (33, 0))
            shown = candidate;
    if (shown != nullptr)
        page.buildPageOf (shown);
    return shown;
}
}
