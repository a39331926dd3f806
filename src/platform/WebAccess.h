#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class WebRequest;

// Reading documents and files from the web: a whole document with a time-out,
// or a download stream that reports its length and position and can be
// cancelled. The program's catalogue and download code goes through this, so
// that tests can script the answers; the production form runs every exchange
// through WebRequest (https only, plain http only to this computer, at most
// maxRedirects redirects, size caps).
class WebAccess
{
public:
    static constexpr int maxRedirects = 5;

    // One download. Reads block the calling thread; cancel may come from any
    // thread and ends a waiting read at once.
    class DownloadStream
    {
    public:
        virtual ~DownloadStream() = default;

        // The body's length in bytes, -1 when the server did not say.
        virtual juce::int64 getTotalLength() = 0;
        // The bytes read so far.
        virtual juce::int64 getPosition() = 0;
        // Up to maxBytes into dest: the number read (above 0); 0 once the
        // whole body has been read; -1 when the transfer failed, was
        // cancelled, or delivered nothing within the stream's read time-out.
        virtual int read (void* dest, int maxBytes) = 0;
        // Whether the whole body has been read.
        virtual bool isExhausted() = 0;
        virtual void cancel() = 0;
    };

    // Lets the thread that owns a worker end the fetch the worker is inside
    // (or about to start): cancel() from any thread ends a running fetch at
    // once, and every later fetch given this object fails at once.
    class FetchCancel
    {
    public:
        FetchCancel() = default;
        void cancel();
        bool isCancelled() const noexcept { return cancelled.load(); }

        // For the accesses: the request of the running fetch, cancelled when
        // cancel() comes; false (and nothing attached) when already cancelled.
        bool attach (WebRequest* request);
        void detach();

    private:
        std::mutex lock;
        WebRequest* running = nullptr;
        std::atomic<bool> cancelled { false };

        JUCE_DECLARE_NON_COPYABLE (FetchCancel)
    };

    virtual ~WebAccess() = default;

    // The body of a successful answer (status 2xx), at most maxBytes long;
    // false with an empty block for an address that may not be requested,
    // a failed or refused exchange, a longer body, or a cancelled fetch.
    // timeoutMs 0 takes the default connection time-out; the whole exchange
    // ends after fetchTotalTimeoutMs at the most, so that a server that
    // trickles its answer cannot hold a worker. cancel, when given, lets
    // another thread end it.
    virtual bool fetch (const juce::String& url, int timeoutMs, juce::int64 maxBytes, juce::MemoryBlock& body,
                        FetchCancel* cancel = nullptr) = 0;

    // The longest a whole fetch may take.
    static constexpr int fetchTotalTimeoutMs = 60000;

    // A stream over the body of a successful answer; null when the address
    // may not be requested or no successful answer came. Bodies longer than
    // maxBytes fail when the cap is reached. cancel, when given, lets another
    // thread end the opening (which then gives null) and the stream's
    // transfer, for as long as the stream lives.
    virtual std::unique_ptr<DownloadStream> openDownload (const juce::String& url, int timeoutMs, juce::int64 maxBytes,
                                                          FetchCancel* cancel = nullptr) = 0;

    static WebAccess& get() noexcept;
    // Installs an access (not owned); nullptr restores the network one.
    static void setInstance (WebAccess* access) noexcept;
};

// The network: each exchange through WebRequest. A download runs its exchange
// on a thread of its own ("Web Download") that hands the body to the reader
// through a bounded buffer (1 MiB).
class NetworkWebAccess final : public WebAccess
{
public:
    static constexpr int defaultTimeoutMs = 15000;
    // A read that gets nothing for this long fails.
    static constexpr int readTimeoutMs = 30000;

    bool fetch (const juce::String& url, int timeoutMs, juce::int64 maxBytes, juce::MemoryBlock& body,
                FetchCancel* cancel = nullptr) override;
    std::unique_ptr<DownloadStream> openDownload (const juce::String& url, int timeoutMs, juce::int64 maxBytes,
                                                  FetchCancel* cancel = nullptr) override;
};

// Test access: answers come from a script by address, nothing leaves the
// process. Addresses that WebRequest would refuse are refused here too, and
// every address asked for is recorded (refused ones included).
class ScriptedWebAccess final : public WebAccess
{
public:
    struct Answer
    {
        juce::MemoryBlock body;
        // Whether the stream reports the body's length.
        bool lengthKnown = true;
        // When 0 or more: the stream announces the whole body but delivers
        // only this many bytes, then fails.
        juce::int64 cutAfter = -1;
        // When 0 or more: after this many bytes the stream delivers nothing;
        // the next read fails after stallMs (or at once on cancel).
        juce::int64 stallAfter = -1;
        int stallMs = 100;
        // When set: once gateAfter bytes have been read, reads wait until
        // the test signals the gate (at most a minute, or until a cancel).
        std::shared_ptr<juce::WaitableEvent> gate;
        juce::int64 gateAfter = 0;
        // No stream opens (and fetch fails).
        bool failToOpen = false;
        // The largest piece one read hands out.
        int chunkBytes = 65536;

        static Answer text (const juce::String& text);
        static Answer bytes (const juce::MemoryBlock& data, bool lengthKnown = true);
    };

    void script (const juce::String& url, Answer answer);
    void clear();

    // Every address asked for, in order.
    juce::StringArray getRequests() const;
    int countRequests (const juce::String& url) const;

    bool fetch (const juce::String& url, int timeoutMs, juce::int64 maxBytes, juce::MemoryBlock& body,
                FetchCancel* cancel = nullptr) override;
    std::unique_ptr<DownloadStream> openDownload (const juce::String& url, int timeoutMs, juce::int64 maxBytes,
                                                  FetchCancel* cancel = nullptr) override;

private:
    std::shared_ptr<const Answer> find (const juce::String& url);

    mutable std::mutex lock;
    std::map<juce::String, std::shared_ptr<const Answer>> answers;
    juce::StringArray requests;
};

class ScopedWebAccess
{
public:
    explicit ScopedWebAccess (WebAccess& access) noexcept { WebAccess::setInstance (&access); }
    ~ScopedWebAccess() { WebAccess::setInstance (nullptr); }
    ScopedWebAccess (const ScopedWebAccess&) = delete;
    ScopedWebAccess& operator= (const ScopedWebAccess&) = delete;
};
