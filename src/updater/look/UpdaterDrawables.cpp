#include "updater/look/UpdaterDrawables.h"

#include "skin/SkinManager.h"

std::unique_ptr<juce::Drawable> qbCopySkinDrawable (const SkinManager* skin, const juce::String& name)
{
    if (skin == nullptr || name.isEmpty())
        return {};
    return std::unique_ptr<juce::Drawable> (skin->getDrawable (name, true));
}

std::unique_ptr<juce::Drawable> qbRecolouredCopy (const juce::Drawable* drawable, juce::Colour from, juce::Colour to)
{
    if (drawable == nullptr)
        return {};
    auto copy = drawable->createCopy();
    copy->replaceColour (from, to);
    return copy;
}
