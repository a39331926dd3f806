#include <gtest/gtest.h>

#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/demo/CreatorBadge.h"
#include "modelsvc/demo/RemoteImage.h"
#include "modelsvc/demo/Theme.h"
#include "sim/SimImages.h"
#include "sim/SimModelService.h"
#include "support/Snapshot.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <memory>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace demoremoteimagetest
{
using testsupport::pumpUntil;

void drainPosted()
{
    auto marker = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([marker] { *marker = true; });
    pumpUntil ([marker] { return *marker; }, 10000);
}

juce::Image solid (juce::Colour colour, int w, int h)
{
    juce::Image image (juce::Image::RGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// Remote images and badges against the simulated model service, through the
// real image loader.
class DemoRemoteImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service = std::make_unique<SimModelService>();
        ASSERT_TRUE (service->getServer().isRunning());
        loader = std::make_unique<ui::ImageLoader>();
        server().script ("GET", "/files/images/red.png",
                         SimWebServer::Reply::bytes (200, SimImages::png (solid (juce::Colours::red, 80, 60)), "image/png"));
        server().script ("GET", "/files/images/blue.jpg",
                         SimWebServer::Reply::bytes (200, SimImages::jpeg (solid (juce::Colours::blue, 60, 90)),
                                                     "image/jpeg"));
    }

    void TearDown() override
    {
        loader.reset();
        drainPosted();
        service.reset();
    }

    SimWebServer& server() { return service->getServer(); }

    int fetchesOf (const juce::String& name) const
    {
        int n = 0;
        for (const auto& r : service->getServer().getLog())
            n += r.path == "/files/images/" + name ? 1 : 0;
        return n;
    }

    // A red PNG held back until the gate opens.
    juce::String heldImage (const juce::String& name, std::shared_ptr<juce::WaitableEvent> gate)
    {
        auto reply = SimWebServer::Reply::bytes (200, SimImages::png (solid (juce::Colours::red, 40, 40)), "image/png");
        reply.gate = std::move (gate);
        server().script ("GET", "/files/images/" + name, reply);
        return service->getImageUrl (name);
    }

    std::unique_ptr<SimModelService> service;
    std::unique_ptr<ui::ImageLoader> loader;
};

TEST_F (DemoRemoteImageTest, TheSameUrlTwiceFetchesOnceAndCoversTheShape)
{
    ui::RemoteImage image;
    image.setSize (120, 80);
    image.setUrl (service->getImageUrl ("red.png"));
    image.setUrl (service->getImageUrl ("red.png"));
    ASSERT_TRUE (pumpUntil ([&] { return image.getImage().isValid(); }, 15000));
    drainPosted();
    EXPECT_EQ (fetchesOf ("red.png"), 1);
    EXPECT_EQ (image.getCallbackCount(), 1);
    EXPECT_EQ (image.getImage().getWidth(), 60);   // the centred square of the 80 x 60 image

    const auto shot = testsupport::takeSnapshot (image, "demo-remote-image-png");
    EXPECT_TRUE (shot.hasColourAt (60, 40, juce::Colours::red));
    EXPECT_TRUE (shot.hasColourAt (5, 40, juce::Colours::red));      // covers the whole width
    EXPECT_EQ (shot.pixelAt (0, 0).getAlpha(), 0);                    // the rounded corner is clipped
    // The outline: its inner half lies over the image.
    EXPECT_TRUE (shot.hasColourAt (60, 0, juce::Colours::red.overlaidWith (ui::theme::border.withAlpha (0.5f)), 10));

    ui::RemoteImage round (true);
    round.circular = true;
    round.setSize (64, 64);
    round.setUrl (service->getImageUrl ("blue.jpg"));
    ASSERT_TRUE (pumpUntil ([&] { return round.getImage().isValid(); }, 15000));
    EXPECT_LE (round.getImage().getWidth(), 64);
    const auto roundShot = testsupport::takeSnapshot (round, "demo-remote-image-jpeg-round");
    EXPECT_TRUE (roundShot.hasColourAt (32, 32, juce::Colours::blue, 12));
    EXPECT_EQ (roundShot.pixelAt (4, 4).getAlpha(), 0);
}

TEST_F (DemoRemoteImageTest, AnEmptyUrlCancelsTheWaitingRequest)
{
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    const auto url = heldImage ("held.png", gate);
    ui::RemoteImage image;
    image.setSize (50, 50);
    image.setUrl (url);
    ASSERT_TRUE (server().waitForRequests (1, 10000 * testpaths::waitScale));
    image.setUrl ({});
    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return loader->isCached (url); }, 15000));
    drainPosted();
    EXPECT_EQ (image.getCallbackCount(), 0);
    EXPECT_FALSE (image.getImage().isValid());
    EXPECT_TRUE (image.getUrl().isEmpty());
}

TEST_F (DemoRemoteImageTest, AnImageForAnEarlierUrlIsIgnored)
{
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    const auto first = heldImage ("first.png", gate);
    ui::RemoteImage image;
    image.setSize (50, 50);
    image.setUrl (first);
    ASSERT_TRUE (server().waitForRequests (1, 10000 * testpaths::waitScale));
    image.setUrl (service->getImageUrl ("blue.jpg"));
    ASSERT_TRUE (pumpUntil ([&] { return image.getImage().isValid(); }, 15000));

    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return loader->isCached (first); }, 15000));
    drainPosted();
    EXPECT_EQ (image.getUrl(), service->getImageUrl ("blue.jpg"));
    EXPECT_TRUE (testsupport::takeSnapshot (image, "demo-remote-image-later-url").hasColourAt (25, 25, juce::Colours::blue, 12));
}

// Replies that give no image: the placeholder stays, inside its outline.
TEST_F (DemoRemoteImageTest, BrokenAndSlowRepliesLeaveThePlaceholder)
{
    const struct
    {
        const char* name;
        bool waitForAnswer;
    } cases[] = {
        { "bad/corrupt.png", true },
        { "bad/short.png", true },
        { "bad/slow.jpg", false },   // held back for a minute: still waiting
    };
    for (const auto& c : cases)
    {
        ui::RemoteImage image;
        image.setSize (60, 60);
        const auto url = service->getImageUrl (c.name);
        image.setUrl (url);
        if (c.waitForAnswer)
        {
            ASSERT_TRUE (pumpUntil ([&] { return loader->isCached (url); }, 15000)) << c.name;
            drainPosted();
            EXPECT_EQ (image.getCallbackCount(), 1) << c.name;
        }
        else
        {
            ASSERT_TRUE (server().waitForRequests (1, 10000 * testpaths::waitScale));
        }
        EXPECT_FALSE (image.getImage().isValid()) << c.name;
        const auto shot = testsupport::takeSnapshot (image, juce::String ("demo-remote-image-placeholder-")
                                                                + juce::File::createLegalFileName (c.name));
        EXPECT_TRUE (shot.hasColourAt (30, 30, ui::theme::surfaceMuted, 2)) << c.name;
        EXPECT_TRUE (shot.hasColourAt (30, 0, ui::theme::border, 40)) << c.name;
    }
}

TEST_F (DemoRemoteImageTest, AnImageDestroyedWhileItsFetchIsHeldGetsNothing)
{
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    const auto url = heldImage ("late.png", gate);
    {
        ui::RemoteImage image;
        image.setUrl (url);
        ui::CreatorBadge badge;
        badge.setUser ({ "late", "Late", url, {}, false });
        ASSERT_TRUE (server().waitForRequests (1, 10000 * testpaths::waitScale));
    }
    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return loader->isCached (url); }, 15000));
    drainPosted();
    EXPECT_EQ (fetchesOf ("late.png"), 1);
}

//==============================================================================
TEST_F (DemoRemoteImageTest, BadgeShowsTheAvatarOrTheInitial)
{
    const struct
    {
        juce::String username, displayName, avatar, initial;
    } cases[] = {
        { "vintage", "harrowgate fan", "", "H" },
        { "quillon", "", "", "Q" },
        { "pic", "Pictured", "red.png", "P" },
    };
    for (const auto& c : cases)
    {
        ui::CreatorBadge badge;
        badge.setSize (200, 30);
        badge.setUser ({ c.username, c.displayName, c.avatar.isEmpty() ? juce::String() : service->getImageUrl (c.avatar),
                         {}, false });
        EXPECT_EQ (badge.initial(), c.initial) << c.username;
        EXPECT_EQ (badge.avatar.isVisible(), c.avatar.isNotEmpty()) << c.username;
        EXPECT_TRUE (badge.avatar.circular);
        EXPECT_EQ (badge.avatar.getBounds(), juce::Rectangle<int> (0, 6, 18, 18));
        if (c.avatar.isNotEmpty())
        {
            ASSERT_TRUE (pumpUntil ([&] { return badge.avatar.getImage().isValid(); }, 15000));
        }
        const auto shot = testsupport::takeSnapshot (badge, "demo-badge-" + c.username, ui::theme::surface);
        if (c.avatar.isEmpty())
        {
            EXPECT_TRUE (shot.hasColourAt (9, 8, ui::theme::surfaceMuted, 4)) << c.username;
            EXPECT_GT (shot.countPixels ({ 0, 6, 18, 18 }, ui::theme::textSecondary, 60), 0) << c.username;
        }
        else
        {
            EXPECT_TRUE (shot.hasColourAt (9, 15, juce::Colours::red)) << c.username;
        }
    }
}

// The verified mark needs 18 px left after the name; a small badge 42 wide
// has exactly 18 after its avatar and gap, one 41 wide 17.
TEST_F (DemoRemoteImageTest, VerifiedMarkNeedsEighteenPixels)
{
    const struct
    {
        int width;
        bool large;
        bool mark;
    } cases[] = {
        { 42, false, true },
        { 41, false, false },
        { 56, true, true },    // 28 + 10 + 18
        { 55, true, false },
        { 300, false, true },
    };
    for (const auto& c : cases)
    {
        ui::CreatorBadge badge;
        badge.setSize (c.width, 34);
        badge.setUser ({ "tonesmith", "Tone Smith", {}, {}, true }, c.large);
        const auto shot = testsupport::takeSnapshot (badge, "demo-badge-verified-" + juce::String (c.width),
                                                     ui::theme::surface);
        const int a = c.large ? 28 : 18;
        const int accent = shot.countPixels ({ a, 0, c.width - a, 34 }, ui::theme::accent, 6);
        EXPECT_EQ (accent > 0, c.mark) << c.width << (c.large ? " large" : " small");
        if (c.width == 300)
        {
            // Right after the name: name end + 5 .. + 19.
            const auto f = ui::theme::font (12.0f);
            const int nameEnd = a + 6 + ui::theme::textWidth (f, "Tone Smith");
            EXPECT_TRUE (shot.hasColourAt (nameEnd + 5 + 7, 17 - 5, ui::theme::accent, 10));
            EXPECT_EQ (shot.countPixels ({ nameEnd + 20, 0, 300 - nameEnd - 20, 34 }, ui::theme::accent, 6), 0);
        }
    }
}
}
