#pragma once

#include "sim/SimWebServer.h"

#include <map>
#include <optional>
#include <vector>

// The simulated preset exchange on a SimWebServer, for tests and the
// simulated program:
//   GET  /api/v1/items?query=&kind=&model=&page=&page_size=
//        {data, page, page_size, total, total_pages}; the query is looked for
//        in names, authors and descriptions; items of the asked model come
//        first; page_size is kept within 1 .. 100
//   GET  /files/<id>.syx                  an item's file
//   POST /api/v1/items/<id>/downloads     counts a download {downloads}
//
// The presets' files are dumps of the simulated unit's preset generator
// (models 16, 17 and 18), the IRs' files cabinet dumps. Beside them, items
// whose files the editor must refuse or that fail: a corrupt file, another
// maker's dump, a wrong SHA-256, a file answered 500, a slow file, a file
// over 1 MiB, and a preset of a model outside the family.
// Thread-safe: routes run on the server's threads.
class SimPresetExchange
{
public:
    struct Options
    {
        int presets = 60;
        int irs = 6;
        juce::uint32 seed = 0x7A2C0451u;
        int slowDelayMs = 4000;
    };

    enum class Special
    {
        corrupt,
        otherMaker,
        wrongChecksum,
        serverError,
        slow,
        oversized,
        otherModel
    };

    SimPresetExchange();
    explicit SimPresetExchange (const Options& options);
    ~SimPresetExchange();

    SimWebServer& getServer() noexcept { return *server; }
    juce::String getBaseUrl() const { return server->getBaseUrl(); }

    // Ids of the items.
    juce::String getSpecialId (Special special) const;
    // The first plain preset of the model; empty when there is none.
    juce::String getPresetId (int model) const;
    juce::String getIrId() const;
    juce::String getName (const juce::String& id) const;
    juce::StringArray getAllIds() const;

    // The bytes served for an item's file.
    juce::MemoryBlock getFile (const juce::String& id) const;
    // The downloads the editor reported for an item (POSTs received).
    int getDownloadReports (const juce::String& id) const;
    int getTotalDownloadReports() const;

    // Every search answers 500.
    void setSearchFailing (bool on);
    // Every search waits this long before it answers.
    void setSearchDelay (int delayMs);

private:
    struct Item
    {
        juce::String id, kind, name, author, description, firmware, createdAt;
        int model = 16;
        juce::int64 downloads = 0;
        int generatorSlot = -1;   // the preset the file holds; -1 for the others
        std::optional<Special> special;
        juce::MemoryBlock file;
        juce::String sha256;
    };

    void generate();
    void addItem (Item item);
    SimWebServer::Reply route (const SimWebServer::Request& request);
    SimWebServer::Reply search (const SimWebServer::Request& request);
    juce::var itemJson (Item& item);
    void ensureFile (Item& item) const;
    const Item* find (const juce::String& id) const;

    Options options;
    mutable juce::CriticalSection lock;
    mutable std::vector<Item> items;
    std::map<juce::String, int> reports;
    bool searchFailing = false;
    int searchDelayMs = 0;

    std::unique_ptr<SimWebServer> server;

    JUCE_DECLARE_NON_COPYABLE (SimPresetExchange)
};
