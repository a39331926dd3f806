#include <gtest/gtest.h>

#include "platform/UserPrompts.h"
#include "widgets/SkinButtonFactories.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLToggleButton.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;
using widgettest::widgetElement;


std::unique_ptr<QVLDrawableButton> imageButton (const juce::String& attributes, bool anyMouseButton = false)
{
    return createDrawableButtonFromSkin (&fixtureSkin(), widgetElement (attributes).get(), "image", nullptr, anyMouseButton);
}

std::unique_ptr<QVLPaintedButton> paintedButton (const juce::String& attributes)
{
    return createPaintedButtonFromSkin (&fixtureSkin(), widgetElement (attributes).get());
}

std::unique_ptr<QVLToggleButton> imageToggle (const juce::String& attributes)
{
    return createImageToggleFromSkin (&fixtureSkin(), widgetElement (attributes).get());
}

juce::Image skinImage (const juce::String& name)
{
    return fixtureSkin().getImage (SkinManager::hashName (name));
}

// The image the button shows now: its drawable child.
juce::Image shownImage (const juce::Component& button)
{
    for (auto* child : button.getChildren())
        if (auto* image = dynamic_cast<const juce::DrawableImage*> (child))
            return image->getImage();
    return {};
}

// The image a drawable shows, as a DrawableImage.
juce::Image imageOf (const juce::Drawable* drawable)
{
    auto* image = dynamic_cast<const juce::DrawableImage*> (drawable);
    return image != nullptr ? image->getImage() : juce::Image();
}

struct Clicks final : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++count; }
    int count = 0;
};
}

//==============================================================================
TEST (ImageButtonFromSkin, NullInputsMakeNothing)
{
    EXPECT_EQ (createDrawableButtonFromSkin (nullptr, widgetElement ("").get(), "n", nullptr, false), nullptr);
    EXPECT_EQ (createDrawableButtonFromSkin (&fixtureSkin(), nullptr, "n", nullptr, false), nullptr);
    EXPECT_EQ (createPaintedButtonFromSkin (nullptr, widgetElement ("").get()), nullptr);
    EXPECT_EQ (createImageToggleFromSkin (&fixtureSkin(), nullptr), nullptr);
}

TEST (ImageButtonFromSkin, AnUpImageAloneServesTheNormalStates)
{
    auto button = createDrawableButtonFromSkin (&fixtureSkin(), fixtureWidget ("ImageButtons", "upOnly"), "amp", nullptr,
                                                false);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getName(), "amp");
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (5, 6, 24, 24)) << "the size of the up image";
    EXPECT_EQ (button->getStyle(), juce::DrawableButton::ImageStretched) << "no style: stretched";

    const auto up = skinImage ("blocks/menu/amp.png");
    EXPECT_EQ (imageOf (button->getNormalImage()), up);
    button->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (imageOf (button->getNormalImage()), up) << "normal-on falls back to the up image";

    // Without a disabled or down image the disabled look is the framework's faded normal image.
    button->setEnabled (false);
    ASSERT_NE (button->getCurrentImage(), nullptr);
}

TEST (ImageButtonFromSkin, StylesAndFallbacks)
{
    struct Case
    {
        const char* style;
        int expected;
    };
    const Case cases[] = {
        { "style=\"imagestretched\"", juce::DrawableButton::ImageStretched },
        { "style=\"ImageFitted\"", juce::DrawableButton::ImageFitted },
        { "style=\"IMAGEONBUTTONBACKGROUND\"", juce::DrawableButton::ImageOnButtonBackground },
        { "style=\"Tiled\"", juce::DrawableButton::ImageRaw },
        { "style=\"\"", juce::DrawableButton::ImageStretched },
        { "", juce::DrawableButton::ImageStretched },
    };
    for (const auto& c : cases)
        EXPECT_EQ (imageButton (juce::String ("upImage=\"blocks/menu/amp.png\" ") + c.style)->getStyle(), c.expected)
            << c.style;

    // A down image stands in for a missing disabled image; explicit bounds win.
    auto button = imageButton ("bounds=\"1,2,50,40\" upImage=\"blocks/bg/amp.png\" downImage=\"blocks/bg/bypassed.png\" "
                               "toolTip=\"Amp\"");
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (1, 2, 50, 40));
    EXPECT_EQ (button->getTooltip(), "Amp");
    button->setEnabled (false);
    EXPECT_EQ (shownImage (*button), skinImage ("blocks/bg/bypassed.png"));

    // A missing image still makes a drawable: the placeholder.
    auto missing = imageButton ("upImage=\"nowhere.png\"");
    EXPECT_EQ (imageOf (missing->getNormalImage()), skinImage ("missing_image_release.png"));
    EXPECT_EQ (missing->getWidth(), skinImage ("missing_image_release.png").getWidth());
}

TEST (ImageButtonFromSkin, CaptionOnlyWithItsRectangle)
{
    auto noRect = imageButton ("upImage=\"blocks/bg/amp.png\" labelFont=\"_fdn_demi.stf\" labelFontSize=\"13\"");
    EXPECT_EQ (noRect->getCaption(), nullptr);

    auto button = imageButton ("upImage=\"blocks/bg/amp.png\" labelTextRect=\"0,62,0,20\" labelFont=\"_fdn_demi.stf\" "
                               "labelFontSize=\"13\" labelFontColor=\"ffe4e4e4\" labelFontColorDown=\"ff4fa3ff\"");
    auto* caption = button->getCaption();
    ASSERT_NE (caption, nullptr);
    EXPECT_EQ (caption->getBounds(), juce::Rectangle<int> (0, 62, 110, 20)) << "as wide as the button";
    EXPECT_EQ (caption->getFont().getHeight(), 13.0f);
    EXPECT_EQ (caption->getFont().getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_demi.stf"));
    EXPECT_EQ (caption->getJustificationType().getFlags(), 0) << "no justification given";

    testsupport::WidgetWindow window (*button);
    window.moveTo (*button, { 50.0f, 30.0f });
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), juce::Colour (0xffe4e4e4)) << "over defaults to the colour";
    window.press (*button, { 50.0f, 30.0f });
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), juce::Colour (0xff4fa3ff));
    window.release (*button, { 50.0f, 30.0f });
}

TEST (ImageButtonFromSkin, ListenerAndMouseButtons)
{
    Clicks leftOnly, anyButton;
    auto left = createDrawableButtonFromSkin (&fixtureSkin(), widgetElement ("upImage=\"blocks/bg/amp.png\"").get(), "l",
                                              &leftOnly, false);
    auto any = createDrawableButtonFromSkin (&fixtureSkin(), widgetElement ("positionX=\"120\" upImage=\"blocks/bg/amp.png\"").get(),
                                             "a", &anyButton, true);
    testsupport::WidgetWindow window (240, 90);
    window.add (*left);
    window.add (*any);

    const auto right = juce::ModifierKeys::rightButtonModifier;
    window.click (*left, { 50.0f, 40.0f }, right);
    window.click (*any, { 50.0f, 40.0f }, right);
    EXPECT_EQ (leftOnly.count, 0);
    EXPECT_EQ (anyButton.count, 1);
    window.click (*left, { 50.0f, 40.0f });
    EXPECT_EQ (leftOnly.count, 1);

    left->removeListener (&leftOnly);
    any->removeListener (&anyButton);
}

TEST (ImageButtonFromSkin, FixtureButtonSnapshot)
{
    auto button = createDrawableButtonFromSkin (&fixtureSkin(), fixtureWidget ("ImageButtons", "captioned"), "amp",
                                                nullptr, false);
    button->setParamName ("AMP 1");
    auto shot = testsupport::takeSnapshot (*button, "image-button-captioned", testsupport::darkBackground);
    const auto background = skinImage ("blocks/bg/amp.png");
    EXPECT_TRUE (shot.hasColourAt (55, 20, background.getPixelAt (55, 20), 4));
    EXPECT_GT (shot.countPixels ({ 0, 62, 110, 18 }, juce::Colour (0xffe4e4e4), 40), 10) << "the caption";
}

//==============================================================================
TEST (PaintedButtonFromSkin, OverColoursOnlyWhenGiven)
{
    const juce::Colour border (0xffe05050), backdrop = testsupport::darkBackground;

    // Border colour only: the same border in every look; no over colours.
    // The fills are transparent, so the border colour, which covers the
    // whole button under them, shows through.
    auto plain = paintedButton ("bounds=\"0,0,100,30\" borderNormalColor=\"ffe05050\" borderThickness=\"3\" "
                                "buttonCornerSize=\"-1\" radius=\"8\" labelText=\"X\"");
    EXPECT_EQ (plain->getCornerRadius(), -1.0f) << "this factory reads buttonCornerSize only";
    EXPECT_TRUE (plain->getCurrentLook (true, false) == (PaintedButtonLook { PaintedButtonColourSet::normal, PaintedButtonColourSet::normal, PaintedButtonColourSet::normal, 1.0f }));
    testsupport::WidgetWindow window (*plain);
    for (const auto* state : { "rest", "over", "down" })
    {
        if (juce::String (state) == "over")
            window.moveTo (*plain, { 50.0f, 15.0f });
        if (juce::String (state) == "down")
            window.press (*plain, { 50.0f, 15.0f });
        auto shot = testsupport::takeSnapshot (*plain, juce::String ("painted-from-skin-border-") + state, backdrop);
        EXPECT_TRUE (shot.hasColourAt (1, 15, border)) << state;
        EXPECT_TRUE (shot.hasColourAt (50, 15, border)) << state << ": transparent fills";
    }
    window.release (*plain, { 50.0f, 15.0f });

    // One over fill: over colours on, that fill under the mouse, the others transparent.
    auto over = paintedButton ("bounds=\"0,0,100,30\" fillOverColor1=\"ff4fa3ff\" borderThickness=\"2\" buttonCornerSize=\"0\"");
    testsupport::WidgetWindow overWindow (*over);
    EXPECT_TRUE (testsupport::takeSnapshot (*over, "painted-from-skin-over-rest", backdrop).hasColourAt (50, 5, backdrop));
    overWindow.moveTo (*over, { 50.0f, 15.0f });
    EXPECT_TRUE (testsupport::takeSnapshot (*over, "painted-from-skin-over", backdrop)
                     .hasColourAt (50, 5, juce::Colour (0xff4fa3ff)));
}

TEST (PaintedButtonFromSkin, DownGradientDefaultsToTheNormalFills)
{
    auto button = paintedButton ("bounds=\"0,0,100,40\" fillNormalColor1=\"ff5a5d66\" fillNormalColor2=\"ff1e1f23\" "
                                 "fillDownGradient=\"true\" borderThickness=\"0\" buttonCornerSize=\"0\"");
    testsupport::WidgetWindow window (*button);
    auto rest = testsupport::takeSnapshot (*button, "painted-from-skin-gradient-rest", testsupport::darkBackground);
    EXPECT_TRUE (rest.hasColourAt (50, 38, juce::Colour (0xff5a5d66))) << "the normal fill is solid";
    window.press (*button, { 50.0f, 20.0f });
    auto down = testsupport::takeSnapshot (*button, "painted-from-skin-gradient-down", testsupport::darkBackground);
    EXPECT_TRUE (down.hasColourAt (50, 0, juce::Colour (0xff5a5d66), 10));
    EXPECT_TRUE (down.hasColourAt (50, 39, juce::Colour (0xff1e1f23), 10));
    window.release (*button, { 50.0f, 20.0f });
}

TEST (PaintedButtonFromSkin, TextFontsToggleAndFocus)
{
    auto button = paintedButton ("positionX=\"4\" positionY=\"5\" width=\"80\" height=\"24\" toggleMode=\"1\" "
                                 "labelText=\"SCENE\" labelFont=\"_fdn_regular.stf\" labelFontSecondary=\"_fdn_bold.stf\" "
                                 "labelFontSize=\"13\" toolTip=\"Scene\" useFocusRect=\"1\"");
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (4, 5, 80, 24));
    EXPECT_TRUE (button->isToggleable());
    EXPECT_FALSE (button->getClickingTogglesState());
    EXPECT_EQ (button->getParamName(), "SCENE");
    EXPECT_EQ (button->getTooltip(), "Scene");
    EXPECT_TRUE (button->getWantsKeyboardFocus());
    EXPECT_EQ (button->getLabelFontSize(), 13.0f);
    EXPECT_EQ (button->getLabelJustification(), 36) << "centred unless given";
    EXPECT_EQ (button->getLabelFont().getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_regular.stf"));
    button->selectLabelFont (1);
    EXPECT_EQ (button->getLabelFont().getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_bold.stf"));
    button->selectLabelFont (0);
    EXPECT_EQ (button->getLabelFont().getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_regular.stf"));

    auto noFonts = paintedButton ("labelText=\"\"");
    EXPECT_TRUE (noFonts->getParamName().isEmpty());
    noFonts->selectLabelFont (1);
    EXPECT_EQ (noFonts->getLabelFont(), juce::Font());
}

//==============================================================================
TEST (ImageToggleFromSkin, LabelOnlyWithAFont)
{
    auto toggle = createImageToggleFromSkin (&fixtureSkin(), fixtureWidget ("Toggles", "check"));
    ASSERT_NE (toggle, nullptr);
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (10, 10, 170, 24));
    EXPECT_TRUE (toggle->getWantsKeyboardFocus());
    const auto& text = toggle->getTextRecord (0);
    EXPECT_EQ (text.text, "Auto-Audition");
    EXPECT_EQ (text.rectangle, juce::Rectangle<int> (36, 0, 134, 24)) << "a height of 0 takes the toggle's";
    EXPECT_EQ (text.justification, 33);
    EXPECT_EQ (text.fontHeight, 14.0f);
    EXPECT_EQ (text.font.getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_demi.stf"));
    EXPECT_TRUE (text.stateColoursOn);
    EXPECT_EQ (text.onColour.getARGB(), 0xfff0a030u);
    EXPECT_EQ (text.pressedColour.getARGB(), 0xff4fa3ffu);

    auto noFont = imageToggle ("ctrlBounds=\"0,0,100,20\" text=\"Ignored\" labelFontColor=\"ffe4e4e4\" "
                               "labelTextRect=\"1,1,50,10\"");
    EXPECT_TRUE (noFont->getTextRecord (0).text.isEmpty()) << "without labelFont no label member is set";
    EXPECT_EQ (noFont->getTextRecord (0).colour.getARGB(), 0xff000000u);
    EXPECT_EQ (noFont->getTextRecord (0).justification, 36);
    EXPECT_FALSE (noFont->getTextRecord (0).stateColoursOn);

    auto sized = createImageToggleFromSkin (&fixtureSkin(), fixtureWidget ("Toggles", "sized"));
    EXPECT_EQ (sized->getBounds(), juce::Rectangle<int> (0, 0, 24, 24)) << "no bounds: the off image's size";
}

TEST (ImageToggleFromSkin, OnColourStandsInForTheOthers)
{
    auto toggle = imageToggle ("ctrlBounds=\"0,0,100,20\" labelFontColorOn=\"fff0a030\"");
    const auto& text = toggle->getTextRecord (0);
    EXPECT_TRUE (text.stateColoursOn);
    for (auto colour : { text.normalColour, text.overColour, text.pressedColour, text.onColour })
        EXPECT_EQ (colour.getARGB(), 0xfff0a030u);

    auto offOnly = imageToggle ("ctrlBounds=\"0,0,100,20\" labelFontColorOff=\"ffe4e4e4\"");
    EXPECT_EQ (offOnly->getTextRecord (0).normalColour.getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (offOnly->getTextRecord (0).onColour.getARGB(), 0u) << "an absent on colour is transparent";

    auto none = imageToggle ("ctrlBounds=\"0,0,100,20\"");
    EXPECT_FALSE (none->getTextRecord (0).stateColoursOn);
}
