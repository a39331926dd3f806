#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One entry of the preset exchange: a preset or an IR someone shared, with
// the address of its file and the file's size and SHA-256.
struct PresetExchangeItem
{
    juce::String id;            // as the service gives it (a number or a text)
    juce::String kind;          // "preset" or "ir"
    juce::String name;
    juce::String author;
    juce::String description;
    int model = 0;              // the unit model byte the file was made for
    juce::String firmware;
    juce::int64 downloads = 0;
    juce::String createdAt;     // ISO 8601 as the service gives it
    juce::String fileUrl;
    juce::int64 size = 0;
    juce::String sha256;        // lower-case hex

    bool isIr() const { return kind == "ir"; }
    // The date part of createdAt ("2024-05-01"); the whole text when it has none.
    juce::String getDateText() const;
};

// One page of a search.
struct PresetExchangePage
{
    std::vector<PresetExchangeItem> items;
    int page = 0;
    int pageSize = 0;
    int total = 0;
    int totalPages = 0;
};

// Reading the service's replies and checking its files: both are outside
// input. Pure functions, any thread.
namespace presetexchange
{
// The largest reply and file taken.
constexpr size_t maxReplyBytes = 4 * 1024 * 1024;
constexpr size_t maxFileBytes = 1024 * 1024;
constexpr int maxItemsPerPage = 100;
constexpr int maxTextLength = 4096;

// Reads a search reply {data, page, page_size, total, total_pages}. False,
// with the page left empty, when the body is not such an object; entries of
// data that are not objects are passed over, and at most maxItemsPerPage
// are read. Texts are cut to maxTextLength characters; counts below 0 read
// as 0.
bool readItemsPage (const void* data, size_t size, PresetExchangePage& out);

// Lower-case hex SHA-256 of the bytes.
juce::String sha256Hex (const juce::MemoryBlock& bytes);

// Checks a downloaded file before anything uses it: at most maxFileBytes,
// the item's SHA-256, and read as one preset dump (an IR item: a cabinet
// dump) of this maker, of the item's model, which must be one of the
// accepted models. The reason for a refusal, or an empty text.
juce::String checkDownloadedFile (const PresetExchangeItem& item, const juce::MemoryBlock& bytes,
                                  const juce::Array<int>& acceptedModels);

// The item's name made one legal file name with the extension ".syx";
// "Preset" when nothing of the name is left.
juce::String fileNameFor (const PresetExchangeItem& item);
}
