#include <gtest/gtest.h>

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "modelsvc/client/ServiceConfig.h"
#include "modelsvc/demo/ComboChoices.h"
#include "modelsvc/demo/DemoTestSupport.h"
#include "modelsvc/demo/FullApiDemoScreen.h"
#include "modelsvc/demo/FullApiDemoSections.h"
#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ToneDetailScreen.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "sim/SimModelService.h"
#include "support/AbandonedRequestTable.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace demosectionstest
{
using testsupport::drainMessages;
using testsupport::pumpUntil;
using Screen = ui::FullApiDemoScreen;
using Request = SimWebServer::Request;

constexpr const char* favoritedPath = "/api/v1/tones/favorited";
constexpr const char* createdPath = "/api/v1/tones/created";
constexpr const char* searchPath = "/api/v1/tones/search";
constexpr const char* trendingPath = "/api/v1/tones/trending";
constexpr const char* latestPath = "/api/v1/tones/latest";
constexpr const char* tagsPath = "/api/v1/tags";
constexpr const char* makesPath = "/api/v1/makes";
constexpr const char* usersPath = "/api/v1/users";
constexpr const char* userPath = "/api/v1/user";

juce::var jsonObject (std::initializer_list<std::pair<const char*, juce::var>> fields)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [name, value] : fields)
        o->setProperty (name, value);
    return juce::var (o);
}

SimWebServer::Reply pageReply (const juce::Array<juce::var>& data)
{
    return SimWebServer::Reply::json (200, juce::JSON::toString (jsonObject ({ { "data", data },
                                                                               { "page", 1 },
                                                                               { "page_size", data.size() },
                                                                               { "total", data.size() },
                                                                               { "total_pages", 1 } })));
}

// The demonstration screen, signed in to the simulated service through the
// real client, in a window of the test display; the web browser is the
// recording launcher and the menus are scripted.
class DemoSectionsTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        service = std::make_unique<SimModelService> (serviceOptions());
        ASSERT_TRUE (service->getServer().isRunning());
        config = testsupport::simulatedServiceConfig (*service, root());
        pinned = std::make_unique<t3k::ScopedServiceConfig> (config);
        client = std::make_unique<t3k::Client>();
        client->setTokens ({ service->issueToken(), "refresh", 0 });
        imageLoader = std::make_unique<ui::ImageLoader>();
    }

    void TearDown() override
    {
        window.reset();
        if (screen != nullptr)
            screen->setLookAndFeel (nullptr);
        screen.reset();
        drainMessages();
        imageLoader.reset();
        client.reset();
        pinned.reset();
        service.reset();
        TempHomeTest::TearDown();
    }

    virtual SimModelService::Options serviceOptions() const { return {}; }

    // The screen at the nominal size, signed in, the library shown.
    void open (int width = 1280, int height = 932)
    {
        screen = std::make_unique<Screen> (&navigator, "Tarqon-Edit III", "Model service demonstration");
        screen->setLookAndFeel (&lookAndFeel);
        screen->setBounds (0, 0, width, height);
        window = std::make_unique<testsupport::WidgetWindow> (width, height, ui::theme::background);
        window->add (*screen);
        ASSERT_TRUE (screen->isSignedIn());
        ASSERT_EQ (screen->getSectionCount(), 6);
    }

    template <typename SectionType>
    SectionType& section (int index)
    {
        auto* s = dynamic_cast<SectionType*> (screen->getSection (index));
        EXPECT_NE (s, nullptr);
        return *s;
    }

    Screen::LibrarySection& library() { return section<Screen::LibrarySection> (0); }
    Screen::DiscoverSection& discover() { return section<Screen::DiscoverSection> (1); }
    Screen::SearchSection& search() { return section<Screen::SearchSection> (2); }
    Screen::TaxonomySection& taxonomy() { return section<Screen::TaxonomySection> (3); }
    Screen::CreatorsSection& creators() { return section<Screen::CreatorsSection> (4); }
    Screen::ProfileSection& profile() { return section<Screen::ProfileSection> (5); }

    SimWebServer& server() { return service->getServer(); }

    std::vector<Request> requestsTo (const juce::String& path) const
    {
        std::vector<Request> found;
        for (const auto& r : service->getServer().getLog())
            if (r.path == path)
                found.push_back (r);
        return found;
    }

    // Whether one of the path's requests had exactly this query. Requests
    // sent together reach the service in any order.
    bool askedFor (const juce::String& path, const juce::String& sortedQuery) const
    {
        for (const auto& r : requestsTo (path))
            if (r.sortedQuery() == sortedQuery)
                return true;
        return false;
    }

    size_t countOf (const juce::String& path) const { return requestsTo (path).size(); }

    Request lastTo (const juce::String& path) const
    {
        const auto all = requestsTo (path);
        return all.empty() ? Request() : all.back();
    }

    // Like settles, for requests that supersede each other: the path has had
    // at least one and at most `count` (a superseded request still queued is
    // never sent), the last of them answered.
    bool settlesWithin (const juce::String& path, size_t count)
    {
        if (! pumpUntil ([this, &path] { return countOf (path) >= 1 && sectionsIdle() && sectionsAnswered(); }, 15000))
            return false;
        drainMessages();
        return countOf (path) <= count;
    }

    // No section waits for a listing. A hidden section (or one on a hidden
    // screen) whose request was withdrawn loads again when it shows: it waits
    // for nothing now.
    bool sectionsIdle()
    {
        if (screen == nullptr || screen->getSectionCount() != 6)
            return true;
        const auto idle = [] (juce::Component& section, bool loading) { return ! loading || ! section.isShowing(); };
        return idle (library(), library().toneGrid.isLoading())
               && idle (discover(), discover().trendingGrid.isLoading() || discover().latestGrid.isLoading())
               && idle (search(), search().toneGrid.isLoading())
               && idle (taxonomy(), taxonomy().makesList.loading || taxonomy().tagsList.loading)
               && idle (creators(), creators().creatorList.loading)
               && idle (profile(), profile().nameLabel.getText() == "Loading..." && profile().answersArrived == 0);
    }

    // No request of a section is on its way (a superseded one was withdrawn).
    bool sectionsAnswered() const
    {
        if (screen == nullptr)
            return true;
        for (int i = 0; i < screen->getSectionCount(); ++i)
            if (screen->getSection (i)->isWaiting())
                return false;
        return true;
    }

    // Waits until the path has had that many requests and every request of
    // the sections still wanted has had its answer delivered to them.
    bool settles (const juce::String& path, size_t count)
    {
        if (! pumpUntil ([this, &path, count] { return countOf (path) >= count; }, 15000))
            return false;
        if (! pumpUntil ([this] { return sectionsIdle() && sectionsAnswered(); }, 15000))
            return false;
        drainMessages();
        return countOf (path) == count;
    }

    static std::vector<int> idsOf (const ui::ToneGrid& grid)
    {
        std::vector<int> ids;
        for (const auto& card : grid.getCards())
            ids.push_back (card->getTone().id);
        return ids;
    }

    void typeInto (juce::TextEditor& editor, const juce::String& text)
    {
        window->click (editor, { 20.0f, 10.0f });
        window->typeText (text);
    }

    juce::StringArray menuTexts() const
    {
        const auto menu = prompts.getLastMenu();
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().text);
        return texts;
    }

    juce::String bannerText() const { return screen->banner.getMessage(); }

    RecordingLauncher launcher;
    ScopedLauncher scopedLauncher { launcher };
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    ui::ThemeLookAndFeel lookAndFeel;
    demotest::RecordingNavigator navigator;
    std::unique_ptr<SimModelService> service;
    t3k::ServiceConfig config;
    std::unique_ptr<t3k::ScopedServiceConfig> pinned;
    std::unique_ptr<t3k::Client> client;
    std::unique_ptr<ui::ImageLoader> imageLoader;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<testsupport::WidgetWindow> window;
};

//==============================================================================
// Your Tones

TEST_F (DemoSectionsTest, YourTonesAsksForTheFirstPageOfFavouritesWhenFirstShown)
{
    service->setFavourites ({ 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015 });
    open();
    ASSERT_TRUE (settles (favoritedPath, 1));
    const auto r = lastTo (favoritedPath);
    EXPECT_EQ (r.sortedQuery(), "page=1&page_size=12");
    EXPECT_EQ (idsOf (library().toneGrid).size(), 12u);
    EXPECT_EQ (library().pager.getPage(), 1);
    EXPECT_EQ (library().pager.getTotalPages(), 2);
    EXPECT_EQ (library().pager.label.getText(), "Page 1 of 2" + ui::theme::separator + "15 tones");

    // Shown again: nothing new.
    screen->selectSection (1);
    screen->selectSection (0);
    drainMessages();
    EXPECT_EQ (countOf (favoritedPath), 1u);
}

TEST_F (DemoSectionsTest, FastTypingInTheFilterAsksOnceAfterThePauseForPageOneOfTheSameTab)
{
    service->setFavourites ({ 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015 });
    open();
    ASSERT_TRUE (settles (favoritedPath, 1));
    window->click (library().pager.nextButton, { 10.0f, 10.0f });
    ASSERT_TRUE (settles (favoritedPath, 2));
    EXPECT_EQ (lastTo (favoritedPath).field ("page"), "2");
    EXPECT_EQ (library().pager.getPage(), 2);

    typeInto (library().filterEditor, " Kor ");
    ASSERT_TRUE (pumpUntil ([this] { return countOf (favoritedPath) == 3; }, 5000));
    ASSERT_TRUE (settles (favoritedPath, 3));
    EXPECT_EQ (lastTo (favoritedPath).sortedQuery(), "page=1&page_size=12&query=Kor");
}

TEST_F (DemoSectionsTest, TabAndGearGoBackToPageOneAndKeepTheFilter)
{
    open();
    ASSERT_TRUE (settles (favoritedPath, 1));
    library().filterEditor.setText ("Crunch", false);
    library().page = 3;

    auto& tabs = library().tabBar;
    window->click (tabs, { (float) tabs.tabX (1) + 10.0f, 18.0f });
    ASSERT_TRUE (settles (createdPath, 1));
    EXPECT_EQ (lastTo (createdPath).sortedQuery(), "page=1&page_size=12&query=Crunch");

    library().page = 3;
    library().gearBox.setSelectedId (4, juce::sendNotificationSync);
    ASSERT_EQ (library().gearBox.getText(), "Pedal");
    ASSERT_TRUE (settles (createdPath, 2));
    EXPECT_EQ (lastTo (createdPath).sortedQuery(), "gear=pedal&page=1&page_size=12&query=Crunch");

    window->click (tabs, { (float) tabs.tabX (2) + 10.0f, 18.0f });
    ASSERT_TRUE (settles ("/api/v1/tones/downloaded", 1));
    EXPECT_EQ (lastTo ("/api/v1/tones/downloaded").sortedQuery(), "gear=pedal&page=1&page_size=12&query=Crunch");
}

TEST_F (DemoSectionsTest, AnOlderListingThatAnswersLastIsDropped)
{
    // Favourites are held back; the user switches to Created, which answers
    // first; then Favourites answers.
    const auto favourites = service->holdNext (favoritedPath);
    open();
    ASSERT_TRUE (pumpUntil ([this] { return countOf (favoritedPath) == 1; }, 15000));
    auto& tabs = library().tabBar;
    window->click (tabs, { (float) tabs.tabX (1) + 10.0f, 18.0f });
    ASSERT_TRUE (pumpUntil ([this] { return ! library().toneGrid.isLoading(); }, 15000));
    const auto created = idsOf (library().toneGrid);
    ASSERT_EQ (created.size(), 5u);

    favourites->signal();
    ASSERT_TRUE (settles (favoritedPath, 1));
    EXPECT_EQ (idsOf (library().toneGrid), created);
    for (const auto& card : library().toneGrid.getCards())
        EXPECT_EQ (card->getTone().user.username, service->getAccountUsername());
}

TEST_F (DemoSectionsTest, AToneCardOpensTheToneDetailScreen)
{
    open();
    ASSERT_TRUE (settles (favoritedPath, 1));
    ASSERT_FALSE (library().toneGrid.getCards().empty());
    auto& card = *library().toneGrid.getCards()[0];
    window->click (card, { 20.0f, 20.0f });
    EXPECT_EQ (navigator.pushed.size(), 1u);
}

//==============================================================================
// Discover

TEST_F (DemoSectionsTest, DiscoverLoadsBothFeedsOnceAndTheGearReloadsOnlyTrending)
{
    open();
    ASSERT_TRUE (settles (favoritedPath, 1));
    screen->selectSection (1);
    ASSERT_TRUE (settles (trendingPath, 1));
    ASSERT_TRUE (settles (latestPath, 1));
    EXPECT_EQ (lastTo (trendingPath).sortedQuery(), "");
    EXPECT_FALSE (discover().trendingGrid.getCards().empty());
    EXPECT_FALSE (discover().latestGrid.getCards().empty());

    screen->selectSection (0);
    screen->selectSection (1);
    drainMessages();
    EXPECT_EQ (countOf (trendingPath), 1u);
    EXPECT_EQ (countOf (latestPath), 1u);

    discover().gearBox.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_EQ (discover().gearBox.getText(), "Amp Head");
    ASSERT_TRUE (settles (trendingPath, 2));
    EXPECT_EQ (lastTo (trendingPath).sortedQuery(), "gear=amp");
    EXPECT_EQ (countOf (latestPath), 1u);
    for (const auto& card : discover().trendingGrid.getCards())
        EXPECT_EQ (card->getTone().gear, "amp");
}

TEST_F (DemoSectionsTest, AnEmptyFeedKeepsItsHeightAndLatestFollowsTheTrendingGrid)
{
    server().script ("GET", trendingPath, SimWebServer::Reply::json (200, "{\"data\":[]}"));
    open();
    screen->selectSection (1);
    ASSERT_TRUE (settles (trendingPath, 1));
    ASSERT_TRUE (settles (latestPath, 1));
    auto& d = discover();
    EXPECT_EQ (d.trendingGrid.getBounds().getY(), 56);
    EXPECT_EQ (d.trendingGrid.getHeight(), 120);
    EXPECT_EQ (d.latestLabel.getY(), d.trendingGrid.getBottom() + 32);
    EXPECT_EQ (d.latestGrid.getY(), d.latestLabel.getBottom() + 20);
    const int a = d.viewport.getWidth() - d.viewport.getScrollBarThickness() - 4;
    EXPECT_EQ (d.latestGrid.getHeight(), d.latestGrid.preferredHeight (a));
    EXPECT_GT (d.latestGrid.getHeight(), 120);
    EXPECT_EQ (d.content.getHeight(), 120 + 144 + d.latestGrid.getHeight());
    EXPECT_EQ (d.gearBox.getBounds(), juce::Rectangle<int> (a - 180, 0, 180, 36));
    EXPECT_EQ (d.trendingLabel.getBounds(), juce::Rectangle<int> (0, 0, a - 180, 36));
}

//==============================================================================
// Search

TEST_F (DemoSectionsTest, SearchFirstShownSendsTheFormsDefaults)
{
    open();
    screen->selectSection (2);
    ASSERT_TRUE (settles (searchPath, 1));
    EXPECT_EQ (lastTo (searchPath).sortedQuery(), "architecture=2&format=nam&page=1&page_size=12&sort=best-match");
    EXPECT_FALSE (search().toneGrid.getCards().empty());
    for (const auto& card : search().toneGrid.getCards())
        EXPECT_EQ (card->getTone().format, "nam");

    screen->selectSection (0);
    screen->selectSection (2);
    drainMessages();
    EXPECT_EQ (countOf (searchPath), 1u);
}

TEST_F (DemoSectionsTest, SwitchesAndPickersGoIntoTheSearch)
{
    open();
    screen->selectSection (2);
    ASSERT_TRUE (settles (searchPath, 1));
    auto& s = search();
    window->click (s.calibratedToggle, { 10.0f, 10.0f });
    ASSERT_TRUE (settles (searchPath, 2));
    window->click (s.verifiedToggle, { 10.0f, 10.0f });
    ASSERT_TRUE (settles (searchPath, 3));
    typeInto (s.tagsPicker.editor, "drive");
    window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (settles (searchPath, 4));
    s.creatorsPicker.addValue ("ann");
    ASSERT_TRUE (settles (searchPath, 5));
    s.creatorsPicker.addValue ("bo");
    ASSERT_TRUE (settles (searchPath, 6));

    const auto r = lastTo (searchPath);
    EXPECT_EQ (r.field ("calibrated"), "true");
    EXPECT_EQ (r.field ("verified"), "true");
    EXPECT_EQ (r.field ("tags"), "drive");
    EXPECT_EQ (r.field ("creators"), "ann,bo");
    EXPECT_FALSE (r.hasField ("makes"));
    EXPECT_EQ (r.field ("format"), "nam");
}

TEST_F (DemoSectionsTest, TypingAloneDoesNotSearchButEveryFormEventSearchesFromPageOne)
{
    open();
    screen->selectSection (2);
    ASSERT_TRUE (settles (searchPath, 1));
    auto& s = search();

    typeInto (s.queryEditor, "  twin ");
    drainMessages();
    juce::Thread::yield();
    EXPECT_TRUE (settles (searchPath, 1));

    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* field;
        const char* value;
    };
    const std::vector<Case> cases {
        { "Return", [&] { window->click (s.queryEditor, { 20.0f, 10.0f }); window->pressKey (juce::KeyPress (juce::KeyPress::returnKey)); }, "query", "twin" },
        { "Search button", [&] { window->click (s.searchButton, { 10.0f, 10.0f }); }, "query", "twin" },
        { "gear", [&] { s.gearBox.setSelectedId (3, juce::sendNotificationSync); }, "gears", "amp-cab" },
        { "format", [&] { s.formatBox.setSelectedId (2, juce::sendNotificationSync); }, "format", "ir" },
        { "sort", [&] { s.sortBox.setSelectedId (5, juce::sendNotificationSync); }, "sort", "downloads-all-time" },
        { "toggle", [&] { window->click (s.calibratedToggle, { 10.0f, 10.0f }); }, "calibrated", "true" },
        { "chip added", [&] { s.makesPicker.addValue ("Korvane"); }, "makes", "Korvane" },
        { "chip removed", [&] { window->click (*s.makesPicker.getChips()[0], { 5.0f, 5.0f }); }, "architecture", "2" },
    };
    size_t expected = 1;
    for (const auto& c : cases)
    {
        s.page = 3;
        c.act();
        ++expected;
        ASSERT_TRUE (settles (searchPath, expected)) << c.what;
        const auto r = lastTo (searchPath);
        EXPECT_EQ (r.field ("page"), "1") << c.what;
        EXPECT_EQ (r.field (c.field), c.value) << c.what;
    }
    EXPECT_FALSE (lastTo (searchPath).hasField ("makes"));
}

TEST_F (DemoSectionsTest, ASuggestionLookupAsksForEightByTonesAndShowsCounts)
{
    juce::Array<juce::var> tags;
    tags.add (jsonObject ({ { "name", "crunch" }, { "tones_count", 12 } }));
    tags.add (jsonObject ({ { "name", "crisp" }, { "tones_count", 1 } }));
    server().script ("GET", tagsPath, pageReply (tags));
    open();
    screen->selectSection (2);
    ASSERT_TRUE (settles (searchPath, 1));

    typeInto (search().tagsPicker.editor, "cr");
    ASSERT_TRUE (pumpUntil ([this] { return prompts.getShown().size() == 1; }, 15000));
    EXPECT_EQ (lastTo (tagsPath).sortedQuery(), "page=1&page_size=8&query=cr&sort=tones");
    EXPECT_EQ (menuTexts(), juce::StringArray ({ "crunch   12 tones", "crisp   1 tone" }));

    typeInto (search().creatorsPicker.editor, "tube");
    ASSERT_TRUE (pumpUntil ([this] { return prompts.getShown().size() == 2; }, 15000));
    EXPECT_EQ (lastTo (usersPath).sortedQuery(), "page=1&page_size=8&query=tube&sort=tones");
    EXPECT_EQ (menuTexts(), juce::StringArray ({ "tubeforge   Tube Forge" }));

    // A failed lookup: no menu, no banner.
    service->setFailing (true);
    typeInto (search().makesPicker.editor, "Kor");
    ASSERT_TRUE (settles (makesPath, 1));
    EXPECT_EQ (prompts.getShown().size(), 2u);
    EXPECT_TRUE (bannerText().isEmpty());
}

TEST_F (DemoSectionsTest, ThePanelGrowsWithTheFirstChipAndShrinksWithTheLast)
{
    open();
    screen->selectSection (2);
    ASSERT_TRUE (settles (searchPath, 1));
    auto& s = search();
    const int W = s.getWidth();
    const int t = ui::theme::textHeight (s.helpLabel.getText(), ui::theme::font (12.0f), W - 32);
    const int before = s.panel.getHeight();
    EXPECT_EQ (before, 58 + t + 154);
    const int k = (W - 56) / 3;
    EXPECT_EQ (s.gearField.getBounds(), juce::Rectangle<int> (16, 16, k, 58));
    EXPECT_EQ (s.formatField.getBounds(), juce::Rectangle<int> (16 + k + 12, 16, k, 58));
    EXPECT_EQ (s.sortField.getX(), 16 + 2 * (k + 12));
    EXPECT_EQ (s.sortField.getRight(), s.panel.getWidth() - 16);
    EXPECT_EQ (s.calibratedToggle.getBounds(), juce::Rectangle<int> (16, 86, 120, 30));
    EXPECT_EQ (s.verifiedToggle.getBounds(), juce::Rectangle<int> (148, 86, 160, 30));
    EXPECT_EQ (s.tagsPicker.getBounds(), juce::Rectangle<int> (16, 128, k, 58));
    EXPECT_EQ (s.helpLabel.getBounds(), juce::Rectangle<int> (16, 196, s.panel.getWidth() - 32, t));

    s.tagsPicker.addValue ("crunch");
    EXPECT_EQ (s.panel.getHeight(), before + 30);
    s.makesPicker.addValue ("Korvane");
    EXPECT_EQ (s.panel.getHeight(), before + 30);
    s.tagsPicker.removeValue ("crunch");
    EXPECT_EQ (s.panel.getHeight(), before + 30);
    s.makesPicker.removeValue ("Korvane");
    EXPECT_EQ (s.panel.getHeight(), before);
    EXPECT_EQ (s.toneGrid.getY(), s.panel.getBottom() + 20);
    EXPECT_EQ (s.pager.getBottom(), s.getHeight());
    EXPECT_EQ (s.pager.getHeight(), 44);
    // Each chip searches again, superseding the search before it: those
    // still queued are never sent.
    ASSERT_TRUE (settlesWithin (searchPath, 5));
}

//==============================================================================
// Into Search: chips, creator rows and applyQuery

TEST_F (DemoSectionsTest, ATagChipSearchesForThatTagAloneAndKeepsSortFormatAndSwitches)
{
    open();
    screen->selectSection (2);
    ASSERT_TRUE (settles (searchPath, 1));
    auto& s = search();
    s.queryEditor.setText ("twin", false);
    s.gearBox.setSelectedId (4, juce::dontSendNotification);
    s.formatBox.setSelectedId (2, juce::dontSendNotification);
    s.sortBox.setSelectedId (2, juce::dontSendNotification);
    s.verifiedToggle.setToggleState (true, juce::dontSendNotification);
    s.tagsPicker.setValues ({ "fuzz", "bass" });
    s.makesPicker.setValues ({ "Korvane" });
    s.creatorsPicker.setValues ({ "ampwright" });
    s.page = 4;

    screen->selectSection (3);
    ASSERT_TRUE (settles (tagsPath, 1));
    ASSERT_TRUE (settles (makesPath, 1));
    auto& t = taxonomy();
    ASSERT_GT (t.tagsNames.size(), 1);
    const auto tag = t.tagsNames[1];
    window->click (*t.tagsList.chips[1], { 10.0f, 10.0f });

    EXPECT_EQ (screen->getCurrentSection(), 2);
    EXPECT_TRUE (s.isVisible());
    ASSERT_TRUE (settles (searchPath, 2));
    const auto r = lastTo (searchPath);
    EXPECT_EQ (r.sortedQuery(), "architecture=2&format=ir&page=1&page_size=12&sort=newest&tags=" + tag + "&verified=true");
    EXPECT_EQ (s.tagsPicker.selectedValues, juce::StringArray (tag));
    EXPECT_EQ (s.tagsPicker.getChips().size(), 1u);
    EXPECT_TRUE (s.makesPicker.selectedValues.isEmpty());
    EXPECT_TRUE (s.creatorsPicker.selectedValues.isEmpty());
    EXPECT_TRUE (s.queryEditor.isEmpty());
    EXPECT_EQ (s.gearBox.getText(), "All Gear");
    EXPECT_EQ (s.page, 1);

    // A make chip the same way.
    screen->selectSection (3);
    const auto make = t.makesNames[0];
    window->click (*t.makesList.chips[0], { 10.0f, 10.0f });
    ASSERT_TRUE (settles (searchPath, 3));
    EXPECT_EQ (lastTo (searchPath).field ("makes"), make);
    EXPECT_FALSE (lastTo (searchPath).hasField ("tags"));
    // The chip click reloaded no list.
    EXPECT_EQ (countOf (tagsPath), 1u);
    EXPECT_EQ (countOf (makesPath), 1u);
}

TEST_F (DemoSectionsTest, ACreatorRowSearchesByItsUsername)
{
    open();
    screen->selectSection (4);
    ASSERT_TRUE (settles (usersPath, 1));
    auto& c = creators();
    ASSERT_FALSE (c.creatorList.rows.empty());
    const t3k::PublicUser creator = c.creatorList.rows[0]->creator;
    ASSERT_NE (creator.display_name, creator.username);
    window->click (*c.creatorList.rows[0], { 30.0f, 20.0f });
    EXPECT_EQ (screen->getCurrentSection(), 2);
    // The section's first showing searches, then the query does and
    // supersedes it (withdrawn before it was sent, on a loaded machine);
    // only the query's answer is shown.
    ASSERT_TRUE (settlesWithin (searchPath, 2));
    EXPECT_FALSE (search().toneGrid.getCards().empty());
    for (const auto& card : search().toneGrid.getCards())
        EXPECT_EQ (card->getTone().user.username, creator.username);
    EXPECT_TRUE (askedFor (searchPath, "architecture=2&creators=" + creator.username + "&format=nam&page=1&page_size=12&sort=best-match"));
    EXPECT_EQ (search().creatorsPicker.selectedValues, juce::StringArray (creator.username));

    // Shown afterwards, the search section does not search again (one
    // search or two reached the service above, as the load allowed).
    const auto searches = countOf (searchPath);
    screen->selectSection (0);
    screen->selectSection (2);
    EXPECT_TRUE (settles (searchPath, searches));
}

TEST_F (DemoSectionsTest, ApplyQueryKeepsTheFormatWhenTheQueryNamesNone)
{
    open();
    auto& s = search();
    s.formatBox.setSelectedId (2, juce::dontSendNotification);
    t3k::ToneSearchQuery q;
    q.query = "lead";
    q.gears = { "cab" };
    screen->showSearch (q);
    ASSERT_TRUE (settlesWithin (searchPath, 2));
    EXPECT_TRUE (askedFor (searchPath, "architecture=2&format=ir&gears=cab&page=1&page_size=12&query=lead&sort=best-match"));
    EXPECT_EQ (s.gearBox.getText(), "Cabinet");

    q.format = "nam";
    q.gears.clear();
    const auto searchesBefore = countOf (searchPath);
    screen->showSearch (q);
    ASSERT_TRUE (settles (searchPath, searchesBefore + 1));
    EXPECT_EQ (lastTo (searchPath).sortedQuery(), "architecture=2&format=nam&page=1&page_size=12&query=lead&sort=best-match");
    EXPECT_EQ (s.gearBox.getText(), "All Gear");
}

TEST (DemoChoiceListsTest, GearChoicesAndSelectionByValue)
{
    const auto gears = ui::makeGearChoices ("All Gear");
    const ui::ComboChoices expected { { "All Gear", "" }, { "Amp Head", "amp" }, { "Amp + Cab", "amp-cab" }, { "Pedal", "pedal" },
                                      { "Outboard", "outboard" }, { "Cabinet", "cab" }, { "Spaces", "space" }, { "Experimental", "experimental" } };
    EXPECT_EQ (gears, expected);

    juce::ComboBox box;
    const ui::ComboChoices choices { { "One", "a" }, { "", "b" }, { "Three", "c" }, { "Four", "c" } };
    ui::fillComboBox (box, choices);
    EXPECT_EQ (ui::selectedComboValue (box, choices), "a");
    ui::selectComboValue (box, choices, "c");
    EXPECT_EQ (box.getSelectedId(), 4);
    ui::selectComboValue (box, choices, "C");
    EXPECT_EQ (box.getSelectedId(), 4);
    ui::selectComboValue (box, choices, "b");
    EXPECT_EQ (box.getSelectedId(), 4);
    box.setSelectedId (0, juce::dontSendNotification);
    EXPECT_EQ (ui::selectedComboValue (box, choices), "");
    EXPECT_EQ (ui::selectedComboValue (box, {}), "");
}

//==============================================================================
// Makes and Tags, Creators

TEST_F (DemoSectionsTest, AKeyInTheTagsFilterReloadsBothListsWithTheirOwnFilters)
{
    open();
    screen->selectSection (3);
    ASSERT_TRUE (settles (tagsPath, 1));
    ASSERT_TRUE (settles (makesPath, 1));
    EXPECT_EQ (lastTo (tagsPath).sortedQuery(), "page=1&page_size=40&sort=tones");
    EXPECT_EQ (lastTo (makesPath).sortedQuery(), "page=1&page_size=40&sort=tones");
    auto& t = taxonomy();
    ASSERT_EQ (t.tagsList.chips.size(), static_cast<size_t> (t.tagsNames.size()));
    EXPECT_GT (t.tagsNames.size(), 0);

    t.makesFilter.setText (" Kor ", false);
    typeInto (t.tagsFilter, "b");
    ASSERT_TRUE (settles (tagsPath, 2));
    ASSERT_TRUE (settles (makesPath, 2));
    EXPECT_EQ (lastTo (tagsPath).sortedQuery(), "page=1&page_size=40&query=b&sort=tones");
    EXPECT_EQ (lastTo (makesPath).sortedQuery(), "page=1&page_size=40&query=Kor&sort=tones");
    EXPECT_TRUE (t.makesNames.contains ("Korvane"));
    for (const auto& name : t.tagsNames)
        EXPECT_TRUE (name.containsIgnoreCase ("b")) << name;
    ASSERT_FALSE (t.makesList.chips.empty());
    EXPECT_TRUE (t.makesList.chips[0]->getButtonText().startsWith (t.makesNames[0] + "  "));
}

TEST_F (DemoSectionsTest, CreatorsFollowTheSortAndTheFilter)
{
    open();
    screen->selectSection (4);
    ASSERT_TRUE (settles (usersPath, 1));
    EXPECT_EQ (lastTo (usersPath).sortedQuery(), "page=1&page_size=25&sort=tones");
    auto& c = creators();
    c.sortBox.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (c.sortBox.getText(), "Most models");
    ASSERT_TRUE (settles (usersPath, 2));
    EXPECT_EQ (lastTo (usersPath).sortedQuery(), "page=1&page_size=25&sort=models");
    ASSERT_GE (c.creatorList.rows.size(), 2u);
    EXPECT_GE (c.creatorList.rows[0]->creator.models_count, c.creatorList.rows[1]->creator.models_count);

    typeInto (c.filterEditor, " valve");
    ASSERT_TRUE (settles (usersPath, 3));
    EXPECT_EQ (lastTo (usersPath).sortedQuery(), "page=1&page_size=25&query=valve&sort=models");
    ASSERT_EQ (c.creatorList.rows.size(), 1u);
    EXPECT_EQ (c.creatorList.rows[0]->creator.username, "valvevault");
}

//==============================================================================
// Profile

juce::var account (const juce::String& displayName, bool verified, const juce::StringArray& links, const juce::String& url)
{
    juce::Array<juce::var> list;
    for (const auto& l : links)
        list.add (l);
    return jsonObject ({ { "username", "harrow_lane" },
                         { "display_name", displayName },
                         { "avatar_url", "" },
                         { "url", url },
                         { "is_verified", verified },
                         { "bio", "Tube amps and fuzz boxes captured in a small room by the river." },
                         { "created_at", "2023-05-14T09:30:00Z" },
                         { "links", list } });
}

TEST_F (DemoSectionsTest, AVerifiedProfileWithLinksAndItsButtons)
{
    service->setAccountReply (account ("Harrow Lane", true, { "https://example.org/harrow", "ftp://example.org/files", "javascript:alert(1)" },
                                       "https://example.org/u/harrow_lane"));
    open();
    screen->selectSection (5);
    auto& p = profile();
    ASSERT_TRUE (pumpUntil ([&p] { return p.linkButtons.size() == 3; }, 15000));
    EXPECT_EQ (p.nameLabel.getText(), "Harrow Lane");
    EXPECT_EQ (p.handleLabel.getText(), "@harrow_lane" + juce::String ("  ") + juce::String::charToString (0x00B7) + "  Verified");
    EXPECT_EQ (p.memberSinceLabel.getText(), "Member since 2023-05-14");
    EXPECT_TRUE (p.viewButton.isVisible());
    EXPECT_EQ (p.linkButtons[0]->getButtonText(), "https://example.org/harrow");
    EXPECT_EQ (p.linkButtons[1]->getY(), p.linkButtons[0]->getBottom());
    EXPECT_EQ (p.memberSinceLabel.getY(), p.linkButtons[2]->getBottom() + 4);
    EXPECT_EQ (p.linkButtons[0]->getY(), p.bioLabel.getBottom() + 12);

    launcher.clear();
    window->click (*p.linkButtons[0], { 10.0f, 10.0f });
    window->click (*p.linkButtons[1], { 10.0f, 10.0f });
    window->click (*p.linkButtons[2], { 10.0f, 10.0f });
    window->click (p.viewButton, { 10.0f, 10.0f });
    juce::StringArray opened;
    for (const auto& call : launcher.getCalls())
        if (call.accepted)
            opened.add (call.target);
    EXPECT_EQ (opened, juce::StringArray ({ "https://example.org/harrow", "https://example.org/u/harrow_lane" }));
    // A link the desktop would not open says so.
    EXPECT_EQ (screen->banner.getMessage(), "The link could not be opened: javascript:alert(1)");

    // Loaded once only.
    screen->selectSection (0);
    screen->selectSection (5);
    drainMessages();
    EXPECT_EQ (countOf (userPath), 2u);   // the screen's badge and the section
}

// A long bio is drawn with the wrap it was measured with, to its last word:
// what the label shows is exactly the measured layout.
TEST_F (DemoSectionsTest, ALongBioIsDrawnToItsLastWord)
{
    juce::String bio;
    for (int i = 0; i < 24; ++i)
        bio << "Tube amps and fuzz boxes, " << i << " captured in a small room. ";
    bio << "Riverbank";
    auto a = account ("Harrow Lane", false, {}, "");
    a.getDynamicObject()->setProperty ("bio", bio);
    service->setAccountReply (a);
    open();
    screen->selectSection (5);
    auto& p = profile();
    ASSERT_TRUE (pumpUntil ([&] { return p.bioLabel.getText() == bio && p.bioLabel.getHeight() > 0; }, 15000));

    const auto bounds = p.bioLabel.getLocalBounds();
    const auto drawn = p.bioLabel.createComponentSnapshot (bounds, true, 1.0f);
    juce::Image expected (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    juce::AttributedString text;
    text.setWordWrap (juce::AttributedString::byWord);
    text.setJustification (p.bioLabel.getJustificationType());
    text.append (bio, p.bioLabel.getFont(), p.bioLabel.findColour (juce::Label::textColourId));
    juce::TextLayout layout;
    layout.createLayout (text, (float) bounds.getWidth(), 10000000.0f);
    ASSERT_LE (layout.getHeight(), (float) bounds.getHeight());
    {
        juce::Graphics g (expected);
        layout.draw (g, bounds.toFloat());
    }
    ASSERT_GT (layout.getNumLines(), 2);
    // The last line, where "Riverbank" stands, has ink in both images, and
    // every pixel agrees.
    const auto last = layout.getLine (layout.getNumLines() - 1).getLineBounds().getSmallestIntegerContainer();
    int ink = 0, differing = 0;
    for (int y = 0; y < bounds.getHeight(); ++y)
        for (int x = 0; x < bounds.getWidth(); ++x)
        {
            const auto d = drawn.getPixelAt (x, y), e = expected.getPixelAt (x, y);
            differing += d.getARGB() != e.getARGB() ? 1 : 0;
            ink += last.contains (x, y) && d.getAlpha() > 0 ? 1 : 0;
        }
    EXPECT_GT (ink, 20);
    EXPECT_EQ (differing, 0);
}

TEST_F (DemoSectionsTest, AProfileWithoutDisplayNameLinksOrAddress)
{
    service->setAccountReply (account ("", false, {}, ""));
    open();
    screen->selectSection (5);
    auto& p = profile();
    ASSERT_TRUE (pumpUntil ([&p] { return p.nameLabel.getText() != "Loading..."; }, 15000));
    EXPECT_EQ (p.nameLabel.getText(), "harrow_lane");
    EXPECT_EQ (p.handleLabel.getText(), "@harrow_lane");
    EXPECT_TRUE (p.linkButtons.empty());
    EXPECT_EQ (p.memberSinceLabel.getY(), p.bioLabel.getBottom() + 12 + 4);
    EXPECT_FALSE (p.viewButton.isVisible());
    EXPECT_GT (p.bioLabel.getHeight(), 0);

    // The column: 480 in a wider section, the section's width in a narrower.
    EXPECT_GT (p.getWidth(), 480);
    EXPECT_EQ (p.nameLabel.getWidth(), 480);
    EXPECT_EQ (p.avatar.getBounds(), juce::Rectangle<int> (0, 48, 64, 64));
    p.setSize (300, p.getHeight());
    EXPECT_EQ (p.nameLabel.getWidth(), 300);
    EXPECT_EQ (p.bioLabel.getWidth(), 300);
    EXPECT_EQ (p.bioLabel.getHeight(), ui::theme::textHeight (p.bioLabel.getText(), ui::theme::font (14.0f), 300));
}

//==============================================================================
// Failures and late answers

TEST_F (DemoSectionsTest, AFailedListingEmptiesItsViewAndNamesItInTheBanner)
{
    struct Case
    {
        int section;
        const char* path;
        const char* context;
    };
    const std::vector<Case> cases {
        { 0, favoritedPath, "Loading your tones" },   { 1, latestPath, "Loading latest tones" },     { 1, trendingPath, "Loading trending tones" },
        { 2, searchPath, "Search" },                  { 3, makesPath, "Loading makes" },             { 3, tagsPath, "Loading tags" },
        { 4, usersPath, "Loading creators" },         { 5, userPath, "Loading your profile" },
    };
    open();
    ASSERT_TRUE (settles (favoritedPath, 1));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.context);
        screen->showError ({});
        server().script ("GET", c.path, SimWebServer::Reply::json (500, "{\"message\":\"Broken\"}"));
        const auto before = countOf (c.path);
        switch (c.section)
        {
            case 0: library().reload(); break;
            case 1: juce::String (c.path) == trendingPath ? discover().loadTrending() : screen->selectSection (1); break;
            case 3: juce::String (c.path) == makesPath ? taxonomy().loadMakes() : taxonomy().loadTags(); break;
            case 4: creators().reload(); break;
            default: screen->selectSection (c.section); break;
        }
        ASSERT_TRUE (settles (c.path, before + 1));
        EXPECT_EQ (bannerText(), juce::String (c.context) + " failed (HTTP 500): Broken");
    }
    EXPECT_TRUE (library().toneGrid.getCards().empty());
    EXPECT_EQ (library().toneGrid.getEmptyText(), "Nothing here yet.");
    EXPECT_TRUE (discover().trendingGrid.getCards().empty());
    EXPECT_TRUE (discover().latestGrid.getCards().empty());
    EXPECT_TRUE (search().toneGrid.getCards().empty());
    EXPECT_FALSE (search().toneGrid.isLoading());
    EXPECT_TRUE (taxonomy().makesList.chips.empty());
    EXPECT_TRUE (taxonomy().tagsList.chips.empty());
    EXPECT_EQ (taxonomy().tagsList.emptyText(), "No matches.");
    EXPECT_TRUE (creators().creatorList.rows.empty());
    EXPECT_EQ (profile().nameLabel.getText(), "Loading...");
}

TEST_F (DemoSectionsTest, AFailedPageKeepsThePagerAndTooManyRequestsHasItsOwnText)
{
    service->setFavourites ({ 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015 });
    open();
    ASSERT_TRUE (settles (favoritedPath, 1));
    service->setRateLimited (true);
    window->click (library().pager.nextButton, { 10.0f, 10.0f });
    ASSERT_TRUE (settles (favoritedPath, 2));
    EXPECT_EQ (bannerText(), "Too many requests. Wait a moment and try again.");
    EXPECT_EQ (library().pager.getPage(), 1);
    EXPECT_EQ (library().pager.getTotalPages(), 2);
    EXPECT_TRUE (library().toneGrid.getCards().empty());
    EXPECT_EQ (library().page, 2);
}

TEST_F (DemoSectionsTest, AnswersAfterSignOutChangeNothing)
{
    // Four answers held (the client's four request threads); the other
    // sections' requests wait behind them.
    const auto favourites = service->holdNext (favoritedPath);
    open();
    ASSERT_TRUE (pumpUntil ([this] { return countOf (userPath) == 1 && countOf (favoritedPath) == 1; }, 15000));
    std::vector<std::shared_ptr<juce::WaitableEvent>> gates { favourites, service->holdNext (userPath), service->holdNext (trendingPath),
                                                              service->holdNext (latestPath) };
    screen->selectSection (5);
    screen->selectSection (1);
    ASSERT_TRUE (pumpUntil ([this] { return server().getRequestCount() >= 5; }, 15000));
    for (int i = 2; i < 5; ++i)
        screen->selectSection (i);

    screen->signOut();
    ASSERT_TRUE (pumpUntil ([this] { return ! screen->isSignedIn(); }, 15000));
    EXPECT_EQ (screen->getSectionCount(), 0);
    EXPECT_EQ (bannerText(), "Your TONE3000 session has ended. Connect again.");

    for (auto& gate : gates)
        gate->signal();
    // Every request that reached the service has ended there (the
    // withdrawn ones never went).
    ASSERT_TRUE (server().waitForEnded (server().getRequestCount(), 15000));
    drainMessages();
    drainMessages();
    EXPECT_EQ (bannerText(), "Your TONE3000 session has ended. Connect again.");
    EXPECT_TRUE (navigator.pushed.empty());
}

//==============================================================================
// Abandoned requests

// Every request of the demonstration program ends with what asked for it.
// The table is built from the kinds of request the screens list as their own
// (the root screen's, each section's, a tone screen's) by the four ways of
// abandoning one: held at the simulated service, a request that is
// superseded, whose section or screen hides, whose screen closes, or whose
// account signs out has its exchange ended there (the service sees its peer
// go), the next request reaches the service at once, and nothing of it
// arrives when the service lets it go. A pair that cannot happen checks why.
TEST_F (DemoSectionsTest, AnAbandonedRequestEndsAtTheServiceAndNothingOfItArrives)
{
    using testsupport::Abandon;

    // A tone with models, and the address of its first model.
    int toneId = 0;
    juce::String modelPath;
    for (const int id : service->getToneIds())
    {
        const auto result = testsupport::awaitResult<t3k::ToneWithModels> (
            [&] (auto cb) { client->getToneWithModels (testsupport::groupFor (*client), id, cb); });
        if (result.ok && ! result.value->models.empty())
        {
            toneId = id;
            const auto url = result.value->models[0].model_url;
            modelPath = url.fromFirstOccurrenceOf ("127.0.0.1", false, false).fromFirstOccurrenceOf ("/", true, false);
            break;
        }
    }
    ASSERT_GT (toneId, 0);
    const auto tonePath = "/api/v1/tones/" + juce::String (toneId);
    const auto zipPath = tonePath + "/download";

    const auto toneScreen = [this]() -> ui::ToneDetailScreen* {
        return navigator.pushed.empty() ? nullptr : dynamic_cast<ui::ToneDetailScreen*> (navigator.pushed.back().get());
    };
    const auto signedIn = [this] { return screen != nullptr && screen->getSectionCount() == 6; };
    int suggestionsDelivered = 0;
    const auto suggest = [&] (int picker) {
        const auto done = [&suggestionsDelivered] (const std::vector<ui::Suggestion>&) { ++suggestionsDelivered; };
        if (picker < 2)
            search().fetchTaxonomySuggestions (picker == 0, picker == 0 ? "pl" : "ha", done);
        else
            search().fetchCreatorSuggestions ("qu", done);
    };

    // What the program shows of everything a request could bring.
    const auto accountWaiting = [this] { return screen != nullptr && screen->getRequestGroups()[0].group->isWaiting(); };

    const auto shown = [&] {
        juce::StringArray s;
        s.add (screen == nullptr ? juce::String ("closed") : "banner " + bannerText());
        if (signedIn())
            s.add (juce::String (library().toneGrid.getCards().size()) + " " + juce::String (discover().trendingGrid.getCards().size()) + " "
                   + juce::String (discover().latestGrid.getCards().size()) + " " + juce::String (search().toneGrid.getCards().size()) + " "
                   + taxonomy().tagsNames.joinIntoString (",") + " " + taxonomy().makesNames.joinIntoString (",") + " "
                   + juce::String (creators().creatorList.rows.size()) + " " + profile().nameLabel.getText() + " "
                   + juce::String (profile().answersArrived) + " " + screen->accountBadge.getUser().username);
        if (auto* t = toneScreen())
        {
            s.add ("tone " + t->statusLabel.getText() + " " + (t->view.getTone() ? t->view.getTone()->tone.title : juce::String()) + " "
                   + t->banner.getMessage() + (t->view.zipButton.isEnabled() ? " zip" : " zip busy"));
            for (const auto& row : t->view.modelList.getRows())
                s.add (row->isBusy() ? "row busy" : "row");
        }
        s.add ("suggestions " + juce::String (suggestionsDelivered));
        s.add ("prompts " + juce::String ((int) prompts.getShown().size()) + " launched " + juce::String ((int) launcher.getCalls().size()));
        return s.joinIntoString (", ");
    };

    const auto closeAll = [this] {
        navigator.pushed.clear();
        navigator.rootPops = 0;
        window.reset();
        if (screen != nullptr)
            screen->setLookAndFeel (nullptr);
        screen.reset();
        drainMessages();
    };

    // The screen signed in, the section shown and settled.
    const auto openAt = [this, &accountWaiting] (int section) {
        client->setTokens ({ service->issueToken(), "refresh", 0 });
        open();
        screen->selectSection (section);
        ASSERT_TRUE (pumpUntil ([this, &accountWaiting] { return sectionsIdle() && sectionsAnswered() && ! accountWaiting(); }, 15000));
        drainMessages();
    };
    // The tone's screen opened from the root and loaded.
    const auto openToneScreen = [&] {
        openAt (0);
        screen->openTone (toneId);
        ASSERT_NE (toneScreen(), nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return toneScreen()->view.getTone().has_value(); }, 15000));
        drainMessages();
    };

    // A kind of request: how its screen is made ready, how the request starts,
    // whether it still waits, and how a newer one supersedes it.
    struct Held
    {
        juce::String path;
        std::function<void()> prepare, start;
        std::function<bool()> waiting;
        std::function<void()> supersede, hide;
    };
    // Makes the kind's screen ready and starts its request, held at the
    // service until the gate returned opens; nullptr when it did not start.
    const auto startHeld = [&] (const Held& held) -> std::shared_ptr<juce::WaitableEvent> {
        held.prepare();
        if (HasFatalFailure())
            return nullptr;
        server().clearLog();
        auto gate = service->holdNext (held.path);
        held.start();
        if (pumpUntil ([&] { return countOf (held.path) >= 1; }, 15000))
            return gate;
        ADD_FAILURE() << held.path << " was not asked for";
        gate->signal();
        return nullptr;
    };
    // Holds the kind's request at the service, abandons it that way and
    // checks that its exchange ends, that the next request goes at once and
    // that nothing of it arrives.
    const auto abandonHeld = [&] (const Held& held, Abandon way) {
        const auto gate = startHeld (held);
        if (gate == nullptr)
            return;
        ASSERT_TRUE (held.waiting());

        switch (way)
        {
            case Abandon::superseded: held.supersede(); break;
            case Abandon::hidden: held.hide(); break;
            case Abandon::closed:
                navigator.pushed.clear();
                window.reset();
                screen->setLookAndFeel (nullptr);
                screen.reset();
                break;
            case Abandon::signedOut: client->signOut(); break;
        }

        EXPECT_TRUE (pumpUntil ([this] { return server().getPeersGone() >= 1; }, 10000));
        // Signed out, the screens go back to the root's sign-in card. (The
        // recording navigator keeps a tone screen: the sign-out itself
        // withdrew its requests.)
        if (way == Abandon::signedOut)
        {
            EXPECT_TRUE (pumpUntil ([this] { return navigator.rootPops == 1; }, 10000));
        }
        const auto tagsBefore = countOf (tagsPath);
        client->getTags (testsupport::groupFor (*client), {}, {});
        EXPECT_TRUE (pumpUntil ([&] { return countOf (tagsPath) > tagsBefore; }, 10000));
        EXPECT_TRUE (pumpUntil ([&] { return ! held.waiting() && sectionsIdle() && sectionsAnswered() && ! accountWaiting(); }, 15000));
        drainMessages();
        const auto settled = shown();
        gate->signal();
        EXPECT_TRUE (server().waitForEnded (server().getRequestCount(), 15000));
        drainMessages();
        EXPECT_EQ (shown(), settled);
        closeAll();
    };

    const auto inSection = [&] (int index, const char* kind) {
        return [this, signedIn, index, kind] {
            if (! signedIn())
                return false;
            for (const auto& named : screen->getSection (index)->getRequestGroups())
                if (juce::String (named.kind) == kind && named.group->isWaiting())
                    return true;
            return false;
        };
    };
    const auto otherSection = [this] (int index) { return [this, index] { screen->selectSection (index == 0 ? 1 : 0); }; };
    const auto inToneScreen = [&] (const char* kind) {
        return [&toneScreen, kind] {
            if (toneScreen() == nullptr)
                return false;
            for (const auto& named : toneScreen()->getRequestGroups())
                if (juce::String (named.kind) == kind && named.group->isWaiting())
                    return true;
            return false;
        };
    };

    // A listing of a section: asking again supersedes it, another section
    // hides it.
    const auto listing = [&] (const char* path, int section, const char* kind, std::function<void()> ask) {
        return Held { path, [&openAt, section] { openAt (section); }, ask, inSection (section, kind), ask, otherSection (section) };
    };
    std::vector<std::pair<juce::String, Held>> kinds {
        { "your tones", listing (favoritedPath, 0, "your tones", [this] { library().reload(); }) },
        { "trending", listing (trendingPath, 1, "trending", [this] { discover().loadTrending(); }) },
        { "latest", { latestPath, [&] { openAt (0); }, [this] { screen->selectSection (1); }, inSection (1, "latest"), {},
                      [this] { screen->selectSection (0); } } },
        { "search", listing (searchPath, 2, "search", [this] { search().runSearch(); }) },
        { "tag suggestion", listing (tagsPath, 2, "tag suggestion", [&] { suggest (0); }) },
        { "make suggestion", listing (makesPath, 2, "make suggestion", [&] { suggest (1); }) },
        { "creator suggestion", listing (usersPath, 2, "creator suggestion", [&] { suggest (2); }) },
        { "makes", listing (makesPath, 3, "makes", [this] { taxonomy().loadMakes(); }) },
        { "tags", listing (tagsPath, 3, "tags", [this] { taxonomy().loadTags(); }) },
        { "creators", listing (usersPath, 4, "creators", [this] { creators().reload(); }) },
        { "profile", { userPath, [&] { openAt (0); }, [this] { screen->selectSection (5); }, inSection (5, "profile"), {},
                       [this] { screen->selectSection (0); } } },
        { "account", { userPath, [] {}, [&] { open(); }, accountWaiting, {}, {} } },
        { "tone", { tonePath, [&] { openAt (0); }, [&] { screen->openTone (toneId); }, inToneScreen ("tone"), {}, {} } },
        { "tone zip", { zipPath, openToneScreen, [&] { toneScreen()->view.downloadZip(); }, inToneScreen ("tone zip"), {}, {} } },
        { "model download", { modelPath, openToneScreen,
                              [&] {
                                  // Not in the cache yet, so that it is downloaded.
                                  config.getModelCacheFolder().deleteRecursively();
                                  prompts.answerFile (root().getChildFile ("saved.nam"));
                                  toneScreen()->view.modelList.getRows()[0]->downloadClicked();
                              },
                              inToneScreen ("model download"), {}, {} } },
    };

    std::vector<testsupport::AbandonRow> rows;
    for (const auto& [kind, held] : kinds)
    {
        for (const auto way : { Abandon::closed, Abandon::signedOut })
            rows.push_back ({ kind, way, [&abandonHeld, &held = held, way] { abandonHeld (held, way); } });
        if (held.supersede != nullptr)
            rows.push_back ({ kind, Abandon::superseded, [&abandonHeld, &held = held] { abandonHeld (held, Abandon::superseded); } });
        if (held.hide != nullptr)
            rows.push_back ({ kind, Abandon::hidden, [&abandonHeld, &held = held] { abandonHeld (held, Abandon::hidden); } });
    }
    // The root screen hidden (a tone screen shows over it) withdraws the
    // requests of its own and of its sections.
    for (const auto& [kind, held] : kinds)
        if (! kind.startsWith ("tone") && kind != "model download")
            rows.push_back ({ kind, Abandon::hidden, [&abandonHeld, this, held = held] {
                                 auto hiddenRoot = held;
                                 hiddenRoot.hide = [this] { screen->setVisible (false); };
                                 abandonHeld (hiddenRoot, Abandon::hidden);
                             } });

    // Held while its reason is checked, then let go.
    const auto whileHeld = [&] (const Held& held, std::function<void()> check) {
        const auto gate = startHeld (held);
        if (gate == nullptr)
            return;
        check();
        gate->signal();
        EXPECT_TRUE (server().waitForEnded (server().getRequestCount(), 15000));
        closeAll();
    };
    const auto heldOf = [&kinds] (const juce::String& kind) -> const Held& {
        for (const auto& k : kinds)
            if (k.first == kind)
                return k.second;
        return kinds.front().second;
    };
    // Asked for once while the section shows: showing it again while the
    // request waits asks for nothing more.
    for (const auto& [kind, index] : { std::pair<const char*, int> { "latest", 1 }, { "profile", 5 } })
        rows.push_back ({ kind, Abandon::superseded, [&, kind = juce::String (kind), index = index] {
                             whileHeld (heldOf (kind), [&] {
                                 const auto path = heldOf (kind).path;
                                 screen->getSection (index)->activate();
                                 screen->selectSection (index);
                                 drainMessages();
                                 EXPECT_EQ (countOf (path), 1u);
                             });
                         } });
    // The account is asked for once per sign-in: reading the sign-in state
    // again while it waits asks for nothing more.
    rows.push_back ({ "account", Abandon::superseded, [&] {
                         whileHeld (heldOf ("account"), [&] {
                             screen->refreshSignInState();
                             drainMessages();
                             EXPECT_EQ (countOf (userPath), 1u);
                         });
                     } });
    // A tone screen asks for its tone once, when it is made; another tone is
    // another screen.
    rows.push_back ({ "tone", Abandon::superseded, [&] {
                         whileHeld (heldOf ("tone"), [&] {
                             screen->openTone (toneId);
                             drainMessages();
                             ASSERT_EQ (navigator.pushed.size(), 2u);
                             // The first screen's tone still waits: no newer request replaced it.
                             auto* first = dynamic_cast<ui::ToneDetailScreen*> (navigator.pushed.front().get());
                             ASSERT_NE (first, nullptr);
                             EXPECT_TRUE (first->toneToken.isWaiting());
                             EXPECT_TRUE (pumpUntil ([&] { return countOf (tonePath) == 2; }, 15000));
                         });
                     } });
    // The zip link and a model's download cannot be asked for again while
    // they wait: their buttons are off until the answer.
    rows.push_back ({ "tone zip", Abandon::superseded,
                      [&] { whileHeld (heldOf ("tone zip"), [&] { EXPECT_FALSE (toneScreen()->view.zipButton.isEnabled()); }); } });
    rows.push_back ({ "model download", Abandon::superseded, [&] {
                         whileHeld (heldOf ("model download"),
                                    [&] { EXPECT_FALSE (toneScreen()->view.modelList.getRows()[0]->downloadButton.isEnabled()); });
                     } });
    // A tone screen is never hidden while it lives: the navigator hides a
    // screen only to show another over it, and only the root opens screens.
    for (const char* kind : { "tone", "tone zip", "model download" })
        rows.push_back ({ kind, Abandon::hidden, [&] {
                             openToneScreen();
                             if (HasFatalFailure())
                                 return;
                             auto* t = toneScreen();
                             for (auto* button : { static_cast<juce::Button*> (&t->view.favoriteButton), static_cast<juce::Button*> (&t->view.webButton) })
                                 button->triggerClick();
                             drainMessages();
                             EXPECT_EQ (navigator.pushed.size(), 1u);
                             closeAll();
                         } });

    // The kinds the screens list as their own.
    juce::StringArray viewKinds;
    openToneScreen();
    ASSERT_FALSE (HasFatalFailure());
    viewKinds.addArray (testsupport::kindsOf (screen->getRequestGroups()));
    for (int i = 0; i < screen->getSectionCount(); ++i)
        viewKinds.addArray (testsupport::kindsOf (screen->getSection (i)->getRequestGroups()));
    viewKinds.addArray (testsupport::kindsOf (toneScreen()->getRequestGroups()));
    viewKinds.removeDuplicates (false);
    closeAll();

    testsupport::runAbandonTable (viewKinds, rows);
}

//==============================================================================
// Snapshots

class DemoSectionsSnapshotTest : public DemoSectionsTest
{
protected:
    SimModelService::Options serviceOptions() const override { return SimModelService::Options::demonstrationCatalogue(); }

    // Every request answered, images included, and delivered.
    void settleAll()
    {
        ASSERT_TRUE (pumpUntil ([this] { return sectionsIdle() && sectionsAnswered(); }, 15000));
        for (int round = 0; round < 3; ++round)
        {
            const int requests = server().getRequestCount();
            ASSERT_TRUE (pumpUntil ([this, requests] { return server().getRepliesSent() + server().getPeersGone() >= requests; }, 15000));
            drainMessages();
            drainMessages();
        }
    }

    testsupport::Snapshot shoot (int index, const juce::String& name)
    {
        screen->selectSection (index);
        settleAll();
        return testsupport::takeSnapshot (*screen, name, ui::theme::background);
    }

    juce::Point<int> inScreen (juce::Component& c, juce::Point<int> p) const { return screen->getLocalPoint (&c, p); }
};

TEST_F (DemoSectionsSnapshotTest, TheSixSectionsFilledFromTheCatalogue)
{
    open();
    settleAll();

    auto shot = shoot (0, "demo-section-your-tones");
    auto& tabs = library().tabBar;
    const auto underline = inScreen (tabs, { tabs.tabX (0) + tabs.tabWidth (0) / 2, tabs.getHeight() - 1 });
    EXPECT_TRUE (shot.hasColourAt (underline.x, underline.y, ui::theme::accent));
    const auto other = inScreen (tabs, { tabs.tabX (1) + tabs.tabWidth (1) / 2, tabs.getHeight() - 2 });
    EXPECT_TRUE (shot.lacksColourAt (other.x, other.y, ui::theme::accent));
    EXPECT_EQ (library().toneGrid.getCards().size(), 12u);

    shoot (1, "demo-section-discover");
    EXPECT_FALSE (discover().trendingGrid.getCards().empty());

    search().tagsPicker.addValue ("crunch");
    shot = shoot (2, "demo-section-search");
    auto& panel = search().panel;
    const auto outline = inScreen (panel, { panel.getWidth() / 2, 0 });
    EXPECT_TRUE (shot.hasColourAt (outline.x, outline.y, ui::theme::border, 12));
    const auto inside = inScreen (panel, { panel.getWidth() / 2, 8 });
    EXPECT_TRUE (shot.hasColourAt (inside.x, inside.y, ui::theme::surface));
    auto& pickerChip = *search().tagsPicker.getChips()[0];
    const auto pickerChipEdge = inScreen (pickerChip, { pickerChip.getWidth() / 2, 0 });
    EXPECT_TRUE (shot.hasColourAt (pickerChipEdge.x, pickerChipEdge.y, ui::theme::border, 12));

    shot = shoot (3, "demo-section-makes-and-tags");
    EXPECT_EQ (taxonomy().tagsList.chips.size(), 40u);
    EXPECT_EQ (taxonomy().makesList.chips.size(), 40u);
    ASSERT_FALSE (taxonomy().tagsList.chips.empty());
    auto& chip = *taxonomy().tagsList.chips[0];
    const auto chipEdge = inScreen (chip, { chip.getWidth() / 2, 0 });
    EXPECT_TRUE (shot.hasColourAt (chipEdge.x, chipEdge.y, ui::theme::border, 12));
    const auto chipInside = inScreen (chip, { 4, chip.getHeight() / 2 });
    EXPECT_TRUE (shot.hasColourAt (chipInside.x, chipInside.y, ui::theme::surface));

    shoot (4, "demo-section-creators");
    EXPECT_FALSE (creators().creatorList.rows.empty());

    shoot (5, "demo-section-profile");
    EXPECT_EQ (profile().nameLabel.getText(), "Demo Player");
    EXPECT_TRUE (profile().viewButton.isVisible());
}

//==============================================================================
// The demonstration catalogue gives every section something to show.

class DemoCatalogueTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        service = std::make_unique<SimModelService> (SimModelService::Options::demonstrationCatalogue());
        ASSERT_TRUE (service->getServer().isRunning());
        config = testsupport::simulatedServiceConfig (*service, root());
        pinned = std::make_unique<t3k::ScopedServiceConfig> (config);
        client = std::make_unique<t3k::Client>();
        client->setTokens ({ service->issueToken(), "refresh", 0 });
    }

    void TearDown() override
    {
        client.reset();
        pinned.reset();
        service.reset();
        TempHomeTest::TearDown();
    }

    juce::StringArray creatorOrder (const juce::String& sort)
    {
        const auto r = testsupport::awaitResult<t3k::Page<t3k::PublicUser>> (
            [&] (auto done) { client->getUsers (testsupport::groupFor (*client), { 1, 25, sort, {} }, done); });
        juce::StringArray names;
        if (r.ok)
            for (const auto& u : r.value->data)
                names.add (u.username);
        return names;
    }

    std::unique_ptr<SimModelService> service;
    t3k::ServiceConfig config;
    std::unique_ptr<t3k::ScopedServiceConfig> pinned;
    std::unique_ptr<t3k::Client> client;
};

TEST_F (DemoCatalogueTest, EveryListingHasEnough)
{
    const auto tonePage = [this] (auto operation) {
        return testsupport::awaitResult<t3k::Page<t3k::Tone>> ([&] (auto done) { ((*client).*operation) (testsupport::groupFor (*client), { 1, 12, {}, {} }, done); });
    };
    const auto favourites = tonePage (&t3k::Client::getFavoritedTones);
    ASSERT_TRUE (favourites.ok);
    EXPECT_GT (favourites.value->total, 12);
    EXPECT_EQ (favourites.value->total_pages, 2);
    const auto created = tonePage (&t3k::Client::getCreatedTones);
    ASSERT_TRUE (created.ok);
    EXPECT_GE (created.value->total, 3);
    const auto downloaded = tonePage (&t3k::Client::getDownloadedTones);
    ASSERT_TRUE (downloaded.ok);
    EXPECT_GE (downloaded.value->total, 6);

    for (const auto& gear : ui::theme::gearTypes)
    {
        const auto trending = testsupport::awaitResult<std::vector<t3k::Tone>> ([&] (auto done) { client->getTrendingTones (testsupport::groupFor (*client), gear, done); });
        ASSERT_TRUE (trending.ok) << gear;
        EXPECT_FALSE (trending.value->empty()) << gear;
    }
    const auto latest = testsupport::awaitResult<std::vector<t3k::Tone>> ([&] (auto done) { client->getLatestTones (testsupport::groupFor (*client), done); });
    ASSERT_TRUE (latest.ok);
    EXPECT_EQ (latest.value->size(), 12u);

    for (auto operation : { &t3k::Client::getTags, &t3k::Client::getMakes })
    {
        const auto list = testsupport::awaitResult<t3k::Page<t3k::Taxonomy>> (
            [&] (auto done) { ((*client).*operation) (testsupport::groupFor (*client), { 1, 40, "tones", {} }, done); });
        ASSERT_TRUE (list.ok);
        EXPECT_EQ (list.value->data.size(), 40u);
        EXPECT_GT (list.value->total, 40);
    }

    const juce::StringArray sorts { "tones", "downloads", "favorites", "models" };
    std::vector<juce::StringArray> orders;
    for (const auto& sort : sorts)
        orders.push_back (creatorOrder (sort));
    for (size_t a = 0; a < orders.size(); ++a)
        for (size_t b = a + 1; b < orders.size(); ++b)
            EXPECT_NE (orders[a], orders[b]) << sorts[(int) a] << " and " << sorts[(int) b];

    const auto user = testsupport::awaitResult<t3k::User> ([&] (auto done) { client->getCurrentUser (testsupport::groupFor (*client), done); });
    ASSERT_TRUE (user.ok);
    EXPECT_TRUE (user.value->bio.isNotEmpty());
    EXPECT_GE (user.value->links.size(), 2);
    EXPECT_TRUE (user.value->url.isNotEmpty());
}
}
