#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class EffectLayoutManager;
class EffectPage;
class PageLayout;

// A page of a dialog or panel that takes its controls from a block type's
// layout: the page numbered pageNumber of the variant (by name; an empty
// name takes the first variant) whose firmware range holds major.minor,
// with the page layout it names. Both are null when the layout, the
// variant, the page or its page layout is missing (the caller then shows no
// controls).
struct FirmwarePage
{
    const EffectPage* page = nullptr;
    const PageLayout* layout = nullptr;

    bool isValid() const noexcept { return page != nullptr && layout != nullptr; }
};

FirmwarePage findFirmwarePage (const EffectLayoutManager* layouts, int32_t blockType, const juce::String& variantName,
                               int32_t pageNumber, uint32_t major, uint32_t minor);
