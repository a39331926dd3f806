#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

// One HTTP exchange: the only place where the program talks to a web server.
//
// The exchange runs through libcurl on the calling thread, which it blocks;
// any other thread may cancel it, and the exchange then ends at once. (Not
// through juce::WebInputStream: over curl, JUCE 7.0.5 loses the first header
// line of every reply, so a redirect whose Location comes first could not be
// followed by hand, and it can be cancelled only by tearing curl down under a
// running transfer.) Only https
// addresses are taken, and plain http only to this computer (127.0.0.0/8,
// [::1], localhost): every other scheme is refused before anything is sent,
// "file:" among them, which JUCE would otherwise read from disk.
//
// Redirects are followed here, not by curl, so that each hop is checked like
// the first address: GET only, at most maxRedirects hops, never to another
// scheme, and the Authorization header is dropped for good once a hop leaves
// the origin (scheme, host and port) of the address it was given for. Other
// methods return a redirect as their answer. An https server must show a
// certificate that chains to a trusted authority and names its host.
//
// The body is read up to maxBytes; a longer reply is an error, never a
// truncated success.
class WebRequest
{
public:
    enum class Method { get, put, remove, postForm };

    struct Options
    {
        Method method = Method::get;
        juce::String url;
        // The Authorization header's value ("Bearer ..."); empty sends none.
        juce::String authorization;
        // Further header lines, "Name: value". A line holding a line break
        // is not sent.
        juce::StringArray headers;
        // The fields of a postForm request, sent in this order as
        // application/x-www-form-urlencoded.
        std::vector<std::pair<juce::String, juce::String>> form;
        // Time allowed to connect; the transfer is also abandoned when it
        // moves less than 100 bytes a second for this long (whole seconds).
        int connectionTimeoutMs = 15000;
        // The longest one exchange (each hop) may take; 0 for no limit.
        int totalTimeoutMs = 0;
        juce::int64 maxBytes = 16 * 1024 * 1024;
        int maxRedirects = 5;
        // Whether plain http to this computer is taken. An address that came
        // in a service's reply clears it unless that service is itself on
        // this computer, so that a reply cannot point the program at another
        // local service.
        bool allowLoopbackHttp = true;
        // When set, the body of the last answer (never a redirect's) is
        // handed here as it arrives instead of being kept in Response::body;
        // maxBytes still applies. Returning false ends the exchange, which
        // then fails as cancelled. Called on the thread that performs.
        std::function<bool (const char* data, size_t size)> bodySink;
        // When set, called with each answer's status and headers as soon as
        // they are in, before its body (once per hop).
        std::function<void (int status, const juce::StringPairArray& headers)> headersReceived;
    };

    enum class Failure
    {
        none,
        refusedAddress,     // not https, http to another computer, malformed, or a redirect to another scheme
        connectionFailed,   // no HTTP answer came back
        incomplete,         // the connection ended inside the body
        tooLarge,           // the body is longer than maxBytes
        tooManyRedirects,
        cancelled
    };

    struct Response
    {
        // The HTTP status of the last hop; 0 when no answer came back.
        int status = 0;
        juce::StringPairArray headers;
        juce::MemoryBlock body;
        Failure failure = Failure::none;
        // Says what went wrong when failure is not none; for a failure of the
        // transfer, with curl's message and error code.
        juce::String error;
        // The address that gave this answer (after redirects).
        juce::String url;

        bool isTransportFailure() const noexcept { return failure != Failure::none; }
        bool hasSuccessStatus() const noexcept { return failure == Failure::none && status >= 200 && status <= 299; }
    };

    WebRequest() = default;
    ~WebRequest();

    // Runs the exchange on the calling thread. A request may be performed
    // again; once cancelled, every later perform fails at once.
    Response perform (const Options& options);

    // From any thread: the running exchange ends at once with
    // Failure::cancelled, and later ones do not start.
    void cancel();
    bool isCancelled() const noexcept { return cancelled.load(); }

    // Whether an address may be requested: https with a host, or http to a
    // loopback host; no blanks, control characters, backslashes or user
    // information.
    static bool isAllowedUrl (const juce::String& url);
    // "scheme://host:port" in lower case with the scheme's default port
    // filled in; empty for an address that is not allowed.
    static juce::String getOrigin (const juce::String& url);
    // The address a Location header names, taken relative to base.
    static juce::String resolveLocation (const juce::String& base, const juce::String& location);
    // Percent-encodes everything but the unreserved characters
    // (letters, digits, "-", ".", "_", "~"), UTF-8 bytes as %XX.
    static juce::String encodeComponent (const juce::String& text);

    // One header line of a reply as text. Header lines are ASCII: a byte
    // beyond it is kept percent-encoded (as a Location address needs it),
    // other control bytes and the line end are dropped. The text never holds
    // malformed UTF-8, on which JUCE's text functions read past the end.
    static juce::String headerLineFromBytes (const char* data, size_t size);

    static juce::String methodName (Method method);

private:
    void exchange (const juce::String& url, const Options& options, const juce::String& authorization, Response& response);

    juce::CriticalSection lock;
    void* runningTransfer = nullptr;   // the curl multi handle, guarded by lock
    std::atomic<bool> cancelled { false };

    JUCE_DECLARE_NON_COPYABLE (WebRequest)
};
