#include "updater/look/UpdaterFaces.h"

#include "skin/SkinManager.h"

juce::Typeface::Ptr findUpdaterSkinTypeface (const SkinManager* skin, const juce::String& entry)
{
    if (skin == nullptr || ! skin->isLoaded() || skin->getRootElement() == nullptr)
        return nullptr;
    const auto* fonts = skin->getRootElement()->getChildByName ("FontsSkin");
    if (fonts == nullptr)
        return nullptr;
    const auto name = fonts->getStringAttribute (entry);
    if (name.isEmpty())
        return nullptr;
    return skin->getTypeface (name);
}

juce::Font withUpdaterFace (const juce::Font& font, const juce::Typeface::Ptr& regular, const juce::Typeface::Ptr& bold)
{
    if (font.getTypefaceName() != juce::Font::getDefaultSansSerifFontName())
        return font;
    const auto& typeface = font.isBold() ? bold : regular;
    if (typeface == nullptr)
        return font;
    return juce::Font (typeface)
        .withHeight (font.getHeight())
        .withHorizontalScale (font.getHorizontalScale())
        .withExtraKerningFactor (font.getExtraKerningFactor());
}

juce::Font withUpdaterSkinFace (const SkinManager* skin, const juce::Font& font)
{
    if (font.getTypefaceName() != juce::Font::getDefaultSansSerifFontName())
        return font;
    return withUpdaterFace (font, findUpdaterSkinTypeface (skin, "regular"), findUpdaterSkinTypeface (skin, "bold"));
}
