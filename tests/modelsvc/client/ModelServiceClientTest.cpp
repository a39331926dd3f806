#include "modelsvc/client/ModelServiceFixture.h"

#include "modelsvc/client/ServiceTexts.h"

#include <functional>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace modelserviceclienttest
{
using namespace t3k;
using testsupport::awaitResult;
using Reply = SimWebServer::Reply;

namespace
{
class ModelServiceClientTest : public testsupport::ModelServiceTest
{
};

struct Logged
{
    juce::String method, path, query;
};

template <typename Value>
using Start = std::function<void (Client&, Client::Callback<Value>)>;

// Runs the operation to its end (whatever its result) and gives the
// requests the server saw.
template <typename Value>
std::vector<SimWebServer::Request> requestsOf (Client& client, SimWebServer& server, const Start<Value>& start)
{
    server.clearLog();
    awaitResult<Value> ([&] (Client::Callback<Value> callback) { start (client, callback); });
    return server.getLog();
}
}

TEST_F (ModelServiceClientTest, EachOperationSendsItsMethodPathQueryAndToken)
{
    const int tone = service->getToneIds().front();
    const auto toneText = juce::String (tone);

    ToneSearchQuery everything;
    everything.page = 2;
    everything.page_size = 25;
    everything.query = "crunch amp";
    everything.sort = "newest";
    everything.format = "nam";
    everything.gears = { "amp", "pedal" };
    everything.tags = { "crunch", "blues" };
    everything.makes = { "Brightwater", "Korvane" };
    everything.creators = { "ampwright", "tubeforge" };
    everything.architecture = 2;
    everything.hasArchitecture = true;
    everything.calibratedOnly = true;
    everything.verifiedOnly = true;

    ToneSearchQuery nothingSet;
    nothingSet.page = 0;
    nothingSet.page_size = -5;
    nothingSet.architecture = 5;   // without its flag: not sent
    nothingSet.gears = { "" };

    ToneSearchQuery architectureZero;
    architectureZero.hasArchitecture = true;

    struct Case
    {
        const char* name;
        std::function<std::vector<SimWebServer::Request>()> run;
        Logged expected;
    };
    auto& c = *client;
    auto& s = server();
    const Case cases[] = {
        { "user", [&] { return requestsOf<User> (c, s, [] (Client& k, auto cb) { k.getCurrentUser (testsupport::groupFor (k), cb); }); },
          { "GET", "/api/v1/user", "" } },
        { "tags, all fields", [&] { return requestsOf<Page<Taxonomy>> (c, s, [] (Client& k, auto cb) { k.getTags (testsupport::groupFor (k), { 2, 8, "tones", "crunch" }, cb); }); },
          { "GET", "/api/v1/tags", "page=2&page_size=8&query=crunch&sort=tones" } },
        { "tags, nothing set", [&] { return requestsOf<Page<Taxonomy>> (c, s, [] (Client& k, auto cb) { k.getTags (testsupport::groupFor (k), { 0, -1, "", "" }, cb); }); },
          { "GET", "/api/v1/tags", "" } },
        { "makes", [&] { return requestsOf<Page<Taxonomy>> (c, s, [] (Client& k, auto cb) { k.getMakes (testsupport::groupFor (k), { 1, 5, "", "Bright" }, cb); }); },
          { "GET", "/api/v1/makes", "page=1&page_size=5&query=Bright" } },
        { "users", [&] { return requestsOf<Page<PublicUser>> (c, s, [] (Client& k, auto cb) { k.getUsers (testsupport::groupFor (k), { 3, 25, "downloads", "" }, cb); }); },
          { "GET", "/api/v1/users", "page=3&page_size=25&sort=downloads" } },
        { "favorited", [&] { return requestsOf<Page<Tone>> (c, s, [] (Client& k, auto cb) { k.getFavoritedTones (testsupport::groupFor (k), { 1, 10, "amp", "crunch" }, cb); }); },
          { "GET", "/api/v1/tones/favorited", "gear=amp&page=1&page_size=10&query=crunch" } },
        { "created", [&] { return requestsOf<Page<Tone>> (c, s, [] (Client& k, auto cb) { k.getCreatedTones (testsupport::groupFor (k), {}, cb); }); },
          { "GET", "/api/v1/tones/created", "" } },
        { "downloaded", [&] { return requestsOf<Page<Tone>> (c, s, [] (Client& k, auto cb) { k.getDownloadedTones (testsupport::groupFor (k), { 0, 0, "", "a&b=c" }, cb); }); },
          { "GET", "/api/v1/tones/downloaded", "query=a&b=c" } },
        { "latest", [&] { return requestsOf<std::vector<Tone>> (c, s, [] (Client& k, auto cb) { k.getLatestTones (testsupport::groupFor (k), cb); }); },
          { "GET", "/api/v1/tones/latest", "" } },
        { "trending, all", [&] { return requestsOf<std::vector<Tone>> (c, s, [] (Client& k, auto cb) { k.getTrendingTones (testsupport::groupFor (k), {}, cb); }); },
          { "GET", "/api/v1/tones/trending", "" } },
        { "trending, a gear", [&] { return requestsOf<std::vector<Tone>> (c, s, [] (Client& k, auto cb) { k.getTrendingTones (testsupport::groupFor (k), "pedal", cb); }); },
          { "GET", "/api/v1/tones/trending", "gear=pedal" } },
        { "search, everything", [&] { return requestsOf<Page<Tone>> (c, s, [&] (Client& k, auto cb) { k.searchTones (testsupport::groupFor (k), everything, cb); }); },
          { "GET", "/api/v1/tones/search",
            "architecture=2&calibrated=true&creators=ampwright,tubeforge&format=nam&gears=amp_pedal&makes=Brightwater_Korvane"
            "&page=2&page_size=25&query=crunch amp&sort=newest&tags=crunch_blues&verified=true" } },
        { "search, defaults", [&] { return requestsOf<Page<Tone>> (c, s, [] (Client& k, auto cb) { k.searchTones (testsupport::groupFor (k), {}, cb); }); },
          { "GET", "/api/v1/tones/search", "page=1" } },
        { "search, nothing set", [&] { return requestsOf<Page<Tone>> (c, s, [&] (Client& k, auto cb) { k.searchTones (testsupport::groupFor (k), nothingSet, cb); }); },
          { "GET", "/api/v1/tones/search", "" } },
        { "search, architecture 0", [&] { return requestsOf<Page<Tone>> (c, s, [&] (Client& k, auto cb) { k.searchTones (testsupport::groupFor (k), architectureZero, cb); }); },
          { "GET", "/api/v1/tones/search", "architecture=0&page=1" } },
        { "add favourite", [&] { return requestsOf<Nothing> (c, s, [tone] (Client& k, auto cb) { k.addFavorite (tone, cb); }); },
          { "PUT", "/api/v1/tones/" + toneText + "/favorite", "" } },
        { "remove favourite", [&] { return requestsOf<Nothing> (c, s, [tone] (Client& k, auto cb) { k.removeFavorite (tone, cb); }); },
          { "DELETE", "/api/v1/tones/" + toneText + "/favorite", "" } },
        { "zip", [&] { return requestsOf<ToneDownload> (c, s, [tone] (Client& k, auto cb) { k.getToneDownload (testsupport::groupFor (k), tone, cb); }); },
          { "GET", "/api/v1/tones/" + toneText + "/download", "" } },
    };

    for (const auto& cs : cases)
    {
        const auto log = cs.run();
        ASSERT_EQ (log.size(), 1u) << cs.name;
        EXPECT_EQ (log[0].method, cs.expected.method) << cs.name;
        EXPECT_EQ (log[0].path, cs.expected.path) << cs.name;
        EXPECT_EQ (log[0].sortedQuery(), cs.expected.query) << cs.name;
        EXPECT_EQ (log[0].authorization(), bearer()) << cs.name;
    }

    // The search sends its fields in the order of the filter.
    const auto search = requestsOf<Page<Tone>> (c, s, [&] (Client& k, auto cb) { k.searchTones (testsupport::groupFor (k), everything, cb); });
    ASSERT_EQ (search.size(), 1u);
    juce::StringArray names;
    for (const auto& [name, value] : search[0].queryFields)
        names.add (name);
    EXPECT_EQ (names.joinIntoString (","),
               "query,sort,gears,format,tags,makes,creators,architecture,calibrated,verified,page,page_size");

    // The tone with its models: the tone, then its models' pages.
    const int many = service->getToneWithManyModels();
    const auto log = requestsOf<ToneWithModels> (c, s, [many] (Client& k, auto cb) { k.getToneWithModels (testsupport::groupFor (k), many, cb); });
    ASSERT_EQ (log.size(), 4u);
    EXPECT_EQ (log[0].path, "/api/v1/tones/" + juce::String (many));
    for (int page = 1; page <= 3; ++page)
    {
        EXPECT_EQ (log[(size_t) page].path, "/api/v1/models");
        EXPECT_EQ (log[(size_t) page].sortedQuery(),
                   "architecture=2&page=" + juce::String (page) + "&page_size=100&tone_id=" + juce::String (many));
        EXPECT_EQ (log[(size_t) page].authorization(), bearer());
    }
}

TEST_F (ModelServiceClientTest, RepliesBecomeRecords)
{
    const auto user = awaitResult<User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    ASSERT_TRUE (user.ok);
    EXPECT_EQ (user.value->username, service->getAccountUsername());
    EXPECT_EQ (user.value->created_at.substring (0, 10), "2023-05-14");

    const auto tones = awaitResult<Page<Tone>> ([&] (auto cb) { client->searchTones (testsupport::groupFor (*client), {}, cb); });
    ASSERT_TRUE (tones.ok);
    ASSERT_FALSE (tones.value->data.empty());
    const auto& first = tones.value->data.front();
    EXPECT_GT (first.id, 0);
    EXPECT_TRUE (first.title.isNotEmpty());
    EXPECT_TRUE (first.raw.isObject());
    EXPECT_EQ (tones.value->page, 1);
    EXPECT_EQ (tones.value->total, static_cast<int> (service->getToneIds().size()));

    // Trending both as {"data": [...]} and as a bare array.
    const auto trending = awaitResult<std::vector<Tone>> ([&] (auto cb) { client->getTrendingTones (testsupport::groupFor (*client), {}, cb); });
    ASSERT_TRUE (trending.ok);
    service->setTrendingAsBareArray (true);
    const auto bare = awaitResult<std::vector<Tone>> ([&] (auto cb) { client->getTrendingTones (testsupport::groupFor (*client), {}, cb); });
    ASSERT_TRUE (bare.ok);
    ASSERT_EQ (bare.value->size(), trending.value->size());
    EXPECT_FALSE (bare.value->empty());
    for (size_t i = 0; i < bare.value->size(); ++i)
        EXPECT_EQ ((*bare.value)[i].id, (*trending.value)[i].id);

    // A search that finds nothing: a page with total_pages 0.
    ToneSearchQuery none;
    none.query = "no tone has this title";
    const auto empty = awaitResult<Page<Tone>> ([&] (auto cb) { client->searchTones (testsupport::groupFor (*client), none, cb); });
    ASSERT_TRUE (empty.ok);
    EXPECT_TRUE (empty.value->data.empty());
    EXPECT_EQ (empty.value->total_pages, 0);

    // All the models of a tone with three pages of them.
    const int many = service->getToneWithManyModels();
    const auto withModels = awaitResult<ToneWithModels> ([&] (auto cb) { client->getToneWithModels (testsupport::groupFor (*client), many, cb); });
    ASSERT_TRUE (withModels.ok);
    EXPECT_EQ (withModels.value->tone.id, many);
    ASSERT_EQ (withModels.value->models.size(), static_cast<size_t> (SimModelService::manyModelsCount));
    const auto ids = service->getModelIds (many);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ (withModels.value->models[i].id, ids[i]);

    // A favourite toggles at the service.
    const int tone = service->getToneIds()[10];
    ASSERT_FALSE (service->isFavorite (tone));
    EXPECT_TRUE (awaitResult<Nothing> ([&] (auto cb) { client->addFavorite (tone, cb); }).ok);
    EXPECT_TRUE (service->isFavorite (tone));
    EXPECT_TRUE (awaitResult<Nothing> ([&] (auto cb) { client->removeFavorite (tone, cb); }).ok);
    EXPECT_FALSE (service->isFavorite (tone));

    // The zip link only for partners.
    auto zip = awaitResult<ToneDownload> ([&] (auto cb) { client->getToneDownload (testsupport::groupFor (*client), tone, cb); });
    ASSERT_FALSE (zip.ok);
    EXPECT_EQ (zip.error.status, 403);
    service->setPartner (true);
    zip = awaitResult<ToneDownload> ([&] (auto cb) { client->getToneDownload (testsupport::groupFor (*client), tone, cb); });
    ASSERT_TRUE (zip.ok);
    EXPECT_TRUE (zip.value->url.endsWith ("/" + juce::String (tone) + ".zip"));
}

TEST_F (ModelServiceClientTest, AToneThatIsGoneOrAFailingModelPageFailsTheWhole)
{
    const int gone = service->getToneIds()[5];
    service->removeTone (gone);
    auto result = awaitResult<ToneWithModels> ([&] (auto cb) { client->getToneWithModels (testsupport::groupFor (*client), gone, cb); });
    ASSERT_FALSE (result.ok);
    EXPECT_EQ (result.error.status, 404);
    EXPECT_EQ (result.error.message, "Tone not found");

    // The second page of models fails: the error is that request's.
    const int many = service->getToneWithManyModels();
    server().clearLog();
    server().script ("GET", "/api/v1/models", Reply::json (200, R"({"data":[{"id":1}],"total":300,"total_pages":3})"));
    server().script ("GET", "/api/v1/models", Reply::json (500, R"({"message":"Page failed"})"));
    result = awaitResult<ToneWithModels> ([&] (auto cb) { client->getToneWithModels (testsupport::groupFor (*client), many, cb); });
    ASSERT_FALSE (result.ok);
    EXPECT_EQ (result.error.status, 500);
    EXPECT_EQ (result.error.message, "Page failed");
    EXPECT_EQ (server().getRequestCount(), 3);

    // A service that keeps saying there is more stops after 20 pages.
    server().clearLog();
    for (int i = 0; i < 25; ++i)
        server().script ("GET", "/api/v1/models", Reply::json (200, R"({"data":[{"id":)" + juce::String (i) + R"(}],"total":100000,"total_pages":0})"));
    result = awaitResult<ToneWithModels> ([&] (auto cb) { client->getToneWithModels (testsupport::groupFor (*client), many, cb); });
    ASSERT_TRUE (result.ok);
    EXPECT_EQ (result.value->models.size(), static_cast<size_t> (Client::maxModelPages));
    EXPECT_EQ (server().getRequestCount(), 1 + Client::maxModelPages);
    server().clearScripts();
}

TEST_F (ModelServiceClientTest, FailuresGiveTheirUserTexts)
{
    struct Case { const char* name; Reply reply; const char* text; int status; };
    const Case cases[] = {
        { "401 with message", Reply::json (401, R"({"message":"Token expired"})"), "Your TONE3000 session has ended. Connect again.", 401 },
        { "401 without", Reply::json (401, ""), "Your TONE3000 session has ended. Connect again.", 401 },
        { "404 with message", Reply::json (404, R"({"message":"No such user"})"), "Loading your account failed (HTTP 404): No such user", 404 },
        { "404 without", Reply::json (404, "{}"), "Loading your account failed (HTTP 404)", 404 },
        { "429 with message", Reply::json (429, R"({"message":"Slow down"})"), "Too many requests. Wait a moment and try again.", 429 },
        { "429 without", Reply::json (429, ""), "Too many requests. Wait a moment and try again.", 429 },
        { "500 with message", Reply::json (500, R"({"message":"Broken"})"), "Loading your account failed (HTTP 500): Broken", 500 },
        { "500 not JSON", Reply::json (500, "<html>Bad gateway</html>"), "Loading your account failed (HTTP 500)", 500 },
        { "200 not JSON", Reply::json (200, "<html>Welcome</html>"), "Loading your account failed (HTTP 200): The reply could not be read.", 200 },
        { "200 of another shape", Reply::json (200, "[1,2,3]"), "Loading your account failed (HTTP 200): The reply could not be read.", 200 },
        { "dropped", Reply::dropped(), "Could not reach TONE3000.", 0 },
    };
    for (const auto& c : cases)
    {
        server().script ("GET", "/api/v1/user", c.reply);
        const auto result = awaitResult<User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
        ASSERT_FALSE (result.ok) << c.name;
        EXPECT_EQ (result.error.status, c.status) << c.name;
        EXPECT_EQ (errorMessageForStatus (result.error, "Loading your account"), c.text) << c.name;
    }

    // The service's own switches and its refusal without a token.
    service->setRateLimited (true);
    auto result = awaitResult<Page<Tone>> ([&] (auto cb) { client->searchTones (testsupport::groupFor (*client), {}, cb); });
    EXPECT_EQ (errorMessageForStatus (result.error, "Search"), "Too many requests. Wait a moment and try again.");
    service->setRateLimited (false);
    service->setFailing (true);
    result = awaitResult<Page<Tone>> ([&] (auto cb) { client->searchTones (testsupport::groupFor (*client), {}, cb); });
    EXPECT_EQ (errorMessageForStatus (result.error, "Search"), "Search failed (HTTP 500): The service is having a problem.");
    service->setFailing (false);
    client->setTokens ({});
    result = awaitResult<Page<Tone>> ([&] (auto cb) { client->searchTones (testsupport::groupFor (*client), {}, cb); });
    EXPECT_EQ (result.error.status, 401);
    EXPECT_EQ (server().getLog().back().authorization(), "");

    // A closed port.
    auto closedConfig = config;
    closedConfig.apiBase = "http://127.0.0.1:1";
    Client closed (closedConfig);
    const auto unreachable = awaitResult<User> ([&] (auto cb) { closed.getCurrentUser (testsupport::groupFor (closed), cb); });
    ASSERT_FALSE (unreachable.ok);
    EXPECT_EQ (unreachable.error.status, 0);
    EXPECT_EQ (errorMessageForStatus (unreachable.error, "Loading your account"), "Could not reach TONE3000.");
}

TEST_F (ModelServiceClientTest, EachCallbackRunsOnceOnTheMessageThreadInAnyReplyOrder)
{
    // The replies of the first two requests are held back until the others
    // have arrived, then released in the opposite order.
    const auto ids = service->getToneIds();
    constexpr size_t count = 8;
    const auto firstGate = std::make_shared<juce::WaitableEvent> (true);
    const auto secondGate = std::make_shared<juce::WaitableEvent> (true);
    std::vector<std::shared_ptr<testsupport::Delivery<ToneWithModels>>> deliveries;
    std::vector<int> order;
    for (size_t i = 0; i < count; ++i)
    {
        const int id = ids[i];
        auto reply = Reply::json (200, R"({"id":)" + juce::String (id) + "}");
        reply.gate = i == 0 ? firstGate : (i == 1 ? secondGate : nullptr);
        server().script ("GET", "/api/v1/tones/" + juce::String (id), reply);

        auto delivery = testsupport::makeDelivery<ToneWithModels>();
        deliveries.push_back (delivery);
        client->getToneWithModels (testsupport::groupFor (*client), id, [callback = delivery->callback (delivery), id, &order] (const Result<ToneWithModels>& r) {
            order.push_back (id);
            callback (r);
        });
    }

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return order.size() == count - 2; }, 20000));
    secondGate->signal();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return order.size() == count - 1; }, 20000));
    firstGate->signal();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return order.size() == count; }, 20000));
    testsupport::drainMessages();

    EXPECT_EQ (order[count - 2], ids[1]);
    EXPECT_EQ (order[count - 1], ids[0]);
    for (size_t i = 0; i < count; ++i)
    {
        const auto& d = *deliveries[i];
        EXPECT_EQ (d.calls, 1) << i;
        EXPECT_TRUE (d.onMessageThread) << i;
        ASSERT_TRUE (d.result.has_value() && d.result->ok) << i;
        EXPECT_EQ (d.result->value->tone.id, ids[i]) << i;
    }
}

TEST_F (ModelServiceClientTest, DestroyingTheClientWithRequestsInFlightReturnsAndCallsNothing)
{
    constexpr int delayMs = 30000;
    auto slow = Reply::json (200, R"({"username":"late"})");
    slow.delayMs = delayMs;
    for (int i = 0; i < 6; ++i)
        server().script ("GET", "/api/v1/user", slow);

    int calls = 0;
    for (int i = 0; i < 6; ++i)
        client->getCurrentUser (testsupport::groupFor (*client), [&calls] (const Result<User>&) { ++calls; });
    // A chain of requests and a download too.
    client->getToneWithModels (testsupport::groupFor (*client), service->getToneIds().front(), [&calls] (const Result<ToneWithModels>&) { ++calls; });

    // Four are at the server (the pool's threads), the rest wait.
    ASSERT_TRUE (server().waitForRequests (Client::requestThreads, 10000));

    // The client cancels the four exchanges: their connections close while
    // the server still holds the replies back, and nothing else is asked.
    client.reset();
    EXPECT_EQ (Client::getCurrent(), nullptr);
    EXPECT_TRUE (server().waitForPeersGone (Client::requestThreads, 10000));
    EXPECT_EQ (server().getRepliesSent(), 0);

    testsupport::drainMessages();
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (server().getRequestCount(), Client::requestThreads);

    // Results already answered, not yet delivered, are dropped too. The
    // message loop does not run while the replies are waited for.
    client = std::make_unique<Client>();
    client->setTokens ({ token, {}, 0 });
    for (int i = 0; i < 4; ++i)
        client->getTags (testsupport::groupFor (*client), {}, [&calls] (const Result<Page<Taxonomy>>&) { ++calls; });
    ASSERT_TRUE (server().waitForReplies (4, 10000));
    client.reset();
    testsupport::drainMessages();
    EXPECT_EQ (calls, 0);
}

TEST_F (ModelServiceClientTest, TheFirstLiveClientIsTheCurrentOne)
{
    EXPECT_EQ (Client::getCurrent(), client.get());
    {
        Client second;
        EXPECT_EQ (Client::getCurrent(), client.get());
        EXPECT_EQ (second.getConfig().apiBase, service->getBaseUrl());
    }
    client.reset();
    EXPECT_EQ (Client::getCurrent(), nullptr);
    Client third;
    EXPECT_EQ (Client::getCurrent(), &third);
}

TEST (ModelServiceClientWithoutAService, ReachesOnlyTheClosedLoopbackPortOfTheTestProgram)
{
    Client client;
    EXPECT_EQ (client.getConfig().apiBase, "http://127.0.0.1:1");
    const auto result = awaitResult<User> ([&] (auto cb) { client.getCurrentUser (testsupport::groupFor (client), cb); });
    ASSERT_FALSE (result.ok);
    EXPECT_EQ (result.error.status, 0);
}

TEST (ModelServiceConfig, AddressesFilesAndThePinnedConfiguration)
{
    testsupport::TempHome home;
    ServiceConfig config;
    EXPECT_EQ (config.apiUrl ("/user"), "https://www.tone3000.com/api/v1/user");
    config.apiBase = "http://127.0.0.1:8080//";
    EXPECT_EQ (config.apiUrl ("/tones/1?x=2"), "http://127.0.0.1:8080/api/v1/tones/1?x=2");
    EXPECT_EQ (config.getTokenStoreFile().getParentDirectory(), Folders::get().getAppDataFolder());
    EXPECT_EQ (config.getModelCacheFolder().getParentDirectory(), Folders::get().getAppDataFolder());
    config.modelCacheFolder = home.getRoot().getChildFile ("cache");
    EXPECT_EQ (config.getModelCacheFolder(), home.getRoot().getChildFile ("cache"));

    // A pinned configuration holds over what the settings set.
    const auto before = ServiceConfig::current();
    ServiceConfig fromSettings;
    fromSettings.apiBase = "https://settings.test";
    ServiceConfig::setCurrent (fromSettings);
    EXPECT_EQ (ServiceConfig::current().apiBase, before.apiBase);
    {
        ScopedServiceConfig pinned (config);
        EXPECT_EQ (ServiceConfig::current().apiBase, config.apiBase);
    }
    EXPECT_EQ (ServiceConfig::current().apiBase, before.apiBase);
    ServiceConfig::setCurrent ({});
}
} // namespace modelserviceclienttest
