#include "model/EffectLayout.h"

bool EffectLayout::addVariant (EffectVariant* variant)
{
    if (variant == nullptr || findVariant (variant->getName()) != nullptr)
        return false;

    variants.add (variant);
    return true;
}

EffectVariant* EffectLayout::findVariant (const juce::String& variantName) const
{
    if (variants.isEmpty())
        return nullptr;
    if (variantName.isEmpty())
        return variants.getFirst();

    for (auto* variant : variants)
        if (variant->getName().equalsIgnoreCase (variantName))
            return variant;
    return nullptr;
}

EffectVariant* EffectLayout::chooseByValue (const juce::Array<EffectVariant*>& candidates, int32_t value)
{
    for (auto* variant : candidates)
        if (variant->hasValue (value))
            return variant;

    for (auto* variant : candidates)
        if (variant->getNumValues() == 0)
            return variant;

    return candidates.isEmpty() ? nullptr : candidates.getFirst();
}

EffectVariant* EffectLayout::findVariantForValue (int32_t value, uint32_t major, uint32_t minor) const
{
    juce::Array<EffectVariant*> admitted;
    for (auto* variant : variants)
        if (variant->appliesTo (major, minor))
            admitted.add (variant);

    return chooseByValue (admitted, value);
}

EffectVariant* EffectLayout::findVariantForValueAnyVersion (int32_t value) const
{
    juce::Array<EffectVariant*> all;
    for (auto* variant : variants)
        all.add (variant);

    return chooseByValue (all, value);
}
