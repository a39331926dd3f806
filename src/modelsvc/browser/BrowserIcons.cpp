#include "modelsvc/browser/BrowserIcons.h"

#include "base/XmlText.h"
#include "modelsvc/browser/BrowserTheme.h"

#include <map>
#include <memory>

namespace t3b
{
namespace
{
struct IconShape
{
    const char* viewBox;
    const char* strokeWidth;
    const char* body;
};

// The stroke icons in id order. Shapes that must be filled whatever the
// caller asks for say so themselves.
const IconShape iconShapes[numIcons] = {
    // chevron right
    { "0 0 24 24", "2", "<polyline points=\"9,6 15,12 9,18\"/>" },
    // chip: body, die, two pins on each side
    { "0 0 24 24", "2",
      "<rect x=\"5\" y=\"5\" width=\"14\" height=\"14\" rx=\"1\"/>"
      "<rect x=\"9\" y=\"9\" width=\"6\" height=\"6\"/>"
      "<path d=\"M9 3V5M15 3V5M9 19V21M15 19V21M3 9H5M3 15H5M19 9H21M19 15H21\"/>" },
    // gauge: dial, centre dot, needle to the upper right, inner arc from left to top
    { "0 0 24 24", "2",
      "<circle cx=\"12\" cy=\"12\" r=\"9\"/>"
      "<circle cx=\"12\" cy=\"12\" r=\"1\" fill=\"currentColor\"/>"
      "<path d=\"M12 12L16 8\"/>"
      "<path d=\"M7 12A5 5 0 0 1 12 7\"/>" },
    // refresh: two opposed arcs, each ending in an arrow head
    { "0 0 24 24", "2",
      "<path d=\"M4 12A8 8 0 0 1 18.9 8\"/>"
      "<polyline points=\"19,3 19,8 14,8\"/>"
      "<path d=\"M20 12A8 8 0 0 1 5.1 16\"/>"
      "<polyline points=\"5,21 5,16 10,16\"/>" },
    // waveform: one high and one low lobe
    { "0 0 24 24", "2", "<path d=\"M3 12C6 3 9 3 12 12C15 21 18 21 21 12\"/>" },
    // download: arrow into an open tray
    { "0 0 24 24", "2",
      "<path d=\"M12 4V16\"/>"
      "<polyline points=\"7,11 12,16 17,11\"/>"
      "<path d=\"M4 17V19A2 2 0 0 0 6 21H18A2 2 0 0 0 20 19V17\"/>" },
    // star
    { "0 0 24 24", "2",
      "<polygon points=\"12,2.5 15,8.6 21.7,9.6 16.8,14.3 18,21 12,17.8 6,21 7.2,14.3 2.3,9.6 9,8.6\"/>" },
    // share: three nodes joined by two lines
    { "0 0 24 24", "2",
      "<circle cx=\"6\" cy=\"12\" r=\"3\"/>"
      "<circle cx=\"18\" cy=\"6\" r=\"3\"/>"
      "<circle cx=\"18\" cy=\"18\" r=\"3\"/>"
      "<path d=\"M8.7 10.7L15.3 7.3M8.7 13.3L15.3 16.7\"/>" },
    // image: frame, sun, two mountain lines
    { "0 0 24 24", "2",
      "<rect x=\"3\" y=\"3\" width=\"18\" height=\"18\" rx=\"3\"/>"
      "<circle cx=\"8.5\" cy=\"8.5\" r=\"1.5\"/>"
      "<polyline points=\"21,15 16,10 5,21\"/>"
      "<polyline points=\"3,17 7,13 10,16\"/>" },
    // external link: box open at the top right, arrow to that corner
    { "0 0 24 24", "2",
      "<path d=\"M18 13V19A2 2 0 0 1 16 21H5A2 2 0 0 1 3 19V8A2 2 0 0 1 5 6H11\"/>"
      "<polyline points=\"15,3 21,3 21,9\"/>"
      "<path d=\"M10 14L21 3\"/>" },
    // link: two chain links on the diagonal and the connector between them
    { "0 0 24 24", "2",
      "<path d=\"M8.6 19.6L12.6 15.6A3 3 0 0 0 8.4 11.4L4.4 15.4A3 3 0 0 0 8.6 19.6Z\"/>"
      "<path d=\"M15.6 12.6L19.6 8.6A3 3 0 0 0 15.4 4.4L11.4 8.4A3 3 0 0 0 15.6 12.6Z\"/>"
      "<path d=\"M9 15L15 9\"/>" },
    // video: screen and a play triangle that is always filled
    { "0 0 24 24", "2",
      "<rect x=\"2.5\" y=\"5\" width=\"19\" height=\"14\" rx=\"4\"/>"
      "<polygon points=\"10,9 15.5,12 10,15\" fill=\"currentColor\" stroke=\"none\"/>" },
    // chevron down
    { "0 0 12 12", "1.6", "<polyline points=\"2.5,4.5 6,8 9.5,4.5\"/>" },
    // arrow left
    { "0 0 16 16", "1.8", "<path d=\"M13 8H3.5\"/><polyline points=\"7.5,3.5 3,8 7.5,12.5\"/>" },
    // arrow down
    { "0 0 24 24", "2", "<path d=\"M12 5V19\"/><polyline points=\"6,13 12,19 18,13\"/>" },
    // close
    { "0 0 24 24", "2", "<path d=\"M6 6L18 18M18 6L6 18\"/>" },
    // headphones: ear cups and the headband
    { "0 0 24 24", "2",
      "<rect x=\"3\" y=\"13\" width=\"5\" height=\"7\" rx=\"2\"/>"
      "<rect x=\"16\" y=\"13\" width=\"5\" height=\"7\" rx=\"2\"/>"
      "<path d=\"M4 15V12A8 8 0 0 1 20 12V15\"/>" },
};

constexpr const char* svgOpen = "<svg xmlns=\"http://www.w3.org/2000/svg\" ";

struct Asset
{
    const char* name;
    const char* document;
};

// The named artwork, searched in this order.
const Asset assets[] = {
    { "logo",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210\" height=\"32\" viewBox=\"0 0 210 32\" fill=\"none\" stroke-width=\"4\">"
      "<path stroke=\"#0000FF\" d=\"M2 6H22M12 6V28M56 28V6L72 28V6M98 6H82V28H98M82 17H94\"/>"
      "<rect stroke=\"#0000FF\" x=\"30\" y=\"6\" width=\"16\" height=\"22\" rx=\"7\"/>"
      "<path stroke=\"#FF0000\" d=\"M108 6H124V28H108M113 17H124\"/>"
      "<rect stroke=\"#FFFF00\" x=\"134\" y=\"6\" width=\"16\" height=\"22\" rx=\"5\"/>"
      "<rect stroke=\"#FFFF00\" x=\"160\" y=\"6\" width=\"16\" height=\"22\" rx=\"5\"/>"
      "<rect stroke=\"#FFFF00\" x=\"186\" y=\"6\" width=\"16\" height=\"22\" rx=\"5\"/>"
      "</svg>" },
    { "verified",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"33\" viewBox=\"0 0 32 33\">"
      "<polygon fill=\"#0000FF\" points=\"3,11 8,6 13,11 24,0 29,5 13,21\"/>"
      "<polygon fill=\"#FF0000\" points=\"3,17 8,12 13,17 24,6 29,11 13,27\"/>"
      "<polygon fill=\"#FFFF00\" points=\"3,23 8,18 13,23 24,12 29,17 13,33\"/>"
      "</svg>" },
    { "defaultAvatar",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"454\" height=\"458\" viewBox=\"0 0 454 458\">"
      "<rect width=\"454\" height=\"458\" fill=\"#8D8D92\"/>"
      "<ellipse cx=\"226.5\" cy=\"183\" rx=\"75\" ry=\"81.5\" fill=\"#000000\"/>"
      "<path fill=\"#000000\" d=\"M76 458C76 352 146 290 226.5 290C307 290 377 352 377 458Z\"/>"
      "</svg>" },
    { "guitar",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"23\" height=\"23\" viewBox=\"0 0 23 23\" fill=\"#BBC0CA\">"
      "<circle cx=\"7\" cy=\"16\" r=\"5\"/>"
      "<circle cx=\"11\" cy=\"12\" r=\"3.5\"/>"
      "<polygon points=\"10.3,11.3 18.6,3 20,4.4 11.7,12.7\"/>"
      "<polygon points=\"18.2,1 22,4.8 20.4,6.4 16.6,2.6\"/>"
      "</svg>" },
    { "gear-amp-cab",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"56\" height=\"56\" viewBox=\"0 0 56 56\" fill=\"currentColor\" fill-rule=\"evenodd\">"
      "<path d=\"M8 6H48V20H8ZM14 11H18V15H14ZM22 11H26V15H22ZM30 11H34V15H30Z\"/>"
      "<path d=\"M6 23H50V52H6ZM28 28A9.5 9.5 0 1 0 28 47A9.5 9.5 0 1 0 28 28Z\"/>"
      "<circle cx=\"28\" cy=\"37.5\" r=\"3\"/>"
      "</svg>" },
    { "gear-amp",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\" fill=\"currentColor\" fill-rule=\"evenodd\">"
      "<path d=\"M44 22H84V36H76V30H52V36H44Z\"/>"
      "<path d=\"M10 36H118V96H10ZM22 66H106V84H22Z\"/>"
      "<circle cx=\"36\" cy=\"75\" r=\"5\"/><circle cx=\"54\" cy=\"75\" r=\"5\"/>"
      "<circle cx=\"72\" cy=\"75\" r=\"5\"/><circle cx=\"90\" cy=\"75\" r=\"5\"/>"
      "<rect x=\"16\" y=\"100\" width=\"12\" height=\"6\"/><rect x=\"100\" y=\"100\" width=\"12\" height=\"6\"/>"
      "</svg>" },
    { "gear-cabinet",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\" fill=\"currentColor\" fill-rule=\"evenodd\">"
      "<path d=\"M2 2H18V18H2ZM10 5A5 5 0 1 0 10 15A5 5 0 1 0 10 5Z\"/>"
      "<circle cx=\"10\" cy=\"10\" r=\"1.5\"/>"
      "</svg>" },
    { "gear-pedal",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"56\" height=\"56\" viewBox=\"0 0 56 56\" fill=\"currentColor\" fill-rule=\"evenodd\">"
      "<path d=\"M14 4H42V52H14ZM21 11A3 3 0 1 0 21 17A3 3 0 1 0 21 11ZM35 11A3 3 0 1 0 35 17A3 3 0 1 0 35 11Z"
      "M18 24H38V28H18ZM28 34A6 6 0 1 0 28 46A6 6 0 1 0 28 34Z\"/>"
      "</svg>" },
    { "gear-outboard",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" viewBox=\"0 0 40 40\" fill=\"currentColor\" fill-rule=\"evenodd\">"
      "<path d=\"M2 12H38V28H2ZM10 17H22V23H10ZM29 17A3 3 0 1 0 29 23A3 3 0 1 0 29 17Z"
      "M5 14.8A1.2 1.2 0 1 0 5 17.2A1.2 1.2 0 1 0 5 14.8ZM5 22.8A1.2 1.2 0 1 0 5 25.2A1.2 1.2 0 1 0 5 22.8Z"
      "M35 14.8A1.2 1.2 0 1 0 35 17.2A1.2 1.2 0 1 0 35 14.8ZM35 22.8A1.2 1.2 0 1 0 35 25.2A1.2 1.2 0 1 0 35 22.8Z\"/>"
      "</svg>" },
    { "gear-spaces",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\" fill=\"none\" stroke=\"currentColor\""
      " stroke-width=\"1.2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
      "<path d=\"M2.5 15A7.5 7.5 0 0 1 17.5 15\"/>"
      "<path d=\"M5.5 15A4.5 4.5 0 0 1 14.5 15\"/>"
      "<path d=\"M8.5 15A1.5 1.5 0 0 1 11.5 15\"/>"
      "<path d=\"M2 17.5H18\"/>"
      "</svg>" },
    { "gear-experimental",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\" fill=\"currentColor\" fill-rule=\"evenodd\">"
      "<path d=\"M6.5 1.5H13.5V3.5H12V7.5L17 15.8A1.8 1.8 0 0 1 15.5 18.5H4.5A1.8 1.8 0 0 1 3 15.8L8 7.5V3.5H6.5Z"
      "M7.4 11L5 15H15L12.6 11Z\"/>"
      "<circle cx=\"8.5\" cy=\"13.5\" r=\"0.9\"/><circle cx=\"11.5\" cy=\"12.5\" r=\"0.7\"/>"
      "</svg>" },
};

// The process-wide cache of drawables. It is released when JUCE shuts down,
// while the graphics machinery its drawables use still exists.
class DrawableCache final : private juce::DeletedAtShutdown
{
public:
    static DrawableCache& get()
    {
        if (instance == nullptr)
            instance = new DrawableCache();
        return *instance;
    }

    ~DrawableCache() override
    {
        if (instance == this)
            instance = nullptr;
    }

    std::map<juce::String, std::unique_ptr<juce::Drawable>> entries;
    int parses = 0;

private:
    DrawableCache() = default;
    static inline DrawableCache* instance = nullptr;
};

juce::String hexArgb (juce::Colour colour)
{
    return juce::String::toHexString ((juce::int64) colour.getARGB());
}

// Scales the document's view box (not the bounds of what it draws, as
// Drawable::drawWithin would) to fit the area, centred, so that an icon's
// margins stay what its view box says.
void drawFitted (juce::Graphics& g, const juce::Drawable* drawable, juce::Rectangle<float> area)
{
    if (drawable == nullptr || area.isEmpty())
        return;
    auto source = drawable->getDrawableBounds();
    if (const auto* composite = dynamic_cast<const juce::DrawableComposite*> (drawable))
        if (! composite->getContentArea().isEmpty())
            source = composite->getContentArea();
    if (source.isEmpty())
        return;
    drawable->draw (g, 1.0f, juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (source, area));
}
}

juce::String iconSvg (Icon icon, juce::Colour colour, bool filled)
{
    const auto id = static_cast<int> (icon);
    if (id < 0 || id >= numIcons)
        return {};
    const auto& shape = iconShapes[id];
    const auto colourText = colourHex (colour);
    // The size is the view box's, so that the drawable's coordinates are
    // those of the view box (JUCE takes 512 x 512 when none is given).
    const auto box = juce::StringArray::fromTokens (shape.viewBox, " ", {});
    juce::String svg (svgOpen);
    svg << "width=\"" << box[2] << "\" height=\"" << box[3] << "\" viewBox=\"" << shape.viewBox << "\" fill=\"" << (filled ? colourText : juce::String ("none"))
        << "\" stroke=\"" << colourText << "\" stroke-width=\"" << shape.strokeWidth
        << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
        << juce::String (shape.body).replace ("currentColor", colourText) << "</svg>";
    return svg;
}

const juce::StringArray& assetNames()
{
    static const juce::StringArray names = []
    {
        juce::StringArray list;
        for (const auto& asset : assets)
            list.add (asset.name);
        return list;
    }();
    return names;
}

juce::String assetSvg (const juce::String& name, juce::Colour colour)
{
    for (const auto& asset : assets)
        if (name == asset.name)
            return juce::String (asset.document).replace ("currentColor", colourHex (colour));
    return {};
}

juce::String iconCacheKey (Icon icon, juce::Colour colour, bool filled)
{
    return "icon" + juce::String (static_cast<int> (icon)) + (filled ? "f" : "s") + hexArgb (colour);
}

juce::String assetCacheKey (const juce::String& name, juce::Colour colour)
{
    return "asset:" + name + ":" + hexArgb (colour);
}

const juce::Drawable* cachedDrawable (const juce::String& key, const std::function<juce::String()>& makeDocument)
{
    auto& cache = DrawableCache::get();
    const auto found = cache.entries.find (key);
    if (found != cache.entries.end())
        return found->second.get();

    const auto document = makeDocument ? makeDocument() : juce::String();
    ++cache.parses;
    const auto xml = parseXmlText (document);
    if (xml == nullptr)
        return nullptr;
    auto drawable = juce::Drawable::createFromSVG (*xml);
    const auto* result = drawable.get();
    cache.entries.emplace (key, std::move (drawable));
    return result;
}

int drawableCacheSize() { return (int) DrawableCache::get().entries.size(); }

int drawableCacheParseCount() { return DrawableCache::get().parses; }

void drawIcon (juce::Graphics& g, Icon icon, juce::Colour colour, juce::Rectangle<float> area, bool filled)
{
    const auto id = static_cast<int> (icon);
    if (id < 0 || id >= numIcons)
        return;
    drawFitted (g, cachedDrawable (iconCacheKey (icon, colour, filled), [&] { return iconSvg (icon, colour, filled); }), area);
}

void drawAsset (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area, juce::Colour colour)
{
    drawFitted (g, cachedDrawable (assetCacheKey (name, colour), [&] { return assetSvg (name, colour); }), area);
}
}
