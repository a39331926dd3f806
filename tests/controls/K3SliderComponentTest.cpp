#include <gtest/gtest.h>

#include "BindingEventLog.h"
#include "ControlRecords.h"
#include "controls/K3SliderComponent.h"
#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using controltest::BindingEventLog;
using widgettest::shippedSkin;

FaderCtrlProperties readFader (const juce::String& attributes, FaderCtrlProperties record = {},
                               const SkinManager* skin = nullptr)
{
    return controltest::readFromXml (readSliderCtrlProperties, "<Widget name=\"slider\" " + attributes + "/>",
                                     record, skin);
}

FaderCtrlProperties shippedFaderRecord()
{
    return controltest::readShippedKind (readSliderCtrlProperties, "slider");
}

// A skin with two drawables: an SVG (a composite drawable) and a PNG (an
// image drawable).
struct TwoDrawableSkin
{
    TwoDrawableSkin()
    {
        const juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"40\">"
                                 "<rect width=\"12\" height=\"40\" fill=\"#4a4d55\"/></svg>";
        juce::MemoryInputStream svgStream (svg.toRawUTF8(), svg.getNumBytesAsUTF8(), false);
        skin.addDrawable ("art/slot.svg", &svgStream);

        juce::Image picture (juce::Image::ARGB, 12, 40, true);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (picture, png);
        juce::MemoryInputStream pngStream (png.getData(), png.getDataSize(), false);
        skin.addDrawable ("art/slot.png", &pngStream);
    }

    SkinManager skin;
};
}

//==============================================================================
TEST (FaderReader, IndicatorTypesAreTrimmedExactWords)
{
    const std::pair<const char*, int> table[] = {
        { "vertical", 0 },       { "vertical_inv", 1 }, { "horizontal", 2 }, { "horizontal_inv", 3 },
        { "h_center_out", 4 },   { "v_center_out", 5 }, { " v_center_out ", 5 }, { "Vertical", 2 },
        { "v_centre_out", 2 },   { "", 2 },
    };
    for (const auto& [text, expected] : table)
        EXPECT_EQ (readFader ("indicatorType=\"" + juce::String (text) + "\"").indicatorType, expected)
            << "'" << text << "'";
    EXPECT_EQ (readFader ("").indicatorType, 2) << "absent";
}

TEST (FaderReader, EachReadOverwritesItsFieldsButKeepsArtAndFonts)
{
    auto full = shippedFaderRecord();
    ASSERT_TRUE (full.loaded);
    EXPECT_EQ (full.bounds, juce::Rectangle<int> (0, 0, 60, 300)) << "from controlWidth and controlHeight";
    EXPECT_EQ (full.imageSlot, shippedSkin().getDrawable ("sliders/slot_v.svg", false));
    EXPECT_NE (full.imageFader, nullptr);
    EXPECT_EQ (full.slotRect, juce::Rectangle<float> (24.0f, 28.0f, 12.0f, 242.0f));
    EXPECT_EQ (full.faderTravelMin, 28);
    EXPECT_EQ (full.faderTravelMax, 248);
    EXPECT_TRUE (full.vertical);
    EXPECT_EQ (full.indicatorType, FaderCtrlProperties::indicatorVerticalCentreOut);
    EXPECT_EQ (full.indicatorCenter, 0.0f);
    EXPECT_EQ (full.fieldFont.getTypefacePtr(), shippedSkin().findTypeface ("_fdn_regular.stf"));

    // Read again from an element that names nothing: numbers, colours and
    // rectangles take their empty values, art and fonts stay.
    const auto again = readFader ("bounds=\"1,2,3,4\" imageSlot=\"sliders/no_such.svg\" fieldFont=\"no_such.stf\"", full);
    EXPECT_EQ (again.bounds, juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (again.imageSlot, full.imageSlot) << "an unknown name keeps the slot";
    EXPECT_EQ (again.imageFader, full.imageFader) << "an empty name keeps the head";
    EXPECT_EQ (again.fieldFont.getTypefacePtr(), full.fieldFont.getTypefacePtr());
    EXPECT_EQ (again.labelFont.getTypefacePtr(), full.labelFont.getTypefacePtr());
    EXPECT_EQ (again.slotRect, juce::Rectangle<float>());
    EXPECT_EQ (again.faderTravelMax, 0);
    EXPECT_FALSE (again.vertical);
    EXPECT_EQ (again.fieldColor.getARGB(), 0u);
    EXPECT_EQ (again.fieldMinHorzScaling, 1.0f);
    EXPECT_EQ (again.indicatorRadius, 1.0f);
    EXPECT_EQ (again.indicatorCenter, 0.5f);
    EXPECT_EQ (again.indicatorColor.getARGB(), 0u) << "absent: fully transparent";
    EXPECT_EQ (again.labelTextJustify, 0);
    EXPECT_EQ (again.modifier.bounds, full.modifier.bounds) << "no glyph child: the glyph stays";

    // Without skin or element nothing is read at all.
    FaderCtrlProperties untouched;
    auto element = parseXmlText ("<Widget name=\"slider\" bounds=\"1,2,3,4\"/>");
    readSliderCtrlProperties (nullptr, element.get(), untouched);
    readSliderCtrlProperties (&shippedSkin(), nullptr, untouched);
    EXPECT_FALSE (untouched.loaded);
    EXPECT_EQ (untouched.bounds, juce::Rectangle<int>());
    EXPECT_EQ (createK3SliderComponent (untouched, "31"), nullptr);
}

TEST (FaderReader, OnlyACompositeDrawableServesAsSlotOrHead)
{
    TwoDrawableSkin two;
    const auto svg = readFader ("imageSlot=\"art/slot.svg\" imageFader=\"art/slot.svg\"", {}, &two.skin);
    ASSERT_NE (svg.imageSlot, nullptr);
    EXPECT_EQ (svg.imageFader, svg.imageSlot);

    const auto png = readFader ("imageSlot=\"art/slot.png\"", svg, &two.skin);
    EXPECT_EQ (png.imageSlot, nullptr) << "an image drawable clears the slot";
    EXPECT_EQ (png.imageFader, svg.imageFader);

    auto fader = createK3SliderComponent (png, "31");
    ASSERT_NE (fader, nullptr);
    EXPECT_NE (fader->getThumb(), nullptr) << "the head still comes";
}

//==============================================================================
TEST (FaderFactory, MakesTheFaderFromTheRecord)
{
    auto record = shippedFaderRecord();
    record.labelTextRect = { 0, 280, 0, 0 };
    record.background = juce::Image (juce::Image::ARGB, 4, 4, true);
    record.backgroundRect = { 0, 0, 60, 300 };
    auto fader = createK3SliderComponent (record, "250");
    ASSERT_NE (fader, nullptr);

    EXPECT_EQ (fader->getBounds(), juce::Rectangle<int> (0, 0, 60, 300));
    EXPECT_EQ (fader->getLabelArea(), juce::Rectangle<int> (0, 280, 60, 300)) << "a size of 0 takes the fader's";
    EXPECT_EQ (fader->getParamName(), "250");
    EXPECT_TRUE (fader->getWantsKeyboardFocus());
    EXPECT_TRUE (fader->isVertical());
    EXPECT_EQ (fader->getTravelMinimum(), 28);
    EXPECT_EQ (fader->getTravelMaximum(), 248);
    ASSERT_NE (fader->getThumb(), nullptr);
    EXPECT_EQ (fader->getThumb()->getBounds().getX(), 10);
    EXPECT_EQ (fader->getThumb()->getWidth(), 40);

    auto* field = fader->getReadout();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getBounds(), record.fieldRect);
    EXPECT_EQ (field->getBackgroundColour(), record.fieldColor);
    EXPECT_EQ (field->getTextColour(), record.fieldFontColor);
    EXPECT_EQ (field->getHoverTextColour(), record.fieldFontColor);

    EXPECT_EQ (fader->getIndicatorMode(), FaderCtrlProperties::indicatorVerticalCentreOut);
    EXPECT_EQ (fader->getModifierGlyphStyle().bounds, record.modifier.bounds);

    // The value moves the head along its travel: 1 at the top.
    fader->setValueAndText (1.0f, "12.0");
    EXPECT_EQ (fader->getThumb()->getY(), 28);
    fader->setValueAndText (0.0f, "-12.0");
    EXPECT_EQ (fader->getThumb()->getY(), 248);
}

TEST (FaderPainting, TheGlyphFollowsTheModifierState)
{
    auto fader = createK3SliderComponent (shippedFaderRecord(), "250");
    ASSERT_NE (fader, nullptr);
    fader->setValueAndText (0.5f, "0.0");
    const auto glyph = fader->getModifierGlyphStyle();
    const auto centre = glyph.bounds.getCentre().toInt();
    const auto area = glyph.bounds.expanded (1.0f).getSmallestIntegerContainer();

    const auto none = testsupport::takeSnapshot (*fader, "k3-fader-glyph-none", testsupport::darkBackground);
    EXPECT_EQ (none.countPixels (area, glyph.offColor, 40), 0);
    EXPECT_EQ (none.countPixels (area, glyph.onColor, 40), 0);

    fader->setModifiable (true);
    fader->setModifierEnabled (true);
    const auto on = testsupport::takeSnapshot (*fader, "k3-fader-glyph-on", testsupport::darkBackground);
    EXPECT_TRUE (on.hasColourAt (centre.x, centre.y, glyph.onColor, 8));

    fader->setModifierEnabled (false);
    const auto off = testsupport::takeSnapshot (*fader, "k3-fader-glyph-off", testsupport::darkBackground);
    EXPECT_TRUE (off.hasColourAt (centre.x, centre.y, testsupport::darkBackground, 8)) << "the ring's inside";
    EXPECT_GT (off.countPixels (area, glyph.offColor, 40), 0);
}

TEST (FaderEvents, TheToolkitFaderReportsThroughTheBinding)
{
    auto fader = createK3SliderComponent (shippedFaderRecord(), "250");
    ASSERT_NE (fader, nullptr);
    fader->setTopLeftPosition (10, 10);
    fader->setValueAndText (0.5f, "0.0");
    testsupport::WidgetWindow window (*fader);
    BindingEventLog events (*fader);

    window.click (*fader, { 30.0f, 290.0f });
    EXPECT_EQ (events.take(), (std::vector<int> { 1 })) << "focus by a click";

    const auto headY = (float) fader->getThumb()->getBounds().getCentreY();
    window.drag (*fader, { 30.0f, headY }, { 30.0f, headY - 40.0f });
    auto codes = events.take();
    ASSERT_FALSE (codes.empty());
    EXPECT_EQ (codes.back(), 4);
    EXPECT_GT (fader->getValueProportion(), 0.6f);

    window.wheel (*fader, { 30.0f, 150.0f }, -0.25f);
    EXPECT_EQ (events.take(), (std::vector<int> { 7 }));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (events.take(), (std::vector<int> { 5 }));

    fader->setModifiable (true);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('m')));
    EXPECT_EQ (events.take(), (std::vector<int> { 3 }));
}
