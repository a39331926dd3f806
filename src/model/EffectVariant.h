#pragma once

#include "model/EffectPage.h"

#include <juce_core/juce_core.h>
#include <cstdint>

// One variant of a block's editor, chosen by the value of the block type's
// variant parameter and by firmware version. It owns its own controls (which
// apply to every page) and its pages, in document order.
class EffectVariant : public VersionControl
{
public:
    EffectVariant() = default;
    ~EffectVariant() override = default;

    const juce::String& getName() const noexcept { return name; }
    void setName (const juce::String& newName) { name = newName; }

    int getNumValues() const noexcept { return values.size(); }
    // Whether the value list holds the value.
    bool hasValue (int32_t value) const noexcept { return values.contains (value); }
    // Appends unless already present; tells whether it appended.
    bool addValue (int32_t value);

    // Takes ownership of the page; a null page is ignored.
    void addPage (EffectPage* page);
    int getNumPages() const noexcept { return pages.size(); }
    // The page at the index, or null when the index is out of range.
    EffectPage* getPage (int index) const noexcept;

    // Appends to out every page whose page number is the given one, in page
    // order. Several pages may share a number (alternatives by selector value
    // or firmware); the caller picks among them.
    void collectPagesNumbered (int32_t pageNumber, juce::Array<EffectPage*>& out) const;
    // The first page of the number that applies to the firmware (major,
    // minor), or null when none does.
    const EffectPage* findPageFor (int32_t pageNumber, uint32_t major, uint32_t minor) const;

    juce::OwnedArray<EditorControl> variantControls; // direct "EditorControl" children, row 0
    juce::String name;                               // "name", unique in its layout (letter case ignored)
    juce::Array<int32_t> values;                     // "value", no duplicates; empty: any value
    juce::OwnedArray<EffectPage> pages;

    JUCE_DECLARE_NON_COPYABLE (EffectVariant)
};
