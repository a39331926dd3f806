#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The browser's stroke icons and named artwork, drawn from SVG text through
// one drawable cache for the whole process: each icon, asset and colour is
// parsed once and then drawn from the cache.
namespace t3b
{
enum class Icon : int
{
    chevronRight = 0,
    chip,
    gauge,
    refresh,
    waveform,
    download,
    star,
    share,
    image,
    externalLink,
    link,
    video,
    chevronDown,
    arrowLeft,
    arrowDown,
    close,
    headphones,
    none
};

constexpr int numIcons = static_cast<int> (Icon::none);

// The icon's complete SVG document in the colour (opaque), filled or only
// stroked; empty for an id outside the set.
juce::String iconSvg (Icon icon, juce::Colour colour, bool filled);

// The named asset's SVG document with "currentColor" replaced by the colour;
// empty for an unknown name.
juce::String assetSvg (const juce::String& name, juce::Colour colour);

// The names of the assets, in lookup order.
const juce::StringArray& assetNames();

// Draws the icon scaled to fit the area (aspect kept, centred), always
// opaque. Ids outside the set draw nothing.
void drawIcon (juce::Graphics& g, Icon icon, juce::Colour colour, juce::Rectangle<float> area, bool filled = false);

// Draws a named asset the same way, with "currentColor" in the colour.
void drawAsset (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area, juce::Colour colour);

// The cache keys: "icon<id><f|s><argb>" and "asset:<name>:<argb>", the
// colour in lower-case hexadecimal without leading zeros.
juce::String iconCacheKey (Icon icon, juce::Colour colour, bool filled);
juce::String assetCacheKey (const juce::String& name, juce::Colour colour);

// The drawable stored under the key; on a miss the document is made, parsed
// and stored. A document that parses as XML but gives no drawable stores an
// empty entry (nullptr, drawn as nothing); text that is not XML stores
// nothing, so it is tried again on the next call.
const juce::Drawable* cachedDrawable (const juce::String& key, const std::function<juce::String()>& makeDocument);

// What the cache holds and how many documents it has parsed so far.
int drawableCacheSize();
int drawableCacheParseCount();
}
