// The editor's update feed reader: versions, the releases it accepts, and
// the file name a download gets.

#include <gtest/gtest.h>

#include "online/UpdateFeed.h"

namespace updatefeedtest
{
namespace
{
const juce::String sha = juce::String::repeatedString ("a", 64);

juce::String feedWith (const juce::String& releases, int type = 0)
{
    return "<UpdateFeed><Product type=\"" + juce::String (type) + "\">" + releases + "</Product></UpdateFeed>";
}

juce::String release (const juce::String& version, const juce::String& extra = {})
{
    return "<Release version=\"" + version + "\" manual=\"0\" url=\"https://updates.example/TarqonEditIII-setup.bin\""
           " size=\"1000\" sha256=\"" + sha + "\"" + extra + "/>";
}
}

TEST (UpdateFeedTest, VersionsAreReadAsNumbersAndCompareAsNumbers)
{
    struct Case { const char* text; bool ok; updatefeed::Version version; };
    const Case cases[] = {
        { "1.16.0", true, { 1, 16, 0 } },   { "1.15.03", true, { 1, 15, 3 } }, { "2", true, { 2, 0, 0 } },
        { "1.9", true, { 1, 9, 0 } },       { "99999.0.1", true, { 99999, 0, 1 } },
        { "", false, {} },                  { "1.", false, {} },               { ".1", false, {} },
        { "1..2", false, {} },              { "1.2.3.4", false, {} },          { "-1.0", false, {} },
        { "+1.0", false, {} },              { " 1.0", false, {} },             { "1.0b", false, {} },
        { "100000.0", false, {} },          { "99999999999999999999", false, {} },
    };
    for (const auto& c : cases)
    {
        updatefeed::Version v { 7, 7, 7 };
        EXPECT_EQ (updatefeed::parseVersion (c.text, v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ (v, c.version) << c.text;
        else
            EXPECT_EQ (v, (updatefeed::Version { 7, 7, 7 })) << "unchanged: " << c.text;
    }

    EXPECT_GT (updatefeed::compareVersions ({ 1, 16, 0 }, { 1, 15, 3 }), 0) << "16 is more than 15, not less than 1.5";
    EXPECT_GT (updatefeed::compareVersions ({ 1, 15, 10 }, { 1, 15, 9 }), 0);
    EXPECT_LT (updatefeed::compareVersions ({ 1, 9, 0 }, { 1, 15, 3 }), 0);
    EXPECT_EQ (updatefeed::compareVersions ({ 1, 15, 3 }, { 1, 15, 3 }), 0);
}

TEST (UpdateFeedTest, TheNewestReleaseOfTheProductIsTaken)
{
    const auto text = "<UpdateFeed><Product type=\"1\">" + release ("9.0.0") + "</Product>"
                      + "<Product type=\"0\">" + release ("1.9.0") + release ("1.16.0") + release ("1.15.3")
                      + "</Product></UpdateFeed>";
    const auto reading = updatefeed::parseFeedText (text, 0);
    ASSERT_TRUE (reading.read);
    ASSERT_TRUE (reading.hasRelease);
    EXPECT_EQ (reading.newest.versionText, "1.16.0");
    EXPECT_EQ (reading.newest.size, 1000);
    EXPECT_EQ (reading.newest.sha256, sha);
    EXPECT_FALSE (reading.newest.manual);

    const auto none = updatefeed::parseFeedText ("<UpdateFeed><Product type=\"1\">" + release ("9.0.0") + "</Product></UpdateFeed>", 0);
    EXPECT_TRUE (none.read) << "a feed without the product is read: nothing is offered";
    EXPECT_FALSE (none.hasRelease);

    const auto manual = updatefeed::parseFeedText (feedWith ("<Release version=\"2.0.0\" manual=\"1\"/>"), 0);
    ASSERT_TRUE (manual.read) << "a manual release needs no download";
    EXPECT_TRUE (manual.newest.manual);
}

TEST (UpdateFeedTest, AFeedThatCannotBeTrustedIsNotRead)
{
    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "not XML", "<html><body>Gateway timeout</body>" },
        { "empty", "" },
        { "another root", "<FIRMWARE_FEED/>" },
        { "unreadable version", feedWith (release ("1.16.x")) },
        { "manual flag neither 0 nor 1", feedWith (release ("1.16.0", " manual2=\"\"").replace ("manual=\"0\"", "manual=\"yes\"")) },
        { "no SHA-256", feedWith ("<Release version=\"1.16.0\" manual=\"0\" url=\"https://u.example/a.bin\" size=\"10\"/>") },
        { "short SHA-256", feedWith (release ("1.16.0").replace (sha, "abc")) },
        { "no size", feedWith (release ("1.16.0").replace ("size=\"1000\"", "")) },
        { "size 0", feedWith (release ("1.16.0").replace ("size=\"1000\"", "size=\"0\"")) },
        { "negative size", feedWith (release ("1.16.0").replace ("size=\"1000\"", "size=\"-5\"")) },
        { "size beyond the cap", feedWith (release ("1.16.0").replace ("size=\"1000\"", "size=\"99999999999\"")) },
        { "plain http to another host", feedWith (release ("1.16.0").replace ("https://updates.example", "http://updates.example")) },
        { "file address", feedWith (release ("1.16.0").replace ("https://updates.example/TarqonEditIII-setup.bin", "file:///tmp/x.bin")) },
        { "no file name", feedWith (release ("1.16.0").replace ("TarqonEditIII-setup.bin", "")) },
        { "file name ..", feedWith (release ("1.16.0").replace ("TarqonEditIII-setup.bin", "..")) },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (updatefeed::parseFeedText (c.text, 0).read) << c.name;
}

TEST (UpdateFeedTest, TheDownloadIsNamedAfterTheLastSegmentAsOneLegalName)
{
    struct Case { const char* url; const char* name; };
    const Case cases[] = {
        { "https://u.example/dl/TarqonEditIII-1.16.0.exe", "TarqonEditIII-1.16.0.exe" },
        { "https://u.example/dl/setup.bin?token=1#x", "setup.bin" },
        { "https://u.example/dl/Tarqon%20Edit.bin", "Tarqon Edit.bin" },
        { "https://u.example/dl/..%2F..%2Fevil.sh", "evil.sh" },
        { "https://u.example/dl/a%5Cb%5Cc.bin", "c.bin" },
        { "https://u.example/dl/a:b*c.bin", "abc.bin" },
        { "https://u.example/dl/%C3%A9t%C3%A9.bin", "\xc3\xa9t\xc3\xa9.bin" },
        { "https://u.example/dl/setup%4", "setup%4" },
        { "https://u.example/dl/", "" },
        { "https://u.example/dl/..", "" },
        { "https://u.example/dl/%2E%2E", "" },
        { "https://u.example/dl/...", "" },
        { "https://u.example/dl/%7Eroot.bin", "root.bin" },   // "~" would start from the home folder
    };
    for (const auto& c : cases)
        EXPECT_EQ (updatefeed::downloadNameFor (c.url), juce::String::fromUTF8 (c.name)) << c.url;

    // Escapes that are no UTF-8 give replacement characters, never text
    // that reads past its end.
    EXPECT_EQ (updatefeed::downloadNameFor ("https://u.example/dl/%FF%DAa.bin"),
               juce::String::fromUTF8 ("\xef\xbf\xbd\xef\xbf\xbd" "a.bin"));
}
}
