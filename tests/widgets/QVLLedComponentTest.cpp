#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "widgets/QVLLedComponent.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace qvlledcomponenttest
{
namespace
{
juce::Image skinImage (const char* name)
{
    return widgettest::fixtureSkin().getImage (SkinManager::hashName (name));
}

// An opaque 10 x 10 image of one colour.
juce::Image plainImage (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    image.clear (image.getBounds(), colour);
    return image;
}
}

TEST (QVLLedComponent, AnImageLedTakesTheOnImagesSize)
{
    const auto on = skinImage ("leds/led_on.png");
    ASSERT_EQ (on.getWidth(), 14);
    QVLLedComponent led (5, 6, "edited", on, skinImage ("leds/led_off.png"));
    EXPECT_TRUE (led.isImageLed());
    EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (5, 6, 14, 14));
    EXPECT_EQ (led.getName(), "edited");

    QVLLedComponent none (5, 6, "none", juce::Image(), juce::Image());
    EXPECT_EQ (none.getBounds(), juce::Rectangle<int> (5, 6, 0, 0));
}

TEST (QVLLedComponent, DisablingTheParentShowsTheOffLook)
{
    const juce::Colour onColour (0xfff0a030), offColour (0xff5a5d66);
    juce::Component panel;
    panel.setSize (100, 40);
    QVLLedComponent imageLed (0, 0, "image", plainImage (onColour), plainImage (offColour));
    imageLed.setSize (20, 20);   // the image is stretched to the component
    QVLLedComponent painted (40, 0, 20, 20, 1.0f, juce::Colours::black, onColour, offColour);
    panel.addAndMakeVisible (imageLed);
    panel.addAndMakeVisible (painted);

    auto shot = testsupport::takeSnapshot (panel, "leds-on");
    EXPECT_TRUE (shot.hasColourAt (18, 18, onColour));
    EXPECT_TRUE (shot.hasColourAt (50, 10, onColour));

    panel.setEnabled (false);
    shot = testsupport::takeSnapshot (panel, "leds-off");
    EXPECT_TRUE (shot.hasColourAt (18, 18, offColour));
    EXPECT_TRUE (shot.hasColourAt (50, 10, offColour));
    EXPECT_TRUE (imageLed.isEnabled() == false && painted.isEnabled() == false);
}

TEST (QVLLedComponent, WithoutAnOffImageAnOffLedDrawsNothing)
{
    QVLLedComponent led (0, 0, "noOff", plainImage (juce::Colours::red), juce::Image());
    EXPECT_GT (testsupport::takeSnapshot (led, "led-no-off-on").countPainted (led.getLocalBounds()), 0);
    led.setEnabled (false);
    EXPECT_EQ (testsupport::takeSnapshot (led, "led-no-off-off").countPainted (led.getLocalBounds()), 0);
}

TEST (QVLLedComponent, APaintedLedFillsAnEllipseAndStrokesItWhenGivenAWidth)
{
    const juce::Colour fill (0xffe05050), stroke (0xff4fa3ff);
    QVLLedComponent fillOnly (0, 0, 40, 40, 0.0f, stroke, fill, juce::Colours::grey);
    auto shot = testsupport::takeSnapshot (fillOnly, "led-fill-only");
    EXPECT_TRUE (shot.hasColourAt (20, 20, fill));
    EXPECT_TRUE (shot.hasColourAt (20, 0, fill, 130)) << "the fill reaches the edge";
    EXPECT_EQ (shot.countPixels ({ 0, 0, 40, 40 }, stroke, 60), 0) << "no outline";
    EXPECT_EQ (shot.countPainted ({ 0, 0, 4, 4 }), 0) << "outside the ellipse";

    QVLLedComponent outlined (0, 0, 40, 40, 3.0f, stroke, fill, juce::Colours::grey);
    shot = testsupport::takeSnapshot (outlined, "led-outlined");
    EXPECT_TRUE (shot.hasColourAt (20, 20, fill));
    EXPECT_TRUE (shot.hasColourAt (20, 0, stroke, 40));
    EXPECT_EQ (outlined.getName(), juce::String());
}

TEST (QVLLedComponent, TheSkinArt)
{
    // For a person to look at: the LED pictures at eight times their size.
    juce::Component holder;
    holder.setSize (240, 120);
    QVLLedComponent on (0, 0, "on", skinImage ("leds/led_on.png"), skinImage ("leds/led_off.png"));
    QVLLedComponent off (120, 0, "off", skinImage ("leds/led_on.png"), skinImage ("leds/led_off.png"));
    on.setSize (112, 112);
    off.setSize (112, 112);
    off.setEnabled (false);
    holder.addAndMakeVisible (on);
    holder.addAndMakeVisible (off);
    const auto shot = testsupport::takeSnapshot (holder, "led-art", testsupport::darkBackground);
    EXPECT_TRUE (shot.pixelAt (56, 56).getHue() > 0.05f && shot.pixelAt (56, 56).getHue() < 0.15f) << "amber when on";
    EXPECT_LT (shot.pixelAt (176, 56).getSaturation(), 0.2f) << "grey when off";

    on.setScaleFactor (2.0, true);
    EXPECT_EQ (on.skinBounds, juce::Rectangle<int> (0, 0, 112, 112));
    EXPECT_TRUE (on.isTransformed());
}
} // namespace qvlledcomponenttest
