#include <gtest/gtest.h>

#include "platform/WebAccess.h"
#include "updater/catalogue/FirmwareFeed.h"

#include <functional>

namespace firmwarefeedtest
{
namespace
{
const juce::String site ("https://quorvel.example.com");
const juce::String feedUrl = site + "/rss/firmware/firmware.xml";
const juce::String notesUrl = site + "/notes.txt";
const juce::String eolUrl = site + "/eol.txt";

juce::String feed (const juce::String& products)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss>" + products + "</rss>";
}

struct FeedCase
{
    const char* name;
    juce::String feedText;
    std::function<void (ScriptedWebAccess&)> script;
    std::function<void (FirmwareReleaseInfo&)> prepare;
    bool found;
    std::function<void (const FirmwareReleaseInfo&, const ScriptedWebAccess&)> check;
};

std::vector<FeedCase> feedCases()
{
    std::vector<FeedCase> cases;

    cases.push_back ({ "two products of one model: the second one's values, the assets of both",
                       feed ("<PRODUCT modelID=\"16\" name=\"First\"><VERSION major=\"33\" revision=\"5\" compatibility=\"true\">"
                             "<FIRMWARE url=\"https://quorvel.example.com/a.syx\" isZip=\"true\">"
                             "<zipAsset name=\"A\" filename=\"a.syx\" description=\"first\" releaseNotes=\"a.pdf\"/></FIRMWARE>"
                             "</VERSION></PRODUCT>"
                             "<product modelID=\"16\" name=\"Second\"><version major=\"34\" revision=\"1\" compatibility=\"false\">"
                             "<firmware url=\"https://quorvel.example.com/b.zip\" isZip=\"true\">"
                             "<ZIPASSET name=\"B\" filename=\"b.syx\" description=\"second\" releaseNotes=\"b.pdf\"/></firmware>"
                             "</version></product>"),
                       {}, {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) {
                           EXPECT_EQ (r.modelId, 16);
                           EXPECT_EQ (r.productName, "Second");
                           EXPECT_EQ (r.version.major, 34u);
                           EXPECT_EQ (r.version.revision, 1u);
                           EXPECT_FALSE (r.compatibility);
                           EXPECT_EQ (r.firmware.url, "https://quorvel.example.com/b.zip");
                           EXPECT_TRUE (r.firmware.isZip);
                           ASSERT_EQ (r.firmware.zipAssets.size(), 2);
                           EXPECT_EQ (r.firmware.zipAssets[0].filename, "a.syx");
                           EXPECT_EQ (r.firmware.zipAssets[0].releaseNotes, "a.pdf");
                           EXPECT_EQ (r.firmware.zipAssets[1].name, "B");
                           EXPECT_EQ (r.firmware.zipAssets[1].description, "second");
                       } });

    cases.push_back ({ "a modelID equal only in its low 16 bits matches",
                       feed ("<PRODUCT modelID=\"65552\" name=\"Wide\"><VERSION major=\"40\" revision=\"2\"/></PRODUCT>"),
                       {}, {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) {
                           EXPECT_EQ (r.productName, "Wide");
                           EXPECT_EQ (r.modelId, 16);
                           EXPECT_EQ (r.version.major, 40u);
                       } });

    cases.push_back ({ "no encrypted attribute keeps the record's value; an empty one too",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\" encrypted=\"\"/></PRODUCT>"
                             "<PRODUCT modelID=\"16\"><VERSION major=\"34\"/></PRODUCT>"),
                       {}, [] (FirmwareReleaseInfo& r) { r.encrypted = true; }, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) { EXPECT_TRUE (r.encrypted); } });

    cases.push_back ({ "an encrypted attribute with a value is read",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\" encrypted=\"false\"/></PRODUCT>"),
                       {}, [] (FirmwareReleaseInfo& r) { r.encrypted = true; }, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) { EXPECT_FALSE (r.encrypted); } });

    cases.push_back ({ "release notes are fetched as UTF-8 text",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\"><RELEASENOTES url=\"" + notesUrl + "\"/></VERSION></PRODUCT>"),
                       [] (ScriptedWebAccess& web) { web.script (notesUrl, ScriptedWebAccess::Answer::text (juce::String::fromUTF8 ("Caf\xc3\xa9 fixes\nline 2"))); },
                       {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) {
                           EXPECT_EQ (r.releaseNotes, juce::String::fromUTF8 ("Caf\xc3\xa9 fixes\nline 2"));
                       } });

    cases.push_back ({ "release notes served as HTML read as the placeholder",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\"><RELEASENOTES url=\"" + notesUrl + "\"/></VERSION></PRODUCT>"),
                       [] (ScriptedWebAccess& web) { web.script (notesUrl, ScriptedWebAccess::Answer::text ("<!DOCTYPE x><html><body>Not found</body></html>")); },
                       {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) { EXPECT_EQ (r.releaseNotes, "No release notes available."); } });

    cases.push_back ({ "an empty notes url reads as the placeholder, nothing fetched",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\"><RELEASENOTES url=\"\"/></VERSION></PRODUCT>"),
                       {}, {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess& web) {
                           EXPECT_EQ (r.releaseNotes, "No release notes available.");
                           EXPECT_EQ (web.getRequests().size(), 1) << "the feed only";
                       } });

    cases.push_back ({ "without RELEASENOTES the notes stay as they were",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\"/></PRODUCT>"),
                       {}, [] (FirmwareReleaseInfo& r) { r.releaseNotes = "kept"; }, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) { EXPECT_EQ (r.releaseNotes, "kept"); } });

    cases.push_back ({ "eol false: EOLNOTES not fetched",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\" eol=\"false\"><EOLNOTES url=\"" + eolUrl + "\"/></VERSION></PRODUCT>"),
                       [] (ScriptedWebAccess& web) { web.script (eolUrl, ScriptedWebAccess::Answer::text ("final")); },
                       {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess& web) {
                           EXPECT_FALSE (r.eol);
                           EXPECT_TRUE (r.eolNotes.isEmpty());
                           EXPECT_EQ (web.countRequests (eolUrl), 0);
                       } });

    cases.push_back ({ "eol true: EOLNOTES fetched",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\" eol=\"true\"><EOLNOTES url=\"" + eolUrl + "\"/></VERSION></PRODUCT>"),
                       [] (ScriptedWebAccess& web) { web.script (eolUrl, ScriptedWebAccess::Answer::text ("final")); },
                       {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess& web) {
                           EXPECT_TRUE (r.eol);
                           EXPECT_EQ (r.eolNotes, "final");
                           EXPECT_EQ (web.countRequests (eolUrl), 1);
                       } });

    cases.push_back ({ "eol true with an empty EOLNOTES url: its own placeholder",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\" eol=\"1\"><EOLNOTES url=\"\"/></VERSION></PRODUCT>"),
                       {}, {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) { EXPECT_EQ (r.eolNotes, "No notes available."); } });

    cases.push_back ({ "FACTORYPRESETS: url, the release's version, available",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\" revision=\"7\">"
                             "<FACTORYPRESETS url=\"https://quorvel.example.com/presets.syx\"/></VERSION></PRODUCT>"),
                       {}, {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) {
                           EXPECT_TRUE (r.factoryPresets.available);
                           EXPECT_EQ (r.factoryPresets.url, "https://quorvel.example.com/presets.syx");
                           EXPECT_EQ (r.factoryPresets.version.major, 34u);
                           EXPECT_EQ (r.factoryPresets.version.revision, 7u);
                       } });

    cases.push_back ({ "an empty FACTORYPRESETS url never resets available",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\"><FACTORYPRESETS url=\"\"/></VERSION></PRODUCT>"),
                       {}, [] (FirmwareReleaseInfo& r) { r.factoryPresets.available = true; }, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) {
                           EXPECT_TRUE (r.factoryPresets.available);
                           EXPECT_TRUE (r.factoryPresets.url.isEmpty());
                       } });

    cases.push_back ({ "a matching product without VERSION: the next product is tried",
                       feed ("<PRODUCT modelID=\"16\" name=\"Empty\"/>"
                             "<PRODUCT modelID=\"16\" name=\"Full\"><VERSION major=\"35\"/></PRODUCT>"),
                       {}, {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) {
                           EXPECT_EQ (r.productName, "Full");
                           EXPECT_EQ (r.version.major, 35u);
                       } });

    const auto unchanged = [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) {
        EXPECT_EQ (r.productName, "before");
        EXPECT_EQ (r.version.major, 1u);
        EXPECT_EQ (r.releaseNotes, "notes before");
    };
    const auto before = [] (FirmwareReleaseInfo& r) {
        r.productName = "before";
        r.version.major = 1;
        r.releaseNotes = "notes before";
    };
    cases.push_back ({ "text that is not XML: false, the record unchanged", "this is <not xml", {}, before, false, unchanged });
    cases.push_back ({ "no matching product: false, the record unchanged",
                       feed ("<PRODUCT modelID=\"17\"><VERSION major=\"9\"/></PRODUCT><PRODUCT modelID=\"16\"/>"),
                       {}, before, false, unchanged });
    cases.push_back ({ "numbers that are not numbers read as 0",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"x34\" revision=\"99999999999999999999999\"/></PRODUCT>"),
                       {}, {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) {
                           EXPECT_EQ (r.version.major, 0u);
                           EXPECT_EQ (r.version.revision, 0u);
                       } });

    for (const auto& refused : { juce::String ("file:///etc/passwd"), juce::String ("http://quorvel.example.com/notes.txt"),
                                 juce::String ("ftp://quorvel.example.com/notes.txt") })
        cases.push_back ({ "a notes url that is not https is not fetched",
                           feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\"><RELEASENOTES url=\"" + refused + "\"/></VERSION></PRODUCT>"),
                           [refused] (ScriptedWebAccess& web) { web.script (refused, ScriptedWebAccess::Answer::text ("secret")); },
                           {}, true,
                           [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) { EXPECT_TRUE (r.releaseNotes.isEmpty()); } });

    cases.push_back ({ "notes longer than the text cap read as empty",
                       feed ("<PRODUCT modelID=\"16\"><VERSION major=\"34\"><RELEASENOTES url=\"" + notesUrl + "\"/></VERSION></PRODUCT>"),
                       [] (ScriptedWebAccess& web) {
                           web.script (notesUrl, ScriptedWebAccess::Answer::text (juce::String::repeatedString ("x", static_cast<int> (maxFetchedTextBytes) + 1)));
                       },
                       {}, true,
                       [] (const FirmwareReleaseInfo& r, const ScriptedWebAccess&) { EXPECT_TRUE (r.releaseNotes.isEmpty()); } });

    return cases;
}
}

TEST (FirmwareFeedTest, FeedTable)
{
    for (const auto& c : feedCases())
    {
        SCOPED_TRACE (c.name);
        ScriptedWebAccess web;
        const ScopedWebAccess scoped (web);
        web.script (feedUrl, ScriptedWebAccess::Answer::text (c.feedText));
        if (c.script)
            c.script (web);

        FirmwareReleaseInfo record;
        if (c.prepare)
            c.prepare (record);
        EXPECT_EQ (parseFirmwareFeed (16, record, 0), c.found);
        EXPECT_EQ (web.countRequests (feedUrl), 1);
        c.check (record, web);
    }
}

TEST (FirmwareFeedTest, NoFeedGivesFalse)
{
    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    ScriptedWebAccess::Answer failing;
    failing.failToOpen = true;
    web.script (feedUrl, failing);
    FirmwareReleaseInfo record;
    record.productName = "before";
    EXPECT_FALSE (parseFirmwareFeed (16, record, 10000));
    EXPECT_EQ (record.productName, "before");
}

TEST (FirmwareFeedTest, FeedAndSupportAddressesFollowThePinnedSite)
{
    EXPECT_EQ (FirmwareSite::feedUrl(), "https://quorvel.example.com/rss/firmware/firmware.xml");
    EXPECT_EQ (FirmwareSite::supportUrl(), "https://quorvel.example.com/support");
    FirmwareSite::pin (juce::String ("http://127.0.0.1:8080"));
    EXPECT_EQ (FirmwareSite::feedUrl(), "http://127.0.0.1:8080/rss/firmware/firmware.xml");
    FirmwareSite::pin (std::nullopt);
    EXPECT_EQ (FirmwareSite::siteUrl(), "https://quorvel.example.com");
}
}
