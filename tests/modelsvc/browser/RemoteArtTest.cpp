#include <gtest/gtest.h>

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/Flyout.h"
#include "modelsvc/browser/PillButton.h"
#include "modelsvc/browser/RemoteArt.h"
#include "modelsvc/browser/VerifiedMark.h"
#include "modelsvc/client/ImageLoader.h"
#include "sim/SimImages.h"
#include "sim/SimModelService.h"
#include "support/Snapshot.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <memory>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace remotearttest
{
using namespace t3b;
using testsupport::pumpUntil;

void drainPosted()
{
    auto marker = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([marker] { *marker = true; });
    pumpUntil ([marker] { return *marker; }, 10000);
}

juce::MemoryBlock solidPng (juce::Colour colour)
{
    juce::Image image (juce::Image::RGB, 48, 48, false);
    image.clear (image.getBounds(), colour);
    return SimImages::png (image);
}

class RemoteArtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service = std::make_unique<SimModelService>();
        ASSERT_TRUE (service->getServer().isRunning());
        loader = std::make_unique<ui::ImageLoader>();
    }

    void TearDown() override
    {
        loader.reset();
        drainPosted();
        service.reset();
    }

    SimWebServer& server() { return service->getServer(); }

    // An image held back until the gate opens.
    juce::String gatedImage (const juce::String& name, juce::Colour colour, std::shared_ptr<juce::WaitableEvent> gate)
    {
        auto reply = SimWebServer::Reply::bytes (200, solidPng (colour), "image/png");
        reply.gate = std::move (gate);
        server().script ("GET", "/files/images/" + name, reply);
        return service->getImageUrl (name);
    }

    std::unique_ptr<SimModelService> service;
    std::unique_ptr<ui::ImageLoader> loader;
};

TEST_F (RemoteArtTest, TheSameAddressTwiceMakesOneRequest)
{
    RemoteArt art (RemoteArt::cover);
    art.setSize (80, 80);
    const auto url = service->getImageUrl ("bad/short.png");
    art.setUrl (url);
    EXPECT_TRUE (art.loading);
    art.setUrl (url);
    ASSERT_TRUE (pumpUntil ([&] { return ! art.loading; }, 15000));
    drainPosted();
    EXPECT_EQ (server().getRequestCount(), 1);
    EXPECT_EQ (loader->getJobsStarted(), 1);
    EXPECT_FALSE (art.image.isValid());
    bool clicks = true, childClicks = true;
    art.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
}

TEST_F (RemoteArtTest, ASecondAddressBeforeTheFirstArrivesShowsOnlyTheSecond)
{
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    const auto first = gatedImage ("first.png", juce::Colours::red, gate);
    const auto second = gatedImage ("second.png", juce::Colours::blue, nullptr);

    RemoteArt art (RemoteArt::preview);
    art.setSize (60, 60);
    art.setUrl (first);
    ASSERT_TRUE (server().waitForRequests (1, 10000 * testpaths::waitScale));
    art.setUrl (second);
    ASSERT_TRUE (pumpUntil ([&] { return art.image.isValid(); }, 15000));

    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return loader->isCached (first); }, 15000));
    drainPosted();
    EXPECT_EQ (art.getUrl(), second);
    ASSERT_TRUE (art.image.isValid());
    EXPECT_EQ (art.image.getPixelAt (24, 24), juce::Colours::blue);

    const auto shot = testsupport::takeSnapshot (art, "remote-art-second-address");
    EXPECT_TRUE (shot.hasColourAt (30, 30, juce::Colours::blue));
}

TEST_F (RemoteArtTest, AnArtDeletedWhileWaitingGetsNoCallback)
{
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    const auto url = gatedImage ("late.png", juce::Colours::red, gate);
    std::vector<std::unique_ptr<RemoteArt>> arts;
    for (int kind = 0; kind < 4; ++kind)
    {
        arts.push_back (std::make_unique<RemoteArt> (kind));
        arts.back()->setUrl (url);
    }
    // The fetch is under way; then every art goes before the image comes.
    ASSERT_TRUE (server().waitForRequests (1, 10000 * testpaths::waitScale));
    arts.clear();
    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return loader->isCached (url); }, 15000));
    drainPosted();
}

TEST_F (RemoteArtTest, AnEmptyAddressDropsTheImage)
{
    RemoteArt art (RemoteArt::toneCover);
    art.setUrl (service->getImageUrl ("bad/short.png"));
    ASSERT_TRUE (pumpUntil ([&] { return ! art.loading; }, 15000));
    art.image = SimImages::drawCover (1, 10, 10);
    art.setUrl ({});
    EXPECT_FALSE (art.image.isValid());
    EXPECT_FALSE (art.loading);
}

// What each kind shows without an image, while loading and after a failure.
TEST_F (RemoteArtTest, PlaceholdersByKind)
{
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    const auto slow = gatedImage ("slow.png", juce::Colours::red, gate);
    const auto broken = service->getImageUrl ("bad/corrupt.png");

    const auto shootKind = [&] (int kind, const juce::String& url, const juce::String& name) {
        auto art = std::make_unique<RemoteArt> (kind);
        art->setSize (200, 160);
        art->setUrl (url);
        if (url == broken)
            EXPECT_TRUE (pumpUntil ([&] { return ! art->loading; }, 15000));
        else
            EXPECT_TRUE (art->loading);
        return testsupport::takeSnapshot (*art, name, testsupport::darkBackground);
    };

    const juce::Rectangle<int> centre (40, 60, 120, 40);
    const juce::Rectangle<int> iconArea (80, 48, 40, 40);

    for (const bool loadingNow : { true, false })
    {
        const auto url = loadingNow ? slow : broken;
        const juce::String state = loadingNow ? "loading" : "failed";

        const auto cover = shootKind (RemoteArt::cover, url, "remote-art-cover-" + state);
        EXPECT_EQ (cover.countPixels ({ 1, 1, 198, 158 }, juce::Colour (theme::artPlaceholder), 0), 198 * 158);

        const auto avatar = shootKind (RemoteArt::avatar, url, "remote-art-avatar-" + state);
        EXPECT_TRUE (avatar.hasColourAt (3, 3, juce::Colour (0xff8d8d92)));
        EXPECT_TRUE (avatar.hasColourAt (100, 60, juce::Colours::black));   // the default avatar's head

        const auto preview = shootKind (RemoteArt::preview, url, "remote-art-preview-" + state);
        EXPECT_TRUE (preview.hasColourAt (3, 3, juce::Colour (theme::artPlaceholder)));
        const int muted = preview.countPixels (centre, juce::Colour (theme::textMuted), 30);
        if (loadingNow)
        {
            EXPECT_EQ (muted, 0);
        }
        else
        {
            EXPECT_GT (muted, 10);
        }

        const auto page = shootKind (RemoteArt::toneCover, url, "remote-art-tone-cover-" + state);
        EXPECT_TRUE (page.hasColourAt (100, 20, juce::Colour (0xff161616)));
        EXPECT_TRUE (page.hasColourAt (100, 0, juce::Colour (0xff262626)));   // the outline
        const int grey = page.countPixels ({ 0, 40, 200, 100 }, juce::Colour (0xff5a5a5a), 30);
        if (loadingNow)
        {
            EXPECT_EQ (grey, 0);
        }
        else
        {
            EXPECT_GT (page.countPixels (iconArea, juce::Colour (0xff5a5a5a), 30), 10);
            EXPECT_GT (page.countPixels ({ 40, 94, 120, 18 }, juce::Colour (0xff5a5a5a), 30), 10);
        }
    }
    gate->signal();
}

TEST_F (RemoteArtTest, AnAvatarAsksForSixtyFourPixels)
{
    RemoteArt avatar (RemoteArt::avatar), cover (RemoteArt::cover);
    avatar.setUrl (service->getImageUrl ("avatar-0.png"));
    cover.setUrl (service->getImageUrl ("avatar-1.png"));
    ASSERT_TRUE (pumpUntil ([&] { return ! avatar.loading && ! cover.loading; }, 15000));
    ASSERT_TRUE (avatar.image.isValid());
    ASSERT_TRUE (cover.image.isValid());
    EXPECT_EQ (avatar.image.getWidth(), 64);
    EXPECT_EQ (cover.image.getWidth(), 128);   // the avatar file's own side, under 512
}

// A valid image is cropped to the bounds' aspect ratio and fills them,
// clipped by the corner radius or the circle.
TEST (RemoteArtPaint, CoverCropAndClip)
{
    juce::Image bands (juce::Image::RGB, 300, 100, true);
    {
        juce::Graphics g (bands);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, 100, 100);
        g.setColour (juce::Colour (0xff00ff00));
        g.fillRect (100, 0, 100, 100);
        g.setColour (juce::Colours::blue);
        g.fillRect (200, 0, 100, 100);
    }
    RemoteArt art (RemoteArt::cover);
    art.setSize (60, 60);
    art.image = bands;
    art.setCornerRadius (12.0f);
    auto shot = testsupport::takeSnapshot (art, "remote-art-crop");
    EXPECT_TRUE (shot.hasColourAt (5, 30, juce::Colour (0xff00ff00)));
    EXPECT_TRUE (shot.hasColourAt (55, 30, juce::Colour (0xff00ff00)));
    EXPECT_EQ (shot.pixelAt (0, 0).getAlpha(), 0);   // the rounded corner

    art.round = true;
    shot = testsupport::takeSnapshot (art, "remote-art-round");
    EXPECT_EQ (shot.pixelAt (6, 6).getAlpha(), 0);
    EXPECT_TRUE (shot.hasColourAt (30, 30, juce::Colour (0xff00ff00)));
}

TEST (FlyoutPlacement, PlaceBeside)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<int> anchor, area;
        int expectedImageTop;
    };
    const Case cases[] = {
        { "centred on the anchor", { 100, 300, 400, 60 }, { 0, 0, 1280, 932 }, 330 - 125 },
        { "near the top", { 100, 20, 400, 60 }, { 0, 10, 1280, 900 }, 18 },
        { "near the bottom", { 100, 860, 400, 60 }, { 0, 0, 1280, 932 }, 932 - 8 - 250 },
        { "area offset", { 0, 700, 300, 40 }, { 50, 100, 800, 700 }, 800 - 258 },
        { "tiny area: the minimum wins", { 10, 40, 100, 20 }, { 0, 30, 400, 120 }, 38 },
    };
    for (const auto& c : cases)
    {
        Flyout flyout;
        flyout.placeBeside (c.anchor, c.area);
        EXPECT_EQ (flyout.getWidth(), 326) << c.name;
        EXPECT_EQ (flyout.getHeight(), 298) << c.name;
        EXPECT_EQ (flyout.getX(), c.anchor.getRight() - 12) << c.name;
        EXPECT_EQ (flyout.getY() + 24, c.expectedImageTop) << c.name;
        EXPECT_EQ (flyout.art.getBounds(), juce::Rectangle<int> (24, 24, 278, 250)) << c.name;
        EXPECT_EQ (flyout.getX() + 24, c.anchor.getRight() + 12) << c.name;
    }

    // Near the bottom, the image ends 8 pixels above the area's bottom.
    Flyout flyout;
    flyout.placeBeside ({ 0, 900, 200, 30 }, { 0, 0, 1280, 932 });
    EXPECT_EQ (flyout.getY() + 24 + 250, 932 - 8);
    bool clicks = true, childClicks = true;
    flyout.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
}

TEST (VerifiedMarkLook, SizeTitleAndTooltip)
{
    VerifiedMark mark;
    EXPECT_EQ (mark.getWidth(), 18);
    EXPECT_EQ (mark.getHeight(), 18);
    EXPECT_EQ (mark.getTitle(), "Verified creator");
    EXPECT_EQ (mark.getTooltip(), "Verified");
}

//==============================================================================
// Every style of pill button at rest and hot, the four kinds of art with and
// without images, the flyout over a dark backdrop, and the verified mark.
class WidgetGallery : public juce::Component
{
public:
    static constexpr int pillY = 20, artY = 92, flyoutX = 560, flyoutY = 60;

    WidgetGallery()
    {
        const char* const names[] = { "Retry", "Install", "Audition", "Close" };
        const Icon icons[] = { Icon::refresh, Icon::download, Icon::headphones, Icon::close };
        int x = 16;
        for (int style = 0; style < 4; ++style)
            for (const bool hot : { false, true })
            {
                auto* button = pills.add (new PillButton (names[style], style, icons[style]));
                button->setBounds (x, pillY, button->getPreferredWidth(), 32);
                addAndMakeVisible (button);
                // After it is shown: showing a button sets its state from the mouse.
                if (hot)
                    button->setState (juce::Button::buttonOver);
                x += button->getWidth() + 10;
            }
        auto* iconOnly = pills.add (new PillButton ({}, PillButton::quiet, Icon::close));
        iconOnly->setBounds (x, pillY, iconOnly->getPreferredWidth(), 32);
        addAndMakeVisible (iconOnly);
        auto* trailing = pills.add (new PillButton ("More", PillButton::normal, Icon::chevronRight));
        trailing->iconAfterText = true;
        trailing->setBounds (16, pillY + 40, trailing->getPreferredWidth(), 28);
        addAndMakeVisible (trailing);

        const int sizes[][2] = { { 72, 72 }, { 48, 48 }, { 140, 126 }, { 150, 150 } };
        const float radii[] = { 6.0f, 0.0f, 10.0f, 8.0f };
        for (const bool withImage : { false, true })
        {
            int ax = 16;
            const int ay = artY + (withImage ? 170 : 0);
            for (int kind = 0; kind < 4; ++kind)
            {
                auto* art = arts.add (new RemoteArt (kind));
                art->setCornerRadius (radii[kind]);
                art->round = kind == RemoteArt::avatar;
                art->setBounds (ax, ay, sizes[kind][0], sizes[kind][1]);
                if (withImage)
                    art->image = ui::ImageLoader::cropToSquare (SimImages::drawCover (kind + 3, 480, 360), 512);
                addAndMakeVisible (art);
                ax += sizes[kind][0] + 16;
            }
        }

        flyout.art.image = ui::ImageLoader::cropToSquare (SimImages::drawCover (21, 640, 480), 512);
        flyout.setTopLeftPosition (flyoutX, flyoutY);
        addAndMakeVisible (flyout);

        mark.setTopLeftPosition (flyoutX + 24, flyoutY + 320);
        addAndMakeVisible (mark);
        setSize (920, 440);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (theme::backdropBase));
        g.setColour (juce::Colour (theme::panel));
        g.fillRect (flyoutX - 20, flyoutY - 20, 370, 340);
        drawText (g, "The Ampwright", theme::font (14.0f), juce::Colour (theme::textPrimary),
                  { flyoutX + 48, flyoutY + 318, 160, 22 }, juce::Justification::centredLeft);
    }

    juce::OwnedArray<PillButton> pills;
    juce::OwnedArray<RemoteArt> arts;
    Flyout flyout;
    VerifiedMark mark;
};

TEST (BrowserWidgetGallery, PillsArtFlyoutAndMark)
{
    WidgetGallery gallery;
    const auto shot = testsupport::takeSnapshot (gallery, "browser-widget-gallery");

    // Pills: fill of each style at rest, and the primary's hot fill.
    const juce::uint32 restFills[] = { theme::controlFill, theme::accentFill, theme::controlFill, 0xff1a1a1a };
    for (int style = 0; style < 4; ++style)
    {
        const auto* pill = gallery.pills[style * 2];
        EXPECT_TRUE (shot.hasColourAt (pill->getX() + 5, pill->getBottom() - 4, juce::Colour (restFills[style]), 2)) << style;
    }
    const auto* primaryHot = gallery.pills[3];
    EXPECT_TRUE (shot.hasColourAt (primaryHot->getX() + 5, primaryHot->getBottom() - 4, juce::Colour (theme::accentFillHover), 2));

    // Arts without images: their placeholders; with images: the picture.
    const auto* avatar = gallery.arts[1];
    EXPECT_TRUE (shot.hasColourAt (avatar->getX() + 24, avatar->getY() + 40, juce::Colours::black, 30));
    const auto* page = gallery.arts[3];
    EXPECT_TRUE (shot.hasColourAt (page->getX() + 75, page->getY() + 10, juce::Colour (0xff161616)));
    for (int kind = 0; kind < 4; ++kind)
    {
        const auto* art = gallery.arts[4 + kind];
        EXPECT_TRUE (shot.lacksColourAt (art->getBounds().getCentreX(), art->getBounds().getCentreY(),
                                         juce::Colour (theme::artPlaceholder)));
    }

    // The flyout: its outline above the image, and the shadow below it.
    EXPECT_TRUE (shot.hasColourAt (WidgetGallery::flyoutX + 24 + 139, WidgetGallery::flyoutY + 24, juce::Colour (0xff4a4a4a), 12));
    const auto shadow = shot.pixelAt (WidgetGallery::flyoutX + 160, WidgetGallery::flyoutY + 24 + 250 + 10);
    EXPECT_LT (shadow.getBrightness(), juce::Colour (theme::panel).getBrightness());

    // The mark: its artwork in the middle.
    EXPECT_GT (shot.countPixels ({ WidgetGallery::flyoutX + 24, WidgetGallery::flyoutY + 320, 18, 18 },
                                 juce::Colour (0xff0000ff), 40), 10);
}
}
