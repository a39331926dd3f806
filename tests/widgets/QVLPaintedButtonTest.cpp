#include <gtest/gtest.h>

#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/WidgetEventRecorder.h"
#include "widgets/WidgetSkinFixture.h"

namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;
using Recorder = widgettest::EventRecorder<QVLPaintedButton>;
using Set = PaintedButtonColourSet;

PaintedButtonProperties fixtureRecord (const juce::String& name)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (&fixtureSkin(), fixtureWidget ("PaintedButtons", name), record);
    return record;
}

PaintedButtonProperties readFromXml (const juce::String& attributes)
{
    auto xml = parseXmlText ("<Widget name=\"test\" " + attributes + "/>");
    EXPECT_NE (xml, nullptr) << attributes;
    PaintedButtonProperties record;
    readPaintedButtonProperties (&fixtureSkin(), xml.get(), record);
    return record;
}

// A button of the test class with a fixture record applied at its bounds.
std::unique_ptr<Recorder> fixtureButton (const juce::String& name)
{
    const auto record = fixtureRecord (name);
    auto button = std::make_unique<Recorder> (record.bounds.getX(), record.bounds.getY(), record.bounds.getWidth(),
                                              record.bounds.getHeight());
    button->applyProperties (record);
    return button;
}

// The bounding box of the pixels brighter than the threshold (0..1).
juce::Rectangle<int> brightArea (const testsupport::Snapshot& shot, float threshold)
{
    juce::Rectangle<int> area;
    bool any = false;
    for (int y = 0; y < shot.image.getHeight(); ++y)
        for (int x = 0; x < shot.image.getWidth(); ++x)
            if (shot.pixelAt (x, y).getBrightness() > threshold)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                area = any ? area.getUnion (pixel) : pixel;
                any = true;
            }
    return area;
}

PaintedButtonLook look (Set border, Set fill, Set label, float opacity = 1.0f)
{
    return { border, fill, label, opacity };
}

PaintedButtonLook look (Set all, float opacity = 1.0f)
{
    return { all, all, all, opacity };
}

// The look input of one table row; opacities 0.9 normal, 0.35 down, 0.6 over.
PaintedButtonLookInput lookInput (bool toggleable, bool on, bool highlighted, bool down, bool useOpacity,
                                  bool pressedColours, bool overColours, bool overWhenOn, bool labelOnly)
{
    PaintedButtonLookInput in;
    in.toggleable = toggleable;
    in.on = on;
    in.highlighted = highlighted;
    in.down = down;
    in.useOpacity = useOpacity;
    in.opacityNormal = 0.9f;
    in.opacityDown = 0.35f;
    in.opacityOver = 0.6f;
    in.pressedColoursOn = pressedColours;
    in.overColoursOn = overColours;
    in.overWhenToggledOn = overWhenOn;
    in.mouseOverChangesLabelOnly = labelOnly;
    return in;
}
}

//==============================================================================
TEST (PaintedButtonLook, ToggleableTable)
{
    struct Case
    {
        const char* rule;
        bool on, highlighted, down, useOpacity, pressedColours, overColours, overWhenOn, labelOnly;
        PaintedButtonLook expected;
    };
    const Case cases[] = {
        { "opacity in use, on", true, true, true, true, true, true, true, false, look (Set::normal, 0.35f) },
        { "opacity in use, off", false, true, true, true, true, true, true, false, look (Set::normal, 0.9f) },
        { "pressed with pressed colours, off", false, true, true, false, true, true, true, false, look (Set::pressed) },
        { "pressed with pressed colours, on", true, true, true, false, true, true, true, true, look (Set::pressed) },
        { "on, over, label only", true, true, false, false, false, true, true, true,
          look (Set::down, Set::down, Set::over) },
        { "on, over", true, true, false, false, false, true, true, false, look (Set::over) },
        { "on, over, but not when toggled on", true, true, false, false, false, true, false, false, look (Set::down) },
        { "on, over without over colours", true, true, false, false, false, false, true, false, look (Set::down) },
        { "on", true, false, false, false, true, true, true, false, look (Set::down) },
        { "on, pressed without pressed colours", true, true, true, false, false, false, true, false, look (Set::down) },
        { "off, over, label only", false, true, false, false, false, true, true, true,
          look (Set::normal, Set::normal, Set::over) },
        { "off, over", false, true, false, false, false, true, true, false, look (Set::over) },
        { "off, pressed without pressed colours", false, true, true, false, false, true, true, false, look (Set::over) },
        { "off, over without over colours", false, true, false, false, false, false, true, false, look (Set::normal) },
        { "off", false, false, false, false, false, true, true, true, look (Set::normal) },
    };

    for (const auto& c : cases)
    {
        const auto in = lookInput (true, c.on, c.highlighted, c.down, c.useOpacity, c.pressedColours, c.overColours,
                                   c.overWhenOn, c.labelOnly);
        EXPECT_TRUE (choosePaintedButtonLook (in) == c.expected) << c.rule;
    }
}

TEST (PaintedButtonLook, PlainTable)
{
    struct Case
    {
        const char* rule;
        bool highlighted, down, useOpacity, pressedColours, overColours, labelOnly;
        PaintedButtonLook expected;
    };
    const Case cases[] = {
        { "opacity in use, pressed", true, true, true, true, true, false, look (Set::normal, 0.35f) },
        { "opacity in use, over", true, false, true, false, true, false, look (Set::normal, 0.6f) },
        { "opacity in use, at rest", false, false, true, false, true, false, look (Set::normal, 0.9f) },
        { "pressed, pressed colours ignored", true, true, false, true, true, true, look (Set::down) },
        { "pressed", true, true, false, false, false, false, look (Set::down) },
        { "over, label only", true, false, false, false, true, true, look (Set::normal, Set::normal, Set::over) },
        { "over", true, false, false, false, true, false, look (Set::over) },
        { "over without over colours", true, false, false, false, false, false, look (Set::normal) },
        { "at rest", false, false, false, true, true, true, look (Set::normal) },
    };

    for (const auto& c : cases)
    {
        // A plain button's toggle state and over-when-on play no part.
        for (const bool on : { false, true })
        {
            const auto in = lookInput (false, on, c.highlighted, c.down, c.useOpacity, c.pressedColours,
                                       c.overColours, on, c.labelOnly);
            EXPECT_TRUE (choosePaintedButtonLook (in) == c.expected) << c.rule << (on ? ", on" : ", off");
        }
    }
}

//==============================================================================
TEST (PaintedButtonReader, FillsTheRecordFromTheElement)
{
    const auto r = fixtureRecord ("save");
    EXPECT_TRUE (r.loaded);
    EXPECT_EQ (r.bounds, juce::Rectangle<int> (10, 10, 120, 32));
    EXPECT_FALSE (r.toggleMode);
    EXPECT_EQ (r.toolTip, "Save the preset");
    EXPECT_EQ (r.accessibilityLabel, "Save preset");
    EXPECT_EQ (r.radius, 6.0f);
    EXPECT_EQ (r.borderThickness, 1.5f);
    EXPECT_EQ (r.borderNormalColor.getARGB(), 0xff4a4d55u);
    EXPECT_EQ (r.borderOverColor.getARGB(), 0xff4fa3ffu);
    EXPECT_EQ (r.borderDownColor.getARGB(), 0xff4fa3ffu);
    EXPECT_TRUE (r.hasOverColours);
    EXPECT_EQ (r.fillNormalColor1.getARGB(), 0xff34363cu);
    EXPECT_EQ (r.fillOverColor1.getARGB(), 0xff3c3f46u);
    EXPECT_EQ (r.fillDownColor1.getARGB(), 0xff4a4d55u);
    EXPECT_EQ (r.labelText, "SAVE");
    EXPECT_EQ (r.labelFont.getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_demi.stf"));
    EXPECT_EQ (r.labelFont.getHeight(), 14.0f) << "the font starts at 14; the size is its own field";
    EXPECT_EQ (r.labelFontSize, 15.0f);
    EXPECT_EQ (r.labelJustify, 36);
    EXPECT_EQ (r.opacityNormal, 1.0f);
    EXPECT_EQ (r.alphaEnabled, 0.0f);
    EXPECT_TRUE (r.overWhenToggledOn);
    EXPECT_FALSE (r.hasPressedColours);
    EXPECT_EQ (r.borderPressedColor.getARGB(), 0xff4fa3ffu) << "pressed colours start as the over colours";
    EXPECT_EQ (r.fillPressedColor.getARGB(), 0xff3c3f46u);

    const auto icon = fixtureRecord ("withIcon");
    EXPECT_EQ (icon.radius, 5.0f) << "buttonCornerSize stands in for radius";
    EXPECT_EQ (icon.imageNormal, fixtureSkin().getDrawable ("blocks/svg/amp.svg", false));
    EXPECT_EQ (icon.imageOver, nullptr);
    EXPECT_EQ (icon.imageBounds, juce::Rectangle<float> (6, 6, 37, 28));
    EXPECT_EQ (icon.labelBounds, juce::Rectangle<int> (40, 0, 72, 40));
    EXPECT_EQ (icon.labelJustify, juce::Justification::centredRight);
}

TEST (PaintedButtonReader, CascadesAndFlags)
{
    struct Case
    {
        const char* attributes;
        std::function<bool (const PaintedButtonProperties&)> holds;
    };
    const Case cases[] = {
        { "positionX=\"3\" positionY=\"4\" width=\"50\" height=\"20\"",
          [] (auto& r) { return r.bounds == juce::Rectangle<int> (3, 4, 50, 20); } },
        { "radius=\"2\" buttonCornerSize=\"9\"", [] (auto& r) { return r.radius == 2.0f; } },
        { "radius=\"\" buttonCornerSize=\"9\"", [] (auto& r) { return r.radius == 9.0f; } },
        { "", [] (auto& r) { return r.radius == 0.0f && r.borderThickness == 0.0f && ! r.hasOverColours; } },
        { "borderNormalColor=\"ff010203\"",
          [] (auto& r) {
              return r.borderOverColor.getARGB() == 0xff010203u && r.borderDownColor.getARGB() == 0xff010203u
                  && ! r.hasOverColours;
          } },
        { "fillNormalColor1=\"ff111111\" fillDownColor1=\"ff222222\"",
          [] (auto& r) {
              return r.fillOverColor1.getARGB() == 0xff111111u && r.fillDownColor1.getARGB() == 0xff222222u;
          } },
        { "fillOverColor2=\"ff333333\"", [] (auto& r) { return r.hasOverColours; } },
        { "labelOverColor=\"ff444444\"", [] (auto& r) { return r.hasOverColours; } },
        { "labelNormalColor=\"ff555555\"",
          [] (auto& r) { return r.labelOverColor.getARGB() == 0xff555555u && r.labelDownColor.getARGB() == 0xff555555u; } },
        { "fillNormalGradient=\"1\"",
          [] (auto& r) { return r.fillNormalGradient && r.fillDownGradient && r.fillOverGradient; } },
        { "fillNormalGradient=\"1\" fillDownGradient=\"0\"",
          [] (auto& r) { return r.fillNormalGradient && ! r.fillDownGradient && r.fillOverGradient; } },
        { "fillPressedColor=\"ff666666\"",
          [] (auto& r) { return r.hasPressedColours && r.fillPressedColor.getARGB() == 0xff666666u; } },
        { "overWhenToggledOn=\"0\"", [] (auto& r) { return ! r.overWhenToggledOn; } },
        { "useOpacity=\"1\" opacityDown=\"0.25\"",
          [] (auto& r) { return r.useOpacity && r.opacityDown == 0.25f && r.opacityOver == 1.0f; } },
        { "labelLineCount=\"2\" labelJustify=\"centredLeft\"",
          [] (auto& r) { return r.labelLineCount == 2 && r.labelJustify == 33; } },
        { "imageNormal=\"nothing.svg\"", [] (auto& r) { return r.imageNormal == nullptr; } },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (c.holds (readFromXml (c.attributes))) << c.attributes;
}

TEST (PaintedButtonReader, WithoutSkinOrElementTheRecordIsNotLoadedAndMakesNoButton)
{
    auto record = fixtureRecord ("save");
    readPaintedButtonProperties (nullptr, fixtureWidget ("PaintedButtons", "save"), record);
    EXPECT_FALSE (record.loaded);
    EXPECT_TRUE (record.labelText.isEmpty());
    EXPECT_EQ (createQVLPaintedButton (record), nullptr);

    readPaintedButtonProperties (&fixtureSkin(), nullptr, record);
    EXPECT_EQ (createQVLPaintedButton (record), nullptr);

    // Applying an unloaded record changes nothing.
    QVLPaintedButton button (0, 0, 50, 20);
    button.applyProperties (PaintedButtonProperties());
    EXPECT_EQ (button.getParamName(), "<No Label>");
    EXPECT_EQ (button.getCornerRadius(), 6.0f);
}

TEST (PaintedButtonFactory, AppliesTheRecord)
{
    auto button = createQVLPaintedButton (fixtureRecord ("save"));
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (10, 10, 120, 32));
    EXPECT_EQ (button->getParamName(), "SAVE");
    EXPECT_EQ (button->getTooltip(), "Save the preset");
    EXPECT_EQ (button->getTitle(), "Save preset");
    EXPECT_EQ (button->getLabelFontSize(), 15.0f);
    EXPECT_FALSE (button->isToggleable());
    EXPECT_TRUE (button->getWantsKeyboardFocus());

    auto toggle = createQVLPaintedButton (fixtureRecord ("engage"));
    EXPECT_TRUE (toggle->isToggleable());
    EXPECT_FALSE (toggle->getClickingTogglesState()) << "clicks never flip the shown state";
    EXPECT_EQ (toggle->getTitle(), "ENGAGE: Off");
}

TEST (PaintedButtonFactory, AnEmptyCaptionStillReplacesTheDefault)
{
    QVLPaintedButton plain (0, 0, 40, 20);
    EXPECT_EQ (plain.getParamName(), "<No Label>");

    auto record = fixtureRecord ("save");
    record.labelText = {};
    auto button = createQVLPaintedButton (record);
    EXPECT_TRUE (button->getParamName().isEmpty());
}

//==============================================================================
TEST (PaintedButtonPainting, NegativeRadiusPaintsSquareCorners)
{
    auto button = fixtureButton ("square");   // radius -1, border 3
    auto shot = testsupport::takeSnapshot (*button, "painted-button-square", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (0, 0, juce::Colour (0xffe05050)));
    EXPECT_TRUE (shot.hasColourAt (119, 39, juce::Colour (0xffe05050)));
    EXPECT_TRUE (shot.hasColourAt (3, 3, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (shot.hasColourAt (116, 36, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (shot.hasColourAt (2, 20, juce::Colour (0xffe05050)));

    auto rounded = fixtureButton ("save");   // radius 6
    auto roundShot = testsupport::takeSnapshot (*rounded, "painted-button-rounded", testsupport::darkBackground);
    EXPECT_TRUE (roundShot.hasColourAt (0, 0, testsupport::darkBackground));
}

TEST (PaintedButtonPainting, RadiusBelowTheBorderGivesASquareInnerFill)
{
    auto button = fixtureButton ("thinRadius");   // radius 2, border 4
    auto shot = testsupport::takeSnapshot (*button, "painted-button-thin-radius", testsupport::darkBackground);
    EXPECT_TRUE (shot.lacksColourAt (0, 0, juce::Colour (0xff4fa3ff))) << "the border is rounded";
    EXPECT_TRUE (shot.hasColourAt (4, 4, juce::Colour (0xff2a2b30))) << "the fill's corner is square";
    EXPECT_TRUE (shot.hasColourAt (115, 35, juce::Colour (0xff2a2b30)));

    button->setCornerRadius (10.0f);
    auto wide = testsupport::takeSnapshot (*button, "painted-button-wide-radius", testsupport::darkBackground);
    EXPECT_TRUE (wide.lacksColourAt (4, 4, juce::Colour (0xff2a2b30))) << "a radius beyond the border rounds the fill";
}

TEST (PaintedButtonPainting, GradientRunsDownTheInnerHeight)
{
    auto button = fixtureButton ("gradient");   // 5a5d66 to 1e1f23, border 2, height 40
    auto shot = testsupport::takeSnapshot (*button, "painted-button-gradient", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (100, 2, juce::Colour (0xff5a5d66), 12));
    EXPECT_TRUE (shot.hasColourAt (100, 36, juce::Colour (0xff1e1f23), 12));
    const auto middle = shot.pixelAt (100, 19);
    EXPECT_TRUE (shot.lacksColourAt (100, 19, juce::Colour (0xff5a5d66), 12));
    EXPECT_TRUE (shot.lacksColourAt (100, 19, juce::Colour (0xff1e1f23), 12));
    EXPECT_GT (middle.getBrightness(), juce::Colour (0xff1e1f23).getBrightness());
}

TEST (PaintedButtonPainting, CaptionCentredInEmptyLabelBoundsElseInItsOwn)
{
    auto button = fixtureButton ("save");   // 120 x 32, no label bounds
    auto shot = testsupport::takeSnapshot (*button, "painted-button-caption", testsupport::darkBackground);
    const auto text = brightArea (shot, 0.6f);
    ASSERT_FALSE (text.isEmpty());
    EXPECT_NEAR (text.getCentreX(), 60, 2);
    EXPECT_NEAR (text.getCentreY(), 16, 2);

    auto icon = fixtureButton ("withIcon");   // label bounds 40,0,72,40 centred right; icon at 6,6,37,28
    auto iconShot = testsupport::takeSnapshot (*icon, "painted-button-icon", testsupport::darkBackground);
    int textRight = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 40; ++y)
            if (x > 44 && iconShot.pixelAt (x, y).getBrightness() > 0.6f)
                textRight = juce::jmax (textRight, x);
    EXPECT_NEAR (textRight, 111, 3) << "right-justified in its own bounds";
    EXPECT_GT (iconShot.countPainted ({ 6, 6, 37, 28 }) - iconShot.countPixels ({ 6, 6, 37, 28 }, juce::Colour (0xff34363c)),
               50)
        << "the icon is drawn in its bounds";
}

TEST (PaintedButtonPainting, OpacityInUseChangesOnlyTheFillsAlpha)
{
    // The fill lies over the border colour, which covers the whole button.
    const juce::Colour border (0xff4a4d55), fill (0xff34363c);
    auto button = fixtureButton ("engage");
    button->setOpacity (true, 0.9f, 0.35f, 0.6f);
    auto off = testsupport::takeSnapshot (*button, "painted-button-opacity-off", testsupport::darkBackground);
    EXPECT_TRUE (off.hasColourAt (60, 6, border.interpolatedWith (fill, 0.9f), 2));

    button->setControlValue (1);
    auto on = testsupport::takeSnapshot (*button, "painted-button-opacity-on", testsupport::darkBackground);
    EXPECT_TRUE (on.hasColourAt (60, 6, border.interpolatedWith (fill, 0.35f), 2)) << "normal colours, down opacity";
}

//==============================================================================
TEST (PaintedButtonInput, AClickOnAnOffToggleAsksForOnAndKeepsShowingOff)
{
    auto button = fixtureButton ("engage");
    testsupport::WidgetWindow window (*button);

    window.click (*button, { 60.0f, 16.0f });
    ASSERT_FALSE (button->events.empty());
    EXPECT_EQ (button->events.back().code, 2);
    EXPECT_EQ (button->events.back().value, 1);
    EXPECT_FALSE (button->events.back().synchronous);
    EXPECT_FALSE (button->getToggleState());
    EXPECT_EQ (button->getControlValue(), 1);
    EXPECT_EQ (button->getNumericValue(), 1.0f);

    window.moveAway();
    auto shown = testsupport::takeSnapshot (*button, "painted-button-toggle-requested", testsupport::darkBackground);
    EXPECT_TRUE (shown.hasColourAt (60, 4, juce::Colour (0xff34363c))) << "still the off fill";

    // The owner confirms.
    button->setControlValue (1);
    EXPECT_TRUE (button->getToggleState());
    EXPECT_EQ (button->getTitle(), "ENGAGE: On");
    auto on = testsupport::takeSnapshot (*button, "painted-button-toggle-on", testsupport::darkBackground);
    EXPECT_TRUE (on.hasColourAt (60, 4, juce::Colour (0xfff0a030)));

    window.click (*button, { 60.0f, 16.0f });
    EXPECT_EQ (button->events.back().code, 2);
    EXPECT_EQ (button->events.back().value, 0) << "a click on an on toggle asks for off";
}

TEST (PaintedButtonInput, APlainButtonClickSendsTheRememberedValue)
{
    auto button = fixtureButton ("save");
    testsupport::WidgetWindow window (*button);
    window.click (*button, { 60.0f, 16.0f });
    ASSERT_FALSE (button->events.empty());
    EXPECT_EQ (button->events.back().code, 2);
    EXPECT_EQ (button->events.back().value, 0);

    // The listener hears the posted event.
    struct Listener final : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } listener;
    button->addChangeListener (&listener);
    window.click (*button, { 60.0f, 16.0f });
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return listener.calls > 0; }));
    EXPECT_EQ (button->getValue(), 2);
    button->removeChangeListener (&listener);
}

TEST (PaintedButtonInput, ReturnClicksAndMSendsTheModifierCommandOnlyWhenModifiable)
{
    auto button = fixtureButton ("save");
    testsupport::WidgetWindow window (*button);
    button->grabKeyboardFocus();
    ASSERT_TRUE (button->hasKeyboardFocus (false));
    EXPECT_TRUE (button->events.empty()) << "focus set directly sends nothing";

    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! button->events.empty(); }));
    EXPECT_EQ (button->codes(), (std::vector<int> { 2 }));

    button->events.clear();
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('m', juce::ModifierKeys(), 'm')));
    EXPECT_TRUE (button->events.empty());

    button->setModifiable (true);
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('m', juce::ModifierKeys(), 'm')));
    EXPECT_TRUE (window.pressKey (juce::KeyPress ('M', juce::ModifierKeys::shiftModifier, 'M')));
    EXPECT_FALSE (window.pressKey (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (button->codes(), (std::vector<int> { 3, 3 }));

    button->events.clear();
    button->setEnabled (false);
    EXPECT_FALSE (button->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (button->keyPressed (juce::KeyPress ('m', juce::ModifierKeys(), 'm')));
    testsupport::pumpPending();
    EXPECT_TRUE (button->events.empty());
}

TEST (PaintedButtonInput, FocusByClickOrTabSendsOne)
{
    auto first = fixtureButton ("save");
    auto second = fixtureButton ("engage");
    testsupport::WidgetWindow window (280, 60);
    window.add (*first);
    window.add (*second);

    window.click (*first, { 60.0f, 16.0f });
    EXPECT_EQ (first->codes(), (std::vector<int> { 1, 2 }));

    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::tabKey)));
    EXPECT_TRUE (second->hasKeyboardFocus (false));
    EXPECT_EQ (second->codes(), (std::vector<int> { 1 }));

    first->grabKeyboardFocus();
    EXPECT_EQ (first->codes(), (std::vector<int> { 1, 2 }));
}

TEST (PaintedButtonInput, ARightPressSendsItsEventOnlyAndItsReleaseNeverClicks)
{
    auto button = fixtureButton ("save");
    testsupport::WidgetWindow window (*button);
    const auto right = juce::ModifierKeys::rightButtonModifier;

    window.click (*button, { 60.0f, 16.0f }, right);
    testsupport::pumpPending();
    EXPECT_EQ (button->codes(), (std::vector<int> { 1, 13 }));

    // A right drag that ends over the button does not click either.
    button->events.clear();
    window.drag (*button, { 10.0f, 10.0f }, { 80.0f, 20.0f }, 4, right);
    testsupport::pumpPending();
    EXPECT_EQ (button->codes(), (std::vector<int> { 13 }));

    // Modifiable, with the right-click modifier on: the modifier command.
    button->events.clear();
    button->setModifiable (true);
    window.click (*button, { 60.0f, 16.0f }, right);
    EXPECT_EQ (button->codes(), (std::vector<int> { 3 }));

    // Without the right-click modifier: a context click again.
    button->events.clear();
    button->clearRightClickModifier();
    window.click (*button, { 60.0f, 16.0f }, right);
    EXPECT_EQ (button->codes(), (std::vector<int> { 13 }));

    // The left button still clicks, and the button is not left pressed.
    button->events.clear();
    EXPECT_FALSE (button->isDown());
    window.click (*button, { 60.0f, 16.0f });
    EXPECT_EQ (button->codes(), (std::vector<int> { 2 }));
}

TEST (PaintedButtonInput, AlphaFollowsTheEnabledStateWhenInUse)
{
    QVLPaintedButton button (0, 0, 60, 20);
    button.setAlphaSettings (true, 0.9f, 0.3f);
    EXPECT_EQ (button.getAlpha(), 1.0f) << "stored only until the next change";
    button.setEnabled (false);
    EXPECT_NEAR (button.getAlpha(), 0.3f, 0.01f);
    button.setEnabled (true);
    EXPECT_NEAR (button.getAlpha(), 0.9f, 0.01f);

    QVLPaintedButton plain (0, 0, 60, 20);
    plain.setEnabled (false);
    EXPECT_EQ (plain.getAlpha(), 1.0f);
}

TEST (PaintedButtonFonts, AlternativeFontsKeepSizeAndJustification)
{
    QVLPaintedButton button (0, 0, 60, 20);
    const juce::Font bold (fixtureSkin().getTypeface ("_fdn_bold.stf"));
    const juce::Font regular (fixtureSkin().getTypeface ("_fdn_regular.stf"));
    button.setLabelFont (&regular, 13.0f, juce::Justification::centredLeft);
    button.setPrimaryLabelFont (&regular);
    button.setSecondaryLabelFont (&bold);

    button.selectLabelFont (1);
    EXPECT_EQ (button.getLabelFont().getTypefacePtr(), bold.getTypefacePtr());
    EXPECT_EQ (button.getLabelFontSize(), 13.0f);
    EXPECT_EQ (button.getLabelJustification(), juce::Justification::centredLeft);
    button.selectLabelFont (0);
    EXPECT_EQ (button.getLabelFont().getTypefacePtr(), regular.getTypefacePtr());

    button.setLabelFont (nullptr, 10.0f, 36);
    EXPECT_EQ (button.getLabelFont(), juce::Font());
}
