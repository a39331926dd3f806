#include "updater/catalogue/FirmwareFeed.h"

#include "base/Utf8Text.h"
#include "base/XmlText.h"
#include "platform/WebAccess.h"

#include <charconv>
#include <cstring>
#include <mutex>

namespace firmwarefeed
{
std::mutex siteLock;
std::optional<juce::String> pinnedSite;

const juce::String noReleaseNotes ("No release notes available.");
const juce::String noNotes ("No notes available.");

// An integer attribute, 0 when absent or not a number (digits after a sign
// are read up to the first other character; out of 64-bit range gives 0).
juce::int64 readInteger (const juce::XmlElement& element, const char* name)
{
    const auto text = element.getStringAttribute (name).trim();
    if (text.isEmpty())
        return 0;
    const auto* start = text.toRawUTF8();
    const auto* end = start + std::strlen (start);
    if (*start == '+')
        ++start;
    juce::int64 value = 0;
    const auto result = std::from_chars (start, end, value);
    return result.ec == std::errc() ? value : 0;
}

uint32_t readUnsigned (const juce::XmlElement& element, const char* name)
{
    return static_cast<uint32_t> (readInteger (element, name));
}

// The first child of that name, the letter case of the name ignored.
const juce::XmlElement* firstChild (const juce::XmlElement& parent, const char* name)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (name))
            return child;
    return nullptr;
}

// The text at a notes element's url; the placeholder for an empty url or an
// HTML page.
juce::String fetchNotes (const juce::XmlElement& element, const juce::String& placeholder, int timeoutMs,
                         WebAccess::FetchCancel* cancel)
{
    const auto url = element.getStringAttribute ("url");
    auto text = url.isEmpty() ? placeholder : fetchUrlText (url, timeoutMs, cancel);
    if (text.contains ("<html"))
        text = placeholder;
    return text;
}
}

juce::String FirmwareSite::siteUrl()
{
    const std::lock_guard<std::mutex> l (firmwarefeed::siteLock);
    return firmwarefeed::pinnedSite.value_or (juce::String (defaultSiteUrl));
}

juce::String FirmwareSite::feedUrl()
{
    return siteUrl() + feedPath;
}

juce::String FirmwareSite::supportUrl()
{
    return siteUrl() + supportPath;
}

void FirmwareSite::pin (std::optional<juce::String> site)
{
    const std::lock_guard<std::mutex> l (firmwarefeed::siteLock);
    firmwarefeed::pinnedSite = std::move (site);
}

juce::String fetchUrlText (const juce::String& url, int timeoutMs, WebAccess::FetchCancel* cancel)
{
    juce::MemoryBlock body;
    if (! WebAccess::get().fetch (url, timeoutMs, maxFetchedTextBytes, body, cancel))
        return {};
    return decodeUtf8Text (body.getData(), body.getSize());
}

bool parseFirmwareFeed (uint16_t model, FirmwareReleaseInfo& record, int timeoutMs, WebAccess::FetchCancel* cancel)
{
    return parseFirmwareFeedText (fetchUrlText (FirmwareSite::feedUrl(), timeoutMs, cancel), model, record, timeoutMs,
                                  cancel);
}

bool parseFirmwareFeedText (const juce::String& feedText, uint16_t model, FirmwareReleaseInfo& record, int timeoutMs,
                            WebAccess::FetchCancel* cancel)
{
    using namespace firmwarefeed;

    const auto root = parseXmlText (feedText);
    if (root == nullptr)
        return false;

    bool found = false;
    for (auto* product : root->getChildIterator())
    {
        if (! product->getTagName().equalsIgnoreCase ("PRODUCT"))
            continue;
        const auto productModel = static_cast<uint16_t> (readInteger (*product, "modelID") & 0xffff);
        if (productModel != model)
            continue;
        const auto* version = firstChild (*product, "VERSION");
        if (version == nullptr)
            continue;

        found = true;
        record.modelId = model;
        record.productName = product->getStringAttribute ("name");
        record.version.major = readUnsigned (*version, "major");
        record.version.revision = readUnsigned (*version, "revision");
        record.compatibility = version->getBoolAttribute ("compatibility");
        record.eol = version->getBoolAttribute ("eol");
        if (version->getStringAttribute ("encrypted").isNotEmpty())
            record.encrypted = version->getBoolAttribute ("encrypted");

        if (const auto* firmware = firstChild (*version, "FIRMWARE"))
        {
            record.firmware.url = firmware->getStringAttribute ("url");
            record.firmware.isZip = firmware->getBoolAttribute ("isZip");
            for (auto* asset : firmware->getChildIterator())
            {
                if (! asset->getTagName().equalsIgnoreCase ("zipAsset"))
                    continue;
                ZipAsset zipAsset;
                zipAsset.name = asset->getStringAttribute ("name");
                zipAsset.filename = asset->getStringAttribute ("filename");
                zipAsset.description = asset->getStringAttribute ("description");
                zipAsset.releaseNotes = asset->getStringAttribute ("releaseNotes");
                record.firmware.zipAssets.add (zipAsset);
            }
        }

        if (const auto* notes = firstChild (*version, "RELEASENOTES"))
            record.releaseNotes = fetchNotes (*notes, noReleaseNotes, timeoutMs, cancel);

        if (record.eol)
            if (const auto* notes = firstChild (*version, "EOLNOTES"))
                record.eolNotes = fetchNotes (*notes, noNotes, timeoutMs, cancel);

        if (const auto* presets = firstChild (*version, "FACTORYPRESETS"))
        {
            record.factoryPresets.url = presets->getStringAttribute ("url");
            record.factoryPresets.version.major = record.version.major;
            record.factoryPresets.version.revision = record.version.revision;
            if (record.factoryPresets.url.isNotEmpty())
                record.factoryPresets.available = true;
        }
    }
    return found;
}
