#include "modelsvc/client/ImageLoader.h"

#include "platform/WebRequest.h"
#include "modelsvc/client/ServiceConfig.h"
#include "platform/WorkerStop.h"

#include <png.h>
// The JPEG library's header needs the C standard input and output first.
#include <cstdio>
#include <jpeglib.h>
#include <csetjmp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <map>
#include <set>
#include <vector>

namespace ui
{
std::atomic<ImageLoader*> ImageLoader::instance { nullptr };

//==============================================================================
// What the loader and its jobs share. Everything but alive is guarded by lock.
struct ImageLoader::State
{
    struct Waiter
    {
        juce::int64 number = 0;
        juce::String url;
        Callback callback;
    };

    struct Entry
    {
        juce::String url;
        juce::Image image;
        juce::int64 bytes = 0;
    };

    juce::CriticalSection lock;
    std::vector<Waiter> waiters;        // in the order they were added
    std::set<juce::String> running;     // addresses whose fetch job is queued or running
    std::list<Entry> cache;             // oldest first
    std::map<juce::String, std::list<Entry>::iterator> cacheIndex;
    juce::int64 cachedBytes = 0;
    int maxEntries = defaultMaxEntries;
    juce::int64 maxBytes = defaultMaxCacheBytes;
    juce::int64 waiterCounter = 0;
    int jobsStarted = 0;

    // The web exchanges of the running jobs, cancelled when the loader goes.
    std::vector<WebRequest*> streams;
    bool closing = false;

    // Cleared on the message thread when the loader goes; results that
    // arrive after that are dropped.
    bool alive = true;

    bool isWanted (const juce::String& url) const
    {
        for (const auto& w : waiters)
            if (w.url == url)
                return true;
        return false;
    }

    void store (const juce::String& url, const juce::Image& image)
    {
        if (cacheIndex.count (url) > 0)
            return;
        Entry entry;
        entry.url = url;
        entry.image = image;
        entry.bytes = image.isValid() ? (juce::int64) image.getWidth() * image.getHeight() * 4 : 0;
        cachedBytes += entry.bytes;
        cache.push_back (std::move (entry));
        cacheIndex[url] = std::prev (cache.end());
        evict();
    }

    // Oldest first, while there are too many entries or, with at least two
    // held, too many bytes: the newest image always stays.
    void evict()
    {
        while (! cache.empty()
               && ((int) cache.size() > maxEntries || (cache.size() >= 2 && cachedBytes > maxBytes)))
        {
            cachedBytes -= cache.front().bytes;
            cacheIndex.erase (cache.front().url);
            cache.pop_front();
        }
    }
};

//==============================================================================
class ImageLoader::Job : public juce::ThreadPoolJob
{
public:
    Job (std::shared_ptr<State> s, juce::String address, int limit)
        : juce::ThreadPoolJob ("tone image"), state (std::move (s)), url (std::move (address)), sizeLimit (limit)
    {
    }

    JobStatus runJob() override
    {
        WebRequest web;
        {
            const juce::ScopedLock sl (state->lock);
            if (state->closing)
                return jobHasFinished;
            if (! state->isWanted (url))
            {
                state->running.erase (url);
                return jobHasFinished;
            }
            state->streams.push_back (&web);
        }

        WebRequest::Options options;
        options.url = url;
        options.connectionTimeoutMs = connectionTimeoutMs;
        options.maxBytes = maxImageBytes;
        // An address from a reply goes to this computer only when the
        // service itself is here.
        options.allowLoopbackHttp = t3k::ServiceConfig::current().isOnThisComputer();
        auto response = web.perform (options);

        {
            const juce::ScopedLock sl (state->lock);
            state->streams.erase (std::remove (state->streams.begin(), state->streams.end(), &web), state->streams.end());
        }

        if (shouldExit())
            return jobHasFinished;

        juce::Image image;
        if (! response.isTransportFailure())
            image = decodeImage (response.body.getData(), response.body.getSize(), sizeLimit);

        if (shouldExit())
            return jobHasFinished;

        deliver (state, url, image);
        return jobHasFinished;
    }

private:
    // On the message thread: the address leaves the running set, the image
    // goes into the cache, and the address's waiters are called one by one,
    // each taken out under the lock and called outside it (a callback may
    // cancel or add requests, or end the loader).
    static void deliver (const std::shared_ptr<State>& shared, const juce::String& url, const juce::Image& image)
    {
        juce::MessageManager::callAsync ([weak = std::weak_ptr<State> (shared), url, image] {
            const auto s = weak.lock();
            if (s == nullptr)
                return;
            {
                const juce::ScopedLock sl (s->lock);
                if (! s->alive)
                    return;
                s->running.erase (url);
                s->store (url, image);
            }
            for (;;)
            {
                Callback callback;
                {
                    const juce::ScopedLock sl (s->lock);
                    if (! s->alive)
                        return;
                    const auto it = std::find_if (s->waiters.begin(), s->waiters.end(),
                                                  [&url] (const State::Waiter& w) { return w.url == url; });
                    if (it == s->waiters.end())
                        return;
                    callback = std::move (it->callback);
                    s->waiters.erase (it);
                }
                if (callback != nullptr)
                    callback (image);
            }
        });
    }

    std::shared_ptr<State> state;
    const juce::String url;
    const int sizeLimit;
};

//==============================================================================
ImageLoader::ImageLoader() : state (std::make_shared<State>()), pool (fetchThreads)
{
    instance.store (this);
}

ImageLoader::~ImageLoader()
{
    ImageLoader* self = this;
    instance.compare_exchange_strong (self, nullptr);

    {
        const juce::ScopedLock sl (state->lock);
        state->alive = false;
        state->closing = true;
        state->waiters.clear();
        for (auto* stream : state->streams)
            stream->cancel();
    }
    workerstop::stopPool (pool);
}

ImageLoader* ImageLoader::getInstance() noexcept
{
    return instance.load();
}

void ImageLoader::request (ImageLoader* loader, const juce::String& url, int sizeLimit, Request& handle, Callback callback)
{
    cancelRequest (handle);

    if (loader == nullptr || url.isEmpty() || sizeLimit <= 0)
    {
        if (callback != nullptr)
            callback (juce::Image());
        return;
    }

    auto& s = *loader->state;
    juce::Image cached;
    {
        const juce::ScopedLock sl (s.lock);
        const auto found = s.cacheIndex.find (url);
        if (found == s.cacheIndex.end())
        {
            State::Waiter waiter;
            waiter.number = ++s.waiterCounter;
            waiter.url = url;
            waiter.callback = std::move (callback);
            s.waiters.push_back (std::move (waiter));
            handle.loader = loader->state;
            handle.waiter = s.waiterCounter;

            if (s.running.insert (url).second)
                loader->startJob (url, sizeLimit);
            return;
        }
        cached = found->second->image;
    }

    if (callback != nullptr)
        callback (cached);
}

void ImageLoader::cancelRequest (Request& handle)
{
    if (handle.isEmpty())
        return;

    if (const auto s = handle.loader.lock())
    {
        const juce::ScopedLock sl (s->lock);
        s->waiters.erase (std::remove_if (s->waiters.begin(), s->waiters.end(),
                                          [&handle] (const State::Waiter& w) { return w.number == handle.waiter; }),
                          s->waiters.end());
    }
    handle.loader.reset();
    handle.waiter = 0;
}

void ImageLoader::startJob (const juce::String& url, int sizeLimit)
{
    ++state->jobsStarted;
    pool.addJob (new Job (state, url, sizeLimit), true);
}

void ImageLoader::setCacheLimits (int maxEntries, juce::int64 maxBytes)
{
    const juce::ScopedLock sl (state->lock);
    state->maxEntries = maxEntries;
    state->maxBytes = maxBytes;
    state->evict();
}

int ImageLoader::getCachedCount() const
{
    const juce::ScopedLock sl (state->lock);
    return (int) state->cache.size();
}

juce::int64 ImageLoader::getCachedBytes() const
{
    const juce::ScopedLock sl (state->lock);
    return state->cachedBytes;
}

bool ImageLoader::isCached (const juce::String& url) const
{
    const juce::ScopedLock sl (state->lock);
    return state->cacheIndex.count (url) > 0;
}

int ImageLoader::getJobsStarted() const noexcept
{
    const juce::ScopedLock sl (state->lock);
    return state->jobsStarted;
}

//==============================================================================
namespace
{
int clampedSide (juce::uint64 value)
{
    return (int) juce::jmin (value, (juce::uint64) std::numeric_limits<int>::max());
}

juce::uint32 bigEndian32 (const juce::uint8* p)
{
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
}

int bigEndian16 (const juce::uint8* p)
{
    return (p[0] << 8) | p[1];
}

int littleEndian16 (const juce::uint8* p)
{
    return p[0] | (p[1] << 8);
}

using Declared = ImageLoader::DeclaredSize;

Declared readPng (const juce::uint8* d, size_t size)
{
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    Declared result;
    if (size < 24 || std::memcmp (d, signature, 8) != 0 || std::memcmp (d + 12, "IHDR", 4) != 0)
        return result;
    result.format = Declared::Format::png;
    result.width = clampedSide (bigEndian32 (d + 16));
    result.height = clampedSide (bigEndian32 (d + 20));
    return result;
}

// The markers as the JPEG library reads them: SOI first, then each marker
// after any bytes that are not 0xff (and any fill bytes), up to the first
// frame header. A scan or the end before it gives nothing.
Declared readJpeg (const juce::uint8* d, size_t size)
{
    Declared result;
    if (size < 4 || d[0] != 0xff || d[1] != 0xd8)
        return result;

    size_t pos = 2;
    for (;;)
    {
        int marker = 0;
        for (;;)
        {
            while (pos < size && d[pos] != 0xff)
                ++pos;
            while (pos < size && d[pos] == 0xff)
                ++pos;
            if (pos >= size)
                return result;
            marker = d[pos++];
            if (marker != 0)
                break;
        }

        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue;   // markers without a length
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda)
            return result;
        if (pos + 2 > size)
            return result;
        const auto length = (size_t) bigEndian16 (d + pos);
        if (length < 2)
            return result;

        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame)
        {
            if (length < 7 || pos + 7 > size)
                return result;
            result.format = Declared::Format::jpeg;
            result.height = bigEndian16 (d + pos + 3);
            result.width = bigEndian16 (d + pos + 5);
            return result;
        }
        pos += length;
    }
}

// The way decodeGif walks to its first image descriptor, whose size is the
// size of the image it makes.
Declared readGif (const juce::uint8* d, size_t size)
{
    Declared result;
    if (size < 13 || (std::memcmp (d, "GIF87a", 6) != 0 && std::memcmp (d, "GIF89a", 6) != 0))
        return result;
    if (littleEndian16 (d + 6) <= 0 || littleEndian16 (d + 8) <= 0)
        return result;

    size_t pos = 13;
    if ((d[10] & 0x80) != 0)
        pos += 3 * (size_t) (2 << (d[10] & 7));

    // One data block: its length byte and its bytes; -1 when cut short.
    const auto readBlock = [&] () -> int {
        if (pos >= size)
            return -1;
        const int n = d[pos++];
        if (pos + (size_t) n > size)
            return -1;
        pos += (size_t) n;
        return n;
    };

    while (pos < size)
    {
        const auto b = d[pos++];
        if (b == ';')
            return result;
        if (b == '!')
        {
            if (pos >= size)
                return result;
            ++pos;   // the extension's type
            int n = 0;
            do
                n = readBlock();
            while (n > 0);
            if (n < 0)
                return result;
            continue;
        }
        if (b != ',')
            continue;
        if (pos + 9 > size)
            return result;
        // The LZW code size that follows the descriptor (and its colour
        // table): the format allows 2 to 8.
        size_t codeSizeAt = pos + 9;
        if ((d[pos + 8] & 0x80) != 0)
            codeSizeAt += 3 * (size_t) (2 << (d[pos + 8] & 7));
        if (codeSizeAt >= size || d[codeSizeAt] < 2 || d[codeSizeAt] > 8)
            return result;
        result.format = Declared::Format::gif;
        result.width = littleEndian16 (d + pos + 4);
        result.height = littleEndian16 (d + pos + 6);
        return result;
    }
    return result;
}


// The PNG and JPEG libraries are driven here, not through JUCE 7.0.5's image
// formats: over the system's libraries, JUCE's PNG error handler returns
// into a jump buffer whose frame has gone (any damaged PNG crashes the
// program), and its JPEG error handler returns to the JPEG library, which
// then goes on in an undefined state. Here every library error jumps back
// to the one frame that set it, whose state lives on the heap.

struct PngDecode
{
    const juce::uint8* data = nullptr;
    size_t size = 0, position = 0;
    std::vector<juce::uint8> pixels;
    std::vector<png_bytep> rows;
};

void readPngBytes (png_structp png, png_bytep out, png_size_t count)
{
    auto* d = static_cast<PngDecode*> (png_get_io_ptr (png));
    if (count > d->size - d->position)
        png_error (png, "cut short");
    std::memcpy (out, d->data + d->position, count);
    d->position += count;
}

void pngFailed (png_structp png, png_const_charp)
{
    png_longjmp (png, 1);
}

void pngWarning (png_structp, png_const_charp) {}

// RGBA rows (straight alpha) into a premultiplied ARGB image.
juce::Image imageFromRgba (const juce::uint8* pixels, int width, int height, int channels)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto* src = pixels + (size_t) y * (size_t) width * (size_t) channels;
        auto* dest = bits.getLinePointer (y);
        for (int x = 0; x < width; ++x, src += channels)
        {
            auto* p = reinterpret_cast<juce::PixelARGB*> (dest + x * bits.pixelStride);
            p->setARGB (channels == 4 ? src[3] : 0xff, src[0], src[1], src[2]);
            p->premultiply();
        }
    }
    return image;
}

juce::Image decodePng (const juce::uint8* data, size_t size, int maxSide)
{
    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarning);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return {};
    }

    const auto decode = std::make_unique<PngDecode>();
    decode->data = data;
    decode->size = size;
    juce::uint32 width = 0, height = 0;

    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return {};
    }

    png_set_read_fn (png, decode.get(), readPngBytes);
    png_set_user_limits (png, (png_uint_32) maxSide, (png_uint_32) maxSide);
    png_set_chunk_malloc_max (png, (png_alloc_size_t) ImageLoader::maxImageBytes);
    png_read_info (png, info);

    int depth = 0, colour = 0;
    png_get_IHDR (png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > (juce::uint32) maxSide || height > (juce::uint32) maxSide)
        png_error (png, "size");

    if (depth == 16)
        png_set_strip_16 (png);
    if (colour == PNG_COLOR_TYPE_PALETTE || depth < 8 || png_get_valid (png, info, PNG_INFO_tRNS) != 0)
        png_set_expand (png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);
    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling (png);
    png_read_update_info (png, info);
    if (png_get_rowbytes (png, info) != (size_t) width * 4)
        png_error (png, "layout");

    decode->pixels.resize ((size_t) width * height * 4);
    decode->rows.resize (height);
    for (size_t y = 0; y < height; ++y)
        decode->rows[y] = decode->pixels.data() + y * (size_t) width * 4;
    // The rows are complete here; what follows the image data (up to IEND)
    // is not needed.
    png_read_image (png, decode->rows.data());

    auto image = imageFromRgba (decode->pixels.data(), (int) width, (int) height, 4);
    png_destroy_read_struct (&png, &info, nullptr);
    return image;
}

struct JpegDecode
{
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    std::jmp_buf jump;
    std::vector<juce::uint8> pixels;
    bool created = false;
};

void jpegFailed (j_common_ptr info)
{
    auto* decode = static_cast<JpegDecode*> (info->client_data);
    std::longjmp (decode->jump, 1);
}

void jpegMessage (j_common_ptr) {}

juce::Image decodeJpeg (const juce::uint8* data, size_t size, int maxSide)
{
    const auto decode = std::make_unique<JpegDecode>();
    auto& info = decode->info;
    info.err = jpeg_std_error (&decode->errors);
    decode->errors.error_exit = jpegFailed;
    decode->errors.output_message = jpegMessage;

    if (setjmp (decode->jump) != 0)
    {
        if (decode->created)
            jpeg_destroy_decompress (&decode->info);
        return {};
    }

    jpeg_create_decompress (&info);
    decode->created = true;
    info.client_data = decode.get();
    jpeg_mem_src (&info, data, (unsigned long) size);
    if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0
        || info.image_width > (JDIMENSION) maxSide || info.image_height > (JDIMENSION) maxSide)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }

    info.out_color_space = JCS_RGB;
    jpeg_start_decompress (&info);
    if (info.output_components != 3 || info.output_width != info.image_width || info.output_height != info.image_height)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }

    const auto width = (size_t) info.output_width, height = (size_t) info.output_height;
    decode->pixels.resize (width * height * 3);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = decode->pixels.data() + (size_t) info.output_scanline * width * 3;
        if (jpeg_read_scanlines (&info, &row, 1) != 1)
            break;
    }

    auto image = imageFromRgba (decode->pixels.data(), (int) width, (int) height, 3);
    jpeg_destroy_decompress (&info);
    return image;
}


// The first frame of a GIF, decoded here as well: JUCE 7.0.5's GIF reader
// indexes past its tables on damaged LZW data. Transparency comes from a
// graphic control extension before the frame; the frame's own size is the
// image's size, as for the header check.
juce::Image decodeGif (const juce::uint8* d, size_t size, int maxSide)
{
    if (size < 13 || (std::memcmp (d, "GIF87a", 6) != 0 && std::memcmp (d, "GIF89a", 6) != 0))
        return {};

    juce::uint32 palette[256] {};
    const auto readPalette = [&] (size_t at, int flags) {
        const int count = 2 << (flags & 7);
        for (int i = 0; i < 256; ++i)
            palette[i] = 0xff000000;
        for (int i = 0; i < count; ++i)
        {
            const auto* c = d + at + 3 * (size_t) i;
            palette[i] = 0xff000000u | ((juce::uint32) c[0] << 16) | ((juce::uint32) c[1] << 8) | c[2];
        }
        return at + 3 * (size_t) count;
    };

    size_t pos = 13;
    if ((d[10] & 0x80) != 0)
    {
        if (pos + 3 * (size_t) (2 << (d[10] & 7)) > size)
            return {};
        pos = readPalette (pos, d[10]);
    }

    int transparent = -1;
    for (;;)
    {
        if (pos >= size || d[pos] == ';')
            return {};
        const auto b = d[pos++];
        if (b == '!')
        {
            if (pos >= size)
                return {};
            const auto type = d[pos++];
            for (bool firstBlock = true;; firstBlock = false)
            {
                if (pos >= size)
                    return {};
                const size_t n = d[pos++];
                if (pos + n > size)
                    return {};
                if (firstBlock && type == 0xf9 && n >= 4)
                    transparent = (d[pos] & 1) != 0 ? d[pos + 3] : -1;
                pos += n;
                if (n == 0)
                    break;
            }
            continue;
        }
        if (b == ',')
            break;
    }

    if (pos + 9 > size)
        return {};
    const int width = littleEndian16 (d + pos + 4), height = littleEndian16 (d + pos + 6);
    const int flags = d[pos + 8];
    pos += 9;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return {};
    if ((flags & 0x80) != 0)
    {
        if (pos + 3 * (size_t) (2 << (flags & 7)) > size)
            return {};
        pos = readPalette (pos, flags);
    }
    if (pos >= size)
        return {};
    const int minCodeSize = d[pos++];
    if (minCodeSize < 2 || minCodeSize > 8)
        return {};

    // The LZW data, its sub-blocks joined.
    std::vector<juce::uint8> data;
    while (pos < size)
    {
        const size_t n = d[pos++];
        if (n == 0 || pos + n > size)
            break;
        data.insert (data.end(), d + pos, d + pos + n);
        pos += n;
    }

    const size_t total = (size_t) width * (size_t) height;
    std::vector<juce::uint8> indices (total, 0);
    size_t produced = 0;
    {
        const int clear = 1 << minCodeSize, end = clear + 1;
        std::vector<juce::uint16> prefix (4096, 0);
        std::vector<juce::uint8> suffix (4096, 0), stack;
        stack.reserve (4097);
        for (int i = 0; i < clear; ++i)
            suffix[(size_t) i] = (juce::uint8) i;

        int codeSize = minCodeSize + 1, next = clear + 2, old = -1, first = 0;
        size_t bitPos = 0;
        const size_t bitCount = data.size() * 8;
        while (produced < total && bitPos + (size_t) codeSize <= bitCount)
        {
            int code = 0;
            for (int i = 0; i < codeSize; ++i, ++bitPos)
                code |= ((data[bitPos >> 3] >> (bitPos & 7)) & 1) << i;

            if (code == clear)
            {
                codeSize = minCodeSize + 1;
                next = clear + 2;
                old = -1;
                continue;
            }
            if (code == end)
                break;
            if (old < 0)
            {
                if (code >= clear)
                    break;
                indices[produced++] = (juce::uint8) code;
                old = first = code;
                continue;
            }

            const int incoming = code;
            stack.clear();
            if (code >= next)
            {
                if (code > next)
                    break;
                stack.push_back ((juce::uint8) first);
                code = old;
            }
            while (code >= clear && stack.size() < 4097)
            {
                stack.push_back (suffix[(size_t) code]);
                code = prefix[(size_t) code];
            }
            if (code >= clear)
                break;
            first = code;
            stack.push_back ((juce::uint8) first);

            if (next < 4096)
            {
                prefix[(size_t) next] = (juce::uint16) old;
                suffix[(size_t) next] = (juce::uint8) first;
                ++next;
                if (next >= (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }
            old = incoming;
            while (! stack.empty() && produced < total)
            {
                indices[produced++] = stack.back();
                stack.pop_back();
            }
        }
    }
    if (produced == 0)
        return {};

    // Rows in file order; interlaced frames come in four passes.
    std::vector<int> rowOrder;
    rowOrder.reserve ((size_t) height);
    if ((flags & 0x40) != 0)
    {
        const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };
        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < height; y += steps[pass])
                rowOrder.push_back (y);
    }
    else
    {
        for (int y = 0; y < height; ++y)
            rowOrder.push_back (y);
    }

    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    const juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
    for (int row = 0; row < height; ++row)
    {
        auto* dest = bits.getLinePointer (rowOrder[(size_t) row]);
        const auto* src = indices.data() + (size_t) row * (size_t) width;
        for (int x = 0; x < width; ++x)
        {
            auto* p = reinterpret_cast<juce::PixelARGB*> (dest + x * bits.pixelStride);
            if (src[x] == transparent)
                p->setARGB (0, 0, 0, 0);
            else
            {
                const auto c = palette[src[x]];
                p->setARGB (0xff, (juce::uint8) (c >> 16), (juce::uint8) (c >> 8), (juce::uint8) c);
            }
        }
    }
    return image;
}

// A copy of the area of the image in ARGB.
juce::Image copyArea (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Image out (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (out);
    g.drawImageAt (image, -area.getX(), -area.getY());
    return out;
}

// Halves an ARGB image in both directions, each pixel the mean of its 2 x 2
// source pixels (premultiplied, so the mean stays correct at the edges of
// transparent areas).
juce::Image halve (const juce::Image& image)
{
    const int w = image.getWidth() / 2, h = image.getHeight() / 2;
    juce::Image out (juce::Image::ARGB, w, h, false, juce::SoftwareImageType());
    const juce::Image::BitmapData src (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (out, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        const auto* row0 = src.getLinePointer (2 * y);
        const auto* row1 = src.getLinePointer (2 * y + 1);
        auto* outRow = dst.getLinePointer (y);
        for (int x = 0; x < w; ++x)
        {
            const auto* a = row0 + 8 * x;
            const auto* b = row1 + 8 * x;
            for (int c = 0; c < 4; ++c)
                outRow[4 * x + c] = (juce::uint8) ((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) >> 2);
        }
    }
    return out;
}

// Bilinear resampling of an ARGB image to width x height, the source clamped
// at its edges (so that the border stays as opaque as the picture). Used
// for the last step only, below a factor of two.
juce::Image bilinear (const juce::Image& image, int width, int height)
{
    const int sw = image.getWidth(), sh = image.getHeight();
    juce::Image out (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData src (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (out, juce::Image::BitmapData::writeOnly);

    // Per destination column: the two source columns and the weight of the
    // second, in 1/256.
    std::vector<int> x0 ((size_t) width), x1 ((size_t) width), wx ((size_t) width);
    for (int x = 0; x < width; ++x)
    {
        const auto f = juce::jlimit (0.0, (double) (sw - 1), ((double) x + 0.5) * sw / width - 0.5);
        x0[(size_t) x] = (int) f;
        x1[(size_t) x] = juce::jmin (sw - 1, x0[(size_t) x] + 1);
        wx[(size_t) x] = juce::roundToInt ((f - x0[(size_t) x]) * 256.0);
    }

    for (int y = 0; y < height; ++y)
    {
        const auto f = juce::jlimit (0.0, (double) (sh - 1), ((double) y + 0.5) * sh / height - 0.5);
        const int y0 = (int) f, y1 = juce::jmin (sh - 1, y0 + 1);
        const int wy = juce::roundToInt ((f - y0) * 256.0);
        const auto* row0 = src.getLinePointer (y0);
        const auto* row1 = src.getLinePointer (y1);
        auto* outRow = dst.getLinePointer (y);
        for (int x = 0; x < width; ++x)
        {
            const auto* a = row0 + 4 * x0[(size_t) x];
            const auto* b = row0 + 4 * x1[(size_t) x];
            const auto* c = row1 + 4 * x0[(size_t) x];
            const auto* d = row1 + 4 * x1[(size_t) x];
            const int w = wx[(size_t) x];
            for (int k = 0; k < 4; ++k)
            {
                const int top = a[k] * (256 - w) + b[k] * w;
                const int bottom = c[k] * (256 - w) + d[k] * w;
                outRow[4 * x + k] = (juce::uint8) ((top * (256 - wy) + bottom * wy + (1 << 15)) >> 16);
            }
        }
    }
    return out;
}

// The area of the image resampled to width x height, in ARGB: halved while
// it is at least twice the target in both directions (so that every source
// pixel counts), then resampled bilinearly.
juce::Image resampleArea (const juce::Image& image, juce::Rectangle<int> area, int width, int height)
{
    auto work = copyArea (image, area);
    while (work.getWidth() >= 2 * width && work.getHeight() >= 2 * height)
        work = halve (work);
    if (work.getWidth() == width && work.getHeight() == height)
        return work;
    return bilinear (work, width, height);
}

int coverSide (int logical, float scale)
{
    auto pixels = std::ceil ((double) logical * (double) scale);
    if (! (pixels >= 1.0))
        pixels = 1.0;
    return (int) juce::jmin (pixels, 32768.0);
}
}

ImageLoader::DeclaredSize ImageLoader::readDeclaredSize (const void* data, size_t size)
{
    if (data == nullptr)
        return {};
    const auto* d = static_cast<const juce::uint8*> (data);
    if (size >= 8 && d[0] == 0x89)
        return readPng (d, size);
    if (size >= 2 && d[0] == 0xff)
        return readJpeg (d, size);
    if (size >= 3 && d[0] == 'G')
        return readGif (d, size);
    return {};
}

juce::Image ImageLoader::decodeImage (const void* data, size_t size, int sizeLimit, Decode* result, int maxSide)
{
    Decode dummy;
    auto& outcome = result != nullptr ? *result : dummy;

    if (data == nullptr || size <= 4)
    {
        outcome = Decode::tooFewBytes;
        return {};
    }

    const auto declared = readDeclaredSize (data, size);
    if (declared.format == DeclaredSize::Format::none || declared.width <= 0 || declared.height <= 0)
    {
        outcome = Decode::unknownFormat;
        return {};
    }
    if (declared.width > maxSide || declared.height > maxSide
        || (juce::int64) declared.width * declared.height > maxDecodedPixels (sizeLimit))
    {
        outcome = Decode::tooLarge;
        return {};
    }

    juce::Image image;
    switch (declared.format)
    {
        case DeclaredSize::Format::png:  image = decodePng (static_cast<const juce::uint8*> (data), size, maxSide); break;
        case DeclaredSize::Format::jpeg: image = decodeJpeg (static_cast<const juce::uint8*> (data), size, maxSide); break;
        case DeclaredSize::Format::gif:  image = decodeGif (static_cast<const juce::uint8*> (data), size, maxSide); break;
        case DeclaredSize::Format::none: break;
    }

    if (! image.isValid() || image.getWidth() > maxSide || image.getHeight() > maxSide)
    {
        outcome = Decode::failed;
        return {};
    }

    outcome = Decode::decoded;
    return cropToSquare (image, sizeLimit);
}

juce::Image ImageLoader::cropToSquare (const juce::Image& image, int sizeLimit)
{
    if (! image.isValid())
        return {};
    const int w = image.getWidth(), h = image.getHeight();
    const int side = juce::jmin (w, h);
    const int target = juce::jmax (1, juce::jmin (side, sizeLimit));
    return resampleArea (image, { (w - side) / 2, (h - side) / 2, side, side }, target, target);
}

juce::Image makeCoverImage (const juce::Image& image, int width, int height, float scale)
{
    if (! image.isValid() || width <= 0 || height <= 0)
        return {};

    const int targetW = coverSide (width, scale);
    const int targetH = coverSide (height, scale);
    const int w = image.getWidth(), h = image.getHeight();

    // The largest centred part with the target's aspect ratio.
    int cropW = w, cropH = h;
    if ((juce::int64) w * targetH > (juce::int64) h * targetW)
        cropW = juce::jlimit (1, w, juce::roundToInt ((double) h * targetW / targetH));
    else
        cropH = juce::jlimit (1, h, juce::roundToInt ((double) w * targetH / targetW));

    return resampleArea (image, { (w - cropW) / 2, (h - cropH) / 2, cropW, cropH }, targetW, targetH);
}
}
