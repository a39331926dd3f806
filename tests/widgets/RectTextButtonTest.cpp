#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/RectTextButton.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace recttextbuttontest
{
namespace
{
using widgettest::fixtureSkin;
using Look = RectTextButton::Look;

RectButtonShapeProperties filledShape (juce::Rectangle<float> bounds, juce::Colour colour, bool mouseOver = false)
{
    RectButtonShapeProperties shape;
    shape.bounds = bounds;
    shape.color = colour;
    shape.mouseOver = mouseOver;
    return shape;
}

RectButtonLabelProperties whiteLabel (const juce::String& text, juce::Rectangle<float> bounds, float fontSize = 14.0f)
{
    RectButtonLabelProperties label;
    label.text = text;
    label.bounds = bounds;
    label.color = juce::Colours::white;
    label.font = juce::Font (fixtureSkin().getTypeface ("_fdn_demi.stf"));
    label.fontSize = fontSize;
    label.textJustify = juce::Justification::centred;
    return label;
}

// The rows a snapshot paints in, top to bottom.
juce::Range<int> paintedRows (const testsupport::Snapshot& shot)
{
    int first = -1, last = -1;
    for (int y = 0; y < shot.image.getHeight(); ++y)
        for (int x = 0; x < shot.image.getWidth(); ++x)
            if (shot.pixelAt (x, y).getAlpha() > 40)
            {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return { first, last + 1 };
}

int strongestAlpha (const testsupport::Snapshot& shot)
{
    int strongest = 0;
    for (int y = 0; y < shot.image.getHeight(); ++y)
        for (int x = 0; x < shot.image.getWidth(); ++x)
            strongest = juce::jmax (strongest, static_cast<int> (shot.pixelAt (x, y).getAlpha()));
    return strongest;
}
}

//==============================================================================
TEST (RectTextButtonLooks, ChoiceTable)
{
    using S = juce::Button::ButtonState;
    const auto content = [] (std::initializer_list<int> looks) {
        std::array<bool, 6> has {};
        for (auto l : looks)
            has[static_cast<size_t> (l)] = true;
        return has;
    };
    const auto all = content ({ 0, 1, 2, 3, 4, 5 });
    const auto none = content ({});

    struct Case
    {
        const char* rule;
        bool toggleable, on, pressedLook;
        S state;
        std::array<bool, 6> has;
        int expected;
    };
    const Case cases[] = {
        { "plain at rest", false, false, false, S::buttonNormal, all, Look::normalLook },
        { "plain over, even empty", false, false, false, S::buttonOver, none, Look::overLook },
        { "plain down", false, true, true, S::buttonDown, all, Look::downLook },
        { "pressed look with content", true, false, true, S::buttonDown, all, Look::pressedLook },
        { "pressed look empty, on", true, true, true, S::buttonDown, content ({ 0, 1, 2, 3, 4 }), Look::downLook },
        { "pressed look empty, off", true, false, true, S::buttonDown, content ({ 0, 1, 2, 3, 4 }), Look::normalLook },
        { "pressed look off: down is over", true, false, false, S::buttonDown, all, Look::normalHoverLook },
        { "on at rest", true, true, false, S::buttonNormal, all, Look::downLook },
        { "on, hovered", true, true, false, S::buttonOver, all, Look::downHoverLook },
        { "on, hovered, no down-hover", true, true, false, S::buttonOver, content ({ 0, 1, 2, 3 }), Look::overLook },
        { "on, hovered, neither", true, true, false, S::buttonOver, content ({ 0, 1, 3 }), Look::downLook },
        { "off at rest", true, false, false, S::buttonNormal, none, Look::normalLook },
        { "off, hovered", true, false, false, S::buttonOver, all, Look::normalHoverLook },
        { "off, hovered, no normal-hover", true, false, false, S::buttonOver, content ({ 0, 2 }), Look::overLook },
        { "off, hovered, neither", true, false, false, S::buttonOver, content ({ 0, 3, 4 }), Look::normalLook },
    };
    for (const auto& c : cases)
        EXPECT_EQ (RectTextButton::chooseLook (c.toggleable, c.on, c.pressedLook, c.state, c.has), c.expected) << c.rule;
}

TEST (RectTextButtonLooks, EachPartChoosesItsLookSeparately)
{
    // Shapes only in the normal look, a label only in the over look: while
    // hovered, a toggleable button draws the normal shapes and the over label.
    RectTextButton button ("b");
    button.setToggleable (true);
    button.setBounds (0, 0, 100, 30);
    button.addShape (0, filledShape ({ 0, 0, 100, 30 }, juce::Colour (0xff34363c)));
    button.setStateLabel (1, whiteLabel ("OVER", { 0, 0, 100, 30 }));

    testsupport::WidgetWindow window (button);
    window.moveTo (button, { 50.0f, 15.0f });
    ASSERT_EQ (button.getState(), juce::Button::buttonOver);
    auto shot = testsupport::takeSnapshot (button, "rect-button-parts");
    EXPECT_TRUE (shot.hasColourAt (3, 3, juce::Colour (0xff34363c)));
    EXPECT_GT (shot.countPixels ({ 0, 0, 100, 30 }, juce::Colours::white, 40), 10);
    EXPECT_EQ (button.getName(), "OVER") << "the drawn text names the button";
}

//==============================================================================
TEST (RectTextButtonPainting, DownArrowFillsItsTriangle)
{
    RectTextButton button ("arrow");
    button.setBounds (0, 0, 90, 30);
    auto arrow = filledShape ({ 72, 11, 10, 6 }, juce::Colour (0xffe4e4e4));
    arrow.type = RectButtonShapeProperties::downArrow;
    button.addShape (0, arrow);

    auto shot = testsupport::takeSnapshot (button, "rect-button-arrow", testsupport::darkBackground);
    const juce::Colour fill (0xffe4e4e4);
    // The corners (72, 11) and (82, 11) and the tip (77, 17): the pixels just
    // inside them are filled, those just outside are not.
    EXPECT_TRUE (shot.hasColourAt (73, 11, fill, 12)) << "by the top-left corner";
    EXPECT_TRUE (shot.hasColourAt (80, 11, fill, 12)) << "by the top-right corner";
    EXPECT_TRUE (shot.hasColourAt (77, 15, fill, 12)) << "towards the tip";
    EXPECT_TRUE (shot.lacksColourAt (72, 11, testsupport::darkBackground, 12)) << "the corner pixel is partly covered";
    EXPECT_TRUE (shot.hasColourAt (77, 17, testsupport::darkBackground, 12)) << "nothing below the tip";
    EXPECT_TRUE (shot.hasColourAt (71, 11, testsupport::darkBackground, 12));
    EXPECT_TRUE (shot.hasColourAt (82, 11, testsupport::darkBackground, 12));
    EXPECT_TRUE (shot.hasColourAt (73, 15, testsupport::darkBackground, 12)) << "outside the slanted edge";
    EXPECT_TRUE (shot.hasColourAt (77, 10, testsupport::darkBackground, 12)) << "nothing above the top edge";
}

TEST (RectTextButtonPainting, ShapesOfColourZeroAreSkippedEvenWithAGradient)
{
    RectTextButton button ("skip");
    button.setBounds (0, 0, 40, 20);
    auto gradient = filledShape ({ 0, 0, 40, 20 }, juce::Colour());
    gradient.useGradient = true;
    gradient.gradient = { 0, 0, juce::Colours::red, 40, 0, juce::Colours::blue, false };
    button.addShape (0, gradient);
    EXPECT_EQ (testsupport::takeSnapshot (button, "rect-button-skipped").countPainted ({ 0, 0, 40, 20 }), 0);

    // With a colour the gradient paints, at the layer's opacity.
    button.clearShapes (0);
    gradient.color = juce::Colours::white;
    gradient.opacity = 0.5f;
    button.addShape (0, gradient);
    auto shot = testsupport::takeSnapshot (button, "rect-button-gradient");
    EXPECT_TRUE (shot.hasColourAt (0, 10, juce::Colours::red.withAlpha (0.5f), 12));
    EXPECT_TRUE (shot.hasColourAt (39, 10, juce::Colours::blue.withAlpha (0.5f), 12));
}

TEST (RectTextButtonPainting, LabelLinesFollowTheLabelHeight)
{
    const juce::String words ("ONE TWO THREE FOUR FIVE SIX SEVEN");
    RectTextButton oneLine ("one");
    oneLine.setBounds (0, 0, 80, 25);
    oneLine.setStateLabel (0, whiteLabel (words, { 0, 0, 80, 25 }));
    const auto one = paintedRows (testsupport::takeSnapshot (oneLine, "rect-button-label-25"));
    EXPECT_LE (one.getLength(), 16) << "25 pixels high in a 14-pixel font: one line";

    RectTextButton threeLines ("three");
    threeLines.setBounds (0, 0, 80, 50);
    threeLines.setStateLabel (0, whiteLabel (words, { 0, 0, 80, 50 }));
    const auto three = paintedRows (testsupport::takeSnapshot (threeLines, "rect-button-label-50"));
    EXPECT_GE (three.getLength(), 32) << "50 pixels high: three lines";
}

TEST (RectTextButtonPainting, LabelsDimToHalfAlphaWhileDisabled)
{
    RectTextButton button ("dim");
    button.setBounds (0, 0, 100, 30);
    button.setStateLabel (0, whiteLabel ("LABEL", { 0, 0, 100, 30 }, 20.0f));
    EXPECT_EQ (strongestAlpha (testsupport::takeSnapshot (button, "rect-button-enabled")), 255);

    button.setEnabled (false);
    EXPECT_NEAR (button.getAlpha(), 0.6f, 0.01f) << "the binding's disabled alpha";
    EXPECT_NEAR (strongestAlpha (testsupport::takeSnapshot (button, "rect-button-disabled")), 128, 2);

    button.disableDimming();
    EXPECT_FALSE (button.isDimmingWhenDisabled());
    EXPECT_EQ (strongestAlpha (testsupport::takeSnapshot (button, "rect-button-disabled-undimmed")), 255);
}

TEST (RectTextButtonPainting, DropShadowDrawsUnderTheText)
{
    const auto darkPixels = [] (const testsupport::Snapshot& shot) {
        int count = 0;
        for (int y = 0; y < shot.image.getHeight(); ++y)
            for (int x = 0; x < shot.image.getWidth(); ++x)
                if (shot.pixelAt (x, y).getAlpha() > 30 && shot.pixelAt (x, y).getBrightness() < 0.3f)
                    ++count;
        return count;
    };

    RectTextButton button ("shadow");
    button.setBounds (0, 0, 120, 30);
    auto label = whiteLabel ("SHADOW", { 0, 0, 120, 30 }, 18.0f);
    button.setStateLabel (0, label);
    auto plain = testsupport::takeSnapshot (button, "rect-button-no-shadow");
    EXPECT_EQ (darkPixels (plain), 0);

    label.useDropshadow = true;
    label.dropshadowColor = juce::Colours::black;
    label.dropshadowRadius = 3;
    label.dropshadowOffset = { 3, 3 };
    button.setStateLabel (0, label);
    auto shadowed = testsupport::takeSnapshot (button, "rect-button-shadow");
    EXPECT_GT (darkPixels (shadowed), 40);
    EXPECT_NEAR (shadowed.countPixels ({ 0, 0, 120, 30 }, juce::Colours::white, 40),
                 plain.countPixels ({ 0, 0, 120, 30 }, juce::Colours::white, 40), 30)
        << "the text itself is drawn as before";

    // A shadow whose radius is 0 leaves the text plain.
    label.dropshadowRadius = 0;
    button.setStateLabel (0, label);
    EXPECT_EQ (darkPixels (testsupport::takeSnapshot (button, "rect-button-shadow-radius-0")), 0);
}

// A repaint of a strip one or two pixels thin across a shadowed label (the
// window repaints such strips) draws the text in it as a whole repaint does,
// and the shadow's blur stays within its image (the sanitized builds report
// a blur that runs past it).
TEST (RectTextButtonPainting, AThinRepaintAcrossAShadowedLabel)
{
    RectTextButton button ("thin");
    button.setBounds (0, 0, 120, 30);
    auto label = whiteLabel ("SHADOW", { 0, 0, 120, 30 }, 18.0f);
    label.useDropshadow = true;
    label.dropshadowColor = juce::Colours::black;
    label.dropshadowRadius = 3;
    label.dropshadowOffset = { 3, 3 };
    button.setStateLabel (0, label);

    const auto paintClipped = [&button] (juce::Rectangle<int> clip, float scale) {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (120 * scale), juce::roundToInt (30 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (clip);
        button.paintEntireComponent (g, false);
        return image;
    };
    const auto whiteIn = [] (const juce::Image& image, juce::Rectangle<int> area) {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.9f && image.getPixelAt (x, y).getAlpha() > 200)
                    ++count;
        return count;
    };

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto whole = paintClipped ({ 0, 0, 120, 30 }, scale);
        const struct { juce::Rectangle<int> clip; const char* what; } strips[] = {
            { { 0, 14, 120, 1 }, "a row through the text" },
            { { 0, 15, 120, 2 }, "two rows through the text" },
            { { 0, 0, 120, 1 }, "the top row" },
            { { 0, 29, 120, 1 }, "the bottom row" },
            { { 60, 0, 1, 30 }, "a column through the text" },
            { { 30, 0, 2, 30 }, "two columns" },
            { { 119, 0, 1, 30 }, "the last column" },
        };
        for (const auto& strip : strips)
        {
            SCOPED_TRACE (juce::String (strip.what) + " at scale " + juce::String (scale));
            const auto thin = paintClipped (strip.clip, scale);
            const auto pixels = (strip.clip.toFloat() * scale).getSmallestIntegerContainer();
            // The strip's shadow is blurred from what lies near it only:
            // a few edge pixels of the text may come out lighter.
            const auto expected = whiteIn (whole, pixels);
            EXPECT_NEAR (whiteIn (thin, pixels), expected, 2 + expected / 20);
        }
    }
}

TEST (RectTextButtonPainting, PicturesAndCaption)
{
    RectTextButton button ("pictures");
    button.setBounds (0, 0, 100, 40);
    const auto* svg = fixtureSkin().getDrawable ("blocks/svg/amp.svg", false);
    button.addStateImage (0, svg, { 2, 2, 44, 33 }, 1.0f, false);
    button.addStateImage (3, svg, { 50, 2, 44, 33 }, 1.0f, false);
    button.addStateImage (1, nullptr, { 50, 2, 44, 33 }, 1.0f, false);
    EXPECT_EQ (button.getLook (Look::normalLook).images.size(), 1u);
    EXPECT_TRUE (button.getLook (Look::overLook).images.empty()) << "a null picture adds nothing";

    auto caption = whiteLabel ("CAPTION", { 0, 0, 100, 40 }, 16.0f);
    caption.font.setHeight (5.0f);
    button.setCaption (caption);
    EXPECT_EQ (button.getCaption().font.getHeight(), 16.0f) << "the font takes the font size";

    auto shot = testsupport::takeSnapshot (button, "rect-button-pictures", testsupport::darkBackground);
    EXPECT_GT (shot.countPainted ({ 2, 2, 44, 33 }) - shot.countPixels ({ 2, 2, 44, 33 }, testsupport::darkBackground), 30);
    EXPECT_GT (shot.countPixels ({ 0, 0, 100, 40 }, juce::Colours::white, 40), 10);
    EXPECT_EQ (button.getName(), "CAPTION");
    EXPECT_EQ (button.getTitle(), "CAPTION");
}

//==============================================================================
TEST (RectTextButtonTexts, SetTextLeavesThePressedLookAlone)
{
    RectTextButton button ("texts");
    button.setText ("Save");
    for (auto look : { Look::normalLook, Look::normalHoverLook, Look::overLook, Look::downLook, Look::downHoverLook })
        EXPECT_EQ (button.getLook (look).label.text, "Save") << look;
    EXPECT_TRUE (button.getLook (Look::pressedLook).label.text.isEmpty());
    EXPECT_EQ (button.getText(), "Save");

    button.setPressedLabel (whiteLabel ("Saving", { 0, 0, 10, 10 }, 11.0f));
    button.setText ("Store");
    EXPECT_EQ (button.getLook (Look::pressedLook).label.text, "Saving");
    EXPECT_EQ (button.getLook (Look::pressedLook).label.font.getHeight(), 11.0f);

    button.setStateLabelText (1, "Over", true);
    EXPECT_EQ (button.getStateLabel (1).text, "Over");
    button.setStateLabelText (2, "Down hover", true);
    EXPECT_EQ (button.getLook (Look::downHoverLook).label.text, "Down hover");
    EXPECT_EQ (button.getStateLabel (2).text, "Store") << "never the hover variant";
    button.setStateLabelText (3, "Nowhere", false);
    EXPECT_TRUE (button.getStateLabel (3).text.isEmpty());

    auto hoverLabel = whiteLabel ("Hover", { 0, 0, 10, 10 }, 9.0f);
    hoverLabel.mouseOver = true;
    button.setStateLabel (0, hoverLabel);
    EXPECT_EQ (button.getLook (Look::normalHoverLook).label.text, "Hover");
    EXPECT_EQ (button.getLook (Look::normalHoverLook).label.font.getHeight(), 9.0f);
    EXPECT_EQ (button.getStateLabel (0).text, "Store");

    button.setCaptionText ("Caption");
    EXPECT_EQ (button.getCaption().text, "Caption");
}

TEST (RectTextButtonTexts, ShapesPerStateAndTheFirstShapesColour)
{
    RectTextButton button ("shapes");
    button.addShape (0, filledShape ({}, juce::Colours::red));
    button.addShape (0, filledShape ({}, juce::Colours::green, true));
    button.addShape (1, filledShape ({}, juce::Colours::blue, true));
    button.addShape (2, filledShape ({}, juce::Colours::white, true));
    button.addShape (7, filledShape ({}, juce::Colours::black));
    EXPECT_EQ (button.getLook (Look::normalLook).shapes.size(), 1u);
    EXPECT_EQ (button.getLook (Look::normalHoverLook).shapes.size(), 1u);
    EXPECT_EQ (button.getLook (Look::overLook).shapes.size(), 1u) << "the over look has no hover variant";
    EXPECT_EQ (button.getLook (Look::downHoverLook).shapes.size(), 1u);
    EXPECT_TRUE (button.getLook (Look::downLook).shapes.empty());

    EXPECT_TRUE (button.setFirstShapeColour (0, juce::Colours::orange));
    EXPECT_EQ (button.getLook (Look::normalLook).shapes.front().color, juce::Colours::orange);
    EXPECT_FALSE (button.setFirstShapeColour (2, juce::Colours::orange)) << "the down look has none";

    button.clearShapes (0);
    EXPECT_TRUE (button.getLook (Look::normalLook).shapes.empty());
    EXPECT_TRUE (button.getLook (Look::normalHoverLook).shapes.empty());
    EXPECT_EQ (button.getLook (Look::overLook).shapes.size(), 1u);
}

//==============================================================================
TEST (RectTextButtonInput, PressedLookAndClickEvent)
{
    widgettest::EventRecorder<RectTextButton> button ("toggle");
    button.setBounds (0, 0, 100, 30);
    button.setToggleable (true);
    button.addShape (0, filledShape ({ 0, 0, 100, 30 }, juce::Colour (0xff34363c)));
    RectButtonStateLook pressed;
    pressed.shapes.push_back (filledShape ({ 0, 0, 100, 30 }, juce::Colour (0xff4fa3ff)));
    button.setPressedState (pressed);

    testsupport::WidgetWindow window (button);
    window.press (button, { 50.0f, 15.0f });
    EXPECT_TRUE (testsupport::takeSnapshot (button, "rect-button-held").hasColourAt (3, 3, juce::Colour (0xff34363c)))
        << "the pressed look is off until switched on";
    window.release (button, { 50.0f, 15.0f });
    EXPECT_TRUE (button.events.empty()) << "no click event set";
    EXPECT_FALSE (button.getToggleState()) << "clicks never flip the state";

    button.enablePressedState();
    button.setClickEvent (2);
    window.press (button, { 50.0f, 15.0f });
    EXPECT_TRUE (testsupport::takeSnapshot (button, "rect-button-pressed").hasColourAt (3, 3, juce::Colour (0xff4fa3ff)));
    window.release (button, { 50.0f, 15.0f });
    EXPECT_EQ (button.codes(), (std::vector<int> { 2 }));
    EXPECT_FALSE (button.events.back().synchronous);
}
} // namespace recttextbuttontest
