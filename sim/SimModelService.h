#pragma once

#include "sim/SimWebServer.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

// The simulated TONE3000 model service on a SimWebServer: its API under
// "/api/v1" and the model files it hands out. A client reaches it with the
// service's base address as its API and web address.
//
// It holds generated content: creators, tones with every field the client
// reads (and the metadata the screens read from the raw objects), models
// whose files are small ".nam" documents, tags and makes, the signed-in
// account with its favourites. Every API route answers 401 without a valid
// token (issueToken), except the catalogue when Options::openCatalogue is
// set; files on its own origin need the token too. Switches make every API
// request answer 429 or 500, make trending a bare array, and let the account
// download tone zips. Thread-safe: routes run on the server's threads.
class SimModelService
{
public:
    struct Options
    {
        int creators = 12;
        int tones = 60;
        juce::uint32 seed = 3000;
        // The catalogue (search, listings, tones, models, tags, makes,
        // creators) answers without a token: the simulated program has no
        // sign-in yet.
        bool openCatalogue = false;
        // The demonstration program's catalogue: every gear type and both
        // formats, no tone with pages of models, an account with more links,
        // every cover and avatar drawn when the service starts, two pages of
        // favourites, more downloaded tones, and two more tags and makes per
        // tone (lists of more than 40).
        bool demonstration = false;
        // When set, the tokens the service has issued are kept in this file
        // and read back when a service starts over it, as a real service
        // remembers its sessions from one start of the program to the next.
        juce::File tokenFile;

        // About thirty tones by eight creators, as the demonstration
        // program shows them.
        static Options demonstrationCatalogue();
    };

    // A tone with this many models is always among the tones: its models
    // take three pages of 100.
    static constexpr int manyModelsCount = 230;

    SimModelService();
    explicit SimModelService (const Options& options);
    ~SimModelService();

    SimWebServer& getServer() noexcept { return *server; }
    // The address of the service and of its web site.
    juce::String getBaseUrl() const { return baseUrl; }

    // A new access token the service accepts.
    juce::String issueToken();
    void revokeTokens();

    // Sign-in. The authorisation page ("/api/v1/oauth/authorize") answers
    // a 302 to the redirect_uri as scripted here; the token endpoint
    // ("/api/v1/oauth/token") takes each code once, checks SHA-256 of the
    // verifier against the challenge, and rotates refresh tokens.
    enum class AuthorizeAnswer { grant, deny, wrongState, noCode, cancel };
    void setAuthorizeAnswer (AuthorizeAnswer answer, const juce::String& toneId = "4242");
    // The token endpoint refuses every grant with 400.
    void setTokenRefusal (bool on);
    // Token replies leave out the refresh token.
    void setTokenReplyWithoutRefresh (bool on);
    // The lifetime the token endpoint gives access tokens ("expires_in").
    void setAccessTokenLifetime (int seconds);
    // The access tokens handed out so far stop working (refresh tokens stay).
    void expireAccessTokens();
    int getRefreshCount() const;
    int getCodeExchangeCount() const;

    // The next request of the path (the API's, e.g. "/api/v1/tones/created",
    // the token endpoint "/api/v1/oauth/token", or a model file's)
    // is answered as usual, but its answer waits until the returned event is
    // signalled (at most SimWebServer::maxGateMs). Holds of one path are used
    // in the order they were asked for.
    std::shared_ptr<juce::WaitableEvent> holdNext (const juce::String& path);
    // "/api/v1/user" answers this object instead of the generated account;
    // a void var restores the account.
    void setAccountReply (const juce::var& account);

    void setRateLimited (bool on);
    void setFailing (bool on);
    void setTrendingAsBareArray (bool on);
    void setPartner (bool on);
    // model_url addresses start with this base (another server's), or with
    // the service's own when empty.
    void setModelFileBase (const juce::String& baseUrl);
    // A handler that serves the model files without a token, for another
    // server.
    SimWebServer::Handler makeFileHandler();

    // Images, served without a token: a tone's cover at
    // "/files/images/<tone id>.<ext>" (PNG 640 x 480, JPEG 480 x 640 or GIF
    // 360 x 360, by the tone's id: coverExtension), a creator's avatar at
    // "/files/images/avatar-<index>.png", and under "/files/images/bad/" the
    // replies an image fetch must survive: "corrupt.png" (noise after the
    // header), "short.png" (4 bytes), "error-page.png" (an HTML page with
    // status 200), "huge.png" (a PNG whose header declares 60000 x 60000) and
    // "slow.jpg" (a cover held back for the slow image delay, or until the
    // peer gives up). Any other image address answers 404.
    juce::String getImageUrl (const juce::String& name) const { return getBaseUrl() + "/files/images/" + name; }
    static juce::String coverExtension (int toneId);
    void setSlowImageDelay (int ms);

    // The bytes served for a model; empty for an unknown id.
    juce::MemoryBlock getModelFile (int modelId) const;

    std::vector<int> getToneIds() const;
    std::vector<int> getModelIds (int toneId) const;
    int getToneWithManyModels() const;
    int getIrTone() const;
    bool isFavorite (int toneId) const;
    juce::String getAccountUsername() const;
    void removeTone (int toneId);
    // The account's favourites become these tones (listed in catalogue
    // order).
    void setFavourites (const std::vector<int>& toneIds);
    // The tone's format ("nam", "ir", "aida-x", ...); its models stay.
    void setToneFormat (int toneId, const juce::String& format);
    // The tone's image addresses from now on, in order (the first is the
    // cover); an empty list gives a tone without images.
    void setToneImages (int toneId, const juce::StringArray& urls);

private:
    struct Creator
    {
        juce::String username, displayName, bio;
        bool verified = false;
    };

    struct SimModel
    {
        int id = 0;
        int toneId = 0;
        juce::String name;
        juce::String size;
        int architectureVersion = 2;
        bool architectureAsText = false;
        bool calibrated = false;
        int epochs = 0;
        juce::String captureType;
        double esrFull = 0, esrLite = 0;
    };

    struct SimTone
    {
        int id = 0;
        int creator = 0;
        juce::String title, description, gear, format, license, published;
        juce::StringArray tags, makes;
        int downloads = 0, favorites = 0, irs = 0;
        bool hasVideo = false;
        std::vector<SimModel> models;
    };

    void generate();
    void drawAllImages();
    SimWebServer::Reply route (const SimWebServer::Request& request);
    SimWebServer::Reply routeApi (const SimWebServer::Request& request, const juce::String& path);
    SimWebServer::Reply serveFile (const juce::String& path);
    SimWebServer::Reply serveImage (const juce::String& name);
    // The web site's pages that the screens open in the browser: the tone
    // list, a tone, a creator, and a tone's models as a zip.
    SimWebServer::Reply serveWebPage (const juce::String& path);
    bool hasValidToken (const SimWebServer::Request& request) const;
    SimWebServer::Reply authorize (const SimWebServer::Request& request);
    SimWebServer::Reply token (const SimWebServer::Request& request);
    SimWebServer::Reply issuePair();

    juce::var toneJson (const SimTone& tone) const;
    juce::var modelJson (const SimModel& model) const;
    juce::var creatorJson (int creator, bool withCounts) const;
    juce::var accountJson() const;
    const SimTone* findTone (int id) const;
    const SimModel* findModel (int id) const;
    juce::String modelUrl (const SimModel& model) const;

    Options options;
    mutable juce::CriticalSection lock;
    std::vector<Creator> creators;
    std::vector<SimTone> tones;
    std::set<int> favourites;
    std::set<int> downloaded;
    std::set<juce::String> tokens;
    int tokenCounter = 0;

    struct PendingCode
    {
        juce::String challenge, redirectUri, clientId;
    };
    std::map<juce::String, PendingCode> codes;
    std::set<juce::String> refreshTokens;
    // Writes the issued tokens to options.tokenFile (when set); with lock held.
    // Another program's service may share the file: under a lock between
    // the programs, what the file holds now is read back first, so that the
    // sessions the other one issued stay and only those this one retired go.
    void saveTokens();
    // Adds the sessions the file holds, but those this service retired.
    void loadTokens();
    // Retires tokens: they leave the sets and, at the next save, the file.
    void retireAccessTokens();
    std::set<juce::String> retiredAccess, retiredRefresh;
    AuthorizeAnswer authorizeAnswer = AuthorizeAnswer::grant;
    juce::String authorizeToneId = "4242";
    bool tokenRefusal = false, tokenWithoutRefresh = false;
    int accessTokenSeconds = 3600;
    int refreshCount = 0, codeExchangeCount = 0;
    bool rateLimited = false, failing = false, trendingBare = false, partner = false;
    juce::String modelFileBase;
    int manyModelsTone = 0, irTone = 0;
    int slowImageDelayMs = 60000;
    std::vector<std::pair<juce::String, std::shared_ptr<juce::WaitableEvent>>> holds;
    juce::var accountReply;
    std::map<int, juce::StringArray> toneImages;           // set by setToneImages

    std::unique_ptr<SimWebServer> server;
    // Kept apart from the server: a request still being answered while the
    // server stops (in the destructor) builds addresses from it.
    juce::String baseUrl;

    JUCE_DECLARE_NON_COPYABLE (SimModelService)
};
