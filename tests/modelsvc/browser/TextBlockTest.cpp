#include <gtest/gtest.h>

#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/TextBlock.h"
#include "support/Snapshot.h"

#include <cmath>
#include <set>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace textblocktest
{
using namespace t3b;

const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

juce::String words (int count)
{
    juce::StringArray list;
    for (int i = 0; i < count; ++i)
        list.add ("word");
    return list.joinIntoString (" ");
}

TEST (BrowserTextBlock, LineLimitTruncationAndEllipsis)
{
    const auto font = theme::font (14.0f);
    // Two words to a line.
    const auto width = (float) textWidth (font, "word word") + 2.0f;
    {
        TextBlock probe;
        probe.setText (words (6), font, juce::Colours::white, width, 20.0f, 0, false);
        ASSERT_EQ (probe.getLineCount(), 3);
    }

    struct Case
    {
        juce::String text;
        float width;
        int limit;
        int lines;
        bool truncated;
        int paragraphs;
        // The last laid-out paragraph's text; one that ends in an ellipsis
        // gives only how the text starts (the cut depends on glyph widths).
        juce::String lastShown;
    };
    const Case cases[] = {
        // Three short paragraphs, room for two: the second fits whole.
        { "one\ntwo\nthree", 0.0f, 2, 2, true, 2, "two" },
        // The second paragraph needs three lines where one is left.
        { "one\n" + words (6), width, 2, 2, true, 2, "word" + ellipsis },
        // A paragraph that fits exactly, with more after it: no ellipsis.
        { words (4) + "\nnext", width, 2, 2, true, 1, words (4) },
        { words (6), width, 0, 3, false, 1, words (6) },
        { words (6), width, 3, 3, false, 1, words (6) },
        { words (6), width, 1, 1, true, 1, "word" + ellipsis },
        // An empty paragraph between two others takes one line.
        { "a\n\nb", 0.0f, 0, 3, false, 3, "b" },
        { "a\n   \nb", 0.0f, 3, 3, false, 3, "b" },
        { "a\n\nb", 0.0f, 2, 2, true, 2, "" },
        // Text ending in white space.
        { "tail  \r\n\t \r\n", 0.0f, 1, 1, false, 1, "tail" },
        { "x\r\ny\rz", 0.0f, 0, 3, false, 3, "z" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.replace ("\n", "|") + " limit " + juce::String (c.limit));
        TextBlock block;
        block.setText (c.text, font, juce::Colours::white, c.width, 20.0f, c.limit, false);
        EXPECT_EQ (block.getLineCount(), c.lines);
        EXPECT_EQ (block.isTruncated(), c.truncated);
        ASSERT_EQ ((int) block.getParagraphs().size(), c.paragraphs);

        const auto& last = block.getParagraphs().back();
        if (c.lastShown.endsWith (ellipsis))
        {
            EXPECT_TRUE (last.shownText.startsWith (c.lastShown.dropLastCharacters (1))) << last.shownText;
            EXPECT_TRUE (last.shownText.endsWith (ellipsis)) << last.shownText;
        }
        else
        {
            EXPECT_EQ (last.shownText, c.lastShown);
        }
        EXPECT_EQ (last.firstLine + last.lineCount, c.lines);
        if (last.layout.has_value())
        {
            EXPECT_LE (last.layout->getNumLines(), last.lineCount);
        }
        if (c.width > 0)
        {
            EXPECT_LE (block.getWidestLine(), c.width);
        }
    }
}

TEST (BrowserTextBlock, EllipsisKeepsTheLongestStartThatFits)
{
    const auto font = theme::font (14.0f);
    const juce::String text ("The quick brown fox jumps over the lazy dog and keeps running far beyond the hills");
    const auto width = (float) textWidth (font, "The quick brown fox") + 1.0f;

    TextBlock block;
    block.setText (text, font, juce::Colours::white, width, 18.0f, 2, false);
    ASSERT_TRUE (block.isTruncated());
    const auto shown = block.getParagraphs()[0].shownText;
    ASSERT_TRUE (shown.endsWith (ellipsis));
    const auto kept = shown.dropLastCharacters (1);
    EXPECT_TRUE (text.startsWith (kept));
    EXPECT_EQ (block.getParagraphs()[0].layout->getNumLines(), 2);

    // One more character of the text no longer fits in two lines.
    auto next = kept.length();
    while (text[next] == ' ')
        ++next;
    TextBlock longer;
    longer.setText (text.substring (0, next + 1) + ellipsis, font, juce::Colours::white, width,
                    18.0f, 0, false);
    EXPECT_GT (longer.getLineCount(), 2) << kept;
}

TEST (BrowserTextBlock, LinkBoxesHitTestingAndUrls)
{
    const auto font = theme::font (14.0f);
    TextBlock block;
    block.setText ("see https://a.b/x now\nsecond https://c.d/e", font, juce::Colours::white, 0.0f, 20.0f, 0, true);

    ASSERT_EQ (block.getLinks().size(), 2u);
    EXPECT_EQ (block.linkUrl (0), "https://a.b/x");
    EXPECT_EQ (block.linkUrl (1), "https://c.d/e");
    EXPECT_EQ (block.linkUrl (2), "");
    EXPECT_EQ (block.linkUrl (-1), "");

    const auto& boxes = block.getLinkBoxes();
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0].link, 0);
    EXPECT_EQ (boxes[0].paragraph, 0);
    EXPECT_FLOAT_EQ (boxes[0].y, 0.0f);
    EXPECT_NEAR (boxes[0].x, (float) textWidth (font, "see "), 2.0f);
    EXPECT_NEAR (boxes[0].width, (float) textWidth (font, "https://a.b/x"), 2.0f);
    EXPECT_FLOAT_EQ (boxes[0].height, 20.0f);
    EXPECT_EQ (boxes[1].link, 1);
    EXPECT_EQ (boxes[1].paragraph, 1);
    EXPECT_EQ (boxes[1].line, 0);
    EXPECT_FLOAT_EQ (boxes[1].y, 20.0f);

    for (const auto& box : boxes)
    {
        SCOPED_TRACE (box.link);
        // Left and top edges inside, right and bottom edges outside.
        EXPECT_EQ (block.linkAt ({ box.x, box.y }), box.link);
        EXPECT_EQ (block.linkAt ({ box.x + box.width - 0.01f, box.y + box.height - 0.01f }), box.link);
        EXPECT_EQ (block.linkAt ({ box.x - 0.01f, box.y }), -1);
        EXPECT_EQ (block.linkAt ({ box.x + box.width, box.y + 1.0f }), -1);
        EXPECT_NE (block.linkAt ({ box.x, box.y - 0.01f }), box.link);
        EXPECT_EQ (block.linkAt ({ box.x + 1.0f, box.y + box.height }), -1);
    }

    TextBlock plain;
    plain.setText ("see https://a.b/x now", font, juce::Colours::white, 0.0f, 20.0f, 0, false);
    EXPECT_TRUE (plain.getLinks().empty());
    EXPECT_TRUE (plain.getLinkBoxes().empty());
    EXPECT_EQ (plain.linkAt ({ boxes[0].x + 1.0f, 1.0f }), -1);
}

TEST (BrowserTextBlock, AWrappedLinkHasABoxOnEachLine)
{
    const auto font = theme::font (14.0f);
    TextBlock block;
    block.setText ("go https://a.b/x then", font, juce::Colours::white,
                   (float) textWidth (font, "go then") + 2.0f, 20.0f, 0, true);
    ASSERT_EQ (block.getLineCount(), 3);
    ASSERT_EQ (block.getLinkBoxes().size(), 1u);
    EXPECT_FLOAT_EQ (block.getLinkBoxes()[0].y, 20.0f);
    EXPECT_EQ (block.linkAt ({ block.getLinkBoxes()[0].x + 1.0f, 25.0f }), 0);
    EXPECT_EQ (block.linkAt ({ 1.0f, 5.0f }), -1);
}

TEST (BrowserTextBlock, OnlyTheFirst250LinksOfAParagraphAreLinks)
{
    juce::StringArray parts;
    for (int i = 0; i < 300; ++i)
        parts.add ("https://x.y/" + juce::String (i));
    TextBlock block;
    block.setText (parts.joinIntoString (" "), theme::font (13.0f), juce::Colours::white, 0.0f, 18.0f, 0, true);

    ASSERT_EQ (block.getLinks().size(), 300u);
    EXPECT_EQ (block.getParagraphs()[0].linkNumbers.size(), 250u);
    std::set<int> boxed;
    for (const auto& box : block.getLinkBoxes())
        boxed.insert (box.link);
    ASSERT_EQ (boxed.size(), 250u);
    EXPECT_EQ (*boxed.begin(), 0);
    EXPECT_EQ (*boxed.rbegin(), 249);
    EXPECT_EQ (block.linkUrl (299), "https://x.y/299");
}

TEST (BrowserTextBlock, HoveredLinkIsDrawnInTheHoverColourAndUnderlined)
{
    const auto font = theme::font (14.0f);
    // A line height that puts the underline on a whole pixel row.
    const auto ascent = font.getAscent();
    const auto lineHeight = font.getHeight() + 2.0f * (std::ceil (ascent) - ascent) + 6.0f;
    const auto underlineY = (int) std::lround ((lineHeight - font.getHeight()) / 2.0f + ascent + 2.0f);

    TextBlock block;
    block.setText ("see https://a.b/x now", font, juce::Colours::white, 0.0f, lineHeight, 0, true);
    ASSERT_EQ (block.getLinkBoxes().size(), 1u);
    const auto box = block.getLinkBoxes()[0];
    const auto width = (int) std::ceil (block.getWidestLine()) + 4;
    const auto height = (int) std::ceil (lineHeight);

    const auto render = [&] (int hovered)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        block.paint (g, { 0.0f, 0.0f }, hovered);
        return image;
    };
    const auto count = [] (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 colour)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += testsupport::coloursMatch (image.getPixelAt (x, y), juce::Colour (colour), 8) ? 1 : 0;
        return n;
    };
    const juce::Rectangle<int> linkArea ((int) box.x, 0, (int) box.width, height);
    const juce::Rectangle<int> underlineRow ((int) std::ceil (box.x) + 1, underlineY, (int) box.width - 2, 1);

    const auto rest = render (-1);
    EXPECT_GT (count (rest, linkArea, theme::accent), 0);
    EXPECT_EQ (count (rest, linkArea, theme::accentHover), 0);
    EXPECT_LT (count (rest, underlineRow, theme::accentHover), underlineRow.getWidth());
    // The plain text keeps its own colour.
    EXPECT_EQ (count (rest, { 0, 0, (int) box.x - 1, height }, theme::accent), 0);
    int bright = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < (int) box.x - 1; ++x)
            bright += rest.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT (bright, 0);

    const auto hovered = render (0);
    EXPECT_GT (count (hovered, linkArea.withTrimmedBottom (height - underlineY), theme::accentHover), 0);
    EXPECT_EQ (count (hovered, linkArea, theme::accent), 0);
    EXPECT_EQ (count (hovered, underlineRow, theme::accentHover), underlineRow.getWidth());

    // Painting again at rest takes the hover colour back.
    EXPECT_EQ (count (render (-1), linkArea, theme::accentHover), 0);
}
}
