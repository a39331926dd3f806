#include "modelsvc/client/Client.h"

#include "modelsvc/client/ServiceReplies.h"
#include "modelsvc/client/SignInMessages.h"
#include "modelsvc/client/TokenStore.h"
#include "platform/ProgramClock.h"
#include "platform/WebRequest.h"
#include "platform/WebRequestGroups.h"
#include "base/SharedUtilities.h"
#include "platform/WorkerStop.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace t3k
{
namespace
{
std::atomic<Client*> currentClient { nullptr };

// The request group of the job the calling thread runs; 0 outside a job of
// a group (the token pool's work is in none).
thread_local int currentRequestGroup = 0;

// The exchanges of the token pool, which belong to no request group: the
// marks let a sign-out or a given-up sign-in end the ones its user action
// has made pointless.
constexpr int codeExchangeWork = -1;
constexpr int refreshWork = -2;

const char* const unreadableReply = "The reply could not be read.";
const char* const modelDownloadMessage = "Model download";
const char* const signInSupersededMessage = "The sign-in was cancelled.";
const char* const signInNotSavedMessage = "The sign-in could not be saved on this computer.";

// The query part of an address, fields in the order they were added.
class Query
{
public:
    Query& add (const juce::String& name, const juce::String& value)
    {
        text << (text.isEmpty() ? "?" : "&") << WebRequest::encodeComponent (name) << "=" << WebRequest::encodeComponent (value);
        return *this;
    }

    Query& addIfNotEmpty (const juce::String& name, const juce::String& value)
    {
        return value.isNotEmpty() ? add (name, value) : *this;
    }

    Query& addIfPositive (const juce::String& name, int value)
    {
        return value > 0 ? add (name, juce::String (value)) : *this;
    }

    Query& addJoined (const juce::String& name, const juce::StringArray& values, const juce::String& separator)
    {
        juce::StringArray kept;
        for (const auto& v : values)
            if (v.isNotEmpty())
                kept.add (v);
        return kept.isEmpty() ? *this : add (name, kept.joinIntoString (separator));
    }

    juce::String toString() const { return text; }

private:
    juce::String text;
};

// The query of the plain list operations (tags, makes, users).
juce::String listQueryText (const ListQuery& query)
{
    return Query()
        .addIfPositive ("page", query.page)
        .addIfPositive ("page_size", query.page_size)
        .addIfNotEmpty ("sort", query.sort)
        .addIfNotEmpty ("query", query.query)
        .toString();
}

// A request of the API that got no usable answer. When no server answered,
// the message stays empty, so that the screens say "Could not reach
// TONE3000.".
Error transportError (const WebRequest::Response& response)
{
    if (response.failure == WebRequest::Failure::connectionFailed)
        return { 0, {} };
    return { 0, response.error };
}

Error statusError (const WebRequest::Response& response)
{
    return { response.status, replies::readErrorMessage (response.body.getData(), response.body.getSize()) };
}
}

//==============================================================================
struct ClientShared
{
    using Shared = ClientShared;
    static constexpr int connectionTimeoutMs = Client::connectionTimeoutMs;
    static constexpr int apiTimeoutMs = Client::apiTimeoutMs;
    static constexpr int downloadTimeoutMs = Client::downloadTimeoutMs;
    static constexpr juce::int64 maxModelBytes = Client::maxModelBytes;
    static constexpr juce::int64 refreshAheadMs = Client::refreshAheadMs;

    explicit ClientShared (const ServiceConfig& c)
        : config (c), apiOrigin (WebRequest::getOrigin (c.apiBase)), store (c.getTokenStoreFile())
    {
    }

    // Runs one exchange in the group of the job that runs it (none for the
    // token pool's work): close() ends it, and so does cancelGroup() of that
    // group.
    WebRequest::Response exchange (const WebRequest::Options& options)
    {
        return requests.exchange (options, currentRequestGroup);
    }

    // Cancels every exchange in flight and every later one.
    void close()
    {
        requests.close();
        wakeRefreshWaiters();
    }

    // The client's end: the exchanges of every group end, no exchange starts
    // any more, and the requests that wait for a refresh stop waiting. The
    // token pool's exchange in flight runs on (close() ends it).
    void closeRequests()
    {
        requests.closeGroups();
        wakeRefreshWaiters();
    }

    int openGroup() { return requests.open(); }

    // Cancels the groups' exchanges in flight and every later one of them,
    // and lets their jobs that wait for a refresh go.
    void cancelGroups (const std::vector<int>& groups)
    {
        requests.cancel (groups);
        wakeRefreshWaiters();
    }

    // Ends the exchanges of one kind of the token pool's work in flight.
    void cancelTokenWork (int work) { requests.cancelRunning (work); }

    bool isGroupLive (int group) const { return requests.isLive (group); }
    bool isClosing() const { return requests.isClosing(); }
    std::vector<int> liveGroups() const { return requests.liveGroups(); }

    // The Authorization value for an address: the access token, only for
    // the service's own origin.
    juce::String authorizationFor (const juce::String& url) const
    {
        if (apiOrigin.isEmpty() || WebRequest::getOrigin (url) != apiOrigin)
            return {};
        const juce::ScopedLock sl (tokenLock);
        return tokens.accessToken.isNotEmpty() ? "Bearer " + tokens.accessToken : juce::String();
    }

    enum class RefreshOutcome { refreshed, refused, transportFailed, failed, cancelled };

    juce::int64 currentGeneration() const
    {
        const juce::ScopedLock sl (tokenLock);
        return generation;
    }

    enum class StoreOutcome { stored, superseded, notSaved };

    // Stores the tokens (file first) and then holds them, unless a user
    // action (a sign-in stored, a sign-out, a cancelled sign-in) came since
    // the generation `since` was read: then nothing changes. A user action's
    // own store starts a new generation. A change message goes out when asked
    // and something changed.
    StoreOutcome storeTokensIf (const TokenSet& newTokens, juce::int64 since, bool userAction, bool notify)
    {
        bool saved = false;
        {
            const juce::ScopedLock sl (tokenLock);
            if (generation != since)
                return StoreOutcome::superseded;
            saved = store.save (newTokens);
            tokens = newTokens;
            if (userAction)
                ++generation;
        }
        if (notify)
            postChangeMessage();
        return saved ? StoreOutcome::stored : StoreOutcome::notSaved;
    }

    void postChangeMessage()
    {
        juce::MessageManager::callAsync ([weak = self] {
            if (auto s = weak.lock(); s != nullptr && s->alive && s->owner != nullptr)
                s->owner->sendChangeMessage();
        });
    }

    WebRequest::Options tokenRequest (std::vector<std::pair<juce::String, juce::String>> form) const
    {
        WebRequest::Options options;
        options.method = WebRequest::Method::postForm;
        options.url = config.apiUrl ("/oauth/token");
        options.headers.add ("Accept: application/json");
        options.form = std::move (form);
        options.connectionTimeoutMs = connectionTimeoutMs;
        options.totalTimeoutMs = apiTimeoutMs;
        options.maxBytes = 1024 * 1024;
        return options;
    }

    // One refresh with the stored refresh token, on the token pool (see
    // sharedRefresh).
    RefreshOutcome refresh()
    {
        // A sign-out or a new sign-in while the refresh runs wins over it.
        const auto since = currentGeneration();
        const auto current = snapshotTokens();
        if (current.refreshToken.isEmpty())
            return RefreshOutcome::refused;
        const auto response = exchange (tokenRequest ({ { "grant_type", "refresh_token" },
                                                        { "refresh_token", current.refreshToken },
                                                        { "client_id", config.clientId } }));
        if (response.isTransportFailure())
            return RefreshOutcome::transportFailed;
        if (response.status == 400 || response.status == 401)
        {
            storeTokensIf ({}, since, false, true);
            return RefreshOutcome::refused;
        }
        if (! response.hasSuccessStatus())
            return RefreshOutcome::failed;
        const auto fresh = signin::readTokenReply (response.body.getData(), response.body.getSize(),
                                                   ProgramClock::wallClockReading());
        if (! fresh.has_value())
            return RefreshOutcome::failed;
        // The service has retired the old refresh token: the new pair is
        // held even when the file could not take it (the next start then
        // asks to sign in again).
        // The user is told (takeUnsavedRefresh), as after a first sign-in
        // that could not be saved.
        if (storeTokensIf (*fresh, since, false, false) == StoreOutcome::notSaved)
        {
            juce::Logger::writeToLog ("The refreshed sign-in could not be saved to " + store.getFile().getFullPathName());
            unsavedRefresh = true;
            postChangeMessage();
        }
        return RefreshOutcome::refreshed;
    }

    TokenSet snapshotTokens() const
    {
        const juce::ScopedLock sl (tokenLock);
        return tokens;
    }

    bool nearExpiry() const
    {
        const auto t = snapshotTokens();
        return t.accessToken.isNotEmpty() && t.refreshToken.isNotEmpty() && t.expiresAtMs > 0
               && ProgramClock::wallClockReading() >= t.expiresAtMs - refreshAheadMs;
    }

    // One refresh, shared by every request that needs it. The first that
    // needs one (`needed`, asked while no refresh runs) queues it on the
    // token pool, where it runs outside every group; the others that come
    // while it runs wait for the same. A waiter whose group is cancelled, or
    // whose client closes, stops waiting at once (cancelled); the refresh
    // runs on to its end and keeps what the service sent, since the service
    // has retired the old refresh token by then.
    RefreshOutcome sharedRefresh (const std::function<bool()>& needed)
    {
        const int group = currentRequestGroup;
        std::shared_ptr<RefreshRun> run;
        bool first = false;
        {
            const std::lock_guard<std::mutex> lg (refreshMutex);
            if (refreshing == nullptr)
            {
                if (! needed())
                    return RefreshOutcome::refreshed;
                refreshing = std::make_shared<RefreshRun>();
                first = true;
            }
            run = refreshing;
        }

        if (first)
        {
            tokenPool->addJob (std::function<void()> ([s = self.lock(), run] {
                if (s == nullptr)
                    return;
                currentRequestGroup = refreshWork;
                const auto outcome = s->refresh();
                currentRequestGroup = 0;
                {
                    const std::lock_guard<std::mutex> lg (s->refreshMutex);
                    run->outcome = outcome;
                    run->done = true;
                    s->refreshing.reset();
                }
                s->refreshSignal.notify_all();
            }));
        }

        std::unique_lock<std::mutex> ul (refreshMutex);
        refreshSignal.wait (ul, [&] { return run->done || ! isGroupLive (group) || isClosing(); });
        return run->done ? run->outcome : RefreshOutcome::cancelled;
    }

    // Wakes the waiters of a refresh to look at their groups again.
    void wakeRefreshWaiters()
    {
        {
            const std::lock_guard<std::mutex> lg (refreshMutex);
        }
        refreshSignal.notify_all();
    }

    // Before a request: a refresh when the access token ends within
    // refreshAheadMs.
    void refreshIfNearExpiry()
    {
        if (nearExpiry())
            sharedRefresh ([this] { return nearExpiry(); });
    }

    // After a 401 to a request that carried the authorisation: a refresh,
    // unless another request has refreshed since that one was sent.
    RefreshOutcome refreshAfterRefusal (const juce::String& sentAuthorization)
    {
        return sharedRefresh ([this, sentAuthorization] {
            const auto current = snapshotTokens();
            return current.accessToken.isEmpty() || "Bearer " + current.accessToken == sentAuthorization;
        });
    }

    // An exchange that carries the access token: refreshed ahead of expiry,
    // and retried once after a refresh that a 401 asked for.
    WebRequest::Response authorisedExchange (const std::function<WebRequest::Options()>& makeOptions)
    {
        refreshIfNearExpiry();
        auto options = makeOptions();
        auto response = exchange (options);
        if (response.isTransportFailure() || response.status != 401 || options.authorization.isEmpty())
            return response;

        switch (refreshAfterRefusal (options.authorization))
        {
            case RefreshOutcome::refreshed:
                return exchange (makeOptions());
            case RefreshOutcome::transportFailed:
            {
                WebRequest::Response failed;
                failed.failure = WebRequest::Failure::connectionFailed;
                return failed;
            }
            case RefreshOutcome::cancelled:
            {
                WebRequest::Response cancelled;
                cancelled.failure = WebRequest::Failure::cancelled;
                cancelled.error = "Cancelled";
                return cancelled;
            }
            case RefreshOutcome::refused:
            case RefreshOutcome::failed:
                break;
        }
        return response;
    }

    WebRequest::Options apiRequest (WebRequest::Method method, const juce::String& pathAndQuery) const
    {
        WebRequest::Options options;
        options.method = method;
        options.url = config.apiUrl (pathAndQuery);
        options.authorization = authorizationFor (options.url);
        options.headers.add ("Accept: application/json");
        options.connectionTimeoutMs = connectionTimeoutMs;
        options.totalTimeoutMs = apiTimeoutMs;
        options.maxBytes = static_cast<juce::int64> (replies::maxJsonBytes);
        return options;
    }

    template <typename Value, typename Read>
    Result<Value> fetch (const juce::String& pathAndQuery, Read&& read)
    {
        const auto response = authorisedExchange ([&] { return apiRequest (WebRequest::Method::get, pathAndQuery); });
        if (response.isTransportFailure())
            return Result<Value>::failure (transportError (response));
        if (! response.hasSuccessStatus())
            return Result<Value>::failure (statusError (response));

        auto value = read (response.body.getData(), response.body.getSize());
        if (! value.has_value())
            return Result<Value>::failure (response.status, unreadableReply);
        return Result<Value>::success (std::move (*value));
    }

    Result<juce::MemoryBlock> download (const Model& model)
    {
        auto response = authorisedExchange ([&] {
            WebRequest::Options options;
            options.url = model.model_url;
            options.authorization = authorizationFor (model.model_url);
            options.connectionTimeoutMs = connectionTimeoutMs;
            options.totalTimeoutMs = downloadTimeoutMs;
            options.maxBytes = maxModelBytes;
            options.allowLoopbackHttp = config.isOnThisComputer();
            return options;
        });
        // A download says what the transport said, curl's code included.
        if (response.isTransportFailure())
            return Result<juce::MemoryBlock>::failure (0, response.error);
        // An empty file is no model: taken as one, it would replace the
        // user's file with nothing.
        if (! response.hasSuccessStatus() || response.body.isEmpty())
            return Result<juce::MemoryBlock>::failure (response.status, modelDownloadMessage);
        return Result<juce::MemoryBlock>::success (std::move (response.body));
    }

    const ServiceConfig config;
    const juce::String apiOrigin;

    // Cleared on the message thread when the client goes; results posted
    // after that are dropped there.
    std::atomic<bool> alive { true };

    mutable juce::CriticalSection tokenLock;
    TokenSet tokens;
    // Counts the user's sign-in actions; guarded by tokenLock.
    juce::int64 generation = 0;
    const TokenStore store;
    // The refresh in flight, shared by its waiters; guarded by refreshMutex.
    struct RefreshRun
    {
        RefreshOutcome outcome = RefreshOutcome::failed;
        bool done = false;
    };
    std::mutex refreshMutex;
    std::condition_variable refreshSignal;
    std::shared_ptr<RefreshRun> refreshing;
    // The client's token pool; jobs are added to it only while the client
    // lives (by its request jobs, which it ends before the pool).
    juce::ThreadPool* tokenPool = nullptr;

    // Set on the message thread by the client; change messages go through it
    // while the client is alive.
    Client* owner = nullptr;
    std::weak_ptr<Shared> self;

    // A refresh whose tokens could not be saved, not yet told.
    std::atomic<bool> unsavedRefresh { false };

    WebRequestGroups requests;
};

namespace
{
// Hands the result to the message thread, where the callback runs unless the
// client has gone meanwhile.
// A result of a cancelled group is dropped there too.
// A result that is dropped runs `dropped` there instead, when given.
template <typename Value>
void deliver (const std::shared_ptr<Client::Shared>& shared, Client::Callback<Value> callback, Result<Value> result,
              std::function<void()> dropped = {})
{
    if (callback == nullptr)
        return;
    const int group = currentRequestGroup;
    const bool posted = juce::MessageManager::callAsync ([shared, group, callback = std::move (callback), result = std::move (result), dropped] {
        if (shared->alive && shared->isGroupLive (group))
            callback (result);
        else if (dropped)
            dropped();
    });
    if (! posted && dropped)
        dropped();
}
}

//==============================================================================
// One job of the request pool, with the group it belongs to.
class Client::RequestJob final : public WebRequestGroups::Job
{
public:
    RequestJob (std::shared_ptr<Shared> s, int g, std::function<void (const std::shared_ptr<Shared>&)> w)
        : WebRequestGroups::Job ("model service request", g), shared (std::move (s)), work (std::move (w))
    {
    }

    JobStatus runJob() override
    {
        currentRequestGroup = group;
        if (shared->isGroupLive (group))
            work (shared);
        currentRequestGroup = 0;
        return jobHasFinished;
    }

    const std::shared_ptr<Shared> shared;

private:
    const std::function<void (const std::shared_ptr<Shared>&)> work;
};

//==============================================================================
Client::Client() : Client (ServiceConfig::current()) {}

Client::Client (const ServiceConfig& config) : shared (std::make_shared<Shared> (config))
{
    shared->owner = this;
    shared->self = shared;
    shared->tokenPool = &tokenPool;
    shared->tokens = shared->store.load();

    Client* none = nullptr;
    currentClient.compare_exchange_strong (none, this);
}

Client::~Client()
{
    Client* self = this;
    currentClient.compare_exchange_strong (self, nullptr);

    shared->alive = false;
    // Every group's requests end now and nothing more is sent. The token
    // pool's exchange already sent runs on within its own limit and its
    // tokens are stored: once the service has taken a refresh it has retired
    // the old refresh token, so a refresh cut here would leave the next
    // start signed out. (A refresh or code exchange still queued sends
    // nothing and goes.)
    shared->closeRequests();
    // The pools' threads end here, never killed by the pools' destructors
    // (a request's jobs first: one may still hand a refresh to the token
    // pool, which then sends nothing).
    workerstop::stopPool (requestPool);
    if (! tokenPool.removeAllJobs (false, apiTimeoutMs))
        juce::Logger::writeToLog ("The sign-in exchange did not end within its limit at the client's end; it is cut.");
    shared->close();
    workerstop::stopPool (tokenPool);
}

Client* Client::getCurrent() noexcept
{
    return currentClient.load();
}

const ServiceConfig& Client::getConfig() const noexcept
{
    return shared->config;
}

void Client::setTokens (const TokenSet& tokens)
{
    const juce::ScopedLock sl (shared->tokenLock);
    shared->tokens = tokens;
}

TokenSet Client::getTokens() const
{
    const juce::ScopedLock sl (shared->tokenLock);
    return shared->tokens;
}

bool Client::isSignedIn() const
{
    const juce::ScopedLock sl (shared->tokenLock);
    return shared->tokens.accessToken.isNotEmpty() && shared->tokens.refreshToken.isNotEmpty();
}

bool Client::signOut()
{
    // Every request still on its way belongs to the account signing out,
    // whichever asker sent it (a screen no sign-out reaches included): all
    // groups are withdrawn here, so that no asker can keep one.
    cancelRequestGroups (shared->liveGroups());
    bool removed = false;
    {
        const juce::ScopedLock sl (shared->tokenLock);
        ++shared->generation;
        shared->tokens = {};
        removed = shared->store.save ({});
    }
    // What the token pool still does for the old sign-in would be dropped:
    // it is ended, so that the next sign-in does not wait behind it.
    shared->cancelTokenWork (refreshWork);
    shared->cancelTokenWork (codeExchangeWork);
    shared->postChangeMessage();
    return removed;
}

void Client::abandonSignIn()
{
    {
        const juce::ScopedLock sl (shared->tokenLock);
        ++shared->generation;
    }
    // Its tokens would not be stored: the exchange ends now, so that the
    // next sign-in's exchange does not queue behind it on the token pool.
    shared->cancelTokenWork (codeExchangeWork);
}

bool Client::takeUnsavedRefresh()
{
    return shared->unsavedRefresh.exchange (false);
}

void Client::exchangeAuthorizationCode (const juce::String& code, const juce::String& codeVerifier,
                                        const juce::String& redirectUri, Callback<Nothing> callback)
{
    const auto since = shared->currentGeneration();
    tokenPool.addJob (std::function<void()> ([s = shared, since, code, codeVerifier, redirectUri, callback] {
        // Given up before it ran: nothing is sent.
        if (s->currentGeneration() != since)
        {
            deliver (s, callback, Result<Nothing>::failure (0, signInSupersededMessage));
            return;
        }
        currentRequestGroup = codeExchangeWork;
        const auto response = s->exchange (s->tokenRequest ({ { "grant_type", "authorization_code" },
                                                              { "code", code },
                                                              { "code_verifier", codeVerifier },
                                                              { "redirect_uri", redirectUri },
                                                              { "client_id", s->config.clientId } }));
        currentRequestGroup = 0;
        if (response.isTransportFailure())
        {
            deliver (s, callback, Result<Nothing>::failure (transportError (response)));
            return;
        }
        if (! response.hasSuccessStatus())
        {
            deliver (s, callback, Result<Nothing>::failure (statusError (response)));
            return;
        }
        const auto tokens = signin::readTokenReply (response.body.getData(), response.body.getSize(),
                                                    ProgramClock::wallClockReading());
        if (! tokens.has_value())
        {
            deliver (s, callback, Result<Nothing>::failure (response.status, unreadableReply));
            return;
        }
        switch (s->storeTokensIf (*tokens, since, true, true))
        {
            case Shared::StoreOutcome::stored:
                deliver (s, callback, Result<Nothing>::success ({}));
                return;
            case Shared::StoreOutcome::superseded:
                deliver (s, callback, Result<Nothing>::failure (0, signInSupersededMessage));
                return;
            case Shared::StoreOutcome::notSaved:
                // Not kept: a sign-in that the next start would not know is
                // no sign-in to report as done.
                s->storeTokensIf ({}, s->currentGeneration(), false, true);
                deliver (s, callback, Result<Nothing>::failure (0, signInNotSavedMessage));
                return;
        }
    }));
}

template <typename Value>
void Client::addRequestJob (RequestGroup& group, Callback<Value> callback,
                            std::function<void (const std::shared_ptr<Shared>&, const Callback<Value>&)> work)
{
    const int id = bindGroup (group);
    ++*group.pending;
    Callback<Value> counted;
    if (callback != nullptr)
        counted = [pending = group.pending, callback = std::move (callback)] (const Result<Value>& result) {
            --*pending;
            callback (result);
        };
    else
        counted = [pending = group.pending] (const Result<Value>&) { --*pending; };
    requestPool.addJob (new RequestJob (shared, id, [work = std::move (work), counted] (const std::shared_ptr<Shared>& s) {
                            work (s, counted);
                        }),
                        true);
}

int Client::bindGroup (RequestGroup& group)
{
    const auto bound = group.shared.lock();
    if (bound == shared && group.id > 0 && shared->isGroupLive (group.id))
        return group.id;
    // A group that went to another client leaves its requests there.
    if (bound != shared)
        group.cancel();
    group.shared = shared;
    group.id = shared->openGroup();
    group.pending = std::make_shared<int> (0);
    return group.id;
}

void Client::cancelRequestGroups (const std::vector<int>& groups)
{
    // First the flags of all the groups, so that a job the pool starts
    // meanwhile (on a thread an ended exchange of one of them freed) sends
    // nothing; then the jobs still queued go, and the running ones, whose
    // exchanges end at once, are not waited for.
    shared->cancelGroups (groups);
    for (const int group : groups)
        if (group > 0)
            WebRequestGroups::removeQueuedJobs (requestPool, group);
}

//==============================================================================
RequestOwner::RequestOwner (RequestOwner* p) : parent (p)
{
    if (parent != nullptr)
        parent->enrolments.push_back ({ nullptr, this });
}

RequestOwner::~RequestOwner()
{
    for (const auto& e : enrolments)
    {
        if (e.group != nullptr)
            e.group->owner = nullptr;
        if (e.owner != nullptr)
            e.owner->parent = nullptr;
    }
    if (parent != nullptr)
        parent->leave (this);
}

void RequestOwner::leave (const void* member)
{
    enrolments.erase (std::remove_if (enrolments.begin(), enrolments.end(),
                                      [member] (const Enrolment& e) { return e.group == member || e.owner == member; }),
                      enrolments.end());
}

void RequestOwner::collect (std::vector<NamedRequestGroup>& groups) const
{
    for (const auto& e : enrolments)
    {
        if (e.group != nullptr)
            groups.push_back ({ e.group->kind, e.group });
        else if (e.owner != nullptr)
            e.owner->collect (groups);
    }
}

std::vector<NamedRequestGroup> RequestOwner::getRequestGroups() const
{
    std::vector<NamedRequestGroup> groups;
    collect (groups);
    return groups;
}

void RequestOwner::cancelAll()
{
    std::vector<RequestGroup*> groups;
    for (const auto& named : getRequestGroups())
        groups.push_back (named.group);
    RequestGroup::cancelTogether (groups);
}

bool RequestOwner::isWaiting() const
{
    for (const auto& named : getRequestGroups())
        if (named.group->isWaiting())
            return true;
    return false;
}

//==============================================================================
RequestGroup::RequestGroup (RequestOwner& o, const char* k) : owner (&o), kind (k != nullptr ? k : "")
{
    owner->enrolments.push_back ({ this, nullptr });
}

RequestGroup::~RequestGroup()
{
    cancel();
    if (owner != nullptr)
        owner->leave (this);
}

bool RequestGroup::isWaiting() const
{
    if (pending == nullptr || *pending <= 0)
        return false;
    // A group the client withdrew (a sign-out) waits for nothing more.
    const auto s = shared.lock();
    return s != nullptr && s->alive && s->isGroupLive (id);
}

void RequestGroup::cancel()
{
    cancelTogether ({ this });
}

void RequestGroup::cancelTogether (std::initializer_list<RequestGroup*> groups)
{
    cancelTogether (std::vector<RequestGroup*> (groups));
}

void RequestGroup::cancelTogether (const std::vector<RequestGroup*>& groups)
{
    // The groups of one client go to it in one step.
    std::vector<std::pair<Client*, std::vector<int>>> byClient;
    for (auto* group : groups)
    {
        if (group->id > 0)
            if (auto s = group->shared.lock(); s != nullptr && s->alive && s->owner != nullptr)
            {
                auto it = std::find_if (byClient.begin(), byClient.end(), [&s] (const auto& entry) { return entry.first == s->owner; });
                if (it == byClient.end())
                    it = byClient.insert (byClient.end(), { s->owner, {} });
                it->second.push_back (group->id);
            }
        group->id = 0;
        group->pending.reset();
    }
    for (const auto& [client, ids] : byClient)
        client->cancelRequestGroups (ids);
}

//==============================================================================
void Client::getCurrentUser (RequestGroup& group, Callback<User> callback)
{
    addRequestJob<User> (group, std::move (callback), [] (const std::shared_ptr<Shared>& s, const Callback<User>& callback) {
        deliver (s, callback, s->fetch<User> ("/user", replies::readUser));
    });
}

void Client::getTaxonomyPage (RequestGroup& group, const juce::String& path, const ListQuery& query, Callback<Page<Taxonomy>> callback)
{
    const auto pathAndQuery = path + listQueryText (query);
    addRequestJob<Page<Taxonomy>> (group, std::move (callback), [pathAndQuery] (const std::shared_ptr<Shared>& s, const Callback<Page<Taxonomy>>& callback) {
        deliver (s, callback, s->fetch<Page<Taxonomy>> (pathAndQuery, replies::readTaxonomyPage));
    });
}

void Client::getTags (RequestGroup& group, const ListQuery& query, Callback<Page<Taxonomy>> callback)
{
    getTaxonomyPage (group, "/tags", query, std::move (callback));
}

void Client::getMakes (RequestGroup& group, const ListQuery& query, Callback<Page<Taxonomy>> callback)
{
    getTaxonomyPage (group, "/makes", query, std::move (callback));
}

void Client::getUsers (RequestGroup& group, const ListQuery& query, Callback<Page<PublicUser>> callback)
{
    const auto pathAndQuery = "/users" + listQueryText (query);
    addRequestJob<Page<PublicUser>> (group, std::move (callback), [pathAndQuery] (const std::shared_ptr<Shared>& s, const Callback<Page<PublicUser>>& callback) {
        deliver (s, callback, s->fetch<Page<PublicUser>> (pathAndQuery, replies::readPublicUserPage));
    });
}

void Client::getTonePage (RequestGroup& group, const juce::String& path, const ToneListQuery& query, Callback<Page<Tone>> callback)
{
    const auto pathAndQuery = path + Query()
                                         .addIfPositive ("page", query.page)
                                         .addIfPositive ("page_size", query.page_size)
                                         .addIfNotEmpty ("gear", query.gear)
                                         .addIfNotEmpty ("query", query.query)
                                         .toString();
    addRequestJob<Page<Tone>> (group, std::move (callback), [pathAndQuery] (const std::shared_ptr<Shared>& s, const Callback<Page<Tone>>& callback) {
        deliver (s, callback, s->fetch<Page<Tone>> (pathAndQuery, replies::readTonePage));
    });
}

void Client::getFavoritedTones (RequestGroup& group, const ToneListQuery& query, Callback<Page<Tone>> callback)
{
    getTonePage (group, "/tones/favorited", query, std::move (callback));
}

void Client::getCreatedTones (RequestGroup& group, const ToneListQuery& query, Callback<Page<Tone>> callback)
{
    getTonePage (group, "/tones/created", query, std::move (callback));
}

void Client::getDownloadedTones (RequestGroup& group, const ToneListQuery& query, Callback<Page<Tone>> callback)
{
    getTonePage (group, "/tones/downloaded", query, std::move (callback));
}

void Client::getLatestTones (RequestGroup& group, Callback<std::vector<Tone>> callback)
{
    addRequestJob<std::vector<Tone>> (group, std::move (callback), [] (const std::shared_ptr<Shared>& s, const Callback<std::vector<Tone>>& callback) {
        deliver (s, callback, s->fetch<std::vector<Tone>> ("/tones/latest", replies::readToneList));
    });
}

void Client::getTrendingTones (RequestGroup& group, const juce::String& gearId, Callback<std::vector<Tone>> callback)
{
    const auto pathAndQuery = "/tones/trending" + Query().addIfNotEmpty ("gear", gearId).toString();
    addRequestJob<std::vector<Tone>> (group, std::move (callback), [pathAndQuery] (const std::shared_ptr<Shared>& s, const Callback<std::vector<Tone>>& callback) {
        deliver (s, callback, s->fetch<std::vector<Tone>> (pathAndQuery, replies::readToneList));
    });
}

void Client::searchTones (RequestGroup& group, const ToneSearchQuery& query, Callback<Page<Tone>> callback)
{
    Query q;
    q.addIfNotEmpty ("query", query.query)
        .addIfNotEmpty ("sort", query.sort)
        .addJoined ("gears", query.gears, "_")
        .addIfNotEmpty ("format", query.format)
        .addJoined ("tags", query.tags, "_")
        .addJoined ("makes", query.makes, "_")
        .addJoined ("creators", query.creators, ",");
    if (query.hasArchitecture)
        q.add ("architecture", juce::String (query.architecture));
    if (query.calibratedOnly)
        q.add ("calibrated", "true");
    if (query.verifiedOnly)
        q.add ("verified", "true");
    q.addIfPositive ("page", query.page).addIfPositive ("page_size", query.page_size);

    const auto pathAndQuery = "/tones/search" + q.toString();
    addRequestJob<Page<Tone>> (group, std::move (callback), [pathAndQuery] (const std::shared_ptr<Shared>& s, const Callback<Page<Tone>>& callback) {
        deliver (s, callback, s->fetch<Page<Tone>> (pathAndQuery, replies::readTonePage));
    });
}

void Client::getToneWithModels (RequestGroup& group, int toneId, Callback<ToneWithModels> callback)
{
    addRequestJob<ToneWithModels> (group, std::move (callback), [toneId] (const std::shared_ptr<Shared>& s, const Callback<ToneWithModels>& callback) {
        const auto id = juce::String (toneId);
        auto tone = s->fetch<Tone> ("/tones/" + id, replies::readTone);
        if (! tone.ok)
        {
            deliver (s, callback, Result<ToneWithModels>::failure (tone.error));
            return;
        }

        ToneWithModels result;
        result.tone = std::move (*tone.value);

        for (int pageNumber = 1; pageNumber <= maxModelPages; ++pageNumber)
        {
            const auto pathAndQuery = "/models" + Query()
                                                      .add ("tone_id", id)
                                                      .add ("architecture", "2")
                                                      .add ("page", juce::String (pageNumber))
                                                      .add ("page_size", juce::String (modelPageSize))
                                                      .toString();
            auto page = s->fetch<Page<Model>> (pathAndQuery, replies::readModelPage);
            if (! page.ok)
            {
                deliver (s, callback, Result<ToneWithModels>::failure (page.error));
                return;
            }

            auto& models = page.value->data;
            const bool empty = models.empty();
            for (auto& m : models)
                result.models.push_back (std::move (m));

            const bool totalReached = static_cast<int> (result.models.size()) >= page.value->total;
            const bool lastPage = page.value->total_pages > 0 && pageNumber >= page.value->total_pages;
            if (empty || totalReached || lastPage)
                break;
        }

        deliver (s, callback, Result<ToneWithModels>::success (std::move (result)));
    });
}

void Client::setFavorite (RequestGroup& group, int toneId, bool favourite, Callback<Nothing> callback)
{
    const auto path = "/tones/" + juce::String (toneId) + "/favorite";
    const auto method = favourite ? WebRequest::Method::put : WebRequest::Method::remove;
    addRequestJob<Nothing> (group, std::move (callback), [path, method] (const std::shared_ptr<Shared>& s, const Callback<Nothing>& callback) {
        const auto response = s->authorisedExchange ([&] { return s->apiRequest (method, path); });
        if (response.isTransportFailure())
            deliver (s, callback, Result<Nothing>::failure (transportError (response)));
        else if (! response.hasSuccessStatus())
            deliver (s, callback, Result<Nothing>::failure (statusError (response)));
        else
            deliver (s, callback, Result<Nothing>::success ({}));
    });
}

void Client::addFavorite (int toneId, Callback<Nothing> callback)
{
    setFavorite (edits, toneId, true, std::move (callback));
}

void Client::removeFavorite (int toneId, Callback<Nothing> callback)
{
    setFavorite (edits, toneId, false, std::move (callback));
}

void Client::getToneDownload (RequestGroup& group, int toneId, Callback<ToneDownload> callback)
{
    const auto path = "/tones/" + juce::String (toneId) + "/download";
    addRequestJob<ToneDownload> (group, std::move (callback), [path] (const std::shared_ptr<Shared>& s, const Callback<ToneDownload>& callback) {
        deliver (s, callback, s->fetch<ToneDownload> (path, replies::readToneDownload));
    });
}

//==============================================================================
void Client::downloadModel (RequestGroup& group, const Model& model, Callback<juce::MemoryBlock> callback)
{
    addRequestJob<juce::MemoryBlock> (group, std::move (callback), [model] (const std::shared_ptr<Shared>& s, const Callback<juce::MemoryBlock>& callback) {
        deliver (s, callback, s->download (model));
    });
}

namespace
{
// The extension of a model's cache file, without its dot: that of the
// model's file cut to ASCII letters and digits, at most 12 of them.
juce::String cacheExtension (const Model& model)
{
    juce::String extension;
    for (auto c : Model::fileExtension (model).fromFirstOccurrenceOf (".", false, false))
    {
        if (extension.length() >= 12)
            break;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            extension += juce::String::charToString (c);
    }
    return extension.isNotEmpty() ? "." + extension : juce::String();
}

const char* const unnumberedModelName = "unnumbered-model";
}

juce::File Client::getCacheFile (const juce::File& cacheFolder, const Model& model)
{
    const auto extension = cacheExtension (model);
    // A model without an id has no name of its own in the cache: it gets a
    // file nobody else has, never one that another such model would share.
    if (model.id <= 0)
        return cacheFolder.getNonexistentChildFile (unnumberedModelName, extension, false);
    return cacheFolder.getChildFile (juce::String (model.id) + extension);
}

void Client::downloadModelToCache (RequestGroup& group, const Model& model, Callback<juce::File> callback)
{
    addRequestJob<juce::File> (group, std::move (callback), [model] (const std::shared_ptr<Shared>& s, const Callback<juce::File>& callback) {
        const auto folder = s->config.getModelCacheFolder();
        const bool numbered = model.id > 0;
        auto file = numbered ? getCacheFile (folder, model) : juce::File();
        if (numbered && file.existsAsFile() && file.getSize() > 0)
        {
            deliver (s, callback, Result<juce::File>::success (file));
            return;
        }

        auto data = s->download (model);
        if (! data.ok)
        {
            deliver (s, callback, Result<juce::File>::failure (data.error));
            return;
        }

        // Without an id the free name is taken as the file is written: a
        // name chosen before the download would be free for every such
        // model downloading at the same time.
        const auto error = numbered ? writeMemoryBlockToFile (file, *data.value)
                                    : writeMemoryBlockToNewFile (folder, unnumberedModelName, cacheExtension (model), *data.value, file);
        if (error.isNotEmpty())
        {
            deliver (s, callback, Result<juce::File>::failure (0, "The model could not be saved: " + error));
            return;
        }
        // The file of a model without an id is nobody else's: when its asker
        // has gone, it goes too.
        std::function<void()> dropped;
        if (! numbered)
            dropped = [file] { file.deleteFile(); };
        deliver (s, callback, Result<juce::File>::success (file), dropped);
    });
}
}
