#pragma once

#include "online/PresetExchangeReplies.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

// The client of the preset exchange, the maker's web service where users
// share presets and IRs:
//   GET  <base>/api/v1/items?query=&kind=&model=&page=&page_size=25
//   GET  the item's file_url
//   POST <base>/api/v1/items/{id}/downloads   after a download that passed
//        its checks (the service counts downloads)
//
// Requests run one after another on the client's worker thread, each in the
// request group its asker gives; each result reaches its callback once, on
// the message thread, unless its group was cancelled meanwhile. Cancelling a
// group (a new search supersedes the last, the dialog closes) ends its
// exchange in flight at once and removes its queued requests, so the next
// request never waits behind an abandoned one. The download counts run
// on a worker of their own, so that a count the service is slow to answer
// never delays the next request. Destroying the client
// cancels the exchange in flight, drops the waiting ones and calls no
// callback any more. Every address goes through WebRequest: https only,
// plain http only to this computer.
//
// Make and destroy it on the message thread.
class PresetExchangeClient
{
public:
    static constexpr int pageSize = 25;
    static constexpr int connectionTimeoutMs = 15000;
    static constexpr int requestTimeoutMs = 60000;

    struct Query
    {
        juce::String text;
        juce::String kind = "preset";   // "preset" or "ir"
        int model = 16;
        int page = 1;
    };

    struct SearchResult
    {
        bool ok = false;
        juce::String error;   // says what went wrong when not ok
        PresetExchangePage page;
    };

    struct DownloadResult
    {
        bool ok = false;
        juce::String error;
        juce::MemoryBlock bytes;   // the checked file when ok
    };

    struct Shared;

    // The requests of one asker, withdrawn together by cancel() or when the
    // group goes; the next request sent in it starts it afresh. Message
    // thread only.
    class Group
    {
    public:
        Group() = default;
        ~Group();
        void cancel();

    private:
        friend class PresetExchangeClient;
        std::weak_ptr<Shared> shared;
        int id = 0;
        JUCE_DECLARE_NON_COPYABLE (Group)
    };

    // A group with the kind of request it carries: how an asker lists the
    // groups it owns.
    struct NamedGroup
    {
        const char* kind;
        Group* group;
    };

    explicit PresetExchangeClient (const juce::String& baseUrl);
    ~PresetExchangeClient();

    const juce::String& getBaseUrl() const noexcept { return baseUrl; }

    void search (Group& group, const Query& query, std::function<void (const SearchResult&)> callback);

    // Downloads the item's file and checks it (presetexchange::checkDownloadedFile);
    // a file that passes is handed back at once, then counted with the POST
    // on the count worker.
    void download (Group& group, const PresetExchangeItem& item, const juce::Array<int>& acceptedModels,
                   std::function<void (const DownloadResult&)> callback);

    // The search address for a query.
    static juce::String buildSearchUrl (const juce::String& base, const Query& query);
    static juce::String buildDownloadCountUrl (const juce::String& base, const juce::String& itemId);

    // The base address a client is made with: the pinned one when one is
    // pinned (the simulated program points it at its own service), else the
    // "PRESET_EXCHANGE_URL" setting of the settings file (empty: none).
    static void pinBaseUrl (std::optional<juce::String> url);
    static juce::String resolveBaseUrl (const juce::File& settingsFile);
    // The setting as the settings file holds it. The settings store keeps
    // keys it does not read itself, so the key stays when it saves.
    static juce::String readBaseUrlSetting (const juce::File& settingsFile);
    static constexpr const char* settingKey = "PRESET_EXCHANGE_URL";

private:
    class GroupJob;
    // Queues the POST that counts a download; its answer changes nothing.
    void queueCount (const juce::String& countUrl);
    int bindGroup (Group& group);
    void queue (int group, std::function<void()> work);
    void cancelGroup (int group);

    juce::String baseUrl;
    std::shared_ptr<Shared> shared;
    juce::ThreadPool worker { 1 };
    juce::ThreadPool countWorker { 1 };

    JUCE_DECLARE_NON_COPYABLE (PresetExchangeClient)
};
