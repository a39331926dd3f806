// Every request the browser view makes ends with what asked for it: held at
// the simulated service, a request that is superseded, or whose view closes,
// hides or signs out, has its exchange ended there (the service sees its peer
// go), the next request reaches the service at once, and nothing of the
// abandoned one reaches the view after the service lets it go.

#include <gtest/gtest.h>

#include "modelsvc/browser/AssetPage.h"
#include "modelsvc/browser/CreatorsPage.h"
#include "modelsvc/browser/DiscoverPage.h"
#include "modelsvc/browser/Nav.h"
#include "modelsvc/browser/ResultsPage.h"
#include "modelsvc/browser/Tone3000View.h"
#include "modelsvc/browser/YourTonesPage.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "modelsvc/client/TokenStore.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "sim/SimModelService.h"
#include "support/TestBrowser.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <functional>
#include <memory>
#include <vector>

namespace abandonedrequeststest
{
using testsupport::drainMessages;
using testsupport::pumpUntil;

struct CountingListener : Tone3000View::Listener
{
    void reset (Tone3000View&) override {}
    bool installModels (Tone3000View&, const juce::StringArray&, const juce::Array<juce::MemoryBlock>&) override
    {
        ++installs;
        return true;
    }
    void auditionModel (Tone3000View&, const juce::String&, const juce::MemoryBlock&) override { ++auditions; }

    int installs = 0, auditions = 0;
};

class AbandonedRequestsTest : public testsupport::TempHomeTest
{
public:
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
        for (auto& gate : gates)
            gate->signal();
        window.reset();
        view.reset();
        browser.waitForAll();
        drainMessages();
        pinned.reset();
        service.reset();
        launcherScope.reset();
        TempHomeTest::TearDown();
    }

    // A view of its own for each case, signed in, its first search shown.
    void openView()
    {
        for (auto& gate : gates)
            gate->signal();
        gates.clear();
        window.reset();
        view.reset();
        drainMessages();
        ASSERT_TRUE (t3k::TokenStore (config.getTokenStoreFile()).save ({ service->issueToken(), "refresh-token", 0 }));
        view = std::make_unique<Tone3000View> ("Tarqon-Edit III", nullptr);
        view->listener = &listener;
        view->auditionGuidance = Tone3000View::never;
        window = std::make_unique<testsupport::WidgetWindow> (Tone3000View::canvasWidth, Tone3000View::canvasHeight);
        window->add (*view);
        view->show();
        ASSERT_TRUE (pumpUntil ([this] { return ! view->searchLoading && view->searchPageNumber > 1 && view->user.username.isNotEmpty(); }, 15000));
        drainMessages();
    }

    std::shared_ptr<juce::WaitableEvent> hold (const juce::String& path)
    {
        gates.push_back (service->holdNext (path));
        return gates.back();
    }

    int requestsTo (const juce::String& path) const
    {
        int n = 0;
        for (const auto& r : service->getServer().getLog())
            n += r.path == path ? 1 : 0;
        return n;
    }

    t3k::Tone someTone() const
    {
        return view->resultsPage->getRow (0)->tone;
    }

    t3k::Model someModel()
    {
        const auto tones = service->getToneIds();
        const auto result = testsupport::awaitResult<t3k::ToneWithModels> (
            [&] (auto cb) { view->client.getToneWithModels (testsupport::groupFor (view->client), tones.front(), cb); });
        return result.ok && ! result.value->models.empty() ? result.value->models.front() : t3k::Model();
    }

    static juce::String pathOf (const t3k::Model& model)
    {
        return model.model_url.fromFirstOccurrenceOf ("127.0.0.1", false, false).fromFirstOccurrenceOf ("/", true, false);
    }

    // What the view shows of everything a request could bring.
    juce::String shown() const
    {
        juce::StringArray s;
        s.add ("results " + juce::String (view->resultsPage->getNumRows()) + "/" + juce::String (view->searchShown));
        s.add ("your tones " + juce::String (view->yourTonesPage->list.getNumRows()) + "/" + juce::String (view->yourTonesShown));
        s.add ("trending " + juce::String (view->discoverPage->trendingList.getNumRows()));
        s.add ("latest " + juce::String (view->discoverPage->latestList.getNumRows()));
        s.add ("creators " + juce::String (view->creatorsPage->getNumRows()));
        s.add ("tone " + (view->assetPage != nullptr ? view->assetPage->tone.title + " " + view->assetPage->modelsPanel->message : juce::String ("none")));
        s.add ("account " + view->user.username);
        s.add ("suggestions " + juce::String (suggestionsDelivered));
        s.add ("installs " + juce::String (listener.installs) + " auditions " + juce::String (listener.auditions));
        s.add ("prompts " + juce::String ((int) prompts.getShown().size()));
        s.add (view->busy ? "busy" : "idle");
        return s.joinIntoString (", ");
    }

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
    testsupport::TestBrowser browser;
    std::unique_ptr<ScopedLauncher> launcherScope;
    std::unique_ptr<SimModelService> service;
    t3k::ServiceConfig config;
    std::unique_ptr<t3k::ScopedServiceConfig> pinned;
    CountingListener listener;
    std::unique_ptr<Tone3000View> view;
    std::unique_ptr<testsupport::WidgetWindow> window;
    std::vector<std::shared_ptr<juce::WaitableEvent>> gates;
    int suggestionsDelivered = 0;
};

// The view's own request kinds, each with how it starts, how a newer one of
// its kind supersedes it, and the group it goes in.
struct Kind
{
    const char* name;
    std::function<juce::String()> path;
    std::function<void()> start;
    std::function<void()> supersede;
    std::function<t3k::RequestGroup& (Tone3000View&)> group;
};

enum class Way { superseded, closed, hidden, signedOut };

TEST_F (AbandonedRequestsTest, AnAbandonedRequestEndsAtTheServiceAndNothingOfItArrives)
{
    t3k::Model model;
    const auto suggest = [this] (const juce::String& text) {
        view->lookUpSuggestions (t3b::Nav::TAGS, text, [this] (const std::vector<t3b::SUGGESTION>&) { ++suggestionsDelivered; });
    };
    const Kind kinds[] = {
        { "tone page", [this] { return "/api/v1/tones/" + juce::String (someTone().id); },
          [this] { view->openTone (someTone()); },
          [this] { view->openTone (view->resultsPage->getRow (1)->tone); },
          [] (Tone3000View& v) -> t3k::RequestGroup& { return v.toneToken; } },
        { "search", [] { return juce::String ("/api/v1/tones/search"); },
          [this] { view->startSearch(); },
          [this] { view->startSearch(); },
          [] (Tone3000View& v) -> t3k::RequestGroup& { return v.searchToken; } },
        { "list page: your tones", [] { return juce::String ("/api/v1/tones/favorited"); },
          [this] { view->reloadYourTones(); },
          [this] { view->reloadYourTones(); },
          [] (Tone3000View& v) -> t3k::RequestGroup& { return v.yourTonesToken; } },
        { "list page: creators", [] { return juce::String ("/api/v1/users"); },
          [this] { view->loadCreators(); },
          [this] { view->loadCreators(); },
          [] (Tone3000View& v) -> t3k::RequestGroup& { return v.creatorsToken; } },
        { "list page: trending", [] { return juce::String ("/api/v1/tones/trending"); },
          [this] { view->loadTrending(); },
          [this] { view->loadTrending(); },
          [] (Tone3000View& v) -> t3k::RequestGroup& { return v.trendingToken; } },
        { "list page: latest", [] { return juce::String ("/api/v1/tones/latest"); },
          [this] { view->loadLatest(); },
          [this] { view->loadLatest(); },
          [] (Tone3000View& v) -> t3k::RequestGroup& { return v.latestToken; } },
        { "suggestion", [] { return juce::String ("/api/v1/tags"); },
          [suggest] { suggest ("pl"); },
          [suggest] { suggest ("ple"); },
          [] (Tone3000View& v) -> t3k::RequestGroup& { return v.suggestionToken; } },
        // A batch's Cancel is how a download is superseded: a new Install
        // waits until the batch has ended.
        { "download", [&model] { return AbandonedRequestsTest::pathOf (model); },
          [this, &model] { view->InstallModels ({ model }); },
          [this] { view->cancelDownload(); },
          [] (Tone3000View& v) -> t3k::RequestGroup& { return v.downloadToken; } },
        { "audition", [&model] { return AbandonedRequestsTest::pathOf (model); },
          [this, &model] { view->requestAudition (model); },
          [this] { view->cancelDownload(); },
          [] (Tone3000View& v) -> t3k::RequestGroup& { return v.downloadToken; } },
    };
    const std::pair<Way, const char*> ways[] = {
        { Way::superseded, "superseded" }, { Way::closed, "closed" }, { Way::hidden, "hidden" }, { Way::signedOut, "signed out" }
    };

    for (const auto& kind : kinds)
        for (const auto& [way, wayName] : ways)
        {
            SCOPED_TRACE (juce::String (kind.name) + ", " + wayName);
            openView();
            if (HasFatalFailure())
                return;
            if (model.id <= 0)
                model = someModel();
            ASSERT_GT (model.id, 0);

            auto& server = service->getServer();
            const auto path = kind.path();
            auto gate = hold (path);
            const int before = requestsTo (path);
            server.clearLog();
            kind.start();
            ASSERT_TRUE (pumpUntil ([&] { return requestsTo (path) >= 1; }, 15000)) << path << " was asked for " << before;
            ASSERT_TRUE (kind.group (*view).isWaiting());

            switch (way)
            {
                case Way::superseded: kind.supersede(); break;
                case Way::closed: view->close(); break;
                case Way::hidden: view->hide(); break;
                case Way::signedOut: view->client.signOut(); break;
            }

            // The held exchange ends at the service, long before its hold.
            EXPECT_TRUE (pumpUntil ([&] { return server.getPeersGone() >= 1; }, 10000));
            // The next request reaches the service at once.
            const int tagsBefore = requestsTo ("/api/v1/tags");
            view->client.getTags (testsupport::groupFor (view->client), {}, {});
            EXPECT_TRUE (pumpUntil ([&] { return requestsTo ("/api/v1/tags") > tagsBefore; }, 10000));
            // A newer request of the kind has its answer; then nothing more
            // changes when the service lets the abandoned one go.
            EXPECT_TRUE (pumpUntil ([&] { return ! kind.group (*view).isWaiting(); }, 15000));
            drainMessages();
            const auto settled = shown();
            gate->signal();
            EXPECT_TRUE (server.waitForEnded (server.getRequestCount(), 15000));
            drainMessages();
            EXPECT_EQ (shown(), settled);
        }
}

// What hiding withdrew loads again when the view shows: the search's page,
// the tone page's models and the feeds.
TEST_F (AbandonedRequestsTest, ShownAgainTheViewLoadsWhatHidingWithdrew)
{
    openView();
    auto& server = service->getServer();
    const auto tone = someTone();
    view->openTone (tone);
    ASSERT_TRUE (pumpUntil ([this] { return ! view->toneToken.isWaiting(); }, 15000));

    hold ("/api/v1/tones/" + juce::String (tone.id));
    hold ("/api/v1/tones/search");
    hold ("/api/v1/tones/trending");
    server.clearLog();
    view->openTone (tone);
    view->startSearch();
    view->loadTrending();
    ASSERT_TRUE (pumpUntil ([&] { return server.getRequestCount() >= 3; }, 15000));

    view->hide();
    EXPECT_TRUE (pumpUntil ([&] { return server.getPeersGone() >= 3; }, 10000));
    EXPECT_FALSE (view->searchLoading);

    view->show();
    EXPECT_TRUE (pumpUntil ([&] { return requestsTo ("/api/v1/tones/search") == 2 && requestsTo ("/api/v1/tones/trending") == 2; }, 15000));
    EXPECT_TRUE (pumpUntil ([this] {
        return ! view->searchToken.isWaiting() && ! view->toneToken.isWaiting() && ! view->trendingToken.isWaiting();
    }, 15000));
    drainMessages();
    EXPECT_GT (view->resultsPage->getNumRows(), 0);
    EXPECT_GT (view->discoverPage->trendingList.getNumRows(), 0);
    ASSERT_NE (view->assetPage, nullptr);
    EXPECT_EQ (view->assetPage->tone.id, tone.id);
    EXPECT_TRUE (view->assetPage->modelsPanel->message.isEmpty()) << view->assetPage->modelsPanel->message;
}
}
