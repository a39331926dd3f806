#include <gtest/gtest.h>

#include "platform/WebRequest.h"
#include "sim/SimWebServer.h"
#include "support/TestSupport.h"

#include <string>
#include <thread>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace webrequesttest
{
namespace
{
using Reply = SimWebServer::Reply;

juce::String textOf (const juce::MemoryBlock& block)
{
    return block.toString();
}

WebRequest::Response get (const juce::String& url, const juce::String& authorization = {})
{
    WebRequest request;
    WebRequest::Options options;
    options.url = url;
    options.authorization = authorization;
    return request.perform (options);
}
}

//==============================================================================
TEST (WebRequestAddresses, OnlyHttpsAndLoopbackHttpAreTaken)
{
    struct Case { const char* url; bool allowed; };
    const Case cases[] = {
        { "https://www.tone3000.com/api/v1/user", true },
        { "HTTPS://Example.COM:8443/x?y=1#z", true },
        { "http://127.0.0.1:8080/api", true },
        { "http://127.1.2.3/", true },
        { "http://localhost:9/x", true },
        { "http://[::1]:81/x", true },
        { "http://example.com/", false },                 // plain http to another computer
        { "http://127.0.0.1.example.com/", false },
        { "http://128.0.0.1/", false },
        { "http://[::2]/", false },
        { "file:///etc/passwd", false },
        { "FILE://localhost/etc/passwd", false },
        { "ftp://example.com/model.nam", false },
        { "javascript:alert(1)", false },
        { "data:text/plain,hi", false },
        { "https://", false },
        { "https:///path", false },
        { "https://user:secret@example.com/", false },     // user information
        { "https://127.0.0.1@example.com/", false },
        { "https://exa mple.com/", false },
        { "https://example.com/a b", false },
        { "https://example.com\\@evil.com/", false },
        { "https://example.com:0/", false },
        { "https://example.com:65536/", false },
        { "https://example.com:80a/", false },
        { "https://example.com:/", false },
        { "https://-example.com/", false },
        { "https://exa%6dple.com/", false },
        { "//example.com/x", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WebRequest::isAllowedUrl (c.url), c.allowed) << c.url;
}

TEST (WebRequestAddresses, OriginsAndRedirectTargets)
{
    EXPECT_EQ (WebRequest::getOrigin ("https://Example.com/a"), "https://example.com:443");
    EXPECT_EQ (WebRequest::getOrigin ("https://example.com:443/b?c"), "https://example.com:443");
    EXPECT_EQ (WebRequest::getOrigin ("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
    EXPECT_EQ (WebRequest::getOrigin ("http://127.0.0.1/"), "http://127.0.0.1:80");
    EXPECT_EQ (WebRequest::getOrigin ("file:///etc/passwd"), "");

    struct Case { const char* base; const char* location; const char* expected; };
    const Case cases[] = {
        { "https://a.com/x/y?q=1", "https://b.com/z", "https://b.com/z" },
        { "https://a.com/x/y?q=1", "//c.com/z", "https://c.com/z" },
        { "https://a.com/x/y?q=1", "/root", "https://a.com/root" },
        { "https://a.com/x/y?q=1", "sibling", "https://a.com/x/sibling" },
        { "https://a.com/x/y?q=1", "?p=2", "https://a.com/x/y?p=2" },
        { "https://a.com", "file.nam", "https://a.com/file.nam" },
        { "https://a.com/x/y", "  /trimmed ", "https://a.com/trimmed" },
        { "https://a.com/x/y", "file:///etc/passwd", "file:///etc/passwd" },   // refused by the next hop's check
        { "https://a.com/x/y", "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WebRequest::resolveLocation (c.base, c.location), c.expected) << c.base << " + " << c.location;

    EXPECT_EQ (WebRequest::encodeComponent (juce::CharPointer_UTF8 ("a b&c=d/\xc3\xa9~_.-")), "a%20b%26c%3Dd%2F%C3%A9~_.-");
}

TEST (WebRequestAddresses, HeaderLinesAreReadAsAscii)
{
    struct Case { std::string bytes; const char* line; };
    const Case cases[] = {
        { "Location: /a\r\n", "Location: /a" },
        { "Location: /caf\xc3\xa9\r\n", "Location: /caf%C3%A9" },
        { "Location: /\xff\xfe\xc3\r\n", "Location: /%FF%FE%C3" },
        { std::string ("X: a\0b\x01\tc\x7f", 10), "X: ab\tc\x7f" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WebRequest::headerLineFromBytes (c.bytes.data(), c.bytes.size()), c.line) << c.line;
}

//==============================================================================
TEST (WebRequest, AFileAddressIsRefusedBeforeAnythingIsRead)
{
    const auto secret = juce::File::createTempFile ("secret");
    ASSERT_TRUE (secret.replaceWithText ("not for the network"));

    for (const auto& url : { "file://" + secret.getFullPathName(), juce::String ("http://example.com/x"), juce::String ("ftp://127.0.0.1/x") })
    {
        const auto response = get (url);
        EXPECT_EQ (response.failure, WebRequest::Failure::refusedAddress) << url;
        EXPECT_EQ (response.status, 0) << url;
        EXPECT_TRUE (response.body.isEmpty()) << url;
    }
    secret.deleteFile();
}

TEST (WebRequest, EachMethodReachesTheServerWithItsHeadersAndBody)
{
    SimWebServer server ([] (const SimWebServer::Request& r) {
        auto reply = Reply::json (201, "{\"seen\":\"" + r.method + "\"}");
        reply.headers.emplace_back ("X-Answer", "42");
        return reply;
    });
    ASSERT_TRUE (server.isRunning());

    struct Case { WebRequest::Method method; const char* name; };
    for (const auto& c : { Case { WebRequest::Method::get, "GET" }, Case { WebRequest::Method::put, "PUT" },
                           Case { WebRequest::Method::remove, "DELETE" }, Case { WebRequest::Method::postForm, "POST" } })
    {
        server.clearLog();
        WebRequest request;
        WebRequest::Options options;
        options.method = c.method;
        options.url = server.getBaseUrl() + "/path/x?a=1";
        options.authorization = "Bearer abc";
        options.headers = { "Accept: application/json", "X-Injected: a\r\nEvil: yes" };
        options.form = { { "grant_type", "authorization_code" }, { "code", "a b&c" } };

        const auto response = request.perform (options);
        EXPECT_EQ (response.failure, WebRequest::Failure::none) << c.name << " " << response.error;
        EXPECT_EQ (response.status, 201) << c.name;
        EXPECT_EQ (response.headers.getValue ("x-answer", {}), "42") << c.name;
        EXPECT_EQ (textOf (response.body), "{\"seen\":\"" + juce::String (c.name) + "\"}") << c.name;

        const auto log = server.getLog();
        ASSERT_EQ (log.size(), 1u) << c.name;
        EXPECT_EQ (log[0].method, c.name);
        EXPECT_EQ (log[0].path, "/path/x");
        EXPECT_EQ (log[0].sortedQuery(), "a=1");
        EXPECT_EQ (log[0].authorization(), "Bearer abc");
        EXPECT_EQ (log[0].header ("Accept"), "application/json");
        // A header line with a line break is not sent at all.
        EXPECT_EQ (log[0].header ("X-Injected"), "") << c.name;
        EXPECT_EQ (log[0].header ("Evil"), "") << c.name;

        if (c.method == WebRequest::Method::postForm)
        {
            EXPECT_EQ (log[0].header ("Content-Type"), "application/x-www-form-urlencoded");
            const auto fields = log[0].formFields();
            ASSERT_EQ (fields.size(), 2u);
            EXPECT_EQ (fields[0], std::make_pair (juce::String ("grant_type"), juce::String ("authorization_code")));
            EXPECT_EQ (fields[1], std::make_pair (juce::String ("code"), juce::String ("a b&c")));
        }
        else
        {
            EXPECT_TRUE (log[0].body.isEmpty()) << c.name;
        }
    }
}

TEST (WebRequest, RedirectsAreFollowedByHandAndTheTokenStaysWithItsOrigin)
{
    SimWebServer other ([] (const SimWebServer::Request&) { return Reply::json (200, "{\"from\":\"other\"}"); });
    SimWebServer first;
    ASSERT_TRUE (other.isRunning() && first.isRunning());

    // Same origin: the token goes along.
    first.script ("GET", "/a", Reply::redirect (302, "/b"));
    first.script ("GET", "/b", Reply::json (200, "{\"from\":\"first\"}"));
    auto response = get (first.getBaseUrl() + "/a", "Bearer t");
    EXPECT_EQ (response.status, 200);
    EXPECT_EQ (textOf (response.body), "{\"from\":\"first\"}");
    EXPECT_EQ (response.url, first.getBaseUrl() + "/b");
    auto log = first.getLog();
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[1].authorization(), "Bearer t");

    // Another origin (another port): the token is dropped, and stays
    // dropped when a later hop comes back.
    first.clearLog();
    first.script ("GET", "/c", Reply::redirect (307, other.getBaseUrl() + "/d"));
    other.script ("GET", "/d", Reply::redirect (301, first.getBaseUrl() + "/e"));
    first.script ("GET", "/e", Reply::json (200, "{}"));
    response = get (first.getBaseUrl() + "/c", "Bearer t");
    EXPECT_EQ (response.status, 200);
    log = first.getLog();
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0].authorization(), "Bearer t");
    EXPECT_EQ (log[1].path, "/e");
    EXPECT_EQ (log[1].authorization(), "");
    ASSERT_EQ (other.getLog().size(), 1u);
    EXPECT_EQ (other.getLog()[0].authorization(), "");

    // A Location beyond ASCII is followed percent-encoded.
    first.clearLog();
    first.script ("GET", "/i", Reply::redirect (302, juce::CharPointer_UTF8 ("/caf\xc3\xa9")));
    first.script ("GET", "/caf%C3%A9", Reply::json (200, "{}"));
    response = get (first.getBaseUrl() + "/i");
    EXPECT_EQ (response.status, 200);
    ASSERT_EQ (first.getLog().size(), 2u);
    EXPECT_EQ (first.getLog()[1].path, "/caf%C3%A9");

    // A redirect to a refused scheme, or to another allowed one (http to
    // https here, https to http elsewhere), ends there with nothing read.
    for (const auto& target : { juce::String ("file:///etc/passwd"),
                                "https://127.0.0.1:" + juce::String (first.getPort()) + "/secure" })
    {
        first.clearLog();
        first.script ("GET", "/f", Reply::redirect (302, target));
        response = get (first.getBaseUrl() + "/f", "Bearer t");
        EXPECT_EQ (response.failure, WebRequest::Failure::refusedAddress) << target;
        EXPECT_TRUE (response.body.isEmpty()) << target;
        EXPECT_EQ (first.getRequestCount(), 1) << target;
    }

    // Five hops are followed, the sixth is refused.
    for (int i = 0; i < 5; ++i)
        first.script ("GET", "/loop" + juce::String (i), Reply::redirect (302, "/loop" + juce::String (i + 1)));
    first.script ("GET", "/loop5", Reply::json (200, "{}"));
    response = get (first.getBaseUrl() + "/loop0");
    EXPECT_EQ (response.failure, WebRequest::Failure::none);
    EXPECT_EQ (response.status, 200);
    for (int i = 0; i < 6; ++i)
        first.script ("GET", "/loop" + juce::String (i), Reply::redirect (302, "/loop" + juce::String (i + 1)));
    response = get (first.getBaseUrl() + "/loop0");
    EXPECT_EQ (response.failure, WebRequest::Failure::tooManyRedirects);

    // Other methods take the redirect as their answer.
    first.clearLog();
    first.script ("PUT", "/g", Reply::redirect (302, "/h"));
    WebRequest put;
    WebRequest::Options options;
    options.method = WebRequest::Method::put;
    options.url = first.getBaseUrl() + "/g";
    response = put.perform (options);
    EXPECT_EQ (response.status, 302);
    EXPECT_EQ (first.getLog().size(), 1u);
}

TEST (WebRequest, BrokenAndOversizedRepliesAreErrorsNeverPartialSuccesses)
{
    SimWebServer server;
    ASSERT_TRUE (server.isRunning());
    juce::MemoryBlock big (5000, true);
    juce::MemoryBlock withinCap (3000, true);

    struct Case
    {
        const char* name;
        Reply reply;
        WebRequest::Failure failure;
    };
    auto cut = Reply::bytes (200, withinCap, "application/octet-stream");
    cut.cutAfter = 100;
    auto announcedTooLong = Reply::bytes (200, big, "application/octet-stream");
    auto unannouncedTooLong = Reply::bytes (200, big, "application/octet-stream");
    unannouncedTooLong.closeDelimited = true;
    auto exact = Reply::bytes (200, juce::MemoryBlock (4096, true), "application/octet-stream");
    auto unannouncedExact = exact;
    unannouncedExact.closeDelimited = true;

    const Case cases[] = {
        { "dropped", Reply::dropped(), WebRequest::Failure::connectionFailed },
        { "cut inside the body", cut, WebRequest::Failure::incomplete },
        { "announced beyond the cap", announcedTooLong, WebRequest::Failure::tooLarge },
        { "longer than the cap", unannouncedTooLong, WebRequest::Failure::tooLarge },
        { "exactly the cap", exact, WebRequest::Failure::none },
        { "exactly the cap, unannounced", unannouncedExact, WebRequest::Failure::none },
    };
    for (const auto& c : cases)
    {
        server.script ("GET", "/x", c.reply);
        WebRequest request;
        WebRequest::Options options;
        options.url = server.getBaseUrl() + "/x";
        options.maxBytes = 4096;
        const auto response = request.perform (options);
        EXPECT_EQ (response.failure, c.failure) << c.name << ": " << response.error;
        if (c.failure == WebRequest::Failure::none)
            EXPECT_EQ (response.body.getSize(), 4096u) << c.name;
        else
            EXPECT_TRUE (response.body.isEmpty()) << c.name;
    }

    // An answer that takes longer than the exchange may.
    auto late = Reply::json (200, "{}");
    late.delayMs = 10000;
    server.script ("GET", "/late", late);
    WebRequest limited;
    WebRequest::Options options;
    options.url = server.getBaseUrl() + "/late";
    options.totalTimeoutMs = 1000;
    const auto timedOut = limited.perform (options);
    EXPECT_EQ (timedOut.failure, WebRequest::Failure::connectionFailed);
    EXPECT_TRUE (timedOut.error.contains ("(curl error 28)")) << timedOut.error;

    // A port where nobody listens.
    const auto closed = get ("http://127.0.0.1:1/x");
    EXPECT_EQ (closed.failure, WebRequest::Failure::connectionFailed);
    EXPECT_EQ (closed.status, 0);
}

TEST (WebRequest, CancelFromAnotherThreadEndsAWaitingExchange)
{
    SimWebServer server;
    ASSERT_TRUE (server.isRunning());
    constexpr int delayMs = 30000;
    auto slow = Reply::json (200, "{}");
    slow.delayMs = delayMs;
    server.script ("GET", "/slow", slow);

    WebRequest request;
    WebRequest::Response response;
    std::thread worker ([&] {
        WebRequest::Options options;
        options.url = server.getBaseUrl() + "/slow";
        options.connectionTimeoutMs = delayMs * 2;
        response = request.perform (options);
    });

    ASSERT_TRUE (server.waitForRequests (1, 10000));
    request.cancel();
    worker.join();

    EXPECT_EQ (response.failure, WebRequest::Failure::cancelled);
    // It did not wait for the answer: the connection was closed while the
    // server still held the reply back.
    EXPECT_TRUE (server.waitForPeersGone (1, 10000));
    EXPECT_EQ (server.getRepliesSent(), 0);

    // A cancelled request starts nothing more.
    WebRequest::Options again;
    again.url = server.getBaseUrl() + "/other";
    EXPECT_EQ (request.perform (again).failure, WebRequest::Failure::cancelled);
    EXPECT_EQ (server.getRequestCount(), 1);
}
} // namespace webrequesttest
