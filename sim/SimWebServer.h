#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests and the simulated program:
// the stand-in for the web services the program talks to.
//
// It listens on an ephemeral port on its own thread and answers each
// connection on a thread of its own (at most maxConnections at once), one
// request per connection ("Connection: close"). Every request is logged. A
// reply comes from the scripted replies when one matches (each is used once,
// in the order given), else from the handler, else 404. A reply may be
// delayed, may be cut short inside its body, or the connection may be
// dropped without any answer. Every loop is bounded: requests are read
// within readTimeoutMs and up to fixed sizes, delays end when the server
// stops or the peer closes the connection (counted as a peer gone), a gate
// waits at most maxGateMs.
class SimWebServer
{
public:
    static constexpr int maxConnections = 32;
    static constexpr int maxHeadBytes = 16 * 1024;
    static constexpr int maxBodyBytes = 1024 * 1024;
    static constexpr int readTimeoutMs = 5000;
    static constexpr size_t maxLoggedRequests = 10000;
    static constexpr int maxGateMs = 60000;

    struct Request
    {
        juce::String method;
        juce::String path;     // as sent, without the query
        juce::String query;    // as sent, without the "?"
        std::vector<std::pair<juce::String, juce::String>> queryFields;   // decoded, in order
        juce::StringPairArray headers;
        juce::MemoryBlock body;

        juce::String header (const juce::String& name) const { return headers.getValue (name, {}); }
        juce::String authorization() const { return header ("Authorization"); }
        bool hasField (const juce::String& name) const;
        juce::String field (const juce::String& name) const;
        // The decoded query fields as "name=value", sorted, joined with "&".
        juce::String sortedQuery() const;
        // The body read as a form (application/x-www-form-urlencoded).
        std::vector<std::pair<juce::String, juce::String>> formFields() const;
    };

    struct Reply
    {
        int status = 200;
        std::vector<std::pair<juce::String, juce::String>> headers;
        juce::MemoryBlock body;
        int delayMs = 0;       // before the answer; ends early when the server stops
        // When set, the answer waits until the event is signalled (at most
        // maxGateMs, or delayMs when that is set); a test releases it.
        std::shared_ptr<juce::WaitableEvent> gate;
        bool drop = false;     // close the connection without an answer
        int cutAfter = -1;     // when 0 or more: announce the whole body, send this many bytes, close
        bool closeDelimited = false;   // no Content-Length: the body ends when the connection closes
        // When above 0: the head goes at once, then the body one byte every
        // trickleMs, ending early when the server stops or the peer closes
        // (counted as a peer gone).
        int trickleMs = 0;

        static Reply json (int status, const juce::String& text);
        static Reply bytes (int status, const juce::MemoryBlock& data, const juce::String& contentType);
        static Reply redirect (int status, const juce::String& location);
        static Reply dropped();
        // Accepts the request and answers nothing: the connection is held
        // for holdMs (ending early when the server stops or the peer closes,
        // counted as a peer gone), then closed without an answer.
        static Reply silent (int holdMs = maxGateMs);
        // A 200 answer whose body of the given length comes one byte every
        // intervalMs.
        static Reply trickle (int bodyBytes, int intervalMs = 1000);
    };

    using Handler = std::function<Reply (const Request&)>;

    explicit SimWebServer (Handler handler = {});
    ~SimWebServer();

    // False when no port could be opened.
    bool isRunning() const noexcept { return port > 0; }
    int getPort() const noexcept { return port; }
    // "http://127.0.0.1:<port>"
    juce::String getBaseUrl() const;

    // A reply for the next request whose method ("*" for any) and path
    // match.
    void script (const juce::String& method, const juce::String& path, Reply reply);
    void clearScripts();

    std::vector<Request> getLog() const;
    int getRequestCount() const;
    // Replies sent whole (or as far as cutAfter asks), and requests whose
    // peer closed the connection before their reply was whole (while it was
    // held back, trickled, or before it went out).
    int getRepliesSent() const;
    int getPeersGone() const;
    // Clears the log and the counts.
    void clearLog();

    // Wait, at most timeoutMs, until the count has reached the number; true
    // when it has.
    bool waitForRequests (int count, int timeoutMs) const;
    bool waitForReplies (int count, int timeoutMs) const;
    bool waitForPeersGone (int count, int timeoutMs) const;
    // Requests whose handling has ended, however: replied, held until the
    // peer went, dropped, or a reply the gone peer could not take.
    bool waitForEnded (int count, int timeoutMs) const;

    // The most requests that were being answered at one time.
    int getMaxConcurrent() const noexcept { return maxConcurrent.load(); }
    void resetMaxConcurrent() noexcept { maxConcurrent = concurrent.load(); }

    // Percent-decoding of a query or form component ("+" is a blank).
    static juce::String decodeComponent (const juce::String& text);

private:
    class Listener;
    class Connection;

    void serve (juce::StreamingSocket& socket);
    bool holdWhilePeerStays (juce::StreamingSocket& socket, int delayMs, juce::WaitableEvent* gate);
    void changed();
    bool waitUntil (std::function<bool()> condition, int timeoutMs) const;
    Reply replyFor (const Request& request);
    // False when the reply could not be sent whole; peerGone is set when
    // that is because the peer closed the connection (before the reply, or
    // while any part of it, a trickled body's pauses included, went out).
    bool send (juce::StreamingSocket& socket, const Reply& reply, bool& peerGone);

    Handler handler;
    int port = 0;
    juce::WaitableEvent stopping { true };

    mutable juce::CriticalSection lock;
    std::vector<Request> log;
    int requestCount = 0;
    int repliesSent = 0;
    int peersGone = 0;
    int requestsEnded = 0;
    mutable std::mutex changeMutex;
    mutable std::condition_variable changeSignal;
    struct Script
    {
        juce::String method, path;
        Reply reply;
    };
    std::vector<Script> scripts;

    std::atomic<int> concurrent { 0 };
    std::atomic<int> maxConcurrent { 0 };

    std::unique_ptr<Listener> listener;

    JUCE_DECLARE_NON_COPYABLE (SimWebServer)
};
