// The preset exchange's reply reader, the check of downloaded files, the
// file names made from item names, and the client against the simulated
// exchange.
#include <gtest/gtest.h>

#include "base/ProductPropertiesOptions.h"
#include "base/XmlPropertiesFile.h"
#include "online/PresetExchangeClient.h"
#include "sim/SimPresetExchange.h"
#include "support/TestSupport.h"

#include <optional>

namespace presetexchangeclienttest
{
namespace
{
bool readPage (const juce::String& json, PresetExchangePage& page)
{
    return presetexchange::readItemsPage (json.toRawUTF8(), json.getNumBytesAsUTF8(), page);
}

PresetExchangeItem itemFor (const juce::MemoryBlock& file, int model = 16, const juce::String& kind = "preset")
{
    PresetExchangeItem item;
    item.id = "7";
    item.kind = kind;
    item.name = "Item";
    item.model = model;
    item.size = (juce::int64) file.getSize();
    item.sha256 = presetexchange::sha256Hex (file);
    return item;
}

const juce::Array<int> family { 16, 17, 18 };
}

//==============================================================================
TEST (PresetExchangeReplies, ReadsAPageWithEveryFieldOfItsItems)
{
    PresetExchangePage page;
    ASSERT_TRUE (readPage (R"({"data":[{"id":42,"kind":"preset","name":"Glass Lead","author":"Mara","description":"Two scenes",
                                "model":16,"firmware":"24.05","downloads":318,"created_at":"2025-03-04T10:11:12Z",
                                "file_url":"https://exchange.example/files/42.syx","size":49211,
                                "sha256":"ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789"},
                               {"id":"ir-9","kind":"ir","name":"4x12","model":16,"firmware":24.1}],
                         "page":2,"page_size":25,"total":67,"total_pages":3})", page));
    ASSERT_EQ (page.items.size(), 2u);
    const auto& first = page.items[0];
    EXPECT_EQ (first.id, "42");
    EXPECT_EQ (first.kind, "preset");
    EXPECT_EQ (first.name, "Glass Lead");
    EXPECT_EQ (first.author, "Mara");
    EXPECT_EQ (first.description, "Two scenes");
    EXPECT_EQ (first.model, 16);
    EXPECT_EQ (first.firmware, "24.05");
    EXPECT_EQ (first.downloads, 318);
    EXPECT_EQ (first.getDateText(), "2025-03-04");
    EXPECT_EQ (first.fileUrl, "https://exchange.example/files/42.syx");
    EXPECT_EQ (first.size, 49211);
    EXPECT_EQ (first.sha256, "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789");
    EXPECT_EQ (page.items[1].id, "ir-9");
    EXPECT_TRUE (page.items[1].isIr());
    EXPECT_EQ (page.items[1].firmware, "24.10");
    EXPECT_EQ (page.page, 2);
    EXPECT_EQ (page.pageSize, 25);
    EXPECT_EQ (page.total, 67);
    EXPECT_EQ (page.totalPages, 3);
}

TEST (PresetExchangeReplies, RefusesWhatIsNoPageAndKeepsOddFieldsHarmless)
{
    struct Case
    {
        const char* json;
        bool read;
        size_t items;
    };
    const Case cases[] = {
        { "", false, 0 },
        { "not json", false, 0 },
        { "[1,2,3]", false, 0 },
        { R"({"page":1})", false, 0 },
        { R"({"data":{"id":1}})", false, 0 },
        { R"({"data":[1,"two",null,{"id":3}]})", true, 1 },
        { R"({"data":[{"id":1.5,"model":"sixteen","downloads":-4,"size":1e300}],"total":-3})", true, 1 },
        { R"({"data":[{"id":1}],"total":1)", false, 0 },
        { R"({"data":[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]})", false, 0 },
    };
    for (const auto& c : cases)
    {
        PresetExchangePage page;
        EXPECT_EQ (readPage (c.json, page), c.read) << c.json;
        EXPECT_EQ (page.items.size(), c.items) << c.json;
        for (const auto& item : page.items)
        {
            EXPECT_GE (item.downloads, 0);
            EXPECT_GE (item.size, 0);
            EXPECT_GE (item.model, 0);
        }
        EXPECT_GE (page.total, 0);
    }
}

TEST (PresetExchangeReplies, CapsTheItemsAndTheTextsItReads)
{
    juce::String json ("{\"data\":[");
    for (int i = 0; i < 150; ++i)
        json << (i > 0 ? "," : "") << "{\"id\":" << i << ",\"name\":\"" << juce::String::repeatedString ("x", 5000) << "\"}";
    json << "]}";
    PresetExchangePage page;
    ASSERT_TRUE (readPage (json, page));
    EXPECT_EQ ((int) page.items.size(), presetexchange::maxItemsPerPage);
    EXPECT_EQ (page.items[0].name.length(), presetexchange::maxTextLength);
}

//==============================================================================
TEST (PresetExchangeFileCheck, PassesOnlyADumpOfTheItemsKindModelAndChecksum)
{
    SimPresetExchange exchange;
    const auto preset16 = exchange.getFile (exchange.getPresetId (16));
    const auto preset17 = exchange.getFile (exchange.getPresetId (17));
    const auto ir = exchange.getFile (exchange.getIrId());
    const auto corrupt = exchange.getFile (exchange.getSpecialId (SimPresetExchange::Special::corrupt));
    const auto foreign = exchange.getFile (exchange.getSpecialId (SimPresetExchange::Special::otherMaker));
    const auto legacy = exchange.getFile (exchange.getSpecialId (SimPresetExchange::Special::otherModel));
    const auto oversized = exchange.getFile (exchange.getSpecialId (SimPresetExchange::Special::oversized));
    ASSERT_GT (oversized.getSize(), presetexchange::maxFileBytes);

    auto wrongSum = itemFor (preset16);
    wrongSum.sha256 = presetexchange::sha256Hex (preset17);
    auto noSum = itemFor (preset16);
    noSum.sha256 = {};
    auto item17As16 = itemFor (preset17);
    item17As16.model = 16;

    struct Case
    {
        const char* what;
        PresetExchangeItem item;
        juce::MemoryBlock file;
        juce::String error;
    };
    const Case cases[] = {
        { "model 16 preset", itemFor (preset16), preset16, {} },
        { "model 17 preset", itemFor (preset17, 17), preset17, {} },
        { "IR", itemFor (ir, 16, "ir"), ir, {} },
        { "over 1 MiB", itemFor (oversized), oversized, "The file is larger than 1 MiB." },
        { "empty", itemFor ({}), {}, "The file is empty." },
        { "wrong SHA-256", wrongSum, preset16, "The file does not match its SHA-256 checksum." },
        { "no SHA-256", noSum, preset16, "The file does not match its SHA-256 checksum." },
        { "corrupt", itemFor (corrupt), corrupt, "The file is not a preset of this unit." },
        { "another maker", itemFor (foreign), foreign, "The file is not a preset of this unit." },
        { "an IR as a preset", itemFor (ir), ir, "The file is not a preset of this unit." },
        { "a preset as an IR", itemFor (preset16, 16, "ir"), preset16, "The file is not an IR of this unit." },
        { "a model outside the list", itemFor (legacy, 5), legacy, "The file is a preset of another unit model (" },
        { "a file of another model than its item", item17As16, preset17, "The file is a preset of another unit model (Nelvar)." },
    };
    for (const auto& c : cases)
    {
        const auto error = presetexchange::checkDownloadedFile (c.item, c.file, family);
        if (c.error.isEmpty())
            EXPECT_TRUE (error.isEmpty()) << c.what << ": " << error;
        else
            EXPECT_TRUE (error.startsWith (c.error)) << c.what << ": " << error;
    }
}

TEST (PresetExchangeFileCheck, ItemNamesBecomeOneLegalNameInsideTheFolder)
{
    const juce::File folder ("/tmp/exchange-names");
    const std::pair<const char*, const char*> cases[] = {
        { "Glass Lead", "Glass Lead.syx" },
        { "../../etc/passwd", "etcpasswd.syx" },
        { "..", "Preset.syx" },
        { ".", "Preset.syx" },
        { "", "Preset.syx" },
        { "a\\b/c:d*e?", "abcde.syx" },
        { "  .hidden. ", "hidden.syx" },
        { "~root", "root.syx" },             // "~" would start from the home folder
        { "../~1sx4", "1sx4.syx" },
        { ". ~ .~x", "x.syx" },
    };
    for (const auto& [name, expected] : cases)
    {
        PresetExchangeItem item;
        item.name = name;
        const auto fileName = presetexchange::fileNameFor (item);
        EXPECT_EQ (fileName, expected) << name;
        EXPECT_EQ (folder.getChildFile (fileName).getParentDirectory(), folder) << name;
    }
}

//==============================================================================
TEST (PresetExchangeSetting, TheAddressComesFromTheSettingsFileUnlessOneIsPinned)
{
    const juce::TemporaryFile temporary (".settings");
    const auto file = temporary.getFile();
    EXPECT_EQ (PresetExchangeClient::resolveBaseUrl (file), "");
    {
        auto options = makeProductPropertiesOptions (".settings");
        options.millisecondsBeforeSaving = -1;
        XmlPropertiesFile settings (file, options);
        settings.setValue ("PRESET_EXCHANGE_URL", " https://exchange.example/ ");
        settings.setValue ("MRU_DIRECTORY", "/somewhere");
        ASSERT_TRUE (settings.save());
    }
    EXPECT_EQ (PresetExchangeClient::readBaseUrlSetting (file), "https://exchange.example/");
    EXPECT_EQ (PresetExchangeClient::resolveBaseUrl (file), "https://exchange.example/");
    PresetExchangeClient::pinBaseUrl (juce::String ("http://127.0.0.1:9"));
    EXPECT_EQ (PresetExchangeClient::resolveBaseUrl (file), "http://127.0.0.1:9");
    PresetExchangeClient::pinBaseUrl (std::nullopt);
    EXPECT_EQ (PresetExchangeClient::resolveBaseUrl (file), "https://exchange.example/");
    EXPECT_EQ (PresetExchangeClient::buildSearchUrl ("https://exchange.example/", {}),
               "https://exchange.example/api/v1/items?query=&kind=preset&model=16&page=1&page_size=25");
    EXPECT_EQ (PresetExchangeClient::buildDownloadCountUrl ("https://exchange.example", "a/../b c"),
               "https://exchange.example/api/v1/items/a%2F..%2Fb%20c/downloads");
}

class PresetExchangeClientTest : public ::testing::Test
{
protected:
    SimPresetExchange exchange;
    // The group the tests send their requests in.
    PresetExchangeClient::Group group;

    template <typename Result>
    struct Outcome
    {
        std::optional<Result> result;
        int calls = 0;
    };

    PresetExchangeClient::SearchResult searchWith (PresetExchangeClient& client, const PresetExchangeClient::Query& query)
    {
        Outcome<PresetExchangeClient::SearchResult> outcome;
        client.search (group, query, [&] (const auto& r) { outcome.result = r; ++outcome.calls; });
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return outcome.calls > 0; }, 20000));
        testsupport::pumpPending();
        EXPECT_EQ (outcome.calls, 1);
        return outcome.result.value_or (PresetExchangeClient::SearchResult {});
    }

    PresetExchangeClient::DownloadResult downloadWith (PresetExchangeClient& client, const PresetExchangeItem& item)
    {
        Outcome<PresetExchangeClient::DownloadResult> outcome;
        client.download (group, item, family, [&] (const auto& r) { outcome.result = r; ++outcome.calls; });
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return outcome.calls > 0; }, 20000));
        testsupport::pumpPending();
        EXPECT_EQ (outcome.calls, 1);
        return outcome.result.value_or (PresetExchangeClient::DownloadResult {});
    }

    PresetExchangeItem listed (const juce::String& id)
    {
        PresetExchangeClient client (exchange.getBaseUrl());
        PresetExchangeClient::Query query;
        query.text = exchange.getName (id);
        query.kind = id == exchange.getIrId() ? "ir" : "preset";
        const auto result = searchWith (client, query);
        for (const auto& item : result.page.items)
            if (item.id == id)
                return item;
        ADD_FAILURE() << "item " << id << " not listed";
        return {};
    }
};

TEST_F (PresetExchangeClientTest, SearchesWithTheQueryKindModelAndPage)
{
    PresetExchangeClient client (exchange.getBaseUrl() + "/");
    PresetExchangeClient::Query query;
    query.text = "a&b c";
    query.kind = "ir";
    query.model = 17;
    query.page = 2;
    exchange.getServer().clearLog();
    searchWith (client, query);

    const auto log = exchange.getServer().getLog();
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].method, "GET");
    EXPECT_EQ (log[0].path, "/api/v1/items");
    EXPECT_EQ (log[0].sortedQuery(), "kind=ir&model=17&page=2&page_size=25&query=a&b c");

    // Pages of 25: the whole list of presets in three pages.
    query = {};
    const auto first = searchWith (client, query);
    ASSERT_TRUE (first.ok) << first.error;
    EXPECT_EQ (first.page.items.size(), 25u);
    EXPECT_EQ (first.page.total, 67);
    EXPECT_EQ (first.page.totalPages, 3);
    query.page = 3;
    const auto last = searchWith (client, query);
    EXPECT_EQ (last.page.items.size(), 17u);
    EXPECT_EQ (last.page.page, 3);
}

TEST_F (PresetExchangeClientTest, ASearchThatFailsSaysWhy)
{
    exchange.setSearchFailing (true);
    PresetExchangeClient client (exchange.getBaseUrl());
    const auto failed = searchWith (client, {});
    EXPECT_FALSE (failed.ok);
    EXPECT_EQ (failed.error, "The preset exchange answered with HTTP status 500.");

    // A port nobody listens on any more.
    juce::String deadUrl;
    {
        SimWebServer gone;
        deadUrl = gone.getBaseUrl();
    }
    PresetExchangeClient unreachable (deadUrl);
    const auto lost = searchWith (unreachable, {});
    EXPECT_FALSE (lost.ok);
    EXPECT_TRUE (lost.error.startsWith ("The preset exchange cannot be reached.")) << lost.error;

    exchange.getServer().script ("GET", "/api/v1/items", SimWebServer::Reply::json (200, "{\"data\":"));
    exchange.setSearchFailing (false);
    const auto unreadable = searchWith (client, {});
    EXPECT_EQ (unreadable.error, "The reply of the preset exchange cannot be read.");

    PresetExchangeClient none { juce::String() };
    EXPECT_EQ (searchWith (none, {}).error, "No address of the preset exchange is set (PRESET_EXCHANGE_URL).");
    PresetExchangeClient plain ("http://exchange.example");
    EXPECT_EQ (searchWith (plain, {}).error, "The preset exchange's address is not allowed (https only).");
}

TEST_F (PresetExchangeClientTest, ADownloadThatPassesItsChecksIsCountedOnce)
{
    const auto id = exchange.getPresetId (16);
    const auto item = listed (id);
    PresetExchangeClient client (exchange.getBaseUrl());
    const auto result = downloadWith (client, item);
    ASSERT_TRUE (result.ok) << result.error;
    EXPECT_EQ (result.bytes, exchange.getFile (id));
    // The count follows the file on its own.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return exchange.getDownloadReports (id) == 1; }, 20000));
    EXPECT_EQ (exchange.getTotalDownloadReports(), 1);
}

// The count is the service's business: the checked file does not wait for
// its answer.
TEST_F (PresetExchangeClientTest, TheCheckedFileComesBackWhileTheCountIsStillUnanswered)
{
    const auto id = exchange.getPresetId (16);
    const auto item = listed (id);
    auto held = SimWebServer::Reply::json (200, "{}");
    held.gate = std::make_shared<juce::WaitableEvent> (true);
    exchange.getServer().script ("POST", "/api/v1/items/" + id + "/downloads", held);
    exchange.getServer().clearLog();

    PresetExchangeClient client (exchange.getBaseUrl());
    Outcome<PresetExchangeClient::DownloadResult> outcome;
    client.download (group, item, family, [&] (const auto& r) { outcome.result = r; ++outcome.calls; });
    const bool arrived = testsupport::pumpUntil ([&] { return outcome.calls > 0; }, 15000);
    const auto repliesSent = exchange.getServer().getRepliesSent();
    held.gate->signal();
    ASSERT_TRUE (arrived);
    ASSERT_TRUE (outcome.result.has_value());
    EXPECT_TRUE (outcome.result->ok) << outcome.result->error;
    EXPECT_EQ (outcome.result->bytes, exchange.getFile (id));
    // Only the file had been answered when the result came.
    EXPECT_EQ (repliesSent, 1);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return exchange.getServer().getRepliesSent() == 2; }, 20000));
}

// A count the service does not answer delays no other request: the next
// search and the next download come back while it is still held, and the
// client going away ends it.
TEST_F (PresetExchangeClientTest, AnUnansweredCountDelaysNoOtherRequest)
{
    const auto id = exchange.getPresetId (16);
    const auto item = listed (id);
    auto held = SimWebServer::Reply::json (200, "{}");
    held.gate = std::make_shared<juce::WaitableEvent> (true);
    exchange.getServer().script ("POST", "/api/v1/items/" + id + "/downloads", held);

    {
        PresetExchangeClient client (exchange.getBaseUrl());
        exchange.getServer().clearLog();
        ASSERT_TRUE (downloadWith (client, item).ok);
        ASSERT_TRUE (exchange.getServer().waitForRequests (2, 15000));

        Outcome<PresetExchangeClient::SearchResult> search;
        client.search (group, {}, [&] (const auto& r) { search.result = r; ++search.calls; });
        Outcome<PresetExchangeClient::DownloadResult> again;
        client.download (group, item, family, [&] (const auto& r) { again.result = r; ++again.calls; });
        const bool answered = testsupport::pumpUntil ([&] { return search.calls > 0 && again.calls > 0; }, 15000);
        const auto repliesWhileHeld = exchange.getServer().getRepliesSent();
        EXPECT_TRUE (answered);
        ASSERT_TRUE (search.result.has_value());
        EXPECT_TRUE (search.result->ok) << search.result->error;
        ASSERT_TRUE (again.result.has_value());
        EXPECT_TRUE (again.result->ok) << again.result->error;
        // The file, the search and the second file; the held count not.
        EXPECT_EQ (repliesWhileHeld, 3);
    }
    // Gone: the held count ended with the client, unanswered.
    testsupport::pumpPending();
    EXPECT_TRUE (exchange.getServer().waitForPeersGone (1, 15000));
    held.gate->signal();
}

TEST_F (PresetExchangeClientTest, RefusedDownloadsAreNotCounted)
{
    using Special = SimPresetExchange::Special;
    const std::pair<Special, const char*> cases[] = {
        { Special::corrupt, "The file is not a preset of this unit." },
        { Special::otherMaker, "The file is not a preset of this unit." },
        { Special::wrongChecksum, "The file does not match its SHA-256 checksum." },
        { Special::oversized, "The file is larger than 1 MiB." },
        { Special::serverError, "The file could not be downloaded.\nThe preset exchange answered with HTTP status 500." },
        { Special::otherModel, "The file is a preset of another unit model (" },
    };
    PresetExchangeClient client (exchange.getBaseUrl());
    for (const auto& [special, error] : cases)
    {
        const auto result = downloadWith (client, listed (exchange.getSpecialId (special)));
        EXPECT_FALSE (result.ok);
        EXPECT_TRUE (result.error.startsWith (error)) << result.error;
        EXPECT_TRUE (result.bytes.isEmpty());
    }

    // A file longer than its listing said is cut off at 1 MiB by the
    // transfer itself.
    auto item = listed (exchange.getSpecialId (Special::oversized));
    item.size = 100;
    const auto result = downloadWith (client, item);
    EXPECT_EQ (result.error, "The file is larger than 1 MiB.");
    EXPECT_EQ (exchange.getTotalDownloadReports(), 0);
}

// A search superseded while the exchange holds it ends there at once: the
// next search does not wait behind it on the client's one worker, and the
// superseded one's callback is never called.
TEST_F (PresetExchangeClientTest, ASupersededSearchEndsAndTheNextIsAnsweredAtOnce)
{
    PresetExchangeClient client (exchange.getBaseUrl());
    exchange.getServer().clearLog();
    exchange.getServer().script ("GET", "/api/v1/items", SimWebServer::Reply::silent());
    int supersededCalls = 0;
    client.search (group, {}, [&] (const auto&) { ++supersededCalls; });
    // One more queued behind it in the same group, withdrawn with it.
    client.search (group, {}, [&] (const auto&) { ++supersededCalls; });
    ASSERT_TRUE (exchange.getServer().waitForRequests (1, 10000));

    group.cancel();
    EXPECT_TRUE (exchange.getServer().waitForPeersGone (1, 10000));
    PresetExchangeClient::Group next;
    Outcome<PresetExchangeClient::SearchResult> outcome;
    client.search (next, {}, [&] (const auto& r) { outcome.result = r; ++outcome.calls; });
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return outcome.calls > 0; }, 10000));
    testsupport::pumpPending();
    ASSERT_TRUE (outcome.result.has_value());
    EXPECT_TRUE (outcome.result->ok) << outcome.result->error;
    EXPECT_EQ (supersededCalls, 0);
    EXPECT_EQ (exchange.getServer().getRequestCount(), 2);
}

TEST_F (PresetExchangeClientTest, GoingAwayEndsTheExchangeInFlightWithoutItsCallback)
{
    const auto item = listed (exchange.getSpecialId (SimPresetExchange::Special::slow));
    int calls = 0;
    {
        PresetExchangeClient client (exchange.getBaseUrl());
        exchange.getServer().clearLog();
        client.download (group, item, family, [&] (const auto&) { ++calls; });
        ASSERT_TRUE (exchange.getServer().waitForRequests (1, 10000));
    }
    testsupport::pumpPending();
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (exchange.getTotalDownloadReports(), 0);
}
}
