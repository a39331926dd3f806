#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace ui
{
// Fetches images from the web on its own pool of four threads and keeps them
// in a cache keyed by address. The browser view owns one; its widgets reach
// it through the process-wide pointer (getInstance).
//
// Requests and their callbacks live on the message thread. A fetch job holds
// the loader's shared state (lock, cache, waiters, running set), never the
// loader itself, so a job that is still connecting when the loader goes
// cannot touch a deleted object; the loader's destructor cancels the jobs'
// web exchanges and waits for them at most 2000 ms, and a result that is
// posted after that is dropped on the message thread.
//
// What comes from the network is outside input: only http(s) addresses are
// fetched (WebRequest's rule), at most 16 MiB are read, and an image is
// decoded only when its PNG, JPEG or GIF header declares a width and height
// of 1 to 8192 pixels. Everything else gives an invalid image.
class ImageLoader
{
public:
    using Callback = std::function<void (const juce::Image&)>;

    struct State;

    // What a caller keeps for one request: the loader it was made with and
    // the number of its waiter. Empty when nothing is waiting. The handle
    // may outlive the loader.
    class Request
    {
    public:
        Request() = default;
        ~Request() = default;
        bool isEmpty() const noexcept { return waiter == 0; }

    private:
        friend class ImageLoader;
        std::weak_ptr<State> loader;
        juce::int64 waiter = 0;

        JUCE_DECLARE_NON_COPYABLE (Request)
    };

    static constexpr int fetchThreads = 4;
    static constexpr int connectionTimeoutMs = 8000;
    static constexpr juce::int64 maxImageBytes = 16 * 1024 * 1024;
    static constexpr int maxDeclaredSide = 8192;
    static constexpr int defaultMaxEntries = 512;
    static constexpr juce::int64 defaultMaxCacheBytes = 48 * 1024 * 1024;

    // Makes this loader the process-wide one.
    ImageLoader();
    // Cancels the fetches, stops the fetching threads (workerstop::stopPool:
    // a decode under way ends first, no thread is killed) and,
    // when this is the process-wide loader, clears that pointer.
    ~ImageLoader();

    // The process-wide loader; nullptr when none lives.
    static ImageLoader* getInstance() noexcept;

    // Message thread. First cancels what the handle still waits for. An
    // empty address, a size limit of 0 or less or a null loader give the
    // callback an invalid image at once; a cached address (a failed one
    // too) gives the cached image at once, inside this call. Otherwise the
    // callback waits for the fetch of the address, which starts unless one
    // is running. The first size limit used for an address decides the size
    // that is cached.
    static void request (ImageLoader* loader, const juce::String& url, int sizeLimit, Request& handle, Callback callback);

    // Message thread. Removes the handle's waiter (its callback is never
    // called) and empties the handle; a running fetch goes on for the other
    // waiters. Nothing for an empty handle.
    static void cancelRequest (Request& handle);

    // For tests: lower cache limits (evicting at once), what the cache holds,
    // and how many fetch jobs have been started.
    void setCacheLimits (int maxEntries, juce::int64 maxBytes);
    int getCachedCount() const;
    juce::int64 getCachedBytes() const;
    bool isCached (const juce::String& url) const;
    int getJobsStarted() const noexcept;
    // Fetch jobs queued or running.
    int getRunningJobs() const noexcept { return pool.getNumJobs(); }

    // What became of one image's bytes.
    enum class Decode
    {
        decoded,
        tooFewBytes,     // 4 bytes or fewer
        unknownFormat,   // not a PNG, JPEG or GIF whose size could be read
        tooLarge,        // a side of the declared size is over the limit
        failed           // the decoder gave no image
    };

    struct DeclaredSize
    {
        enum class Format { none, png, jpeg, gif };
        Format format = Format::none;
        int width = 0, height = 0;
    };

    // The format and size an image's header declares, read the way each
    // format's decoder reads it (PNG: the IHDR chunk; JPEG: the first frame
    // marker; GIF: the first image descriptor); Format::none when the bytes
    // do not get that far.
    static DeclaredSize readDeclaredSize (const void* data, size_t size);

    // The job's decode path: the header check, the decoder of the declared
    // format, then cropToSquare. Gives an invalid image unless the result is
    // decoded.
    // The most pixels an image shown at most sizeLimit pixels a side is
    // decoded with: a few times what is shown, so that a photo scales down
    // well, but far below the declared-side limit, so that four images
    // decoded at once cannot take a gibibyte.
    static constexpr juce::int64 maxDecodedPixels (int sizeLimit) noexcept
    {
        const juce::int64 side = 6 * (sizeLimit > 512 ? sizeLimit : 512);
        return side * side;
    }

    static juce::Image decodeImage (const void* data, size_t size, int sizeLimit, Decode* result = nullptr,
                                    int maxSide = maxDeclaredSide);

    // The image's centred square of side min(width, height), scaled to the
    // side min(width, height, sizeLimit) (at least 1), in ARGB.
    static juce::Image cropToSquare (const juce::Image& image, int sizeLimit);

private:
    class Job;
    void startJob (const juce::String& url, int sizeLimit);

    std::shared_ptr<State> state;
    juce::ThreadPool pool;

    static std::atomic<ImageLoader*> instance;

    JUCE_DECLARE_NON_COPYABLE (ImageLoader)
};

// A cover for an area of width x height logical pixels at the display
// scale: ceil(width x scale) by ceil(height x scale) pixels (each at least
// 1), resampled from the largest centred part of the image with that aspect
// ratio, in ARGB. An invalid image for an invalid image or a width or height
// of 0 or less.
juce::Image makeCoverImage (const juce::Image& image, int width, int height, float scale);
}
