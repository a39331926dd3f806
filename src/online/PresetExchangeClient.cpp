#include "online/PresetExchangeClient.h"
#include "online/ServiceAddressSetting.h"

#include "platform/WebRequest.h"
#include "platform/WebRequestGroups.h"
#include "platform/WorkerStop.h"

namespace
{
ServiceAddressSetting& exchangeAddress()
{
    static ServiceAddressSetting setting (PresetExchangeClient::settingKey);
    return setting;
}

juce::String withoutTrailingSlash (const juce::String& url)
{
    auto result = url.trim();
    while (result.endsWithChar ('/'))
        result = result.dropLastCharacters (1);
    return result;
}

juce::String failureText (const WebRequest::Response& response)
{
    if (response.failure == WebRequest::Failure::refusedAddress)
        return "The preset exchange's address is not allowed (https only).";
    if (response.failure == WebRequest::Failure::tooLarge)
        return "The reply of the preset exchange is too large.";
    if (response.isTransportFailure())
        return "The preset exchange cannot be reached."
               + (response.error.isNotEmpty() ? "\n" + response.error : juce::String());
    return "The preset exchange answered with HTTP status " + juce::String (response.status) + ".";
}
}

//==============================================================================
struct PresetExchangeClient::Shared
{
    // The group of the job the calling thread runs; 0 for the counts.
    static thread_local int currentGroup;

    // Runs one exchange that close() can cancel, and a cancel of the group
    // of the job that runs it.
    WebRequest::Response exchange (const WebRequest::Options& options)
    {
        return requests.exchange (options, currentGroup);
    }

    // The callback runs on the message thread unless the client went first
    // or the request's group was cancelled.
    template <typename Result>
    static void deliver (const std::shared_ptr<Shared>& shared, std::function<void (const Result&)> callback, Result result)
    {
        std::weak_ptr<Shared> weak = shared;
        const int group = currentGroup;
        juce::MessageManager::callAsync ([weak, group, callback = std::move (callback), result = std::move (result)] {
            auto s = weak.lock();
            if (s != nullptr && ! s->requests.isClosing() && s->requests.isLive (group) && callback)
                callback (result);
        });
    }

    WebRequestGroups requests;
    // Set and cleared on the message thread by the client.
    PresetExchangeClient* owner = nullptr;
};

thread_local int PresetExchangeClient::Shared::currentGroup = 0;

// One request of the worker, with its group.
class PresetExchangeClient::GroupJob final : public WebRequestGroups::Job
{
public:
    GroupJob (std::shared_ptr<Shared> s, int g, std::function<void()> w)
        : WebRequestGroups::Job ("preset exchange request", g), shared (std::move (s)), work (std::move (w))
    {
    }

    JobStatus runJob() override
    {
        Shared::currentGroup = group;
        if (shared->requests.isLive (group))
            work();
        Shared::currentGroup = 0;
        return jobHasFinished;
    }

    const std::shared_ptr<Shared> shared;

private:
    const std::function<void()> work;
};

PresetExchangeClient::Group::~Group()
{
    cancel();
}

void PresetExchangeClient::Group::cancel()
{
    if (id > 0)
        if (auto s = shared.lock(); s != nullptr && s->owner != nullptr)
            s->owner->cancelGroup (id);
    id = 0;
}

int PresetExchangeClient::bindGroup (Group& group)
{
    const auto bound = group.shared.lock();
    if (bound == shared && group.id > 0 && shared->requests.isLive (group.id))
        return group.id;
    if (bound != shared)
        group.cancel();
    group.shared = shared;
    group.id = shared->requests.open();
    return group.id;
}

void PresetExchangeClient::queue (int group, std::function<void()> work)
{
    worker.addJob (new GroupJob (shared, group, std::move (work)), true);
}

void PresetExchangeClient::cancelGroup (int group)
{
    shared->requests.cancel (group);
    WebRequestGroups::removeQueuedJobs (worker, group);
}

//==============================================================================
PresetExchangeClient::PresetExchangeClient (const juce::String& base)
    : baseUrl (withoutTrailingSlash (base)), shared (std::make_shared<Shared>())
{
    shared->owner = this;
}

PresetExchangeClient::~PresetExchangeClient()
{
    shared->owner = nullptr;
    shared->requests.close();
    workerstop::stopPool (worker, 30000);
    workerstop::stopPool (countWorker, 30000);
}

void PresetExchangeClient::pinBaseUrl (std::optional<juce::String> url)
{
    exchangeAddress().pin (std::move (url));
}

juce::String PresetExchangeClient::resolveBaseUrl (const juce::File& settingsFile)
{
    return exchangeAddress().resolve (settingsFile);
}

juce::String PresetExchangeClient::readBaseUrlSetting (const juce::File& settingsFile)
{
    return exchangeAddress().read (settingsFile);
}

juce::String PresetExchangeClient::buildSearchUrl (const juce::String& base, const Query& query)
{
    return withoutTrailingSlash (base) + "/api/v1/items?query=" + WebRequest::encodeComponent (query.text)
           + "&kind=" + WebRequest::encodeComponent (query.kind) + "&model=" + juce::String (query.model)
           + "&page=" + juce::String (juce::jmax (1, query.page)) + "&page_size=" + juce::String (pageSize);
}

juce::String PresetExchangeClient::buildDownloadCountUrl (const juce::String& base, const juce::String& itemId)
{
    // The id is the service's text: encoded, it stays one path segment.
    return withoutTrailingSlash (base) + "/api/v1/items/" + WebRequest::encodeComponent (itemId) + "/downloads";
}

void PresetExchangeClient::search (Group& group, const Query& query, std::function<void (const SearchResult&)> callback)
{
    if (baseUrl.isEmpty())
    {
        SearchResult result;
        result.error = "No address of the preset exchange is set (PRESET_EXCHANGE_URL).";
        Shared::deliver (shared, std::move (callback), std::move (result));
        return;
    }

    WebRequest::Options options;
    options.url = buildSearchUrl (baseUrl, query);
    options.headers.add ("Accept: application/json");
    options.connectionTimeoutMs = connectionTimeoutMs;
    options.totalTimeoutMs = requestTimeoutMs;
    options.maxBytes = (juce::int64) presetexchange::maxReplyBytes;

    queue (bindGroup (group), [s = shared, options, callback = std::move (callback)]() mutable {
        SearchResult result;
        const auto response = s->exchange (options);
        if (! response.hasSuccessStatus())
            result.error = failureText (response);
        else if (! presetexchange::readItemsPage (response.body.getData(), response.body.getSize(), result.page))
            result.error = "The reply of the preset exchange cannot be read.";
        else
            result.ok = true;
        Shared::deliver (s, std::move (callback), std::move (result));
    });
}

void PresetExchangeClient::download (Group& group, const PresetExchangeItem& item, const juce::Array<int>& acceptedModels,
                                     std::function<void (const DownloadResult&)> callback)
{
    if (item.size > (juce::int64) presetexchange::maxFileBytes)
    {
        DownloadResult result;
        result.error = "The file is larger than 1 MiB.";
        Shared::deliver (shared, std::move (callback), std::move (result));
        return;
    }

    const auto countUrl = buildDownloadCountUrl (baseUrl, item.id);
    // On the message thread, where results arrive only while the client
    // lives: a file that passed is counted, then handed back.
    std::function<void (const DownloadResult&)> counted = [this, countUrl, callback = std::move (callback)] (const DownloadResult& result) {
        if (result.ok)
            queueCount (countUrl);
        if (callback)
            callback (result);
    };
    queue (bindGroup (group), [s = shared, item, acceptedModels, countUrl, callback = std::move (counted)]() mutable {
        DownloadResult result;
        WebRequest::Options options;
        options.url = item.fileUrl;
        options.connectionTimeoutMs = connectionTimeoutMs;
        options.totalTimeoutMs = requestTimeoutMs;
        options.maxBytes = (juce::int64) presetexchange::maxFileBytes;
        // The file's address comes in the service's reply: plain http to this
        // computer only when the service itself is here.
        options.allowLoopbackHttp = WebRequest::getOrigin (countUrl).startsWith ("http://");
        auto response = s->exchange (options);

        if (response.failure == WebRequest::Failure::tooLarge)
            result.error = "The file is larger than 1 MiB.";
        else if (! response.hasSuccessStatus())
            result.error = "The file could not be downloaded.\n" + failureText (response);
        else
            result.error = presetexchange::checkDownloadedFile (item, response.body, acceptedModels);

        if (result.error.isEmpty())
        {
            result.ok = true;
            result.bytes = std::move (response.body);
        }
        Shared::deliver (s, std::move (callback), std::move (result));
    });
}

void PresetExchangeClient::queueCount (const juce::String& countUrl)
{
    countWorker.addJob (std::function<void()> ([s = shared, countUrl] {
        // The service counts the download; its answer changes nothing here.
        WebRequest::Options count;
        count.method = WebRequest::Method::postForm;
        count.url = countUrl;
        count.connectionTimeoutMs = connectionTimeoutMs;
        count.totalTimeoutMs = requestTimeoutMs;
        count.maxBytes = 64 * 1024;
        s->exchange (count);
    }));
}
