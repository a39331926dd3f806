#include "sim/SimPresetExchange.h"

#include "sim/SimFrame.h"
#include "sim/SimPresetGenerator.h"

#include <juce_cryptography/juce_cryptography.h>

#include <algorithm>

// The folder's sources are compiled together: these names are the file's own.
namespace
{
using Request = SimWebServer::Request;
using Reply = SimWebServer::Reply;

const char* const exchangeAuthors[] = { "Ridgeback Tones", "Mara Lindqvist", "presetsmith", "Joel Okafor", "Dry Signal",
                                    "Valvecraft", "Harriet Moss", "lowfreq_lou", "Studio Nine", "The Quiet Amp" };
const char* const exchangeStyles[] = { "Clean", "Crunch", "Lead", "Ambient", "Rhythm", "Blues", "Metal", "Fuzz" };
const char* const exchangeIrNames[] = { "4x12 Vintage 30 SM57", "2x12 Blue Alnico Ribbon", "1x12 Open Back Condenser",
                                "4x10 Bass Cab DI Blend", "2x12 Greenback Room", "1x15 Jazz Combo" };

template <size_t N>
const char* exchangePick (const char* const (&names)[N], int index)
{
    return names[static_cast<size_t> (index) % N];
}

juce::var exchangeObject (std::initializer_list<std::pair<const char*, juce::var>> fields)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [name, value] : fields)
        o->setProperty (name, value);
    return juce::var (o);
}

Reply exchangeJsonReply (int status, const juce::var& value)
{
    return Reply::json (status, juce::JSON::toString (value, true));
}

int exchangeFieldInt (const Request& r, const char* name, int otherwise)
{
    const auto text = r.field (name).trim();
    if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 9)
        return otherwise;
    return text.getIntValue();
}

void appendMessage (juce::MemoryBlock& block, const juce::MidiMessage& message)
{
    block.append (message.getRawData(), static_cast<size_t> (message.getRawDataSize()));
}

// A preset file as the unit writes one: header 0x77 (edit buffer, word
// count), data messages 0x78 of 1024 words, footer 0x79 (XOR of the words).
juce::MemoryBlock exchangePresetDump (uint8_t model, const std::vector<uint16_t>& words)
{
    juce::MemoryBlock dump;
    appendMessage (dump, SimFrameWriter (model, 0x77).septets (127, 1).septets (127, 1)
                      .septets (static_cast<uint32_t> (words.size()), 3).finish());
    uint32_t checksum = 0;
    for (size_t first = 0; first < words.size(); first += 1024)
    {
        const size_t n = std::min<size_t> (1024, words.size() - first);
        SimFrameWriter w (model, 0x78);
        w.septets (static_cast<uint32_t> (n), 2);
        for (size_t i = 0; i < n; ++i)
        {
            w.word16 (words[first + i]);
            checksum ^= words[first + i];
        }
        appendMessage (dump, w.finish());
    }
    appendMessage (dump, SimFrameWriter (model, 0x79).septets (checksum, 3).finish());
    return dump;
}

// A user cabinet file: header 0x7A (slot, word count), data 0x7B, footer
// 0x7C (XOR of the words).
juce::MemoryBlock exchangeCabinetDump (uint8_t model, int seed)
{
    std::vector<uint32_t> words (1024);
    juce::Random random (seed);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t> (random.nextInt (0x7fffffff)) >> static_cast<int> (std::min<size_t> (24, i / 40));

    juce::MemoryBlock dump;
    appendMessage (dump, SimFrameWriter (model, 0x7A).septets (0, 2).septets (static_cast<uint32_t> (words.size()), 2).finish());
    uint32_t checksum = 0;
    for (size_t first = 0; first < words.size(); first += 256)
    {
        SimFrameWriter w (model, 0x7B);
        w.septets (256, 2);
        for (size_t i = 0; i < 256; ++i)
        {
            w.word32 (words[first + i]);
            checksum ^= words[first + i];
        }
        appendMessage (dump, w.finish());
    }
    appendMessage (dump, SimFrameWriter (model, 0x7C).word32 (checksum).finish());
    return dump;
}

juce::String exchangeSha256 (const juce::MemoryBlock& bytes)
{
    return juce::SHA256 (bytes.getData(), bytes.getSize()).toHexString().toLowerCase();
}
}

//==============================================================================
SimPresetExchange::SimPresetExchange() : SimPresetExchange (Options()) {}

SimPresetExchange::SimPresetExchange (const Options& o) : options (o)
{
    generate();
    server = std::make_unique<SimWebServer> ([this] (const Request& r) { return route (r); });
}

SimPresetExchange::~SimPresetExchange()
{
    // The server's threads call route() until it has stopped.
    server.reset();
}

void SimPresetExchange::addItem (Item item)
{
    item.id = juce::String (1000 + static_cast<int> (items.size()) + 1);
    items.push_back (std::move (item));
}

void SimPresetExchange::generate()
{
    const SimPresetGenerator generator (options.seed);
    int slot = 1;
    for (int i = 0; i < options.presets; ++i)
    {
        while (generator.isEmptySlot (slot))
            ++slot;
        Item item;
        item.kind = "preset";
        item.model = i % 7 == 3 ? 17 : (i % 7 == 5 ? 18 : 16);
        item.generatorSlot = slot++;
        item.name = generator.nameOf (item.generatorSlot);
        item.author = exchangePick (exchangeAuthors, i);
        item.description = juce::String (exchangePick (exchangeStyles, i)) + " preset for the " + (item.model == 16 ? "Tarqon III" : item.model == 17 ? "Nelvar" : "Nelmax")
                           + ". Scenes 1 to 4 go from rhythm to lead; the expression pedal sweeps the wah.";
        item.firmware = item.model == 16 ? "24.0" + juce::String (i % 6) : "1.0" + juce::String (7 + i % 3);
        item.createdAt = juce::String::formatted ("2025-%02d-%02dT%02d:15:00Z", 1 + i % 12, 1 + (i * 7) % 28, 8 + i % 12);
        item.downloads = (i * 37) % 900 + 3;
        addItem (std::move (item));
    }

    for (int i = 0; i < options.irs; ++i)
    {
        Item item;
        item.kind = "ir";
        item.model = 16;
        item.name = exchangePick (exchangeIrNames, i);
        item.author = exchangePick (exchangeAuthors, i + 3);
        item.description = "A user cabinet capture, 1024 points, minimum phase.";
        item.firmware = "24.00";
        item.createdAt = juce::String::formatted ("2024-%02d-%02dT10:00:00Z", 1 + i % 12, 3 + i);
        item.downloads = 40 + i * 11;
        item.generatorSlot = -1 - i;
        addItem (std::move (item));
    }

    const auto special = [this] (Special which, const char* name, int model, const char* description) {
        Item item;
        item.kind = "preset";
        item.model = model;
        item.name = name;
        item.author = "Test Bench";
        item.description = description;
        item.firmware = "24.00";
        item.createdAt = "2025-06-30T09:00:00Z";
        item.special = which;
        item.generatorSlot = 0;
        addItem (std::move (item));
    };
    special (Special::corrupt, "Corrupt Download", 16, "The file ends inside the preset.");
    special (Special::otherMaker, "Foreign Maker Dump", 16, "A SysEx file of another maker.");
    special (Special::wrongChecksum, "Checksum Mismatch", 16, "The listed SHA-256 is not the file's.");
    special (Special::serverError, "Server Error Download", 16, "The file address answers 500.");
    special (Special::slow, "Slow Download", 16, "The file comes after a long wait.");
    special (Special::oversized, "Oversized Preset", 16, "A file larger than 1 MiB.");
    special (Special::otherModel, "Legacy Unit Preset", 5, "A preset of an older unit model.");
}

void SimPresetExchange::ensureFile (Item& item) const
{
    if (! item.file.isEmpty())
        return;

    const SimPresetGenerator generator (options.seed);
    if (item.kind == "ir")
    {
        item.file = exchangeCabinetDump ((uint8_t) item.model, -item.generatorSlot);
    }
    else if (! item.special.has_value())
    {
        item.file = exchangePresetDump ((uint8_t) item.model, generator.make (item.generatorSlot).getImage());
    }
    else
    {
        const auto dump = exchangePresetDump ((uint8_t) item.model, generator.make (1).getImage());
        switch (*item.special)
        {
            case Special::corrupt:
                // The header and the first data message: no footer.
                item.file.append (dump.getData(), 3 * 1024 + 20);
                break;
            case Special::otherMaker:
            {
                const uint8_t bytes[] = { 0xF0, 0x7D, 0x11, 0x22, 0x10, 0x77, 0x01, 0x02, 0x03, 0xF7 };
                for (int i = 0; i < 64; ++i)
                    item.file.append (bytes, sizeof (bytes));
                break;
            }
            case Special::oversized:
                item.file = dump;
                while (item.file.getSize() <= 1024 * 1024)
                    item.file.append (dump.getData(), dump.getSize());
                break;
            case Special::otherModel:
                item.file = exchangePresetDump (5, generator.make (1).getImage());
                break;
            case Special::wrongChecksum:
            case Special::serverError:
            case Special::slow:
            default:
                item.file = dump;
                break;
        }
    }

    item.sha256 = exchangeSha256 (item.file);
    if (item.special == Special::wrongChecksum)
        item.sha256 = exchangeSha256 (juce::MemoryBlock ("not the file", 12));
}

juce::var SimPresetExchange::itemJson (Item& item)
{
    ensureFile (item);
    return exchangeObject ({ { "id", item.id.getIntValue() },
                     { "kind", item.kind },
                     { "name", item.name },
                     { "author", item.author },
                     { "description", item.description },
                     { "model", item.model },
                     { "firmware", item.firmware },
                     { "downloads", (juce::int64) item.downloads },
                     { "created_at", item.createdAt },
                     { "file_url", getBaseUrl() + "/files/" + item.id + ".syx" },
                     { "size", (juce::int64) item.file.getSize() },
                     { "sha256", item.sha256 } });
}

const SimPresetExchange::Item* SimPresetExchange::find (const juce::String& id) const
{
    for (const auto& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

//==============================================================================
SimWebServer::Reply SimPresetExchange::route (const Request& r)
{
    if (r.method == "GET" && r.path == "/api/v1/items")
        return search (r);

    if (r.method == "POST" && r.path.startsWith ("/api/v1/items/") && r.path.endsWith ("/downloads"))
    {
        const auto id = r.path.fromFirstOccurrenceOf ("/api/v1/items/", false, false).upToFirstOccurrenceOf ("/", false, false);
        const juce::ScopedLock sl (lock);
        for (auto& item : items)
        {
            if (item.id == id)
            {
                ++item.downloads;
                ++reports[id];
                return exchangeJsonReply (200, exchangeObject ({ { "downloads", (juce::int64) item.downloads } }));
            }
        }
        return exchangeJsonReply (404, exchangeObject ({ { "message", "No such item" } }));
    }

    if (r.method == "GET" && r.path.startsWith ("/files/") && r.path.endsWith (".syx"))
    {
        const auto id = r.path.fromFirstOccurrenceOf ("/files/", false, false).upToLastOccurrenceOf (".syx", false, false);
        const juce::ScopedLock sl (lock);
        for (auto& item : items)
        {
            if (item.id != id)
                continue;
            if (item.special == Special::serverError)
                return exchangeJsonReply (500, exchangeObject ({ { "message", "Internal error" } }));
            ensureFile (item);
            auto reply = Reply::bytes (200, item.file, "application/octet-stream");
            if (item.special == Special::slow)
                reply.delayMs = options.slowDelayMs;
            return reply;
        }
    }
    return exchangeJsonReply (404, exchangeObject ({ { "message", "Not found" } }));
}

SimWebServer::Reply SimPresetExchange::search (const Request& r)
{
    const juce::ScopedLock sl (lock);
    if (searchFailing)
    {
        auto reply = exchangeJsonReply (500, exchangeObject ({ { "message", "Internal error" } }));
        reply.delayMs = searchDelayMs;
        return reply;
    }

    const auto text = r.field ("query").trim();
    const auto kind = r.field ("kind").trim();
    const int model = exchangeFieldInt (r, "model", 0);
    const int page = juce::jmax (1, exchangeFieldInt (r, "page", 1));
    const int pageSize = juce::jlimit (1, 100, exchangeFieldInt (r, "page_size", 25));

    std::vector<Item*> found;
    for (auto& item : items)
    {
        if (kind.isNotEmpty() && item.kind != kind)
            continue;
        if (text.isNotEmpty() && ! item.name.containsIgnoreCase (text) && ! item.author.containsIgnoreCase (text)
            && ! item.description.containsIgnoreCase (text))
            continue;
        found.push_back (&item);
    }
    std::stable_sort (found.begin(), found.end(), [model] (const Item* a, const Item* b) {
        return (a->model == model) > (b->model == model);
    });

    const int total = static_cast<int> (found.size());
    juce::Array<juce::var> data;
    for (int i = (page - 1) * pageSize; i < juce::jmin (total, page * pageSize); ++i)
        data.add (itemJson (*found[static_cast<size_t> (i)]));

    auto reply = exchangeJsonReply (200, exchangeObject ({ { "data", data },
                                           { "page", page },
                                           { "page_size", pageSize },
                                           { "total", total },
                                           { "total_pages", (total + pageSize - 1) / pageSize } }));
    reply.delayMs = searchDelayMs;
    return reply;
}

//==============================================================================
juce::String SimPresetExchange::getSpecialId (Special special) const
{
    const juce::ScopedLock sl (lock);
    for (const auto& item : items)
        if (item.special == special)
            return item.id;
    return {};
}

juce::String SimPresetExchange::getPresetId (int model) const
{
    const juce::ScopedLock sl (lock);
    for (const auto& item : items)
        if (item.kind == "preset" && item.model == model && ! item.special.has_value())
            return item.id;
    return {};
}

juce::String SimPresetExchange::getIrId() const
{
    const juce::ScopedLock sl (lock);
    for (const auto& item : items)
        if (item.kind == "ir")
            return item.id;
    return {};
}

juce::String SimPresetExchange::getName (const juce::String& id) const
{
    const juce::ScopedLock sl (lock);
    const auto* item = find (id);
    return item != nullptr ? item->name : juce::String();
}

juce::StringArray SimPresetExchange::getAllIds() const
{
    const juce::ScopedLock sl (lock);
    juce::StringArray ids;
    for (const auto& item : items)
        ids.add (item.id);
    return ids;
}

juce::MemoryBlock SimPresetExchange::getFile (const juce::String& id) const
{
    const juce::ScopedLock sl (lock);
    for (auto& item : items)
    {
        if (item.id == id)
        {
            ensureFile (item);
            return item.file;
        }
    }
    return {};
}

int SimPresetExchange::getDownloadReports (const juce::String& id) const
{
    const juce::ScopedLock sl (lock);
    const auto it = reports.find (id);
    return it != reports.end() ? it->second : 0;
}

int SimPresetExchange::getTotalDownloadReports() const
{
    const juce::ScopedLock sl (lock);
    int total = 0;
    for (const auto& [id, count] : reports)
        total += count;
    return total;
}

void SimPresetExchange::setSearchFailing (bool on)
{
    const juce::ScopedLock sl (lock);
    searchFailing = on;
}

void SimPresetExchange::setSearchDelay (int delayMs)
{
    const juce::ScopedLock sl (lock);
    searchDelayMs = juce::jmax (0, delayMs);
}
