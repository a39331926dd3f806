#pragma once

#include <juce_events/juce_events.h>

#include "modelsvc/client/ServiceConfig.h"
#include "modelsvc/client/ServiceRecords.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace t3k
{
struct ClientShared;
class Client;

class RequestGroup;

// A request group with the kind of request it carries, as its owner names
// it.
struct NamedRequestGroup
{
    const char* kind;
    RequestGroup* group;
};

// What asks for requests and owns their groups: a view, a screen, a section
// of one, a row. A group is made with its owner and enrols with it for its
// life; an owner may be made under another owner (a row under the screen
// that shows it) and enrols with that one the same way. Closing, hiding and
// signing out withdraw what the owner's live enrolments wait for, walking
// them, so a group added to an owner is withdrawn and named with the others
// without being listed anywhere. An owner that goes before its groups lets
// them go free. Message thread only.
class RequestOwner
{
public:
    explicit RequestOwner (RequestOwner* parent = nullptr);
    ~RequestOwner();

    // The live groups of the owner and of the owners under it, in the order
    // they enrolled, each with its kind.
    std::vector<NamedRequestGroup> getRequestGroups() const;
    // Withdraws the requests of every one of those groups, as one step
    // (RequestGroup::cancelTogether).
    void cancelAll();
    // Whether a request of one of those groups is still on its way.
    bool isWaiting() const;

private:
    friend class RequestGroup;
    // A group or an owner under this one, in the order they enrolled.
    struct Enrolment
    {
        RequestGroup* group = nullptr;
        RequestOwner* owner = nullptr;
    };
    void collect (std::vector<NamedRequestGroup>& groups) const;
    void leave (const void* member);

    RequestOwner* parent = nullptr;
    std::vector<Enrolment> enrolments;

    JUCE_DECLARE_NON_COPYABLE (RequestOwner)
};

// The requests of one asker (a listing, a tone page, a batch of downloads, a
// row of a screen), withdrawn together. Every request of the client is sent
// in a group: the asker owns the group and cancels it when the requests are
// superseded (a new search, another tone, Back, another page) and when it
// closes or hides (through its RequestOwner); destroying the group cancels
// it too. Signing out (Client::signOut) withdraws every group of the client.
// Cancelling ends the group's exchanges in flight at once, removes its jobs
// still waiting in the client's queue without running them, and drops every
// result of them not yet delivered. The group then starts afresh with the
// next request sent in it.
//
// A group is made with its owner and the kind of request it carries, and is
// bound to the first client a request of it goes to. Message thread only.
class RequestGroup
{
public:
    RequestGroup (RequestOwner& owner, const char* kind);
    ~RequestGroup();

    const char* getKind() const noexcept { return kind; }

    void cancel();
    // Cancels the groups as one: each group is cancelled before any
    // exchange of them ends, so that a request thread the first one frees
    // does not start a queued job of another and send it (the asker that
    // withdraws several loads at once, on closing or hiding, sends nothing
    // more).
    static void cancelTogether (std::initializer_list<RequestGroup*> groups);
    static void cancelTogether (const std::vector<RequestGroup*>& groups);
    // Whether a request of the group is still on its way (sent, its result
    // not yet delivered, the group not withdrawn).
    bool isWaiting() const;

private:
    friend class Client;
    friend class RequestOwner;
    RequestOwner* owner = nullptr;
    const char* const kind;
    std::weak_ptr<ClientShared> shared;
    int id = 0;
    // Requests of the current run of the group not yet delivered; a new
    // counter for each run, so that a cancelled run's late count does not
    // reach the next one.
    std::shared_ptr<int> pending;

    JUCE_DECLARE_NON_COPYABLE (RequestGroup)
};

// The tokens a client sends with its requests, held in memory.
struct TokenSet
{
    juce::String accessToken;
    juce::String refreshToken;
    juce::int64 expiresAtMs = 0;   // wall clock, milliseconds since 1970
};

// The client of the TONE3000 web service.
//
// Every operation runs on the client's request pool (four threads; further
// jobs wait in its queue) in the request group it is given, and delivers its
// result to the callback it was given, once, on the message thread, unless
// the group was cancelled meanwhile: then nothing is delivered. Results
// travel through a state that the jobs share with the client and that
// outlives it: a result that arrives after the client has gone is dropped,
// and destroying the client cancels the exchanges of the groups in flight,
// removes the waiting jobs and returns without calling any callback. A second
// pool of one thread is kept for the work on the sign-in tokens: the code
// exchange and the refresh belong to no group, so no asker's cancel can cut
// them, and the client's end lets the one already sent finish within
// apiTimeoutMs and stores the tokens it brings (the service retires a
// refresh token as it takes the refresh).
//
// The first client made becomes the process-wide current client until it is
// destroyed. The client reads the service configuration when it is made.
// Requests to the service's own origin carry the access token; no other host
// ever sees it.
class Client : public juce::ChangeBroadcaster
{
public:
    template <typename Value>
    using Callback = std::function<void (const Result<Value>&)>;

    static constexpr int requestThreads = 4;
    static constexpr juce::int64 maxModelBytes = 64 * 1024 * 1024;
    // getToneWithModels reads the models in pages of this size, at most
    // maxModelPages of them.
    static constexpr int modelPageSize = 100;
    static constexpr int maxModelPages = 20;
    static constexpr int connectionTimeoutMs = 15000;
    // The longest one exchange may take: a request of the API, a model file.
    static constexpr int apiTimeoutMs = 60000;
    static constexpr int downloadTimeoutMs = 600000;

    Client();
    explicit Client (const ServiceConfig& config);
    ~Client() override;

    // The first client made while none was current; nullptr when none lives.
    static Client* getCurrent() noexcept;

    const ServiceConfig& getConfig() const noexcept;

    // The tokens the requests carry, in memory only (nothing stored, no
    // change message).
    void setTokens (const TokenSet& tokens);
    TokenSet getTokens() const;

    // Both the access and the refresh token are there.
    bool isSignedIn() const;
    // Withdraws every request group's requests (those of every asker: the
    // account's requests end with it), removes the stored tokens and sends a
    // change message. A refresh or a sign-in that is still running stores
    // nothing afterwards. False when the token file could not be removed.
    bool signOut();
    // A sign-in whose code exchange may still be running was given up: its
    // tokens are not stored.
    void abandonSignIn();
    // A refresh whose new tokens could not be saved on this computer keeps
    // them in memory (the service has retired the old pair), sends a change
    // message and is held here until taken: true once per such refresh, so
    // that the listener that takes it tells the user, once, that the next
    // start will ask to sign in again.
    bool takeUnsavedRefresh();

    // Exchanges a sign-in code for tokens on the token pool (POST form to
    // /api/v1/oauth/token, no client secret). The tokens are stored before
    // they are used and a change message goes out; a failed exchange, or a
    // reply without both tokens, delivers an error.
    void exchangeAuthorizationCode (const juce::String& code, const juce::String& codeVerifier,
                                    const juce::String& redirectUri, Callback<Nothing> callback);

    // Requests refresh the tokens this long before they expire, and once
    // after a 401. Refreshes are single-flight: the service rotates refresh
    // tokens, so concurrent requests share one refresh. It runs on the token
    // pool, outside every group: a request whose group is cancelled while it
    // waits for the refresh stops waiting at once, and the refresh runs on to
    // its end and keeps the new tokens. A refusal from the token endpoint
    // (400 or 401) signs out; a transport failure keeps the tokens and fails
    // the request with status 0.
    static constexpr juce::int64 refreshAheadMs = 60000;

    // GET /api/v1/user.
    void getCurrentUser (RequestGroup& group, Callback<User> callback);
    // GET /api/v1/tags and /api/v1/makes: "page" and "page_size" when
    // positive, "sort" and "query" when not empty.
    void getTags (RequestGroup& group, const ListQuery& query, Callback<Page<Taxonomy>> callback);
    void getMakes (RequestGroup& group, const ListQuery& query, Callback<Page<Taxonomy>> callback);
    // GET /api/v1/users with the same rules.
    void getUsers (RequestGroup& group, const ListQuery& query, Callback<Page<PublicUser>> callback);
    // GET /api/v1/tones/favorited, created or downloaded: "page" and
    // "page_size" when positive, "gear" and "query" when not empty.
    void getFavoritedTones (RequestGroup& group, const ToneListQuery& query, Callback<Page<Tone>> callback);
    void getCreatedTones (RequestGroup& group, const ToneListQuery& query, Callback<Page<Tone>> callback);
    void getDownloadedTones (RequestGroup& group, const ToneListQuery& query, Callback<Page<Tone>> callback);
    // GET /api/v1/tones/latest; the tones of the reply's "data".
    void getLatestTones (RequestGroup& group, Callback<std::vector<Tone>> callback);
    // GET /api/v1/tones/trending, "gear" when the id is not empty.
    void getTrendingTones (RequestGroup& group, const juce::String& gearId, Callback<std::vector<Tone>> callback);
    // GET /api/v1/tones/search with each field of the query that is set.
    void searchTones (RequestGroup& group, const ToneSearchQuery& query, Callback<Page<Tone>> callback);
    // The tone, then its models page by page until the reply's total is
    // reached; one result, with the error of the request that failed.
    void getToneWithModels (RequestGroup& group, int toneId, Callback<ToneWithModels> callback);
    // PUT and DELETE /api/v1/tones/{id}/favorite. A favourite is the user's
    // own change: it goes in the client's group of edits, which no screen
    // cancels (closing the tone it was made on does not take it back); only
    // the client's end does.
    void addFavorite (int toneId, Callback<Nothing> callback);
    void removeFavorite (int toneId, Callback<Nothing> callback);
    // GET /api/v1/tones/{id}/download.
    void getToneDownload (RequestGroup& group, int toneId, Callback<ToneDownload> callback);

    // GET of the model's model_url, the token sent only when that address is
    // on the service's origin (and dropped when a redirect leaves it). A
    // status of 200 to 299 with a body gives the body; any other status, and
    // an empty body, give an error with the status and "Model download".
    void downloadModel (RequestGroup& group, const Model& model, Callback<juce::MemoryBlock> callback);
    // The model's file in the model cache folder, downloaded as downloadModel
    // does when it is not there yet. Written through a temporary sibling, so
    // a failed write leaves no partial file. A model without an id has no
    // file of its own in the cache: it is downloaded each time and written
    // to a free name ("unnumbered-model", then "unnumbered-model2" ...)
    // chosen as the file is written, so two such models saved at once never
    // share one file. That file is the asker's to remove once it has used
    // it; when its result is dropped (the group cancelled) the client
    // removes it.
    void downloadModelToCache (RequestGroup& group, const Model& model, Callback<juce::File> callback);

    // The cache file of a model: the model id and, when the model's file has
    // an extension, "." and that extension cut to ASCII letters and digits,
    // at most 12 of them. For a model without an id, a name that is free now
    // (downloadModelToCache chooses its own as it writes).
    static juce::File getCacheFile (const juce::File& cacheFolder, const Model& model);

    // The pool for the work on the sign-in tokens (one thread).
    juce::ThreadPool& getTokenPool() noexcept { return tokenPool; }

    using Shared = ClientShared;
    class RequestJob;

private:
    friend class RequestGroup;

    // Queues the work in the group; the callback it is handed counts the
    // group's requests still on their way.
    template <typename Value>
    void addRequestJob (RequestGroup& group, Callback<Value> callback,
                        std::function<void (const std::shared_ptr<Shared>&, const Callback<Value>&)> work);
    // The group's number for this client, a new one when the group has none
    // or its last one was cancelled.
    int bindGroup (RequestGroup& group);
    // Withdraws the groups' requests: the exchanges in flight end at once,
    // the jobs still queued are removed, no callback of them is called any
    // more. Returns at once, without waiting for the cancelled exchanges to
    // wind up, so the requests made next start at once.
    void cancelRequestGroups (const std::vector<int>& groups);
    void getTonePage (RequestGroup& group, const juce::String& path, const ToneListQuery& query, Callback<Page<Tone>> callback);
    void getTaxonomyPage (RequestGroup& group, const juce::String& path, const ListQuery& query, Callback<Page<Taxonomy>> callback);
    void setFavorite (RequestGroup& group, int toneId, bool favourite, Callback<Nothing> callback);

    std::shared_ptr<Shared> shared;
    // The client's own group of the user's edits (favourites).
    RequestOwner ownRequests;
    RequestGroup edits { ownRequests, "favourite" };
    juce::ThreadPool requestPool { requestThreads };
    juce::ThreadPool tokenPool { 1 };

    JUCE_DECLARE_NON_COPYABLE (Client)
};
}
