#include "modelsvc/browser/BrowserTheme.h"

#include "platform/EmbeddedArchives.h"

#include <cmath>

namespace t3b
{
namespace
{
// The typefaces the browser draws with, looked up once and released when
// JUCE shuts down (before the font machinery they belong to).
class BrowserTypefaces final : private juce::DeletedAtShutdown
{
public:
    static BrowserTypefaces& get()
    {
        if (instance == nullptr)
            instance = new BrowserTypefaces();
        return *instance;
    }

    ~BrowserTypefaces() override
    {
        if (instance == this)
            instance = nullptr;
    }

    bool systemHasArial = false;
    juce::Typeface::Ptr regular, bold;

private:
    BrowserTypefaces()
    {
        systemHasArial = juce::Font::findAllTypefaceNames().contains ("Arial");
        if (systemHasArial)
            return;
        if (auto archive = EmbeddedArchives::openAppArchive())
        {
            regular = load (*archive, "Fonts/Roboto-Regular.ttf");
            bold = load (*archive, "Fonts/Roboto-Bold.ttf");
        }
    }

    static juce::Typeface::Ptr load (juce::ZipFile& archive, const juce::String& name)
    {
        juce::MemoryBlock data;
        if (! EmbeddedArchives::readEntry (archive, name, data) || data.isEmpty())
            return nullptr;
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    static inline BrowserTypefaces* instance = nullptr;
};
}

juce::Font theme::font (float size, bool bold)
{
    auto& faces = BrowserTypefaces::get();
    juce::Font result;
    if (faces.systemHasArial)
        result = juce::Font ("Arial", 12.0f, bold ? juce::Font::bold : juce::Font::plain);
    else if (auto face = bold && faces.bold != nullptr ? faces.bold : faces.regular)
        result = juce::Font (face);
    else
        result = juce::Font (12.0f, bold ? juce::Font::bold : juce::Font::plain);
    return result.withPointHeight (size);
}

int textWidth (const juce::Font& font, const juce::String& text)
{
    if (text.isEmpty())
        return 0;
    return (int) std::ceil (font.getStringWidthFloat (text));
}

void drawText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
               juce::Rectangle<int> area, juce::Justification justification)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, area, justification, true);
}

juce::String colourHex (juce::Colour colour)
{
    return "#" + juce::String::toHexString ((int) (colour.getARGB() & 0xffffffu)).paddedLeft ('0', 6).toUpperCase();
}
}
