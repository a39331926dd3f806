#include <gtest/gtest.h>

#include "modelsvc/client/ImageLoader.h"
#include "sim/SimImages.h"
#include "sim/SimModelService.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <memory>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace imageloadertest
{
using testsupport::pumpUntil;
using ui::ImageLoader;

// Runs the message loop until everything posted before this call has run.
void drainPosted()
{
    auto marker = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([marker] { *marker = true; });
    pumpUntil ([marker] { return *marker; }, 10000);
}

// What the callbacks of one test received, in the order they ran.
struct Arrivals
{
    struct Arrival
    {
        int waiter;
        juce::Image image;
        bool insideRequest;
    };
    std::vector<Arrival> list;
    bool requesting = false;

    ImageLoader::Callback callback (int waiter)
    {
        return [this, waiter] (const juce::Image& image) { list.push_back ({ waiter, image, requesting }); };
    }

    // Makes a request and notes whether its callback ran inside the call.
    void request (ImageLoader* loader, const juce::String& url, int limit, ImageLoader::Request& handle, int waiter)
    {
        requesting = true;
        ImageLoader::request (loader, url, limit, handle, callback (waiter));
        requesting = false;
    }

    int count (int waiter) const
    {
        int n = 0;
        for (const auto& a : list)
            n += a.waiter == waiter ? 1 : 0;
        return n;
    }
};

juce::MemoryBlock solidPng (juce::Colour colour, int w = 40, int h = 30)
{
    juce::Image image (juce::Image::RGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return SimImages::png (image);
}

class ImageLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service = std::make_unique<SimModelService>();
        ASSERT_TRUE (service->getServer().isRunning());
        loader = std::make_unique<ImageLoader>();
    }

    void TearDown() override
    {
        loader.reset();
        drainPosted();
        service.reset();
    }

    SimWebServer& server() { return service->getServer(); }

    int requestsFor (const juce::String& path) const
    {
        int n = 0;
        for (const auto& r : service->getServer().getLog())
            n += r.path == path ? 1 : 0;
        return n;
    }

    juce::String coverUrl (int index) const
    {
        const auto id = service->getToneIds().at ((size_t) index);
        return service->getImageUrl (juce::String (id) + "." + SimModelService::coverExtension (id));
    }

    static juce::String pathOf (const juce::String& url) { return url.fromFirstOccurrenceOf ("/files/", true, false); }

    std::unique_ptr<SimModelService> service;
    std::unique_ptr<ImageLoader> loader;
};

TEST_F (ImageLoaderTest, ConstructorAndDestructorSetTheProcessWideLoader)
{
    EXPECT_EQ (ImageLoader::getInstance(), loader.get());
    {
        ImageLoader second;
        EXPECT_EQ (ImageLoader::getInstance(), &second);
    }
    EXPECT_EQ (ImageLoader::getInstance(), nullptr);
}

TEST_F (ImageLoaderTest, ThreeWaitersForOneAddressShareOneFetch)
{
    const auto url = coverUrl (0);
    const int side = url.endsWith (".gif") ? 360 : 480;   // PNG 640 x 480, JPEG 480 x 640, GIF 360 x 360
    Arrivals arrivals;
    ImageLoader::Request a, b, c;
    arrivals.request (loader.get(), url, 512, a, 1);
    arrivals.request (loader.get(), url, 512, b, 2);
    arrivals.request (loader.get(), url, 512, c, 3);
    EXPECT_FALSE (a.isEmpty());

    ASSERT_TRUE (pumpUntil ([&] { return arrivals.list.size() == 3; }, 15000));
    drainPosted();

    ASSERT_EQ (arrivals.list.size(), 3u);
    EXPECT_EQ (requestsFor (pathOf (url)), 1);
    EXPECT_EQ (loader->getJobsStarted(), 1);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (arrivals.list[(size_t) i].waiter, i + 1);
        EXPECT_FALSE (arrivals.list[(size_t) i].insideRequest);
        EXPECT_EQ (arrivals.list[(size_t) i].image, arrivals.list[0].image);
    }
    const auto& image = arrivals.list[0].image;
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), side);
    EXPECT_EQ (image.getHeight(), side);
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);
    EXPECT_TRUE (loader->isCached (url));
}

TEST_F (ImageLoaderTest, ACachedAddressIsAnsweredInsideTheCall)
{
    const auto url = coverUrl (1);
    Arrivals arrivals;
    ImageLoader::Request first, second;
    arrivals.request (loader.get(), url, 100, first, 1);
    ASSERT_TRUE (pumpUntil ([&] { return arrivals.count (1) == 1; }, 15000));
    const auto before = server().getRequestCount();

    // The first size limit decides: a larger one gets the cached 100 x 100.
    arrivals.request (loader.get(), url, 300, second, 2);
    ASSERT_EQ (arrivals.count (2), 1);
    EXPECT_TRUE (arrivals.list.back().insideRequest);
    EXPECT_TRUE (second.isEmpty());
    EXPECT_EQ (arrivals.list.back().image, arrivals.list.front().image);
    EXPECT_EQ (arrivals.list.back().image.getWidth(), 100);
    drainPosted();
    EXPECT_EQ (server().getRequestCount(), before);
    EXPECT_EQ (loader->getJobsStarted(), 1);
}

TEST_F (ImageLoaderTest, EmptyAddressZeroLimitOrNoLoaderGiveAnInvalidImageAtOnce)
{
    const auto url = coverUrl (2);
    struct Case
    {
        const char* name;
        bool withLoader;
        juce::String url;
        int limit;
    };
    const Case cases[] = {
        { "empty address", true, {}, 512 },
        { "size limit 0", true, url, 0 },
        { "negative size limit", true, url, -4 },
        { "no loader", false, url, 512 },
    };
    for (const auto& c : cases)
    {
        Arrivals arrivals;
        ImageLoader::Request handle;
        arrivals.request (c.withLoader ? loader.get() : nullptr, c.url, c.limit, handle, 1);
        ASSERT_EQ (arrivals.list.size(), 1u) << c.name;
        EXPECT_TRUE (arrivals.list[0].insideRequest) << c.name;
        EXPECT_FALSE (arrivals.list[0].image.isValid()) << c.name;
        EXPECT_TRUE (handle.isEmpty()) << c.name;
    }
    drainPosted();
    EXPECT_EQ (server().getRequestCount(), 0);
    EXPECT_EQ (loader->getCachedCount(), 0);
}

TEST_F (ImageLoaderTest, ACancelledWaiterIsNeverCalledWhileTheOthersAre)
{
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    auto reply = SimWebServer::Reply::bytes (200, solidPng (juce::Colours::red), "image/png");
    reply.gate = gate;
    server().script ("GET", "/files/images/gated.png", reply);
    const auto url = service->getImageUrl ("gated.png");

    Arrivals arrivals;
    ImageLoader::Request a, b, c;
    arrivals.request (loader.get(), url, 64, a, 1);
    arrivals.request (loader.get(), url, 64, b, 2);
    arrivals.request (loader.get(), url, 64, c, 3);
    ASSERT_TRUE (server().waitForRequests (1, 10000 * testpaths::waitScale));

    ImageLoader::cancelRequest (b);
    EXPECT_TRUE (b.isEmpty());
    ImageLoader::cancelRequest (b);   // an empty handle: nothing
    gate->signal();

    ASSERT_TRUE (pumpUntil ([&] { return arrivals.count (1) == 1 && arrivals.count (3) == 1; }, 15000));
    drainPosted();
    EXPECT_EQ (arrivals.count (2), 0);
    ASSERT_EQ (arrivals.list.size(), 2u);
    EXPECT_EQ (arrivals.list[0].waiter, 1);
    EXPECT_EQ (arrivals.list[1].waiter, 3);
    EXPECT_TRUE (arrivals.list[0].image.isValid());
    EXPECT_EQ (server().getRequestCount(), 1);
}

TEST_F (ImageLoaderTest, ARequestCancelsWhatItsHandleWaitedFor)
{
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    auto reply = SimWebServer::Reply::bytes (200, solidPng (juce::Colours::red), "image/png");
    reply.gate = gate;
    server().script ("GET", "/files/images/gated.png", reply);

    Arrivals arrivals;
    ImageLoader::Request handle;
    arrivals.request (loader.get(), service->getImageUrl ("gated.png"), 64, handle, 1);
    ASSERT_TRUE (server().waitForRequests (1, 10000 * testpaths::waitScale));
    arrivals.request (loader.get(), coverUrl (0), 64, handle, 2);
    ASSERT_TRUE (pumpUntil ([&] { return arrivals.count (2) == 1; }, 15000));
    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return loader->isCached (service->getImageUrl ("gated.png")); }, 15000));
    drainPosted();
    EXPECT_EQ (arrivals.count (1), 0);
}

// A fetch whose waiters all left before its job started sends nothing, and
// the address can be asked for again.
TEST_F (ImageLoaderTest, AJobWithoutWaitersFetchesNothing)
{
    std::vector<std::shared_ptr<juce::WaitableEvent>> gates;
    Arrivals arrivals;
    ImageLoader::Request busy[ImageLoader::fetchThreads];
    for (int i = 0; i < ImageLoader::fetchThreads; ++i)
    {
        gates.push_back (std::make_shared<juce::WaitableEvent> (true));
        auto reply = SimWebServer::Reply::bytes (200, solidPng (juce::Colours::red), "image/png");
        reply.gate = gates.back();
        const auto name = "gated-" + juce::String (i) + ".png";
        server().script ("GET", "/files/images/" + name, reply);
        arrivals.request (loader.get(), service->getImageUrl (name), 64, busy[i], 10 + i);
    }
    ASSERT_TRUE (server().waitForRequests (ImageLoader::fetchThreads, 10000 * testpaths::waitScale));

    // Every thread is busy: this one waits in the queue, and loses its waiter.
    const auto url = coverUrl (6);
    ImageLoader::Request handle;
    arrivals.request (loader.get(), url, 64, handle, 1);
    ImageLoader::cancelRequest (handle);
    for (auto& gate : gates)
        gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return loader->getRunningJobs() == 0 && arrivals.list.size() == gates.size(); }, 15000));
    drainPosted();
    EXPECT_EQ (requestsFor (pathOf (url)), 0);
    EXPECT_FALSE (loader->isCached (url));
    EXPECT_EQ (arrivals.count (1), 0);

    arrivals.request (loader.get(), url, 64, handle, 2);
    ASSERT_TRUE (pumpUntil ([&] { return arrivals.count (2) == 1; }, 15000));
    EXPECT_EQ (requestsFor (pathOf (url)), 1);
    EXPECT_EQ (loader->getJobsStarted(), ImageLoader::fetchThreads + 2);
}

TEST_F (ImageLoaderTest, BadRepliesGiveACachedInvalidImage)
{
    const char* const names[] = { "bad/corrupt.png", "bad/short.png", "bad/error-page.png", "missing.png", "bad/huge.png" };
    for (const auto* name : names)
    {
        const auto url = service->getImageUrl (name);
        Arrivals arrivals;
        ImageLoader::Request handle, again;
        arrivals.request (loader.get(), url, 512, handle, 1);
        ASSERT_TRUE (pumpUntil ([&] { return arrivals.list.size() == 1; }, 15000)) << name;
        EXPECT_FALSE (arrivals.list[0].image.isValid()) << name;
        EXPECT_TRUE (loader->isCached (url)) << name;

        // Asked again: the failure comes from the cache.
        arrivals.request (loader.get(), url, 512, again, 2);
        ASSERT_EQ (arrivals.list.size(), 2u) << name;
        EXPECT_TRUE (arrivals.list[1].insideRequest) << name;
        EXPECT_FALSE (arrivals.list[1].image.isValid()) << name;
        EXPECT_EQ (requestsFor (pathOf (url)), 1) << name;
    }
    EXPECT_EQ (loader->getCachedCount(), 5);
    EXPECT_EQ (loader->getCachedBytes(), 0);
}

// A reply longer than 16 MiB is not read to its end: an image that starts
// well but goes on and on gives an invalid image.
TEST_F (ImageLoaderTest, ABodyOverSixteenMebibytesIsRefused)
{
    juce::MemoryBlock big (ImageLoader::maxImageBytes + 4096, true);
    const auto head = solidPng (juce::Colours::red);
    big.copyFrom (head.getData(), 0, head.getSize());
    auto reply = SimWebServer::Reply::bytes (200, big, "image/png");
    reply.closeDelimited = true;   // no length announced: the body ends when the server closes
    server().script ("GET", "/files/images/endless.png", reply);
    server().script ("GET", "/files/images/endless.png", reply);

    Arrivals arrivals;
    ImageLoader::Request handle;
    arrivals.request (loader.get(), service->getImageUrl ("endless.png"), 64, handle, 1);
    ASSERT_TRUE (pumpUntil ([&] { return arrivals.list.size() == 1; }, 30000));
    EXPECT_FALSE (arrivals.list[0].image.isValid());
    EXPECT_TRUE (loader->isCached (service->getImageUrl ("endless.png")));
}

TEST_F (ImageLoaderTest, OnlyWebAddressesAreFetched)
{
    const auto file = juce::File::createTempFile (".png");
    ASSERT_TRUE (file.replaceWithData (solidPng (juce::Colours::green).getData(), solidPng (juce::Colours::green).getSize()));
    const juce::String urls[] = { "file://" + file.getFullPathName(), "ftp://127.0.0.1/x.png", "http://example.invalid/x.png" };
    for (const auto& url : urls)
    {
        Arrivals arrivals;
        ImageLoader::Request handle;
        arrivals.request (loader.get(), url, 64, handle, 1);
        ASSERT_TRUE (pumpUntil ([&] { return arrivals.list.size() == 1; }, 15000)) << url;
        EXPECT_FALSE (arrivals.list[0].image.isValid()) << url;
    }
    file.deleteFile();
}

TEST_F (ImageLoaderTest, EvictionByCountAndByBytes)
{
    const auto load = [this] (const juce::String& url) {
        Arrivals arrivals;
        ImageLoader::Request handle;
        arrivals.request (loader.get(), url, 32, handle, 1);
        return pumpUntil ([&] { return arrivals.list.size() == 1; }, 15000);
    };
    const juce::int64 imageBytes = 32 * 32 * 4;

    // By count: three entries in a cache of two; the oldest goes.
    loader->setCacheLimits (2, 1 << 30);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (load (coverUrl (i)));
    EXPECT_EQ (loader->getCachedCount(), 2);
    EXPECT_FALSE (loader->isCached (coverUrl (0)));
    EXPECT_TRUE (loader->isCached (coverUrl (1)));
    EXPECT_TRUE (loader->isCached (coverUrl (2)));
    EXPECT_EQ (loader->getCachedBytes(), 2 * imageBytes);

    // An evicted address is fetched again.
    ASSERT_TRUE (load (coverUrl (0)));
    EXPECT_EQ (requestsFor (pathOf (coverUrl (0))), 2);
    EXPECT_FALSE (loader->isCached (coverUrl (1)));

    // By bytes: room for one and a half images keeps one.
    loader->setCacheLimits (100, imageBytes + imageBytes / 2);
    EXPECT_EQ (loader->getCachedCount(), 1);
    EXPECT_TRUE (loader->isCached (coverUrl (0)));
    ASSERT_TRUE (load (coverUrl (3)));
    EXPECT_EQ (loader->getCachedCount(), 1);
    EXPECT_TRUE (loader->isCached (coverUrl (3)));

    // A byte limit below one image still keeps the newest.
    loader->setCacheLimits (100, 1);
    EXPECT_EQ (loader->getCachedCount(), 1);
    ASSERT_TRUE (load (coverUrl (4)));
    EXPECT_EQ (loader->getCachedCount(), 1);
    EXPECT_TRUE (loader->isCached (coverUrl (4)));
    EXPECT_EQ (loader->getCachedBytes(), imageBytes);

    // Failures count no bytes, but they count as entries.
    loader->setCacheLimits (2, 1 << 30);
    ASSERT_TRUE (load (service->getImageUrl ("bad/short.png")));
    ASSERT_TRUE (load (service->getImageUrl ("missing.png")));
    EXPECT_EQ (loader->getCachedCount(), 2);
    EXPECT_EQ (loader->getCachedBytes(), 0);
}

// Stalled fetches (more of them than the pool has threads) while the loader
// goes: its destructor cancels them and returns at once, no callback runs and
// nothing reaches the loader afterwards. Repeated, for the sanitizers.
TEST_F (ImageLoaderTest, DestroyingTheLoaderWhileFetchesStallReturnsPromptly)
{
    loader.reset();
    for (int round = 0; round < 4; ++round)
    {
        server().clearLog();
        auto dying = std::make_unique<ImageLoader>();
        auto called = std::make_shared<int> (0);
        std::vector<std::unique_ptr<ImageLoader::Request>> handles;
        for (int i = 0; i < 6; ++i)
        {
            handles.push_back (std::make_unique<ImageLoader::Request>());
            ImageLoader::request (dying.get(), service->getImageUrl ("bad/slow.jpg?n=" + juce::String (i)), 512,
                                  *handles.back(), [called] (const juce::Image&) { ++*called; });
        }
        ASSERT_TRUE (server().waitForRequests (ImageLoader::fetchThreads, 10000 * testpaths::waitScale));

        const auto start = juce::Time::getMillisecondCounterHiRes();
        dying.reset();
        const auto took = juce::Time::getMillisecondCounterHiRes() - start;
        EXPECT_LT (took, 2500.0 * testpaths::waitScale) << "round " << round;
        EXPECT_EQ (ImageLoader::getInstance(), nullptr);

        // The handles outlive the loader; cancelling them is harmless.
        for (auto& h : handles)
            ImageLoader::cancelRequest (*h);
        drainPosted();
        EXPECT_EQ (*called, 0);
        // The queued fetches never started.
        EXPECT_EQ (server().getRequestCount(), ImageLoader::fetchThreads);
    }
}

// A result that is already on its way to the message thread when the loader
// goes is dropped there.
TEST_F (ImageLoaderTest, AResultPostedAfterTheLoaderWentIsDropped)
{
    loader.reset();
    for (int round = 0; round < 4; ++round)
    {
        auto dying = std::make_unique<ImageLoader>();
        auto called = std::make_shared<int> (0);
        ImageLoader::Request handle;
        ImageLoader::request (dying.get(), coverUrl (round), 64, handle, [called] (const juce::Image&) { ++*called; });
        // The fetch ends and posts without the message loop running.
        const auto deadline = juce::Time::getMillisecondCounter() + 15000u * (juce::uint32) testpaths::waitScale;
        while (dying->getRunningJobs() > 0 && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::yield();
        ASSERT_EQ (dying->getRunningJobs(), 0);
        dying.reset();
        drainPosted();
        EXPECT_EQ (*called, 0);
    }
}

// A callback may cancel a later waiter of the same image (its owner goes):
// that waiter is not called.
TEST_F (ImageLoaderTest, ACallbackThatCancelsALaterWaiterOfTheSameImage)
{
    const auto url = coverUrl (5);
    Arrivals arrivals;
    ImageLoader::Request a, b;
    ImageLoader::request (loader.get(), url, 64, a, [&] (const juce::Image& image) {
        arrivals.list.push_back ({ 1, image, false });
        ImageLoader::cancelRequest (b);
    });
    arrivals.request (loader.get(), url, 64, b, 2);
    ASSERT_TRUE (pumpUntil ([&] { return arrivals.count (1) == 1; }, 15000));
    drainPosted();
    EXPECT_EQ (arrivals.count (2), 0);
}

//==============================================================================
// The decode path alone: the header check, the decoders, crop and scale.
TEST (ImageDecode, DeclaredSizesAndOutcomes)
{
    using Format = ImageLoader::DeclaredSize::Format;
    using Decode = ImageLoader::Decode;
    const auto cover = SimImages::drawCover (3, 60, 40);
    const auto page = SimImages::errorPage();

    // A GIF with a graphic control extension before its image descriptor.
    auto gifWithExtension = SimImages::gif (cover);
    {
        static const char extension[] = { '!', (char) 0xf9, 4, 1, 0, 0, 0, 0 };
        juce::MemoryBlock withExtension;
        withExtension.append (gifWithExtension.getData(), 13 + 768);
        withExtension.append (extension, sizeof (extension));
        withExtension.append (static_cast<const char*> (gifWithExtension.getData()) + 13 + 768,
                              gifWithExtension.getSize() - 13 - 768);
        gifWithExtension = withExtension;
    }
    // A JPEG with fill bytes and an application segment before its frame.
    auto jpegWithSegments = SimImages::jpeg (cover);
    {
        static const unsigned char extra[] = { 0xff, 0xff, 0xe5, 0x00, 0x06, 'T', 'a', 'r', 'q' };
        juce::MemoryBlock with;
        with.append (jpegWithSegments.getData(), 2);
        with.append (extra, sizeof (extra));
        with.append (static_cast<const char*> (jpegWithSegments.getData()) + 2, jpegWithSegments.getSize() - 2);
        jpegWithSegments = with;
    }
    auto cutPng = SimImages::png (cover);
    cutPng.setSize (20);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        Format format;
        int width, height;
        Decode outcome;
    };
    const Case cases[] = {
        { "png", SimImages::png (cover), Format::png, 60, 40, Decode::decoded },
        { "jpeg", SimImages::jpeg (cover), Format::jpeg, 60, 40, Decode::decoded },
        { "gif", SimImages::gif (cover), Format::gif, 60, 40, Decode::decoded },
        { "gif with an extension", gifWithExtension, Format::gif, 60, 40, Decode::decoded },
        { "jpeg with more segments", jpegWithSegments, Format::jpeg, 60, 40, Decode::decoded },
        { "huge png", SimImages::pngDeclaring (60000, 60000), Format::png, 60000, 60000, Decode::tooLarge },
        { "huge jpeg", SimImages::jpegDeclaring (60000, 60000), Format::jpeg, 60000, 60000, Decode::tooLarge },
        { "huge gif", SimImages::gifDeclaring (60000, 60000), Format::gif, 60000, 60000, Decode::tooLarge },
        { "gif one over the limit", SimImages::gifDeclaring (8193, 2), Format::gif, 8193, 2, Decode::tooLarge },
        { "png far larger than it is shown", SimImages::pngDeclaring (4000, 4000), Format::png, 4000, 4000, Decode::tooLarge },
        { "jpeg far larger than it is shown", SimImages::jpegDeclaring (6000, 2000), Format::jpeg, 6000, 2000, Decode::tooLarge },
        { "png wider than an int", SimImages::pngDeclaring ((int) 0x80000001u, 2), Format::png, 0x7fffffff, 2, Decode::tooLarge },
        { "png of no width", SimImages::pngDeclaring (0, 4), Format::png, 0, 4, Decode::unknownFormat },
        { "cut png", cutPng, Format::none, 0, 0, Decode::unknownFormat },
        { "corrupt png", SimImages::corruptPng(), Format::png, 64, 64, Decode::failed },
        { "four bytes", SimImages::fourBytes(), Format::none, 0, 0, Decode::tooFewBytes },
        { "html page", juce::MemoryBlock (page.toRawUTF8(), page.getNumBytesAsUTF8()), Format::none, 0, 0, Decode::unknownFormat },
    };

    for (const auto& c : cases)
    {
        const auto declared = ImageLoader::readDeclaredSize (c.bytes.getData(), c.bytes.getSize());
        EXPECT_EQ (declared.format, c.format) << c.name;
        EXPECT_EQ (declared.width, c.width) << c.name;
        EXPECT_EQ (declared.height, c.height) << c.name;

        Decode outcome = Decode::decoded;
        const auto image = ImageLoader::decodeImage (c.bytes.getData(), c.bytes.getSize(), 512, &outcome);
        EXPECT_EQ (outcome, c.outcome) << c.name;
        EXPECT_EQ (image.isValid(), c.outcome == Decode::decoded) << c.name;
        if (image.isValid())
        {
            EXPECT_EQ (image.getWidth(), 40) << c.name;
            EXPECT_EQ (image.getHeight(), 40) << c.name;
        }
    }
}

// A GIF's graphic control extension makes its colour index transparent.
TEST (ImageDecode, TransparentGif)
{
    juce::Image picture (juce::Image::RGB, 20, 20, true);
    picture.clear ({ 10, 0, 10, 20 }, juce::Colours::white);   // the left half stays black: index 0
    const auto plain = SimImages::gif (picture);
    static const char control[] = { '!', (char) 0xf9, 4, 1, 0, 0, 0, 0 };   // transparent, index 0
    juce::MemoryBlock bytes;
    bytes.append (plain.getData(), 13 + 768);
    bytes.append (control, sizeof (control));
    bytes.append (static_cast<const char*> (plain.getData()) + 13 + 768, plain.getSize() - 13 - 768);

    ImageLoader::Decode outcome;
    const auto image = ImageLoader::decodeImage (bytes.getData(), bytes.getSize(), 20, &outcome);
    ASSERT_EQ (outcome, ImageLoader::Decode::decoded);
    EXPECT_EQ (image.getPixelAt (3, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (16, 10), juce::Colours::white);

    const auto opaque = ImageLoader::decodeImage (plain.getData(), plain.getSize(), 20);
    EXPECT_EQ (opaque.getPixelAt (3, 10), juce::Colours::black);
}

// The simulated service's own images decode to what was drawn (its GIF
// coder is ours).
TEST (ImageDecode, TheServicesImagesDecodeToWhatWasDrawn)
{
    const auto cover = SimImages::drawCover (42, 90, 90);
    for (const auto& bytes : { SimImages::png (cover), SimImages::jpeg (cover, 0.95f), SimImages::gif (cover) })
    {
        ImageLoader::Decode outcome;
        const auto image = ImageLoader::decodeImage (bytes.getData(), bytes.getSize(), 512, &outcome);
        ASSERT_EQ (outcome, ImageLoader::Decode::decoded);
        ASSERT_EQ (image.getWidth(), 90);
        int far = 0;
        for (int y = 2; y < 90; y += 11)
            for (int x = 2; x < 90; x += 11)
            {
                const auto a = image.getPixelAt (x, y), b = cover.getPixelAt (x, y);
                if (std::abs (a.getRed() - b.getRed()) > 40 || std::abs (a.getGreen() - b.getGreen()) > 40
                    || std::abs (a.getBlue() - b.getBlue()) > 40)
                    ++far;
            }
        EXPECT_LE (far, 3);
    }
}

// A picture in three bands across its long side: red, green, blue. The
// centred square of a band picture 3:1 is the green band.
juce::Image bands (int w, int h)
{
    juce::Image image (juce::Image::RGB, w, h, true);
    juce::Graphics g (image);
    const bool wide = w >= h;
    const juce::Colour colours[] = { juce::Colours::red, juce::Colour (0xff00ff00), juce::Colours::blue };
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (colours[i]);
        if (wide)
            g.fillRect (juce::Rectangle<int> (w * i / 3, 0, w / 3 + 1, h));
        else
            g.fillRect (juce::Rectangle<int> (0, h * i / 3, w, h / 3 + 1));
    }
    return image;
}

TEST (ImageDecode, CropToTheCentredSquareAndScale)
{
    struct Case
    {
        const char* name;
        int w, h, limit, side;
        bool banded;
    };
    const Case cases[] = {
        { "wide", 300, 100, 512, 100, true },
        { "tall", 120, 360, 60, 60, true },
        { "wide scaled down hard", 3000, 1000, 64, 64, true },
        { "square", 64, 64, 64, 64, false },
        { "limit above the side keeps the side", 80, 80, 1000, 80, false },
        { "one pixel wide", 1, 40, 512, 1, false },
        { "limit of one", 50, 30, 1, 1, false },
    };
    for (const auto& c : cases)
    {
        const auto source = c.banded ? bands (c.w, c.h) : SimImages::drawCover (5, c.w, c.h);
        const auto out = ImageLoader::cropToSquare (source, c.limit);
        ASSERT_TRUE (out.isValid()) << c.name;
        EXPECT_EQ (out.getWidth(), c.side) << c.name;
        EXPECT_EQ (out.getHeight(), c.side) << c.name;
        EXPECT_EQ (out.getFormat(), juce::Image::ARGB) << c.name;
        // Opaque to the edges.
        for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (c.side - 1, 0), juce::Point<int> (0, c.side - 1),
                               juce::Point<int> (c.side - 1, c.side - 1), juce::Point<int> (c.side / 2, c.side / 2) })
            EXPECT_EQ (out.getPixelAt (p.x, p.y).getAlpha(), 255) << c.name << " at " << p.x << "," << p.y;
        if (c.banded)
        {
            // Only the middle band is left: green, opaque, all the way out.
            for (const auto& p : { juce::Point<int> (1, 1), juce::Point<int> (c.side - 2, c.side - 2),
                                   juce::Point<int> (c.side / 2, c.side / 2) })
            {
                const auto colour = out.getPixelAt (p.x, p.y);
                EXPECT_GT (colour.getGreen(), 200) << c.name;
                EXPECT_LT (colour.getRed(), 40) << c.name;
                EXPECT_LT (colour.getBlue(), 40) << c.name;
            }
        }
    }
    EXPECT_FALSE (ImageLoader::cropToSquare ({}, 64).isValid());
}

TEST (CoverImage, SizesScaleAndAspectCrop)
{
    struct Case
    {
        const char* name;
        bool validSource;
        int w, h;
        float scale;
        int expectedW, expectedH;   // 0 for no image
    };
    const Case cases[] = {
        { "null image", false, 100, 100, 1.0f, 0, 0 },
        { "zero width", true, 0, 100, 1.0f, 0, 0 },
        { "negative height", true, 100, -5, 1.0f, 0, 0 },
        { "scale 1", true, 120, 80, 1.0f, 120, 80 },
        { "scale 1.5 rounds up", true, 101, 51, 1.5f, 152, 77 },
        { "scale 2", true, 64, 40, 2.0f, 128, 80 },
        { "tiny scale is still a pixel", true, 10, 10, 0.01f, 1, 1 },
    };
    const auto source = SimImages::drawCover (8, 200, 150);
    for (const auto& c : cases)
    {
        const auto cover = ui::makeCoverImage (c.validSource ? source : juce::Image(), c.w, c.h, c.scale);
        EXPECT_EQ (cover.isValid(), c.expectedW > 0) << c.name;
        if (! cover.isValid())
            continue;
        EXPECT_EQ (cover.getWidth(), c.expectedW) << c.name;
        EXPECT_EQ (cover.getHeight(), c.expectedH) << c.name;
        EXPECT_EQ (cover.getFormat(), juce::Image::ARGB) << c.name;
    }

    // The aspect crop: a square target keeps the middle band of a wide
    // picture; a wide target keeps the middle band of a tall one.
    struct Crop
    {
        int sourceW, sourceH, w, h;
    };
    for (const auto& c : { Crop { 300, 100, 50, 50 }, Crop { 100, 300, 90, 30 }, Crop { 90, 300, 30, 30 } })
    {
        const auto cover = ui::makeCoverImage (bands (c.sourceW, c.sourceH), c.w, c.h, 1.0f);
        ASSERT_EQ (cover.getWidth(), c.w);
        ASSERT_EQ (cover.getHeight(), c.h);
        for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (c.w - 1, c.h - 1), juce::Point<int> (c.w / 2, c.h / 2) })
        {
            const auto colour = cover.getPixelAt (p.x, p.y);
            EXPECT_GT (colour.getGreen(), 200) << c.sourceW << "x" << c.sourceH << " at " << p.x << "," << p.y;
            EXPECT_EQ (colour.getAlpha(), 255) << c.sourceW << "x" << c.sourceH << " at " << p.x << "," << p.y;
            EXPECT_LT (colour.getRed(), 40);
            EXPECT_LT (colour.getBlue(), 40);
        }
    }
}
}
