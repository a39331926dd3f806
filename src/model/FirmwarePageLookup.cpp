#include "model/FirmwarePageLookup.h"

#include "model/EffectLayout.h"
#include "model/EffectLayoutManager.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"

FirmwarePage findFirmwarePage (const EffectLayoutManager* layouts, int32_t blockType, const juce::String& variantName,
                               int32_t pageNumber, uint32_t major, uint32_t minor)
{
    FirmwarePage found;
    const auto* layout = layouts != nullptr ? layouts->findLayoutForType (blockType) : nullptr;
    const auto* variant = layout != nullptr ? layout->findVariant (variantName) : nullptr;
    const auto* page = variant != nullptr ? variant->findPageFor (pageNumber, major, minor) : nullptr;
    const auto* pageLayout = page != nullptr ? layouts->findPageLayout (page->layoutId) : nullptr;
    if (pageLayout != nullptr)
    {
        found.page = page;
        found.layout = pageLayout;
    }
    return found;
}
