#include <gtest/gtest.h>

#include "modelsvc/browser/AssetPage.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/CreatorsPage.h"
#include "modelsvc/browser/DiscoverPage.h"
#include "modelsvc/browser/GearBadges.h"
#include "modelsvc/browser/Nav.h"
#include "modelsvc/browser/ResultsPage.h"
#include "modelsvc/browser/Tone3000View.h"
#include "modelsvc/browser/YourTonesPage.h"
#include "modelsvc/client/Client.h"
#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/client/TokenStore.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "skin/SkinManager.h"
#include "sim/SimModelService.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "support/TestBrowser.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace browserviewtest
{
using namespace t3b;
using testsupport::drainMessages;
using testsupport::pumpUntil;

constexpr const char* searchPath = "/api/v1/tones/search";

// A reply of one page of tones made here: the formats given, ids from
// firstId, the total given. With an image base, each tone's cover is
// "<base>cover-<id>.png" and their creator's avatar "<base>avatar.png".
SimWebServer::Reply tonePage (const juce::StringArray& formats, int firstId, int total, int pageNumber = 1,
                              const juce::String& imageBase = {})
{
    juce::Array<juce::var> data;
    for (int i = 0; i < formats.size(); ++i)
    {
        auto* user = new juce::DynamicObject();
        user->setProperty ("username", "quillon_tones");
        user->setProperty ("display_name", "Quillon Tones");
        auto* t = new juce::DynamicObject();
        t->setProperty ("id", firstId + i);
        t->setProperty ("title", "Harrowgate Lead " + juce::String (firstId + i));
        t->setProperty ("format", formats[i]);
        t->setProperty ("gear", "amp");
        if (imageBase.isNotEmpty())
        {
            user->setProperty ("avatar_url", imageBase + "avatar.png");
            juce::Array<juce::var> images;
            images.add (imageBase + "cover-" + juce::String (firstId + i) + ".png");
            t->setProperty ("images", images);
        }
        t->setProperty ("user", juce::var (user));
        data.add (juce::var (t));
    }
    auto* page = new juce::DynamicObject();
    page->setProperty ("data", data);
    page->setProperty ("page", pageNumber);
    page->setProperty ("page_size", 25);
    page->setProperty ("total", total);
    page->setProperty ("total_pages", (total + 24) / 25);
    return SimWebServer::Reply::json (200, juce::JSON::toString (juce::var (page)));
}

juce::StringArray repeated (const juce::String& format, int count)
{
    juce::StringArray list;
    for (int i = 0; i < count; ++i)
        list.add (format);
    return list;
}

// A browser view in a window of the test display, with a client of the
// simulated service, a test web browser, and either stored tokens (signed
// in at start) or none.
class BrowserViewTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        launcherScope = std::make_unique<ScopedLauncher> (browser);
        service = std::make_unique<SimModelService>();
        ASSERT_TRUE (service->getServer().isRunning());
        config = testsupport::simulatedServiceConfig (*service, root());
        pinned = std::make_unique<t3k::ScopedServiceConfig> (config);
    }

    void TearDown() override
    {
        window.reset();
        view.reset();
        browser.waitForAll();
        drainMessages();
        pinned.reset();
        service.reset();
        launcherScope.reset();
        TempHomeTest::TearDown();
    }

    void storeTokens()
    {
        ASSERT_TRUE (t3k::TokenStore (config.getTokenStoreFile()).save ({ service->issueToken(), "refresh-token", 0 }));
    }

    // The view, shown in its window; signed in from stored tokens unless
    // asked otherwise.
    void open (bool withTokens = true)
    {
        if (withTokens)
            storeTokens();
        view = std::make_unique<Tone3000View> ("Tarqon-Edit III", nullptr);
        window = std::make_unique<testsupport::WidgetWindow> (Tone3000View::canvasWidth, Tone3000View::canvasHeight);
        window->add (*view);
        view->show();
    }

    SimWebServer& server() { return service->getServer(); }

    std::vector<SimWebServer::Request> requestsTo (const juce::String& path) const
    {
        std::vector<SimWebServer::Request> found;
        for (const auto& r : service->getServer().getLog())
            if (r.path == path)
                found.push_back (r);
        return found;
    }

    // Requests of the service's API (the rows' images come from the same
    // server and are not counted).
    int apiRequestCount() const
    {
        int n = 0;
        for (const auto& r : service->getServer().getLog())
            n += r.path.startsWith ("/api/v1/") ? 1 : 0;
        return n;
    }

    // Waits until the search has its page in and no page is on its way.
    bool searchSettles (int rows)
    {
        return pumpUntil ([this, rows] { return ! view->searchLoading && view->resultsPage->getNumRows() == rows; }, 15000);
    }

    // Waits until the service is idle: the account (loaded alongside the
    // first search) and the rows' images are in, and every request is
    // answered, so that a log cleared now holds only what comes next.
    bool serviceSettles()
    {
        return pumpUntil ([this] {
            const auto& s = server();
            return view->nav->accountButton->labelText.isNotEmpty() && view->imageLoader.getRunningJobs() == 0
                   && s.getRequestCount() == s.getRepliesSent() + s.getPeersGone();
        }, 15000);
    }

    bool firstSearchArrives()
    {
        return pumpUntil ([this] { return ! view->searchLoading && view->searchPageNumber > 1; }, 15000);
    }

    testsupport::TestBrowser browser;
    std::unique_ptr<ScopedLauncher> launcherScope;
    std::unique_ptr<SimModelService> service;
    t3k::ServiceConfig config;
    std::unique_ptr<t3k::ScopedServiceConfig> pinned;
    std::unique_ptr<Tone3000View> view;
    std::unique_ptr<testsupport::WidgetWindow> window;
};

//==============================================================================
TEST_F (BrowserViewTest, TheFirstSearchAsksForNamCapturesOfEverySelectableGear)
{
    open();
    ASSERT_TRUE (firstSearchArrives());
    EXPECT_EQ (view->page, Tone3000View::results);

    const auto searches = requestsTo (searchPath);
    ASSERT_EQ (searches.size(), 1u);
    const auto& r = searches[0];
    EXPECT_EQ (r.field ("page"), "1");
    EXPECT_EQ (r.field ("page_size"), "25");
    EXPECT_EQ (r.field ("format"), "nam");
    EXPECT_EQ (r.field ("architecture"), "2");
    EXPECT_EQ (r.field ("sort"), "best-match");
    EXPECT_EQ (r.field ("gears"), "amp_amp-cab_pedal_outboard_experimental");
    for (const char* absent : { "tags", "makes", "creators", "query", "calibrated", "verified" })
        EXPECT_FALSE (r.hasField (absent)) << absent;

    // The count line: more pages wait, so "Showing".
    EXPECT_EQ (view->resultsPage->getNumRows(), 25);
    ASSERT_TRUE (view->searchHasMore);
    EXPECT_EQ (view->nav->statusPrefix, "Showing 25 of " + juce::String (view->searchTotal) + " NAM captures");
    EXPECT_EQ (view->nav->infoRowMode, 1);

    // Tags are sent as their distinct terms.
    server().clearLog();
    view->nav->tagsField.setText ("rock, , Rock ,blues");
    view->startSearch();
    ASSERT_TRUE (firstSearchArrives());
    const auto again = requestsTo (searchPath);
    ASSERT_EQ (again.size(), 1u);
    EXPECT_EQ (again[0].field ("tags"), "rock_blues");
}

// The simulated service's tones are of the five gears a search can choose,
// some of them not NAM: every gear chip finds captures of its own gear.
TEST_F (BrowserViewTest, EveryGearChipFindsCapturesOfItsGear)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    const int allNam = view->searchTotal;

    int gearsTried = 0, namOfTheGears = 0;
    const auto& styles = gearStyles();
    for (size_t row = 0; row < styles.size(); ++row)
    {
        if (! styles[row].selectable)
            continue;
        SCOPED_TRACE (styles[row].id);
        ++gearsTried;
        view->nav->gearChips.selectedIndex = static_cast<int> (row) + 1;
        view->startSearch();
        ASSERT_TRUE (firstSearchArrives());
        EXPECT_GT (view->searchTotal, 0);
        EXPECT_GT (view->resultsPage->getNumRows(), 0);
        for (int i = 0; i < view->resultsPage->getNumRows(); ++i)
            EXPECT_EQ (view->resultsPage->getRow (i)->tone.gear, styles[row].id) << i;
        namOfTheGears += view->searchTotal;
    }
    EXPECT_EQ (gearsTried, 5);
    EXPECT_EQ (namOfTheGears, allNam);

    // Without the NAM format every tone of the catalogue is of one of the
    // five gears; with it, some are left out.
    t3k::ToneSearchQuery query;
    query.page_size = 25;
    query.gears = selectableGearIds();
    std::optional<t3k::Result<t3k::Page<t3k::Tone>>> result;
    view->client.searchTones (testsupport::groupFor (view->client), query, [&result] (const t3k::Result<t3k::Page<t3k::Tone>>& r) { result = r; });
    ASSERT_TRUE (pumpUntil ([&result] { return result.has_value(); }, 15000));
    ASSERT_TRUE (result->ok);
    const int catalogue = static_cast<int> (service->getToneIds().size());
    EXPECT_EQ (result->value->total, catalogue);
    EXPECT_LT (allNam, catalogue);
}

TEST_F (BrowserViewTest, CountLinesAndEmptyTexts)
{
    open();
    ASSERT_TRUE (firstSearchArrives());

    struct Case
    {
        const char* text;
        int gearChip;      // 0 All, 3 Pedal
        int total;
        int rows;
        const char* prefix;
        const char* suffix;
        const char* empty;
    };
    const Case cases[] = {
        { "plexi", 3, 0, 0, "", "", "No Pedal NAM captures for \u201cplexi\u201d. Choose All to see every gear type." },
        { "", 0, 0, 0, "", "", "No NAM captures." },
        { "plexi", 0, 0, 0, "", "", "No NAM captures for \u201cplexi\u201d." },
        { "", 3, 0, 0, "", "", "No Pedal NAM captures. Choose All to see every gear type." },
        { "", 0, 1, 1, "1 NAM capture", "", "" },
        { "", 0, 3, 3, "3 NAM captures", "", "" },
        { "plexi", 3, 1234, 25, "Showing 25 of 1,234 NAM captures for ", " in Pedal", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " " + juce::String (c.total));
        server().clearLog();
        server().script ("GET", searchPath, tonePage (repeated ("nam", c.rows), 7001, c.total));
        view->nav->gearChips.selectedIndex = c.gearChip;
        view->nav->searchField.setText (c.text);
        view->startSearch();
        ASSERT_TRUE (firstSearchArrives());
        EXPECT_EQ (view->resultsPage->emptyText, juce::String (juce::CharPointer_UTF8 (c.empty)));
        EXPECT_EQ (view->nav->statusPrefix, c.prefix);
        EXPECT_EQ (view->nav->statusQuery, c.rows > 0 ? juce::String (c.text) : juce::String());
        EXPECT_EQ (view->nav->statusSuffix, c.suffix);
        // A list that ended asks for nothing more.
        EXPECT_EQ (view->resultsPage->endReached, c.rows > 0 && c.rows == c.total);
        drainMessages();
        EXPECT_EQ (requestsTo (searchPath).size(), 1u);
    }
}

TEST_F (BrowserViewTest, TheNextPageIsAskedWithin300PixelsOfTheRowsEnd)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    ASSERT_TRUE (view->searchHasMore);
    ASSERT_EQ (view->resultsPage->rowsBottom(), 26 * 56);
    const int viewHeight = view->scrollArea->getViewHeight();

    // 301 px short of the rows' end: nothing.
    view->scrollArea->setViewPosition (0, 26 * 56 - 301 - viewHeight);
    EXPECT_FALSE (view->searchLoading);
    EXPECT_EQ (view->searchPageNumber, 2);

    // 299 px: page 2, once.
    view->scrollArea->setViewPosition (0, 26 * 56 - 299 - viewHeight);
    EXPECT_TRUE (view->searchLoading);
    view->scrollArea->setViewPosition (0, 26 * 56 - 298 - viewHeight);
    ASSERT_TRUE (pumpUntil ([this] { return ! view->searchLoading && view->searchPageNumber == 3; }, 15000));
    const auto searches = requestsTo (searchPath);
    ASSERT_EQ (searches.size(), 2u);
    EXPECT_EQ (searches[1].field ("page"), "2");
    EXPECT_EQ (view->resultsPage->getNumRows(), view->searchShown);
}

TEST_F (BrowserViewTest, ANewSearchDropsThePageOfTheOldOneOnItsWay)
{
    open();
    ASSERT_TRUE (searchSettles (25));

    // Page 2 is held back by the service.
    auto gate = std::make_shared<juce::WaitableEvent>();
    auto held = tonePage (repeated ("nam", 10), 8001, 35, 2);
    held.gate = gate;
    server().script ("GET", searchPath, held);
    view->scrollArea->setViewPosition (0, 26 * 56 - view->scrollArea->getViewHeight());
    ASSERT_TRUE (view->searchLoading);
    // Page 2 must be at the server before the new search starts: both ask
    // the same path, so the held answer goes to whichever comes first. (The
    // server's count of all requests includes the account's, so it cannot
    // tell that page 2 has arrived.)
    ASSERT_TRUE (pumpUntil ([this] { return requestsTo (searchPath).size() == 2; }, 10000));

    server().script ("GET", searchPath, tonePage (repeated ("nam", 4), 9001, 4));
    view->nav->searchField.setText ("crunch");
    view->startSearch();
    ASSERT_TRUE (searchSettles (4));
    gate->signal();
    // The new search ended the held page 2 at the service; every other
    // request was answered.
    ASSERT_TRUE (server().waitForEnded (server().getRequestCount(), 10000));
    EXPECT_EQ (server().getPeersGone(), 1);
    drainMessages();
    drainMessages();

    ASSERT_EQ (view->resultsPage->getNumRows(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (view->resultsPage->getRow (i)->tone.id, 9001 + i);
    EXPECT_EQ (view->searchShown, 4);
    EXPECT_EQ (view->nav->statusPrefix, "4 NAM captures for ");
}

TEST_F (BrowserViewTest, SearchErrorsShowTheirTextsAndRetryAsksTheSamePage)
{
    open();
    ASSERT_TRUE (searchSettles (25));

    server().script ("GET", searchPath, SimWebServer::Reply::json (429, "{}"));
    view->scrollArea->setViewPosition (0, 26 * 56 - view->scrollArea->getViewHeight());
    ASSERT_TRUE (pumpUntil ([this] { return view->resultsPage->errorText.isNotEmpty(); }, 15000));
    EXPECT_EQ (view->resultsPage->errorText, "Too many requests. Wait a moment and try again.");
    EXPECT_EQ (view->searchPageNumber, 2);
    EXPECT_FALSE (view->searchLoading);

    view->resultsPage->onRetry();
    EXPECT_TRUE (view->resultsPage->errorText.isEmpty());
    ASSERT_TRUE (pumpUntil ([this] { return view->searchPageNumber == 3 && ! view->searchLoading; }, 15000));
    const auto searches = requestsTo (searchPath);
    ASSERT_EQ (searches.size(), 3u);
    EXPECT_EQ (searches[1].field ("page"), "2");
    EXPECT_EQ (searches[2].field ("page"), "2");

    server().script ("GET", searchPath, SimWebServer::Reply::json (500, "{}"));
    view->startSearch();
    ASSERT_TRUE (pumpUntil ([this] { return view->resultsPage->errorText.isNotEmpty(); }, 15000));
    EXPECT_EQ (view->resultsPage->errorText, "Search failed (HTTP 500)");
}

//==============================================================================
TEST_F (BrowserViewTest, DiscoverLoadsOnceAndTheResultsKeepTheirScrollPosition)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    view->scrollArea->setViewPosition (0, 200);
    ASSERT_EQ (view->scrollArea->getViewPositionY(), 200);
    ASSERT_TRUE (serviceSettles());
    server().clearLog();

    view->nav->onTabChanged (1);
    view->nav->setActiveTab (1);
    EXPECT_EQ (view->page, Tone3000View::discover);
    ASSERT_TRUE (pumpUntil ([this] {
        return ! view->discoverPage->trendingList.loading && ! view->discoverPage->latestList.loading
               && view->discoverPage->trendingList.getNumRows() > 0 && view->discoverPage->latestList.getNumRows() > 0;
    }, 15000));
    EXPECT_EQ (requestsTo ("/api/v1/tones/trending").size(), 1u);
    EXPECT_EQ (requestsTo ("/api/v1/tones/latest").size(), 1u);
    // Only NAM tones show.
    for (int i = 0; i < view->discoverPage->trendingList.getNumRows(); ++i)
        EXPECT_EQ (view->discoverPage->trendingList.getRow (i)->tone.format, "nam");

    view->nav->onTabChanged (0);
    EXPECT_EQ (view->page, Tone3000View::results);
    EXPECT_EQ (view->scrollArea->getViewPositionY(), 200);

    view->nav->onTabChanged (1);
    drainMessages();
    EXPECT_EQ (apiRequestCount(), 2);
    EXPECT_EQ (requestsTo (searchPath).size(), 0u);
}

TEST_F (BrowserViewTest, ChoosingACreatorSearchesItsTonesAlone)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    view->nav->searchField.setText ("crunch");
    view->nav->tagsField.setText ("rock");
    view->nav->onTabChanged (2);
    view->nav->setActiveTab (2);
    ASSERT_TRUE (pumpUntil ([this] { return view->creatorsPage->getNumRows() > 0 && ! view->creatorsPage->loading; }, 15000));
    const auto creator = view->creatorsPage->getRow (1)->user;

    server().clearLog();
    view->creatorsPage->onCreatorClicked (creator);
    EXPECT_EQ (view->page, Tone3000View::results);
    EXPECT_EQ (view->nav->activeTab, 0);
    EXPECT_TRUE (view->nav->searchField.getText().isEmpty());
    EXPECT_TRUE (view->nav->tagsField.getText().isEmpty());
    EXPECT_EQ (view->nav->creatorsField.getText(), creator.username);
    EXPECT_TRUE (view->nav->moreOpen);
    EXPECT_EQ (view->nav->getHeight(), 342);
    EXPECT_EQ (view->scrollArea->getY(), 342);
    ASSERT_TRUE (firstSearchArrives());
    const auto searches = requestsTo (searchPath);
    ASSERT_EQ (searches.size(), 1u);
    EXPECT_EQ (searches[0].field ("creators"), creator.username);
    EXPECT_FALSE (searches[0].hasField ("query"));
    EXPECT_FALSE (searches[0].hasField ("tags"));
    for (int i = 0; i < view->resultsPage->getNumRows(); ++i)
        EXPECT_EQ (view->resultsPage->getRow (i)->tone.user.username, creator.username);
}

TEST_F (BrowserViewTest, TheSortMenuSearchesOnlyForANewSort)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    server().clearLog();

    view->showSortMenu();
    ASSERT_TRUE (view->sortMenuOpen);
    ASSERT_TRUE (view->nav->sortBox->open);
    ASSERT_TRUE (pumpUntil ([] { return testsupport::findOpenMenuWindow() != nullptr; }));
    // A second click on the box while the menu shows does nothing.
    view->showSortMenu();
    EXPECT_TRUE (view->sortMenuOpen);
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil ([this] { return ! view->sortMenuOpen; }));
    EXPECT_FALSE (view->nav->sortBox->open);

    view->sortChosen (1);   // the ticked one
    view->sortChosen (0);   // dismissed
    drainMessages();
    EXPECT_EQ (apiRequestCount(), 0);

    view->scrollArea->setViewPosition (0, 100);
    view->sortChosen (2);
    EXPECT_EQ (view->nav->sortIndex, 1);
    EXPECT_EQ (view->scrollArea->getViewPositionY(), 0);
    ASSERT_TRUE (firstSearchArrives());
    const auto searches = requestsTo (searchPath);
    ASSERT_EQ (searches.size(), 1u);
    EXPECT_EQ (searches[0].field ("sort"), "newest");
    EXPECT_EQ (searches[0].field ("page"), "1");
}

//==============================================================================
TEST_F (BrowserViewTest, YourTonesCountOnlyNamTonesAndCorrectTheTotal)
{
    open();
    ASSERT_TRUE (searchSettles (25));

    // 60 favourites; among the first 25, five are not NAM.
    juce::StringArray formats;
    for (int i = 0; i < 25; ++i)
        formats.add (i % 5 == 2 ? "aida-x" : "nam");
    server().script ("GET", "/api/v1/tones/favorited", tonePage (formats, 6001, 60));

    view->nav->onTabChanged (3);
    view->nav->setActiveTab (3);
    ASSERT_TRUE (pumpUntil ([this] { return view->yourTonesPage->list.getNumRows() == 20 && ! view->yourTonesLoading; }, 15000));
    EXPECT_EQ (view->yourTonesTotal, 55);
    EXPECT_EQ (view->yourTonesPage->summary, "Showing 20 of 55 tones");
    const auto first = requestsTo ("/api/v1/tones/favorited");
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0].field ("page_size"), "25");
}

TEST_F (BrowserViewTest, APageWithoutNamTonesAsksForTheNextAtOnce)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    server().script ("GET", "/api/v1/tones/favorited", tonePage (repeated ("ir", 25), 6001, 30));
    server().script ("GET", "/api/v1/tones/favorited", tonePage (repeated ("nam", 5), 6101, 30, 2));

    view->nav->onTabChanged (3);
    ASSERT_TRUE (pumpUntil ([this] { return view->yourTonesPage->list.getNumRows() == 5 && ! view->yourTonesLoading; }, 15000));
    const auto asked = requestsTo ("/api/v1/tones/favorited");
    ASSERT_EQ (asked.size(), 2u);
    EXPECT_EQ (asked[1].field ("page"), "2");
    EXPECT_EQ (view->yourTonesTotal, 5);
    EXPECT_EQ (view->yourTonesPage->summary, "5 tones");
    EXPECT_TRUE (view->yourTonesPage->list.endReached);
    EXPECT_TRUE (view->yourTonesPage->list.emptyText.isEmpty());
}

TEST_F (BrowserViewTest, YourTonesEmptyTextsFollowTheFilters)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    service->setFavourites ({});

    struct Case
    {
        int kind;
        const char* text;
        int gearChip;
        const char* expected;
    };
    const Case cases[] = {
        { 0, "", 0, "No favorite tones yet." },
        { 0, "elmstead", 0, "No favorite tones match these filters." },
        { 0, "", 1, "No favorite tones match these filters." },
        { 1, "zzz-none", 0, "No created tones match these filters." },
        { 2, "", 5, "No downloaded tones match these filters." },
    };
    view->nav->onTabChanged (3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        view->yourTonesPage->kindChips.selectedIndex = c.kind;
        view->nav->gearChips.selectedIndex = c.gearChip;
        view->nav->searchField.setText (c.text);
        view->reloadYourTones();
        ASSERT_TRUE (pumpUntil ([this] { return ! view->yourTonesLoading && view->yourTonesPage->list.emptyText.isNotEmpty(); }, 15000));
        EXPECT_EQ (view->yourTonesPage->list.emptyText, c.expected);
        EXPECT_TRUE (view->yourTonesPage->summary.isEmpty());
    }
}

//==============================================================================
TEST_F (BrowserViewTest, StartingWithoutTokensAsksToSignInAndLoadsNothing)
{
    open (false);
    EXPECT_EQ (view->page, Tone3000View::message);
    EXPECT_EQ (view->messagePanel->message, "Sign in to TONE3000 to search and install NAM captures.");
    EXPECT_EQ (view->messagePanel->button.getButtonText(), "Sign in");
    EXPECT_TRUE (view->messagePanel->isVisible());

    for (int tab : { 1, 2, 3, 0 })
        view->nav->onTabChanged (tab);
    view->startSearch();
    view->loadTrending();
    drainMessages();
    EXPECT_EQ (view->page, Tone3000View::message);
    EXPECT_EQ (view->messagePanel->message, "Sign in to TONE3000 to search and install NAM captures.");
    EXPECT_EQ (apiRequestCount(), 0);
}

TEST_F (BrowserViewTest, SignInCancelFailureAndSuccess)
{
    open (false);

    // Cancel while the browser waits: the first-time text again.
    browser.hold = true;
    view->messagePanel->onButton();
    ASSERT_NE (view->authFlow, nullptr);
    EXPECT_EQ (view->messagePanel->message, "Finish signing in in your browser. You'll be brought back here automatically.");
    EXPECT_EQ (view->messagePanel->button.getButtonText(), "Cancel");
    auto* first = view->authFlow.get();
    view->startSignIn();   // a second Sign in while a flow runs
    EXPECT_EQ (view->authFlow.get(), first);
    view->messagePanel->onButton();
    EXPECT_EQ (view->authFlow, nullptr);
    EXPECT_EQ (view->messagePanel->message, "Sign in to TONE3000 to search and install NAM captures.");
    EXPECT_EQ (view->messagePanel->button.getButtonText(), "Sign in");
    drainMessages();
    browser.hold = false;

    // The service refuses.
    service->setAuthorizeAnswer (SimModelService::AuthorizeAnswer::deny);
    view->messagePanel->onButton();
    ASSERT_TRUE (pumpUntil ([this] { return view->authFlow == nullptr; }, 15000));
    EXPECT_EQ (view->messagePanel->message, "Sign-in failed: access_denied");
    EXPECT_EQ (view->messagePanel->button.getButtonText(), "Sign in");
    browser.waitForAll();

    // Granted: the results and the first search; the name follows the user
    // record.
    service->setAuthorizeAnswer (SimModelService::AuthorizeAnswer::grant);
    server().clearLog();
    view->messagePanel->onButton();
    ASSERT_TRUE (pumpUntil ([this] { return view->signedIn && view->page == Tone3000View::results; }, 15000));
    EXPECT_TRUE (view->nav->accountButton->signedIn);
    ASSERT_TRUE (pumpUntil ([this] { return view->nav->accountButton->labelText == service->getAccountUsername(); }, 15000));
    ASSERT_TRUE (firstSearchArrives());
    EXPECT_EQ (requestsTo (searchPath).size(), 1u);
    EXPECT_EQ (requestsTo ("/api/v1/user").size(), 1u);
}

TEST_F (BrowserViewTest, LogOutClearsEveryPageAndKeepsTheSearchScroll)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    ASSERT_TRUE (pumpUntil ([this] { return view->user.username.isNotEmpty(); }, 15000));
    view->nav->onTabChanged (1);
    ASSERT_TRUE (pumpUntil ([this] { return view->discoverPage->latestList.getNumRows() > 0; }, 15000));
    view->nav->onTabChanged (0);
    view->scrollArea->setViewPosition (0, 150);
    view->nav->onTabChanged (1);
    ASSERT_EQ (view->resultsScrollY, 150);

    // Profile opens the user's page through the launcher.
    const auto menu = view->makeAccountMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().itemID, 1);
    EXPECT_EQ (items.getItem().isEnabled, view->user.url.isNotEmpty());
    browser.hold = true;
    view->accountMenuChosen (1);
    EXPECT_EQ (browser.getOpened(), juce::StringArray (view->user.url));

    view->accountMenuChosen (2);
    ASSERT_TRUE (pumpUntil ([this] { return ! view->signedIn; }, 15000));
    EXPECT_EQ (view->page, Tone3000View::message);
    EXPECT_EQ (view->messagePanel->message, "Your TONE3000 session has ended. Sign in again to search and install NAM captures.");
    EXPECT_EQ (view->resultsPage->getNumRows(), 0);
    EXPECT_EQ (view->discoverPage->latestList.getNumRows(), 0);
    EXPECT_EQ (view->discoverPage->trendingList.getNumRows(), 0);
    EXPECT_FALSE (view->discoverLoaded);
    EXPECT_FALSE (view->searchStarted);
    EXPECT_EQ (view->resultsScrollY, 150);
    EXPECT_EQ (view->discoverScrollY, 0);
    EXPECT_FALSE (view->nav->accountButton->signedIn);
}

TEST_F (BrowserViewTest, ARefusedRefreshEndsTheSession)
{
    service->setTokenRefusal (true);
    open();
    ASSERT_TRUE (searchSettles (25));
    service->expireAccessTokens();
    view->startSearch();
    ASSERT_TRUE (pumpUntil ([this] { return ! view->signedIn; }, 15000));
    EXPECT_EQ (view->messagePanel->message, "Your TONE3000 session has ended. Sign in again to search and install NAM captures.");
    EXPECT_EQ (view->resultsPage->getNumRows(), 0);
}

// A renewed sign-in that cannot be saved goes on in memory and is told
// once, as a first sign-in that cannot be saved is.
TEST_F (BrowserViewTest, ARenewedSignInThatCannotBeSavedIsTold)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts (prompts);
    open (false);
    service->setAuthorizeAnswer (SimModelService::AuthorizeAnswer::grant);
    view->messagePanel->onButton();
    ASSERT_TRUE (pumpUntil ([this] { return view->signedIn && view->page == Tone3000View::results; }, 15000));
    ASSERT_TRUE (firstSearchArrives());
    browser.waitForAll();

    // A folder with something in it where the token file is: the renewed
    // pair cannot replace it.
    const auto file = config.getTokenStoreFile();
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.getChildFile ("kept").create());
    service->expireAccessTokens();
    const int refreshes = service->getRefreshCount();
    view->startSearch();
    ASSERT_TRUE (pumpUntil ([&] { return ! prompts.getShown().empty(); }, 15000));
    ASSERT_TRUE (searchSettles (25));
    EXPECT_EQ (service->getRefreshCount(), refreshes + 1);

    ASSERT_EQ (prompts.getShown().size(), 1u);
    const auto told = prompts.getShown()[0];
    EXPECT_EQ (told.kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (told.icon, UserPrompts::Icon::warning);
    EXPECT_EQ (told.title, "Tarqon-Edit III");
    EXPECT_EQ (told.text, t3k::refreshNotSavedText (config));
    EXPECT_TRUE (told.text.contains (file.getFullPathName()));
    EXPECT_TRUE (view->signedIn);

    // Once: the session goes on without a second word.
    view->startSearch();
    ASSERT_TRUE (searchSettles (25));
    drainMessages();
    EXPECT_EQ (prompts.getShown().size(), 1u);
    EXPECT_TRUE (view->signedIn);
}

TEST_F (BrowserViewTest, ProfileIsDisabledWithoutAProfileAddress)
{
    open();
    view->user = {};
    view->user.username = "elmstead";
    const auto menu = view->makeAccountMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Profile");
    EXPECT_FALSE (items.getItem().isEnabled);
    ASSERT_TRUE (items.next());
    EXPECT_TRUE (items.getItem().isSeparator);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Log Out");
    EXPECT_EQ (items.getItem().colour, juce::Colour (0xffff8a8a));
}

TEST_F (BrowserViewTest, TheHoverPreviewShowsBesideTheArtAndGoesOnScrolling)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    auto* row = view->resultsPage->getRow (2);
    view->rowHovered (row, true);
    EXPECT_FALSE (view->previewFlyout->isVisible());
    ASSERT_TRUE (pumpUntil ([this] { return view->previewFlyout->isVisible(); }));
    const auto art = view->getLocalArea (&row->art, row->art.getLocalBounds());
    EXPECT_EQ (view->previewFlyout->getX(), art.getRight() - 12);
    EXPECT_EQ (view->previewFlyout->getWidth(), 326);
    EXPECT_EQ (view->previewFlyout->getHeight(), 298);
    EXPECT_EQ (view->previewFlyout->art.getUrl(), row->art.getUrl());
    // Near the top of the scroll area the preview keeps 8 px below its top.
    EXPECT_EQ (view->previewFlyout->getY() + 24, juce::jmax (view->scrollArea->getY() + 8, art.getCentreY() - 125));

    // Leaving another row's art changes nothing; leaving this one hides it.
    view->rowHovered (view->resultsPage->getRow (3), false);
    EXPECT_TRUE (view->previewFlyout->isVisible());
    view->rowHovered (row, false);
    EXPECT_FALSE (view->previewFlyout->isVisible());

    view->rowHovered (row, true);
    ASSERT_TRUE (pumpUntil ([this] { return view->previewFlyout->isVisible(); }));
    view->scrollArea->setViewPosition (0, 40);
    EXPECT_FALSE (view->previewFlyout->isVisible());
    EXPECT_FALSE (view->isTimerRunning());
}

TEST_F (BrowserViewTest, TheLogoComesFromTheSkinsLabelLogoWidget)
{
    struct Case
    {
        const char* bounds;
        int width, height;
    };
    const Case cases[] = { { "10,12,150,28", 150, 28 }, { "10, 12, 96", 0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds);
        // A labelLogo without backgroundSvg comes first and is passed over;
        // the one that counts sits deeper.
        const auto xml = juce::String ("<SKIN skinEngineVersion=\"2\" skin=\"Elmstead\">"
                                       "<Widget name=\"labelLogo\" bounds=\"0,0,1,1\"/>"
                                       "<Panel><wIdGeT name=\"labelLogo\" backgroundSvg=\"logo.svg\" bounds=\"")
                         + c.bounds + "\"/></Panel><Widget name=\"labelLogo\" backgroundSvg=\"other.svg\" bounds=\"0,0,9,9\"/></SKIN>";
        SkinManager skin;
        ASSERT_TRUE (skin.loadFromXmlText (xml.toRawUTF8(), -1, 2.0).wasOk());
        const juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"150\" height=\"28\"><rect width=\"150\" height=\"28\" fill=\"#4fa3ff\"/></svg>");
        juce::MemoryInputStream stream (svg.toRawUTF8(), svg.getNumBytesAsUTF8(), true);
        skin.addDrawable ("logo.svg", &stream);
        Tone3000View withSkin ("Tarqon-Edit III", &skin);
        EXPECT_NE (withSkin.nav->skinLogo, nullptr);
        EXPECT_EQ (withSkin.nav->skinLogoWidth, c.width);
        EXPECT_EQ (withSkin.nav->skinLogoHeight, c.height);
    }
    Tone3000View withoutSkin ("Tarqon-Edit III", nullptr);
    EXPECT_EQ (withoutSkin.nav->skinLogo, nullptr);
    EXPECT_EQ (withoutSkin.nav->skinLogoWidth, 0);
}

TEST_F (BrowserViewTest, HelpOpensTheServicesWebSite)
{
    open();
    browser.hold = true;
    view->nav->onHelp();
    EXPECT_EQ (browser.getOpened(), juce::StringArray (config.webUrl));
}

//==============================================================================
TEST_F (BrowserViewTest, AToneOpenedFromDiscoverReturnsThereWithBackOrEscape)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    view->nav->onTabChanged (1);
    ASSERT_TRUE (pumpUntil ([this] {
        return view->discoverPage->trendingList.getNumRows() > 0 && view->discoverPage->latestList.getNumRows() > 0
               && ! view->discoverPage->latestList.loading;
    }, 15000));
    const auto maxY = juce::jmax (0, view->discoverPage->getHeight() - view->scrollArea->getViewHeight());
    const int savedY = juce::jmin (120, maxY);
    view->scrollArea->setViewPosition (0, savedY);

    for (int way = 0; way < 2; ++way)
    {
        SCOPED_TRACE (way == 0 ? "Escape" : "BACK");
        const auto t = view->discoverPage->trendingList.getRow (0)->tone;
        view->openTone (t);
        EXPECT_EQ (view->page, Tone3000View::tone);
        EXPECT_EQ (view->backPage, Tone3000View::discover);
        EXPECT_EQ (view->nav->infoRowMode, 2);
        ASSERT_NE (view->assetPage, nullptr);
        ASSERT_TRUE (pumpUntil ([this] { return view->assetPage != nullptr && ! view->assetPage->modelsPanel->rows.empty(); }, 15000));

        if (way == 0)
            EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        else
            view->nav->onBack();
        EXPECT_EQ (view->page, Tone3000View::discover);
        EXPECT_EQ (view->assetPage, nullptr);
        EXPECT_EQ (view->scrollArea->getViewPositionY(), savedY);
        EXPECT_TRUE (view->isVisible());
        drainMessages();
    }
}

TEST_F (BrowserViewTest, ATagChipSearchesItsTextAndTheTonePageGoes)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    view->openTone (view->resultsPage->getRow (0)->tone);
    ASSERT_TRUE (pumpUntil ([this] { return view->assetPage != nullptr && ! view->assetPage->modelsPanel->rows.empty(); }, 15000));
    EXPECT_EQ (view->backPage, Tone3000View::results);

    server().clearLog();
    view->assetPage->onTagClicked ("crunch");
    EXPECT_EQ (view->page, Tone3000View::results);
    EXPECT_EQ (view->assetPage, nullptr);
    EXPECT_EQ (view->nav->infoRowMode, 1);
    EXPECT_EQ (view->nav->searchField.getText(), "crunch");
    ASSERT_TRUE (firstSearchArrives());
    const auto searches = requestsTo (searchPath);
    ASSERT_EQ (searches.size(), 1u);
    EXPECT_EQ (searches[0].field ("query"), "crunch");
}

TEST_F (BrowserViewTest, AModelsRequestAnswered404ShowsItsTextInThePanel)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    const auto t = view->resultsPage->getRow (1)->tone;
    service->removeTone (t.id);
    view->openTone (t);
    ASSERT_TRUE (pumpUntil ([this] {
        return view->assetPage != nullptr && view->assetPage->modelsPanel->message.startsWith ("Loading the models");
    }, 15000));
    EXPECT_TRUE (view->assetPage->modelsPanel->message.startsWith ("Loading the models failed (HTTP 404)"))
        << view->assetPage->modelsPanel->message;
}

TEST_F (BrowserViewTest, AModelsResultForAClosedTonePageChangesNothing)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    auto gate = std::make_shared<juce::WaitableEvent>();
    const auto t = view->resultsPage->getRow (0)->tone;
    auto held = SimWebServer::Reply::json (500, "{}");
    held.gate = gate;
    server().script ("GET", "/api/v1/tones/" + juce::String (t.id), held);
    view->openTone (t);
    ASSERT_TRUE (pumpUntil ([this, t] { return ! requestsTo ("/api/v1/tones/" + juce::String (t.id)).empty(); }, 10000));
    view->showDiscover();
    EXPECT_EQ (view->assetPage, nullptr);
    gate->signal();
    ASSERT_TRUE (pumpUntil ([this] { return server().getRepliesSent() > 0; }));
    drainMessages();
    drainMessages();
    EXPECT_EQ (view->page, Tone3000View::discover);
    EXPECT_EQ (view->assetPage, nullptr);
    // The feeds the switch asked for are in before the service goes.
    EXPECT_TRUE (pumpUntil ([this] {
        return ! view->discoverPage->trendingList.loading && ! view->discoverPage->latestList.loading;
    }, 15000));
}

//==============================================================================
TEST_F (BrowserViewTest, EscapeWithAModifierPassesOnAndPlainEscapeCloses)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    int closes = 0;
    view->onClose = [&closes] { ++closes; };

    for (auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
        EXPECT_FALSE (view->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, mods, 0)));
    EXPECT_FALSE (view->keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 0);
    EXPECT_TRUE (view->isVisible());

    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    EXPECT_FALSE (view->isVisible());
    view->show();
    EXPECT_TRUE (view->isVisible());
}

// Each case opens a view, sets requests off whose replies the service holds
// back, and destroys the view once every held request has reached the
// service. Its going must end each held exchange (the service sees the peer
// go); then the replies are let go and the message loop runs until the
// service has finished every request it received, so any callback that
// still pointed into the view would run (and show under the address
// sanitizer).
TEST_F (BrowserViewTest, DestroyingTheViewWithRequestsInFlightLeavesNoCallback)
{
    const auto heldBase = service->getImageUrl ("held/");
    const juce::String heldImages = "/files/images/held/";

    struct Case
    {
        const char* name;
        // Sets the requests off; gives the number of held requests that must
        // reach the service.
        std::function<int (const std::function<void (const juce::String&, const juce::String&)>& hold)> start;
    };

    // Held requests that end before the view goes: closing a tone page ends
    // its models request at once.
    int endedEarly = 0;

    // A tone page whose models request, favourite, cover and creator's
    // avatar are held; closed (its deletion still pending) when asked.
    const auto heldTonePage = [this, heldBase, heldImages, &endedEarly] (const auto& hold, bool closeIt) {
        auto t = view->resultsPage->getRow (0)->tone;
        t.images = juce::StringArray (heldBase + "tone-cover.png");
        t.user.avatar_url = heldBase + "tone-avatar.png";
        hold ("GET", "/api/v1/tones/" + juce::String (t.id));
        hold ("*", "/api/v1/tones/" + juce::String (t.id) + "/favorite");
        hold ("GET", heldImages + "tone-cover.png");
        hold ("GET", heldImages + "tone-avatar.png");
        view->openTone (t);
        EXPECT_NE (view->assetPage, nullptr);
        if (view->assetPage == nullptr)
            return 0;
        view->assetPage->toggleFavorite();
        EXPECT_TRUE (view->assetPage->favoriteBusy);
        EXPECT_TRUE (view->assetPage->art.loading);
        EXPECT_TRUE (view->assetPage->avatar.loading);
        if (closeIt)
        {
            // Closed once all four are at the service: one still waiting for
            // a request thread goes with the page and never arrives.
            const juce::StringArray paths { "/api/v1/tones/" + juce::String (t.id),
                                            "/api/v1/tones/" + juce::String (t.id) + "/favorite",
                                            heldImages + "tone-cover.png", heldImages + "tone-avatar.png" };
            EXPECT_TRUE (pumpUntil ([this, &paths] {
                int n = 0;
                for (const auto& r : server().getLog())
                    n += paths.contains (r.path) ? 1 : 0;
                return n >= paths.size();
            }, 15000));
            view->closeAssetPage();
            endedEarly = 1;
            EXPECT_TRUE (pumpUntil ([this] { return server().getPeersGone() >= 1; }, 10000));
        }
        return 4;
    };

    const Case cases[] = {
        { "search, both feeds, your tones and creators",
          [this] (const auto& hold) {
              for (const char* path : { searchPath, "/api/v1/tones/trending", "/api/v1/tones/latest", "/api/v1/tones/favorited",
                                        "/api/v1/users" })
                  hold ("GET", path);
              view->startSearch();
              view->nav->onTabChanged (1);
              view->nav->onTabChanged (3);
              view->loadCreators();
              // The client's four request threads are all held; the
              // creators wait in its queue.
              return t3k::Client::requestThreads;
          } },
        { "a tone page: models, favourite, cover and avatar",
          [&heldTonePage] (const auto& hold) { return heldTonePage (hold, false); } },
        { "a closed tone page, deleted later: favourite, cover and avatar",
          [&heldTonePage] (const auto& hold) { return heldTonePage (hold, true); } },
        { "the rows' covers and avatar, and the hover preview",
          [this, heldBase, heldImages] (const auto& hold) {
              server().script ("GET", searchPath, tonePage (repeated ("nam", 3), 700, 3, 1, heldBase));
              for (int id = 700; id < 703; ++id)
                  hold ("GET", heldImages + "cover-" + juce::String (id) + ".png");
              hold ("GET", heldImages + "avatar.png");
              view->startSearch();
              EXPECT_TRUE (searchSettles (3));
              if (view->resultsPage->getNumRows() != 3)
                  return 0;
              auto* row = view->resultsPage->getRow (0);
              EXPECT_TRUE (row->art.loading);
              view->rowHovered (row, true);
              EXPECT_TRUE (pumpUntil ([this] { return view->previewFlyout->isVisible(); }, 10000));
              EXPECT_TRUE (view->previewFlyout->art.loading);
              // Three covers and one avatar for all three rows: the image
              // loader's four threads.
              return ui::ImageLoader::fetchThreads;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        endedEarly = 0;
        open();
        ASSERT_TRUE (searchSettles (25));
        ASSERT_TRUE (serviceSettles());
        server().clearLog();

        auto gate = std::make_shared<juce::WaitableEvent>();
        juce::StringArray held;
        const auto hold = [this, &gate, &held] (const juce::String& method, const juce::String& path) {
            auto reply = SimWebServer::Reply::json (500, "{}");
            reply.gate = gate;
            server().script (method, path, reply);
            held.addIfNotAlreadyThere (path);
        };
        const int expected = c.start (hold);
        ASSERT_GT (expected, 0);
        const auto heldArrived = [this, &held] {
            int n = 0;
            for (const auto& r : server().getLog())
                n += held.contains (r.path) ? 1 : 0;
            return n;
        };
        ASSERT_TRUE (pumpUntil ([&] { return heldArrived() >= expected; }, 15000)) << heldArrived();
        EXPECT_EQ (server().getPeersGone(), endedEarly);

        view.reset();
        // The view's client and image loader cancel their exchanges as they
        // go; nothing is left waiting at the service.
        EXPECT_TRUE (pumpUntil ([this, expected] { return server().getPeersGone() >= expected; }, 15000)) << server().getPeersGone();
        EXPECT_EQ (heldArrived(), expected);
        gate->signal();
        EXPECT_TRUE (pumpUntil ([this] {
            const auto& s = server();
            return s.getRequestCount() == s.getRepliesSent() + s.getPeersGone();
        }, 15000));
        drainMessages();
        drainMessages();

        window.reset();
        server().clearScripts();
    }
}

//==============================================================================
TEST_F (BrowserViewTest, Snapshots)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    ASSERT_TRUE (pumpUntil ([this] { return view->nav->accountButton->labelText.isNotEmpty(); }, 15000));
    // The covers of the rows in view have arrived.
    ASSERT_TRUE (pumpUntil ([this] {
        for (int i = 0; i < 10; ++i)
            if (view->resultsPage->getRow (i)->art.loading)
                return false;
        return true;
    }, 15000));
    drainMessages();
    const juce::Colour black (theme::black);
    {
        const auto shot = testsupport::takeSnapshot (*view, "browser-view-results", black);
        EXPECT_TRUE (shot.hasColourAt (640, 10, juce::Colour (0xff26053a), 12));
        EXPECT_TRUE (shot.hasColourAt (20, 915, juce::Colour (0xff2b2b2b), 2));
        EXPECT_TRUE (shot.hasColourAt (20, 900, juce::Colour (0xff1a1a1a), 2));
        EXPECT_GT (shot.countPixels ({ 1262, 914, 16, 16 }, juce::Colour (0xff6a6a6a), 48), 3);
        EXPECT_TRUE (shot.hasColourAt (1262, 926, juce::Colour (0xff2b2b2b), 2));
    }

    view->nav->onTabChanged (1);
    view->nav->setActiveTab (1);
    ASSERT_TRUE (pumpUntil ([this] {
        return view->discoverPage->latestList.getNumRows() > 0 && view->discoverPage->trendingList.getNumRows() > 0;
    }, 15000));
    testsupport::takeSnapshot (*view, "browser-view-discover", black);

    view->nav->onTabChanged (2);
    view->nav->setActiveTab (2);
    ASSERT_TRUE (pumpUntil ([this] { return view->creatorsPage->getNumRows() > 0; }, 15000));
    testsupport::takeSnapshot (*view, "browser-view-creators", black);

    view->nav->onTabChanged (3);
    view->nav->setActiveTab (3);
    ASSERT_TRUE (pumpUntil ([this] { return ! view->yourTonesLoading && view->yourTonesPage->list.getNumRows() > 0; }, 15000));
    testsupport::takeSnapshot (*view, "browser-view-your-tones", black);

    view->openTone (view->yourTonesPage->list.getRow (0)->tone);
    ASSERT_TRUE (pumpUntil ([this] {
        return view->assetPage != nullptr && ! view->assetPage->modelsPanel->rows.empty() && ! view->assetPage->art.loading;
    }, 15000));
    drainMessages();
    testsupport::takeSnapshot (*view, "browser-view-tone", black);
    view->showBackPage();

    view->accountMenuChosen (2);
    ASSERT_TRUE (pumpUntil ([this] { return ! view->signedIn; }, 15000));
    const auto shot = testsupport::takeSnapshot (*view, "browser-view-sign-in", black);
    EXPECT_TRUE (shot.hasColourAt (640, 10, juce::Colour (0xff26053a), 12));
}

TEST_F (BrowserViewTest, MenusDrawOnlyTheirRoundedCard)
{
    open();
    ASSERT_TRUE (searchSettles (25));
    view->showSortMenu();
    juce::Component* menu = nullptr;
    ASSERT_TRUE (pumpUntil ([&menu] { return (menu = testsupport::findOpenMenuWindow()) != nullptr; }));
    pumpUntil ([menu] { return menu->getWidth() > 0; });
    EXPECT_FALSE (menu->isOpaque());
    const auto shot = testsupport::takeSnapshot (*menu, "browser-view-sort-menu");
    // The corners outside the rounded card stay clear.
    EXPECT_EQ (shot.countPainted ({ 0, 0, 2, 2 }), 0);
    EXPECT_EQ (shot.countPainted ({ menu->getWidth() - 2, 0, 2, 2 }), 0);
    EXPECT_EQ (shot.countPainted ({ 0, menu->getHeight() - 2, 2, 2 }), 0);
    EXPECT_GT (shot.countPixels ({ 10, 10, 20, 5 }, juce::Colour (0xff1f1f1f), 4), 50);
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil ([this] { return ! view->sortMenuOpen; }));

    // A menu inside the view: around its card only the view shows, no frame
    // and no light corner marks.
    const auto before = testsupport::takeSnapshot (*view, "browser-view-menu-inside-before", juce::Colour (theme::black));
    juce::PopupMenu inside;
    inside.setLookAndFeel (view->lookAndFeel.get());
    inside.addItem (1, "Elmstead");
    inside.addItem (2, "Harrowgate");
    inside.showMenuAsync (juce::PopupMenu::Options().withParentComponent (view.get()).withTargetScreenArea (
        view->getScreenBounds().withSize (200, 1).translated (400, 500)));
    juce::Component* child = nullptr;
    ASSERT_TRUE (pumpUntil ([this, &child] {
        for (auto* c : view->getChildren())
            if (c->getName() == "menu" && c->isVisible() && c->getWidth() > 0)
                child = c;
        return child != nullptr;
    }));
    const auto card = child->getBounds();
    const auto around = testsupport::takeSnapshot (*view, "browser-view-menu-inside", juce::Colour (theme::black));
    // The pixels at the card's corners, outside its rounding, are the view's
    // own.
    for (const auto corner : { card.getTopLeft(), card.getTopRight().translated (-1, 0), card.getBottomLeft().translated (0, -1),
                               card.getBottomRight().translated (-1, -1) })
        EXPECT_TRUE (around.hasColourAt (corner.x, corner.y, before.pixelAt (corner.x, corner.y), 8)) << corner.toString();
    EXPECT_GT (around.countPixels (card.reduced (10), juce::Colour (0xff1f1f1f), 4), 100);
    juce::PopupMenu::dismissAllActiveMenus();
    drainMessages();
}
} // namespace browserviewtest
