#include "modelsvc/browser/TextBlock.h"

#include "modelsvc/browser/BrowserTheme.h"
#include "platform/Launcher.h"

#include <algorithm>
#include <climits>
#include <string>

namespace t3b
{
namespace
{
bool endsLink (juce::juce_wchar c) noexcept
{
    return juce::CharacterFunctions::isWhitespace (c) || c == '"' || c == '\'' || c == '<' || c == '>';
}

juce::juce_wchar asciiLower (juce::juce_wchar c) noexcept
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// One paragraph (or its first characters) as a layout, with its links tagged
// by their number in the red byte of an accent-coloured run.
struct ParagraphLayout
{
    juce::TextLayout layout;
    juce::String shownText;
    std::vector<int> linkNumbers;
};

struct LayoutRequest
{
    const juce::String& paragraph;
    const std::vector<juce::Range<int>>& links;   // in the paragraph's characters
    const std::vector<int>& linkIndices;          // each one's index in the whole text's links
    const juce::Font& font;
    juce::Colour colour;
    float maxWidth;
};

ParagraphLayout layOut (const LayoutRequest& request, int shown, bool ellipsis)
{
    ParagraphLayout result;
    auto shownText = shown >= request.paragraph.length() ? request.paragraph : request.paragraph.substring (0, shown);
    int visible = shownText.length();
    if (ellipsis)
    {
        shownText = shownText.trimEnd();
        visible = shownText.length();
        shownText << juce::String::charToString ((juce::juce_wchar) 0x2026);
    }

    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setWordWrap (request.maxWidth > 0 ? juce::AttributedString::byWord : juce::AttributedString::none);
    attributed.append (shownText, request.font, request.colour);

    const juce::Colour accent (theme::accent);
    int number = 0;
    for (size_t k = 0; k < request.links.size(); ++k)
    {
        const auto range = request.links[k].getIntersectionWith ({ 0, visible });
        if (range.isEmpty() || number >= TextBlock::maxLinksPerParagraph)
            continue;
        ++number;
        result.linkNumbers.push_back (request.linkIndices[k]);
        attributed.setColour (range, juce::Colour ((juce::uint8) number, accent.getGreen(), accent.getBlue(), (juce::uint8) 255));
    }

    result.layout.createLayout (attributed, request.maxWidth > 0 ? request.maxWidth : 100000.0f, 10000000.0f);
    result.shownText = shownText;
    return result;
}
}

std::vector<juce::Range<int>> findLinks (const juce::String& text)
{
    std::vector<juce::Range<int>> found;
    std::u32string chars, lower;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        chars.push_back ((char32_t) c);
        lower.push_back ((char32_t) asciiLower (c));
    }

    const auto length = chars.size();
    size_t p = 0;
    while (p < length)
    {
        const auto plain = lower.find (U"http://", p);
        const auto secure = lower.find (U"https://", p);
        const auto start = std::min (plain, secure);
        if (start == std::u32string::npos)
            break;

        auto end = start;
        while (end < length && ! endsLink ((juce::juce_wchar) chars[end]))
            ++end;

        // Trailing punctuation belongs to the sentence, and a closing bracket
        // belongs to the link only when the link opens as many as it closes.
        while (end > start)
        {
            const auto last = chars[end - 1];
            if (last == '.' || last == ',' || last == ';' || last == ':' || last == '!' || last == '?')
            {
                --end;
                continue;
            }
            if (last == ')' || last == ']')
            {
                const auto open = last == ')' ? U'(' : U'[';
                const auto opened = std::count (chars.begin() + (long) start, chars.begin() + (long) end, open);
                const auto closed = std::count (chars.begin() + (long) start, chars.begin() + (long) end, last);
                if (closed > opened)
                {
                    --end;
                    continue;
                }
            }
            break;
        }

        const auto afterScheme = lower.find (U"://", start) + 3;
        if (end > afterScheme)
            found.push_back ({ (int) start, (int) end });

        p = std::max (end, start + 1);
    }
    return found;
}

bool openLink (const juce::String& text)
{
    const auto address = text.trim();
    const auto lower = address.toLowerCase();
    if (! lower.startsWith ("https://") && ! lower.startsWith ("http://"))
        return false;
    return Launcher::get().openUrl (address);
}

//==============================================================================
void TextBlock::setText (const juce::String& newText, const juce::Font& newFont, juce::Colour newColour, float newMaxWidth,
                         float newLineHeight, int newLineLimit, bool newDetectLinks)
{
    text = newText.replace ("\r\n", "\n").replace ("\r", "\n").trimEnd();
    font = newFont;
    colour = newColour;
    maxWidth = newMaxWidth;
    lineHeight = newLineHeight;
    lineLimit = newLineLimit;
    detectLinks = newDetectLinks;
    layout();
}

void TextBlock::layout()
{
    paragraphs.clear();
    links.clear();
    linkBoxes.clear();
    widestLine = 0;
    truncated = false;
    linesUsed = 0;

    if (detectLinks)
        links = findLinks (text);

    const auto ascent = font.getAscent();
    const auto baselineOffset = ascent + (lineHeight - font.getHeight()) / 2.0f;

    int offset = 0;
    for (int from = 0;;)
    {
        const auto newline = text.indexOfChar (from, '\n');
        const auto paragraphText = newline < 0 ? text.substring (from) : text.substring (from, newline);

        int linesLeft = INT_MAX;
        if (lineLimit > 0)
        {
            linesLeft = lineLimit - linesUsed;
            if (linesLeft <= 0)
            {
                truncated = true;
                break;
            }
        }

        Paragraph paragraph;
        paragraph.start = offset;
        paragraph.firstLine = linesUsed;

        if (paragraphText.trimEnd().isEmpty())
        {
            paragraph.lineCount = 1;
        }
        else
        {
            const auto length = paragraphText.length();
            std::vector<juce::Range<int>> paragraphLinks;
            std::vector<int> linkIndices;
            for (size_t i = 0; i < links.size(); ++i)
            {
                const auto local = links[i].getIntersectionWith ({ offset, offset + length }) - offset;
                if (! local.isEmpty())
                {
                    paragraphLinks.push_back (local);
                    linkIndices.push_back ((int) i);
                }
            }

            const LayoutRequest request { paragraphText, paragraphLinks, linkIndices, font, colour, maxWidth };
            auto laidOut = layOut (request, length, false);
            if (lineLimit > 0 && laidOut.layout.getNumLines() > linesLeft)
            {
                // The longest start of the paragraph that fits with an ellipsis.
                truncated = true;
                int low = 0, high = length;
                while (low < high)
                {
                    const auto mid = (low + high + 1) / 2;
                    if (layOut (request, mid, true).layout.getNumLines() > linesLeft)
                        high = mid - 1;
                    else
                        low = mid;
                }
                laidOut = layOut (request, low, true);
            }

            auto& lines = laidOut.layout;
            paragraph.lineCount = std::max (1, std::min (linesLeft, lines.getNumLines()));
            for (int i = 0; i < lines.getNumLines(); ++i)
            {
                auto& line = lines.getLine (i);
                line.lineOrigin.y = (float) i * lineHeight + baselineOffset;
                if (i < paragraph.lineCount)
                    widestLine = std::max (widestLine, line.getLineBoundsX().getEnd());
            }
            paragraph.shownText = laidOut.shownText;
            paragraph.linkNumbers = std::move (laidOut.linkNumbers);
            paragraph.layout = std::move (laidOut.layout);
        }

        linesUsed += paragraph.lineCount;
        paragraphs.push_back (std::move (paragraph));

        if (newline < 0)
            break;
        offset += (newline - from) + 1;
        from = newline + 1;
    }

    // One box per visible run of a link, as wide as its glyphs and as high as
    // its line.
    const juce::Colour accent (theme::accent);
    for (size_t p = 0; p < paragraphs.size(); ++p)
    {
        const auto& paragraph = paragraphs[p];
        if (! paragraph.layout.has_value())
            continue;
        const auto& lines = *paragraph.layout;
        for (int i = 0; i < std::min (paragraph.lineCount, lines.getNumLines()); ++i)
        {
            const auto& line = lines.getLine (i);
            for (int r = 0; r < line.runs.size(); ++r)
            {
                const auto& run = *line.runs.getUnchecked (r);
                const auto tag = (int) run.colour.getRed();
                if (run.colour.getGreen() != accent.getGreen() || run.colour.getBlue() != accent.getBlue()
                    || tag < 1 || tag > (int) paragraph.linkNumbers.size() || run.glyphs.isEmpty())
                    continue;

                auto left = run.glyphs.getReference (0).anchor.x;
                auto right = left;
                for (const auto& glyph : run.glyphs)
                {
                    left = std::min (left, glyph.anchor.x);
                    right = std::max (right, glyph.anchor.x + glyph.width);
                }
                LinkBox box;
                box.link = paragraph.linkNumbers[(size_t) tag - 1];
                box.paragraph = (int) p;
                box.line = i;
                box.run = r;
                box.x = line.lineOrigin.x + left;
                box.y = (float) (paragraph.firstLine + i) * lineHeight;
                box.width = right - left;
                box.height = lineHeight;
                linkBoxes.push_back (box);
            }
        }
    }
}

void TextBlock::paint (juce::Graphics& g, juce::Point<float> topLeft, int hoveredLink) const
{
    // The tag colours of layout give way to the link colours.
    for (const auto& box : linkBoxes)
    {
        auto& paragraph = paragraphs[(size_t) box.paragraph];
        if (! paragraph.layout.has_value())
            continue;
        auto& line = paragraph.layout->getLine (box.line);
        if (auto* run = line.runs[box.run])
            run->colour = juce::Colour (box.link == hoveredLink ? theme::accentHover : theme::accent);
    }

    const auto width = maxWidth > 0 ? maxWidth : std::max (1.0f, widestLine);
    for (const auto& paragraph : paragraphs)
        if (paragraph.layout.has_value())
            paragraph.layout->draw (g, { topLeft.x, topLeft.y + (float) paragraph.firstLine * lineHeight, width,
                                         (float) paragraph.lineCount * lineHeight });

    if (hoveredLink < 0)
        return;
    g.setColour (juce::Colour (theme::accentHover));
    const auto underline = (lineHeight - font.getHeight()) / 2.0f + font.getAscent() + 2.0f;
    for (const auto& box : linkBoxes)
        if (box.link == hoveredLink)
            g.fillRect (juce::Rectangle<float> (topLeft.x + box.x, topLeft.y + box.y + underline, box.width, 1.0f));
}

int TextBlock::linkAt (juce::Point<float> point) const
{
    for (const auto& box : linkBoxes)
        if (point.x >= box.x && point.x < box.x + box.width && point.y >= box.y && point.y < box.y + box.height)
            return box.link;
    return -1;
}

juce::String TextBlock::linkUrl (int link) const
{
    if (link < 0 || link >= (int) links.size())
        return {};
    return text.substring (links[(size_t) link].getStart(), links[(size_t) link].getEnd());
}
}
