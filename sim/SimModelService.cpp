#include "sim/SimModelService.h"

#include "sim/SimImages.h"

#include "platform/BoundedFileRead.h"
#include "platform/WebRequest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace
{
// The bytes of every image the service hands out, by file name. What a name
// holds depends on the name alone, so one store serves every service of the
// process: each image is drawn and coded once, not once per service.
class ImageFiles
{
public:
    static ImageFiles& get()
    {
        static ImageFiles files;
        return files;
    }

    // The name's bytes, made by make() the first time they are asked for.
    juce::MemoryBlock find (const juce::String& name, const std::function<juce::MemoryBlock()>& make)
    {
        const juce::ScopedLock sl (lock);
        auto found = files.find (name);
        if (found == files.end())
            found = files.emplace (name, make()).first;
        return found->second;
    }

private:
    juce::CriticalSection lock;
    std::map<juce::String, juce::MemoryBlock> files;
};

using Request = SimWebServer::Request;
using Reply = SimWebServer::Reply;

const char* const makeNames[] = { "Brightwater", "Korvane", "Elmstead", "Quillon", "Harrowgate", "Vantor", "Osric", "Lumen Row" };
const char* const ampNames[] = { "Fifty", "K100", "Plexiglass", "Twin Reverie", "Deluxe Ember", "Stack 800", "Copperhead", "Midnight 30" };
const char* const pedalNames[] = { "Green Gate", "Fuzz Engine", "Klover", "Blue Cat", "Tape Hollow" };
const char* const tagNames[] = { "clean", "crunch", "high-gain", "edge-of-breakup", "fuzz", "overdrive", "bass", "ambient", "metal", "blues" };
// The gears the browser lets a search choose: every tone is of one of them.
const char* const gearIds[] = { "amp", "amp-cab", "pedal", "outboard", "experimental" };
// Every gear type the screens filter by, and the full rigs beside them.
const char* const demonstrationGearIds[] = { "amp", "amp-cab", "pedal", "outboard", "cab", "space", "experimental", "full-rig" };
// The demonstration catalogue's further tags and makes: two of each per
// tone, enough for lists of 40.
const char* const demonstrationTagWords[][2] = { { "warm", "lead" }, { "bright", "rhythm" }, { "dark", "drive" }, { "vintage", "boost" },
                                                 { "modern", "stack" }, { "tight", "combo" }, { "loose", "chime" }, { "smooth", "grit" } };
const char* const demonstrationMakeParts[][2] = { { "Ash", "wick" }, { "Bell", "mere" }, { "Cor", "ridge" }, { "Dun", "ford" },
                                                  { "Ever", "stone" }, { "Fal", "vale" }, { "Glen", "holt" }, { "Hal", "brook" } };

// Entry n of 64 made-up words: first part n / 8 and second part n % 8.
juce::String demonstrationWord (const char* const (&parts)[8][2], int n, const char* joint)
{
    const auto& first = parts[static_cast<size_t> ((n / 8) % 8)];
    const auto& second = parts[static_cast<size_t> (n % 8)];
    return juce::String (first[0]) + joint + second[1];
}

const char* const sizes[] = { "standard", "lite", "feather", "nano" };
const char* const captureTypes[] = { "di", "reamp", "mic" };
const char* const creatorNames[][2] = {
    { "demo-player", "Demo Player" },     { "ampwright", "The Ampwright" },   { "tubeforge", "Tube Forge" },
    { "sixstring_sam", "Sixstring Sam" }, { "lowend_lena", "Low End Lena" },  { "captureclub", "Capture Club" },
    { "fuzzfactory", "Fuzz Factory" },    { "valvevault", "Valve Vault" },    { "greyknob", "Grey Knob" },
    { "tonecartographer", "" },           { "ohm_studio", "Ohm Studio" },     { "quietroom", "Quiet Room" },
};

template <size_t N>
const char* pick (const char* const (&names)[N], int index)
{
    return names[static_cast<size_t> (index) % N];
}

juce::var object (std::initializer_list<std::pair<const char*, juce::var>> fields)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [name, value] : fields)
        o->setProperty (name, value);
    return juce::var (o);
}

juce::var namedList (const juce::StringArray& names)
{
    juce::Array<juce::var> list;
    for (const auto& n : names)
        list.add (object ({ { "name", n } }));
    return list;
}

Reply jsonReply (int status, const juce::var& value)
{
    return Reply::json (status, juce::JSON::toString (value, true));
}

Reply messageReply (int status, const juce::String& message)
{
    return jsonReply (status, object ({ { "message", message } }));
}

int fieldInt (const Request& r, const char* name, int otherwise)
{
    const auto text = r.field (name).trim();
    if (text.isEmpty() || ! text.containsOnly ("-0123456789") || text.length() > 9)
        return otherwise;
    return text.getIntValue();
}

// Paging of a listing: the page of the items and the page's fields.
template <typename Item, typename ToJson>
juce::var pageJson (const Request& r, const std::vector<Item>& items, ToJson&& toJson)
{
    const int page = juce::jmax (1, fieldInt (r, "page", 1));
    const int pageSize = juce::jlimit (1, 100, fieldInt (r, "page_size", 25));
    const int total = static_cast<int> (items.size());
    const int totalPages = (total + pageSize - 1) / pageSize;

    juce::Array<juce::var> data;
    for (int i = (page - 1) * pageSize; i < juce::jmin (total, page * pageSize); ++i)
        data.add (toJson (items[static_cast<size_t> (i)]));

    return object ({ { "data", data }, { "page", page }, { "page_size", pageSize }, { "total", total }, { "total_pages", totalPages } });
}

juce::StringArray splitList (const juce::String& text, const char* separator)
{
    juce::StringArray list;
    list.addTokens (text, separator, {});
    list.removeEmptyStrings();
    return list;
}

bool containsText (const juce::String& haystack, const juce::String& needle)
{
    return haystack.containsIgnoreCase (needle);
}

// A model file as the unit takes it: a container of two WaveNet models with
// as many weights as the unit's record holds (1,871 for the small one,
// 12,146 for the large one), which follow from the model id.
juce::String modelFileText (int modelId)
{
    juce::Random random (static_cast<juce::int64> (modelId) * 7919 + 17);
    const auto weights = [&random] (int count) {
        juce::StringArray list;
        for (int i = 0; i < count; ++i)
            list.add (juce::String (random.nextFloat() * 4.0f - 2.0f, 3));
        return "[" + list.joinIntoString (",") + "]";
    };
    return "{\"version\":\"0.7.0\",\"architecture\":\"SlimmableContainer\",\"config\":{\"submodels\":["
           "{\"max_value\":0.5,\"model\":{\"version\":\"0.5.4\",\"architecture\":\"WaveNet\",\"config\":{\"layers\":[]},\"weights\":"
           + weights (1871) + ",\"sample_rate\":48000}},"
           "{\"max_value\":1.0,\"model\":{\"version\":\"0.5.4\",\"architecture\":\"WaveNet\",\"config\":{\"layers\":[]},\"weights\":"
           + weights (12146) + ",\"sample_rate\":48000}}]},\"metadata\":{\"name\":\"Model " + juce::String (modelId) + "\"}}";
}
}

//==============================================================================
SimModelService::SimModelService() : SimModelService (Options()) {}

SimModelService::Options SimModelService::Options::demonstrationCatalogue()
{
    Options o;
    o.creators = 8;
    o.tones = 30;
    o.demonstration = true;
    return o;
}

SimModelService::SimModelService (const Options& o) : options (o)
{
    loadTokens();
    generate();
    if (options.demonstration)
        drawAllImages();
    server = std::make_unique<SimWebServer> ([this] (const Request& r) { return route (r); });
    baseUrl = server->getBaseUrl();
}

void SimModelService::drawAllImages()
{
    for (const auto& t : tones)
    {
        const auto extension = coverExtension (t.id);
        const auto id = t.id;
        ImageFiles::get().find (juce::String (id) + "." + extension, [id, extension] {
            if (extension == "png")
                return SimImages::png (SimImages::drawCover (id, 640, 480));
            if (extension == "jpg")
                return SimImages::jpeg (SimImages::drawCover (id, 480, 640));
            return SimImages::gif (SimImages::drawCover (id, 360, 360));
        });
    }
    for (int i = 0; i < (int) creators.size(); ++i)
        ImageFiles::get().find ("avatar-" + juce::String (i) + ".png",
                                [i] { return SimImages::png (SimImages::drawAvatar (i, 128)); });
}

SimModelService::~SimModelService()
{
    // The server's threads call route() until it has stopped.
    server.reset();
}

void SimModelService::saveTokens()
{
    if (options.tokenFile == juce::File())
        return;
    options.tokenFile.getParentDirectory().createDirectory();
    juce::InterProcessLock fileLock ("SimModelService-" + juce::String::toHexString (options.tokenFile.getFullPathName().hashCode64()));
    const juce::InterProcessLock::ScopedLockType held (fileLock);
    loadTokens();
    juce::StringArray lines;
    for (const auto& t : tokens)
        lines.add ("access " + t);
    for (const auto& t : refreshTokens)
        lines.add ("refresh " + t);
    options.tokenFile.replaceWithText (lines.joinIntoString ("\n"));
}

void SimModelService::retireAccessTokens()
{
    loadTokens();
    retiredAccess.insert (tokens.begin(), tokens.end());
    tokens.clear();
    saveTokens();
}

void SimModelService::loadTokens()
{
    constexpr FileLimit tokenFileLimit { 1024 * 1024, "any token file" };
    juce::String text;
    if (! readTextFileWithin (options.tokenFile, tokenFileLimit, text).ok())
        return;
    juce::StringArray lines;
    lines.addLines (text);
    for (const auto& line : lines)
    {
        const auto kind = line.upToFirstOccurrenceOf (" ", false, false);
        const auto token = line.fromFirstOccurrenceOf (" ", false, false).trim();
        if (token.isEmpty())
            continue;
        if (kind == "access" && retiredAccess.count (token) == 0)
            tokens.insert (token);
        else if (kind == "refresh" && retiredRefresh.count (token) == 0)
            refreshTokens.insert (token);
    }
}

juce::String SimModelService::issueToken()
{
    const juce::ScopedLock sl (lock);
    const auto token = "sim-access-" + juce::String (++tokenCounter) + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    tokens.insert (token);
    saveTokens();
    return token;
}

void SimModelService::revokeTokens()
{
    const juce::ScopedLock sl (lock);
    retireAccessTokens();
}

void SimModelService::setAuthorizeAnswer (AuthorizeAnswer answer, const juce::String& toneId)
{
    const juce::ScopedLock sl (lock);
    authorizeAnswer = answer;
    authorizeToneId = toneId;
}

void SimModelService::setTokenRefusal (bool on)             { const juce::ScopedLock sl (lock); tokenRefusal = on; }
void SimModelService::setTokenReplyWithoutRefresh (bool on) { const juce::ScopedLock sl (lock); tokenWithoutRefresh = on; }
void SimModelService::setAccessTokenLifetime (int seconds)  { const juce::ScopedLock sl (lock); accessTokenSeconds = seconds; }
int SimModelService::getRefreshCount() const                { const juce::ScopedLock sl (lock); return refreshCount; }
int SimModelService::getCodeExchangeCount() const           { const juce::ScopedLock sl (lock); return codeExchangeCount; }

void SimModelService::expireAccessTokens()
{
    const juce::ScopedLock sl (lock);
    retireAccessTokens();
}

namespace
{
// The simulated service's own PKCE check: base64url of SHA-256.
juce::String simChallenge (const juce::String& verifier)
{
    const auto utf8 = verifier.toStdString();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest (utf8.data(), utf8.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return juce::Base64::toBase64 (digest, length).replace ("+", "-").replace ("/", "_").replace ("=", "");
}

juce::String simSecret (const char* prefix, int counter)
{
    return juce::String (prefix) + juce::String (counter) + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
}
}

Reply SimModelService::authorize (const Request& r)
{
    const auto redirectUri = r.field ("redirect_uri");
    if (r.field ("response_type") != "code" || r.field ("code_challenge_method") != "S256"
        || r.field ("code_challenge").isEmpty() || r.field ("client_id").isEmpty() || r.field ("state").isEmpty()
        || ! redirectUri.startsWith ("http://127.0.0.1:") || ! redirectUri.endsWith ("/callback"))
        return messageReply (400, "Bad sign-in request.");

    const auto state = r.field ("state");
    juce::String query;
    const auto add = [&query] (const juce::String& name, const juce::String& value) {
        query << (query.isEmpty() ? "?" : "&") << WebRequest::encodeComponent (name) << "=" << WebRequest::encodeComponent (value);
    };
    const auto newCode = [&] {
        const auto code = simSecret ("sim-code-", ++tokenCounter);
        codes[code] = { r.field ("code_challenge"), redirectUri, r.field ("client_id") };
        return code;
    };
    switch (authorizeAnswer)
    {
        case AuthorizeAnswer::grant:      add ("code", newCode()); add ("state", state); add ("tone_id", authorizeToneId); break;
        case AuthorizeAnswer::deny:       add ("error", "access_denied"); add ("state", state); break;
        case AuthorizeAnswer::wrongState: add ("code", newCode()); add ("state", "forged-" + state); break;
        case AuthorizeAnswer::noCode:     add ("state", state); add ("tone_id", authorizeToneId); break;
        case AuthorizeAnswer::cancel:     add ("canceled", "true"); add ("state", state); break;
    }
    return Reply::redirect (302, redirectUri + query);
}

Reply SimModelService::issuePair()
{
    const auto access = simSecret ("sim-access-", ++tokenCounter);
    tokens.insert (access);
    auto reply = new juce::DynamicObject();
    reply->setProperty ("access_token", access);
    reply->setProperty ("token_type", "Bearer");
    reply->setProperty ("expires_in", accessTokenSeconds);
    if (! tokenWithoutRefresh)
    {
        const auto refresh = simSecret ("sim-refresh-", ++tokenCounter);
        refreshTokens.insert (refresh);
        reply->setProperty ("refresh_token", refresh);
    }
    saveTokens();
    return jsonReply (200, juce::var (reply));
}

Reply SimModelService::token (const Request& r)
{
    std::map<juce::String, juce::String> form;
    for (const auto& [name, value] : r.formFields())
        form.emplace (name, value);
    const auto field = [&form] (const char* name) { const auto f = form.find (name); return f != form.end() ? f->second : juce::String(); };

    // A public client: a secret has no business here.
    if (form.count ("client_secret") > 0 || field ("client_id").isEmpty())
        return jsonReply (400, object ({ { "error", "invalid_client" } }));
    if (tokenRefusal)
        return jsonReply (400, object ({ { "error", "invalid_grant" } }));

    if (field ("grant_type") == "authorization_code")
    {
        const auto pending = codes.find (field ("code"));
        if (pending == codes.end())
            return jsonReply (400, object ({ { "error", "invalid_grant" } }));
        const auto expected = pending->second;
        codes.erase (pending);
        if (simChallenge (field ("code_verifier")) != expected.challenge || field ("redirect_uri") != expected.redirectUri
            || field ("client_id") != expected.clientId)
            return jsonReply (400, object ({ { "error", "invalid_grant" } }));
        ++codeExchangeCount;
        return issuePair();
    }
    if (field ("grant_type") == "refresh_token")
    {
        // A session another program issued since this one started is in
        // the file.
        if (refreshTokens.count (field ("refresh_token")) == 0)
            loadTokens();
        const auto refresh = refreshTokens.find (field ("refresh_token"));
        if (refresh == refreshTokens.end())
            return jsonReply (400, object ({ { "error", "invalid_grant" } }));
        retiredRefresh.insert (*refresh);
        refreshTokens.erase (refresh);
        saveTokens();
        ++refreshCount;
        return issuePair();
    }
    return jsonReply (400, object ({ { "error", "unsupported_grant_type" } }));
}

std::shared_ptr<juce::WaitableEvent> SimModelService::holdNext (const juce::String& path)
{
    const juce::ScopedLock sl (lock);
    auto gate = std::make_shared<juce::WaitableEvent> (true);
    holds.emplace_back (path, gate);
    return gate;
}

void SimModelService::setAccountReply (const juce::var& account)
{
    const juce::ScopedLock sl (lock);
    accountReply = account;
}

void SimModelService::setRateLimited (bool on)         { const juce::ScopedLock sl (lock); rateLimited = on; }
void SimModelService::setFailing (bool on)             { const juce::ScopedLock sl (lock); failing = on; }
void SimModelService::setTrendingAsBareArray (bool on) { const juce::ScopedLock sl (lock); trendingBare = on; }
void SimModelService::setPartner (bool on)             { const juce::ScopedLock sl (lock); partner = on; }

void SimModelService::setModelFileBase (const juce::String& baseUrl)
{
    const juce::ScopedLock sl (lock);
    modelFileBase = baseUrl;
}

SimWebServer::Handler SimModelService::makeFileHandler()
{
    return [this] (const Request& r) {
        if (r.method != "GET")
            return messageReply (404, "Not found");
        return serveFile (r.path);
    };
}

juce::MemoryBlock SimModelService::getModelFile (int modelId) const
{
    const juce::ScopedLock sl (lock);
    if (findModel (modelId) == nullptr)
        return {};
    const auto text = modelFileText (modelId);
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::vector<int> SimModelService::getToneIds() const
{
    const juce::ScopedLock sl (lock);
    std::vector<int> ids;
    for (const auto& t : tones)
        ids.push_back (t.id);
    return ids;
}

std::vector<int> SimModelService::getModelIds (int toneId) const
{
    const juce::ScopedLock sl (lock);
    std::vector<int> ids;
    if (const auto* tone = findTone (toneId))
        for (const auto& m : tone->models)
            ids.push_back (m.id);
    return ids;
}

int SimModelService::getToneWithManyModels() const { return manyModelsTone; }
int SimModelService::getIrTone() const { return irTone; }

bool SimModelService::isFavorite (int toneId) const
{
    const juce::ScopedLock sl (lock);
    return favourites.count (toneId) > 0;
}

juce::String SimModelService::getAccountUsername() const
{
    const juce::ScopedLock sl (lock);
    return creators.front().username;
}

void SimModelService::removeTone (int toneId)
{
    const juce::ScopedLock sl (lock);
    tones.erase (std::remove_if (tones.begin(), tones.end(), [toneId] (const SimTone& t) { return t.id == toneId; }), tones.end());
}

//==============================================================================
void SimModelService::generate()
{
    juce::Random random (static_cast<juce::int64> (options.seed));

    const int creatorCount = juce::jmax (1, options.creators);
    for (int i = 0; i < creatorCount; ++i)
    {
        Creator c;
        const auto* names = creatorNames[static_cast<size_t> (i) % std::size (creatorNames)];
        c.username = juce::String (names[0]) + (i >= 12 ? juce::String (i / 12 + 1) : juce::String());
        c.displayName = names[1];
        c.bio = "Amps, pedals and cabinets captured in " + c.username + "'s room.";
        c.verified = i % 3 == 1;
        creators.push_back (c);
    }

    int nextModelId = 5001;
    const int toneCount = juce::jmax (3, options.tones);
    for (int i = 0; i < toneCount; ++i)
    {
        SimTone t;
        t.id = 1001 + i;
        t.creator = i % creatorCount;
        t.gear = options.demonstration ? pick (demonstrationGearIds, i) : pick (gearIds, i);
        t.format = (options.demonstration ? i % 6 == 5 : i % 9 == 4) ? "ir" : "nam";
        if (t.format == "ir" && options.demonstration)
            t.gear = "ir";

        const auto make = juce::String (pick (makeNames, i / 2));
        const auto name = t.gear == "pedal" ? juce::String (pick (pedalNames, i)) : juce::String (pick (ampNames, i));
        t.title = make + " " + name + (i % 2 == 0 ? " Crunch" : " Clean") + " " + juce::String (i + 1);
        // The service's address is known once the server runs.
        t.description = "Captured at three gain settings through a " + make + " cabinet. More at "
                        + "{base}/about/" + juce::String (t.id) + " and in the notes.";
        t.license = i % 4 == 0 ? "CC-BY-4.0" : "T3K";
        t.published = juce::String::formatted ("2024-%02d-%02dT1%d:00:00Z", 1 + i % 12, 1 + (i * 7) % 28, i % 10);
        t.tags.add (pick (tagNames, i));
        t.tags.add (pick (tagNames, i * 3 + 1));
        t.tags.removeDuplicates (false);
        t.makes.add (make);
        if (options.demonstration)
            for (int n : { 2 * i, 2 * i + 1 })
            {
                t.tags.add (demonstrationWord (demonstrationTagWords, n, "-"));
                t.makes.add (demonstrationWord (demonstrationMakeParts, n, ""));
            }
        t.downloads = random.nextInt (5000);
        t.favorites = random.nextInt (400);
        t.hasVideo = i % 5 == 0;

        const bool manyModels = i == 2 && ! options.demonstration;
        const int modelCount = manyModels ? manyModelsCount : 1 + random.nextInt (5);
        if (t.format == "ir")
        {
            t.irs = 1 + random.nextInt (6);
            irTone = irTone == 0 ? t.id : irTone;
        }
        else
        {
            for (int m = 0; m < modelCount; ++m)
            {
                SimModel model;
                model.id = nextModelId++;
                model.toneId = t.id;
                model.name = t.title.upToLastOccurrenceOf (" ", false, false) + " " + juce::String (m + 1) + " - " + pick (sizes, m);
                model.size = pick (sizes, m);
                model.architectureAsText = m % 2 == 1;
                model.calibrated = (i + m) % 3 == 0;
                model.epochs = 100 + 50 * (m % 4);
                model.captureType = pick (captureTypes, i + m);
                model.esrFull = 0.001 + 0.0005 * (m % 7);
                model.esrLite = model.esrFull * 2.0;
                t.models.push_back (model);
            }
        }
        if (manyModels)
            manyModelsTone = t.id;
        tones.push_back (t);
    }

    favourites = { tones[1].id, tones[4].id };
    downloaded = { tones[0].id, tones[3].id };
    if (options.demonstration)
    {
        // Two pages of favourites, and more downloads.
        for (size_t i = 0; i < tones.size(); ++i)
        {
            if (i % 2 == 1)
                favourites.insert (tones[i].id);
            if (i % 3 == 0)
                downloaded.insert (tones[i].id);
        }
    }
}

const SimModelService::SimTone* SimModelService::findTone (int id) const
{
    for (const auto& t : tones)
        if (t.id == id)
            return &t;
    return nullptr;
}

const SimModelService::SimModel* SimModelService::findModel (int id) const
{
    for (const auto& t : tones)
        for (const auto& m : t.models)
            if (m.id == id)
                return &m;
    return nullptr;
}

juce::String SimModelService::modelUrl (const SimModel& model) const
{
    const auto base = modelFileBase.isNotEmpty() ? modelFileBase : getBaseUrl();
    return base + "/files/models/" + juce::String (model.id) + ".nam";
}

juce::var SimModelService::creatorJson (int index, bool withCounts) const
{
    const auto& c = creators[static_cast<size_t> (index)];
    auto summary = object ({ { "username", c.username },
                             { "display_name", c.displayName },
                             { "avatar_url", getImageUrl ("avatar-" + juce::String (index) + ".png") },
                             { "url", getBaseUrl() + "/" + c.username },
                             { "is_verified", c.verified } });
    if (! withCounts)
        return summary;

    int toneCount = 0, modelCount = 0, downloads = 0, favs = 0;
    for (const auto& t : tones)
    {
        if (t.creator != index)
            continue;
        ++toneCount;
        modelCount += static_cast<int> (t.models.size());
        downloads += t.downloads;
        favs += t.favorites;
    }
    auto* o = summary.getDynamicObject();
    o->setProperty ("bio", c.bio);
    o->setProperty ("tones_count", toneCount);
    o->setProperty ("models_count", modelCount);
    o->setProperty ("downloads_count", downloads);
    o->setProperty ("favorites_count", favs);
    return summary;
}

juce::var SimModelService::accountJson() const
{
    auto account = creatorJson (0, false);
    auto* o = account.getDynamicObject();
    o->setProperty ("bio", creators.front().bio);
    o->setProperty ("created_at", "2023-05-14T09:30:00Z");
    juce::Array<juce::var> links;
    links.add (getBaseUrl() + "/" + creators.front().username);
    if (options.demonstration)
    {
        links.add (getBaseUrl() + "/" + creators.front().username + "/videos");
        links.add (getBaseUrl() + "/" + creators.front().username + "/rig");
    }
    o->setProperty ("links", links);
    return account;
}

juce::var SimModelService::toneJson (const SimTone& t) const
{
    juce::Array<juce::var> images;
    if (const auto set = toneImages.find (t.id); set != toneImages.end())
        for (const auto& url : set->second)
            images.add (url);
    else
        images.add (getImageUrl (juce::String (t.id) + "." + coverExtension (t.id)));
    juce::Array<juce::var> links;
    links.add (getBaseUrl() + "/" + creators[static_cast<size_t> (t.creator)].username + "/links/" + juce::String (t.id));

    bool anyCalibrated = false;
    for (const auto& m : t.models)
        anyCalibrated = anyCalibrated || m.calibrated;

    auto tone = object ({
        { "id", t.id },
        { "user", creatorJson (t.creator, false) },
        { "title", t.title },
        { "description", t.description.replace ("{base}", getBaseUrl()) },
        { "gear", t.gear },
        { "format", t.format },
        { "platform", t.format },
        { "license", t.license },
        { "url", getBaseUrl() + "/tones/" + juce::String (t.id) },
        { "published_at", t.published },
        { "created_at", t.published },
        { "images", images },
        { "links", links },
        { "tags", namedList (t.tags) },
        { "makes", namedList (t.makes) },
        { "models_count", static_cast<int> (t.models.size()) },
        { "irs_count", t.irs },
        { "downloads_count", t.downloads },
        { "favorites_count", t.favorites },
        { "is_favorite", favourites.count (t.id) > 0 },
        { "captures_count", t.format == "ir" ? t.irs : static_cast<int> (t.models.size()) },
        { "calibrated", anyCalibrated },
    });
    if (t.hasVideo)
        tone.getDynamicObject()->setProperty ("video_url", getBaseUrl() + "/videos/" + juce::String (t.id));
    return tone;
}

juce::var SimModelService::modelJson (const SimModel& m) const
{
    return object ({
        { "id", m.id },
        { "tone_id", m.toneId },
        { "name", m.name },
        { "model_url", modelUrl (m) },
        { "size", m.size },
        { "architecture_version", m.architectureAsText ? juce::var (juce::String (m.architectureVersion)) : juce::var (m.architectureVersion) },
        { "calibrated", m.calibrated },
        { "epochs", m.epochs },
        { "capture_type", m.captureType },
        { "esr_full", m.esrFull },
        { "esr_lite", m.esrLite },
        { "logs_url", getBaseUrl() + "/logs/" + juce::String (m.id) },
    });
}

//==============================================================================
bool SimModelService::hasValidToken (const Request& request) const
{
    const auto authorization = request.authorization();
    if (! authorization.startsWith ("Bearer "))
        return false;
    return tokens.count (authorization.substring (7)) > 0;
}

Reply SimModelService::route (const Request& request)
{
    const juce::ScopedLock sl (lock);
    const auto& path = request.path;

    if (path == "/api/v1/oauth/authorize" && request.method == "GET")
        return authorize (request);
    const auto held = [this, &path] (Reply reply) {
        const auto hold = std::find_if (holds.begin(), holds.end(), [&path] (const auto& h) { return h.first == path; });
        if (hold != holds.end())
        {
            reply.gate = hold->second;
            holds.erase (hold);
        }
        return reply;
    };
    if (path == "/api/v1/oauth/token" && request.method == "POST")
        return held (token (request));

    if (path.startsWith ("/api/v1/"))
        return held (routeApi (request, path.substring (7)));

    if (path.startsWith ("/files/images/") && request.method == "GET")
        return serveImage (path.substring (14));

    if (path.startsWith ("/files/models/"))
    {
        if (! hasValidToken (request))
            return messageReply (401, "Unauthorized");
        return held (serveFile (path));
    }

    if (request.method == "GET")
        return serveWebPage (path);

    return messageReply (404, "Not found");
}

namespace
{
juce::String htmlText (const juce::String& text)
{
    return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
}

Reply htmlPage (const juce::String& title, const juce::String& body)
{
    const auto page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + htmlText (title)
                      + " - TONE3000 (simulated)</title></head><body style=\"font-family:sans-serif\"><h1>" + htmlText (title)
                      + "</h1>" + body + "</body></html>";
    return Reply::bytes (200, juce::MemoryBlock (page.toRawUTF8(), page.getNumBytesAsUTF8()), "text/html; charset=utf-8");
}
}

Reply SimModelService::serveWebPage (const juce::String& path)
{
    const juce::ScopedLock sl (lock);
    const auto creatorName = [this] (int index) {
        return index >= 0 && index < (int) creators.size() ? creators[(size_t) index].displayName : juce::String();
    };

    if (path == "/tones" || path == "/tones/")
    {
        juce::String list ("<ul>");
        for (const auto& t : tones)
            list << "<li><a href=\"/tones/" << t.id << "\">" << htmlText (t.title) << "</a> by " << htmlText (creatorName (t.creator)) << "</li>";
        return htmlPage ("Tones", list + "</ul>");
    }

    if (path.startsWith ("/tones/"))
    {
        const auto* tone = findTone (path.substring (7).getIntValue());
        if (tone == nullptr || path.substring (7) != juce::String (tone->id))
            return messageReply (404, "Not found");
        juce::String body;
        body << "<p>by " << htmlText (creatorName (tone->creator)) << "</p><p>" << htmlText (tone->description) << "</p><ul>";
        for (const auto& m : tone->models)
            body << "<li>" << htmlText (m.name) << "</li>";
        return htmlPage (tone->title, body + "</ul>");
    }

    if (path.startsWith ("/files/tones/") && path.endsWith (".zip"))
    {
        const auto idText = path.substring (13).dropLastCharacters (4);
        const auto* tone = findTone (idText.getIntValue());
        if (tone == nullptr || idText != juce::String (tone->id))
            return messageReply (404, "Not found");
        juce::ZipFile::Builder builder;
        for (const auto& m : tone->models)
        {
            const auto text = modelFileText (m.id);
            builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), true), 6,
                              juce::File::createLegalFileName (m.name) + " " + juce::String (m.id) + ".nam", juce::Time::getCurrentTime());
        }
        juce::MemoryOutputStream zip;
        builder.writeToStream (zip, nullptr);
        return Reply::bytes (200, zip.getMemoryBlock(), "application/zip");
    }

    const auto username = path.substring (1);
    for (const auto& c : creators)
        if (username.isNotEmpty() && c.username == username)
            return htmlPage (c.displayName, "<p>@" + htmlText (c.username) + "</p><p>" + htmlText (c.bio) + "</p>");

    return messageReply (404, "Not found");
}

Reply SimModelService::serveFile (const juce::String& path)
{
    const juce::ScopedLock sl (lock);
    const auto name = path.fromLastOccurrenceOf ("/", false, false);

    if (path.startsWith ("/files/models/") && name.endsWith (".nam"))
    {
        const int id = name.dropLastCharacters (4).getIntValue();
        const auto* model = findModel (id);
        if (model == nullptr)
            return messageReply (404, "Not found");
        downloaded.insert (model->toneId);
        const auto text = modelFileText (id);
        return Reply::bytes (200, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), "application/octet-stream");
    }

    return messageReply (404, "Not found");
}

juce::String SimModelService::coverExtension (int toneId)
{
    static const char* const extensions[] = { "png", "jpg", "gif" };
    return extensions[((toneId % 3) + 3) % 3];
}

void SimModelService::setSlowImageDelay (int ms)
{
    const juce::ScopedLock sl (lock);
    slowImageDelayMs = ms;
}

Reply SimModelService::serveImage (const juce::String& name)
{
    const juce::ScopedLock sl (lock);

    const auto made = [&name] (const char* contentType, const std::function<juce::MemoryBlock()>& make) {
        return Reply::bytes (200, ImageFiles::get().find (name, make), contentType);
    };

    if (name == "bad/corrupt.png")
        return made ("image/png", [] { return SimImages::corruptPng(); });
    if (name == "bad/short.png")
        return Reply::bytes (200, SimImages::fourBytes(), "image/png");
    if (name == "bad/error-page.png")
    {
        const auto page = SimImages::errorPage();
        return Reply::bytes (200, juce::MemoryBlock (page.toRawUTF8(), page.getNumBytesAsUTF8()), "text/html");
    }
    if (name == "bad/huge.png")
        return made ("image/png", [] { return SimImages::pngDeclaring (60000, 60000); });
    if (name == "bad/slow.jpg")
    {
        auto reply = made ("image/jpeg", [] { return SimImages::jpeg (SimImages::drawCover (99, 480, 360)); });
        reply.delayMs = slowImageDelayMs;
        return reply;
    }

    if (name.startsWith ("avatar-") && name.endsWith (".png"))
    {
        const auto digits = name.substring (7, name.length() - 4);
        const int index = digits.getIntValue();
        if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || index >= (int) creators.size())
            return messageReply (404, "Not found");
        return made ("image/png", [index] { return SimImages::png (SimImages::drawAvatar (index, 128)); });
    }

    const auto digits = name.upToFirstOccurrenceOf (".", false, false);
    const int id = digits.getIntValue();
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || findTone (id) == nullptr
        || name != digits + "." + coverExtension (id))
        return messageReply (404, "Not found");

    const auto extension = coverExtension (id);
    if (extension == "png")
        return made ("image/png", [id] { return SimImages::png (SimImages::drawCover (id, 640, 480)); });
    if (extension == "jpg")
        return made ("image/jpeg", [id] { return SimImages::jpeg (SimImages::drawCover (id, 480, 640)); });
    return made ("image/gif", [id] { return SimImages::gif (SimImages::drawCover (id, 360, 360)); });
}

Reply SimModelService::routeApi (const Request& r, const juce::String& path)
{
    if (failing)
        return messageReply (500, "The service is having a problem.");
    if (rateLimited)
        return messageReply (429, "Rate limit exceeded.");

    juce::StringArray segments;
    segments.addTokens (path, "/", {});
    segments.removeEmptyStrings();
    if (segments.isEmpty())
        return messageReply (404, "Not found");

    const auto& first = segments[0];
    const bool ownData = first == "user"
                         || (first == "tones" && segments.size() >= 2
                             && (segments[1] == "favorited" || segments[1] == "created" || segments[1] == "downloaded"))
                         || (first == "tones" && segments.size() >= 3);
    if (! hasValidToken (r) && (ownData || ! options.openCatalogue))
        return messageReply (401, "Unauthorized");

    const auto tonesJson = [this] (const std::vector<const SimTone*>& list) {
        juce::Array<juce::var> data;
        for (const auto* t : list)
            data.add (toneJson (*t));
        return data;
    };

    if (first == "user" && segments.size() == 1 && r.method == "GET")
        return jsonReply (200, accountReply.isObject() ? accountReply : accountJson());

    if ((first == "tags" || first == "makes") && segments.size() == 1 && r.method == "GET")
    {
        std::map<juce::String, int> counts;
        for (const auto& t : tones)
            for (const auto& name : (first == "tags" ? t.tags : t.makes))
                ++counts[name];
        std::vector<std::pair<juce::String, int>> list;
        const auto query = r.field ("query");
        for (const auto& entry : counts)
            if (query.isEmpty() || containsText (entry.first, query))
                list.push_back (entry);
        if (r.field ("sort") == "tones")
            std::stable_sort (list.begin(), list.end(), [] (const auto& a, const auto& b) { return a.second > b.second; });
        return jsonReply (200, pageJson (r, list, [] (const std::pair<juce::String, int>& e) {
            return object ({ { "name", e.first }, { "tones_count", e.second } });
        }));
    }

    if (first == "users" && segments.size() == 1 && r.method == "GET")
    {
        std::vector<int> list;
        const auto query = r.field ("query");
        for (int i = 0; i < static_cast<int> (creators.size()); ++i)
        {
            const auto& c = creators[static_cast<size_t> (i)];
            if (query.isEmpty() || containsText (c.username, query) || containsText (c.displayName, query))
                list.push_back (i);
        }
        const auto sort = r.field ("sort");
        if (sort.isNotEmpty())
        {
            const auto key = sort == "models" ? "models_count" : sort == "downloads" ? "downloads_count"
                           : sort == "favorites" ? "favorites_count" : "tones_count";
            std::stable_sort (list.begin(), list.end(), [this, key] (int a, int b) {
                return (int) creatorJson (a, true)[key] > (int) creatorJson (b, true)[key];
            });
        }
        return jsonReply (200, pageJson (r, list, [this] (int i) { return creatorJson (i, true); }));
    }

    if (first == "models" && segments.size() == 1 && r.method == "GET")
    {
        const auto* tone = findTone (fieldInt (r, "tone_id", 0));
        if (tone == nullptr)
            return messageReply (404, "Tone not found");
        return jsonReply (200, pageJson (r, tone->models, [this] (const SimModel& m) { return modelJson (m); }));
    }

    if (first != "tones" || segments.size() < 2)
        return messageReply (404, "Not found");

    const auto& second = segments[1];
    if (segments.size() == 2 && r.method == "GET")
    {
        std::vector<const SimTone*> list;
        for (const auto& t : tones)
            list.push_back (&t);

        if (second == "latest" || second == "trending")
        {
            const auto gear = r.field ("gear");
            list.erase (std::remove_if (list.begin(), list.end(), [&gear] (const SimTone* t) { return gear.isNotEmpty() && t->gear != gear; }),
                        list.end());
            if (second == "latest")
                std::stable_sort (list.begin(), list.end(), [] (const SimTone* a, const SimTone* b) { return a->published > b->published; });
            else
                std::stable_sort (list.begin(), list.end(), [] (const SimTone* a, const SimTone* b) { return a->downloads > b->downloads; });
            list.resize (juce::jmin<size_t> (list.size(), 12));
            if (second == "trending" && trendingBare)
                return jsonReply (200, tonesJson (list));
            return jsonReply (200, object ({ { "data", tonesJson (list) } }));
        }

        if (second == "favorited" || second == "created" || second == "downloaded" || second == "search")
        {
            const auto query = r.field ("query");
            const auto gears = splitList (second == "search" ? r.field ("gears") : r.field ("gear"), "_");
            const auto format = r.field ("format");
            const auto tags = splitList (r.field ("tags"), "_");
            const auto makes = splitList (r.field ("makes"), "_");
            const auto creatorFilter = splitList (r.field ("creators"), ",");
            const bool calibrated = r.field ("calibrated") == "true";
            const bool verified = r.field ("verified") == "true";

            const auto keep = [&] (const SimTone* t) {
                if (second == "favorited" && favourites.count (t->id) == 0)
                    return false;
                if (second == "created" && t->creator != 0)
                    return false;
                if (second == "downloaded" && downloaded.count (t->id) == 0)
                    return false;
                const auto& creator = creators[static_cast<size_t> (t->creator)];
                if (query.isNotEmpty() && ! containsText (t->title, query) && ! containsText (t->description, query)
                    && ! containsText (creator.username, query))
                    return false;
                if (! gears.isEmpty() && ! gears.contains (t->gear))
                    return false;
                if (format.isNotEmpty() && t->format != format)
                    return false;
                for (const auto& tag : tags)
                    if (! t->tags.contains (tag))
                        return false;
                if (! makes.isEmpty() && ! std::any_of (makes.begin(), makes.end(), [t] (const juce::String& m) { return t->makes.contains (m); }))
                    return false;
                if (! creatorFilter.isEmpty() && ! creatorFilter.contains (creator.username))
                    return false;
                if (calibrated && ! std::any_of (t->models.begin(), t->models.end(), [] (const SimModel& m) { return m.calibrated; }))
                    return false;
                if (verified && ! creator.verified)
                    return false;
                return true;
            };
            list.erase (std::remove_if (list.begin(), list.end(), [&keep] (const SimTone* t) { return ! keep (t); }), list.end());

            const auto sort = r.field ("sort");
            if (sort == "newest")
                std::stable_sort (list.begin(), list.end(), [] (const SimTone* a, const SimTone* b) { return a->published > b->published; });
            else if (sort == "oldest")
                std::stable_sort (list.begin(), list.end(), [] (const SimTone* a, const SimTone* b) { return a->published < b->published; });
            else if (sort == "downloads-all-time" || sort == "trending")
                std::stable_sort (list.begin(), list.end(), [] (const SimTone* a, const SimTone* b) { return a->downloads > b->downloads; });

            return jsonReply (200, pageJson (r, list, [this] (const SimTone* t) { return toneJson (*t); }));
        }

        const auto* tone = second.containsOnly ("0123456789") && second.length() <= 9 ? findTone (second.getIntValue()) : nullptr;
        if (tone == nullptr)
            return messageReply (404, "Tone not found");
        return jsonReply (200, toneJson (*tone));
    }

    if (segments.size() == 3 && second.containsOnly ("0123456789") && second.length() <= 9)
    {
        const int id = second.getIntValue();
        auto it = std::find_if (tones.begin(), tones.end(), [id] (const SimTone& t) { return t.id == id; });
        if (it == tones.end())
            return messageReply (404, "Tone not found");

        if (segments[2] == "favorite" && (r.method == "PUT" || r.method == "DELETE"))
        {
            const bool add = r.method == "PUT";
            const bool was = favourites.count (id) > 0;
            if (add && ! was)
            {
                favourites.insert (id);
                ++it->favorites;
            }
            else if (! add && was)
            {
                favourites.erase (id);
                it->favorites = juce::jmax (0, it->favorites - 1);
            }
            Reply reply;
            reply.status = 204;
            return reply;
        }

        if (segments[2] == "download" && r.method == "GET")
        {
            if (! partner)
                return messageReply (403, "Zip downloads are available to approved partners only.");
            return jsonReply (200, object ({ { "url", getBaseUrl() + "/files/tones/" + juce::String (id) + ".zip" } }));
        }
    }

    return messageReply (404, "Not found");
}

void SimModelService::setFavourites (const std::vector<int>& toneIds)
{
    const juce::ScopedLock sl (lock);
    favourites = std::set<int> (toneIds.begin(), toneIds.end());
}

void SimModelService::setToneFormat (int toneId, const juce::String& format)
{
    const juce::ScopedLock sl (lock);
    for (auto& t : tones)
        if (t.id == toneId)
            t.format = format;
}

void SimModelService::setToneImages (int toneId, const juce::StringArray& urls)
{
    const juce::ScopedLock sl (lock);
    toneImages[toneId] = urls;
}
