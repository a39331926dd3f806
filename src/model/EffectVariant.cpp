#include "model/EffectVariant.h"

bool EffectVariant::addValue (int32_t value)
{
    return values.addIfNotAlreadyThere (value);
}

void EffectVariant::addPage (EffectPage* page)
{
    if (page != nullptr)
        pages.add (page);
}

EffectPage* EffectVariant::getPage (int index) const noexcept
{
    return pages[index];
}

void EffectVariant::collectPagesNumbered (int32_t pageNumber, juce::Array<EffectPage*>& out) const
{
    for (auto* page : pages)
        if (page->pageNumber == pageNumber)
            out.add (page);
}

const EffectPage* EffectVariant::findPageFor (int32_t pageNumber, uint32_t major, uint32_t minor) const
{
    for (auto* page : pages)
        if (page != nullptr && page->pageNumber == pageNumber && page->appliesTo (major, minor))
            return page;
    return nullptr;
}
