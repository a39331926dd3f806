#include <gtest/gtest.h>

#include "platform/WebAccess.h"
#include "platform/WebRequest.h"
#include "sim/SimFirmwareCatalogue.h"
#include "sim/SimWebServer.h"

#include <thread>
#include <vector>

// The network access over WebRequest, against the simulated web server and
// firmware catalogue on 127.0.0.1.
namespace webaccesstest
{
namespace
{
using Reply = SimWebServer::Reply;

juce::MemoryBlock pattern (size_t size)
{
    juce::MemoryBlock block (size);
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<juce::uint8> ((i * 131) ^ (i >> 8));
    return block;
}

// Reads a stream to its end in pieces of 4096: the bytes, and the last
// read's answer (0 at the end, -1 on a failure).
std::pair<juce::MemoryBlock, int> readAll (WebAccess::DownloadStream& stream)
{
    juce::MemoryOutputStream out;
    std::vector<char> buffer (4096);
    for (;;)
    {
        const auto n = stream.read (buffer.data(), static_cast<int> (buffer.size()));
        if (n <= 0)
            return { out.getMemoryBlock(), n };
        out.write (buffer.data(), static_cast<size_t> (n));
    }
}
}

TEST (WebAccessNetwork, FetchesTheCatalogueFeedAndNotes)
{
    SimFirmwareCatalogue catalogue;
    ASSERT_TRUE (catalogue.getServer().isRunning());
    NetworkWebAccess web;

    juce::MemoryBlock body;
    ASSERT_TRUE (web.fetch (catalogue.getBaseUrl() + "/rss/firmware/firmware.xml", 10000, 1024 * 1024, body));
    EXPECT_EQ (body.toString(), catalogue.getFeedText());
    ASSERT_TRUE (web.fetch (catalogue.getBaseUrl() + "/firmware/notes.txt", 0, 1024 * 1024, body));
    EXPECT_EQ (body.toString(), catalogue.getReleaseNotes());

    EXPECT_FALSE (web.fetch (catalogue.getBaseUrl() + "/missing", 0, 1024 * 1024, body)) << "404";
    EXPECT_EQ (body.getSize(), 0u);
    EXPECT_FALSE (web.fetch (catalogue.getBaseUrl() + "/firmware/notes.txt", 0, 10, body)) << "longer than the cap";
    EXPECT_FALSE (web.fetch ("file:///etc/hostname", 0, 1024 * 1024, body));
}

TEST (WebAccessNetwork, FollowsAtMostFiveRedirects)
{
    // "/hopN" redirects to "/hop(N+1)" up to "/hop6", which answers.
    SimWebServer server ([] (const SimWebServer::Request& request) {
        const auto n = request.path.fromFirstOccurrenceOf ("/hop", false, false).getIntValue();
        if (n >= 6)
            return Reply::bytes (200, pattern (10), "application/octet-stream");
        return Reply::redirect (302, "/hop" + juce::String (n + 1));
    });
    ASSERT_TRUE (server.isRunning());

    NetworkWebAccess web;
    juce::MemoryBlock body;
    EXPECT_TRUE (web.fetch (server.getBaseUrl() + "/hop1", 0, 1024, body)) << "five redirects";
    EXPECT_EQ (body, pattern (10));
    EXPECT_FALSE (web.fetch (server.getBaseUrl() + "/hop0", 0, 1024, body)) << "six redirects";
    EXPECT_NE (web.openDownload (server.getBaseUrl() + "/hop1", 0, 1024), nullptr);
    EXPECT_EQ (web.openDownload (server.getBaseUrl() + "/hop0", 0, 1024), nullptr);
}

TEST (WebAccessNetwork, DownloadStreams)
{
    SimWebServer server;
    ASSERT_TRUE (server.isRunning());
    NetworkWebAccess web;
    // Three times the stream's buffer: the exchange waits for the reader.
    const auto body = pattern (3 * 1024 * 1024 + 17);

    {
        SCOPED_TRACE ("known length, through a redirect");
        server.script ("GET", "/moved", Reply::redirect (302, "/file"));
        server.script ("GET", "/file", Reply::bytes (200, body, "application/octet-stream"));
        auto stream = web.openDownload (server.getBaseUrl() + "/moved", 0, 64 * 1024 * 1024);
        ASSERT_NE (stream, nullptr);
        EXPECT_EQ (stream->getTotalLength(), static_cast<juce::int64> (body.getSize()));
        const auto [data, last] = readAll (*stream);
        EXPECT_EQ (last, 0);
        EXPECT_TRUE (stream->isExhausted());
        EXPECT_EQ (stream->getPosition(), static_cast<juce::int64> (body.getSize()));
        EXPECT_EQ (data, body);
    }
    {
        SCOPED_TRACE ("no length");
        auto reply = Reply::bytes (200, body, "application/octet-stream");
        reply.closeDelimited = true;
        server.script ("GET", "/unsized", reply);
        auto stream = web.openDownload (server.getBaseUrl() + "/unsized", 0, 64 * 1024 * 1024);
        ASSERT_NE (stream, nullptr);
        EXPECT_EQ (stream->getTotalLength(), -1);
        const auto [data, last] = readAll (*stream);
        EXPECT_EQ (last, 0);
        EXPECT_EQ (data, body);
    }
    {
        SCOPED_TRACE ("cut short");
        auto reply = Reply::bytes (200, body, "application/octet-stream");
        reply.cutAfter = 100000;
        server.script ("GET", "/cut", reply);
        auto stream = web.openDownload (server.getBaseUrl() + "/cut", 0, 64 * 1024 * 1024);
        // When the whole cut reply has arrived before the opening returns, the
        // transfer's end is known at once and the opening fails; otherwise the
        // reading fails. Either way the download is never taken as complete.
        if (stream != nullptr)
        {
            EXPECT_EQ (stream->getTotalLength(), static_cast<juce::int64> (body.getSize()));
            const auto [data, last] = readAll (*stream);
            EXPECT_EQ (last, -1);
            EXPECT_FALSE (stream->isExhausted());
            EXPECT_LE (data.getSize(), 100000u);
        }
    }
    {
        SCOPED_TRACE ("longer than the cap");
        auto reply = Reply::bytes (200, body, "application/octet-stream");
        reply.closeDelimited = true;
        server.script ("GET", "/big", reply);
        auto stream = web.openDownload (server.getBaseUrl() + "/big", 0, 512 * 1024);
        if (stream != nullptr)
        {
            const auto [data, last] = readAll (*stream);
            EXPECT_EQ (last, -1);
            EXPECT_LE (data.getSize(), 512u * 1024u);
        }
    }
    {
        SCOPED_TRACE ("no stream: a 404, a dropped connection, a refused address");
        EXPECT_EQ (web.openDownload (server.getBaseUrl() + "/nothing", 0, 1024), nullptr);
        server.script ("GET", "/drop", Reply::dropped());
        EXPECT_EQ (web.openDownload (server.getBaseUrl() + "/drop", 0, 1024), nullptr);
        EXPECT_EQ (web.openDownload ("file:///etc/hostname", 0, 1024), nullptr);
        EXPECT_EQ (web.openDownload ("http://example.com/firmware.syx", 0, 1024), nullptr);
    }
}

TEST (WebAccessNetwork, OpenWaitsForAHeldAnswerAndACancelEndsReading)
{
    SimWebServer server;
    ASSERT_TRUE (server.isRunning());
    NetworkWebAccess web;

    auto reply = Reply::bytes (200, pattern (1000), "application/octet-stream");
    reply.gate = std::make_shared<juce::WaitableEvent> (true);
    server.script ("GET", "/held", reply);
    // The simulated server holds the whole answer behind the gate: the open
    // waits until it is released.
    std::unique_ptr<WebAccess::DownloadStream> stream;
    std::thread opener ([&] { stream = web.openDownload (server.getBaseUrl() + "/held", 0, 1024 * 1024); });
    ASSERT_TRUE (server.waitForRequests (1, 10000));
    reply.gate->signal();
    opener.join();
    ASSERT_NE (stream, nullptr);
    std::vector<char> buffer (4096);
    EXPECT_EQ (stream->read (buffer.data(), 10), 10);
    stream->cancel();
    EXPECT_EQ (stream->read (buffer.data(), 10), -1) << "after a cancel";
}

TEST (WebAccessScripted, AnswersAndRefusals)
{
    ScriptedWebAccess web;
    web.script ("https://quorvel.example.com/a.txt", ScriptedWebAccess::Answer::text ("hello"));
    juce::MemoryBlock body;
    EXPECT_TRUE (web.fetch ("https://quorvel.example.com/a.txt", 0, 100, body));
    EXPECT_EQ (body.toString(), "hello");
    EXPECT_FALSE (web.fetch ("https://quorvel.example.com/a.txt", 0, 4, body)) << "over the cap";
    EXPECT_FALSE (web.fetch ("https://quorvel.example.com/missing", 0, 100, body));

    web.script ("file:///etc/passwd", ScriptedWebAccess::Answer::text ("secret"));
    EXPECT_FALSE (web.fetch ("file:///etc/passwd", 0, 100, body)) << "refused like the network does";
    EXPECT_EQ (web.openDownload ("file:///etc/passwd", 0, 100), nullptr);
    EXPECT_EQ (web.countRequests ("file:///etc/passwd"), 2) << "recorded all the same";

    auto stalled = ScriptedWebAccess::Answer::text ("0123456789");
    stalled.stallAfter = 4;
    stalled.stallMs = 10;
    web.script ("https://quorvel.example.com/stall", stalled);
    auto stream = web.openDownload ("https://quorvel.example.com/stall", 0, 100);
    ASSERT_NE (stream, nullptr);
    char buffer[16];
    EXPECT_EQ (stream->read (buffer, 16), 4);
    EXPECT_EQ (stream->read (buffer, 16), -1) << "after the stall time";
}
}
