#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "widgets/SLCStatusLine.h"
#include "widgets/ScrollableListFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace slcstatuslinetest
{
namespace
{
const juce::Colour leftColour { 0xff8c8c8c };
const juce::Colour middleColour { 0xffe4e4e4 };
const juce::Colour rightColour { 0xff4fa3ff };
const juce::Colour messageColour { 0xfff0a030 };

// The leftmost and rightmost columns holding a pixel of the colour.
juce::Range<int> columnsOf (const testsupport::Snapshot& shot, juce::Colour colour, int tolerance = 40)
{
    int first = -1, last = -1;
    for (int x = 0; x < shot.image.getWidth(); ++x)
    {
        if (shot.countPixels ({ x, 0, 1, shot.image.getHeight() }, colour, tolerance) == 0)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    return { first, last + 1 };
}

void style (SLCStatusLine& line)
{
    line.setStyle (listtest::skinFont ("_fdn_regular.stf", 16.0f), 16.0f, 13.0f, leftColour, middleColour, rightColour,
                   messageColour, 10);
}
}

TEST (SLCStatusLine, ALongMiddleTextGivesWayToTheRightText)
{
    SLCStatusLine line;
    line.setBounds (0, 0, 300, 24);
    style (line);
    line.setParts ("12 presets", "Clean Crunch Lead Rhythm Ambient Swell Octave Fuzz Wah", "3 selected");

    const auto shot = testsupport::takeSnapshot (line, "status-line-long-middle", testsupport::darkBackground);
    const auto rightFont = listtest::skinFont ("_fdn_regular.stf", 13.0f);
    const auto rightWidth = juce::roundToInt (std::ceil (rightFont.getStringWidthFloat ("3 selected")));

    // The right text ends at the strip's right edge, whole.
    const auto right = columnsOf (shot, rightColour);
    EXPECT_GE (right.getStart(), 300 - rightWidth - 1);
    EXPECT_LE (right.getEnd(), 300);
    EXPECT_GE (right.getLength(), rightWidth - 3);

    // The middle text stops a gap before it.
    const auto middle = columnsOf (shot, middleColour);
    EXPECT_GT (middle.getLength(), 40);
    EXPECT_LE (middle.getEnd(), 300 - rightWidth - 10 + 1);

    // The left text comes first, the middle one a gap after it.
    const auto leftWidth = juce::roundToInt (std::ceil (listtest::skinFont ("_fdn_regular.stf", 16.0f).getStringWidthFloat ("12 presets")));
    EXPECT_GT (shot.countPixels ({ 0, 0, leftWidth, 24 }, leftColour, 24), 20);
    EXPECT_GE (middle.getStart(), leftWidth + 10);
}

TEST (SLCStatusLine, AShortMiddleTextLeavesTheRightTextRightAfterIt)
{
    SLCStatusLine line;
    line.setBounds (0, 0, 400, 24);
    style (line);
    line.setParts ("  8 presets ", "Bank A", "1 selected  ");
    EXPECT_EQ (line.getLeft(), "8 presets");
    EXPECT_EQ (line.getRight(), "1 selected");

    const auto shot = testsupport::takeSnapshot (line, "status-line-short", testsupport::darkBackground);
    const auto middle = columnsOf (shot, middleColour);
    const auto right = columnsOf (shot, rightColour);
    EXPECT_LT (right.getEnd(), 300);
    EXPECT_GE (right.getStart() - middle.getEnd(), 8);
}

TEST (SLCStatusLine, AMessageReplacesThePartsAndPartsReplaceTheMessage)
{
    SLCStatusLine line;
    line.setBounds (0, 0, 300, 24);
    style (line);
    line.setParts ("a", "b", "c");
    line.setMessage ("Reading the unit...");
    EXPECT_TRUE (line.getLeft().isEmpty() && line.getMiddle().isEmpty() && line.getRight().isEmpty());

    auto shot = testsupport::takeSnapshot (line, "status-line-message", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels ({ 0, 0, 300, 24 }, messageColour, 40), 20);
    EXPECT_EQ (shot.countPixels ({ 0, 0, 300, 24 }, rightColour, 40), 0);

    line.setParts ("a", "b", "c");
    EXPECT_TRUE (line.getMessage().isEmpty());
    shot = testsupport::takeSnapshot (line, "status-line-parts", testsupport::darkBackground);
    EXPECT_EQ (shot.countPixels ({ 0, 0, 300, 24 }, messageColour, 40), 0);
}

TEST (SLCStatusLine, ClicksGoThroughIt)
{
    SLCStatusLine line;
    bool self = true, children = true;
    line.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
} // namespace slcstatuslinetest
