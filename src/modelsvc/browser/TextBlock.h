#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// Multi-line text of the browser's widgets: wrapped to a width, clamped to a
// number of lines with an ellipsis, with web addresses shown as links that
// can be hovered and clicked.
namespace t3b
{
// The http and https addresses in free text, as character ranges (start
// inclusive, end exclusive), in order. The scheme may be in any case; an
// address runs to white space or a quote, apostrophe, "<" or ">", and loses
// trailing punctuation and a closing bracket it does not open itself.
std::vector<juce::Range<int>> findLinks (const juce::String& text);

// Hands an http or https address (trimmed) to the desktop's web browser;
// anything else is ignored. True when the launcher took the address.
bool openLink (const juce::String& text);

class TextBlock
{
public:
    // At most this many links of one paragraph are shown as links.
    static constexpr int maxLinksPerParagraph = 250;

    struct Paragraph
    {
        std::optional<juce::TextLayout> layout;  // absent for an empty paragraph
        juce::String shownText;                  // what the layout holds, ellipsis included
        int start = 0;                           // character offset in the whole text
        int firstLine = 0;
        int lineCount = 0;
        std::vector<int> linkNumbers;            // tag n (1 based) is link linkNumbers[n - 1]
    };

    struct LinkBox
    {
        int link = -1;  // index into the links
        int paragraph = 0, line = 0, run = 0;
        float x = 0, y = 0, width = 0, height = 0;
    };

    // Stores the text (line ends made "\n", trailing white space removed)
    // and the parameters, and lays the block out. A maximum width of 0 or
    // less does not wrap; a line limit of 0 or less does not clamp.
    void setText (const juce::String& text, const juce::Font& font, juce::Colour colour, float maxWidth,
                  float lineHeight, int lineLimit, bool detectLinks);

    // Draws the block with its top left at the position; the links of the
    // hovered one (or -1) are drawn in the hover colour and underlined.
    void paint (juce::Graphics& g, juce::Point<float> topLeft, int hoveredLink) const;

    // The link under a point in block coordinates, or -1.
    int linkAt (juce::Point<float> point) const;
    // The text of a link, empty for a number out of range.
    juce::String linkUrl (int link) const;

    const juce::String& getText() const noexcept { return text; }
    int getLineCount() const noexcept { return linesUsed; }
    float getWidestLine() const noexcept { return widestLine; }
    bool isTruncated() const noexcept { return truncated; }
    float getLineHeight() const noexcept { return lineHeight; }
    const std::vector<Paragraph>& getParagraphs() const noexcept { return paragraphs; }
    const std::vector<juce::Range<int>>& getLinks() const noexcept { return links; }
    const std::vector<LinkBox>& getLinkBoxes() const noexcept { return linkBoxes; }

private:
    void layout();

    juce::String text;
    juce::Font font;
    juce::Colour colour;
    float maxWidth = 0, lineHeight = 0;
    int lineLimit = 0;
    bool detectLinks = false;

    // Painting recolours the link runs of the stored layouts.
    mutable std::vector<Paragraph> paragraphs;
    std::vector<juce::Range<int>> links;
    std::vector<LinkBox> linkBoxes;
    float widestLine = 0;
    bool truncated = false;
    int linesUsed = 0;
};
}
