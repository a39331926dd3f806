#include "online/PresetExchangeReplies.h"
#include "base/SharedUtilities.h"

#include "device/link/IdentificationMessages.h"
#include "device/link/SysExMessage.h"
#include "device/link/SyxFileInfo.h"

#include <juce_cryptography/juce_cryptography.h>
#include <simdjson.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace
{
namespace dom = simdjson::dom;

constexpr size_t maxJsonDepth = 16;

bool memberOf (const dom::element& node, std::string_view key, dom::element& out)
{
    dom::object object;
    return node.get_object().get (object) == simdjson::SUCCESS && object.at_key (key).get (out) == simdjson::SUCCESS;
}

juce::String textMember (const dom::element& node, std::string_view key)
{
    dom::element value;
    std::string_view text;
    if (! memberOf (node, key, value) || value.get_string().get (text) != simdjson::SUCCESS)
        return {};
    // simdjson has checked the UTF-8 (and the reply's size caps the text):
    // it is converted whole, never cut inside a character.
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())).substring (0, presetexchange::maxTextLength);
}

// A whole number, or a number written as text; 0 for anything else, and
// never below 0.
juce::int64 countMember (const dom::element& node, std::string_view key)
{
    dom::element value;
    if (! memberOf (node, key, value))
        return 0;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    std::string_view text;
    switch (value.type())
    {
        case dom::element_type::INT64:
            return value.get_int64().get (i) == simdjson::SUCCESS && i > 0 ? i : 0;
        case dom::element_type::UINT64:
            return value.get_uint64().get (u) == simdjson::SUCCESS ? std::numeric_limits<juce::int64>::max() : 0;
        case dom::element_type::DOUBLE:
            if (value.get_double().get (d) != simdjson::SUCCESS || ! std::isfinite (d) || d <= 0)
                return 0;
            return d >= 9.0e18 ? std::numeric_limits<juce::int64>::max() : static_cast<juce::int64> (d);
        case dom::element_type::STRING:
        {
            if (value.get_string().get (text) != simdjson::SUCCESS || text.empty() || text.size() > 18)
                return 0;
            juce::int64 n = 0;
            for (char c : text)
            {
                if (c < '0' || c > '9')
                    return 0;
                n = n * 10 + (c - '0');
            }
            return n;
        }
        default:
            return 0;
    }
}

int intMember (const dom::element& node, std::string_view key)
{
    return static_cast<int> (std::min<juce::int64> (countMember (node, key), std::numeric_limits<int>::max()));
}

// An id: a text, or a whole number.
juce::String idMember (const dom::element& node)
{
    dom::element value;
    if (! memberOf (node, "id", value))
        return {};
    if (value.type() == dom::element_type::STRING)
        return textMember (node, "id");
    if (value.type() == dom::element_type::INT64 || value.type() == dom::element_type::UINT64)
        return juce::String (countMember (node, "id"));
    return {};
}

PresetExchangeItem readItem (const dom::element& node)
{
    PresetExchangeItem item;
    item.id = idMember (node);
    item.kind = textMember (node, "kind");
    item.name = textMember (node, "name");
    item.author = textMember (node, "author");
    item.description = textMember (node, "description");
    item.model = intMember (node, "model");
    // A firmware version may come as text or as a number.
    item.firmware = textMember (node, "firmware");
    dom::element firmware;
    double version = 0;
    if (item.firmware.isEmpty() && memberOf (node, "firmware", firmware)
        && firmware.get_double().get (version) == simdjson::SUCCESS && std::isfinite (version) && version >= 0 && version < 1000)
        item.firmware = juce::String (version, 2);
    item.downloads = countMember (node, "downloads");
    item.createdAt = textMember (node, "created_at");
    item.fileUrl = textMember (node, "file_url");
    item.size = countMember (node, "size");
    item.sha256 = textMember (node, "sha256").trim().toLowerCase();
    return item;
}
}

juce::String PresetExchangeItem::getDateText() const
{
    const auto date = createdAt.upToFirstOccurrenceOf ("T", false, false).trim();
    return date.isNotEmpty() ? date : createdAt;
}

namespace presetexchange
{
bool readItemsPage (const void* data, size_t size, PresetExchangePage& out)
{
    out = {};
    if (data == nullptr || size == 0 || size > maxReplyBytes)
        return false;

    dom::parser parser;
    if (parser.allocate (size, maxJsonDepth) != simdjson::SUCCESS)
        return false;
    dom::element root;
    if (parser.parse (static_cast<const uint8_t*> (data), size).get (root) != simdjson::SUCCESS
        || root.type() != dom::element_type::OBJECT)
        return false;

    dom::element list;
    dom::array entries;
    if (! memberOf (root, "data", list) || list.get_array().get (entries) != simdjson::SUCCESS)
        return false;

    PresetExchangePage page;
    for (dom::element entry : entries)
    {
        if (static_cast<int> (page.items.size()) >= maxItemsPerPage)
            break;
        if (entry.type() == dom::element_type::OBJECT)
            page.items.push_back (readItem (entry));
    }
    page.page = intMember (root, "page");
    page.pageSize = intMember (root, "page_size");
    page.total = intMember (root, "total");
    page.totalPages = intMember (root, "total_pages");
    out = std::move (page);
    return true;
}

juce::String sha256Hex (const juce::MemoryBlock& bytes)
{
    return juce::SHA256 (bytes.getData(), bytes.getSize()).toHexString().toLowerCase();
}

juce::String checkDownloadedFile (const PresetExchangeItem& item, const juce::MemoryBlock& bytes,
                                  const juce::Array<int>& acceptedModels)
{
    const auto what = item.isIr() ? juce::String ("an IR") : juce::String ("a preset");
    if (bytes.getSize() > maxFileBytes)
        return "The file is larger than 1 MiB.";
    if (bytes.isEmpty())
        return "The file is empty.";
    if (item.sha256.length() != 64 || ! item.sha256.containsOnly ("0123456789abcdef")
        || sha256Hex (bytes) != item.sha256)
        return "The file does not match its SHA-256 checksum.";

    uint8_t model = 0;
    const SyxFileInfo info (bytes);
    const int expectedKind = item.isIr() ? syxCab : syxPreset;
    if (! getModelByte (bytes, model) || info.analyse() != expectedKind)
        return "The file is not " + what + " of this unit.";

    if (! acceptedModels.contains (model) || model != item.model)
    {
        const char* name = findDeviceModelName (model);
        return "The file is " + what + " of another unit model ("
               + (name != nullptr ? juce::String (name) : "model " + juce::String (model)) + ").";
    }
    return {};
}

juce::String fileNameFor (const PresetExchangeItem& item)
{
    // One name inside the chosen folder: no separators, no leading or
    // trailing dots or blanks, never "." or "..".
    auto name = makeLegalFileName (item.name.substring (0, 120))
                    .removeCharacters ("\\/")
                    .trim()
                    .trimCharactersAtStart (". ~")
                    .trimCharactersAtEnd (". ");
    if (name.isEmpty())
        name = item.isIr() ? "IR" : "Preset";
    return name + ".syx";
}
}
