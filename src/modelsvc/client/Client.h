#pragma once

#include <juce_events/juce_events.h>

#include "modelsvc/client/ServiceConfig.h"
#include "modelsvc/client/ServiceRecords.h"

#include <functional>
#include <memory>
#include <vector>

namespace t3k
{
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
// jobs wait in its queue) and delivers its result to the callback it was
// given, once, on the message thread. Results travel through a state that
// the jobs share with the client and that outlives it: a result that arrives
// after the client has gone is dropped, and destroying the client cancels
// the exchanges in flight, removes the waiting jobs and returns without
// calling any callback. A second pool of one thread is kept for the work on
// the sign-in tokens.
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
    // Removes the stored tokens and sends a change message. A refresh or a
    // sign-in that is still running stores nothing afterwards. False when
    // the token file could not be removed.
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
    // tokens, so concurrent requests share one refresh. A refusal from the
    // token endpoint (400 or 401) signs out; a transport failure keeps the
    // tokens and fails the request with status 0.
    static constexpr juce::int64 refreshAheadMs = 60000;

    // GET /api/v1/user.
    void getCurrentUser (Callback<User> callback);
    // GET /api/v1/tags and /api/v1/makes: "page" and "page_size" when
    // positive, "sort" and "query" when not empty.
    void getTags (const ListQuery& query, Callback<Page<Taxonomy>> callback);
    void getMakes (const ListQuery& query, Callback<Page<Taxonomy>> callback);
    // GET /api/v1/users with the same rules.
    void getUsers (const ListQuery& query, Callback<Page<PublicUser>> callback);
    // GET /api/v1/tones/favorited, created or downloaded: "page" and
    // "page_size" when positive, "gear" and "query" when not empty.
    void getFavoritedTones (const ToneListQuery& query, Callback<Page<Tone>> callback);
    void getCreatedTones (const ToneListQuery& query, Callback<Page<Tone>> callback);
    void getDownloadedTones (const ToneListQuery& query, Callback<Page<Tone>> callback);
    // GET /api/v1/tones/latest; the tones of the reply's "data".
    void getLatestTones (Callback<std::vector<Tone>> callback);
    // GET /api/v1/tones/trending, "gear" when the id is not empty.
    void getTrendingTones (const juce::String& gearId, Callback<std::vector<Tone>> callback);
    // GET /api/v1/tones/search with each field of the query that is set.
    void searchTones (const ToneSearchQuery& query, Callback<Page<Tone>> callback);
    // The tone, then its models page by page until the reply's total is
    // reached; one result, with the error of the request that failed.
    void getToneWithModels (int toneId, Callback<ToneWithModels> callback);
    // PUT and DELETE /api/v1/tones/{id}/favorite.
    void addFavorite (int toneId, Callback<Nothing> callback);
    void removeFavorite (int toneId, Callback<Nothing> callback);
    // GET /api/v1/tones/{id}/download.
    void getToneDownload (int toneId, Callback<ToneDownload> callback);

    // A group of requests that are withdrawn together, such as the
    // downloads of one batch. Each call gives a new number; 0 is no group.
    int makeRequestGroup();
    // Withdraws the group's requests: the exchanges in flight are cancelled
    // and end at once, the jobs still waiting in the pool's queue are removed
    // without running, and no callback of the group is called any more.
    // Returns at once, without waiting for the cancelled exchanges to wind
    // up, so the requests made next start at once. Message thread.
    void cancelRequestGroup (int group);

    // GET of the model's model_url, the token sent only when that address is
    // on the service's origin (and dropped when a redirect leaves it). A
    // status of 200 to 299 with a body gives the body; any other status, and
    // an empty body, give an error with the status and "Model download".
    // With a group, cancelRequestGroup withdraws it.
    void downloadModel (const Model& model, Callback<juce::MemoryBlock> callback, int group = 0);
    // The model's file in the model cache folder, downloaded as downloadModel
    // does when it is not there yet. Written through a temporary sibling, so
    // a failed write leaves no partial file. A model without an id has no
    // file of its own in the cache: it is downloaded each time and written
    // to a free name ("unnumbered-model", then "unnumbered-model2" ...)
    // chosen as the file is written, so two such models saved at once never
    // share one file.
    void downloadModelToCache (const Model& model, Callback<juce::File> callback);

    // The cache file of a model: the model id and, when the model's file has
    // an extension, "." and that extension cut to ASCII letters and digits,
    // at most 12 of them. For a model without an id, a name that is free now
    // (downloadModelToCache chooses its own as it writes).
    static juce::File getCacheFile (const juce::File& cacheFolder, const Model& model);

    // The pool for the work on the sign-in tokens (one thread).
    juce::ThreadPool& getTokenPool() noexcept { return tokenPool; }

    struct Shared;
    class RequestJob;

private:
    void addRequestJob (std::function<void (const std::shared_ptr<Shared>&)> work, int group = 0);
    void getTonePage (const juce::String& path, const ToneListQuery& query, Callback<Page<Tone>> callback);
    void getTaxonomyPage (const juce::String& path, const ListQuery& query, Callback<Page<Taxonomy>> callback);
    void setFavorite (int toneId, bool favourite, Callback<Nothing> callback);

    std::shared_ptr<Shared> shared;
    int lastRequestGroup = 0;
    juce::ThreadPool requestPool { requestThreads };
    juce::ThreadPool tokenPool { 1 };

    JUCE_DECLARE_NON_COPYABLE (Client)
};
}
