#include "base/SkinValueParsers.h"
#include "base/XmlText.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
struct ColourCase
{
    const char* text;
    uint32_t expected;

    friend void PrintTo (const ColourCase& c, std::ostream* os) { *os << ::testing::PrintToString (std::string (c.text)); }
};

class SkinColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P (SkinColourTest, ParsesNamesAndHexadecimal)
{
    EXPECT_EQ (parseSkinColour (juce::String::fromUTF8 (GetParam().text)), GetParam().expected)
        << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P (Table, SkinColourTest, ::testing::Values (
    ColourCase { "qvlYellow", 0xffffbc00u },
    ColourCase { "qvlYellowDim", 0xffa47c16u },
    ColourCase { "qvlYellowPlugin", 0xffecb300u },
    ColourCase { "qvlUniversalBlue", 0xff00ccffu },
    ColourCase { "qvlUniversalValue", 0xffffffffu },
    ColourCase { "qvlAqua", 0xff00ffffu },
    ColourCase { "black", 0xff000000u },
    ColourCase { "white", 0xffffffffu },
    // Names are case-sensitive: other spellings are read as hexadecimal.
    ColourCase { "White", 0x0000000eu },
    ColourCase { "Black", 0x00000bacu },
    ColourCase { "QVLAQUA", 0x000000aau },
    ColourCase { "qvlaqua", 0x000000aau },
    ColourCase { "ff888888", 0xff888888u },
    ColourCase { "7Fbebebe", 0x7fbebebeu },
    ColourCase { "0xFF9D9D9D", 0xff9d9d9du },
    ColourCase { "#9d9d9d", 0x009d9d9du },   // six digits: fully transparent
    ColourCase { "ffffffffff", 0xffffffffu }, // older digits fall off the top
    ColourCase { "123456789", 0x23456789u },
    ColourCase { "", 0u },
    ColourCase { "0", 0u },
    ColourCase { "ff 00 00 ff", 0xff0000ffu },
    ColourCase { "red", 0x00000edu }),
    [] (const auto& info) { return testsupport::caseName (info.param.text); });

struct JustificationCase
{
    const char* text;
    int expected;

    friend void PrintTo (const JustificationCase& c, std::ostream* os) { *os << ::testing::PrintToString (std::string (c.text)); }
};

class SkinJustificationTest : public ::testing::TestWithParam<JustificationCase> {};

TEST_P (SkinJustificationTest, ParsesNamesAndDecimalNumbers)
{
    EXPECT_EQ (parseSkinJustification (juce::String::fromUTF8 (GetParam().text)), GetParam().expected)
        << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P (Table, SkinJustificationTest, ::testing::Values (
    JustificationCase { "left", 1 },
    JustificationCase { "right", 2 },
    JustificationCase { "horizontallyCentred", 4 },
    JustificationCase { "top", 8 },
    JustificationCase { "bottom", 16 },
    JustificationCase { "verticallyCentred", 32 },
    JustificationCase { "horizontallyJustified", 64 },
    JustificationCase { "centred", 36 },
    JustificationCase { "centredLeft", 33 },
    JustificationCase { "centredRight", 34 },
    JustificationCase { "centredTop", 12 },
    JustificationCase { "centredBottom", 20 },
    JustificationCase { "topLeft", 9 },
    JustificationCase { "topRight", 10 },
    JustificationCase { "bottomLeft", 17 },
    JustificationCase { "bottomRight", 18 },
    JustificationCase { "36", 36 },
    JustificationCase { "   33", 33 },
    JustificationCase { "\t\n 12", 12 },
    JustificationCase { "+20", 20 },
    JustificationCase { "-1", -1 },
    JustificationCase { "17px", 17 },
    JustificationCase { "", 0 },
    JustificationCase { "0x24", 0 },
    JustificationCase { "centredLLeft", 0 },   // the misspelling in the skin
    JustificationCase { "Centred", 0 },
    JustificationCase { " centred", 0 },
    JustificationCase { "- 5", 0 },
    JustificationCase { "++5", 0 }),
    [] (const auto& info) { return testsupport::caseName (info.param.text); });

TEST (SkinJustificationTest, NumbersBeyondThirtyTwoBitsWrapInsteadOfFailing)
{
    // atoi leaves overflow undefined; the parser wraps, and the value is only
    // ever handed to juce::Justification as flags.
    EXPECT_EQ (parseSkinJustification ("4294967297"), 1);
    EXPECT_EQ (parseSkinJustification ("-4294967297"), -1);
}

// The rectangle syntax: up to four numbers split at commas, semicolons and
// white space, where two separators in a row leave an empty field (read as
// 0). The skin data depends on this exact behaviour, so it is pinned here.
struct RectangleCase
{
    const char* text;
    int x, y, w, h;

    friend void PrintTo (const RectangleCase& c, std::ostream* os) { *os << ::testing::PrintToString (std::string (c.text)); }
};

class SkinRectangleTest : public ::testing::TestWithParam<RectangleCase> {};

TEST_P (SkinRectangleTest, IntegerReaderFollowsTheSkinSyntax)
{
    const auto r = parseSkinRectangleInt (GetParam().text);
    EXPECT_EQ (r, juce::Rectangle<int> (GetParam().x, GetParam().y, GetParam().w, GetParam().h))
        << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P (Table, SkinRectangleTest, ::testing::Values (
    RectangleCase { "0,0,30,30", 0, 0, 30, 30 },
    RectangleCase { "-2,-2,30,30", -2, -2, 30, 30 },
    RectangleCase { "0, 0, 30, 30", 0, 0, 0, 0 },   // a blank after a comma makes an empty field
    RectangleCase { "10,20", 10, 20, 0, 0 },
    RectangleCase { "  5;6\t7\n8", 5, 6, 7, 8 },
    RectangleCase { "1 2 3 4 5", 1, 2, 3, 4 },
    RectangleCase { "12.7,3.5,4,5", 12, 3, 4, 5 },
    RectangleCase { "", 0, 0, 0, 0 },
    RectangleCase { "a,b,c,d", 0, 0, 0, 0 },
    RectangleCase { "1e9999999999,99999999999,-99999999999,4", 0, 2147483647, -2147483647 - 1, 4 }),
    [] (const auto& info) { return testsupport::caseName (info.param.text); });

TEST (SkinRectangleTest, RealReaderKeepsFractions)
{
    EXPECT_EQ (parseSkinRectangle ("3.5,3.5,18,18"), juce::Rectangle<float> (3.5f, 3.5f, 18.0f, 18.0f));
    EXPECT_EQ (parseSkinRectangleInt ("3.5,3.5,18,18"), juce::Rectangle<int> (3, 3, 18, 18));
    EXPECT_EQ (parseSkinRectangle ("1e39,-1e39,nan,2e-1"), juce::Rectangle<float> (0.0f, 0.0f, 0.0f, 0.2f));
}

// The number readers: the number at the start of the text, the fallback
// where there is none or it does not fit.
TEST (SkinNumberTest, LeadingNumbersWithRangeChecks)
{
    struct Case { const char* text; double asDouble; float asFloat; int asInt; };
    const Case cases[] = {
        { "3.5", 3.5, 3.5f, 3 },
        { "  -3.5dB", -3.5, -3.5f, -3 },
        { "+4", 4.0, 4.0f, 4 },
        { ".5", 0.5, 0.5f, 0 },
        { "-.25", -0.25, -0.25f, 0 },
        { "1e3", 1000.0, 1000.0f, 1000 },
        { "2.5E+0000000000000000001", 25.0, 25.0f, 25 },
        { "1e9999999999", 7.0, 7.0f, 7 },     // exponent beyond any range: the fallback
        { "1e-9999999999", 7.0, 7.0f, 7 },
        { "1e39", 1e39, 7.0f, 2147483647 },  // beyond float range, clamped to int
        { "-1e300", -1e300, 7.0f, -2147483647 - 1 },
        { "99999999999999999999999999", 1e26, 1e26f, 2147483647 },
        { "inf", 7.0, 7.0f, 7 },
        { "-nan", 7.0, 7.0f, 7 },
        { "abc", 7.0, 7.0f, 7 },
        { "", 7.0, 7.0f, 7 },
        { "-", 7.0, 7.0f, 7 },
        { "0x10", 0.0, 0.0f, 0 },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (parseSkinDouble (c.text, 7.0), c.asDouble) << c.text;
        EXPECT_EQ (parseSkinFloat (c.text, 7.0f), c.asFloat) << c.text;
        EXPECT_EQ (parseSkinInt (c.text, 7), c.asInt) << c.text;
    }
}

TEST (SkinAttributeTest, AttributeReadersUseTheNumberReaders)
{
    auto element = parseXmlText ("<W i=\"3.5\" d=\"3.5\" big=\"1e9999999999\" t1=\"true\" t2=\"Yes\" t3=\" 1\" "
                                 "f1=\"false\" f2=\"no\" f3=\"0\" f4=\"\" n=\"abc\"/>");
    ASSERT_NE (element, nullptr);

    EXPECT_EQ (getSkinInt (*element, "i", 7), 3);
    EXPECT_DOUBLE_EQ (getSkinDouble (*element, "d", 7.0), 3.5);
    EXPECT_FLOAT_EQ (getSkinFloat (*element, "d", 7.0f), 3.5f);
    EXPECT_EQ (getSkinInt (*element, "absent", 7), 7);
    EXPECT_DOUBLE_EQ (getSkinDouble (*element, "n", 7.0), 7.0);
    EXPECT_DOUBLE_EQ (getSkinDouble (*element, "big", 7.0), 7.0);
    EXPECT_EQ (getSkinInt (*element, "big", 7), 7);

    for (auto name : { "t1", "t2", "t3" })
        EXPECT_TRUE (element->getBoolAttribute (name, false)) << name;
    for (auto name : { "f1", "f2", "f3", "f4" })
        EXPECT_FALSE (element->getBoolAttribute (name, true)) << name;
    EXPECT_TRUE (element->getBoolAttribute ("absent", true));
}
}
