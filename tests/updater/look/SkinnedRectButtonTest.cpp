#include <gtest/gtest.h>

#include "base/XmlText.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "updater/look/SkinnedRectButton.h"
#include "updater/look/UpdaterLookFixture.h"
#include "widgets/RectTextButton.h"

namespace skinnedrectbuttontest
{
namespace
{
const juce::String buttonSection = R"xml(<Buttons>
  <Widget name="plain" bounds="10,10,80,26" text="Show"/>
  <Widget name="placed" bounds="291,430,80,26" text="Begin"/>
  <Widget name="coloured" bounds="10,10,80,26" text="Begin" font="Fonts/Roboto-Medium.ttf" fontSize="17.6"
          clrBtnFace="ff28614c" fontColor="ffffffff" fontColorOver="ffffffff"
          clrBtnFaceDown="ff191919" clrBtnMiddleDown="ff09ad71" fontColorDown="ff09ad71"/>
  <Widget name="tab" bounds="10,10,118,26" text="Send Mode" toggleType="basic" font="Fonts/Roboto-Medium.ttf"
          clrBtnFace="ff444444" fontColor="ffbfbfbf" fontColorOver="ffffffff"
          clrBtnFaceDown="ff94471a" clrBtnMiddleDown="ff000000" fontColorDown="ffffffff"
          clrBtnFaceDownOver="ff94471a" clrBtnMiddleDownOver="ff000000" fontColorDownOver="ffffffff"
          clrBtnFacePressed="ff191919" clrBtnMiddlePressed="fff47125" fontColorPressed="fff47125"/>
</Buttons>)xml";

updaterlooktest::TestSkin& buttonSkin()
{
    static updaterlooktest::KeptSkin* kept = nullptr;
    return updaterlooktest::keepSkin (kept, buttonSection);
}

std::unique_ptr<RectTextButton> makeButton (const juce::String& name)
{
    auto& skin = buttonSkin();
    return createSkinnedRectButton (&skin.get(), skin.widget ("Buttons", name));
}

// A holder at the button's size, so that a snapshot of it shows the
// button with its own alpha.
struct Holder : juce::Component
{
    explicit Holder (juce::Component& child)
    {
        setSize (child.getWidth(), child.getHeight());
        child.setTopLeftPosition (0, 0);
        addAndMakeVisible (child);
    }
};

// How many pixels of the face (inside the ring) have the colour.
int facePixels (const testsupport::Snapshot& shot, juce::Colour colour, int tolerance = 24)
{
    return shot.countPixels (shot.image.getBounds().reduced (4), colour, tolerance);
}
}

TEST (SkinnedRectButton, GeometryFromTheFace)
{
    auto button = makeButton ("placed");
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (288, 427, 86, 32));
    EXPECT_EQ (button->getName(), "Begin");

    // The five resting layers: halo, face, top strip, bottom strip, ring.
    const auto& shapes = button->getLook (RectTextButton::normalLook).shapes;
    ASSERT_EQ (shapes.size(), 5u);
    EXPECT_EQ (shapes[0].bounds, juce::Rectangle<float> (0, 0, 86, 32));
    EXPECT_EQ (shapes[1].bounds, juce::Rectangle<float> (3, 3, 80, 26));
    EXPECT_EQ (shapes[2].bounds, juce::Rectangle<float> (3, 3, 80, 3)) << "26 x 0.11 = 2.86, rounded";
    EXPECT_EQ (shapes[3].bounds, juce::Rectangle<float> (3, 26, 80, 3));
    EXPECT_EQ (shapes[4].bounds, juce::Rectangle<float> (2.5f, 2.5f, 81, 27));
    EXPECT_EQ (shapes[4].type, RectButtonShapeProperties::rectangleOutline);
    EXPECT_FLOAT_EQ (shapes[0].opacity, 0.37f);
    EXPECT_FLOAT_EQ (shapes[0].radius, 6.0f);
}

TEST (SkinnedRectButton, OnlyBoundsAndTextUseTheDefaultColours)
{
    auto button = makeButton ("plain");
    ASSERT_NE (button, nullptr);
    const int midY = button->getHeight() / 2;

    auto rest = testsupport::takeSnapshot (*button, "updater-button-defaults");
    // Transparent face: only the halo's black at 0.37 shows in the middle.
    EXPECT_TRUE (rest.hasColourAt (7, midY, juce::Colours::black.withAlpha (0.37f), 10));
    EXPECT_TRUE (rest.hasColourAt (2, midY, juce::Colours::black, 10)) << "black ring";
    EXPECT_GT (facePixels (rest, juce::Colour (0xffbebebe), 10), 15) << "grey caption";

    button->setState (juce::Button::buttonDown);
    auto held = testsupport::takeSnapshot (*button, "updater-button-defaults-held");
    EXPECT_TRUE (held.hasColourAt (2, midY, juce::Colour (0xff00ccff), 10)) << "cyan ring";
    EXPECT_TRUE (held.hasColourAt (7, midY, juce::Colour (0xff191919), 10));
    EXPECT_GT (facePixels (held, juce::Colour (0xff00ccff), 10), 15) << "cyan caption";
    EXPECT_EQ (facePixels (held, juce::Colour (0xffbebebe), 10), 0);
}

TEST (SkinnedRectButton, PlainButtonHeldDownDrawsTheRingFilled)
{
    auto button = makeButton ("coloured");
    ASSERT_NE (button, nullptr);
    EXPECT_FALSE (button->getClickingTogglesState());
    const int midY = button->getHeight() / 2;

    auto rest = testsupport::takeSnapshot (*button, "updater-button-begin");
    EXPECT_TRUE (rest.hasColourAt (7, midY, juce::Colour (0xff28614c), 10));

    button->setState (juce::Button::buttonDown);
    const auto& held = button->getLook (RectTextButton::downLook).shapes;
    ASSERT_EQ (held.size(), 3u) << "halo, ring rectangle, ring outline";
    EXPECT_EQ (held[1].bounds, juce::Rectangle<float> (2.5f, 2.5f, 81, 27));
    EXPECT_FLOAT_EQ (held[1].radius, 3.0f);

    auto shot = testsupport::takeSnapshot (*button, "updater-button-begin-held");
    EXPECT_TRUE (shot.hasColourAt (0, midY, juce::Colours::black.withAlpha (0.37f), 10)) << "halo";
    EXPECT_TRUE (shot.hasColourAt (7, midY, juce::Colour (0xff191919), 10)) << "clrBtnFaceDown";
    EXPECT_TRUE (shot.hasColourAt (2, midY, juce::Colour (0xff09ad71), 10)) << "clrBtnMiddleDown";
    EXPECT_GT (facePixels (shot, juce::Colour (0xff09ad71), 10), 15);
}

TEST (SkinnedRectButton, BasicToggleShowsDownWhileOnAndPressedOnlyWhileHeld)
{
    auto button = makeButton ("tab");
    ASSERT_NE (button, nullptr);
    EXPECT_TRUE (button->getClickingTogglesState());
    testsupport::WidgetWindow window (*button);
    const int midY = button->getHeight() / 2;
    const juce::Point<float> centre (59.0f, static_cast<float> (midY));

    const auto faceAt = [&] (const char* name) {
        return testsupport::takeSnapshot (*button, name).pixelAt (7, midY);
    };
    const auto ringAt = [&] (const char* name) {
        return testsupport::takeSnapshot (*button, name).pixelAt (2, midY);
    };

    EXPECT_TRUE (testsupport::coloursMatch (faceAt ("updater-tab-off"), juce::Colour (0xff444444), 10));

    window.press (*button, centre);
    EXPECT_TRUE (testsupport::coloursMatch (faceAt ("updater-tab-pressed"), juce::Colour (0xff191919), 10));
    EXPECT_TRUE (testsupport::coloursMatch (ringAt ("updater-tab-pressed-ring"), juce::Colour (0xfff47125), 10));

    window.release (*button, centre);
    EXPECT_TRUE (button->getToggleState());
    EXPECT_TRUE (testsupport::coloursMatch (faceAt ("updater-tab-on-over"), juce::Colour (0xff94471a), 10));

    window.moveAway();
    EXPECT_TRUE (testsupport::coloursMatch (faceAt ("updater-tab-on"), juce::Colour (0xff94471a), 10));
    EXPECT_TRUE (testsupport::coloursMatch (ringAt ("updater-tab-on-ring"), juce::Colours::black, 10));

    window.click (*button, centre);
    EXPECT_FALSE (button->getToggleState());
    window.moveAway();
    EXPECT_TRUE (testsupport::coloursMatch (faceAt ("updater-tab-off-again"), juce::Colour (0xff444444), 10));
}

TEST (SkinnedRectButton, DisabledFadesTheWholeButtonOnly)
{
    auto button = makeButton ("coloured");
    ASSERT_NE (button, nullptr);
    Holder holder (*button);

    const auto whiteCaption = [] (const testsupport::Snapshot& shot, int alpha) {
        int count = 0;
        for (int y = 4; y < shot.image.getHeight() - 4; ++y)
            for (int x = 4; x < shot.image.getWidth() - 4; ++x)
            {
                const auto p = shot.pixelAt (x, y);
                if (std::abs (p.getAlpha() - alpha) <= 6 && p.getBrightness() > 0.95f)
                    ++count;
            }
        return count;
    };

    auto enabled = testsupport::takeSnapshot (holder, "updater-button-enabled");
    EXPECT_GT (whiteCaption (enabled, 255), 10);

    button->setEnabled (false);
    EXPECT_NEAR (button->getAlpha(), 0.35f, 0.005f);
    auto disabled = testsupport::takeSnapshot (holder, "updater-button-disabled");
    const int faded = juce::roundToInt (0.35f * 255.0f);
    EXPECT_TRUE (disabled.hasColourAt (7, button->getHeight() / 2, juce::Colour (0xff28614c).withAlpha (0.35f), 10));
    // The caption fades with the button, not a second time on its own: its
    // pixels stay white at the button's alpha.
    EXPECT_GT (whiteCaption (disabled, faded), 10);

    button->setEnabled (true);
    EXPECT_FLOAT_EQ (button->getAlpha(), 1.0f);
}

TEST (SkinnedRectButton, NoSkinOrNoElementGivesADefaultButtonWithoutShapes)
{
    auto element = parseXmlText ("<Widget name=\"x\" bounds=\"0,0,80,26\" text=\"OK\"/>");
    auto withoutSkin = createSkinnedRectButton (nullptr, element.get());
    auto withoutElement = createSkinnedRectButton (&buttonSkin().get(), nullptr);
    for (auto* button : { withoutSkin.get(), withoutElement.get() })
    {
        ASSERT_NE (button, nullptr);
        for (int look = 0; look < 6; ++look)
            EXPECT_TRUE (button->getLook (look).shapes.empty()) << look;
        EXPECT_EQ (button->getLook (RectTextButton::normalLook).label.color, juce::Colour (0xffbebebe));
        EXPECT_FALSE (button->getClickingTogglesState());
    }
}
}
