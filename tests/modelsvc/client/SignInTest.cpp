#include <gtest/gtest.h>

#include "ModelServiceFixture.h"
#include "modelsvc/client/AuthFlow.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/client/SignInMessages.h"
#include "modelsvc/client/TokenStore.h"
#include "platform/DataProtector.h"
#include "platform/HardLink.h"
#include "platform/ProgramClock.h"
#include "platform/SecureRandom.h"
#include "platform/UserPrompts.h"
#include "support/TestBrowser.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace signintest
{
using namespace t3k;
using testsupport::drainMessages;
using testsupport::pumpUntil;

// Counts the client's change messages.
struct ChangeCounter final : public juce::ChangeListener
{
    explicit ChangeCounter (Client& c) : client (c) { client.addChangeListener (this); }
    ~ChangeCounter() override { client.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    Client& client;
    int count = 0;
};

// A signed-out client of a simulated service, a test browser and the manual
// clock, in a temporary HOME.
class SignInTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        clockScope = std::make_unique<ScopedProgramClock> (clock);
        launcherScope = std::make_unique<ScopedLauncher> (browser);
        promptsScope = std::make_unique<ScopedUserPrompts> (prompts);
        service = std::make_unique<SimModelService>();
        ASSERT_TRUE (service->getServer().isRunning());
        config.apiBase = service->getBaseUrl();
        config.webUrl = service->getBaseUrl();
        config.clientId = "simulated-client";
        pinned = std::make_unique<ScopedServiceConfig> (config);
        client = std::make_unique<Client>();
        changes = std::make_unique<ChangeCounter> (*client);
    }

    void TearDown() override
    {
        flow.reset();
        browser.waitForAll();
        changes.reset();
        client.reset();
        drainMessages();
        pinned.reset();
        service.reset();
        promptsScope.reset();
        launcherScope.reset();
        clockScope.reset();
        TempHomeTest::TearDown();
    }

    // Runs a flow to its end; the callback must come once, on the message
    // thread.
    FlowResult signIn (const AuthFlowOptions& options = {})
    {
        flow = BrowserAuthFlow::create (*client);
        auto calls = std::make_shared<int> (0);
        auto result = std::make_shared<FlowResult>();
        flow->start (options, [calls, result] (const FlowResult& r) {
            EXPECT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
            ++*calls;
            *result = r;
        });
        EXPECT_TRUE (pumpUntil ([calls] { return *calls > 0; }, 15000));
        browser.waitForAll();
        drainMessages();
        EXPECT_EQ (*calls, 1);
        return *result;
    }

    BrowserAuthFlow& browserFlow() { return *static_cast<BrowserAuthFlow*> (flow.get()); }

    juce::String storeFileText() const { return config.getTokenStoreFile().loadFileAsString(); }

    ManualProgramClock clock;
    testsupport::TestBrowser browser;
    ScriptedUserPrompts prompts;
    std::unique_ptr<ScopedProgramClock> clockScope;
    std::unique_ptr<ScopedLauncher> launcherScope;
    std::unique_ptr<ScopedUserPrompts> promptsScope;
    std::unique_ptr<SimModelService> service;
    ServiceConfig config;
    std::unique_ptr<ScopedServiceConfig> pinned;
    std::unique_ptr<Client> client;
    std::unique_ptr<ChangeCounter> changes;
    std::unique_ptr<AuthFlow> flow;
};

juce::StringPairArray queryOf (const juce::String& url)
{
    juce::StringPairArray fields;
    for (const auto& part : juce::StringArray::fromTokens (url.fromFirstOccurrenceOf ("?", false, false), "&", {}))
        fields.set (signin::decodeQueryComponent (part.upToFirstOccurrenceOf ("=", false, false)),
                    signin::decodeQueryComponent (part.fromFirstOccurrenceOf ("=", false, false)));
    return fields;
}

//==============================================================================
TEST_F (SignInTest, SignsInEndToEndAndKeepsTheTokensProtected)
{
    const auto result = signIn();
    EXPECT_EQ (result.status, FlowResult::succeeded) << result.message;
    EXPECT_EQ (result.toneId, "4242");
    EXPECT_TRUE (client->isSignedIn());
    EXPECT_EQ (changes->count, 1);
    EXPECT_EQ (service->getCodeExchangeCount(), 1);

    // The signed-in client's requests carry the token.
    const auto user = testsupport::awaitResult<User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    EXPECT_TRUE (user.ok);

    // The token exchange sent no secret and the verifier the challenge was
    // made of.
    const auto tokens = client->getTokens();
    for (const auto& request : service->getServer().getLog())
    {
        if (request.path == "/api/v1/oauth/token")
        {
            for (const auto& [name, value] : request.formFields())
                EXPECT_NE (name, "client_secret");
        }
    }

    // A new client reads the tokens back.
    Client second;
    EXPECT_TRUE (second.isSignedIn());
    EXPECT_EQ (second.getTokens().accessToken, tokens.accessToken);
    EXPECT_EQ (second.getTokens().refreshToken, tokens.refreshToken);
    EXPECT_EQ (second.getTokens().expiresAtMs, clock.wallClockMs() + 3600 * 1000);

    // Neither the file nor anything shown holds a token, and the file is
    // the owner's alone.
    const auto file = config.getTokenStoreFile();
    ASSERT_TRUE (file.existsAsFile());
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto raw = bytes.toString();
    for (const auto& token : { tokens.accessToken, tokens.refreshToken })
    {
        ASSERT_TRUE (token.isNotEmpty());
        EXPECT_FALSE (raw.contains (token));
        EXPECT_FALSE (raw.contains (juce::Base64::toBase64 (token)));
        for (const auto& shown : prompts.getShownTexts())
            EXPECT_FALSE (shown.contains (token));
        EXPECT_FALSE (browserFlow().getAuthorizeUrl().contains (token));
    }
    EXPECT_EQ (file.getSize(), bytes.getSize());
    struct stat info {};
    EXPECT_EQ (stat (file.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600);
    EXPECT_EQ (file.getSiblingFile (DataProtector::keyFileName).getSize(), (juce::int64) DataProtector::keyBytes);
}

TEST_F (SignInTest, TheAuthorisationAddressCarriesTheFlowAndTheOptions)
{
    browser.refuse = true;
    struct Case
    {
        AuthFlowOptions options;
        std::vector<std::pair<const char*, const char*>> present;
        std::vector<const char*> absent;
    };
    AuthFlowOptions select;
    select.promptMode = AuthFlowOptions::promptSelectTone;
    select.filter.gears = "amp_pedal";
    select.filter.format = "nam";
    select.filter.calibratedOnly = true;
    select.filter.preview = true;
    select.filter.locale = "de";
    select.filter.architecture = 2;
    select.menuBar = true;
    AuthFlowOptions load;
    load.promptMode = AuthFlowOptions::promptLoadTone;
    load.toneId = "77";
    const Case cases[] = {
        { {}, {}, { "prompt", "tone_id", "gears", "format", "calibrated", "preview", "locale", "architecture", "menubar" } },
        { select,
          { { "prompt", "select_tone" }, { "gears", "amp_pedal" }, { "format", "nam" }, { "calibrated", "true" },
            { "preview", "true" }, { "locale", "de" }, { "architecture", "2" }, { "menubar", "true" } },
          { "tone_id" } },
        { load, { { "prompt", "load_tone" }, { "tone_id", "77" } }, { "gears", "calibrated", "architecture", "menubar" } },
    };
    for (const auto& c : cases)
    {
        signIn (c.options);
        const auto url = browser.getOpened()[browser.getOpened().size() - 1];
        EXPECT_TRUE (url.startsWith (service->getBaseUrl() + "/api/v1/oauth/authorize?")) << url;
        const auto fields = queryOf (url);
        EXPECT_EQ (fields["response_type"], "code");
        EXPECT_EQ (fields["client_id"], "simulated-client");
        EXPECT_TRUE (fields["redirect_uri"].startsWith ("http://127.0.0.1:"));
        EXPECT_TRUE (fields["redirect_uri"].endsWith ("/callback"));
        EXPECT_EQ (fields["code_challenge_method"], "S256");
        // 16 random bytes of state, the challenge of a 32-byte verifier.
        EXPECT_EQ (fields["state"].length(), 22);
        EXPECT_EQ (fields["code_challenge"].length(), 43);
        EXPECT_FALSE (fields.containsKey ("code_verifier"));
        EXPECT_FALSE (fields.containsKey ("client_secret"));
        for (const auto& [name, value] : c.present)
            EXPECT_EQ (fields[name], value) << name;
        for (const auto* name : c.absent)
            EXPECT_FALSE (fields.containsKey (name)) << name;
    }
    // Every flow its own state.
    const auto opened = browser.getOpened();
    EXPECT_NE (queryOf (opened[0])["state"], queryOf (opened[1])["state"]);
}

TEST_F (SignInTest, RedirectOutcomes)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        int status;
        juce::String message;
    };
    const Case cases[] = {
        { "denied", [&] { service->setAuthorizeAnswer (SimModelService::AuthorizeAnswer::deny); }, 2, "access_denied" },
        { "no code", [&] { service->setAuthorizeAnswer (SimModelService::AuthorizeAnswer::noCode); }, 2, "missing_code" },
        { "cancelled at the service", [&] { service->setAuthorizeAnswer (SimModelService::AuthorizeAnswer::cancel); }, 1, "" },
        { "favicon first", [&] { browser.firstListenerPath = "/favicon.ico"; }, 0, "" },
        { "exchange 500",
          [&] { service->getServer().script ("POST", "/api/v1/oauth/token", SimWebServer::Reply::json (500, R"({"message":"Broken"})")); },
          2, "Sign-in failed (HTTP 500): Broken" },
        { "reply without a refresh token", [&] { service->setTokenReplyWithoutRefresh (true); }, 2,
          "Sign-in failed (HTTP 200): The reply could not be read." },
        { "exchange refused", [&] { service->setTokenRefusal (true); }, 2, "Sign-in failed (HTTP 400)" },
        { "launcher refuses", [&] { browser.refuse = true; }, 2, "Could not open your browser." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        service->setAuthorizeAnswer (SimModelService::AuthorizeAnswer::grant);
        service->setTokenRefusal (false);
        service->setTokenReplyWithoutRefresh (false);
        service->getServer().clearScripts();
        browser.refuse = false;
        browser.firstListenerPath = {};
        client->signOut();
        drainMessages();
        const auto changesBefore = changes->count;

        c.arrange();
        const auto result = signIn();
        EXPECT_EQ (result.status, c.status) << result.message;
        EXPECT_EQ (result.message, c.message);
        EXPECT_EQ (client->isSignedIn(), c.status == 0);
        EXPECT_EQ (changes->count - changesBefore, c.status == 0 ? 1 : 0);
        if (c.status == 0)
        {
            // The other path got 404 and the flow waited for the callback.
            const auto responses = browser.getResponses();
            ASSERT_GE (responses.size(), 2u);
            EXPECT_EQ (responses[responses.size() - 2].status, 404);
            EXPECT_EQ (responses.back().status, 200);
        }
    }
}

TEST_F (SignInTest, TheListenerPageEchoesNothing)
{
    service->setAuthorizeAnswer (SimModelService::AuthorizeAnswer::deny);
    signIn();
    const auto page = browser.getResponses().back();
    EXPECT_EQ (page.status, 200);
    EXPECT_FALSE (page.body.toString().contains ("access_denied"));
    EXPECT_EQ (page.headers["Cache-Control"], "no-store");
    // The browser tab says the sign-in failed, not that it finished.
    EXPECT_TRUE (page.body.toString().contains ("Sign-in failed"));
    EXPECT_FALSE (page.body.toString().contains ("Sign-in finished"));
}

// Any local process can reach the listener: a callback without this flow's
// state, whatever it says, neither ends the flow nor puts its text on screen.
TEST_F (SignInTest, ACallbackWithAnotherStateIsIgnoredAndTheSignInGoesOn)
{
    struct Case
    {
        const char* name;
        const char* query;
    };
    const Case cases[] = {
        { "error with a forged state", "error=Forged%20text&state=forged" },
        { "cancel with a forged state", "canceled=true&state=forged" },
        { "error without a state", "error=Forged%20text" },
        { "a code with a forged state", "code=forged&state=forged" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        client->signOut();
        drainMessages();
        browser.hold = true;
        flow = BrowserAuthFlow::create (*client);
        int calls = 0;
        FlowResult last;
        flow->start ({}, [&] (const FlowResult& r) { ++calls; last = r; });

        WebRequest forged;
        WebRequest::Options options;
        options.url = "http://127.0.0.1:" + juce::String (browserFlow().getPort()) + "/callback?" + c.query;
        const auto answer = forged.perform (options);
        EXPECT_EQ (answer.status, 400);
        drainMessages();
        EXPECT_EQ (calls, 0);

        browser.followPending();
        EXPECT_TRUE (pumpUntil ([&] { return calls > 0; }, 15000));
        browser.waitForAll();
        drainMessages();
        EXPECT_EQ (calls, 1);
        EXPECT_EQ (last.status, FlowResult::succeeded) << last.message;
        EXPECT_TRUE (client->isSignedIn());
        flow.reset();
    }
}

// The service's own answer with a forged state (a redirect the service
// did not make for this flow) is ignored the same way: the flow waits on.
TEST_F (SignInTest, ARedirectWithAWrongStateLeavesTheFlowWaiting)
{
    service->setAuthorizeAnswer (SimModelService::AuthorizeAnswer::wrongState);
    flow = BrowserAuthFlow::create (*client);
    int calls = 0;
    flow->start ({}, [&] (const FlowResult&) { ++calls; });
    browser.waitForAll();
    drainMessages();
    ASSERT_FALSE (browser.getResponses().empty());
    EXPECT_EQ (browser.getResponses().back().status, 400);
    EXPECT_EQ (calls, 0);
    EXPECT_FALSE (client->isSignedIn());
    flow->cancel();
    EXPECT_EQ (calls, 1);
}

TEST_F (SignInTest, AnErrorTextIsPrintableAndCut)
{
    signin::CallbackRequest request;
    request.complete = true;
    request.method = "GET";
    request.path = "/callback";
    request.fields.emplace_back ("state", "state");
    request.fields.emplace_back ("error", "bad\x01\x1b[31m" + juce::String::repeatedString ("x", 300) + "\n");
    const auto outcome = signin::evaluateRedirect (request, "state");
    ASSERT_TRUE (outcome.result.has_value());
    EXPECT_EQ (outcome.result->status, FlowResult::failed);
    EXPECT_EQ (outcome.result->message.length(), signin::maxErrorLength);
    EXPECT_TRUE (outcome.result->message.startsWith ("bad[31mxxx"));
    for (auto c : outcome.result->message)
        EXPECT_GE ((int) c, 0x20);

    // An empty expected state lets nothing through.
    signin::CallbackRequest stateless = request;
    stateless.fields = { { "code", "c" } };
    EXPECT_EQ (signin::evaluateRedirect (stateless, "").result->message, "state_mismatch");
}

TEST_F (SignInTest, ThePortTakenFailsAtOnce)
{
    juce::StreamingSocket holder;
    ASSERT_TRUE (holder.createListener (0, "127.0.0.1"));
    auto pinnedPort = config;
    pinnedPort.redirectPort = holder.getBoundPort();
    ScopedServiceConfig scope (pinnedPort);
    changes.reset();
    client = std::make_unique<Client>();
    changes = std::make_unique<ChangeCounter> (*client);

    const auto result = signIn();
    EXPECT_EQ (result.status, FlowResult::failed);
    EXPECT_EQ (result.message, "Could not open a local port for the sign-in redirect.");
    EXPECT_TRUE (browser.getOpened().isEmpty());
}

TEST_F (SignInTest, TheListenerIsBoundToLoopbackOnly)
{
    browser.hold = true;
    flow = BrowserAuthFlow::create (*client);
    int calls = 0;
    FlowResult last;
    flow->start ({}, [&] (const FlowResult& r) { ++calls; last = r; });
    const auto address = browserFlow().getBoundAddress();
    EXPECT_EQ (address, "127.0.0.1:" + juce::String (browserFlow().getPort()));
    EXPECT_GT (browserFlow().getPort(), 0);

    // Cancel reports at once; a late redirect changes nothing.
    flow->cancel();
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (last.status, FlowResult::cancelled);
    EXPECT_TRUE (last.message.isEmpty());
    browser.followPending();
    browser.waitForAll();
    drainMessages();
    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (client->isSignedIn());
    EXPECT_EQ (service->getCodeExchangeCount(), 0);
    flow->cancel();
    EXPECT_EQ (calls, 1);
}

//==============================================================================
// The session: a client signed in through the flow, then requests.
class SignInSession : public SignInTest
{
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        ASSERT_EQ (signIn().status, FlowResult::succeeded);
        changesAtStart = changes->count;
    }

    int refreshesOf (const std::vector<SimWebServer::Request>& log) const
    {
        int n = 0;
        for (const auto& r : log)
            for (const auto& [name, value] : r.formFields())
                n += r.path == "/api/v1/oauth/token" && name == "grant_type" && value == "refresh_token" ? 1 : 0;
        return n;
    }

    int changesAtStart = 0;
};

TEST_F (SignInSession, RefreshesAheadOfExpiryAndStoresTheNewPairFirst)
{
    const auto before = client->getTokens();
    clock.advanceWallClock (3600 * 1000 - Client::refreshAheadMs + 1);
    service->getServer().clearLog();

    const auto user = testsupport::awaitResult<User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    EXPECT_TRUE (user.ok);
    const auto log = service->getServer().getLog();
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0].path, "/api/v1/oauth/token");
    EXPECT_EQ (log[1].path, "/api/v1/user");

    const auto after = client->getTokens();
    EXPECT_NE (after.accessToken, before.accessToken);
    EXPECT_NE (after.refreshToken, before.refreshToken);
    EXPECT_EQ (log[1].authorization(), "Bearer " + after.accessToken);
    EXPECT_EQ (Client().getTokens().refreshToken, after.refreshToken);
    EXPECT_EQ (changes->count, changesAtStart);

    // Well before expiry no refresh.
    service->getServer().clearLog();
    testsupport::awaitResult<User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    EXPECT_EQ (service->getServer().getLog().size(), 1u);
}

TEST_F (SignInSession, ConcurrentRefusalsShareOneRefresh)
{
    service->expireAccessTokens();
    service->getServer().clearLog();
    const auto refreshesBefore = service->getRefreshCount();

    std::vector<std::shared_ptr<testsupport::Delivery<User>>> deliveries;
    for (int i = 0; i < Client::requestThreads; ++i)
    {
        deliveries.push_back (testsupport::makeDelivery<User>());
        client->getCurrentUser (testsupport::groupFor (*client), deliveries.back()->callback (deliveries.back()));
    }
    EXPECT_TRUE (pumpUntil ([&] {
        for (const auto& d : deliveries)
            if (d->calls == 0)
                return false;
        return true;
    }, 15000));
    for (const auto& d : deliveries)
    {
        EXPECT_EQ (d->calls, 1);
        ASSERT_TRUE (d->result.has_value());
        EXPECT_TRUE (d->result->ok) << d->result->error.status;
    }
    EXPECT_EQ (service->getRefreshCount() - refreshesBefore, 1);
    EXPECT_EQ (refreshesOf (service->getServer().getLog()), 1);
    EXPECT_TRUE (client->isSignedIn());
}

TEST_F (SignInSession, ARefusedRefreshSignsOut)
{
    service->expireAccessTokens();
    service->setTokenRefusal (true);
    const auto result = testsupport::awaitResult<User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.error.status, 401);
    EXPECT_FALSE (client->isSignedIn());
    EXPECT_EQ (changes->count - changesAtStart, 1);
    EXPECT_FALSE (config.getTokenStoreFile().exists());
    EXPECT_FALSE (Client().isSignedIn());
}

TEST_F (SignInSession, TheTokenServerDownLeavesTheUserSignedIn)
{
    const auto before = client->getTokens();
    service->expireAccessTokens();
    service->getServer().script ("POST", "/api/v1/oauth/token", SimWebServer::Reply::dropped());
    const auto result = testsupport::awaitResult<User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.error.status, 0);
    EXPECT_TRUE (client->isSignedIn());
    EXPECT_EQ (client->getTokens().refreshToken, before.refreshToken);
    EXPECT_EQ (changes->count, changesAtStart);
    EXPECT_TRUE (Client().isSignedIn());
}

TEST_F (SignInSession, ATamperedFileOrAnotherKeyReadsAsSignedOut)
{
    const auto file = config.getTokenStoreFile();
    const auto original = file.loadFileAsString();
    const auto at = original.indexOf ("val=\"") + 12;
    ASSERT_TRUE (file.replaceWithText (original.substring (0, at) + (original[at] == 'Q' ? "R" : "Q") + original.substring (at + 1)));
    EXPECT_FALSE (Client().isSignedIn());

    ASSERT_TRUE (file.replaceWithText (original));
    EXPECT_TRUE (Client().isSignedIn());
    // The key replaced, as another user's would be.
    const auto key = file.getSiblingFile (DataProtector::keyFileName);
    ASSERT_TRUE (key.replaceWithData (SecureRandom::bytes (DataProtector::keyBytes).getData(), DataProtector::keyBytes));
    EXPECT_FALSE (Client().isSignedIn());
}

// The refresh belongs to no request group: cancelling the requests that
// wait for it (a batch's Cancel, a new search) does not cut it, though the
// service has already retired the old refresh token. The cancelled requests
// let their workers go at once; after the refresh the user is still signed in
// and the next request succeeds.
TEST_F (SignInSession, ACancelWhileARefreshIsHeldKeepsTheSignIn)
{
    service->expireAccessTokens();
    const auto gate = service->holdNext ("/api/v1/oauth/token");
    const auto refreshesBefore = service->getRefreshCount();
    auto cancelled = testsupport::makeDelivery<User>();
    {
        RequestOwner owner;
        RequestGroup group { owner, "test" };
        for (int i = 0; i < Client::requestThreads + 1; ++i)
            client->getCurrentUser (group, cancelled->callback (cancelled));
        // The service has taken the refresh (and retired the old token).
        ASSERT_TRUE (pumpUntil ([&] { return service->getRefreshCount() > refreshesBefore; }, 15000));
        group.cancel();
    }

    // Every worker is free: the next request reaches the service while the
    // refresh is still held there.
    const auto userRequests = [this] {
        const auto log = service->getServer().getLog();
        return std::count_if (log.begin(), log.end(), [] (const auto& r) { return r.path == "/api/v1/user"; });
    };
    const auto usersBefore = userRequests();
    RequestOwner owner;
    RequestGroup next { owner, "test" };
    auto delivery = testsupport::makeDelivery<User>();
    client->getCurrentUser (next, delivery->callback (delivery));
    EXPECT_TRUE (pumpUntil ([&] { return userRequests() > usersBefore; }, 10000));

    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return delivery->calls > 0; }, 15000));
    drainMessages();
    EXPECT_TRUE (delivery->result->ok) << delivery->result->error.message;
    EXPECT_EQ (cancelled->calls, 0);
    EXPECT_TRUE (client->isSignedIn());
    EXPECT_TRUE (Client().isSignedIn());
    EXPECT_EQ (service->getRefreshCount(), refreshesBefore + 1);
}

// Sign-in, refresh and sign-out are ordered: whatever the user did last
// stands, even when a refresh or a code exchange answers after it.
TEST_F (SignInSession, LogOutDuringARefreshStaysSignedOut)
{
    service->expireAccessTokens();
    const auto gate = service->holdNext ("/api/v1/oauth/token");
    const auto refreshesBefore = service->getRefreshCount();
    auto delivery = testsupport::makeDelivery<User>();
    client->getCurrentUser (testsupport::groupFor (*client), delivery->callback (delivery));
    ASSERT_TRUE (pumpUntil ([&] { return service->getRefreshCount() > refreshesBefore; }, 15000));

    EXPECT_TRUE (client->signOut());
    gate->signal();
    // The request of the old sign-in went with it: nothing of it arrives.
    EXPECT_TRUE (service->getServer().waitForEnded (service->getServer().getRequestCount(), 15000));
    drainMessages();
    EXPECT_EQ (delivery->calls, 0);

    EXPECT_FALSE (client->isSignedIn());
    EXPECT_FALSE (config.getTokenStoreFile().exists());
    EXPECT_FALSE (Client().isSignedIn());
}

// The client's end (a quit, the browser closed) while a refresh the service
// has taken is on its way: the refresh finishes and its tokens are stored,
// since the service retired the old refresh token as it took it. The next
// start is signed in and its first request succeeds.
TEST_F (SignInSession, TheClientsEndDuringARefreshKeepsTheSignIn)
{
    service->expireAccessTokens();
    const auto gate = service->holdNext ("/api/v1/oauth/token");
    const auto refreshesBefore = service->getRefreshCount();
    auto delivery = testsupport::makeDelivery<User>();
    client->getCurrentUser (testsupport::groupFor (*client), delivery->callback (delivery));
    ASSERT_TRUE (pumpUntil ([&] { return service->getRefreshCount() > refreshesBefore; }, 15000));

    // The hold is let go once the client has begun to end (it is no longer
    // the current client then).
    auto* const ending = client.get();
    ASSERT_EQ (Client::getCurrent(), ending);
    std::thread releaser ([&] {
        while (Client::getCurrent() == ending)
            std::this_thread::yield();
        gate->signal();
    });
    changes.reset();
    client.reset();
    releaser.join();
    drainMessages();
    EXPECT_EQ (delivery->calls, 0);

    client = std::make_unique<Client>();
    changes = std::make_unique<ChangeCounter> (*client);
    EXPECT_TRUE (client->isSignedIn());
    const auto user = testsupport::awaitResult<User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    EXPECT_TRUE (user.ok) << user.error.status << " " << user.error.message;
    EXPECT_TRUE (client->isSignedIn());
    EXPECT_EQ (service->getRefreshCount(), refreshesBefore + 1);
}

// The plain end: a client signed in ends with no refresh on its way, at
// once, and the next start is signed in.
TEST_F (SignInSession, TheClientsEndWithNoRefreshKeepsTheSignIn)
{
    const auto refreshesBefore = service->getRefreshCount();
    changes.reset();
    client.reset();
    drainMessages();
    client = std::make_unique<Client>();
    changes = std::make_unique<ChangeCounter> (*client);
    EXPECT_TRUE (client->isSignedIn());
    const auto user = testsupport::awaitResult<User> ([&] (auto cb) { client->getCurrentUser (testsupport::groupFor (*client), cb); });
    EXPECT_TRUE (user.ok);
    EXPECT_EQ (service->getRefreshCount(), refreshesBefore);
}

namespace
{
std::atomic<int> refusedLinks { 0 };
juce::MemoryBlock keyMadeMeanwhile;

// A file system without hard links (FAT, exFAT, many network shares).
int refuseHardLink (const char*, const char*)
{
    ++refusedLinks;
    errno = EPERM;
    return -1;
}

// The same, while another process makes the key file just before.
int refuseHardLinkAfterAnotherKey (const char* existing, const char* newName)
{
    juce::File (juce::CharPointer_UTF8 (newName)).replaceWithData (keyMadeMeanwhile.getData(), keyMadeMeanwhile.getSize());
    return refuseHardLink (existing, newName);
}

struct ScopedHardLinkCall
{
    explicit ScopedHardLinkCall (filenames::HardLinkCall call) : previous (filenames::setHardLinkCall (call)) {}
    ~ScopedHardLinkCall() { filenames::setHardLinkCall (previous); }
    const filenames::HardLinkCall previous;
};
}

// The first sign-in makes the key that protects the stored tokens. Where the
// settings folder takes no hard links the key is made another way, private
// to the user as ever and never replacing a key another process made first:
// the sign-in is stored and a new client reads it as signed in.
TEST_F (SignInTest, ASignInIsStoredWhereTheFolderHasNoHardLinks)
{
    struct Row
    {
        const char* name;
        filenames::HardLinkCall call;
        bool otherKeyFirst;
    };
    const Row rows[] = {
        { "hard links", nullptr, false },
        { "no hard links", &refuseHardLink, false },
        { "no hard links, another process made the key meanwhile", &refuseHardLinkAfterAnotherKey, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto keyFile = DataProtector().getKeyFile();
        keyFile.deleteFile();
        config.getTokenStoreFile().deleteFile();
        keyMadeMeanwhile = SecureRandom::bytes (DataProtector::keyBytes);
        refusedLinks = 0;
        flow.reset();
        browser.waitForAll();
        changes.reset();
        client = std::make_unique<Client>();
        changes = std::make_unique<ChangeCounter> (*client);
        ASSERT_FALSE (client->isSignedIn());

        {
            const ScopedHardLinkCall linkCall (row.call);
            const auto result = signIn();
            EXPECT_EQ (result.status, FlowResult::succeeded) << result.message;
        }
        EXPECT_EQ (refusedLinks.load() > 0, row.call != nullptr);
        EXPECT_TRUE (client->isSignedIn());

        ASSERT_TRUE (keyFile.existsAsFile());
        EXPECT_EQ (keyFile.getSize(), (juce::int64) DataProtector::keyBytes);
        juce::MemoryBlock key;
        ASSERT_TRUE (keyFile.loadFileAsData (key));
        EXPECT_EQ (key == keyMadeMeanwhile, row.otherKeyFirst);
        struct stat info {};
        ASSERT_EQ (::stat (keyFile.getFullPathName().toRawUTF8(), &info), 0);
        if (! row.otherKeyFirst)
        {
            EXPECT_EQ (info.st_mode & 0777, 0600u);
        }
        // No key file is left half made beside it.
        EXPECT_EQ (keyFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, juce::String (DataProtector::keyFileName) + "*").size(), 1);

        Client next;
        EXPECT_TRUE (next.isSignedIn());
        const auto user = testsupport::awaitResult<User> ([&] (auto cb) { next.getCurrentUser (testsupport::groupFor (next), cb); });
        EXPECT_TRUE (user.ok);
    }
}

TEST_F (SignInTest, CancelDuringTheCodeExchangeStoresNothing)
{
    const auto gate = service->holdNext ("/api/v1/oauth/token");
    flow = BrowserAuthFlow::create (*client);
    int calls = 0;
    FlowResult last;
    flow->start ({}, [&] (const FlowResult& r) { ++calls; last = r; });
    ASSERT_TRUE (pumpUntil ([&] { return service->getCodeExchangeCount() > 0; }, 15000));

    flow->cancel();
    EXPECT_EQ (last.status, FlowResult::cancelled);
    // The exchange ends at once: its tokens would not be kept.
    ASSERT_TRUE (pumpUntil ([&] { return service->getServer().getPeersGone() > 0; }, 15000));
    gate->signal();
    // The exchange's job has ended once the client's pools are idle.
    changes.reset();
    client.reset();
    drainMessages();

    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (config.getTokenStoreFile().exists());
    EXPECT_FALSE (Client().isSignedIn());
}

// A sign-in given up during its code exchange holds up no later sign-in:
// the next one's exchange reaches the service while the first is still held
// there, and it signs in.
TEST_F (SignInTest, AGivenUpSignInDoesNotHoldUpTheNext)
{
    const auto gate = service->holdNext ("/api/v1/oauth/token");
    flow = BrowserAuthFlow::create (*client);
    flow->start ({}, [] (const FlowResult&) {});
    ASSERT_TRUE (pumpUntil ([&] { return service->getCodeExchangeCount() > 0; }, 15000));
    browser.waitForAll();
    flow->cancel();

    EXPECT_EQ (signIn().status, FlowResult::succeeded);
    EXPECT_TRUE (client->isSignedIn());
    EXPECT_EQ (service->getCodeExchangeCount(), 2);
    gate->signal();
}

TEST_F (SignInTest, ASignInThatCannotBeSavedIsReportedAndNotKept)
{
    // The store's folder is a file: nothing can be written there.
    const auto blocker = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    auto unwritable = config;
    unwritable.tokenStoreFile = blocker.getChildFile ("tone3000-session.settings");
    ScopedServiceConfig scope (unwritable);
    changes.reset();
    client = std::make_unique<Client>();
    changes = std::make_unique<ChangeCounter> (*client);

    const auto result = signIn();
    EXPECT_EQ (result.status, FlowResult::failed);
    EXPECT_TRUE (result.message.contains ("could not be saved")) << result.message;
    EXPECT_FALSE (client->isSignedIn());
}

TEST_F (SignInSession, ASignOutWhoseFileCannotBeRemovedSaysSo)
{
    // A folder with something in it where the token file was: it cannot be
    // removed.
    const auto file = config.getTokenStoreFile();
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.getChildFile ("kept").create());
    EXPECT_FALSE (client->signOut());
    EXPECT_FALSE (client->isSignedIn());
    EXPECT_TRUE (signOutNotSavedText (config).contains (file.getFullPathName()));
}

TEST_F (SignInSession, SignOutRemovesTheTokens)
{
    EXPECT_TRUE (client->signOut());
    drainMessages();
    EXPECT_FALSE (client->isSignedIn());
    EXPECT_EQ (changes->count - changesAtStart, 1);
    EXPECT_FALSE (config.getTokenStoreFile().exists());
}

//==============================================================================
TEST_F (SignInTest, TamperedOrForeignTokenFilesReadAsSignedOut)
{
    const auto file = root().getChildFile ("tokens.settings");
    const TokenStore store (file);
    const TokenSet tokens { "access-secret", "refresh-secret", 1234567 };
    ASSERT_TRUE (store.save (tokens));
    EXPECT_EQ (store.load().accessToken, "access-secret");
    EXPECT_EQ (store.load().expiresAtMs, 1234567);

    // Every byte of the protected blob changed in turn.
    const auto text = file.loadFileAsString();
    const auto blob = TokenStore::readStoredBlob (text);
    ASSERT_TRUE (blob.has_value());
    const DataProtector protector;
    for (size_t i = 0; i < blob->getSize(); ++i)
    {
        auto changed = *blob;
        static_cast<char*> (changed.getData())[i] ^= 0x01;
        EXPECT_FALSE (protector.unprotect (changed).has_value()) << i;
    }
    // Cut short, or one byte longer.
    EXPECT_FALSE (protector.unprotect (blob->getData(), blob->getSize() - 1).has_value());
    auto longer = *blob;
    longer.append ("x", 1);
    EXPECT_FALSE (protector.unprotect (longer).has_value());

    // A changed file reads as no tokens.
    auto tamperedText = text;
    const auto valueStart = text.indexOf ("val=\"") + 5;
    tamperedText = text.substring (0, valueStart + 4) + (text[valueStart + 4] == 'A' ? "B" : "A") + text.substring (valueStart + 5);
    ASSERT_TRUE (file.replaceWithText (tamperedText));
    EXPECT_TRUE (store.load().accessToken.isEmpty());
    ASSERT_TRUE (file.replaceWithText ("not a properties file"));
    EXPECT_TRUE (store.load().refreshToken.isEmpty());

    // Another user's key: the same file under another key reads as nothing.
    ASSERT_TRUE (store.save (tokens));
    const DataProtector otherUser (root().getChildFile ("other-user.key"));
    ASSERT_TRUE (otherUser.protect (juce::MemoryBlock ("x", 1)).has_value());
    const TokenStore foreign (file, otherUser);
    EXPECT_TRUE (foreign.load().accessToken.isEmpty());
    EXPECT_TRUE (store.load().accessToken == "access-secret");

    // Saving nothing removes the file.
    ASSERT_TRUE (store.save ({}));
    EXPECT_FALSE (file.exists());
}

TEST (SignInPrimitives, BlobCodingAndChallenges)
{
    const TokenSet tokens { juce::String::fromUTF8 ("acc\xc3\xa9ss"), "refresh", -5 };
    const auto blob = TokenStore::encode (tokens);
    const auto back = TokenStore::decode (blob.getData(), blob.getSize());
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (back->accessToken, tokens.accessToken);
    EXPECT_EQ (back->refreshToken, "refresh");
    EXPECT_EQ (back->expiresAtMs, -5);
    for (size_t cut = 0; cut < blob.getSize(); ++cut)
        EXPECT_FALSE (TokenStore::decode (blob.getData(), cut).has_value()) << cut;
    // A zero byte inside a token: a damaged blob, not a token cut short.
    const unsigned char zeroInside[] = { 'T', '3', 'K', '1', 1, 0, 0, 0, 'a', 3, 0, 0, 0, 'r', 0, 'x',
                                         0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_FALSE (TokenStore::decode (zeroInside, sizeof (zeroInside)).has_value());

    // Pinned by an independent SHA-256 (Python's hashlib).
    EXPECT_EQ (BrowserAuthFlow::challengeFor ("dBjftJeZ4CVP-mJ92K9ZpxPcwHxQvXhjfzbOtV5L5ZP-U"),
               "Z9z_-50K0pb3viZmpqUgUMht6CjlhD6CgVJoRxgfgWU");
    EXPECT_EQ (BrowserAuthFlow::challengeFor ("abc"), "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
    const unsigned char bytes[] = { 0xfb, 0xff, 0xfe };
    EXPECT_EQ (BrowserAuthFlow::base64Url (bytes, 3), "-__-");

    const auto a = SecureRandom::bytes (32);
    const auto b = SecureRandom::bytes (32);
    EXPECT_EQ (a.getSize(), 32u);
    EXPECT_NE (a, b);
}

TEST (SignInPrimitives, CallbackRequestReader)
{
    struct Case { const char* head; bool callback; const char* code; const char* state; };
    const Case cases[] = {
        { "GET /callback?code=a%2Bb&state=s%20t HTTP/1.1\r\nHost: x\r\n\r\n", true, "a+b", "s t" },
        { "GET /callback?code=a+b&state=&extra HTTP/1.0\r\n\r\n", true, "a b", "" },
        { "GET /callback HTTP/1.1\r\n\r\n", true, "", "" },
        { "GET /callback?code=x#frag HTTP/1.1\r\n\r\n", true, "x", "" },
        { "POST /callback?code=x HTTP/1.1\r\n\r\n", false, "x", "" },
        { "GET /favicon.ico HTTP/1.1\r\n\r\n", false, "", "" },
        { "GET /callback/extra?code=x HTTP/1.1\r\n\r\n", false, "x", "" },
        { "GET /callback?code=x HTTP/1.1", false, "", "" },
        { "GET /callback?code=x HTTP/2\r\n\r\n", false, "", "" },
        { "get /callback?code=x HTTP/1.1\r\n\r\n", false, "", "" },
        { "GET http://evil/callback?code=x HTTP/1.1\r\n\r\n", false, "", "" },
        { "GET  /callback?code=x HTTP/1.1\r\n\r\n", false, "", "" },
        { "", false, "", "" },
        { "GET /callback?code=%zz%4 HTTP/1.1\r\n\r\n", true, "%zz%4", "" },
        { "GET /callback?code=%ff HTTP/1.1\r\n\r\n", true, "\xef\xbf\xbd", "" },
    };
    for (const auto& c : cases)
    {
        const auto request = signin::readCallbackRequest (c.head, strlen (c.head));
        EXPECT_EQ (request.isCallback(), c.callback) << c.head;
        EXPECT_EQ (request.field ("code"), juce::String::fromUTF8 (c.code)) << c.head;
        EXPECT_EQ (request.field ("state"), c.state) << c.head;
    }

    struct Reply { const char* json; bool ok; juce::int64 expiry; };
    const Reply replies[] = {
        { R"({"access_token":"a","refresh_token":"r","expires_in":60})", true, 1000 + 60000 },
        { R"({"access_token":"a","refresh_token":"r"})", true, 0 },
        { R"({"access_token":"a","refresh_token":"r","expires_in":-1})", true, 0 },
        { R"({"access_token":"a","refresh_token":"r","expires_in":"60"})", true, 0 },
        { R"({"access_token":"a","refresh_token":"r","expires_in":1e300})", true, 0 },
        { R"({"access_token":"a"})", false, 0 },
        { R"({"access_token":"","refresh_token":"r"})", false, 0 },
        { R"({"access_token":1,"refresh_token":"r"})", false, 0 },
        { R"([])", false, 0 },
        { "not json", false, 0 },
    };
    for (const auto& r : replies)
    {
        const auto tokens = signin::readTokenReply (r.json, strlen (r.json), 1000);
        EXPECT_EQ (tokens.has_value(), r.ok) << r.json;
        if (tokens.has_value())
        {
            EXPECT_EQ (tokens->expiresAtMs, r.expiry) << r.json;
        }
    }
}
}
