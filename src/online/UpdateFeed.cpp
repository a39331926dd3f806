#include "online/UpdateFeed.h"
#include "base/SharedUtilities.h"

#include "base/Utf8Text.h"
#include "base/XmlText.h"
#include "platform/WebAccess.h"
#include "platform/WebRequest.h"

#include <charconv>

namespace updatefeed
{
namespace
{
constexpr int maxVersionNumber = 99999;

bool isSha256Hex (const juce::String& text)
{
    return text.length() == 64 && text.containsOnly ("0123456789abcdef");
}

bool parseSize (const juce::String& text, juce::int64& size)
{
    const auto utf8 = text.toStdString();
    if (utf8.empty() || utf8.size() > 20)
        return false;
    long long value = 0;
    const auto* end = utf8.data() + utf8.size();
    const auto result = std::from_chars (utf8.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || value <= 0 || value > maxInstallerBytes)
        return false;
    size = static_cast<juce::int64> (value);
    return true;
}

// "%XX" escapes undone as bytes; the bytes read as UTF-8 with U+FFFD for any
// that are not (juce::URL's decoder leaves malformed UTF-8 in the text, which
// JUCE's text functions read past the end of).
juce::String percentDecoded (const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    const auto* p = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    auto hex = [p] (size_t at) { return juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (uint8_t) p[at]); };
    for (size_t i = 0; i < size; ++i)
    {
        if (p[i] == '%' && i + 2 < size && hex (i + 1) >= 0 && hex (i + 2) >= 0)
        {
            bytes.writeByte ((char) ((hex (i + 1) << 4) | hex (i + 2)));
            i += 2;
        }
        else
        {
            bytes.writeByte (p[i]);
        }
    }
    return decodeUtf8Text (bytes.getData(), bytes.getDataSize());
}

bool readRelease (const juce::XmlElement& e, Release& release)
{
    release.versionText = e.getStringAttribute ("version").trim();
    if (! parseVersion (release.versionText, release.version))
        return false;
    const auto manual = e.getStringAttribute ("manual", "0").trim();
    if (manual != "0" && manual != "1")
        return false;
    release.manual = manual == "1";
    release.url = e.getStringAttribute ("url").trim();
    release.sha256 = e.getStringAttribute ("sha256").trim().toLowerCase();
    const bool sized = parseSize (e.getStringAttribute ("size").trim(), release.size);
    if (release.manual)
        return true;
    // What is offered for download must be checkable once it is in.
    return WebRequest::isAllowedUrl (release.url) && downloadNameFor (release.url).isNotEmpty() && sized
           && isSha256Hex (release.sha256);
}
}

bool parseVersion (const juce::String& text, Version& version)
{
    const auto utf8 = text.toStdString();
    if (utf8.empty() || utf8.size() > 32)
        return false;
    Version parsed {};
    size_t part = 0;
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    for (;;)
    {
        if (part >= parsed.size() || p == end || *p < '0' || *p > '9')
            return false;
        int value = 0;
        const auto result = std::from_chars (p, end, value);
        if (result.ec != std::errc() || value < 0 || value > maxVersionNumber)
            return false;
        parsed[part++] = value;
        p = result.ptr;
        if (p == end)
            break;
        if (*p != '.')
            return false;
        ++p;
    }
    version = parsed;
    return true;
}

int compareVersions (const Version& a, const Version& b) noexcept
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

Reading parseFeedText (const juce::String& text, int productType)
{
    return readFeed (parseXmlText (text).get(), productType);
}

Reading parseFeedData (const void* data, size_t size, int productType)
{
    return readFeed (parseXmlData (data, size).get(), productType);
}

Reading readFeed (const juce::XmlElement* root, int productType)
{
    Reading reading;
    if (root == nullptr || ! root->hasTagName ("UpdateFeed"))
    {
        reading.error = "The update feed is not an update feed.";
        return reading;
    }

    for (const auto* product : root->getChildWithTagNameIterator ("Product"))
    {
        if (product->getStringAttribute ("type").trim() != juce::String (productType))
            continue;
        for (const auto* element : product->getChildWithTagNameIterator ("Release"))
        {
            Release release;
            if (! readRelease (*element, release))
            {
                reading.error = "The update feed lists a release that cannot be read.";
                return reading;
            }
            if (! reading.hasRelease || compareVersions (release.version, reading.newest.version) > 0)
            {
                reading.newest = release;
                reading.hasRelease = true;
            }
        }
    }
    reading.read = true;
    return reading;
}

Reading fetchFeed (const juce::String& url, int productType, int timeoutMs, WebAccess::FetchCancel* cancel)
{
    juce::MemoryBlock body;
    if (url.isEmpty() || ! WebAccess::get().fetch (url, timeoutMs, maxFeedBytes, body, cancel))
    {
        Reading failed;
        failed.error = "The update feed could not be fetched.";
        return failed;
    }
    return parseFeedData (body.getData(), body.getSize(), productType);
}

juce::String downloadNameFor (const juce::String& url)
{
    auto path = url.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    auto segment = percentDecoded (path.fromLastOccurrenceOf ("/", false, false));
    // Either separator ends a folder name.
    segment = segment.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
    const auto name = makeLegalFileName (segment.trim());
    if (name.isEmpty() || name == "." || name == ".." || name.containsOnly ("."))
        return {};
    return name;
}
}
