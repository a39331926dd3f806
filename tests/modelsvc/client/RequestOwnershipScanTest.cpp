// Web exchanges are made only where their owner can end them: the request
// groups of the web clients (WebRequestGroups), the program's one download
// primitive (WebAccess) and the image loader, whose fetches end with their
// request handles. A view, dialog or screen that made an exchange of its own
// would hold a worker nobody can free; this scan of the sources finds one,
// by every way of fetching from the web: a WebRequest made or performed, a
// fetch or download through WebAccess, a stream of juce::URL (its input
// stream options, a whole-stream read, a download to a file,
// juce::WebInputStream) and curl itself.

#include <gtest/gtest.h>

#include "support/SourceScan.h"

#include "support/TestPaths.h"

#include <juce_core/juce_core.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace requestownershipscantest
{
using testsupport::codeLinesOf;

// The lines of the text that fetch from the web, comments left out.
std::vector<std::string> webFetchesIn (const std::string& text)
{
    // Most files name no way of fetching: the expressions are tried only on
    // lines that name one.
    static const char* const names[] = { "WebRequest", "WebAccess", "WebInputStream", "InputStreamOptions", "readEntire",
                                         "downloadToFile", "curl_", "perform" };
    const auto namesOne = [] (const std::string& t) {
        for (const auto* name : names)
            if (t.find (name) != std::string::npos)
                return true;
        return false;
    };
    std::vector<std::string> found;
    if (! namesOne (text))
        return found;

    // Always a fetch, wherever it is.
    static const std::regex fetch (R"(\bWebRequest\s+[A-Za-z_]\w*\s*[;({]|make_unique\s*<\s*WebRequest\s*>)"
                                   R"(|\bWebAccess\s*::\s*get\s*\(\s*\))"
                                   R"(|\bWebInputStream\b|\bInputStreamOptions\b|\breadEntire(Text|Binary|Xml)Stream\s*\()"
                                   R"(|\bdownloadToFile\s*\(|\bcurl_easy_\w+\s*\(|\bcurl_multi_\w+\s*\()");
    // A perform: a fetch in a file whose code knows WebRequest (elsewhere it
    // is a command, an undoable action or a transform).
    static const std::regex perform (R"((\.|->)\s*perform\s*\()");
    const auto lines = codeLinesOf (text);
    bool knowsWebRequest = false;
    for (const auto& [line, code] : lines)
        knowsWebRequest = knowsWebRequest || code.find ("WebRequest") != std::string::npos;

    for (const auto& [line, code] : lines)
        if (namesOne (code)
            && (std::regex_search (code, fetch) || (knowsWebRequest && std::regex_search (code, perform))))
            found.push_back (line);
    return found;
}

// Where a fetch may be made, and why its owner can end it.
struct Owner
{
    const char* path;
    const char* reason;
};
const Owner owners[] = {
    { "platform/WebRequest.cpp", "the one place HTTP leaves the process; any thread may cancel an exchange" },
    { "platform/CurlLibrary.cpp", "loads curl for WebRequest" },
    { "platform/WebRequestGroups.cpp", "runs each exchange of a web client's request groups, ended with its group" },
    { "platform/WebAccess.cpp", "the program's download primitive, ended by the cancel flag its caller holds" },
    { "modelsvc/client/ImageLoader.cpp", "the image loader's fetches, ended with their request handles" },
    // Workers of the update check and the firmware catalogue: each fetch is
    // ended by the cancel flag that the worker's stop sets.
    { "online/UpdateFeed.cpp", "the update feed's fetch, ended by its worker's cancel flag" },
    { "online/QVLAutoUpdate.cpp", "the editor update's download, ended by its worker's cancel flag" },
    { "updater/catalogue/FirmwareFeed.cpp", "the firmware feed's fetch, ended by its worker's cancel flag" },
    { "updater/catalogue/QVLFirmwareUpdateDownloadThread.cpp", "the firmware download, ended by its worker's cancel flag" },
};

TEST (RequestOwnershipScan, ExchangesAreMadeOnlyWhereTheirOwnerCanEndThem)
{
    const juce::File src = juce::File (TARQON_SOURCE_DIR).getChildFile ("src");
    ASSERT_TRUE (src.isDirectory()) << src.getFullPathName();

    int scanned = 0;
    std::vector<int> uses (std::size (owners), 0);
    for (const auto& entry : juce::RangedDirectoryIterator (src, true, "*.cpp;*.h;*.hpp;*.cc;*.inl;*.mm", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto relative = file.getRelativePathFrom (src).replaceCharacter ('\\', '/');
        ++scanned;
        const auto found = webFetchesIn (file.loadFileAsString().toStdString());
        if (found.empty())
            continue;
        bool owned = false;
        for (size_t i = 0; i < std::size (owners); ++i)
            if (relative == owners[i].path)
            {
                owned = true;
                ++uses[i];
            }
        if (! owned)
            for (const auto& line : found)
                ADD_FAILURE() << relative << " fetches from the web outside the clients that own request groups: " << line;
    }
    EXPECT_GT (scanned, 100);
    // Every owner is still seen fetching (WebRequest.cpp and CurlLibrary.cpp
    // define the exchange and load the library: they need name none).
    for (size_t i = 0; i < uses.size(); ++i)
    {
        if (juce::String (owners[i].path) != "platform/CurlLibrary.cpp" && juce::String (owners[i].path) != "platform/WebRequest.cpp")
        {
            EXPECT_GT (uses[i], 0) << "no longer found, so no longer allowed: " << owners[i].path;
        }
    }
}

// The scan finds each way of fetching, and none in comments or in a
// perform that is no exchange.
TEST (RequestOwnershipScan, TheScanFindsEveryWayOfFetching)
{
    const std::string plain = R"(
    // WebAccess::get().fetch (url, 1000, 10, body, cancel);
    /* WebRequest request; */
    commandTarget->perform (info);
    undoManager->perform (new Action());
    WebAccess::get().fetch (url, 1000, 10, body, cancel);
    auto stream = WebAccess::get().openDownload (url, 0, 10, &cancel);
    auto in = juce::URL (address).createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress));
    const auto text = juce::URL ("https://example.invalid/feed").readEntireTextStream();
    juce::URL (address).downloadToFile (target);
    juce::WebInputStream web (juce::URL (address), false);
    curl_easy_perform (handle);
)";
    const auto found = webFetchesIn (plain);
    ASSERT_EQ (found.size(), 7u);
    EXPECT_NE (found[0].find (".fetch"), std::string::npos);
    EXPECT_NE (found[6].find ("curl_easy_perform"), std::string::npos);

    // In a file that knows WebRequest, a perform is an exchange.
    const std::string withRequest = R"(
    auto request = std::make_unique<WebRequest>();
    const auto response = request->perform (options);
    WebRequest other;
    other.perform (options);
)";
    EXPECT_EQ (webFetchesIn (withRequest).size(), 4u);
}
}
