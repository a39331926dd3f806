#include <gtest/gtest.h>

#include "modelsvc/client/ServiceReplies.h"

#include <string>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace servicerepliestest
{
namespace
{
using namespace t3k;

template <typename Read>
auto readText (Read&& read, const std::string& text)
{
    return read (text.data(), text.size());
}

const std::string fullTone = R"({"id":42,
 "user":{"username":"ampwright","display_name":"The Ampwright","avatar_url":"https://x.test/a.png","url":"https://x.test/ampwright","is_verified":true},
 "title":"Caf\u00e9 Fifty \ud83d\ude00","description":"Three settings","gear":"amp","format":"nam","license":"T3K",
 "url":"https://x.test/tones/42","published_at":"2024-03-01T10:00:00Z","created_at":"2023-01-01T00:00:00Z",
 "images":["https://x.test/1.png","https://x.test/2.png"],"links":["https://x.test/l"],
 "tags":[{"name":"crunch"},{"name":"blues","tones_count":3}],"makes":[{"name":"Brightwater"}],
 "models_count":3,"irs_count":0,"downloads_count":1200,"favorites_count":35,"is_favorite":true,
 "video_url":"https://x.test/v","extra":{"deep":[1,2.5,"x",null,false,18446744073709551615]}})";

std::string nested (int levels)
{
    // A tone whose "x" field brings the document to the given depth.
    return R"({"id":1,"x":)" + std::string (static_cast<size_t> (levels - 1), '[') + std::string (static_cast<size_t> (levels - 1), ']') + "}";
}
}

TEST (ServiceReplies, AFullToneGivesEveryFieldAndKeepsItsRawObject)
{
    const auto tone = readText (replies::readTone, fullTone);
    ASSERT_TRUE (tone.has_value());
    EXPECT_EQ (tone->id, 42);
    EXPECT_EQ (tone->user.username, "ampwright");
    EXPECT_EQ (tone->user.display_name, "The Ampwright");
    EXPECT_EQ (tone->user.avatar_url, "https://x.test/a.png");
    EXPECT_EQ (tone->user.url, "https://x.test/ampwright");
    EXPECT_TRUE (tone->user.is_verified);
    EXPECT_EQ (tone->title, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 Fifty \xf0\x9f\x98\x80")));
    EXPECT_EQ (tone->description, "Three settings");
    EXPECT_EQ (tone->gear, "amp");
    EXPECT_EQ (tone->format, "nam");
    EXPECT_EQ (tone->license, "T3K");
    EXPECT_EQ (tone->url, "https://x.test/tones/42");
    EXPECT_EQ (tone->published_at, "2024-03-01T10:00:00Z");
    EXPECT_EQ (tone->images, juce::StringArray ({ "https://x.test/1.png", "https://x.test/2.png" }));
    EXPECT_EQ (tone->links, juce::StringArray ({ "https://x.test/l" }));
    ASSERT_EQ (tone->tags.size(), 2u);
    EXPECT_EQ (tone->tags[0].name, "crunch");
    EXPECT_EQ (tone->tags[1].name, "blues");
    ASSERT_EQ (tone->makes.size(), 1u);
    EXPECT_EQ (tone->makes[0].name, "Brightwater");
    EXPECT_EQ (tone->models_count, 3);
    EXPECT_EQ (tone->irs_count, 0);
    EXPECT_EQ (tone->downloads_count, 1200);
    EXPECT_EQ (tone->favorites_count, 35);
    EXPECT_TRUE (tone->is_favorite);

    // The raw object holds the fields the record has no place for.
    ASSERT_TRUE (tone->raw.isObject());
    EXPECT_EQ (tone->raw["video_url"].toString(), "https://x.test/v");
    EXPECT_TRUE (tone->raw["id"].isInt64());
    EXPECT_EQ ((juce::int64) tone->raw["id"], 42);
    const auto deep = tone->raw["extra"]["deep"];
    ASSERT_TRUE (deep.isArray());
    ASSERT_EQ (deep.size(), 6);
    EXPECT_EQ ((int) deep[0], 1);
    EXPECT_DOUBLE_EQ ((double) deep[1], 2.5);
    EXPECT_EQ (deep[2].toString(), "x");
    EXPECT_TRUE (deep[3].isVoid());
    EXPECT_TRUE (deep[4].isBool());
    EXPECT_TRUE (deep[5].isDouble());
}

TEST (ServiceReplies, MissingNullAndWrongTypedFieldsTakeTheirDefaults)
{
    struct Case { const char* name; std::string json; };
    const Case cases[] = {
        { "partial", R"({"id":7,"title":"Only a title"})" },
        { "null", R"({"id":7,"title":"Only a title","user":null,"description":null,"gear":null,"format":null,"images":null,
                      "links":null,"tags":null,"makes":null,"models_count":null,"is_favorite":null,"published_at":null})" },
        { "wrong types", R"({"id":7,"title":"Only a title","user":"ampwright","description":5,"gear":["amp"],"format":{},
                             "images":"x.png","links":{"a":"b"},"tags":[1,{"name":2},null],"makes":"Brightwater",
                             "models_count":"3","is_favorite":"true","published_at":20240301})" },
    };
    for (const auto& c : cases)
    {
        const auto tone = readText (replies::readTone, c.json);
        ASSERT_TRUE (tone.has_value()) << c.name;
        EXPECT_EQ (tone->id, 7) << c.name;
        EXPECT_EQ (tone->title, "Only a title") << c.name;
        EXPECT_EQ (tone->user.username, "") << c.name;
        EXPECT_FALSE (tone->user.is_verified) << c.name;
        EXPECT_EQ (tone->description, "") << c.name;
        EXPECT_EQ (tone->gear, "") << c.name;
        EXPECT_EQ (tone->format, "") << c.name;
        EXPECT_EQ (tone->published_at, "") << c.name;
        EXPECT_TRUE (tone->images.isEmpty()) << c.name;
        EXPECT_TRUE (tone->links.isEmpty()) << c.name;
        EXPECT_TRUE (tone->tags.empty()) << c.name;
        EXPECT_TRUE (tone->makes.empty()) << c.name;
        EXPECT_EQ (tone->models_count, 0) << c.name;
        EXPECT_FALSE (tone->is_favorite) << c.name;
        EXPECT_TRUE (tone->raw.isObject()) << c.name;
    }

    // Numbers beyond an int are held at its ends; fractions are cut.
    const auto counts = readText (replies::readTone, R"({"downloads_count":1e12,"favorites_count":-3.7,"models_count":-99999999999,
                                                          "irs_count":18446744073709551615,"id":1.9})");
    ASSERT_TRUE (counts.has_value());
    EXPECT_EQ (counts->downloads_count, std::numeric_limits<int>::max());
    EXPECT_EQ (counts->favorites_count, -3);
    EXPECT_EQ (counts->models_count, std::numeric_limits<int>::min());
    EXPECT_EQ (counts->irs_count, std::numeric_limits<int>::max());
    EXPECT_EQ (counts->id, 1);
}

TEST (ServiceReplies, OlderFieldNamesStandInForMissingOnes)
{
    struct Case { std::string json; const char* format; const char* published; };
    const Case cases[] = {
        { R"({"format":"nam","platform":"ir","published_at":"P","created_at":"C"})", "nam", "P" },
        { R"({"platform":"ir","created_at":"C"})", "ir", "C" },
        { R"({"format":null,"platform":"ir","published_at":null,"created_at":"C"})", "ir", "C" },
        { R"({"platform":5,"created_at":false})", "", "" },
    };
    for (const auto& c : cases)
    {
        const auto tone = readText (replies::readTone, c.json);
        ASSERT_TRUE (tone.has_value()) << c.json;
        EXPECT_EQ (tone->format, c.format) << c.json;
        EXPECT_EQ (tone->published_at, c.published) << c.json;
    }
}

TEST (ServiceReplies, ModelsTakeTheirVersionAndSizeAsNumberOrText)
{
    const auto page = readText (replies::readModelPage, R"({"data":[
        {"id":1,"name":"A","model_url":"https://x.test/a.nam","size":"standard","architecture_version":2,"esr_full":0.01},
        {"id":2,"name":"B","model_url":"https://x.test/b.nam","size":1234,"architecture_version":"2"},
        {"id":3,"architecture_version":2.5,"size":null},
        "not a model", 7, null],
        "page":1,"page_size":100,"total":3,"total_pages":1})");
    ASSERT_TRUE (page.has_value());
    ASSERT_EQ (page->data.size(), 3u);
    EXPECT_EQ (page->data[0].name, "A");
    EXPECT_EQ (page->data[0].model_url, "https://x.test/a.nam");
    EXPECT_EQ (page->data[0].size, "standard");
    EXPECT_EQ (page->data[0].architecture_version, "2");
    EXPECT_DOUBLE_EQ ((double) page->data[0].raw["esr_full"], 0.01);
    EXPECT_EQ (page->data[1].size, "1234");
    EXPECT_EQ (page->data[1].architecture_version, "2");
    EXPECT_EQ (page->data[2].architecture_version, "2.5");
    EXPECT_EQ (page->data[2].size, "");
    EXPECT_EQ (page->total, 3);
}

TEST (ServiceReplies, PagesListsAndSmallRecords)
{
    const auto empty = readText (replies::readTonePage, R"({"data":[],"page":1,"page_size":25,"total":0,"total_pages":0})");
    ASSERT_TRUE (empty.has_value());
    EXPECT_TRUE (empty->data.empty());
    EXPECT_EQ (empty->page, 1);
    EXPECT_EQ (empty->page_size, 25);
    EXPECT_EQ (empty->total, 0);
    EXPECT_EQ (empty->total_pages, 0);

    const auto noData = readText (replies::readTonePage, R"({"page":3})");
    ASSERT_TRUE (noData.has_value());
    EXPECT_TRUE (noData->data.empty());
    EXPECT_EQ (noData->page, 3);

    struct ListCase { std::string json; size_t count; };
    const ListCase lists[] = {
        { R"([{"id":1},{"id":2},5,"x"])", 2 },
        { R"({"data":[{"id":1}]})", 1 },
        { R"({"data":null})", 0 },
        { R"({"data":{"id":1}})", 0 },
        { "[]", 0 },
    };
    for (const auto& c : lists)
    {
        const auto list = readText (replies::readToneList, c.json);
        ASSERT_TRUE (list.has_value()) << c.json;
        EXPECT_EQ (list->size(), c.count) << c.json;
    }

    const auto users = readText (replies::readPublicUserPage, R"({"data":[{"username":"u","display_name":"U","bio":"b","is_verified":true,
        "tones_count":4,"models_count":9,"downloads_count":100,"favorites_count":2}],"total":1})");
    ASSERT_TRUE (users.has_value());
    ASSERT_EQ (users->data.size(), 1u);
    const auto& u = users->data[0];
    EXPECT_EQ (u.username, "u");
    EXPECT_EQ (u.display_name, "U");
    EXPECT_EQ (u.bio, "b");
    EXPECT_TRUE (u.is_verified);
    EXPECT_EQ (u.tones_count, 4);
    EXPECT_EQ (u.models_count, 9);
    EXPECT_EQ (u.downloads_count, 100);
    EXPECT_EQ (u.favorites_count, 2);

    const auto tags = readText (replies::readTaxonomyPage, R"({"data":[{"name":"crunch","tones_count":12},{"tones_count":3}]})");
    ASSERT_TRUE (tags.has_value());
    ASSERT_EQ (tags->data.size(), 2u);
    EXPECT_EQ (tags->data[0].name, "crunch");
    EXPECT_EQ (tags->data[0].tones_count, 12);

    const auto user = readText (replies::readUser, R"({"username":"demo","display_name":"Demo","avatar_url":"https://x.test/a",
        "url":"https://x.test/demo","bio":"b","created_at":"2023-05-14T09:30:00Z","links":["a",3,"b"]})");
    ASSERT_TRUE (user.has_value());
    EXPECT_EQ (user->username, "demo");
    EXPECT_EQ (user->created_at, "2023-05-14T09:30:00Z");
    EXPECT_EQ (user->links, juce::StringArray ({ "a", "b" }));

    const auto download = readText (replies::readToneDownload, R"({"url":"https://x.test/t.zip"})");
    ASSERT_TRUE (download.has_value());
    EXPECT_EQ (download->url, "https://x.test/t.zip");

    EXPECT_EQ (readText (replies::readErrorMessage, R"({"message":"Tone not found"})"), "Tone not found");
    EXPECT_EQ (readText (replies::readErrorMessage, R"({"message":5})"), "");
    EXPECT_EQ (readText (replies::readErrorMessage, "<html>Bad gateway</html>"), "");
    EXPECT_EQ (readText (replies::readErrorMessage, R"({"error":"other"})"), "");
}

TEST (ServiceReplies, BodiesThatAreNotJsonOrNotTheShapeGiveNothing)
{
    const std::string notJson[] = { "", "not json", "{\"id\":1", "{\"id\":1}}", "[1,2", "{\"a\":\"\xff\"}" };
    const std::string otherShapes[] = { "5", "\"text\"", "null" };
    for (const auto& body : notJson)
        EXPECT_TRUE (readText (replies::readAsVar, body).isVoid()) << body;
    std::vector<std::string> all (std::begin (notJson), std::end (notJson));
    all.insert (all.end(), std::begin (otherShapes), std::end (otherShapes));
    for (const auto& body : all)
    {
        EXPECT_FALSE (readText (replies::readTone, body).has_value()) << body;
        EXPECT_FALSE (readText (replies::readTonePage, body).has_value()) << body;
        EXPECT_FALSE (readText (replies::readUser, body).has_value()) << body;
        EXPECT_FALSE (readText (replies::readToneList, body).has_value()) << body;
    }
    EXPECT_FALSE (readText (replies::readTone, "[{\"id\":1}]").has_value());
    EXPECT_FALSE (readText (replies::readTonePage, "[]").has_value());
    EXPECT_FALSE (replies::readTone (nullptr, 0).has_value());
}

TEST (ServiceReplies, RepliesBeyondTheDepthOrSizeCapsAreRefused)
{
    const auto deepest = readText (replies::readTone, nested (replies::maxJsonDepth));
    ASSERT_TRUE (deepest.has_value());
    auto level = deepest->raw["x"];
    int depth = 1;
    while (level.isArray() && level.size() > 0)
    {
        level = level[0];
        ++depth;
    }
    EXPECT_EQ (depth, replies::maxJsonDepth - 1);
    EXPECT_FALSE (readText (replies::readTone, nested (replies::maxJsonDepth + 1)).has_value());
    EXPECT_FALSE (readText (replies::readTone, nested (100000)).has_value());

    // The size cap counts the whole body.
    const std::string head = R"({"title":")";
    const std::string tail = R"("})";
    std::string atCap = head + std::string (replies::maxJsonBytes - head.size() - tail.size(), 'a') + tail;
    ASSERT_EQ (atCap.size(), replies::maxJsonBytes);
    const auto big = readText (replies::readTone, atCap);
    ASSERT_TRUE (big.has_value());
    EXPECT_EQ (big->title.length(), static_cast<int> (replies::maxJsonBytes - head.size() - tail.size()));
    atCap.insert (head.size(), "a");
    EXPECT_FALSE (readText (replies::readTone, atCap).has_value());
}
} // namespace servicerepliestest
