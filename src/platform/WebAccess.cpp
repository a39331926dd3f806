#include "platform/WebAccess.h"

#include "platform/WebRequest.h"
#include "platform/WorkerStop.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>

namespace
{
std::atomic<WebAccess*> installedWebAccess { nullptr };

// The Content-Length of an answer whose body arrives as sent; -1 when there
// is none, it is not a number, or the body is encoded (curl then hands over
// the decoded bytes, which the length does not count).
juce::int64 contentLengthOf (const juce::StringPairArray& headers)
{
    const auto encoding = headers.getValue ("Content-Encoding", {}).trim();
    if (encoding.isNotEmpty() && ! encoding.equalsIgnoreCase ("identity"))
        return -1;
    const auto text = headers.getValue ("Content-Length", {}).trim();
    if (text.isEmpty())
        return -1;
    juce::int64 length = -1;
    const auto* start = text.toRawUTF8();
    const auto* end = start + std::strlen (start);
    const auto [stop, error] = std::from_chars (start, end, length);
    return error == std::errc() && stop == end && length >= 0 ? length : -1;
}

// The network download: WebRequest pushes the body from its own thread into
// a bounded buffer; read takes it out.
class NetworkDownloadStream final : public WebAccess::DownloadStream,
                                    private juce::Thread
{
public:
    static constexpr size_t bufferCap = 1024 * 1024;

    NetworkDownloadStream (const juce::String& u, int t, juce::int64 m, WebAccess::FetchCancel* c)
        : juce::Thread ("Web Download"), url (u), timeoutMs (t), maxBytes (m), owner (c)
    {
    }

    ~NetworkDownloadStream() override
    {
        // The cancel ends the exchange at once.
        workerstop::stop (*this, workerstop::defaultWaitMs, [this] { cancel(); });
        if (attached)
            owner->detach();
    }

    // Starts the exchange and waits for the answer's headers; false when no
    // successful answer came, or the owner's cancel came first.
    bool open()
    {
        if (owner != nullptr)
        {
            if (! owner->attach (&request))
                return false;
            attached = true;
        }
        if (! startThread())
            return false;
        std::unique_lock<std::mutex> l (mutex);
        const auto limit = std::chrono::milliseconds (timeoutMs + NetworkWebAccess::readTimeoutMs);
        if (! changed.wait_for (l, limit, [this] { return headersIn || finished || cancelled; }))
            return false;
        return headersIn && accepted && ! cancelled && ! (finished && failed);
    }

    juce::int64 getTotalLength() override
    {
        const std::lock_guard<std::mutex> l (mutex);
        return totalLength;
    }

    juce::int64 getPosition() override
    {
        const std::lock_guard<std::mutex> l (mutex);
        return position;
    }

    bool isExhausted() override
    {
        const std::lock_guard<std::mutex> l (mutex);
        return finished && ! failed && readFrom >= buffer.size();
    }

    int read (void* dest, int wanted) override
    {
        if (dest == nullptr || wanted <= 0)
            return 0;
        std::unique_lock<std::mutex> l (mutex);
        const auto ready = changed.wait_for (l, std::chrono::milliseconds (NetworkWebAccess::readTimeoutMs), [this] {
            return readFrom < buffer.size() || finished || cancelled;
        });
        if (cancelled)
            return -1;
        if (readFrom < buffer.size())
        {
            const auto n = std::min (static_cast<size_t> (wanted), buffer.size() - readFrom);
            std::memcpy (dest, buffer.data() + readFrom, n);
            readFrom += n;
            position += static_cast<juce::int64> (n);
            if (readFrom == buffer.size())
            {
                buffer.clear();
                readFrom = 0;
            }
            changed.notify_all();
            return static_cast<int> (n);
        }
        if (finished)
            return failed ? -1 : 0;
        juce::ignoreUnused (ready);
        // Nothing came within the read time-out: the transfer has stalled.
        l.unlock();
        cancel();
        return -1;
    }

    void cancel() override
    {
        {
            const std::lock_guard<std::mutex> l (mutex);
            cancelled = true;
        }
        request.cancel();
        changed.notify_all();
    }

private:
    void run() override
    {
        WebRequest::Options options;
        options.url = url;
        options.connectionTimeoutMs = timeoutMs;
        options.maxBytes = maxBytes;
        options.maxRedirects = WebAccess::maxRedirects;
        options.headersReceived = [this] (int status, const juce::StringPairArray& headers) {
            // A redirect is followed; the answer is the last hop's.
            const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
            if (redirect && headers.getValue ("Location", {}).isNotEmpty())
                return;
            const std::lock_guard<std::mutex> l (mutex);
            headersIn = true;
            accepted = status >= 200 && status <= 299;
            totalLength = accepted ? contentLengthOf (headers) : -1;
            changed.notify_all();
        };
        options.bodySink = [this] (const char* data, size_t size) {
            std::unique_lock<std::mutex> l (mutex);
            if (! accepted)
                return false;
            changed.wait (l, [this] { return cancelled || buffer.size() - readFrom < bufferCap; });
            if (cancelled)
                return false;
            if (readFrom > 0)
            {
                buffer.erase (buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t> (readFrom));
                readFrom = 0;
            }
            buffer.insert (buffer.end(), data, data + size);
            changed.notify_all();
            return true;
        };

        const auto response = request.perform (options);

        const std::lock_guard<std::mutex> l (mutex);
        finished = true;
        failed = ! response.hasSuccessStatus();
        changed.notify_all();
    }

    const juce::String url;
    const int timeoutMs;
    const juce::int64 maxBytes;
    WebAccess::FetchCancel* const owner;
    bool attached = false;
    WebRequest request;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> buffer;
    size_t readFrom = 0;
    juce::int64 position = 0;
    juce::int64 totalLength = -1;
    bool headersIn = false, accepted = false, finished = false, failed = false, cancelled = false;
};

class ScriptedDownloadStream final : public WebAccess::DownloadStream
{
public:
    ScriptedDownloadStream (std::shared_ptr<const ScriptedWebAccess::Answer> a, juce::int64 m)
        : answer (std::move (a)), maxBytes (m)
    {
    }

    juce::int64 getTotalLength() override
    {
        return answer->lengthKnown ? static_cast<juce::int64> (answer->body.getSize()) : -1;
    }

    juce::int64 getPosition() override { return position.load(); }

    bool isExhausted() override { return position.load() >= static_cast<juce::int64> (answer->body.getSize()); }

    int read (void* dest, int wanted) override
    {
        if (cancelled.load() || dest == nullptr || wanted <= 0)
            return cancelled.load() ? -1 : 0;

        const auto size = static_cast<juce::int64> (answer->body.getSize());
        auto limit = size;
        if (answer->cutAfter >= 0)
            limit = std::min (limit, answer->cutAfter);
        if (answer->stallAfter >= 0)
            limit = std::min (limit, answer->stallAfter);

        const auto at = position.load();
        if (answer->gate != nullptr && at >= answer->gateAfter)
        {
            for (int waited = 0; ! cancelled.load() && ! answer->gate->wait (20) && waited < 60000; waited += 20)
            {
            }
            if (cancelled.load())
                return -1;
        }
        if (at >= limit)
        {
            if (at >= size)
                return 0;
            if (answer->stallAfter >= 0 && at >= answer->stallAfter)
                cancelEvent.wait (answer->stallMs);
            return -1;
        }
        if (at >= maxBytes)
            return -1;

        const auto n = std::min ({ static_cast<juce::int64> (wanted), static_cast<juce::int64> (juce::jmax (1, answer->chunkBytes)),
                                   limit - at, maxBytes - at });
        std::memcpy (dest, static_cast<const char*> (answer->body.getData()) + at, static_cast<size_t> (n));
        position = at + n;
        return static_cast<int> (n);
    }

    void cancel() override
    {
        cancelled = true;
        cancelEvent.signal();
    }

private:
    std::shared_ptr<const ScriptedWebAccess::Answer> answer;
    const juce::int64 maxBytes;
    std::atomic<juce::int64> position { 0 };
    std::atomic<bool> cancelled { false };
    juce::WaitableEvent cancelEvent;
};
}

//==============================================================================
WebAccess& WebAccess::get() noexcept
{
    if (auto* access = installedWebAccess.load())
        return *access;
    static NetworkWebAccess network;
    return network;
}

void WebAccess::setInstance (WebAccess* access) noexcept
{
    installedWebAccess.store (access);
}

//==============================================================================
void WebAccess::FetchCancel::cancel()
{
    const std::lock_guard<std::mutex> l (lock);
    cancelled = true;
    if (running != nullptr)
        running->cancel();
}

bool WebAccess::FetchCancel::attach (WebRequest* request)
{
    const std::lock_guard<std::mutex> l (lock);
    if (cancelled)
        return false;
    running = request;
    return true;
}

void WebAccess::FetchCancel::detach()
{
    const std::lock_guard<std::mutex> l (lock);
    running = nullptr;
}

//==============================================================================
bool NetworkWebAccess::fetch (const juce::String& url, int timeoutMs, juce::int64 maxBytes, juce::MemoryBlock& body,
                              FetchCancel* cancel)
{
    body.reset();
    if (! WebRequest::isAllowedUrl (url))
        return false;

    WebRequest request;
    if (cancel != nullptr && ! cancel->attach (&request))
        return false;
    WebRequest::Options options;
    options.url = url;
    options.connectionTimeoutMs = timeoutMs > 0 ? timeoutMs : defaultTimeoutMs;
    options.totalTimeoutMs = fetchTotalTimeoutMs;
    options.maxBytes = maxBytes;
    options.maxRedirects = maxRedirects;
    auto response = request.perform (options);
    if (cancel != nullptr)
        cancel->detach();
    if (! response.hasSuccessStatus())
        return false;
    body = std::move (response.body);
    return true;
}

std::unique_ptr<WebAccess::DownloadStream> NetworkWebAccess::openDownload (const juce::String& url, int timeoutMs,
                                                                          juce::int64 maxBytes, FetchCancel* cancel)
{
    if (! WebRequest::isAllowedUrl (url))
        return nullptr;
    auto stream = std::make_unique<NetworkDownloadStream> (url, timeoutMs > 0 ? timeoutMs : defaultTimeoutMs, maxBytes,
                                                           cancel);
    if (! stream->open())
        return nullptr;
    return stream;
}

//==============================================================================
ScriptedWebAccess::Answer ScriptedWebAccess::Answer::text (const juce::String& text)
{
    Answer answer;
    answer.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return answer;
}

ScriptedWebAccess::Answer ScriptedWebAccess::Answer::bytes (const juce::MemoryBlock& data, bool lengthKnown)
{
    Answer answer;
    answer.body = data;
    answer.lengthKnown = lengthKnown;
    return answer;
}

void ScriptedWebAccess::script (const juce::String& url, Answer answer)
{
    const std::lock_guard<std::mutex> l (lock);
    answers[url] = std::make_shared<const Answer> (std::move (answer));
}

void ScriptedWebAccess::clear()
{
    const std::lock_guard<std::mutex> l (lock);
    answers.clear();
    requests.clear();
}

juce::StringArray ScriptedWebAccess::getRequests() const
{
    const std::lock_guard<std::mutex> l (lock);
    return requests;
}

int ScriptedWebAccess::countRequests (const juce::String& url) const
{
    const std::lock_guard<std::mutex> l (lock);
    int count = 0;
    for (const auto& r : requests)
        if (r == url)
            ++count;
    return count;
}

std::shared_ptr<const ScriptedWebAccess::Answer> ScriptedWebAccess::find (const juce::String& url)
{
    const std::lock_guard<std::mutex> l (lock);
    requests.add (url);
    if (! WebRequest::isAllowedUrl (url))
        return nullptr;
    const auto it = answers.find (url);
    if (it == answers.end() || it->second->failToOpen)
        return nullptr;
    return it->second;
}

bool ScriptedWebAccess::fetch (const juce::String& url, int timeoutMs, juce::int64 maxBytes, juce::MemoryBlock& body,
                               FetchCancel* cancel)
{
    juce::ignoreUnused (timeoutMs);
    body.reset();
    if (cancel != nullptr && cancel->isCancelled())
        return false;
    const auto answer = find (url);
    if (answer == nullptr || answer->cutAfter >= 0 || answer->stallAfter >= 0
        || static_cast<juce::int64> (answer->body.getSize()) > maxBytes)
        return false;
    body = answer->body;
    return true;
}

std::unique_ptr<WebAccess::DownloadStream> ScriptedWebAccess::openDownload (const juce::String& url, int timeoutMs,
                                                                           juce::int64 maxBytes, FetchCancel* cancel)
{
    juce::ignoreUnused (timeoutMs);
    auto answer = find (url);
    if (cancel != nullptr && cancel->isCancelled())
        return nullptr;
    if (answer == nullptr)
        return nullptr;
    return std::make_unique<ScriptedDownloadStream> (std::move (answer), maxBytes);
}
