#include <gtest/gtest.h>

#include "platform/UserPrompts.h"
#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;
using Recorder = widgettest::EventRecorder<QVLDrawableButton>;

DrawableButtonProperties fixtureRecord (const juce::String& name)
{
    DrawableButtonProperties record;
    readDrawableButtonProperties (&fixtureSkin(), fixtureWidget ("DrawableButtons", name), record);
    return record;
}

DrawableButtonProperties readFromXml (const juce::String& attributes)
{
    auto xml = parseXmlText ("<Widget name=\"test\" " + attributes + "/>");
    EXPECT_NE (xml, nullptr) << attributes;
    DrawableButtonProperties record;
    readDrawableButtonProperties (&fixtureSkin(), xml.get(), record);
    return record;
}

juce::Image skinImage (const juce::String& name)
{
    return fixtureSkin().getImage (SkinManager::hashName (name));
}

// The drawable drawn at its own place into a transparent image.
juce::Image render (const juce::Drawable& drawable, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    drawable.draw (g, 1.0f);
    return image;
}

// A recorder button built as createQVLDrawableButton builds one.
std::unique_ptr<Recorder> fixtureButton (const juce::String& name)
{
    const auto record = fixtureRecord (name);
    auto button = std::make_unique<Recorder> (juce::String(),
                                              static_cast<juce::DrawableButton::ButtonStyle> (record.style));
    button->setBounds (record.bounds);
    button->setImages (record.imageNormal.get(), record.imageOver.get(), record.imageDown.get(),
                       record.imageNormal.get(), record.imageNormalOn.get(), record.imageOverOn.get(),
                       record.imageDownOn.get(), record.imageNormalOn.get());
    button->setOpacity (record.useOpacity, record.opacityNormal, record.opacityDown, record.opacityOver);
    return button;
}

struct ClickCounter final : juce::Button::Listener
{
    void buttonClicked (juce::Button* b) override
    {
        ++clicks;
        if (auto* binding = dynamic_cast<QVLEffectParam*> (b))
            eventAtClick = binding->getValue();
    }
    int clicks = 0;
    int eventAtClick = -1;
};

const MenuRecord contextTable[] = {
    { 1700, "Save", "", "Blocks Library", true, false },
    { kMenuSeparator, "", "", "", false, false },
    { 1704, "Show Folder", "", "Blocks Library", true, false },
    { kTableEnd, "", "", "", false, false },
};
}

//==============================================================================
TEST (LayeredDrawable, LaterNamesDrawOverEarlierOnes)
{
    std::unique_ptr<juce::Drawable> drawable;
    loadLayeredDrawable (&fixtureSkin(), "blocks/bg/amp.png, blocks/menu/amp.png", drawable);
    ASSERT_NE (drawable, nullptr);
    EXPECT_EQ (drawable->getDrawableBounds(), juce::Rectangle<float> (0, 0, 110, 82));

    const auto background = skinImage ("blocks/bg/amp.png");
    const auto icon = skinImage ("blocks/menu/amp.png");
    ASSERT_EQ (icon.getWidth(), 24);
    const auto drawn = render (*drawable, 110, 82);

    // Where the icon is opaque it covers the background; beyond it the
    // background shows.
    int covered = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (icon.getPixelAt (x, y).getAlpha() == 255)
            {
                EXPECT_TRUE (testsupport::coloursMatch (drawn.getPixelAt (x, y), icon.getPixelAt (x, y), 2)) << x << "," << y;
                ++covered;
            }
    EXPECT_GT (covered, 100);
    EXPECT_TRUE (testsupport::coloursMatch (drawn.getPixelAt (60, 50), background.getPixelAt (60, 50), 2));

    // Semicolons separate too.
    std::unique_ptr<juce::Drawable> reversed;
    loadLayeredDrawable (&fixtureSkin(), "blocks/menu/amp.png;blocks/bg/amp.png", reversed);
    const auto under = render (*reversed, 110, 82);
    EXPECT_TRUE (testsupport::coloursMatch (under.getPixelAt (5, 5), background.getPixelAt (5, 5), 2));
}

TEST (LayeredDrawable, MissingImagesShowThePlaceholderAndMissingVectorsNothing)
{
    const auto placeholder = skinImage ("missing_image_release.png");
    ASSERT_TRUE (placeholder.isValid());

    std::unique_ptr<juce::Drawable> drawable;
    loadLayeredDrawable (&fixtureSkin(), "nothing/here.png", drawable);
    ASSERT_NE (drawable, nullptr);
    EXPECT_EQ (drawable->getDrawableBounds(), placeholder.getBounds().toFloat());
    const auto drawn = render (*drawable, placeholder.getWidth(), placeholder.getHeight());
    const auto mid = placeholder.getBounds().getCentre();
    EXPECT_TRUE (testsupport::coloursMatch (drawn.getPixelAt (mid.x, mid.y), placeholder.getPixelAt (mid.x, mid.y), 2));

    loadLayeredDrawable (&fixtureSkin(), "nothing.svg, notes.txt", drawable);
    ASSERT_NE (drawable, nullptr);
    EXPECT_TRUE (drawable->getDrawableBounds().isEmpty()) << "the old drawable is replaced by an empty one";

    loadLayeredDrawable (&fixtureSkin(), " blocks/svg/amp.svg ", drawable);
    const auto svgBounds = fixtureSkin().getDrawable ("blocks/svg/amp.svg", false)->getDrawableBounds();
    EXPECT_NEAR (drawable->getDrawableBounds().getWidth(), svgBounds.getWidth(), 0.01f);
    EXPECT_NEAR (drawable->getDrawableBounds().getHeight(), svgBounds.getHeight(), 0.01f);

    // Without a skin or a text the output stays.
    auto* kept = drawable.get();
    loadLayeredDrawable (nullptr, "blocks/bg/amp.png", drawable);
    loadLayeredDrawable (&fixtureSkin(), {}, drawable);
    EXPECT_EQ (drawable.get(), kept);
}

//==============================================================================
TEST (DrawableButtonReader, SizeComesFromTheNormalImage)
{
    const auto r = fixtureRecord ("layered");
    EXPECT_EQ (r.bounds, juce::Rectangle<int> (10, 10, 110, 82));
    ASSERT_NE (r.imageNormal, nullptr);
    ASSERT_NE (r.imageOver, nullptr);
    ASSERT_NE (r.imageDown, nullptr);
    EXPECT_EQ (r.imageNormalOn, nullptr);
    EXPECT_EQ (r.toolTip, "Amp block");
    EXPECT_EQ (r.accessibilityLabel, "Amp");
    EXPECT_FALSE (r.useOpacity);
    EXPECT_EQ (r.opacityNormal, 1.0f);
    EXPECT_EQ (r.opacityDown, 1.0f);

    EXPECT_EQ (readFromXml ("bounds=\"1,2,30,40\" imageNormal=\"blocks/bg/amp.png\"").bounds,
               juce::Rectangle<int> (1, 2, 30, 40));
    EXPECT_EQ (readFromXml ("bounds=\"1,2,0,40\" imageNormal=\"blocks/menu/amp.png\"").bounds,
               juce::Rectangle<int> (1, 2, 24, 40));
    EXPECT_EQ (readFromXml ("positionX=\"7\"").bounds, juce::Rectangle<int> (7, 0, 0, 0))
        << "no normal image, no size";

    const auto vector = fixtureRecord ("vector");
    ASSERT_NE (vector.imageNormalOn, nullptr);
    EXPECT_EQ (vector.bounds.getWidth(),
               juce::roundToInt (fixtureSkin().getDrawable ("blocks/svg/amp.svg", false)->getDrawableBounds().getWidth()));

    DrawableButtonProperties unread = fixtureRecord ("layered");
    readDrawableButtonProperties (nullptr, fixtureWidget ("DrawableButtons", "layered"), unread);
    EXPECT_EQ (unread.imageNormal, nullptr);
    EXPECT_EQ (unread.bounds, juce::Rectangle<int>());
    EXPECT_EQ (unread.opacityNormal, 0.0f) << "the record's own default";
}

TEST (DrawableButtonReader, StyleNames)
{
    struct Case
    {
        const char* attribute;
        int expected;
    };
    const Case cases[] = {
        { "style=\"ImageFitted\"", 0 },
        { "style=\"ImageRaw\"", 1 },
        { "style=\"imageabovetextlabel\"", 2 },
        { "style=\"ImageOnButtonBackground\"", 3 },
        { "style=\"IMAGESTRETCHED\"", 5 },
        { "style=\"ImageOnButtonBackgroundOriginalSize\"", 1 },
        { "style=\"Sideways\"", 1 },
        { "style=\"\"", 1 },
        { "", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readFromXml (c.attribute).style, c.expected) << c.attribute;
}

TEST (DrawableButtonFactory, BuildsTheButtonFromTheRecord)
{
    auto button = createQVLDrawableButton (fixtureRecord ("layered"));
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (10, 10, 110, 82));
    EXPECT_EQ (button->getStyle(), juce::DrawableButton::ImageStretched);
    EXPECT_EQ (button->getTooltip(), "Amp block");
    EXPECT_EQ (button->getTitle(), "Amp");
    EXPECT_TRUE (button->getName().isEmpty());
    EXPECT_NE (button->getNormalImage(), nullptr);
    EXPECT_NE (button->getOverImage(), button->getNormalImage());

    // The normal image serves the disabled state at full strength.
    button->setEnabled (false);
    ASSERT_NE (button->getCurrentImage(), nullptr);
    auto shot = testsupport::takeSnapshot (*button, "drawable-button-disabled");
    EXPECT_EQ (shot.pixelAt (60, 50).getAlpha(), 255);
}

//==============================================================================
TEST (DrawableButtonOpacity, StateImagesTakeTheirOpacity)
{
    auto button = fixtureButton ("faded");   // 0.9 at rest, 0.35 pressed, 1.0 over
    ASSERT_EQ (skinImage ("blocks/bg/delay.png").getPixelAt (55, 41).getAlpha(), 255);
    testsupport::WidgetWindow window (*button);

    const juce::Point<float> centre (55.0f, 41.0f);
    const auto alphaNow = [&] (const char* name) {
        return static_cast<int> (testsupport::takeSnapshot (*button, name).pixelAt (55, 41).getAlpha());
    };

    EXPECT_NEAR (alphaNow ("drawable-button-opacity-rest"), 230, 2);
    window.moveTo (*button, centre);
    EXPECT_EQ (alphaNow ("drawable-button-opacity-over"), 255);
    window.press (*button, centre);
    EXPECT_NEAR (alphaNow ("drawable-button-opacity-down"), 89, 2);
    window.release (*button, centre);
    window.moveAway();
    EXPECT_NEAR (alphaNow ("drawable-button-opacity-rest-again"), 230, 2);

    button->setEnabled (false);
    EXPECT_EQ (alphaNow ("drawable-button-opacity-disabled"), 255) << "a disabled button keeps its image's alpha";

    // Opacities are clamped.
    QVLDrawableButton plain ({}, juce::DrawableButton::ImageRaw);
    plain.setOpacity (true, 1.5f, -0.5f, 0.5f);
    EXPECT_TRUE (plain.getUseOpacity());
}

//==============================================================================
TEST (DrawableButtonMouse, ButtonFilterTable)
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto middle = juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier);

    struct Case
    {
        bool editAllowed, acceptLeft, acceptOther;
        bool leftAccepted, rightAccepted, middleAccepted;
    };
    const Case cases[] = {
        { false, true, true, false, false, false },   { false, false, false, false, false, false },
        { true, true, true, true, true, true },       { true, true, false, true, false, false },
        { true, false, true, false, true, true },     { true, false, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        const auto label = juce::String ("edit ") + (c.editAllowed ? "on" : "off") + ", left "
                         + (c.acceptLeft ? "on" : "off") + ", other " + (c.acceptOther ? "on" : "off");
        EXPECT_EQ (QVLDrawableButton::acceptsMouseButtons (c.editAllowed, c.acceptLeft, c.acceptOther, left),
                   c.leftAccepted) << label;
        EXPECT_EQ (QVLDrawableButton::acceptsMouseButtons (c.editAllowed, c.acceptLeft, c.acceptOther, right),
                   c.rightAccepted) << label;
        EXPECT_EQ (QVLDrawableButton::acceptsMouseButtons (c.editAllowed, c.acceptLeft, c.acceptOther, middle),
                   c.middleAccepted) << label;
    }
}

TEST (DrawableButtonMouse, LeftOnlyButtonsIgnoreRightClicks)
{
    auto button = fixtureButton ("faded");
    ClickCounter counter;
    button->addListener (&counter);
    testsupport::WidgetWindow window (*button);

    button->setAcceptedMouseButtons (false, false);
    window.click (*button, { 40.0f, 40.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_FALSE (button->isDown());
    window.click (*button, { 40.0f, 40.0f });
    EXPECT_EQ (counter.clicks, 1);
    button->removeListener (&counter);
}

TEST (DrawableButtonMouse, WithoutEditsAllowedNothingReactsButTheCaptionColour)
{
    auto button = fixtureButton ("faded");
    button->setLabel ({ 0, 60, 0, 20 }, juce::Justification::centred, nullptr, juce::Colour (0xff8c8c8c), 13.0f);
    button->setLabelColours (juce::Colour (0xff8c8c8c), juce::Colour (0xffe4e4e4), juce::Colour (0xff4fa3ff));
    button->notifyOnRelease = true;
    ClickCounter counter;
    button->addListener (&counter);
    testsupport::WidgetWindow window (*button);

    button->setEditAllowed (false);
    auto* caption = button->getCaption();
    ASSERT_NE (caption, nullptr);

    window.moveTo (*button, { 40.0f, 40.0f });
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), juce::Colour (0xffe4e4e4));
    window.press (*button, { 40.0f, 40.0f });
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), juce::Colour (0xff4fa3ff));
    EXPECT_FALSE (button->isDown());
    window.release (*button, { 40.0f, 40.0f });
    window.drag (*button, { 40.0f, 40.0f }, { 60.0f, 50.0f });
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_TRUE (button->events.empty());

    window.moveAway();
    EXPECT_EQ (caption->findColour (juce::Label::textColourId), juce::Colour (0xff8c8c8c));

    button->setEditAllowed (true);
    window.click (*button, { 40.0f, 40.0f });
    EXPECT_EQ (counter.clicks, 1);
    button->removeListener (&counter);
}

TEST (DrawableButtonMouse, ARightClickOpensTheMenuTableALeftClickDoesNot)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);

    auto button = fixtureButton ("faded");
    button->popupMenuTable = contextTable;
    testsupport::WidgetWindow window (*button);

    window.click (*button, { 40.0f, 40.0f });
    EXPECT_TRUE (prompts.getShown().empty());

    window.click (*button, { 40.0f, 40.0f }, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    const auto menu = prompts.getLastMenu();
    EXPECT_EQ (menu.getNumItems(), 2) << "two items around a separator";
    EXPECT_EQ (prompts.getLastMenuOptions().getTargetComponent(), button.get());

    // Without a table a right click is a plain click.
    button->popupMenuTable = nullptr;
    window.click (*button, { 40.0f, 40.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (prompts.getShown().size(), 1u);
}

TEST (DrawableButtonMouse, NotifyOnReleaseSendsTwoBeforeTheClickMessage)
{
    auto button = fixtureButton ("faded");
    ClickCounter counter;
    button->addListener (&counter);
    testsupport::WidgetWindow window (*button);

    window.click (*button, { 40.0f, 40.0f });
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_TRUE (button->events.empty()) << "off by default";

    button->notifyOnRelease = true;
    window.click (*button, { 40.0f, 40.0f });
    EXPECT_EQ (counter.clicks, 2);
    EXPECT_EQ (counter.eventAtClick, 2) << "the event was sent when the click message arrived";
    ASSERT_EQ (button->codes(), (std::vector<int> { 2 }));

    // Every accepted release counts, even one that ends outside the button.
    window.drag (*button, { 40.0f, 40.0f }, { 200.0f, 40.0f });
    EXPECT_EQ (button->codes(), (std::vector<int> { 2, 2 }));
    EXPECT_EQ (counter.clicks, 2);
    button->removeListener (&counter);
}

//==============================================================================
TEST (DrawableButtonBinding, ShowsTheUnitsValueAsItsState)
{
    auto button = fixtureButton ("faded");
    EXPECT_EQ (button->getControlValue(), 0);
    button->showDeviceValue (1, 0, {});
    EXPECT_TRUE (button->isDown());
    EXPECT_EQ (button->getControlValue(), 1);
    button->showDeviceValue (0, 127, "On");
    EXPECT_FALSE (button->isOver());
    EXPECT_EQ (button->getControlValue(), 0);
}

TEST (DrawableButtonCaption, LabelTakesTheButtonsSizeAndTheParameterName)
{
    auto button = fixtureButton ("faded");   // 110 x 82
    button->setParamName ("Before");
    const juce::Font font (fixtureSkin().getTypeface ("_fdn_demi.stf"));
    button->setLabel ({ 0, 60, 0, 0 }, juce::Justification::centredBottom, &font, juce::Colour (0xffe4e4e4),
                      20000.0f);
    auto* caption = button->getCaption();
    ASSERT_NE (caption, nullptr);
    EXPECT_EQ (caption->getName(), "label");
    EXPECT_EQ (caption->getBounds(), juce::Rectangle<int> (0, 60, 110, 82));
    EXPECT_EQ (button->getCaptionBounds(), caption->getBounds());
    EXPECT_EQ (caption->getFont().getHeight(), 10000.0f);
    EXPECT_EQ (caption->getFont().getTypefacePtr(), font.getTypefacePtr());
    EXPECT_TRUE (caption->getText().isEmpty()) << "the name set before the caption existed stays off it";
    bool clicksOnCaption = true, clicksOnChildren = true;
    caption->getInterceptsMouseClicks (clicksOnCaption, clicksOnChildren);
    EXPECT_FALSE (clicksOnCaption);

    button->setParamName ("DRIVE");
    EXPECT_EQ (caption->getText(), "DRIVE");

    // The same caption is kept; the caption stays in front of the images.
    button->setLabel ({ 0, 62, 110, 18 }, juce::Justification::centred, nullptr, juce::Colour (0xffe4e4e4), 13.0f);
    EXPECT_EQ (button->getCaption(), caption);
    button->showDeviceValue (1, 0, {});
    EXPECT_EQ (button->getIndexOfChildComponent (caption), button->getNumChildComponents() - 1);

    auto shot = testsupport::takeSnapshot (*button, "drawable-button-caption", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels ({ 0, 62, 110, 18 }, juce::Colour (0xffe4e4e4), 40), 10);
}

TEST (DrawableButtonHelpers, RefreshEnabledStateAndAlpha)
{
    struct Counting final : juce::Component
    {
        void enablementChanged() override { ++changes; }
        int changes = 0;
    };

    Counting component;
    refreshEnabledState (&component);
    EXPECT_EQ (component.changes, 2);
    EXPECT_TRUE (component.isEnabled());

    juce::Component parent;
    parent.addChildComponent (component);
    parent.setEnabled (false);
    // Under a disabled parent JUCE sends no change, and the component's own
    // flag ends as its effective state.
    refreshEnabledState (&component);
    EXPECT_FALSE (component.isEnabled());
    parent.setEnabled (true);
    EXPECT_FALSE (component.isEnabled());
    parent.removeChildComponent (&component);
    refreshEnabledState (nullptr);

    juce::Component faded;
    setEnabledWithAlpha (&faded, false, true, 0.4f, 0.95f);
    EXPECT_FALSE (faded.isEnabled());
    EXPECT_NEAR (faded.getAlpha(), 0.4f, 0.01f);
    setEnabledWithAlpha (&faded, true, true, 0.4f, 0.95f);
    EXPECT_NEAR (faded.getAlpha(), 0.95f, 0.01f);
    setEnabledWithAlpha (&faded, false, false, 0.1f, 0.2f);
    EXPECT_NEAR (faded.getAlpha(), 0.95f, 0.01f) << "alpha untouched without use alpha";
    EXPECT_FALSE (faded.isEnabled());
    setEnabledWithAlpha (nullptr, true, true, 0.0f, 1.0f);
}
