#include "modelsvc/client/ModelServiceFixture.h"

#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/client/ImageLoader.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace modeldownloadtest
{
using namespace t3k;
using testsupport::awaitResult;
using Reply = SimWebServer::Reply;

namespace
{
class ModelDownloadTest : public testsupport::ModelServiceTest
{
protected:
    // The models of the first tones, as the service lists them.
    std::vector<Model> models (size_t count)
    {
        std::vector<Model> list;
        for (const int tone : service->getToneIds())
        {
            const auto result = awaitResult<ToneWithModels> ([&] (auto cb) { client->getToneWithModels (testsupport::groupFor (*client), tone, cb); });
            if (! result.ok)
                continue;
            for (const auto& m : result.value->models)
            {
                list.push_back (m);
                if (list.size() == count)
                    return list;
            }
        }
        return list;
    }

    static juce::String pathOf (const Model& model)
    {
        return model.model_url.fromFirstOccurrenceOf ("127.0.0.1", false, false).fromFirstOccurrenceOf ("/", true, false);
    }
};
}

TEST_F (ModelDownloadTest, FourAtOnceAndEachByteAsServed)
{
    const auto list = models (8);
    ASSERT_EQ (list.size(), 8u);

    // Every file is held back until the first downloads are all at the
    // server: the pool's four threads, and no more, wait there.
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    for (const auto& m : list)
    {
        auto reply = Reply::bytes (200, service->getModelFile (m.id), "application/octet-stream");
        reply.gate = gate;
        server().script ("GET", pathOf (m), reply);
    }
    server().resetMaxConcurrent();
    server().clearLog();

    std::vector<std::shared_ptr<testsupport::Delivery<juce::MemoryBlock>>> deliveries;
    for (const auto& m : list)
    {
        auto d = testsupport::makeDelivery<juce::MemoryBlock>();
        deliveries.push_back (d);
        client->downloadModel (testsupport::groupFor (*client), m, d->callback (d));
    }
    ASSERT_TRUE (server().waitForRequests (Client::requestThreads, 10000));
    gate->signal();
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return std::all_of (deliveries.begin(), deliveries.end(), [] (const auto& d) { return d->calls > 0; });
    }, 30000));
    testsupport::drainMessages();

    EXPECT_EQ (server().getMaxConcurrent(), Client::requestThreads);
    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& d = *deliveries[i];
        EXPECT_EQ (d.calls, 1);
        EXPECT_TRUE (d.onMessageThread);
        ASSERT_TRUE (d.result->ok) << errorMessageForStatus (d.result->error, "Download");
        EXPECT_EQ (*d.result->value, service->getModelFile (list[i].id)) << i;
    }
    for (const auto& request : server().getLog())
        EXPECT_EQ (request.authorization(), bearer());
}

TEST_F (ModelDownloadTest, FailedAndEmptyRepliesAreErrorsWithTheStatus)
{
    const auto model = models (1).front();

    struct Case { const char* name; Reply reply; int status; const char* message; };
    const Case cases[] = {
        { "404", Reply::json (404, R"({"message":"Gone"})"), 404, "Model download" },
        { "500", Reply::json (500, ""), 500, "Model download" },
        { "403", Reply::json (403, "<html/>"), 403, "Model download" },
        { "200 without a body", Reply::bytes (200, {}, "application/octet-stream"), 200, "Model download" },
        { "204", Reply::bytes (204, {}, "application/octet-stream"), 204, "Model download" },
    };
    for (const auto& c : cases)
    {
        server().script ("GET", pathOf (model), c.reply);
        const auto result = awaitResult<juce::MemoryBlock> ([&] (auto cb) { client->downloadModel (testsupport::groupFor (*client), model, cb); });
        ASSERT_FALSE (result.ok) << c.name;
        EXPECT_FALSE (result.value.has_value()) << c.name;
        EXPECT_EQ (result.error.status, c.status) << c.name;
        EXPECT_EQ (result.error.message, c.message) << c.name;
    }

    // A transport failure carries curl's message and code.
    server().script ("GET", pathOf (model), Reply::dropped());
    const auto dropped = awaitResult<juce::MemoryBlock> ([&] (auto cb) { client->downloadModel (testsupport::groupFor (*client), model, cb); });
    ASSERT_FALSE (dropped.ok);
    EXPECT_EQ (dropped.error.status, 0);
    EXPECT_TRUE (dropped.error.message.contains ("(curl error 52)")) << dropped.error.message;

    // A model beyond the cap is refused from the length it announces.
    auto huge = Reply::bytes (200, juce::MemoryBlock ((size_t) Client::maxModelBytes + 1, true), "application/octet-stream");
    huge.cutAfter = 0;
    server().script ("GET", pathOf (model), huge);
    const auto tooLarge = awaitResult<juce::MemoryBlock> ([&] (auto cb) { client->downloadModel (testsupport::groupFor (*client), model, cb); });
    ASSERT_FALSE (tooLarge.ok);
    EXPECT_EQ (tooLarge.error.status, 0);
    EXPECT_TRUE (tooLarge.error.message.contains ("larger than")) << tooLarge.error.message;

    // Addresses that are not the web's are never fetched.
    const auto secret = root().getChildFile ("secret.nam");
    ASSERT_TRUE (secret.replaceWithText ("{}"));
    for (const auto& address : { "file://" + secret.getFullPathName(), juce::String ("http://example.com/m.nam"), juce::String() })
    {
        auto other = model;
        other.model_url = address;
        const auto refused = awaitResult<juce::MemoryBlock> ([&] (auto cb) { client->downloadModel (testsupport::groupFor (*client), other, cb); });
        ASSERT_FALSE (refused.ok) << address;
        EXPECT_EQ (refused.error.status, 0) << address;
        EXPECT_TRUE (refused.error.message.contains ("not allowed")) << address;
    }
}

TEST_F (ModelDownloadTest, TheTokenNeverLeavesTheServicesOrigin)
{
    SimWebServer files (service->makeFileHandler());
    ASSERT_TRUE (files.isRunning());
    const auto model = models (1).front();

    // The service redirects the download to another origin.
    server().clearLog();
    server().script ("GET", pathOf (model), Reply::redirect (302, files.getBaseUrl() + pathOf (model)));
    auto result = awaitResult<juce::MemoryBlock> ([&] (auto cb) { client->downloadModel (testsupport::groupFor (*client), model, cb); });
    ASSERT_TRUE (result.ok);
    EXPECT_EQ (*result.value, service->getModelFile (model.id));
    ASSERT_EQ (server().getLog().size(), 1u);
    EXPECT_EQ (server().getLog()[0].authorization(), bearer());
    ASSERT_EQ (files.getLog().size(), 1u);
    EXPECT_EQ (files.getLog()[0].authorization(), "");

    // The model's address names another origin to begin with.
    files.clearLog();
    service->setModelFileBase (files.getBaseUrl());
    const auto elsewhere = models (1).front();
    ASSERT_TRUE (elsewhere.model_url.startsWith (files.getBaseUrl()));
    result = awaitResult<juce::MemoryBlock> ([&] (auto cb) { client->downloadModel (testsupport::groupFor (*client), elsewhere, cb); });
    ASSERT_TRUE (result.ok);
    ASSERT_EQ (files.getLog().size(), 1u);
    EXPECT_EQ (files.getLog()[0].authorization(), "");
}

// A service out on the web cannot point the program at a service on this
// computer: its replies' plain-http loopback addresses are not requested.
TEST_F (ModelDownloadTest, ALoopbackAddressFromAServiceElsewhereIsNotRequested)
{
    const auto model = models (1).front();
    ASSERT_TRUE (model.model_url.startsWith ("http://127.0.0.1"));

    auto elsewhere = config;
    elsewhere.apiBase = "https://service.invalid";
    elsewhere.webUrl = "https://service.invalid";
    t3k::ScopedServiceConfig scope (elsewhere);
    t3k::Client remote (elsewhere);
    remote.setTokens ({ token, "refresh", 0 });

    server().clearLog();
    const auto result = awaitResult<juce::MemoryBlock> ([&] (auto cb) { remote.downloadModel (testsupport::groupFor (remote), model, cb); });
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (server().getRequestCount(), 0);

    // The images the screens show from such a service likewise.
    ui::ImageLoader loader;
    ui::ImageLoader::Request handle;
    int calls = 0;
    juce::Image image;
    const auto imageUrl = service->getBaseUrl() + "/files/images/1.png";
    ui::ImageLoader::request (&loader, imageUrl, 64, handle, [&] (const juce::Image& i) { ++calls; image = i; });
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return calls > 0; }, 15000));
    EXPECT_FALSE (image.isValid());
    EXPECT_EQ (server().getRequestCount(), 0);
}

TEST_F (ModelDownloadTest, ModelsWithoutAnIdNeverShareACacheFile)
{
    const auto list = models (2);
    ASSERT_EQ (list.size(), 2u);
    std::vector<juce::File> files;
    for (auto model : list)
    {
        const auto id = model.id;
        model.id = 0;
        const auto result = awaitResult<juce::File> ([&] (auto cb) { client->downloadModelToCache (testsupport::groupFor (*client), model, cb); });
        ASSERT_TRUE (result.ok);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (result.value->loadFileAsData (bytes));
        EXPECT_EQ (bytes, service->getModelFile (id));
        files.push_back (*result.value);
    }
    EXPECT_NE (files[0], files[1]);
}

// Two models without an id saved at the same time: each takes a free name
// as its file is written, so neither overwrites the other, nor a file that
// was there before.
TEST_F (ModelDownloadTest, ModelsWithoutAnIdSavedAtOnceGetAFileEach)
{
    const auto list = models (2);
    ASSERT_EQ (list.size(), 2u);
    ASSERT_TRUE (config.modelCacheFolder.createDirectory());
    ASSERT_TRUE (config.modelCacheFolder.getChildFile ("unnumbered-model.nam").replaceWithText ("kept"));

    // Both downloads are at the server before either is answered.
    const auto gate = std::make_shared<juce::WaitableEvent> (true);
    for (const auto& m : list)
    {
        auto reply = Reply::bytes (200, service->getModelFile (m.id), "application/octet-stream");
        reply.gate = gate;
        server().script ("GET", pathOf (m), reply);
    }
    server().clearLog();

    std::vector<std::shared_ptr<testsupport::Delivery<juce::File>>> deliveries;
    for (auto model : list)
    {
        model.id = 0;
        auto d = testsupport::makeDelivery<juce::File>();
        deliveries.push_back (d);
        client->downloadModelToCache (testsupport::groupFor (*client), model, d->callback (d));
    }
    ASSERT_TRUE (server().waitForRequests (2, 10000));
    gate->signal();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return deliveries[0]->calls > 0 && deliveries[1]->calls > 0; }, 15000));
    testsupport::drainMessages();

    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& d = *deliveries[i];
        EXPECT_EQ (d.calls, 1);
        ASSERT_TRUE (d.result->ok) << d.result->error.message;
        juce::MemoryBlock bytes;
        ASSERT_TRUE (d.result->value->loadFileAsData (bytes));
        EXPECT_EQ (bytes, service->getModelFile (list[i].id)) << i;
        EXPECT_EQ (d.result->value->getParentDirectory(), config.modelCacheFolder);
    }
    EXPECT_NE (*deliveries[0]->result->value, *deliveries[1]->result->value);
    EXPECT_EQ (config.modelCacheFolder.getChildFile ("unnumbered-model.nam").loadFileAsString(), "kept");
    // The two models and the file that was there; no temporary file left.
    EXPECT_EQ (config.modelCacheFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3);
}

TEST_F (ModelDownloadTest, TheCacheAnswersTheSecondCallWithoutARequest)
{
    const auto model = models (1).front();
    server().clearLog();

    const auto first = awaitResult<juce::File> ([&] (auto cb) { client->downloadModelToCache (testsupport::groupFor (*client), model, cb); });
    ASSERT_TRUE (first.ok) << errorMessageForStatus (first.error, "Download");
    EXPECT_EQ (*first.value, config.modelCacheFolder.getChildFile (juce::String (model.id) + ".nam"));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (first.value->loadFileAsData (bytes));
    EXPECT_EQ (bytes, service->getModelFile (model.id));
    EXPECT_EQ (server().getRequestCount(), 1);

    const auto second = awaitResult<juce::File> ([&] (auto cb) { client->downloadModelToCache (testsupport::groupFor (*client), model, cb); });
    ASSERT_TRUE (second.ok);
    EXPECT_EQ (*second.value, *first.value);
    EXPECT_EQ (server().getRequestCount(), 1);

    // Nothing but the one file in the cache folder.
    EXPECT_EQ (config.modelCacheFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (config.modelCacheFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (ModelDownloadTest, AFailedDownloadOrWriteLeavesNothingInTheCache)
{
    const auto model = models (1).front();
    const auto cached = config.modelCacheFolder.getChildFile (juce::String (model.id) + ".nam");

    // An empty answer is no model, and is not kept as one.
    server().script ("GET", pathOf (model), Reply::bytes (200, {}, "application/octet-stream"));
    auto result = awaitResult<juce::File> ([&] (auto cb) { client->downloadModelToCache (testsupport::groupFor (*client), model, cb); });
    ASSERT_FALSE (result.ok);
    EXPECT_EQ (result.error.status, 200);
    EXPECT_EQ (result.error.message, "Model download");
    EXPECT_FALSE (cached.exists());

    // A cache folder that cannot be made: the write fails and says so.
    ASSERT_TRUE (config.modelCacheFolder.replaceWithText ("a file where the folder should be"));
    result = awaitResult<juce::File> ([&] (auto cb) { client->downloadModelToCache (testsupport::groupFor (*client), model, cb); });
    ASSERT_FALSE (result.ok);
    EXPECT_EQ (result.error.status, 0);
    EXPECT_TRUE (result.error.message.startsWith ("The model could not be saved")) << result.error.message;
    EXPECT_TRUE (config.modelCacheFolder.existsAsFile());

    // Once the folder can be made, the next call downloads again.
    config.modelCacheFolder.deleteFile();
    const int before = server().getRequestCount();
    result = awaitResult<juce::File> ([&] (auto cb) { client->downloadModelToCache (testsupport::groupFor (*client), model, cb); });
    ASSERT_TRUE (result.ok);
    EXPECT_EQ (server().getRequestCount(), before + 1);
    EXPECT_EQ (result.value->getSize(), static_cast<juce::int64> (service->getModelFile (model.id).getSize()));
}
} // namespace modeldownloadtest
