#include <gtest/gtest.h>

#include "ControlRecords.h"
#include "controls/AttributedLabel.h"
#include "skin/SkinManager.h"
#include "support/Snapshot.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace attributedlabeltest
{
// The attributed label: its skin record, its mark-up and its measured size.
namespace
{
const juce::Colour grey { 0xff888888 };
const juce::Colour red { 0xffff0000 };
const juce::Colour green { 0xff00ff00 };

struct TextRun
{
    juce::String text;
    float height;
    juce::Colour colour;
};

std::vector<TextRun> runsOf (const juce::AttributedString& s)
{
    std::vector<TextRun> runs;
    const auto text = s.getText();
    for (int i = 0; i < s.getNumAttributes(); ++i)
    {
        const auto& a = s.getAttribute (i);
        runs.push_back ({ text.substring (a.range.getStart(), a.range.getEnd()), a.font.getHeight(), a.colour });
    }
    return runs;
}

juce::String describe (const std::vector<TextRun>& runs)
{
    juce::String out;
    for (const auto& r : runs)
        out << "[" << r.text.replace ("\n", "\\n") << "|" << r.height << "|" << r.colour.toDisplayString (true) << "]";
    return out;
}
}

//==============================================================================
TEST (AttributedLabelReader, DefaultsAndTheShippedKind)
{
    AttributedLabelProperties fresh;
    EXPECT_EQ (fresh.font.getHeight(), 15.0f);
    EXPECT_EQ (fresh.colour, grey);
    EXPECT_EQ (fresh.justification, 9);
    EXPECT_TRUE (fresh.wordWrap);
    EXPECT_EQ (fresh.lineSpacing, 1.0f);

    const auto shipped = controltest::readShippedKind (readAttributedLabelProperties, "labelAttributed");
    EXPECT_EQ (shipped.font.getHeight(), 14.0f);
    EXPECT_EQ (shipped.colour, juce::Colour (0xffe4e4e4));
    EXPECT_FLOAT_EQ (shipped.lineSpacing, 1.1f);

    // A font without a size still takes the default height; a spacing below
    // 0 reads as 0; "wordWrap" off.
    const auto other = controltest::readFromXml (readAttributedLabelProperties,
        "<Widget font=\"_fdn_demi.stf\" lineSpacing=\"-2\" wordWrap=\"no\" textJustify=\"centred\"/>");
    EXPECT_EQ (other.font.getHeight(), 15.0f);
    EXPECT_EQ (other.lineSpacing, 0.0f);
    EXPECT_FALSE (other.wordWrap);
    EXPECT_EQ (other.justification, juce::Justification::centred);
}

TEST (AttributedLabelMarkup, TagsSwitchTheStyleOrStayPlainText)
{
    struct Case
    {
        const char* markup;
        std::vector<TextRun> runs;
        float extraLineSpace;   // with a record of height 15 and spacing 1
    };
    const std::vector<Case> cases {
        // The example: the style switches for the rest of the text.
        { "Gain [font_color=ffff0000, font_size=20]Hot\\nrest",
          { { "Gain ", 15.0f, grey }, { "Hot\nrest", 20.0f, red } }, 0.0f },
        // One unknown key makes the whole bracket plain text.
        { "[x=1]abc", { { "[x=1]abc", 15.0f, grey } }, 0.0f },
        { "[font_size=2, x=1]abc", { { "[font_size=2, x=1]abc", 15.0f, grey } }, 0.0f },
        // Sizes of 0 or below are valid tags that change nothing (runs of
        // one style join).
        { "a[font_size=0]b[font_size=-3]c", { { "abc", 15.0f, grey } }, 0.0f },
        // A negative spacing is 0: one line height less between lines.
        { "a[line_spacing=-2]b", { { "ab", 15.0f, grey } }, -15.0f },
        { "a[line_spacing=2, font_size=30]b", { { "a", 15.0f, grey }, { "b", 30.0f, grey } }, 30.0f },
        // A tag at the end leaves the text before it.
        { "a[font_color=ff00ff00]", { { "a", 15.0f, grey } }, 0.0f },
        // Empty tags, tags of blanks and commas, and tokens without a key are text.
        { "[]", { { "[]", 15.0f, grey } }, 0.0f },
        { "[ , ]", { { "[ , ]", 15.0f, grey } }, 0.0f },
        { "[=ff0000]x", { { "[=ff0000]x", 15.0f, grey } }, 0.0f },
        { "[font_color]x", { { "[font_color]x", 15.0f, grey } }, 0.0f },
        // A backslash before anything but n stays; a last bracket stays.
        { "a\\xb[", { { "a\\xb[", 15.0f, grey } }, 0.0f },
        { "[font_size=20", { { "[font_size=20", 15.0f, grey } }, 0.0f },
        // Keys in any case; quoted values, commas inside quotes kept.
        { "[FONT_COLOR = 'ff00ff00']g", { { "g", 15.0f, green } }, 0.0f },
        { "[font=\"My, Face\", font_color=ffff0000]r", { { "r", 15.0f, red } }, 0.0f },
        // A second bracket inside a would-be tag: the first is plain text,
        // the second opens the tag.
        { "[[font_size=20]b", { { "[", 15.0f, grey }, { "b", 20.0f, grey } }, 0.0f },
        { "", {}, 0.0f },
    };

    AttributedLabelProperties record;
    for (const auto& c : cases)
    {
        juce::AttributedString out;
        out.append ("stale", juce::Font (40.0f), red);
        buildAttributedText (nullptr, record, c.markup, out);
        EXPECT_EQ (describe (runsOf (out)), describe (c.runs)) << c.markup;
        EXPECT_FLOAT_EQ (out.getLineSpacing(), c.extraLineSpace) << c.markup;
        EXPECT_EQ (out.getWordWrap(), juce::AttributedString::byWord);
    }

    record.wordWrap = false;
    juce::AttributedString unwrapped;
    buildAttributedText (nullptr, record, "x", unwrapped);
    EXPECT_EQ (unwrapped.getWordWrap(), juce::AttributedString::none);
}

TEST (AttributedLabelMarkup, FontTagsUseTheSkinsTypefacesAtTheCurrentSize)
{
    const auto& skin = widgettest::shippedSkin();
    ASSERT_NE (skin.getTypeface ("_fdn_demi.stf"), nullptr);
    AttributedLabelProperties record;

    juce::AttributedString out;
    buildAttributedText (&skin, record, "a[font_size=22][font=_fdn_demi.stf]b[font=NoSuchFace]c", out);
    ASSERT_GE (out.getNumAttributes(), 2) << describe (runsOf (out));
    EXPECT_EQ (out.getAttribute (1).font.getTypefacePtr(), skin.getTypeface ("_fdn_demi.stf"));
    EXPECT_EQ (out.getAttribute (1).font.getHeight(), 22.0f);
    // An unknown face takes the skin's stand-in face, at the current size.
    const auto& last = out.getAttribute (out.getNumAttributes() - 1);
    EXPECT_EQ (last.range.getEnd(), 3);
    EXPECT_EQ (last.font.getTypefacePtr(), skin.getTypeface ("NoSuchFace"));
    EXPECT_EQ (last.font.getHeight(), 22.0f);

    // Without a skin, a font tag is valid and changes nothing.
    buildAttributedText (nullptr, record, "a[font=_fdn_demi.stf]b", out);
    EXPECT_EQ (describe (runsOf (out)), "[ab|15|FF888888]");
    EXPECT_EQ (out.getAttribute (0).font.getTypefaceName(), record.font.getTypefaceName());
}

TEST (AttributedLabel, MissingSizesComeFromTheMeasuredText)
{
    AttributedLabelProperties record;
    const juce::String words = "Sets how quickly the compressor reacts once the level rises above the threshold.";

    // Width given, height measured at that width: several lines.
    auto narrow = createAttributedLabel (nullptr, record, words, 200, 0);
    const auto oneLine = juce::roundToInt (std::ceil (record.font.getHeight()));
    EXPECT_EQ (narrow->getWidth(), 200);
    EXPECT_GT (narrow->getHeight(), oneLine * 2);
    EXPECT_EQ (narrow->measureText (200), juce::Rectangle<int> (0, 0, 200, narrow->getHeight()));

    // Neither given: one unwrapped line, as wide as the text.
    narrow->setTopLeftPosition (30, 40);
    auto natural = createAttributedLabel (nullptr, record, words, 0, 0);
    EXPECT_GT (natural->getWidth(), 200 * 2);
    EXPECT_LE (natural->getHeight(), oneLine + 2);
    EXPECT_EQ (natural->getWidth(), (int) std::ceil (record.font.getStringWidthFloat (words)));

    // Both given: kept; clicks pass through.
    auto fixed = createAttributedLabel (nullptr, record, words, 120, 30);
    EXPECT_EQ (fixed->getBounds(), juce::Rectangle<int> (0, 0, 120, 30));
    bool self = true, children = true;
    fixed->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    // An empty text measures 0 high.
    EXPECT_EQ (createAttributedLabel (nullptr, record, {}, 0, 0)->getBounds(), juce::Rectangle<int>());
}

TEST (AttributedLabel, SnapshotWithThreeStyles)
{
    const auto& skin = widgettest::shippedSkin();
    const auto record = controltest::readShippedKind (readAttributedLabelProperties, "labelAttributed");
    auto label = createAttributedLabel (&skin, record,
        "Input [font_color=ff4fa3ff, font_size=22, font=_fdn_demi.stf]Drive[font_size=14, font=Fonts/Roboto-Regular.ttf]"
        "\\n[font_color=ffe05050]Clip above 0 dB", 260, 0);

    juce::Component area;
    area.setSize (280, label->getHeight() + 20);
    label->setTopLeftPosition (10, 10);
    area.addAndMakeVisible (*label);
    const auto shot = testsupport::takeSnapshot (area, "attributed-label", testsupport::darkBackground);

    EXPECT_GT (shot.countPixels ({ 10, 10, 60, 26 }, juce::Colour (0xffe4e4e4), 40), 5) << "plain text";
    EXPECT_GT (shot.countPixels ({ 50, 10, 100, 26 }, juce::Colour (0xff4fa3ff), 40), 10) << "the accent word";
    EXPECT_GT (shot.countPixels ({ 10, 36, 200, 24 }, juce::Colour (0xffe05050), 40), 10) << "the red line";
}
} // namespace attributedlabeltest
