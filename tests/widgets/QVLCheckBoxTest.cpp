#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/WidgetSkinFixture.h"

#include <cmath>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlcheckboxtest
{
namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;

CheckBoxProperties readFromXml (const juce::String& attributes)
{
    CheckBoxProperties record;
    readCheckBoxProperties (&fixtureSkin(), widgettest::widgetElement (attributes).get(), record);
    return record;
}

CheckBoxProperties fixtureRecord (const juce::String& name)
{
    CheckBoxProperties record;
    readCheckBoxProperties (&fixtureSkin(), fixtureWidget ("CheckBoxes", name), record);
    return record;
}

int textWidth (const CheckBoxProperties& record)
{
    const auto font = record.font.withHeight (static_cast<float> (record.fontSize));
    return static_cast<int> (std::ceil (font.getStringWidthFloat (record.text + "   ")));
}
}

//==============================================================================
TEST (CheckBoxReader, AbsentAttributesGiveTheReaderDefaults)
{
    const auto r = readFromXml ("");
    EXPECT_EQ (r.bounds, juce::Rectangle<int>());
    EXPECT_TRUE (r.text.isEmpty());
    EXPECT_EQ (r.maxLines, 1);
    EXPECT_EQ (r.fontSize, 0) << "not the record's 10";
    EXPECT_EQ (r.textJustify, 0) << "not the record's 33";
    EXPECT_EQ (r.focusedOutlineColor.getARGB(), 0xffd3d3d3u);
    EXPECT_EQ (r.textColor.getARGB(), 0xff000000u);
    EXPECT_EQ (r.buttonColor.getARGB(), 0xffbbbbffu);
    EXPECT_EQ (r.tickColor.getARGB(), 0xff000000u) << "the text colour";
    EXPECT_EQ (r.tickDisabledColor.getARGB(), 0xff555555u);
    EXPECT_FALSE (r.squareTickBox);
    EXPECT_TRUE (r.leftTickBox);
    EXPECT_EQ (r.disabledOpacity, 0.5f);

    CheckBoxProperties record = fixtureRecord ("square");
    readCheckBoxProperties (&fixtureSkin(), nullptr, record);
    EXPECT_TRUE (record.text.isEmpty());
    EXPECT_EQ (record.fontSize, 10) << "reset to the record's defaults";
}

TEST (CheckBoxReader, AttributesAndTheTickColourRule)
{
    const auto r = fixtureRecord ("square");
    EXPECT_EQ (r.bounds, juce::Rectangle<int> (10, 10, 0, 20));
    EXPECT_EQ (r.text, "Show tooltips");
    EXPECT_EQ (r.toolTip, "Show tooltips over controls");
    EXPECT_EQ (r.font.getTypefacePtr(), fixtureSkin().getTypeface ("Fonts/Roboto-Regular.ttf"));
    EXPECT_EQ (r.fontSize, 14);
    EXPECT_EQ (r.textColor.getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (r.buttonColor.getARGB(), 0xff34363cu);
    EXPECT_EQ (r.tickColor.getARGB(), 0xfff0a030u);
    EXPECT_EQ (r.focusedOutlineColor.getARGB(), 0xff4fa3ffu);
    EXPECT_TRUE (r.squareTickBox);
    EXPECT_TRUE (r.leftTickBox);
    EXPECT_EQ (r.textJustify, juce::Justification::centredLeft);

    EXPECT_EQ (fixtureRecord ("noTickColour").tickColor.getARGB(), 0xffe4e4e4u) << "the text colour just read";
    EXPECT_EQ (readFromXml ("textColor=\"ff123456\" tickColor=\"\"").tickColor.getARGB(), 0xff123456u);
    EXPECT_EQ (readFromXml ("textColor=\"\"").textColor.getARGB(), 0xff000000u) << "empty: kept";
    EXPECT_EQ (readFromXml ("tickDisabledColor=\"\"").tickDisabledColor.getARGB(), 0u) << "present: parsed";
    EXPECT_FALSE (fixtureRecord ("right").leftTickBox);
    EXPECT_EQ (readFromXml ("maxLines=\"3\" fontSize=\"12.7\"").maxLines, 3);
    EXPECT_EQ (readFromXml ("fontSize=\"12.7\"").fontSize, 12);
}

//==============================================================================
TEST (QVLCheckBox, WithoutAWidthItFitsTickAndTextWithThreeSpaces)
{
    const auto record = fixtureRecord ("square");
    const auto box = createQVLCheckBox (record);
    EXPECT_EQ (box->getButtonText(), "Show tooltips");
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (10, 10, 14 + textWidth (record), 20));
    EXPECT_TRUE (box->getWantsKeyboardFocus());
    EXPECT_EQ (box->getTooltip(), "Show tooltips over controls");

    // The layout: the tick 14 x 14 at x 2, vertically centred; the text from x 22.
    juce::Rectangle<float> tick, text;
    box->getTickAndTextAreas (tick, text);
    EXPECT_EQ (tick, juce::Rectangle<float> (2.0f, 3.0f, 14.0f, 14.0f));
    EXPECT_EQ (text, juce::Rectangle<float> (22.0f, 0.0f, static_cast<float> (textWidth (record)), 20.0f));
}

TEST (QVLCheckBox, TheLayoutOfRoundAndRightHandTickBoxes)
{
    struct Case
    {
        bool square, left, followsText;
        juce::Rectangle<float> tick;
        float textX;
    };
    const auto record = fixtureRecord ("round");
    const auto tw = static_cast<float> (textWidth (record));
    const Case cases[] = {
        { false, true, false, { 4.0f, (20.0f - 15.4f) * 0.5f, 15.4f, 15.4f }, 20.0f },
        { true, false, false, { 160.0f - 14.0f - 2.0f, 3.0f, 14.0f, 14.0f }, 0.0f },
        { false, false, false, { 160.0f - 15.4f - 2.0f, (20.0f - 15.4f) * 0.5f, 15.4f, 15.4f }, 0.0f },
        { true, false, true, { tw + 14.0f + 8.0f, 3.0f, 14.0f, 14.0f }, 0.0f },
    };
    for (const auto& c : cases)
    {
        auto r = record;
        r.squareTickBox = c.square;
        r.leftTickBox = c.left;
        r.tickFollowsText = c.followsText;
        QVLCheckBox box (r.text, r);
        juce::Rectangle<float> tick, text;
        box.getTickAndTextAreas (tick, text);
        EXPECT_NEAR (tick.getX(), c.tick.getX(), 1.0e-4) << c.square << c.left << c.followsText;
        EXPECT_NEAR (tick.getY(), c.tick.getY(), 1.0e-4);
        EXPECT_NEAR (tick.getWidth(), c.tick.getWidth(), 1.0e-4);
        EXPECT_EQ (text.getX(), c.textX);
        EXPECT_EQ (text.getWidth(), tw);
        EXPECT_EQ (text.getHeight(), 20.0f);
    }
}

TEST (QVLCheckBox, AFontSizeBeyondAnyFontKeepsTheBoxDrawable)
{
    auto record = fixtureRecord ("round");
    record.fontSize = 2000000000;
    QVLCheckBox box (record.text, record);
    juce::Rectangle<float> tick, text;
    box.getTickAndTextAreas (tick, text);
    EXPECT_FLOAT_EQ (tick.getWidth(), 11000.0f) << "the font's largest height, times 1.1";

    record.fontSize = -5;
    QVLCheckBox negative (record.text, record);
    negative.getTickAndTextAreas (tick, text);
    EXPECT_EQ (tick.getWidth(), 0.0f);
    testsupport::takeSnapshot (box, "check-box-huge-font");
}

TEST (QVLCheckBox, TheRecordsColoursBecomeItsOwn)
{
    const auto box = createQVLCheckBox (fixtureRecord ("square"));
    EXPECT_EQ (box->findColour (juce::ToggleButton::textColourId).getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (box->findColour (juce::ToggleButton::tickColourId).getARGB(), 0xfff0a030u);
    EXPECT_EQ (box->findColour (juce::ToggleButton::tickDisabledColourId).getARGB(), 0xff555555u);
    EXPECT_EQ (box->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff34363cu);
    EXPECT_EQ (box->findColour (juce::TextEditor::focusedOutlineColourId).getARGB(), 0xff4fa3ffu);

    // The font-only constructor leaves colours and bounds alone.
    QVLCheckBox plain ("Plain", juce::Font(), 12);
    EXPECT_FALSE (plain.isColourSpecified (juce::ToggleButton::textColourId));
    EXPECT_EQ (plain.getProperties().fontSize, 12);
    EXPECT_EQ (plain.getBounds(), juce::Rectangle<int>());
}

//==============================================================================
TEST (QVLCheckBox, WithoutTickColourTheTickTakesTheTextColour)
{
    const juce::Colour text (0xffe4e4e4), amber (0xfff0a030);
    const juce::Rectangle<int> tickArea (2, 3, 14, 14);

    auto noTick = createQVLCheckBox (fixtureRecord ("noTickColour"));
    noTick->setTopLeftPosition (0, 0);
    noTick->setToggleState (true, juce::dontSendNotification);
    const auto shot = testsupport::takeSnapshot (*noTick, "check-box-tick-text-colour", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels (tickArea, text, 4), 5);
    EXPECT_EQ (shot.countPixels (tickArea, amber, 30), 0);

    auto amberTick = createQVLCheckBox (fixtureRecord ("square"));
    amberTick->setTopLeftPosition (0, 0);
    amberTick->setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (testsupport::takeSnapshot (*amberTick, "check-box-tick-amber", testsupport::darkBackground)
                   .countPixels (tickArea, amber, 4),
               5);

    amberTick->setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (testsupport::takeSnapshot (*amberTick, "check-box-off", testsupport::darkBackground)
                   .countPixels (tickArea, amber, 30),
               0);
}

TEST (QVLCheckBox, ADisabledSquareBoxDimsFillOutlineAndText)
{
    auto record = fixtureRecord ("square");
    record.bounds = { 0, 0, 160, 20 };
    record.textColor = juce::Colours::white;
    QVLCheckBox box (record.text, record);
    const juce::Point<int> centre (9, 10);
    const juce::Rectangle<int> textArea (22, 0, 138, 20);

    const auto enabled = testsupport::takeSnapshot (box, "check-box-enabled");
    EXPECT_TRUE (enabled.hasColourAt (centre.x, centre.y, juce::Colour (0xff34363c), 2));
    EXPECT_EQ (enabled.maxAlpha (textArea), 255);

    box.setEnabled (false);
    const auto disabled = testsupport::takeSnapshot (box, "check-box-disabled");
    EXPECT_TRUE (disabled.hasColourAt (centre.x, centre.y, juce::Colour (0x9934363c), 2)) << "fill alpha 0x99";
    EXPECT_NEAR (disabled.maxAlpha (textArea), 128, 2) << "text at the disabled opacity";

    box.setDisabledOpacity (0.3f);
    EXPECT_NEAR (testsupport::takeSnapshot (box, "check-box-disabled-0.3").maxAlpha (textArea), 77, 2);

    // The outline alone (no fill): thinner while disabled, thicker while the
    // pointer is over it.
    box.setColour (juce::TextButton::buttonColourId, juce::Colour());
    const juce::Rectangle<int> leftEdge (0, 7, 4, 6);
    const auto disabledEdge = testsupport::takeSnapshot (box, "check-box-outline-disabled").maxAlpha (leftEdge);
    box.setEnabled (true);
    const auto normalEdge = testsupport::takeSnapshot (box, "check-box-outline-normal").maxAlpha (leftEdge);

    testsupport::WidgetWindow window (box);
    window.moveTo (box, { 8.0f, 10.0f });
    ASSERT_TRUE (box.isOver());
    const auto overEdge = testsupport::takeSnapshot (box, "check-box-outline-over").maxAlpha (leftEdge);

    EXPECT_NEAR (disabledEdge, 0.3 * 255.0 / 2.0, 12) << "0.3 wide, across two pixel columns";
    EXPECT_NEAR (normalEdge, 0.5 * 255.0 / 2.0, 12);
    EXPECT_GT (overEdge, normalEdge + 40) << "1.1 wide";
}

TEST (QVLCheckBox, AClickTogglesIt)
{
    auto box = createQVLCheckBox (fixtureRecord ("square"));
    testsupport::WidgetWindow window (*box);
    EXPECT_FALSE (box->getToggleState());
    window.click (*box, { 8.0f, 10.0f });
    EXPECT_TRUE (box->getToggleState());
    window.click (*box, { 60.0f, 10.0f });
    EXPECT_FALSE (box->getToggleState()) << "the text is part of the button";

    // Focus shows a frame in the focus colour.
    box->grabKeyboardFocus();
    ASSERT_TRUE (box->hasKeyboardFocus (true));
    const auto shot = testsupport::takeSnapshot (*box, "check-box-focused", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (0, 10, juce::Colour (0xff4fa3ff), 4));
}

TEST (QVLCheckBox, TheFixtureCheckBoxes)
{
    // For a person to look at: every fixture check box, ticked and not.
    juce::Component holder;
    holder.setSize (200, 160);
    std::vector<std::unique_ptr<QVLCheckBox>> boxes;
    for (auto name : { "square", "noTickColour", "round", "right" })
    {
        boxes.push_back (createQVLCheckBox (fixtureRecord (name)));
        holder.addAndMakeVisible (*boxes.back());
    }
    boxes[0]->setToggleState (true, juce::dontSendNotification);
    boxes[2]->setToggleState (true, juce::dontSendNotification);
    boxes[3]->setToggleState (true, juce::dontSendNotification);
    boxes[1]->setEnabled (false);
    const auto shot = testsupport::takeSnapshot (holder, "check-boxes", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels ({ 12, 13, 14, 14 }, juce::Colour (0xfff0a030), 4), 5) << "the first tick";
    EXPECT_GT (shot.countPixels ({ 154, 103, 14, 14 }, juce::Colour (0xfff0a030), 4), 5) << "the right-hand tick";
}

TEST (QVLCheckBox, ScalesLikeEveryWidget)
{
    auto box = createQVLCheckBox (fixtureRecord ("right"));
    box->setScaleFactor (1.25, false);
    EXPECT_EQ (box->skinBounds, juce::Rectangle<int> (10, 100, 160, 20));
    EXPECT_FALSE (box->isTransformed());
    box->setScaleFactor (1.25, true);
    EXPECT_TRUE (box->isTransformed());
}
} // namespace qvlcheckboxtest
