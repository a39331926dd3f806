#include "sim/SimWebServer.h"

#include "platform/WorkerStop.h"

#include <algorithm>

#include <cerrno>
#include <poll.h>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/types.h>

namespace
{
juce::String reasonPhrase (int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        default:  return "Status";
    }
}

std::vector<std::pair<juce::String, juce::String>> splitFields (const juce::String& text)
{
    std::vector<std::pair<juce::String, juce::String>> fields;
    juce::StringArray parts;
    parts.addTokens (text, "&", {});
    for (const auto& part : parts)
    {
        if (part.isEmpty())
            continue;
        const auto name = part.upToFirstOccurrenceOf ("=", false, false);
        const auto value = part.fromFirstOccurrenceOf ("=", false, false);
        fields.emplace_back (SimWebServer::decodeComponent (name), SimWebServer::decodeComponent (value));
    }
    return fields;
}

// Bytes to the peer without SIGPIPE when it has gone; false when they could
// not all be sent, with peerClosed set when that is because the peer closed
// or reset the connection (rather than leaving its buffer full too long).
// A peer that takes nothing for sendWaitMs has stopped reading; the wait
// also ends when the server stops.
constexpr int sendWaitMs = 5000;

bool sendAll (juce::StreamingSocket& socket, const void* data, size_t size, bool& peerClosed, const juce::WaitableEvent& stopping)
{
    peerClosed = false;
    const auto handle = socket.getRawSocketHandle();
    auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto sent = ::send (handle, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        {
            // The socket may be non-blocking: a peer that reads slower than
            // loopback fills its buffer. Wait until it takes more, at most
            // as long as the send time-out, in short steps that see the
            // server stop.
            pollfd writable { handle, POLLOUT, 0 };
            bool ready = false;
            for (int waited = 0; waited < sendWaitMs && ! stopping.wait (0); waited += 50)
            {
                writable.revents = 0;
                if (::poll (&writable, 1, 50) != 0)
                {
                    ready = (writable.revents & POLLOUT) != 0;
                    break;
                }
            }
            if (ready)
                continue;
            peerClosed = (writable.revents & (POLLERR | POLLHUP)) != 0;
            return false;
        }
        if (sent <= 0)
        {
            peerClosed = sent == 0 || errno == EPIPE || errno == ECONNRESET;
            return false;
        }
        bytes += sent;
        size -= static_cast<size_t> (sent);
    }
    return true;
}
}

//==============================================================================
bool SimWebServer::Request::hasField (const juce::String& name) const
{
    for (const auto& f : queryFields)
        if (f.first == name)
            return true;
    return false;
}

juce::String SimWebServer::Request::field (const juce::String& name) const
{
    for (const auto& f : queryFields)
        if (f.first == name)
            return f.second;
    return {};
}

juce::String SimWebServer::Request::sortedQuery() const
{
    juce::StringArray items;
    for (const auto& f : queryFields)
        items.add (f.first + "=" + f.second);
    items.sort (false);
    return items.joinIntoString ("&");
}

std::vector<std::pair<juce::String, juce::String>> SimWebServer::Request::formFields() const
{
    return splitFields (body.toString());
}

SimWebServer::Reply SimWebServer::Reply::json (int status, const juce::String& text)
{
    Reply r;
    r.status = status;
    r.headers.emplace_back ("Content-Type", "application/json");
    r.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return r;
}

SimWebServer::Reply SimWebServer::Reply::bytes (int status, const juce::MemoryBlock& data, const juce::String& contentType)
{
    Reply r;
    r.status = status;
    r.headers.emplace_back ("Content-Type", contentType);
    r.body = data;
    return r;
}

SimWebServer::Reply SimWebServer::Reply::redirect (int status, const juce::String& location)
{
    Reply r;
    r.status = status;
    r.headers.emplace_back ("Location", location);
    return r;
}

SimWebServer::Reply SimWebServer::Reply::dropped()
{
    Reply r;
    r.drop = true;
    return r;
}

SimWebServer::Reply SimWebServer::Reply::silent (int holdMs)
{
    Reply r;
    r.drop = true;
    r.delayMs = juce::jmax (1, holdMs);
    return r;
}

SimWebServer::Reply SimWebServer::Reply::trickle (int bodyBytes, int intervalMs)
{
    Reply r;
    r.headers.push_back ({ "Content-Type", "application/octet-stream" });
    r.body.setSize (static_cast<size_t> (juce::jmax (0, bodyBytes)), false);
    r.body.fillWith ('x');
    r.trickleMs = juce::jmax (1, intervalMs);
    return r;
}

juce::String SimWebServer::decodeComponent (const juce::String& text)
{
    juce::MemoryOutputStream out;
    const char* utf8 = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    for (size_t i = 0; i < size; ++i)
    {
        const char c = utf8[i];
        if (c == '+')
        {
            out.writeByte (' ');
        }
        else if (c == '%' && i + 2 < size
                 && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) utf8[i + 1]) >= 0
                 && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) utf8[i + 2]) >= 0)
        {
            const auto high = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) utf8[i + 1]);
            const auto low = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) utf8[i + 2]);
            out.writeByte (static_cast<char> (high * 16 + low));
            i += 2;
        }
        else
        {
            out.writeByte (c);
        }
    }
    return juce::String::fromUTF8 (static_cast<const char*> (out.getData()), static_cast<int> (out.getDataSize()));
}

//==============================================================================
// One connection, answered on its own thread.
class SimWebServer::Connection final : public juce::Thread
{
public:
    Connection (SimWebServer& s, std::unique_ptr<juce::StreamingSocket> sock)
        : juce::Thread ("SimWebServer connection"), server (s), socket (std::move (sock))
    {
    }

    // Every wait of a connection ends within a poll step once the server
    // stops (reads, holds, trickles, sends to a peer that stopped reading),
    // so the wait runs out only when one ignores it: then the overrun is
    // reported and the thread waited for, never killed.
    ~Connection() override { workerstop::stop (*this, 2 * workerstop::defaultWaitMs); }

    bool isDone() const noexcept { return done.load(); }

private:
    void run() override
    {
        server.serve (*socket);
        socket->close();
        done = true;
    }

    SimWebServer& server;
    std::unique_ptr<juce::StreamingSocket> socket;
    std::atomic<bool> done { false };
};

// The accepting thread; it owns the connections.
class SimWebServer::Listener final : public juce::Thread
{
public:
    explicit Listener (SimWebServer& s) : juce::Thread ("SimWebServer"), server (s) {}

    ~Listener() override
    {
        workerstop::stop (*this);
        socket.close();
        connections.clear();
    }

    bool open()
    {
        if (! socket.createListener (0, "127.0.0.1"))
            return false;
        return socket.getBoundPort() > 0;
    }

    int getPort() const { return socket.getBoundPort(); }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            if (socket.waitUntilReady (true, 100) != 1)
                continue;

            std::unique_ptr<juce::StreamingSocket> client (socket.waitForNextConnection());
            if (client == nullptr)
                continue;

            for (int i = connections.size(); --i >= 0;)
                if (connections[i]->isDone())
                    connections.remove (i);

            if (connections.size() >= maxConnections)
            {
                client->close();
                continue;
            }

            // A peer that stops reading cannot hold a reply's thread for long.
            const timeval sendTimeout { 5, 0 };
            setsockopt (client->getRawSocketHandle(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof (sendTimeout));

            auto* connection = connections.add (new Connection (server, std::move (client)));
            connection->startThread();
        }
    }

    SimWebServer& server;
    juce::StreamingSocket socket;
    juce::OwnedArray<Connection> connections;
};

//==============================================================================
SimWebServer::SimWebServer (Handler h) : handler (std::move (h))
{
    listener = std::make_unique<Listener> (*this);
    if (listener->open())
    {
        port = listener->getPort();
        listener->startThread();
    }
}

SimWebServer::~SimWebServer()
{
    stopping.signal();
    listener.reset();
}

juce::String SimWebServer::getBaseUrl() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

void SimWebServer::script (const juce::String& method, const juce::String& path, Reply reply)
{
    const juce::ScopedLock sl (lock);
    scripts.push_back ({ method, path, std::move (reply) });
}

void SimWebServer::clearScripts()
{
    const juce::ScopedLock sl (lock);
    scripts.clear();
}

std::vector<SimWebServer::Request> SimWebServer::getLog() const
{
    const juce::ScopedLock sl (lock);
    return log;
}

int SimWebServer::getRequestCount() const
{
    const juce::ScopedLock sl (lock);
    return requestCount;
}

int SimWebServer::getRepliesSent() const
{
    const juce::ScopedLock sl (lock);
    return repliesSent;
}

int SimWebServer::getPeersGone() const
{
    const juce::ScopedLock sl (lock);
    return peersGone;
}

void SimWebServer::clearLog()
{
    const juce::ScopedLock sl (lock);
    log.clear();
    requestCount = 0;
    repliesSent = 0;
    peersGone = 0;
    requestsEnded = 0;
}

void SimWebServer::changed()
{
    // Taken after the count changed under `lock`, so that a waiter that has
    // just found the count short is already waiting when the signal comes.
    const std::lock_guard<std::mutex> guard (changeMutex);
    changeSignal.notify_all();
}

bool SimWebServer::waitUntil (std::function<bool()> condition, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (changeMutex);
    return changeSignal.wait_for (guard, std::chrono::milliseconds (timeoutMs), condition);
}

bool SimWebServer::waitForRequests (int count, int timeoutMs) const
{
    return waitUntil ([this, count] { return getRequestCount() >= count; }, timeoutMs);
}

bool SimWebServer::waitForReplies (int count, int timeoutMs) const
{
    return waitUntil ([this, count] { return getRepliesSent() >= count; }, timeoutMs);
}

bool SimWebServer::waitForPeersGone (int count, int timeoutMs) const
{
    return waitUntil ([this, count] { return getPeersGone() >= count; }, timeoutMs);
}

bool SimWebServer::waitForEnded (int count, int timeoutMs) const
{
    return waitUntil ([this, count] {
        const juce::ScopedLock sl (lock);
        return requestsEnded >= count;
    }, timeoutMs);
}

bool SimWebServer::holdWhilePeerStays (juce::StreamingSocket& socket, int delayMs, juce::WaitableEvent* gate)
{
    const auto holdMs = delayMs > 0 ? delayMs : maxGateMs;
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (holdMs);
    const auto handle = socket.getRawSocketHandle();
    char scratch[512];
    while (! stopping.wait (0))
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= end || (gate != nullptr && gate->wait (0)))
            return true;
        const auto ready = socket.waitUntilReady (true, static_cast<int> (juce::jmin<juce::uint32> (50, end - now)));
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        // Readable: the peer closed (no bytes), failed, or sent more, which
        // is read and dropped (one request per connection).
        const auto got = ::recv (handle, scratch, sizeof (scratch), MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
    }
    return true;
}

SimWebServer::Reply SimWebServer::replyFor (const Request& request)
{
    {
        const juce::ScopedLock sl (lock);
        for (auto it = scripts.begin(); it != scripts.end(); ++it)
        {
            if ((it->method == "*" || it->method == request.method) && it->path == request.path)
            {
                auto reply = std::move (it->reply);
                scripts.erase (it);
                return reply;
            }
        }
    }

    if (handler != nullptr)
        return handler (request);
    return Reply::json (404, "{\"message\":\"Not found\"}");
}

void SimWebServer::serve (juce::StreamingSocket& socket)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (readTimeoutMs);
    juce::MemoryBlock received;
    char buffer[4096];

    // Reads more bytes into `received`; false on time-out, end or error.
    const auto readMore = [&]() -> bool {
        while (! stopping.wait (0))
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            const auto ready = socket.waitUntilReady (true, 50);
            if (ready < 0)
                return false;
            if (ready == 0)
                continue;
            const auto got = socket.read (buffer, sizeof (buffer), false);
            if (got <= 0)
                return false;
            received.append (buffer, static_cast<size_t> (got));
            return true;
        }
        return false;
    };

    // The head ends at the first blank line.
    int headEnd = -1;
    while (headEnd < 0)
    {
        if (! readMore())
            return;
        const auto* begin = static_cast<const char*> (received.getData());
        const auto* end = begin + received.getSize();
        const char blankLine[] = "\r\n\r\n";
        const auto* found = std::search (begin, end, blankLine, blankLine + 4);
        if (found != end)
            headEnd = static_cast<int> (found - begin);
        else if (received.getSize() > static_cast<size_t> (maxHeadBytes))
            return;
    }

    const auto head = juce::String::fromUTF8 (static_cast<const char*> (received.getData()), headEnd);
    auto lines = juce::StringArray::fromLines (head);
    if (lines.isEmpty())
        return;

    Request request;
    juce::StringArray requestLine;
    requestLine.addTokens (lines[0], " ", {});
    if (requestLine.size() < 3)
        return;
    request.method = requestLine[0];
    const auto target = requestLine[1];
    request.path = target.upToFirstOccurrenceOf ("?", false, false);
    request.query = target.fromFirstOccurrenceOf ("?", false, false);
    request.queryFields = splitFields (request.query);

    for (int i = 1; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        if (! line.containsChar (':'))
            continue;
        request.headers.set (line.upToFirstOccurrenceOf (":", false, false).trim(),
                             line.fromFirstOccurrenceOf (":", false, false).trim());
    }

    const auto bodyStart = static_cast<size_t> (headEnd + 4);
    const auto contentLength = request.header ("Content-Length").getLargeIntValue();
    if (contentLength < 0 || contentLength > maxBodyBytes)
        return;
    while (received.getSize() < bodyStart + static_cast<size_t> (contentLength))
        if (! readMore())
            return;
    request.body.append (static_cast<const char*> (received.getData()) + bodyStart, static_cast<size_t> (contentLength));

    // Counted as being answered before it is counted as received: a test
    // that waits for a number of requests and then lets them all go finds
    // each of them among those being answered.
    const auto now = ++concurrent;
    for (auto seen = maxConcurrent.load(); now > seen && ! maxConcurrent.compare_exchange_weak (seen, now);)
    {
    }

    {
        const juce::ScopedLock sl (lock);
        ++requestCount;
        if (log.size() < maxLoggedRequests)
            log.push_back (request);
    }
    changed();

    const auto reply = replyFor (request);
    const bool peerStayed = (reply.delayMs <= 0 && reply.gate == nullptr)
                            || holdWhilePeerStays (socket, reply.delayMs, reply.gate.get());
    // No longer counted once its reply begins: the peer can send its next
    // request only after it has this reply, so two requests counted at once
    // were truly waiting at once.
    --concurrent;

    bool peerGoneWhileSending = false;
    if (! peerStayed)
    {
        {
            const juce::ScopedLock sl (lock);
            ++peersGone;
        }
        changed();
    }
    else if (! reply.drop && ! stopping.wait (0) && send (socket, reply, peerGoneWhileSending))
    {
        {
            const juce::ScopedLock sl (lock);
            ++repliesSent;
        }
        changed();
    }
    else if (peerGoneWhileSending)
    {
        {
            const juce::ScopedLock sl (lock);
            ++peersGone;
        }
        changed();
    }

    {
        const juce::ScopedLock sl (lock);
        ++requestsEnded;
    }
    changed();
}

bool SimWebServer::send (juce::StreamingSocket& socket, const Reply& reply, bool& peerGone)
{
    peerGone = false;
    juce::String head;
    head << "HTTP/1.1 " << reply.status << " " << reasonPhrase (reply.status) << "\r\n";
    for (const auto& [name, value] : reply.headers)
        head << name << ": " << value << "\r\n";
    if (! reply.closeDelimited)
        head << "Content-Length: " << juce::String ((juce::int64) reply.body.getSize()) << "\r\n";
    head << "Connection: close\r\n\r\n";

    // A peer that closed before or while its reply goes out (a client that
    // gave up as soon as its request was taken) has gone as surely as one
    // that closed while the reply was held back.
    if (! sendAll (socket, head.toRawUTF8(), head.getNumBytesAsUTF8(), peerGone, stopping))
        return false;

    auto bodySize = reply.body.getSize();
    if (reply.cutAfter >= 0)
        bodySize = juce::jmin (bodySize, static_cast<size_t> (reply.cutAfter));
    if (reply.trickleMs <= 0)
        return bodySize == 0 || sendAll (socket, reply.body.getData(), bodySize, peerGone, stopping);

    const auto* bytes = static_cast<const char*> (reply.body.getData());
    for (size_t i = 0; i < bodySize; ++i)
    {
        if (! sendAll (socket, bytes + i, 1, peerGone, stopping))
            return false;
        if (i + 1 == bodySize)
            break;
        if (! holdWhilePeerStays (socket, reply.trickleMs, nullptr))
        {
            peerGone = true;
            return false;
        }
        if (stopping.wait (0))
            return false;
    }
    return true;
}
