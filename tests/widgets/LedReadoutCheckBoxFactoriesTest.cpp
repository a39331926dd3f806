#include <gtest/gtest.h>

#include "widgets/LedReadoutCheckBoxFactories.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLLedComponent.h"
#include "widgets/TarqonReadout.h"
#include "widgets/WidgetSkinFixture.h"

#include <functional>

namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;

juce::Image skinImage (const char* name)
{
    return fixtureSkin().getImage (SkinManager::hashName (name));
}

struct Counter final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};
}

//==============================================================================
TEST (SkinDisplayFactories, EdgeCases)
{
    using Check = std::function<void (juce::Component&)>;
    struct Case
    {
        const char* what;
        char factory;   // 'l' LED, 'r' readout, 'c' check box
        const char* attributes;
        Check check;
    };

    const auto led = [] (juce::Component& c) -> QVLLedComponent& { return dynamic_cast<QVLLedComponent&> (c); };
    const auto readout = [] (juce::Component& c) -> TarqonReadout& { return dynamic_cast<TarqonReadout&> (c); };
    const auto box = [] (juce::Component& c) -> QVLCheckBox& { return dynamic_cast<QVLCheckBox&> (c); };
    const juce::LookAndFeel_V4 lookAndFeel;

    const Case cases[] = {
        { "an image LED takes the on image's size, not the skin's", 'l',
          "bounds=\"3,4,40,50\" imageOn=\"leds/led_on.png\" imageOff=\"leds/led_off.png\"",
          [&] (juce::Component& c) {
              EXPECT_TRUE (led (c).isImageLed());
              EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (3, 4, 14, 14));
              EXPECT_EQ (c.getName(), "test-name");
              EXPECT_TRUE (led (c).getOffImage().isValid());
          } },
        { "without imageOn the LED is painted at the skin's size", 'l',
          "positionX=\"3\" positionY=\"4\" width=\"12\" height=\"10\" imageOff=\"leds/led_off.png\" strokeWidth=\"1.5\" "
          "strokeColor=\"ff1e1f23\" fillColorOn=\"fff0a030\" fillColorOff=\"ff5a5d66\" toolTip=\"Edited\"",
          [&] (juce::Component& c) {
              EXPECT_FALSE (led (c).isImageLed());
              EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (3, 4, 12, 10));
              EXPECT_TRUE (c.getName().isEmpty()) << "a painted LED gets no name";
              EXPECT_EQ (led (c).getStrokeWidth(), 1.5f);
              EXPECT_EQ (led (c).getFillColourOn().getARGB(), 0xfff0a030u);
              EXPECT_EQ (led (c).getFillColourOff().getARGB(), 0xff5a5d66u);
              EXPECT_EQ (led (c).getTooltip(), "Edited");
          } },
        { "neither imageOn nor colours: painted, stroke 0, transparent", 'l', "bounds=\"1,2,8,8\"",
          [&] (juce::Component& c) {
              EXPECT_FALSE (led (c).isImageLed());
              EXPECT_EQ (led (c).getStrokeWidth(), 0.0f);
              EXPECT_EQ (led (c).getStrokeColour().getARGB(), 0u);
              EXPECT_EQ (led (c).getFillColourOn().getARGB(), 0u);
              EXPECT_EQ (led (c).getFillColourOff().getARGB(), 0u);
              EXPECT_TRUE (led (c).getTooltip().isEmpty());
          } },
        { "an image LED with an off image the archive lacks shows the placeholder", 'l',
          "imageOn=\"leds/led_on.png\" imageOff=\"leds/nothing.png\"",
          [&] (juce::Component& c) {
              EXPECT_EQ (led (c).getOffImage().getWidth(), skinImage ("leds/nothing.png").getWidth());
              EXPECT_EQ (led (c).getOffImage().getWidth(), 48);
          } },
        { "a readout without textJustify or minHorzScaling", 'r', "bounds=\"0,0,80,20\"",
          [&] (juce::Component& c) {
              EXPECT_EQ (readout (c).getJustification().getFlags(), 0);
              EXPECT_EQ (readout (c).getMinimumHorizontalScale(), 1.0f);
              EXPECT_EQ (readout (c).getTextColour().getARGB(), 0u) << "no fontColor: transparent";
              EXPECT_EQ (readout (c).getFont().getTypefaceName(), juce::Font().getTypefaceName());
              EXPECT_FALSE (readout (c).getBackgroundImage().isValid());
              EXPECT_EQ (c.getName(), "test-name");
          } },
        { "an empty overlay keeps no overlay, whatever its bounds", 'r',
          "bounds=\"0,0,80,20\" overlay=\"\" overlayBounds=\"2,2,16,16\"",
          [&] (juce::Component& c) { EXPECT_FALSE (readout (c).getOverlayImage().isValid()); } },
        { "a readout's images, text style and tooltip", 'r',
          "positionX=\"5\" positionY=\"6\" background=\"blocks/bg/amp.png\" overlay=\"blocks/menu/amp.png\" "
          "overlayBounds=\"2,2,16,16\" font=\"_fdn_bold.stf\" fontSize=\"16\" fontColor=\"ffe4e4e4\" "
          "textRect=\"0,50,110,28\" textJustify=\"centred\" minHorzScaling=\"0.8\" toolTip=\"Amp\"",
          [&] (juce::Component& c) {
              EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (5, 6, 110, 82)) << "sized by the background";
              EXPECT_TRUE (readout (c).getOverlayImage().isValid());
              EXPECT_EQ (readout (c).getOverlayArea(), juce::Rectangle<int> (2, 2, 16, 16));
              EXPECT_EQ (readout (c).getFont().getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_bold.stf"));
              EXPECT_EQ (readout (c).getFont().getHeight(), 16.0f);
              EXPECT_EQ (readout (c).getTextRect(), juce::Rectangle<int> (0, 50, 110, 28));
              EXPECT_EQ (readout (c).getJustification(), juce::Justification::centred);
              EXPECT_FLOAT_EQ (readout (c).getMinimumHorizontalScale(), 0.8f);
              EXPECT_EQ (readout (c).getTooltip(), "Amp");
          } },
        { "a check box without fontSize or disabledOpacity", 'c', "bounds=\"0,0,120,20\" text=\"Tips\"",
          [&] (juce::Component& c) {
              EXPECT_EQ (box (c).getProperties().fontSize, 0) << "not the record's 10";
              EXPECT_EQ (box (c).getDisabledOpacity(), 0.5f);
              EXPECT_EQ (box (c).getButtonText(), "Tips");
              EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (0, 0, 120, 20));
          } },
        { "a check box without fontColor keeps the look-and-feel's colours", 'c', "bounds=\"0,0,120,20\"",
          [&] (juce::Component& c) {
              for (int id : { (int) juce::ToggleButton::textColourId, (int) juce::ToggleButton::tickColourId,
                              (int) juce::TextButton::buttonColourId, (int) juce::TextEditor::focusedOutlineColourId })
                  EXPECT_FALSE (c.isColourSpecified (id)) << id;
              EXPECT_EQ (c.findColour (juce::ToggleButton::textColourId),
                         lookAndFeel.findColour (juce::ToggleButton::textColourId));
          } },
        { "a check box's colours, font and opacity", 'c',
          "bounds=\"0,0,120,20\" font=\"Fonts/Roboto-Regular.ttf\" fontSize=\"13\" disabledOpacity=\"0.4\" "
          "fontColor=\"ffe4e4e4\" focusedOutlineColor=\"ff4fa3ff\" buttonColor=\"ff34363c\" tickColor=\"fff0a030\" "
          "textColor=\"ff112233\" toolTip=\"ignored\"",
          [&] (juce::Component& c) {
              EXPECT_EQ (c.findColour (juce::ToggleButton::textColourId).getARGB(), 0xffe4e4e4u);
              EXPECT_EQ (c.findColour (juce::TextEditor::focusedOutlineColourId).getARGB(), 0xff4fa3ffu);
              EXPECT_EQ (c.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff34363cu);
              EXPECT_EQ (c.findColour (juce::ToggleButton::tickColourId).getARGB(), 0xfff0a030u);
              EXPECT_FLOAT_EQ (box (c).getDisabledOpacity(), 0.4f);
              EXPECT_EQ (box (c).getProperties().fontSize, 13);
              EXPECT_EQ (box (c).getProperties().font.getTypefacePtr(),
                         fixtureSkin().getTypeface ("Fonts/Roboto-Regular.ttf"));
              EXPECT_TRUE (box (c).getTooltip().isEmpty()) << "no tooltip is read for check boxes";
          } },
        { "a check box without a width fits its text", 'c',
          "positionX=\"4\" positionY=\"5\" height=\"20\" text=\"Tips\" fontSize=\"14\"",
          [&] (juce::Component& c) {
              const auto textWidth = static_cast<int> (std::ceil (juce::Font().withHeight (14.0f).getStringWidthFloat ("Tips   ")));
              EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (4, 5, 15 + textWidth, 20)) << "the round box 15.4 wide";
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto element = widgettest::widgetElement (c.attributes);
        std::unique_ptr<juce::Component> made;
        switch (c.factory)
        {
            case 'l': made = createLedFromSkin (&fixtureSkin(), element.get(), "test-name"); break;
            case 'r': made = createReadoutFromSkin (&fixtureSkin(), element.get(), "test-name", nullptr); break;
            default: made = createCheckBoxFromSkin (&fixtureSkin(), element.get()); break;
        }
        ASSERT_NE (made, nullptr);
        c.check (*made);
    }
}

TEST (SkinDisplayFactories, NullSkinOrElementGivesNoWidget)
{
    const auto element = widgettest::widgetElement ("bounds=\"0,0,10,10\"");
    EXPECT_EQ (createLedFromSkin (nullptr, element.get(), "x"), nullptr);
    EXPECT_EQ (createLedFromSkin (&fixtureSkin(), nullptr, "x"), nullptr);
    EXPECT_EQ (createReadoutFromSkin (nullptr, element.get(), "x", nullptr), nullptr);
    EXPECT_EQ (createReadoutFromSkin (&fixtureSkin(), nullptr, "x", nullptr), nullptr);
    EXPECT_EQ (createCheckBoxFromSkin (nullptr, element.get()), nullptr);
    EXPECT_EQ (createCheckBoxFromSkin (&fixtureSkin(), nullptr), nullptr);
}

TEST (SkinDisplayFactories, TheReadoutsListenerReceivesItsEditEvents)
{
    Counter counter;
    auto readout = createReadoutFromSkin (&fixtureSkin(), fixtureWidget ("Readouts", "fromSkin"), "amp", &counter);
    testsupport::WidgetWindow window (*readout);
    window.click (*readout, { 50.0f, 60.0f });
    ASSERT_TRUE (readout->isEditorOpen());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return counter.calls == 1; }));
    EXPECT_EQ (readout->getValue(), 1);
    readout->hideEditor();
    readout->removeChangeListener (&counter);
}

TEST (SkinDisplayFactories, TheFixtureWidgetsFromTheSkin)
{
    // For a person to look at: LEDs on and off, the image readout and a check box.
    juce::Component holder;
    holder.setSize (300, 160);
    std::vector<std::unique_ptr<juce::Component>> widgets;
    for (auto name : { "image", "imageNoOff", "painted", "fillOnly", "bare" })
        widgets.push_back (createLedFromSkin (&fixtureSkin(), fixtureWidget ("Leds", name), name));
    auto readout = createReadoutFromSkin (&fixtureSkin(), fixtureWidget ("Readouts", "fromSkin"), "amp", nullptr);
    readout->setDisplayText ("PLEXI 100");
    widgets.push_back (std::move (readout));
    widgets.push_back (createCheckBoxFromSkin (&fixtureSkin(), fixtureWidget ("CheckBoxes", "factory")));
    for (auto& w : widgets)
        holder.addAndMakeVisible (*w);
    dynamic_cast<juce::Button&> (*widgets.back()).setToggleState (true, juce::dontSendNotification);

    // A second row: the same LEDs off.
    juce::Component offRow;
    offRow.setBounds (0, 60, 120, 40);
    holder.addAndMakeVisible (offRow);
    std::vector<std::unique_ptr<juce::Component>> offLeds;
    for (auto name : { "image", "imageNoOff", "painted", "fillOnly" })
    {
        offLeds.push_back (createLedFromSkin (&fixtureSkin(), fixtureWidget ("Leds", name), name));
        offRow.addAndMakeVisible (*offLeds.back());
    }
    offRow.setEnabled (false);

    const auto shot = testsupport::takeSnapshot (holder, "display-widgets-from-skin", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (56, 16, juce::Colour (0xfff0a030), 20)) << "the painted LED, on";
    EXPECT_TRUE (shot.hasColourAt (56, 76, juce::Colour (0xff5a5d66), 20)) << "and off";
    EXPECT_EQ (shot.countPixels ({ 30, 70, 14, 14 }, testsupport::darkBackground, 0), 14 * 14)
        << "the LED without an off image shows nothing while off";
}
