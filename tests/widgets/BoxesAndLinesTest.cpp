#include <gtest/gtest.h>

#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "widgets/QVLControlField.h"
#include "widgets/QVLLine.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;

std::unique_ptr<juce::XmlElement> element (const juce::String& xml)
{
    auto parsed = parseXmlText (xml);
    EXPECT_NE (parsed, nullptr) << xml;
    return parsed;
}

// Paints whatever the test hands it, at a given size.
struct Canvas final : juce::Component
{
    Canvas (int width, int height, std::function<void (juce::Graphics&)> painter) : paintWith (std::move (painter))
    {
        setSize (width, height);
    }
    void paint (juce::Graphics& g) override { paintWith (g); }
    std::function<void (juce::Graphics&)> paintWith;
};

BoxProperties fixtureBox (const juce::String& name)
{
    BoxProperties box;
    readBoxProperties (fixtureWidget ("Boxes", name), box);
    return box;
}

ShapeSlotProperties fixtureSlot (const juce::String& name)
{
    ShapeSlotProperties slot;
    readShapeSlotProperties (fixtureWidget ("Boxes", name), slot);
    return slot;
}

// A slot moved to the origin of its own canvas.
ShapeSlotProperties atOrigin (ShapeSlotProperties slot)
{
    slot.bounds.setPosition (0.0f, 0.0f);
    return slot;
}
}

//==============================================================================
TEST (BoxProperties, TheReaderFillsEveryAttributeAndClearsFirst)
{
    const auto box = fixtureBox ("panel");
    EXPECT_EQ (box.radius, 6.0f);
    EXPECT_EQ (box.fillColor.getARGB(), 0xff2a2b30u);
    EXPECT_TRUE (box.gradientValid);
    EXPECT_FALSE (box.gradientVertical);
    EXPECT_EQ (box.gradientColor1.getARGB(), 0x304fa3ffu);
    EXPECT_EQ (box.gradientColor2.getARGB(), 0x004fa3ffu);
    EXPECT_EQ (box.gradientOffset1, 140.0f);
    EXPECT_EQ (box.gradientOffset2, 260.0f);
    EXPECT_EQ (box.stroke, 1.0f);
    EXPECT_EQ (box.strokeColor.getARGB(), 0xff4a4d55u);
    EXPECT_EQ (box.bounds, juce::Rectangle<float> (140, 10, 120, 60));
    EXPECT_EQ (box.boundsDivider1, juce::Rectangle<float> (180, 14, 1, 52));
    EXPECT_EQ (box.boundsDivider2, juce::Rectangle<float> (220, 14, 1, 52));
    EXPECT_EQ (box.dividerColor.getARGB(), 0xff5a5d66u);
    EXPECT_EQ (box.dividerRadius, 0.0f);

    // A second read from an element without attributes leaves nothing behind.
    auto reused = box;
    const auto bare = element ("<Widget name=\"bare\"/>");
    readBoxProperties (bare.get(), reused);
    EXPECT_EQ (reused.fillColor.getARGB(), 0u);
    EXPECT_FALSE (reused.gradientValid);
    EXPECT_TRUE (reused.bounds.isEmpty());
    EXPECT_EQ (reused.radius, 0.0f);
}

TEST (BoxProperties, WithoutAnElementTheRecordIsZeroAndPaintsNothing)
{
    auto box = fixtureBox ("panel");
    readBoxProperties (nullptr, box);
    EXPECT_EQ (box.fillColor.getARGB(), 0u);
    EXPECT_EQ (box.strokeColor.getARGB(), 0u);
    EXPECT_EQ (box.dividerColor.getARGB(), 0u);
    EXPECT_FALSE (box.gradientValid);
    EXPECT_TRUE (box.bounds.isEmpty());

    box.bounds = { 0, 0, 40, 40 };   // even with a place to paint
    Canvas canvas (40, 40, [&] (juce::Graphics& g) { paintBox (g, box); });
    EXPECT_EQ (testsupport::takeSnapshot (canvas, "box-without-element").countPainted ({ 0, 0, 40, 40 }), 0);
}

TEST (BoxProperties, AnOutlineOnlyBoxPaintsNoFill)
{
    auto box = fixtureBox ("outline");
    box.bounds = { 1.5f, 1.5f, 117.0f, 57.0f };   // the 1-pixel outline covers whole pixels
    Canvas canvas (120, 60, [&] (juce::Graphics& g) { paintBox (g, box); });
    const auto shot = testsupport::takeSnapshot (canvas, "box-outline-only");

    EXPECT_TRUE (shot.hasColourAt (60, 1, juce::Colour (0xff4a4d55)));
    EXPECT_TRUE (shot.hasColourAt (1, 30, juce::Colour (0xff4a4d55)));
    EXPECT_TRUE (shot.hasColourAt (118, 30, juce::Colour (0xff4a4d55)));
    EXPECT_EQ (shot.countPainted ({ 4, 4, 112, 52 }), 0);
}

TEST (BoxProperties, PanelsAndSlotsOfTheFixtureSkin)
{
    // For a person to look at: the fixture's boxes and slots on the window background.
    Canvas canvas (280, 100, [] (juce::Graphics& g) {
        for (auto name : { "outline", "panel" })
            paintBox (g, fixtureBox (name));
        for (auto name : { "slotEllipse", "slotRounded", "slotPlain" })
            paintShapeSlot (g, fixtureSlot (name));
    });
    const auto shot = testsupport::takeSnapshot (canvas, "boxes-and-slots", testsupport::darkBackground);

    EXPECT_TRUE (shot.hasColourAt (180, 40, juce::Colour (0xff5a5d66), 20)) << "divider 1";
    EXPECT_TRUE (shot.hasColourAt (220, 40, juce::Colour (0xff5a5d66), 20)) << "divider 2";
    EXPECT_TRUE (shot.hasColourAt (255, 40, juce::Colour (0xff2a2b30), 4)) << "fill, where the gradient has faded";
    EXPECT_TRUE (shot.pixelAt (145, 40).getBlue() > 0x40) << "fill under the gradient's blue end";
    EXPECT_TRUE (shot.hasColourAt (60, 40, testsupport::darkBackground)) << "the outline box is not filled";
}

TEST (BoxProperties, AVerticalGradientRunsAlongY)
{
    BoxProperties box;
    box.bounds = { 0, 0, 20, 100 };
    box.gradientValid = true;
    box.gradientVertical = true;
    box.gradientColor1 = juce::Colours::white;
    box.gradientColor2 = juce::Colours::black;
    box.gradientOffset1 = 0.0f;
    box.gradientOffset2 = 100.0f;
    Canvas canvas (20, 100, [&] (juce::Graphics& g) { paintBox (g, box); });
    const auto shot = testsupport::takeSnapshot (canvas, "box-vertical-gradient");

    EXPECT_GT (shot.pixelAt (10, 2).getBrightness(), 0.9f);
    EXPECT_LT (shot.pixelAt (10, 97).getBrightness(), 0.1f);
    EXPECT_TRUE (shot.hasColourAt (2, 50, shot.pixelAt (17, 50), 2)) << "the same along x";
}

//==============================================================================
TEST (ShapeSlotProperties, TheReaderSetsFieldsButDoesNotReset)
{
    const auto slot = fixtureSlot ("slotEllipse");
    EXPECT_EQ (slot.fillColor.getARGB(), 0xfff0a030u);
    EXPECT_EQ (slot.radius, 10.0f);
    EXPECT_EQ (slot.bounds, juce::Rectangle<float> (10, 80, 10, 10));
    EXPECT_EQ (slot.deltaX, 3);
    EXPECT_EQ (slot.deltaY, -2);

    auto kept = slot;
    readShapeSlotProperties (nullptr, kept);
    EXPECT_EQ (kept.fillColor, slot.fillColor);
    EXPECT_EQ (kept.bounds, slot.bounds);

    const auto noBounds = element ("<Widget radius=\"2\"/>");
    readShapeSlotProperties (noBounds.get(), kept);
    EXPECT_EQ (kept.bounds, slot.bounds) << "an absent bounds keeps the old one";
    EXPECT_EQ (kept.radius, 2.0f);
    EXPECT_EQ (kept.fillColor.getARGB(), 0u) << "an absent colour reads as 0";
    EXPECT_EQ (kept.deltaX, 0);
}

TEST (ShapeSlotProperties, TheRadiusChoosesEllipseRoundedOrPlain)
{
    struct Case
    {
        const char* name;
        float radius;
        bool cornerPainted;        // pixel (0, 0)
        bool nearCornerPainted;    // pixel (2, 1)
    };
    const Case cases[] = {
        { "slot-ellipse", 10.0f, false, false },    // radius at least the height
        { "slot-rounded", 4.0f, false, true },
        { "slot-plain", 0.0f, true, true },
    };

    for (const auto& c : cases)
    {
        ShapeSlotProperties slot;
        slot.fillColor = juce::Colours::white;
        slot.bounds = { 0, 0, 30, 10 };
        slot.radius = c.radius;
        Canvas canvas (30, 10, [&] (juce::Graphics& g) { paintShapeSlot (g, slot); });
        const auto shot = testsupport::takeSnapshot (canvas, c.name);

        EXPECT_EQ (shot.pixelAt (0, 0).getAlpha() > 128, c.cornerPainted) << c.name;
        EXPECT_EQ (shot.pixelAt (2, 1).getAlpha() > 128, c.nearCornerPainted) << c.name;
        EXPECT_TRUE (shot.hasColourAt (15, 5, juce::Colours::white)) << c.name;
    }

    // The fixture's 10 x 10 slot with radius 10 is a circle.
    const auto circle = atOrigin (fixtureSlot ("slotEllipse"));
    Canvas canvas (10, 10, [&] (juce::Graphics& g) { paintShapeSlot (g, circle); });
    const auto shot = testsupport::takeSnapshot (canvas, "slot-circle");
    EXPECT_LT (shot.pixelAt (0, 0).getAlpha(), 64);
    EXPECT_LT (shot.pixelAt (9, 9).getAlpha(), 64);
    EXPECT_TRUE (shot.hasColourAt (5, 5, juce::Colour (0xfff0a030)));
}

TEST (QVLCircle, FillsItsRectangleAsAnEllipse)
{
    QVLCircle circle;
    circle.setSize (20, 20);
    circle.colour = juce::Colour (0xff4fa3ff);
    circle.area = { 0, 0, 20, 20 };
    const auto shot = testsupport::takeSnapshot (circle, "circle");
    EXPECT_TRUE (shot.hasColourAt (10, 10, circle.colour));
    EXPECT_LT (shot.pixelAt (0, 0).getAlpha(), 64);
}

//==============================================================================
TEST (LineProperties, TheReaderResetsAndReadsEveryAttribute)
{
    LineProperties line;
    readLineProperties (&fixtureSkin(), fixtureWidget ("Lines", "dashed"), line);
    EXPECT_EQ (line.bounds, juce::Rectangle<int> (10, 24, 200, 8));
    EXPECT_EQ (line.ptStartX, 0.0f);
    EXPECT_EQ (line.ptStartY, 4.0f);
    EXPECT_EQ (line.ptStopX, 200.0f);
    EXPECT_EQ (line.ptStopY, 4.0f);
    EXPECT_EQ (line.color.getARGB(), 0xff4fa3ffu);
    EXPECT_EQ (line.lineThickness, 2.0f);
    EXPECT_EQ (line.dashLengths, juce::Array<float> ({ 4.0f, 2.0f }));

    readLineProperties (&fixtureSkin(), fixtureWidget ("Lines", "noThickness"), line);
    EXPECT_EQ (line.lineThickness, 0.0f) << "an absent thickness reads as 0, not the record's 1";
    EXPECT_TRUE (line.dashLengths.isEmpty());

    const auto noColour = element ("<Widget bounds=\"0,0,10,10\"/>");
    readLineProperties (&fixtureSkin(), noColour.get(), line);
    EXPECT_EQ (line.color.getARGB(), 0u) << "an absent colour gives a transparent line";

    readLineProperties (nullptr, fixtureWidget ("Lines", "dashed"), line);
    EXPECT_EQ (line.color.getARGB(), 0xff000000u);
    EXPECT_EQ (line.lineThickness, 1.0f);
    EXPECT_TRUE (line.bounds.isEmpty());
}

TEST (LineProperties, DashLengthsSplitAtCommasSemicolonsAndBlanks)
{
    struct Case
    {
        const char* text;
        juce::Array<float> lengths;
    };
    const Case cases[] = {
        { "4;2", { 4.0f, 2.0f } },
        { "3,1.5", { 3.0f, 1.5f } },
        { "6 2 1 2", { 6.0f, 2.0f, 1.0f, 2.0f } },
        { "4, 2", { 4.0f, 0.0f, 2.0f } },      // the blank after the comma is a separator too
        { "4;", { 4.0f, 0.0f } },
        { "dash", { 0.0f } },
    };

    for (const auto& c : cases)
    {
        auto xml = juce::XmlElement ("Widget");
        xml.setAttribute ("dashLengths", c.text);
        LineProperties line;
        readLineProperties (&fixtureSkin(), &xml, line);
        EXPECT_EQ (line.dashLengths, c.lengths) << c.text;
    }
}

TEST (QVLLine, DashesFourOnTwoOff)
{
    LineProperties record;
    readLineProperties (&fixtureSkin(), fixtureWidget ("Lines", "dashed"), record);
    auto line = createQVLLine (record);
    EXPECT_EQ (line->getBounds(), juce::Rectangle<int> (10, 24, 200, 8));
    const auto shot = testsupport::takeSnapshot (*line, "line-dashed");

    const juce::Colour blue (0xff4fa3ff);
    for (int x : { 1, 2, 7, 8, 13, 14, 19 })
        EXPECT_TRUE (shot.hasColourAt (x, 3, blue)) << "on at " << x;
    for (int x : { 4, 5, 10, 11, 16, 17 })
        EXPECT_EQ (shot.pixelAt (x, 3).getAlpha(), 0) << "off at " << x;
}

TEST (QVLLine, ADashPatternThatCannotAdvanceDrawsASolidLine)
{
    // JUCE's dashing would loop for ever over lengths that add up to nothing.
    for (auto pattern : { "0", "0;0", ";", "4;-4" })
    {
        auto xml = juce::XmlElement ("Widget");
        xml.setAttribute ("bounds", "0,0,50,4");
        xml.setAttribute ("ptStopX", "50");
        xml.setAttribute ("ptStartY", "2");
        xml.setAttribute ("ptStopY", "2");
        xml.setAttribute ("lineThickness", "2");
        xml.setAttribute ("color", "white");
        xml.setAttribute ("dashLengths", pattern);
        LineProperties record;
        readLineProperties (&fixtureSkin(), &xml, record);
        auto line = createQVLLine (record);
        const auto shot = testsupport::takeSnapshot (*line, "line-degenerate-dashes");
        EXPECT_EQ (shot.countPixels ({ 0, 1, 50, 2 }, juce::Colours::white), 100) << pattern;
    }
}

TEST (QVLLine, TheFixtureLines)
{
    // For a person to look at.
    juce::Component holder;
    holder.setSize (220, 52);
    std::vector<std::unique_ptr<QVLLine>> lines;
    for (auto name : { "solid", "dashed", "noThickness" })
    {
        LineProperties record;
        readLineProperties (&fixtureSkin(), fixtureWidget ("Lines", name), record);
        lines.push_back (createQVLLine (record));
        holder.addAndMakeVisible (*lines.back());
    }
    const auto shot = testsupport::takeSnapshot (holder, "lines", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (100, 13, juce::Colour (0xff4a4d55)));
    EXPECT_TRUE (shot.hasColourAt (100, 42, testsupport::darkBackground)) << "thickness 0 draws nothing";
}

//==============================================================================
TEST (ControlFieldProperties, TheReaderTakesTheBoxAndBothLabels)
{
    ControlFieldProperties record;
    readControlFieldProperties (&fixtureSkin(), fixtureWidget ("ControlFields", "group"), record);
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (10, 10, 240, 90));
    EXPECT_TRUE (record.useAlpha);
    EXPECT_FLOAT_EQ (record.alphaDisabled, 0.6f);
    EXPECT_EQ (record.fieldControl.fillColor.getARGB(), 0xff2a2b30u);
    EXPECT_EQ (record.fieldControl.radius, 6.0f);
    EXPECT_TRUE (record.label.loaded);
    EXPECT_EQ (record.label.text, "DRIVE");
    EXPECT_TRUE (record.label2.loaded);
    EXPECT_EQ (record.label2.text, "Channel A");

    const auto other = element ("<Widget bounds=\"1,2,3,4\"><Widget name=\"caption\" text=\"x\"/></Widget>");
    readControlFieldProperties (&fixtureSkin(), other.get(), record);
    EXPECT_FALSE (record.useAlpha);
    EXPECT_FLOAT_EQ (record.alphaDisabled, 0.66f);
    EXPECT_FALSE (record.label.loaded) << "children with other names are ignored";
    EXPECT_EQ (record.fieldControl.fillColor.getARGB(), 0u);

    readControlFieldProperties (nullptr, fixtureWidget ("ControlFields", "group"), record);
    EXPECT_TRUE (record.bounds.isEmpty());
    EXPECT_FLOAT_EQ (record.alphaDisabled, 0.66f);
}

TEST (QVLControlField, ABoxWithoutBoundsCoversTheWholeField)
{
    ControlFieldProperties record;
    readControlFieldProperties (&fixtureSkin(), fixtureWidget ("ControlFields", "wholeField"), record);
    auto field = createQVLControlField (record);

    EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (10, 110, 240, 60));
    EXPECT_EQ (field->getProperties().fieldControl.bounds, juce::Rectangle<float> (0, 0, 240, 60));
    ASSERT_NE (field->getLabel(), nullptr);
    EXPECT_EQ (field->getLabel()->getText(), "Whole field");
    EXPECT_TRUE (field->getLabel()->isVisible());
    EXPECT_EQ (field->getLabel()->getParentComponent(), field.get());

    const auto shot = testsupport::takeSnapshot (*field, "control-field-whole", testsupport::darkBackground);
    const juce::Colour accent (0xff4fa3ff);
    EXPECT_TRUE (shot.hasColourAt (120, 0, accent, 30)) << "outline along the top";
    EXPECT_TRUE (shot.hasColourAt (239, 30, accent, 30)) << "outline along the right edge";
    EXPECT_TRUE (shot.hasColourAt (120, 59, accent, 30)) << "outline along the bottom";
}

TEST (QVLControlField, ADisabledFieldPaintsItsColoursAtTheDisabledAlpha)
{
    ControlFieldProperties record;
    record.bounds = { 0, 0, 100, 40 };
    record.fieldControl.stroke = 2.0f;
    record.fieldControl.strokeColor = juce::Colour (0xff4fa3ff);
    record.useAlpha = true;
    record.alphaDisabled = 0.6f;

    QVLControlField field;
    field.applyProperties (record);

    auto enabled = testsupport::takeSnapshot (field, "control-field-enabled");
    EXPECT_TRUE (enabled.hasColourAt (50, 0, juce::Colour (0xff4fa3ff), 2));

    field.setEnabled (false);
    auto disabled = testsupport::takeSnapshot (field, "control-field-disabled");
    EXPECT_TRUE (disabled.hasColourAt (50, 0, juce::Colour (0xff4fa3ff).withAlpha (static_cast<juce::uint8> (153)), 2));
    EXPECT_EQ (disabled.countPainted ({ 2, 2, 96, 36 }), 0) << "no fill";

    // A disabled parent dims the field too.
    field.setEnabled (true);
    juce::Component parent;
    parent.setSize (100, 40);
    parent.addAndMakeVisible (field);
    parent.setEnabled (false);
    auto dimmedByParent = testsupport::takeSnapshot (field, "control-field-parent-disabled");
    EXPECT_EQ (dimmedByParent.pixelAt (50, 0).getAlpha(), 153);

    // Without use disabled alpha the colours stay.
    field.setDisabledAlpha (false, 0.6f);
    EXPECT_EQ (testsupport::takeSnapshot (field, "control-field-no-alpha").pixelAt (50, 0).getAlpha(), 255);
}

TEST (QVLControlField, TheFixtureGroupWithItsLabels)
{
    ControlFieldProperties record;
    readControlFieldProperties (&fixtureSkin(), fixtureWidget ("ControlFields", "group"), record);
    QVLControlField field;
    field.applyProperties (record);
    ASSERT_NE (field.getLabel2(), nullptr);
    EXPECT_EQ (field.getLabel2()->getText(), "Channel A");

    // Applying again replaces both labels.
    auto* firstLabel = field.getLabel();
    record.label.text = "TONE";
    field.applyProperties (record);
    EXPECT_NE (field.getLabel(), firstLabel);
    EXPECT_EQ (field.getLabel()->getText(), "TONE");
    EXPECT_EQ (field.getNumChildComponents(), 2);

    auto shot = testsupport::takeSnapshot (field, "control-field-group", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (120, 50, juce::Colour (0xff2a2b30), 4)) << "fill";
    EXPECT_TRUE (shot.hasColourAt (120, 28, juce::Colour (0xff4a4d55), 30)) << "divider";
    EXPECT_GT (shot.countPixels ({ 8, 4, 60, 22 }, juce::Colour (0xffe4e4e4), 40), 0) << "caption text";

    field.setEnabled (false);
    testsupport::takeSnapshot (field, "control-field-group-disabled", testsupport::darkBackground);
}
