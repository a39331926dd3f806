#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "updater/look/UpdaterLookFixture.h"
#include "updater/look/qbDrawableImage.h"
#include "updater/look/qbLinkButton.h"
#include "updater/look/qbTitleBarButton.h"
#include "updater/look/qbUpdateNotice.h"

namespace updaterwidgetstest
{
namespace
{
const juce::Colour iconColour { 0xffff0000 };
const juce::Colour doneIconColour { 0xff00ff00 };
const juce::Colour linkColour { 0xff75addb };

const juce::String widgetSection = R"xml(<Widgets>
  <Widget name="updateNotice" bounds="60,50,246,48" radius="7" fillColor="ff000000" fillColorDown="ff003b3b"
          borderColor="ff33ffff" borderColorDone="ff09ad71" glowColor="ff33ffff" glowAlphaOver="0.45"
          glowRadiusOver="8" glowAlphaDown="0.70" glowRadiusDown="12" icon="svg/test-icon.svg"
          iconBounds="9,11,26,26" iconDone="svg/test-done.svg" iconDoneBounds="14,15,16,17"
          line1Bounds="43,6,195,18" line2Bounds="43,24,195,18" font="Fonts/Roboto-Regular.ttf" fontSize="17.6"
          fontColor="ffffffff"/>
  <Widget name="btnManual" bounds="10,20,100,10" image="svg/test-link.svg" color="ff75addb" colorOver="ffffffff"
          hitMargin="4" accessibilityLabel="Read this manual. (Web link)"/>
  <Widget name="btnNoArt" bounds="10,20,100,10" image="svg/not-there.svg" color="ff75addb" colorOver="ffffffff"
          hitMargin="4"/>
</Widgets>)xml";

updaterlooktest::TestSkin& widgetSkin()
{
    static updaterlooktest::KeptSkin* kept = nullptr;
    return updaterlooktest::keepSkin (kept, widgetSection,
                                      { { "svg/test-icon.svg", updaterlooktest::squareSvg ("ff0000") },
                                        { "svg/test-done.svg", updaterlooktest::squareSvg ("00ff00") },
                                        { "svg/test-link.svg", updaterlooktest::squareSvg ("75addb") } });
}

// The owner of a notice: it paints the glow behind it, and records the areas
// it is asked to paint.
struct NoticeOwner : juce::Component
{
    NoticeOwner()
    {
        setSize (380, 160);
        notice.applySkin (&widgetSkin().get(), widgetSkin().widget ("Widgets", "updateNotice"));
        notice.setLines ("Firmware 33.01 is available", "Click to download");
        addAndMakeVisible (notice);
    }

    void paint (juce::Graphics& g) override
    {
        painted = painted.getUnion (g.getClipBounds());
        notice.drawGlow (g);
    }

    qbUpdateNotice notice;
    juce::Rectangle<int> painted;
};

// The strongest glow-coloured alpha in a strip of the owner's image at a
// distance from the notice's right edge.
int glowAlphaAt (const testsupport::Snapshot& shot, const qbUpdateNotice& notice, int distance)
{
    const auto x = notice.getRight() - 1 + distance;
    return shot.maxAlpha ({ x, notice.getY() + 10, 1, notice.getHeight() - 20 });
}
}

//==============================================================================
TEST (qbUpdateNotice, SkinnedNoticeDrawsItsIconBorderAndLines)
{
    NoticeOwner owner;
    auto& notice = owner.notice;
    EXPECT_EQ (notice.getBounds(), juce::Rectangle<int> (60, 50, 246, 48));
    EXPECT_FALSE (notice.getWantsKeyboardFocus());

    auto shot = testsupport::takeSnapshot (notice, "updater-notice", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (20, 24, iconColour));
    EXPECT_TRUE (shot.hasColourAt (0, 24, juce::Colour (0xff33ffff), 40)) << "border";
    EXPECT_TRUE (shot.hasColourAt (120, 2, juce::Colours::black)) << "fill";
    EXPECT_GT (shot.countPixels ({ 43, 6, 195, 36 }, juce::Colours::white, 20), 30) << "the two lines";
}

TEST (qbUpdateNotice, DoneShowsTheDoneIconAndBorderAndNeverGlows)
{
    NoticeOwner owner;
    testsupport::WidgetWindow window (owner);
    auto& notice = owner.notice;
    notice.setDone (true);

    const juce::Point<float> inside (100.0f, 20.0f);
    for (int step = 0; step < 3; ++step)
    {
        if (step == 1)
            window.moveTo (notice, inside);
        if (step == 2)
            window.press (notice, inside);

        auto shot = testsupport::takeSnapshot (notice, "updater-notice-done", testsupport::darkBackground);
        EXPECT_TRUE (shot.hasColourAt (20, 24, doneIconColour)) << step;
        EXPECT_EQ (shot.countPixels (shot.image.getBounds(), iconColour), 0) << step;
        EXPECT_TRUE (shot.hasColourAt (0, 24, juce::Colour (0xff09ad71), 40)) << step;
        EXPECT_TRUE (shot.hasColourAt (241, 24, juce::Colours::black)) << "no pressed fill when done";

        auto whole = testsupport::takeSnapshot (owner, "updater-notice-done-owner");
        EXPECT_EQ (glowAlphaAt (whole, notice, 3), 0) << step;
    }
    window.release (notice, inside);
}

TEST (qbUpdateNotice, GlowFollowsTheOverAndDownStates)
{
    NoticeOwner owner;
    testsupport::WidgetWindow window (owner);
    auto& notice = owner.notice;
    const juce::Point<float> inside (100.0f, 20.0f);

    auto idle = testsupport::takeSnapshot (owner, "updater-notice-idle");
    EXPECT_EQ (glowAlphaAt (idle, notice, 2), 0);

    window.moveTo (notice, inside);
    auto over = testsupport::takeSnapshot (owner, "updater-notice-over");
    window.press (notice, inside);
    auto down = testsupport::takeSnapshot (owner, "updater-notice-down");
    EXPECT_TRUE (down.hasColourAt (owner.notice.getX() + 120, owner.notice.getY() + 2, juce::Colour (0xff003b3b)));
    window.release (notice, inside);

    // Stronger and wider while held down: radius 12 at 0.70 against 8 at 0.45.
    EXPECT_GT (glowAlphaAt (over, notice, 2), 0);
    EXPECT_GT (glowAlphaAt (down, notice, 2), glowAlphaAt (over, notice, 2));
    EXPECT_EQ (glowAlphaAt (over, notice, 9), 0) << "the over glow ends within 8 pixels";
    EXPECT_GT (glowAlphaAt (down, notice, 9), 0);
    EXPECT_EQ (glowAlphaAt (down, notice, 13), 0) << "the down glow ends within 12 pixels";
}

TEST (qbUpdateNotice, ReleaseOutsideDoesNotClick)
{
    NoticeOwner owner;
    testsupport::WidgetWindow window (owner);
    auto& notice = owner.notice;
    int clicks = 0;
    notice.onClick = [&clicks] { ++clicks; };

    window.press (notice, { 100.0f, 20.0f });
    EXPECT_TRUE (notice.isPressed());
    window.release (notice, { 100.0f, 70.0f });
    EXPECT_FALSE (notice.isPressed());
    EXPECT_EQ (clicks, 0);

    window.click (notice, { 100.0f, 20.0f });
    EXPECT_EQ (clicks, 1);
}

TEST (qbUpdateNotice, RepaintsTheOwnerAreaOfTheLargestGlow)
{
    NoticeOwner owner;
    testsupport::WidgetWindow window (owner);
    auto& notice = owner.notice;
    const auto expected = notice.getBounds().expanded (2 * 12);
    EXPECT_EQ (notice.getGlowArea(), expected);

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! owner.painted.isEmpty(); }));
    testsupport::pumpPending();

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        { "enter", [&] { window.moveTo (notice, { 100.0f, 20.0f }); } },
        { "press", [&] { window.press (notice, { 100.0f, 20.0f }); } },
        { "release", [&] { window.release (notice, { 100.0f, 20.0f }); } },
        { "exit", [&] { window.moveAway(); } },
        { "done", [&] { notice.setDone (true); } },
    };
    for (const auto& change : changes)
    {
        testsupport::pumpPending();
        owner.painted = {};
        change.apply();
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return owner.painted.contains (expected); }))
            << change.what << ": painted " << owner.painted.toString() << ", expected " << expected.toString();
    }
}

//==============================================================================
TEST (qbLinkButton, HoverArtSwapsTheColourAndTheHitAreaGrows)
{
    auto& skin = widgetSkin();
    auto link = createLinkButtonFromSkin (&skin.get(), skin.widget ("Widgets", "btnManual"));
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->getBounds(), juce::Rectangle<int> (10, 16, 100, 18));
    EXPECT_EQ (link->getTitle(), "Read this manual. (Web link)");
    EXPECT_EQ (link->getDescription(), "Read this manual. (Web link)");
    EXPECT_FALSE (link->getWantsKeyboardFocus());
    EXPECT_EQ (link->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    testsupport::WidgetWindow window (*link);
    auto normal = testsupport::takeSnapshot (*link, "updater-link");
    EXPECT_TRUE (normal.hasColourAt (50, 9, linkColour));
    EXPECT_EQ (normal.countPainted ({ 0, 0, 100, 4 }), 0) << "the margin above the art stays empty";
    EXPECT_EQ (normal.countPainted ({ 0, 14, 100, 4 }), 0);

    window.moveTo (*link, { 50.0f, 1.0f });
    EXPECT_TRUE (link->isOver());
    auto hover = testsupport::takeSnapshot (*link, "updater-link-over");
    EXPECT_TRUE (hover.hasColourAt (50, 9, juce::Colours::white));
    EXPECT_EQ (hover.countPixels (hover.image.getBounds(), linkColour), 0);

    window.moveAway();
    auto back = testsupport::takeSnapshot (*link, "updater-link-back");
    EXPECT_TRUE (back.hasColourAt (50, 9, linkColour));

    int clicks = 0;
    link->onClick = [&clicks] { ++clicks; };
    window.click (*link, { 50.0f, 1.0f });
    EXPECT_EQ (clicks, 1) << "a click in the margin above the art counts";

    // The hover colour went into the button's copy, not into the skin's art.
    juce::Image art (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (art);
        skin->getDrawable ("svg/test-link.svg", false)->drawWithin (g, art.getBounds().toFloat(),
                                                                    juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    EXPECT_EQ (art.getPixelAt (4, 4), linkColour);
}

TEST (qbLinkButton, WithoutArtPaintsNothingButTakesClicks)
{
    auto& skin = widgetSkin();
    auto link = createLinkButtonFromSkin (&skin.get(), skin.widget ("Widgets", "btnNoArt"));
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (createLinkButtonFromSkin (nullptr, skin.widget ("Widgets", "btnNoArt")), nullptr);
    EXPECT_EQ (createLinkButtonFromSkin (&skin.get(), nullptr), nullptr);

    testsupport::WidgetWindow window (*link);
    int clicks = 0;
    link->onClick = [&clicks] { ++clicks; };
    window.moveTo (*link, { 50.0f, 16.0f });
    EXPECT_EQ (testsupport::takeSnapshot (*link, "updater-link-no-art").countPainted (link->getLocalBounds()), 0);
    window.click (*link, { 50.0f, 16.0f });
    EXPECT_EQ (clicks, 1);
}

TEST (qbLinkButton, FaceBoundsNeverGoNegative)
{
    qbLinkButton link ("l", nullptr, linkColour, juce::Colours::white, -8);
    link.setFaceBounds ({ 5, 5, -3, 10 });
    EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (5, 13, 0, 0));
}

//==============================================================================
TEST (qbTitleBarButton, PaintsAtItsThreeOpacities)
{
    auto art = juce::Drawable::createFromImageData (updaterlooktest::squareSvg ("ffffff", 20).getData(),
                                                    updaterlooktest::squareSvg ("ffffff", 20).getSize());
    ASSERT_NE (art, nullptr);
    qbTitleBarButton button ("Close", art.get(), 0.4f, 0.6f, 1.0f);
    button.setBounds (10, 10, 20, 20);
    EXPECT_EQ (button.getTooltip(), "Close");
    EXPECT_FALSE (button.getWantsKeyboardFocus());

    testsupport::WidgetWindow window (button);
    const auto alpha = [&] (const char* name) {
        return testsupport::takeSnapshot (button, name).pixelAt (10, 10).getAlpha();
    };
    EXPECT_NEAR (alpha ("updater-close-normal"), 102, 3);
    window.moveTo (button, { 10.0f, 10.0f });
    EXPECT_NEAR (alpha ("updater-close-over"), 153, 3);
    window.press (button, { 10.0f, 10.0f });
    EXPECT_NEAR (alpha ("updater-close-down"), 255, 3);
    window.release (button, { 10.0f, 10.0f });

    qbTitleBarButton empty ("Close", nullptr, 1.0f, 1.0f, 1.0f);
    empty.setSize (20, 20);
    EXPECT_EQ (testsupport::takeSnapshot (empty, "updater-close-empty").countPainted (empty.getLocalBounds()), 0);
}

//==============================================================================
TEST (qbDrawableImage, DrawsWithHighQualityResampling)
{
    // Two pixels, black and white, stretched ten times: nearest-neighbour
    // resampling would give only black and white.
    juce::Image picture (juce::Image::ARGB, 2, 1, true);
    picture.setPixelAt (0, 0, juce::Colours::black);
    picture.setPixelAt (1, 0, juce::Colours::white);

    const auto drawStretched = [&picture] (juce::Drawable& drawable) {
        juce::Image out (juce::Image::ARGB, 20, 10, true);
        juce::Graphics g (out);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        drawable.draw (g, 1.0f, juce::AffineTransform::scale (10.0f));
        return out;
    };
    const auto greys = [] (const juce::Image& image) {
        int count = 0;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto brightness = image.getPixelAt (x, 5).getBrightness();
            if (brightness > 0.1f && brightness < 0.9f)
                ++count;
        }
        return count;
    };

    juce::DrawableImage plain (picture);
    qbDrawableImage smooth (picture);
    EXPECT_EQ (greys (drawStretched (plain)), 0) << "the context asked for nearest-neighbour";
    EXPECT_GT (greys (drawStretched (smooth)), 3);

    // The overlay colour through the picture's alpha, as the drawable image
    // draws it.
    smooth.setOverlayColour (juce::Colours::red);
    juce::Image tinted (juce::Image::ARGB, 2, 1, true);
    {
        juce::Graphics g (tinted);
        smooth.draw (g, 1.0f);
    }
    EXPECT_EQ (tinted.getPixelAt (0, 0), juce::Colours::red);
}
}
