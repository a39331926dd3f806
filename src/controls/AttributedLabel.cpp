#include "controls/AttributedLabel.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

#include <cmath>
#include <vector>

AttributedLabelProperties::AttributedLabelProperties()
{
    font.setHeight (15.0f);
}

void readAttributedLabelProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    AttributedLabelProperties& record)
{
    record = AttributedLabelProperties();
    if (skin == nullptr || element == nullptr)
        return;

    const auto& e = *element;
    const auto fontName = e.getStringAttribute ("font");
    if (fontName.isNotEmpty())
        if (auto typeface = skin->getTypeface (fontName))
            record.font = juce::Font (typeface);
    record.font.setHeight (getSkinFloat (e, "fontSize", 15.0f));

    readSkinColourIfSet (e, "fontColor", record.colour);
    readSkinColourIfSet (e, "backgroundColor", record.backgroundColour);
    const auto justify = e.getStringAttribute ("textJustify");
    if (justify.isNotEmpty())
        record.justification = parseSkinJustification (justify);
    record.wordWrap = e.getBoolAttribute ("wordWrap", true);
    record.lineSpacing = juce::jmax (0.0f, getSkinFloat (e, "lineSpacing", 1.0f));
}

//==============================================================================
namespace
{
struct Tag
{
    juce::StringArray keys;
    juce::StringArray values;
};

juce::String withoutQuotes (juce::String value)
{
    if (value.length() >= 2)
    {
        const auto first = value[0];
        if ((first == '"' || first == '\'') && value.getLastCharacter() == first)
            return value.substring (1, value.length() - 1);
    }
    return value;
}

// The tag's key=value pairs, or false when the content is no valid tag.
bool parseTag (const juce::String& content, Tag& tag)
{
    juce::StringArray tokens;
    tokens.addTokens (content, ",", "\"'");
    tokens.trim();
    tokens.removeEmptyStrings();
    if (tokens.isEmpty())
        return false;

    for (const auto& token : tokens)
    {
        const auto equals = token.indexOfChar ('=');
        if (equals <= 0)
            return false;
        const auto key = token.substring (0, equals).trim().toLowerCase();
        if (key != "font" && key != "font_size" && key != "font_color" && key != "line_spacing")
            return false;
        tag.keys.add (key);
        tag.values.add (withoutQuotes (token.substring (equals + 1).trim()));
    }
    return true;
}
}

void buildAttributedText (const SkinManager* skin, const AttributedLabelProperties& record,
                          const juce::String& markup, juce::AttributedString& out)
{
    out = juce::AttributedString();
    out.setJustification (juce::Justification (record.justification));
    out.setWordWrap (record.wordWrap ? juce::AttributedString::byWord : juce::AttributedString::none);

    auto font = record.font;
    auto colour = record.colour;
    auto lineSpacing = record.lineSpacing;
    auto size = font.getHeight();
    float largestHeight = 0.0f;

    std::vector<juce::juce_wchar> chars;
    for (auto p = markup.getCharPointer(); ! p.isEmpty();)
        chars.push_back (p.getAndAdvance());
    const auto count = chars.size();

    juce::String pending;
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        out.append (pending, font, colour);
        largestHeight = juce::jmax (largestHeight, font.getHeight());
        pending.clear();
    };

    for (size_t i = 0; i < count; ++i)
    {
        const auto c = chars[i];
        if (c == '\\' && i + 1 < count && chars[i + 1] == 'n')
        {
            pending << '\n';
            ++i;
            continue;
        }
        if (c == '[')
        {
            size_t close = i + 1;
            while (close < count && chars[close] != ']')
                ++close;

            Tag tag;
            if (close < count)
            {
                juce::String content;
                for (auto k = i + 1; k < close; ++k)
                    content << juce::String::charToString (chars[k]);

                if (parseTag (content, tag))
                {
                    flush();
                    for (int k = 0; k < tag.keys.size(); ++k)
                    {
                        const auto& key = tag.keys[k];
                        const auto& value = tag.values[k];
                        if (key == "font_size")
                        {
                            const auto newSize = parseSkinFloat (value);
                            if (newSize > 0.0f)
                            {
                                size = newSize;
                                font.setHeight (size);
                            }
                        }
                        else if (key == "font_color")
                            colour = juce::Colour (parseSkinColour (value));
                        else if (key == "line_spacing")
                            lineSpacing = juce::jmax (0.0f, parseSkinFloat (value));
                        else if (skin != nullptr)
                        {
                            if (auto typeface = skin->getTypeface (value))
                            {
                                font = juce::Font (typeface);
                                font.setHeight (size);
                            }
                        }
                    }
                    i = close;
                    continue;
                }
            }
        }
        pending << juce::String::charToString (c);
    }
    flush();

    out.setLineSpacing ((lineSpacing - 1.0f) * largestHeight);
}

//==============================================================================
AttributedLabel::AttributedLabel (const SkinManager* skinToUse, const AttributedLabelProperties& record)
    : skin (skinToUse), properties (record)
{
    setInterceptsMouseClicks (false, false);
}

void AttributedLabel::setMarkup (const juce::String& newMarkup)
{
    markup = newMarkup;
    buildAttributedText (skin, properties, markup, text);
    repaint();
}

juce::Rectangle<int> AttributedLabel::measureText (int width) const
{
    juce::TextLayout layout;
    layout.createLayout (text, width > 0 ? static_cast<float> (width) : 100000.0f, 10000000.0f);

    juce::Rectangle<float> area;
    for (int i = 0; i < layout.getNumLines(); ++i)
    {
        const auto line = layout.getLine (i).getLineBounds();
        area = i == 0 ? line : area.getUnion (line);
    }

    const auto roundUp = [] (float v) { return static_cast<int> (juce::jlimit (0.0f, 1.0e7f, std::ceil (v))); };
    return { 0, 0, width > 0 ? width : roundUp (area.getWidth()), roundUp (area.getHeight()) };
}

void AttributedLabel::paint (juce::Graphics& g)
{
    if (! properties.backgroundColour.isTransparent())
        g.fillAll (properties.backgroundColour);
    text.draw (g, getLocalBounds().toFloat());
}

std::unique_ptr<AttributedLabel> createAttributedLabel (const SkinManager* skin, const AttributedLabelProperties& record,
                                                        const juce::String& markup, int width, int height)
{
    auto label = std::make_unique<AttributedLabel> (skin, record);
    label->setMarkup (markup);
    if (width <= 0 || height <= 0)
    {
        const auto measured = label->measureText (width);
        if (width <= 0)
            width = measured.getWidth();
        if (height <= 0)
            height = measured.getHeight();
    }
    label->setSize (width, height);
    return label;
}
