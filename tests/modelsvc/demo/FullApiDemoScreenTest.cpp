#include <gtest/gtest.h>

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/client/TokenStore.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "modelsvc/demo/DemoTestSupport.h"
#include "modelsvc/demo/DemoWindow.h"
#include "modelsvc/demo/FullApiDemoScreen.h"
#include "modelsvc/demo/FullApiDemoSections.h"
#include "modelsvc/demo/StackNavigator.h"
#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "modelsvc/demo/ToneDetailScreen.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "sim/SimModelServiceDemoSetup.h"
#include "platform/WebRequest.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace fullapidemotest
{
using testsupport::pumpUntil;

void drainPosted()
{
    auto marker = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([marker] { *marker = true; });
    pumpUntil ([marker] { return *marker; }, 10000);
}

juce::String rect (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + "x"
           + juce::String (r.getHeight());
}

const juce::String appName ("Tarqon-Edit III");
const juce::String appSubtitle ("TONE3000 demonstration screens");

// The demonstration program's own setup (the simulated service with a small
// catalogue, its in-process browser for the sign-in page, the client with
// its own token store) under a temporary HOME, with a recording launcher
// for every other address; the screen in a stack navigator.
class FullApiDemoTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        SimModelService::Options options;
        options.creators = 4;
        options.tones = 12;
        setup = std::make_unique<SimModelServiceDemoSetup> (Folders::get().getAppDataFolder(), desktop, options);
        ASSERT_TRUE (setup->isRunning());
    }

    void TearDown() override
    {
        navigator.reset();
        drainPosted();
        if (setup != nullptr)
            browser().waitForAll();
        setup.reset();
        drainPosted();
        TempHomeTest::TearDown();
    }

public:
    void makeScreen (int width = 1200, int height = 800)
    {
        navigator = std::make_unique<ui::StackNavigator>();
        navigator->push (std::make_unique<ui::FullApiDemoScreen> (navigator.get(), appName, appSubtitle));
        navigator->setSize (width, height);
    }

    ui::FullApiDemoScreen& screen() { return *static_cast<ui::FullApiDemoScreen*> (navigator->getScreen (0)); }
    SimModelService& service() { return setup->getService(); }
    SimWebServer& server() { return service().getServer(); }
    SimBrowser& browser() { return setup->getBrowser(); }
    t3k::Client& client() { return setup->getClient(); }

    int requestsTo (const juce::String& path) const
    {
        int count = 0;
        for (const auto& r : setup->getService().getServer().getLog())
            count += r.path == path ? 1 : 0;
        return count;
    }

    static void click (juce::Button& button)
    {
        button.triggerClick();
        drainPosted();
    }

    juce::String bannerText() { return screen().banner.isVisible() ? screen().banner.getMessage() : juce::String(); }

    // Signed in through the whole flow: the browser visits the sign-in page,
    // the listener takes the redirect, the client exchanges the code, the
    // change message rebuilds the screen and the account arrives.
    void signIn (int expectedUserRequests = 1)
    {
        click (screen().signInPanel.signInButton);
        ASSERT_TRUE (pumpUntil ([&] {
            return screen().isSignedIn() && ! screen().isSigningIn() && screen().getSectionCount() == 6
                   && requestsTo ("/api/v1/user") == expectedUserRequests && screen().accountBadge.getUser().username.isNotEmpty();
        }, 20000));
        drainPosted();
    }

    // Tokens the service accepts, as a sign-in of an earlier run left them.
    void storeValidTokens()
    {
        client().setTokens ({ service().issueToken(), "stored-refresh", 0 });
    }

    // The introduction of the signed-out panel, in full.
    bool showsIntro()
    {
        const auto& panel = screen().signInPanel;
        return panel.isVisible() && panel.titleLabel.getText() == screen().introTitle()
               && panel.bodyLabel.getText() == screen().introBody() && panel.signInButton.isEnabled()
               && ! screen().cancelButton.isVisible();
    }

    RecordingLauncher desktop;
    std::unique_ptr<SimModelServiceDemoSetup> setup;
    std::unique_ptr<ui::StackNavigator> navigator;
};

//==============================================================================
TEST_F (FullApiDemoTest, SignsInThroughTheBrowserFlowIntoItsOwnTokenStore)
{
    makeScreen();
    const auto domain = service().getBaseUrl().fromFirstOccurrenceOf ("://", false, false);
    EXPECT_EQ (screen().signInPanel.titleLabel.getText(), juce::String (juce::CharPointer_UTF8 ("Tarqon-Edit III \xc3\x97 TONE3000")));
    EXPECT_EQ (screen().signInPanel.bodyLabel.getText(),
               "Browse TONE3000, a library of Neural Amp Modeler (NAM) captures and IRs of real gear created by a global "
               "community of musicians, and download models for Tarqon-Edit III. Sign-in happens inside Tarqon-Edit III: "
               "the simulated service at "
                   + domain + " signs you in without opening your browser.");
    EXPECT_FALSE (screen().cancelButton.isVisible());
    EXPECT_FALSE (screen().browseButton.isVisible());
    EXPECT_EQ (screen().getSectionCount(), 0);

    // Waiting: the browser holds the page until the test lets it go.
    browser().hold = true;
    click (screen().signInPanel.signInButton);
    EXPECT_EQ (screen().signInPanel.titleLabel.getText(), "Waiting for TONE3000...");
    EXPECT_EQ (screen().signInPanel.bodyLabel.getText(),
               "Finish signing in in your browser. You'll be brought back here automatically.");
    EXPECT_FALSE (screen().signInPanel.signInButton.isEnabled());
    EXPECT_TRUE (screen().cancelButton.isVisible());
    EXPECT_TRUE (desktop.getCalls().empty());

    // The page asked for: architecture 2, the menu bar, an S256 challenge.
    const auto opened = browser().getOpened();
    ASSERT_EQ (opened.size(), 1);
    browser().followPending();
    ASSERT_TRUE (pumpUntil ([&] {
        return screen().isSignedIn() && ! screen().isSigningIn() && screen().accountBadge.getUser().username.isNotEmpty();
    }, 20000));
    drainPosted();

    std::vector<SimWebServer::Request> authorize;
    for (const auto& r : server().getLog())
        if (r.path == "/api/v1/oauth/authorize")
            authorize.push_back (r);
    ASSERT_EQ (authorize.size(), 1u);
    EXPECT_EQ (authorize[0].field ("architecture"), "2");
    EXPECT_EQ (authorize[0].field ("menubar"), "true");
    EXPECT_EQ (authorize[0].field ("code_challenge_method"), "S256");
    EXPECT_EQ (authorize[0].field ("code_challenge").length(), 43);
    EXPECT_EQ (authorize[0].field ("client_id"), SimModelServiceDemoSetup::clientId);

    // Signed in: six tabs, the first toggled, the account, both buttons.
    EXPECT_EQ (screen().getSectionCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_NE (screen().getTab (i), nullptr);
        EXPECT_TRUE (screen().getTab (i)->isVisible()) << i;
        EXPECT_EQ (screen().getTab (i)->getToggleState(), i == 0) << i;
        EXPECT_EQ (screen().getSection (i)->isVisible(), i == 0) << i;
    }
    EXPECT_EQ (screen().getTab (0)->getButtonText(), "Your Tones");
    EXPECT_EQ (screen().getTab (3)->getButtonText(), "Makes & Tags");
    EXPECT_EQ (screen().getCurrentSection(), 0);
    EXPECT_EQ (screen().accountBadge.getUser().username, service().getAccountUsername());
    EXPECT_EQ (requestsTo ("/api/v1/user"), 1);
    EXPECT_TRUE (screen().browseButton.isVisible());
    EXPECT_TRUE (screen().disconnectButton.isVisible());
    EXPECT_TRUE (screen().accountBadge.isVisible());
    EXPECT_FALSE (screen().signInPanel.isVisible());
    EXPECT_FALSE (screen().banner.isVisible());

    // The tokens went to the program's own folder; the editor's store is
    // untouched.
    const auto own = SimModelServiceDemoSetup::getOwnFolder (Folders::get().getAppDataFolder()).getChildFile ("tone3000-session.settings");
    EXPECT_EQ (setup->getConfig().getTokenStoreFile(), own);
    EXPECT_TRUE (own.existsAsFile());
    EXPECT_TRUE (t3k::TokenStore (own).load().refreshToken.isNotEmpty());
    EXPECT_FALSE (Folders::get().getAppDataFolder().getChildFile ("tone3000-session.settings").exists());
    EXPECT_EQ (t3k::ServiceConfig().getTokenStoreFile(), Folders::get().getAppDataFolder().getChildFile ("tone3000-session.settings"));
}

TEST_F (FullApiDemoTest, CancelWhileWaitingReturnsToTheIntroWithoutABanner)
{
    makeScreen();
    browser().hold = true;
    click (screen().signInPanel.signInButton);
    ASSERT_TRUE (screen().isSigningIn());

    click (screen().cancelButton);
    EXPECT_TRUE (showsIntro());
    EXPECT_FALSE (screen().isSigningIn());
    EXPECT_FALSE (screen().banner.isVisible());
    EXPECT_FALSE (screen().isSignedIn());

    // The page the browser still holds leads nowhere now.
    browser().followPending();
    browser().waitForAll();
    drainPosted();
    EXPECT_FALSE (screen().isSignedIn());
    EXPECT_EQ (service().getCodeExchangeCount(), 0);
}

TEST_F (FullApiDemoTest, ASignInThatFailsShowsWhyAndOffersTheButtonAgain)
{
    struct Case
    {
        const char* name;
        std::function<void (FullApiDemoTest&)> arrange;
        juce::String banner;
    };
    const std::vector<Case> cases = {
        { "redirect with access_denied",
          [] (FullApiDemoTest& t) { t.service().setAuthorizeAnswer (SimModelService::AuthorizeAnswer::deny); },
          "Sign-in failed: access_denied" },
        { "the launcher cannot open the page", [] (FullApiDemoTest& t) { t.browser().refuse = true; },
          "Sign-in failed: Could not open your browser." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        makeScreen();
        c.arrange (*this);
        click (screen().signInPanel.signInButton);
        ASSERT_TRUE (pumpUntil ([&] { return ! screen().isSigningIn() && bannerText().isNotEmpty(); }, 20000));
        drainPosted();
        EXPECT_EQ (bannerText(), c.banner);
        EXPECT_TRUE (showsIntro());
        EXPECT_FALSE (screen().isSignedIn());
        EXPECT_EQ (screen().getSectionCount(), 0);
        navigator.reset();
        browser().refuse = false;
        service().setAuthorizeAnswer (SimModelService::AuthorizeAnswer::grant);
    }
}

TEST_F (FullApiDemoTest, DisconnectEndsTheSessionAndDeletesTheSections)
{
    makeScreen();
    signIn();
    juce::Component::SafePointer<juce::Component> oldSection (screen().getSection (0));

    click (screen().disconnectButton);
    ASSERT_TRUE (pumpUntil ([&] { return ! screen().isSignedIn(); }));
    EXPECT_EQ (bannerText(), "Your TONE3000 session has ended. Connect again.");
    EXPECT_TRUE (showsIntro());
    EXPECT_EQ (screen().getSectionCount(), 0);
    EXPECT_EQ (oldSection.getComponent(), nullptr);
    EXPECT_FALSE (screen().browseButton.isVisible());
    EXPECT_FALSE (screen().disconnectButton.isVisible());
    EXPECT_FALSE (screen().getTab (0)->isVisible());
    EXPECT_FALSE (client().isSignedIn());
    EXPECT_FALSE (setup->getConfig().getTokenStoreFile().exists());
}

TEST_F (FullApiDemoTest, SigningInAgainAfterDisconnectStartsFresh)
{
    makeScreen();
    signIn();
    screen().selectSection (4);
    juce::Component::SafePointer<juce::Component> oldSection (screen().getSection (4));

    click (screen().disconnectButton);
    ASSERT_TRUE (pumpUntil ([&] { return ! screen().isSignedIn(); }));
    signIn (2);

    EXPECT_EQ (oldSection.getComponent(), nullptr);
    EXPECT_EQ (screen().getCurrentSection(), 0);
    EXPECT_TRUE (screen().getTab (0)->getToggleState());
    EXPECT_FALSE (screen().getTab (4)->getToggleState());
    EXPECT_EQ (requestsTo ("/api/v1/user"), 2);
    // Signing in again clears the banner of the ended session.
    EXPECT_FALSE (screen().banner.isVisible());
}

TEST_F (FullApiDemoTest, AStoredSessionThatTheServiceRefusesEndsWithTheBanner)
{
    // Tokens of an earlier run: the access token is stale and the refresh
    // token unknown, so the account request gets a 401 and the refresh is
    // refused.
    client().setTokens ({ "stale-access", "unknown-refresh", 0 });
    makeScreen();
    EXPECT_TRUE (screen().isSignedIn());
    EXPECT_EQ (screen().getSectionCount(), 6);

    ASSERT_TRUE (pumpUntil ([&] { return ! screen().isSignedIn(); }, 20000));
    EXPECT_EQ (bannerText(), "Your TONE3000 session has ended. Connect again.");
    EXPECT_TRUE (showsIntro());
    EXPECT_EQ (screen().getSectionCount(), 0);
    EXPECT_GE (requestsTo ("/api/v1/oauth/token"), 1);
}

// A renewed sign-in that cannot be saved goes on in memory, and the banner
// says so once, as for a first sign-in that cannot be saved.
TEST_F (FullApiDemoTest, ARenewedSignInThatCannotBeSavedIsSaidInTheBanner)
{
    makeScreen();
    signIn();
    // A folder with something in it where the token file is: the renewed
    // pair cannot replace it.
    const auto file = setup->getConfig().getTokenStoreFile();
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.getChildFile ("kept").create());
    service().expireAccessTokens();

    const auto tones = testsupport::awaitResult<t3k::Page<t3k::Tone>> ([&] (auto cb) { client().getCreatedTones (testsupport::groupFor (client()), {}, cb); });
    EXPECT_TRUE (tones.ok);
    ASSERT_TRUE (pumpUntil ([&] { return bannerText().isNotEmpty(); }, 20000));
    EXPECT_EQ (bannerText(), t3k::refreshNotSavedText (setup->getConfig()));
    EXPECT_TRUE (screen().isSignedIn());
    navigator->setSize (1200, 800);
    testsupport::takeSnapshot (*navigator, "demo-full-api-renewal-not-saved");

    // Once: the next request says nothing more.
    screen().banner.setVisible (false);
    EXPECT_TRUE (testsupport::awaitResult<t3k::Page<t3k::Tone>> ([&] (auto cb) { client().getCreatedTones (testsupport::groupFor (client()), {}, cb); }).ok);
    drainPosted();
    EXPECT_EQ (bannerText(), "");
    EXPECT_TRUE (screen().isSignedIn());
}

TEST_F (FullApiDemoTest, AChangeMessageWhileStillSignedInChangesNothing)
{
    storeValidTokens();
    makeScreen();
    ASSERT_TRUE (pumpUntil ([&] { return screen().accountBadge.getUser().username.isNotEmpty(); }, 20000));
    std::vector<juce::Component*> before;
    for (int i = 0; i < screen().getSectionCount(); ++i)
        before.push_back (screen().getSection (i));
    screen().selectSection (3);

    client().sendChangeMessage();
    drainPosted();
    drainPosted();

    ASSERT_EQ (screen().getSectionCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (screen().getSection (i), before[(size_t) i]) << i;
    EXPECT_EQ (screen().getCurrentSection(), 3);
    EXPECT_EQ (requestsTo ("/api/v1/user"), 1);
    EXPECT_FALSE (screen().banner.isVisible());
}

TEST_F (FullApiDemoTest, AnAccountRequestThatFailsLeavesTheBadgeAndShowsNoBanner)
{
    storeValidTokens();
    server().script ("GET", "/api/v1/user", SimWebServer::Reply::json (500, "{\"message\":\"The service is having a problem.\"}"));
    makeScreen();
    ASSERT_TRUE (server().waitForReplies (1, 10000));
    drainPosted();
    ASSERT_TRUE (pumpUntil ([&] { return requestsTo ("/api/v1/user") == 1; }));
    // The answer's callback has run once the client's posted result is
    // handled: drain twice more to be past it.
    drainPosted();
    drainPosted();

    EXPECT_TRUE (screen().isSignedIn());
    EXPECT_TRUE (screen().accountBadge.getUser().username.isEmpty());
    EXPECT_FALSE (screen().banner.isVisible());
}

TEST_F (FullApiDemoTest, ShowSearchOpensTheSearchSectionOnlyWhileSignedIn)
{
    makeScreen();
    t3k::ToneSearchQuery query;
    query.query = "crunch";
    screen().showSearch (query);
    EXPECT_EQ (screen().getCurrentSection(), 0);
    EXPECT_EQ (screen().getSectionCount(), 0);
    EXPECT_EQ (screen().getSearchSection(), nullptr);

    signIn();
    ASSERT_NE (screen().getSearchSection(), nullptr);
    EXPECT_EQ (static_cast<juce::Component*> (screen().getSearchSection()), screen().getSection (2));
    screen().showSearch (query);
    EXPECT_EQ (screen().getCurrentSection(), 2);
    EXPECT_TRUE (screen().getTab (2)->getToggleState());
    EXPECT_TRUE (screen().getSection (2)->isVisible());
    EXPECT_FALSE (screen().getSection (0)->isVisible());
}

TEST_F (FullApiDemoTest, BrowseOpensTheCatalogueInTheDesktopBrowser)
{
    storeValidTokens();
    makeScreen();
    click (screen().browseButton);
    const auto calls = desktop.getCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].target, service().getBaseUrl() + "/tones");
    EXPECT_TRUE (browser().getOpened().isEmpty());
}

// The desktop refuses to open the page: the banner says so, as for every
// other link the screens open.
TEST_F (FullApiDemoTest, BrowseSaysWhenThePageCannotBeOpened)
{
    struct RefusingLauncher final : Launcher
    {
        bool openUrl (const juce::String& url) override
        {
            asked.add (url);
            return false;
        }
        bool openFile (const juce::File&) override { return false; }
        bool openFolder (const juce::File&) override { return false; }
        bool revealFile (const juce::File&) override { return false; }
        juce::StringArray asked;
    } refusing;

    SimModelService::Options options;
    options.creators = 4;
    options.tones = 12;
    setup.reset();
    drainPosted();
    setup = std::make_unique<SimModelServiceDemoSetup> (Folders::get().getAppDataFolder(), refusing, options);
    ASSERT_TRUE (setup->isRunning());
    storeValidTokens();
    makeScreen();
    click (screen().browseButton);
    const auto address = service().getBaseUrl() + "/tones";
    EXPECT_EQ (refusing.asked, juce::StringArray (address));
    EXPECT_EQ (bannerText(), "The link could not be opened: " + address);

    // The setup goes before the launcher it forwards to.
    navigator.reset();
    drainPosted();
    browser().waitForAll();
    setup.reset();
    drainPosted();
}

// A sign-in outlives the program: the next start over the same folders
// opens signed in, and the service still knows the session.
TEST_F (FullApiDemoTest, TheSecondStartOpensSignedInAndListsTones)
{
    makeScreen();
    signIn();
    navigator.reset();
    drainPosted();
    browser().waitForAll();

    // A new start: a new service (on a new port) and a new client over the
    // same folders.
    SimModelService::Options options;
    options.creators = 4;
    options.tones = 12;
    setup.reset();
    drainPosted();
    setup = std::make_unique<SimModelServiceDemoSetup> (Folders::get().getAppDataFolder(), desktop, options);
    ASSERT_TRUE (setup->isRunning());
    makeScreen();
    EXPECT_TRUE (screen().isSignedIn());
    ASSERT_TRUE (pumpUntil ([&] { return screen().accountBadge.getUser().username.isNotEmpty() || ! screen().isSignedIn(); }, 20000));
    EXPECT_TRUE (screen().isSignedIn());
    EXPECT_EQ (bannerText(), "");
    EXPECT_EQ (screen().accountBadge.getUser().username, service().getAccountUsername());
    const auto tones = testsupport::awaitResult<t3k::Page<t3k::Tone>> ([&] (auto cb) { client().getCreatedTones (testsupport::groupFor (client()), {}, cb); });
    EXPECT_TRUE (tones.ok);
}

// Every address the screens open in the desktop's browser is a page the
// simulated service serves (or, for the zip, the tone's models).
TEST_F (FullApiDemoTest, TheWebPagesTheScreensOpenExist)
{
    storeValidTokens();
    const auto tone = testsupport::awaitResult<t3k::ToneWithModels> ([&] (auto cb) {
        client().getToneWithModels (testsupport::groupFor (client()), service().getToneIds().front(), cb);
    });
    ASSERT_TRUE (tone.ok);
    const auto& t = tone.value->tone;
    service().setPartner (true);
    const auto zip = testsupport::awaitResult<t3k::ToneDownload> ([&] (auto cb) { client().getToneDownload (testsupport::groupFor (client()), t.id, cb); });
    ASSERT_TRUE (zip.ok);

    const auto fetch = [] (const juce::String& url) {
        WebRequest request;
        WebRequest::Options o;
        o.url = url;
        return request.perform (o);
    };
    const auto browse = fetch (service().getBaseUrl() + "/tones");
    EXPECT_EQ (browse.status, 200);
    EXPECT_TRUE (browse.body.toString().contains (t.title));

    const auto page = fetch (t.url);
    EXPECT_EQ (page.status, 200);
    EXPECT_TRUE (page.body.toString().contains (t.title));
    EXPECT_TRUE (page.body.toString().contains (t.user.display_name)) << t.user.display_name;

    const auto profile = fetch (t.user.url);
    EXPECT_EQ (profile.status, 200);
    EXPECT_TRUE (profile.body.toString().contains (t.user.display_name));

    const auto archive = fetch (zip.value->url);
    ASSERT_EQ (archive.status, 200);
    juce::MemoryInputStream in (archive.body, false);
    juce::ZipFile file (in);
    EXPECT_EQ (file.getNumEntries(), (int) tone.value->models.size());
}

//==============================================================================
// The content layout, each case against the figures it must give.
TEST_F (FullApiDemoTest, LayoutFigures)
{
    struct Case
    {
        const char* name;
        bool signedIn;
        int width, height;
        juce::String banner;
        std::function<juce::String (ui::FullApiDemoScreen&)> actual;
        juce::String expected;
    };

    const auto tab = [] (ui::FullApiDemoScreen& s, int i) { return rect (s.getTab (i)->getBounds()); };
    const std::vector<Case> cases = {
        { "signed in, content 1000 wide", true, 1000, 700, {},
          [tab] (ui::FullApiDemoScreen& s) {
              return rect (s.getRail()) + " | " + tab (s, 0) + " | " + tab (s, 1) + " | " + rect (s.getSection (0)->getBounds());
          },
          "0 64 200x636 | 16 80 168x40 | 16 124 168x40 | 224 88 752x588" },
        { "signed in, a banner on the section area", true, 1000, 700, "Search failed (HTTP 500)",
          [] (ui::FullApiDemoScreen& s) { return rect (s.banner.getBounds()) + " | " + rect (s.getSection (5)->getBounds()); },
          "224 88 752x40 | 224 140 752x536" },
        { "rail 100 high", true, 1000, 164, {},
          [tab] (ui::FullApiDemoScreen& s) { return tab (s, 0) + " | " + tab (s, 1) + " | " + tab (s, 2); },
          "16 80 168x40 | 16 124 168x24 | 16 148 168x0" },
        { "signed out: content 860 wide, inset 24, panel 480 x 320 centred", false, 1200, 800, {},
          [] (ui::FullApiDemoScreen& s) {
              return rect (s.signInPanel.getBounds()) + " | " + rect (s.cancelButton.getBounds()) + " | " + rect (s.getRail());
          },
          "360 272 480x320 | 555 562 90x30 | 0 0 0x0" },
        { "signed out, panel centred under the banner", false, 1200, 800, "Sign-in failed: access_denied",
          [] (ui::FullApiDemoScreen& s) { return rect (s.banner.getBounds()) + " | " + rect (s.signInPanel.getBounds()); },
          "170 88 860x40 | 360 298 480x320" },
        { "signed out, narrow window", false, 400, 500, {},
          [] (ui::FullApiDemoScreen& s) { return rect (s.signInPanel.getBounds()); },
          "24 122 352x320" },
        { "panel lower than 30: Cancel centred on it", false, 1200, 132, {},
          [] (ui::FullApiDemoScreen& s) { return rect (s.signInPanel.getBounds()) + " | " + rect (s.cancelButton.getBounds()); },
          "360 88 480x20 | 555 83 90x30" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.signedIn)
            storeValidTokens();
        else
            client().setTokens ({});
        makeScreen (c.width, c.height);
        ASSERT_EQ (screen().isSignedIn(), c.signedIn);
        if (c.banner.isNotEmpty())
            screen().showError (c.banner);
        EXPECT_EQ (c.actual (screen()), c.expected);
        navigator.reset();
        drainPosted();
    }
}

//==============================================================================
TEST_F (FullApiDemoTest, StackNavigatorShowsTheTopScreenAndDeletesAPoppedOneAfterItsClick)
{
    makeScreen (1000, 700);
    auto& root = screen();
    EXPECT_EQ (root.getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    EXPECT_FALSE (root.backButton.isVisible());
    EXPECT_EQ (navigator->headerInset(), 0);
    EXPECT_EQ (&root.getLookAndFeel(), &navigator->getLookAndFeel());
    EXPECT_NE (dynamic_cast<ui::ThemeLookAndFeel*> (&root.getLookAndFeel()), nullptr);

    // Pop on the root does nothing.
    navigator->pop();
    EXPECT_EQ (navigator->getDepth(), 1);
    EXPECT_TRUE (root.isVisible());

    auto pushed = std::make_unique<demotest::RecordingScreen> (navigator.get(), "Tone", "Detail", "Back");
    juce::Component::SafePointer<ui::Screen> top (pushed.get());
    navigator->push (std::move (pushed));
    EXPECT_EQ (navigator->getDepth(), 2);
    EXPECT_FALSE (root.isVisible());
    EXPECT_TRUE (top->isVisible());
    EXPECT_EQ (top->getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));

    // The back button's click pops its own screen: the screen lives until
    // the click has returned.
    bool aliveAfterPop = false;
    auto& back = top->backButton;
    const auto pop = back.onClick;
    back.onClick = [&, pop] {
        pop();
        aliveAfterPop = top != nullptr;
    };
    back.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return top == nullptr; }));
    EXPECT_TRUE (aliveAfterPop);
    EXPECT_EQ (navigator->getDepth(), 1);
    EXPECT_EQ (navigator->getRetiredCount(), 0);
    EXPECT_TRUE (root.isVisible());
    EXPECT_EQ (navigator->getTop(), &root);

    // A resize reaches the top screen.
    navigator->setSize (900, 600);
    EXPECT_EQ (root.getBounds(), juce::Rectangle<int> (0, 0, 900, 600));

    // popToRoot retires every screen above the root.
    navigator->push (std::make_unique<demotest::RecordingScreen> (navigator.get(), "A", "", ""));
    navigator->push (std::make_unique<demotest::RecordingScreen> (navigator.get(), "B", "", ""));
    navigator->popToRoot();
    EXPECT_EQ (navigator->getDepth(), 1);
    EXPECT_EQ (navigator->getRetiredCount(), 2);
    drainPosted();
    EXPECT_EQ (navigator->getRetiredCount(), 0);
    EXPECT_TRUE (root.isVisible());
}

TEST_F (FullApiDemoTest, OpenTonePushesTheToneDetailScreenWhoseBackReturnsToTheRoot)
{
    storeValidTokens();
    makeScreen (1200, 800);
    const int toneId = service().getToneIds()[3];
    screen().openTone (toneId);

    ASSERT_EQ (navigator->getDepth(), 2);
    juce::Component::SafePointer<ui::ToneDetailScreen> detail (dynamic_cast<ui::ToneDetailScreen*> (navigator->getTop()));
    ASSERT_NE (detail.getComponent(), nullptr);
    EXPECT_EQ (detail->getToneId(), toneId);
    EXPECT_EQ (detail->titleLabel.getText(), appName);
    EXPECT_EQ (detail->subtitleLabel.getText(), appSubtitle);
    EXPECT_TRUE (detail->isVisible());
    EXPECT_FALSE (screen().isVisible());
    EXPECT_TRUE (detail->backButton.isVisible());
    EXPECT_EQ (detail->getBounds(), navigator->getLocalBounds());

    // The fake's tone arrives, with the options the screen opens it with.
    ASSERT_TRUE (pumpUntil ([&] { return detail->view.getTone().has_value(); }, 20000));
    EXPECT_EQ (detail->view.getTone()->tone.id, toneId);
    EXPECT_TRUE (detail->view.getOptions().showFavorite);
    EXPECT_TRUE (detail->view.getOptions().allowDownloads);
    EXPECT_TRUE (detail->view.getOptions().notice.isEmpty());
    testsupport::takeSnapshot (*navigator, "demo-full-api-tone-detail");

    // Back: the root again; the detail screen lives until the click has
    // returned, then goes.
    bool aliveAfterClick = false;
    auto& back = detail->backButton;
    const auto pop = back.onClick;
    back.onClick = [&, pop] {
        pop();
        aliveAfterClick = detail != nullptr;
    };
    back.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return detail == nullptr; }));
    EXPECT_TRUE (aliveAfterClick);
    EXPECT_EQ (navigator->getDepth(), 1);
    EXPECT_TRUE (screen().isVisible());
    EXPECT_TRUE (screen().isSignedIn());
}

TEST_F (FullApiDemoTest, ClosingDuringASignInOrWithAHeldAccountReplyIsClean)
{
    // During a sign-in: the page is still held by the browser.
    makeScreen();
    browser().hold = true;
    click (screen().signInPanel.signInButton);
    ASSERT_TRUE (screen().isSigningIn());
    navigator.reset();
    browser().followPending();
    browser().waitForAll();
    drainPosted();
    EXPECT_FALSE (client().isSignedIn());

    // With the account request held at the service.
    auto gate = std::make_shared<juce::WaitableEvent>();
    auto held = SimWebServer::Reply::json (200, "{\"username\":\"late\"}");
    held.gate = gate;
    server().script ("GET", "/api/v1/user", held);
    storeValidTokens();
    makeScreen();
    ASSERT_TRUE (pumpUntil ([&] { return requestsTo ("/api/v1/user") == 1; }, 10000));
    navigator.reset();
    drainPosted();
    // The client goes while its request waits; the answer then finds no one.
    setup.reset();
    gate->signal();
    drainPosted();
}

//==============================================================================
// The program's window, built as the program builds it: the pointer resting
// on a control shows the control's hint in the window's tooltip window.
namespace
{
// The demonstration look, telling the text of each tooltip it draws.
class TipRecordingLook final : public ui::ThemeLookAndFeel
{
public:
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override
    {
        drawn = text;
        ui::ThemeLookAndFeel::drawTooltip (g, text, width, height);
    }
    juce::String drawn;
};

juce::TooltipWindow* tooltipWindowOf (juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* tips = dynamic_cast<juce::TooltipWindow*> (child))
            return tips;
    return nullptr;
}

// The first control inside the component that shows, has a hint, and is what
// the pointer finds at its centre.
juce::Component* hintedControlIn (juce::Component& root, juce::Component& window)
{
    for (auto* child : root.getChildren())
    {
        if (! child->isShowing())
            continue;
        if (auto* client = dynamic_cast<juce::TooltipClient*> (child); client != nullptr && client->getTooltip().isNotEmpty())
            if (window.getComponentAt (window.getLocalPoint (child, child->getLocalBounds().getCentre())) == child)
                return child;
        if (auto* found = hintedControlIn (*child, window))
            return found;
    }
    return nullptr;
}
}

TEST_F (FullApiDemoTest, TheProgramsWindowShowsTheHintOfTheControlUnderThePointer)
{
    storeValidTokens();
    ui::ThemeAsDefaultLook look;
    TipRecordingLook tipLook;
    // The X server's pointer, shared by every test process, parked away from
    // where the window opens: it sends the window no crossing events.
    juce::Desktop::setMousePosition ({ 1919, 1199 });
    testsupport::WidgetWindow input (1, 1);
    auto window = std::make_unique<ui::DemoWindow> (appName, appSubtitle);
    window->setVisible (true);
    window->getPeer()->grabFocus();
    auto& demo = *static_cast<ui::FullApiDemoScreen*> (window->navigator->getScreen (0));
    ASSERT_TRUE (pumpUntil ([&] { return demo.isSignedIn() && demo.getSectionCount() == 6; }, 20000));

    auto* tips = tooltipWindowOf (*window);
    ASSERT_NE (tips, nullptr) << "the window has no tooltip window";
    tips->setLookAndFeel (&tipLook);

    // The profile's links carry their addresses as hints.
    auto* profileTab = demo.getTab (5);
    ASSERT_NE (profileTab, nullptr);
    input.click (*profileTab, profileTab->getLocalBounds().getCentre().toFloat());
    // The pointer rests on the first link; the section lays its links out
    // again as the profile's reply and avatar arrive, so the pointer goes
    // back onto the link whenever it is no longer over it.
    juce::Component* control = nullptr;
    ASSERT_TRUE (pumpUntil ([&] {
        control = hintedControlIn (*demo.getSection (5), *window);
        if (control == nullptr)
            return false;
        if (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() != control)
            input.moveTo (*control, control->getLocalBounds().getCentre().toFloat());
        return tips->isVisible();
    }, 20000));
    const auto hint = dynamic_cast<juce::TooltipClient*> (control)->getTooltip();
    tips->createComponentSnapshot (tips->getLocalBounds());
    EXPECT_EQ (tipLook.drawn, hint);
    EXPECT_TRUE (window->getLocalBounds().contains (tips->getBounds()));

    // Off the control, the hint goes.
    input.moveAway();
    EXPECT_TRUE (pumpUntil ([&] { return ! tips->isVisible(); }, 10000));
    tips->setLookAndFeel (nullptr);
    window.reset();
    drainPosted();
}

//==============================================================================
// The three states as a person sees them, with pixel samples of the white
// header band and its hair line, the rail and its border, the toggled tab
// and the primary sign-in button.
TEST_F (FullApiDemoTest, Snapshots)
{
    makeScreen (1200, 800);
    const auto out = testsupport::takeSnapshot (*navigator, "demo-full-api-signed-out");
    EXPECT_TRUE (out.hasColourAt (600, 30, ui::theme::surface, 2));
    EXPECT_TRUE (out.hasColourAt (600, 63, ui::theme::border, 2));
    EXPECT_TRUE (out.hasColourAt (600, 70, ui::theme::background, 2));
    const auto button = screen().signInPanel.signInButton.getBounds() + screen().signInPanel.getPosition();
    EXPECT_TRUE (out.hasColourAt (button.getX() + 6, button.getCentreY(), ui::theme::accent, 4));
    EXPECT_FALSE (screen().cancelButton.isVisible());

    browser().hold = true;
    click (screen().signInPanel.signInButton);
    const auto waiting = testsupport::takeSnapshot (*navigator, "demo-full-api-waiting");
    const auto cancel = screen().cancelButton.getBounds();
    EXPECT_TRUE (waiting.hasColourAt (cancel.getX() + 6, cancel.getCentreY(), ui::theme::surface, 4));
    // The disabled sign-in button: the accent at half alpha over the
    // background.
    EXPECT_TRUE (waiting.lacksColourAt (button.getX() + 6, button.getCentreY(), ui::theme::accent, 4));
    browser().followPending();
    ASSERT_TRUE (pumpUntil ([&] {
        return screen().isSignedIn() && ! screen().isSigningIn() && screen().accountBadge.getUser().username.isNotEmpty()
               && screen().accountBadge.avatar.getImage().isValid();
    }, 20000));
    drainPosted();

    const auto in = testsupport::takeSnapshot (*navigator, "demo-full-api-signed-in");
    const auto rail = screen().getRail();
    EXPECT_TRUE (in.hasColourAt (600, 30, ui::theme::surface, 2));
    EXPECT_TRUE (in.hasColourAt (600, 63, ui::theme::border, 2));
    EXPECT_TRUE (in.hasColourAt (rail.getCentreX(), rail.getBottom() - 20, ui::theme::surface, 2));
    EXPECT_TRUE (in.hasColourAt (rail.getRight() - 1, rail.getCentreY(), ui::theme::border, 2));
    EXPECT_TRUE (in.hasColourAt (rail.getRight(), rail.getCentreY(), ui::theme::background, 2));
    const auto tab0 = screen().getTab (0)->getBounds();
    EXPECT_TRUE (in.hasColourAt (tab0.getX() + 8, tab0.getY() + 4, ui::theme::accent, 4));
    const auto tab1 = screen().getTab (1)->getBounds();
    EXPECT_TRUE (in.hasColourAt (tab1.getX() + 8, tab1.getY() + 4, ui::theme::surface, 4));
}
}
